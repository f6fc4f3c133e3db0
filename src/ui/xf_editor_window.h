// The main window as the editor state sees it: the map fields, the hierarchy and navigation
// browsers, the navigation-dependent menu items and the canvas view resets, on the XForms form.
#ifndef TARVIK_UI_XF_EDITOR_WINDOW_H
#define TARVIK_UI_XF_EDITOR_WINDOW_H

#include "seam/editor_window.h"

struct MainForm;

class XfEditorWindow : public EditorWindow {
 public:
  explicit XfEditorWindow(MainForm* form) : form_(form) {}

  void ShowMapFields(const std::string& title, const std::string& description) override;
  void ShowDescription(const std::string& text, const std::string& label) override;
  void EnableListParentMaps(bool enabled) override;
  void EnableRestoreNavigation(bool enabled) override;
  void EnableUcmSetItems(bool enabled) override;
  void EnableRemoveHighlighting(bool enabled) override;
  void SetHierarchyLines(const std::vector<std::string>& lines, int selected_line,
                         int top_line) override;
  void SelectHierarchyLine(int line, int top_line) override;
  void ReplaceHierarchyLine(int line, const std::string& text) override;
  void ShowNavigationMode(const std::string& text) override;
  void FitMapToWindow() override;
  void ResetScrolling() override;

 private:
  MainForm* form_;
};

#endif
