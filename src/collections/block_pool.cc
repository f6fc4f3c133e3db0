#include "collections/block_pool.h"

#include <cstdlib>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A block in the pool is poisoned, so that the address sanitizer still reports a block read after
// it was given back.
#define TARVIK_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define TARVIK_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define TARVIK_POISON(address, size) ((void)(address), (void)(size))
#define TARVIK_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace {

constexpr std::size_t kSlabBytes = 64 * 1024;

struct Pool {
  void* free = nullptr;  // blocks given back, linked through their first word
  char* next = nullptr;  // the part of the newest slab not handed out yet
  char* end = nullptr;
};

struct Pools {
  Pool by_size[kLargestPooledBlock / 8 + 1];
  std::vector<void*> slabs;  // kept, so that the slabs stay reachable for the leak checker
};

// Never destroyed: objects with static lifetime give their blocks back at exit.
Pools& AllPools() {
  static auto* pools = new Pools();
  return *pools;
}

}  // namespace

void* TakeBlock(std::size_t size) {
  Pools& pools = AllPools();
  Pool& pool = pools.by_size[size / 8];
  if (pool.free != nullptr) {
    void* block = pool.free;
    TARVIK_UNPOISON(block, size);
    pool.free = *static_cast<void**>(block);
    return block;
  }
  if (pool.end - pool.next < static_cast<std::ptrdiff_t>(size)) {
    void* slab = std::malloc(kSlabBytes);
    if (slab == nullptr) throw std::bad_alloc();
    pools.slabs.push_back(slab);
    pool.next = static_cast<char*>(slab);
    pool.end = pool.next + kSlabBytes / size * size;
    TARVIK_POISON(slab, kSlabBytes);
  }
  void* block = pool.next;
  pool.next += size;
  TARVIK_UNPOISON(block, size);
  return block;
}

void GiveBackBlock(void* block, std::size_t size) {
  Pool& pool = AllPools().by_size[size / 8];
  *static_cast<void**>(block) = pool.free;
  pool.free = block;
  TARVIK_POISON(block, size);
}
