// Least definitions so the design links; the element itself is built with its own work.
#include "paths/plugin_binding.h"

PluginBinding::~PluginBinding() {
  while (!in_connections_.IsEmpty()) delete in_connections_.DetachLast();
  while (!out_connections_.IsEmpty()) delete out_connections_.DetachLast();
}
