// The pieces the dialogs' forms are made of, and the moves their views make on them:
// bold labels, buttons and labelled text fields; objects made active or greyed; browsers filled
// with model lines (refilled only when the lines changed, so a click keeps the scroll position).
#ifndef TARVIK_UI_FORMS_FORM_PARTS_H
#define TARVIK_UI_FORMS_FORM_PARTS_H

#include <forms.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "ui/canvas.h"  // IgnoreObjectEvent, the callback of objects that only show or hold

class NameListDialog;

// 12 point bold.
void SetBoldLabel(FL_OBJECT* object);
FL_OBJECT* AddBoldButton(int x, int y, int w, int h, const char* label);
// A text field (AddTextField) with a bold label at `align` and no action of its own.
FL_OBJECT* AddLabelledField(int type, int x, int y, int w, int h, const char* label, int align);
// The label above the object's left edge, 12 point bold.
void LabelAbove(FL_OBJECT* object);
// A text field (AddTextField) of the given input type with its bold label above its left edge.
FL_OBJECT* AddInput(int type, int x, int y, int w, int h, const char* label);
// A hold browser in 12 point bold with the colours the dialogs use.
FL_OBJECT* AddListBrowser(int x, int y, int w, int h, const char* label, FL_COLOR background);

// Active with a black label, or inactive and greyed.
void SetUsable(FL_OBJECT* object, bool usable);
void SetUsable(std::initializer_list<FL_OBJECT*> objects, bool usable);
// Shown or hidden (and then inactive as well).
void SetVisible(FL_OBJECT* object, bool visible);

// The browser's lines (model texts); refilled only when they differ from what it shows.
void ShowLines(FL_OBJECT* browser, const std::vector<std::string>& lines);
// Line n selected (0: none).
void ShowSelectedLine(FL_OBJECT* browser, int line);
// The selected line of a browser, 0 for none.
int ChosenLine(FL_OBJECT* browser);

// The objects of a list of names with one input below it, and what its dialog shows in them.
struct NameListObjects {
  FL_OBJECT* list;
  FL_OBJECT* input;
  FL_OBJECT* accept;
  FL_OBJECT* cancel;
  FL_OBJECT* remove;  // "Delete"
};
void ShowNameList(const NameListDialog& dialog, const NameListObjects& objects);

// A label or text shown in the toolkit's encoding.
void ShowLabel(FL_OBJECT* object, const std::string& model_text);

#endif
