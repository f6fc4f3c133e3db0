// Rebuilding a loaded map's path splines from its element graph. The design file keeps the
// elements, their nodes and the figures' positions but no splines, so after a map's elements are
// read the graph is cut into segments at every element that begins or ends one.
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/hyperedge_figure.h"
#include "display/loop_figure.h"
#include "display/or_figure.h"
#include "display/path.h"
#include "display/stub_figure.h"
#include "display/synchronization_figure.h"
#include "paths/hyperedge.h"
#include "paths/hypergraph.h"
#include "paths/loop.h"
#include "paths/node.h"
#include "paths/stub.h"

namespace {

// Kinds whose figure starts one or more segments.
bool BeginsPaths(int type) {
  switch (type) {
    case kEdgeStart:
    case kEdgeOrFork:
    case kEdgeOrJoin:
    case kEdgeSynchronization:
    case kEdgeStub:
    case kEdgeAbort:
    case kEdgeLoop:
    case kEdgeTimer:
    case kEdgeWait:
      return true;
    default:
      return false;
  }
}

// Kinds at which a traced segment stops.
bool EndsPaths(int type) {
  switch (type) {
    case kEdgeOrFork:
    case kEdgeResult:
    case kEdgeTimer:
    case kEdgeWait:
    case kEdgeOrJoin:
    case kEdgeStub:
    case kEdgeSynchronization:
    case kEdgeLoop:
      return true;
    default:
      return false;
  }
}

// The element across the element's first output that is not a waiting-place connection.
Hyperedge* MainNext(Hyperedge* element) {
  Node* node = element->PrimaryTargetNode();
  return node == nullptr ? nullptr : node->NextEdge();
}

Hyperedge* After(Node* node) { return node == nullptr ? nullptr : node->NextEdge(); }

// Puts the figure of an element that lies on the segment (its figure names the segment).
void PutOn(Path* path, HyperedgeFigure* figure) {
  if (figure == nullptr) return;
  figure->SetPath(path, true);
  path->AddFigure(figure);
}

void AttachToStub(Path* path, HyperedgeFigure* figure) {
  auto* stub_figure = dynamic_cast<StubFigure*>(figure);
  // A segment from a stub's output back into its own input meets the stub at both ends; the
  // stub figure is listed once, as it leaves once.
  if (stub_figure == nullptr || path->FigureList()->Includes(stub_figure)) return;
  stub_figure->ReplacePath(path, nullptr);
  path->AddFigure(stub_figure);
}

// Ends the segment at `end`, reached from `previous` (the last element put on the segment, or the
// element the segment started at).
void EndSegment(Path* path, Hyperedge* end, Hyperedge* previous) {
  HyperedgeFigure* figure = end->GetFigure();
  switch (end->EdgeType()) {
    case kEdgeOrJoin:
      if (auto* fan = dynamic_cast<OrFigure*>(figure))
        path->AddFigure(new OrNullFigure(fan, path, false));
      break;
    case kEdgeStub:
      AttachToStub(path, figure);
      break;
    case kEdgeSynchronization:
      if (auto* bar = dynamic_cast<SynchronizationFigure*>(figure)) {
        path->AddFigure(new SynchNullFigure(bar, path, kSynchInput, false));
      }
      break;
    case kEdgeLoop: {
      auto* symbol = dynamic_cast<LoopFigure*>(figure);
      auto* loop = dynamic_cast<Loop*>(end);
      if (symbol != nullptr && loop != nullptr) {
        path->AddFigure(new LoopNullFigure(symbol, path, loop->EntryPoint(previous)));
      }
      break;
    }
    default:  // or-fork, end point, timer, waiting place
      PutOn(path, figure);
      break;
  }
  path->SetEndEdge(end);
}

}  // namespace

void Map::TracePath(Path* path, Hyperedge* element) {
  if (path == nullptr || element == nullptr) return;
  Hyperedge* previous = path->StartEdge();
  // A malformed graph may run in a circle without reaching an element that ends segments: the
  // elements passed are marked visited (paths are built only while a design is read, when no
  // other walk marks elements).
  Hyperedge::ClearAllVisited();
  for (Hyperedge* current = element; current != nullptr; current = MainNext(current)) {
    if (current->IsVisited()) return;
    current->SetVisited();
    // Normally an empty point separates two such elements; without one the segment ends at once.
    if (EndsPaths(current->EdgeType())) {
      EndSegment(path, current, previous);
      return;
    }
    PutOn(path, current->GetFigure());
    path->SetEndEdge(current);
    previous = current;
  }
}

void Map::BuildPaths() {
  if (gDisplayManager == nullptr || hypergraph_ == nullptr) return;
  // New paths join the current map's list; while loading that is this map, but make sure.
  Map* shown = gDisplayManager->CurrentMap();
  if (shown != this) gDisplayManager->SetCurrentMap(this);

  // Collected first: tracing does not change the element list, but the list's cursor is shared.
  std::vector<Hyperedge*> starters;
  Cltn<Hyperedge*>* edges = hypergraph_->Edges();
  for (int i = 0; i < edges->Size(); ++i) {
    Hyperedge* element = edges->GetAt(i);
    if (BeginsPaths(element->EdgeType())) starters.push_back(element);
  }

  for (Hyperedge* element : starters) {
    HyperedgeFigure* figure = element->GetFigure();
    Cltn<Node*>* targets = element->TargetNodes();
    switch (element->EdgeType()) {
      case kEdgeAbort: {
        // The timeout path leaves the timer before the abort.
        Hyperedge* timer = element->PreviousEdge();
        Path* path = new Path(gDisplayManager, true);
        path->SetStartEdge(timer);
        if (timer != nullptr && timer->GetFigure() != nullptr) path->AddFigure(timer->GetFigure());
        TracePath(path, element->NextEdge());
        break;
      }
      case kEdgeStart:
      case kEdgeOrJoin: {
        Path* path = new Path(gDisplayManager, true);
        path->SetStartEdge(element);
        PutOn(path, figure);
        TracePath(path, MainNext(element));
        break;
      }
      case kEdgeTimer:
      case kEdgeWait: {
        // The figure ends the segment coming in and starts the one going out, and names the one
        // coming in, as the editor's split at a waiting element leaves it (its deletion merges the
        // element's own path with the one after it). It names the outgoing one only when nothing
        // comes in.
        Path* path = new Path(gDisplayManager, true);
        path->SetStartEdge(element);
        if (figure != nullptr) {
          if (figure->GetPath() == nullptr) figure->SetPath(path, true);
          path->AddFigure(figure);
        }
        TracePath(path, MainNext(element));
        break;
      }
      case kEdgeOrFork: {
        auto* fan = dynamic_cast<OrFigure*>(figure);
        for (int j = 0; j < targets->Size(); ++j) {
          Path* path = new Path(gDisplayManager, true);
          path->SetStartEdge(element);
          if (fan != nullptr) path->AddFigure(new OrNullFigure(fan, path, false));
          TracePath(path, After(targets->GetAt(j)));
        }
        break;
      }
      case kEdgeStub:
        for (int j = 0; j < targets->Size(); ++j) {
          Path* path = new Path(gDisplayManager, true);
          path->SetStartEdge(element);
          AttachToStub(path, figure);
          TracePath(path, After(targets->GetAt(j)));
        }
        break;
      case kEdgeSynchronization: {
        auto* bar = dynamic_cast<SynchronizationFigure*>(figure);
        for (int j = 0; j < targets->Size(); ++j) {
          Path* path = new Path(gDisplayManager, true);
          path->SetStartEdge(element);
          if (bar != nullptr) path->AddFigure(new SynchNullFigure(bar, path, kSynchOutput, false));
          TracePath(path, After(targets->GetAt(j)));
        }
        break;
      }
      case kEdgeLoop: {
        // The main path ahead (attachment 0) and the loop-back path (attachment 2).
        auto* symbol = dynamic_cast<LoopFigure*>(figure);
        for (int j = 0; j < 2 && j < targets->Size(); ++j) {
          Path* path = new Path(gDisplayManager, true);
          path->SetStartEdge(element);
          if (symbol != nullptr) path->AddFigure(new LoopNullFigure(symbol, path, 2 * j));
          TracePath(path, After(targets->GetAt(j)));
        }
        break;
      }
      default:
        break;
    }
  }

  // Branches were attached without ordering; lay each fan and bar out once, now that all are on.
  for (int i = 0; i < figures_->Size(); ++i) figures_->GetAt(i)->OrderBranches();

  for (int i = 0; i < edges->Size(); ++i) {
    Hyperedge* element = edges->GetAt(i);
    if (element->EdgeType() == kEdgeConnect) {
      // An end or empty point triggering a waiting place: each figure carries the other along.
      Hyperedge* before = element->PreviousEdge();
      Hyperedge* after = element->NextEdge();
      HyperedgeFigure* trigger = before != nullptr ? before->GetFigure() : nullptr;
      HyperedgeFigure* waiting = after != nullptr ? after->GetFigure() : nullptr;
      if (trigger != nullptr && waiting != nullptr) {
        trigger->SetLinkedFigure(waiting);
        waiting->SetLinkedFigure(trigger);
      }
    } else if (element->EdgeType() == kEdgeStub) {
      if (auto* stub = dynamic_cast<Stub*>(element)) {
        stub->NumberInputs();
        stub->NumberOutputs();
      }
    }
  }

  if (shown != this) gDisplayManager->SetCurrentMap(shown);
}
