// Writing maps to a design file of their own and reading maps in from one.
#include "designfile/map_export.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "design/ucm_set.h"
#include "designfile/design_commands.h"
#include "designfile/design_file_names.h"
#include "designfile/design_reader.h"
#include "designfile/design_writer.h"
#include "output/replacing_file.h"
#include "paths/stub.h"
#include "seam/dialogs.h"
#include "seam/main_window.h"
#include "seam/prompts.h"
#include "seam/toolkit.h"

namespace {

// "<name>.ucm" for the file selector. A map or set name may hold any character; a "/" would make
// the proposal point into another folder, so it becomes "_".
std::string DefaultFileName(const char* name) { return SlashFreeName(name) + ".ucm"; }

// Compares device and inode instead of text, so a relative path, a symbolic link or a hard link to
// the same file is recognised. An empty path or one that cannot be examined counts as different.
bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  struct stat first;
  struct stat second;
  if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Follows symbolic links, so a link whose target is gone counts as not existing.
bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

void ExportMap(int scope) {
  Map* map = gDisplayManager != nullptr ? gDisplayManager->CurrentMap() : nullptr;
  if (map == nullptr) return;
  const std::string default_name = DefaultFileName(map->GetName());
  // Handed over to ExportMapsToFile below, which sees to its deletion; it must not be touched
  // after that call.
  Cltn<Map*>* maps = new Cltn<Map*>;
  if (scope == 0) {
    maps->Add(map);
  } else {
    map->CollectWithSubmaps(maps);
  }
  // The exported file holds its top map as a root map, whatever it is here.
  const int kind = map->Kind();
  // This changes the design's own map, not a copy, so the kind has to be put back once
  // ExportMapsToFile returns, whether the file was written, refused or cancelled.
  if (kind != kRootMap) map->SetKind(kRootMap);
  ExportMapsToFile(maps, default_name.c_str());
  if (kind != kRootMap) map->SetKind(kind);
}

void ExportUcmSet(UcmSet* set) {
  if (set == nullptr) return;
  const std::string default_name = DefaultFileName(set->GetName());
  // The list from ListMaps is given away here and deleted with the export.
  ExportMapsToFile(set->ListMaps(), default_name.c_str());
}

// Checks the chosen path in turn and writes only when all checks pass. Each way out before
// WriteDesignFile deletes the list itself, and every way out clears gDialogOpen.
void ExportMapsToFile(Cltn<Map*>* maps, const char* default_name) {
  // A default name should end in a four-character extension, because the last four characters are
  // cut off to get the design name: "root.ucm" gives "root". The file name the user picks does not
  // affect the design name.
  const std::string proposal = default_name != nullptr ? default_name : "";
  gDialogOpen = 1;
  std::string chosen;
  const std::string path =
      ChooseFile("Export File", "Export Filename", "", "*.ucm", proposal, chosen)
          ? DesignFilePath(chosen)
          : std::string();
  if (path.empty()) {
    delete maps;
    gDialogOpen = 0;
    return;
  }
  // Comes before the question about replacing, since the open design's file exists too and a
  // confirmed replacement would leave only the exported maps in it.
  if (SameFile(path, gDesignFilePath)) {
    ShowAlert("Error: File Save Failed", "The file " + path + " ", "is the open design's own file.",
              "Export to another file.");
    delete maps;
    gDialogOpen = 0;
    return;
  }
  if (Exists(path) && AskQuestion("Replace File", "The file " + path + " exists already.",
                                  "Replace it?", "Replace", "Cancel", true) != 1) {
    delete maps;
    gDialogOpen = 0;
    return;
  }
  // The design name is the map's or the set's name the proposal was made from.
  const std::string design_name =
      proposal.size() < 4 ? proposal : proposal.substr(0, proposal.size() - 4);
  std::string error;
  int cause = 0;
  // From here the writer owns the list, even when it fails, so the exits below must not delete it.
  // No backup of a replaced file is kept.
  if (!WriteDesignFile(path, maps, design_name.c_str(), false, &error, &cause)) {
    AlertDesignFileNotSaved(path, error, cause);
    gDialogOpen = 0;
    return;
  }
  ForgetFileSelectorCache();
  gDialogOpen = 0;
}

// Reads the file into the open design, then either installs its first map in the stub or shows it
// in the editor, and last offers to rename it.
void ImportMapFile(int kind, Stub* stub) {
  DisplayManager* editor = gDisplayManager;
  if (editor == nullptr) return;
  Map* remembered = editor->CurrentMap();
  gDialogOpen = 1;
  std::string path;
  if (!ChooseFile("Import File", "Import File", "", "*.ucm", "", path)) {
    gDialogOpen = 0;
    return;
  }
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) {
    ShowAlert("Error: File Load Failed", "The file " + path + " ", "could not be found.");
    gDialogOpen = 0;
    return;
  }
  // The true marks an import; LoadDesignFile passes false to replace the design. Zero means the
  // file was accepted.
  if (LoadDesign(file, true) != 0) {
    // A refused file changed nothing; the editor still points at the map it showed.
    editor->SetCurrentMap(remembered);
    ShowAlert("Error: File Format Not Understood",
              "The format of the following file was not understood:", path);
    gDialogOpen = 0;
    return;
  }

  Map* imported = FirstImportedMap();
  // A plug-in kind without a stub is handled like any other map and shown in the editor.
  const bool for_stub = kind == kPluginMap && stub != nullptr;
  if (imported != nullptr) {
    imported->SetKind(kind);
    if (for_stub) {
      stub->InstallExistingPlugin(imported);
      // The load may have moved the current map, so the user is returned to the map that holds the
      // stub.
      editor->SetCurrentMap(remembered);
    } else {
      editor->SetMap(imported);
    }
    const std::string name = editor->RequestUniqueMapName(
        "Enter the new name for the primary imported map. ", imported->GetName());
    // An empty answer keeps the name the map came with; the import itself stands.
    if (!name.empty()) {
      if (for_stub) {
        imported->SetName(name.c_str());
      } else {
        editor->RenameMap(imported, name.c_str());
      }
    }
  } else {
    editor->SetCurrentMap(remembered);
  }
  // Runs for every accepted file, even one that brought no map.
  MarkDesignModified();
  gDialogOpen = 0;
}
