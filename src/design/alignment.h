// What an Align menu item asks of the selected figures and component references: the axis they
// are lined up on and where on it they meet.
#ifndef TARVIK_DESIGN_ALIGNMENT_H
#define TARVIK_DESIGN_ALIGNMENT_H

enum class AlignAxis { kX, kY };

// The smallest coordinate (left, top), the largest (right, bottom), or the middle of the two.
// A component reference meets the others with that edge, or with its centre for the middle.
enum class AlignTarget { kSmallest, kLargest, kMiddle };

#endif
