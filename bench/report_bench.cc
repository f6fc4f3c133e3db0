// Writing time of the graphics files and the report for generated maps of about 100, 1,000 and
// 10,000 element figures (bench/generated_map.h).
//
// Each writer draws the whole map into a temporary stream, as the graphics batch does for one
// map's file; creating, syncing and renaming the file costs the same for every map and is left
// out. Printed: the time per figure of each writer for each size, and the ratio of the time per
// figure at 10,000 figures to that at 100 (goal: at most 1.5, writing linear in the figures).
// Build: cmake -DCMAKE_BUILD_TYPE=Release, target report_bench.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "designfile/graphics_files.h"
#include "designfile/report.h"
#include "display/presentation.h"
#include "paths/transformation_manager.h"

// ---- The program's main window and dialogs are not part of a benchmark: quiet stand-ins.
#include "bench_quiet_seam.h"
#include "generated_map.h"

namespace {

using Clock = std::chrono::steady_clock;

// One writer of the whole current map into an open stream; false when it failed.
struct Writer {
  const char* name;
  std::function<bool(FILE* file, Map* map)> write;
};

std::vector<Writer> Writers() {
  std::vector<Writer> writers;
  const StubLinkTarget no_links;
  for (int format : {kGraphicsEps, kGraphicsMif, kGraphicsCgm, kGraphicsSvg}) {
    writers.push_back({GraphicsFormatName(format), [format, no_links](FILE* file, Map* map) {
                         return DrawGraphicsFile(file, "bench.graphics", map, format, no_links,
                                                 nullptr);
                       }});
  }
  // The report of the one map: its page drawn through the PostScript back-end and its sections.
  writers.push_back({"report", [](FILE* file, Map* map) {
                       Cltn<Map*> maps;
                       maps.Add(map);
                       return WriteReportStream(file, &maps, "");
                     }});
  return writers;
}

constexpr int kRounds = 3;

// Seconds per write, the best of a few rounds so that other work on the machine counts less; the
// first write (which lays the splines out) is not counted.
double TimeWrite(const Writer& writer, Map* map, int repeats) {
  FILE* file = std::tmpfile();
  if (file == nullptr || !writer.write(file, map)) {
    if (file != nullptr) std::fclose(file);
    return -1;
  }
  double best = -1;
  for (int round = 0; round < kRounds; ++round) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < repeats; ++i) {
      std::rewind(file);
      if (!writer.write(file, map)) {
        std::fclose(file);
        return -1;
      }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count() / repeats;
    if (best < 0 || seconds < best) best = seconds;
  }
  std::fclose(file);
  return best;
}

}  // namespace

int main() {
  DisplayManager* editor = new DisplayManager(TransformationManager::Instance());
  gDisplayManager = editor;
  const int sizes[] = {100, 1000, 10000};
  std::vector<Map*> maps;
  for (int size : sizes) maps.push_back(MakeMap(*editor, size, "map" + std::to_string(size)));

  std::printf("%8s %10s %14s %16s\n", "writer", "figures", "write (ms)", "per figure (us)");
  int exit_status = 0;
  for (const Writer& writer : Writers()) {
    double per_figure[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      const int figures = maps[i]->Figures()->Size();
      const int repeats = sizes[i] >= 10000 ? 4 : (sizes[i] >= 1000 ? 40 : 400);
      const double seconds = TimeWrite(writer, maps[i], repeats);
      if (seconds < 0) {
        std::fprintf(stderr, "report_bench: %s could not write map%d\n", writer.name, sizes[i]);
        exit_status = 1;
        continue;
      }
      per_figure[i] = seconds / figures;
      std::printf("%8s %10d %14.3f %16.3f\n", writer.name, figures, seconds * 1e3,
                  per_figure[i] * 1e6);
    }
    if (per_figure[0] > 0) {
      std::printf("%8s per-figure time at 10,000 / at 100: %.2f (goal: at most 1.5)\n\n",
                  writer.name, per_figure[2] / per_figure[0]);
    }
  }
  delete editor;
  gDisplayManager = nullptr;
  return exit_status;
}
