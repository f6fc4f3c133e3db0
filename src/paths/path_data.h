// Nodes of the scenario graph that a scenario-XML run builds: actions and conditions, linked to
// their successors and predecessors. The ScenarioGenerator owns every node; the lists only refer.
// The generator writes the graph (scenarios/path_data_xml.h).
#ifndef TARVIK_PATHS_PATH_DATA_H
#define TARVIK_PATHS_PATH_DATA_H

#include <string>

#include "collections/cltn.h"

// Action types of an Action node.
enum ActionType : int {
  kActionStart = 0,
  kActionEndPoint = 1,
  kActionWpEnter = 2,
  kActionWpLeave = 3,
  kActionTimerSet = 4,
  kActionTimerReset = 5,
  kActionTimeOut = 6,
  kActionAndJoin = 7,
  kActionResp = 8,
  kActionWaitingPlace = 9,
  kActionFork = 10,
  kActionConnectStart = 11,
  kActionConnectEnd = 12,
  kActionTriggerEnd = 13
};

class Path_data {
 public:
  Path_data() = default;
  virtual ~Path_data() = default;

  Path_data(const Path_data&) = delete;
  Path_data& operator=(const Path_data&) = delete;

  Cltn<Path_data*>* Successors() { return &successors_; }
  Cltn<Path_data*>* Predecessors() { return &predecessors_; }
  Path_data* Partner() const { return partner_; }
  void SetPartner(Path_data* partner) { partner_ = partner; }
  Path_data* Owner() const { return owner_; }
  void SetOwner(Path_data* owner) { owner_ = owner; }
  int Depth() const { return depth_; }
  void IncrementDepth() { ++depth_; }
  void ClearDepth() { depth_ = 0; }

  // Appends b to a's successors and a to b's predecessors.
  static void AddNext(Path_data* a, Path_data* b);
  // Unlinks `node` from this node's successors (and this from its predecessors) when linked.
  void RemoveNext(Path_data* node);
  Path_data* FirstPredecessor();

  virtual void SetComponentName(const char* name);
  virtual void SetComponentId(int id);
  virtual void SetComponentRole(const char* role);

 private:
  Cltn<Path_data*> successors_;
  Cltn<Path_data*> predecessors_;
  Path_data* partner_ = nullptr;
  Path_data* owner_ = nullptr;
  int depth_ = 0;
};

class Action : public Path_data {
 public:
  static constexpr int kMaxNameLength = 64;

  Action(int element_number, const char* name, int action_type);

  void SetComponentName(const char* name) override;
  void SetComponentId(int id) override;
  void SetComponentRole(const char* role) override;

  int ElementNumber() const { return element_number_; }
  const std::string& Name() const { return name_; }
  int Type() const { return type_; }
  const std::string& ComponentName() const { return component_name_; }
  int ComponentId() const { return component_id_; }
  const std::string& ComponentRole() const { return component_role_; }
  // Whether a component name is set (a blank one counts as none).
  bool HasComponent() const { return has_component_; }

 private:
  int element_number_ = 0;
  std::string name_;  // at most kMaxNameLength characters
  int type_ = kActionStart;
  std::string component_name_;
  int component_id_ = 0;
  std::string component_role_;
  bool has_component_ = false;
};

class Conditions : public Path_data {
 public:
  static constexpr int kMaxLabelLength = 64;

  Conditions(int element_number, const char* label, const char* stored_condition);

  int ElementNumber() const { return element_number_; }
  const std::string& Label() const { return label_; }
  const std::string& Condition() const { return condition_; }

 private:
  int element_number_ = 0;
  std::string label_;      // at most kMaxLabelLength characters
  std::string condition_;  // stored form, whole
};

#endif  // TARVIK_PATHS_PATH_DATA_H
