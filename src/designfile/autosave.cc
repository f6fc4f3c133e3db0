// Autosave and revert.
#include "designfile/autosave.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/editor_reset.h"
#include "designfile/design_commands.h"
#include "designfile/design_file_names.h"
#include "designfile/design_reader.h"
#include "designfile/design_writer.h"
#include "designfile/open_design_file.h"
#include "output/replacing_file.h"
#include "seam/main_window.h"
#include "seam/toolkit.h"

namespace {

const char kUnnamedBase[] = "NoName";

std::function<std::time_t()> gAutosaveClock;
bool gAutosaveMade = false;
std::time_t gLastAutosaveTime = 0;
// The folder this run last made a safety copy of an unnamed design in, empty while it made none.
// New and Open leave it, as they leave the file.
std::string gUnnamedCopyFolder;

// A new design is copied at its first change, whenever the last copy of the old one was made.
void ForgetLastAutosave() {
  gAutosaveMade = false;
  gLastAutosaveTime = 0;
}

void ForgetUnnamedCopy() { gUnnamedCopyFolder.clear(); }

[[maybe_unused]] const bool kResetAdded =
    AddResetStep(ResetScope::kDesignAndEditor, ForgetLastAutosave);
[[maybe_unused]] const bool kSettingsResetAdded =
    AddResetStep(ResetScope::kSettings, ForgetUnnamedCopy);

std::time_t Now() { return gAutosaveClock ? gAutosaveClock() : std::time(nullptr); }

// The design's path, or the unnamed design's stand-in in the current directory.
std::string AutosaveDesignPath() {
  return gDesignFilePath.empty() ? std::string(kUnnamedBase) : gDesignFilePath;
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Keeps the previous copy under the "1.uas" name. The current copy stays in place (a second
// link) so that it is still there should the new copy fail to be written.
void KeepPreviousCopy(const std::string& copy, const std::string& previous) {
  std::remove(previous.c_str());
  if (!FileExists(copy)) return;
  if (link(copy.c_str(), previous.c_str()) == 0) return;
  // Without hard links the copy moves; the new write then creates it afresh.
  std::rename(copy.c_str(), previous.c_str());
}

}  // namespace

std::string AutosaveFileName() { return SiblingFileName(AutosaveDesignPath(), ".uas"); }

std::string PreviousAutosaveFileName() { return SiblingFileName(AutosaveDesignPath(), "1.uas"); }

void SetAutosaveClock(std::function<std::time_t()> clock) {
  gAutosaveClock = std::move(clock);
  ForgetLastAutosave();
}

bool Autosave() {
  if (gAutosaveInterval == kAutosaveDisabled || gDialogOpen != 0) return false;
  if (gDisplayManager == nullptr) return false;

  if (gAutosaveInterval != kAutosaveEveryChange) {
    const std::time_t now = Now();
    if (gAutosaveMade && now - gLastAutosaveTime < static_cast<std::time_t>(gAutosaveInterval) * 60)
      return false;
    gAutosaveMade = true;
    gLastAutosaveTime = now;
  }

  // The change is drawn first: the user sees it at once and then waits for the copy alone (the
  // caller's own redraw afterwards draws the same).
  RedrawCanvas();

  const std::string copy = AutosaveFileName();
  if (gDesignFilePath.empty()) {
    std::error_code unknown;
    gUnnamedCopyFolder = std::filesystem::current_path(unknown).string();
  }
  if (gAutosaveInterval == kAutosaveEveryChange) KeepPreviousCopy(copy, PreviousAutosaveFileName());
  // Written beside the copy and renamed over it only after a checked write, so a crash or a full
  // disk never leaves a truncated copy, and the previous one stays.
  const char* design_name = gDesignFilePath.empty() ? kUnnamedBase : nullptr;
  std::string error;
  int cause = 0;
  if (!WriteDesignFile(copy, nullptr, design_name, false, &error, &cause)) {
    const char* title = "Error: Autosave of Design Failed";
    const char* failed = "An autosave of the design could not be performed.";
    const std::string why = SaveFailureCause(cause);
    if (why.empty()) {
      ShowAlert(title, failed, "Check the permissions of the current directory",
                "and edit designs in a writable directory.");
    } else {
      ShowAlert(title, failed, "The copy " + why, error);
    }
    return false;
  }
  return true;
}

void RemoveUnnamedAutosaves() {
  if (gUnnamedCopyFolder.empty()) return;
  const std::string base = gUnnamedCopyFolder + "/" + kUnnamedBase;
  for (const char* ending : {".uas", "1.uas"}) std::remove(SiblingFileName(base, ending).c_str());
  ForgetUnnamedCopy();
}

bool RevertFromAutosave() {
  std::string copy = AutosaveFileName();
  if (gAutosaveInterval == kAutosaveEveryChange && FileExists(PreviousAutosaveFileName()))
    copy = PreviousAutosaveFileName();

  FILE* file = std::fopen(copy.c_str(), "r");
  if (file == nullptr) return false;
  // Reading replaces the design as Open does; the design keeps its file and its modified flag.
  // A design without a file keeps its name too: its copy carries the stand-in in its place.
  const std::string file_name = gDesignFileName;
  const std::string file_path = gDesignFilePath;
  const bool modified = DesignModified();
  const std::string design_name = gDisplayManager != nullptr ? gDisplayManager->DesignName() : "";
  if (LoadDesign(file, false) != 0) {
    AlertDesignFileNotUnderstood(copy);
    return false;
  }
  gDesignFileName = file_name;
  gDesignFilePath = file_path;
  if (file_path.empty() && gDisplayManager != nullptr)
    gDisplayManager->SetDesignName(design_name.c_str());
  SetDesignModified(modified);
  UpdateResponsibilityList();
  RedrawCanvas();
  return true;
}
