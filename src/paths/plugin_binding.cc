/*
 * Ties the inputs and outputs of a stub to elements of the plug-in map that it can stand for. The
 * constructor makes one open connection for each node of the stub, Bind then fills in the plug-in
 * element, and BoundStart reads it back for an input. The binding also holds a selection
 * condition, kept in stored form and turned into variable names for display, and prints all of
 * this as PostScript for the report.
 */
#include "paths/plugin_binding.h"

#include <cstdlib>

#include "design/map.h"
#include "design/report_links.h"
#include "logic/boolean_variable.h"
#include "output/report_text.h"
#include "paths/hyperedge.h"
#include "paths/node.h"
#include "paths/result.h"
#include "paths/start.h"
#include "paths/stub.h"

namespace {

// Any direction other than kInConnection selects the output list.
Cltn<PluginConnection*>* ListOf(Cltn<PluginConnection*>* in, Cltn<PluginConnection*>* out,
                                int direction) {
  return direction == kInConnection ? in : out;
}

// A missing element or name gives empty text, so the report line can still be printed.
const char* NameOf(Hyperedge* element) {
  const char* name = element != nullptr ? element->HyperedgeName() : nullptr;
  return name != nullptr ? name : "";
}

}  // namespace

PluginBinding::PluginBinding(Stub* stub, Map* plugin, const char* condition, float probability)
    : plugin_(plugin), probability_(probability) {
  // Without a stub both lists start empty, and connections come only through AddConnection.
  if (stub != nullptr) {
    Cltn<Node*>* inputs = stub->SourceNodes();
    for (int i = 0; i < inputs->Size(); ++i)
      in_connections_.Add(new PluginConnection(inputs->GetAt(i), nullptr));
    Cltn<Node*>* outputs = stub->TargetNodes();
    for (int i = 0; i < outputs->Size(); ++i)
      out_connections_.Add(new PluginConnection(outputs->GetAt(i), nullptr));
  }
  if (condition != nullptr) condition_ = condition;
}

PluginBinding::~PluginBinding() {
  while (!in_connections_.IsEmpty()) delete in_connections_.DetachLast();
  while (!out_connections_.IsEmpty()) delete out_connections_.DetachLast();
}

// The new connection is unbound until Bind is called. Nodes are not checked for duplicates, and
// the lookups here stop at the first match.
void PluginBinding::AddConnection(Node* node, int direction) {
  ListOf(&in_connections_, &out_connections_, direction)->Add(new PluginConnection(node, nullptr));
}

void PluginBinding::RemoveConnection(Node* node, int direction) {
  Cltn<PluginConnection*>* list = ListOf(&in_connections_, &out_connections_, direction);
  for (int i = 0; i < list->Size(); ++i) {
    if (list->GetAt(i)->stub_node != node) continue;
    // The entry leaves the list before it is deleted, and the loop ends at once because the later
    // indexes have moved.
    delete list->DetachAt(i);
    return;
  }
}

// Finds the stub's node from the neighbouring parent element. For an input, the element before the
// stub has that node as its first target; for an output, the element after the stub has it as its
// first source. Binding again replaces the earlier element.
Hyperedge* PluginBinding::Bind(Hyperedge* plugin_element, Hyperedge* parent_element,
                               int direction) {
  Node* node = nullptr;
  if (parent_element != nullptr) {
    Cltn<Node*>* nodes =
        direction == kInConnection ? parent_element->TargetNodes() : parent_element->SourceNodes();
    if (!nodes->IsEmpty()) node = nodes->FirstItem();
  }
  Cltn<PluginConnection*>* list = ListOf(&in_connections_, &out_connections_, direction);
  for (int i = 0; node != nullptr && i < list->Size(); ++i) {
    PluginConnection* connection = list->GetAt(i);
    if (connection->stub_node != node) continue;
    connection->bound_element = plugin_element;
    return plugin_element;
  }
  // A connection the stub does not have: the design reader refuses the file.
  return nullptr;
}

Start* PluginBinding::BoundStart(Node* input_node) {
  for (int i = 0; i < in_connections_.Size(); ++i) {
    PluginConnection* connection = in_connections_.GetAt(i);
    // The cast is unchecked, so input connections must be bound to start points only. An input
    // that is known but still unbound gives null, just like an unknown one.
    if (connection->stub_node == input_node) return static_cast<Start*>(connection->bound_element);
  }
  return nullptr;
}

std::string PluginBinding::ConditionText() const {
  if (condition_.empty()) return std::string();
  return BooleanVariable::NameForm(condition_.c_str());
}

const char* PluginBinding::SetCondition(const char* text) {
  // The old condition has to be counted out while its text is still there; the new one is counted
  // in once it is in stored form. A variable used in both goes down and up again.
  if (!condition_.empty()) BooleanVariable::UpdateReferenceCounts(condition_.c_str(), true);
  condition_ =
      (text == nullptr || *text == '\0') ? std::string() : BooleanVariable::StoredForm(text);
  if (!condition_.empty()) BooleanVariable::UpdateReferenceCounts(condition_.c_str(), false);
  return Condition();
}

void PluginBinding::GeneratePostScript(FILE* file) {
  const int size = gReportTextSize;
  // The link stands on the plug-in map's name.
  std::fprintf(file, "1 IN ID %d rom (Plugin Map - ) S\n%d bol\n", size, size);
  if (plugin_ != nullptr) PrintMapLink(file, plugin_);
  std::fputs("L OD\n", file);
  if (!condition_.empty()) {
    std::fprintf(file, "2 IN ID %d rom (Selection Condition ) P OD\n", size);
    std::fprintf(file, "3 IN ID (%s ) P OD\n",
                 EscapePostScript(ConditionText(), kPostScriptString).c_str());
  }
  std::fputs("L\n", file);

  // The heading is printed only if at least one input is bound; unbound inputs are then skipped
  // one by one.
  bool any_bound = false;
  for (int i = 0; i < in_connections_.Size(); ++i)
    any_bound = any_bound || in_connections_.GetAt(i)->bound_element;
  if (any_bound) {
    std::fprintf(file, "2 IN ID %d rom (Input Bindings ) P OD\n3 IN ID %d bol\n", size, size);
    for (int i = 0; i < in_connections_.Size(); ++i) {
      PluginConnection* connection = in_connections_.GetAt(i);
      if (connection->bound_element == nullptr) continue;
      std::fprintf(file, "(IN%d <-> %s ) P\n", Stub::InputNumberOf(connection->stub_node),
                   EscapePostScript(NameOf(connection->bound_element), kPostScriptString).c_str());
    }
    std::fputs("OD\n", file);
  }
  // Cleared again, or a bound input would bring up an output heading with nothing below it.
  any_bound = false;
  for (int i = 0; i < out_connections_.Size(); ++i)
    any_bound = any_bound || out_connections_.GetAt(i)->bound_element;
  if (any_bound) {
    std::fprintf(file, "2 IN ID %d rom (Output Bindings ) P OD\n3 IN ID %d bol\n", size, size);
    for (int i = 0; i < out_connections_.Size(); ++i) {
      PluginConnection* connection = out_connections_.GetAt(i);
      if (connection->bound_element == nullptr) continue;
      // The sign of the output number is dropped, so -2 prints as OUT2. The name is escaped
      // because parentheses delimit PostScript strings.
      std::fprintf(file, "(OUT%d <-> %s ) P\n",
                   std::abs(Stub::OutputNumberOf(connection->stub_node)),
                   EscapePostScript(NameOf(connection->bound_element), kPostScriptString).c_str());
    }
    std::fputs("OD\n", file);
  }
}
