// An or-fork: one input, several alternative branches, each with its selection condition,
// characteristic and probability.
#ifndef TARVIK_PATHS_OR_FORK_H
#define TARVIK_PATHS_OR_FORK_H

#include <string>

#include "collections/cltn.h"
#include "collections/text_encoding.h"
#include "paths/multipath_edge.h"

// One branch of an or-fork, owned by the fork and made and deleted with its output node.
class OrFigure;

class BranchCharacteristic {
 public:
  BranchCharacteristic(Node* output_node, const char* characteristic, const char* condition);
  ~BranchCharacteristic();

  BranchCharacteristic(const BranchCharacteristic&) = delete;
  BranchCharacteristic& operator=(const BranchCharacteristic&) = delete;

  Node* OutputNode() const { return output_node_; }
  const char* Condition() const { return condition_.empty() ? nullptr : condition_.c_str(); }
  const char* Characteristic() const {
    return characteristic_.empty() ? nullptr : characteristic_.c_str();
  }
  float Probability() const { return probability_; }
  // The condition with variable names; empty when there is none.
  std::string ConditionText() const;
  bool HasCondition() const { return !condition_.empty(); }
  void SetCondition(const char* text);       // text with variable names
  void SetCharacteristic(const char* text);  // kept only when it has text
  void SetProbability(float probability) { probability_ = probability; }
  void SetStoredCondition(const char* text);     // loader: stored form, unchanged
  void SetCharacteristicText(const char* text);  // loader: unchanged

 private:
  Node* output_node_ = nullptr;
  std::string condition_;       // stored form ("bv%d"); empty = none
  std::string characteristic_;  // empty = none
  float probability_ = 1.0f;
};

class OrFork : public MultipathEdge {
 public:
  static constexpr int kMaxNameLength = 19;

  OrFork();
  OrFork(int load_number, const char* name, float x, float y, const char* description,
         int orientation);
  ~OrFork() override;

  void AttachTarget(Node* node) override;
  void DetachTarget(Node* node) override;
  Applicability Perform(Transformation transformation, bool execute) override;
  int EdgeType() const override { return kEdgeOrFork; }
  void SaveXMLDetails(FILE* file) override;
  Hyperedge* GenerateMSC(int pass) override;
  Hyperedge* ScanMSC(int mode) override;
  void ClearScanData() override;
  void SaveBranchSpecification(FILE* file) override;
  void SavePerformanceData(FILE* file) override;
  const char* HyperedgeName() override { return name_; }
  bool HasName() override { return name_[0] != '\0'; }
  void GeneratePostScriptDescription(FILE* file) override;
  bool HasReportContent() override;
  bool ReplacePath(Path* new_path, Path* old_path, PathLabel* label, int direction) override;
  int Edit() override;
  void VerifyAnnotations() override;
  void ResetAnnotationHighlight() override { annotations_complete_ = true; }
  Hyperedge* ScanScenarioXML() override;
  Hyperedge* ScanHighlight() override;
  void Collapse() override;
  int BranchCount() override { return TargetCount(); }

  BranchCharacteristic* BranchOf(Node* node);
  Cltn<BranchCharacteristic*>* Branches() { return &branches_; }
  void SetBranchCharacteristic(Hyperedge* segment, const char* condition,
                               const char* characteristic, float probability);
  void SortBranchesByPosition();
  void AddInitialBranch();
  Applicability AddBranch(bool execute);
  Applicability EditSpecification(bool execute);  // Edit Fork Specification
  void SetName(const char* name);                 // at most 19 characters
  bool AnnotationsIncomplete() const { return !annotations_complete_; }
  OrFigure* ForkFigure() const;
  // The first elements of the branches chosen by the current run, in order.
  Cltn<Hyperedge*>* RunList() { return &run_list_; }
  const char* KeptCharacteristic() const {
    return kept_characteristic_.empty() ? nullptr : kept_characteristic_.c_str();
  }

 private:
  // A new path with an empty point and an end point that starts at this fork.
  void LayNewBranch(bool initial);
  // The one output whose condition holds; null (logged, run aborted) when none or several do.
  Node* SelectBranch(bool scenario_xml);
  // The branch whose condition holds; recorded for the writing passes unless `record` is off (a
  // trial walk in search of a trigger leaves no trace).
  Hyperedge* RecordChosenBranch(bool record = true);
  // Every path from one start point: each branch in turn from the same state.
  Hyperedge* TryEveryBranch(int mode);

  char name_[Utf8Room(kMaxNameLength)] = {};
  Cltn<BranchCharacteristic*> branches_;  // owned
  bool annotations_complete_ = true;
  std::string kept_characteristic_;  // empty = none
  Cltn<Hyperedge*> run_list_;        // not owned
  int replay_index_ = 0;
  unsigned char replay_pass_ = 0;
};

class Empty;

// An empty point's "Add Or Fork" (test with execute false): the fork takes the point's place and
// gets a second branch with an empty point and an end point of its own.
Applicability AddOrForkAt(Empty* empty, bool execute);

#endif  // TARVIK_PATHS_OR_FORK_H
