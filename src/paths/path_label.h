// The name of one path of a map, shared by every empty point of that path: renaming the label
// renames the path. Empty points count their references; the label deletes itself when the last
// one is released. A label that never got a reference stays in its map until the map goes.
#ifndef TARVIK_PATHS_PATH_LABEL_H
#define TARVIK_PATHS_PATH_LABEL_H

#include <cstdio>

#include "collections/text_encoding.h"

class Map;

class PathLabel {
 public:
  static constexpr int kMaxLabelLength = 40;

  PathLabel(const char* text, Map* map);
  // Loader form: `load_id` is the number of the label in the file being read; a null text gives
  // an empty label.
  PathLabel(int load_id, const char* text, Map* map);
  ~PathLabel();

  PathLabel(const PathLabel&) = delete;
  PathLabel& operator=(const PathLabel&) = delete;

  const char* GetLabel() const { return label_; }
  // At most 40 characters; null changes nothing. True when the text changed, so that a prompt
  // answered with the same text does not mark the design modified.
  bool SetLabel(const char* text);
  int Id() const { return id_; }
  int LoadId() const { return load_id_; }
  Map* GetMap() const { return map_; }
  int ReferenceCount() const { return reference_count_; }

  void AddReference() { ++reference_count_; }
  // One reference less; the label deletes itself when the count was 1.
  void Release();

  void SaveXML(FILE* file);

  static void ResetCounter();

 private:
  char label_[Utf8Room(kMaxLabelLength)] = {};
  int id_ = 0;
  int load_id_ = -1;
  int reference_count_ = 0;
  Map* map_ = nullptr;
};

// The label that new empty points take (gCurrentPathLabel) is kept with the editor's globals in
// design/editor_globals.h.

#endif  // TARVIK_PATHS_PATH_LABEL_H
