/*
 * Carries the workload settings of a start point into form inputs and writes them back on OK. Open
 * copies the values out of the start, and the two Choose methods then change only the dialog's own
 * state. The label table decides which number inputs a distribution shows and also which ones OK
 * reads. OK stores into the start only after each needed number has been read. One shared dialog
 * keeps the start between uses, so a reset step replaces its state with a fresh one.
 */
#include "controllers/workload_dialog.h"

#include <cstdio>

#include "controllers/number_input.h"
#include "design/editor_reset.h"
#include "paths/start.h"
#include "seam/main_window.h"

namespace {

// A parameter as the input shows it: "%f", or nothing for exactly 0.
std::string ParameterText(float value) {
  // A stored 2.5 shows as "2.500000". The largest float has 39 digits before the point, so with
  // sign, point, six decimals and the end mark it needs 48 of the 64 characters.
  if (value == 0.0f) return "";
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return text;
}

WorkloadInput Shown(const std::string& label, const std::string& text) {
  return WorkloadInput{true, label, text};
}

// The labels of the parameter inputs per distribution; null: the input is hidden.
struct ParameterLabels {
  const char* first;
  const char* second;
};

// ShowParameters and Ok both ask here, so a number is read exactly when its input is shown.
ParameterLabels LabelsOf(int distribution) {
  switch (distribution) {
    case kArrivalExponential:
      return {"Mean", nullptr};
    case kArrivalDeterministic:
      return {"Value", nullptr};
    case kArrivalUniform:
      return {"Low", "High"};
    case kArrivalErlang:
      return {"Mean", "Kernel"};
    default:
      return {nullptr, nullptr};
  }
}

// Depends on the numeric order of the constants: a distribution must lie between these two, ends
// included.
bool IsDistribution(int kind) { return kind >= kArrivalExponential && kind <= kArrivalExpert; }

}  // namespace

WorkloadDialog& TheWorkloadDialog() {
  static WorkloadDialog dialog;
  return dialog;
}

namespace {

// The dialogs hold parts of the design between their uses: those go with the design.
void ForgetDialogState() { TheWorkloadDialog() = WorkloadDialog(); }

// Initialising this constant registers the step; nothing reads its value, hence the attribute.
[[maybe_unused]] const bool kResetAdded =
    AddResetStep(ResetScope::kDesignAndEditor, ForgetDialogState);

}  // namespace

void WorkloadDialog::Open(Start* start) {
  if (start == nullptr) return;
  start_ = start;
  // Any stored type other than closed is taken as open, and OK then stores it as such.
  stream_type_ = start->StreamType() == kClosed ? kClosed : kOpenStream;
  population_ = WorkloadInput();
  if (stream_type_ == kClosed)
    population_ = Shown("Population Size", std::to_string(start->PopulationSize()));
  const int distribution = start->ArrivalDistribution();
  const char* expert = start->ExpertDistribution();
  // A stored value outside the distributions becomes kArrivalNone, which shows no parameter
  // inputs.
  ShowParameters(IsDistribution(distribution) ? distribution : kArrivalNone,
                 start->ArrivalParameter(1), start->ArrivalParameter(2),
                 expert != nullptr ? expert : "");
  MarkOpen();
}

std::string WorkloadDialog::Heading() const {
  return stream_type_ == kClosed ? "External Delay Distribution" : "Interarrival Time Distribution";
}

// An input without a label is replaced by a default one, which hides it and drops its old text.
// Going from uniform to exponential relabels the first input "Mean" and hides the second.
void WorkloadDialog::ShowParameters(int distribution, float parameter1, float parameter2,
                                    const std::string& expert) {
  distribution_ = distribution;
  const ParameterLabels labels = LabelsOf(distribution);
  parameter1_ =
      labels.first != nullptr ? Shown(labels.first, ParameterText(parameter1)) : WorkloadInput();
  parameter2_ =
      labels.second != nullptr ? Shown(labels.second, ParameterText(parameter2)) : WorkloadInput();
  expert_ = distribution == kArrivalExpert ? Shown(" Arrival Process Characteristics", expert)
                                           : WorkloadInput();
}

// Choosing the type already on changes nothing, so the population text is not blanked by a
// repeated click.
void WorkloadDialog::ChooseWorkload(int item) {
  if (item == 1 && stream_type_ == kClosed) {
    stream_type_ = kOpenStream;
    population_ = WorkloadInput();
  } else if (item == 2 && stream_type_ == kOpenStream) {
    stream_type_ = kClosed;
    population_ = Shown("Population Size", "");
  }
}

void WorkloadDialog::ChooseDistribution(int distribution) {
  // A new distribution starts from empty inputs, not from the values stored for another one.
  if (!IsDistribution(distribution) || distribution == distribution_) return;
  // The zeros come out as blank inputs through ParameterText.
  ShowParameters(distribution, 0.0f, 0.0f, "");
}

void WorkloadDialog::Ok(const WorkloadTyped& typed) {
  if (!IsOpen() || start_ == nullptr) return;
  // Everything is read before anything is stored.
  std::optional<int> population = 0;
  if (stream_type_ == kClosed) {
    // An empty optional means the read failed; the dialog then stays open and the start is
    // untouched.
    population = ReadWholeField(typed.population, "Population Size", NumberSign::kNotNegative);
    if (!population) return;
  }
  const ParameterLabels labels = LabelsOf(distribution_);
  std::optional<float> parameter1 = 0.0f;
  std::optional<float> parameter2 = 0.0f;
  if (labels.first != nullptr) {
    parameter1 = ReadFloatField(typed.parameter1, labels.first, NumberSign::kNotNegative);
    if (!parameter1) return;
  }
  if (labels.second != nullptr) {
    parameter2 = ReadFloatField(typed.parameter2, labels.second, NumberSign::kNotNegative);
    if (!parameter2) return;
  }
  Close();
  start_->SetStreamType(stream_type_);
  start_->SetArrivalDistribution(distribution_);
  // Values whose inputs are hidden keep what the start had. Changing uniform 1 to 5 into
  // exponential with mean 2 stores 2 as parameter 1 and leaves 5 as parameter 2.
  if (stream_type_ == kClosed) start_->SetPopulationSize(*population);
  if (labels.first != nullptr) start_->SetArrivalParameter(*parameter1, 1);
  if (labels.second != nullptr) start_->SetArrivalParameter(*parameter2, 2);
  if (distribution_ == kArrivalExpert) start_->SetExpertDistribution(typed.expert.c_str());
  MarkDesignModified();
}
