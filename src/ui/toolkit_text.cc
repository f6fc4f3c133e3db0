// The toolkit-free half of toolkit_text.h: the shown text, the character classes, the system's
// codeset and the file names. The input fields' pair lives with the toolkit's other wrappers in
// toolkit.cc.
#include "ui/toolkit_text.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace {

// UTF-8 serves where the locale names UTF-8, and where it names only ASCII (the C locale): such
// a locale holds no name beyond ASCII, and UTF-8 is what the rest of the system most likely uses.
bool TakesUtf8(const std::string& codeset) {
  std::string name;
  for (const char c : codeset) {
    if (c != '-' && c != '_')
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return name.empty() || name == "UTF8" || name == "ANSIX3.41968" || name == "ASCII" ||
         name == "USASCII";
}

// `text` from one codeset into another; "?" stands for each character the target cannot hold
// (or a byte that is no character of the source). A codeset iconv does not know leaves the text
// as it stands.
std::string Convert(std::string_view text, const std::string& to, const std::string& from) {
  iconv_t converter = iconv_open(to.c_str(), from.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(text);
  const bool from_utf8 = TakesUtf8(from);
  std::string out;
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char buffer[256];
  while (in_left > 0) {
    char* o = buffer;
    std::size_t o_left = sizeof buffer;
    const std::size_t result = iconv(converter, &in, &in_left, &o, &o_left);
    out.append(buffer, static_cast<std::size_t>(o - buffer));
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    const std::size_t skip =
        from_utf8 ? NextCharacter(std::string_view(in, in_left), 0, nullptr) : std::size_t{1};
    out += '?';
    in += skip;
    in_left -= skip;
  }
  char* o = buffer;
  std::size_t o_left = sizeof buffer;
  iconv(converter, nullptr, nullptr, &o, &o_left);
  out.append(buffer, static_cast<std::size_t>(o - buffer));
  iconv_close(converter);
  return out;
}

std::string SystemFromUtf8(std::string_view text, const std::string& codeset) {
  return TakesUtf8(codeset) ? std::string(text) : Convert(text, codeset, "UTF-8");
}

std::string Utf8FromSystem(std::string_view text, const std::string& codeset) {
  return TakesUtf8(codeset) ? std::string(text) : Convert(text, "UTF-8", codeset);
}

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string ToolkitText(std::string_view model_text) {
  std::string shown = Latin1FromUtf8(model_text);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && byte < 0xA0) c = '?';
  }
  return shown;
}

namespace {

// The C locale's classes, with the characters from `first_printable` to 0xFF printable too (and
// graphic, but for the no-break space). The table covers -128 to 255: the toolkit asks with
// unsigned bytes.
const unsigned short* ClassesPrintableFrom(unsigned short* classes, int first_printable) {
  const unsigned short* c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0))->__ctype_b;
  std::copy(c_locale - 128, c_locale + 256, classes);
  for (int c = first_printable; c <= 0xFF; ++c)
    classes[128 + c] |= static_cast<unsigned short>(_ISprint | (c != 0xA0 ? _ISgraph : 0));
  return classes + 128;
}

const unsigned short* Latin1PrintableClasses() {
  static unsigned short classes[384];
  return ClassesPrintableFrom(classes, 0xA0);
}

}  // namespace

// The toolkit is C: its isprint() is the C library's macro, which reads the table that
// __ctype_b_loc() points at. The C library's own pointer is a per-thread one that it sets again
// from the locale whenever the thread's locale is switched, which the C++ library does on its
// own (its first std::locale, every floating-point number put into a stream), so a table put
// there would be lost at the first such switch. Defined here, __ctype_b_loc() gives the toolkit
// this table for the whole run, and nothing switches it back.
extern "C" const unsigned short** __ctype_b_loc() noexcept {
  static const unsigned short* table = Latin1PrintableClasses();
  return &table;
}

const std::string& SystemCodeset() {
  static const std::string codeset = [] {
    const locale_t environment = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (environment == static_cast<locale_t>(0)) return std::string();
    const std::string name = nl_langinfo_l(CODESET, environment);
    freelocale(environment);
    return name;
  }();
  return codeset;
}

std::string ToolkitFileName(std::string_view system_name, const std::string& codeset) {
  return ToolkitText(Utf8FromSystem(system_name, codeset));
}

std::string SystemFileName(const char* chosen, const std::string& codeset) {
  if (chosen == nullptr) return std::string();
  const std::string_view path = chosen;
  std::string result;
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part =
        path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    const std::string as_given = result + std::string(part);
    struct stat info;
    if (IsAscii(part) || lstat(as_given.c_str(), &info) == 0)
      result = as_given;
    else
      result += SystemFromUtf8(Utf8FromLatin1(part), codeset);
    if (slash == std::string_view::npos) return result;
    result += '/';
    start = slash + 1;
  }
}

ListedName ListedNameFromLine(std::string_view line, const std::string& codeset) {
  ListedName listed;
  if (line.size() >= 2 && line[1] == ' ') {
    listed.mark = line[0];
    listed.name = std::string(line.substr(2));
  } else {
    listed.mark = '\0';
    listed.name = std::string(line);
  }
  listed.shown = ToolkitFileName(listed.name, codeset);
  for (char& c : listed.shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return listed;
}

std::string ShownListLine(const ListedName& listed) {
  return listed.mark == '\0' ? listed.shown : std::string(1, listed.mark) + ' ' + listed.shown;
}

const ListedName* FileShownAs(const std::vector<ListedName>& list, std::string_view typed,
                              int picked) {
  const auto shown_so = [typed](const ListedName& listed) {
    return listed.IsFile() && listed.shown == typed;
  };
  if (picked >= 0 && static_cast<std::size_t>(picked) < list.size() && shown_so(list[picked]))
    return &list[picked];
  const ListedName* found = nullptr;
  for (const ListedName& listed : list) {
    if (!shown_so(listed)) continue;
    if (found != nullptr) return nullptr;
    found = &listed;
  }
  return found;
}
