// Goals between two goal tags (agent annotations), in order of creation. Created on first use,
// never freed.
//
// A goal keeps its two tags as path elements: it needs nothing of a goal tag but its name
// (HyperedgeName) and its element number.
#ifndef TARVIK_DESIGN_GOAL_LIST_H
#define TARVIK_DESIGN_GOAL_LIST_H

#include <cstdio>
#include <string>
#include <unordered_map>

#include "collections/cltn.h"
#include "collections/text_encoding.h"

class GoalTag;
class Hyperedge;

class Goal {
 public:
  static constexpr int kMaxNameLength = 19;
  // The lists of AddCondition.
  static constexpr int kPreconditions = 0;
  static constexpr int kPostconditions = 1;

  // The name is cut to kMaxNameLength characters; a null or empty description gives none.
  Goal(Hyperedge* start, Hyperedge* end, const char* name, const char* description);
  ~Goal();

  Goal(const Goal&) = delete;
  Goal& operator=(const Goal&) = delete;

  Hyperedge* StartTag() const { return start_; }
  Hyperedge* EndTag() const { return end_; }
  bool Uses(const Hyperedge* tag) const { return start_ == tag || end_ == tag; }
  const char* Name() const { return name_; }
  void SetName(const char* text);  // null gives an empty name
  // Null when there is none.
  const char* Description() const;
  // Null leaves the description as it is; an empty text removes it.
  void SetDescription(const char* text);

  // Stored texts: the condition's name, then "&&" and its description when there is one. They are
  // allocated with ConditionManager::NewText and owned by the goal.
  Cltn<char*>* Preconditions() { return &preconditions_; }
  Cltn<char*>* Postconditions() { return &postconditions_; }
  // A copy of the text appended.
  void AddPrecondition(const char* text);
  void AddPostcondition(const char* text);
  // In kPreconditions or kPostconditions: the entry that is `old_text` itself (the stored text, not
  // an equal one) is replaced in place by a copy of `new_text` and freed; otherwise the copy is
  // appended and `old_text` is left alone, as the list does not own it.
  void AddCondition(int list, const char* old_text, const char* new_text);

  bool IsWritten() const { return written_ != 0; }
  void ClearWritten() { written_ = 0; }
  // With once: written at most once until ClearWritten.
  void SaveXML(FILE* file, bool once);
  // Written once per report: nothing when already written since ClearWritten.
  void GeneratePostScript(FILE* file);

 private:
  Hyperedge* start_;
  Hyperedge* end_;
  std::string description_;  // empty = none
  char name_[Utf8Room(kMaxNameLength)] = {};
  Cltn<char*> preconditions_;
  Cltn<char*> postconditions_;
  unsigned char written_ = 0;
};

class GoalList {
 public:
  static GoalList* Instance();

  Cltn<Goal*>* Goals() { return &goals_; }
  // The list takes the goal over.
  void AddGoal(Goal* goal);
  // The first goal whose start or end tag is the tag; null when there is none.
  Goal* FindGoal(const Hyperedge* tag);
  // The goal dialog, in create mode for the two tags or in edit mode.
  void CreateGoal(GoalTag* first, GoalTag* second);
  void EditGoal(Goal* goal);
  // A goal tag goes: the first goal using it is deleted.
  void RemoveGoal(const Hyperedge* tag);
  void ClearWrittenFlags();
  // Clearing the design.
  void DeleteAll();
  void SaveXML(FILE* file);

 private:
  GoalList() = default;
  void IndexTags(Goal* goal);
  void UnindexTags(Goal* goal);

  // The goal of each tag, so that finding a tag's goal (once for every goal tag deleted) does not
  // walk every goal: the goal when one alone uses the tag (null when more do: the list says
  // which comes first), and how many do.
  struct TagEntry {
    Goal* goal = nullptr;
    int count = 0;
  };
  Cltn<Goal*> goals_;
  std::unordered_map<const Hyperedge*, TagEntry> by_tag_;
};

#endif
