// The program's own modal prompts and the scan-error log.
//
// The modal prompts run a nested event loop until one of their buttons comes back (the window
// manager's close button presses a prompt's Cancel), so the caller gets the answer in place.
// Each leaves the main window's activation and the dialog-open flag as it found them: a question
// asked from an open dialog must not wake the main window or the autosave under that dialog.
#include "seam/prompts.h"

#include <forms.h>

#include <algorithm>

#include "seam/modal_state.h"
#include "ui/event_loop.h"
#include "ui/forms/common_forms.h"
#include "ui/forms/dialog_window.h"
#include "ui/main_form.h"
#include "ui/toolkit_text.h"

namespace {

const char kSeparatorLine[] = "<------------------------------------------>";

TwoFieldsForm* gTwoFields = nullptr;
MessageForm* gQuestion = nullptr;
StringParagraphForm* gStringParagraph = nullptr;
// Whether each prompt is waiting for its answer.
bool gTwoFieldsAsking = false;
bool gQuestionAsking = false;
bool gStringParagraphAsking = false;
ScanErrorLogForm* gScanErrorLog = nullptr;
bool gScanErrorLogShown = false;

// A close request through the window manager is not an answer to a question: it ends only
// through one of its buttons.
int IgnoreWindowClose(FL_FORM*, void*) { return FL_IGNORE; }

// A prompt for texts takes the window manager's close button as its Cancel, as every dialog does.
int PressCancelOnClose(FL_FORM* form, void* cancel) {
  if (fl_form_is_activated(form)) fl_trigger_object(static_cast<FL_OBJECT*>(cancel));
  return FL_IGNORE;
}

// Deactivates the main window for the prompt's lifetime when asked to.
class MainWindowInactive {
 public:
  explicit MainWindowInactive(bool deactivate) : deactivate_(deactivate) {
    if (deactivate_) DeactivateMainWindow();
  }
  ~MainWindowInactive() { End(); }
  void End() {
    if (deactivate_) ReactivateMainWindow();
    deactivate_ = false;
  }
  MainWindowInactive(const MainWindowInactive&) = delete;
  MainWindowInactive& operator=(const MainWindowInactive&) = delete;

 private:
  bool deactivate_;
};

// Runs the event loop until one of the two buttons is pressed; other objects are passed over.
FL_OBJECT* WaitForButton(FL_OBJECT* first, FL_OBJECT* second) {
  for (;;) {
    FL_OBJECT* returned = NextFormsObject();
    if (returned == first || returned == second) return returned;
  }
}

void ShowModal(FL_FORM* form, int placement, const std::string& title) {
  fl_show_form(form, placement, FL_TRANSIENT, ToolkitText(title).c_str());
}

// The field holds at most `limit` characters, the default text included.
void PrepareInput(FL_OBJECT* input, const std::string& label, const std::string& text,
                  std::size_t limit) {
  fl_set_object_label(input, ToolkitText(label).c_str());
  SetBoundedFieldText(input, text, limit);
}

void OnScanErrorLogClearLog(FL_OBJECT*, long) {
  if (gScanErrorLog != nullptr) fl_clear_browser(gScanErrorLog->browser);
}

void OnScanErrorLogDismiss(FL_OBJECT*, long) {
  if (gScanErrorLog == nullptr) return;
  if (gScanErrorLogShown) fl_hide_form(gScanErrorLog->form);
  gScanErrorLogShown = false;
}

int OnScanErrorLogWindowClose(FL_FORM*, void*) {
  OnScanErrorLogDismiss(nullptr, 0);
  return FL_IGNORE;
}

}  // namespace

int AskQuestion(const std::string& title, const std::string& line1, const std::string& line2,
                const std::string& button1, const std::string& button2, bool deactivate_main) {
  const AskingOnce asking(gQuestionAsking);
  if (!asking.First()) return 0;
  MainWindowInactive inactive(deactivate_main);
  DialogOpenScope dialog_open;
  TopmostDialogInactive dialog_under_prompt;
  if (gQuestion == nullptr) {
    gQuestion = create_form_Question();
    fl_set_form_atclose(gQuestion->form, IgnoreWindowClose, nullptr);
  }
  SetMessageText(gQuestion, {ToolkitText(line1), ToolkitText(line2)},
                 {ToolkitText(button1), ToolkitText(button2)});
  ShowModal(gQuestion->form, FL_PLACE_CENTER, title);
  FL_OBJECT* pressed = WaitForButton(gQuestion->buttons[0], gQuestion->buttons[1]);
  fl_hide_form(gQuestion->form);
  return pressed == gQuestion->buttons[0] ? 1 : 0;
}

bool PromptTwoFields(const std::string& title, const std::string& label1, const std::string& label2,
                     const std::string& default1, const std::string& default2, std::string& answer1,
                     std::string& answer2, std::size_t max1, std::size_t max2) {
  const AskingOnce asking(gTwoFieldsAsking);
  if (!asking.First()) return false;
  MainWindowInactive inactive(true);
  DialogOpenScope dialog_open;
  TopmostDialogInactive dialog_under_prompt;
  if (gTwoFields == nullptr) {
    gTwoFields = create_form_TwoFields();
    fl_set_form_atclose(gTwoFields->form, PressCancelOnClose, gTwoFields->cancel);
  }
  PrepareInput(gTwoFields->input1, label1, default1, std::min(max1, kPromptFieldLength));
  PrepareInput(gTwoFields->input2, label2, default2, std::min(max2, kPromptFieldLength));
  ShowModal(gTwoFields->form, FL_PLACE_CENTERFREE, title);
  FL_OBJECT* pressed = WaitForButton(gTwoFields->accept, gTwoFields->cancel);
  fl_hide_form(gTwoFields->form);
  if (pressed != gTwoFields->accept) return false;
  answer1 = FieldText(gTwoFields->input1);
  answer2 = FieldText(gTwoFields->input2);
  return true;
}

bool PromptStringAndParagraph(const std::string& title, const std::string& label1,
                              const std::string& label2, const std::string& default_string,
                              const std::string& default_paragraph, std::string& string_answer,
                              std::string& paragraph_answer, bool deactivate_main) {
  const AskingOnce asking(gStringParagraphAsking);
  if (!asking.First()) return false;
  MainWindowInactive inactive(deactivate_main);
  DialogOpenScope dialog_open;
  TopmostDialogInactive dialog_under_prompt;
  if (gStringParagraph == nullptr) {
    gStringParagraph = create_form_StringParagraph();
    fl_set_form_atclose(gStringParagraph->form, PressCancelOnClose, gStringParagraph->cancel);
  }
  PrepareInput(gStringParagraph->string, label1, default_string, kPromptFieldLength);
  PrepareInput(gStringParagraph->paragraph, label2, default_paragraph, kPromptParagraphLength);
  ShowModal(gStringParagraph->form, FL_PLACE_CENTERFREE, title);
  FL_OBJECT* pressed = WaitForButton(gStringParagraph->accept, gStringParagraph->cancel);
  inactive.End();
  fl_hide_form(gStringParagraph->form);
  if (pressed != gStringParagraph->accept) return false;
  string_answer = FieldText(gStringParagraph->string);
  paragraph_answer = FieldText(gStringParagraph->paragraph);
  return true;
}

// Not modal: the main window stays active and the dialog-open flag is left alone. The log comes
// to the front with each message, over the dialog whose run wrote it: a log already shown may
// have gone behind that dialog since, and the run would seem to do nothing.
void LogScanError(const std::string& message, bool separator) {
  if (gScanErrorLog == nullptr) {
    gScanErrorLog = create_form_ScanErrorLog(OnScanErrorLogClearLog, OnScanErrorLogDismiss);
    fl_set_form_atclose(gScanErrorLog->form, OnScanErrorLogWindowClose, nullptr);
  }
  if (!gScanErrorLogShown) {
    fl_show_form(gScanErrorLog->form, FL_PLACE_CENTERFREE, FL_TRANSIENT,
                 "Scenario Scanning Error Messages");
    gScanErrorLogShown = true;
  } else {
    fl_raise_form(gScanErrorLog->form);
  }
  if (separator) fl_addto_browser(gScanErrorLog->browser, kSeparatorLine);
  AddLogMessage(gScanErrorLog, ToolkitText(message));
}

void ClearScanErrorLog() {
  if (gScanErrorLog != nullptr) fl_clear_browser(gScanErrorLog->browser);
}
