// The scenario-trace view mode: the navigation shows the trace of one scenario.
#include <string>

#include "design/display_manager.h"
#include "design/map.h"
#include "paths/start.h"
#include "scenarios/scenario_definition.h"
#include "scenarios/scenario_highlight.h"
#include "seam/editor_window.h"

void DisplayManager::SetScenarioTrace(ScenarioDefinition* scenario) {
  ucm_set_ = nullptr;
  EditorWindow* window = GetEditorWindow();
  window->EnableRestoreNavigation(scenario != nullptr);
  window->EnableRemoveHighlighting(scenario != nullptr);
  if (scenario == nullptr) {
    ClearScenarioHighlight();
    window->ShowNavigationMode("Full UCM Design Navigation");
    traced_scenario_ = nullptr;
    trace_line_.clear();
    return;
  }
  ScenarioGroup* group = scenario->GetGroup();
  trace_line_ = std::string("Scenario Trace: ") + scenario->GetName() + " (" +
                (group != nullptr ? group->GetName() : "") + ")";
  window->ShowNavigationMode(trace_line_);
  if (scenario->HasStartPoints()) {
    Map* map = scenario->StartPoints()->Get(1)->GetMap();
    if (map != nullptr && map != current_map_) SetMap(map);
  }
  traced_scenario_ = scenario;
}
