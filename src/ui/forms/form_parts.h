// The pieces the dialogs' forms are made of, and the moves their views make on them: bold labels,
// buttons and labelled text fields; objects shown, hidden, made active or greyed; browsers and
// fields showing model texts (refilled only when the lines changed, so a click keeps the scroll
// position and the selection).
#ifndef TARVIK_UI_FORMS_FORM_PARTS_H
#define TARVIK_UI_FORMS_FORM_PARTS_H

#include <forms.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ui/canvas.h"  // IgnoreObjectEvent, the callback of objects that only show or hold

class NameListDialog;

// ---- Building

// Bold, 12 point unless another size is given.
void SetBoldLabel(FL_OBJECT* object, int size = FL_NORMAL_SIZE);
// The label above the object's left edge, 12 point bold.
void LabelAbove(FL_OBJECT* object);
// The label in the dialogs' font at `align`; a null callback does nothing.
FL_OBJECT* LabelledObject(FL_OBJECT* object, int align, FL_CALLBACKPTR callback, long data = 0);
FL_OBJECT* AddBoldButton(int x, int y, int w, int h, const char* label);
FL_OBJECT* AddBoldButton(int type, int x, int y, int w, int h, const char* label);
// A text field (AddTextField) with a bold label at `align` and no action of its own.
FL_OBJECT* AddLabelledField(int type, int x, int y, int w, int h, const char* label, int align);
// A text field (AddTextField) of the given input type with its bold label above its left edge.
FL_OBJECT* AddInput(int type, int x, int y, int w, int h, const char* label);
// Every list of the program (a browser of any type) is made here. It calls back on every click
// in it, on its keys and on its scrolling: with the toolkit's own setting a quick click (press and
// release at once, a touchpad's tap) selects a line without a call, leaving the program unaware of
// the line it shows chosen. A list's callback therefore bears being called again for the same
// line, and a nested event loop may get the list back more than once for one click.
FL_OBJECT* AddList(int type, int x, int y, int w, int h, const char* label);
// A hold browser (AddList) in 12 point bold with the colours the dialogs use.
FL_OBJECT* AddListBrowser(int x, int y, int w, int h, const char* label, FL_COLOR background);
// A browser's lines in the dialogs' list font (12 point, bold unless another style is given).
void MakeChoosableList(FL_OBJECT* browser, int style = FL_BOLD_STYLE);
// A list whose lines stand in columns, or must show names whole up to their limit: its items in
// the fixed font, small and bold, in which every character takes the same room.
void MakeFixedList(FL_OBJECT* browser);
// A list whose lines may be wider than a dialog that fits the screen can be (two names at their
// limit side by side): it scrolls across, its horizontal scroll bar always shown, so that each
// line shows whole by scrolling. Every other list shows its lines whole at its width.
void LetListScrollAcross(FL_OBJECT* browser);
// Whether LetListScrollAcross made the list so.
bool ListScrollsAcross(const FL_OBJECT* browser);
// A choice's items in bold, 12 point unless another size is given. Every choice of the program
// gets its items' font here, which ChoiceItemFont then tells (the toolkit keeps it to itself).
void MakeBoldChoice(FL_OBJECT* choice, int size = FL_NORMAL_SIZE);
// The style and size MakeBoldChoice gave the choice's items; false for a choice it never saw.
bool ChoiceItemFont(const FL_OBJECT* choice, int& style, int& size);
// Gives each object its callback.
void SetCallbacks(std::initializer_list<std::pair<FL_OBJECT*, FL_CALLBACKPTR>> callbacks);

// ---- Showing

// Active with a black label, or inactive and greyed.
void SetUsable(FL_OBJECT* object, bool usable);
void SetUsable(std::initializer_list<FL_OBJECT*> objects, bool usable);
// Shown or hidden.
void SetVisible(FL_OBJECT* object, bool visible);

// The browser shows these model lines; left alone (selection and scrolling kept) when it shows
// them already.
void ShowLines(FL_OBJECT* browser, const std::vector<std::string>& lines);
// The browser refilled with the model lines whatever it showed (no line selected afterwards).
void FillBrowser(FL_OBJECT* browser, const std::vector<std::string>& lines);
// Line n selected alone (0: none), and made the top line when `scroll` is set.
void ShowSelectedLine(FL_OBJECT* browser, int line, bool scroll = false);
// The selected line of a browser, 0 for none.
int ChosenLine(FL_OBJECT* browser);
// The 1-based lines selected, in order (multi browsers).
std::vector<int> SelectedBrowserLines(FL_OBJECT* browser);

// The field shows the model text; left alone when it shows it already.
void ShowFieldText(FL_OBJECT* input, const std::string& text);
// A label or text shown in the toolkit's encoding.
void ShowLabel(FL_OBJECT* object, const std::string& model_text);
// A label drawn inside its object (a prompt naming an element), broken at blanks into the lines
// the object's width holds.
void ShowWrappedLabel(FL_OBJECT* object, const std::string& model_text);
// A toolkit text broken into lines at most `width` wide in the font of `style` and `size` (see
// WrapText: a name goes on over lines, a file name is shortened in its middle).
std::vector<std::string> WrapInFont(const std::string& shown_text, int width, int style, int size);
// A model text as one browser line, shown literally (never read as format codes).
std::string LiteralLine(const std::string& model_text);
// Adds that line to the browser.
void AddLiteralLine(FL_OBJECT* browser, const std::string& model_text);
// The toolkit text whole when it fits `width` in that font, else its start and end around "...".
std::string ShortenInFont(const std::string& shown_text, int width, int style, int size);
// A field that shows one text on one line: a browser whose lines are in the lists' font (12 point
// bold), made without scroll bars, which would cover a long text.
void MakeOneLineField(FL_OBJECT* browser);
// Shows the model text on the field's line, its start and end around "..." when it is wider than
// the field; an empty text leaves the field empty.
void ShowFittedLine(FL_OBJECT* field, const std::string& model_text);

// The objects of a list of names with one input below it, and what its dialog shows in them.
struct NameListObjects {
  FL_OBJECT* list;
  FL_OBJECT* input;
  FL_OBJECT* accept;
  FL_OBJECT* cancel;
  FL_OBJECT* remove;  // "Delete"
};
void ShowNameList(const NameListDialog& dialog, const NameListObjects& objects);

#endif
