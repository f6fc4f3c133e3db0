/*
 * Pins the exact bytes that the PostScript text helpers return or write. The escaping tests
 * compare returned strings with a table, while the printing tests let a helper write into a
 * CapturedFile and compare its whole text. Each printed case gets a fresh capture, so the output
 * of one case cannot leak into the next. Null texts are passed as a cast nullptr, which fixes the
 * argument type for helpers that are also called with a std::string.
 */
#include "output/report_text.h"

#include <gtest/gtest.h>

#include "support/captured_file.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

struct EscapeCase {
  const char* input;
  const char* asString;  // kPostScriptString
  const char* asName;    // kPdfmarkName
};

TEST(EscapePostScriptTest, BothModes) {
  // String mode puts a backslash before delimiters and writes control bytes as three octal digits,
  // so a tab gives \011. Name mode turns blanks, tabs and line breaks into hyphens and drops the
  // delimiters: "a b (c) 50%" gives a-b-c-50. In both modes UTF-8 becomes Latin-1 (C3 A9 gives
  // E9), a character without a Latin-1 code becomes ?, and a lone E9 byte stays.
  const EscapeCase cases[] = {
      {"", "", ""},
      {"Main Map", "Main Map", "Main-Map"},
      {"f(x)", "f\\(x\\)", "fx"},
      {"<>[]{}/%\\", "\\<\\>\\[\\]\\{\\}\\/\\%\\\\", ""},
      {"a b (c) 50%", "a b \\(c\\) 50\\%", "a-b-c-50"},
      {"tab\tand\nline\r\x7f", "tab\\011and\\012line\\015\\177", "tab-and-line-\x7f"},
      {"caf\xe9", "caf\xe9", "caf\xe9"},
      {"caf\xc3\xa9 5\xe2\x82\xac (\xce\xa9)", "caf\xe9 5? \\(?\\)", "caf\xe9-5?-?"},
  };
  for (const EscapeCase& c : cases) {
    EXPECT_EQ(EscapePostScript(c.input, kPostScriptString), c.asString) << c.input;
    EXPECT_EQ(EscapePostScript(c.input, kPdfmarkName), c.asName) << c.input;
  }
  EXPECT_EQ(EscapePostScript(static_cast<const char*>(nullptr), 1), "");
}

// A comment ends at a line break: what follows it would run as PostScript. It is in Latin-1 as
// the document's texts, so that a PDF made of the file shows the title's accents.
TEST(PostScriptCommentTextTest, TheTextStopsBeforeItsFirstLineBreakAndIsLatin1) {
  // A form feed ends the text too, and brackets and percent signs stay bare because nothing in a
  // comment is parsed. One expected literal is split after \xDF, since a hex escape takes in every
  // hex digit that follows and would swallow the e.
  const std::pair<const char*, const char*> cases[] = {
      {"plan", "plan"},
      {"plan\nshowpage", "plan"},
      {"plan\r(x) show", "plan"},
      {"a\fb", "a"},
      {"\nall gone", ""},
      {"tab\tstays (50%)", "tab\tstays (50%)"},
      {"plan-Gr\u00F6\u00DFe.eps",
       "plan-Gr\xF6\xDF"
       "e.eps"},
      {"caf\u00E9 \u20AC\n\u00E9", "caf\xE9 ?"},
  };
  for (const auto& [text, comment] : cases) EXPECT_EQ(PostScriptCommentText(text), comment) << text;
  EXPECT_EQ(PostScriptCommentText(static_cast<const char*>(nullptr)), "");
}

TEST(EscapePostScriptTest, LongTextIsNotCut) {
  const std::string input(9000, ')');
  std::string expected;
  for (int i = 0; i < 9000; ++i) {
    expected += "\\)";
  }
  EXPECT_EQ(EscapePostScript(input, kPostScriptString), expected);
}

TEST(EscapePostScriptTest, TwoResultsInOneStatementStayDistinct) {
  CapturedFile out;
  // Both strings must live until fprintf returns. A buffer shared between calls would print one
  // text twice.
  std::fprintf(out.get(), "[/Dest /%sStub%s /DEST pdfmark\n",
               EscapePostScript("root map", kPdfmarkName).c_str(),
               EscapePostScript("S(1)", kPdfmarkName).c_str());
  EXPECT_EQ(out.Text(), "[/Dest /root-mapStubS1 /DEST pdfmark\n");
}

TEST(HasTextTest, WhiteSpaceOnlyIsNoText) {
  EXPECT_FALSE(HasText(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(HasText(""));
  EXPECT_FALSE(HasText(" \t\n\r\v\f"));
  EXPECT_TRUE(HasText("  x "));
  EXPECT_TRUE(HasText(std::string("\n.")));
}

struct WriterCase {
  const char* input;
  const char* expected;
};

TEST(PrintTextLinesTest, OneLinePerTextLine) {
  // Each line gets a blank before its closing bracket. A final line break starts no further line,
  // and a last line of blanks is dropped, but an empty line between others still prints "( ) P" to
  // keep its height.
  const WriterCase cases[] = {
      {"", ""},
      {"one", "(one ) P\n"},
      {"one\n", "(one ) P\n"},
      {"one\n  ", "(one ) P\n"},
      {"a\n\nb(c)", "(a ) P\n( ) P\n(b\\(c\\) ) P\n"},
      {"\n", "( ) P\n"},
  };
  for (const WriterCase& c : cases) {
    CapturedFile out;
    PrintTextLines(out.get(), c.input);
    EXPECT_EQ(out.Text(), c.expected) << "input: " << c.input;
  }
  CapturedFile out;
  PrintTextLines(out.get(), static_cast<const char*>(nullptr));
  EXPECT_EQ(out.Text(), "");
}

TEST(PrintTextLinesTest, LongLineIsNotCut) {
  CapturedFile out;
  PrintTextLines(out.get(), std::string(3000, '('));
  std::string expected = "(";
  for (int i = 0; i < 3000; ++i) {
    expected += "\\(";
  }
  EXPECT_EQ(out.Text(), expected + " ) P\n");
}

struct ParagraphCase {
  const char* input;
  int indent;
  const char* expected;
};

TEST(PrintParagraphTest, JoinsLinesAndSeparatesParagraphs) {
  // A single line break becomes one blank, even beside an existing blank. One or more empty lines
  // start a new paragraph, which opens with "5 a". A nonzero indent comes before every paragraph,
  // after that "5 a", so 36 gives "5 a 36 T". Trailing empty lines print neither a paragraph nor a
  // gap.
  const ParagraphCase cases[] = {
      {"", 0, ""},
      {"one", 0, "(one ) P\n"},
      {"a\nb", 0, "(a b ) P\n"},
      {"a \nb", 0, "(a b ) P\n"},
      {"a\n b", 0, "(a b ) P\n"},
      {"a\n", 0, "(a ) P\n"},
      {"a\n\nb", 0, "(a ) P\n5 a (b ) P\n"},
      {"a\n\nb\nc", 36, "36 T (a ) P\n5 a 36 T (b c ) P\n"},
      {"description\n\n", 0, "(description ) P\n"},
      {"a\n\n\n\nb", 0, "(a ) P\n5 a (b ) P\n"},
      {"a\n\n\nb", 0, "(a ) P\n5 a (b ) P\n"},
      {"\n\n  \n\n", 0, ""},
      {"50% (max)", 0, "(50\\% \\(max\\) ) P\n"},
  };
  for (const ParagraphCase& c : cases) {
    CapturedFile out;
    PrintParagraph(out.get(), c.input, c.indent);
    EXPECT_EQ(out.Text(), c.expected) << "input: " << c.input;
  }
  CapturedFile out;
  PrintParagraph(out.get(), static_cast<const char*>(nullptr), 0);
  EXPECT_EQ(out.Text(), "");
}

TEST(PrintParagraphTest, LongParagraphIsNotCut) {
  std::string input;
  std::string expected;
  for (int i = 0; i < 4000; ++i) {
    input += "word\n";
    expected += i == 0 ? "word" : " word";
  }
  CapturedFile out;
  PrintParagraph(out.get(), input, 0);
  EXPECT_EQ(out.Text(), "(" + expected + " ) P\n");
}

TEST(ReportTextSizeTest, StartsAtTheNormalSize) { EXPECT_EQ(gReportTextSize, 10); }

}  // namespace
