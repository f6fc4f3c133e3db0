// Scenario definitions (a list of start points, variable initialisations and postconditions) and
// the groups they belong to, with the design's one list of groups.
#ifndef TARVIK_SCENARIOS_SCENARIO_DEFINITION_H
#define TARVIK_SCENARIOS_SCENARIO_DEFINITION_H

#include <cstdio>
#include <functional>
#include <string>

#include "collections/cltn.h"
#include "collections/text_encoding.h"
#include "logic/boolean_variable.h"

class Map;
class ScenarioGroup;
class Start;

class ScenarioDefinition {
 public:
  static constexpr int kMaxNameLength = 64;

  ScenarioDefinition(const char* name, const char* description);
  ~ScenarioDefinition();
  ScenarioDefinition(const ScenarioDefinition&) = delete;
  ScenarioDefinition& operator=(const ScenarioDefinition&) = delete;

  const char* GetName() const { return name_; }
  void SetName(const char* name);  // the first 64 characters
  ScenarioGroup* GetGroup() const { return group_; }
  void SetGroup(ScenarioGroup* group) { group_ = group; }
  const char* Description() const;  // null when none
  void SetDescription(const char* text);
  Cltn<Start*>* StartPoints() { return &start_points_; }  // read by 1-based position
  bool HasStartPoints() const { return !start_points_.IsEmpty(); }
  // Keep the start list and the start's back-links in step.
  void AddStartPoint(Start* start);
  void RemoveStartPoint(Start* start);
  // Removes the start point from this definition's list only (the start's destructor).
  void DropStartPoint(Start* start);
  // The start point at `from` (1-based) moves to position `to`; nothing when either is out of
  // range.
  void MoveStartPoint(int from, int to);
  Cltn<VariableValue*>* VariableInits() { return &initialisations_; }
  Cltn<VariableValue*>* Postconditions() { return &postconditions_; }
  // Pairs read from a design file (no reference taken; the reader recounts).
  void AddVariableInit(int variable_id, int value);
  void AddPostcondition(int variable_id, int value);
  // Appends the other's start points and copies of its pairs.
  void CopyFrom(ScenarioDefinition* other);
  // Whether every start point lies on one of the maps (true without start points).
  bool StartsInMaps(Cltn<Map*>* maps);
  int IndexInGroup() const;  // 1-based, -1 when in no group

  void SaveXML(FILE* file, Cltn<Map*>* maps);
  // The definition's part of the report's "Scenario Definitions" section.
  void GeneratePostScript(FILE* file);

 private:
  Cltn<VariableValue*> initialisations_;  // owned
  Cltn<VariableValue*> postconditions_;   // owned
  Cltn<Start*> start_points_;             // not owned
  char name_[Utf8Room(kMaxNameLength)] = {};
  std::string description_;  // empty = none
  ScenarioGroup* group_ = nullptr;
};

class ScenarioGroup {
 public:
  static constexpr int kMaxNameLength = 64;

  ScenarioGroup(const char* name, const char* description);
  ~ScenarioGroup();  // deletes its definitions
  ScenarioGroup(const ScenarioGroup&) = delete;
  ScenarioGroup& operator=(const ScenarioGroup&) = delete;

  const char* GetName() const { return name_; }
  void SetName(const char* name);
  const char* Description() const;  // null when none
  void SetDescription(const char* text);
  ScenarioDefinition* AddScenario(const char* name, const char* description);
  void RemoveScenario(ScenarioDefinition* definition);  // and deletes it
  // The definition leaves this group for the end of `target`, with all it holds.
  void MoveScenarioTo(ScenarioDefinition* definition, ScenarioGroup* target);
  bool HasScenario(const char* name);
  int ScenarioCount() const { return scenarios_.Size(); }
  Cltn<ScenarioDefinition*>* Scenarios() { return &scenarios_; }
  bool ContainsStartsInMaps(Cltn<Map*>* maps);
  void AddStartPointToAll(Start* start);
  // The MSC file of each definition, in order.
  void GenerateMSCs();
  // One scenario file of the whole group.
  void GenerateScenarioXML();

  void SaveXML(FILE* file, Cltn<Map*>* maps);
  void GeneratePostScript(FILE* file);

 private:
  Cltn<ScenarioDefinition*> scenarios_;  // owned
  char name_[Utf8Room(kMaxNameLength)] = {};
  std::string description_;
};

// The design's scenario groups, in creation order (the list owns them).
class ScenarioList {
 public:
  static Cltn<ScenarioGroup*>* Groups();
  static ScenarioGroup* AddGroup(const char* name, const char* description);
  static void RemoveGroup(ScenarioGroup* group);  // and deletes it
  static bool HasGroup(const char* name);
  static bool HasScenarios();
  static int GroupIndex(ScenarioGroup* group);  // 1-based, -1 when absent
  // The dialog that shows the definitions (focused on a start point when one is given).
  static void ViewScenarioDefinitions(Start* start);
  // Shows the definition's paths highlighted on the canvas.
  static void HighlightScenario(ScenarioDefinition* definition);
  // The "scenario-list" element; nothing without groups, or when exporting maps that no group
  // starts in.
  static void SaveXML(FILE* file, Cltn<Map*>* maps);
  // The report's "Scenario Definitions" section (nothing without groups), under the heading that
  // `print_heading` writes.
  static void GeneratePostScript(FILE* file,
                                 const std::function<void(FILE*, const char*)>& print_heading);
  // Every group and definition gone, and any scenario highlight with them (the design is cleared).
  static void DeleteAll();
};

#endif  // TARVIK_SCENARIOS_SCENARIO_DEFINITION_H
