// The scenario file's form of the scenario graph (paths/path_data.h): each action a "do" element
// and each condition a "condition" element, a split a "par" block with one "seq" per branch up
// to the branches' join.
#ifndef TARVIK_SCENARIOS_PATH_DATA_XML_H
#define TARVIK_SCENARIOS_PATH_DATA_XML_H

#include <cstdio>
#include <unordered_set>

class Path_data;

// "par" blocks nested deeper than this are not written: readers of XML take about 256 levels of
// elements (xmllint's default), and each block nests a "par" and a "seq".
constexpr int kMaxParDepth = 100;

// What the writing of a scenario file keeps: the nodes written so far (a node met again, in a
// graph that runs round into itself, ends the sequence it is met in, so writing always ends) and
// how deep the "par" blocks nest. A split that would nest deeper than kMaxParDepth is not written,
// nor any step after it (the blocks open stay valid, with empty sequences): `cut` tells.
struct WrittenNodes {
  std::unordered_set<const void*> nodes;
  int par_depth = 0;
  bool cut = false;
};

// Writes the nodes met from `first` on until `stop` or the end: each node's own element (if it
// has one) at the current indentation, then, where a node splits into several successors, a
// "par" block with one "seq" per successor up to their join, and on from the join.
void SaveGraphChain(FILE* file, Path_data* first, Path_data* stop, WrittenNodes* written);

// The name of an action type as the scenario file writes it ("Resp", "WP_Enter", ...).
const char* ActionTypeName(int action_type);

#endif  // TARVIK_SCENARIOS_PATH_DATA_XML_H
