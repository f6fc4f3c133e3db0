// One of the eight small squares around the active component reference. Grabbing one and
// dragging resizes the reference from that side or corner.
#ifndef TARVIK_DESIGN_COMPONENT_HANDLE_H
#define TARVIK_DESIGN_COMPONENT_HANDLE_H

class ComponentReference;
class Presentation;

// Where a handle sits on its reference's box.
enum HandlePosition : int {
  kHandleTopLeft = 0,
  kHandleTopMiddle = 1,
  kHandleTopRight = 2,
  kHandleMiddleLeft = 3,
  kHandleMiddleRight = 4,
  kHandleBottomLeft = 5,
  kHandleBottomMiddle = 6,
  kHandleBottomRight = 7
};

constexpr int kHandleCount = 8;

class ComponentHandle {
 public:
  // position: one of HandlePosition; the reference is not owned.
  ComponentHandle(int position, ComponentReference* reference);

  int Position() const { return position_; }
  ComponentReference* Reference() const { return reference_; }

  // Top-left corner of the square. A handle that the reference's shape does not use lies far
  // outside the map, where it is neither seen nor hit. Nothing is written without a reference.
  void GetPosition(float* hx, float* hy) const;
  void Draw(Presentation* presentation) const;
  bool Contains(float x, float y) const;
  // Resizes the reference so that the grabbed side or corner follows the pointer (x, y). With
  // decouple set the reference's children keep their place on the map.
  void Drag(float x, float y, bool decouple);

 private:
  float width_ = 0.01f;
  float height_ = 0.01f;
  ComponentReference* reference_ = nullptr;
  int position_ = 0;
};

#endif
