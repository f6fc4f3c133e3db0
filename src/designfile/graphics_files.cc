/*
 * Turns maps of the open design into one drawing file each, in one of four formats.
 * CreateGraphicsFiles stores the format in gGraphicsFormat and opens the map chooser;
 * WriteGraphicsFiles later reads that format back, lists the maps of the scope and names the
 * files. For each map it then runs DrawGraphicsFile inside WriteFileSafely. Drawing goes through
 * two editor globals, the current map and gPresentation, so both are changed for the batch and put
 * back at its end.
 */
#include "designfile/graphics_files.h"

#include <memory>
#include <unordered_set>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/editor_reset.h"
#include "design/map.h"
#include "designfile/design_file_names.h"
#include "designfile/whole_map.h"
#include "display/cgm_presentation.h"
#include "display/mif_presentation.h"
#include "display/ps_presentation.h"
#include "display/svg_presentation.h"
#include "output/replacing_file.h"
#include "paths/stub.h"
#include "seam/dialogs.h"
#include "seam/toolkit.h"

namespace {

struct FormatInfo {
  const char* name;
  const char* extension;
};
// Indexed by the GraphicsFormat values, so the rows must stay in the order of that enum:
// kGraphicsCgm is 2 and finds "CGM". kFormatCount is the bound of the range checks and must grow
// with the table.
constexpr FormatInfo kFormats[] = {{"EPS", "eps"}, {"MIF", "mif"}, {"CGM", "cgm"}, {"SVG", "svg"}};
constexpr int kFormatCount = 4;

// EPS and MIF pages are 6.5 inches wide; SVG takes 6.5 and 5.42 units per map unit, the ratio of
// the screen.
constexpr float kPageWidth = 6.5f;
constexpr float kScaleAcross = 6.5f;
constexpr float kScaleDown = 5.42f;

int gGraphicsFormat = kGraphicsEps;

void ForgetGraphicsFormat() { gGraphicsFormat = kGraphicsEps; }

// The initialiser is what matters: it registers the reset step while the program's statics are set
// up. Nothing reads the variable itself.
[[maybe_unused]] const bool kResetAdded =
    AddResetStep(ResetScope::kDesignAndEditor, ForgetGraphicsFormat);

std::string FailureTitle(const char* format_name) {
  return std::string(" Error: Creation of ") + format_name + " Files Failed  ";
}

// Copies the map pointers into a vector, so the result stays valid after the scope's own list is
// deleted on return. A scope for which the global MapsOfScope gives null means all maps of the
// design, which needs gDisplayManager to be set.
std::vector<Map*> MapsOfScope(int scope, Cltn<Map*>* maps) {
  std::vector<Map*> list;
  const std::unique_ptr<Cltn<Map*>> of_scope(scope == kScopeMapList ? nullptr
                                                                    : ::MapsOfScope(scope));
  Cltn<Map*>* chosen = scope == kScopeMapList ? maps
                       : of_scope != nullptr  ? of_scope.get()
                                              : gDisplayManager->GetMaps();
  if (chosen == nullptr) return list;
  for (int i = 0; i < chosen->Size(); ++i) list.push_back(chosen->GetAt(i));
  return list;
}

// The page is sized from the map's bounding box, so the map must have its final layout before this
// call. Any format other than the first three gets the SVG back-end, the only one that takes the
// links.
std::unique_ptr<FilePresentation> MakeBackEnd(int format, FILE* file, const std::string& path,
                                              Map* map, const StubLinkTarget& links) {
  float top = 0, bottom = 0, left = 0, right = 0;
  map->BoundingBox(&top, &bottom, &left, &right);
  map->RecalculateEndPaths();
  switch (format) {
    case kGraphicsEps:
      return std::make_unique<PSPresentation>(file, path.c_str(), kPageWidth, left, right, top,
                                              bottom, true, nullptr, nullptr, nullptr);
    case kGraphicsMif:
      return std::make_unique<MIFPresentation>(file, kPageWidth, left, right, top, bottom);
    case kGraphicsCgm:
      return std::make_unique<CGMPresentation>(file, path.c_str(), left, right, top, bottom);
    default:
      return std::make_unique<SVGPresentation>(file, path.c_str(), kScaleAcross, kScaleDown, left,
                                               right, top, bottom, links);
  }
}

}  // namespace

const char* GraphicsFormatName(int format) {
  // The valid range is 0 to 3; callers use the null result to recognise an unknown format.
  return format >= 0 && format < kFormatCount ? kFormats[format].name : nullptr;
}

int ChosenGraphicsFormat() { return gGraphicsFormat; }

std::unordered_map<const Map*, std::string> GraphicsFileNames(const std::string& design_path,
                                                              int format) {
  std::unordered_map<const Map*, std::string> names;
  if (gDisplayManager == nullptr || format < 0 || format >= kFormatCount) return names;
  const std::string extension = std::string(".") + kFormats[format].extension;
  std::unordered_set<std::string> taken;
  Cltn<Map*>* maps = gDisplayManager->GetMaps();
  for (int i = 0; i < maps->Size(); ++i) {
    const std::string part = "-" + SlashFreeName(maps->GetAt(i)->GetName());
    std::string name = SiblingFileName(design_path, part + extension);
    // Counts up until the name is free. For "plan.ucm", the maps "a/b" and "a_b" both give
    // "plan-a_b.eps", so the second becomes "plan-a_b-2.eps". Names already numbered are in the
    // set too, so a third map called "a_b-2" becomes "plan-a_b-2-2.eps".
    for (int n = 2; taken.count(name) != 0; ++n) {
      name = SiblingFileName(design_path, part + "-" + std::to_string(n) + extension);
    }
    taken.insert(name);
    names[maps->GetAt(i)] = name;
  }
  return names;
}

bool DrawGraphicsFile(FILE* file, const std::string& path, Map* map, int format,
                      const StubLinkTarget& links, std::string* problem) {
  Presentation* remembered = gPresentation;
  // DrawWholeMap takes no arguments, so the map and the back-end reach it through the globals. The
  // current map is left changed; the caller puts it back.
  gDisplayManager->SetCurrentMap(map);
  const std::unique_ptr<FilePresentation> back_end = MakeBackEnd(format, file, path, map, links);
  gPresentation = back_end.get();
  DrawWholeMap();
  const bool complete = back_end->Finish();
  if (!complete && problem != nullptr) *problem = back_end->Problem();
  // Must happen before the return, which destroys the back-end that gPresentation still points to.
  gPresentation = remembered;
  return complete;
}

void CreateGraphicsFiles(int format) {
  const char* name = GraphicsFormatName(format);
  if (name == nullptr) return;
  // The file names are built from the design's path, so without one there is no folder or stem to
  // use.
  if (gDesignFilePath.empty()) {
    ShowAlert(
        FailureTitle(name), "The design has not yet been saved.",
        std::string("Please save the design before creating the ") + name + " graphics files.");
    return;
  }
  // Stored before the chooser is asked, because WriteGraphicsFiles gets only the scope and the
  // maps and reads the format from here.
  gGraphicsFormat = format;
  ChooseOutputMaps(kOutputMapsForGraphics, name);
}

bool WriteGraphicsFiles(int scope, Cltn<Map*>* maps) {
  // Takes ownership before the first return, so that a map list is deleted on every way out. For
  // other scopes the pointer is neither used nor deleted.
  const std::unique_ptr<Cltn<Map*>> owned(scope == kScopeMapList ? maps : nullptr);
  if (gDisplayManager == nullptr) return false;
  const int format = gGraphicsFormat;
  const char* format_name = GraphicsFormatName(format);
  Map* remembered_map = gDisplayManager->CurrentMap();
  Presentation* remembered_presentation = gPresentation;
  const std::vector<Map*> list = MapsOfScope(scope, maps);
  const std::unordered_map<const Map*, std::string> names =
      GraphicsFileNames(gDesignFilePath, format);

  // A stub links to the file of its first plug-in map that this batch writes.
  const std::unordered_set<const Map*> written(list.begin(), list.end());
  // The set of written maps is complete before the first file is drawn, so a stub can also link to
  // a map that comes later in the list. An empty result means no link target. The lambda refers to
  // local variables and must not outlive this call.
  const StubLinkTarget links = [&](Stub* stub) -> std::string {
    if (stub == nullptr) return "";
    Cltn<Map*>* plugins = stub->Plugins();
    for (int i = 0; i < plugins->Size(); ++i) {
      if (written.count(plugins->GetAt(i)) != 0) return BaseNameOf(names.at(plugins->GetAt(i)));
    }
    return "";
  };

  bool all_written = true;
  for (Map* map : list) {
    // Throws when the map has no name, so every listed map must be in the display manager's own
    // list.
    const std::string& path = names.at(map);
    bool opened = false;
    std::string problem;
    std::string error;
    int cause = 0;
    const bool done = WriteFileSafely(
        path,
        [&](FILE* file) {
          // Tells the two kinds of failure apart: once the drawing callback has run, the file had
          // been opened, and the back-end's own reason, if it gave one, is shown before the
          // general error.
          opened = true;
          return DrawGraphicsFile(file, path, map, format, links, &problem);
        },
        false, &error, &cause);
    if (done) continue;
    all_written = false;
    if (opened) {
      ShowAlert(FailureTitle(format_name), "The graphics file " + path + " could not be written.",
                problem.empty() ? error : problem);
    } else if (const std::string why = SaveFailureCause(cause); !why.empty()) {
      ShowAlert(FailureTitle(format_name), "The graphics files " + why, error);
    } else {
      ShowAlert(FailureTitle(format_name), "The graphics files could not be opened.",
                "Check the permissions of the current directory", error);
    }
    // The first failure ends the batch, so one cause does not raise an alert for each remaining
    // map.
    break;
  }
  // Reached after a failure as well as after the last map.
  gDisplayManager->SetCurrentMap(remembered_map);
  gPresentation = remembered_presentation;
  return all_written;
}
