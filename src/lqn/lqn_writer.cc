#include "lqn/lqn_writer.h"

#include <cstdarg>
#include <memory>
#include <string_view>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_device.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_trace.h"

namespace {

bool IsIdentifierCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The identifiers of one kind of object handed out so far, in one open-addressed table (no
// allocation per identifier). Each identifier claimed must stay where it is (its container does
// not grow any more) while the space is in use.
class IdentifierSpace {
 public:
  explicit IdentifierSpace(std::size_t expected) {
    std::size_t size = 8;
    while (size < 2 * expected + 2) size *= 2;
    slots_.resize(size);
  }

  // Makes the identifier, already safe, one that no object of the kind has yet.
  void Claim(std::string* identifier) {
    if (Taken(*identifier)) {
      const std::string base = *identifier;
      for (int n = 2; Taken(*identifier); ++n) *identifier = base + "_" + std::to_string(n);
    }
    if (2 * (count_ + 1) > slots_.size()) Grow();
    Insert(*identifier);
  }

 private:
  std::size_t SlotOf(std::string_view name) const {
    std::size_t slot = std::hash<std::string_view>()(name) & (slots_.size() - 1);
    while (slots_[slot].data() != nullptr && slots_[slot] != name)
      slot = (slot + 1) & (slots_.size() - 1);
    return slot;
  }
  bool Taken(std::string_view name) const { return slots_[SlotOf(name)].data() != nullptr; }
  void Insert(std::string_view name) {
    slots_[SlotOf(name)] = name;
    ++count_;
  }
  void Grow() {
    std::vector<std::string_view> old(slots_.size() * 2);
    old.swap(slots_);
    count_ = 0;
    for (std::string_view name : old) {
      if (name.data() != nullptr) Insert(name);
    }
  }

  std::vector<std::string_view> slots_;  // an empty slot has no data
  std::size_t count_ = 0;
};

const char* CallWord(int call_type) {
  switch (call_type) {
    case LqnActivity::ASYNC:
      return "AsyncCall";
    case LqnActivity::SYNC:
      return "SyncCall";
    default:
      return nullptr;
  }
}

const char* ConnectionWord(int connection) {
  switch (connection) {
    case LqnActivity::SEND_REPLY:
      return "SendReply";
    case LqnActivity::OR_FORK:
      return "OrFork";
    case LqnActivity::OR_JOIN:
      return "OrJoin";
    case LqnActivity::AND_FORK:
      return "AndFork";
    case LqnActivity::AND_JOIN:
      return "AndJoin";
    default:
      return nullptr;
  }
}

// Whether the activity leads to others in a statement of its own.
bool HasPrecedence(const LqnActivity& activity) {
  switch (activity.GetConnection()) {
    case LqnActivity::SEQUENCE:
    case LqnActivity::SEND_REPLY:
    case LqnActivity::OR_FORK:
    case LqnActivity::AND_FORK:
      return !activity.Successors().empty();
    case LqnActivity::OR_JOIN:
    case LqnActivity::AND_JOIN:
      return !activity.Predecessors().empty();
    default:
      return false;
  }
}

// Whether the activity has statements of its own to write: its reply, and how it leads on.
bool HasConnections(const LqnActivity& activity) {
  return activity.ReplyTo() != nullptr || HasPrecedence(activity);
}

}  // namespace

template <typename Object>
const std::string& LqnWriter::Unnamed(const Object* object) const {
  unnamed_.push_back(object != nullptr ? Identifier(object->Name()) : "_");
  return unnamed_.back();
}

const LqnWriter::TaskNames* LqnWriter::NamesOf(const LqnTask* task) const {
  // The activities written one after the other are mostly of one task.
  if (task == last_task_) return last_names_;
  auto found = tasks_.find(task);
  last_task_ = task;
  last_names_ = found != tasks_.end() ? &found->second : nullptr;
  return last_names_;
}

const std::string& LqnWriter::NameOf(const LqnDevice* device) const {
  auto found = devices_.find(device);
  return found != devices_.end() ? found->second : Unnamed(device);
}

const std::string& LqnWriter::NameOf(const LqnTask* task) const {
  const TaskNames* names = NamesOf(task);
  return names != nullptr ? names->task : Unnamed(task);
}

const std::string& LqnWriter::NameOf(const LqnEntry* entry) const {
  const TaskNames* names = entry != nullptr ? NamesOf(entry->Task()) : nullptr;
  if (names == nullptr || entry->Index() >= static_cast<int>(names->entries.size()))
    return Unnamed(entry);
  return names->entries[static_cast<std::size_t>(entry->Index())];
}

const std::string& LqnWriter::NameOf(const LqnActivity* activity) const {
  const TaskNames* names = activity != nullptr ? NamesOf(activity->Task()) : nullptr;
  if (names == nullptr || activity->ListIndex() < 0 ||
      activity->ListIndex() >= static_cast<int>(names->activities.size()))
    return Unnamed(activity);
  return names->activities[static_cast<std::size_t>(activity->ListIndex())];
}

std::string LqnWriter::Identifier(const std::string& name) {
  std::string identifier = name;
  MakeSafe(&identifier);
  return identifier;
}

void LqnWriter::MakeSafe(std::string* name) {
  for (char& c : *name) {
    if (!IsIdentifierCharacter(c)) c = '_';
  }
  if (name->empty() || ((*name)[0] >= '0' && (*name)[0] <= '9')) name->insert(0, 1, '_');
  // Solvers take no name of one character.
  if (name->size() < 2) name->push_back('_');
}

std::string LqnWriter::DecoratedName(const LqnActivity& activity) {
  std::string name = activity.Name();
  if (const char* word = CallWord(activity.GetCallType())) name.append("_").append(word);
  if (const char* word = ConnectionWord(activity.GetConnection())) name.append("_").append(word);
  return name;
}

LqnWriter::LqnWriter(const Lqn& model) : model_(model) {
  IdentifierSpace processors(model.Devices().size() + 1);
  const auto claim_processor = [&](const LqnDevice* device) {
    std::string& identifier = devices_[device];
    identifier = Identifier(device->Name());
    processors.Claim(&identifier);
  };
  claim_processor(model.InfiniteProcessor());
  for (const auto& device : model.Devices()) claim_processor(device.get());

  std::size_t entry_count = 0;
  for (const auto& task : model.Tasks()) entry_count += task->Entries().size();
  IdentifierSpace tasks(model.Tasks().size());
  IdentifierSpace entries(entry_count);
  tasks_.reserve(model.Tasks().size());
  for (const auto& task : model.Tasks()) {
    TaskNames& names = tasks_[task.get()];
    names.task = Identifier(task->Name());
    tasks.Claim(&names.task);
    names.entries.resize(task->Entries().size());
    for (const auto& entry : task->Entries()) {
      std::string& identifier = names.entries[static_cast<std::size_t>(entry->Index())];
      identifier = Identifier(entry->Name());
      entries.Claim(&identifier);
    }
    // Activities are named within their task.
    IdentifierSpace activities(task->Activities().size());
    names.activities.resize(task->Activities().size());
    for (const LqnActivity* activity : task->Activities()) {
      std::string& identifier = names.activities[static_cast<std::size_t>(activity->ListIndex())];
      identifier = DecoratedName(*activity);
      MakeSafe(&identifier);
      activities.Claim(&identifier);
    }
  }
}

void LqnWriter::Print(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  if (std::vfprintf(file_, format, arguments) < 0) failed_ = true;
  va_end(arguments);
}

bool LqnWriter::Write(FILE* file) {
  file_ = file;
  failed_ = false;
  Print("# LqnGenerator output\n\n");
  Print("G\n\"\"\n1e-05\n50\n5\n0.9\n-1\n\n");
  WriteProcessors();
  WriteTasks();
  WriteEntries();
  for (const auto& task : model_.Tasks()) {
    LqnTrace("Task '%s' with %d activities.\n", task->Name().c_str(),
             static_cast<int>(task->Activities().size()));
    if (!task->Activities().empty()) WriteActivities(*task);
  }
  LqnTrace("\n");
  if (std::fflush(file_) != 0 || std::ferror(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

void LqnWriter::WriteProcessors() {
  Print("P 0\n");
  Print("p %s f i R %lf\n", NameOf(model_.InfiniteProcessor()).c_str(),
        model_.InfiniteProcessor()->SpeedFactor());
  for (const auto& device : model_.Devices()) {
    Print(device->IsInfinite() ? "p %s f i R %lf\n" : "p %s f R %lf\n",
          NameOf(device.get()).c_str(), device->SpeedFactor());
  }
  Print("-1\n\n");
  LqnTrace("\n");
}

void LqnWriter::WriteTasks() {
  Print("T 0\n");
  for (const auto& task : model_.Tasks()) {
    if (task->Entries().empty()) {
      Print("# Warning: %s  has no entries.\n", NameOf(task.get()).c_str());
      continue;
    }
    Print("t %s %s ", NameOf(task.get()).c_str(), task->IsReference() ? "r" : "f");
    for (const auto& entry : task->Entries()) Print("%s ", NameOf(entry.get()).c_str());
    Print("-1  %s\n", NameOf(task->Processor()).c_str());
  }
  Print("-1\n\n");
  LqnTrace("\n");
}

void LqnWriter::WriteEntries() {
  Print("E 0\n");
  for (const auto& task : model_.Tasks()) {
    for (const auto& entry : task->Entries()) {
      if (entry->FirstActivity() == nullptr) {
        Print("# Warning: entry %s has no first activity\n", NameOf(entry.get()).c_str());
        continue;
      }
      Print("A %s %s\n", NameOf(entry.get()).c_str(), NameOf(entry->FirstActivity()).c_str());
      if (entry->Forwards() && entry->ForwardTarget() != nullptr) {
        Print("F %s %s 1.0 -1\n", NameOf(entry.get()).c_str(),
              NameOf(entry->ForwardTarget()).c_str());
      }
    }
  }
  Print("-1\n\n");
  LqnTrace("\n");
}

void LqnWriter::WriteActivities(const LqnTask& task) {
  Print("A %s\n", NameOf(&task).c_str());
  bool connected = false;
  for (const LqnActivity* activity : task.Activities()) {
    WriteActivity(*activity);
    connected = connected || HasConnections(*activity);
  }
  // Even a single activity has its statement written: a reply must not be lost. Without any
  // statement the list is left out whole, as the format has no empty one.
  if (connected) {
    Print(":");
    bool first = true;
    for (const LqnActivity* activity : task.Activities()) {
      if (!HasConnections(*activity)) continue;
      if (!first) Print(";");
      first = false;
      WriteConnections(*activity);
    }
  }
  Print("\n-1\n\n");
}

void LqnWriter::WriteActivity(const LqnActivity& activity) {
  const std::string& name_text = NameOf(&activity);
  const char* name = name_text.c_str();
  if (activity.IsVerbose()) LqnTrace("Activity '%s'.\n", name);
  Print("f %s %d\n", name, activity.IsStochastic() ? 0 : 1);
  Print("s %s %f\n", name, activity.ServiceTime());
  const int call_type = activity.GetCallType();
  if (call_type == LqnActivity::NOCALL) return;
  if (activity.CallTarget() == nullptr) {
    Print("# Warning: %s makes a call to no entry, left out\n", name);
    return;
  }
  const std::string& target_text = NameOf(activity.CallTarget());
  const char* target = target_text.c_str();
  if (call_type == LqnActivity::SYNC) {
    Print("y %s %s %lf\n", name, target, activity.MeanCalls());
  } else if (call_type == LqnActivity::ASYNC) {
    Print("z %s %s %lf\n", name, target, activity.MeanCalls());
  } else {
    Print("z %s %s %lf", name, target, activity.MeanCalls());
    Print("\t\t# Warning: %s makes a call that was not properly resolved", name);
    Print(", assuming asynchronous\n");
  }
}

bool LqnWriter::WriteConnections(const LqnActivity& activity) {
  if (!HasConnections(activity)) return false;
  const std::string& name_text = NameOf(&activity);
  const char* name = name_text.c_str();
  const auto& successors = activity.Successors();
  if (activity.IsVerbose()) LqnTrace("LqnActivity::FilePrintConnections '%s'.\n", name);
  if (activity.ReplyTo() != nullptr) {
    if (activity.IsVerbose()) {
      LqnTrace("Activity '%s' replies to entry '%s'.\n", name, NameOf(activity.ReplyTo()).c_str());
    }
    Print("\n%s[ %s ]", name, NameOf(activity.ReplyTo()).c_str());
    if (!HasPrecedence(activity)) return true;
    Print(";");
  }
  switch (activity.GetConnection()) {
    case LqnActivity::SEQUENCE:
    case LqnActivity::SEND_REPLY:
      if (successors.size() > 1) {
        Print("\n# Warning: %s has %d successors, showing only the first one", name,
              static_cast<int>(successors.size()));
      }
      Print("\n%s -> %s", name, NameOf(successors.front()).c_str());
      break;
    case LqnActivity::OR_FORK:
    case LqnActivity::AND_FORK: {
      const bool alternatives = activity.GetConnection() == LqnActivity::OR_FORK;
      Print("\n%s -> ", name);
      for (std::size_t i = 0; i < successors.size(); ++i) {
        if (alternatives) Print("(%lf) ", successors[i]->BranchProbability());
        Print("%s", NameOf(successors[i]).c_str());
        if (i + 1 < successors.size()) Print(alternatives ? " + " : " & ");
      }
      break;
    }
    case LqnActivity::OR_JOIN:
    case LqnActivity::AND_JOIN:
      WriteJoin(activity, activity.GetConnection() == LqnActivity::AND_JOIN);
      break;
    default:
      return false;
  }
  return true;
}

void LqnWriter::WriteJoin(const LqnActivity& join, bool and_join) {
  const std::string& name_text = NameOf(&join);
  const char* name = name_text.c_str();
  const char* separator = and_join ? " & " : " + ";
  const auto& predecessors = join.Predecessors();
  Print("\n");
  for (std::size_t i = 0; i < predecessors.size(); ++i) {
    Print("%s%s", NameOf(predecessors[i]).c_str(), i + 1 < predecessors.size() ? separator : "");
  }
  const auto& successors = join.Successors();
  // A join the path leaves at once has no step after it: its statement then stands alone.
  if (successors.empty()) {
    Print(" -> %s", name);
    return;
  }
  Print(" -> %s;", name);
  const int count = static_cast<int>(successors.size());
  if (count > 1 && and_join)
    Print("\n# Warning: '%s' has %d successors, showing only the first one", name, count);
  if (count > 1 && !and_join)
    Print("\n# activity '%s' has %d successors, showing only the first one", name, count);
  Print("\n%s -> %s", name, NameOf(successors.front()).c_str());
}
