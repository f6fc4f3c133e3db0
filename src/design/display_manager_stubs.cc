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

// The walks that move elements to new segments stop at a stub, so a stub at the far end of a
// segment may still list the segment that was replaced. Every stub figure on `path` that lists
// one of the replaced segments lists `path` instead.
void RepointStubFigures(Path* path, Path* replaced_a, Path* replaced_b) {
  if (path == nullptr || path->FigureList() == nullptr) return;
  Cltn<Figure*>* figures = path->FigureList();
  for (int i = 0; i < figures->Size(); ++i) {
    auto* figure = dynamic_cast<StubFigure*>(figures->GetAt(i));
    if (figure == nullptr) continue;
    Cltn<Path*>* listed = figure->GetPaths();
    if (replaced_a != nullptr && listed->Includes(replaced_a)) figure->ReplacePath(path, replaced_a);
    if (replaced_b != nullptr && listed->Includes(replaced_b)) figure->ReplacePath(path, replaced_b);
  }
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

  Path* first = PathOf(stub->PreviousEdge());
  Path* second = PathOf(next);
  if (second != nullptr && second != old_path) {
    second->AddAtStart(figure);
    second->SetStartEdge(stub);
    figure->ReplacePath(second, nullptr);
    RepointStubFigures(second, old_path, nullptr);
  }
  if (first != nullptr && first != old_path) RepointStubFigures(first, old_path, nullptr);
  current_path_ = nullptr;
}

void DisplayManager::JoinPathsAtStub(Stub* stub) {
  if (stub == nullptr) return;
  auto* figure = static_cast<StubFigure*>(stub->GetFigure());
  Hyperedge* next = stub->NextEdge();
  Path* first = stub->GetPath();
  Path* second = PathOf(next);
  if (figure == nullptr) return;
  if (second != nullptr) {
    second->RemoveFigure(figure);
    figure->ForgetPath(second);
  }
  MergePaths(stub, next);
  Path* merged = PathOf(next);
  if (merged != nullptr && merged != first && merged != second) RepointStubFigures(merged, first, second);
}
