// DisplayManager: the performance data file (".pfm"), written and read back, and the DXL script
// for the requirements tool, written beside the saved design file.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "collections/number_text.h"
#include "design/device_directory.h"
#include "design/display_manager.h"
#include "design/dxl_text.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "design/performance_data.h"
#include "design/performance_text.h"
#include "design/responsibility.h"
#include "design/service_request.h"
#include "paths/hypergraph.h"
#include "paths/loop.h"
#include "paths/node.h"
#include "paths/or_fork.h"
#include "paths/plugin_binding.h"
#include "paths/responsibility_reference.h"
#include "paths/start.h"
#include "paths/stub.h"
#include "seam/main_window.h"
#include "seam/modal_state.h"
#include "seam/prompts.h"
#include "seam/toolkit.h"

namespace {

// The whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string* text) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char block[8192];
  std::size_t count;
  while ((count = std::fread(block, 1, sizeof block, file)) > 0) text->append(block, count);
  const bool read = std::ferror(file) == 0;
  std::fclose(file);
  return read;
}

int EdgeTypeOf(PerformanceBlockKind kind) {
  switch (kind) {
    case PerformanceBlockKind::kStart:
      return kEdgeStart;
    case PerformanceBlockKind::kOrFork:
      return kEdgeOrFork;
    case PerformanceBlockKind::kStub:
      return kEdgeStub;
    case PerformanceBlockKind::kLoop:
      return kEdgeLoop;
    case PerformanceBlockKind::kResponsibility:
      return kEdgeResponsibility;
    case PerformanceBlockKind::kMap:
      break;
  }
  return -1;
}

// Whether the element writes a block into the performance data file: asked of its writer itself,
// so that the reader pairs blocks with elements exactly as they were written.
bool WritesPerformanceBlock(Hyperedge* element) {
  char* buffer = nullptr;
  std::size_t size = 0;
  FILE* sink = open_memstream(&buffer, &size);
  if (sink == nullptr) return true;
  element->SavePerformanceData(sink);
  std::fclose(sink);
  std::free(buffer);
  return size > 0;
}

// The elements of one map that own a block in its listing, by kind and name in the listing's
// order. Names need not be unique (new or-forks have none): the n-th block of a kind and name
// belongs to the n-th element of that kind and name that writes one.
class ListingIndex {
 public:
  void Build(Map* map) {
    map_ = map;
    elements_.clear();
    taken_.clear();
    if (map == nullptr) return;
    Cltn<Hyperedge*>* edges = map->GetHypergraph()->Edges();
    for (int i = 0; i < edges->Size(); ++i) {
      Hyperedge* element = edges->GetAt(i);
      const int type = element->EdgeType();
      if (type != kEdgeStart && type != kEdgeOrFork && type != kEdgeStub && type != kEdgeLoop &&
          type != kEdgeResponsibility)
        continue;
      if (!WritesPerformanceBlock(element)) continue;
      const char* name = element->HyperedgeName();
      elements_[{type, name != nullptr ? name : ""}].push_back(element);
    }
  }

  // The element of the next block of that kind and name; null when the map has none left. A file
  // of the first form wrote names without escapes: a name the map lacks as read is taken as
  // written.
  Hyperedge* Next(int type, const std::string& read, const std::string& written) {
    const std::string& name = Has(type, read) ? read : written;
    const Key key{type, name};
    const std::size_t n = taken_[key]++;
    const auto found = elements_.find(key);
    if (found != elements_.end()) return n < found->second.size() ? found->second[n] : nullptr;
    // No element of that name writes a block; the first of that name, if any, is told about the
    // block so that its reader can say why the block does not fit it.
    return n == 0 ? map_->FindElement(type, name.c_str()) : nullptr;
  }

 private:
  using Key = std::pair<int, std::string>;

  bool Has(int type, const std::string& name) const {
    return elements_.count({type, name}) != 0 || map_->FindElement(type, name.c_str()) != nullptr;
  }

  Map* map_ = nullptr;
  std::map<Key, std::vector<Hyperedge*>> elements_;
  std::map<Key, std::size_t> taken_;
};

std::string Counted(std::size_t count, const char* one, const char* more) {
  return std::to_string(count) + " " + (count == 1 ? one : more);
}

}  // namespace

// ==== Performance data file ============================================================

void DisplayManager::WritePerformanceData(FILE* file, const char* design_name) {
  std::fprintf(file, "Performance Data for design \"%s\"\n\n",
               PerformanceText(design_name).c_str());
  for (int i = 0; i < maps_.Size(); ++i) maps_.GetAt(i)->WritePerformanceListing(file);
}

void DisplayManager::ImportPerformanceData() {
  std::string path;
  std::string text;
  {
    DialogOpenScope dialog_open;
    if (!ChooseFile("Import Performance File", "Import Performance File", "", "*.pfm", "", path))
      return;
    if (!ReadWholeFile(path, &text)) {
      ShowAlert("Error: File Load Failed", "The file " + path + " ", "could not be found.");
      return;
    }
  }
  ReadPerformanceData(text);
}

bool DisplayManager::ReadPerformanceData(const std::string& text) {
  std::vector<PerformanceBlock> blocks;
  int error_line = 0;
  std::string error;
  if (!ParsePerformanceData(text, &blocks, &error_line, &error)) {
    LogScanError("Line " + std::to_string(error_line) + ": " + error + ".", true);
    LogScanError("Import Performance Data aborted: nothing was changed.", false);
    return false;
  }

  // The blocks are taken in file order up to the first one that names what the design lacks or
  // does not fit its element; what was read before it stays.
  Map* map = nullptr;
  ListingIndex index;
  bool changed = false;
  std::string stop;
  for (const PerformanceBlock& block : blocks) {
    if (block.kind == PerformanceBlockKind::kMap) {
      map = FindMap(block.name.c_str());
      if (map == nullptr) map = FindMap(block.written_name.c_str());
      if (map == nullptr) {
        stop = CutHeaderLine(block) + " not found.";
        break;
      }
      index.Build(map);
      continue;
    }
    Hyperedge* element = map != nullptr
                             ? index.Next(EdgeTypeOf(block.kind), block.name, block.written_name)
                             : nullptr;
    if (element == nullptr) {
      stop = CutHeaderLine(block) + " not found.";
      break;
    }
    std::string misfit;
    switch (block.kind) {
      case PerformanceBlockKind::kStart:
        misfit = ImportStartPerformanceData(static_cast<Start*>(element), block);
        break;
      case PerformanceBlockKind::kOrFork:
        misfit = ImportOrForkPerformanceData(static_cast<OrFork*>(element), block);
        break;
      case PerformanceBlockKind::kStub:
        misfit = ImportStubPerformanceData(static_cast<Stub*>(element), block);
        break;
      case PerformanceBlockKind::kLoop:
        static_cast<Loop*>(element)->SetLoopCount(block.loop_count.c_str());
        break;
      case PerformanceBlockKind::kResponsibility:
        misfit = ImportResponsibilityPerformanceData(static_cast<ResponsibilityReference*>(element),
                                                     block);
        break;
      case PerformanceBlockKind::kMap:
        break;
    }
    if (!misfit.empty()) {
      stop = "Line " + std::to_string(block.line) + ": " + misfit;
      break;
    }
    changed = true;
  }
  if (changed) MarkDesignModified();
  if (stop.empty()) return true;
  LogScanError(stop, true);
  LogScanError("Import Performance Data aborted.", false);
  return false;
}

std::string DisplayManager::ImportStartPerformanceData(Start* start,
                                                       const PerformanceBlock& block) {
  // The start point's own arrival process says how the values are taken, whatever the file
  // names: the expert text is the first value as written, the others one or two numbers.
  const int kind = start->ArrivalDistribution();
  if (kind == kArrivalExpert) {
    start->SetExpertDistribution(block.arrival_values[0].c_str());
    return "";
  }
  const std::size_t needed = kind == kArrivalUniform || kind == kArrivalErlang ? 2 : 1;
  if (block.arrival_values.size() < needed) {
    return ShownHeader(block) + " has the arrival process " + Start::ArrivalKindName(kind) +
           " in the design, which takes " + std::to_string(needed) + " values, not " +
           std::to_string(block.arrival_values.size()) + ".";
  }
  double parameters[2] = {0.0, 0.0};
  for (std::size_t i = 0; i < needed; ++i) {
    if (!ReadNumberText(block.arrival_values[i], &parameters[i], kLargestDesignNumber)) {
      return ShownHeader(block) + " takes a number, not \"" + ShownName(block.arrival_values[i]) +
             "\".";
    }
  }
  for (std::size_t i = 0; i < needed; ++i)
    start->SetArrivalParameter(static_cast<float>(parameters[i]), static_cast<int>(i) + 1);
  return "";
}

std::string DisplayManager::ImportOrForkPerformanceData(OrFork* fork,
                                                        const PerformanceBlock& block) {
  // The file lists the branches in the order of their positions, as the writer sorts them.
  fork->SortBranchesByPosition();
  Cltn<Node*>* outputs = fork->TargetNodes();
  const std::size_t count = static_cast<std::size_t>(outputs->Size());
  if (count != block.entries.size()) {
    return ShownHeader(block) + " has " + Counted(count, "branch", "branches") +
           " in the design, not " + std::to_string(block.entries.size()) + ".";
  }
  for (std::size_t i = 0; i < count; ++i) {
    BranchCharacteristic* branch = fork->BranchOf(outputs->GetAt(static_cast<int>(i)));
    if (branch != nullptr) branch->SetProbability(static_cast<float>(block.entries[i].number));
  }
  return "";
}

std::string DisplayManager::ImportStubPerformanceData(Stub* stub, const PerformanceBlock& block) {
  // Each probability goes to the binding of the plug-in map the file names; all or none.
  Cltn<PluginBinding*>* bindings = stub->Bindings();
  const auto names = [](const PluginBinding* binding, const std::string& name) {
    const Map* plugin = binding->Plugin();
    return plugin != nullptr && name == plugin->GetName();
  };
  std::vector<PluginBinding*> chosen;
  for (const PerformanceEntry& entry : block.entries) {
    // A plug-in map the stub lacks as read is taken as written (the first form of the file).
    bool read = false;
    for (int i = 0; i < bindings->Size() && !read; ++i)
      read = names(bindings->GetAt(i), entry.label);
    const std::string& label = read ? entry.label : entry.written_label;
    PluginBinding* match = nullptr;
    for (int i = 0; i < bindings->Size() && match == nullptr; ++i) {
      PluginBinding* binding = bindings->GetAt(i);
      if (!names(binding, label)) continue;
      bool taken = false;
      for (PluginBinding* used : chosen) taken = taken || used == binding;
      if (!taken) match = binding;
    }
    if (match == nullptr) {
      return ShownHeader(block) + " has no plug-in map \"" + ShownName(entry.label) + "\".";
    }
    chosen.push_back(match);
  }
  for (std::size_t i = 0; i < chosen.size(); ++i)
    chosen[i]->SetProbability(static_cast<float>(block.entries[i].number));
  return "";
}

std::string DisplayManager::ImportResponsibilityPerformanceData(ResponsibilityReference* reference,
                                                                const PerformanceBlock& block) {
  Responsibility* responsibility = reference->GetResponsibility();
  // The file holds the requests the writers write: those of deleted devices are not in it.
  const std::vector<ServiceRequest*> requests =
      responsibility != nullptr ? WrittenServiceRequests(responsibility->ServiceRequests())
                                : std::vector<ServiceRequest*>();
  const std::size_t count = requests.size();
  if (count != block.entries.size()) {
    return ShownHeader(block) + " has " + Counted(count, "service request", "service requests") +
           " in the design, not " + std::to_string(block.entries.size()) + ".";
  }
  for (std::size_t i = 0; i < count; ++i)
    requests[i]->SetRequestNumber(block.entries[i].text.c_str());
  return "";
}

// ==== DXL script ========================================================================

void DisplayManager::WriteDXL(FILE* file, const char* design_name) {
  // A line break in a name would end the comment and turn the rest of the name into script, so
  // names in comments are escaped as those in strings are.
  std::fprintf(file, "// DXL for design \"%s\"\n\n", EscapeDXL(design_name).c_str());
  std::fputs("#include \"importUCM v4.dxl\"\n", file);
  std::fputs("beginOfImport\n", file);
  DeviceDirectory::Instance()->ExportDXL(file);
  for (int i = 0; i < maps_.Size(); ++i) maps_.GetAt(i)->WriteDXL(file);
  std::fputs("\n\nendOfImport\n", file);
}
