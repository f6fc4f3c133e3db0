#pragma once

#include <cstdio>
#include <string>
#include <utility>

#include "paths/hyperedge.h"

// A named path element standing in for a timestamp point or a goal tag: the requirements and
// goals that hang between two of them use only their names and element numbers.
class NamedElementDouble : public Hyperedge {
 public:
  explicit NamedElementDouble(std::string name, int edge_type = kEdgeEmpty)
      : name_(std::move(name)), edge_type_(edge_type) {}
  int EdgeType() const override { return edge_type_; }
  void SaveXMLDetails(FILE*) override {}
  const char* HyperedgeName() override { return name_.c_str(); }

 private:
  std::string name_;
  int edge_type_;
};
