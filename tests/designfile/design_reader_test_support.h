// Shared by the design reader and import tests: reading a design from text, and small
// hand-written design files.
#ifndef TARVIK_TESTS_DESIGNFILE_DESIGN_READER_TEST_SUPPORT_H
#define TARVIK_TESTS_DESIGNFILE_DESIGN_READER_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "design/component.h"
#include "design/component_manager.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/editor_reset.h"
#include "design/map.h"
#include "design/responsibility.h"
#include "design/responsibility_manager.h"
#include "designfile/design_reader.h"
#include "logic/boolean_variable.h"
#include "paths/hypergraph.h"
#include "paths/responsibility_reference.h"
#include "paths/transformation_manager.h"
#include "support/scripted_toolkit.h"

// LoadDesign of the text, through a temporary file.
inline int LoadText(const std::string& text, bool import_mode = false, std::string* why = nullptr) {
  FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return -1;
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  return LoadDesign(file, import_mode, why);
}

inline std::string DesignText(const std::string& sections,
                              const std::string& root_attributes =
                                  "design-id=\"design4\" dtd-version=\"23\" "
                                  "design-name=\"test\" description=\"\" "
                                  "notation=\"Kesh-UCM\" width=\"1320\" height=\"1100\"") {
  return "<?xml version='1.0' standalone='no'?>\n<!DOCTYPE ucm-design SYSTEM "
         "\"ucm23xml.dtd\">\n\n<ucm-design " +
         root_attributes + ">\n" + sections + "</ucm-design>\n";
}

// A map "name" (id m<model>) of one path: start h0, responsibility references h2, h4, ... of the
// given responsibility ids, end point; with a component id >= 0 one component reference cr0 to it.
inline std::string MapText(int model, const std::string& name,
                           const std::vector<int>& responsibilities, int component = -1) {
  std::string hyperedges =
      "<hyperedge hyperedge-id=\"h0\" hyperedge-name=\"go\" fx=\"0.1\" fy=\"0.3\">"
      "<start stream-type=\"open\"></start></hyperedge>\n";
  std::string connections;
  int last = 0;
  int next = 1;
  const auto add = [&](const std::string& body) {
    hyperedges += "<hyperedge hyperedge-id=\"h" + std::to_string(next) + "\" fx=\"0." +
                  std::to_string(next + 1) + "\" fy=\"0.3\">" + body + "</hyperedge>\n";
    connections += "<hyperedge-connection source-hyperedge=\"h" + std::to_string(last) +
                   "\"><hyperedge-ref hyperedge-id=\"h" + std::to_string(next) +
                   "\" /></hyperedge-connection>\n";
    last = next++;
  };
  add("<empty-segment path-label-id=\"pl0\"></empty-segment>");
  for (int id : responsibilities) {
    add("<responsibility-ref resp-id=\"r" + std::to_string(id) + "\" direction=\"UP\" />");
    add("<empty-segment path-label-id=\"pl0\"></empty-segment>");
  }
  add("<end-point label-alignment=\"centered\"></end-point>");
  std::string structure;
  if (component >= 0) {
    structure =
        "<structure-spec><component-ref component-ref-id=\"cr0\" fx=\"0.05\" fy=\"0.1\" "
        "width=\"0.8\" "
        "height=\"0.5\" anchored=\"no\" referenced-component=\"c" +
        std::to_string(component) + "\" /></structure-spec>\n";
  }
  return "<model model-id=\"m" + std::to_string(model) + "\" model-name=\"" + name +
         "\" title=\"t\" description=\"\">\n<path-spec><path-label-list><path-label "
         "path-label-id=\"pl0\" "
         "label=\"main\" /></path-label-list>\n<hypergraph>\n" +
         hyperedges + connections + "</hypergraph></path-spec>\n" + structure + "</model>\n";
}

inline std::string RootMaps(const std::string& models) {
  return "<root-maps>\n" + models + "</root-maps>\n";
}

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gDisplayManager = new DisplayManager(TransformationManager::Instance());
    ResetDesignAndEditor(true);
  }
  void TearDown() override {
    delete gDisplayManager;
    gDisplayManager = nullptr;
  }

  static std::vector<std::string> MapNames() {
    std::vector<std::string> names;
    Cltn<Map*>* maps = gDisplayManager->GetMaps();
    for (maps->Reset(); !maps->IsDone(); maps->Advance())
      names.push_back(maps->CurrentItem()->GetName());
    return names;
  }
  static std::vector<std::string> ResponsibilityNames() {
    std::vector<std::string> names;
    Cltn<Responsibility*>* list = ResponsibilityManager::Instance()->Responsibilities();
    for (list->Reset(); !list->IsDone(); list->Advance())
      names.push_back(list->CurrentItem()->Name());
    return names;
  }
  static std::vector<std::string> ComponentNames() {
    std::vector<std::string> names;
    Cltn<Component*>* list = gComponentManager->Components();
    for (list->Reset(); !list->IsDone(); list->Advance())
      names.push_back(list->CurrentItem()->Name());
    return names;
  }
  static Map* MapNamed(const std::string& name) {
    Cltn<Map*>* maps = gDisplayManager->GetMaps();
    for (maps->Reset(); !maps->IsDone(); maps->Advance()) {
      if (name == maps->CurrentItem()->GetName()) return maps->CurrentItem();
    }
    return nullptr;
  }
  static Responsibility* ResponsibilityNamed(const std::string& name) {
    Cltn<Responsibility*>* list = ResponsibilityManager::Instance()->Responsibilities();
    for (list->Reset(); !list->IsDone(); list->Advance()) {
      if (name == list->CurrentItem()->Name()) return list->CurrentItem();
    }
    return nullptr;
  }
  // The responsibilities the map's references show, in reference order.
  static std::vector<Responsibility*> ReferencedResponsibilities(Map* map) {
    std::vector<Responsibility*> shown;
    Cltn<ResponsibilityReference*>* references = map->ResponsibilityReferences();
    for (references->Reset(); !references->IsDone(); references->Advance()) {
      shown.push_back(references->CurrentItem()->GetResponsibility());
    }
    return shown;
  }
};

#endif
