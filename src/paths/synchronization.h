// An and-bar: an and-fork (one input), an and-join (one output), or both.
#ifndef TARVIK_PATHS_SYNCHRONIZATION_H
#define TARVIK_PATHS_SYNCHRONIZATION_H

#include "collections/cltn.h"
#include "paths/multipath_edge.h"

class Empty;
class MscGenerator;
class SynchronizationFigure;

// Kinds of a bar, recomputed after every attach or detach.
enum SynchronizationKind : int { kAndFork = 0, kAndJoin = 1, kAndForkJoin = 2 };

class Synchronization : public MultipathEdge {
 public:
  explicit Synchronization(int kind);
  // Loader: the kind is computed when the loader attaches the nodes.
  Synchronization(int load_number, float x, float y, const char* description, int orientation);
  ~Synchronization() override;

  void AttachSource(Node* node) override;
  void AttachTarget(Node* node) override;
  void DetachSource(Node* node) override;
  void DetachTarget(Node* node) override;
  Applicability Perform(Transformation transformation, bool execute) override;
  Applicability PerformDouble(Transformation transformation, Hyperedge* other,
                              bool execute) override;
  int EdgeType() const override { return kEdgeSynchronization; }
  void SaveXMLDetails(FILE* file) override;
  Hyperedge* GenerateMSC(int pass) override;
  Hyperedge* ScanMSC(int mode) override;
  void ClearScanData() override;
  bool HasMultipleInputs() override { return SourceCount() > 1; }
  bool ReplacePath(Path* new_path, Path* old_path, PathLabel* label, int direction) override;
  Hyperedge* ScanScenarioXML() override;
  Hyperedge* ScanHighlight() override;
  void AddPathData(Path_data* node) override;
  void Collapse() override;
  int BranchCount() override;

  void UpdateKind();
  int Kind() const { return kind_; }
  Applicability SynchronizePath(Hyperedge* other, bool execute);
  void JoinPathEnd(Hyperedge* path_end);
  void AddInitialBranch();
  Applicability AddBranch(bool execute);
  bool AllInputsArrived();
  void ClearArrivalMarks();
  void ResetPathData();

  SynchronizationFigure* BarFigure() const;
  Applicability Rotate(bool execute);  // carried out: yes when the orientation changed

 private:
  // A path end that may become a further input: on another path, joinable, and the bar has at
  // most one input so far.
  bool CanSynchronize(Hyperedge* other);
  // The element before the path end becomes a new last input of the bar; returns that element.
  Hyperedge* AttachPathEnd(Hyperedge* path_end);
  // Deletes the path end and its input node once the geometry is done.
  void FinishPathEnd(Hyperedge* path_end, Hyperedge* previous);
  void AddNewBranch(bool initial);
  // The MSC and highlight scans behave the same.
  Hyperedge* ScanStep();
  // The scan begins the branches here (a fork context), or goes on inside the ones begun when
  // this fork is the innermost context already; either is noted for the writing passes.
  void EnterBranches(MscGenerator* generator);

  int kind_ = kAndFork;
  Cltn<Path_data*> kept_branch_data_;    // not owned
  Path_data* waiting_action_ = nullptr;  // not owned
  bool has_waiting_action_ = false;
  // A writing pass: what this join does with the path that reaches it (a JoinDecision). An
  // and-fork whose branches met here hands on the decision the scan made for the last of its
  // branches that reached a join; the join acts on it when the walk goes on here.
  Hyperedge* ReplayArrival(int pass, int decision);
  int handed_decision_ = 0;
  int handed_run_ = -1;  // the writing pass the handed decision belongs to
};

// Add And Fork on an empty point: the point becomes an and-fork with a new second branch.
Applicability AddAndForkAt(Empty* empty, bool execute);

// Forgets the and-join at which the last emitted and-fork's branches met (gLastJoinEmitted).
void ResetSynchronizationComponent();

#endif  // TARVIK_PATHS_SYNCHRONIZATION_H
