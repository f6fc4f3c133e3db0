/*
 * Compares what the XML helpers return or write, byte by byte, and has xmllint read one escaped
 * text back. The indentation level belongs to no stream: it is shared by all writer calls, so
 * every writer test resets it before its first output. Opening a block raises the level by three
 * columns and closing one lowers it before the end tag is written. The read-back test needs a
 * writable /tmp and xmllint on the path.
 */
#include "output/xml_output.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include "support/captured_file.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct EscapeCase {
  const char* input;
  const char* expected;
};

TEST(EscapeXMLTest, EscapesMarkupKeepsUtf8AndDropsControls) {
  // Tab, newline and carriage return become character references because a parser would turn raw
  // ones in an attribute into blanks. Existing entities are escaped again, so the text reads back
  // unchanged. The controls 80 to 9F go both as single bytes and as UTF-8 (C2 85), and so do
  // U+FFFE and U+FFFF, which XML forbids. Some literals are split so that a hex escape does not
  // take in the letter after it.
  const EscapeCase cases[] = {
      {"", ""},
      {"plain text 42", "plain text 42"},
      {"if a<b & \"c\"", "if a&lt;b &amp; &quot;c&quot;"},
      {"x > y's", "x &gt; y&apos;s"},
      {"line1\nline2", "line1&#xA;line2"},
      {"a\tb\rc", "a&#x9;b&#xD;c"},
      {"&amp;", "&amp;amp;"},
      {"\x01"
       "a\x1f"
       "b\x7f"
       "c\x80"
       "d\x85\x9f",
       "abcd"},
      {"5\xe2\x82\xac \xce\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80",
       "5\xe2\x82\xac \xce\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80"},
      {"caf\xc3\xa9 \xc2\xa0", "caf\xc3\xa9 \xc2\xa0"},
      {"a\xc2\x85"
       "b\xef\xbf\xbe"
       "c\xef\xbf\xbf",
       "abc"},
      // Bytes of no UTF-8 sequence are Latin-1 characters.
      {"caf\xe9", "caf\xc3\xa9"},
      {"\xa0\xb5\xc0\xff", "\xc2\xa0\xc2\xb5\xc3\x80\xc3\xbf"},
  };
  for (const EscapeCase& c : cases) {
    EXPECT_EQ(EscapeXML(c.input), c.expected) << "input: " << c.input;
  }
  EXPECT_EQ(EscapeXML(static_cast<const char*>(nullptr)), "");
  // The length is given, so the string holds a zero byte in its middle. Escaping must go by the
  // length: it drops the zero and still reaches the b.
  EXPECT_EQ(EscapeXML(std::string("a\0b", 3)), "ab");
}

TEST(EscapeXMLTest, LongTextIsNotCut) {
  const std::string input(10000, '&');
  std::string expected;
  for (int i = 0; i < 10000; ++i) {
    expected += "&amp;";
  }
  EXPECT_EQ(EscapeXML(input), expected);
}

TEST(EscapeXMLTest, TwoResultsInOneStatementStayDistinct) {
  CapturedFile out;
  std::fprintf(out.get(), "name=\"%s\" description=\"%s\"", EscapeXML("a&b").c_str(),
               EscapeXML("<c>").c_str());
  EXPECT_EQ(out.Text(), "name=\"a&amp;b\" description=\"&lt;c&gt;\"");
}

// xmllint must accept every byte our text can hold, and must read the attribute back as the
// UTF-8 text, the bytes of no UTF-8 sequence as Latin-1, tab, newline and carriage return included.
TEST(EscapeXMLTest, EveryByteGivesWellFormedUtf8ThatReadsBack) {
  std::string all;
  std::string expected;
  // In rising order no lead byte is followed by a continuation byte, so the bytes from 80 up form
  // no UTF-8 sequence by accident and each counts as Latin-1. The last one, FF, is followed by the
  // 5 of the text added below.
  for (int c = 1; c < 256; ++c) {
    all += static_cast<char>(c);
    const bool dropped =
        (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0x7f && c <= 0x9f);
    if (dropped) {
      continue;
    }
    if (c < 0x80) {
      expected += static_cast<char>(c);
    } else {
      // Two-byte UTF-8 for a Latin-1 code: E9 gives C0 | 3 = C3 and 80 | 29 = A9.
      expected += static_cast<char>(0xc0 | (c >> 6));
      expected += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  const std::string utf8 = "5\xe2\x82\xac \xce\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80";
  all += utf8;
  expected += utf8;

  char path[] = "/tmp/tarvik-escape-XXXXXX";
  // mkstemp writes the final name into path, which therefore has to be a writable array. The
  // stream made by fdopen takes over the descriptor, and fclose closes both.
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  FILE* file = fdopen(fd, "w");
  ASSERT_NE(file, nullptr);
  // Only the attribute is read back, but a fault in the element's content would make the parse
  // fail as well.
  std::fprintf(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<t v=\"%s\">%s</t>\n",
               EscapeXML(all).c_str(), EscapeXML(all).c_str());
  // Closing flushes the text. xmllint would otherwise find an incomplete file.
  std::fclose(file);

  // Error messages join the output, so a failed run shows them through readBack.
  const std::string command = std::string("xmllint --xpath 'string(/t/@v)' ") + path + " 2>&1";
  FILE* reader = popen(command.c_str(), "r");
  ASSERT_NE(reader, nullptr);
  std::string readBack;
  for (int c = std::fgetc(reader); c != EOF; c = std::fgetc(reader)) {
    readBack += static_cast<char>(c);
  }
  const int status = pclose(reader);
  // Removed before the assertion, which leaves the function on failure and would leave the file
  // behind.
  unlink(path);
  ASSERT_EQ(status, 0) << readBack;
  EXPECT_EQ(readBack, expected + "\n");  // xmllint ends its answer with a newline
}

struct CompressCase {
  const char* input;
  const char* expected;
};

TEST(CompressBlanksTest, DropsOuterBlanksAndJoinsRuns) {
  // Only the space character counts as a blank here; a tab stays.
  const CompressCase cases[] = {
      {"", ""},       {"     ", ""},          {"  two   words ", "two words"},
      {"one", "one"}, {"a b  c   ", "a b c"}, {"tab\tstays", "tab\tstays"},
  };
  for (const CompressCase& c : cases) {
    EXPECT_EQ(CompressBlanks(c.input), c.expected) << "input: '" << c.input << "'";
  }
  EXPECT_EQ(CompressBlanks(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(CompressBlanks(std::string(300, ' ') + "x" + std::string(300, ' ') + "y"), "x y");
}

TEST(XMLWritersTest, WriteExactBytesWithNestedIndentation) {
  ResetXMLIndentation();
  CapturedFile out;
  PrintXML(out.get(), "?xml version='1.0' standalone='no'?");
  PrintNewXMLBlock(out.get(), "ucm-design dtd-version=\"23\"");
  LinebreakXML(out.get());
  PrintNewXMLBlock(out.get(), "hyperedge-connection source-hyperedge=\"h1\"");
  PrintXML(out.get(), "hyperedge-ref hyperedge-id=\"h2\" /");
  PrintEndXMLBlock(out.get(), "hyperedge-connection");
  // PrintXMLText writes the indentation and the text but no brackets or line end, so the tag can
  // be finished by hand. The level then has to be raised by hand too, to balance the
  // PrintEndXMLBlock that follows.
  PrintXMLText(out.get(), "<model");
  std::fputs(" id=\"m1\" >\n", out.get());
  IndentXML();
  PrintXML(out.get(), "x /");
  PrintEndXMLBlock(out.get(), "model");
  PrintEndXMLBlock(out.get(), "ucm-design");

  EXPECT_EQ(out.Text(),
            "<?xml version='1.0' standalone='no'?>\n"
            "<ucm-design dtd-version=\"23\">\n"
            "\n"
            "   <hyperedge-connection source-hyperedge=\"h1\">\n"
            "      <hyperedge-ref hyperedge-id=\"h2\" />\n"
            "   </hyperedge-connection>\n"
            "   <model id=\"m1\" >\n"
            "      <x />\n"
            "   </model>\n"
            "</ucm-design>\n");
  EXPECT_EQ(XMLIndentation(), 0);
}

TEST(XMLWritersTest, IndentationNeverGoesBelowZero) {
  ResetXMLIndentation();
  CapturedFile out;
  // Three steps out at level zero must leave no debt: the next opened block starts in the first
  // column and raises the level to 3.
  PrintEndXMLBlock(out.get(), "stray");
  OutdentXML();
  OutdentXML();
  EXPECT_EQ(XMLIndentation(), 0);
  PrintNewXMLBlock(out.get(), "a");
  EXPECT_EQ(out.Text(), "</stray>\n<a>\n");
  EXPECT_EQ(XMLIndentation(), 3);
}

TEST(XMLWritersTest, DeepNestingIsWrittenInFullAndResetClearsIt) {
  ResetXMLIndentation();
  for (int i = 0; i < 25; ++i) {
    IndentXML();
  }
  CapturedFile out;
  PrintXMLText(out.get(), "x");
  EXPECT_EQ(out.Text(), std::string(75, ' ') + "x");

  ResetXMLIndentation();
  EXPECT_EQ(XMLIndentation(), 0);
}

// The pieces of a line come out the same whether they go straight into the stream's buffer, fill
// it in the middle of a piece, or go through writes of their own (no buffer, a line buffer).
TEST(XMLWritersTest, PiecesComeOutTheSameWhateverTheStreamsBuffer) {
  // 22 levels of three columns give 66 blanks, and the end tag stands one level further out at 63.
  // A tiny negative number keeps its sign when rounded to zero, and a null text gives an empty
  // attribute.
  const std::string expected = std::string(66, ' ') +
                               "<a n=\"42\" m=\"-7\" x=\"0.500000\" y=\"-0.000000\" "
                               "s=\"a&lt;b &amp; &quot;c&quot;\" t=\"plain\" u=\"\" />\n" +
                               std::string(63, ' ') + "</b>\n\n";
  struct Buffering {
    int mode;
    std::size_t size;
  };
  // No buffer, a buffer of 5 bytes that fills inside most pieces, a line buffer, and one that
  // holds the whole output.
  for (const Buffering buffering : {Buffering{_IONBF, 0}, Buffering{_IOFBF, 5},
                                    Buffering{_IOLBF, 4096}, Buffering{_IOFBF, 65536}}) {
    SCOPED_TRACE(buffering.size);
    // The extra byte keeps the vector from being empty at size 0. It is declared before the
    // capture, so it is destroyed after it and the stream never outlives its buffer.
    std::vector<char> buffer(buffering.size + 1);
    CapturedFile out;
    // setvbuf is only valid before the first output on the stream.
    std::setvbuf(out.get(), buffering.size > 0 ? buffer.data() : nullptr, buffering.mode,
                 buffering.size);
    ResetXMLIndentation();
    for (int i = 0; i < 22; ++i) IndentXML();
    WriteIndentedXML(out.get(), "<a n=\"", 42, "\" m=\"", -7, "\" x=\"", XmlFixed{0.5}, "\" y=\"",
                     XmlFixed{-1e-9}, "\" s=\"", XmlEscaped("a<b & \"c\""), "\" t=\"",
                     XmlEscaped(std::string("plain")), "\" u=\"",
                     XmlEscaped(static_cast<const char*>(nullptr)), "\" />\n");
    PrintEndXMLBlock(out.get(), "b");
    LinebreakXML(out.get());
    EXPECT_EQ(out.Text(), expected);
  }
  ResetXMLIndentation();
}

}  // namespace
