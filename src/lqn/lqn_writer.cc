#include "lqn/lqn_writer.h"

#include <cstdarg>
#include <memory>
#include <unordered_set>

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

// The identifiers of one kind of object handed out so far.
class IdentifierSpace {
 public:
  std::string Claim(const std::string& name) {
    const std::string base = LqnWriter::Identifier(name);
    std::string identifier = base;
    for (int n = 2; !taken_.insert(identifier).second; ++n)
      identifier = base + "_" + std::to_string(n);
    return identifier;
  }

 private:
  std::unordered_set<std::string> taken_;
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

// Whether the activity has a precedence statement of its own to write.
bool HasConnections(const LqnActivity& activity) {
  switch (activity.GetConnection()) {
    case LqnActivity::SEQUENCE:
    case LqnActivity::OR_FORK:
    case LqnActivity::AND_FORK:
      return !activity.Successors().empty();
    case LqnActivity::SEND_REPLY:
      return activity.ReplyTo() != nullptr;
    case LqnActivity::OR_JOIN:
    case LqnActivity::AND_JOIN:
      return !activity.Predecessors().empty();
    default:
      return false;
  }
}

// The identifier given to the object; an object the writer did not name (not in the model, or
// an activity outside its task's list) is written under its own name made safe.
template <typename Object>
std::string Lookup(const std::unordered_map<const Object*, std::string>& names,
                   const Object* object) {
  auto found = names.find(object);
  if (found != names.end()) return found->second;
  return object != nullptr ? LqnWriter::Identifier(object->Name()) : "_";
}

}  // namespace

std::string LqnWriter::NameOf(const LqnDevice* device) const { return Lookup(devices_, device); }
std::string LqnWriter::NameOf(const LqnTask* task) const { return Lookup(tasks_, task); }
std::string LqnWriter::NameOf(const LqnEntry* entry) const { return Lookup(entries_, entry); }
std::string LqnWriter::NameOf(const LqnActivity* activity) const {
  return Lookup(activities_, activity);
}

std::string LqnWriter::Identifier(const std::string& name) {
  std::string identifier;
  identifier.reserve(name.size() + 1);
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) identifier += '_';
  for (char c : name) identifier += IsIdentifierCharacter(c) ? c : '_';
  return identifier;
}

std::string LqnWriter::DecoratedName(const LqnActivity& activity) {
  std::string name = activity.Name();
  if (const char* word = CallWord(activity.GetCallType())) name += std::string("_") + word;
  if (const char* word = ConnectionWord(activity.GetConnection())) name += std::string("_") + word;
  return name;
}

LqnWriter::LqnWriter(const Lqn& model) : model_(model) {
  IdentifierSpace processors;
  devices_[model.InfiniteProcessor()] = processors.Claim(model.InfiniteProcessor()->Name());
  for (const auto& device : model.Devices())
    devices_[device.get()] = processors.Claim(device->Name());
  IdentifierSpace tasks;
  IdentifierSpace entries;
  for (const auto& task : model.Tasks()) {
    tasks_[task.get()] = tasks.Claim(task->Name());
    for (const auto& entry : task->Entries()) entries_[entry.get()] = entries.Claim(entry->Name());
  }
  // Activities are named within their task.
  for (const auto& task : model.Tasks()) {
    IdentifierSpace activities;
    for (const LqnActivity* activity : task->Activities())
      activities_[activity] = activities.Claim(DecoratedName(*activity));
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
  const std::string name_text = NameOf(&activity);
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
  const std::string target_text = NameOf(activity.CallTarget());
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
  const std::string name_text = NameOf(&activity);
  const char* name = name_text.c_str();
  const auto& successors = activity.Successors();
  if (activity.IsVerbose()) LqnTrace("LqnActivity::FilePrintConnections '%s'.\n", name);
  switch (activity.GetConnection()) {
    case LqnActivity::SEQUENCE:
      if (successors.size() > 1) {
        Print("\n# Warning: %s has %d successors, showing only the first one", name,
              static_cast<int>(successors.size()));
      }
      Print("\n%s -> %s", name, NameOf(successors.front()).c_str());
      break;
    case LqnActivity::SEND_REPLY:
      if (activity.IsVerbose()) {
        LqnTrace("Activity '%s' replies to entry '%s'.\n", name,
                 NameOf(activity.ReplyTo()).c_str());
      }
      Print("\n%s[ %s ]", name, NameOf(activity.ReplyTo()).c_str());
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
  const std::string name_text = NameOf(&join);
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
