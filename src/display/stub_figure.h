// The figure of a stub: a diamond with the stub's name above. Several path segments end or start
// at it, so it keeps the list of them and lies on no path of its own.
#ifndef TARVIK_DISPLAY_STUB_FIGURE_H
#define TARVIK_DISPLAY_STUB_FIGURE_H

#include "collections/cltn.h"
#include "display/hyperedge_figure.h"

class StubFigure : public HyperedgeFigure {
 public:
  // With attach_current_path the editor's current path becomes the first attached path.
  StubFigure(Hyperedge* stub, bool attach_current_path);
  // Every attached path drops the figure.
  ~StubFigure() override;

  Cltn<Path*>* GetPaths() { return paths_; }
  // Drops `old_path` when listed and appends `new_path`.
  void ReplacePath(Path* new_path, Path* old_path);
  // Drops `path` from the list when listed (a segment that no longer ends or starts here).
  void ForgetPath(Path* path) override;

  void SetPath(Path* path, bool flag) override;  // ignored
  void SetPosition(float x, float y, bool limit, bool find_component, bool move_linked,
                   bool update_path) override;
  void PathChanged() override;
  void Draw(Presentation* presentation) override;
  void GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) override;

 private:
  Cltn<Path*>* paths_ = nullptr;  // the list is owned, the paths are not
};

#endif
