// A processor of the LQN model: made from a processor device of the design, or the one infinite
// processor that carries every task without a processor of its own.
#ifndef TARVIK_LQN_LQN_DEVICE_H
#define TARVIK_LQN_LQN_DEVICE_H

#include <string>

class LqnDevice {
 public:
  LqnDevice(std::string name, int id, double speed_factor, bool infinite = false);

  LqnDevice(const LqnDevice&) = delete;
  LqnDevice& operator=(const LqnDevice&) = delete;

  const std::string& Name() const { return name_; }
  int Id() const { return id_; }
  double SpeedFactor() const { return speed_factor_; }
  bool IsInfinite() const { return infinite_; }

 private:
  std::string name_;
  int id_;
  double speed_factor_;
  bool infinite_;
};

#endif
