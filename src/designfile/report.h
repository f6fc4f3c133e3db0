// The printed report of the design: a PostScript document with a page section per map (its
// drawing and its report sections) and the design-wide sections, written through the prologue
// file "ps-header.ps" of the installation directory.
#ifndef TARVIK_DESIGNFILE_REPORT_H
#define TARVIK_DESIGNFILE_REPORT_H

#include <cstdio>
#include <string>
#include <vector>

#include "collections/cltn.h"

class Map;

// Which maps a report or a graphics command covers.
enum MapScope : int {
  kScopeCurrentMap = 0,
  kScopeCurrentMapAndSubmaps = 1,
  kScopeAllMaps = 2,
  kScopeUcmSet = 3,
  kScopeMapList = 3  // a list the caller gives, such as a UCM set's maps
};

// What the Print dialog sets besides the sections (report_text.h) and the font sizes.
struct ReportSettings {
  bool new_page = false;    // each map after the first starts a new page
  bool short_date = false;  // the date as month, day and year
  bool full_date = false;   // the date as the full date and time text
  bool large_fonts = false;
  int scope = kScopeAllMaps;
};
ReportSettings& TheReportSettings();

// The large-font setting with the heading and text sizes that go with it (14/12, else 12/10).
void SetReportLargeFonts(bool large);

// The maps of a scope other than a UCM set, in order: the current map, or the current map and
// depth first the plug-in maps reachable through its stubs (each once). Null for all maps (and
// for a UCM set, which needs a choice). The caller owns the list.
Cltn<Map*>* MapsOfScope(int scope);

// Writes the report of `maps` (null: the whole design) to `path`, through a temporary file beside
// it renamed into place after a checked write. Takes the list over. An unsaved design, a missing
// prologue file or a file that cannot be written get their alert and false; nothing half-written
// is left at `path`.
bool WriteReport(const std::string& path, Cltn<Map*>* maps);

// The report of `maps` (null: the whole design; not taken over) into an open stream, with the
// prologue text given; false when a write failed. WriteReport's checks and alerts are not made.
bool WriteReportStream(FILE* file, Cltn<Map*>* maps, const std::string& prologue);

// The report of the maps of the scope setting (not a UCM set) to `path`.
bool PrintReport(const std::string& path);

// Prints the report of `maps` (null: the whole design; the list is taken over) on `printer`: the
// report goes to a private temporary file (mode 0600), which the spooler reads on its standard
// input, `lpr -P<printer>`, or `lp -d<printer>` when lpr fails; each run without a shell, the
// printer name one argument. The temporary file is removed. Nothing is spooled when the report
// could not be written. False, after an alert, when it was not printed.
bool PrintReportOnPrinter(Cltn<Map*>* maps, const std::string& printer);

// Runs the program of argv[0] (looked up in PATH) with its arguments and no shell, the file at
// `input` as its standard input. Unless it ran and ended with status 0, `why` says what went
// wrong; kNotRun when the program could not be started at all (not found, not executable).
enum class RunOutcome { kSucceeded, kFailed, kNotRun };
RunOutcome RunWithInput(const std::vector<std::string>& argv, const std::string& input,
                        std::string* why);

// The prologue file "ps-header.ps" of the installation directory.
std::string ReportProloguePath();

#endif
