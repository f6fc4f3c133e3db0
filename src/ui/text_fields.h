// The text fields of the program's forms, and what each of them does with a middle click.
//
// A middle click (the X paste button) in a text field asks the toolkit to paste the X selection.
// When there is nothing to paste (no program owns the selection and the cut buffer is empty, or
// this program owns an empty selection) the toolkit hands its own field a null text and the
// program dies; a copy the toolkit made of a double-clicked word at the end of a field holds the
// text's terminating zero byte, which pasted leaves the field's cursor past its text; and another
// program's selection, asked for as STRING alone, is read in a loop that never ends when it comes
// in another type or in pieces (xclip's UTF8_STRING, a long text). Every text field of the
// program therefore carries one pre-handler: it drops such a zero byte and what follows it from
// the toolkit's copy and lets the toolkit paste its own copy only when there is text to paste,
// fetches another program's text itself (foreign_selection.h) and puts it in as if it were typed
// (the field's limit holds, a one-line field takes the first line), and otherwise does nothing.
// Where there is text to paste, it goes where the click is and replaces nothing, as in X programs
// (the toolkit pasted at the field's cursor, over the text chosen there). And a word or line
// chosen with a double or triple click is copied alone: the toolkit's copy took the byte after
// it too, a blank or a line end, into the next paste.
#ifndef TARVIK_UI_TEXT_FIELDS_H
#define TARVIK_UI_TEXT_FIELDS_H

#include <forms.h>

// Adds a text field (an input object of the given type) to the form being built, guarded as
// above. Every form of the program makes its text fields here.
FL_OBJECT* AddTextField(int type, FL_Coord x, FL_Coord y, FL_Coord w, FL_Coord h,
                        const char* label);

// Guards every text field of a form the toolkit built itself (the file selector). Harmless on
// fields already guarded.
void GuardTextFields(FL_FORM* form);

#endif
