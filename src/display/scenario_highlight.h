// The scenario highlight on the canvas: each highlighting run takes a new generation number, and
// a path is drawn highlighted when its stamp matches the current generation.
#ifndef TARVIK_DISPLAY_SCENARIO_HIGHLIGHT_H
#define TARVIK_DISPLAY_SCENARIO_HIGHLIGHT_H

// The current highlight generation.
int HighlightGeneration();
// Takes a new generation for a highlighting run.
int NextHighlightGeneration();
// Whether a scenario highlight is shown.
bool ScenarioHighlightActive();
void SetScenarioHighlightActive(bool active);
// Clears the highlight and advances the generation.
void ClearScenarioHighlight();

#endif  // TARVIK_DISPLAY_SCENARIO_HIGHLIGHT_H
