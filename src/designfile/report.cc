// The PostScript report: its frame, map pages and design-wide sections.
#include "designfile/report.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include "design/data_store_directory.h"
#include "design/device_directory.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/editor_reset.h"
#include "design/map.h"
#include "design/report_links.h"
#include "design/response_time_manager.h"
#include "design/ucm_set.h"
#include "designfile/design_file_names.h"
#include "designfile/whole_map.h"
#include "display/presentation.h"
#include "display/ps_presentation.h"
#include "logic/boolean_variable.h"
#include "output/replacing_file.h"
#include "output/report_text.h"
#include "scenarios/scenario_definition.h"
#include "seam/toolkit.h"

namespace {

void PutBackReportSettings() { TheReportSettings() = ReportSettings(); }

// The constant exists only so that its initialiser registers the reset step during static
// initialisation, before any reset of the settings scope can run.
[[maybe_unused]] const bool kResetAdded =
    AddResetStep(ResetScope::kSettings, PutBackReportSettings);

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The calendar-time text, "Sun Dec 13 20:30:06 2026\n", in English whatever the locale.
std::string TimeText(const std::tm& t) {
  char text[64];
  // The precisions bound the names to three letters and pad the clock to two digits, while %3d
  // keeps the day in a fixed column: day 3 gives "Dec  3", day 13 gives "Dec 13". The trailing
  // newline is part of the text.
  std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", kWeekdays[t.tm_wday % 7],
                kMonths[t.tm_mon % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 1900 + t.tm_year);
  return text;
}

// False when the file cannot be opened or reading it breaks off. An empty file still counts as
// read and gives an empty text, which WriteHeader allows for.
bool ReadPrologue(std::string* text) {
  std::ifstream in(ReportProloguePath(), std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  *text = content.str();
  return !in.bad();
}

void WriteHeader(FILE* file, const std::string& title, const std::string& prologue) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string time_text = TimeText(local);
  // The title is needed in two forms: escaped for the parenthesised PostScript strings, and made
  // fit for a comment line in the %%Title entry.
  const std::string escaped_title = EscapePostScript(title, kPostScriptString);
  std::fprintf(file, "%%!PS-Adobe-2.0\n%%%%Title: %s\n%%%%Creator: Tarvik 1.13.3\n",
               PostScriptCommentText(title).c_str());
  // No newline in the format, because the time text ends with its own.
  std::fprintf(file, "%%%%CreationDate: %s", time_text.c_str());
  std::fputs("%%BeginResource:tinydict\nuserdict begin\n", file);
  // An interpreter without pdfmark gets cleartomark under that name, so each "[ ... pdfmark"
  // written later merely drops its operands instead of stopping the print with an undefined
  // operator.
  std::fputs("/pdfmark where { pop } { userdict /pdfmark /cleartomark load put } ifelse\n", file);
  std::fprintf(file, "/title (Tarvik - %s) def\n", escaped_title.c_str());
  const ReportSettings& settings = TheReportSettings();
  // The full date wins when both settings are on. With neither, /date is still defined, as an
  // empty string, so the name exists in every report.
  if (settings.full_date) {
    std::fprintf(file, "/date (%s) def\n", time_text.c_str());
  } else if (settings.short_date) {
    std::fprintf(file, "/date (%s %d %d) def\n", kMonths[local.tm_mon % 12], local.tm_mday,
                 1900 + local.tm_year);
  } else {
    std::fputs("/date () def\n", file);
  }
  const char* description = gDisplayManager != nullptr ? gDisplayManager->DesignDescription() : "";
  const char* author = std::getenv("USERNAME");
  std::fprintf(file, "[/Title (%s)\n/Creator (Tarvik 2.3)\n/Subject (%s)\n/Author (%s)\n",
               escaped_title.c_str(), EscapePostScript(description, kPostScriptString).c_str(),
               EscapePostScript(author, kPostScriptString).c_str());
  // The month counts from 0 and the year from 1900 in std::tm, hence the two additions: 13
  // December 2026, 20:30:06 becomes D:20261213203006.
  std::fprintf(file, "/ModDate (D:%d%.2d%.2d%.2d%.2d%.2d)\n/DOCINFO pdfmark\n",
               1900 + local.tm_year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
               local.tm_sec);
  std::fprintf(file, "/LG { /lg exch def } def %d LG\n", gReportTextSize);
  std::fputs(prologue.c_str(), file);
  // A prologue whose last line is not ended would otherwise run into the first token written after
  // it. The empty test comes first because back() needs a character.
  if (!prologue.empty() && prologue.back() != '\n') std::fputc('\n', file);
}

// The page section of one map: its drawing, headed by the outline entries of `bookmarks`.
void PrintMapDrawing(FILE* file, Map* map, const std::string& bookmarks) {
  Presentation* remembered = gPresentation;
  // DrawWholeMap draws the current map, not one passed to it, so the map has to be made current
  // first. It stays current afterwards; WriteReport puts the user's map back once all pages are
  // done.
  if (gDisplayManager != nullptr) gDisplayManager->SetCurrentMap(map);
  map->RecalculateEndPaths();
  float top = 0, bottom = 0, left = 0, right = 0;
  map->BoundingBox(&top, &bottom, &left, &right);
  {
    // BoundingBox fills top, bottom, left, right, but the page takes left, right, top, bottom:
    // keep the two orders apart when changing either call. The inner block ends the page's life
    // before the map's report sections are written to the same stream.
    PSPresentation page(file, map->GetName(), 6.5f, left, right, top, bottom, false,
                        map->GetTitle(), map->IsRootMap() ? "Root" : "Plugin", bookmarks.c_str());
    gPresentation = &page;
    DrawWholeMap();
    std::fputs("text\n", file);
  }
  // The global pointed at a local object, so it must not keep that value past this function.
  gPresentation = remembered;
}

// The maps of one kind among those reported, in order.
std::vector<Map*> MapsOfKind(Cltn<Map*>* maps, bool root) {
  std::vector<Map*> chosen;
  for (int i = 0; i < maps->Size(); ++i) {
    if (maps->GetAt(i)->IsRootMap() == root) chosen.push_back(maps->GetAt(i));
  }
  return chosen;
}

// Writes the root maps first and the plug-in maps second, each map as its drawing followed by its
// report sections. Each kind is gone through twice, since the outline entry written with its first
// map already has to state how many entries follow. Root maps with 2, 0 and 3 sections give
// "/Count 2" for "Root Maps".
void WriteMapPages(FILE* file, Cltn<Map*>* maps) {
  bool first_page = true;
  for (const bool root : {true, false}) {
    const std::vector<Map*> kind_maps = MapsOfKind(maps, root);
    // The outline entry of the pass counts the maps that get an entry of their own; each map
    // keeps the sections selected here until its own are written.
    std::vector<int> section_counts;
    int entries = 0;
    for (Map* map : kind_maps) {
      section_counts.push_back(map->SelectReportSections());
      if (section_counts.back() > 0) ++entries;
    }
    for (std::size_t i = 0; i < kind_maps.size(); ++i) {
      Map* map = kind_maps[i];
      // The flag spans both passes, so the first plug-in map also starts a new page when root maps
      // came before it.
      if (!first_page && TheReportSettings().new_page) std::fputs("newpage\n", file);
      first_page = false;
      std::string bookmarks;
      // The entry of the kind travels with its first map, even if that map has no sections; a kind
      // without maps gets no entry.
      if (i == 0) {
        bookmarks += "[/Count " + std::to_string(entries) + " /Title(" +
                     (root ? "Root Maps" : "Plugin Maps") + ") /OUT pdfmark\n";
      }
      const int sections = section_counts[i];
      if (sections > 0) {
        // A negative count makes a PDF outline entry start closed: a map with 3 sections is
        // written with /Count -3, its section entries hidden until the reader opens it.
        bookmarks += "[/Count " + std::to_string(-sections) + " /Title(" +
                     EscapePostScript(map->GetName(), kPostScriptString) + ") /OUT pdfmark\n" +
                     "[/Dest /" + ReportMapDestination(map->GetName(), root, map->Id()) +
                     " /DEST pdfmark\n";
      }
      PrintMapDrawing(file, map, bookmarks);
      map->PrintReport(file);
    }
  }
}

void WriteDesignSections(FILE* file) {
  if (gReportOptions[kReportUcmSets]) UcmSet::GeneratePostScriptAll(file, PrintSectionHeading);
  if (gReportOptions[kReportScenarioDefinitions]) {
    BooleanVariable::GeneratePostScript(file, PrintSectionHeading);
    ScenarioList::GeneratePostScript(file, PrintSectionHeading);
  }
  if (gReportOptions[kReportPerformanceAnnotations]) {
    ResponseTimeManager::Instance()->GeneratePostScript(file, PrintSectionHeading);
    DeviceDirectory::Instance()->GeneratePostScript(file, PrintSectionHeading);
    DataStoreDirectory::Instance()->GeneratePostScript(file, PrintSectionHeading);
  }
}

}  // namespace

bool WriteReportStream(FILE* file, Cltn<Map*>* maps, const std::string& prologue) {
  WriteHeader(file, OutputDesignName(), prologue);
  gReportPdfLinks = true;
  const char* description = gDisplayManager != nullptr ? gDisplayManager->DesignDescription() : "";
  if (gReportOptions[kReportDesignDescription] && HasText(description)) {
    PrintSectionHeading(file, "Design Description");
    std::fputs("[/Title(Design Description) /OUT pdfmark\n", file);
    std::fprintf(file, "%d rom\n", gReportTextSize);
    PrintParagraph(file, description, 36);
  }
  // Only the list object lives here; the maps stay the design's. Without a display manager it
  // stays empty, and the report has no map pages.
  Cltn<Map*> all_maps;
  Cltn<Map*>* reported = maps;
  if (reported == nullptr) {
    if (gDisplayManager != nullptr) {
      Cltn<Map*>* design_maps = gDisplayManager->GetMaps();
      for (int i = 0; i < design_maps->Size(); ++i) all_maps.Add(design_maps->GetAt(i));
    }
    reported = &all_maps;
  }
  WriteMapPages(file, reported);
  // The design-wide sections belong to a report of the whole design, so a list from the caller,
  // even one holding every map, leaves them out.
  if (maps == nullptr) WriteDesignSections(file);
  std::fputs("close\n%%EOF\n", file);
  gReportPdfLinks = false;
  // The stream's error flag stays set once a write has failed, so this one test covers the
  // unchecked writes above.
  return std::ferror(file) == 0;
}

ReportSettings& TheReportSettings() {
  // Built at the first call, so the settings can be used from other static initialisers too.
  static ReportSettings settings;
  return settings;
}

void SetReportLargeFonts(bool large) {
  TheReportSettings().large_fonts = large;
  gReportHeadingSize = large ? 14 : 12;
  gReportTextSize = large ? 12 : 10;
}

std::string ReportProloguePath() { return InstalledFilePath("ps-header.ps"); }

Cltn<Map*>* MapsOfScope(int scope) {
  Map* current = gDisplayManager != nullptr ? gDisplayManager->CurrentMap() : nullptr;
  // Null stands for the whole design, so without a current map the two current-map scopes also
  // report everything.
  if (scope == kScopeAllMaps || scope == kScopeUcmSet || current == nullptr) return nullptr;
  auto* maps = new Cltn<Map*>;
  if (scope == kScopeCurrentMap) {
    maps->Add(current);
  } else {
    current->CollectWithSubmaps(maps);
  }
  return maps;
}

// Owns `maps` from the first line on, so every early return deletes it. Both checks come before
// the output is opened, which leaves an existing report at `path` alone when they fail.
bool WriteReport(const std::string& path, Cltn<Map*>* maps) {
  if (gDesignFilePath.empty()) {
    delete maps;
    ShowAlert("Error: Printing of Report Failed", "The design has not yet been saved.",
              "Please save the design before printing.");
    return false;
  }
  std::string prologue;
  if (!ReadPrologue(&prologue)) {
    delete maps;
    ShowAlert("Error: Required File Not Found", "The required file ps-header.ps was not found.",
              "Please install this file in the directory pointed to by TARVIK_HOME.");
    return false;
  }
  Map* remembered = gDisplayManager != nullptr ? gDisplayManager->CurrentMap() : nullptr;
  SetPrintedMaps(maps);
  std::string error;
  int cause = 0;
  const bool written = WriteFileSafely(
      path, [&](FILE* file) { return WriteReportStream(file, maps, prologue); }, false, &error,
      &cause);
  gReportPdfLinks = false;
  // The printed-maps setting is cleared before the list it was given is deleted.
  SetPrintedMaps(nullptr);
  if (gDisplayManager != nullptr) gDisplayManager->SetCurrentMap(remembered);
  delete maps;
  if (!written) {
    // A cause with a text of its own is named in the alert; any other gets the general advice
    // about permissions, with the error text added.
    const std::string why = SaveFailureCause(cause);
    if (why.empty()) {
      ShowAlert("Error: Print to File Failed", "The postscript file could not be opened.",
                "Check the permissions of the current directory", error);
    } else {
      ShowAlert("Error: Print to File Failed", "The postscript file " + why, error);
    }
  }
  return written;
}

bool PrintReport(const std::string& path) {
  return WriteReport(path, MapsOfScope(TheReportSettings().scope));
}

RunOutcome RunWithInput(const std::vector<std::string>& argv, const std::string& input,
                        std::string* why) {
  if (argv.empty()) return RunOutcome::kNotRun;
  std::vector<char*> arguments;
  // posix_spawnp wants non-const pointers but does not write through them. They point into `argv`,
  // which outlives the call.
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The open happens in the child, on its descriptor 0, so the editor's own standard input is not
  // touched.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
  pid_t child = 0;
  const int error =
      posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself; errno is not the place to look.
  if (error != 0) {
    *why = argv[0] + ": " + std::strerror(error);
    return RunOutcome::kNotRun;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    // A signal can interrupt the wait while the child still runs, so only other errors end it.
    if (errno != EINTR) {
      *why = argv[0] + ": " + std::strerror(errno);
      return RunOutcome::kFailed;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return RunOutcome::kSucceeded;
  // Some C libraries report a program they could not start as an exit with status 127.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    *why = argv[0] + ": could not be started";
    return RunOutcome::kNotRun;
  }
  *why = argv[0] + (WIFEXITED(status) ? ": exit status " + std::to_string(WEXITSTATUS(status))
                                      : std::string(": ended by a signal"));
  return RunOutcome::kFailed;
}

bool PrintReportOnPrinter(Cltn<Map*>* maps, const std::string& printer) {
  const char* directory = std::getenv("TMPDIR");
  std::string name = std::string(directory != nullptr && *directory != '\0' ? directory : "/tmp") +
                     "/tarvik-report-XXXXXX";
  // mkstemp makes the file exclusively, readable and writable by the user alone.
  const int descriptor = mkstemp(name.data());
  if (descriptor < 0) {
    delete maps;
    ShowAlert("Error: Printing of Report Failed", "The temporary report file could not be made.",
              std::strerror(errno));
    return false;
  }
  // Only the name is needed from here on, as WriteReport opens its output by path.
  close(descriptor);
  if (!WriteReport(name, maps)) {
    // WriteReport has already shown its alert and deleted the list; what is left to remove is the
    // file made by mkstemp.
    std::remove(name.c_str());
    return false;
  }
  std::string lpr_failure;
  std::string lp_failure;
  const RunOutcome lpr = RunWithInput({"lpr", "-P" + printer}, name, &lpr_failure);
  // `lp` holds the outcome of the whole attempt: success when lpr already took the report, so that
  // it is not printed twice, else the result of lp.
  const RunOutcome lp = lpr == RunOutcome::kSucceeded
                            ? RunOutcome::kSucceeded
                            : RunWithInput({"lp", "-d" + printer}, name, &lp_failure);
  // RunWithInput has waited for each program to end, so none of them still needs the name.
  std::remove(name.c_str());
  if (lp == RunOutcome::kSucceeded) return true;
  // Both must have failed to start. If lpr exits with status 1 and lp is not installed, a spooler
  // did answer, and the printer is reported as unknown.
  if (lpr == RunOutcome::kNotRun && lp == RunOutcome::kNotRun) {
    // No spooler answered: the printer's name is not what is wrong.
    ShowAlert("Error: Printing of Report Failed", "Neither lpr nor lp could be run.",
              lpr_failure + "; " + lp_failure);
  } else {
    ShowAlert("Error: Undefined Printer",
              "The printer " + printer + " does not exist. Enter a valid printer.",
              lpr_failure + "; " + lp_failure);
  }
  return false;
}
