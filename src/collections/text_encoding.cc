#include "collections/text_encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

std::size_t NextCharacter(std::string_view text, std::size_t at, char32_t* code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t value = lead;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  }
  bool whole = length != 0 && text.size() - at >= length;
  for (std::size_t i = 1; whole && i < length; ++i) {
    whole = (byte(at + i) & 0xC0) == 0x80;
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are no UTF-8 either.
  if (whole && ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000) ||
                value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)))
    whole = false;
  if (!whole) {
    length = 1;
    value = lead;
  }
  if (code != nullptr) *code = value;
  return length;
}

bool IsValidUtf8(std::string_view text) {
  Utf8Validator validator;
  validator.Add(text);
  return validator.Valid();
}

namespace {

// Whether the character at `at` is well formed: a lone byte from 0x80 up is a byte taken as
// Latin-1, not UTF-8. Its length in `*length`.
bool WellFormedAt(std::string_view text, std::size_t at, std::size_t* length) {
  char32_t code = 0;
  *length = NextCharacter(text, at, &code);
  return *length > 1 || code < 0x80;
}

}  // namespace

bool Utf8Validator::SettleHeld(bool at_end) {
  // NextCharacter looks at four bytes at most: with four held (or at the end of the text) it
  // decides as it would on the whole text.
  while (held_size_ > 0) {
    if (held_size_ < 4 && !at_end && static_cast<unsigned char>(held_[0]) >= 0x80) return false;
    std::size_t length = 0;
    if (!WellFormedAt(std::string_view(held_, held_size_), 0, &length)) {
      valid_ = false;
      held_size_ = 0;
      return true;
    }
    std::memmove(held_, held_ + length, held_size_ - length);
    held_size_ -= length;
  }
  return true;
}

void Utf8Validator::Add(std::string_view piece) {
  std::size_t at = 0;
  const std::size_t size = piece.size();
  while (valid_ && held_size_ > 0 && at < size) {
    held_[held_size_++] = piece[at++];
    SettleHeld(false);
  }
  while (valid_ && at < size) {
    // Eight plain ASCII bytes at a time, the common case of a design file.
    if (size - at >= 8) {
      std::uint64_t word;
      std::memcpy(&word, piece.data() + at, sizeof word);
      if ((word & 0x8080808080808080ull) == 0) {
        at += 8;
        continue;
      }
    }
    if (static_cast<unsigned char>(piece[at]) < 0x80) {
      ++at;
      continue;
    }
    // A character that may go on in the next piece waits for it.
    if (size - at < 4) {
      std::memcpy(held_, piece.data() + at, size - at);
      held_size_ = size - at;
      return;
    }
    std::size_t length = 0;
    if (!WellFormedAt(piece, at, &length)) valid_ = false;
    at += length;
  }
}

bool Utf8Validator::Valid() const {
  Utf8Validator rest = *this;
  rest.SettleHeld(true);
  return rest.valid_;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string Utf8FromLatin1(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) AppendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

std::string Latin1FromUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t code = 0;
    at += NextCharacter(text, at, &code);
    out += code <= 0xFF ? static_cast<char>(code) : '?';
  }
  return out;
}

namespace {

// How many bytes two texts share at their start, at most `limit`, compared a word at a time.
std::size_t CommonPrefix(std::string_view a, std::string_view b, std::size_t limit) {
  std::size_t same = 0;
  while (limit - same >= 8 && std::memcmp(a.data() + same, b.data() + same, 8) == 0) same += 8;
  while (same < limit && a[same] == b[same]) ++same;
  return same;
}

// How many bytes two texts share at their end, at most `limit`.
std::size_t CommonSuffix(std::string_view a, std::string_view b, std::size_t limit) {
  std::size_t same = 0;
  while (limit - same >= 8 &&
         std::memcmp(a.data() + a.size() - same - 8, b.data() + b.size() - same - 8, 8) == 0)
    same += 8;
  while (same < limit && a[a.size() - 1 - same] == b[b.size() - 1 - same]) ++same;
  return same;
}

// The byte `count` characters after `at` in `text`.
std::size_t CharactersAfter(std::string_view text, std::size_t at, std::size_t count) {
  for (; count > 0 && at < text.size(); --count)
    at += static_cast<unsigned char>(text[at]) < 0x80 ? 1 : NextCharacter(text, at, nullptr);
  return at;
}

// The byte `count` characters before `at` in valid UTF-8.
std::size_t CharactersBefore(std::string_view text, std::size_t at, std::size_t count) {
  for (; count > 0 && at > 0; --count) {
    --at;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  }
  return at;
}

// EditedUtf8 with the field's text before the edit given, `shown`. In valid UTF-8 a character's
// start is found from either end, so the walk to the edit begins at the nearer one: a key at
// the end of a long field costs no walk over the text before it.
std::string Edited(std::string_view before, std::string_view shown, std::string_view edited,
                   bool valid) {
  const std::size_t shorter = std::min(shown.size(), edited.size());
  const std::size_t prefix = CommonPrefix(shown, edited, shorter);
  const std::size_t suffix = CommonSuffix(shown, edited, shorter - prefix);
  // The characters of `before` the user replaced, between those left alone at either end.
  const std::size_t replaced = shown.size() - prefix - suffix;
  std::size_t prefix_end = 0;
  std::size_t at = 0;
  if (!valid || prefix <= suffix) {
    prefix_end = CharactersAfter(before, 0, prefix);
    at = CharactersAfter(before, prefix_end, replaced);
  } else {
    at = CharactersBefore(before, before.size(), suffix);
    prefix_end = CharactersBefore(before, at, replaced);
  }
  std::string out;
  out.reserve(before.size() + 2 * (edited.size() - prefix - suffix));
  out.append(before.substr(0, prefix_end));
  out += Utf8FromLatin1(edited.substr(prefix, edited.size() - prefix - suffix));
  out.append(before.substr(at));
  return out;
}

}  // namespace

std::string EditedUtf8(std::string_view before, std::string_view edited_latin1) {
  // The field showed one byte for each character of `before`.
  return Edited(before, Latin1FromUtf8(before), edited_latin1, false);
}

std::string EditedValidUtf8(std::string_view before, std::string_view shown,
                            std::string_view edited_latin1) {
  return Edited(before, shown, edited_latin1, true);
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += NextCharacter(text, at, nullptr)) ++count;
  return count;
}

namespace {

// The length of the first `max_characters` characters of `text`, within `max_bytes` bytes.
std::size_t CharactersEnd(std::string_view text, std::size_t max_characters,
                          std::size_t max_bytes) {
  std::size_t end = 0;
  for (std::size_t count = 0; count < max_characters && end < text.size(); ++count) {
    const std::size_t next = end + NextCharacter(text, end, nullptr);
    if (next > max_bytes) break;
    end = next;
  }
  return end;
}

}  // namespace

std::string CutToCharacters(std::string_view text, std::size_t max_characters,
                            std::size_t max_bytes) {
  return std::string(text.substr(0, CharactersEnd(text, max_characters, max_bytes)));
}

std::string PaddedToColumn(std::string_view text, std::size_t width) {
  const std::size_t characters = CharacterCount(text);
  std::string padded(text);
  if (characters < width) padded.append(width - characters, ' ');
  return padded;
}

void CopyBounded(char* target, std::size_t size, std::size_t max_characters, const char* source) {
  if (target == nullptr || size == 0) return;
  const std::string_view text = source != nullptr ? source : "";
  const std::size_t length = CharactersEnd(text, max_characters, size - 1);
  // A name set from itself overlaps its field.
  std::memmove(target, text.data(), length);
  target[length] = '\0';
}
