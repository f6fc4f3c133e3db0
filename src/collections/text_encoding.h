// Text encodings. The model keeps every text as UTF-8, the way the design files hold it; these
// are the conversions the edges need: to and from Latin-1 (what the toolkit shows and hands
// back, what Latin-1 file formats and fonts hold) and the cut of a bounded text, counted in
// characters and made at a character's boundary.
//
// A byte that starts no well-formed UTF-8 sequence (a stray continuation byte, a cut or
// overlong sequence, an encoded surrogate) counts as one character: the Latin-1 character of
// that byte. So a text that slipped in as Latin-1 keeps its meaning, and every function here
// takes any bytes.
#ifndef TARVIK_COLLECTIONS_TEXT_ENCODING_H
#define TARVIK_COLLECTIONS_TEXT_ENCODING_H

#include <cstddef>
#include <string>
#include <string_view>

// The character that starts at byte `at` of `text` (at < size): its code in `*code` (may be
// null), its length in bytes as the result (at least 1).
std::size_t NextCharacter(std::string_view text, std::size_t at, char32_t* code);

// Whether every byte of `text` belongs to a well-formed UTF-8 sequence.
bool IsValidUtf8(std::string_view text);

// The same question of a text handed over in pieces (a file read block by block): a character
// may be cut between two pieces. Valid answers, after the last piece, what IsValidUtf8 of the
// whole text answers.
class Utf8Validator {
 public:
  void Add(std::string_view piece);
  bool Valid() const;

 private:
  // Takes the held bytes as far as they decide; false when more bytes are needed.
  bool SettleHeld(bool at_end);

  char held_[4] = {};  // the start of a character cut at the end of the last piece
  std::size_t held_size_ = 0;
  bool valid_ = true;
};

// Appends the UTF-8 form of one character (a code of at most 0x10FFFF).
void AppendUtf8(std::string& out, char32_t code);

// Latin-1 to UTF-8: every byte is one character.
std::string Utf8FromLatin1(std::string_view text);

// UTF-8 to Latin-1, one byte per character: "?" stands for each character beyond U+00FF.
std::string Latin1FromUtf8(std::string_view text);

// What the model keeps of a text the user edited in a Latin-1 field that was filled with
// Latin1FromUtf8(before): the characters the user left alone at either end of the field keep
// their UTF-8 form (a character shown as "?" stays what it was), what the user typed between
// them is taken from Latin-1. An unchanged field gives `before` byte for byte.
std::string EditedUtf8(std::string_view before, std::string_view edited_latin1);

// EditedUtf8 of a `before` that is valid UTF-8, whose Latin1FromUtf8 is `shown`: its result is
// valid UTF-8 again, and its Latin1FromUtf8 is `edited_latin1`, so a field read on every key can
// keep both from key to key. The work grows with the edit and the text copied, not with a walk
// over the characters before the edit.
std::string EditedValidUtf8(std::string_view before, std::string_view shown,
                            std::string_view edited_latin1);

// How many characters `text` holds.
std::size_t CharacterCount(std::string_view text);

// `text` cut to at most `max_characters` characters, and to at most `max_bytes` bytes where a
// file name needs that too. The limits of names and short texts are counted in characters,
// whatever their bytes.
std::string CutToCharacters(std::string_view text, std::size_t max_characters,
                            std::size_t max_bytes = std::string_view::npos);

// `text` followed by blanks up to `width` characters (characters, not bytes: a list shows one
// per character), so that what follows it stands in a column; whole when it is that long already.
std::string PaddedToColumn(std::string_view text, std::size_t width);

// The bytes a fixed field needs for a text of at most `characters` characters: four for each
// (the longest character in UTF-8) and the terminator.
constexpr std::size_t Utf8Room(std::size_t characters) { return 4 * characters + 1; }

// The one bounded copy of a name or short text into a fixed field of `size` bytes: at most
// `max_characters` characters and at most size - 1 bytes, never a part of a character, then the
// terminator. A null source gives an empty text.
void CopyBounded(char* target, std::size_t size, std::size_t max_characters, const char* source);

// The same into a fixed field of at most MaxCharacters characters, which has room for them.
template <std::size_t MaxCharacters, std::size_t Size>
void CopyBounded(char (&target)[Size], const char* source) {
  static_assert(Size >= Utf8Room(MaxCharacters), "the field has no room for its characters");
  CopyBounded(target, Size, MaxCharacters, source);
}

#endif
