// The element tests script the engine's answers: the scripted MSC generator takes the engine's
// place for the whole test program.
#include "support/engine_double.h"

namespace {

[[maybe_unused]] const bool kScriptedEngineInstalled = (InstallEngineDouble(), true);

}  // namespace
