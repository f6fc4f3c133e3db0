/*
 * Holds the state and actions behind three scenario dialogs, apart from the widgets: scenario
 * groups with their scenarios, the scenarios of one start point, and the start points of one
 * scenario. Text lines for the view are kept next to 1-based selected line numbers, and a chosen
 * line is turned back into an object through a design list or a parallel pointer vector. Edits
 * change the design objects directly, bring the affected lines up to date and call
 * MarkDesignModified. Open comes first, since it sets the pointers and lists that the other
 * methods read. A design reset puts the shared dialog objects back to fresh state.
 */
#include "controllers/scenario_dialogs.h"

#include "collections/text_encoding.h"
#include "controllers/browser_lines.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/editor_reset.h"
#include "design/map.h"
#include "logic/boolean_variable.h"
#include "output/report_text.h"
#include "paths/hypergraph.h"
#include "paths/start.h"
#include "scenarios/msc_engine.h"
#include "scenarios/scenario_definition.h"
#include "scenarios/scenario_xml.h"
#include "seam/main_window.h"
#include "seam/prompts.h"
#include "seam/toolkit.h"

namespace {

// Assigns fresh values into the existing dialog objects instead of making new ones, so references
// already taken from the accessors stay valid. The raw pointers to starts, groups, scenarios and
// maps kept in the dialogs go with the old state, so none of them outlives a reset of the design.
void ForgetDialogState() {
  TheScenarioDefinitionsDialog() = ScenarioDefinitionsDialog();
  TheStartScenariosDialog() = StartScenariosDialog();
  TheScenarioStartPointsDialog() = ScenarioStartPointsDialog();
}

// Nothing reads the constant; its initializer is there to register the reset step during static
// initialization, hence maybe_unused.
[[maybe_unused]] const bool kResetAdded =
    AddResetStep(ResetScope::kDesignAndEditor, ForgetDialogState);

// Building a std::string from a null pointer is undefined, so names and descriptions that may be
// null pass through here and become empty text.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

// "start point (map)", as both scenario dialogs list a start point.
std::string StartPointLine(Start* start) {
  // A start without a map still gets a line, with empty parentheses: "S1 ()" instead of "S1
  // (Main)".
  Map* map = start->GetMap();
  return BrowserLine(
      "", Text(start->HyperedgeName()) + " (" + (map != nullptr ? Text(map->GetName()) : "") + ")");
}

// The item at line n (from 1) of a list, or null.
template <class T>
T* AtLine(Cltn<T*>* list, int line) {
  return list != nullptr && line >= 1 && line <= list->Size() ? list->Get(line) : nullptr;
}

}  // namespace

ScenarioDefinitionsDialog& TheScenarioDefinitionsDialog() {
  static ScenarioDefinitionsDialog dialog;
  return dialog;
}

StartScenariosDialog& TheStartScenariosDialog() {
  static StartScenariosDialog dialog;
  return dialog;
}

ScenarioStartPointsDialog& TheScenarioStartPointsDialog() {
  static ScenarioStartPointsDialog dialog;
  return dialog;
}

// ==== Scenario Definitions ==================================================================

void ScenarioDefinitionsDialog::Open(Start* start) {
  // The mode flag has to be cleared before RefreshGroups, because ListScenarios, reached through
  // it, would otherwise fill the scenario list with group names.
  start_ = start;
  changing_group_ = false;
  RefreshGroups();
  MarkOpen();
}

std::string ScenarioDefinitionsDialog::Title() const {
  return start_ != nullptr ? "Scenario Definitions : Path Start Selected" : "Scenario Definitions";
}

std::string ScenarioDefinitionsDialog::GroupDescription() const {
  return group_ != nullptr ? Text(group_->Description()) : "";
}

// While a new group is being picked, scenario_ still points to the scenario to move, but the list
// shows groups, so its description is held back.
std::string ScenarioDefinitionsDialog::ScenarioDescription() const {
  return scenario_ != nullptr && !changing_group_ ? Text(scenario_->Description()) : "";
}

std::string ScenarioDefinitionsDialog::GroupFrameLabel() const {
  return changing_group_ ? "Current Group of Selected Scenario(s)" : "Scenario Groups";
}

std::string ScenarioDefinitionsDialog::ScenarioFrameLabel() const {
  return changing_group_ ? "Select New Group for Selected Scenario(s)\n"
                           "Press \"Change Group\" button again to cancel operation."
                         : "Scenarios";
}

std::string ScenarioDefinitionsDialog::PairsLabel() const {
  return postconditions_ ? "Scenario Postconditions" : "Variable Initializations";
}

std::string ScenarioDefinitionsDialog::AddPairLabel() const {
  return postconditions_ ? "Add Scenario Postcondition" : "Add Variable Initialization";
}

std::string ScenarioDefinitionsDialog::DeletePairLabel() const {
  return postconditions_ ? "Delete Postcondition" : "Delete Initialization";
}

bool ScenarioDefinitionsDialog::CanRunGroup() const {
  return group_ != nullptr && group_->ScenarioCount() > 0 && !changing_group_;
}

// Only an empty group may go: with one scenario left in it the answer is false, and DeleteGroup
// then does nothing.
bool ScenarioDefinitionsDialog::CanDeleteGroup() const {
  return group_ != nullptr && group_->ScenarioCount() == 0;
}

// Null while a new group is being picked, although scenario_ itself stays set for the move.
ScenarioDefinition* ScenarioDefinitionsDialog::ScenarioToList() const {
  return changing_group_ ? nullptr : scenario_;
}

// Rebuilds from the top down: groups, then scenarios, then the panel. The group selection is
// dropped, so after AddGroup or DeleteGroup no group is chosen. For DeleteGroup this also clears
// the pointer to the group just removed.
void ScenarioDefinitionsDialog::RefreshGroups() {
  group_lines_.clear();
  Cltn<ScenarioGroup*>* groups = ScenarioList::Groups();
  for (int i = 1; i <= groups->Size(); ++i)
    group_lines_.push_back(BrowserLine("", groups->Get(i)->GetName()));
  group_ = nullptr;
  group_line_ = 0;
  RefreshScenarios();
}

// Drops the scenario choice and turns the panel back to variable initializations before refilling
// both. group_ is kept, so the list shows the same group's scenarios again.
void ScenarioDefinitionsDialog::RefreshScenarios() {
  scenario_ = nullptr;
  scenario_line_ = 0;
  postconditions_ = false;
  ListScenarios();
  RefreshPanel();
}

// Fills one list with two kinds of content: all groups while a scenario is being moved, otherwise
// the scenarios of the chosen group. SelectScenario reads a line number by the same flag, so the
// two must agree on what a line means.
void ScenarioDefinitionsDialog::ListScenarios() {
  scenario_lines_.clear();
  if (changing_group_) {
    Cltn<ScenarioGroup*>* groups = ScenarioList::Groups();
    for (int i = 1; i <= groups->Size(); ++i) {
      ScenarioGroup* group = groups->Get(i);
      // The "@N" prefix sets off the scenario's present group, which SelectScenario refuses as a
      // target.
      scenario_lines_.push_back(BrowserLine(group == group_ ? "@N" : "", group->GetName()));
    }
    return;
  }
  if (group_ == nullptr) return;
  Cltn<ScenarioDefinition*>* scenarios = group_->Scenarios();
  for (int i = 1; i <= scenarios->Size(); ++i)
    scenario_lines_.push_back(BrowserLine("", scenarios->Get(i)->GetName()));
}

// Picks the list that the panel shows and edits. Adding, deleting and toggling all go through it,
// so they act on initializations or postconditions according to postconditions_. Null without a
// scenario.
Cltn<VariableValue*>* ScenarioDefinitionsDialog::CurrentPairs() const {
  if (scenario_ == nullptr) return nullptr;
  return postconditions_ ? scenario_->Postconditions() : scenario_->VariableInits();
}

// A value of 1 reads "T" and anything else "F", so a pair of variable Ready and value 0 gives
// "Ready = F". A pair without a variable keeps an empty name.
std::string ScenarioDefinitionsDialog::PairLine(VariableValue* pair) const {
  const char* name = pair->Variable() != nullptr ? pair->Variable()->Name() : "";
  return BrowserLine("", std::string(name) + " = " + (pair->Value() == 1 ? "T" : "F"));
}

// Fills the panel from the scenario and clears the pair and start point selections, since their
// line numbers may no longer fit. The lists are emptied before the null test, so losing the
// scenario leaves an empty panel.
void ScenarioDefinitionsDialog::RefreshPanel() {
  pair_lines_.clear();
  unused_lines_.clear();
  unused_.clear();
  start_lines_.clear();
  pair_line_ = 0;
  start_line_ = 0;
  if (scenario_ == nullptr) return;
  // The marks live on the shared variables, not in this dialog. A mark left from an earlier fill
  // would keep a variable out of the unused list although this scenario doesn't use it.
  BooleanVariable::ClearListedMarks();
  Cltn<VariableValue*>* pairs = CurrentPairs();
  for (int i = 1; i <= pairs->Size(); ++i) {
    VariableValue* pair = pairs->Get(i);
    pair_lines_.push_back(PairLine(pair));
    if (pair->Variable() != nullptr) pair->Variable()->SetListed();
  }
  for (int i = 1; i <= gBooleanVariables.Size(); ++i) {
    BooleanVariable* variable = gBooleanVariables.Get(i);
    if (variable->IsListed()) continue;
    unused_.push_back(variable);
    unused_lines_.push_back(BrowserLine("", variable->Name()));
  }
  Cltn<Start*>* starts = scenario_->StartPoints();
  for (int i = 1; i <= starts->Size(); ++i) start_lines_.push_back(StartPointLine(starts->Get(i)));
}

// Asks for a name and description until they are acceptable or the user cancels. False means
// cancelled, with the output strings untouched; callers then leave the design as it is.
bool ScenarioDefinitionsDialog::PromptName(bool group, bool adding, const std::string& name,
                                           const std::string& description, std::string* new_name,
                                           std::string* new_description) {
  const std::string title =
      group ? (adding ? "Add New Scenario Group" : "Edit Selected Scenario Group")
            : (adding ? "Add New Scenario" : "Edit Selected Scenario");
  const std::string kind = group ? "Scenario Group" : "Scenario";
  std::string shown_name = name;
  std::string shown_description = description;
  for (;;) {
    std::string answer;
    std::string answer_description;
    if (!PromptTwoFields(title, group ? "Group Name" : "Scenario Name",
                         group ? "Group Description" : "Scenario Description", shown_name,
                         shown_description, answer, answer_description,
                         ScenarioGroup::kMaxNameLength))
      return false;
    // The next round starts from what was just typed, so a rejected name can be corrected without
    // entering the description again.
    shown_name = answer;
    shown_description = answer_description;
    if (!HasText(answer)) {
      ShowAlert("Error: Empty " + kind + " Name Detected",
                "The entered name \"" + answer + "\" is disallowed. ",
                "Please enter a nonempty and unique name.", "");
      continue;
    }
    // Names are kept to 64 characters: two names alike in those are the same name.
    const std::string kept = CutToCharacters(answer, ScenarioGroup::kMaxNameLength);
    // When editing, the item's own name is already in the list and would count as a duplicate.
    // Keeping "Login" as "Login" is therefore let through, while a new item called "Login" is
    // refused.
    const bool unchanged = !adding && kept == name;
    // Group names are compared across all groups, scenario names only within the chosen group, so
    // two groups may each have a scenario of the same name.
    const bool taken = group ? ScenarioList::HasGroup(kept.c_str())
                             : group_ != nullptr && group_->HasScenario(kept.c_str());
    if (!unchanged && taken) {
      ShowAlert("Error: Duplicate " + kind + " Name Detected",
                "The entered name \"" + answer + "\" already exists. ",
                "Please enter a unique name.", "");
      continue;
    }
    *new_name = answer;
    *new_description = answer_description;
    return true;
  }
}

// ---- Groups

void ScenarioDefinitionsDialog::SelectGroup(int line) {
  // A click on the line already chosen returns early; going on would run RefreshScenarios and lose
  // the scenario selection.
  if (changing_group_ || line == 0 || line == group_line_) return;
  ScenarioGroup* group = AtLine(ScenarioList::Groups(), line);
  if (group == nullptr) return;
  group_ = group;
  group_line_ = line;
  RefreshScenarios();
}

void ScenarioDefinitionsDialog::AddGroup() {
  if (changing_group_) return;
  std::string name;
  std::string description;
  if (!PromptName(true, true, "", "", &name, &description)) return;
  ScenarioList::AddGroup(name.c_str(), description.c_str());
  RefreshGroups();
  MarkDesignModified();
}

void ScenarioDefinitionsDialog::EditGroup() {
  if (changing_group_ || group_ == nullptr) return;
  std::string name;
  std::string description;
  if (!PromptName(true, false, group_->GetName(), Text(group_->Description()), &name, &description))
    return;
  group_->SetName(name.c_str());
  group_->SetDescription(description.c_str());
  // Replaces the one line instead of calling RefreshGroups, which would drop the selection. group_
  // and group_line_ are set and cleared together, so the index is in range whenever group_ is not
  // null.
  group_lines_[static_cast<std::size_t>(group_line_ - 1)] = BrowserLine("", group_->GetName());
  MarkDesignModified();
}

void ScenarioDefinitionsDialog::DeleteGroup() {
  if (changing_group_ || !CanDeleteGroup()) return;
  ScenarioList::RemoveGroup(group_);
  RefreshGroups();
  MarkDesignModified();
}

void ScenarioDefinitionsDialog::GroupToMsc() {
  if (!changing_group_ && group_ != nullptr) group_->GenerateMSCs();
}

void ScenarioDefinitionsDialog::GroupToXml() {
  if (!changing_group_ && group_ != nullptr) group_->GenerateScenarioXML();
}

// The start point comes from the chosen line of the scenario's start point list, not from the
// start_ given to Open. It is then handed to the whole group, not just to the scenario it was
// picked from.
void ScenarioDefinitionsDialog::AddSelectedPathStart() {
  if (changing_group_ || !CanAddSelectedPathStart() || scenario_ == nullptr) return;
  Start* start = AtLine(scenario_->StartPoints(), start_line_);
  if (start == nullptr) return;
  group_->AddStartPointToAll(start);
  MarkDesignModified();
}

// ---- Scenarios

void ScenarioDefinitionsDialog::SelectScenario(int line) {
  // In this mode the list holds groups, so the line is looked up among them. The scenario's own
  // group is no target, and clicking it leaves the mode on.
  if (changing_group_) {
    ScenarioGroup* target = AtLine(ScenarioList::Groups(), line);
    if (target == nullptr || target == group_ || scenario_ == nullptr) return;
    // group_ is set whenever scenario_ is: a scenario can be chosen only inside a group, and
    // changing or clearing the group clears the scenario too.
    group_->MoveScenarioTo(scenario_, target);
    MarkDesignModified();
    ChangeGroup();  // the mode ends as when the button is pressed again
    return;
  }
  if (line == 0 || line == scenario_line_ || group_ == nullptr) return;
  ScenarioDefinition* scenario = AtLine(group_->Scenarios(), line);
  if (scenario == nullptr) return;
  scenario_ = scenario;
  scenario_line_ = line;
  RefreshPanel();
}

void ScenarioDefinitionsDialog::AddScenario() {
  if (changing_group_ || group_ == nullptr) return;
  std::string name;
  std::string description;
  if (!PromptName(false, true, "", "", &name, &description)) return;
  group_->AddScenario(name.c_str(), description.c_str());
  RefreshScenarios();
  MarkDesignModified();
}

void ScenarioDefinitionsDialog::EditScenario() {
  if (changing_group_ || scenario_ == nullptr) return;
  std::string name;
  std::string description;
  if (!PromptName(false, false, scenario_->GetName(), Text(scenario_->Description()), &name,
                  &description))
    return;
  scenario_->SetName(name.c_str());
  scenario_->SetDescription(description.c_str());
  // Only this line changes, so the scenario stays selected and its panel stays filled.
  scenario_lines_[static_cast<std::size_t>(scenario_line_ - 1)] =
      BrowserLine("", scenario_->GetName());
  MarkDesignModified();
}

void ScenarioDefinitionsDialog::DeleteScenario() {
  if (changing_group_ || scenario_ == nullptr) return;
  group_->RemoveScenario(scenario_);
  scenario_ = nullptr;
  RefreshScenarios();
  MarkDesignModified();
}

// Works as a toggle. Leaving the mode goes through RefreshScenarios, which brings the scenario
// lines back with nothing selected, whether or not a move took place.
void ScenarioDefinitionsDialog::ChangeGroup() {
  if (changing_group_) {
    changing_group_ = false;
    RefreshScenarios();
    return;
  }
  if (scenario_ == nullptr) return;
  changing_group_ = true;
  // Only the lines are refilled here. RefreshScenarios would clear scenario_, which SelectScenario
  // needs as the scenario to move.
  ListScenarios();
}

void ScenarioDefinitionsDialog::DuplicateScenario() {
  if (changing_group_ || scenario_ == nullptr) return;
  std::string name;
  std::string description;
  if (!PromptName(false, true, "", "", &name, &description)) return;
  // The copy has to be made before RefreshScenarios, which sets scenario_, the source, to null.
  // The new scenario goes into the same group, so its name must differ from the original's.
  group_->AddScenario(name.c_str(), description.c_str())->CopyFrom(scenario_);
  RefreshScenarios();
  MarkDesignModified();
}

// Shared checks for the MSC and XML actions: a scenario must be chosen, and without a start point
// the user gets an alert and `run` is not called.
template <class Run>
void ScenarioDefinitionsDialog::RunScenario(Run run) {
  if (changing_group_ || scenario_ == nullptr) return;
  if (!scenario_->HasStartPoints()) {
    ShowAlert("Error: Starting Point for Scenario Not Defined",
              "The selected scenario does not have a start point specified.",
              "Please specify a starting point.", "");
    return;
  }
  run(scenario_);
}

void ScenarioDefinitionsDialog::ScenarioToMsc() {
  RunScenario(
      [](ScenarioDefinition* scenario) { MscEngine::Instance()->GenerateScenario(scenario); });
}

void ScenarioDefinitionsDialog::ScenarioToXml() {
  RunScenario([](ScenarioDefinition* scenario) {
    ScenarioXmlGenerator::Instance()->GenerateScenario(scenario);
  });
}

// Unlike RunScenario, a scenario without start points is passed over silently, with no alert.
void ScenarioDefinitionsDialog::HighlightPath() {
  if (changing_group_ || scenario_ == nullptr || !scenario_->HasStartPoints()) return;
  ScenarioList::HighlightScenario(scenario_);
}

// ---- The panel

void ScenarioDefinitionsDialog::ShowInitializations() {
  // Asking for the view already shown must not refresh the panel, as that would clear the chosen
  // pair and start point.
  if (!postconditions_) return;
  postconditions_ = false;
  RefreshPanel();
}

void ScenarioDefinitionsDialog::ShowPostconditions() {
  if (postconditions_) return;
  postconditions_ = true;
  RefreshPanel();
}

void ScenarioDefinitionsDialog::SelectPair(int line) {
  if (changing_group_ || line < 1 || line > static_cast<int>(pair_lines_.size())) return;
  pair_line_ = line;
}

void ScenarioDefinitionsDialog::AddPair(int variable_line, bool value) {
  if (changing_group_ || scenario_ == nullptr) return;
  if (variable_line < 1 || variable_line > static_cast<int>(unused_.size())) return;
  BooleanVariable* variable = unused_[static_cast<std::size_t>(variable_line - 1)];
  if (gBooleanVariables.IndexOf(variable) < 0) return;  // gone since the list was made
  // CurrentPairs can't be null here because scenario_ was tested above. The refresh that follows
  // moves the variable from the unused lines to the pair lines.
  CurrentPairs()->Add(VariableValue::Acquire(variable, value ? 1 : 0));
  RefreshPanel();
  MarkDesignModified();
}

void ScenarioDefinitionsDialog::DeletePair() {
  if (changing_group_ || !CanEditPair()) return;
  Cltn<VariableValue*>* pairs = CurrentPairs();
  VariableValue* pair = AtLine(pairs, pair_line_);
  if (pair == nullptr) return;
  // The pair leaves the list before it is deleted, so the list never holds a dangling pointer.
  // RefreshPanel then offers its variable among the unused ones again.
  pairs->RemoveAt(pair_line_);
  delete pair;  // gives back its reference on the variable
  RefreshPanel();
  MarkDesignModified();
}

// Without a scenario CurrentPairs is null and with no chosen pair the line is 0; AtLine answers
// null to both. Just the one line is rewritten, so the pair stays selected and can be toggled
// again.
void ScenarioDefinitionsDialog::ToggleValue() {
  VariableValue* pair = AtLine(CurrentPairs(), pair_line_);
  if (pair == nullptr) return;
  pair->SetValue(pair->Value() == 1 ? 0 : 1);
  pair_lines_[static_cast<std::size_t>(pair_line_ - 1)] = PairLine(pair);
  MarkDesignModified();
}

void ScenarioDefinitionsDialog::SelectStartPoint(int line) {
  if (line < 1 || line > static_cast<int>(start_lines_.size())) return;
  start_line_ = line;
}

// The dialog can't be closed while a new group is being picked; ChangeGroup has to end that mode
// first.
void ScenarioDefinitionsDialog::RemoveDialog() {
  if (!changing_group_) Close();
}

// ==== Scenarios for Start Point =============================================================

void StartScenariosDialog::Open(Start* start) {
  // Takes a snapshot of the start's scenarios. scenarios_ and lines_ are filled in step, so line n
  // belongs to scenarios_[n - 1]. A null start gives an empty list, and the dialog still opens.
  start_ = start;
  scenarios_.clear();
  lines_.clear();
  line_ = 0;
  Cltn<ScenarioDefinition*>* scenarios = start != nullptr ? start->ScenarioDefinitions() : nullptr;
  for (int i = 1; scenarios != nullptr && i <= scenarios->Size(); ++i) {
    ScenarioDefinition* scenario = scenarios->Get(i);
    ScenarioGroup* group = scenario->GetGroup();
    scenarios_.push_back(scenario);
    lines_.push_back(BrowserLine("", std::string(scenario->GetName()) + " (" +
                                         (group != nullptr ? group->GetName() : "") + ")"));
  }
  MarkOpen();
}

std::string StartScenariosDialog::Title() const {
  return "Scenarios for Start Point \"" + Text(start_ != nullptr ? start_->HyperedgeName() : "") +
         "\"";
}

// line_ is either 0 or a line that Select found within lines_, which is as long as scenarios_, so
// the index needs no further check. Null means nothing is chosen, and the actions below then do
// nothing.
ScenarioDefinition* StartScenariosDialog::Chosen() const {
  return line_ > 0 ? scenarios_[static_cast<std::size_t>(line_ - 1)] : nullptr;
}

// A line outside the list leaves the earlier choice in place instead of clearing it.
void StartScenariosDialog::Select(int line) {
  if (line >= 1 && line <= static_cast<int>(lines_.size())) line_ = line;
}

void StartScenariosDialog::HighlightPath() {
  if (ScenarioDefinition* scenario = Chosen()) ScenarioList::HighlightScenario(scenario);
}

void StartScenariosDialog::GenerateMsc() {
  if (ScenarioDefinition* scenario = Chosen()) MscEngine::Instance()->GenerateScenario(scenario);
}

void StartScenariosDialog::GenerateXml() {
  if (ScenarioDefinition* scenario = Chosen())
    ScenarioXmlGenerator::Instance()->GenerateScenario(scenario);
}

// ==== Start Points for Scenario =============================================================

void ScenarioStartPointsDialog::Open(ScenarioDefinition* scenario) {
  scenario_ = scenario;
  // Without a scenario there are no start points to read, so the dialog isn't marked open.
  if (scenario == nullptr) return;
  RefreshStarts(true);
  RedrawCanvas();
  maps_.clear();
  map_lines_.clear();
  map_line_ = 0;
  map_ = gDisplayManager != nullptr ? gDisplayManager->CurrentMap() : nullptr;
  Cltn<Map*>* maps = gDisplayManager != nullptr ? gDisplayManager->GetMaps() : nullptr;
  for (int i = 1; maps != nullptr && i <= maps->Size(); ++i) {
    Map* map = maps->Get(i);
    maps_.push_back(map);
    map_lines_.push_back(
        BrowserLine("", Text(map->GetName()) + (map->IsRootMap() ? " (Root)" : " (Plugin)")));
    // Preselects the map currently displayed. If it isn't among the listed maps, the line stays 0.
    if (map == map_) map_line_ = i;
  }
  // Needs both scenario_ and map_ in place: it lists the map's starts that the scenario doesn't
  // use yet.
  FillMapStarts();
  MarkOpen();
}

std::string ScenarioStartPointsDialog::Title() const {
  return "Start Points for Scenario \"" + Text(scenario_ != nullptr ? scenario_->GetName() : "") +
         "\"";
}

// Rebuilds the scenario's start lines and marks those starts on the canvas. With `grey` the
// selection is dropped; without it the line is kept, unless the list has become shorter than that.
// Callers that change which starts are marked redraw the canvas afterwards.
void ScenarioStartPointsDialog::RefreshStarts(bool grey) {
  start_lines_.clear();
  Cltn<Start*>* starts = scenario_->StartPoints();
  for (int i = 1; i <= starts->Size(); ++i) {
    Start* start = starts->Get(i);
    start_lines_.push_back(StartPointLine(start));
    start->Highlight();  // drawn marked while the dialog is open
  }
  if (grey || start_line_ > static_cast<int>(start_lines_.size())) start_line_ = 0;
}

// Offers the starts of the chosen map that the scenario lacks, and clears the earlier choice among
// them. Without a map or graph the list is empty.
void ScenarioStartPointsDialog::FillMapStarts() {
  map_starts_.clear();
  map_start_lines_.clear();
  map_start_line_ = 0;
  Hypergraph* graph = map_ != nullptr ? map_->GetHypergraph() : nullptr;
  Cltn<Hyperedge*>* edges = graph != nullptr ? graph->Edges() : nullptr;
  Cltn<Start*>* used = scenario_->StartPoints();
  // GetAtDirect counts from 0, unlike the lists read with Get, which count from 1.
  for (int i = 0; edges != nullptr && i < edges->Size(); ++i) {
    Hyperedge* edge = edges->GetAtDirect(i);
    // This test is what makes the cast to Start below valid, since the graph holds edges of other
    // types too.
    if (edge->EdgeType() != kEdgeStart) continue;
    auto* start = static_cast<Start*>(edge);
    if (used->IndexOf(start) >= 0) continue;
    map_starts_.push_back(start);
    map_start_lines_.push_back(BrowserLine("", Text(start->HyperedgeName())));
  }
}

void ScenarioStartPointsDialog::ShowMap(Map* map) {
  if (gDisplayManager != nullptr && map != nullptr) gDisplayManager->DisplayMapOnly(map);
}

// Choosing a start also switches the map list and the canvas to the map that start lies on.
// Choosing the same line again does nothing, so a map picked in the meantime stays shown.
void ScenarioStartPointsDialog::SelectStart(int line) {
  if (line == 0 || line == start_line_) return;
  Start* start = AtLine(scenario_->StartPoints(), line);
  if (start == nullptr) return;
  start_line_ = line;
  map_ = start->GetMap();
  for (std::size_t i = 0; i < maps_.size(); ++i) {
    if (maps_[i] == map_) map_line_ = static_cast<int>(i) + 1;
  }
  FillMapStarts();
  ShowMap(map_);
}

void ScenarioStartPointsDialog::SelectMap(int line) {
  if (line < 1 || line > static_cast<int>(maps_.size()) || line == map_line_) return;
  map_line_ = line;
  map_ = maps_[static_cast<std::size_t>(line - 1)];
  FillMapStarts();
  ShowMap(map_);
}

// The choice is only a line number into map_starts_; AddPathStart turns it into a start, and
// FillMapStarts resets it.
void ScenarioStartPointsDialog::SelectMapStart(int line) {
  if (line >= 1 && line <= static_cast<int>(map_starts_.size())) map_start_line_ = line;
}

void ScenarioStartPointsDialog::AddPathStart() {
  if (!CanAdd()) return;
  scenario_->AddStartPoint(map_starts_[static_cast<std::size_t>(map_start_line_ - 1)]);
  // RefreshStarts marks the added start, and FillMapStarts takes it off the list of starts on
  // offer. Both read the scenario's list, so they must follow AddStartPoint.
  RefreshStarts(true);
  FillMapStarts();
  MarkDesignModified();
  RedrawCanvas();
}

void ScenarioStartPointsDialog::RemovePathStart() {
  Start* start = AtLine(scenario_->StartPoints(), start_line_);
  if (start == nullptr) return;
  scenario_->RemoveStartPoint(start);
  RefreshStarts(true);
  // The list of starts on offer changes only if the removed one lies on the chosen map; for
  // another map it stays as it is, with its selection.
  if (start->GetMap() == map_) FillMapStarts();
  MarkDesignModified();
  // RefreshStarts marks only the starts still in the scenario and doesn't unmark others, so the
  // removed one is reset here before the redraw.
  start->ResetAnnotationHighlight();
  RedrawCanvas();
}

void ScenarioStartPointsDialog::MoveDown() {
  if (start_line_ < 1 || start_line_ >= static_cast<int>(start_lines_.size())) return;
  scenario_->MoveStartPoint(start_line_, start_line_ + 1);
  ++start_line_;
  RefreshStarts(false);
  MarkDesignModified();
}

void ScenarioStartPointsDialog::MoveUp() {
  if (start_line_ <= 1) return;
  scenario_->MoveStartPoint(start_line_, start_line_ - 1);
  --start_line_;
  // False keeps start_line_ on the moved start; true would clear it after one step.
  RefreshStarts(false);
  MarkDesignModified();
}

// Undoes what the dialog did to the canvas: the marks set by RefreshStarts and the single-map
// display started by ShowMap. The redraw comes after both, so it shows the restored state.
void ScenarioStartPointsDialog::CloseDialog() {
  if (scenario_ != nullptr) {
    Cltn<Start*>* starts = scenario_->StartPoints();
    for (int i = 1; i <= starts->Size(); ++i) starts->Get(i)->ResetAnnotationHighlight();
  }
  if (gDisplayManager != nullptr) gDisplayManager->RestoreFromDisplayOnly();
  RedrawCanvas();
  Close();
}
