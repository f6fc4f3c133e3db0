// The scenario file's form of the scenario graph (paths/path_data.h): each action a "do" element
// and each condition a "condition" element, a split a "par" block with one "seq" per branch up
// to the branches' join.
#ifndef TARVIK_SCENARIOS_PATH_DATA_XML_H
#define TARVIK_SCENARIOS_PATH_DATA_XML_H

#include <cstdio>
#include <unordered_set>

class Path_data;

// The nodes a scenario file has written so far: a node met again (a graph that runs round into
// itself) ends the sequence it is met in, so writing always ends.
using WrittenNodes = std::unordered_set<const void*>;

// Writes the nodes met from `first` on until `stop` or the end: each node's own element (if it
// has one) at the current indentation, then, where a node splits into several successors, a
// "par" block with one "seq" per successor up to their join, and on from the join.
void SaveGraphChain(FILE* file, Path_data* first, Path_data* stop, WrittenNodes* written);

// The name of an action type as the scenario file writes it ("Resp", "WP_Enter", ...).
const char* ActionTypeName(int action_type);

#endif  // TARVIK_SCENARIOS_PATH_DATA_XML_H
