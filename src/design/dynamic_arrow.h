// The arrow of a dynamic responsibility: something moved, created, destroyed or copied into or
// out of the path, optionally naming the pool it comes from or goes to. It belongs to its
// Responsibility; where it sits around the point belongs to each responsibility reference.
#ifndef TARVIK_DESIGN_DYNAMIC_ARROW_H
#define TARVIK_DESIGN_DYNAMIC_ARROW_H

#include "collections/text_encoding.h"

class HyperedgeFigure;
class Presentation;

enum DynamicArrowType : int {
  kArrowMove = 0,
  kArrowMoveStay = 1,
  kArrowCreate = 2,
  kArrowDestroy = 3,
  kArrowCopy = 4,
  kDynamicArrowTypeCount = 5
};

enum DynamicArrowDirection : int { kArrowIntoPath = 0, kArrowOutOfPath = 1 };

// Longest source-pool name.
constexpr int kSourcePoolLength = 19;

class DynamicArrow {
 public:
  // The dialog's form: length 0.05; no pool when `source_pool` is null.
  DynamicArrow(int type, int direction, const char* source_pool);
  // The design reader's form. A type name that is not in the table is read as "move" with a
  // warning, so a damaged file still loads; direction 0 only for exactly "in".
  DynamicArrow(const char* type_name, const char* direction_name, const char* source_pool,
               float length);

  const char* TypeName() const;
  // The row of `name` in the type table; -1 when it is none of them.
  static int TypeIndex(const char* name);
  static const char* TypeNameOf(int type);
  const char* DirectionName() const;

  int Type() const { return type_; }
  int Direction() const { return direction_; }
  void GetTypeAndDirection(int* type, int* direction) const;
  void SetTypeAndDirection(int type, int direction);
  float Length() const { return length_; }
  void SetLength(float length) { length_ = length; }
  const char* SourcePool() const { return source_pool_; }
  void SetSourcePool(const char* name);  // keeps at most 19 characters

  // The far end for a responsibility at (x, y) with the reference's arrow position.
  void ComputeEnd(float x, float y, int position);
  float EndX() const { return end_x_; }
  float EndY() const { return end_y_; }
  // Drawn in the presentation's current colour, in place of the responsibility's cross.
  void Draw(Presentation* presentation, HyperedgeFigure* figure);

 private:
  float start_x_ = 0.0f;
  float start_y_ = 0.0f;
  float end_x_ = 0.0f;
  float end_y_ = 0.0f;
  int type_ = kArrowMove;
  int direction_ = kArrowOutOfPath;
  char source_pool_[Utf8Room(kSourcePoolLength)] = {};
  float length_ = 0.05f;
};

#endif  // TARVIK_DESIGN_DYNAMIC_ARROW_H
