// Text where it meets the toolkit. The model keeps UTF-8; XForms shows Latin-1 with the fonts
// Debian ships and hands back what the user typed in Latin-1. Every text put into a widget, a
// window title, a box or the canvas goes through ToolkitText, and every text read back from the
// user through ModelText (or, for an input field, SetFieldText and FieldText). File names are
// in the system's own encoding, as the file system holds them, and have their own pair.
#ifndef TARVIK_UI_TOOLKIT_TEXT_H
#define TARVIK_UI_TOOLKIT_TEXT_H

#include <string>
#include <string_view>
#include <vector>

#include "collections/text_encoding.h"

struct FL_OBJECT_;
typedef struct FL_OBJECT_ FL_OBJECT;

// What the toolkit shows of a model text: Latin-1, "?" for a character it cannot show (beyond
// Latin-1, or one of Latin-1's C1 controls). One character is always one byte.
std::string ToolkitText(std::string_view model_text);

// The toolkit's input fields keep only what isprint() accepts in the program's LC_CTYPE, and the
// C locale the program runs in accepts ASCII alone: an "\u00e9" put into a field or typed there
// would vanish. toolkit_text.cc therefore gives the program its character classes itself, for
// the whole run, from the first call on: the C locale's, with the printable Latin-1 characters
// (0xA0 to 0xFF) printable too. Nothing else changes: case, digits, blanks and the C locale of
// numbers stay as they were, and no switch of the thread's locale puts the C table back.

// What the model keeps of a text the user gave back. `shown_from` is the model text the field
// was filled with: the characters the user left alone keep their model form, so a character
// shown as "?" stays in the model until the user edits that very character, and an unchanged
// field gives `shown_from` back byte for byte. A null text counts as empty.
inline std::string ModelText(const char* typed, std::string_view shown_from = {}) {
  return EditedUtf8(shown_from, typed != nullptr ? typed : "");
}

// An input field's pair: SetFieldText shows a model text in the field and remembers it;
// FieldText is the model text of what the field holds now (ModelText against what it was
// filled with, or what FieldText last gave), remembered in turn, so a field read on every
// keystroke keeps what the user has not touched.
void SetFieldText(FL_OBJECT* input, std::string_view model_text);
std::string FieldText(FL_OBJECT* input);
// SetFieldText for a field that takes at most `max_characters` characters (0: any number), the
// limit of what it stands for: the field is filled with at most as many and stops there.
void SetBoundedFieldText(FL_OBJECT* input, std::string_view model_text, std::size_t max_characters);

// The codeset of the LC_CTYPE locale the environment names (LC_ALL, LC_CTYPE, LANG), read once
// without making that locale the program's own: the toolkit reads keys in the program's locale
// and must go on handing back Latin-1, and numbers stay in the C locale.
const std::string& SystemCodeset();

// A file name of the system shown by the toolkit. The codeset is the system's unless a test
// names another.
std::string ToolkitFileName(std::string_view system_name,
                            const std::string& codeset = SystemCodeset());

// The path the file selector handed back, as the system names it. A part of the path that
// exists as it stands stays so (the selector lists the directory's own names, byte for byte);
// any other part was typed, in Latin-1, and is converted to the system's encoding, so that a
// new file never gets a name of Latin-1 bytes on a UTF-8 system.
std::string SystemFileName(const char* chosen, const std::string& codeset = SystemCodeset());

// A line of the file selector's list. The toolkit writes each as a mark (its folder mark, or a
// blank for a file), a blank, and the name as the file system holds it, and would show those
// bytes as Latin-1: "caf\u00e9" as "caf\u00c3\u00a9", and a capital accented letter's second
// byte (0x80 to 0x9F) as nothing a field keeps. The list shows each name as the toolkit can
// (ToolkitFileName, a control character as "?", which the fields would drop and the list draw as
// blanks), and the name picked is taken back from the line, byte for byte.
// A name holding a line end is listed broken over two lines, neither of which names a file:
// such a line has no mark ('\0') and is shown as it stands.
struct ListedName {
  char mark = ' ';
  std::string name;   // the system's bytes
  std::string shown;  // what the toolkit shows of it
  bool IsFolder() const { return mark == 'D'; }
  bool IsFile() const { return mark != '\0' && !IsFolder(); }
};

// The toolkit's list line read, with the name as the toolkit can show it.
ListedName ListedNameFromLine(std::string_view line, const std::string& codeset = SystemCodeset());

// The line that shows `listed`: its mark, a blank and its shown name.
std::string ShownListLine(const ListedName& listed);

// The file of `list` whose shown name is `typed`: the one at `picked` (from 0; -1 for none) when
// it is shown so, otherwise the only one shown so. Null when none is, or several are and the one
// picked is not among them: the name was typed, not picked.
const ListedName* FileShownAs(const std::vector<ListedName>& list, std::string_view typed,
                              int picked);

#endif
