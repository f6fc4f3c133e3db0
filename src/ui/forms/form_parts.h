// The pieces the dialogs' forms are made of: labels in the dialogs' one style, text fields
// labelled above them, buttons, and the callback of objects that need none.
#ifndef TARVIK_UI_FORMS_FORM_PARTS_H
#define TARVIK_UI_FORMS_FORM_PARTS_H

#include <forms.h>

// 12-point bold.
void BoldLabel(FL_OBJECT* object);

// The label above the object's left edge, 12-point bold.
void LabelAbove(FL_OBJECT* object);

// A text field (AddTextField) of the given input type with its bold label above its left edge.
FL_OBJECT* AddInput(int type, int x, int y, int w, int h, const char* label);

// A normal button with a bold label.
FL_OBJECT* AddButton(int x, int y, int w, int h, const char* label);

// Objects of a form that runs in the main event loop need a callback even when they have nothing
// to do: otherwise the loop would hand them back to start-up as if the program ended.
void IgnoreEvent(FL_OBJECT* object, long data);

#endif
