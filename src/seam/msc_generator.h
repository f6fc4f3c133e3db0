// The MSC generator: runs a scenario definition (or every path from one start point) over the
// maps, writes the MSC file and highlights a scenario, calling the path elements' traversal steps.
// The path elements call back into it through the operations below.
//
// It is an interface so that the element tests can put a scripted stand-in in its place
// (Install); the program and the engine's own tests use the engine of src/scenarios.
#ifndef TARVIK_SEAM_MSC_GENERATOR_H
#define TARVIK_SEAM_MSC_GENERATOR_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "collections/cltn.h"
#include "collections/flat_table.h"
#include "collections/hash_mix.h"

class ComponentReference;
class Hyperedge;
class Map;
class ScenarioDefinition;
class Start;
class Stub;
class Synchronization;
class WaitingPlace;

// Operators of inline expressions.
enum InlineOperator : int { kInlinePar = 0, kInlineAlt = 1, kInlineLoop = 2 };

// Scan modes of Hyperedge::ScanMSC.
enum ScanMode : int { kScanCount = 0, kScanWrite = 1, kScanHighlight = 2, kScanSearchTrigger = 3 };

// One pending and-fork of a run: its element, the 1-based branch being walked and the stub path
// when it was reached.
struct ForkContext {
  Hyperedge* element = nullptr;
  int branch = 1;
  std::vector<Stub*> stub_path;
};

// An element in a stub context. The context is the number a generator gives the stub path for
// the run (equal paths, equal numbers), so that what is kept per element and context is found
// without comparing lists of stubs.
using ElementInContext = std::pair<Hyperedge*, int>;
struct ElementInContextHash {
  std::size_t operator()(const ElementInContext& key) const {
    return static_cast<std::size_t>(
        MixBits(MixBits(reinterpret_cast<std::uintptr_t>(key.first)) +
                static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.second))));
  }
};
template <class Value>
using ByElementInContext = FlatTable<Value, ElementInContext, ElementInContextHash>;
// How often each element has been reached, by element and stub context.
using VisitCounts = ByElementInContext<int>;

// What an and-join did with a path that reached it in the scan: let it through (all its inputs
// had arrived), or kept it waiting while the scan went on with the next branch of a fork (or
// ended the path), or with the scenario's next start point. Unknown: the scan never got there.
// An and-fork notes every path that reaches it too: passed when it began its branches, or met
// again while its branches were being followed (the path came round to it), when the path went
// on along its first branch inside the branches already begun.
enum JoinDecision : int {
  kJoinUnknown = 0,
  kJoinPassed,
  kJoinWaited,
  kJoinWaitedForStart,
  kForkMetAgain
};
// The decisions of each and-join, by stub context, in the order the scan made them: one log for
// all of them, each decision linked to the next of its join and context, so that noting one
// costs no allocation of its own. A writing pass reads each join's decisions in turn, keeping its
// place in ReadPlaces.
class JoinDecisions {
 public:
  struct ReadPlace {
    int read = 0;  // decisions read
    int at = -1;   // the log position of the next one; -1 when it is not known
  };
  using ReadPlaces = ByElementInContext<ReadPlace>;

  void Record(const ElementInContext& key, int decision) {
    bool made = false;
    Chain& chain = chains_.At(key, &made);
    const int at = static_cast<int>(log_.size());
    log_.push_back({key, decision, chain.count, -1});
    if (made) {
      chain.first = at;
    } else {
      log_[static_cast<std::size_t>(chain.last)].next = at;
    }
    chain.last = at;
    ++chain.count;
  }

  // The next decision of the join in the context that `places` has not read: kJoinUnknown when
  // it has read them all, or there are none.
  int ReadNext(const ElementInContext& key, ReadPlaces* places) const {
    const Chain* chain = chains_.Find(key);
    if (chain == nullptr) return kJoinUnknown;
    ReadPlace& place = (*places)[key];
    if (place.read >= chain->count) return kJoinUnknown;
    // A place not known (all read before more came, or a log put back since) is found again.
    if (!Holds(place.at, key, place.read)) {
      place.at = chain->first;
      for (int i = 0; i < place.read; ++i) place.at = log_[static_cast<std::size_t>(place.at)].next;
    }
    const Entry& entry = log_[static_cast<std::size_t>(place.at)];
    place.at = entry.next;
    ++place.read;
    return entry.decision;
  }

  void Clear() {
    log_.clear();
    chains_.Clear();
  }

 private:
  struct Entry {
    ElementInContext key;
    int decision;
    int ordinal;  // among the decisions of its key
    int next;     // the log position of the key's next decision; -1 for its last
  };
  struct Chain {
    int first = -1;
    int last = -1;
    int count = 0;
  };

  bool Holds(int at, const ElementInContext& key, int ordinal) const {
    if (at < 0 || at >= static_cast<int>(log_.size())) return false;
    const Entry& entry = log_[static_cast<std::size_t>(at)];
    return entry.key == key && entry.ordinal == ordinal;
  }

  std::vector<Entry> log_;
  ByElementInContext<Chain> chains_;
};

// A saved traversal state: the fork contexts, the stub path, the visits counted along the path
// (MscGenerator::CountArrival) and the and-joins' decisions along it, as values (a trial run
// that changes or drops the generator's own stacks cannot touch them). Constructing one takes
// the generator's current state; MscGenerator::RestoreContext puts it back.
struct MscContext {
  MscContext();
  std::vector<ForkContext> forks;
  std::vector<Stub*> stub_path;
  int start_index = 0;
  VisitCounts visits;
  JoinDecisions joins;
};

class MscGenerator {
 public:
  // The installed stand-in, else the engine.
  static MscGenerator* Instance();
  // Tests of the elements put a scripted generator in place; null puts the engine back.
  static void Install(MscGenerator* generator);

  virtual ~MscGenerator() = default;

  // Runs. Generate All MSC Paths: one MSC file per path from the start point, every or-fork
  // branch and every plug-in of a stub tried in turn.
  virtual void GenerateAllPaths(Hyperedge* start) = 0;

  // Modes and abort.
  virtual bool ScenarioMode() const = 0;
  virtual bool Highlighting() const = 0;
  // Generate All MSC Paths is running: or-forks and dynamic stubs try every way in turn.
  virtual bool AllPaths() const = 0;
  virtual bool Aborted() const = 0;
  virtual void Abort() = 0;
  // Logs the message with a separator and aborts the run.
  virtual void Fail(const std::string& message) = 0;

  virtual ScenarioDefinition* CurrentScenario() const = 0;
  // The current scenario's start points; null without a scenario.
  virtual Cltn<Start*>* ScenarioStartPoints() const = 0;
  virtual int StartIndex() const = 0;
  virtual void AdvanceStartPoint() = 0;
  virtual void CountScenario() = 0;
  virtual Hyperedge* PreviousEdge() const = 0;
  virtual void SetPreviousEdge(Hyperedge* element) = 0;
  // Follows the path from `element` through the elements' ScanMSC(mode) (ScanHighlight in the
  // highlight mode) until it ends or the run is aborted. An element that tries its alternatives
  // walks each of them this way, inside the walk that reached it. The run fails with a message
  // once it has passed more elements, or nests more walks at once, than any design needs: a path
  // that runs round for ever ends that way.
  virtual void Walk(Hyperedge* element, int mode) = 0;
  // A walk of an element's own inside the walk that reached it (an and-fork replaying its
  // branches) begins: false, and the run fails with a message, when too many are open at once.
  // Each that began ends with LeaveNestedWalk.
  virtual bool EnterNestedWalk() = 0;
  virtual void LeaveNestedWalk() = 0;
  // One more element passed by a walk an element makes itself in a writing pass: false when the
  // run has ended, also for passing more elements than any design needs (the run then fails with
  // a message).
  virtual bool CountStep() = 0;
  // The path reaches `element` once more in the current stub context: the number of times it has,
  // counted along the path being followed, a context taken up again (RestoreContext) counting on
  // from where it stood, so that the alternatives tried from one point do not add up.
  virtual int CountArrival(Hyperedge* element) = 0;
  // CountArrival with the limit of stubs and start points (`what` names the element in the
  // message: `Stub "s" in Map "m"`; asked only for the message): true to go on; false (logged,
  // the run aborted) when the path has reached it so often that it must be running round for
  // ever.
  virtual bool PassAgain(Hyperedge* element, const std::function<std::string()>& what) = 0;
  // Elements that keep per-run data; their ClearScanData runs when the run ends. Listed once.
  virtual void AddVisitedElement(Hyperedge* element) = 0;
  // A number of its own for every run (and for every writing pass): an element that keeps data
  // for a run compares it with the number it kept to know that the data is stale.
  virtual int RunNumber() const = 0;

  // Stub path.
  virtual void PushStub(Stub* stub) = 0;
  virtual Stub* PopStub() = 0;
  virtual bool StubPathEmpty() const = 0;
  virtual std::vector<Stub*> CopyStubPath() const = 0;
  virtual void RestoreStubPath(const std::vector<Stub*>& copy) = 0;
  virtual std::vector<int> StubPathIds() const = 0;
  virtual bool MapOnStubPath(Map* map) const = 0;
  virtual ComponentReference* StubComponent() const = 0;

  // Fork contexts.
  virtual void PushFork(Hyperedge* element) = 0;
  virtual Hyperedge* TopForkContext(int* branch) = 0;
  virtual void AdvanceForkBranch() = 0;
  virtual void PopForkContext() = 0;
  virtual Hyperedge* NextForkBranch() = 0;
  virtual void SaveContext(MscContext* snapshot) const = 0;
  virtual void RestoreContext(MscContext* snapshot) = 0;

  // Triggering paths of timers and waits.
  virtual Hyperedge* FindTriggeringPath(Hyperedge* element) = 0;
  virtual void SetEnvironmentNeeded(bool needed) = 0;
  virtual WaitingPlace* SearchTarget() const = 0;
  virtual void SetSearchFound(bool found) = 0;
  virtual bool WaitTriggered() const = 0;
  virtual void SetWaitTriggered(bool triggered) = 0;
  // Whether the trigger of a timer or wait (in the current stub context) was found on a pending
  // fork branch; kept for the whole run, so that the writing passes read what the scan found.
  virtual void SetTriggeredByBranch(Hyperedge* element, bool flag) = 0;
  virtual bool TriggeredByBranch(Hyperedge* element) const = 0;
  // The scan notes what an and-join did with each path that reached it (a JoinDecision, in the
  // current stub context); a writing pass reads them back in the same order, so that it keeps
  // the paths where the scan kept them: kJoinUnknown once it has read them all.
  virtual void RecordJoinDecision(Hyperedge* join, int decision) = 0;
  virtual int ReplayJoinDecision(Hyperedge* join) = 0;

  // Instances.
  virtual void StartPath(Hyperedge* element, int pass) = 0;
  virtual ComponentReference* CurrentInstance() const = 0;
  virtual void SetCurrentInstance(ComponentReference* reference) = 0;
  virtual void ClearCurrentInstance() = 0;
  virtual int IsNewInstance(ComponentReference* reference) const = 0;
  virtual void DeclareInstance(ComponentReference* reference) = 0;
  virtual void ChangeInstance(ComponentReference* reference, int collecting) = 0;

  // Events.
  virtual void WriteAction(const char* name) = 0;
  virtual void WriteCondition(const char* label) = 0;
  virtual void WriteTimerSet(const char* name) = 0;
  virtual void WriteTimerReset(const char* name) = 0;
  virtual void WriteTimeout(const char* name) = 0;
  // The trigger message from the instance of `start`'s path to `reference`, then the reset; in
  // the collecting pass it declares the sender's instance.
  virtual void WriteTriggeredTimerReset(const char* name, ComponentReference* reference,
                                        Hyperedge* start) = 0;
  virtual void WriteMessage(ComponentReference* reference, Hyperedge* element) = 0;
  virtual void BeginInlineExpression(int op) = 0;
  virtual void NextInlineOperand(int op, const std::vector<Stub*>& copy, int collecting) = 0;
  virtual void EndInlineExpression(int op) = 0;
  virtual void WriteMSC() = 0;
};

// The and-bar at which the branches of the last emitted and-fork met; null at the start of
// every MSC scan, MSC writing and scenario-XML run.
extern Synchronization* gLastJoinEmitted;

#endif  // TARVIK_SEAM_MSC_GENERATOR_H
