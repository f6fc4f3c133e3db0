// The scenario dialogs' forms and callbacks; the controllers (controllers/scenario_dialogs)
// decide. "Scenario Definitions" opens "Global Boolean Variables" over itself and hides itself
// under "Start Points for Scenario".
#include <string>
#include <vector>

#include "controllers/browser_lines.h"
#include "controllers/scenario_dialogs.h"
#include "seam/dialogs.h"
#include "ui/forms/annotation_dialogs.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/form_layouts.h"
#include "ui/forms/form_parts.h"
#include "ui/forms/scenario_forms.h"
#include "ui/toolkit_text.h"

namespace {

// Runs three dialogs on one pattern: a callback passes the click to the dialog's controller
// through a step function, which then redraws the form from the controller's state if the window
// is still shown. Each form is built on its first opening and reused. An opener sets the
// controller's closer, opens the controller, clears lists left from the last time, draws, and only
// then shows the window. Editing start points hides the definitions form, and StartPointsClosed
// brings it back and refreshes it.
ScenarioDefinitionsForm* gDefinitions = nullptr;
DialogWindow gDefinitionsWindow;
StartScenariosForm* gStartScenarios = nullptr;
DialogWindow gStartScenariosWindow;
ScenarioStartPointsForm* gStartPoints = nullptr;
DialogWindow gStartPointsWindow;

// These accessors fetch the controllers, which are held elsewhere, on each use, so no pointer to
// them is kept in this code.
ScenarioDefinitionsDialog& Definitions() { return TheScenarioDefinitionsDialog(); }
StartScenariosDialog& StartScenarios() { return TheStartScenariosDialog(); }
ScenarioStartPointsDialog& StartPoints() { return TheScenarioStartPointsDialog(); }

// Turns one text into the vector of lines that ShowLines takes, in the order ForEachTextLine
// visits them. The lambda adds to a local by reference, so it must not be kept after that call.
std::vector<std::string> DescriptionLines(const std::string& text) {
  std::vector<std::string> lines;
  ForEachTextLine(text,
                  [&lines](const std::string& line) { lines.push_back(BrowserLine("", line)); });
  return lines;
}

// ==== Scenario Definitions ==================================================================

void ShowDefinitions() {
  // Redraws the whole form from the controller, which is const here, so drawing cannot change what
  // the dialog holds. It runs after each step and therefore has to give the same picture when
  // nothing has changed.
  ScenarioDefinitionsForm* f = gDefinitions;
  const ScenarioDefinitionsDialog& d = Definitions();
  // Up to the matching unfreeze the toolkit holds back drawing, so the refilled lists and changed
  // labels appear at once instead of flickering one by one.
  fl_freeze_form(f->form);
  ShowLabel(f->group_frame, d.GroupFrameLabel());
  ShowLabel(f->scenario_frame, d.ScenarioFrameLabel());
  ShowLines(f->groups, d.GroupLines());
  // A selected line is a number within the list just shown, so ShowLines has to come before it,
  // here and for the other lists.
  ShowSelectedLine(f->groups, d.GroupLine());
  ShowLines(f->group_description, DescriptionLines(d.GroupDescription()));
  ShowLines(f->scenarios, d.ScenarioLines());
  ShowSelectedLine(f->scenarios, d.ScenarioLine());
  ShowLines(f->scenario_description, DescriptionLines(d.ScenarioDescription()));

  // Both radio buttons are set from the controller rather than left as the click put them, so they
  // stay right when the controller switches the panel by itself. One of them gets 1 and the other
  // 0.
  fl_set_button(f->initializations, d.ShowsPostconditions() ? 0 : 1);
  fl_set_button(f->postconditions, d.ShowsPostconditions() ? 1 : 0);
  ShowLabel(f->pairs, d.PairsLabel());
  ShowLabel(f->add_pair, d.AddPairLabel());
  ShowLabel(f->delete_pair, d.DeletePairLabel());
  // The chosen unused variable stays chosen while the list is the same.
  ShowLines(f->unused_variables, d.UnusedVariableLines());
  ShowLines(f->pairs, d.PairLines());
  ShowSelectedLine(f->pairs, d.PairLine());
  ShowLines(f->start_points, d.StartLines());
  ShowSelectedLine(f->start_points, d.StartLine());

  // While a scenario changes group only its new group can be chosen.
  SetUsable({f->groups, f->unused_variables, f->pairs}, !d.ChangingGroup());
  // From here on each set of buttons follows one question to the controller, which keeps the rules
  // for when an action is allowed out of this code. A button added to the form needs its place in
  // one of these sets, or it stays usable throughout.
  SetUsable(f->group_edit, d.CanEditGroup());
  SetUsable({f->group_to_msc, f->group_to_xml}, d.CanRunGroup());
  SetUsable(f->group_delete, d.CanDeleteGroup());
  SetUsable(f->add_selected_start, d.CanAddSelectedPathStart());
  SetUsable(f->scenario_add, d.CanAddScenario());
  SetUsable({f->scenario_edit, f->scenario_delete, f->change_group}, d.CanEditScenario());
  SetUsable({f->scenario_to_msc, f->scenario_to_xml, f->highlight, f->duplicate},
            d.CanRunScenario());
  SetUsable({f->view_variables, f->add_pair, f->edit_list}, d.CanUsePanel());
  SetUsable({f->delete_pair, f->toggle_value}, d.CanEditPair());
  fl_unfreeze_form(f->form);
}

// Runs a controller step, then shows what it left.
template <class Step>
void DefinitionsStep(Step step) {
  // The step may close the window through the closer, so Shown is asked after it and not before.
  // The redraw is then left out.
  step(Definitions());
  if (gDefinitionsWindow.Shown()) ShowDefinitions();
}

void OnScenarioDefinitionsGroupBrowser(FL_OBJECT* browser, long) {
  // The line is read before SelectGroup runs, and so before the redraw can refill the browser and
  // move its selection.
  DefinitionsStep([browser](ScenarioDefinitionsDialog& d) { d.SelectGroup(ChosenLine(browser)); });
}
void OnScenarioDefinitionsGroupAdd(FL_OBJECT*, long) {
  DefinitionsStep([](ScenarioDefinitionsDialog& d) { d.AddGroup(); });
}
void OnScenarioDefinitionsGroupEdit(FL_OBJECT*, long) {
  // No check is made here, because ShowDefinitions switches the button off while CanEditGroup is
  // false. The delete and export callbacks of the group rely on the same arrangement.
  DefinitionsStep([](ScenarioDefinitionsDialog& d) { d.EditGroup(); });
}
void OnScenarioDefinitionsGroupDelete(FL_OBJECT*, long) {
  DefinitionsStep([](ScenarioDefinitionsDialog& d) { d.DeleteGroup(); });
}
void OnScenarioDefinitionsAddSelectedPathStart(FL_OBJECT*, long) {
  DefinitionsStep([](ScenarioDefinitionsDialog& d) { d.AddSelectedPathStart(); });
}
void OnScenarioDefinitionsGroupToMSC(FL_OBJECT*, long) {
  DefinitionsStep([](ScenarioDefinitionsDialog& d) { d.GroupToMsc(); });
}
void OnScenarioDefinitionsGroupToXML(FL_OBJECT*, long) {
  DefinitionsStep([](ScenarioDefinitionsDialog& d) { d.GroupToXml(); });
}
void OnScenarioDefinitionsScenarioBrowser(FL_OBJECT* browser, long) {
  DefinitionsStep(
      [browser](ScenarioDefinitionsDialog& d) { d.SelectScenario(ChosenLine(browser)); });
}
void OnScenarioDefinitionsScenarioAdd(FL_OBJECT*, long) {
  DefinitionsStep([](ScenarioDefinitionsDialog& d) { d.AddScenario(); });
}
void OnScenarioDefinitionsScenarioEdit(FL_OBJECT*, long) {
  DefinitionsStep([](ScenarioDefinitionsDialog& d) { d.EditScenario(); });
}
void OnScenarioDefinitionsScenarioDelete(FL_OBJECT*, long) {
  DefinitionsStep([](ScenarioDefinitionsDialog& d) { d.DeleteScenario(); });
}
void OnScenarioDefinitionsChangeGroup(FL_OBJECT*, long) {
  // If the controller reports ChangingGroup after this step, the redraw locks the group, pair and
  // unused variable lists. The scenarios list is not among them and goes on taking clicks.
  DefinitionsStep([](ScenarioDefinitionsDialog& d) { d.ChangeGroup(); });
}
void OnScenarioDefinitionsVariableInitializations(FL_OBJECT*, long) {
  DefinitionsStep([](ScenarioDefinitionsDialog& d) { d.ShowInitializations(); });
}
void OnScenarioDefinitionsScenarioPostconditions(FL_OBJECT*, long) {
  DefinitionsStep([](ScenarioDefinitionsDialog& d) { d.ShowPostconditions(); });
}
void OnScenarioDefinitionsVariableBrowser(FL_OBJECT* browser, long) {
  DefinitionsStep([browser](ScenarioDefinitionsDialog& d) { d.SelectPair(ChosenLine(browser)); });
}
void OnScenarioDefinitionsAddVariableInitialization(FL_OBJECT*, long) {
  // The controller is not told of clicks in this list or on the value buttons, so both are read
  // from the widgets at the moment Add is pressed.
  const int line = ChosenLine(gDefinitions->unused_variables);
  // Asking one button is enough, since True and False share a radio group: with False pressed this
  // gives 0, and the value is false.
  const bool value = fl_get_button(gDefinitions->value_true) != 0;
  DefinitionsStep([line, value](ScenarioDefinitionsDialog& d) { d.AddPair(line, value); });
}
void OnScenarioDefinitionsDeleteInitialization(FL_OBJECT*, long) {
  DefinitionsStep([](ScenarioDefinitionsDialog& d) { d.DeletePair(); });
}
void OnScenarioDefinitionsToggleValue(FL_OBJECT*, long) {
  DefinitionsStep([](ScenarioDefinitionsDialog& d) { d.ToggleValue(); });
}
void OnScenarioDefinitionsListSelect(FL_OBJECT* browser, long) {
  DefinitionsStep(
      [browser](ScenarioDefinitionsDialog& d) { d.SelectStartPoint(ChosenLine(browser)); });
}
void OnScenarioDefinitionsScenarioToMSC(FL_OBJECT*, long) {
  DefinitionsStep([](ScenarioDefinitionsDialog& d) { d.ScenarioToMsc(); });
}
void OnScenarioDefinitionsScenarioToXML(FL_OBJECT*, long) {
  DefinitionsStep([](ScenarioDefinitionsDialog& d) { d.ScenarioToXml(); });
}
void OnScenarioDefinitionsHighlightPath(FL_OBJECT*, long) {
  DefinitionsStep([](ScenarioDefinitionsDialog& d) { d.HighlightPath(); });
}
void OnScenarioDefinitionsDuplicateScenario(FL_OBJECT*, long) {
  DefinitionsStep([](ScenarioDefinitionsDialog& d) { d.DuplicateScenario(); });
}
// Goes to the controller without a step, since a closing dialog needs no redraw. The controller
// holds the closer that shuts gDefinitionsWindow.
void OnScenarioDefinitionsRemoveDialog(FL_OBJECT*, long) { Definitions().RemoveDialog(); }

void OnScenarioDefinitionsViewBooleanVariables(FL_OBJECT*, long) {
  // Asked here as well as in ShowDefinitions, so the variables dialog does not open unless the
  // panel can be used.
  if (!Definitions().CanUsePanel()) return;
  ViewBooleanVariablesOver(&gDefinitionsWindow, [] {
    // Runs later, when the definitions window may be gone. DefinitionsStep still refreshes the
    // controller then but leaves the widgets alone.
    DefinitionsStep([](ScenarioDefinitionsDialog& d) { d.RefreshPanel(); });
  });
}

// Declared ahead for the Edit List callback; its body needs the start point functions that come
// further down.
void OpenStartPoints(ScenarioDefinition* scenario);

void OnScenarioDefinitionsEditList(FL_OBJECT*, long) {
  // A null scenario means there is nothing to edit, and the click has no effect.
  if (ScenarioDefinition* scenario = Definitions().ScenarioToList()) OpenStartPoints(scenario);
}

// ==== Scenarios for Start Point =============================================================

void ShowStartScenarios() {
  // Works as ShowDefinitions does, but one question, CanRun, governs the highlight and both export
  // buttons. Close is left out, so the dialog can be left with no scenario chosen.
  StartScenariosForm* f = gStartScenarios;
  fl_freeze_form(f->form);
  ShowLines(f->scenarios, StartScenarios().Lines());
  ShowSelectedLine(f->scenarios, StartScenarios().Line());
  SetUsable({f->highlight, f->generate_msc, f->generate_xml}, StartScenarios().CanRun());
  fl_unfreeze_form(f->form);
}

// The counterpart of DefinitionsStep for this window. Being a template, it takes each callback's
// lambda directly, and it too asks Shown only after the step, which may have closed the window.
template <class Step>
void StartScenariosStep(Step step) {
  step(StartScenarios());
  if (gStartScenariosWindow.Shown()) ShowStartScenarios();
}

void OnStartScenariosBrowser(FL_OBJECT* browser, long) {
  StartScenariosStep([browser](StartScenariosDialog& d) { d.Select(ChosenLine(browser)); });
}
void OnStartScenariosHighlight(FL_OBJECT*, long) {
  StartScenariosStep([](StartScenariosDialog& d) { d.HighlightPath(); });
}
void OnStartScenariosGenerateMsc(FL_OBJECT*, long) {
  StartScenariosStep([](StartScenariosDialog& d) { d.GenerateMsc(); });
}
void OnStartScenariosGenerateXml(FL_OBJECT*, long) {
  StartScenariosStep([](StartScenariosDialog& d) { d.GenerateXml(); });
}
void OnStartScenariosClose(FL_OBJECT*, long) { StartScenarios().CloseDialog(); }

// ==== Start Points for Scenario =============================================================

void ShowStartPoints(bool scroll_map) {
  // scroll_map concerns the Maps list alone. It is true when the selected map was set by something
  // other than a click in that list, on opening or after a start point was chosen, so that the map
  // comes into view. After other steps the list stays where the user scrolled it.
  ScenarioStartPointsForm* f = gStartPoints;
  const ScenarioStartPointsDialog& d = StartPoints();
  fl_freeze_form(f->form);
  ShowLines(f->start_points, d.StartLines());
  ShowSelectedLine(f->start_points, d.StartLine());
  ShowLines(f->maps, d.MapLines());
  ShowSelectedLine(f->maps, d.MapLine(), scroll_map);
  ShowLines(f->map_start_points, d.MapStartLines());
  ShowSelectedLine(f->map_start_points, d.MapStartLine());
  // Up, Down and Remove all act on the chosen line of the scenario's own start points, so they
  // share one condition; Add depends on the lower lists and has its own.
  SetUsable({f->up, f->down, f->remove}, d.CanMove());
  SetUsable(f->add, d.CanAdd());
  fl_unfreeze_form(f->form);
}

template <class Step>
void StartPointsStep(Step step, bool scroll_map = false) {
  step(StartPoints());
  if (gStartPointsWindow.Shown()) ShowStartPoints(scroll_map);
}

void OnStartPointsList(FL_OBJECT* browser, long) {
  // The map of the start point chosen comes to the top of "Maps".
  StartPoints().SelectStart(ChosenLine(browser));
  ShowStartPoints(true);
}
void OnStartPointsMaps(FL_OBJECT* browser, long) {
  // The redraw fetches MapStartLines again after this, so the list of path starts follows the map
  // chosen here.
  StartPointsStep([browser](ScenarioStartPointsDialog& d) { d.SelectMap(ChosenLine(browser)); });
}
void OnStartPointsMapStarts(FL_OBJECT* browser, long) {
  StartPointsStep(
      [browser](ScenarioStartPointsDialog& d) { d.SelectMapStart(ChosenLine(browser)); });
}
void OnStartPointsUp(FL_OBJECT*, long) {
  // After a move both the lines and the selected line number come from the controller, so the
  // highlight ends up where the controller says and not on the old line number.
  StartPointsStep([](ScenarioStartPointsDialog& d) { d.MoveUp(); });
}
void OnStartPointsDown(FL_OBJECT*, long) {
  StartPointsStep([](ScenarioStartPointsDialog& d) { d.MoveDown(); });
}
void OnStartPointsAdd(FL_OBJECT*, long) {
  StartPointsStep([](ScenarioStartPointsDialog& d) { d.AddPathStart(); });
}
void OnStartPointsRemove(FL_OBJECT*, long) {
  StartPointsStep([](ScenarioStartPointsDialog& d) { d.RemovePathStart(); });
}
// The closer that the controller got in OpenStartPoints is StartPointsClosed, so closing also
// brings the definitions window back.
void OnStartPointsClose(FL_OBJECT*, long) { StartPoints().CloseDialog(); }

// Back to "Scenario Definitions", hidden while its scenario's start points were edited.
void StartPointsClosed() {
  gStartPointsWindow.Close();
  // Relies on the definitions window still counting as shown while fl_hide_form has merely hidden
  // its form. If it was really closed in the meantime, it must not reappear.
  if (!gDefinitionsWindow.Shown()) return;
  // Undoes the direct fl_hide_form in OpenStartPoints, so it calls the toolkit directly too and
  // has to convert the title itself. The converted string is a temporary that lives until this
  // call returns.
  fl_show_form(gDefinitionsWindow.Form(), FL_PLACE_CENTERFREE, FL_TRANSIENT,
               ToolkitText(Definitions().Title()).c_str());
  // The start points may have been edited while the form was hidden, so the panel is refreshed
  // once it is back.
  DefinitionsStep([](ScenarioDefinitionsDialog& d) { d.RefreshPanel(); });
}

void OpenStartPoints(ScenarioDefinition* scenario) {
  if (gStartPoints == nullptr) {
    gStartPoints = create_form_ScenarioStartPoints();
    gStartPointsWindow.Attach(gStartPoints->form, gStartPoints->close);
  }
  // One scenario is edited at a time: while the window is shown, a further request is dropped and
  // the current scenario stays.
  if (gStartPointsWindow.Shown()) return;
  // Set before Open, so the controller has a way to close the window from the moment it is opened.
  StartPoints().SetCloser(StartPointsClosed);
  StartPoints().Open(scenario);
  // Both lists are filled afresh: the same lines may stand for another scenario's start points.
  fl_clear_browser(gStartPoints->start_points);
  fl_clear_browser(gStartPoints->map_start_points);
  ShowStartPoints(true);
  // The new window opens before the definitions form is hidden, so there is no moment with neither
  // on the screen. Only the form is hidden; gDefinitionsWindow is not closed, which
  // StartPointsClosed depends on.
  gStartPointsWindow.Open(StartPoints().Title(), &gDefinitionsWindow);
  fl_hide_form(gDefinitionsWindow.Form());
}

}  // namespace

// ==== The forms =============================================================================

ScenarioDefinitionsForm* create_form_ScenarioDefinitions() {
  // Wider and taller than the first sketch of this form so that every button shows its label whole
  // and every list its names whole at their limit. The group half stands above the scenario half,
  // each list in the fixed font as wide as a name of 64 characters, its description beside it and
  // its buttons in one row under it; the lower half is wide enough for the longer pair buttons and
  // for the two lists of variables' names beside the start points. Each half's frame has room
  // above it for the two lines the scenario frame's label takes while a scenario changes group;
  // that label stands at the frame's right edge, clear of the group frame's own.
  auto* r = new ScenarioDefinitionsForm;
  // The objects of the lower half add this to their y, so one number moves them all: the frame
  // stands at 307 + 91 = 398 and the form is 632 + 91 = 723 high. Remove Dialog is the exception,
  // as its place comes from kScenarioDefinitionsLayout and has to be changed there.
  constexpr int kLower = 91;  // the lower half's place under the two halves
  r->form = fl_bgn_form(FL_NO_BOX, 899, 632 + kLower);
  // The background is added first because later objects are drawn over earlier ones; added last,
  // it would cover the form.
  fl_add_box(FL_UP_BOX, 0, 0, 899, 632 + kLower, "");
  LabelledObject(fl_add_box(FL_FRAME_BOX, 11, 307 + kLower, 875, 278, "Selected Scenario"),
                 FL_ALIGN_TOP_LEFT, nullptr);
  fl_add_box(FL_DOWN_BOX, 22, 313 + kLower, 428, 31, "");
  LabelledObject(
      fl_add_frame(FL_BORDER_FRAME, 665, 314 + kLower, 206, 165, "Scenario  Starting Points"),
      FL_ALIGN_TOP | FL_ALIGN_INSIDE, nullptr);

  // The group half.
  r->group_frame = LabelledObject(fl_add_box(FL_FRAME_BOX, 11, 41, 875, 146, "Scenario Groups"),
                                  FL_ALIGN_TOP_LEFT, nullptr);
  // Ends at x 21 + 605 = 626, 10 pixels short of the description at 636, and at y 146, 7 above the
  // row of buttons. A wider list needs the description moved as well.
  r->groups = AddListBrowser(21, 46, 605, 100, "", FL_COL1);
  MakeFixedList(r->groups);
  r->group_add = AddBoldButton(21, 153, 84, 27, "Add");
  r->group_edit = AddBoldButton(107, 153, 87, 27, "Edit");
  r->group_delete = AddBoldButton(196, 153, 83, 27, "Delete");
  r->add_selected_start = AddBoldButton(281, 153, 199, 27, "Add Selected Path Start");
  r->group_to_msc = AddBoldButton(482, 153, 69, 27, "To MSC");
  r->group_to_xml = AddBoldButton(553, 153, 67, 27, "To XML");
  r->group_description =
      LabelledObject(AddList(FL_NORMAL_BROWSER, 636, 46, 240, 100, "Description of Scenario Group"),
                     FL_ALIGN_BOTTOM_LEFT, nullptr);
  fl_set_browser_fontsize(r->group_description, FL_NORMAL_SIZE);

  // The scenario half.
  r->scenario_frame = LabelledObject(fl_add_box(FL_FRAME_BOX, 11, 228, 875, 146, "Scenarios"),
                                     FL_ALIGN_TOP_RIGHT, nullptr);
  r->scenarios = AddListBrowser(21, 233, 605, 100, "", FL_COL1);
  MakeFixedList(r->scenarios);
  r->scenario_add = AddBoldButton(21, 340, 59, 27, "Add");
  r->scenario_edit = AddBoldButton(82, 340, 60, 27, "Edit");
  r->scenario_delete = AddBoldButton(144, 340, 60, 27, "Delete");
  r->change_group = AddBoldButton(206, 340, 122, 27, "Change Group");
  r->scenario_description =
      LabelledObject(AddList(FL_NORMAL_BROWSER, 636, 233, 240, 100, "Description of Scenario"),
                     FL_ALIGN_BOTTOM_LEFT, nullptr);
  fl_set_browser_fontsize(r->scenario_description, FL_NORMAL_SIZE);

  // The selected scenario.
  fl_bgn_group();
  // This pair of radio buttons gets its callbacks here and not from the table at the end of the
  // function.
  r->initializations = LabelledObject(
      fl_add_round3dbutton(FL_RADIO_BUTTON, 25, 319 + kLower, 198, 21, "Variable Initializations"),
      FL_ALIGN_CENTER, OnScenarioDefinitionsVariableInitializations);
  r->postconditions = LabelledObject(
      fl_add_round3dbutton(FL_RADIO_BUTTON, 226, 319 + kLower, 221, 21, "Scenario Postconditions"),
      FL_ALIGN_CENTER, OnScenarioDefinitionsScenarioPostconditions);
  fl_end_group();
  r->unused_variables =
      AddListBrowser(19, 366 + kLower, 296, 89, " Boolean Variables (unused)", FL_COL1);
  r->pairs = AddListBrowser(324, 366 + kLower, 332, 170, "Variable  Initializations", FL_COL1);
  // The variables' names whole at their limit.
  MakeFixedList(r->unused_variables);
  MakeFixedList(r->pairs);
  r->start_points = AddListBrowser(669, 336 + kLower, 198, 106, "", FL_COL1);
  MakeChoosableList(r->start_points);
  r->view_variables = AddBoldButton(21, 461 + kLower, 192, 25, "View Boolean Variables");
  LabelledObject(fl_add_box(FL_DOWN_BOX, 19, 509 + kLower, 162, 29, "Initial Value"),
                 FL_ALIGN_TOP_LEFT, nullptr);
  // A second radio group, so that pressing True or False does not release the chosen one of
  // Variable Initializations and Scenario Postconditions.
  fl_bgn_group();
  r->value_true =
      LabelledObject(fl_add_round3dbutton(FL_RADIO_BUTTON, 26, 513 + kLower, 75, 23, "True"),
                     FL_ALIGN_CENTER, nullptr);
  r->value_false =
      LabelledObject(fl_add_round3dbutton(FL_RADIO_BUTTON, 107, 513 + kLower, 71, 23, "False"),
                     FL_ALIGN_CENTER, nullptr);
  fl_end_group();
  // True is pressed from the start, so Add has a value even before the user touches the pair. No
  // redraw sets these buttons again, so the last choice also lasts through later openings.
  fl_set_button(r->value_true, 1);
  r->add_pair = AddBoldButton(19, 547 + kLower, 228, 25, "Add Variable Initialization");
  r->delete_pair = AddBoldButton(324, 547 + kLower, 174, 25, "Delete Initialization");
  r->toggle_value = AddBoldButton(505, 547 + kLower, 151, 25, "Toggle Value");
  r->edit_list = AddBoldButton(682, 449 + kLower, 172, 26, "Edit  List");
  r->scenario_to_msc = AddBoldButton(667, 486 + kLower, 84, 25, "To MSC");
  r->scenario_to_xml = AddBoldButton(785, 486 + kLower, 79, 24, "To XML");
  r->highlight = AddBoldButton(666, 516 + kLower, 201, 25, "Highlight Path");
  r->duplicate = AddBoldButton(666, 546 + kLower, 201, 25, "Duplicate Scenario");
  const FormPlace& remove_dialog = kScenarioDefinitionsLayout.remove_dialog;
  r->remove_dialog = AddBoldButton(remove_dialog.x, remove_dialog.y, remove_dialog.w,
                                   remove_dialog.h, "Remove Dialog");

  // Lists whose clicks need no action get IgnoreObjectEvent, because the toolkit hands events of
  // objects without a callback back to the program's event loop. The value buttons are not listed;
  // their state is read when Add is pressed.
  SetCallbacks({
      {r->groups, OnScenarioDefinitionsGroupBrowser},
      {r->group_add, OnScenarioDefinitionsGroupAdd},
      {r->group_edit, OnScenarioDefinitionsGroupEdit},
      {r->group_delete, OnScenarioDefinitionsGroupDelete},
      {r->add_selected_start, OnScenarioDefinitionsAddSelectedPathStart},
      {r->group_to_msc, OnScenarioDefinitionsGroupToMSC},
      {r->group_to_xml, OnScenarioDefinitionsGroupToXML},
      {r->group_description, IgnoreObjectEvent},
      {r->scenarios, OnScenarioDefinitionsScenarioBrowser},
      {r->scenario_add, OnScenarioDefinitionsScenarioAdd},
      {r->scenario_edit, OnScenarioDefinitionsScenarioEdit},
      {r->scenario_delete, OnScenarioDefinitionsScenarioDelete},
      {r->change_group, OnScenarioDefinitionsChangeGroup},
      {r->scenario_description, IgnoreObjectEvent},
      {r->unused_variables, IgnoreObjectEvent},
      {r->pairs, OnScenarioDefinitionsVariableBrowser},
      {r->start_points, OnScenarioDefinitionsListSelect},
      {r->view_variables, OnScenarioDefinitionsViewBooleanVariables},
      {r->add_pair, OnScenarioDefinitionsAddVariableInitialization},
      {r->delete_pair, OnScenarioDefinitionsDeleteInitialization},
      {r->toggle_value, OnScenarioDefinitionsToggleValue},
      {r->edit_list, OnScenarioDefinitionsEditList},
      {r->scenario_to_msc, OnScenarioDefinitionsScenarioToMSC},
      {r->scenario_to_xml, OnScenarioDefinitionsScenarioToXML},
      {r->highlight, OnScenarioDefinitionsHighlightPath},
      {r->duplicate, OnScenarioDefinitionsDuplicateScenario},
      {r->remove_dialog, OnScenarioDefinitionsRemoveDialog},
  });
  fl_end_form();
  return r;
}

StartScenariosForm* create_form_StartScenarios() {
  auto* r = new StartScenariosForm;
  // As wide as Scenario Definitions. A line of a scenario's and a group's names at their limit is
  // wider than any dialog the screen holds: the list, in the fixed font, shows the scenario's name
  // whole and scrolls across to the group's.
  r->form = fl_bgn_form(FL_NO_BOX, 899, 216);
  fl_add_box(FL_UP_BOX, 0, 0, 899, 216, "");
  // 875 pixels wide at x 12, which leaves 12 on the right of the 899 wide form as well. It ends at
  // y 173, 8 above the buttons.
  r->scenarios = AddListBrowser(12, 28, 875, 145, "Scenario ( Group )", FL_COL1);
  MakeFixedList(r->scenarios);
  LetListScrollAcross(r->scenarios);
  r->highlight = AddBoldButton(10, 181, 119, 27, "Highlight Path");
  r->generate_msc = AddBoldButton(136, 181, 122, 27, "Generate MSC");
  r->generate_xml = AddBoldButton(269, 181, 120, 27, "Generate XML");
  r->close = AddBoldButton(810, 182, 77, 26, "Close");
  SetCallbacks({{r->scenarios, OnStartScenariosBrowser},
                {r->highlight, OnStartScenariosHighlight},
                {r->generate_msc, OnStartScenariosGenerateMsc},
                {r->generate_xml, OnStartScenariosGenerateXml},
                {r->close, OnStartScenariosClose}});
  fl_end_form();
  return r;
}

ScenarioStartPointsForm* create_form_ScenarioStartPoints() {
  auto* r = new ScenarioStartPointsForm;
  // The column of buttons as wide as "Remove Path Start" needs.
  r->form = fl_bgn_form(FL_NO_BOX, 570, 394);
  fl_add_box(FL_UP_BOX, 0, 0, 570, 394, "");
  // Frames the two lower lists, which offer the path starts to add: they end at x 263 + 241 = 504
  // and y 224 + 139 = 363, inside the frame's 511 and 374. The list above the frame holds the
  // scenario's own start points.
  fl_add_box(FL_FRAME_BOX, 6, 201, 505, 173, "");
  r->start_points =
      AddListBrowser(12, 28, 370, 165, "Scenario Starting Points       Path Start  (Map)", FL_COL1);
  MakeChoosableList(r->start_points);
  r->maps = AddListBrowser(12, 224, 241, 139, "Maps", FL_COL1);
  MakeChoosableList(r->maps);
  r->map_start_points = AddListBrowser(263, 224, 241, 139, "Path Start Points", FL_COL1);
  MakeChoosableList(r->map_start_points);
  // The digit in an arrow label is a direction on the numeric keypad, so 8 draws an arrow pointing
  // up and 2 one pointing down.
  r->up = AddBoldButton(390, 27, 157, 29, "@8->");
  r->down = AddBoldButton(390, 61, 157, 29, "@2->");
  r->add = AddBoldButton(390, 95, 157, 29, "Add Path Start");
  r->remove = AddBoldButton(390, 132, 157, 29, "Remove Path Start");
  r->close = AddBoldButton(390, 165, 157, 29, "Close");
  SetCallbacks({{r->start_points, OnStartPointsList},
                {r->maps, OnStartPointsMaps},
                {r->map_start_points, OnStartPointsMapStarts},
                {r->up, OnStartPointsUp},
                {r->down, OnStartPointsDown},
                {r->add, OnStartPointsAdd},
                {r->remove, OnStartPointsRemove},
                {r->close, OnStartPointsClose}});
  fl_end_form();
  return r;
}

// ==== The openers ===========================================================================

void ViewScenarioDefinitions() {
  // The form is built on the first call and kept. Later calls reuse the same widgets, so they
  // still hold the last session's lines until these are cleared below.
  if (gDefinitions == nullptr) {
    gDefinitions = create_form_ScenarioDefinitions();
    gDefinitionsWindow.Attach(gDefinitions->form, gDefinitions->remove_dialog);
  }
  // A window already open is left as it is, with its selection, and the controller is not opened a
  // second time.
  if (gDefinitionsWindow.Shown()) return;
  // The lambda captures nothing and reaches the window through the global, so the controller can
  // keep it after this function returns.
  Definitions().SetCloser([] { gDefinitionsWindow.Close(); });
  Definitions().Open(nullptr);
  // The lists are filled afresh: the same names may stand for another design's groups.
  for (FL_OBJECT* browser : {gDefinitions->groups, gDefinitions->scenarios, gDefinitions->pairs,
                             gDefinitions->unused_variables, gDefinitions->start_points})
    fl_clear_browser(browser);
  // Called directly because the window is not shown yet, and DefinitionsStep would leave the
  // redraw out. The form is thus complete when it appears.
  ShowDefinitions();
  gDefinitionsWindow.Open(Definitions().Title());
}

void ListStartScenarios(Start* start) {
  // Without a start point there is nothing to list, so not even the form is built.
  if (start == nullptr) return;
  if (gStartScenarios == nullptr) {
    gStartScenarios = create_form_StartScenarios();
    gStartScenariosWindow.Attach(gStartScenarios->form, gStartScenarios->close);
  }
  // While the window is shown, a request for another start point is ignored and the list keeps the
  // first one's scenarios.
  if (gStartScenariosWindow.Shown()) return;
  StartScenarios().SetCloser([] { gStartScenariosWindow.Close(); });
  StartScenarios().Open(start);
  // Another start point may have the very same lines, and the old selection must not carry over to
  // it.
  fl_clear_browser(gStartScenarios->scenarios);
  ShowStartScenarios();
  // The title is asked for only after Open, once the controller knows the start point.
  gStartScenariosWindow.Open(StartScenarios().Title());
}
