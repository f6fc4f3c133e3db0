// The graphics files batch: File, Create EPS/MIF/CGM/SVG Graphics write one file per chosen map
// beside the design file, through the drawing back-ends.
//
// A map's file is named after the design file and the map: "plan.ucm" and the map "root" give
// "plan-root.eps" in the design's folder. A "/" of a map name becomes "_", so that no name leads
// out of the folder; should two maps still come to the same name, the later one in the design's
// map list gets "-2", "-3", ... after its name. The names depend on the design alone, not on
// which maps a batch writes, so that the links between SVG files hold from batch to batch.
#ifndef TARVIK_DESIGNFILE_GRAPHICS_FILES_H
#define TARVIK_DESIGNFILE_GRAPHICS_FILES_H

#include <string>
#include <unordered_map>

#include "collections/cltn.h"
#include "designfile/report.h"  // MapScope
#include "display/svg_presentation.h"

class Map;

enum GraphicsFormat : int {
  kGraphicsEps = 0,
  kGraphicsMif = 1,
  kGraphicsCgm = 2,
  kGraphicsSvg = 3
};

// "EPS", "MIF", "CGM", "SVG"; null for an unknown format.
const char* GraphicsFormatName(int format);

// The file of every map of the design for the format, beside the design file at `design_path`.
std::unordered_map<const Map*, std::string> GraphicsFileNames(const std::string& design_path,
                                                              int format);

// The format of the last graphics command, which the map-scope chooser's answer writes.
int ChosenGraphicsFormat();

// Draws the map whole into the open stream in the format, as the batch writes its file, and
// makes it the editor's current map; `path` is the file's name, for the EPS title, and `links`
// names the files an SVG file's stubs link to. The current back-end is put back. False, with the
// reason in `problem`, when the back-end could not make the whole document.
bool DrawGraphicsFile(FILE* file, const std::string& path, Map* map, int format,
                      const StubLinkTarget& links, std::string* problem);

// CreateGraphicsFiles(format), the menu command, is declared in seam/dialogs.h: an unsaved
// design is refused with an alert; otherwise the format is remembered and the map-scope chooser
// asked which maps to write.

// Writes the chosen format's file of every map of the scope, in list order; with kScopeMapList
// the maps of `maps`, which the batch takes over and deletes (for the other scopes it is
// ignored). A file that cannot be written is reported in an alert and ends the batch; the files
// written before it stay, and a file that was there before is replaced only by a complete new
// one. The editor's current map and back-end are put back: the screen is not redrawn. True when
// every file was written.
bool WriteGraphicsFiles(int scope, Cltn<Map*>* maps);

#endif
