#include "paths/timer.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "collections/text_encoding.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "display/point_figure.h"
#include "logic/boolean_variable.h"
#include "logic/logical_expression.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/abort.h"
#include "paths/empty.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/path_data.h"
#include "paths/path_label.h"
#include "paths/result.h"
#include "seam/msc_generator.h"
#include "seam/prompts.h"
#include "seam/scenario_generator.h"
#include "seam/toolkit.h"

Cltn<Timer*> gTimers;

namespace {

// Counts the "timer%d" names given to unnamed timers; it goes on across designs.
int gUnnamedTimerCount = 0;

// Every character that an expression cannot hold in a variable's name (blanks, operators, a
// leading character that is no ASCII letter, letters beyond ASCII) becomes "_", one for each
// character.
std::string ExpressionSafeName(const std::string& text) {
  std::string safe;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    while (c >= 0x80 && i + length < text.size() &&
           (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
      ++length;
    const bool letter = StartsVariableName(static_cast<char>(c)) || c == '_';
    const bool held = c < 0x7F && HoldsInVariableName(static_cast<char>(c)) && c > ' ';
    safe += letter || (held && !safe.empty()) ? static_cast<char>(c) : '_';
    i += length;
  }
  return safe;
}

// The name of a timer's variable: the timer's name made safe for expressions with the suffix
// ("_timeout", or "_DELETED" once the timer is gone), unique among the other variables as timer
// names are made unique ("%s-%d").
std::string TimeoutVariableName(const char* timer_name, const BooleanVariable* own,
                                const char* suffix = "_timeout") {
  const std::string base = ExpressionSafeName(timer_name != nullptr ? timer_name : "");
  auto taken = [own](const std::string& name) {
    const int id = BooleanVariable::ReferenceNumber(name.c_str());
    return id >= 0 && (own == nullptr || id != own->Id());
  };
  std::string candidate = base + suffix;
  for (int n = 0; taken(candidate); ++n) candidate = base + "-" + std::to_string(n) + suffix;
  return candidate;
}

bool OtherTimerHasName(const Timer* timer, const std::string& name) {
  for (int i = 0; i < gTimers.Size(); ++i) {
    Timer* other = gTimers.GetAtDirect(i);
    if (other != timer && name == other->HyperedgeName()) return true;
  }
  return false;
}

}  // namespace

void ResetUnnamedTimerCount() { gUnnamedTimerCount = 0; }

// ---- Construction

Timer::Timer(Empty* empty_point)
    : WaitSynch(Transformation::kEditTimerCharacteristics, Transformation::kDeleteTimer),
      pending_empty_(empty_point) {
  conditions_.SetOwnerKind(kConditionsOfTimer);
  figure_ = new PointFigure(this, kPointTimer);
}

Timer::Timer(int load_number, const char* name, float x, float y, const char* description,
             BooleanVariable* timeout_variable, const char* wait_type,
             const char* logical_condition)
    : WaitSynch(Transformation::kEditTimerCharacteristics, Transformation::kDeleteTimer),
      timeout_variable_(timeout_variable) {
  load_number_ = load_number;
  conditions_.SetOwnerKind(kConditionsOfTimer);
  figure_ = new PointFigure(this, kPointTimer);
  SetLoadedFields(name, x, y, description, wait_type, logical_condition);
  if (timeout_variable_ != nullptr) timeout_variable_->SetTimerVariable();
  gTimers.Add(this);
}

Timer* Timer::Create(Empty* empty_point) {
  Timer* timer = new Timer(empty_point);
  if (timer->RunDialog()) return timer;
  timer->RemoveFromMap();  // deletes the timer; the point stays as it was
  return nullptr;
}

Timer::~Timer() {
  if (!gClearingDesign && timeout_variable_ != nullptr) {
    if (timeout_variable_->ReferenceCount() != 0) {
      // Conditions still name the variable: it stays, marked as the deleted timer's.
      timeout_variable_->Rename(TimeoutVariableName(name_, timeout_variable_, "_DELETED").c_str());
      timeout_variable_->ClearTimerVariable();
    } else {
      delete timeout_variable_;
    }
  }
  timeout_variable_ = nullptr;
  gTimers.Remove(this);
}

// ---- Transformations

Applicability Timer::Perform(Transformation transformation, bool execute) {
  switch (transformation) {
    case Transformation::kAddTimeoutPath:
      if (HasTimeoutPath()) return Applicability::kNo;
      return AddTimeoutPath(execute);
    case Transformation::kDeleteTimeoutPath:
      return DeleteTimeoutPath(execute);
    default:
      return WaitSynch::Perform(transformation, execute);
  }
}

void Timer::ReportUnknownTransformation(const char* operation) {
  std::printf("Warning: problem in Timer::%s... should not get here!", operation);
}

Applicability Timer::EditCharacteristics(bool execute) {
  if (!execute) return Applicability::kYes;
  // A new timer is made through Create, which deals with a cancelled dialog itself.
  RunDialog();
  return Applicability::kYes;
}

bool Timer::RunDialog() {
  std::string default_name = name_;
  std::string default_type = wait_type_;
  for (;;) {
    std::string entered_name;
    std::string entered_type;
    if (!PromptTwoFields("Edit Timer Characteristics", "Timer Name", "Type of Timer", default_name,
                         default_type, entered_name, entered_type, kMaxNameLength,
                         kMaxWaitTypeLength)) {
      return false;
    }
    // The name is tested as it will be stored, so that two names differing only after the
    // nineteenth character cannot both pass and then be stored alike.
    const std::string compressed = CompressBlanks(entered_name);
    const std::string name = CutToCharacters(compressed, kMaxNameLength);
    if (IsAcceptableName(name.c_str(), name_)) {
      SetName(name.c_str());
      SetWaitType(entered_type.c_str());
      const std::string variable_name = TimeoutVariableName(name_, timeout_variable_);
      if (pending_empty_ != nullptr) {
        Empty* point = pending_empty_;
        pending_empty_ = nullptr;
        point->ReplaceWith(this, false, false);
        if (gDisplayManager != nullptr) gDisplayManager->SplitPathAtWait(this);
        gTimers.Add(this);
        timeout_variable_ = new BooleanVariable(variable_name.c_str(), true);
      } else if (timeout_variable_ != nullptr) {
        timeout_variable_->Rename(variable_name.c_str());
      }
      return true;
    }
    if (name.empty()) {
      ShowAlert("Error: Empty Timer Name Entered", "An empty timer name has been entered.",
                "Please enter a unique nonempty name.", "");
    } else {
      ShowAlert("Error: Duplicate Timer Name Entered",
                "The entered name \"" + name + "\" already exists for a timer.",
                "Please enter a unique nonempty name.", "");
    }
    default_name = compressed;
    default_type = entered_type;
  }
}

Applicability Timer::AddTimeoutPath(bool execute) {
  if (!execute) return Applicability::kYes;
  if (gDisplayManager != nullptr) gDisplayManager->StartNewPath();
  Node* connection = new Node(kNodeConnection);
  Node* after_abort = new Node(kNodeOrdinary);
  Node* after_empty = new Node(kNodeAfterEmpty);
  Abort* abort = new Abort();
  Empty* empty = new Empty();
  Result* end = new Result();
  AttachTarget(connection);
  abort->AttachSource(connection);
  abort->AttachTarget(after_abort);
  empty->AttachSource(after_abort);
  empty->AttachTarget(after_empty);
  end->AttachSource(after_empty);
  if (gDisplayManager == nullptr) return Applicability::kYes;
  gDisplayManager->AddTimeoutPathGeometry(this, empty);
  if (figure_ != nullptr) {
    figure_->ClearSelected();
    gDisplayManager->Selection()->Remove(figure_);
  }
  if (HyperedgeFigure* end_figure = end->GetFigure()) {
    end_figure->SetSelected();
    gDisplayManager->SetActiveFigure(end_figure);
  }
  return Applicability::kYes;
}

Result* Timer::TimeoutPathEnd() {
  Node* connection = ConnectTargetNode();
  Hyperedge* abort = connection == nullptr ? nullptr : connection->NextEdge();
  Hyperedge* first = abort == nullptr ? nullptr : abort->NextEdge();
  HyperedgeFigure* figure = first == nullptr ? nullptr : first->GetFigure();
  Path* path = figure == nullptr ? nullptr : figure->GetPath();
  Hyperedge* end = path == nullptr ? nullptr : path->EndEdge();
  if (end == nullptr || end->EdgeType() != kEdgeResult) return nullptr;
  // Checked along the nodes too: the path is purged from the abort to its end, so it may hold
  // only plain elements that nothing else joins, forks from or triggers from, up to an end point
  // that triggers nothing either.
  std::unordered_set<Hyperedge*> seen;
  for (Hyperedge* element = first; element != nullptr && seen.insert(element).second;) {
    const int type = element->EdgeType();
    if (type == kEdgeResult) {
      return element == end && element->TargetCount() == 0 ? static_cast<Result*>(element)
                                                           : nullptr;
    }
    const bool plain = type == kEdgeEmpty || type == kEdgeResponsibility ||
                       type == kEdgeTimestamp || type == kEdgeGoalTag;
    if (!plain || element->SourceCount() != 1 || element->TargetCount() != 1) return nullptr;
    element = element->NextEdge();
  }
  return nullptr;
}

Applicability Timer::DeleteTimeoutPath(bool execute) {
  Result* end = TimeoutPathEnd();
  if (!execute) return YesIf(end != nullptr);
  if (end == nullptr) return Applicability::kNo;
  Hypergraph* hypergraph = map_ == nullptr ? nullptr : map_->GetHypergraph();
  Node* connection = ConnectTargetNode();
  if (hypergraph == nullptr || end->SourceNodes()->IsEmpty()) return Applicability::kNo;
  if (gDisplayManager != nullptr) gDisplayManager->RemoveFigureFromNextPath(this);
  DetachTarget(connection);
  Node* last = end->SourceNodes()->FirstItem();
  hypergraph->RemoveEdge(end);
  hypergraph->PurgePathSection(connection, last);
  return Applicability::kYes;
}

// ---- Names and timeout variables

int Timer::IsAcceptableName(const char* name, const char* current_name) {
  if (name == nullptr || name[0] == '\0') return 0;
  if (current_name != nullptr && std::strcmp(name, current_name) == 0) return 1;
  for (int i = 0; i < gTimers.Size(); ++i) {
    if (std::strcmp(gTimers.GetAtDirect(i)->HyperedgeName(), name) == 0) return 0;
  }
  return 1;
}

void Timer::MakeUniqueName() {
  if (name_[0] == '\0') {
    std::string candidate;
    do {
      candidate = "timer" + std::to_string(++gUnnamedTimerCount);
    } while (!IsAcceptableName(CutToCharacters(candidate, kMaxNameLength).c_str(), nullptr));
    SetName(candidate.c_str());
    return;
  }
  if (!OtherTimerHasName(this, name_)) return;
  // The base is shortened as far as the number needs, so the candidate is whole when stored.
  const std::string name = name_;
  for (int n = 0;; ++n) {
    const std::string suffix = "-" + std::to_string(n);
    const std::string candidate = CutToCharacters(name, kMaxNameLength - suffix.size()) + suffix;
    if (!OtherTimerHasName(this, candidate)) {
      SetName(candidate.c_str());
      return;
    }
  }
}

void Timer::CreateTimeoutVariables() {
  bool missing = false;
  for (int i = 0; i < gTimers.Size(); ++i)
    missing = missing || gTimers.GetAtDirect(i)->timeout_variable_ == nullptr;
  if (!missing) return;
  for (int i = 0; i < gTimers.Size(); ++i) {
    Timer* timer = gTimers.GetAtDirect(i);
    const std::string old_name = timer->name_;
    timer->MakeUniqueName();
    const std::string variable_name = TimeoutVariableName(timer->name_, timer->timeout_variable_);
    if (timer->timeout_variable_ == nullptr) {
      timer->timeout_variable_ = new BooleanVariable(variable_name.c_str(), true);
    } else if (old_name != timer->name_) {
      // A renamed timer's variable follows it, so that no two timers share a variable name.
      timer->timeout_variable_->Rename(variable_name.c_str());
    }
  }
}

// ---- Geometry

void Timer::ReleaseTimeoutPathFigure() {
  if (HasTimeoutPath() && gDisplayManager != nullptr)
    gDisplayManager->RemoveFigureFromNextPath(this);
}

// ---- Design file

std::string Timer::KindAttributes() {
  return "timer=\"yes\" timeout-variable=\"bv" +
         std::to_string(timeout_variable_ != nullptr ? timeout_variable_->Id() : 0) + "\" ";
}

// ---- Traversal

bool Timer::VariableFalse() const {
  return timeout_variable_ != nullptr && timeout_variable_->Value() == 0;
}

Hyperedge* Timer::TimeoutElement() {
  Node* node = ConnectTargetNode();
  return node == nullptr ? nullptr : node->NextEdge();
}

std::string Timer::SynchronizationMessage() const {
  return std::string("Both paths did not synchronize at the Timer \"") + name_ + "\" in Map \"" +
         MapName() + "\".";
}

Hyperedge* Timer::TimeoutDecision(bool scenario_xml) {
  auto fail = [&](const std::string& message) -> Hyperedge* {
    FailTraversal(message, scenario_xml);
    return nullptr;
  };
  if (!GuardHolds()) return fail(GuardFailureMessage());
  if (timeout_variable_ == nullptr || timeout_variable_->IsUninitialized()) {
    const std::string variable = timeout_variable_ != nullptr ? timeout_variable_->Name()
                                                              : TimeoutVariableName(name_, nullptr);
    return fail("The timeout variable \"" + variable + "\" for the Timer \"" + name_ +
                "\" in Map \"" + MapName() + "\" was not initialized.");
  }
  if (timeout_variable_->Value() == 0) return MainElement();
  if (scenario_xml) {
    // The expiry is part of the scenario before the timeout path is looked for.
    ScenarioGenerator* generator = ScenarioGenerator::Instance();
    auto* set = new Action(number_, name_, kActionTimerSet);
    timer_set_node_ = set;
    Result::GiveActionComponent(this, set);
    generator->AppendNode(set);
    generator->RegisterNode(set);
    auto* timeout = new Action(number_, name_, kActionTimeOut);
    Result::GiveActionComponent(this, timeout);
    generator->AppendNode(timeout);
    generator->RegisterNode(timeout);
  }
  if (!HasTimeoutPath()) {
    return fail(std::string("No timeout path was defined for the Timer \"") + name_ +
                "\" in Map \"" + MapName() + "\".");
  }
  return TimeoutElement();
}

bool Timer::TriggerAfterExpiry(bool scenario_xml) {
  return IsTriggered() && timeout_variable_ != nullptr && !timeout_variable_->IsUninitialized() &&
         timeout_variable_->Value() == 1 && ArrivesByTrigger(scenario_xml);
}

Hyperedge* Timer::ScanMSC(int mode) {
  MscGenerator* msc = MscGenerator::Instance();
  if (msc->ScenarioMode()) {
    if (TriggerAfterExpiry(false)) return Result::PathEnds(mode);
    if (IsTriggered() && VariableFalse() && !RecordArrival()) return ScanTriggeringPath();
    return TimeoutDecision(false);
  }
  if (!IsTriggered()) return MainElement();
  // A path that comes back here while both outcomes are explored (such as one that triggers the
  // timer) ends: exploring them again inside would never end.
  if (exploring_) return Result::PathEnds(mode);
  // Both outcomes of a triggered timer are explored from here: reset in time, then expired.
  MscContext snapshot;
  exploring_ = true;
  alternative_ = 1;
  msc->Walk(MainElement(), mode);
  msc->RestoreContext(&snapshot);
  alternative_ = 0;
  msc->Walk(HasTimeoutPath() ? TimeoutElement() : MainElement(), mode);
  exploring_ = false;
  return nullptr;
}

Hyperedge* Timer::TriggeringStart() {
  Node* trigger = SourceNodeOfType(kNodeTriggerInput);
  Hyperedge* element = trigger == nullptr ? nullptr : trigger->PreviousEdge();
  std::vector<Hyperedge*> seen;
  // Back along first source nodes; a path that loops or breaks off gives no start point.
  while (element != nullptr && element->EdgeType() != kEdgeStart) {
    for (Hyperedge* passed : seen) {
      if (passed == element) return nullptr;
    }
    seen.push_back(element);
    element = element->PreviousEdge();
  }
  return element;
}

Hyperedge* Timer::GenerateMSC(int pass) {
  MscGenerator* msc = MscGenerator::Instance();
  ComponentReference* instance = EnterMscInstance(pass);
  const bool write = pass == 0;
  auto write_expiry = [&](bool with_timeout) {
    if (!write) return;
    msc->WriteAction(name_);
    msc->WriteTimerSet(name_);
    if (with_timeout) msc->WriteTimeout(name_);
  };

  if (msc->ScenarioMode()) {
    if (TriggerAfterExpiry(false)) return nullptr;
    if (IsTriggered() && VariableFalse()) {
      if (!RecordArrival()) {
        // The timer is set where it stands, before the triggering path is begun elsewhere.
        write_expiry(false);
        if (TriggeredByBranch() != 0) return nullptr;
        return StartTriggeringPath(pass);
      }
      if (TriggeredByBranch() != 0) msc->SetWaitTriggered(true);
    }
    if (VariableFalse()) {
      if (write) msc->WriteTimerReset(name_);
      return MainElement();
    }
    write_expiry(true);
    return TimeoutElement();
  }

  if (!IsTriggered()) return MainElement();
  // Visited again in this pass: the scan ended that path here.
  if (replayed_run_ == msc->RunNumber()) return nullptr;
  replayed_run_ = msc->RunNumber();
  if (alternative_ != 0) {
    write_expiry(false);
    // Also while collecting: the triggering path's instance sends the trigger.
    msc->WriteTriggeredTimerReset(name_, instance, TriggeringStart());
    return MainElement();
  }
  write_expiry(true);
  return HasTimeoutPath() ? TimeoutElement() : MainElement();
}

Hyperedge* Timer::ScanHighlight() {
  if (TriggerAfterExpiry(false)) return MscGenerator::Instance()->NextForkBranch();
  if (IsTriggered() && VariableFalse()) {
    if (RecordArrival()) return MainElement();
    return MscGenerator::Instance()->NextForkBranch();
  }
  return TimeoutDecision(false);
}

Hyperedge* Timer::ScanScenarioXML() {
  if (TriggerAfterExpiry(true)) return ScenarioGenerator::Instance()->NextForkBranch();
  if (IsTriggered() && VariableFalse()) return ScenarioArrival(kActionTimerReset);
  return TimeoutDecision(true);
}

Action* Timer::CreateAction() { return new Action(number_, name_, kActionTimerSet); }

Applicability AddTimerAt(Empty* empty, bool execute) {
  if (empty->HasTargetNodeOfType(kNodeConnection)) return Applicability::kNo;
  if (!execute) return Applicability::kYes;
  Timer::Create(empty);  // the dialog may be cancelled; either way the transformation is done
  return Applicability::kYes;
}
