// Where the LQN model keeps the objects it makes by the ten thousand: each stays where it was
// made until the store goes, and they are held in blocks that double in size, so that many of
// them take few allocations and lie side by side in memory. Each block begins on a cache line, so
// that an object whose size is a whole number of lines lies on as few lines as it can.
#ifndef TARVIK_LQN_LQN_STORE_H
#define TARVIK_LQN_LQN_STORE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

template <typename T>
class LqnStore {
 public:
  // Deletes nothing: a pointer to an item of a store that a list keeps as it keeps the objects
  // it owns, while the store deletes the item.
  struct Held {
    void operator()(T*) const {}
  };
  using Pointer = std::unique_ptr<T, Held>;

  LqnStore() = default;
  ~LqnStore() {
    Clear([](const T&) {});
  }

  LqnStore(const LqnStore&) = delete;
  LqnStore& operator=(const LqnStore&) = delete;

  template <typename... Arguments>
  T* Emplace(Arguments&&... arguments) {
    if (blocks_.empty() || used_ == blocks_.back().capacity) {
      const std::size_t capacity =
          blocks_.empty() ? kFirstBlock : std::min(2 * blocks_.back().capacity, kLargestBlock);
      // The block is aligned by hand: an aligned allocation splits a larger chunk and frees the
      // part before the line, which leaves the allocator's lists in pieces.
      void* memory = ::operator new(capacity * sizeof(T) + kAlignment - 1);
      const std::uintptr_t start =
          (reinterpret_cast<std::uintptr_t>(memory) + kAlignment - 1) & ~(kAlignment - 1);
      blocks_.push_back(Block{reinterpret_cast<T*>(start), capacity, memory});
      used_ = 0;
    }
    T* item = new (blocks_.back().items + used_) T(std::forward<Arguments>(arguments)...);
    ++used_;
    ++size_;
    return item;
  }

  std::size_t size() const { return size_; }

  // Calls `last_look` on every item, in the order they were made, and deletes it then, in one
  // pass over the store's memory; the store is empty after.
  template <typename Visit>
  void Clear(Visit last_look) {
    ForEach([&last_look](T& item) {
      last_look(static_cast<const T&>(item));
      item.~T();
    });
    for (const Block& block : blocks_) ::operator delete(block.memory);
    blocks_.clear();
    used_ = 0;
    size_ = 0;
  }

  // Calls `visit` on every item, in the order they were made.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
      const std::size_t count = b + 1 == blocks_.size() ? used_ : blocks_[b].capacity;
      for (std::size_t i = 0; i < count; ++i) visit(blocks_[b].items[i]);
    }
  }

 private:
  static constexpr std::uintptr_t kAlignment = std::max<std::size_t>(64, alignof(T));
  static constexpr std::size_t kFirstBlock = 2;
  static constexpr std::size_t kLargestBlock = 1024;
  struct Block {
    T* items;
    std::size_t capacity;
    void* memory;  // as allocated, before the items' first line
  };
  std::vector<Block> blocks_;
  std::size_t used_ = 0;  // in the last block
  std::size_t size_ = 0;
};

#endif
