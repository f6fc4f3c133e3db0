/*
 * Helpers for following a scenario through its path elements: naming output files, stopping
 * endless loops, tracking nested stubs and checking the end state. Functions that can refuse a
 * step return a message, and an empty string means go on. The stub path is a vector the caller
 * owns; EnterStub and LeaveStub change its end, and StubContexts turns it into a number.
 * VisitedElements gathers elements during a run, so OpenArrivalMessage has to read them before
 * ClearScanData empties the list.
 */
#include "scenarios/scenario_run.h"

#include "collections/text_encoding.h"
#include "design/map.h"
#include "logic/boolean_variable.h"
#include "output/replacing_file.h"
#include "paths/node.h"
#include "paths/stub.h"
#include "paths/wait_synch.h"
#include "scenarios/scenario_definition.h"
#include "seam/prompts.h"

namespace {

const char* const kSeparatorLine = "<------------------------------------------>";

}  // namespace

std::string EndlessRunMessage() {
  return "The scenario has passed " + std::to_string(kMaxRunSteps) +
         " path elements without ending: a path may run round for ever.";
}

std::string PassAgainRefusal(int visits, const std::function<std::string()>& what) {
  // With a limit of 100, a count of 99 still passes and 100 is refused. The name is built only on
  // refusal, so ordinary steps don't pay for it.
  if (visits < kLoopLimit) return "";
  return "Possibly endless path loop: the " + what() + " has been reached " +
         std::to_string(kLoopLimit) + " times in the same context.";
}

std::string SafeFileBase(const std::string& name) {
  std::string base = SlashFreeName(name.c_str());
  // Replacing the dot keeps the length, so ".a" becomes "_a". The cut comes last and counts bytes,
  // not characters.
  if (!base.empty() && base[0] == '.') base[0] = '_';
  if (base.empty()) base = "_";
  return CutToCharacters(base, base.size(), kMaxFileBaseBytes);
}

std::string DistinctFileBases::Take(const std::string& base) {
  std::string given = base;
  // The insert is both the test and the claim. With "A" and "A-2" taken, another "A" fails twice
  // and gets "A-3".
  for (int n = 2; !taken_.insert(given).second; ++n) given = base + "-" + std::to_string(n);
  return given;
}

std::string DistinctFileBases::TakeScenarios(
    const void* wanted, const std::function<std::string(const char*)>& base_of) {
  Cltn<ScenarioGroup*>* groups = ScenarioList::Groups();
  for (int i = 1; i <= groups->Size(); ++i) {
    Cltn<ScenarioDefinition*>* scenarios = groups->Get(i)->Scenarios();
    for (int j = 1; j <= scenarios->Size(); ++j) {
      // Earlier scenarios claim their bases too, so the wanted one gets the same suffix as when
      // all are written in order. The claims stay, so a second call on the same object would give
      // other names.
      const std::string base = Take(base_of(scenarios->Get(j)->GetName()));
      if (scenarios->Get(j) == wanted) return base;
    }
  }
  return "";
}

void CheckPostconditions(ScenarioDefinition* definition) {
  if (definition == nullptr) return;
  bool reported = false;
  Cltn<VariableValue*>* postconditions = definition->Postconditions();
  for (int i = 1; i <= postconditions->Size(); ++i) {
    VariableValue* pair = postconditions->Get(i);
    BooleanVariable* variable = pair->Variable();
    if (variable == nullptr) continue;
    const bool uninitialised = variable->IsUninitialized();
    // An uninitialised variable counts as a mismatch whatever value is expected.
    if (!uninitialised && variable->Value() == pair->Value()) continue;
    if (!reported) {
      LogScanError(std::string("Postcondition Inconsistencies for Scenario \"") +
                       definition->GetName() + "\"",
                   true);
      reported = true;
    }
    LogScanError(std::string("variable \"") + variable->Name() +
                     "\" postcondition: " + (pair->Value() == 1 ? "T" : "F") + " actual value: " +
                     (uninitialised ? "uninitialized" : (variable->Value() == 1 ? "T" : "F")),
                 false);
  }
  if (reported) LogScanError(kSeparatorLine, false);
}

std::string OpenArrivalMessage(const std::vector<Hyperedge*>& visited) {
  for (Hyperedge* element : visited) {
    // Only waits and timers hold arrivals: the others are passed over without a cast.
    const int type = element->EdgeType();
    if (type != kEdgeWait && type != kEdgeTimer) continue;
    auto* synch = dynamic_cast<WaitSynch*>(element);
    if (synch == nullptr || synch->ArrivalRecords()->IsEmpty()) continue;
    const char* name = synch->HyperedgeName();
    return std::string("Both paths did not synchronize at the Wait point \"") +
           (name != nullptr ? name : "") + "\".";
  }
  return "";
}

Hyperedge* AfterOutput(Hyperedge* element, int branch) {
  Cltn<Node*>* outputs = element->TargetNodes();
  if (branch < 1 || branch > outputs->Size()) return nullptr;
  return outputs->Get(branch)->NextEdge();
}

const char* ElementName(Hyperedge* element) {
  const char* name = element != nullptr ? element->HyperedgeName() : nullptr;
  return name != nullptr ? name : "";
}

std::string EnterStub(std::vector<Stub*>& path, Stub* stub, int limit) {
  // Only the innermost stub is compared, so a stub met again deeper down, as in A, B, A, is pushed
  // a second time and counts towards the limit.
  if (!path.empty() && path.back() == stub) return "";
  if (static_cast<int>(path.size()) >= limit) {
    const char* name = stub != nullptr ? stub->HyperedgeName() : nullptr;
    return "The scenario enters more than " + std::to_string(limit) +
           " nested stubs at the Stub \"" + (name != nullptr ? name : "") + "\".";
  }
  path.push_back(stub);
  return "";
}

Stub* LeaveStub(std::vector<Stub*>& path) {
  if (path.empty()) return nullptr;
  Stub* stub = path.back();
  path.pop_back();
  return stub;
}

std::vector<int> StubNumbers(const std::vector<Stub*>& path) {
  std::vector<int> numbers;
  numbers.reserve(path.size());
  for (Stub* stub : path) numbers.push_back(stub->Number());
  return numbers;
}

int StubContexts::Of(const std::vector<Stub*>& path) {
  if (path == last_path_) return last_number_;
  int context = 0;
  for (Stub* stub : path) {
    // The shorter path's number fills the upper 32 bits and the stub number the lower. In a fresh
    // table, stubs 7 then 9 make keys (0,7) and (1,9), numbered 1 and 2; 7 then 4 reuses 1 and
    // gets 3.
    const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(context))
                                  << 32 |
                              static_cast<std::uint32_t>(stub->Number());
    bool made = false;
    int& number = numbers_.At(key, &made);
    if (made) number = static_cast<int>(numbers_.Size());
    context = number;
  }
  last_path_ = path;
  last_number_ = context;
  return context;
}

bool StubInMap(const std::vector<Stub*>& path, Map* map) {
  if (map == nullptr) return false;
  for (Stub* stub : path) {
    if (stub->GetMap() == map) return true;
  }
  return false;
}

void VisitedElements::Add(Hyperedge* element) {
  if (element == nullptr) return;
  bool made = false;
  listed_.At(reinterpret_cast<std::uintptr_t>(element), &made);
  if (made) elements_.push_back(element);
}

void VisitedElements::ClearScanData() {
  while (!elements_.empty()) {
    Hyperedge* element = elements_.back();
    elements_.pop_back();
    element->ClearScanData();
  }
  // Without this, an element met in the next run would still count as listed and Add would skip
  // it.
  listed_.Clear();
}
