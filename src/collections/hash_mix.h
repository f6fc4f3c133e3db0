// The one hash of the flat tables that index by address or by number: every bit of the key
// stirred into every bit of the result. The addresses of objects made in turn, and the ids of a
// file, lie at regular steps, which a plain multiplication would gather into a few runs of slots.
#ifndef TARVIK_COLLECTIONS_HASH_MIX_H
#define TARVIK_COLLECTIONS_HASH_MIX_H

#include <cstdint>

inline std::uint64_t MixBits(std::uint64_t key) {
  key ^= key >> 33;
  key *= 0xFF51AFD7ED558CCDull;
  key ^= key >> 33;
  key *= 0xC4CEB9FE1A85EC53ull;
  key ^= key >> 33;
  return key;
}

#endif  // TARVIK_COLLECTIONS_HASH_MIX_H
