// Entering a plug-in map from the stub that binds it.
#include "design/display_manager.h"
#include "paths/stub.h"

Applicability DisplayManager::ViewSubmap(Stub* stub, bool execute) {
  if (stub == nullptr) return Applicability::kNo;
  if (!execute) return YesIf(HasVisiblePlugin(stub));
  stub->EnterPluginMap(nullptr);
  return Applicability::kNo;
}
