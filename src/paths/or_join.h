// An or-join: several alternative inputs meeting in one output.
#ifndef TARVIK_PATHS_OR_JOIN_H
#define TARVIK_PATHS_OR_JOIN_H

#include <utility>
#include <vector>

#include "collections/cltn.h"
#include "paths/multipath_edge.h"

class OrFigure;

// One stub context in which a scan run reached an or-join, with the number of repeats: the guard
// against endless loops through the join.
class VisitedContext {
 public:
  explicit VisitedContext(std::vector<int> context) : context_(std::move(context)) {}

  bool Matches(const std::vector<int>& context) const { return context_ == context; }
  void IncrementCount() { ++count_; }
  int Count() const { return count_; }

 private:
  std::vector<int> context_;  // numbers of the stubs on the stub path
  int count_ = 0;
};

class OrJoin : public MultipathEdge {
 public:
  OrJoin();
  OrJoin(int load_number, float x, float y, const char* description, int orientation);
  ~OrJoin() override;

  Applicability Perform(Transformation transformation, bool execute) override;
  int EdgeType() const override { return kEdgeOrJoin; }
  void SaveXMLDetails(FILE* file) override;
  Hyperedge* ScanMSC(int mode) override;
  void ClearScanData() override;
  bool ReplacePath(Path* new_path, Path* old_path, PathLabel* label, int direction) override;
  Hyperedge* ScanHighlight() override;
  Hyperedge* ScanScenarioXML() override;
  void Collapse() override;
  int BranchCount() override { return SourceCount(); }

  void JoinPathEnd(Hyperedge* path_end);
  OrFigure* JoinFigure() const;
  int VisitedContextCount() const { return visited_contexts_.Size(); }

 private:
  // Counts the arrival in the current stub context of the MSC (or scenario-XML) run; null (alert
  // shown, run aborted) when the same context has come round too often, else the element after
  // the join.
  Hyperedge* PassLoopGuard(bool scenario_xml);

  Cltn<VisitedContext*> visited_contexts_;  // owned; emptied after each run
};

#endif  // TARVIK_PATHS_OR_JOIN_H
