/*
 * Splits a path into branches and keeps one BranchCharacteristic record per output node, made in
 * AttachTarget and deleted in DetachTarget. Records are found by node through BranchOf, so the
 * output nodes can be reordered by drawing position without touching them. Traversals choose a
 * branch through SelectBranch, which wants exactly one condition to hold, or walk all branches in
 * turn. ScanMSC stores the chosen elements in run_list_ and GenerateMSC hands them out again, one
 * per visit, so the scan has to come first.
 */
#include "paths/or_fork.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "collections/text_encoding.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "design/performance_text.h"
#include "display/or_figure.h"
#include "display/path.h"
#include "logic/boolean_variable.h"
#include "logic/logical_expression.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/empty.h"
#include "paths/empty_bridge.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/path_data.h"
#include "paths/path_label.h"
#include "paths/result.h"
#include "seam/dialogs.h"
#include "seam/msc_generator.h"
#include "seam/scenario_generator.h"

namespace {

// Beyond the map area: a branch without a placed first element sorts last.
constexpr float kNoPosition = 10.0f;

// Returns a copy, so the text outlives the label it came from; Collapse depends on this when it
// merges paths. A missing element, label or text gives an empty string.
std::string LabelTextOf(Hyperedge* element) {
  PathLabel* label = element != nullptr ? element->GetPathLabel() : nullptr;
  return label != nullptr && label->GetLabel() != nullptr ? label->GetLabel() : "";
}

}  // namespace

// ---- BranchCharacteristic

BranchCharacteristic::BranchCharacteristic(Node* output_node, const char* characteristic,
                                           const char* condition)
    : output_node_(output_node) {
  if (characteristic != nullptr) characteristic_ = characteristic;
  if (condition != nullptr) condition_ = condition;
}

// The variables keep their reference counts: the branch goes with its path, and the counts are
// rebuilt when the design is written or cleared.
BranchCharacteristic::~BranchCharacteristic() = default;

// Gives the condition with variable names, as the report prints it; the design file gets the
// stored form from Condition() instead.
std::string BranchCharacteristic::ConditionText() const {
  if (condition_.empty()) return "";
  return BooleanVariable::NameForm(condition_.c_str());
}

// Gives up the references of the old condition before counting those of the new one, so a variable
// used in both ends with the same count. Null or empty text stops after the first half and leaves
// the branch without a condition.
void BranchCharacteristic::SetCondition(const char* text) {
  if (!condition_.empty()) BooleanVariable::UpdateReferenceCounts(condition_.c_str(), true);
  condition_.clear();
  if (text == nullptr || *text == '\0') return;
  condition_ = BooleanVariable::StoredForm(text);
  BooleanVariable::UpdateReferenceCounts(condition_.c_str(), false);
}

void BranchCharacteristic::SetCharacteristic(const char* text) {
  characteristic_ = HasText(text) ? text : "";
}

// Unlike SetCondition, this neither converts the text nor touches the reference counts, so the
// caller must pass a condition that is already in stored form.
void BranchCharacteristic::SetStoredCondition(const char* text) {
  condition_ = text != nullptr ? text : "";
}

void BranchCharacteristic::SetCharacteristicText(const char* text) {
  characteristic_ = text != nullptr ? text : "";
}

// ---- Construction

OrFork::OrFork() { figure_ = new OrFigure(this); }

// Sets up a fork that has no branches yet; their records appear as output nodes are attached.
OrFork::OrFork(int load_number, const char* name, float x, float y, const char* description,
               int orientation) {
  load_number_ = load_number;
  auto* figure = new OrFigure(this);
  figure_ = figure;
  figure->SetPosition(x, y, true, true, true, true);
  SetDescription(description);
  figure->SetOrientation(orientation);
  SetName(name);
}

// The fork owns its branch records but not the nodes they point at.
OrFork::~OrFork() {
  while (!branches_.IsEmpty()) delete branches_.DetachLast();
}

void OrFork::SetName(const char* name) { CopyBounded<kMaxNameLength>(name_, name); }

// Both constructors install an OrFigure, which is what makes the static cast valid. A null figure_
// stays null through the cast, so callers can test the result.
OrFigure* OrFork::ForkFigure() const { return static_cast<OrFigure*>(figure_); }

// ---- Branch records follow the output nodes

void OrFork::AttachTarget(Node* node) {
  // Has to be asked before the base class adds the node. A node that is attached twice, or already
  // has a record, gets no second one: BranchOf would only ever find the first.
  const bool known = target_nodes_.Includes(node);
  Hyperedge::AttachTarget(node);
  if (known || BranchOf(node) != nullptr) return;
  // A new branch starts without a condition but inherits the characteristic kept by DetachTarget.
  // After a branch marked "fast" is detached, the next new node starts as "fast".
  branches_.Add(new BranchCharacteristic(
      node, kept_characteristic_.empty() ? nullptr : kept_characteristic_.c_str(), nullptr));
}

void OrFork::DetachTarget(Node* node) {
  // Only the characteristic survives; the condition and probability go with the record. A branch
  // whose characteristic is null leaves an earlier kept text in place.
  if (BranchCharacteristic* branch = BranchOf(node)) {
    // The text is offered again to the next branch the fork gets.
    if (branch->Characteristic() != nullptr) kept_characteristic_ = branch->Characteristic();
    branches_.Remove(branch);
    delete branch;
  }
  Hyperedge::DetachTarget(node);
}

// Compares nodes, not list positions, because target_nodes_ may have been sorted while branches_
// keeps the order of attachment. Null means the node has no record.
BranchCharacteristic* OrFork::BranchOf(Node* node) {
  for (int i = 0; i < branches_.Size(); ++i) {
    BranchCharacteristic* branch = branches_.GetAt(i);
    if (branch->OutputNode() == node) return branch;
  }
  return nullptr;
}

// Reaches the record through the segment's first source node, so the segment must follow the fork
// directly; otherwise nothing is set. A blank condition or characteristic leaves the present one
// alone, while the probability is overwritten in every case.
void OrFork::SetBranchCharacteristic(Hyperedge* segment, const char* condition,
                                     const char* characteristic, float probability) {
  if (segment == nullptr || segment->SourceCount() == 0) return;
  BranchCharacteristic* branch = BranchOf(segment->SourceNodes()->FirstItem());
  if (branch == nullptr) return;
  if (HasText(condition)) branch->SetStoredCondition(condition);
  if (HasText(characteristic)) branch->SetCharacteristicText(characteristic);
  branch->SetProbability(probability);
}

// Puts the output nodes in the order of their first elements on the map, so that branch numbers
// follow the drawing. Callers that number or list branches run it first.
void OrFork::SortBranchesByPosition() {
  const int orientation = ForkFigure() != nullptr ? ForkFigure()->Orientation() : 0;
  // At 0 and 180 the branches are ordered by y, at other orientations by x.
  const bool by_y = orientation == 0 || orientation == 180;
  std::vector<Node*> nodes;
  std::vector<float> keys;
  for (target_nodes_.Reset(); !target_nodes_.IsDone(); target_nodes_.Advance()) {
    Node* node = target_nodes_.CurrentItem();
    Hyperedge* first = node->NextEdge();
    HyperedgeFigure* figure = first != nullptr ? first->GetFigure() : nullptr;
    float key = kNoPosition;
    if (figure != nullptr) {
      float x, y;
      figure->GetPosition(&x, &y);
      key = by_y ? y : x;
    }
    nodes.push_back(node);
    keys.push_back(key);
  }

  bool ordered = true;
  // Starting from 0 means that a negative first key counts as out of order; this costs a sort but
  // does not change the result.
  float previous = 0.0f;
  for (float key : keys) {
    if (key < previous) {
      ordered = false;
      break;
    }
    previous = key;
  }
  if (ordered) return;

  // Selection by smallest key; strict comparison keeps equal keys in their order.
  std::vector<bool> taken(nodes.size(), false);
  std::vector<Node*> sorted;
  sorted.reserve(nodes.size());
  // With keys 0.6, 10 and 0.2 the rounds choose the third node, then the first, and finally the
  // second, which has no key below kNoPosition and is taken by the fallback.
  for (std::size_t round = 0; round < nodes.size(); ++round) {
    int chosen = -1;
    float best = kNoPosition;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      if (taken[i] || !(keys[i] < best)) continue;
      best = keys[i];
      chosen = static_cast<int>(i);
    }
    if (chosen < 0) {
      // Unplaced branches keep their order after the placed ones.
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!taken[i]) {
          chosen = static_cast<int>(i);
          break;
        }
      }
    }
    taken[chosen] = true;
    sorted.push_back(nodes[chosen]);
  }
  // The list is refilled directly. Going through DetachTarget and AttachTarget would delete the
  // records and lose their conditions and probabilities.
  target_nodes_.Clear();
  for (Node* node : sorted) target_nodes_.Add(node);
}

// ---- Transformations

Applicability OrFork::Perform(Transformation transformation, bool execute) {
  switch (transformation) {
    case Transformation::kAddBranch:
      return AddBranch(execute);
    case Transformation::kRotate: {
      if (!execute) return Applicability::kYes;
      OrFigure* figure = ForkFigure();
      if (figure == nullptr) return Applicability::kNo;
      const int before = figure->Orientation();
      figure->ChooseOrientation();
      // The orientation is saved with the design, so a change must mark it modified.
      return YesIf(figure->Orientation() != before);
    }
    case Transformation::kEditForkSpecification:
      return EditSpecification(execute);
    default:
      return Applicability::kNo;
  }
}

int OrFork::Edit() { return ChangedFlag(EditSpecification(true)); }

Applicability OrFork::EditSpecification(bool execute) {
  if (!execute) return Applicability::kYes;
  // Sorted before the dialog opens, so that the dialog meets the branches in their order on the
  // map.
  SortBranchesByPosition();
  EditForkSpecification(this);
  return Applicability::kYes;
}

void OrFork::AddInitialBranch() { LayNewBranch(true); }

Applicability OrFork::AddBranch(bool execute) {
  if (!execute) return Applicability::kYes;
  LayNewBranch(false);
  return Applicability::kYes;
}

// Links fork, node, empty point, node and end point into a new branch. StartNewPath comes first so
// that the new elements do not join the path that was current. AttachTarget also creates the
// branch record.
void OrFork::LayNewBranch(bool initial) {
  DisplayManager* display = gDisplayManager;
  if (display != nullptr) display->StartNewPath();

  Node* into_empty = new Node(kNodeOrdinary);
  Node* after_empty = new Node(kNodeAfterEmpty);
  auto* empty = new Empty();
  auto* end_point = new Result();
  empty->AttachSource(into_empty);
  empty->AttachTarget(after_empty);
  AttachTarget(into_empty);
  end_point->AttachSource(after_empty);
  // The path was started by the empty point, but it has to name the fork as the element it begins
  // at.
  if (Path* path = empty->GetPath()) path->SetStartEdge(this);
  // Without a display the branch is fully linked but gets no geometry or selection.
  if (display == nullptr) return;

  if (initial) {
    display->AppendEmptyNearFork(empty, this);
    display->PlaceEndAfter(end_point, empty);
    display->UpdateCurrentPath();
    display->AddOrForkGeometry(this, empty);
  } else {
    display->AddOrForkBranchGeometry(this, empty);
    // The selection moves from the fork to the new end point, so the fork's figure must leave the
    // display's selection as well as lose its own mark.
    if (figure_ != nullptr) {
      figure_->ClearSelected();
      display->Selection()->Remove(figure_);
    }
  }
  HyperedgeFigure* end_figure = end_point->GetFigure();
  end_figure->SetSelected();
  display->SetActiveFigure(end_figure);
}

// Replaces the fork by an empty point between its first input and first output. Any further branch
// is not considered, so the caller must have reduced the fork to one output. A missing neighbour
// or map leaves everything unchanged.
void OrFork::Collapse() {
  Node* input = source_nodes_.IsEmpty() ? nullptr : source_nodes_.FirstItem();
  Node* output = target_nodes_.IsEmpty() ? nullptr : target_nodes_.FirstItem();
  Hyperedge* before = input != nullptr ? input->PreviousEdge() : nullptr;
  Hyperedge* after = output != nullptr ? output->NextEdge() : nullptr;
  if (before == nullptr || after == nullptr || map_ == nullptr) return;

  // Read before the merge, which may release the branch's own label.
  const std::string branch_label = LabelTextOf(after);
  DisplayManager* display = gDisplayManager;
  if (display != nullptr) {
    display->SetCurrentPath(figure_ != nullptr ? figure_->GetPath() : nullptr);
    display->DeletePathStartFigure(after);
    display->MergePaths(this, after);
  }
  // The bridging point made next takes the current label, so this must be the label of the path
  // that remains.
  gCurrentPathLabel = GetPathLabel();

  Empty* point = BridgeWithEmpty(input, output);
  if (display != nullptr) display->PlaceBefore(point, this);
  // The point must already be linked and placed, since placing it uses this fork's figure. After
  // the purge only local variables may be used, because the members are gone.
  map_->GetHypergraph()->PurgePathSection(input, output);  // deletes this fork
  if (display != nullptr) display->SetActiveFigure(nullptr);
  if (PathLabel* label = point->GetPathLabel()) label->SetLabel(branch_label.c_str());
}

// Handles two cases: the fork's own figure lies on the old path and moves with it, or the path is
// a branch and only the small attachment figure at its start moves.
bool OrFork::ReplacePath(Path* new_path, Path* old_path, PathLabel* /*label*/, int /*direction*/) {
  if (figure_ == nullptr) return false;
  if (figure_->GetPath() == old_path) {
    figure_->SetPath(new_path, true);
    return false;
  }
  // A branch path: its first figure is this fork's attachment.
  auto* attachment =
      new_path != nullptr ? dynamic_cast<OrNullFigure*>(new_path->FirstFigure()) : nullptr;
  // The parent test keeps an attachment that belongs to another fork from being moved.
  if (attachment != nullptr && attachment->Parent() == figure_) attachment->SetPath(new_path, true);
  return false;
}

// ---- Design file, performance data and report

void OrFork::SaveXMLDetails(FILE* file) {
  const int orientation = ForkFigure() != nullptr ? ForkFigure()->Orientation() : 0;
  WriteIndentedXML(file, "<fork orientation=\"", orientation, "\" />\n");
}

void OrFork::SaveBranchSpecification(FILE* file) {
  // Written for every fork with branches: a reloaded branch otherwise starts at probability 1,
  // which would turn a saved probability of 0 into 1.
  if (branches_.IsEmpty()) return;
  WriteIndentedXML(file, "<path-branching-spec fork-id=\"h", number_, "\" >\n");
  IndentXML();
  // Follows the order of the records, not the sorted order; each entry is tied to its branch by
  // the number of the first element. A branch without one is written as "h0".
  for (int i = 0; i < branches_.Size(); ++i) {
    BranchCharacteristic* branch = branches_.GetAt(i);
    Hyperedge* segment =
        branch->OutputNode() != nullptr ? branch->OutputNode()->NextEdge() : nullptr;
    WriteIndentedXML(file, "<path-branching-characteristic characteristic=\"",
                     XmlEscaped(branch->Characteristic()), "\" empty-segment=\"h",
                     segment != nullptr ? segment->Number() : 0, "\" probability=\"",
                     XmlFixed{static_cast<double>(branch->Probability())}, "\"");
    if (branch->HasCondition())
      WriteXML(file, " branch-condition=\"", XmlEscaped(branch->Condition()), "\"");
    WriteXML(file, " />\n");
  }
  PrintEndXMLBlock(file, "path-branching-spec");
}

// Sorts first, then names each branch by its label or, where that is empty or "-", by its
// position. The counter also advances for labelled branches, so an unlabelled one after a labelled
// one becomes "Branch 2".
void OrFork::SavePerformanceData(FILE* file) {
  std::fprintf(file, "\nOr Fork\t\"%s\"\n", PerformanceText(name_).c_str());
  SortBranchesByPosition();
  int number = 0;
  for (target_nodes_.Reset(); !target_nodes_.IsDone(); target_nodes_.Advance()) {
    Node* node = target_nodes_.CurrentItem();
    ++number;
    const std::string label = LabelTextOf(node->NextEdge());
    if (label.empty() || label == "-") {
      std::fprintf(file, "\n\"Branch %d\"\n", number);
    } else {
      std::fprintf(file, "\n\"%s\"\n", PerformanceText(label.c_str()).c_str());
    }
    // No line end: the next branch or block begins with one.
    BranchCharacteristic* branch = BranchOf(node);
    // A node without a record is written with probability 1.
    std::fputs(PerformanceNumber(branch != nullptr ? branch->Probability() : 1.0f).c_str(), file);
  }
}

bool OrFork::HasReportContent() {
  return HasDescription() || gReportOptions[kReportPerformanceAnnotations] != 0;
}

void OrFork::GeneratePostScriptDescription(FILE* file) {
  const bool annotations = gReportOptions[kReportPerformanceAnnotations] != 0 ||
                           gReportOptions[kReportScenarioDefinitions] != 0;
  if (!HasDescription() && !annotations) return;
  const int size = gReportTextSize;
  std::fprintf(file, "%d rom (Or Fork - ) S\n%d bol (%s ) P\n", size, size,
               EscapePostScript(name_, kPostScriptString).c_str());
  if (HasDescription()) GeneratePostScriptDescriptionBlock(file);
  if (!annotations) return;

  SortBranchesByPosition();
  std::fprintf(file, "%d rom\n", size);
  int number = 0;
  for (target_nodes_.Reset(); !target_nodes_.IsDone(); target_nodes_.Advance()) {
    std::fprintf(file, "(Output Path %d ) P\n", ++number);
    BranchCharacteristic* branch = BranchOf(target_nodes_.CurrentItem());
    // The number is already printed and used up, so the later paths keep their numbers.
    if (branch == nullptr) continue;
    if (branch->HasCondition()) {
      std::fprintf(file, "1 IN ID (Selection Condition ) P OD\n2 IN ID\n(%s ) P OD\n",
                   EscapePostScript(branch->ConditionText(), kPostScriptString).c_str());
    }
    if (HasText(branch->Characteristic())) {
      std::fprintf(file, "1 IN ID (Branch Selection ) P OD\n2 IN ID\n(%s ) P OD\n",
                   EscapePostScript(branch->Characteristic(), kPostScriptString).c_str());
    }
    // A probability of 0 is left out of the report, although the design file does keep it.
    if (branch->Probability() != 0.0f) {
      std::fprintf(file, "1 IN ID (Probability ) P OD\n2 IN ID\n(%f ) P L OD\n",
                   branch->Probability());
    }
  }
}

// Complete means that the fork has a name and each branch has a characteristic or a nonzero
// probability. The flag is set afresh on every call, and one failing branch is enough to highlight
// the parent stubs.
void OrFork::VerifyAnnotations() {
  annotations_complete_ = true;
  if (name_[0] == '\0') {
    annotations_complete_ = false;
  } else {
    for (int i = 0; i < branches_.Size(); ++i) {
      BranchCharacteristic* branch = branches_.GetAt(i);
      if (branch->Characteristic() == nullptr && branch->Probability() == 0.0f) {
        annotations_complete_ = false;
        break;
      }
    }
  }
  if (!annotations_complete_ && map_ != nullptr) map_->HighlightParentStubs();
}

// ---- Traversals

Node* OrFork::SelectBranch(bool scenario_xml) {
  Node* chosen = nullptr;
  const std::string where =
      std::string("\"") + name_ + "\" in Map \"" + (map_ != nullptr ? map_->GetName() : "") + "\"";
  auto fail = [&](const std::string& message) -> Node* {
    FailTraversal(message, scenario_xml);
    return nullptr;
  };
  for (target_nodes_.Reset(); !target_nodes_.IsDone(); target_nodes_.Advance()) {
    Node* node = target_nodes_.CurrentItem();
    BranchCharacteristic* branch = BranchOf(node);
    // A condition that does not parse or names an unknown variable stops the run: read as false
    // it would let another branch be taken without a word.
    const std::string fault = branch != nullptr ? GuardFault(branch->Condition()) : "";
    if (!fault.empty()) {
      return fail("The logical selection condition of a branch of the Or Fork " + where +
                  " cannot be evaluated: " + fault + ".");
    }
    // A missing condition never holds.
    if (branch == nullptr || !EvaluateGuard(branch->Condition())) continue;
    if (chosen != nullptr) {
      return fail("Multiple logical selection conditions of the branches of the Or Fork\n" + where +
                  " evaluated to true.\n");
    }
    chosen = node;
  }
  if (chosen == nullptr) {
    return fail("None of the logical selection conditions of any of the branches of the Or Fork\n" +
                where + " evaluate to true.\n");
  }
  return chosen;
}

Hyperedge* OrFork::RecordChosenBranch(bool record) {
  Node* node = SelectBranch(false);
  // The node's element may be missing too, in which case the walk ends here with nothing recorded.
  Hyperedge* element = node != nullptr ? node->NextEdge() : nullptr;
  if (element == nullptr || !record) return element;
  // The fork announces itself to the generator only when its list is empty, so passing it again
  // inside a loop adds an entry to the list but no second announcement.
  if (run_list_.IsEmpty()) MscGenerator::Instance()->AddVisitedElement(this);
  run_list_.Add(element);
  return element;
}

// Walks each branch to its end from the same starting state, ignoring the conditions. The null
// result tells the caller that nothing is left to follow, as the walks have already been made
// here.
Hyperedge* OrFork::TryEveryBranch(int mode) {
  MscGenerator* msc = MscGenerator::Instance();
  const MscContext snapshot;
  Hyperedge* previous = msc->PreviousEdge();
  for (int i = 0; i < target_nodes_.Size() && !msc->Aborted(); ++i) {
    Hyperedge* element = target_nodes_.GetAt(i)->NextEdge();
    if (element == nullptr) continue;
    if (run_list_.IsEmpty()) msc->AddVisitedElement(this);
    // The entry stands only while this branch is being walked, so a nested visit to the same fork
    // adds its own entry after it and removes that one again.
    run_list_.Add(element);
    msc->Walk(element, mode);
    run_list_.RemoveLast();
    // RestoreContext takes a pointer to a changeable context, so each round gives it a copy and
    // the snapshot stays intact for the next branch.
    MscContext restored = snapshot;
    msc->RestoreContext(&restored);
    msc->SetPreviousEdge(previous);
  }
  return nullptr;
}

// A trigger search follows the conditions even when all paths are wanted, and it leaves run_list_
// alone so that the later replay does not see an extra visit.
Hyperedge* OrFork::ScanMSC(int mode) {
  MscGenerator* msc = MscGenerator::Instance();
  if (msc->AllPaths() && mode != kScanSearchTrigger) return TryEveryBranch(mode);
  return RecordChosenBranch(mode != kScanSearchTrigger);
}

Hyperedge* OrFork::ScanHighlight() { return RecordChosenBranch(); }

Hyperedge* OrFork::ScanScenarioXML() {
  // Passing true makes a failure be reported for the scenario XML traversal.
  Node* node = SelectBranch(true);
  Hyperedge* element = node != nullptr ? node->NextEdge() : nullptr;
  if (element == nullptr) return nullptr;
  BranchCharacteristic* branch = BranchOf(node);
  const std::string condition =
      branch != nullptr && branch->Condition() != nullptr ? branch->Condition() : "";
  // Records the decision under the fork's number, with the branch label and the condition in
  // stored form. A failed choice has returned earlier, so it leaves no node behind.
  auto* conditions = new Conditions(number_, LabelTextOf(element).c_str(), condition.c_str());
  ScenarioGenerator* generator = ScenarioGenerator::Instance();
  generator->AppendNode(conditions);
  generator->RegisterNode(conditions);
  return element;
}

// Both must be reset together: an old index would make the replay skip the first entries of a new
// list.
void OrFork::ClearScanData() {
  run_list_.Clear();
  replay_index_ = 0;
}

// Replays the scan instead of evaluating the conditions again, as variables may have changed
// since. Pass 0 writes; any other pass counts as collecting.
Hyperedge* OrFork::GenerateMSC(int pass) {
  const unsigned char collect = pass != 0 ? 1 : 0;
  // A change of pass restarts the replay, so both passes go through the same choices. Two runs of
  // the same kind need ClearScanData between them.
  if (collect != replay_pass_) {
    replay_index_ = 0;
    replay_pass_ = collect;
  }
  MscGenerator* generator = MscGenerator::Instance();
  ComponentReference* instance = figure_ != nullptr ? figure_->GetContainingComponent() : nullptr;
  if (instance == nullptr) instance = generator->StubComponent();
  generator->ChangeInstance(instance, collect);

  ++replay_index_;
  // With two recorded choices, visits one and two return entries 0 and 1, and a third visit
  // returns null and ends the walk.
  if (replay_index_ < 1 || replay_index_ > run_list_.Size()) return nullptr;
  Hyperedge* element = run_list_.GetAt(replay_index_ - 1);
  if (collect == 0) generator->WriteCondition(LabelTextOf(element).c_str());
  return element;
}

// ---- An empty point's "Add Or Fork"

Applicability AddOrForkAt(Empty* empty, bool execute) {
  if (empty == nullptr) return Applicability::kNo;
  const bool applicable = !empty->HasTargetNodeOfType(kNodeConnection);
  // A test run answers without changing anything, and an execution that is not applicable stops
  // here as well.
  if (!execute || !applicable) return YesIf(applicable);
  gCurrentPathLabel = empty->GetPathLabel();  // the points made around the fork stay on this path
  auto* fork = new OrFork();
  empty->ReplaceWith(fork, false, false);  // the point is gone from here on
  // Comes after ReplaceWith because the new branch is laid beside a fork that already has its
  // place on the path.
  fork->AddInitialBranch();
  return Applicability::kYes;
}
