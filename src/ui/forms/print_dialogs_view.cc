// The Print dialog's and the map-scope chooser's forms and callbacks; the controllers
// (controllers/print_dialogs) decide.
#include <string>

#include "controllers/print_dialogs.h"
#include "designfile/graphics_files.h"
#include "seam/dialogs.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/form_parts.h"
#include "ui/forms/report_forms.h"
#include "ui/text_fields.h"
#include "ui/toolkit_text.h"

namespace {

// Puts two dialogs on the screen, one for printing a report and one for choosing which maps an
// output covers, each with a form built on first use and kept. Opening one sets the controller's
// closer, opens the controller and then copies its state into the buttons. The choices are read
// back together when Print, Print to File or Generate is pressed; only the two date buttons go to
// the controller at once, because its answer decides how both are shown. Scope numbers index the
// forms' button arrays, so widgets and controllers must share one numbering.
PrintForm* gPrintForm = nullptr;
DialogWindow gPrintWindow;
MapScopeForm* gScopeForm = nullptr;
DialogWindow gScopeWindow;

PrintDialog& Print() { return ThePrintDialog(); }
MapScopeChooser& Scopes() { return TheMapScopeChooser(); }

// The toolkit hands an object without a callback back to the caller of its event loop, so each
// button gets one here. A later fl_set_object_callback replaces it, as happens for the two date
// buttons.
FL_OBJECT* AddCheck(int type, int x, int y, int w, int h, const char* label) {
  FL_OBJECT* button = fl_add_checkbutton(type, x, y, w, h, label);
  fl_set_object_callback(button, IgnoreObjectEvent, 0);
  return button;
}

// Objects are drawn in the order they were added, and this box fills its area, so a frame must be
// added before the buttons that stand in it.
FL_OBJECT* AddFrame(int x, int y, int w, int h, const char* label) {
  FL_OBJECT* frame = fl_add_box(FL_DOWN_BOX, x, y, w, h, label);
  fl_set_object_lalign(frame, FL_ALIGN_TOP_LEFT);
  SetBoldLabel(frame);
  return frame;
}

// The scope whose radio button is pressed.
int PressedScope(FL_OBJECT* const (&scopes)[4], int otherwise) {
  // The first pressed button wins and empty slots are passed over: with only scopes[2] down the
  // result is 2, with none down it is `otherwise`.
  for (int scope = 0; scope < 4; ++scope) {
    if (scopes[scope] != nullptr && fl_get_button(scopes[scope])) return scope;
  }
  return otherwise;
}

void ShowPrintChoices() {
  const PrintDialog::Choices& shown = Print().Shown();
  fl_freeze_form(gPrintForm->form);
  for (int i = 0; i < kReportOptionCount; ++i)
    fl_set_button(gPrintForm->options[i], shown.options[i]);
  fl_set_button(gPrintForm->new_page, shown.new_page);
  fl_set_button(gPrintForm->centred, shown.centred_headings);
  fl_set_button(gPrintForm->short_date, shown.short_date);
  fl_set_button(gPrintForm->full_date, shown.full_date);
  // One flag drives both radio buttons, so exactly one of them is down. ReadPrintChoices therefore
  // needs to read only the large one.
  fl_set_button(gPrintForm->regular_fonts, !shown.large_fonts);
  fl_set_button(gPrintForm->large_fonts, shown.large_fonts);
  // A scope of 2 sets the four buttons to off, off, on, off. Setting each of them also releases
  // the one left down from the last opening.
  for (int scope = 0; scope < 4; ++scope)
    fl_set_button(gPrintForm->scopes[scope], scope == shown.scope);
  SetFieldText(gPrintForm->printer, shown.printer);
  fl_unfreeze_form(gPrintForm->form);
}

// Starts from a fresh Choices and hands over the whole set, so a new member of Choices that has a
// widget must be read here too, or it goes back to its default at the next button press.
void ReadPrintChoices() {
  PrintDialog::Choices choices;
  for (int i = 0; i < kReportOptionCount; ++i)
    choices.options[i] = fl_get_button(gPrintForm->options[i]);
  choices.new_page = fl_get_button(gPrintForm->new_page);
  choices.centred_headings = fl_get_button(gPrintForm->centred);
  choices.short_date = fl_get_button(gPrintForm->short_date);
  choices.full_date = fl_get_button(gPrintForm->full_date);
  choices.large_fonts = fl_get_button(gPrintForm->large_fonts);
  choices.scope = PressedScope(gPrintForm->scopes, 1);
  choices.printer = FieldText(gPrintForm->printer);
  Print().SetChoices(choices);
}

// `full` is the callback data: 1 for "Include Date/Time", 0 for "Include Date". The whole form is
// read first so that the controller judges the press with the other choices up to date. The button
// already has its new state when the callback runs.
void OnPrintDate(FL_OBJECT* button, long full) {
  ReadPrintChoices();
  if (full) {
    Print().PressFullDate(fl_get_button(button));
  } else {
    Print().PressShortDate(fl_get_button(button));
  }
  // Shown() is asked again after the press, and both buttons are set from it, since pressing one
  // may change what the controller holds for the other.
  fl_set_button(gPrintForm->short_date, Print().Shown().short_date);
  fl_set_button(gPrintForm->full_date, Print().Shown().full_date);
}

void OnPrintPrint(FL_OBJECT*, long) {
  ReadPrintChoices();
  Print().PrintToPrinter();
}

void OnPrintToFile(FL_OBJECT*, long) {
  ReadPrintChoices();
  Print().PrintToFile();
}

void OnPrintCancel(FL_OBJECT*, long) { Print().Cancel(); }

// The scope has to reach the controller before Generate, which takes no argument. Cancel passes no
// scope on.
void OnScopeGenerate(FL_OBJECT*, long) {
  Scopes().SetScope(PressedScope(gScopeForm->scopes, kScopeCurrentMap));
  Scopes().Generate();
}

void OnScopeCancel(FL_OBJECT*, long) { Scopes().Cancel(); }

}  // namespace

PrintForm* create_form_Print() {
  auto* record = new PrintForm;
  record->form = fl_bgn_form(FL_NO_BOX, 445, 549);
  fl_add_box(FL_UP_BOX, 0, 0, 445, 549, "");
  fl_add_box(FL_UP_BOX, 11, 10, 424, 487, "");
  record->printer = AddTextField(FL_NORMAL_INPUT, 80, 20, 250, 30, "Printer:");
  fl_set_object_lsize(record->printer, FL_NORMAL_SIZE);
  fl_set_object_callback(record->printer, IgnoreObjectEvent, 0);

  AddFrame(28, 82, 342, 74, "Include Maps");
  // Radio buttons release one another within their group. Without the groups, pressing "Large
  // Fonts" further down would release the chosen scope.
  fl_bgn_group();
  record->scopes[kScopeAllMaps] = AddCheck(FL_RADIO_BUTTON, 47, 96, 97, 22, "All Maps");
  record->scopes[kScopeUcmSet] = AddCheck(FL_RADIO_BUTTON, 47, 125, 101, 22, "UCM Set ...");
  record->scopes[kScopeCurrentMap] =
      AddCheck(FL_RADIO_BUTTON, 167, 96, 140, 22, "Current Map only");
  record->scopes[kScopeCurrentMapAndSubmaps] =
      AddCheck(FL_RADIO_BUTTON, 167, 125, 199, 22, "Current Map and Submaps");
  fl_end_group();

  AddFrame(28, 180, 400, 174, "Include in Report");
  struct Place {
    int option, x, y, w;
    const char* label;
  };
  // Each row names its own slot, so the rows may stand in any order. Every option below
  // kReportOptionCount needs one, because the show and read functions use each slot without a test
  // for null.
  const Place places[] = {
      {kReportResponsibilities, 41, 190, 190, "Responsibilities"},
      {kReportGoals, 234, 190, 190, "Goals"},
      {kReportStubDescriptions, 41, 217, 190, "Stub Descriptions"},
      {kReportMapDescriptions, 234, 217, 190, "Map Descriptions"},
      {kReportPathElements, 41, 245, 190, "Path Elements"},
      {kReportComponentDescriptions, 234, 245, 190, "Component Descriptions"},
      {kReportDesignDescription, 41, 273, 190, "Design Description"},
      {kReportPerformanceAnnotations, 234, 273, 190, "Performance Annotations"},
      {kReportParentMapListing, 41, 299, 190, "Parent Map Listing"},
      {kReportUcmSets, 234, 299, 190, "UCM Sets"},
      {kReportScenarioDefinitions, 41, 325, 190, "Scenario Definitions"},
  };
  for (const Place& place : places)
    record->options[place.option] =
        AddCheck(FL_PUSH_BUTTON, place.x, place.y, place.w, 22, place.label);

  AddFrame(28, 382, 400, 100, "Printout Options");
  record->new_page = AddCheck(FL_PUSH_BUTTON, 31, 390, 188, 22, "Start map on new page");
  record->short_date = AddCheck(FL_PUSH_BUTTON, 222, 390, 180, 22, "Include Date");
  fl_set_object_callback(record->short_date, OnPrintDate, 0);
  record->centred = AddCheck(FL_PUSH_BUTTON, 31, 420, 188, 22, "Center Section Headings");
  record->full_date = AddCheck(FL_PUSH_BUTTON, 222, 420, 180, 22, "Include Date/Time");
  fl_set_object_callback(record->full_date, OnPrintDate, 1);
  fl_bgn_group();
  record->regular_fonts = AddCheck(FL_RADIO_BUTTON, 31, 450, 188, 22, "Regular Fonts (12/10 pt )");
  record->large_fonts = AddCheck(FL_RADIO_BUTTON, 222, 450, 180, 22, "Large Fonts (14/12 pt.)");
  fl_end_group();

  record->print = AddBoldButton(20, 505, 90, 30, "Print");
  fl_set_object_callback(record->print, OnPrintPrint, 0);
  record->print_to_file = AddBoldButton(130, 505, 130, 30, "Print to File");
  fl_set_object_callback(record->print_to_file, OnPrintToFile, 0);
  record->cancel = AddBoldButton(280, 505, 90, 30, "Cancel");
  fl_set_object_callback(record->cancel, OnPrintCancel, 0);
  fl_end_form();
  return record;
}

MapScopeForm* create_form_MapScope() {
  auto* record = new MapScopeForm;
  // Wide enough for the longest prompt; the prompt stands above the box of choices, not in it.
  record->form = fl_bgn_form(FL_NO_BOX, 340, 196);
  fl_add_box(FL_UP_BOX, 0, 0, 340, 196, "");
  record->prompt = fl_add_box(FL_FRAME_BOX, 20, 34, 300, 108, "");
  fl_set_object_lalign(record->prompt, FL_ALIGN_TOP_LEFT);
  fl_set_object_lsize(record->prompt, FL_NORMAL_SIZE);
  fl_bgn_group();
  struct Place {
    int scope, y, w;
    const char* label;
  };
  // The rows stand in the order seen from top to bottom, 24 pixels apart, while the record is
  // filled by scope number.
  const Place places[] = {{kScopeCurrentMap, 38, 144, "Current Map Only"},
                          {kScopeCurrentMapAndSubmaps, 62, 200, "Current Map and Submaps"},
                          {kScopeUcmSet, 86, 102, "UCM Set ..."},
                          {kScopeAllMaps, 110, 86, "All Maps"}};
  for (const Place& place : places) {
    record->scopes[place.scope] =
        fl_add_round3dbutton(FL_RADIO_BUTTON, 26, place.y, place.w, 22, place.label);
    fl_set_object_callback(record->scopes[place.scope], IgnoreObjectEvent, 0);
  }
  fl_end_group();
  record->generate = AddBoldButton(80, 155, 81, 25, "Generate");
  fl_set_object_callback(record->generate, OnScopeGenerate, 0);
  record->cancel = AddBoldButton(184, 155, 67, 25, "Cancel");
  fl_set_object_callback(record->cancel, OnScopeCancel, 0);
  fl_end_form();
  return record;
}

void ShowPrintDialog() {
  if (gPrintWindow.Shown()) return;
  if (gPrintForm == nullptr) {
    gPrintForm = create_form_Print();
    gPrintWindow.Attach(gPrintForm->form, gPrintForm->cancel);
  }
  Print().SetCloser([] { gPrintWindow.Close(); });
  // Open comes before ShowPrintChoices, which copies what the controller then holds; the window
  // appears last, already filled.
  Print().Open();
  ShowPrintChoices();
  gPrintWindow.Open("Print");
}

void ChooseOutputMaps(int purpose, const char* format_name) {
  if (gScopeWindow.Shown()) return;
  if (gScopeForm == nullptr) {
    gScopeForm = create_form_MapScope();
    gScopeWindow.Attach(gScopeForm->form, gScopeForm->cancel);
  }
  Scopes().SetCloser([] { gScopeWindow.Close(); });
  // The controller works out the maps and calls this with the list, so the scope given to the
  // writer is that of an explicit list, whichever button was pressed.
  Scopes().SetGraphicsWriter([](Cltn<Map*>* maps) { WriteGraphicsFiles(kScopeMapList, maps); });
  // A null format name, as OpenExportMapsDialog passes, becomes an empty one here. The calls below
  // depend on this Open, as they ask the controller for its scope, prompt and title.
  Scopes().Open(purpose, format_name != nullptr ? format_name : "");
  fl_freeze_form(gScopeForm->form);
  for (int scope = 0; scope < 4; ++scope)
    fl_set_button(gScopeForm->scopes[scope], scope == Scopes().Scope());
  SetUsable(gScopeForm->scopes[kScopeUcmSet], Scopes().UcmSetAvailable());
  SetVisible(gScopeForm->scopes[kScopeAllMaps], Scopes().AllMapsOffered());
  ShowLabel(gScopeForm->prompt, Scopes().Prompt());
  fl_unfreeze_form(gScopeForm->form);
  gScopeWindow.Open(Scopes().Title());
}

void OpenExportMapsDialog() { ChooseOutputMaps(kOutputMapsForExport, nullptr); }
