/*
 * Turns a stub's bindings into numbered text lines, and a chosen line back into a call on the
 * stub. Refresh rebuilds the shown lines together with parallel lists of the path positions and
 * nodes behind them, and BindInputOutput and UnbindPath look a line up in those lists. Each change
 * to the bindings is therefore followed by another Refresh. Open must come first; Accept and
 * Cancel both let go of the stub before they act on it, which also empties the lists.
 */
#include "controllers/stub_dialog.h"

#include "controllers/device_dialogs.h"
#include "design/component.h"
#include "display/hyperedge_figure.h"
#include "paths/plugin_binding.h"
#include "paths/stub.h"
#include "seam/main_window.h"

namespace {

// One continuity path of a stub by the positions (from 0) of its input and output.
struct ContinuityPath {
  int index;  // in the stub's list
  int input;
  int output;
};

std::vector<ContinuityPath> ContinuityPathsOf(Stub* stub) {
  std::vector<ContinuityPath> paths;
  Cltn<PathBinding*>* pairs = stub->EnforceBindings();
  for (int i = 0; i < pairs->Size(); ++i) {
    PathBinding* pair = pairs->GetAt(i);
    const int input = stub->SourceNodes()->IndexOf(pair->input_node);
    const int output = stub->TargetNodes()->IndexOf(pair->output_node);
    // The stub drops a pair whose node leaves it; one that slipped through is not listed.
    if (input >= 0 && output >= 0) paths.push_back({i, input, output});
  }
  return paths;
}

// Positions count from 0 and labels from 1, so input 0 with output 2 gives "IN1 <-> OUT3".
std::string LineOf(const ContinuityPath& path) {
  return "IN" + std::to_string(path.input + 1) + " <-> OUT" + std::to_string(path.output + 1);
}

}  // namespace

std::vector<std::string> ContinuityPathLines(Stub* stub) {
  std::vector<std::string> lines;
  if (stub == nullptr) return lines;
  for (const ContinuityPath& path : ContinuityPathsOf(stub)) lines.push_back(LineOf(path));
  return lines;
}

void StubDialog::Open(Stub* stub, bool create) {
  stub_ = stub;
  create_ = create;
  Refresh();
}

// A null selection policy is shown as empty text, and Accept then hands that empty text back to
// the stub.
StubFields StubDialog::Fields() const {
  StubFields fields;
  if (stub_ == nullptr) return fields;
  fields.name = stub_->GetName();
  fields.dynamic = stub_->StubType() != kStaticStub;
  fields.shared = stub_->IsShared();
  const char* policy = stub_->SelectionPolicy();
  fields.selection_policy = policy != nullptr ? policy : "";
  return fields;
}

bool StubDialog::TypeChoiceEnabled() const {
  return stub_ != nullptr && !stub_->HasMultiplePlugins();
}

// The order matters: the paths mark which ends are bound, the inputs then show whether one is
// still free, and the outputs depend on that. With two inputs, two outputs and IN1 <-> OUT1, the
// lists offer IN2 and both outputs; after IN2 <-> OUT1 they offer no input and just OUT2.
void StubDialog::Refresh() {
  continuity_lines_.clear();
  input_lines_.clear();
  output_lines_.clear();
  listed_paths_.clear();
  listed_inputs_.clear();
  listed_outputs_.clear();
  if (stub_ == nullptr) return;

  Cltn<Node*>* inputs = stub_->SourceNodes();
  Cltn<Node*>* outputs = stub_->TargetNodes();
  std::vector<bool> input_bound(static_cast<std::size_t>(inputs->Size()), false);
  std::vector<bool> output_bound(static_cast<std::size_t>(outputs->Size()), false);
  for (const ContinuityPath& path : ContinuityPathsOf(stub_)) {
    input_bound[static_cast<std::size_t>(path.input)] = true;
    output_bound[static_cast<std::size_t>(path.output)] = true;
    continuity_lines_.push_back(LineOf(path));
    listed_paths_.push_back(path.index);
  }
  bool some_input_unbound = false;
  for (int i = 0; i < inputs->Size(); ++i) {
    if (input_bound[static_cast<std::size_t>(i)]) continue;
    input_lines_.push_back("IN" + std::to_string(i + 1));
    listed_inputs_.push_back(inputs->GetAt(i));
    some_input_unbound = true;
  }
  for (int i = 0; i < outputs->Size(); ++i) {
    if (output_bound[static_cast<std::size_t>(i)] && !some_input_unbound) continue;
    output_lines_.push_back("OUT" + std::to_string(i + 1));
    listed_outputs_.push_back(outputs->GetAt(i));
  }
}

void StubDialog::BindInputOutput(int input_line, int output_line) {
  if (stub_ == nullptr || input_line < 1 || output_line < 1 ||
      input_line > static_cast<int>(listed_inputs_.size()) ||
      output_line > static_cast<int>(listed_outputs_.size()))
    return;
  stub_->AddContinuityPath(listed_inputs_[static_cast<std::size_t>(input_line - 1)],
                           listed_outputs_[static_cast<std::size_t>(output_line - 1)]);
  Refresh();
  MarkDesignModified();
}

void StubDialog::UnbindPath(int line) {
  if (stub_ == nullptr || line < 1 || line > static_cast<int>(listed_paths_.size())) return;
  // Passes the path's position in the stub's own list, not the line, since skipped pairs make the
  // two differ.
  stub_->RemoveContinuityPath(listed_paths_[static_cast<std::size_t>(line - 1)]);
  Refresh();
  MarkDesignModified();
}

void StubDialog::Accept(const StubFields& fields) {
  Stub* stub = stub_;
  // The pointer is cleared first, so IsOpen is already false and the lists are empty while the
  // stub is being changed.
  stub_ = nullptr;
  Refresh();
  if (stub == nullptr) return;
  stub->SetName(fields.name.c_str());
  stub->SetStubType(fields.dynamic ? kDynamicStub : kStaticStub);
  stub->SetShared(fields.shared);
  stub->SetSelectionPolicy(fields.selection_policy.c_str());
  MarkDesignModified();
  RedrawCanvas();
}

void StubDialog::Cancel() {
  Stub* stub = stub_;
  stub_ = nullptr;
  Refresh();
  // A stub that existed before the dialog is left alone; just one opened with `create` is deleted.
  if (stub == nullptr || !create_) return;
  stub->DeleteStub(true);
  RedrawCanvas();
}

std::string StubDialog::ServiceRequestsOwner(const std::string& name_text) {
  return "Stub " + name_text;
}

// Follows stub, figure, component and processor name in turn; a null at any step ends in
// kProcessorUnbound.
std::string StubDialog::ProcessorText() const {
  HyperedgeFigure* figure = stub_ != nullptr ? stub_->GetFigure() : nullptr;
  Component* component = figure != nullptr ? figure->GetComponentDefinition() : nullptr;
  const char* processor = component != nullptr ? component->ProcessorName() : nullptr;
  return processor != nullptr ? processor : kProcessorUnbound;
}
