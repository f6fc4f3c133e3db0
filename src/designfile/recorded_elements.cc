#include "designfile/recorded_elements.h"

#include <string.h>

#include <algorithm>
#include <string_view>

void RecordedElements::NewBlock(std::size_t size) {
  Block block;
  block.capacity = std::max(kBlockSize, size);
  block.bytes.reset(new char[block.capacity]);
  blocks_.push_back(std::move(block));
}

std::uint16_t RecordedElements::NameNumber(const char* name) {
  if (const std::uint16_t* found = name_numbers_.Find(name)) return *found - 1;
  if (names_.size() >= kInlineName) return kInlineName;
  const std::string& kept = names_.emplace_back(name);
  name_numbers_.At(std::string_view(kept)) = static_cast<std::uint16_t>(names_.size());
  return static_cast<std::uint16_t>(names_.size() - 1);
}

void RecordedElements::Start(const void* tag, const char** attributes) {
  // The tag's byte: the number of a tag met before, or the tag itself after a byte of its own.
  unsigned char& known = tag_numbers_.At(reinterpret_cast<std::uintptr_t>(tag));
  if (known == 0 && tags_.size() < 256 - kFirstTagNumber) {
    tags_.push_back(tag);
    known = static_cast<unsigned char>(tags_.size());
  }
  const unsigned char tag_byte = known;
  if (blocks_.empty()) NewBlock(kBlockSize);
  // Written straight into the last block while it has room; a start that does not fit is
  // measured and written again into a block of its own.
  if (!WriteStart(&blocks_.back(), tag, tag_byte, attributes)) {
    std::size_t size = 1 + sizeof tag + sizeof(std::uint16_t);
    for (const char** pair = attributes; *pair != nullptr; pair += 2) {
      size += sizeof(std::uint16_t) + std::strlen(pair[1]) + 1;
      if (NameNumber(pair[0]) == kInlineName) size += std::strlen(pair[0]) + 1;
    }
    NewBlock(size);
    WriteStart(&blocks_.back(), tag, tag_byte, attributes);
  }
}

bool RecordedElements::WriteStart(Block* block, const void* tag, unsigned char tag_byte,
                                  const char** attributes) {
  char* p = block->bytes.get() + block->size;
  char* const stop = block->bytes.get() + block->capacity;
  // The fixed parts of a start need at most this much room, the tag and the end mark.
  if (static_cast<std::size_t>(stop - p) < 1 + sizeof tag + sizeof(std::uint16_t)) return false;
  if (tag_byte == 0) {
    *p++ = static_cast<char>(kInlineTag);
    std::memcpy(p, &tag, sizeof tag);
    p += sizeof tag;
  } else {
    *p++ = static_cast<char>(tag_byte - 1 + kFirstTagNumber);
  }
  for (const char** pair = attributes; *pair != nullptr; pair += 2) {
    const std::uint16_t number = NameNumber(pair[0]);
    if (stop - p < static_cast<std::ptrdiff_t>(sizeof number + sizeof(std::uint16_t))) return false;
    std::memcpy(p, &number, sizeof number);
    p += sizeof number;
    if (number == kInlineName) {
      p = static_cast<char*>(memccpy(p, pair[0], '\0', static_cast<std::size_t>(stop - p)));
      if (p == nullptr) return false;
    }
    p = static_cast<char*>(memccpy(p, pair[1], '\0', static_cast<std::size_t>(stop - p)));
    if (p == nullptr || stop - p < static_cast<std::ptrdiff_t>(sizeof(std::uint16_t))) return false;
  }
  const std::uint16_t done = kNoMoreAttributes;
  std::memcpy(p, &done, sizeof done);
  p += sizeof done;
  block->size = static_cast<std::size_t>(p - block->bytes.get());
  return true;
}

void RecordedElements::End() {
  if (blocks_.empty() || blocks_.back().size == blocks_.back().capacity) NewBlock(kBlockSize);
  Block& block = blocks_.back();
  block.bytes[block.size++] = static_cast<char>(kEndEvent);
}

void RecordedElements::Clear() {
  blocks_.clear();
  tags_.clear();
  tag_numbers_.Clear();
  names_.clear();
  name_numbers_ = ElementNameTable<std::uint16_t>();
  pairs_.clear();
}
