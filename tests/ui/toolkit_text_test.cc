#include "ui/toolkit_text.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr char kUtf8[] = "UTF-8";
constexpr char kCLocale[] = "ANSI_X3.4-1968";  // what the C locale names
constexpr char kLatin1[] = "ISO-8859-1";
constexpr char kLatin9[] = "ISO-8859-15";

TEST(ToolkitTextTest, EachCharacterIsShownAsOneLatin1Byte) {
  const struct {
    std::string model;
    std::string shown;
  } cases[] = {
      {"Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xE9 ?"},
      {"\xC2\xA0\xC3\xBF \xE6\x97\xA5 \xCE\xA9", "\xA0\xFF ? ?"},
      {"a\xC2\x85z", "a?z"},   // a C1 control
      {"caf\xE9", "caf\xE9"},  // a byte of no UTF-8 sequence is a Latin-1 character
  };
  for (const auto& c : cases) EXPECT_EQ(ToolkitText(c.model), c.shown) << c.model;
}

// A character class as the toolkit's C code asks for it (the C library's macros).
bool HasClass(int c, unsigned short character_class) {
  return ((*__ctype_b_loc())[c] & character_class) != 0;
}

// Only the printable Latin-1 characters join the printable ones; nothing else changes. The table
// stays whatever switches the thread's locale: the C++ library's first locale, a number put into
// a stream, a locale used and left.
TEST(ToolkitTextTest, Latin1StaysPrintableForTheToolkit) {
  std::istringstream words("two words");
  std::string word;
  words >> word;
  std::ostringstream number;
  number << 1.5;
  const locale_t previous = uselocale(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0)));
  uselocale(previous);
  for (const int c : {0xE9, 0xFF, 0xA0}) EXPECT_TRUE(HasClass(c, _ISprint)) << c;
  EXPECT_TRUE(HasClass(0xE9, _ISgraph) && !HasClass(0xA0, _ISgraph));
  for (const int c : {0x85, 0x9F, EOF}) EXPECT_FALSE(HasClass(c, _ISprint)) << c;
  EXPECT_FALSE(HasClass(0xE9, _ISalpha) || HasClass(0xA0, _ISspace) || HasClass(0xC9, _ISupper));
  EXPECT_TRUE(HasClass('a', _ISprint) && HasClass('a', _ISalpha) && HasClass('7', _ISdigit) &&
              HasClass(' ', _ISspace));
}

// The file selector's list lines: each name shown as the toolkit can show it, behind the line's
// mark, and kept as the folder holds it. (A "\u00dc" listed as it is on disk, 0xC3 0x9C, lost
// its 0x9C in the name field, and a file of another name was looked for.)
TEST(ToolkitTextTest, TheFileSelectorsLinesShowEachNameAndKeepItsBytes) {
  const struct {
    std::string line;
    const char* codeset;
    char mark;
    std::string name;
    std::string shown;
  } cases[] = {
      {"D sub", kUtf8, 'D', "sub", "sub"},
      {"D ..", kUtf8, 'D', "..", ".."},
      {"  \xC3\x9Cn\xC3\xAF"
       "code caf\xC3\xA9.ucm",
       kUtf8, ' ',
       "\xC3\x9Cn\xC3\xAF"
       "code caf\xC3\xA9.ucm",
       "\xDCn\xEF"
       "code caf\xE9.ucm"},
      {"D \xC3\x96rdner", kUtf8, 'D', "\xC3\x96rdner", "\xD6rdner"},
      {"  \xE6\x97\xA5.ucm", kUtf8, ' ', "\xE6\x97\xA5.ucm", "?.ucm"},
      {"  old\xE9.ucm", kUtf8, ' ', "old\xE9.ucm", "old\xE9.ucm"},  // no UTF-8: Latin-1 bytes
      {"  plan\xE9.ucm", kLatin1, ' ', "plan\xE9.ucm", "plan\xE9.ucm"},
      {"  @bold.ucm", kUtf8, ' ', "@bold.ucm", "@bold.ucm"},
      {"  tab\there\x7F.ucm", kUtf8, ' ', "tab\there\x7F.ucm", "tab?here?.ucm"},
      {"p fifo", kUtf8, 'p', "fifo", "fifo"},
      // The pieces of a name broken at its line end: no mark, shown as they stand.
      {"  aa", kUtf8, ' ', "aa", "aa"},
      {"line.ucm", kUtf8, '\0', "line.ucm", "line.ucm"},
      {"", kUtf8, '\0', "", ""},
  };
  for (const auto& c : cases) {
    const ListedName listed = ListedNameFromLine(c.line, c.codeset);
    EXPECT_EQ(listed.mark, c.mark) << c.line;
    EXPECT_EQ(listed.name, c.name) << c.line;
    EXPECT_EQ(listed.shown, c.shown) << c.line;
    // The mark leads the line shown, so that a name's "@" is never read as the list's format.
    EXPECT_EQ(ShownListLine(listed),
              c.mark == '\0' ? c.shown : std::string(1, c.mark) + " " + c.shown)
        << c.line;
  }
}

// The name field's text taken back to a file of the list: the one picked, or the only one shown
// so; a name typed, a folder's, or one that several files show and none was picked, is none.
TEST(ToolkitTextTest, TheNameFieldNamesTheFilePickedByItsOwnBytes) {
  std::vector<ListedName> list;
  for (const char* line :
       {"D sub", "  caf\xC3\xA9.ucm", "  \xE6\x97\xA5.ucm", "  \xE6\x9C\x88.ucm", "  sub", "line"})
    list.push_back(ListedNameFromLine(line, kUtf8));
  const struct {
    std::string typed;
    int picked;
    int found;  // its place in the list; -1 for none
  } cases[] = {
      {"caf\xE9.ucm", -1, 1}, {"caf\xE9.ucm", 3, 1}, {"?.ucm", 3, 3}, {"?.ucm", 2, 2},
      {"?.ucm", -1, -1},      {"?.ucm", 1, -1},      {"sub", -1, 4},  {"caf\xE9", -1, -1},
      {"other.ucm", 1, -1},   {"?.ucm", 9, -1},      {"line", 5, -1},
  };
  for (const auto& c : cases) {
    const ListedName* found = FileShownAs(list, c.typed, c.picked);
    EXPECT_EQ(found == nullptr ? -1 : static_cast<int>(found - list.data()), c.found)
        << c.typed << " picked " << c.picked;
  }
}

TEST(ToolkitTextTest, FileNamesAreShownFromTheSystemsEncoding) {
  const struct {
    std::string system_name;
    const char* codeset;
    std::string shown;
  } cases[] = {
      {"plan.ucm", kUtf8, "plan.ucm"},
      {"plan\xC3\xA9.ucm", kUtf8, "plan\xE9.ucm"},
      {"\xE6\x97\xA5 \xE2\x82\xAC.ucm", kUtf8, "? ?.ucm"},
      {"plan\xC3\xA9.ucm", kCLocale, "plan\xE9.ucm"},
      {"plan\xE9.ucm", kLatin1, "plan\xE9.ucm"},
      {"\xA4 \xE9.ucm", kLatin9, "? \xE9.ucm"},  // the euro sign of Latin-9
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToolkitFileName(c.system_name, c.codeset), c.shown)
        << c.system_name << " in " << c.codeset;
  }
}

// What the file selector hands back: the directory's own names as they are on disk, a name the
// user typed in Latin-1.
TEST(ToolkitTextTest, TypedFileNamesTakeTheSystemsEncoding) {
  char pattern[] = "/tmp/tarvik-names-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  std::filesystem::create_directory(dir + "/caf\xC3\xA9");
  std::fclose(std::fopen((dir + "/old\xE9.ucm").c_str(), "w"));  // a name of Latin-1 bytes

  const struct {
    std::string chosen;
    const char* codeset;
    std::string system_name;
  } cases[] = {
      {"/caf\xC3\xA9/plan\xE9.ucm", kUtf8, "/caf\xC3\xA9/plan\xC3\xA9.ucm"},
      {"/caf\xE9/plan.ucm", kUtf8, "/caf\xC3\xA9/plan.ucm"},
      {"/old\xE9.ucm", kUtf8, "/old\xE9.ucm"},
      {"/new\xE9.ucm", kCLocale, "/new\xC3\xA9.ucm"},
      {"/new\xE9.ucm", kLatin1, "/new\xE9.ucm"},
      {"/new\xE9\xA4.ucm", kLatin9, "/new\xE9?.ucm"},  // no currency sign in Latin-9
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SystemFileName((dir + c.chosen).c_str(), c.codeset), dir + c.system_name)
        << c.chosen << " in " << c.codeset;
  }
  EXPECT_EQ(SystemFileName("plan.ucm", kUtf8), "plan.ucm");
  EXPECT_EQ(SystemFileName(nullptr, kUtf8), "");
  std::filesystem::remove_all(dir);
}

}  // namespace
