// A goal tag: the start or end of an agent goal.
#ifndef TARVIK_PATHS_GOAL_TAG_H
#define TARVIK_PATHS_GOAL_TAG_H

#include "collections/text_encoding.h"
#include "paths/hyperedge.h"

class Empty;

class GoalTag : public Hyperedge {
 public:
  static constexpr int kMaxNameLength = 19;

  // Editing: asks for the name at once.
  GoalTag();
  GoalTag(int load_number, const char* name, float x, float y, const char* description);
  ~GoalTag() override;

  Applicability Perform(Transformation transformation, bool execute) override;
  Applicability PerformDouble(Transformation transformation, Hyperedge* other,
                              bool execute) override;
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

  Applicability Rename(bool execute);  // Rename Goal Tag
  Applicability DeleteGoalTag(bool execute);
  Applicability CreateGoal(Hyperedge* other, bool execute);
  Applicability EditGoal(Hyperedge* other, bool execute);

 private:
  char name_[Utf8Room(kMaxNameLength)] = {};
};

// The empty point's "Add Goal Tag": applies unless the point leads to a connection; puts a new goal
// tag in the empty point's place.
Applicability AddGoalTagAt(Empty* empty, bool execute);

#endif  // TARVIK_PATHS_GOAL_TAG_H
