/*
 * Keeps one generation counter and one active flag for the program; advancing the counter outdates
 * earlier stamps at once, without visiting the paths.
 */
#include "display/scenario_highlight.h"

namespace {

int gHighlightGeneration = 0;
bool gHighlightActive = false;

}  // namespace

int HighlightGeneration() { return gHighlightGeneration; }

int NextHighlightGeneration() { return ++gHighlightGeneration; }

bool ScenarioHighlightActive() { return gHighlightActive; }

void SetScenarioHighlightActive(bool active) { gHighlightActive = active; }

void ClearScenarioHighlight() {
  gHighlightActive = false;
  ++gHighlightGeneration;
}
