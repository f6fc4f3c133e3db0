// Least definitions so the design links; the element itself is built with its own work.
#include "paths/goal_tag.h"

GoalTag::~GoalTag() = default;

int GoalTag::Perform(int /*code*/, bool /*execute*/) { return 0; }

int GoalTag::PerformDouble(int /*code*/, Hyperedge* /*other*/, bool /*execute*/) { return 2; }

void GoalTag::SaveXMLDetails(FILE* /*file*/) {}

void GoalTag::GeneratePostScriptDescription(FILE* file) { Hyperedge::GeneratePostScriptDescription(file); }

int GoalTag::Delete() { return 0; }

bool GoalTag::HasGoal() { return false; }

void GoalTag::SaveGoalXML(FILE* /*file*/) {}
