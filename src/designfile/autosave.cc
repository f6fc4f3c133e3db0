// Opening a design file by name, autosave and revert.
#include "designfile/autosave.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/editor_reset.h"
#include "designfile/design_commands.h"
#include "designfile/design_file_names.h"
#include "designfile/design_reader.h"
#include "designfile/design_writer.h"
#include "output/replacing_file.h"
#include "seam/main_window.h"
#include "seam/toolkit.h"

namespace {

const char kUnnamedBase[] = "NoName";
const char kXmlDeclaration[] = "<?xml version";

std::function<std::time_t()> gAutosaveClock;
bool gAutosaveMade = false;
std::time_t gLastAutosaveTime = 0;

// The copy a child process is writing: the temporary file beside the copy, which replaces the
// copy once the child has written and synced all of it. None while no child is at work.
struct CopyInFlight {
  pid_t writer = -1;
  ReplacingFile file;
};
std::unique_ptr<CopyInFlight> gCopyInFlight;
// A copy fell due while another was being written; it is written once that one is done.
bool gCopyDue = false;

// A new design is copied at its first change, whenever the last copy of the old one was made.
// A copy of the old design still being written is finished, but none is due any more.
void ForgetLastAutosave() {
  gAutosaveMade = false;
  gLastAutosaveTime = 0;
  gCopyDue = false;
}

[[maybe_unused]] const bool kResetAdded =
    AddResetStep(ResetScope::kDesignAndEditor, ForgetLastAutosave);

std::time_t Now() { return gAutosaveClock ? gAutosaveClock() : std::time(nullptr); }

// The design's path, or the unnamed design's stand-in in the current directory.
std::string AutosaveDesignPath() {
  return gDesignFilePath.empty() ? std::string(kUnnamedBase) : gDesignFilePath;
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::string CurrentDirectory() {
  // getcwd with a null buffer allocates one as long as the path needs.
  char* directory = getcwd(nullptr, 0);
  if (directory == nullptr) return ".";
  std::string result = directory;
  std::free(directory);
  return result;
}

std::string AfterLastSlash(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first line must open with the XML declaration; anything else is not a design file and
// never reaches the reader.
bool StartsWithXmlDeclaration(FILE* file) {
  const std::size_t length = sizeof kXmlDeclaration - 1;
  char start[sizeof kXmlDeclaration] = {};
  const std::size_t got = std::fread(start, 1, length, file);
  std::rewind(file);
  return got == length && std::memcmp(start, kXmlDeclaration, length) == 0;
}

void AlertNotUnderstood(const std::string& name) {
  ShowAlert("Error: File Format Not Understood",
            "The format of the following file was not understood:", name);
}

// Keeps the previous copy under the "1.uas" name. The current copy stays in place (a second
// link) so that it is still there should the new copy fail to be written.
void KeepPreviousCopy(const std::string& copy, const std::string& previous) {
  std::remove(previous.c_str());
  if (!FileExists(copy)) return;
  if (link(copy.c_str(), previous.c_str()) == 0) return;
  // Without hard links the copy moves; the new write then creates it afresh.
  std::rename(copy.c_str(), previous.c_str());
}

void AlertAutosaveFailed() {
  ShowAlert("Error: Autosave of Design Failed", "An autosave of the design could not be performed.",
            "Check the permissions of the current directory",
            "and edit designs in a writable directory.");
}

enum class CopyState { kNone, kBusy, kWritten, kFailed };

// Starts the copy of the design as it is now. A child process, a snapshot of this one, writes it
// into a temporary file beside the copy, syncs it and ends, so the window goes on at once; the
// copy replaces the old one only when the child is found to have written it all. Without a child
// the copy is written here. kBusy while a child writes, else whether it was written (a failure
// alerted).
CopyState StartCopy() {
  const std::string copy = AutosaveFileName();
  if (gAutosaveInterval == kAutosaveEveryChange) KeepPreviousCopy(copy, PreviousAutosaveFileName());

  const char* design_name = gDesignFilePath.empty() ? kUnnamedBase : nullptr;
  auto flight = std::make_unique<CopyInFlight>();
  std::string error;
  if (!flight->file.Open(copy, &error)) {
    AlertAutosaveFailed();
    return CopyState::kFailed;
  }
  const pid_t writer = fork();
  if (writer == 0) {
    // The child writes and leaves at once: no exit handlers, no flushing of the program's other
    // streams, nothing sent on the display connection it shares.
    const bool written = WriteDesignDocument(flight->file.Stream(), nullptr, design_name) &&
                         flight->file.Finish(&error);
    _exit(written ? 0 : 1);
  }
  if (writer < 0) {
    const bool written = WriteDesignDocument(flight->file.Stream(), nullptr, design_name) &&
                         flight->file.Commit(&error);
    if (!written) AlertAutosaveFailed();
    return written ? CopyState::kWritten : CopyState::kFailed;
  }
  flight->file.ReleaseStream();
  // The child's writer took the next design version; this process skips it as well.
  if (gDisplayManager != nullptr) gDisplayManager->NextDesignVersion();
  flight->writer = writer;
  gCopyInFlight = std::move(flight);
  return CopyState::kBusy;
}

// Takes the result of the copy in flight: written, it replaces the old copy; failed or killed, its
// temporary goes (alerted) and the old copy stays. With `block` it waits for the child.
CopyState ReapCopy(bool block) {
  if (gCopyInFlight == nullptr) return CopyState::kNone;
  int status = 0;
  pid_t reaped = 0;
  do {
    reaped = waitpid(gCopyInFlight->writer, &status, block ? 0 : WNOHANG);
  } while (reaped < 0 && errno == EINTR);
  if (reaped == 0) return CopyState::kBusy;
  std::unique_ptr<CopyInFlight> done = std::move(gCopyInFlight);
  std::string error;
  if (reaped == done->writer && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
      done->file.Replace(&error))
    return CopyState::kWritten;
  done->file.Discard();
  AlertAutosaveFailed();
  return CopyState::kFailed;
}

// A copy that fell due meanwhile is begun, unless a dialog is editing the design just now.
CopyState StartDueCopy() {
  if (!gCopyDue || gDialogOpen != 0 || gAutosaveInterval == kAutosaveDisabled)
    return CopyState::kNone;
  gCopyDue = false;
  return StartCopy();
}

}  // namespace

std::string AutosaveFileName() { return SiblingFileName(AutosaveDesignPath(), ".uas"); }

std::string PreviousAutosaveFileName() { return SiblingFileName(AutosaveDesignPath(), "1.uas"); }

void SetAutosaveClock(std::function<std::time_t()> clock) {
  gAutosaveClock = std::move(clock);
  ForgetLastAutosave();
}

bool LoadDesignFile(const std::string& name) {
  if (name.empty()) return false;
  const std::string full_path = name[0] == '/' ? name : CurrentDirectory() + "/" + name;
  const std::string file_name = AfterLastSlash(full_path);

  FILE* file = std::fopen(full_path.c_str(), "r");
  if (file == nullptr) {
    ShowAlert("Error: File Load Failed", "The file " + full_path + " ", "could not be found.");
    return false;
  }
  if (!StartsWithXmlDeclaration(file)) {
    std::fclose(file);
    AlertNotUnderstood(name);
    return false;
  }
  int refused = 0;
  {
    LongWorkScope opening("Opening " + file_name);
    refused = LoadDesign(file, false);
  }
  if (refused != 0) {
    AlertNotUnderstood(name);
    return false;
  }

  gDesignFileName = file_name;
  gDesignFilePath = full_path;
  SetDesignModified(false);
  UpdateWindowTitle();
  if (gDisplayManager != nullptr) gDisplayManager->ShowMapDescription();
  UpdateResponsibilityList();
  return true;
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

  // The copy is begun once the window is idle again, after the change has been drawn: the
  // snapshot costs this process a little on every page it writes afterwards, which the answer
  // to the change itself should not wait for. One copy is written at a time; one due while
  // another is being written follows it, with the design as it is then.
  gCopyDue = true;
  return true;
}

void PollAutosave() {
  if (ReapCopy(false) != CopyState::kBusy) StartDueCopy();
}

bool WaitForAutosave() {
  bool written = ReapCopy(true) != CopyState::kFailed;
  CopyState due = StartDueCopy();
  if (due == CopyState::kBusy) due = ReapCopy(true);
  return written && due != CopyState::kFailed;
}

bool RevertFromAutosave() {
  // The copies are read as they stand once every copy begun is complete.
  WaitForAutosave();
  std::string copy = AutosaveFileName();
  if (gAutosaveInterval == kAutosaveEveryChange && FileExists(PreviousAutosaveFileName()))
    copy = PreviousAutosaveFileName();

  FILE* file = std::fopen(copy.c_str(), "r");
  if (file == nullptr) return false;
  // Reading replaces the design as Open does; the design keeps its file and its modified flag.
  const std::string file_name = gDesignFileName;
  const std::string file_path = gDesignFilePath;
  const bool modified = DesignModified();
  if (LoadDesign(file, false) != 0) {
    AlertNotUnderstood(copy);
    return false;
  }
  gDesignFileName = file_name;
  gDesignFilePath = file_path;
  SetDesignModified(modified);
  UpdateResponsibilityList();
  RedrawCanvas();
  return true;
}
