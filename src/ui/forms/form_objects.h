// Small moves the dialogs' views make on their objects again and again: showing, greying, a
// browser filled from model lines, an input field shown a model text.
#ifndef TARVIK_UI_FORMS_FORM_OBJECTS_H
#define TARVIK_UI_FORMS_FORM_OBJECTS_H

#include <forms.h>

#include <string>
#include <vector>

// The label in the dialogs' font (12-point bold) and place; a null callback does nothing.
FL_OBJECT* LabelledObject(FL_OBJECT* object, int align, FL_CALLBACKPTR callback, long data = 0);

void ShowObject(FL_OBJECT* object, bool shown);
// An inactive object is greyed and takes no input.
void ActivateObject(FL_OBJECT* object, bool active);

// A browser of lines to choose from: its items in the dialogs' list font (12-point, bold unless
// another style is given), calling back on every click in it. With the toolkit's own setting a
// click whose press and release come at once (a quick tap) may select a line without a call,
// leaving the dialog unaware of the line it shows chosen; the callback must therefore bear being
// called again for the same line.
void MakeChoosableList(FL_OBJECT* browser, int style = FL_BOLD_STYLE);
// A choice's items in the dialogs' list font.
void MakeBoldChoice(FL_OBJECT* choice);

// The browser holds the model lines (which carry their own format codes), nothing else.
void FillBrowser(FL_OBJECT* browser, const std::vector<std::string>& lines);
// Line n selected (0: none), and made the top line when `scroll` is set.
void SelectBrowserLine(FL_OBJECT* browser, int line, bool scroll);

// The field shows the model text; left alone when it shows it already.
void ShowFieldText(FL_OBJECT* input, const std::string& text);

#endif
