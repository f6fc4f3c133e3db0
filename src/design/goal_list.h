// Goals between two goal tags (agent annotations), in order of creation. Created on first use,
// never freed.
#ifndef TARVIK_DESIGN_GOAL_LIST_H
#define TARVIK_DESIGN_GOAL_LIST_H

#include <cstdio>
#include <string>

#include "collections/cltn.h"

class GoalTag;

class Goal {
 public:
  Goal(GoalTag* start, GoalTag* end, const char* name, const char* description);
  ~Goal();

  Goal(const Goal&) = delete;
  Goal& operator=(const Goal&) = delete;

  GoalTag* StartTag() const { return start_; }
  GoalTag* EndTag() const { return end_; }
  const char* Name() const { return name_; }
  void SetName(const char* text);
  const char* Description() const;
  void SetDescription(const char* text);
  // Stored texts: the condition's name, then "&&" and its description when there is one.
  Cltn<char*>* Preconditions() { return &preconditions_; }
  Cltn<char*>* Postconditions() { return &postconditions_; }
  void AddPrecondition(const char* text);
  void AddPostcondition(const char* text);
  void ClearWritten() { written_ = 0; }
  // With once: written at most once until ClearWritten.
  void SaveXML(FILE* file, bool once);
  void GeneratePostScript(FILE* file);

 private:
  GoalTag* start_;
  GoalTag* end_;
  std::string description_;  // empty = none
  char name_[20] = {};
  Cltn<char*> preconditions_;
  Cltn<char*> postconditions_;
  unsigned char written_ = 0;
};

class GoalList {
 public:
  static GoalList* Instance();

  Cltn<Goal*>* Goals() { return &goals_; }
  void AddGoal(Goal* goal);
  Goal* FindGoal(GoalTag* tag);
  void CreateGoal(GoalTag* first, GoalTag* second);
  void EditGoal(Goal* goal);
  void RemoveGoal(GoalTag* tag);
  void ClearWrittenFlags();
  void DeleteAll();
  void SaveXML(FILE* file);

 private:
  GoalList() = default;

  Cltn<Goal*> goals_;
};

#endif
