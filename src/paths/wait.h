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

  int EdgeType() const override { return kEdgeWait; }
  Hyperedge* GenerateMSC(int pass) override;
  Hyperedge* ScanMSC(int mode) override;
  Hyperedge* ScanScenarioXML() override;
  Hyperedge* ScanHighlight() override;
  Action* CreateAction() override;

  Applicability EditCharacteristics(bool execute) override;

 protected:
  std::string KindAttributes() override;
  std::string SynchronizationMessage() const override;

 private:
  Path_data* leave_node_ = nullptr;  // not owned
};

class Empty;

// The empty point's transformation "Add Wait": applicable when the point leads to no connection;
// the path after the new wait starts at it.
Applicability AddWaitAt(Empty* empty, bool execute);

#endif  // TARVIK_PATHS_WAIT_H
