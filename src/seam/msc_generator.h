// The MSC generator: runs the scan of one start point or of a scenario definition, the MSC
// writing passes and scenario highlighting, calling the path elements' traversal steps. The path
// elements call back into it through the operations below.
#ifndef TARVIK_SEAM_MSC_GENERATOR_H
#define TARVIK_SEAM_MSC_GENERATOR_H

#include <vector>

#include "collections/cltn.h"

class ComponentReference;
class Hyperedge;
class Map;
class ScenarioDefinition;
class Stub;
class Synchronization;
class WaitingPlace;

// Operators of inline expressions.
enum InlineOperator : int { kInlinePar = 0, kInlineAlt = 1, kInlineLoop = 2 };

// Scan modes of Hyperedge::ScanMSC.
enum ScanMode : int { kScanCount = 0, kScanWrite = 1, kScanHighlight = 2, kScanSearchTrigger = 3 };

// One pending or-fork or and-fork of a run: its element, the 1-based branch being walked and the
// stub path when it was reached.
struct ForkContext {
  Hyperedge* element = nullptr;
  int branch = 1;
  std::vector<Stub*> stub_path;
};

class MscGenerator;

// A snapshot of the generator's fork contexts and stub path, restored with RestoreContext.
class MscContext {
 public:
  MscContext();
  ~MscContext();

 private:
  friend class MscGenerator;
  std::vector<ForkContext> forks_;
  std::vector<Stub*> stub_path_;
};

class MscGenerator {
 public:
  static MscGenerator* Instance();

  // Modes and abort.
  bool ScenarioMode() const;
  bool Highlighting() const;
  bool Aborted() const;
  void Abort();

  ScenarioDefinition* CurrentScenario() const;
  int StartIndex() const;
  void AdvanceStartPoint();
  void CountScenario();
  Hyperedge* PreviousEdge() const;
  void SetPreviousEdge(Hyperedge* element);
  void AddVisitedElement(Hyperedge* element);

  // Stub path.
  void PushStub(Stub* stub);
  Stub* PopStub();
  bool StubPathEmpty() const;
  std::vector<Stub*> CopyStubPath() const;
  void RestoreStubPath(const std::vector<Stub*>& copy);
  std::vector<int> StubPathIds() const;
  bool MapOnStubPath(Map* map) const;
  ComponentReference* StubComponent() const;

  // Fork contexts.
  void PushFork(Hyperedge* element);
  Hyperedge* TopForkContext(int* branch);
  void AdvanceForkBranch();
  void PopForkContext();
  Hyperedge* NextForkBranch();
  void RestoreContext(MscContext* snapshot);

  // Triggering paths.
  Hyperedge* FindTriggeringPath(Hyperedge* element);
  bool EnvironmentNeeded() const;
  void SetEnvironmentNeeded(bool needed);
  WaitingPlace* SearchTarget() const;
  bool SearchFound() const;
  void SetSearchFound(bool found);
  bool WaitTriggered() const;
  void SetWaitTriggered(bool triggered);

  // Instances.
  void StartPath(Hyperedge* element, int pass);
  ComponentReference* CurrentInstance() const;
  void SetCurrentInstance(ComponentReference* reference);
  void ClearCurrentInstance();
  int IsNewInstance(ComponentReference* reference) const;
  void DeclareInstance(ComponentReference* reference);
  void ChangeInstance(ComponentReference* reference, int collecting);

  // Events.
  void WriteAction(const char* name);
  void WriteCondition(const char* label);
  void WriteTimerSet(const char* name);
  void WriteTimerReset(const char* name);
  void WriteTimeout(const char* name);
  void WriteTriggeredTimerReset(const char* name, ComponentReference* reference, Hyperedge* start);
  void WriteMessage(ComponentReference* reference, Hyperedge* element);
  void BeginInlineExpression(int op);
  void NextInlineOperand(int op, const std::vector<Stub*>& copy, int collecting);
  void EndInlineExpression(int op);
  void WriteMSC();

 private:
  MscGenerator();
};

// The and-bar at which the branches of the last emitted and-fork met; null at the start of
// every MSC scan, MSC writing and scenario-XML run.
extern Synchronization* gLastJoinEmitted;

#endif  // TARVIK_SEAM_MSC_GENERATOR_H
