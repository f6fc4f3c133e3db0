// The identifiers the LQN model file writes, handed out so that no two objects of one kind share
// one: the task names of a model, and the names of each kind the writer gives its objects.
#ifndef TARVIK_LQN_LQN_IDENTIFIERS_H
#define TARVIK_LQN_LQN_IDENTIFIERS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Appends "_2", "_3", ... to the identifier until `taken` no longer holds it.
template <typename Taken>
void MakeUnique(std::string* identifier, const Taken& taken) {
  if (!taken(*identifier)) return;
  const std::string base = *identifier;
  for (int n = 2; taken(*identifier); ++n) *identifier = base + "_" + std::to_string(n);
}

// The text of every identifier handed out, kept in large blocks, each text ending with
// a NUL: no allocation per identifier, and a text never moves.
class IdentifierTexts {
 public:
  const char* Keep(const std::string& text) {
    const std::size_t size = text.size() + 1;
    if (blocks_.empty() || used_ + size > capacity_) {
      capacity_ = std::max<std::size_t>(kBlock, size);
      blocks_.push_back(std::make_unique<char[]>(capacity_));
      used_ = 0;
    }
    char* kept = blocks_.back().get() + used_;
    text.copy(kept, text.size());
    kept[text.size()] = '\0';
    used_ += size;
    return kept;
  }

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
};

// The identifiers of one kind of object handed out so far, in one open-addressed table (no
// allocation per identifier). Each slot keeps its identifier's hash beside it, so that a search
// reads only the texts of identifiers of the same hash.
class IdentifierSpace {
 public:
  explicit IdentifierSpace(std::size_t expected = 0) {
    std::size_t size = 8;
    while (size < 2 * expected + 2) size *= 2;
    slots_.resize(size);
  }

  // The identifier, already safe, made one that no object of the kind has yet and kept in
  // `texts`, which holds it for as long as the space is in use.
  const char* Claim(std::string* identifier, IdentifierTexts* texts) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    // The last identifier tried is the one claimed: its search found the slot it goes in.
    MakeUnique(identifier, [this](std::string_view name) { return Taken(name); });
    const char* kept = texts->Keep(*identifier);
    slots_[free_slot_] = Slot{kept, static_cast<std::uint32_t>(identifier->size()), free_hash_};
    ++count_;
    return kept;
  }

 private:
  struct Slot {
    const char* text = nullptr;  // null in an empty slot
    std::uint32_t size = 0;
    std::uint32_t hash = 0;
  };
  static std::uint32_t HashOf(std::string_view name) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>()(name));
  }
  static bool Holds(const Slot& slot, std::string_view name, std::uint32_t hash) {
    return slot.hash == hash && slot.size == name.size() &&
           std::string_view(slot.text, slot.size) == name;
  }
  // The slot that holds the name, or the empty one where it would go.
  std::size_t SlotOf(std::string_view name, std::uint32_t hash) const {
    std::size_t slot = hash & (slots_.size() - 1);
    while (slots_[slot].text != nullptr && !Holds(slots_[slot], name, hash))
      slot = (slot + 1) & (slots_.size() - 1);
    return slot;
  }
  bool Taken(std::string_view name) {
    free_hash_ = HashOf(name);
    free_slot_ = SlotOf(name, free_hash_);
    return slots_[free_slot_].text != nullptr;
  }
  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.text != nullptr)
        slots_[SlotOf(std::string_view(slot.text, slot.size), slot.hash)] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  // The slot and hash the latest search found for a name not yet taken.
  std::size_t free_slot_ = 0;
  std::uint32_t free_hash_ = 0;
};

#endif
