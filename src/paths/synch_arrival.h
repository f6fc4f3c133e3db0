// One arrival record of a timer or wait during a traversal run.
#ifndef TARVIK_PATHS_SYNCH_ARRIVAL_H
#define TARVIK_PATHS_SYNCH_ARRIVAL_H

#include <vector>

struct SynchArrival {
  std::vector<int> context;  // the stub-path ids when the arrival happened
  bool arrived_on_main_path = false;
  bool arrived_on_triggering_path = false;
  bool triggered_by_branch = false;
  int generation = 0;
};

#endif  // TARVIK_PATHS_SYNCH_ARRIVAL_H
