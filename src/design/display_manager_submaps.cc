// Entering a plug-in map from the stub that binds it.
#include "design/display_manager.h"
#include "paths/stub.h"

int DisplayManager::ViewSubmap(Stub* stub, bool execute) {
  if (stub == nullptr) return 0;
  if (!execute) return HasVisiblePlugin(stub) ? 1 : 0;
  stub->EnterPluginMap(nullptr);
  return 0;
}
