/*
 * Empties the design and the editor in a fixed order: leftover flags first, then the steps other
 * files have added, then scrolling, and last the design itself. With an editor state the design
 * goes through DisplayManager::ClearDesign, otherwise straight through ClearDesignWideObjects. The
 * added steps are kept in one list per scope, so resetting the design does not run the settings
 * steps.
 */
#include "design/editor_reset.h"

#include <vector>

#include "design/component.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/data_store_directory.h"
#include "design/device_directory.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/goal_list.h"
#include "design/map.h"
#include "design/option_settings.h"
#include "design/response_time_manager.h"
#include "design/responsibility.h"
#include "design/responsibility_manager.h"
#include "design/ucm_set.h"
#include "display/canvas_state.h"
#include "display/canvas_view.h"
#include "display/figure.h"
#include "display/path.h"
#include "display/path_start_marker.h"
#include "logic/boolean_variable.h"
#include "output/xml_output.h"
#include "paths/hyperedge.h"
#include "paths/node.h"
#include "paths/path_label.h"
#include "paths/timer.h"

namespace {

// Function-local, so that files of other rooms can add their steps while the program's
// namespace-scope objects are built, whatever the order.
std::vector<ResetStep>& Steps(ResetScope scope) {
  static std::vector<ResetStep> design_steps;
  static std::vector<ResetStep> settings_steps;
  return scope == ResetScope::kDesignAndEditor ? design_steps : settings_steps;
}

void RunSteps(ResetScope scope) {
  // A step must not call AddResetStep for the same scope: growing the vector would invalidate this
  // loop.
  for (ResetStep step : Steps(scope)) step();
}

}  // namespace

bool AddResetStep(ResetScope scope, ResetStep step) {
  if (step != nullptr) Steps(scope).push_back(step);
  return true;
}

void ResetDesignAndEditor(bool create_root) {
  // Flags that an interrupted teardown, drawing or drag could have left behind.
  gClearingDesign = false;
  // Has to be 0 before the deletions below, because destructors skip their unlinking while it is
  // above 0.
  gDeletingMap = 0;
  gPrinting = false;
  gBranchLayoutEnabled = true;
  gSplineDetail = gSplineDetailSetting;
  gSearchEntryNode = nullptr;
  gStartFound = 0;
  ResetXMLIndentation();
  RunSteps(ResetScope::kDesignAndEditor);
  ResetScrolling();
  if (gDisplayManager != nullptr)
    gDisplayManager->ClearDesign(create_root);
  else
    ClearDesignWideObjects();
}

void ClearDesignWideObjects() {
  if (gComponentManager != nullptr) {
    gComponentManager->ForgetSelection();
    gComponentManager->ClearIdRemap();
  }
  // Selection pointers are dropped before the objects are deleted, so none of them dangles while
  // the destructors run.
  gSelectedFigure = nullptr;
  gSelectedComponent = nullptr;
  gCurrentPathLabel = nullptr;
  gLastTimestamp = nullptr;
  gPreviousTimestamp = nullptr;
  // Unlike the pointers above, the unfinished path's marker is deleted here, not just forgotten.
  delete gPathInProgress;
  gPathInProgress = nullptr;

  DeviceDirectory::Instance()->DeleteAll();
  DataStoreDirectory::Instance()->DeleteAll();
  UcmSet::DeleteAll();
  ResponseTimeManager::Instance()->DeleteAll();
  GoalList::Instance()->DeleteAll();
  ResponsibilityManager::Instance()->DeleteAll();
  ResponsibilityManager::Instance()->ClearIdRemap();
  if (gComponentManager != nullptr) gComponentManager->DeleteAllComponents();
  // Last: the elements and responsibilities above give back their variables' counts first.
  BooleanVariable::DeleteAll();

  // The counters restart only after the deletions above, so that a new component or responsibility
  // cannot share a number with one still alive.
  Node::ResetCounter();
  Hyperedge::ResetCounter();
  Responsibility::ResetCounter();
  Figure::ResetCounter();
  Path::ResetCounter();
  PathLabel::ResetCounter();
  Component::ResetCounter();
  ComponentReference::ResetCounter();
  Map::ResetCounter();
}

void ResetEditorSettings() {
  ResetOptionSettings();
  gFixComponents = false;
  gFixAllPositions = false;
  gDecoupleResizing = 0;
  ResetCanvasView();
  ResetUnnamedTimerCount();
  RunSteps(ResetScope::kSettings);
}
