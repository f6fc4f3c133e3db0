// Links a timer to its timeout path: timer, node of type 3, Abort, node of type 1, the first empty
// point of the timeout path. It has no figure of its own and answers with the timer's.
#ifndef TARVIK_PATHS_ABORT_H
#define TARVIK_PATHS_ABORT_H

#include "paths/hyperedge.h"

class Abort : public Hyperedge {
 public:
  Abort();
  explicit Abort(int load_number);
  ~Abort() override;

  HyperedgeFigure* GetFigure() override;
  int EdgeType() const override { return kEdgeAbort; }
  void SaveXMLDetails(FILE* file) override;
  bool ReplacePath(Path* new_path, Path* old_path, PathLabel* label, int direction) override;
};

#endif  // TARVIK_PATHS_ABORT_H
