// libFuzzer target of the design reader: every input is read as a design file, once to replace
// the open design and once imported into it. Whatever the bytes, the reader may refuse them but
// must neither crash nor leave the design half changed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/editor_reset.h"
#include "design/map.h"
#include "designfile/design_reader.h"
#include "designfile/design_writer.h"
#include "paths/transformation_manager.h"
#include "support/scripted_toolkit.h"

namespace {

// The stream LoadDesign reads (and closes); fmemopen cannot open an empty buffer everywhere.
FILE* StreamOf(const std::uint8_t* data, std::size_t size) {
  FILE* file = std::tmpfile();
  if (file == nullptr) return nullptr;
  if (size > 0 && std::fwrite(data, 1, size, file) != size) {
    std::fclose(file);
    return nullptr;
  }
  std::rewind(file);
  return file;
}

void FreshDesign() {
  if (gDisplayManager == nullptr)
    gDisplayManager = new DisplayManager(TransformationManager::Instance());
  ResetDesignAndEditor(true);
  Script().Reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const bool import_mode : {false, true}) {
    FreshDesign();
    // An import may ask once how to treat clashing names.
    Script().QueueAskQuestion(import_mode ? 1 : 0);
    FILE* file = StreamOf(data, size);
    if (file == nullptr) return 0;
    if (LoadDesign(file, import_mode, nullptr) != 0 || import_mode) continue;
    // What was read must save, and the saved file must read again.
    FILE* saved = std::tmpfile();
    if (saved == nullptr) continue;
    const int copy = dup(fileno(saved));
    SaveDesign(saved, nullptr, nullptr);
    FILE* again = copy >= 0 ? fdopen(copy, "rb") : nullptr;
    if (again == nullptr) continue;
    std::rewind(again);
    std::string why;
    if (LoadDesign(again, false, &why) != 0) {
      std::fprintf(stderr,
                   "a design read from the input was saved as a file the reader refuses: %s\n",
                   why.c_str());
      std::abort();
    }
  }
  FreshDesign();
  return 0;
}
