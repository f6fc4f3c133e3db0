#pragma once

#include <string>
#include <vector>

#include "collections/cltn.h"

// The items of a list in order, and filling a list from a vector, for comparisons in tests.
template <class T>
std::vector<T> Items(const Cltn<T>& list) {
  std::vector<T> items;
  for (int i = 0; i < list.Size(); ++i) items.push_back(list.GetAtDirect(i));
  return items;
}

// The texts of a list of condition texts, in order.
inline std::vector<std::string> Texts(Cltn<char*>* list) {
  std::vector<std::string> texts;
  for (char* text : Items(*list)) texts.emplace_back(text);
  return texts;
}

template <class T>
void Fill(Cltn<T>& list, const std::vector<T>& items) {
  for (const T& item : items) list.Add(item);
}
