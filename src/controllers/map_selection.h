// The "Select Map" dialog (also "Select Root Map for Transfer" for a stub) and the parent maps
// dialog, away from the toolkit.
//
// Select Map lists the design's root maps or its plug-in maps and shows, deletes, renames or
// converts the chosen one; for a stub it lists root maps only and makes the chosen one a plug-in
// of that stub. The parent maps dialog lists the stubs that hold a plug-in map (or, for one of
// its start or end points, the stubs whose binding uses that point) and shows the map of the
// chosen stub.
//
// Each controller keeps what its form shows in a record; the view paints the form from it and
// calls the events with what the user did.
#ifndef TARVIK_CONTROLLERS_MAP_SELECTION_H
#define TARVIK_CONTROLLERS_MAP_SELECTION_H

#include <functional>
#include <string>
#include <vector>

class Hyperedge;
class Map;
class Stub;

// 0 when the first n characters of the two texts are equal ignoring case (ASCII letters), or
// both end together before that; -1 otherwise.
int PrefixMatchNoCase(const std::string& text, const std::string& typed, std::size_t n);

// What the Select Map form shows; lines count from 1, 0 for none.
struct SelectMapFields {
  std::string title;
  int map_type_item = 1;  // "Map Type": 1 "Root Map", 2 "Plugin Map"
  bool map_type_active = true;
  std::vector<std::string> lines;
  int selected_line = 0;
  int top_line = 0;  // 0 leaves the browser where it is
  std::string map_name;
  bool install_active = false;
  bool rename_active = false;
  bool delete_active = false;
  bool convert_active = false;
  std::string convert_label = "Convert To Plugin";
};

class SelectMapDialog {
 public:
  // Called when the dialog must leave the screen.
  void SetCloser(std::function<void()> close_window) { close_window_ = std::move(close_window); }

  // No stub: "Select Map". A stub: "Select Root Map for Transfer".
  void Open(Stub* stub);
  bool IsOpen() const { return open_; }
  const SelectMapFields& Fields() const { return form_; }
  // The maps listed, in line order.
  const std::vector<Map*>& Listed() const { return listed_; }

  void MapTypeChosen(int item);
  void LineChosen(int line);
  // The type-ahead search of "Map Name": the form's top line becomes the first listed map that
  // begins with the most of the typed text; the selection stays.
  void MapNameTyped(const std::string& text);
  // Install, Delete Map, Rename and the convert button act on the chosen line.
  void Install();
  void DeleteMap();
  void Rename();
  void Convert();
  void Cancel();

  // Forgets the stub and the listed maps (the design went away). The kind shown stays.
  void Forget();
  // Back to root maps, as at start-up.
  void ResetKind() { kind_ = -2; }

 private:
  void SetKind(int kind);
  // Lists the maps of the kind shown; the current map's line is chosen.
  void Fill();
  // Line n becomes the chosen one, with the buttons its map allows.
  void Choose(int line);
  Map* ChosenMap() const;
  void Close();

  std::function<void()> close_window_;
  bool open_ = false;
  Stub* stub_ = nullptr;
  int kind_ = -2;  // the map kind listed: -2 root maps, -3 plug-in maps
  std::vector<Map*> listed_;
  int chosen_line_ = 0;
  SelectMapFields form_;
};

SelectMapDialog& TheSelectMapDialog();

// What the parent maps form shows.
struct ParentMapsFields {
  std::string title;
  std::vector<std::string> lines;
  bool install_active = false;
};

class ParentMapsDialog {
 public:
  void SetCloser(std::function<void()> close_window) { close_window_ = std::move(close_window); }

  // The map's parent stubs; with a start or end point of it, only those whose binding uses it.
  void Open(Map* map, Hyperedge* point);
  bool IsOpen() const { return open_; }
  const ParentMapsFields& Fields() const { return form_; }

  void LineChosen(int line);
  // Shows the map of the chosen line's stub, then closes.
  void Install();
  void Dismiss();

  void Forget();

 private:
  void Close();

  std::function<void()> close_window_;
  bool open_ = false;
  std::vector<Stub*> stubs_;  // in line order
  int chosen_line_ = 0;
  ParentMapsFields form_;
};

ParentMapsDialog& TheParentMapsDialog();

// One line of the parent maps list: the parent map's name, blanks to column 24 (at least 5),
// and the stub's name.
std::string ParentMapLine(const std::string& map_name, const std::string& stub_name);

#endif
