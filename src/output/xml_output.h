// Shared writers of every XML text the program produces (design file, scenario files).
//
// All writers share one process-wide indentation, 3 blanks per level. Every element opened with
// PrintNewXMLBlock or IndentXML is closed with PrintEndXMLBlock or OutdentXML, so each writer
// leaves the level where it found it.
//
// Every piece of text goes straight into the stream's own buffer where the C library lets a
// writer fill it directly, as its putc_unlocked does, and the buffer has room for it; else through
// one write to the stream. No text is built apart first, no number passes through printf, and
// the stream, the writer's alone on the one thread, takes no lock.
#ifndef TARVIK_OUTPUT_XML_OUTPUT_H
#define TARVIK_OUTPUT_XML_OUTPUT_H

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

// The pieces that WriteXML writes: a text as it stands (a null text is none), an integer in
// decimal, and these two.
// A number as printf's "%f" writes it in the C locale ("0.500000").
struct XmlFixed {
  double value;
};
// A text as EscapeXML gives it, escaped on its way into the stream; a null text is empty.
struct XmlEscaped {
  explicit XmlEscaped(std::string_view text) : text(text) {}
  explicit XmlEscaped(const char* text) : text(text != nullptr ? text : "") {}
  explicit XmlEscaped(const std::string& text) : text(text) {}
  std::string_view text;
};

namespace xml_output {

constexpr int kBlanksPerLevel = 3;

// Process-wide: writers of nested elements call each other without passing a level around.
inline int indentation = 0;

// Where `size` characters may be put directly, or null.
inline char* RoomFor(FILE* file, std::size_t size) {
#if defined(__GLIBC__)
  if (file->_IO_write_end - file->_IO_write_ptr >= static_cast<std::ptrdiff_t>(size))
    return file->_IO_write_ptr;
#else
  (void)file;
  (void)size;
#endif
  return nullptr;
}

// The characters put from RoomFor's answer up to `end` now belong to the stream.
inline void Took(FILE* file, char* end) {
#if defined(__GLIBC__)
  file->_IO_write_ptr = end;
#else
  (void)file;
  (void)end;
#endif
}

inline void Put(FILE* file, std::string_view text) {
  if (char* at = RoomFor(file, text.size())) {
    std::memcpy(at, text.data(), text.size());
    Took(file, at + text.size());
  } else {
    fwrite_unlocked(text.data(), 1, text.size(), file);
  }
}
inline void Put(FILE* file, const char* text) {
  if (text != nullptr) Put(file, std::string_view(text));
}
void Put(FILE* file, long long number);
inline void Put(FILE* file, int number) { Put(file, static_cast<long long>(number)); }
void Put(FILE* file, XmlFixed number);
void Put(FILE* file, XmlEscaped text);
// A character or a truth value is no number: write them as texts.
void Put(FILE* file, char c) = delete;
void Put(FILE* file, bool b) = delete;

// Blanks are copied a fixed number at a time, the usual depths in one copy.
constexpr std::size_t kBlankPiece = 64;
inline constexpr char kBlanks[kBlankPiece + 1] =
    "                                                                ";
void PutDeepIndentation(FILE* file);
inline void PutIndentation(FILE* file) {
  const auto blanks = static_cast<std::size_t>(indentation);
  char* at = blanks <= kBlankPiece ? RoomFor(file, kBlankPiece) : nullptr;
  if (at == nullptr) {
    PutDeepIndentation(file);
    return;
  }
  std::memcpy(at, kBlanks, kBlankPiece);
  Took(file, at + blanks);
}

}  // namespace xml_output

// The pieces in order, into the stream. Written out where it is called, so that the length of
// each literal text is known when the program is built.
template <typename... Pieces>
[[gnu::always_inline]] inline void WriteXML(FILE* file, const Pieces&... pieces) {
  (xml_output::Put(file, pieces), ...);
}

// The current indentation, then the pieces: a line, or the start of one.
template <typename... Pieces>
[[gnu::always_inline]] inline void WriteIndentedXML(FILE* file, const Pieces&... pieces) {
  xml_output::PutIndentation(file);
  (xml_output::Put(file, pieces), ...);
}

// Back to no indentation; done once at start-up.
inline void ResetXMLIndentation() { xml_output::indentation = 0; }

// The current indentation in blanks (a multiple of 3, never negative).
inline int XMLIndentation() { return xml_output::indentation; }

// One level more or less, writing nothing. Lowering at level 0 keeps level 0.
inline void IndentXML() { xml_output::indentation += xml_output::kBlanksPerLevel; }
inline void OutdentXML() {
  xml_output::indentation = xml_output::indentation < xml_output::kBlanksPerLevel
                                ? 0
                                : xml_output::indentation - xml_output::kBlanksPerLevel;
}

// "<text>" on a line of its own, level unchanged; pass a text ending in " /" for an empty element.
inline void PrintXML(FILE* file, std::string_view text) {
  WriteIndentedXML(file, "<", text, ">\n");
}

// "<text>" on a line of its own at the current indentation, then one level deeper. `text` is the
// element name, possibly followed by attributes already formatted by the caller.
inline void PrintNewXMLBlock(FILE* file, std::string_view text) {
  PrintXML(file, text);
  IndentXML();
}

// One level less, then "</name>" on a line of its own.
inline void PrintEndXMLBlock(FILE* file, std::string_view name) {
  OutdentXML();
  WriteIndentedXML(file, "</", name, ">\n");
}

// The indentation and `text`, no newline: the start of a tag whose attributes the caller formats.
inline void PrintXMLText(FILE* file, std::string_view text) { WriteIndentedXML(file, text); }

// An empty line between sections.
inline void LinebreakXML(FILE* file) { WriteXML(file, "\n"); }

// `text` ready to stand in an attribute value or element content of a UTF-8 XML file.
// Our text is UTF-8 and is written as it stands; a byte that is no part of a UTF-8 sequence is
// taken as Latin-1 and transcoded, so the file is always well formed. Markup characters
// become "&amp;", "&lt;", "&gt;", "&apos;", "&quot;"; tab, newline and carriage return become
// "&#x9;", "&#xA;", "&#xD;" so that attribute normalisation keeps them; every other control
// character (C0, DEL and the C1 range) and the non-characters U+FFFE and U+FFFF are dropped, as
// XML cannot carry them. A null text gives an empty result.
std::string EscapeXML(const char* text);
std::string EscapeXML(std::string_view text);

// `text` with leading blanks dropped, each run of blanks inside reduced to one blank and a trailing
// blank dropped; only the blank character (code 32) counts. Used before comparing names.
std::string CompressBlanks(const char* text);
std::string CompressBlanks(std::string_view text);

#endif
