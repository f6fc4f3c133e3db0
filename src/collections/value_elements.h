#ifndef TARVIK_COLLECTIONS_VALUE_ELEMENTS_H
#define TARVIK_COLLECTIONS_VALUE_ELEMENTS_H

// Small values kept in lists by copy. Each defines the equality by which a
// list finds it (IndexOf, Includes, Remove, Replace, ...). Plain int, float
// and double lists use the built-in equality: NaN equals nothing, 0 equals -0.

#include <cstdint>

// A pair of identifiers: while a design is read, an identifier from the file
// and the one that takes its place, or a hyperedge and a stub's entry or exit.
struct IdPair {
  IdPair() = default;
  IdPair(int first_id, int second_id) : first(first_id), second(second_id) {}

  int first = 0;
  int second = 0;
};

inline bool operator==(const IdPair& a, const IdPair& b) {
  return a.first == b.first && a.second == b.second;
}
inline bool operator!=(const IdPair& a, const IdPair& b) { return !(a == b); }

// Five 32-bit words, identified by the first and the third alone.
struct FiveWordRecord {
  FiveWordRecord() = default;
  FiveWordRecord(std::int32_t w1, std::int32_t w2, std::int32_t w3, std::int32_t w4,
                 std::int32_t w5)
      : words{w1, w2, w3, w4, w5} {}

  std::int32_t words[5] = {0, 0, 0, 0, 0};
};

inline bool operator==(const FiveWordRecord& a, const FiveWordRecord& b) {
  return a.words[0] == b.words[0] && a.words[2] == b.words[2];
}
inline bool operator!=(const FiveWordRecord& a, const FiveWordRecord& b) { return !(a == b); }

#endif  // TARVIK_COLLECTIONS_VALUE_ELEMENTS_H
