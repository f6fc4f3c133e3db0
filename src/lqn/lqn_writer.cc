/*
 * Turns an Lqn model into the text model file a solver reads. The constructor settles an
 * identifier for each device, task, entry and listed activity, and NameOf looks these up, so an
 * object has the same name in all sections. Write sends the sections through Print, which counts
 * the bytes and remembers a failure for Write to judge at the end. Or-fork probabilities become
 * whole millionths in WrittenShares; WriteConnections prints these and ReadShares returns them as
 * read back, so the two must change together. Within a task, WriteActivities fills
 * replies_in_joins_ before it asks which activities have a statement.
 */
#include "lqn/lqn_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_device.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_identifiers.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_trace.h"

namespace {

// Tests plain ASCII ranges, so the result does not hang on the locale. Each byte of a multi-byte
// character fails by itself: a two-byte letter in UTF-8 becomes two underscores.
bool IsIdentifierCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// Prints the number and reads the text back, so that the rounding is exactly that of the output:
// 1/3 prints as 0.333333 and gives 333333.
long WrittenMillionths(double probability) {
  // NaN and infinities print as words, not digits; they count as 0, which WrittenShares raises to
  // 1.
  if (!std::isfinite(probability)) return 0;
  // The largest finite double takes 309 digits before the point, so sign, point and six decimals
  // fit with room to spare.
  char text[512];
  std::snprintf(text, sizeof text, "%lf", probability);
  // The product with 1e6 can land a hair beside the whole number; rounding, unlike a cast, does
  // not lose a millionth there.
  return std::lround(std::atof(text) * 1e6);
}

// Works in three steps: round each probability, move single millionths until the sum is one
// million, then try to repair a sum that falls short in doubles. Three branches of 1/3 round to
// 333333 each, 999999 together; the first of the equal errors gets the missing one, giving 333334,
// 333333, 333333 before the last step.
std::vector<long> WrittenShares(const std::vector<double>& probabilities) {
  constexpr long kWhole = 1000000;
  std::vector<long> shares;
  long sum = 0;
  for (double probability : probabilities) {
    long share = WrittenMillionths(probability);
    if (share < 1) share = 1;
    shares.push_back(share);
    sum += share;
  }
  // How far rounding took each share from its probability, in millionths.
  const auto error = [&](std::size_t i) {
    return probabilities[i] * kWhole - static_cast<double>(shares[i]);
  };
  // Each round moves the sum one millionth nearer, so the loop ends. The errors are worked out
  // anew from the current shares, so a share just moved falls behind the others: 0.2 and 0.2 take
  // turns and end at 500000 each.
  while (sum != kWhole && !shares.empty()) {
    std::size_t pick = shares.size();
    for (std::size_t i = 0; i < shares.size(); ++i) {
      // A share of 1 cannot give, or its branch would be written with probability 0.
      if (sum > kWhole && shares[i] <= 1) continue;
      if (pick == shares.size() || (sum < kWhole ? error(i) > error(pick) : error(i) < error(pick)))
        pick = i;
    }
    // Reached only when the sum is too large and each share is down to 1, which takes more than a
    // million branches.
    if (pick == shares.size()) break;
    // The share moves before the sum: at 999999, a sum raised first would read as whole and this
    // test would then take a millionth away instead.
    shares[pick] += sum < kWhole ? 1 : -1;
    sum += sum < kWhole ? 1 : -1;
  }
  // An empty list leaves here too, its sum being 0.
  if (sum != kWhole || SharesReachOne(shares)) return shares;
  // The shares add up to one million, but not to 1 as read into doubles and added: a millionth
  // moves from one share to another, the pairs that rounding favours most tried first.
  std::vector<std::size_t> givers(shares.size());
  for (std::size_t i = 0; i < givers.size(); ++i) givers[i] = i;
  // Ascending error puts the shares rounded up furthest first, as givers; the takers are read from
  // the back, where those rounded down furthest stand. The stable sort keeps equal errors in
  // branch order, so the same input gives the same file.
  std::stable_sort(givers.begin(), givers.end(),
                   [&](std::size_t a, std::size_t b) { return error(a) < error(b); });
  for (std::size_t giver : givers) {
    if (shares[giver] <= 1) continue;
    for (auto taker = givers.rbegin(); taker != givers.rend(); ++taker) {
      if (*taker == giver) continue;
      // The move is tried in place and undone below if it does not help, so each pair starts from
      // the same shares.
      --shares[giver];
      ++shares[*taker];
      if (SharesReachOne(shares)) return shares;
      ++shares[giver];
      --shares[*taker];
    }
  }
  // No single move helped: the shares go back unchanged, adding up to one million as integers but
  // still failing SharesReachOne.
  return shares;
}

// An empty list gives 0, which is no valid index, so callers rule that case out first. The writer
// and ReadShares both choose the padded share here and so agree on it.
std::size_t PaddedShare(const std::vector<long>& shares) {
  return static_cast<std::size_t>(std::max_element(shares.begin(), shares.end()) - shares.begin());
}

// A lone branch reads as 1 whatever its probability, since WrittenShares raises its share to the
// whole million, although WriteConnections prints no share for it.
std::vector<double> ReadShares(const LqnActivity& fork) {
  std::vector<double> probabilities;
  for (const LqnActivity* branch : fork.Successors())
    probabilities.push_back(branch->BranchProbability());
  const std::vector<long> shares = WrittenShares(probabilities);
  std::vector<double> read;
  for (long share : shares) read.push_back(static_cast<double>(share) / 1e6);
  if (fork.PadsShares() && !shares.empty()) {
    const std::size_t padded = PaddedShare(shares);
    // Puts a 1 in the ninth decimal: 333334 becomes 333334001 / 1e9, or 0.333334001, as
    // WriteConnections prints it. The largest share gives 1000000001, which still fits a 32-bit
    // long.
    read[padded] = static_cast<double>(shares[padded] * 1000 + 1) / 1e9;
  }
  return read;
}

// Addition of doubles depends on the order, so integers that add up to one million are not enough.
// Ten shares of 100000 add up to 0.9999999999999999 and fail. An empty list fails as well.
bool SharesReachOne(const std::vector<long>& shares) {
  // What a solver reads: each share's six decimals as the nearest double.
  std::vector<double> read;
  // Both operands are exact as doubles, so the one division gives the double nearest to the
  // decimal, the same as parsing the printed text.
  for (long share : shares) read.push_back(static_cast<double>(share) / 1e6);
  const auto reaches = [](const std::vector<double>& values) {
    double sum = 0.0;
    for (double value : values) sum += value;
    return sum >= 1.0 && sum <= 1.0 + 1e-6;
  };
  // Every order for a few branches; for more, the order written, the order a solver reads (the
  // first last), their reverses and both sorted orders.
  constexpr std::size_t kEveryOrder = 5;
  if (read.size() <= kEveryOrder) {
    std::vector<double> order = read;
    // next_permutation runs through all orders only when it starts from the sorted one. Five
    // branches make at most 120.
    std::sort(order.begin(), order.end());
    do {
      if (!reaches(order)) return false;
    } while (std::next_permutation(order.begin(), order.end()));
    return true;
  }
  if (!reaches(read)) return false;
  std::vector<double> order(read.rbegin(), read.rend());
  if (!reaches(order)) return false;
  // For branches a to f this is b c d e f a, and its reverse below is a f e d c b.
  order.assign(read.begin() + 1, read.end());
  order.push_back(read.front());
  if (!reaches(order)) return false;
  std::reverse(order.begin(), order.end());
  if (!reaches(order)) return false;
  std::sort(order.begin(), order.end());
  if (!reaches(order)) return false;
  std::reverse(order.begin(), order.end());
  return reaches(order);
}

namespace {

// Null, for no call as for an unknown call type, makes AppendDecoration add nothing.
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

// A plain sequence has no word either, so an ordinary step keeps its bare name.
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
  // A join's statement lists what it gathers, so its predecessors count even when nothing follows
  // it; the other kinds are written from their successors.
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

// An activity a join gathers that leads nowhere else stands in the join's list before "->": its
// reply is written there, as a solver takes an activity in one such list only.
bool RepliesInJoin(const LqnActivity& activity) {
  return activity.ReplyTo() != nullptr && !HasPrecedence(activity);
}

}  // namespace

template <typename Object>
const char* LqnWriter::Unnamed(const Object* object) const {
  // Identifier returns a temporary, so texts_ has to hold the characters behind the returned
  // pointer. The name is not claimed in any IdentifierSpace, so it is not made unique.
  return texts_->Keep(object != nullptr ? Identifier(object->Name()) : "_");
}

const LqnWriter::TaskNames* LqnWriter::NamesOf(const LqnTask* task) const {
  const std::size_t number = task->Number();
  // The pointer is compared as well as the number, so an empty place, or a task of another model
  // with the same number, yields null. The task itself must not be null.
  return number < tasks_.size() && tasks_[number].named == task ? &tasks_[number] : nullptr;
}

const char* LqnWriter::NameOf(const LqnDevice* device) const {
  auto found = devices_.find(device);
  return found != devices_.end() ? found->second : Unnamed(device);
}

const char* LqnWriter::NameOf(const LqnTask* task) const {
  const TaskNames* names = NamesOf(task);
  return names != nullptr ? names->task : Unnamed(task);
}

const char* LqnWriter::NameOf(const LqnEntry* entry) const {
  const TaskNames* names = entry != nullptr ? NamesOf(entry->Task()) : nullptr;
  // An index past the names belongs to an entry the constructor did not see.
  if (names == nullptr || entry->Index() >= static_cast<int>(names->entries.size()))
    return Unnamed(entry);
  return names->entries[static_cast<std::size_t>(entry->Index())];
}

const char* LqnWriter::NameOf(const LqnActivity* activity) const {
  const TaskNames* names = activity != nullptr ? NamesOf(activity->Task()) : nullptr;
  // A negative list index marks an activity outside its task's list, which has no place in the
  // table.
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

void LqnWriter::MakeStem(std::string* name) {
  for (char& c : *name) {
    if (!IsIdentifierCharacter(c)) c = '_';
  }
  // The digit test comes after the replacement and covers the empty name too, so the first
  // character always exists. "3 db" becomes "_3_db" and an empty name "_", which MakeSafe pads to
  // "__".
  if (name->empty() || ((*name)[0] >= '0' && (*name)[0] <= '9')) name->insert(0, 1, '_');
}

void LqnWriter::MakeSafe(std::string* name) {
  MakeStem(name);
  // Solvers take no name of one character.
  if (name->size() < 2) name->push_back('_');
}

std::string LqnWriter::DecoratedName(const LqnActivity& activity) {
  std::string name = activity.Name();
  AppendDecoration(activity, &name);
  return name;
}

// The call word comes before the connection word: "load" with a synchronous call and an or-fork
// becomes "load_SyncCall_OrFork". The result is not made safe here.
void LqnWriter::AppendDecoration(const LqnActivity& activity, std::string* name) {
  if (const char* word = CallWord(activity.GetCallType())) name->append("_").append(word);
  if (const char* word = ConnectionWord(activity.GetConnection())) name->append("_").append(word);
}

// Names are claimed in model order. Processors, tasks and entries each have one space for the
// whole model, so a task and an entry may share a name, but entries of different tasks may not.
LqnWriter::LqnWriter(const Lqn& model)
    : model_(model), texts_(std::make_unique<IdentifierTexts>()) {
  // Every identifier is made in this one string, which soon needs no more room.
  std::string identifier;
  // Returns the shared string, so each result must be claimed before the next call overwrites it.
  const auto safe = [&identifier](const std::string& name) -> std::string* {
    identifier.assign(name);
    MakeSafe(&identifier);
    return &identifier;
  };
  IdentifierSpace processors(model.Devices().size() + 1);
  // Claimed first, the infinite processor keeps its plain name if a device has the same one.
  devices_[model.InfiniteProcessor()] =
      processors.Claim(safe(model.InfiniteProcessor()->Name()), texts_.get());
  for (const auto& device : model.Devices())
    devices_[device.get()] = processors.Claim(safe(device->Name()), texts_.get());

  std::size_t entry_count = 0;
  for (const auto& task : model.Tasks()) entry_count += task->Entries().size();
  IdentifierSpace tasks(model.Tasks().size());
  IdentifierSpace entries(entry_count);
  // The table is indexed by task number, so it is sized by the tasks made rather than those now in
  // the model; places left over keep a null `named`.
  tasks_.resize(model.TasksMade());
  for (const auto& task : model.Tasks()) {
    TaskNames& names = tasks_[task->Number()];
    names.named = task.get();
    names.task = tasks.Claim(safe(task->Name()), texts_.get());
    names.entries.resize(task->Entries().size());
    for (const auto& entry : task->Entries()) {
      names.entries[static_cast<std::size_t>(entry->Index())] =
          entries.Claim(safe(entry->Name()), texts_.get());
    }
    // Activities are named within their task.
    IdentifierSpace activities(task->Activities().size());
    names.activities.resize(task->Activities().size());
    for (const LqnActivity* activity : task->Activities()) {
      identifier.assign(activity->Name());
      // The words are added before the name is made safe, so the padding goes by the full name:
      // "a" with a synchronous call is "a_SyncCall", and only a bare "a" becomes "a_".
      AppendDecoration(*activity, &identifier);
      MakeSafe(&identifier);
      names.activities[static_cast<std::size_t>(activity->ListIndex())] =
          activities.Claim(&identifier, texts_.get());
    }
  }
}

LqnWriter::~LqnWriter() = default;

void LqnWriter::Print(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int written = std::vfprintf(file_, format, arguments);
  va_end(arguments);
  // The failure is only remembered and writing goes on; Write reports it once at the end.
  if (written < 0) {
    failed_ = true;
  } else {
    size_ += static_cast<unsigned long>(written);
  }
}

// The state is reset on entry, so one writer can write several times. The section writers rely on
// file_ and must run from here.
bool LqnWriter::Write(FILE* file) {
  file_ = file;
  failed_ = false;
  size_ = 0;
  Print("# LqnGenerator output\n");
  if (pragma_ != nullptr) Print("#pragma %s\n", pragma_);
  Print("\n");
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
  // A solver's reader fails at the end of a file whose size is a whole number of 4,096-byte
  // blocks: such a model gets one more line end.
  if (size_ % kReaderBlock == 0) Print("\n");
  // Output may sit in the stream's buffer, so a full disk can show only at the flush. Nothing may
  // be printed after the block test above, or the size it judged would change.
  if (std::fflush(file_) != 0 || std::ferror(file_) != 0) failed_ = true;
  // The stream stays open; closing it is left to the caller.
  file_ = nullptr;
  return !failed_;
}

void LqnWriter::WriteProcessors() {
  Print("P 0\n");
  Print("p %s f i R %lf\n", NameOf(model_.InfiniteProcessor()),
        model_.InfiniteProcessor()->SpeedFactor());
  for (const auto& device : model_.Devices()) {
    // The two formats differ only in the "i" of an infinite device.
    Print(device->IsInfinite() ? "p %s f i R %lf\n" : "p %s f R %lf\n", NameOf(device.get()),
          device->SpeedFactor());
  }
  Print("-1\n\n");
  LqnTrace("\n");
}

void LqnWriter::WriteTasks() {
  Print("T 0\n");
  for (const auto& task : model_.Tasks()) {
    // A task without entries leaves only a comment line in this section.
    if (task->Entries().empty()) {
      Print("# Warning: %s  has no entries.\n", NameOf(task.get()));
      continue;
    }
    Print("t %s %s ", NameOf(task.get()), task->IsReference() ? "r" : "f");
    for (const auto& entry : task->Entries()) Print("%s ", NameOf(entry.get()));
    Print("-1  %s\n", NameOf(task->Processor()));
  }
  Print("-1\n\n");
  LqnTrace("\n");
}

void LqnWriter::WriteEntries() {
  Print("E 0\n");
  for (const auto& task : model_.Tasks()) {
    for (const auto& entry : task->Entries()) {
      // Skipping the entry also drops its forwarding line.
      if (entry->FirstActivity() == nullptr) {
        Print("# Warning: entry %s has no first activity\n", NameOf(entry.get()));
        continue;
      }
      Print("A %s %s\n", NameOf(entry.get()), NameOf(entry->FirstActivity()));
      if (entry->Forwards() && entry->ForwardTarget() != nullptr) {
        // A probability of 1 or more is written as a plain 1.0, so no larger value reaches the
        // file; 0.25 is written as 0.250000.
        if (entry->ForwardProbability() < 1.0) {
          Print("F %s %s %f -1\n", NameOf(entry.get()), NameOf(entry->ForwardTarget()),
                entry->ForwardProbability());
        } else {
          Print("F %s %s 1.0 -1\n", NameOf(entry.get()), NameOf(entry->ForwardTarget()));
        }
      }
    }
  }
  Print("-1\n\n");
  LqnTrace("\n");
}

// Valid only for the task WriteActivities is working on, once it has filled replies_in_joins_.
bool LqnWriter::WritesStatement(const LqnActivity& activity) const {
  return HasConnections(activity) && replies_in_joins_.count(&activity) == 0;
}

void LqnWriter::WriteActivities(const LqnTask& task) {
  Print("A %s\n", NameOf(&task));
  // The set belongs to one task. It is filled in a pass of its own because a gathered activity can
  // stand in the list before its join.
  replies_in_joins_.clear();
  for (const LqnActivity* activity : task.Activities()) {
    const int connection = activity->GetConnection();
    if (connection != LqnActivity::OR_JOIN && connection != LqnActivity::AND_JOIN) continue;
    for (const LqnActivity* gathered : activity->Predecessors()) {
      if (RepliesInJoin(*gathered)) replies_in_joins_.insert(gathered);
    }
  }
  bool connected = false;
  for (const LqnActivity* activity : task.Activities()) {
    WriteActivity(*activity);
    connected = connected || WritesStatement(*activity);
  }
  // Even a single activity has its statement written: a reply must not be lost. Without any
  // statement the list is left out whole, as the format has no empty one.
  if (connected) {
    Print(":");
    bool first = true;
    for (const LqnActivity* activity : task.Activities()) {
      if (!WritesStatement(*activity)) continue;
      // The separator goes before each statement but the first, since skipped activities make it
      // unknown which statement is the last.
      if (!first) Print(";");
      first = false;
      WriteConnections(*activity);
    }
  }
  Print("\n-1\n\n");
}

void LqnWriter::WriteActivity(const LqnActivity& activity) {
  const char* name = NameOf(&activity);
  if (activity.IsVerbose()) LqnTrace("Activity '%s'.\n", name);
  Print("f %s %d\n", name, activity.IsStochastic() ? 0 : 1);
  Print("s %s %f\n", name, activity.ServiceTime());
  const int call_type = activity.GetCallType();
  if (call_type == LqnActivity::NOCALL) return;
  // A call without a target leaves a comment, while the activity keeps the lines already written
  // above.
  if (activity.CallTarget() == nullptr) {
    Print("# Warning: %s makes a call to no entry, left out\n", name);
    return;
  }
  const char* target = NameOf(activity.CallTarget());
  if (call_type == LqnActivity::SYNC) {
    Print("y %s %s %lf\n", name, target, activity.MeanCalls());
  } else if (call_type == LqnActivity::ASYNC) {
    Print("z %s %s %lf\n", name, target, activity.MeanCalls());
  } else {
    // The line is left open here so that the warning follows on it as a comment; the second Print
    // below ends it.
    Print("z %s %s %lf", name, target, activity.MeanCalls());
    Print("\t\t# Warning: %s makes a call that was not properly resolved", name);
    Print(", assuming asynchronous\n");
  }
}

bool LqnWriter::WriteConnections(const LqnActivity& activity) {
  if (!HasConnections(activity)) return false;
  const char* name = NameOf(&activity);
  const auto& successors = activity.Successors();
  if (activity.IsVerbose()) LqnTrace("LqnActivity::FilePrintConnections '%s'.\n", name);
  if (activity.ReplyTo() != nullptr) {
    if (activity.IsVerbose()) {
      LqnTrace("Activity '%s' replies to entry '%s'.\n", name, NameOf(activity.ReplyTo()));
    }
  }
  // A reply names its activity in the list before "->", as what follows it does: a solver takes
  // an activity in one such list only, so a reply that goes on is one statement with what
  // follows it.
  const bool joins = activity.GetConnection() == LqnActivity::OR_JOIN ||
                     activity.GetConnection() == LqnActivity::AND_JOIN;
  const char* reply = activity.ReplyTo() != nullptr ? NameOf(activity.ReplyTo()) : nullptr;
  // The reply gets its own statement when nothing follows, or when a join ends the path and so
  // stands only after "->". A join j of a and b that replies to e gives "j[ e ];" and then "a & b
  // -> j"; with a step c after it, WriteJoin writes "a & b -> j;" and "j[ e ] -> c".
  if (reply != nullptr && (!HasPrecedence(activity) || (joins && successors.empty()))) {
    Print("\n%s[ %s ]", name, reply);
    if (!HasPrecedence(activity)) return true;
    Print(";");
    reply = nullptr;
  }
  // The activity and its reply, before "->".
  const auto lead = [this, name, reply] {
    Print("\n%s", name);
    if (reply != nullptr) Print("[ %s ]", reply);
    Print(" -> ");
  };
  switch (activity.GetConnection()) {
    case LqnActivity::SEQUENCE:
    case LqnActivity::SEND_REPLY:
      // The warning opens with a line end and so does lead(), so the statement starts clear of the
      // comment.
      if (successors.size() > 1) {
        Print("\n# Warning: %s has %d successors, showing only the first one", name,
              static_cast<int>(successors.size()));
      }
      lead();
      // HasConnections and the reply case above have ruled out an empty list by now.
      Print("%s", NameOf(successors.front()));
      break;
    case LqnActivity::OR_FORK:
    case LqnActivity::AND_FORK: {
      // A fork left with one branch is a step: the format has no or-fork of one branch.
      const bool alternatives =
          activity.GetConnection() == LqnActivity::OR_FORK && successors.size() > 1;
      std::vector<long> shares;
      if (alternatives) {
        std::vector<double> probabilities;
        for (const LqnActivity* successor : successors)
          probabilities.push_back(successor->BranchProbability());
        shares = WrittenShares(probabilities);
      }
      lead();
      // The branch count matches no index, so it stands for no padding.
      const std::size_t padded =
          alternatives && activity.PadsShares() ? PaddedShare(shares) : successors.size();
      for (std::size_t i = 0; i < successors.size(); ++i) {
        // Printing the whole and the six decimals as integers avoids a second rounding: 250000
        // gives "(0.250000)", and a padded 500000 gives "(0.500000001)".
        if (alternatives)
          Print(i == padded ? "(%ld.%06ld001) " : "(%ld.%06ld) ", shares[i] / 1000000,
                shares[i] % 1000000);
        Print("%s", NameOf(successors[i]));
        if (i + 1 < successors.size()) Print(alternatives ? " + " : " & ");
      }
      break;
    }
    case LqnActivity::OR_JOIN:
    case LqnActivity::AND_JOIN:
      WriteJoin(activity, activity.GetConnection() == LqnActivity::AND_JOIN, reply);
      break;
    default:
      return false;
  }
  return true;
}

// Writes the gathering statement and, when the path goes on, a second one that leads from the join
// to its first successor.
void LqnWriter::WriteJoin(const LqnActivity& join, bool and_join, const char* reply) {
  const char* name = NameOf(&join);
  const char* separator = and_join ? " & " : " + ";
  const auto& predecessors = join.Predecessors();
  Print("\n");
  for (std::size_t i = 0; i < predecessors.size(); ++i) {
    Print("%s", NameOf(predecessors[i]));
    // The same test filled replies_in_joins_, so a reply written here has no statement of its own.
    // If the two differed, a reply would be lost or written twice.
    if (RepliesInJoin(*predecessors[i])) Print("[ %s ]", NameOf(predecessors[i]->ReplyTo()));
    if (i + 1 < predecessors.size()) Print("%s", separator);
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
  // The join's own reply stands here because this is the one list before "->" that names the join.
  Print("\n%s", name);
  if (reply != nullptr) Print("[ %s ]", reply);
  Print(" -> %s", NameOf(successors.front()));
}
