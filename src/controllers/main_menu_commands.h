// What the main window's menus, tool buttons, choices and fields do to the design and the editor
// state, away from the toolkit: the callbacks in src/ui read which item, button or text the user
// gave and call here. What only the window itself can do is asked of a MainMenuHost.
#ifndef TARVIK_CONTROLLERS_MAIN_MENU_COMMANDS_H
#define TARVIK_CONTROLLERS_MAIN_MENU_COMMANDS_H

// What the commands ask of the main window.
class MainMenuHost {
 public:
  virtual ~MainMenuHost() = default;
  // Presses the tool's button (1 component, 2 path, 3 select), releases the other two and runs
  // the button's action at once.
  virtual void ChooseTool(int tool) = 0;
  // Shows the "Enter Design Information" dialog.
  virtual void EditDesignInformation() = 0;
  // After the save question the forms go and the process ends with the status; returns only
  // when the user cancelled (or the asked-for save did not happen).
  virtual void Quit(int status) = 0;
  // Shows the Quick Help window.
  virtual void ShowHelp() = 0;
};

// ---- Menus: item n of each, counted from 1 in the menu's order; any other number does nothing.

void RunFileMenuItem(int item, MainMenuHost& host);
void RunComponentsMenuItem(int item);
void RunPerformanceMenuItem(int item);
void RunMapsMenuItem(int item);
void RunAlignMenuItem(int item);
void RunUtilitiesMenuItem(int item);
void RunScenariosMenuItem(int item);
void RunAboutMenuItem(int item, MainMenuHost& host);

// The Components menu's check-box item; its mark shows gDecoupleResizing.
constexpr int kDecoupleResizingItem = 2;

// An Options entry (its value, from 1) changes its setting, then the canvas is redrawn or the
// window retitled as the entry needs. The entries' marks are the caller's to show.
void RunOptionsEntry(int entry);

// ---- Tool buttons: the action of each once its button is pressed (by a click, a key or a
// command).

void ComponentToolChosen();
// `mouse_button` pressed the Path button: 1 left, 2 middle, 3 right.
void PathToolChosen(int mouse_button);
void SelectToolChosen();

// ---- Choices and fields

// The "Editing Mode" choice: 1 "Full Editing", 2 "Fix Components", 3 "Fix All Positions".
void EditingModeChosen(int item);
// The Map Title field reported its text (null for none).
void MapTitleEdited(const char* text);
// The Description field reported its text: it describes the current map, the selected element or
// the selected component, as the selection kind says.
void DescriptionEdited(const char* text);
// Line n (from 1) of the "Decomposition Level" browser was chosen.
void DecompositionLevelChosen(int line);

#endif
