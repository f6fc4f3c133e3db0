// The marker drawn where the user has begun a new path with the path tool (gPathInProgress).
#ifndef TARVIK_DISPLAY_PATH_START_MARKER_H
#define TARVIK_DISPLAY_PATH_START_MARKER_H

class Presentation;

class PathStartMarker {
 public:
  PathStartMarker(float x, float y) : x_(x), y_(y) {}

  void GetPosition(float* x, float* y) const {
    *x = x_;
    *y = y_;
  }
  void Draw(Presentation* presentation);

 private:
  float x_;
  float y_;
};

#endif
