// The design file writer: the document frame, the sections in the order the reader needs them,
// the selection of what an export carries, and the safe replacement of the file on disk.
#include "designfile/design_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "design/component.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/data_store_directory.h"
#include "design/device_directory.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/exported_maps.h"
#include "design/goal_list.h"
#include "design/map.h"
#include "design/response_time_manager.h"
#include "design/responsibility_manager.h"
#include "design/ucm_set.h"
#include "designfile/design_file_names.h"
#include "logic/boolean_variable.h"
#include "output/replacing_file.h"
#include "output/xml_output.h"
#include "paths/hyperedge.h"
#include "paths/hypergraph.h"
#include "paths/stub.h"
#include "scenarios/scenario_definition.h"

namespace {

bool Exported(const Hyperedge* element) {
  return element != nullptr && ExportInProgress() && IsMapExported(element->GetMap()) != 0;
}

std::string DesignName(const char* name) { return name != nullptr ? name : OutputDesignName(); }

void WriteRootStartTag(FILE* file, const char* name) {
  const char* description =
      gDisplayManager != nullptr ? gDisplayManager->DesignDescription() : nullptr;
  const int version = gDisplayManager != nullptr ? gDisplayManager->NextDesignVersion() : 0;
  PrintXMLText(file, "<ucm-design design-id=\"design" + std::to_string(version) +
                         "\" dtd-version=\"23\" design-name=\"" + EscapeXML(DesignName(name)) +
                         "\" description=\"" + EscapeXML(description) +
                         "\" notation=\"Kesh-UCM\" width=\"1320\" height=\"1100\">\n");
}

// The maps of one kind; `stubs` takes, map by map in the order of `maps`, the stubs written.
void WriteMapsOfKind(FILE* file, const std::vector<Map*>& maps, int kind, const char* section,
                     std::vector<std::vector<Stub*>>* stubs) {
  PrintNewXMLBlock(file, section);
  for (std::size_t i = 0; i < maps.size(); ++i) {
    if (maps[i]->Kind() == kind) maps[i]->SaveXML(file, &(*stubs)[i]);
  }
  PrintEndXMLBlock(file, section);
  LinebreakXML(file);
}

// Every pool is written once, by the first map that references it: a pool shown on several maps
// (or several times on one) would otherwise list each plug-in map as often, which the reader
// reports as a duplicate registration.
void WritePluginPools(FILE* file, const std::vector<Map*>& maps) {
  std::unordered_set<Component*> written;
  for (Map* map : maps) {
    Cltn<ComponentReference*>* references = map->ComponentReferences();
    for (references->Reset(); !references->IsDone(); references->Advance()) {
      Component* component = references->CurrentItem()->ReferencedComponent();
      if (component == nullptr || !written.insert(component).second) continue;
      component->SaveXMLPluginPools(file);
    }
  }
}

// Whether a stub of a written map holds a written map: a root map too can be a stub's plug-in
// (one converted from a plug-in map, or imported so), and its binding is written all the same.
bool BindsWrittenMap(const std::vector<Map*>& maps) {
  const std::unordered_set<Map*> written(maps.begin(), maps.end());
  for (Map* map : maps) {
    Cltn<Stub*>* parents = map->ParentStubs();
    for (int i = 0; i < parents->Size(); ++i) {
      if (written.count(parents->GetAt(i)->GetMap()) != 0) return true;
    }
  }
  return false;
}

// Map by map, the bindings of the stubs each map wrote.
void WritePluginBindings(FILE* file, const std::vector<Map*>& maps,
                         const std::vector<std::vector<Stub*>>& stubs) {
  PrintNewXMLBlock(file, "plugin-bindings");
  for (const std::vector<Stub*>& of_map : stubs) {
    for (Stub* stub : of_map) stub->SavePluginBindings(file);
  }
  WritePluginPools(file, maps);
  PrintEndXMLBlock(file, "plugin-bindings");
  LinebreakXML(file);
}

// An export carries only the requirements between timestamp points of exported maps: the reader
// cannot resolve a timestamp point that the file does not hold.
void WriteExportedRequirements(FILE* file) {
  Cltn<ResponseTimeRequirement*>* requirements = ResponseTimeManager::Instance()->Requirements();
  std::vector<const ResponseTimeRequirement*> chosen;
  for (requirements->Reset(); !requirements->IsDone(); requirements->Advance()) {
    const ResponseTimeRequirement* requirement = requirements->CurrentItem();
    if (Exported(requirement->GetTimestamp(1)) && Exported(requirement->GetTimestamp(2)))
      chosen.push_back(requirement);
  }
  if (chosen.empty()) return;
  PrintNewXMLBlock(file, "response-time-requirements");
  for (const ResponseTimeRequirement* requirement : chosen) {
    PrintXMLText(file, "");
    std::fprintf(file,
                 "<response-time-req timestamp1=\"h%d\" timestamp2=\"h%d\" resptime-name=\"%s\" "
                 "response-time=\"%d\" percentage=\"%d\" />\n",
                 requirement->GetTimestamp(1)->Number(), requirement->GetTimestamp(2)->Number(),
                 EscapeXML(requirement->Name()).c_str(), requirement->ResponseTime(),
                 requirement->Percentage());
  }
  PrintEndXMLBlock(file, "response-time-requirements");
  LinebreakXML(file);
}

// Map by map, the goal of each goal tag, each goal once and only when both of its tags travel
// with the export.
void WriteExportedGoals(FILE* file, const std::vector<Map*>& maps) {
  GoalList* goals = GoalList::Instance();
  goals->ClearWrittenFlags();
  bool opened = false;
  for (Map* map : maps) {
    Cltn<Hyperedge*>* edges = map->GetHypergraph()->Edges();
    for (edges->Reset(); !edges->IsDone(); edges->Advance()) {
      Hyperedge* element = edges->CurrentItem();
      if (element->EdgeType() != kEdgeGoalTag) continue;
      Goal* goal = goals->FindGoal(element);
      if (goal == nullptr || goal->IsWritten()) continue;
      if (!Exported(goal->StartTag()) || !Exported(goal->EndTag())) continue;
      if (!opened) {
        PrintNewXMLBlock(file, "agent-annotations");
        PrintNewXMLBlock(file, "goal-list");
        opened = true;
      }
      goal->SaveXML(file, true);
    }
  }
  if (!opened) return;
  PrintEndXMLBlock(file, "goal-list");
  PrintEndXMLBlock(file, "agent-annotations");
}

// Writes the design document (or the export list's, which stays the caller's) to the open stream
// and leaves it open. Returns false when the stream reported an error.
bool WriteDesignDocument(FILE* file, Cltn<Map*>* export_list, const char* name) {
  ExportScope scope(export_list);
  const bool exporting = export_list != nullptr;
  Cltn<Map*>* source =
      exporting ? export_list : (gDisplayManager != nullptr ? gDisplayManager->GetMaps() : nullptr);
  std::vector<Map*> maps;
  if (source != nullptr) {
    for (source->Reset(); !source->IsDone(); source->Advance())
      maps.push_back(source->CurrentItem());
  }
  bool any_plugin = false;
  for (Map* map : maps) any_plugin = any_plugin || map->IsPluginMap();

  PrintXML(file, "?xml version='1.0' standalone='no'?");
  PrintXML(file, "!DOCTYPE ucm-design SYSTEM \"ucm23xml.dtd\"");
  LinebreakXML(file);
  WriteRootStartTag(file, name);
  IndentXML();
  LinebreakXML(file);

  if (gComponentManager != nullptr) gComponentManager->SaveXML(file, export_list);
  BooleanVariable::SaveXML(file);
  ResponsibilityManager::Instance()->SaveXML(file, export_list);
  DeviceDirectory::Instance()->SaveXML(file);
  DataStoreDirectory::Instance()->SaveXML(file);
  std::vector<std::vector<Stub*>> stubs(maps.size());
  WriteMapsOfKind(file, maps, kRootMap, "root-maps", &stubs);
  if (any_plugin) WriteMapsOfKind(file, maps, kPluginMap, "plugin-maps", &stubs);
  if (any_plugin || BindsWrittenMap(maps)) WritePluginBindings(file, maps, stubs);
  if (exporting) {
    WriteExportedRequirements(file);
    WriteExportedGoals(file, maps);
  } else {
    ResponseTimeManager::Instance()->SaveXML(file);
    GoalList::Instance()->SaveXML(file);
  }
  UcmSet::SaveAllXML(file, export_list);
  ScenarioList::SaveXML(file, export_list);

  PrintEndXMLBlock(file, "ucm-design");
  return std::ferror(file) == 0;
}

}  // namespace

bool SaveDesign(FILE* file, Cltn<Map*>* maps, const char* name) {
  if (file == nullptr) {
    delete maps;
    return false;
  }
  bool ok = WriteDesignDocument(file, maps, name);
  delete maps;
  if (std::fclose(file) != 0) ok = false;
  return ok;
}

bool WriteDesignFile(const std::string& path, Cltn<Map*>* maps, const char* name, bool keep_backup,
                     std::string* error, int* cause) {
  const bool written = WriteFileSafely(
      path, [&](FILE* file) { return WriteDesignDocument(file, maps, name); }, keep_backup, error,
      cause);
  delete maps;
  return written;
}
