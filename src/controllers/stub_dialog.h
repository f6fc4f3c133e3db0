// The stub dialog ("Create Stub" / "Edit Stub"), away from the toolkit. Its name, type, shared
// flag and selection policy stay in the form until Accept; its continuity paths ("Enforce
// Bindings": one input paired with one output, through which a path goes on across the stub)
// change the stub at once. A stub that was just made goes again on Cancel.
#ifndef TARVIK_CONTROLLERS_STUB_DIALOG_H
#define TARVIK_CONTROLLERS_STUB_DIALOG_H

#include <string>
#include <vector>

class Node;
class Stub;

// What the dialog's fields show, and what Accept stores.
struct StubFields {
  std::string name;
  bool dynamic = false;
  bool shared = false;
  std::string selection_policy;
};

// The stub's continuity paths, one "IN%d <-> OUT%d" line each in list order; the numbers are the
// positions (from 1) of the pair's input among the stub's inputs and of its output among its
// outputs.
std::vector<std::string> ContinuityPathLines(Stub* stub);

class StubDialog {
 public:
  // Starts editing the stub; `create` says it has just been made.
  void Open(Stub* stub, bool create);
  bool IsOpen() const { return stub_ != nullptr; }
  std::string Title() const { return create_ ? "Create Stub" : "Edit Stub"; }
  StubFields Fields() const;
  // The type is fixed while the stub has several plug-ins: a static stub holds at most one.
  bool TypeChoiceEnabled() const;

  // The three lists, refilled after every change. "Inputs" lists the inputs without a
  // continuity path; "Outputs" lists every output while some input is unbound (an output may
  // continue several inputs), and only the unbound ones once every input is bound.
  const std::vector<std::string>& ContinuityPaths() const { return continuity_lines_; }
  const std::vector<std::string>& Inputs() const { return input_lines_; }
  const std::vector<std::string>& Outputs() const { return output_lines_; }

  // "Bind Input/Output" with those lines (from 1) of "Inputs" and "Outputs" chosen, and
  // "Unbind Path" with that line of "Continuity Paths". Other lines do nothing.
  void BindInputOutput(int input_line, int output_line);
  void UnbindPath(int line);

  // Stores the fields in the stub and ends the dialog.
  void Accept(const StubFields& fields);
  // Ends the dialog; a stub just made is deleted again. Continuity paths changed stay.
  void Cancel();

  // For the "Service Requests" dialog: who makes the requests ("Stub " and the name typed so
  // far) and the processor of the component the stub lies in.
  static std::string ServiceRequestsOwner(const std::string& name_text);
  std::string ProcessorText() const;
  Stub* EditedStub() const { return stub_; }

 private:
  void Refresh();

  Stub* stub_ = nullptr;
  bool create_ = false;
  std::vector<std::string> continuity_lines_;
  std::vector<std::string> input_lines_;
  std::vector<std::string> output_lines_;
  std::vector<int> listed_paths_;  // the continuity path of each line, by its list position
  std::vector<Node*> listed_inputs_;
  std::vector<Node*> listed_outputs_;
};

#endif
