/*
 * Prepares text for the PostScript report and writes it as lines, paragraphs and headings. Text
 * printed into the document goes through EscapePostScript, which converts it to Latin-1 and either
 * escapes or drops the characters PostScript treats specially; the destination builders use the
 * same function to make names. Size and heading style come from globals that PutBackReportOptions
 * sets back to their starting values. The overloads taking a char pointer deal with null and leave
 * the work to those taking a view.
 */
#include "output/report_text.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "collections/text_encoding.h"

namespace {
constexpr int kStartReportTextSize = 10;
constexpr int kStartReportHeadingSize = 12;

}  // namespace

int gReportTextSize = kStartReportTextSize;
int gReportHeadingSize = kStartReportHeadingSize;
bool gReportCentredHeadings = false;
bool gReportPdfLinks = false;

void PutBackReportOptions() {
  gReportTextSize = kStartReportTextSize;
  gReportHeadingSize = kStartReportHeadingSize;
  gReportCentredHeadings = false;
  gReportPdfLinks = false;
  std::fill(std::begin(gReportOptions), std::end(gReportOptions), 1);
}

namespace {

// The zero byte is ruled out first because strchr would find the string's own terminator and
// report a match.
bool IsPostScriptSpecial(char c) { return c != '\0' && std::strchr("()<>[]{}/%\\", c) != nullptr; }

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void WriteTextLine(FILE* file, std::string_view line) {
  const std::string escaped = EscapePostScript(line, kPostScriptString);
  std::fprintf(file, "(%s ) P\n", escaped.c_str());
}

}  // namespace

std::string EscapePostScript(const char* text, int keep) {
  // Null is answered here, since a string_view must not be built from a null pointer.
  return text == nullptr ? std::string() : EscapePostScript(std::string_view(text), keep);
}

std::string EscapePostScript(std::string_view text, int keep) {
  std::string out;
  out.reserve(text.size());
  // The report's fonts hold Latin-1: the model's UTF-8 is converted here, at the report's edge.
  for (const char c : Latin1FromUtf8(text)) {
    // With `keep`, a special character gets a backslash; without it, the character is dropped. So
    // "f(x) 1" becomes "f\(x\) 1" or "fx-1".
    if (IsPostScriptSpecial(c)) {
      if (keep) {
        out += '\\';
        out += c;
      }
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (!keep) {
      // Any blank or control character would end the name token: it becomes "-" as a blank does.
      out += byte <= ' ' ? '-' : c;
    } else if (byte < ' ' || byte == 0x7f) {
      // Room for the backslash, three octal digits and the closing zero: a tab gives "\011".
      char octal[5];
      std::snprintf(octal, sizeof octal, "\\%03o", byte);
      out += octal;
    } else {
      out += c;
    }
  }
  return out;
}

std::string PostScriptCommentText(const char* text) {
  return text == nullptr ? std::string() : PostScriptCommentText(std::string_view(text));
}

std::string PostScriptCommentText(std::string_view text) {
  // Latin-1 as the document's texts, so that a reader showing the title reads the same letters.
  return Latin1FromUtf8(text.substr(0, text.find_first_of("\n\r\f")));
}

bool HasText(const char* text) { return text != nullptr && HasText(std::string_view(text)); }

bool HasText(std::string_view text) {
  for (const char c : text) {
    if (!IsWhiteSpace(c)) {
      return true;
    }
  }
  return false;
}

void PrintTextLines(FILE* file, const char* text) {
  if (text != nullptr) {
    PrintTextLines(file, std::string_view(text));
  }
}

void PrintTextLines(FILE* file, std::string_view text) {
  std::size_t start = 0;
  for (std::size_t newline = text.find('\n'); newline != std::string_view::npos;
       newline = text.find('\n', start)) {
    // A line closed by a newline is written even when empty, while the rest after the last newline
    // needs text. Thus "a\n\nb\n" gives three lines, the middle one empty.
    WriteTextLine(file, text.substr(start, newline - start));
    start = newline + 1;
  }
  const std::string_view rest = text.substr(start);
  if (HasText(rest)) {
    WriteTextLine(file, rest);
  }
}

void PrintParagraph(FILE* file, const char* text, int indent) {
  if (text != nullptr) {
    PrintParagraph(file, std::string_view(text), indent);
  }
}

void PrintParagraph(FILE* file, std::string_view text, int indent) {
  // Stays true until a paragraph is really printed, so the "5 a " gap comes only between printed
  // ones.
  bool first = true;
  std::string paragraph;
  // Paragraphs without text (runs of empty lines, a text ending in a blank line) print nothing.
  const auto flush = [&]() {
    if (HasText(paragraph)) {
      if (!first) {
        std::fputs("5 a ", file);
      }
      if (indent != 0) {
        std::fprintf(file, "%d T ", indent);
      }
      WriteTextLine(file, paragraph);
      first = false;
    }
    paragraph.clear();
  };

  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\n') {
      paragraph += c;
      continue;
    }
    const bool atEnd = i + 1 == text.size();
    const char next = atEnd ? '\0' : text[i + 1];
    // Two newlines end the paragraph and a single one joins lines: "one\ntwo\n\nthree" prints "one
    // two" and "three". The extra step skips the second newline.
    if (next == '\n') {
      flush();
      ++i;
      continue;
    }
    // No joining blank is added where one already stands on either side, or at the start or end of
    // the text, so joining never doubles a blank.
    const bool blankBeside = next == ' ' || (!paragraph.empty() && paragraph.back() == ' ');
    if (atEnd || blankBeside || paragraph.empty()) {
      continue;
    }
    paragraph += ' ';
  }
  flush();
}

void PrintSectionHeading(FILE* file, const char* title) {
  const std::string text = EscapePostScript(title, kPostScriptString);
  if (gReportCentredHeadings) {
    std::fprintf(file, "60 PS L %d bol\n1.5 rule (%s) centre s L 1.5 rule L\n", gReportHeadingSize,
                 text.c_str());
  } else {
    std::fprintf(file, "60 PS L %d bol\n(%s) s L 1.5 rule L\n", gReportHeadingSize, text.c_str());
  }
}

std::string ReportMapDestination(const char* map_name, bool root, int map_id) {
  // The id keeps maps apart whose names come out alike after escaping. A root map "Main" with id 7
  // gives "RootMain.m7".
  return std::string(root ? "Root" : "Plugin") + EscapePostScript(map_name, kPdfmarkName) + ".m" +
         std::to_string(map_id);
}

std::string ReportStubDestination(const char* map_name, bool root, int map_id,
                                  const char* stub_name, int stub_number) {
  // Extends the map's destination, so equal stubs in different maps stay distinct: stub "S" number
  // 2 there gives "RootMain.m7StubS.h2".
  return ReportMapDestination(map_name, root, map_id) + "Stub" +
         EscapePostScript(stub_name, kPdfmarkName) + ".h" + std::to_string(stub_number);
}
