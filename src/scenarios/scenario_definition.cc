// Least definitions so the design links; scenario definitions are built with the scenario engine.
#include "scenarios/scenario_definition.h"

Cltn<Start*>* ScenarioDefinition::StartPoints() { return &start_points_; }

void ScenarioDefinition::AddStartPoint(Start* /*start*/) {}

void ScenarioDefinition::RemoveStartPoint(Start* /*start*/) {}

void ScenarioDefinition::DropStartPoint(Start* /*start*/) {}

void ScenarioList::ListScenarios(Start* /*start*/) {}
