// What the editor state shows in the main window: the map's title and description fields, the
// "Decomposition Level" and "Navigation Mode" browsers, the menu entries that depend on the
// navigation, and the canvas view resets.
//
// The editor state talks to the window only through this interface, so it stays free of the
// toolkit. The program installs its XForms implementation at start-up; until then (and in
// headless use) a window that shows nothing stands in. Lines and items are counted from 1.
#ifndef TARVIK_SEAM_EDITOR_WINDOW_H
#define TARVIK_SEAM_EDITOR_WINDOW_H

#include <string>
#include <vector>

// The label of the "Description" input while it shows the map's description.
constexpr const char* kMapDescriptionLabel = "Description of Map";

class EditorWindow {
 public:
  virtual ~EditorWindow() = default;

  // The "Map Title" and "Description" inputs (an empty text for none).
  virtual void ShowMapFields(const std::string& title, const std::string& description) {
    (void)title;
    (void)description;
  }
  // The "Description" input alone, with the label above it ("Description of Map", ...).
  virtual void ShowDescription(const std::string& text, const std::string& label) {
    (void)text;
    (void)label;
  }
  // Maps menu entry 5 "List Parent Maps".
  virtual void EnableListParentMaps(bool enabled) { (void)enabled; }
  // Maps menu entry 9 "Restore Full Design Navigation".
  virtual void EnableRestoreNavigation(bool enabled) { (void)enabled; }
  // Maps menu entries 7 "View UCM Sets" and 8 "Add/Remove Current Map wrt UCM Sets": available
  // while at least one UCM set exists.
  virtual void EnableUcmSetItems(bool enabled) { (void)enabled; }
  // Scenarios menu entry 3 "Remove Scenario Highlighting".
  virtual void EnableRemoveHighlighting(bool enabled) { (void)enabled; }

  // The "Decomposition Level" browser: all lines at once (the form frozen meanwhile), with one
  // line selected and, when top_line is above 0, that line shown first.
  virtual void SetHierarchyLines(const std::vector<std::string>& lines, int selected_line,
                                 int top_line) {
    (void)lines;
    (void)selected_line;
    (void)top_line;
  }
  // Moves the selection of that browser; top_line as above.
  virtual void SelectHierarchyLine(int line, int top_line) {
    (void)line;
    (void)top_line;
  }
  virtual void ReplaceHierarchyLine(int line, const std::string& text) {
    (void)line;
    (void)text;
  }
  // The one line of the "Navigation Mode" browser.
  virtual void ShowNavigationMode(const std::string& text) { (void)text; }

  // The canvas view: fitted to the current map, and back to the top-left corner.
  virtual void FitMapToWindow() {}
  virtual void ResetScrolling() {}
};

// The window the editor state talks to; never null.
EditorWindow* GetEditorWindow();
// Installs a window (null puts back the one that shows nothing). The caller keeps ownership.
void SetEditorWindow(EditorWindow* window);

#endif
