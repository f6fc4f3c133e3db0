#include "paths/wait.h"

#include <cstdio>
#include <string>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "designfile/report_text.h"
#include "designfile/xml_output.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "display/point_figure.h"
#include "paths/empty.h"
#include "paths/node.h"
#include "paths/path_label.h"
#include "scenarios/path_data.h"
#include "seam/msc_generator.h"
#include "seam/prompts.h"

namespace {

enum WaitCode : int { kDeleteWait = 13, kEditWaitCharacteristics = 39, kEditLogicalGuard = 65 };

enum DoubleCode : int { kConnect = 4, kDisconnect = 5 };

}  // namespace

Wait::Wait() {
  conditions_.SetOwnerKind(kConditionsOfWait);
  figure_ = new PointFigure(this, kPointWait);
}

Wait::Wait(int load_number, const char* name, float x, float y, const char* description,
           const char* wait_type, const char* logical_condition) {
  load_number_ = load_number;
  conditions_.SetOwnerKind(kConditionsOfWait);
  figure_ = new PointFigure(this, kPointWait);
  figure_->SetPosition(x, y, true, true, true, true);
  SetName(name);
  if (description != nullptr) SetDescription(description);
  SetWaitType(wait_type);
  if (logical_condition != nullptr) SetGuard(logical_condition);
}

Wait::~Wait() = default;

int AddWaitAt(Empty* empty, bool execute) {
  if (empty->HasTargetNodeOfType(kNodeConnection)) return 0;
  if (!execute) return 1;
  Wait* wait = new Wait();
  empty->ReplaceWith(wait, false, false);  // deletes the point
  if (gDisplayManager != nullptr) gDisplayManager->SplitPathAtWait(wait);
  return 1;
}

void Wait::SetWaitType(const char* text) {
  std::snprintf(wait_type_, sizeof wait_type_, "%s", text == nullptr ? "" : text);
}

int Wait::Perform(int code, bool execute) {
  switch (code) {
    case kEditWaitCharacteristics:
      return EditCharacteristics(execute);
    case kEditLogicalGuard:
      return EditLogicalGuardCondition(execute);
    case kDeleteWait:
      return DeleteWait(execute);
    default:
      return 0;
  }
}

int Wait::PerformDouble(int code, Hyperedge* other, bool execute) {
  switch (code) {
    case kConnect:
      return Connect(other, execute);
    case kDisconnect:
      return Disconnect(other, execute);
    default:
      return 0;
  }
}

int Wait::EditCharacteristics(bool execute) {
  if (!execute) return 1;
  std::string name;
  std::string type;
  if (PromptTwoFields("Edit Wait Characteristics", "Wait Name", "Type of Wait", name_, wait_type_,
                      name, type)) {
    SetName(name.c_str());
    SetWaitType(type.c_str());
  }
  return 1;
}

int Wait::Edit() { return EditCharacteristics(true); }

int Wait::DeleteWait(bool execute) {
  if (!execute) return 1;
  if (gDisplayManager != nullptr) gDisplayManager->JoinPathsAtWait(this);
  // The new point belongs to this path, whatever label was current before.
  if (PathLabel* label = GetPathLabel()) gCurrentPathLabel = label;
  ReplaceWithEmpty();  // deletes this wait
  return 1;
}

int Wait::Delete() { return RemoveFromItsPath(); }

void Wait::UpdateOutgoingPath() {
  if (target_nodes_.IsEmpty()) return;
  Hyperedge* next = target_nodes_.FirstItem()->NextEdge();
  HyperedgeFigure* figure = next == nullptr ? nullptr : next->GetFigure();
  if (figure != nullptr && figure->GetPath() != nullptr) figure->GetPath()->SetChanged();
}

void Wait::SaveXMLDetails(FILE* file) {
  std::string tag = "<waiting-place timer=\"no\" ";
  if (HasText(wait_type_)) tag += "wait-type=\"" + EscapeXML(wait_type_) + "\" ";
  if (!guard_.empty()) tag += "logical-condition=\"" + EscapeXML(guard_) + "\" ";
  tag += ">\n";
  PrintXMLText(file, tag);
  IndentXML();
  conditions_.SaveXML(file, "precondition", "triggering-event");
  PrintEndXMLBlock(file, "waiting-place");
}

bool Wait::HasReportContent() { return HasConditions() || HasDescription() || HasText(wait_type_); }

std::string Wait::SynchronizationMessage() const {
  return std::string("Both paths did not synchronize at the Wait point \"") + name_ +
         "\" in Map \"" + MapName() + "\".";
}

Hyperedge* Wait::ScanMSC(int /*mode*/) {
  if (!IsTriggered() || RecordArrival()) return EvaluateGuard();
  // The trigger is here first: it waits for the main path, and the run goes on elsewhere.
  if (ArrivesByTrigger()) return MscGenerator::Instance()->NextForkBranch();
  // The main path is here first: the run goes on with the path that will trigger the wait.
  Hyperedge* next = MscGenerator::Instance()->FindTriggeringPath(this);
  if (next == nullptr) {
    LogAndAbortMsc(SynchronizationMessage());
    return nullptr;
  }
  SetTriggeredByBranch(next->EdgeType() != kEdgeStart);
  return next;
}

Hyperedge* Wait::GenerateMSC(int pass) {
  MscGenerator* msc = MscGenerator::Instance();
  ComponentReference* instance = figure_ != nullptr ? figure_->GetContainingComponent() : nullptr;
  if (instance == nullptr) instance = msc->StubComponent();
  msc->ChangeInstance(instance, pass);
  if (IsTriggered()) {
    if (!RecordArrival()) {
      if (TriggeredByBranch() != 0) return nullptr;
      Hyperedge* next = msc->FindTriggeringPath(nullptr);
      if (next == nullptr) {
        LogAndAbortMsc(SynchronizationMessage());
        return nullptr;
      }
      msc->StartPath(next, pass);
      return next;
    }
    if (TriggeredByBranch() != 0) msc->SetWaitTriggered(true);
  }
  return MainElement();
}

Hyperedge* Wait::ScanHighlight() {
  if (!IsTriggered()) return EvaluateGuard();
  if (RecordArrival()) return MainElement();
  return MscGenerator::Instance()->NextForkBranch();
}

Hyperedge* Wait::ScanScenarioXML() {
  if (!IsTriggered()) {
    if (GuardHolds()) return MainElement();
    LogAndAbortScenario(GuardFailureMessage());
    return nullptr;
  }
  // The merge of a triggered wait's two paths in the scenario graph comes with the scenario
  // engine; until then the main path simply goes on.
  return MainElement();
}

void Wait::ClearSynchronizationData() { synchronization_nodes_.Clear(); }

Action* Wait::CreateAction() { return new Action(number_, name_, kActionWpEnter); }
