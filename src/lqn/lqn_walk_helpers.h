// Small helpers that the parts of the LQN generator's walk share: the bounds on walking a path
// again, the names of elements, and reading the design's lists.
#ifndef TARVIK_LQN_LQN_WALK_HELPERS_H
#define TARVIK_LQN_LQN_WALK_HELPERS_H

#include <cstddef>
#include <string>
#include <vector>

#include "collections/cltn.h"
#include "lqn/lqn_activity.h"
#include "paths/hyperedge.h"
#include "paths/node.h"

namespace lqn_walk {

// The most walks again in a model: branches that walk the path after an or-join by themselves
// (Rewalk) and plug-ins walked again for another stub (WalkPluginAgain). Each walks a whole path,
// so joins after joins would multiply the walks.
inline constexpr int kMostRewalks = 64;

// How many elements those walks may walk again beyond as many as the walk itself took: past
// that, a branch that would walk on ends at its join, and a plug-in is not walked again.
inline constexpr std::size_t kRewalkSlack = 10000;

inline const char* NameOf(Hyperedge* element) {
  const char* name = element != nullptr ? element->HyperedgeName() : nullptr;
  return name != nullptr ? name : "";
}

// An element's own name for the activities made for it, or `fallback` when it has none.
inline std::string NameOr(Hyperedge* element, const char* fallback) {
  const char* name = NameOf(element);
  return name[0] != '\0' ? name : fallback;
}

// A step of a path that leads to one activity at most (a reply besides).
inline bool IsStep(const LqnActivity* activity) {
  return activity->GetConnection() == LqnActivity::SEQUENCE ||
         activity->GetConnection() == LqnActivity::SEND_REPLY;
}

template <typename T>
std::vector<T> ListOf(Cltn<T>* list) {
  std::vector<T> items;
  if (list == nullptr) return items;
  items.reserve(static_cast<std::size_t>(list->Size()));
  for (int i = 0; i < list->Size(); ++i) items.push_back(list->GetAt(i));
  return items;
}

// How many of the nodes have an element across them.
template <typename Step>
int CountAcross(Cltn<Node*>* nodes, Step step) {
  int count = 0;
  for (int i = 0; i < nodes->Size(); ++i) {
    const Node* node = nodes->GetAt(i);
    if (node != nullptr && step(node) != nullptr) ++count;
  }
  return count;
}

}  // namespace lqn_walk

#endif
