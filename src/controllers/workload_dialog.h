// " Start Point Workload ": the arrival characteristics of one start point — an open stream or a
// closed population (and its size), and the distribution of the time between arrivals (or of the
// external delay) with its parameters.
#ifndef TARVIK_CONTROLLERS_WORKLOAD_DIALOG_H
#define TARVIK_CONTROLLERS_WORKLOAD_DIALOG_H

#include <string>

#include "controllers/dialog_controller.h"

class Start;

// One input of the form: shown or hidden, its label and its text.
struct WorkloadInput {
  bool shown = false;
  std::string label;
  std::string text;
};

// What the form's inputs hold when OK is pressed.
struct WorkloadTyped {
  std::string population;
  std::string parameter1;
  std::string parameter2;
  std::string expert;
};

class WorkloadDialog : public DialogController {
 public:
  static constexpr int kOpenStream = 0;
  static constexpr int kClosed = 1;

  void Open(Start* start);

  // The "Workload Type" choice's item: 1 open stream, 2 closed.
  int WorkloadItem() const { return stream_type_ == kClosed ? 2 : 1; }
  // "Interarrival Time Distribution" or "External Delay Distribution".
  std::string Heading() const;
  // The population input, shown for a closed population only.
  const WorkloadInput& Population() const { return population_; }
  const WorkloadInput& Parameter1() const { return parameter1_; }
  const WorkloadInput& Parameter2() const { return parameter2_; }
  const WorkloadInput& Expert() const { return expert_; }
  // The distribution whose button is on (kArrival..., none: kArrivalNone).
  int Distribution() const { return distribution_; }

  void ChooseWorkload(int item);
  // A distribution button was pressed (kArrivalExponential to kArrivalExpert).
  void ChooseDistribution(int distribution);
  // OK: numbers that do not read leave the dialog open with nothing stored.
  void Ok(const WorkloadTyped& typed);
  void Cancel() { Close(); }

 private:
  void ShowParameters(int distribution, float parameter1, float parameter2,
                      const std::string& expert);

  Start* start_ = nullptr;
  int stream_type_ = kOpenStream;
  int distribution_ = 0;
  WorkloadInput population_;
  WorkloadInput parameter1_;
  WorkloadInput parameter2_;
  WorkloadInput expert_;
};

WorkloadDialog& TheWorkloadDialog();

#endif
