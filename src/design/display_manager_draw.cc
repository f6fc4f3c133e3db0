// The drawing of the current map's paths and figures, after its component references.
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "display/path_start_marker.h"
#include "display/presentation.h"

void DisplayManager::Draw(Presentation* presentation) {
  if (paths_ != nullptr) {
    // A path deletion takes the path out of this very list, so the deleted ones go after the walk.
    std::vector<Path*> deleted;
    for (paths_->Reset(); !paths_->IsDone(); paths_->Advance()) {
      Path* path = paths_->CurrentItem();
      if (path->IsDeleted()) {
        deleted.push_back(path);
        continue;
      }
      if (!path->IsInsideWindow()) continue;
      if (path->IsChanged()) path->Recalculate();
      path->Draw(presentation);
    }
    for (Path* path : deleted) {
      paths_->Remove(path);
      delete path;
    }
  }
  if (figures_ != nullptr) {
    for (figures_->Reset(); !figures_->IsDone(); figures_->Advance()) {
      HyperedgeFigure* figure = figures_->CurrentItem();
      if (figure->IsNearWindow()) figure->Draw(presentation);
    }
  }
  if (gPathInProgress != nullptr) gPathInProgress->Draw(presentation);
  if (!HasRubberBand()) return;
  float xs[4] = {rubber_x1_, rubber_x2_, rubber_x2_, rubber_x1_};
  float ys[4] = {rubber_y1_, rubber_y1_, rubber_y2_, rubber_y2_};
  presentation->SetLineStyle(2);
  presentation->DrawPoly(xs, ys, 4);
  presentation->SetLineStyle(0);
  rubber_x1_ = -1.0f;
}
