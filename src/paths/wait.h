// A wait point: the main path waits here until a triggering path arrives.
#ifndef TARVIK_PATHS_WAIT_H
#define TARVIK_PATHS_WAIT_H

#include <string>

#include "collections/cltn.h"
#include "paths/wait_synch.h"

class Wait : public WaitSynch {
 public:
  Wait();
  // Loader; every text may be null.
  Wait(int load_number, const char* name, float x, float y, const char* description,
       const char* wait_type, const char* logical_condition);
  ~Wait() override;

  Applicability Perform(Transformation transformation, bool execute) override;
  Applicability PerformDouble(Transformation transformation, Hyperedge* other,
                              bool execute) override;
  int EdgeType() const override { return kEdgeWait; }
  void SaveXMLDetails(FILE* file) override;
  Hyperedge* GenerateMSC(int pass) override;
  Hyperedge* ScanMSC(int mode) override;
  bool HasReportContent() override;
  int Delete() override;
  int Edit() override;
  Hyperedge* ScanScenarioXML() override;
  Hyperedge* ScanHighlight() override;
  void ClearSynchronizationData() override;
  Action* CreateAction() override;
  const char* WaitType() const override { return wait_type_; }

  Applicability EditCharacteristics(bool execute);
  Applicability DeleteWait(bool execute);
  void UpdateOutgoingPath();
  void SetWaitType(const char* text);  // at most 40 characters
  Cltn<Path_data*>* SynchronizationNodes() { return &synchronization_nodes_; }

 private:
  std::string SynchronizationMessage() const;

  char wait_type_[kMaxWaitTypeLength + 1] = {};
  Cltn<Path_data*> synchronization_nodes_;  // not owned
  Path_data* leave_node_ = nullptr;         // not owned
};

class Empty;

// The empty point's transformation "Add Wait": applicable when the point leads to no connection;
// the path after the new wait starts at it.
Applicability AddWaitAt(Empty* empty, bool execute);

#endif  // TARVIK_PATHS_WAIT_H
