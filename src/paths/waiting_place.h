// The base of start points, timers and wait points: elements that a path end elsewhere can
// trigger through a Connect, with a name, two condition lists and a logical guard.
#ifndef TARVIK_PATHS_WAITING_PLACE_H
#define TARVIK_PATHS_WAITING_PLACE_H

#include <string>

#include "collections/text_encoding.h"
#include "paths/condition_manager.h"
#include "paths/hyperedge.h"

class WaitingPlace : public Hyperedge {
 public:
  static constexpr int kMaxNameLength = 19;

  WaitingPlace();
  ~WaitingPlace() override;

  void DisplayConditions() override;
  const char* HyperedgeName() override { return name_; }
  bool HasName() override { return true; }
  bool HasConditions() override { return !conditions_.IsEmpty(); }
  // A traversal (a scenario-XML walk when `scenario_xml` is set) passed an empty point connected
  // to this element; nothing here and in Start.
  virtual void TriggerArrival(bool scenario_xml);

  // Removes the Connect that triggers this element, if any (skipped while a map is deleted).
  void CutTrigger();
  // The double transformations Connect and Disconnect; `other` is the triggering path end or empty
  // point.
  Applicability Connect(Hyperedge* other, bool execute);
  Applicability Disconnect(Hyperedge* other, bool execute);
  // A new empty point takes the place of this element, which is deleted.
  void ReplaceWithEmpty();
  Applicability EditName(bool execute);
  Applicability EditLogicalGuardCondition(bool execute);
  // The guard step of the MSC and highlight traversals: the next element, or null.
  Hyperedge* EvaluateGuard();

  void SetName(const char* name);  // at most 19 characters; null changes nothing
  const char* Guard() const { return guard_.empty() ? nullptr : guard_.c_str(); }
  void SetGuard(const char* stored_condition);  // stored form ("bv%d"); null or empty: none
  ConditionManager* Conditions() { return &conditions_; }
  void AddPrecondition(char* text) { conditions_.AddCondition(kPrecondition, text); }
  void AddTriggeringEvent(char* text) { conditions_.AddCondition(kTriggeringEvent, text); }

 protected:
  // No guard, or a guard that holds with the current variable values.
  bool GuardHolds();
  // The report's "Guard Condition" block, when the report shows scenario definitions and there is
  // a guard.
  void GeneratePostScriptGuard(FILE* file);
  // "<kind> point "<name>" in Map "<map>"", as the traversal messages name the element.
  std::string Where();
  // "The guard condition of the <kind> point "<name>" in Map "<map>" evaluated to false."
  std::string GuardFailureMessage();

  ConditionManager conditions_;
  char name_[Utf8Room(kMaxNameLength)] = {};
  std::string guard_;  // stored form; empty = no guard
};

#endif  // TARVIK_PATHS_WAITING_PLACE_H
