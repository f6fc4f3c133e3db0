// Putting the design and the editor back to where a program just started stands.
//
// ResetDesignAndEditor is the one reset of everything that belongs to the open design or to the
// work on it: the maps with their elements, the design-wide directories and lists (devices, data
// stores, UCM sets, response-time requirements, goals, responsibilities, component definitions,
// boolean variables, timers), every id counter, the selection and the component clipboard, the
// path being drawn, the navigation and view modes, the scroll position, the canvas's press and
// drag state, the design file's name and modified flag and the autosave clock. File New runs it
// with a new root map; the design reader runs it once a file has passed its checks, so that a
// refused file leaves the design as it was; the test programs run it before every test.
//
// What lasts for the whole run is not part of it, and New and Open keep it: the user's choices
// (the Options menu, the editing mode, the tool, the zoom, the report options) and the count
// behind the names of unnamed timers. ResetEditorSettings puts that back as a program finds it at
// start-up; only the test programs need it, before every test.
//
// Part of that state lives in rooms above this one (the design file's names and autosave clock,
// the canvas input's presses and drags). Each of those files adds its own step to the reset when
// it is linked in, from a namespace-scope constant:
//   [[maybe_unused]] const bool kResetAdded = AddResetStep(ResetScope::kDesignAndEditor, Forget);
// so a step exists exactly where its state does.
#ifndef TARVIK_DESIGN_EDITOR_RESET_H
#define TARVIK_DESIGN_EDITOR_RESET_H

enum class ResetScope { kDesignAndEditor, kSettings };
using ResetStep = void (*)();

// Adds a step to one of the two resets; steps run in the order they were added. Returns true.
bool AddResetStep(ResetScope scope, ResetStep step);

// The whole design and editor state back to nothing; with create_root a new root map "root" is
// then shown at navigation level 0. Without an editor state (gDisplayManager) there are no maps,
// and no root map is made.
void ResetDesignAndEditor(bool create_root);

// The design-wide part of the reset, which needs no editor state: every device, data store and
// access mode, UCM set, response-time requirement, goal, responsibility, component definition and
// boolean variable is deleted, the id counters start again from 0, the component selection,
// handles and clipboard are dropped, and no process-wide pointer names a part of the design.
// DisplayManager::ClearDesign runs it once the maps are gone.
void ClearDesignWideObjects();

// The user's choices for the run and the unnamed timers' count back to their start-up values.
void ResetEditorSettings();

#endif
