// Putting one empty point where a section of a path stood.
#ifndef TARVIK_PATHS_EMPTY_BRIDGE_H
#define TARVIK_PATHS_EMPTY_BRIDGE_H

class Empty;
class Node;

// A new empty point wired in where the section from `input` to `output` stands: the element
// before `input` now leads into it and it leads on to the element after `output`. The section
// keeps its nodes, for the caller to purge.
Empty* BridgeWithEmpty(Node* input, Node* output);

#endif  // TARVIK_PATHS_EMPTY_BRIDGE_H
