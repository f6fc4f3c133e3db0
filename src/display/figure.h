// A point that a path spline passes through.
//
// Element figures (HyperedgeFigure and its subclasses) draw a path element; the branch
// attachment figures (OrNullFigure, SynchNullFigure, LoopNullFigure) only give a branch spline
// its end point at the symbol of a fork, join, bar or loop.
#ifndef TARVIK_DISPLAY_FIGURE_H
#define TARVIK_DISPLAY_FIGURE_H

class Path;

class Figure {
 public:
  // The path is the editor's current path; the figure takes the next figure number.
  Figure();
  virtual ~Figure();

  Figure(const Figure&) = delete;
  Figure& operator=(const Figure&) = delete;

  // The absolute position in map units.
  virtual void GetPosition(float* x, float* y) const = 0;
  // The figure now lies on `path`; the flag is kept for the callers' sake and not used.
  virtual void SetPath(Path* path, bool flag);
  // `path` is going: the figure stops naming it (and listing it, where it keeps a list).
  virtual void ForgetPath(Path* path);
  // Marks the figure's path changed, so the spline is recomputed before the next drawing.
  virtual void PathChanged();

  Path* GetPath() const { return path_; }
  int Number() const { return number_; }

  // Stores the position as given: no clamping, no binding (loaders).
  void StorePosition(float x, float y) {
    x_ = x;
    y_ = y;
    Moved();
  }

  static void ResetCounter();

 protected:
  // The stored position changed.
  virtual void Moved() {}

  float x_ = 0.0f;  // absolute, or a fraction of the bound component reference's box
  float y_ = 0.0f;
  int number_ = 0;
  Path* path_ = nullptr;
};

// The number the next figure takes; cleared with the design.
extern int gNextFigureNumber;

#endif
