// A hash table in one flat array, for the tables that are filled in bulk and looked up often:
// what the design file check records of every element of a design, what a scenario run keeps per
// element and stub context. Open addressing with linear probing: no allocation per entry, and
// emptying it keeps its memory for the next filling. Nothing is taken out one by one.
//
// Keys are numbers by default (stirred by MixBits); any other copyable key with equality comes
// with a hash of its own.
#ifndef TARVIK_COLLECTIONS_FLAT_TABLE_H
#define TARVIK_COLLECTIONS_FLAT_TABLE_H

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "collections/hash_mix.h"

struct MixedNumberHash {
  std::size_t operator()(std::uint64_t key) const { return static_cast<std::size_t>(MixBits(key)); }
};

template <class Value, class Key = std::uint64_t, class Hash = MixedNumberHash>
class FlatTable {
 public:
  Value* Find(const Key& key) {
    const std::size_t at = Slot(key);
    return at == kNone ? nullptr : &slots_[at].value;
  }
  const Value* Find(const Key& key) const {
    const std::size_t at = Slot(key);
    return at == kNone ? nullptr : &slots_[at].value;
  }

  // The key's value, made (value-initialised) when it was absent; `made` tells which. Only making
  // a value may move the others: a reference to a value that stands outlives finding another.
  Value& At(const Key& key, bool* made = nullptr) {
    const std::size_t found = Slot(key);
    if (made != nullptr) *made = found == kNone;
    if (found != kNone) return slots_[found].value;
    if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
    std::size_t at = Home(key);
    while (slots_[at].used) at = Next(at);
    Entry& entry = slots_[at];
    entry.used = true;
    entry.key = key;
    ++size_;
    return entry.value;
  }
  Value& operator[](const Key& key) { return At(key); }

  std::size_t Size() const { return size_; }

  // Calls `visit(key, value)` for every entry, in no particular order.
  template <class Visit>
  void ForEach(Visit visit) const {
    for (const Entry& entry : slots_) {
      if (entry.used) visit(entry.key, entry.value);
    }
  }

  // Empty again; the memory stays for the next filling.
  void Clear() {
    if (size_ == 0) return;
    for (Entry& entry : slots_) {
      if (entry.used) entry = Entry();
    }
    size_ = 0;
  }

  // Empty again, its memory given back.
  void Release() {
    std::vector<Entry>().swap(slots_);
    size_ = 0;
  }

 private:
  static constexpr std::size_t kNone = ~std::size_t{0};
  struct Entry {
    Key key{};
    Value value{};
    bool used = false;
  };

  std::size_t Home(const Key& key) const { return Hash()(key) & (slots_.size() - 1); }
  std::size_t Next(std::size_t at) const { return (at + 1) & (slots_.size() - 1); }

  // The slot holding the key, kNone when none does.
  std::size_t Slot(const Key& key) const {
    if (size_ == 0) return kNone;
    for (std::size_t at = Home(key);; at = Next(at)) {
      if (!slots_[at].used) return kNone;
      if (slots_[at].key == key) return at;
    }
  }

  void Grow() {
    std::vector<Entry> old(slots_.empty() ? 16 : slots_.size() * 2);
    old.swap(slots_);
    size_ = 0;
    for (Entry& entry : old) {
      if (!entry.used) continue;
      std::size_t at = Home(entry.key);
      while (slots_[at].used) at = Next(at);
      slots_[at] = std::move(entry);
      ++size_;
    }
  }

  std::vector<Entry> slots_;
  std::size_t size_ = 0;
};

#endif  // TARVIK_COLLECTIONS_FLAT_TABLE_H
