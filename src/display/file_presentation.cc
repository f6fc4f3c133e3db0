#include "display/file_presentation.h"

bool FilePresentation::Finish() {
  if (!finished_) {
    finished_ = true;
    complete_ = EndDocument() && !Failed();
  }
  return complete_;
}

void FilePresentation::Fail(const std::string& why) {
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
