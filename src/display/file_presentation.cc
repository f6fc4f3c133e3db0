/*
 * Holds what the file back-ends share: the page scaling, the stored colours, and the end state in
 * which Finish combines EndDocument's result with any recorded failure.
 */
#include "display/file_presentation.h"

namespace {
// The vertical unit is 5/6 of the horizontal one, the ratio 550 : 660 of the screen.
constexpr float kDownRatio = 0.8333333f;
}  // namespace

PageFit::PageFit(float page_width, float xmin, float xmax, float y_min, float ymax) {
  const float dx = xmax - xmin;
  const float dy = ymax - y_min;
  const float sx = dx > 1 ? 0.97f / dx : 1.0f;
  const float sy = dy > 1 ? 0.97f / dy : 1.0f;
  // One scale serves both axes: a box 2 wide and 1 high gives 0.485 and 1, so 0.485 is used.
  scale = sx < sy ? sx : sy;
  unit_across = static_cast<int>(page_width * 72) - 20;
  unit_down = static_cast<int>(unit_across * kDownRatio);
  drawing_height = static_cast<int>(unit_across * kDownRatio * dy * scale) + 20;
  x_shift = (1 - scale * xmax - scale * xmin) / 2;
  ymin = y_min;
}

bool FilePresentation::Finish() {
  if (!finished_) {
    // Set before EndDocument runs, so a later call returns the stored result and writes no second
    // ending.
    finished_ = true;
    complete_ = EndDocument() && !Failed();
  }
  return complete_;
}

void FilePresentation::Fail(const std::string& why) {
  // Failed tests for a non-empty text, so an empty reason needs a substitute.
  if (problem_.empty()) problem_ = why.empty() ? "unknown failure" : why;
}

void FilePresentation::GetFgColour(float* r, float* g, float* b) {
  *r = foreground_[0];
  *g = foreground_[1];
  *b = foreground_[2];
}

void FilePresentation::GetBgColour(float* r, float* g, float* b) {
  *r = background_[0];
  *g = background_[1];
  *b = background_[2];
}

void FilePresentation::StoreForeground(float r, float g, float b) {
  foreground_[0] = r;
  foreground_[1] = g;
  foreground_[2] = b;
}

void FilePresentation::StoreBackground(float r, float g, float b) {
  background_[0] = r;
  background_[1] = g;
  background_[2] = b;
}
