/*
 * Models a bar where paths split or wait for each other, with the number of its inputs and outputs
 * deciding whether it acts as fork, join or both. The editing half hooks nodes and path ends onto
 * the bar, keeping hypergraph, paths and drawing in step. The traversal half works in two stages
 * for the MSC: a scan records in the generator what happened at each arrival, and the writing walk
 * replays those decisions. The scenario-XML walk is separate and gathers the arriving branches'
 * data on the bar itself. Scan and XML walk share the arrival marks on the input nodes, which must
 * be cleared once a join fires so that it can wait again.
 */
#include "paths/synchronization.h"

#include <string>

#include "design/component.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/path.h"
#include "display/synchronization_figure.h"
#include "output/xml_output.h"
#include "paths/empty.h"
#include "paths/empty_bridge.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/path_data.h"
#include "paths/path_label.h"
#include "paths/result.h"
#include "paths/start.h"
#include "seam/msc_generator.h"
#include "seam/scenario_generator.h"

namespace {

constexpr int kWaitingPlaceActionType = 9;

Node* FirstNode(Cltn<Node*>* nodes) { return nodes->IsEmpty() ? nullptr : nodes->FirstItem(); }

// The element after the output node at 1-based `position`, or null.
Hyperedge* AfterOutput(Hyperedge* element, int position) {
  Cltn<Node*>* outputs = element->TargetNodes();
  if (position < 1 || position > outputs->Size()) return nullptr;
  return outputs->Get(position)->NextEdge();
}

// A null map gives an empty name in the message.
std::string NoSynchronizationMessage(Map* map) {
  const char* name = map != nullptr ? map->GetName() : "";
  return std::string("Both paths did not synchronize at the and join in Map \"") + name + "\".";
}

// A path that begins at a start point in the middle of a run: the scenario graph gives it a root
// of its own.
void BeginPathOfItsOwn(ScenarioGenerator* generator) { generator->SetTail(nullptr); }
// Nothing to do for the MSC; the overload lets ContinueElsewhere compile for either generator.
void BeginPathOfItsOwn(MscGenerator* /*generator*/) {}

// Where a branch that must wait at a join goes on: the next pending branch of the forks being
// followed, innermost first (a fork whose branches have all been taken is done with), else the
// scenario's next start point. `Gen` is the MSC or the scenario-XML generator; both answer the
// same questions about forks and start points.
template <typename Gen>
Hyperedge* ContinueElsewhere(Gen* generator, bool* failed) {
  *failed = false;
  // Forks come before start points, so a pending branch that may lead to the missing input is
  // followed first.
  if (Hyperedge* branch = generator->NextForkBranch()) return branch;
  Cltn<Start*>* starts = generator->ScenarioStartPoints();
  if (starts != nullptr && generator->StartIndex() < starts->Size()) {
    generator->AdvanceStartPoint();
    // Read again after the advance and checked against 1..Size, because Get counts from 1.
    const int index = generator->StartIndex();
    if (index >= 1 && index <= starts->Size()) {
      BeginPathOfItsOwn(generator);
      return starts->Get(index);
    }
  }
  *failed = true;
  return nullptr;
}

}  // namespace

// The kind given holds only until the first node is attached or detached; UpdateKind then works it
// out afresh.
Synchronization::Synchronization(int kind) : kind_(kind) {
  figure_ = new SynchronizationFigure(this);
}

// Takes no kind from the caller: it follows from the nodes as they are attached.
Synchronization::Synchronization(int load_number, float x, float y, const char* description,
                                 int orientation) {
  load_number_ = load_number;
  auto* figure = new SynchronizationFigure(this);
  figure_ = figure;
  figure->SetPosition(x, y, true, true, true, true);
  if (description != nullptr) SetDescription(description);
  figure->SetOrientation(orientation);
}

Synchronization::~Synchronization() { kept_branch_data_.Clear(); }

// The cast holds because both constructors put a SynchronizationFigure into figure_.
SynchronizationFigure* Synchronization::BarFigure() const {
  return static_cast<SynchronizationFigure*>(figure_);
}

void Synchronization::AttachSource(Node* node) {
  MultipathEdge::AttachSource(node);
  UpdateKind();
}

void Synchronization::AttachTarget(Node* node) {
  MultipathEdge::AttachTarget(node);
  UpdateKind();
}

void Synchronization::DetachSource(Node* node) {
  MultipathEdge::DetachSource(node);
  UpdateKind();
}

void Synchronization::DetachTarget(Node* node) {
  MultipathEdge::DetachTarget(node);
  UpdateKind();
}

// Must run after each change to the nodes, which is why the attach and detach overrides end with
// it. Inputs are tested first, so 1 in and 1 out counts as a fork. Other cases: 1 in, 3 out is a
// fork; 2 in, 1 out a join; 2 in, 3 out a fork-join, as is a bar with no nodes yet.
void Synchronization::UpdateKind() {
  if (SourceCount() == 1) {
    kind_ = kAndFork;
  } else if (TargetCount() == 1) {
    kind_ = kAndJoin;
  } else {
    kind_ = kAndForkJoin;
  }
}

// The larger side counts: 2 inputs and 3 outputs give 3.
int Synchronization::BranchCount() {
  return SourceCount() > TargetCount() ? SourceCount() : TargetCount();
}

// ---- Transformations

Applicability Synchronization::Perform(Transformation transformation, bool execute) {
  switch (transformation) {
    case Transformation::kAddBranch:
      return AddBranch(execute);
    case Transformation::kRotate:
      return Rotate(execute);
    default:
      return Applicability::kNo;
  }
}

Applicability Synchronization::Rotate(bool execute) {
  if (!execute) return Applicability::kYes;
  SynchronizationFigure* figure = BarFigure();
  const int before = figure->Orientation();
  figure->ChooseOrientation();
  // The orientation is saved with the design, so a real turn is a change to it.
  return YesIf(figure->Orientation() != before);
}

Applicability Synchronization::PerformDouble(Transformation transformation, Hyperedge* other,
                                             bool execute) {
  if (transformation == Transformation::kSynchronizePath) return SynchronizePath(other, execute);
  return Applicability::kNotOffered;
}

// Only a bar with at most one input accepts a path end here. The type is tested before the cast to
// Result, and the final test makes sure of the predecessor that AttachPathEnd needs.
bool Synchronization::CanSynchronize(Hyperedge* other) {
  if (other == nullptr || other->EdgeType() != kEdgeResult || SourceCount() > 1) return false;
  auto* end_point = static_cast<Result*>(other);
  // The end point's own path must not leave this bar: joining it back would close a cycle.
  Path* path = end_point->GetPath();
  if (path == nullptr || path->StartEdge() == this) return false;
  if (!end_point->CanJoin(this)) return false;
  Node* input = FirstNode(end_point->SourceNodes());
  return input != nullptr && input->PreviousEdge() != nullptr;
}

// The order matters: AttachPathEnd rewires the path, the display then merges the drawing while the
// end point still exists, and FinishPathEnd removes the end point last.
Applicability Synchronization::SynchronizePath(Hyperedge* other, bool execute) {
  const bool applicable = CanSynchronize(other);
  if (!execute) return YesIf(applicable);
  if (!applicable) return Applicability::kNo;
  Hyperedge* previous = AttachPathEnd(other);
  if (previous == nullptr) return Applicability::kNo;
  if (gDisplayManager != nullptr) gDisplayManager->MergeIntoAndJoin(this, previous);
  FinishPathEnd(other, previous);
  return Applicability::kYes;
}

// Moves the element before the path end over to a new input node of this bar and returns that
// element. Null means nothing was changed. The path end keeps its old input node, now without a
// predecessor, so that FinishPathEnd can find and remove it.
Hyperedge* Synchronization::AttachPathEnd(Hyperedge* path_end) {
  Node* end_input = FirstNode(path_end->SourceNodes());
  Hyperedge* previous = end_input != nullptr ? end_input->PreviousEdge() : nullptr;
  if (previous == nullptr) return nullptr;
  Node* input = new Node(kNodeAfterEmpty);
  AttachSource(input);
  previous->DetachTarget(end_input);
  previous->AttachTarget(input);
  if (Path* path = previous->GetPath()) path->SetEndEdge(this);
  return previous;
}

// Second half of AttachPathEnd. The node is detached from the path end before either leaves the
// hypergraph. Callers must not use path_end afterwards.
void Synchronization::FinishPathEnd(Hyperedge* path_end, Hyperedge* previous) {
  Node* end_input = FirstNode(path_end->SourceNodes());
  Hypergraph* hypergraph = map_ != nullptr ? map_->GetHypergraph() : nullptr;
  if (hypergraph != nullptr) {
    if (end_input != nullptr) {
      path_end->DetachSource(end_input);
      hypergraph->RemoveNode(end_input);
    }
    hypergraph->RemoveEdge(path_end);
  }
  if (Path* path = previous->GetPath()) path->SetChanged();
}

// Like SynchronizePath but without CanSynchronize: the caller must make sure that the join closes
// no cycle. Only a null path end or one without a predecessor is turned away, with nothing
// changed.
void Synchronization::JoinPathEnd(Hyperedge* path_end) {
  if (path_end == nullptr) return;
  Hyperedge* previous = AttachPathEnd(path_end);
  if (previous == nullptr) return;
  if (gDisplayManager != nullptr) gDisplayManager->AddAndJoinGeometry(this, previous);
  FinishPathEnd(path_end, previous);
}

void Synchronization::AddInitialBranch() { AddNewBranch(true); }

Applicability Synchronization::AddBranch(bool execute) {
  if (!execute) return Applicability::kYes;
  AddNewBranch(false);
  return Applicability::kYes;
}

// Builds the chain bar, into_point, empty point, out_of_point, end point. The model is complete
// without a display; `initial` only chooses how the branch is drawn and whether the bar's own
// selection is dropped.
void Synchronization::AddNewBranch(bool initial) {
  DisplayManager* display = gDisplayManager;
  if (display != nullptr) display->StartNewPath();
  Node* into_point = new Node(kNodeOrdinary);
  Node* out_of_point = new Node(kNodeAfterEmpty);
  auto* point = new Empty();
  auto* end_point = new Result(true);
  point->AttachSource(into_point);
  point->AttachTarget(out_of_point);
  AttachTarget(into_point);
  end_point->AttachSource(out_of_point);
  if (Path* path = point->GetPath()) path->SetStartEdge(this);

  if (display != nullptr) {
    if (initial) {
      display->AppendEmptyNearFork(point, this);
      display->PlaceEndAfter(end_point, point);
      display->AddAndForkGeometry(this, point);
    } else {
      display->AddAndForkBranchGeometry(this, point, end_point);
      figure_->ClearSelected();
      display->Selection()->Remove(figure_);
    }
    HyperedgeFigure* end_figure = end_point->GetFigure();
    end_figure->SetSelected();
    // The test keeps the figure from being listed twice in the selection.
    if (!display->Selection()->Includes(end_figure)) display->Selection()->Append(end_figure);
    display->SetActiveFigure(end_figure);
  }
}

// Replaces the bar by an empty point between its first input and first output. Without a neighbour
// on both sides, or without a hypergraph, nothing is changed.
void Synchronization::Collapse() {
  Node* input = FirstNode(&source_nodes_);
  Node* output = FirstNode(&target_nodes_);
  Hyperedge* before = input != nullptr ? input->PreviousEdge() : nullptr;
  Hyperedge* after = output != nullptr ? output->NextEdge() : nullptr;
  Hypergraph* hypergraph = map_ != nullptr ? map_->GetHypergraph() : nullptr;
  if (before == nullptr || after == nullptr || hypergraph == nullptr) return;

  PathLabel* output_label = after->GetPathLabel();
  // A copy of the text, not the label pointer, because it is used only after the paths are merged
  // and the old section is purged.
  const std::string output_text = output_label != nullptr ? output_label->GetLabel() : "";

  DisplayManager* display = gDisplayManager;
  if (display != nullptr) {
    display->SetCurrentPath(figure_->GetPath());
    display->DeletePathStartFigure(after);
    display->DeletePathEndFigure(before);
    display->MergePaths(before, after);
  }
  gCurrentPathLabel = GetPathLabel();

  Empty* point = BridgeWithEmpty(input, output);
  // Takes its place from this bar, so it must come before the purge.
  if (display != nullptr) display->PlaceEmptyAtFork(point, this, after);

  // From here on only locals may be used, no members.
  hypergraph->PurgePathSection(input, output);  // this bar is gone from here on
  if (display != nullptr) display->SetActiveFigure(nullptr);
  if (PathLabel* label = point->GetPathLabel()) label->SetLabel(output_text.c_str());
}

// Only the bar's own attachment figure moves to the new path: the last figure when walking
// forward, as the path ends at the bar, else the first. A figure belonging to another bar is left
// alone. The answer is false in each case.
bool Synchronization::ReplacePath(Path* new_path, Path* /*old_path*/, PathLabel* /*label*/,
                                  int direction) {
  if (new_path == nullptr) return false;
  Figure* attachment = direction == kWalkForward ? new_path->LastFigure() : new_path->FirstFigure();
  auto* own = dynamic_cast<SynchNullFigure*>(attachment);
  if (own != nullptr && own->Parent() == BarFigure()) own->SetPath(new_path, true);
  return false;
}

// ---- Design file

void Synchronization::SaveXMLDetails(FILE* file) {
  WriteIndentedXML(file, "<synchronization cardinality-source=\"", SourceCount(),
                   "\" cardinality-target=\"", TargetCount(), "\" orientation=\"",
                   BarFigure()->Orientation(), "\">\n");
  IndentXML();
  PrintEndXMLBlock(file, "synchronization");
}

// ---- Traversals

bool Synchronization::AllInputsArrived() {
  for (int i = 0; i < source_nodes_.Size(); ++i) {
    if (source_nodes_.GetAt(i)->TraversalMark() != 1) return false;
  }
  return true;
}

void Synchronization::ClearArrivalMarks() {
  for (int i = 0; i < source_nodes_.Size(); ++i) source_nodes_.GetAt(i)->SetTraversalMark(0);
}

// Makes the join ready for another round: the next arrival in the XML walk creates a new waiting
// action.
void Synchronization::ResetPathData() {
  ClearArrivalMarks();
  has_waiting_action_ = false;
  waiting_action_ = nullptr;
  kept_branch_data_.Clear();
}

void Synchronization::AddPathData(Path_data* node) { kept_branch_data_.Append(node); }

Hyperedge* Synchronization::ScanMSC(int /*mode*/) { return ScanStep(); }

Hyperedge* Synchronization::ScanHighlight() { return ScanStep(); }

void Synchronization::ClearScanData() { ClearArrivalMarks(); }

// Example with 2 inputs and 1 output: the first arrival finds one input unmarked, records a wait
// and goes on elsewhere; the second finds both marked, records kJoinPassed, clears the marks and
// leaves by output 1. With more outputs, the scan takes the first here and the others come later
// through NextForkBranch.
Hyperedge* Synchronization::ScanStep() {
  MscGenerator* generator = MscGenerator::Instance();
  if (SourceCount() < 2) {
    EnterBranches(generator);
    return AfterOutput(this, 1);
  }
  if (!AllInputsArrived()) {
    bool failed = false;
    Hyperedge* next = ContinueElsewhere(generator, &failed);
    if (failed) {
      FailTraversal(NoSynchronizationMessage(map_), false);
      return nullptr;
    }
    // The two kinds of wait replay differently: for a start point the writing walk begins that
    // path itself, otherwise it ends the branch at the join.
    const bool for_start = next != nullptr && next->EdgeType() == kEdgeStart;
    generator->RecordJoinDecision(this, for_start ? kJoinWaitedForStart : kJoinWaited);
    // The inputs that have arrived stay marked until the join fires or the run ends.
    generator->AddVisitedElement(this);
    return next;
  }
  // EnterBranches records the decision itself, so a passing arrival leaves exactly one record on
  // either way.
  if (TargetCount() >= 2) {
    EnterBranches(generator);
  } else {
    generator->RecordJoinDecision(this, kJoinPassed);
  }
  ClearArrivalMarks();
  return AfterOutput(this, 1);
}

void Synchronization::EnterBranches(MscGenerator* generator) {
  // Asked before PushFork, which would put this bar on top and make the answer meaningless.
  const bool met_again = generator->TopForkContext(nullptr) == this;
  generator->RecordJoinDecision(this, met_again ? kForkMetAgain : kJoinPassed);
  generator->PushFork(this);
}

// Finds the decision the scan made for this arrival. One handed over by ReplayArrival has already
// been taken from the record, so it is used once, in the same run only, and not replayed again. A
// bar with a single input never waits, so only kForkMetAgain matters there.
Hyperedge* Synchronization::GenerateMSC(int pass) {
  MscGenerator* generator = MscGenerator::Instance();
  int decision = kJoinPassed;
  if (handed_run_ == generator->RunNumber()) {
    handed_run_ = -1;
    decision = handed_decision_;
  } else if (SourceCount() >= 2) {
    decision = generator->ReplayJoinDecision(this);
  } else if (generator->ReplayJoinDecision(this) == kForkMetAgain) {
    decision = kForkMetAgain;
  }
  return ReplayArrival(pass, decision);
}

Hyperedge* Synchronization::ReplayArrival(int pass, int decision) {
  MscGenerator* generator = MscGenerator::Instance();
  ComponentReference* instance = figure_->GetContainingComponent();
  if (instance == nullptr) instance = generator->StubComponent();
  generator->ChangeInstance(instance, pass);
  // Where the scan kept the path waiting, so does the writing pass: for the next start point, or
  // while the scan went on elsewhere (a join the scan never reached ends the path too).
  if (decision == kJoinWaitedForStart) {
    Hyperedge* next = generator->FindTriggeringPath(nullptr);
    if (next != nullptr) generator->StartPath(next, pass);
    return next;
  }
  // A path that came round to a fork whose branches were being followed goes on along the first
  // one, inside the expression already begun.
  if (decision == kForkMetAgain) return AfterOutput(this, 1);
  if (decision != kJoinPassed) return nullptr;
  if (TargetCount() < 2) return AfterOutput(this, 1);

  if (!generator->EnterNestedWalk()) return nullptr;
  const bool writing = pass == 0;
  // Taken before the first branch is walked, as each later operand is started with the stub path
  // of the fork.
  const std::vector<Stub*> stub_path = generator->CopyStubPath();
  if (writing) generator->BeginInlineExpression(kInlinePar);
  ComponentReference* remembered = generator->CurrentInstance();
  Synchronization* join = nullptr;
  int join_decision = kJoinUnknown;  // of the last branch that reached a join
  Hyperedge* stopped_at = nullptr;
  for (int i = 1; i <= TargetCount(); ++i) {
    Hyperedge* element = AfterOutput(this, i);
    // A branch may have changed the instance, so each one starts from the fork's.
    generator->SetCurrentInstance(remembered);
    if (i > 1) generator->NextInlineOperand(kInlinePar, stub_path, pass);
    while (element != nullptr && generator->CountStep()) {
      if (element->HasMultipleInputs()) {
        // Example: an inner fork ends at join J, sets gLastJoinEmitted to J and returns J to the
        // outer fork's loop. The outer loop does not stop there but calls J's GenerateMSC, which
        // uses the handed decision.
        if (element != gLastJoinEmitted) {
          // The branch ends at the join; what the scan did there decides where the path goes on.
          join = static_cast<Synchronization*>(element);
          join_decision = generator->ReplayJoinDecision(join);
          break;
        }
      } else if (generator->WaitTriggered()) {
        break;  // another branch triggers what this one waits for
      }
      element = element->GenerateMSC(pass);
    }
    stopped_at = element;
  }
  if (writing) generator->EndInlineExpression(kInlinePar);
  // Pairs with EnterNestedWalk; no return may come between the two.
  generator->LeaveNestedWalk();
  generator->ClearCurrentInstance();
  // The next fork meeting at this join walks through it.
  if (join != nullptr) gLastJoinEmitted = join;
  if (generator->WaitTriggered()) {
    generator->SetWaitTriggered(false);
    return stopped_at;
  }
  // No branch reached a join, so nothing is left to follow after the fork.
  if (join == nullptr) return nullptr;
  // The path goes on at the join as the scan's last arrival there did.
  join->handed_decision_ = join_decision;
  join->handed_run_ = generator->RunNumber();
  return join;
}

Hyperedge* Synchronization::ScanScenarioXML() {
  ScenarioGenerator* generator = ScenarioGenerator::Instance();
  // Read before the waiting action is appended, so that kept_branch_data_ receives the branch's
  // own last node.
  Path_data* tail = generator->TailNode();
  if (SourceCount() < 2) {
    generator->PushFork(this, tail);
    has_waiting_action_ = false;
    return AfterOutput(this, 1);
  }
  // The first arrival creates the action and later ones of the same round share it, so the
  // branches meet in one node.
  if (!has_waiting_action_) {
    auto* action = new Action(number_, "waiting_place", kWaitingPlaceActionType);
    Result::GiveBoundComponent(this, action);
    generator->RegisterNode(action);
    waiting_action_ = action;
    has_waiting_action_ = true;
  }
  if (!AllInputsArrived()) {
    generator->AppendNode(waiting_action_);
    generator->AddVisitedSynchronization(this);
    AddPathData(tail);
    bool failed = false;
    Hyperedge* next = ContinueElsewhere(generator, &failed);
    if (failed) FailTraversal(NoSynchronizationMessage(map_), true);
    return next;
  }
  // The outgoing branches hang from the waiting action, not from the tail of the branch that
  // happened to arrive last.
  if (TargetCount() >= 2) generator->PushFork(this, waiting_action_);
  AddPathData(tail);
  generator->AppendNode(waiting_action_);
  // Repeated until a call answers 0. ResetPathData has to wait for this, as it clears the list and
  // the action used here.
  while (MergeBranchPathData(&kept_branch_data_, waiting_action_) != 0) {
  }
  ResetPathData();
  return AfterOutput(this, 1);
}

// ---- Add And Fork on an empty point

Applicability AddAndForkAt(Empty* empty, bool execute) {
  if (empty == nullptr) return Applicability::kNo;
  const bool applicable = !empty->HasTargetNodeOfType(kNodeConnection);
  if (!execute || !applicable) return YesIf(applicable);
  gCurrentPathLabel = empty->GetPathLabel();  // the points made around the bar stay on this path
  auto* bar = new Synchronization(kAndFork);
  empty->ReplaceWith(bar, false, false);  // the point is gone from here on
  bar->AddInitialBranch();
  return Applicability::kYes;
}

// A join left over from an earlier walk would be walked through by ReplayArrival instead of ending
// the branch.
void ResetSynchronizationComponent() { gLastJoinEmitted = nullptr; }
