// The scenario-trace view mode: the navigation shows the trace of one scenario.
#include <string>

#include "design/display_manager.h"
#include "design/map.h"
#include "display/scenario_highlight.h"
#include "seam/editor_window.h"

// A null scenario ends the mode: the highlight goes, the standard caption returns, the stored
// trace is emptied, and both trace_line and first_map are ignored.
void DisplayManager::SetScenarioTrace(ScenarioDefinition* scenario, const std::string& trace_line,
                                      Map* first_map) {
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
  trace_line_ = trace_line;
  window->ShowNavigationMode(trace_line_);
  if (first_map != nullptr && first_map != current_map_) SetMap(first_map);
  // Assigned after SetMap, so whatever the map change does to this field, the new scenario stands
  // at the end.
  traced_scenario_ = scenario;
}
