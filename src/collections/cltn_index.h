// The index a long Cltn keeps beside its chain: from item to the node holding it, in one flat
// table (open addressing with linear probing), so that it costs a couple of words per item and
// no allocation of its own per item. Only for items that hash as they compare: pointers, numbers,
// enumerators. Included by cltn.h alone.
#ifndef TARVIK_COLLECTIONS_CLTN_INDEX_H
#define TARVIK_COLLECTIONS_CLTN_INDEX_H

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "collections/hash_mix.h"

template <class T>
class CltnNode;

namespace cltn_internal {

template <class T>
class ItemIndex {
 public:
  // What Find answers for an item held by more than one node: the list must be walked to find
  // its first occurrence. Never dereferenced.
  static CltnNode<T>* Several() {
    static const char mark = 0;
    return reinterpret_cast<CltnNode<T>*>(const_cast<char*>(&mark));
  }

  // Room for `items` without growing.
  explicit ItemIndex(std::size_t items) {
    std::size_t capacity = 16;
    while (capacity * 3 < items * 4 + 4) {
      capacity *= 2;
      --shift_;
    }
    slots_.resize(capacity);
  }

  // The node holding the item, Several() when more than one does, null when none does.
  CltnNode<T>* Find(const T& item) const {
    for (std::size_t at = Home(item);; at = Next(at)) {
      const Slot& slot = slots_[at];
      if (slot.node == nullptr) return nullptr;
      if (slot.item == item) return slot.node;
    }
  }

  // One more node holds the item.
  void Add(const T& item, CltnNode<T>* node) {
    if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
    for (std::size_t at = Home(item);; at = Next(at)) {
      Slot& slot = slots_[at];
      if (slot.node == nullptr) {
        slot.item = item;
        slot.node = node;
        ++size_;
        return;
      }
      if (slot.item == item) {
        slot.node = Several();
        return;
      }
    }
  }

  // The item's entry now answers `node` (null: the item is gone).
  void Set(const T& item, CltnNode<T>* node) {
    std::size_t at = Home(item);
    while (slots_[at].node != nullptr && !(slots_[at].item == item)) at = Next(at);
    if (slots_[at].node == nullptr) {
      if (node != nullptr) Add(item, node);
      return;
    }
    if (node != nullptr) {
      slots_[at].node = node;
      return;
    }
    // Taken out, the entries after it that could not stand in their home slot move up.
    std::size_t hole = at;
    for (std::size_t next = Next(hole); slots_[next].node != nullptr; next = Next(next)) {
      const std::size_t home = Home(slots_[next].item);
      const bool stays =
          hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
      if (stays) continue;
      slots_[hole] = slots_[next];
      hole = next;
    }
    slots_[hole] = Slot();
    --size_;
  }

 private:
  struct Slot {
    T item{};
    CltnNode<T>* node = nullptr;  // null: a free slot
  };

  std::size_t Home(const T& item) const {
    std::uint64_t key;
    if constexpr (std::is_pointer<T>::value) {
      key = reinterpret_cast<std::uintptr_t>(item);
    } else {
      key = static_cast<std::uint64_t>(item);
    }
    // As many high bits of the stirred key as the table needs.
    return static_cast<std::size_t>(MixBits(key) >> shift_);
  }
  std::size_t Next(std::size_t at) const { return (at + 1) & (slots_.size() - 1); }

  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.resize(old.size() * 2);
    --shift_;
    size_ = 0;
    for (const Slot& slot : old) {
      if (slot.node == nullptr) continue;
      std::size_t at = Home(slot.item);
      while (slots_[at].node != nullptr) at = Next(at);
      slots_[at] = slot;
      ++size_;
    }
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
  int shift_ = 60;  // 64 - log2 of the capacity
};

}  // namespace cltn_internal

#endif  // TARVIK_COLLECTIONS_CLTN_INDEX_H
