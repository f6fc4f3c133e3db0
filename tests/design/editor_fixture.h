// A fresh editor state for the design tests: the DisplayManager published in gDisplayManager,
// a main window that records what the editor shows, and the scripted toolkit.
#ifndef TARVIK_TESTS_DESIGN_EDITOR_FIXTURE_H
#define TARVIK_TESTS_DESIGN_EDITOR_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "paths/transformation_manager.h"
#include "seam/editor_window.h"
#include "support/scripted_toolkit.h"

// Writes down every call as one line, "Name(arg|arg)".
class RecordingWindow : public EditorWindow {
 public:
  void ShowMapFields(const std::string& title, const std::string& description) override {
    Add("ShowMapFields(" + title + "|" + description + ")");
  }
  void ShowDescription(const std::string& text, const std::string& label) override {
    Add("ShowDescription(" + text + "|" + label + ")");
  }
  void EnableListParentMaps(bool enabled) override {
    Add(std::string("EnableListParentMaps(") + (enabled ? "1" : "0") + ")");
  }
  void EnableRestoreNavigation(bool enabled) override {
    Add(std::string("EnableRestoreNavigation(") + (enabled ? "1" : "0") + ")");
  }
  void EnableRemoveHighlighting(bool enabled) override {
    Add(std::string("EnableRemoveHighlighting(") + (enabled ? "1" : "0") + ")");
  }
  // Besides logging the call, this keeps a copy of the list, so tests can compare the hierarchy as
  // it stands now instead of searching the calls.
  void SetHierarchyLines(const std::vector<std::string>& lines, int selected_line,
                         int top_line) override {
    hierarchy = lines;
    hierarchy_selected = selected_line;
    std::string joined;
    // Joins the lines with bars: "0   root" and "1   sub" become "0   root|1   sub".
    for (const std::string& line : lines) joined += (joined.empty() ? "" : "|") + line;
    Add("SetHierarchyLines(" + joined + "|" + std::to_string(selected_line) + "|" +
        std::to_string(top_line) + ")");
  }
  void SelectHierarchyLine(int line, int top_line) override {
    // Lines count from 1. A number outside the list leaves the selection as it was, but the call
    // is still logged. The test for at least 1 comes first because a negative number cast to an
    // unsigned type would turn huge.
    if (line >= 1 && static_cast<std::size_t>(line) <= hierarchy.size()) hierarchy_selected = line;
    Add("SelectHierarchyLine(" + std::to_string(line) + "|" + std::to_string(top_line) + ")");
  }
  void ReplaceHierarchyLine(int line, const std::string& text) override {
    if (line >= 1 && static_cast<std::size_t>(line) <= hierarchy.size()) hierarchy[line - 1] = text;
    Add("ReplaceHierarchyLine(" + std::to_string(line) + "|" + text + ")");
  }
  void ShowNavigationMode(const std::string& text) override {
    navigation_mode = text;
    Add("ShowNavigationMode(" + text + ")");
  }
  void FitMapToWindow() override { Add("FitMapToWindow()"); }
  void ResetScrolling() override { Add("ResetScrolling()"); }

  // The whole recorded line must match, arguments included, with booleans written as 1 or 0.
  bool Saw(const std::string& line) const {
    for (const std::string& call : calls) {
      if (call == line) return true;
    }
    return false;
  }

  // Grows through the whole test, starting with the calls of the editor's constructor; clear it to
  // look at a later step alone.
  std::vector<std::string> calls;
  std::vector<std::string> hierarchy;
  int hierarchy_selected = 0;  // the line selected, from 1
  std::string navigation_mode;

 private:
  void Add(const std::string& line) { calls.push_back(line); }
};

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window must be in place before the editor is built, because the constructor already
    // makes calls on it.
    SetEditorWindow(&window_);
    editor_ = new DisplayManager(TransformationManager::Instance());
    gDisplayManager = editor_;
  }

  void TearDown() override {
    // The editor goes first, so that calls it makes while shutting down still find a window. The
    // window is a member and outlives this method.
    delete editor_;
    SetEditorWindow(nullptr);
  }

  // The names of the design's maps in list order.
  std::vector<std::string> MapNames() {
    std::vector<std::string> names;
    Cltn<Map*>* maps = editor_->GetMaps();
    // The position is kept in the collection itself, so this walk moves the shared cursor; don't
    // call it from inside another walk over the same list.
    for (maps->Reset(); !maps->IsDone(); maps->Advance())
      names.push_back(maps->CurrentItem()->GetName());
    return names;
  }

  RecordingWindow window_;
  DisplayManager* editor_ = nullptr;
};

#endif
