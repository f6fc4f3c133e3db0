// The open design's file name and path, and the names of the files kept beside it.
#include "designfile/design_file_names.h"

#include <cstdlib>

#include "design/display_manager.h"
#include "design/editor_globals.h"

std::string gDesignFileName;
std::string gDesignFilePath;

namespace {

const char kDesignExtension[] = ".ucm";
constexpr std::size_t kDesignExtensionLength = sizeof kDesignExtension - 1;

bool EndsWithDesignExtension(const std::string& path) {
  return path.size() >= kDesignExtensionLength &&
         path.compare(path.size() - kDesignExtensionLength, kDesignExtensionLength,
                      kDesignExtension) == 0;
}

}  // namespace

std::string SiblingFileName(const std::string& design_path, const std::string& ending) {
  // Only a real ".ucm" ending is dropped: cutting four characters off any name would let the
  // sibling of "plan" be "ucm" of "p" and the like, and could land on an unrelated file.
  if (EndsWithDesignExtension(design_path)) {
    std::string sibling =
        design_path.substr(0, design_path.size() - kDesignExtensionLength) + ending;
    // The sibling must never be the design file itself (an ending of ".ucm"): then append.
    if (sibling != design_path) return sibling;
  }
  return design_path + ending;
}

std::string DesignFilePath(const std::string& chosen) {
  const std::size_t slash = chosen.rfind('/');
  if (chosen.empty() || slash + 1 == chosen.size()) return "";
  return EndsWithDesignExtension(chosen) ? chosen : chosen + kDesignExtension;
}

std::string OutputDesignName() { return OutputDesignName(gDesignFileName); }

std::string OutputDesignName(const std::string& file_name) {
  if (gDisplayManager != nullptr && gDisplayManager->DesignName()[0] != '\0')
    return gDisplayManager->DesignName();
  if (file_name.size() < 4) return file_name;
  return file_name.substr(0, file_name.size() - 4);
}

std::string InstalledFilePath(const std::string& name) {
  const char* home = std::getenv("TARVIK_HOME");
  const std::string directory = home != nullptr && *home != '\0' ? home : TARVIK_DEFAULT_HOME;
  return directory + "/" + name;
}
