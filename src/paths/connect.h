// Links the end of one path (an empty point or an end point) to the waiting place it triggers:
// path end, node of type 3, Connect, node of type 2, waiting place. It has no figure.
#ifndef TARVIK_PATHS_CONNECT_H
#define TARVIK_PATHS_CONNECT_H

#include "paths/hyperedge.h"

class Connect : public Hyperedge {
 public:
  Connect();
  explicit Connect(int load_number);
  ~Connect() override;

  int EdgeType() const override { return kEdgeConnect; }
  void SaveXMLDetails(FILE* file) override;
  bool ReplacePath(Path* new_path, Path* old_path, PathLabel* label, int direction) override;
};

#endif  // TARVIK_PATHS_CONNECT_H
