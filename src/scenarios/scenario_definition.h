// Scenario definitions (a list of start points, variable initialisations and postconditions) and
// the groups they belong to.
#ifndef TARVIK_SCENARIOS_SCENARIO_DEFINITION_H
#define TARVIK_SCENARIOS_SCENARIO_DEFINITION_H

#include "collections/cltn.h"

class BooleanVariable;
class ScenarioGroup;
class Start;

// One variable initialisation or postcondition of a scenario.
class VariableValue {
 public:
  VariableValue(BooleanVariable* variable, int value) : variable_(variable), value_(value) {}
  BooleanVariable* Variable() const { return variable_; }
  int Value() const { return value_; }  // 1 true, 0 false

 private:
  BooleanVariable* variable_ = nullptr;
  int value_ = 0;
};

class ScenarioDefinition {
 public:
  static constexpr int kMaxNameLength = 64;

  const char* GetName() const;
  ScenarioGroup* GetGroup() const;
  const char* Description() const;  // null when none
  Cltn<Start*>* StartPoints();      // read by 1-based position
  bool HasStartPoints();
  // Keep the start list and the start's back-links in step.
  void AddStartPoint(Start* start);
  void RemoveStartPoint(Start* start);
  // Removes the start point from this definition's list only (the start's destructor).
  void DropStartPoint(Start* start);
  Cltn<VariableValue*>* VariableInits();
  Cltn<VariableValue*>* Postconditions();

 private:
  Cltn<Start*> start_points_;  // not owned
};

class ScenarioGroup {
 public:
  const char* GetName() const;
};

// The dialog that lists the scenarios starting at a start point.
class ScenarioList {
 public:
  static void ListScenarios(Start* start);
};

#endif  // TARVIK_SCENARIOS_SCENARIO_DEFINITION_H
