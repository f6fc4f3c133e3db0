// A fresh editor with one current map, for the component reference, drawing and handle tests:
// component definitions, references placed on the map, and path elements whose figures can be
// bound to them.
#ifndef TARVIK_TESTS_DESIGN_COMPONENT_FIXTURE_H
#define TARVIK_TESTS_DESIGN_COMPONENT_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "design/component.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/map.h"
#include "display/hyperedge_figure.h"
#include "editor_fixture.h"
#include "paths/hyperedge.h"

// Each test file gets its own copy: nothing here may clash with the classes of other test files.
namespace {

// A figure that draws nothing: the tests look at where it is and what it is bound to.
class DotFigure : public HyperedgeFigure {
 public:
  explicit DotFigure(Hyperedge* element) : HyperedgeFigure(element) {}
  void GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) override {
    *x_min = *x_max = x_;
    *y_min = *y_max = y_;
  }
  void Draw(Presentation*) override {}
};

// A path element of a chosen type with a DotFigure at an absolute position.
class Dot : public Hyperedge {
 public:
  Dot(int type, float x, float y) : type_(type) {
    figure_ = new DotFigure(this);
    figure_->StorePosition(x, y);
  }
  int EdgeType() const override { return type_; }
  void SaveXMLDetails(FILE*) override {}

 private:
  int type_;
};

class ComponentFixture : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    map_ = new Map("root", kRootMap);
    editor_->SetCurrentMap(map_);
  }

  void TearDown() override {
    EditorTest::TearDown();
    gComponentManager->DeleteAllComponents();
  }

  // A named definition of the kind, listed by the manager.
  Component* Define(int kind, const char* name) {
    auto* component = new Component();
    component->SetName(name);
    component->SetKind(kind);
    return component;
  }

  // A reference placed on the current map with the editor's constructor (absolute geometry).
  ComponentReference* Place(float x, float y, float width, float height,
                            ComponentReference* parent = nullptr, Component* component = nullptr) {
    auto* reference = new ComponentReference(x, y, width, height, parent);
    map_->AddComponentReference(reference);
    if (component != nullptr) reference->SetComponent(component);
    return reference;
  }

  // Takes a reference off the map and destroys it, as the component manager's delete does.
  void Remove(ComponentReference* reference) {
    map_->RemoveComponentReference(reference);
    delete reference;
  }

  HyperedgeFigure* FigureAt(float x, float y, int type = kEdgeEmpty) {
    return (new Dot(type, x, y))->GetFigure();
  }

  Map* map_ = nullptr;
};

}  // namespace

#endif
