/*
 * Writes the pieces of XML output that are not simple copies: numbers, escaped texts and deep
 * indentation. A number is formatted straight into the stream's buffer when RoomFor grants space,
 * and Took then moves the stream's write position; otherwise it is formatted in a local array and
 * written from there. Escaped texts pass through EscapeXML only when some byte needs it.
 */
#include "output/xml_output.h"

#include <stdio.h>

#include <algorithm>
#include <charconv>

#include "collections/number_text.h"
#include "collections/text_encoding.h"

namespace {

// Whether a byte stands for itself in an escaped text: printable ASCII other than markup.
bool StandsForItself(char c) {
  // Bytes from 0x80 up fail this test whether char is signed or not, so non-ASCII text takes the
  // EscapeXML route.
  return c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '\'' && c != '"';
}

}  // namespace

namespace xml_output {

void Put(FILE* file, long long number) {
  constexpr std::size_t kLongest = 20;  // "-9223372036854775808"
  char text[kLongest];
  char* const room = RoomFor(file, kLongest);
  char* at = room != nullptr ? room : text;
  auto magnitude = static_cast<unsigned long long>(number);
  if (number < 0) {
    *at++ = '-';
    // Negating in unsigned arithmetic also covers the lowest value, whose magnitude
    // 9223372036854775808 does not fit in a signed long long.
    magnitude = 0 - magnitude;
  }
  at = WriteDecimalNumber(magnitude, at);
  if (room != nullptr) {
    Took(file, at);
  } else {
    fwrite_unlocked(text, 1, static_cast<std::size_t>(at - text), file);
  }
}

void Put(FILE* file, XmlFixed number) {
  char text[kFixedNumberRoom];
  if (char* room = RoomFor(file, kFixedNumberRoom)) {
    Took(file, WriteFixedNumber(number.value, room));
  } else {
    const char* end = WriteFixedNumber(number.value, text);
    fwrite_unlocked(text, 1, static_cast<std::size_t>(end - text), file);
  }
}

void Put(FILE* file, XmlEscaped piece) {
  // Names and labels mostly need no escape: then they are written as they stand.
  if (std::all_of(piece.text.begin(), piece.text.end(), StandsForItself)) {
    Put(file, piece.text);
  } else {
    Put(file, EscapeXML(piece.text));
  }
}

void PutDeepIndentation(FILE* file) {
  // Also reached at shallow depths when the buffer lacks room for a full piece. An indentation of
  // 150 goes out as 64, 64 and 22 blanks; 0 writes nothing.
  for (auto left = static_cast<std::size_t>(indentation); left > 0;) {
    const std::size_t piece = left < kBlankPiece ? left : kBlankPiece;
    Put(file, std::string_view(kBlanks, piece));
    left -= piece;
  }
}

}  // namespace xml_output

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
        // Each continue moves on to the next character, so tab, newline and carriage return never
        // meet the control test below, which would drop them.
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
      // A blank is only remembered here and written before the next other character, so a trailing
      // one never appears; while the result is empty, leading ones are forgotten. "  a  b " gives
      // "a b".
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
