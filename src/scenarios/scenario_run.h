// What the MSC engine and the scenario-XML generator share about a scenario run: the names of the
// files they write, the postcondition check at the end, and the check that every timer and wait
// met its other side.
#ifndef TARVIK_SCENARIOS_SCENARIO_RUN_H
#define TARVIK_SCENARIOS_SCENARIO_RUN_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "collections/flat_table.h"
#include "paths/hyperedge.h"

class Map;
class ScenarioDefinition;
class Stub;

// A run (or a writing pass) that passes more path elements than this is taken to run round for
// ever, which no design needs (Generate All MSC Paths stops at a thousand paths): it ends with the
// message of EndlessRunMessage.
constexpr long long kMaxRunSteps = 2000000;
std::string EndlessRunMessage();

// Arrivals at one element in one stub context along one path before the path is taken to run round
// for ever (as at an or-join): the element's count of visits, and whether it may be passed again
// (else the message that stops the run, naming the element as `what`, which is asked only then).
constexpr int kLoopLimit = 100;
std::string PassAgainRefusal(int visits, const std::function<std::string()>& what);

// The base of a file written into the working folder, made from a scenario, group or start point
// name: "/" and a leading "." become "_" so that the file cannot land elsewhere or hide, an empty
// name becomes "_". A name keeps every character up to kMaxFileBaseBytes bytes (a name of 64
// characters of three bytes each, all of Unicode's first plane, whole) and is cut there at a
// character's boundary, leaving room in the 255 bytes of a file name for an ending and a number.
constexpr std::size_t kMaxFileBaseBytes = 235;
std::string SafeFileBase(const std::string& name);

// The bases of the files of one kind that a design's scenarios, groups or start points write
// into the working folder, given out one after another in the design's order so that no file
// replaces another's: each one takes its own base, or, when an earlier one took that, the first
// of "<base>-2", "<base>-3", ... that no earlier one took.
class DistinctFileBases {
 public:
  std::string Take(const std::string& base);
  // `base` is given to none (as though an earlier one had taken it).
  void Reserve(const std::string& base) { taken_.insert(base); }
  // Every scenario of the design, group by group, takes the base that `base_of` makes of its
  // name, until `wanted` has taken its own: that base; "" when `wanted` is none of them.
  std::string TakeScenarios(const void* wanted,
                            const std::function<std::string(const char*)>& base_of);
  const std::unordered_set<std::string>& Taken() const { return taken_; }

 private:
  std::unordered_set<std::string> taken_;
};

// Logs every postcondition of the definition that the variables do not meet now, under the
// heading "Postcondition Inconsistencies for Scenario ...".
void CheckPostconditions(ScenarioDefinition* definition);

// The message for the first timer or wait among `visited` that still holds an arrival whose other
// side never came; empty when there is none.
std::string OpenArrivalMessage(const std::vector<Hyperedge*>& visited);

// The stubs a run is inside, outermost first. Entering the innermost stub again changes nothing;
// entering one more than `limit` deep is refused with the message that stops the run (empty when
// the stub was entered).
std::string EnterStub(std::vector<Stub*>& path, Stub* stub, int limit);
// The innermost stub, taken off the path; null when there is none.
Stub* LeaveStub(std::vector<Stub*>& path);
// The stubs' numbers, outermost first: the context of a per-stub flag.
std::vector<int> StubNumbers(const std::vector<Stub*>& path);

// The numbers a run gives its stub paths, so that a record per element and stub context is found
// by a number (ElementInContext) instead of by comparing lists of stubs. The empty path is 0; a
// longer one is numbered by the path without its innermost stub and that stub's element number,
// so equal paths get equal numbers, different paths different ones, until Clear.
class StubContexts {
 public:
  int Of(const std::vector<Stub*>& path);
  void Clear() {
    numbers_.Clear();
    last_path_.clear();
    last_number_ = 0;
  }

 private:
  // (number of the shorter path, stub number) -> number of the path
  FlatTable<int> numbers_;
  // The path asked for last and its number: the elements of one plug-in map ask for the same.
  std::vector<Stub*> last_path_;
  int last_number_ = 0;
};
// Some stub of the path lies in the map.
bool StubInMap(const std::vector<Stub*>& path, Map* map);

// The element after output `branch` (from 1) of a fork; null when there is none.
Hyperedge* AfterOutput(Hyperedge* element, int branch);
// The element's name, "" when it has none.
const char* ElementName(Hyperedge* element);

// The fork contexts of a run, innermost last. A context holds the fork (`element`), the branch
// being followed (`branch`, from 1) and the stub path at the fork (`stub_path`).
//
// A fork met again while it is the innermost context opens none; one more than `limit` deep is
// refused with the message that stops the run (empty when the context was opened).
template <class Context>
std::string PushForkContext(std::vector<Context>& forks, Context context, int limit) {
  if (!forks.empty() && forks.back().element == context.element) return "";
  if (static_cast<int>(forks.size()) >= limit)
    return "The scenario opens more than " + std::to_string(limit) + " and forks at once at \"" +
           ElementName(context.element) + "\".";
  forks.push_back(std::move(context));
  return "";
}

// The innermost fork goes on with its next branch, inside the stubs it was met in.
template <class Context>
void AdvanceForkContext(std::vector<Context>& forks, std::vector<Stub*>& stub_path) {
  if (forks.empty()) return;
  ++forks.back().branch;
  stub_path = forks.back().stub_path;
}

// The first element of the next branch of the innermost fork that has one left, with `taken` its
// context; forks whose branches are all followed are closed, and so is a fork whose last branch
// this is. Null when no fork has a branch left.
template <class Context>
Hyperedge* NextForkBranchOf(std::vector<Context>& forks, std::vector<Stub*>& stub_path,
                            Context* taken) {
  while (!forks.empty()) {
    const int outputs = forks.back().element->TargetCount();
    if (forks.back().branch >= outputs) {
      forks.pop_back();
      continue;
    }
    AdvanceForkContext(forks, stub_path);
    *taken = forks.back();
    if (taken->branch == outputs) forks.pop_back();
    return AfterOutput(taken->element, taken->branch);
  }
  return nullptr;
}

// The timers and waits a run met that hold scan data, each listed once, in the order first met.
class VisitedElements {
 public:
  void Add(Hyperedge* element);
  // Every listed element's scan data cleared, the last met first; the list is empty afterwards.
  void ClearScanData();
  const std::vector<Hyperedge*>& Elements() const { return elements_; }

 private:
  std::vector<Hyperedge*> elements_;
  FlatTable<bool> listed_;  // by address
};

#endif  // TARVIK_SCENARIOS_SCENARIO_RUN_H
