// A map with a few separate paths made by the transformation manager as path drawing makes them,
// for the tests of start points, end points and the joins between their paths.
#ifndef TARVIK_TESTS_PATHS_PATH_ENDS_FIXTURE_H
#define TARVIK_TESTS_PATHS_PATH_ENDS_FIXTURE_H

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "display/synchronization_figure.h"
#include "paths/empty.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/path_label.h"
#include "paths/path_probe.h"
#include "paths/result.h"
#include "paths/start.h"
#include "paths/transformation_manager.h"
#include "support/engine_double.h"
#include "support/map_consistency.h"
#include "support/recording_presentation.h"
#include "support/scripted_toolkit.h"

// One drawn path: start point, empty point, end point on one spline.
struct DrawnPath {
  Path* path = nullptr;
  Start* start = nullptr;
  Empty* point = nullptr;
  Result* end = nullptr;
};

class PathEndsTest : public PathModelTest {
 protected:
  void SetUp() override {
    PathModelTest::SetUp();
    Engine().Reset();
  }

  void TearDown() override {
    PathModelTest::TearDown();
    Engine().Reset();
  }

  // A new path from x 0.2 to 0.6 at height y, labelled `label`; it becomes the current path.
  DrawnPath Draw(float y, const char* label) {
    DrawnPath drawn;
    drawn.path = new Path(gDisplayManager, true);
    gDisplayManager->SetCurrentPath(drawn.path);
    gCurrentPathLabel = new PathLabel(label, map_);
    Cltn<Hyperedge*>* elements = TransformationManager::Instance()->CreatePath();
    drawn.start = static_cast<Start*>(elements->GetAt(0));
    drawn.point = static_cast<Empty*>(elements->GetAt(1));
    drawn.end = static_cast<Result*>(elements->GetAt(2));
    delete elements;
    const float xs[] = {0.2f, 0.4f, 0.6f};
    Hyperedge* placed[] = {drawn.start, drawn.point, drawn.end};
    for (int i = 0; i < 3; ++i) {
      placed[i]->GetFigure()->SetPosition(xs[i], y, true, true, true, true);
      drawn.path->AddFigure(placed[i]->GetFigure());
    }
    return drawn;
  }

  std::string Problems() {
    std::string text;
    for (const std::string& line : CheckMapConsistency(map_)) text += line + "\n";
    return text;
  }

  bool Alive(Hyperedge* element) { return Graph()->HasEdge(element); }

  int CountOf(int type) {
    int count = 0;
    Cltn<Hyperedge*>* edges = Graph()->Edges();
    for (int i = 0; i < edges->Size(); ++i)
      count += edges->GetAtDirect(i)->EdgeType() == type ? 1 : 0;
    return count;
  }

  // The elements from `from` along first target nodes, by kind, with the type of each node.
  static std::string Walk(Hyperedge* from) {
    std::string text;
    std::set<Hyperedge*> seen;
    for (Hyperedge* element = from; element != nullptr && seen.insert(element).second;) {
      text += element->EdgeName();
      Cltn<Node*>* targets = element->TargetNodes();
      if (targets->IsEmpty()) break;
      Node* node = targets->FirstItem();
      text += " -" + std::to_string(node->Type()) + "- ";
      element = node->NextEdge();
    }
    return text;
  }

  // Every live path, one a line: the element types at its ends, then its figures in order with
  // their places ("Empty Point" an element's figure, "in 1"/"out 2" a bar's attachment).
  std::string Layout() {
    std::string text;
    auto kind = [](Hyperedge* element) {
      return element == nullptr ? std::string("-") : std::string(element->EdgeName());
    };
    Cltn<Path*>* paths = map_->Paths();
    for (int i = 0; i < paths->Size(); ++i) {
      Path* path = paths->GetAt(i);
      if (path->IsDeleted()) continue;
      text += kind(path->StartEdge()) + " .. " + kind(path->EndEdge()) + ":";
      Cltn<Figure*>* figures = path->FigureList();
      for (int j = 0; j < figures->Size(); ++j) {
        Figure* figure = figures->GetAt(j);
        auto* attachment = dynamic_cast<SynchNullFigure*>(figure);
        auto* element = dynamic_cast<HyperedgeFigure*>(figure);
        if (attachment != nullptr) {
          text += std::string(attachment->Side() == kSynchInput ? " in " : " out ") +
                  std::to_string(attachment->Index());
        } else if (element != nullptr && element->GetHyperedge() != nullptr) {
          text += std::string(" ") + element->GetHyperedge()->EdgeName();
        }
        float x, y;
        figure->GetPosition(&x, &y);
        text +=
            "(" + RecordingPresentation::Number(x) + "," + RecordingPresentation::Number(y) + ")";
      }
      text += "\n";
    }
    return text;
  }
};

#endif  // TARVIK_TESTS_PATHS_PATH_ENDS_FIXTURE_H
