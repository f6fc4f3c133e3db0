// What the design reader and the design file check know of each element name of the format,
// found for every element of both passes by the name as the parser hands it over: the name is
// hashed as it is read, so that finding it needs no measuring of its length first and no text
// made for it. The names given are kept by whoever gives them (literals, or texts kept for good).
#ifndef TARVIK_DESIGNFILE_ELEMENT_NAME_TABLE_H
#define TARVIK_DESIGNFILE_ELEMENT_NAME_TABLE_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "collections/hash_mix.h"

template <class Value>
class ElementNameTable {
 public:
  // The value of the name, made (value-initialised) when the name was not in the table.
  Value& At(std::string_view name) {
    if (const Value* found = FindHashed(name, Hash(name))) return *const_cast<Value*>(found);
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    Entry& entry = slots_[FreeSlot(Hash(name))];
    entry.name = name;
    entry.used = true;
    ++size_;
    return entry.value;
  }

  // The value of the name, null when it is not in the table.
  const Value* Find(const char* name) const {
    std::uint64_t hash = kOffset;
    const char* end = name;
    for (; *end != '\0'; ++end) hash = (hash ^ static_cast<unsigned char>(*end)) * kPrime;
    return FindHashed(std::string_view(name, static_cast<std::size_t>(end - name)), hash);
  }
  bool Contains(std::string_view name) const { return FindHashed(name, Hash(name)) != nullptr; }

 private:
  static constexpr std::uint64_t kOffset = 0xCBF29CE484222325ull;
  static constexpr std::uint64_t kPrime = 0x100000001B3ull;

  struct Entry {
    std::string_view name;
    Value value{};
    bool used = false;
  };

  static std::uint64_t Hash(std::string_view name) {
    std::uint64_t hash = kOffset;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * kPrime;
    return hash;
  }

  std::size_t Home(std::uint64_t hash) const { return MixBits(hash) & (slots_.size() - 1); }
  std::size_t Next(std::size_t at) const { return (at + 1) & (slots_.size() - 1); }

  const Value* FindHashed(std::string_view name, std::uint64_t hash) const {
    if (size_ == 0) return nullptr;
    for (std::size_t at = Home(hash);; at = Next(at)) {
      const Entry& entry = slots_[at];
      if (!entry.used) return nullptr;
      if (entry.name.size() == name.size() &&
          std::memcmp(entry.name.data(), name.data(), name.size()) == 0)
        return &entry.value;
    }
  }

  std::size_t FreeSlot(std::uint64_t hash) const {
    std::size_t at = Home(hash);
    while (slots_[at].used) at = Next(at);
    return at;
  }

  void Grow() {
    std::vector<Entry> old(slots_.empty() ? 64 : slots_.size() * 2);
    old.swap(slots_);
    for (const Entry& entry : old) {
      if (entry.used) slots_[FreeSlot(Hash(entry.name))] = entry;
    }
  }

  std::vector<Entry> slots_;
  std::size_t size_ = 0;
};

#endif  // TARVIK_DESIGNFILE_ELEMENT_NAME_TABLE_H
