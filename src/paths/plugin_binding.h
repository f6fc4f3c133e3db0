// How a stub binds one plug-in map: each stub input to a start point and each stub output to an
// end point of the plug-in, plus the plug-in's selection condition and probability. Also the
// stub's continuity paths (an input paired with an output).
#ifndef TARVIK_PATHS_PLUGIN_BINDING_H
#define TARVIK_PATHS_PLUGIN_BINDING_H

#include <cstdio>
#include <string>

#include "collections/cltn.h"

class Hyperedge;
class Map;
class Node;
class Start;
class Stub;

// One stub input or output node with the plug-in start or end point bound to it.
struct PluginConnection {
  PluginConnection(Node* node, Hyperedge* element) : stub_node(node), bound_element(element) {}

  Node* stub_node = nullptr;           // not owned
  Hyperedge* bound_element = nullptr;  // a Start (input) or a Result (output); null when unbound
  int label_number = 0;                // n for input n, -n for output n; 0 before numbering
};

// A continuity path of a stub: one input node paired with one output node.
struct PathBinding {
  PathBinding(Node* input, Node* output) : input_node(input), output_node(output) {}

  Node* input_node = nullptr;
  Node* output_node = nullptr;
};

enum ConnectionDirection : int { kInConnection = 0, kOutConnection = 1 };

class PluginBinding {
 public:
  // One unbound connection per input and per output node of the stub; `condition` is in stored
  // form and may be null.
  PluginBinding(Stub* stub, Map* plugin, const char* condition, float probability);
  ~PluginBinding();

  PluginBinding(const PluginBinding&) = delete;
  PluginBinding& operator=(const PluginBinding&) = delete;

  Map* Plugin() const { return plugin_; }
  Cltn<PluginConnection*>* InConnections() { return &in_connections_; }
  Cltn<PluginConnection*>* OutConnections() { return &out_connections_; }
  void AddConnection(Node* node, int direction);
  void RemoveConnection(Node* node, int direction);
  // Loader: binds the connection next to `parent_element` (direction 0: the input after it;
  // 1: the output before it) to `plugin_element` and returns it; null when the stub has no such
  // input or output, and the design file is then to be refused.
  Hyperedge* Bind(Hyperedge* plugin_element, Hyperedge* parent_element, int direction);
  Start* BoundStart(Node* input_node);
  const char* Condition() const { return condition_.empty() ? nullptr : condition_.c_str(); }
  std::string ConditionText() const;           // with variable names; empty when none
  const char* SetCondition(const char* text);  // text with variable names; returns the stored form
  float Probability() const { return probability_; }
  void SetProbability(float probability) { probability_ = probability; }
  void GeneratePostScript(FILE* file);

 private:
  Map* plugin_ = nullptr;                    // not owned
  Cltn<PluginConnection*> in_connections_;   // owned
  Cltn<PluginConnection*> out_connections_;  // owned
  std::string condition_;                    // stored form; empty = none
  float probability_ = 1.0f;
};

#endif  // TARVIK_PATHS_PLUGIN_BINDING_H
