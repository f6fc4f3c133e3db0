// An empty point: a point of a path without meaning of its own. It carries the path's label,
// preconditions and postconditions, an optional characteristic, and (next to a stub) the stub's
// input or output number. Most path editing starts from one.
#ifndef TARVIK_PATHS_EMPTY_H
#define TARVIK_PATHS_EMPTY_H

#include "paths/condition_manager.h"
#include "paths/hyperedge.h"

class MultipathEdge;
class Synchronization;
class OrJoin;
class Stub;

// Empty point characteristics (1 none, the default).
enum EmptyCharacteristic : int {
  kNoCharacteristic = 1,
  kFailurePoint = 2,
  kSharedResponsibility = 3,
  kDirectionArrow = 4
};

class Empty : public Hyperedge {
 public:
  // Editing: takes gCurrentPathLabel; the caller places the figure.
  Empty();
  // Loader: position in map units, stored unclamped; `label` and `description` may be null.
  Empty(int load_number, float x, float y, PathLabel* label, const char* description,
        int characteristic, int show_label);
  ~Empty() override;

  Applicability Perform(Transformation transformation, bool execute) override;
  int EdgeType() const override { return kEdgeEmpty; }
  void DisplayConditions() override;
  void SaveXMLDetails(FILE* file) override;
  Hyperedge* GenerateMSC(int pass) override;
  Hyperedge* ScanMSC(int mode) override;
  void GeneratePostScriptDescription(FILE* file) override;
  bool ReplacePath(Path* new_path, Path* old_path, PathLabel* label, int direction) override;
  int Delete() override;
  int Edit() override;
  PathLabel* GetPathLabel() override { return path_label_; }
  void SetPathLabel(PathLabel* label) override;
  Hyperedge* ScanScenarioXML() override;
  Hyperedge* ScanHighlight() override;

  // Label numbers: 1..1000 stub input n ("IN%d"), negative stub output -n ("OUT%d"), 1001 and
  // above or-fork branch n - 1000 ("BR %d"), 0 none.
  int LabelNumber() const { return label_number_; }
  void SetLabelNumber(int number) { label_number_ = number; }
  int Characteristic() const { return characteristic_; }
  void SetCharacteristic(int characteristic) { characteristic_ = characteristic; }
  bool ShowLabel() const { return show_label_ != 0; }
  void SetShowLabel(bool show) { show_label_ = show ? 1 : 0; }
  int HighlightStamp() const { return highlight_stamp_; }
  void SetHighlightStamp(int stamp) { highlight_stamp_ = stamp; }
  bool IsBindingMarked() const { return binding_mark_ != 0; }
  void SetBindingMark() { SetMarkFlag(binding_mark_, true); }
  void ClearBindingMark() { SetMarkFlag(binding_mark_, false); }
  ConditionManager* Conditions() { return &conditions_; }

  // Loader: the list takes the text over.
  void AddPrecondition(char* text) { conditions_.AddCondition(kPrecondition, text); }
  void AddPostcondition(char* text) { conditions_.AddCondition(kPostcondition, text); }
  void CopyConditions(ConditionManager& other) { conditions_.CopyFrom(other); }

  // When the point ends at a connection, the triggered waiting place records the arrival.
  void TriggerWaitingPlace(bool scenario_xml = false);

  // Puts `element` in this point's place and deletes the point. A keep flag of 1 creates a fresh
  // empty point on that side even when the neighbour is an empty point.
  void ReplaceWith(Hyperedge* element, bool keep_source, bool keep_target);
  Synchronization* ReplaceWithAndJoin();
  OrJoin* ReplaceWithOrJoin();
  void DecomposeFromJoinExecute(MultipathEdge* join);
  Applicability FollowPathInSubmap(bool execute);

 private:
  void ReplaceWithJoin(Hyperedge* join);
  // The stub beside the point (the element after it, else the one before it), or null.
  Stub* NeighbourStub();
  Applicability AddPoint(bool execute);
  Applicability EditPathLabel(bool execute);
  Applicability EnablePathLabel(bool execute);
  Applicability DisablePathLabel(bool execute);
  // Sets a characteristic on a point that has none, or clears the one it has.
  Applicability AddCharacteristic(int characteristic, bool execute);
  Applicability RemoveCharacteristic(int characteristic, bool execute);
  // The scenario highlight passed the point: the path is stamped with the generation, negated
  // when the highlight passes here a second time in the same run.
  void StampPath();
  void MarkPrimaryTarget();

  // Cutting, deleting and decomposing paths (empty_path_editing.cc).
  Applicability CutPath(bool execute);
  Applicability DeletePoint(bool execute);
  Applicability DeleteBranch(bool execute);
  Applicability DecomposeFromJoin(bool execute);
  Applicability DecomposeFromStub(bool execute);
  Hyperedge* NextAfterFirstTarget();    // N
  Hyperedge* NextAfterPrimaryTarget();  // N'

  PathLabel* path_label_ = nullptr;  // one reference held
  ConditionManager conditions_;
  unsigned char show_label_ = 0;
  int characteristic_ = kNoCharacteristic;
  int label_number_ = 0;
  int highlight_stamp_ = 0;
  unsigned char binding_mark_ = 0;
};

#endif  // TARVIK_PATHS_EMPTY_H
