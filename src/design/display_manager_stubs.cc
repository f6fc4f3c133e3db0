// The editor state's path geometry around a stub: a stub's figure ends the segment of each of
// its inputs and starts the segment of each of its outputs, and lies on none of them itself.
#include "design/display_manager.h"
#include "display/path.h"
#include "display/stub_figure.h"
#include "paths/hyperedge.h"
#include "paths/stub.h"

namespace {

Path* PathOf(Hyperedge* element) {
  if (element == nullptr || element->GetFigure() == nullptr) return nullptr;
  return element->GetFigure()->GetPath();
}

}  // namespace

void DisplayManager::SplitPathAtStub(Stub* stub) {
  if (stub == nullptr) return;
  auto* figure = static_cast<StubFigure*>(stub->GetFigure());
  Hyperedge* next = stub->NextEdge();
  Path* old_path = PathOf(next);
  if (figure == nullptr || old_path == nullptr) return;

  // SplitPath finds the segment through the first element's figure; the stub figure names it
  // for the split only, since it belongs to no single segment.
  figure->Figure::SetPath(old_path, true);
  SplitPath(stub, next);
  figure->Figure::SetPath(nullptr, true);

  Path* second = PathOf(next);
  if (second != nullptr && second != old_path) {
    second->AddAtStart(figure);
    second->SetStartEdge(stub);
    figure->ReplacePath(second, nullptr);
  }
  current_path_ = nullptr;
}

void DisplayManager::JoinPathsAtStub(Stub* stub) {
  if (stub == nullptr) return;
  auto* figure = static_cast<StubFigure*>(stub->GetFigure());
  Hyperedge* next = stub->NextEdge();
  Path* second = PathOf(next);
  if (figure == nullptr) return;
  if (second != nullptr) {
    second->RemoveFigure(figure);
    figure->ForgetPath(second);
  }
  MergePaths(stub, next);
}
