// Copying a map: its own "model" element goes through a private temporary file and comes back
// through the design reader's map reader as a new plug-in map. A stub installs such a copy as an
// image of an existing plug-in.
#include "designfile/map_duplicate.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "design/component.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "design/responsibility.h"
#include "design/responsibility_manager.h"
#include "designfile/design_reader.h"
#include "paths/responsibility_reference.h"
#include "paths/stub.h"

namespace {

// A new file only this user can read, already unlinked: nothing is left behind whatever happens.
FILE* OpenPrivateTemporaryFile() {
  const char* directory = std::getenv("TMPDIR");
  std::string pattern =
      std::string(directory != nullptr && *directory != '\0' ? directory : "/tmp") +
      "/tarvik-map-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemp creates the file exclusively, with mode 0600.
  const int descriptor = mkstemp(name.data());
  if (descriptor < 0) return nullptr;
  unlink(name.data());
  FILE* file = fdopen(descriptor, "w+");
  if (file == nullptr) close(descriptor);
  return file;
}

}  // namespace

Map* DuplicateMap(Map* map, const char* new_name) {
  FILE* file = OpenPrivateTemporaryFile();
  if (file == nullptr) return nullptr;
  map->SaveXML(file);
  if (std::fflush(file) != 0 || std::ferror(file) != 0) {
    std::fclose(file);
    return nullptr;
  }
  std::rewind(file);

  // The copy names the same responsibilities and component definitions by their current ids;
  // the reader resolves ids through the remap lists before the load ids, so every id maps to
  // itself for the time of the read.
  ResponsibilityManager* responsibilities = ResponsibilityManager::Instance();
  Cltn<ResponsibilityReference*>* references = map->ResponsibilityReferences();
  for (references->Reset(); !references->IsDone(); references->Advance()) {
    Responsibility* responsibility = references->CurrentItem()->GetResponsibility();
    if (responsibility != nullptr)
      responsibilities->AddIdRemap(responsibility->Id(), responsibility->Id());
  }
  Cltn<ComponentReference*>* boxes = map->ComponentReferences();
  for (boxes->Reset(); !boxes->IsDone(); boxes->Advance()) {
    Component* component = boxes->CurrentItem()->ReferencedComponent();
    if (component != nullptr && gComponentManager != nullptr)
      gComponentManager->AddIdRemap(component->Id(), component->Id());
  }

  Map* copy = LoadMapFromFile(file, new_name);

  responsibilities->ClearIdRemap();
  if (gComponentManager != nullptr) gComponentManager->ClearIdRemap();
  if (copy != nullptr && new_name != nullptr) copy->SetName(new_name);
  return copy;
}

void InstallPluginImage(Stub* stub, Map* map) {
  if (stub == nullptr || map == nullptr || gDisplayManager == nullptr) return;
  const std::string name = gDisplayManager->RequestUniqueMapName("Enter New Plugin Name", "");
  if (name.empty()) return;
  Map* current = gDisplayManager->CurrentMap();
  Map* copy = DuplicateMap(map, name.c_str());
  if (copy != nullptr) stub->InstallPlugin(copy);
  gDisplayManager->SetCurrentMap(current);
}
