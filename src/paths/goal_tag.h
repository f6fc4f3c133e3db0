// A goal tag: the start or end of an agent goal.
#ifndef TARVIK_PATHS_GOAL_TAG_H
#define TARVIK_PATHS_GOAL_TAG_H

#include "paths/hyperedge.h"

class Empty;

class GoalTag : public Hyperedge {
 public:
  static constexpr int kMaxNameLength = 19;

  // Editing: asks for the name at once.
  GoalTag();
  GoalTag(int load_number, const char* name, float x, float y, const char* description);
  ~GoalTag() override;

  int Perform(int code, bool execute) override;
  int PerformDouble(int code, Hyperedge* other, bool execute) override;
  int EdgeType() const override { return kEdgeGoalTag; }
  void SaveXMLDetails(FILE* file) override;
  const char* HyperedgeName() override { return name_; }
  bool HasName() override { return true; }
  void GeneratePostScriptDescription(FILE* file) override;
  int Delete() override;

  const char* Name() const { return name_; }
  void SetName(const char* name);  // at most 19 characters; null changes nothing
  bool HasGoal();
  void SaveGoalXML(FILE* file);

  int Rename(bool execute);                        // 46
  int DeleteGoalTag(bool execute);                 // 45
  int CreateGoal(Hyperedge* other, bool execute);  // double 10
  int EditGoal(Hyperedge* other, bool execute);    // double 11

 private:
  char name_[kMaxNameLength + 1] = {};
};

// The empty point's "Add Goal Tag": applies unless the point leads to a connection; puts a new goal
// tag in the empty point's place.
int AddGoalTagAt(Empty* empty, bool execute);

#endif  // TARVIK_PATHS_GOAL_TAG_H
