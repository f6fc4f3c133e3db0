/*
 * Builds the task and processor lists of one layered queueing network and owns everything in them.
 * Each new task passes through Append, which settles its identifier, number and place; tasks made
 * for a component reference are also entered in task_by_key_, where AddNamedTask and GetTask find
 * them. LeaveOut moves a task to left_out_ and leaves a null in tasks_, which CloseHoles squeezes
 * out before the list is next read.
 */
#include "lqn/lqn.h"

#include <iterator>
#include <utility>

#include "design/component.h"
#include "design/component_reference.h"
#include "lqn/lqn_device.h"
#include "lqn/lqn_identifiers.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_trace.h"
#include "lqn/lqn_writer.h"

Lqn::Lqn() {
  // Kept apart from devices_, so Devices() does not list it.
  infinite_processor_ = std::make_unique<LqnDevice>("P_Infinite", -1, 1.0, true);
  LqnTrace("LQN object created.\n");
}

Lqn::~Lqn() {
  // Without this the count below would include the holes. Left-out tasks are not in this account;
  // they are destroyed with the members, after the devices have gone.
  if (holes_ != 0) CloseHoles();
  LqnTrace("Deleting LQN with %d tasks", static_cast<int>(tasks_.size()));
  while (!tasks_.empty()) {
    LqnTrace("\n\t");
    tasks_.pop_back();
  }
  LqnTrace("...and %d devices", static_cast<int>(devices_.size()));
  while (!devices_.empty()) {
    LqnTrace("\n\tDevice '%s' deleted.\n", devices_.back()->Name().c_str());
    devices_.pop_back();
  }
  LqnTrace("Device '%s' deleted.\n", infinite_processor_->Name().c_str());
  LqnTrace("...delete LQN done!\n");
}

std::string Lqn::TaskName(const ComponentReference* reference) {
  if (reference == nullptr) return "";
  const Component* component = reference->ReferencedComponent();
  if (component == nullptr) return "LqnTask" + std::to_string(reference->Id());
  return component->Name();
}

// References to one component share a key whatever their ids: ids 4 and 9 on component C both give
// {C, -1}. Without a component the id decides, giving {null, 4} and {null, 9}. The reference must
// not be null.
Lqn::TaskKey Lqn::KeyOf(const ComponentReference* reference) {
  const Component* component = reference->ReferencedComponent();
  return TaskKey{component, component != nullptr ? -1 : reference->Id()};
}

LqnTask* Lqn::Append(std::unique_ptr<LqnTask> task) {
  // The task is named as the model file writes it from the start, and so are its entries
  // (after it), in the log as in the file.
  std::string stem = task->Name();
  LqnWriter::MakeStem(&stem);
  std::string identifier = stem;
  LqnWriter::MakeSafe(&identifier);
  task_names_.Claim(&identifier, &task_name_texts_);
  // A name of one character keeps it as the stem of its entries' names ("A_E1" for task "A_").
  if (identifier != stem + "_" || stem.size() != 1) stem = identifier;
  task->TakeIdentifier(std::move(identifier), std::move(stem));
  task->NumberEntriesFrom(&entries_made_);
  // Must precede the push_back, since TasksMade counts tasks_. Numbers are not reused: with five
  // made and two left out it gives 5 - 2 + 2 = 5, and after CloseHoles 3 - 0 + 2 = 5.
  task->SetNumber(TasksMade());
  // The place counts open holes too. place_ and key_of_ grow by one per task, so a task's number
  // indexes both.
  place_.push_back(tasks_.size());
  key_of_.emplace_back();
  tasks_.push_back(std::move(task));
  return tasks_.back().get();
}

LqnTask* Lqn::AddNamedTask(ComponentReference* reference, LqnDevice* processor,
                           bool infinite_call) {
  if (reference == nullptr) return nullptr;
  const TaskKey key = KeyOf(reference);
  auto found = task_by_key_.find(key);
  if (found != task_by_key_.end()) {
    if (infinite_call)
      LqnTrace("(Lqn::AddTaskInfProc: task '%s' already exists.)\n", found->second->Name().c_str());
    else
      LqnTrace("(Lqn::AddTask: cannot add new task '%s', task already exists.)\n",
               found->second->Name().c_str());
    return found->second;
  }
  LqnTask* task = Append(std::make_unique<LqnTask>(TaskName(reference), processor));
  task_by_key_.emplace(key, task);
  // Remembered so that LeaveOut can erase the map entry from the task alone.
  key_of_[task->Number()] = key;
  return task;
}

LqnTask* Lqn::AddTask(ComponentReference* reference, LqnDevice* processor) {
  return AddNamedTask(reference, processor, false);
}

LqnTask* Lqn::AddTaskInfProc(ComponentReference* reference) {
  return AddNamedTask(reference, infinite_processor_.get(), true);
}

LqnTask* Lqn::GetTask(const ComponentReference* reference) const {
  if (reference == nullptr) return nullptr;
  auto found = task_by_key_.find(KeyOf(reference));
  return found == task_by_key_.end() ? nullptr : found->second;
}

// Gets no key, so GetTask cannot find it; the caller has to keep the pointer. Numbering starts at
// "DefaultTask1".
LqnTask* Lqn::NewDefaultTask() {
  LqnTask* task = Append(std::make_unique<LqnTask>(
      "DefaultTask" + std::to_string(++default_task_counter_), infinite_processor_.get()));
  task->SetOutside();
  return task;
}

LqnTask* Lqn::NewRefTask() {
  LqnTask* task = Append(std::make_unique<LqnTask>("RefTask" + std::to_string(++ref_task_counter_),
                                                   infinite_processor_.get()));
  task->SetReference();
  return task;
}

LqnTask* Lqn::NewLoopTask(LqnTask* task) { return Append(task->NewLoopTask()); }

LqnTask* Lqn::NewForkTask(LqnTask* task) { return Append(task->NewForkTask()); }

void Lqn::LeaveOut(LqnTask* task) {
  const std::size_t number = task->Number();
  // A left-out task keeps its old place, which may now be a hole, past the end or another task's
  // slot. Comparing the pointer makes a second call for the same task do nothing.
  if (number >= place_.size() || place_[number] >= tasks_.size() ||
      tasks_[place_[number]].get() != task)
    return;
  left_out_.push_back(std::move(tasks_[place_[number]]));
  ++holes_;
  // Otherwise GetTask would still return the removed task. With the key gone, a later AddTask for
  // the same component makes a new one.
  if (key_of_[number]) task_by_key_.erase(*key_of_[number]);
}

// Const because Tasks() calls it; it changes mutable members only. For [a, null, c], a stays at 0,
// c moves to 1 and the list shrinks to two.
void Lqn::CloseHoles() const {
  std::size_t kept = 0;
  for (auto& task : tasks_) {
    if (task == nullptr) continue;
    // Done before the move, which empties `task`.
    place_[task->Number()] = kept;
    if (&tasks_[kept] != &task) tasks_[kept] = std::move(task);
    ++kept;
  }
  tasks_.resize(kept);
  holes_ = 0;
}

LqnDevice* Lqn::AddDevice(const std::string& name, int id, double speed_factor) {
  devices_.push_back(std::make_unique<LqnDevice>(name, id, speed_factor));
  return devices_.back().get();
}

// Searches backwards because AddDevice accepts repeated ids and the latest must win. The result is
// never null: an unknown id gives a warning and the infinite processor.
LqnDevice* Lqn::GetDevice(int id) const {
  for (auto device = devices_.rbegin(); device != devices_.rend(); ++device) {
    if ((*device)->Id() == id) return device->get();
  }
  LqnWarning("(Lqn::GetDevice: no device with id %d, using infinite processor.)\n\n", id);
  return infinite_processor_.get();
}
