#include "collections/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Characters used throughout: e-acute (2 bytes), euro and a CJK character (3), omega (2), an
// emoji (4).
#define E_ACUTE "\xC3\xA9"
#define EURO "\xE2\x82\xAC"
#define OMEGA "\xCE\xA9"
#define CJK "\xE6\x97\xA5"
#define EMOJI "\xF0\x9F\x98\x80"

TEST(TextEncodingTest, Latin1FormAndValidity) {
  const struct {
    std::string text;
    std::string latin1;
    bool valid;
  } cases[] = {
      {"", "", true},
      {"plain 42", "plain 42", true},
      {"caf" E_ACUTE, "caf\xE9", true},
      {"5" EURO " " OMEGA " " CJK " " EMOJI, "5? ? ? ?", true},
      {"\xC2\xA0\xC3\xBF", "\xA0\xFF", true},
      // Bytes of no UTF-8 sequence stand for their Latin-1 characters.
      {"caf\xE9", "caf\xE9", false},
      {"cut \xC3", "cut \xC3", false},
      {"cut \xE2\x82", "cut \xE2\x82", false},
      {"\x80 stray", "\x80 stray", false},
      {"\xC0\xAF overlong", "\xC0\xAF overlong", false},
      {"\xE0\x80\xAF overlong", "\xE0\x80\xAF overlong", false},
      {"\xED\xA0\x80 surrogate", "\xED\xA0\x80 surrogate", false},
      {"\xF4\x90\x80\x80 past Unicode", "\xF4\x90\x80\x80 past Unicode", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Latin1FromUtf8(c.text), c.latin1) << c.text;
    EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
  }
}

// A file is checked block by block: wherever the blocks are cut, even inside a character, the
// answer is that of the whole text.
TEST(TextEncodingTest, ValidityOfATextInPiecesIsThatOfTheWhole) {
  const std::string texts[] = {
      "plain ASCII text longer than eight bytes at a time",
      "caf" E_ACUTE " and 5" EURO " " OMEGA CJK EMOJI " in the middle of a long plain run",
      "ends cut \xE2\x82",
      "a stray \x80 byte after plain text",
      "Latin-1 caf\xE9 au lait",
      "\xED\xA0\x80 surrogate, \xF4\x90\x80\x80 past Unicode, \xE0\x80\xAF overlong",
      EMOJI EMOJI EMOJI,
      "x" EMOJI "\xF0\x9F\x98",
  };
  for (const std::string& text : texts) {
    const bool whole = IsValidUtf8(text);
    for (std::size_t piece = 1; piece <= 9; ++piece) {
      for (std::size_t first = 0; first <= text.size(); ++first) {
        Utf8Validator validator;
        validator.Add(std::string_view(text).substr(0, first));
        for (std::size_t at = first; at < text.size(); at += piece)
          validator.Add(std::string_view(text).substr(at, piece));
        ASSERT_EQ(validator.Valid(), whole)
            << text << " cut at " << first << ", then every " << piece;
      }
    }
  }
}

TEST(TextEncodingTest, EveryLatin1CharacterGoesToUtf8AndBack) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  const std::string utf8 = Utf8FromLatin1(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(utf8.size(), 127u + 2u * 128u);
  EXPECT_EQ(Latin1FromUtf8(utf8), all);
  EXPECT_EQ(Utf8FromLatin1("caf\xE9"), "caf" E_ACUTE);

  std::string encoded;
  for (const char32_t code : {U'\u00E9', U'\u20AC', U'\U0001F600'}) AppendUtf8(encoded, code);
  EXPECT_EQ(encoded, E_ACUTE EURO EMOJI);
}

// Limits count characters, whatever their bytes, and a cut never splits one.
TEST(TextEncodingTest, CutsCountCharactersAndNeverSplitOne) {
  const struct {
    std::string text;
    std::size_t max_characters;
    std::string cut;
  } cases[] = {
      {"abc", 5, "abc"},
      {"abc", 2, "ab"},
      {"abc", 0, ""},
      {"caf" E_ACUTE "s", 4, "caf" E_ACUTE},
      {EURO EURO EURO, 2, EURO EURO},
      {"a" EMOJI "b", 2, "a" EMOJI},
      {CJK OMEGA, 1, CJK},
      {"caf\xE9x", 4, "caf\xE9"},  // a Latin-1 byte is a character of its own
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CutToCharacters(c.text, c.max_characters), c.cut)
        << c.text << " to " << c.max_characters;
    EXPECT_EQ(CharacterCount(c.cut), std::min(CharacterCount(c.text), c.max_characters));
  }
  // A file name's bound in bytes too.
  EXPECT_EQ(CutToCharacters(EURO EURO, 5, 5), EURO);
  EXPECT_EQ(CutToCharacters("ab" EURO, 5, 4), "ab");

  char field[Utf8Room(19)];  // a name of at most 19 characters
  CopyBounded<19>(field, (std::string(18, 'x') + E_ACUTE + "y").c_str());
  EXPECT_EQ(std::string(field), std::string(18, 'x') + E_ACUTE);
  std::string accents, emoji;
  for (int i = 0; i < 19; ++i) accents += E_ACUTE;
  for (int i = 0; i < 25; ++i) emoji += EMOJI;
  CopyBounded<19>(field, (accents + EURO).c_str());
  EXPECT_EQ(std::string(field), accents);
  CopyBounded<19>(field, emoji.c_str());
  EXPECT_EQ(std::string(field), emoji.substr(0, 19 * 4));
  CopyBounded<19>(field, field);
  EXPECT_EQ(CharacterCount(field), 19u);
  CopyBounded<19>(field, nullptr);
  EXPECT_EQ(std::string(field), "");
  // A field smaller than its characters could need still never holds a part of one.
  char small[6];
  CopyBounded(small, sizeof small, 5, "ab" EURO "c");
  EXPECT_EQ(std::string(small), "ab" EURO);
  CopyBounded(small, sizeof small, 5, "abc" EURO);
  EXPECT_EQ(std::string(small), "abc");
}

TEST(TextEncodingTest, AColumnIsPaddedByCharactersNotBytes) {
  EXPECT_EQ(PaddedToColumn("caf" E_ACUTE, 6), "caf" E_ACUTE "  ");
  EXPECT_EQ(PaddedToColumn("abcdef", 4), "abcdef");
}

// A field showed Latin1FromUtf8(before); what the model keeps once the user changed it.
TEST(TextEncodingTest, AnEditKeepsTheCharactersTheUserLeftAlone) {
  const struct {
    std::string before;
    std::string edited;
    std::string kept;
  } cases[] = {
      {"Caf" E_ACUTE " " EURO, "Caf\xE9 ?", "Caf" E_ACUTE " " EURO},
      {"Caf" E_ACUTE " " EURO, "Caf\xE9 ?s", "Caf" E_ACUTE " " EURO "s"},
      {EURO "5", "x?5", "x" EURO "5"},
      {OMEGA CJK OMEGA, "?!?", OMEGA "!" OMEGA},
      {"a" EURO "a", "a??a", "a" EURO "?a"},
      {OMEGA OMEGA, "?", OMEGA},
      {EURO, "", ""},
      {"", "caf\xE9", "caf" E_ACUTE},
      {"old", "new \xE9", "new " E_ACUTE},
      // A byte that is no UTF-8 was shown as one character, and stays.
      {"a\xE9" EURO "b", "a\xE9?xb", "a\xE9" EURO "xb"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EditedUtf8(c.before, c.edited), c.kept) << c.before << " edited to " << c.edited;
    // Kept from key to key, the field's text gives the same, whichever end the edit is nearer.
    if (IsValidUtf8(c.before)) {
      const std::string kept = EditedValidUtf8(c.before, Latin1FromUtf8(c.before), c.edited);
      EXPECT_EQ(kept, c.kept) << c.before << " edited to " << c.edited;
      EXPECT_EQ(Latin1FromUtf8(kept), c.edited);
    }
  }
}

// An edit near either end of a long text, as keys at the start or the end of a long field make.
TEST(TextEncodingTest, AnEditOfALongTextKeepsEveryCharacterLeftAlone) {
  std::string before;
  for (int i = 0; i < 500; ++i) before += "Caf" E_ACUTE " " EURO " " OMEGA CJK " ";
  const std::string shown = Latin1FromUtf8(before);
  const struct {
    std::string edited;
    std::string kept;
  } cases[] = {
      {shown + "\xE9", before + E_ACUTE},
      {shown.substr(0, shown.size() - 2),
       before.substr(0, before.size() - std::string(CJK " ").size())},
      {"x" + shown.substr(1), "x" + before.substr(1)},
      {shown.substr(0, 4) + shown.substr(7),
       before.substr(0, 5) + before.substr(5 + std::string(" " EURO " ").size())},
      {shown.substr(0, shown.size() - 2) + "y" + shown.substr(shown.size() - 1),
       before.substr(0, before.size() - std::string(CJK " ").size()) + "y "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EditedUtf8(before, c.edited), c.kept);
    EXPECT_EQ(EditedValidUtf8(before, shown, c.edited), c.kept);
  }
}

}  // namespace
