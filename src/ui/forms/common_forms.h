// The forms of the program's small shared dialogs: the one-line input box, the two-field input,
// the two-button question, the alert and message boxes, the string-and-paragraph input, the
// scan-error log, the Quick Help window and "Enter Design Information".
#ifndef TARVIK_UI_FORMS_COMMON_FORMS_H
#define TARVIK_UI_FORMS_COMMON_FORMS_H

#include <forms.h>

#include <string>
#include <vector>

struct TwoFieldsForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* input1 = nullptr;
  FL_OBJECT* input2 = nullptr;
  FL_OBJECT* accept = nullptr;
  FL_OBJECT* cancel = nullptr;
};

struct HelpForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* text = nullptr;
  FL_OBJECT* close = nullptr;
};

struct InputForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* input = nullptr;  // its label is the prompt
  FL_OBJECT* cancel = nullptr;
  FL_OBJECT* ok = nullptr;
  FL_OBJECT* clear = nullptr;
};

// Lines of text above a row of buttons: the three-button choice, the two-button question, and the
// alert and message boxes with their one button.
struct MessageForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* background = nullptr;
  FL_OBJECT* text = nullptr;   // every line, in one label
  FL_OBJECT* buttons[3] = {};  // the second one in the question and the choice, the third in the
                               // choice only
};

struct StringParagraphForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* frame = nullptr;
  FL_OBJECT* string = nullptr;
  FL_OBJECT* paragraph = nullptr;
  FL_OBJECT* accept = nullptr;
  FL_OBJECT* cancel = nullptr;
};

struct ScanErrorLogForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* browser = nullptr;
  FL_OBJECT* clear_log = nullptr;
  FL_OBJECT* dismiss = nullptr;
};

struct DesignInformationForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* frame = nullptr;
  FL_OBJECT* design_name = nullptr;
  FL_OBJECT* description = nullptr;
  FL_OBJECT* ok = nullptr;
  FL_OBJECT* cancel = nullptr;
};

// The modal ones have no callbacks: their callers run the event loop until a button returns.
TwoFieldsForm* create_form_TwoFields();
// The one-line input box with its prompt: Cancel (also Escape), Ok (also Return) and Clear.
InputForm* create_form_Input();
// Gives the input box its prompt, widening the box to show a long prompt whole.
void SetInputPrompt(InputForm* box, const std::string& prompt);
MessageForm* create_form_Choice();
MessageForm* create_form_Question();
MessageForm* create_form_Alert();
// Gives the box its lines and its buttons' labels, toolkit texts: a line wider than the box may
// grow is broken at blanks, and a word too long for a line of its own (a long file name) is
// shortened in its middle with "..."; the box grows to hold the lines and the labels whole.
void SetMessageText(MessageForm* box, const std::vector<std::string>& lines,
                    const std::vector<std::string>& labels);
StringParagraphForm* create_form_StringParagraph();
// The buttons get the log's callbacks.
ScanErrorLogForm* create_form_ScanErrorLog(FL_CALLBACKPTR on_clear_log, FL_CALLBACKPTR on_dismiss);
// Adds a message (a toolkit text, which may hold line ends) to the log, each of its lines broken
// at blanks into the lines the log's width shows whole.
void AddLogMessage(ScanErrorLogForm* log, const std::string& shown_text);
// The Quick Help window: the text in a browser that follows the window's size, and Close.
HelpForm* create_form_Help(FL_CALLBACKPTR on_close);
// Fills the help window with the text's lines (toolkit texts, in its fixed font) and widens it
// to show the widest of them whole.
void SetHelpText(HelpForm* help, const std::vector<std::string>& lines);
DesignInformationForm* create_form_DesignInformation(FL_CALLBACKPTR on_ok,
                                                     FL_CALLBACKPTR on_cancel);

#endif
