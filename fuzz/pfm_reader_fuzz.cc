// libFuzzer target of the performance data file reader: every input is read into a design that
// has an element of every kind the file names. Whatever the bytes, the reader may refuse them but
// must not crash, and what it read must write out as a file that reads back cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/performance_data.h"
#include "designfile/rich_design.h"
#include "paths/transformation_manager.h"
#include "support/captured_file.h"
#include "support/scripted_toolkit.h"

namespace {

// Given back before the process's global lists go, which some of the design's objects are on.
void DropDesign() {
  gDisplayManager->ClearDesign();
  delete gDisplayManager;
}

// The design every input is read into, built once: the rich test design with an arrival process
// of each kind.
void PrepareDesign() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  gDisplayManager = new DisplayManager(TransformationManager::Instance());
  std::atexit(DropDesign);
  gDisplayManager->ClearDesign();
  const RichDesign design = BuildRichDesign();
  const struct {
    Map* map;
    int load_id;
    int kind;
  } starts[] = {{design.root, 1, kArrivalExponential},
                {design.root, 21, kArrivalDeterministic},
                {design.root, 41, kArrivalUniform},
                {design.plug, 61, kArrivalErlang},
                {design.plug2, 71, kArrivalExpert}};
  for (const auto& s : starts) {
    static_cast<Start*>(rich_design::Element(s.map, s.load_id))->SetArrivalDistribution(s.kind);
  }
}

std::string Listing() {
  CapturedFile file;
  gDisplayManager->WritePerformanceData(file.get(), "fuzz");
  return file.Text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PrepareDesign();
  Script().Reset();
  gDisplayManager->ReadPerformanceData(std::string(reinterpret_cast<const char*>(data), size));
  // Whatever was read is written in a form the reader takes whole.
  Script().Reset();
  if (!gDisplayManager->ReadPerformanceData(Listing())) {
    std::fprintf(stderr,
                 "values read from the input were written as a file that reads back with "
                 "complaints\n");
    std::abort();
  }
  Script().Reset();
  return 0;
}
