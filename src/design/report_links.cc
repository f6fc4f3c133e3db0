/*
 * Keeps the set of maps in the report being written and makes PostScript links to their pages.
 * SetPrintedMaps fills the one shared set, which IsMapPrinted and PrintMapLink then consult. Until
 * it is first called, and after a reset, every map counts as printed.
 */
#include "design/report_links.h"

#include <unordered_set>

#include "design/editor_reset.h"
#include "design/map.h"
#include "output/report_text.h"

namespace {

// The maps of the report being written; `whole_design` while it holds every map.
struct PrintedMaps {
  bool whole_design = true;
  std::unordered_set<const Map*> maps;
};

PrintedMaps& Printed() {
  static PrintedMaps printed;
  return printed;
}

void ForgetPrintedMaps() { SetPrintedMaps(nullptr); }

// The step is registered during static initialization; the constant only gives the call a place to
// run.
[[maybe_unused]] const bool kPrintedMapsResetAdded =
    AddResetStep(ResetScope::kDesignAndEditor, ForgetPrintedMaps);

// The Print dialog's choices last for the run; only the settings' reset puts them back.
[[maybe_unused]] const bool kReportOptionsResetAdded =
    AddResetStep(ResetScope::kSettings, PutBackReportOptions);

}  // namespace

bool IsMapPrinted(const Map* map) {
  const PrintedMaps& printed = Printed();
  return printed.whole_design || printed.maps.count(map) != 0;
}

void PrintMapLink(FILE* file, const Map* map) {
  std::fprintf(file, "(%s) LK\n", EscapePostScript(map->GetName(), kPostScriptString).c_str());
  if (!IsMapPrinted(map)) return;
  std::fprintf(file, "[/Dest /%s /Rect [lx tm 3 sub cpp tm 10 add]\n",
               ReportMapDestination(map->GetName(), map->IsRootMap(), map->Id()).c_str());
  std::fputs("/Border [0 0 0] /Color [1 0 0] /InvisibleRect /I /Subtype /Link /ANN pdfmark\n",
             file);
}

void SetPrintedMaps(const Cltn<Map*>* maps) {
  PrintedMaps& printed = Printed();
  printed.whole_design = maps == nullptr;
  // Cleared for a whole-design report too, so that no pointers to maps of an earlier report stay
  // behind.
  printed.maps.clear();
  if (maps == nullptr) return;
  for (int i = 0; i < maps->Size(); ++i) printed.maps.insert(maps->GetAt(i));
}
