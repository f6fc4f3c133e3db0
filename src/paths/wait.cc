/*
 * Puts wait points on a path and decides where a traversal goes on reaching one. Without a trigger
 * input the run passes straight on, and the scans ask the guard first. With one, the main path and
 * the triggering path both arrive, and the arrival record kept by the base class tells the first
 * from the second; only the second continues along the main path. The MSC scan must run before the
 * writing pass, which reads the branch flag that the scan sets.
 */
#include "paths/wait.h"

#include <cstdio>
#include <string>

#include "collections/text_encoding.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "display/point_figure.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/empty.h"
#include "paths/node.h"
#include "paths/path_data.h"
#include "paths/path_label.h"
#include "seam/msc_generator.h"
#include "seam/prompts.h"

// The base constructor marks the conditions as those of a start, so the kind is set again here.
Wait::Wait() : WaitSynch(Transformation::kEditWaitCharacteristics, Transformation::kDeleteWait) {
  conditions_.SetOwnerKind(kConditionsOfWait);
  figure_ = new PointFigure(this, kPointWait);
}

Wait::Wait(int load_number, const char* name, float x, float y, const char* description,
           const char* wait_type, const char* logical_condition)
    : WaitSynch(Transformation::kEditWaitCharacteristics, Transformation::kDeleteWait) {
  load_number_ = load_number;
  conditions_.SetOwnerKind(kConditionsOfWait);
  // SetLoadedFields sets the position of this figure, so it has to exist first.
  figure_ = new PointFigure(this, kPointWait);
  SetLoadedFields(name, x, y, description, wait_type, logical_condition);
}

Wait::~Wait() = default;

Applicability AddWaitAt(Empty* empty, bool execute) {
  if (empty->HasTargetNodeOfType(kNodeConnection)) return Applicability::kNo;
  if (!execute) return Applicability::kYes;
  Wait* wait = new Wait();
  // The split works on the wait's place in the path, so the wait is linked in first; the caller's
  // empty pointer is dead afterwards.
  empty->ReplaceWith(wait, false, false);  // deletes the point
  if (gDisplayManager != nullptr) gDisplayManager->SplitPathAtWait(wait);
  return Applicability::kYes;
}

Applicability Wait::EditCharacteristics(bool execute) {
  if (!execute) return Applicability::kYes;
  std::string name;
  std::string type;
  if (PromptTwoFields("Edit Wait Characteristics", "Wait Name", "Type of Wait", name_, wait_type_,
                      name, type, kMaxNameLength, kMaxWaitTypeLength)) {
    SetName(name.c_str());
    SetWaitType(type.c_str());
  }
  return Applicability::kYes;
}

std::string Wait::KindAttributes() { return "timer=\"no\" "; }

std::string Wait::SynchronizationMessage() const {
  return std::string("Both paths did not synchronize at the Wait point \"") + name_ +
         "\" in Map \"" + MapName() + "\".";
}

Hyperedge* Wait::ScanMSC(int /*mode*/) {
  if (!IsTriggered() || RecordArrival()) return EvaluateGuard();
  return ScanTriggeringPath();
}

Hyperedge* Wait::GenerateMSC(int pass) {
  MscGenerator* msc = MscGenerator::Instance();
  EnterMscInstance(pass);
  if (IsTriggered()) {
    if (!RecordArrival()) {
      // The flag is set when the scan found a triggering path that does not begin at a start
      // point. Such a path is not started from here.
      if (TriggeredByBranch() != 0) return nullptr;
      return StartTriggeringPath(pass);
    }
    if (TriggeredByBranch() != 0) msc->SetWaitTriggered(true);
  }
  return MainElement();
}

// Unlike ScanMSC, a triggered wait goes on without asking its guard, and a first arrival moves to
// the next fork branch without searching for the triggering path.
Hyperedge* Wait::ScanHighlight() {
  if (!IsTriggered()) return EvaluateGuard();
  if (RecordArrival()) return MainElement();
  return MscGenerator::Instance()->NextForkBranch();
}

Hyperedge* Wait::ScanScenarioXML() {
  if (!IsTriggered()) {
    if (GuardHolds()) return MainElement();
    FailTraversal(GuardFailureMessage(), true);
    return nullptr;
  }
  // Once both sides are there the main path goes on without asking the guard again.
  return ScenarioArrival(kActionWpLeave);
}

Action* Wait::CreateAction() { return new Action(number_, name_, kActionWpEnter); }
