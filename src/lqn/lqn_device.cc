/*
 * Builds a processor whose values stay fixed afterwards, and traces it.
 */
#include "lqn/lqn_device.h"

#include <utility>

#include "lqn/lqn_trace.h"

LqnDevice::LqnDevice(std::string name, int id, double speed_factor, bool infinite)
    : name_(std::move(name)), id_(id), speed_factor_(speed_factor), infinite_(infinite) {
  // Prints the member, as the parameter `name` has been moved from.
  LqnTrace("LqnDevice '%s' (id %d) with speed factor %lf created.\n", name_.c_str(), id_,
           speed_factor_);
}
