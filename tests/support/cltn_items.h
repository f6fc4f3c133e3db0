#pragma once

#include <vector>

#include "collections/cltn.h"

// The items of a list in order, and filling a list from a vector, for comparisons in tests.
template <class T>
std::vector<T> Items(const Cltn<T>& list) {
  std::vector<T> items;
  for (int i = 0; i < list.Size(); ++i) items.push_back(list.GetAtDirect(i));
  return items;
}

template <class T>
void Fill(Cltn<T>& list, const std::vector<T>& items) {
  for (const T& item : items) list.Add(item);
}
