/*
 * Copies the report settings into a working set of choices, copies them back when the user prints,
 * and turns a chosen scope into a list of maps for a writer. The two dialogs are single objects
 * for the run, reached through their accessors and put back to their initial state by a reset
 * step. Open comes first, as it loads what the later calls use. For a UCM set the output waits in
 * a callback until the set chooser answers; for other scopes it runs at once. Map lists are handed
 * over along the way, so a path that reaches no writer deletes its list.
 */
#include "controllers/print_dialogs.h"

#include <algorithm>
#include <iterator>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/editor_reset.h"
#include "design/map.h"
#include "design/ucm_set.h"
#include "designfile/design_file_names.h"
#include "designfile/map_export.h"
#include "designfile/report.h"
#include "seam/dialogs.h"
#include "seam/toolkit.h"

namespace {

// The printer's name and the chooser's last answers belong to the run, as the report settings do.
void ForgetDialogState() {
  // Whole objects are assigned, so the chooser also loses its graphics writer and needs
  // SetGraphicsWriter again before it can write graphics.
  ThePrintDialog() = PrintDialog();
  TheMapScopeChooser() = MapScopeChooser();
}

[[maybe_unused]] const bool kResetAdded = AddResetStep(ResetScope::kSettings, ForgetDialogState);

// A copy of the design's map list, for the writers that take a list over.
Cltn<Map*>* AllMaps() {
  // The caller owns the new list; without a display manager it is empty rather than null.
  auto* maps = new Cltn<Map*>;
  if (gDisplayManager == nullptr) return maps;
  Cltn<Map*>* design_maps = gDisplayManager->GetMaps();
  for (int i = 0; i < design_maps->Size(); ++i) maps->Add(design_maps->GetAt(i));
  return maps;
}

}  // namespace

PrintDialog& ThePrintDialog() {
  static PrintDialog dialog;
  return dialog;
}

MapScopeChooser& TheMapScopeChooser() {
  static MapScopeChooser chooser;
  return chooser;
}

std::string DefaultReportFileName() {
  const std::string& name = gDesignFileName;
  // "plan.ucm" has 8 characters, so 4 are kept and the result is "plan.ps"; "abc" is under 4 and
  // gives "abc.ps". The length test also keeps the unsigned subtraction from wrapping.
  return (name.size() < 4 ? name : name.substr(0, name.size() - 4)) + ".ps";
}

// ==== Print dialog ==========================================================================

void PrintDialog::Open() {
  const ReportSettings& settings = TheReportSettings();
  // The choices are a copy, so Cancel can close without touching the settings.
  std::copy(std::begin(gReportOptions), std::end(gReportOptions), std::begin(choices_.options));
  choices_.new_page = settings.new_page;
  choices_.centred_headings = gReportCentredHeadings;
  choices_.short_date = settings.short_date;
  choices_.full_date = settings.full_date;
  choices_.large_fonts = settings.large_fonts;
  choices_.scope = kScopeAllMaps;
  MarkOpen();
}

void PrintDialog::PressShortDate(bool on) {
  choices_.short_date = on;
  if (on) choices_.full_date = false;
}

void PrintDialog::PressFullDate(bool on) {
  choices_.full_date = on;
  if (on) choices_.short_date = false;
}

void PrintDialog::ApplyChoices() {
  std::copy(std::begin(choices_.options), std::end(choices_.options), std::begin(gReportOptions));
  ReportSettings& settings = TheReportSettings();
  settings.new_page = choices_.new_page;
  gReportCentredHeadings = choices_.centred_headings;
  settings.short_date = choices_.short_date;
  // SetChoices can bring both dates on; the short date then wins, as true && !true stores false
  // here.
  settings.full_date = choices_.full_date && !choices_.short_date;
  SetReportLargeFonts(choices_.large_fonts);
  settings.scope = choices_.scope;
}

void PrintDialog::WithChosenMaps(const std::function<void(Cltn<Map*>*)>& write) {
  if (choices_.scope != kScopeUcmSet) {
    write(MapsOfScope(choices_.scope));
    return;
  }
  // The set is chosen before anything is written or spooled.
  ChooseUcmSetForOutput(kUcmSetForReport, [write](UcmSet* set) {
    // `write` was captured by value, as the answer may come after WithChosenMaps has returned; a
    // null set writes nothing.
    if (set != nullptr) write(set->ListMaps());
  });
}

void PrintDialog::PrintToPrinter() {
  // Applied before the printer is checked, so the settings keep the choices even when nothing gets
  // printed.
  ApplyChoices();
  if (!HasText(choices_.printer)) {
    ShowAlert("Error: Undefined Printer", "A valid printer name must be entered.");
    return;
  }
  const std::string printer = choices_.printer;
  if (choices_.scope == kScopeUcmSet) {
    // The set chooser takes over from here: a spooler that fails is reported then.
    Close();
    WithChosenMaps([printer](Cltn<Map*>* maps) { PrintReportOnPrinter(maps, printer); });
    return;
  }
  if (PrintReportOnPrinter(MapsOfScope(choices_.scope), printer)) Close();
}

void PrintDialog::PrintToFile() {
  ApplyChoices();
  Close();
  WithChosenMaps([](Cltn<Map*>* maps) {
    std::string path;
    // Raised just around the file selector and lowered before either outcome is handled, so no
    // return leaves it at 1.
    gDialogOpen = 1;
    const bool chosen = ChooseFile("Create PostScript File", "PostScript File", "", "*.ps",
                                   DefaultReportFileName(), path);
    gDialogOpen = 0;
    if (!chosen) {
      // A cancelled selector means no writer gets the list, so it is freed here.
      delete maps;
      return;
    }
    if (WriteReport(path, maps)) ForgetFileSelectorCache();
  });
}

// ==== Map-scope chooser =====================================================================

void MapScopeChooser::Open(int purpose, const std::string& format_name) {
  purpose_ = purpose == kOutputMapsForExport ? kExport : kOutputMapsForGraphics;
  format_name_ = format_name;
  scope_ = kScopeCurrentMap;
  MarkOpen();
}

std::string MapScopeChooser::Title() const {
  return purpose_ == kExport ? "Export Files" : "Generate " + format_name_ + " Graphics Files";
}

std::string MapScopeChooser::Prompt() const {
  return purpose_ == kExport ? "Specify Maps for File Export"
                             : "Specify Maps for " + format_name_ + " File Generation";
}

bool MapScopeChooser::UcmSetAvailable() const { return !UcmSet::AllSets()->IsEmpty(); }

void MapScopeChooser::WriteGraphics(Cltn<Map*>* maps) {
  // The writer takes over the list; with none set it must be deleted here or it would leak.
  if (graphics_writer_) {
    graphics_writer_(maps);
  } else {
    delete maps;
  }
}

void MapScopeChooser::Generate() {
  int scope = scope_;
  // Returns before Close, so the chooser stays open for another choice.
  if (scope == kScopeUcmSet && !UcmSetAvailable()) return;
  // The export has no all-maps choice, so that scope falls back to the current map; scope_ itself
  // keeps what was chosen.
  if (scope == kScopeAllMaps && purpose_ == kExport) scope = kScopeCurrentMap;
  Close();
  const bool graphics = purpose_ != kExport;
  if (scope == kScopeUcmSet) {
    ChooseUcmSetForOutput(graphics ? kUcmSetForGraphics : kUcmSetForExport,
                          [this, graphics](UcmSet* set) {
                            if (set == nullptr) return;
                            if (graphics) {
                              WriteGraphics(set->ListMaps());
                            } else if (gDisplayManager != nullptr) {
                              ExportUcmSet(set);
                            }
                          });
    return;
  }
  if (graphics) {
    Cltn<Map*>* maps = MapsOfScope(scope);
    // A null list from MapsOfScope is replaced by a copy of all maps, so on this path the writer
    // gets a real list.
    WriteGraphics(maps != nullptr ? maps : AllMaps());
  } else if (gDisplayManager != nullptr) {
    ExportMap(scope);
  }
}
