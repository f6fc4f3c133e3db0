// The main window's menus and the callbacks of its objects that are not the canvas's, the
// Quick Help window, and the responsibility list's refill.
#ifndef TARVIK_UI_MAIN_MENUS_H
#define TARVIK_UI_MAIN_MENUS_H

#include <string>

#include <forms.h>

struct MainForm;

// Fills the menus, the "Scale" and "Editing Mode" choices and the Options menu, then starts
// with the select tool.
void SetupMainMenus(MainForm* form);
void SetupOptionsMenu(MainForm* form);

// Menu callbacks: the chosen item's action; an item outside the menu does nothing.
void FileMenu(FL_OBJECT* menu, long data);
void ComponentsMenu(FL_OBJECT* menu, long data);
void PerformanceMenu(FL_OBJECT* menu, long data);
void MapsMenu(FL_OBJECT* menu, long data);
void AlignMenu(FL_OBJECT* menu, long data);
void UtilitiesMenu(FL_OBJECT* menu, long data);
void ScenariosMenu(FL_OBJECT* menu, long data);
void HelpMenu(FL_OBJECT* menu, long data);

// Options entries (the entry's value is passed; the result is what the menu reports).
int OnOptionsToggle(int item);
int OnOptionsSplineDetail(int item);
int OnOptionsAutosaveInterval(int item);

// Object callbacks.
void OnMainMapTitle(FL_OBJECT* object, long data);
void OnMainDescription(FL_OBJECT* object, long data);
void OnMainComponentTool(FL_OBJECT* object, long data);
void OnMainPathTool(FL_OBJECT* object, long data);
void OnMainSelectTool(FL_OBJECT* object, long data);
void OnMainDecompositionLevel(FL_OBJECT* object, long data);
void OnMainEditingMode(FL_OBJECT* object, long data);

// Quick Help: the help text from "tarvik-help.txt" in TARVIK_HOME in a window of its own; the
// main window stays usable meanwhile.
void ShowHelp();
void OnHelpClose(FL_OBJECT* object, long data);
int OnHelpWindowClose(FL_FORM* form, void* data);

// The help file's full name: "tarvik-help.txt" in TARVIK_HOME, or in the installation
// directory the program was built for when TARVIK_HOME is not set.
std::string HelpFileName();

#endif
