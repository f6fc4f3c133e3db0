// Fixed-size blocks for the small objects a design holds by the hundred thousand (the nodes of
// lists, the nodes between path elements): taken from slabs shared by all of them rather than
// allocated one by one, so that the allocator's own bookkeeping does not add a third to each.
// A block given back is reused for the next one of its size; the slabs are kept for the whole run.
#ifndef TARVIK_COLLECTIONS_BLOCK_POOL_H
#define TARVIK_COLLECTIONS_BLOCK_POOL_H

#include <cstddef>

// The sizes served: multiples of 8 up to 64 bytes, for objects aligned to at most 8 bytes.
constexpr std::size_t kLargestPooledBlock = 64;
constexpr bool IsPooledBlockSize(std::size_t size) {
  return size > 0 && size <= kLargestPooledBlock && size % 8 == 0;
}

// A block of `size` bytes (IsPooledBlockSize); throws std::bad_alloc when memory runs out.
void* TakeBlock(std::size_t size);
// Gives back a block taken with the same size.
void GiveBackBlock(void* block, std::size_t size);

#endif  // TARVIK_COLLECTIONS_BLOCK_POOL_H
