// The objects the dialogs' forms are built of, in the house style of their labels (12-point
// bold), and what the dialogs' views do with them.
#ifndef TARVIK_UI_FORMS_FORM_OBJECTS_H
#define TARVIK_UI_FORMS_FORM_OBJECTS_H

#include <forms.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

void BoldLabel(FL_OBJECT* object);
// The label above the object's top left corner, bold.
void LabelAbove(FL_OBJECT* object);
// A text field (AddTextField) with its label above it.
FL_OBJECT* AddInput(int type, int x, int y, int w, int h, const char* label);
FL_OBJECT* AddButton(int x, int y, int w, int h, const char* label);
FL_OBJECT* AddButton(int type, int x, int y, int w, int h, const char* label);

// Gives each object its callback.
void SetCallbacks(std::initializer_list<std::pair<FL_OBJECT*, FL_CALLBACKPTR>> callbacks);

// Active with a black label, or inactive and greyed.
void SetObjectEnabled(FL_OBJECT* object, bool enabled);
// The browser shows these model lines; left alone (selection and scrolling kept) when it
// already does.
void ShowBrowserLines(FL_OBJECT* browser, const std::vector<std::string>& lines);
// Selects the 1-based line alone, or none for 0.
void SelectBrowserLine(FL_OBJECT* browser, int line);
// The 1-based lines selected, in order.
std::vector<int> SelectedBrowserLines(FL_OBJECT* browser);

#endif
