// The elements of a text as the parser handed them over, kept in memory so that a text read in
// two passes is parsed once: each element's start with a tag of the reader's (what it looked up
// for the element's name) and the attributes in document order, each end.
//
// The record is compact: every attribute name is kept once and recorded as a number, every tag
// as one byte, every value as its bytes; it is laid out in blocks, and a replay frees each block
// once it is done with it, so that what the replay builds can take that memory over.
#ifndef TARVIK_DESIGNFILE_RECORDED_ELEMENTS_H
#define TARVIK_DESIGNFILE_RECORDED_ELEMENTS_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "collections/flat_table.h"
#include "designfile/element_name_table.h"

class RecordedElements {
 public:
  RecordedElements() = default;
  RecordedElements(const RecordedElements&) = delete;
  RecordedElements& operator=(const RecordedElements&) = delete;

  // An element's start: `tag` is given back as it is by the replay; `attributes` is the parser's
  // list, names and values alternating, ended by a null name.
  void Start(const void* tag, const char** attributes);
  void End();

  // Forgets everything recorded.
  void Clear();

  // Hands every start and end back in the order recorded, and empties the record as it goes:
  // `start(tag, attributes)` gets a list made like the parser's, valid during the call; `end()`;
  // `block_done()` after each block of the record.
  template <class StartCall, class EndCall, class BlockDone>
  void Replay(StartCall start, EndCall end, BlockDone block_done);

 private:
  static constexpr std::size_t kBlockSize = 1 << 16;
  // The first byte of an event: an end, or a start whose tag follows in full; any other is
  // the number of a tag met before, plus kFirstTagNumber.
  static constexpr unsigned char kEndEvent = 0;
  static constexpr unsigned char kInlineTag = 1;
  static constexpr unsigned char kFirstTagNumber = 2;
  // Before each attribute, two bytes: the number of its name, or one of these.
  static constexpr std::uint16_t kNoMoreAttributes = 0xFFFF;
  static constexpr std::uint16_t kInlineName = 0xFFFE;

  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t capacity = 0;
  };

  // A new last block with room for `size` bytes at least.
  void NewBlock(std::size_t size);
  std::uint16_t NameNumber(const char* name);
  // Writes the start at the end of the block; false, the block unchanged, when it has not room.
  bool WriteStart(Block* block, const void* tag, unsigned char tag_byte, const char** attributes);

  std::deque<Block> blocks_;
  std::vector<const void*> tags_;
  FlatTable<unsigned char> tag_numbers_;  // each tag's number plus one, by its address
  std::deque<std::string> names_;         // the attribute names, by number; their texts never move
  ElementNameTable<std::uint16_t> name_numbers_;  // each name's number plus one
  std::vector<const char*> pairs_;                // of the start being replayed
};

template <class StartCall, class EndCall, class BlockDone>
void RecordedElements::Replay(StartCall start, EndCall end, BlockDone block_done) {
  while (!blocks_.empty()) {
    const char* p = blocks_.front().bytes.get();
    const char* const stop = p + blocks_.front().size;
    while (p < stop) {
      const auto event = static_cast<unsigned char>(*p++);
      if (event == kEndEvent) {
        end();
        continue;
      }
      const void* tag = nullptr;
      if (event == kInlineTag) {
        std::memcpy(&tag, p, sizeof tag);
        p += sizeof tag;
      } else {
        tag = tags_[event - kFirstTagNumber];
      }
      pairs_.clear();
      for (;;) {
        std::uint16_t number = 0;
        std::memcpy(&number, p, sizeof number);
        p += sizeof number;
        if (number == kNoMoreAttributes) break;
        if (number == kInlineName) {
          pairs_.push_back(p);
          p += std::strlen(p) + 1;
        } else {
          pairs_.push_back(names_[number].c_str());
        }
        pairs_.push_back(p);
        p += std::strlen(p) + 1;
      }
      pairs_.push_back(nullptr);
      start(tag, pairs_.data());
    }
    blocks_.pop_front();
    block_done();
  }
  Clear();
}

#endif  // TARVIK_DESIGNFILE_RECORDED_ELEMENTS_H
