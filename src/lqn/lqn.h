// The layered queueing network of one generation run: its processors and its tasks, which own
// their entries and activities. Everything lives until the model is destroyed at the run's end.
#ifndef TARVIK_LQN_LQN_H
#define TARVIK_LQN_LQN_H

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "lqn/lqn_identifiers.h"

class Component;
class ComponentReference;
class LqnActivity;
class LqnDevice;
class LqnTask;

class Lqn {
 public:
  Lqn();
  // Deletes the tasks and processors, with an account of them.
  ~Lqn();

  Lqn(const Lqn&) = delete;
  Lqn& operator=(const Lqn&) = delete;

  // The name of the task of a component reference: the component's name, or "LqnTask" and the
  // reference's id for a reference without component.
  static std::string TaskName(const ComponentReference* reference);

  // The task of the reference's component, made on that processor when there is none yet (an
  // existing one keeps its processor). Null for no reference.
  LqnTask* AddTask(ComponentReference* reference, LqnDevice* processor);
  LqnTask* AddTaskInfProc(ComponentReference* reference);
  // Null when the reference's component has no task; every reference of one component has the
  // same task.
  LqnTask* GetTask(const ComponentReference* reference) const;
  LqnTask* NewDefaultTask();
  LqnTask* NewRefTask();
  LqnTask* NewLoopTask(LqnTask* task);
  LqnTask* NewForkTask(LqnTask* task);
  // Takes the task out of the model: it is no longer listed or written, and lives on, unchanged,
  // until the model goes.
  void LeaveOut(LqnTask* task);

  LqnDevice* AddDevice(const std::string& name, int id, double speed_factor);
  // The latest processor made with that id; the infinite processor when there is none.
  LqnDevice* GetDevice(int id) const;

  const std::vector<std::unique_ptr<LqnTask>>& Tasks() const {
    if (holes_ != 0) CloseHoles();
    return tasks_;
  }
  // How many entries the model's tasks have made: each entry's number is below it.
  std::size_t EntriesMade() const { return entries_made_; }
  // How many tasks the model has made, left out or not: each task's number is below it.
  std::size_t TasksMade() const { return tasks_.size() - holes_ + left_out_.size(); }
  // The tasks taken out of the model (LeaveOut), which are not written.
  const std::vector<std::unique_ptr<LqnTask>>& LeftOutTasks() const { return left_out_; }
  const std::vector<std::unique_ptr<LqnDevice>>& Devices() const { return devices_; }
  LqnDevice* InfiniteProcessor() const { return infinite_processor_.get(); }

 private:
  // What makes two references share a task: their component, or the reference itself.
  struct TaskKey {
    const Component* component;
    int reference_id;
    bool operator==(const TaskKey& other) const {
      return component == other.component && reference_id == other.reference_id;
    }
  };
  struct TaskKeyHash {
    std::size_t operator()(const TaskKey& key) const {
      return std::hash<const void*>()(key.component) ^ std::hash<int>()(key.reference_id);
    }
  };
  static TaskKey KeyOf(const ComponentReference* reference);
  LqnTask* Append(std::unique_ptr<LqnTask> task);
  // `infinite_call` says which of the two callers reports an existing task.
  LqnTask* AddNamedTask(ComponentReference* reference, LqnDevice* processor, bool infinite_call);
  // Takes the tasks left out since out of the list, keeping the order of the rest.
  void CloseHoles() const;

  // LeaveOut leaves a hole (null) where the task was, closed when the list is next read: leaving
  // tasks out costs what it takes out, however many go in a row.
  mutable std::vector<std::unique_ptr<LqnTask>> tasks_;
  mutable std::size_t holes_ = 0;
  // Of each task made, by its number: its place in tasks_, holes and all, and its key in
  // task_by_key_ if it has one.
  mutable std::vector<std::size_t> place_;
  std::vector<std::optional<TaskKey>> key_of_;
  std::vector<std::unique_ptr<LqnTask>> left_out_;
  std::vector<std::unique_ptr<LqnDevice>> devices_;
  std::unique_ptr<LqnDevice> infinite_processor_;
  std::unordered_map<TaskKey, LqnTask*, TaskKeyHash> task_by_key_;
  // Every task's identifier, left out or not.
  IdentifierSpace task_names_;
  IdentifierTexts task_name_texts_;
  std::size_t entries_made_ = 0;
  int default_task_counter_ = 0;
  int ref_task_counter_ = 0;
};

#endif
