// Walks the objects of one of the program's forms, built in the test process with the real
// toolkit on the harness's X server, the way a person meets the form: the form must fit the
// smallest screen; every label, every choice's item and every line of a list must be shown whole
// (a list made to scroll across by scrolling), clear of the window's edges and apart from the
// label beside it; no object may stand over another or partly out of its frame; every list must
// answer a quick click as a slower one; and a middle click in any text field must leave the
// program running.
//
// A dialog's test builds its form with its create_form_... function, gives it the longest texts
// it shows at run time (names at their limits, the longest prompts, a long path) and calls
// WalkForm on it.
#ifndef TARVIK_TESTS_XFORMS_FORM_WALK_H
#define TARVIK_TESTS_XFORMS_FORM_WALK_H

#include <forms.h>

#include <functional>
#include <string>
#include <vector>

// Starts a private X server and the toolkit on it, once for the whole test program; false (with
// the reason in `error`) when that fails. Every test of this program calls it first.
bool ToolkitReady(std::string& error);

// Lets the toolkit handle what the X server sends until `done` holds; false when it still does
// not within the harness's limit.
bool HandleEventsUntil(const std::function<bool()>& done);

// One line for each label of the form that is not shown whole: cut by its own object's box or
// touching its border, running into a neighbour's box or label (labels of several words side by
// side with no border between them stand two blanks apart), out of the frame it sits in, or off
// the form or touching its edge; one for each
// item of a choice that its box does not show whole; one for each object drawn over another,
// standing partly out of the box or frame it sits on, or off the form; and one for each button
// labelled in another font than a button of its kind in the same group (on the same box or
// frame). The form need not be shown. Labels are measured in their own font (style and size), a
// choice's items in the font MakeBoldChoice gave them.
std::vector<std::string> LabelsNotShownWhole(FL_FORM* form);

// The smallest screen the program's dialogs must fit.
constexpr int kSmallestScreenWidth = 1024;
constexpr int kSmallestScreenHeight = 768;

// One line when the form is wider or taller than that screen, where a part of it (its Close
// button, say) would stand off the screen.
std::vector<std::string> FormLargerThanTheScreen(FL_FORM* form);

// One line for each browser of the form with a line it does not show whole, even once it has
// more lines than it shows at once (and so its vertical scroll bar); a list made to scroll across
// (LetListScrollAcross) may have wider lines, and must show its horizontal scroll bar. Shows the
// form for the while.
std::vector<std::string> BrowserLinesNotShownWhole(FL_FORM* form);

// One line for each list (browser) of the form that a quick click, press and release reaching the
// toolkit together as from a touchpad's tap, leaves unaware while a click held a moment calls it
// back (or, a list without a callback, comes back from the toolkit's loop) with the clicked line
// chosen. Shows the form for the while; the lists keep their lines, selection and callbacks.
std::vector<std::string> ListsDeafToAQuickClick(FL_FORM* form);

// As on a display where nothing was ever copied: no program owns the selection and the cut buffer
// is not there.
void ForgetEveryCopy();

// Shows the form, middle-clicks every text field on it through the X server, lets the toolkit
// handle what follows, and hides the form again if it was hidden. The first click comes as on a
// display where nothing was ever copied: no program owns the selection and the cut buffer is not
// there. Returns the labels of the fields clicked, in form order.
std::vector<std::string> MiddleClickEveryTextField(FL_FORM* form);

// The first object of the form labelled `label`, or null.
FL_OBJECT* ObjectLabelled(FL_FORM* form, const std::string& label);

// Runs `steps` soon, from the toolkit's loop running then (a prompt's, a file selector's), as the
// toolkit runs the callback of a button pressed there: the steps may wait in loops of their own,
// as a test that walks a form or presses its buttons does. (A timer's callback may not: the
// toolkit's timers are not re-entrant.)
void RunFromTheLoop(std::function<void()> steps);

// A click of `button` (1 left, 2 middle), or a double click, at (x, y) of the shown form through
// the X server.
void ClickInForm(FL_FORM* form, int x, int y, int button, bool twice = false);

// Clicks `button` of the shown `form` through the X server and walks the box it opens (a prompt
// that waits for its answer in a loop of its own) as a person meets it: the box must open with a
// text field under the pointer, so that the second click of a double click lands there, not on
// a button; every text field of it is middle-clicked (MiddleClickEveryTextField); then `answer`
// is given the box (to type into it and press a button), or else its "Cancel" is pressed. The
// faults found; one when no box opens.
std::vector<std::string> WalkBoxOpenedBy(FL_FORM* form, FL_OBJECT* button,
                                         const std::function<void(FL_FORM*)>& answer = nullptr);

// All of the above: a form larger than the screen, the lists deaf to a quick click and what is
// not shown whole, after every text field was middle-clicked.
std::vector<std::string> WalkForm(FL_FORM* form);

// A name of `length` characters, each the widest printable ASCII character in the font: the
// widest name an element with that limit can have.
std::string WidestName(int length, int style, int size);
// The same in letters beyond ASCII: `length` times the widest in the font of those the toolkit
// shows (Latin-1), as the model holds it (UTF-8).
std::string WidestAccentedName(int length, int style, int size);

// WalkForm on the form of a builder's record (a create_form_... result), after `prepare` gave it
// what it shows at run time; then frees both.
template <typename Record>
std::vector<std::string> WalkAndFree(Record* record,
                                     const std::function<void(Record*)>& prepare = nullptr) {
  if (prepare) prepare(record);
  const std::vector<std::string> faults = WalkForm(record->form);
  fl_free_form(record->form);
  delete record;
  return faults;
}

#endif
