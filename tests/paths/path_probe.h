// Test doubles for the path model tests: a path element of any kind whose answers the test
// sets, a figure for it, and a fixture with an editor state and one current map.
#ifndef TARVIK_TESTS_PATHS_PATH_PROBE_H
#define TARVIK_TESTS_PATHS_PATH_PROBE_H

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/hyperedge_figure.h"
#include "output/xml_output.h"
#include "paths/hyperedge.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/path_label.h"
#include "paths/transformation_manager.h"
#include "support/map_consistency.h"
#include "support/scripted_toolkit.h"

class ProbeFigure : public HyperedgeFigure {
 public:
  explicit ProbeFigure(Hyperedge* element) : HyperedgeFigure(element) {}
  void GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) override {
    *x_min = *x_max = x_;
    *y_min = *y_max = y_;
  }
  void Draw(Presentation*) override {}
};

// A path element of the given kind. Its kind-specific answers come from the fields below.
class Probe : public Hyperedge {
 public:
  explicit Probe(int type = kEdgeResponsibility) : type_(type) {}
  Probe(int type, int load_number) : type_(type) { load_number_ = load_number; }

  int EdgeType() const override { return type_; }
  void SaveXMLDetails(FILE* file) override { PrintXMLText(file, "<probe />\n"); }
  Applicability Perform(Transformation transformation, bool execute) override {
    Record(transformation, execute);
    return perform ? perform(transformation, execute) : Applicability::kNo;
  }
  Applicability PerformDouble(Transformation transformation, Hyperedge* other,
                              bool execute) override {
    Record(transformation, execute);
    return perform_double ? perform_double(transformation, other, execute)
                          : Applicability::kNotOffered;
  }
  // A start ends the search with 2, an end point with 0; a multipath searches both ways.
  int SearchForStart(int direction) override {
    if (type_ == kEdgeStart) {
      gStartFound = 1;
      return 2;
    }
    if (type_ == kEdgeResult) return 0;
    if (type_ == kEdgeOrFork || type_ == kEdgeOrJoin || type_ == kEdgeSynchronization) {
      return Hyperedge::SearchForStart(kSearchBoth);
    }
    return Hyperedge::SearchForStart(direction);
  }
  PathLabel* GetPathLabel() override {
    return label != nullptr ? label : Hyperedge::GetPathLabel();
  }
  const char* HyperedgeName() override { return name.empty() ? nullptr : name.c_str(); }
  bool HasName() override { return !name.empty(); }
  void GiveFigure() { figure_ = new ProbeFigure(this); }

  std::function<Applicability(Transformation, bool)> perform;
  std::function<Applicability(Transformation, Hyperedge*, bool)> perform_double;
  // Each call: the transformation's name, then "?" for a test or "!" for an execution.
  std::vector<std::string> performed;
  PathLabel* label = nullptr;  // answers GetPathLabel itself when set
  std::string name;

 private:
  void Record(Transformation transformation, bool execute) {
    std::ostringstream name;
    name << transformation << (execute ? "!" : "?");
    performed.push_back(name.str());
  }

  int type_;
};

// A fresh editor state with one current root map; numbering starts from 0.
class PathModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gDisplayManager = new DisplayManager(TransformationManager::Instance());
    map_ = new Map("root", kRootMap);
    gDisplayManager->SetCurrentMap(map_);
    Hyperedge::ResetCounter();
    Node::ResetCounter();
    PathLabel::ResetCounter();
  }
  void TearDown() override {
    delete gDisplayManager;
    gDisplayManager = nullptr;
  }

  Hypergraph* Graph() { return map_->GetHypergraph(); }

  // Joins a to b through a new node of the given type.
  Node* Join(Hyperedge* a, Hyperedge* b, int type = kNodeOrdinary) {
    Node* node = new Node(type);
    a->AttachTarget(node);
    b->AttachSource(node);
    return node;
  }

  // A straight path of `count` elements: the first and last of the given kinds, ordinary
  // elements between.
  std::vector<Probe*> Chain(int count, int first_type = kEdgeStart, int last_type = kEdgeResult) {
    std::vector<Probe*> chain;
    for (int i = 0; i < count; ++i) {
      const int type = i == 0 ? first_type : (i == count - 1 ? last_type : kEdgeResponsibility);
      chain.push_back(new Probe(type));
      if (i > 0) Join(chain[i - 1], chain[i]);
    }
    return chain;
  }

  std::vector<std::string> Problems() { return CheckHypergraphConsistency(Graph()); }

  Map* map_ = nullptr;
};

#endif  // TARVIK_TESTS_PATHS_PATH_PROBE_H
