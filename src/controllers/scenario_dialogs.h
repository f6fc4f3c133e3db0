// The scenario dialogs: "Scenario Definitions" (the groups and their scenarios, each scenario's
// variable initialisations, postconditions and start points, and the runs of a scenario or a
// group), "Scenarios for Start Point" (the scenarios that begin at one start point, and their
// runs) and "Start Points for Scenario" (the ordered start points of one scenario, picked on the
// design's maps). Every change takes effect at once.
#ifndef TARVIK_CONTROLLERS_SCENARIO_DIALOGS_H
#define TARVIK_CONTROLLERS_SCENARIO_DIALOGS_H

#include <string>
#include <vector>

#include "collections/cltn.h"
#include "controllers/dialog_controller.h"

class BooleanVariable;
class Map;
class ScenarioDefinition;
class ScenarioGroup;
class Start;
class VariableValue;

class ScenarioDefinitionsDialog : public DialogController {
 public:
  // Focused on a start point when one is given (only the title says so).
  void Open(Start* start);
  std::string Title() const;

  // ---- What the form shows. Lines are browser lines; a chosen line 0 is none.
  const std::vector<std::string>& GroupLines() const { return group_lines_; }
  int GroupLine() const { return group_line_; }
  std::string GroupDescription() const;
  // The current group's scenarios; while changing group, every group, the current one greyed.
  const std::vector<std::string>& ScenarioLines() const { return scenario_lines_; }
  int ScenarioLine() const { return changing_group_ ? 0 : scenario_line_; }
  std::string ScenarioDescription() const;
  std::string GroupFrameLabel() const;
  std::string ScenarioFrameLabel() const;
  bool ChangingGroup() const { return changing_group_; }

  // The scenario panel: the initialisations or the postconditions.
  bool ShowsPostconditions() const { return postconditions_; }
  std::string PairsLabel() const;
  std::string AddPairLabel() const;
  std::string DeletePairLabel() const;
  const std::vector<std::string>& UnusedVariableLines() const { return unused_lines_; }
  const std::vector<std::string>& PairLines() const { return pair_lines_; }
  int PairLine() const { return pair_line_; }
  const std::vector<std::string>& StartLines() const { return start_lines_; }
  int StartLine() const { return start_line_; }

  // What can be pressed.
  bool CanEditGroup() const { return group_ != nullptr; }
  // The group's To MSC and To XML: a group with scenarios to run, not while one changes group.
  bool CanRunGroup() const;
  bool CanDeleteGroup() const;                             // a group without scenarios
  bool CanAddSelectedPathStart() const { return group_ != nullptr && start_line_ > 0; }
  bool CanAddScenario() const { return group_ != nullptr; }
  bool CanEditScenario() const { return scenario_ != nullptr; }  // Edit, Delete, Change Group
  // To MSC, To XML, Highlight Path, Duplicate Scenario: a scenario chosen, not changing group.
  bool CanRunScenario() const { return scenario_ != nullptr && !changing_group_; }
  bool CanUsePanel() const { return scenario_ != nullptr; }  // variables, add pair, Edit List
  bool CanEditPair() const { return pair_line_ > 0; }        // delete pair, Toggle Value

  // ---- Groups.
  void SelectGroup(int line);
  void AddGroup();
  void EditGroup();
  void DeleteGroup();
  void GroupToMsc();
  void GroupToXml();
  // The start point chosen in the start-point list, for every scenario of the group.
  void AddSelectedPathStart();

  // ---- Scenarios. While changing group, choosing a line moves the scenario to that group.
  void SelectScenario(int line);
  void AddScenario();
  void EditScenario();
  void DeleteScenario();
  void ChangeGroup();
  void DuplicateScenario();
  void ScenarioToMsc();
  void ScenarioToXml();
  void HighlightPath();
  // The scenario whose start points "Edit  List" opens; null when none (or while changing group).
  ScenarioDefinition* ScenarioToList() const;

  // ---- The panel.
  void ShowInitializations();
  void ShowPostconditions();
  void SelectPair(int line);
  // The variable on line n (from 1) of the unused variables, with the value chosen.
  void AddPair(int variable_line, bool value);
  void DeletePair();
  void ToggleValue();
  void SelectStartPoint(int line);
  // The panel again, after the variables were edited or the start points changed elsewhere.
  void RefreshPanel();

  void RemoveDialog();
  // The window's close request: ignored while changing group.
  void WindowClose() { RemoveDialog(); }

 private:
  void RefreshGroups();
  void RefreshScenarios();
  void ListScenarios();
  Cltn<VariableValue*>* CurrentPairs() const;
  std::string PairLine(VariableValue* pair) const;
  // The name prompt of a group or scenario until it is cancelled or answered with a name that
  // has text and that no other group (or scenario of the group) has. True with the answers.
  bool PromptName(bool group, bool adding, const std::string& name, const std::string& description,
                  std::string* new_name, std::string* new_description);
  // Runs `run` for the current scenario when it has a start point, else says it has none.
  template <class Run>
  void RunScenario(Run run);

  Start* start_ = nullptr;
  ScenarioGroup* group_ = nullptr;
  int group_line_ = 0;
  ScenarioDefinition* scenario_ = nullptr;
  int scenario_line_ = 0;
  bool postconditions_ = false;
  int pair_line_ = 0;
  int start_line_ = 0;
  bool changing_group_ = false;
  std::vector<std::string> group_lines_;
  std::vector<std::string> scenario_lines_;
  std::vector<std::string> unused_lines_;
  std::vector<BooleanVariable*> unused_;
  std::vector<std::string> pair_lines_;
  std::vector<std::string> start_lines_;
};

ScenarioDefinitionsDialog& TheScenarioDefinitionsDialog();

class StartScenariosDialog : public DialogController {
 public:
  void Open(Start* start);
  std::string Title() const;
  // "scenario (group)" per scenario that begins at the start point.
  const std::vector<std::string>& Lines() const { return lines_; }
  int Line() const { return line_; }
  bool CanRun() const { return line_ > 0; }

  void Select(int line);
  void HighlightPath();
  void GenerateMsc();
  void GenerateXml();
  void CloseDialog() { Close(); }

 private:
  ScenarioDefinition* Chosen() const;

  Start* start_ = nullptr;
  std::vector<ScenarioDefinition*> scenarios_;
  std::vector<std::string> lines_;
  int line_ = 0;
};

StartScenariosDialog& TheStartScenariosDialog();

class ScenarioStartPointsDialog : public DialogController {
 public:
  // The map shown when it opens is the first one chosen; each map chosen is shown in Display
  // Only Mode until the dialog closes.
  void Open(ScenarioDefinition* scenario);
  std::string Title() const;
  ScenarioDefinition* Scenario() const { return scenario_; }

  // "start point (map)" per start point of the scenario, in order.
  const std::vector<std::string>& StartLines() const { return start_lines_; }
  int StartLine() const { return start_line_; }
  // "map (Root)" or "map (Plugin)" per map of the design.
  const std::vector<std::string>& MapLines() const { return map_lines_; }
  int MapLine() const { return map_line_; }
  // The start points of the chosen map that the scenario does not begin at.
  const std::vector<std::string>& MapStartLines() const { return map_start_lines_; }
  int MapStartLine() const { return map_start_line_; }
  bool CanMove() const { return start_line_ > 0; }  // the arrows and "Remove Path Start"
  bool CanAdd() const { return map_start_line_ > 0; }

  void SelectStart(int line);
  void SelectMap(int line);
  void SelectMapStart(int line);
  void AddPathStart();
  void RemovePathStart();
  void MoveUp();    // "@8->"
  void MoveDown();  // "@2->"
  // "Close" and the close request: the start points drawn as usual again, the map shown before.
  void CloseDialog();

 private:
  void RefreshStarts(bool grey);
  void FillMapStarts();
  void ShowMap(Map* map);

  ScenarioDefinition* scenario_ = nullptr;
  Map* map_ = nullptr;  // the chosen map
  std::vector<std::string> start_lines_;
  int start_line_ = 0;
  std::vector<Map*> maps_;
  std::vector<std::string> map_lines_;
  int map_line_ = 0;
  std::vector<Start*> map_starts_;
  std::vector<std::string> map_start_lines_;
  int map_start_line_ = 0;
};

ScenarioStartPointsDialog& TheScenarioStartPointsDialog();

#endif
