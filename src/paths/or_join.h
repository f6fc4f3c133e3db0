// An or-join: several alternative inputs meeting in one output.
#ifndef TARVIK_PATHS_OR_JOIN_H
#define TARVIK_PATHS_OR_JOIN_H

#include "paths/multipath_edge.h"

class OrFigure;

class OrJoin : public MultipathEdge {
 public:
  OrJoin();
  OrJoin(int load_number, float x, float y, const char* description, int orientation);

  Applicability Perform(Transformation transformation, bool execute) override;
  int EdgeType() const override { return kEdgeOrJoin; }
  void SaveXMLDetails(FILE* file) override;
  Hyperedge* ScanMSC(int mode) override;
  bool ReplacePath(Path* new_path, Path* old_path, PathLabel* label, int direction) override;
  Hyperedge* ScanHighlight() override;
  Hyperedge* ScanScenarioXML() override;
  void Collapse() override;
  int BranchCount() override { return SourceCount(); }

  void JoinPathEnd(Hyperedge* path_end);
  OrFigure* JoinFigure() const;

 private:
  // Counts the arrival along the path the MSC (or scenario-XML) run follows, in its current stub
  // context; null (alert shown, run aborted) when the path has come round too often, else the
  // element after the join.
  Hyperedge* PassLoopGuard(bool scenario_xml);
};

#endif  // TARVIK_PATHS_OR_JOIN_H
