#include "output/xml_output.h"

#include "collections/text_encoding.h"

namespace {

constexpr int kBlanksPerLevel = 3;

// Process-wide: writers of nested elements call each other without passing a level around.
int gXmlIndentation = 0;

void WriteIndentation(FILE* file) {
  for (int i = 0; i < gXmlIndentation; ++i) {
    std::fputc(' ', file);
  }
}

void WriteText(FILE* file, std::string_view text) {
  if (!text.empty()) {
    std::fwrite(text.data(), 1, text.size(), file);
  }
}

}  // namespace

void ResetXMLIndentation() { gXmlIndentation = 0; }

int XMLIndentation() { return gXmlIndentation; }

void IndentXML() { gXmlIndentation += kBlanksPerLevel; }

void OutdentXML() {
  if (gXmlIndentation < kBlanksPerLevel) {
    gXmlIndentation = 0;
    return;
  }
  gXmlIndentation -= kBlanksPerLevel;
}

void PrintNewXMLBlock(FILE* file, std::string_view text) {
  PrintXML(file, text);
  IndentXML();
}

void PrintEndXMLBlock(FILE* file, std::string_view name) {
  OutdentXML();
  WriteIndentation(file);
  std::fputs("</", file);
  WriteText(file, name);
  std::fputs(">\n", file);
}

void PrintXML(FILE* file, std::string_view text) {
  WriteIndentation(file);
  std::fputc('<', file);
  WriteText(file, text);
  std::fputs(">\n", file);
}

void PrintXMLText(FILE* file, std::string_view text) {
  WriteIndentation(file);
  WriteText(file, text);
}

void LinebreakXML(FILE* file) { std::fputc('\n', file); }

std::string EscapeXML(const char* text) {
  return text == nullptr ? std::string() : EscapeXML(std::string_view(text));
}

std::string EscapeXML(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = 0;
    at += NextCharacter(text, at, &c);
    switch (c) {
      case '&':
        out += "&amp;";
        continue;
      case '<':
        out += "&lt;";
        continue;
      case '>':
        out += "&gt;";
        continue;
      case '\'':
        out += "&apos;";
        continue;
      case '"':
        out += "&quot;";
        continue;
      case '\t':
        out += "&#x9;";
        continue;
      case '\n':
        out += "&#xA;";
        continue;
      case '\r':
        out += "&#xD;";
        continue;
      default:
        break;
    }
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool not_a_character = c == 0xFFFE || c == 0xFFFF;
    if (control || not_a_character) {
      continue;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::string CompressBlanks(const char* text) {
  return text == nullptr ? std::string() : CompressBlanks(std::string_view(text));
}

std::string CompressBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pendingBlank = false;
  for (const char c : text) {
    if (c == ' ') {
      pendingBlank = !out.empty();
      continue;
    }
    if (pendingBlank) {
      out += ' ';
      pendingBlank = false;
    }
    out += c;
  }
  return out;
}
