// Opening a design file by name.
#include "designfile/open_design_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "designfile/design_commands.h"
#include "designfile/design_file_names.h"
#include "designfile/design_reader.h"
#include "output/replacing_file.h"
#include "seam/main_window.h"
#include "seam/toolkit.h"

namespace {

const char kXmlDeclaration[] = "<?xml version";

std::string CurrentDirectory() {
  // getcwd with a null buffer allocates one as long as the path needs.
  char* directory = getcwd(nullptr, 0);
  // With "." a relative name still resolves against the current directory.
  if (directory == nullptr) return ".";
  std::string result = directory;
  std::free(directory);
  return result;
}

// The first line must open with the XML declaration; anything else is not a design file and
// never reaches the reader.
bool StartsWithXmlDeclaration(FILE* file) {
  // The text without its closing zero, 13 bytes. A shorter file fails the length test, and so does
  // one with a blank or a byte order mark before the declaration.
  const std::size_t length = sizeof kXmlDeclaration - 1;
  char start[sizeof kXmlDeclaration] = {};
  const std::size_t got = std::fread(start, 1, length, file);
  // Puts the stream back to the start, so the reader gets the declaration as well.
  std::rewind(file);
  return got == length && std::memcmp(start, kXmlDeclaration, length) == 0;
}

}  // namespace

void AlertDesignFileNotUnderstood(const std::string& name) {
  ShowAlert("Error: File Format Not Understood",
            "The format of the following file was not understood:", name);
}

bool LoadDesignFile(const std::string& name) {
  if (name.empty()) return false;
  // Made absolute because the path is kept as gDesignFilePath: "plan.ucm" opened in "/work" is
  // stored as "/work/plan.ucm" and stays right if the current directory changes.
  const std::string full_path = name[0] == '/' ? name : CurrentDirectory() + "/" + name;
  const std::string file_name = BaseNameOf(full_path);

  FILE* file = std::fopen(full_path.c_str(), "r");
  if (file == nullptr) {
    ShowAlert("Error: File Load Failed", "The file " + full_path + " ", "could not be found.");
    return false;
  }
  if (!StartsWithXmlDeclaration(file)) {
    std::fclose(file);
    AlertDesignFileNotUnderstood(name);
    return false;
  }
  int refused = 0;
  {
    // The inner block ends the long-work display before an alert can appear.
    LongWorkScope opening("Opening " + file_name);
    refused = LoadDesign(file, false);
  }
  if (refused != 0) {
    AlertDesignFileNotUnderstood(name);
    return false;
  }

  // Set only after the reader has accepted the file, so each earlier return leaves the old name,
  // path and modified flag in place. The title and the lists are refreshed after these values are
  // set.
  gDesignFileName = file_name;
  gDesignFilePath = full_path;
  SetDesignModified(false);
  UpdateWindowTitle();
  if (gDisplayManager != nullptr) gDisplayManager->ShowMapDescription();
  UpdateResponsibilityList();
  return true;
}
