/*
 * Keeps a path's label text, number and reference count. A label enters itself in its map when
 * built and takes itself out when destroyed, which Release brings about with the last reference.
 */
#include "paths/path_label.h"

#include <cstring>
#include <string>

#include "collections/text_encoding.h"
#include "design/map.h"
#include "output/xml_output.h"

namespace {

int gNextPathLabelNumber = 0;

}  // namespace

PathLabel::PathLabel(const char* text, Map* map) : map_(map) {
  SetLabel(text);
  if (map_ != nullptr) map_->AddPathLabel(this);
  id_ = gNextPathLabelNumber++;
}

PathLabel::PathLabel(int load_id, const char* text, Map* map) : PathLabel(text, map) {
  load_id_ = load_id;
}

PathLabel::~PathLabel() {
  if (map_ != nullptr) map_->RemovePathLabel(this);
}

bool PathLabel::SetLabel(const char* text) {
  if (text == nullptr) return false;
  char copy[Utf8Room(kMaxLabelLength)] = {};
  CopyBounded<kMaxLabelLength>(copy, text);
  // Compares the cut text: 45 characters whose first 40 equal the present label count as no
  // change.
  if (std::strcmp(copy, label_) == 0) return false;
  std::memcpy(label_, copy, sizeof label_);
  return true;
}

void PathLabel::Release() {
  const int before = reference_count_--;
  if (before == 1) delete this;
}

void PathLabel::SaveXML(FILE* file) {
  // Writes id_, not load_id_, so a label's number can differ from the one it was read with.
  WriteIndentedXML(file, "<path-label path-label-id=\"pl", id_, "\" label=\"", XmlEscaped(label_),
                   "\" />\n");
}

void PathLabel::ResetCounter() { gNextPathLabelNumber = 0; }
