#include "ui/text_fields.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/foreign_selection.h"
#include "ui/toolkit_text.h"

namespace {

// The toolkit keeps what its fields copy in cut buffer 0 and pastes from there whenever the
// selection is its own or has no owner. A word or line chosen with a double or triple click is
// copied with the byte after it, which at the end of a field's text is the text's terminating
// zero; pasted, that byte leaves the field's cursor past the end of its text, and the next keys
// typed write beyond it. The buffer is therefore cut at its first zero byte before a paste.
// Whether any text is left.
bool CutBufferHasText(Display* display) {
  int size = 0;
  char* bytes = XFetchBuffer(display, &size, 0);
  if (bytes == nullptr) return false;
  const void* zero = std::memchr(bytes, '\0', static_cast<std::size_t>(size));
  if (zero != nullptr) {
    size = static_cast<int>(static_cast<const char*>(zero) - bytes);
    XStoreBuffer(display, bytes, size, 0);
  }
  XFree(bytes);
  return size > 0;
}

// What a field takes of a pasted text: what the toolkit shows of it (Latin-1, "?" for what it
// cannot show), a tab as a blank, every kind of line end as one, no other control character; a
// one-line field takes the first line alone, as the toolkit's own paste does.
std::string PastedCharacters(const FL_OBJECT* field, std::string_view model_text) {
  const std::string shown = ToolkitText(model_text);
  const bool one_line = field->type != FL_MULTILINE_INPUT;
  std::string taken;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    char c = shown[i];
    if (c == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n') continue;
    if (c == '\r') c = '\n';
    if (c == '\n' && one_line) break;
    if (c == '\t') c = ' ';
    const auto byte = static_cast<unsigned char>(c);
    if (c != '\n' && (byte < 0x20 || byte == 0x7F)) continue;
    taken += c;
  }
  return taken;
}

// The object that takes a field's presses and keys: a multi-line field is a box that holds it,
// with its scroll bars.
FL_OBJECT* InputObject(FL_OBJECT* field) {
  for (FL_OBJECT* part = field->child; part != nullptr; part = part->nc)
    if (part->objclass == FL_INPUT) return part;
  return field;
}

// One character typed into the field at its cursor, through the toolkit's own handling of a key:
// the field's limit and its check (a number field's, a filter's) apply, and the field counts as
// changed. Whether the field took it.
bool TypeCharacter(FL_OBJECT* field, char c) {
  XKeyEvent key{};
  key.type = KeyPress;
  key.display = fl_get_display();
  const std::size_t before = std::strlen(fl_get_input(field));
  FL_OBJECT* input = InputObject(field);
  input->handle(input, FL_KEYPRESS, 0, 0, static_cast<unsigned char>(c), &key);
  return std::strlen(fl_get_input(field)) > before;
}

bool HasCheck(FL_OBJECT* field) {
  const FL_INPUTVALIDATOR check = fl_set_input_filter(field, nullptr);
  fl_set_input_filter(field, check);
  return check != nullptr;
}

void PutCursorAt(FL_OBJECT* field, const std::string& text, std::size_t at) {
  const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
  const std::size_t line_end = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
  const std::size_t line_start = line_end == std::string::npos ? 0 : line_end + 1;
  fl_set_input_cursorpos(field, static_cast<int>(at - line_start), line);
}

// Typing a text into a field with no check of its own puts the text in at the cursor unless the
// field's limit stops it: all of the text but its last character is put in at once, and the last
// is typed, which the limit refuses if it would stop any (the field is then as it was) and which
// marks the field changed as typing does. Typed one by one, a long text would cost a pass over
// the field's whole text for each character. Whether the text went in.
bool TypedAtOnce(FL_OBJECT* field, const std::string& text, std::size_t at) {
  const std::string before = fl_get_input(field);
  const int xoffset = fl_get_input_xoffset(field);
  const int topline = fl_get_input_topline(field);
  const std::string after =
      before.substr(0, at) + text.substr(0, text.size() - 1) + before.substr(at);
  fl_set_input(field, after.c_str());
  PutCursorAt(field, after, at + text.size() - 1);
  if (TypeCharacter(field, text.back())) return true;
  fl_set_input(field, before.c_str());
  PutCursorAt(field, before, at);
  fl_set_input_xoffset(field, xoffset);
  fl_set_input_topline(field, topline);
  return false;
}

// The most characters a line of a field may have: the toolkit draws a line whole, in one request,
// and a request longer than the server takes (or than its 16-bit length can say) is an X error,
// which ends the program. Every piece of 254 characters costs two bytes besides, the request's
// head sixteen.
std::size_t LongestFieldLine(Display* display) {
  const long words = std::min(XMaxRequestSize(display), 65535L);
  return static_cast<std::size_t>(words * 4 - 16) / 256 * 254;
}

// The longest line that `text` put into `field_text` at `at` makes.
std::size_t LongestLineMade(const std::string& field_text, std::size_t at,
                            const std::string& text) {
  const std::size_t newline_before = at == 0 ? std::string::npos : field_text.rfind('\n', at - 1);
  const std::size_t start = newline_before == std::string::npos ? 0 : newline_before + 1;
  const std::size_t end = std::min(field_text.find('\n', at), field_text.size());
  const std::string lines =
      field_text.substr(start, at - start) + text + field_text.substr(at, end - at);
  std::size_t longest = 0;
  for (std::size_t from = 0; from <= lines.size();) {
    const std::size_t to = std::min(lines.find('\n', from), lines.size());
    longest = std::max(longest, to - from);
    from = to + 1;
  }
  return longest;
}

// A field with a check of its own takes a paste one character at a time, each a pass over the
// field's text; its texts are short (a number), and it is offered no more than this of a paste.
constexpr std::size_t kLongestCheckedPaste = 1024;

// Puts a pasted text into the field at its cursor as if it were typed there, and tells the form
// of the change as the toolkit's paste does. A paste that would make a line longer than the field
// can show is refused whole, with the bell the field rings for a key it refuses.
void PasteAsTyped(FL_OBJECT* field, std::string_view model_text) {
  std::string text = PastedCharacters(field, model_text);
  int column = 0, line = 0;
  const int at = fl_get_input_cursorpos(field, &column, &line);
  const std::string before = fl_get_input(field);
  // A field without the focus has no cursor to type at.
  if (text.empty() || at < 0 || static_cast<std::size_t>(at) > before.size()) return;
  if (LongestLineMade(before, static_cast<std::size_t>(at), text) >
      LongestFieldLine(fl_get_display())) {
    fl_ringbell(0);
    return;
  }
  fl_freeze_form(field->form);
  const bool checked = HasCheck(field);
  if (checked && text.size() > kLongestCheckedPaste) text.resize(kLongestCheckedPaste);
  if (checked || !TypedAtOnce(field, text, static_cast<std::size_t>(at))) {
    // Without a check, a character refused is refused for the limit, as every one after it.
    for (const char c : text)
      if (!TypeCharacter(field, c) && !checked) break;
  }
  fl_unfreeze_form(field->form);
  if (before != fl_get_input(field) && (field->how_return & FL_RETURN_CHANGED) != 0)
    fl_trigger_object(field);
}

// A middle click pastes the selection where it is clicked and replaces nothing, as X users
// expect: the toolkit's own handling of a left press there puts the cursor at the click and lets
// go of the text chosen in the field (the copy stays). The toolkit pasted at the field's cursor,
// over the chosen text.
//
// Where there is nothing to paste the click does nothing. The program's own selection (made in
// this window or another of the program's) the toolkit pastes from the cut buffer, where it keeps
// what its fields copy; so it does when no program owns the selection. Another program's the
// program fetches itself and pastes as typed text.
int GuardPaste(FL_OBJECT* field, int event, FL_Coord x, FL_Coord y, int key, void* xevent) {
  if (event != FL_PUSH || key != FL_MIDDLE_MOUSE) return 0;
  FL_OBJECT* input = InputObject(field);
  Display* display = fl_get_display();
  const Window owner = XGetSelectionOwner(display, XA_PRIMARY);
  if (owner == None || fl_win_to_form(owner) != nullptr) {
    if (!CutBufferHasText(display)) return FL_PREEMPT;
    input->handle(input, FL_PUSH, x, y, FL_LEFT_MOUSE, xevent);
    return 0;
  }
  const auto* press = static_cast<const XEvent*>(xevent);
  const Time time =
      press != nullptr && press->type == ButtonPress ? press->xbutton.time : CurrentTime;
  const std::optional<std::string> text = ForeignSelectionText(display, time);
  if (text && !text->empty()) {
    input->handle(input, FL_PUSH, x, y, FL_LEFT_MOUSE, xevent);
    PasteAsTyped(field, *text);
  }
  return FL_PREEMPT;
}

// A word or line chosen with a double or triple click is copied by the toolkit with the byte
// after it: a blank, a line end, or the text's terminating zero. The copy becomes the chosen text
// alone.
int CopyChosenTextAlone(FL_OBJECT* field, int event, FL_Coord, FL_Coord, int, void*) {
  if (event != FL_DBLCLICK && event != FL_TRPLCLICK) return 0;
  int begin = -1;
  int end = -1;
  fl_get_input_selected_range(field, &begin, &end);
  const char* text = fl_get_input(field);
  if (text == nullptr || begin < 0 || end <= begin ||
      static_cast<std::size_t>(end) > std::strlen(text))
    return 0;
  XStoreBuffer(fl_get_display(), text + begin, end - begin, 0);
  return 0;
}

void Guard(FL_OBJECT* field) {
  fl_set_object_prehandler(field, GuardPaste);
  fl_set_object_posthandler(field, CopyChosenTextAlone);
}

}  // namespace

// Where in a field's text a click lands: the toolkit's own answer (its fields ask nothing else of
// it) guessed the spot as the click's offset times the line's length over its width, a product
// that passes the range of an int on a line some 18,000 pixels wide (a Map Title of a few
// thousand characters), and then stepped from the wrong guess one character at a time, measuring
// the whole line up to there at each step: a click in a field of 20 KB measured text some 26,000
// times, a fifth of a second. This definition takes the place of the toolkit's for the whole
// program: a search by halves over the widths of the line's beginnings.
// It answers as the toolkit's did: the line under the click (from 1, in `*line`), the characters
// before the spot in that line (`*column`), whether the click was beside the text (`*outside`),
// and the spot's place in the whole text.
extern "C" int fli_get_pos_in_string(int align, FL_Coord x, FL_Coord y, FL_Coord w, FL_Coord h,
                                     int style, int size, FL_Coord click_x, FL_Coord click_y,
                                     const char* text, int* column, int* line, int* outside) {
  // A click a little right of the gap between two characters still puts the cursor there.
  click_x -= 2;
  *outside = 0;
  if (text == nullptr || *text == '\0') return 0;
  int ascent = 0, descent = 0;
  const int line_height = std::max(1, fl_get_char_height(style, size, &ascent, &descent));
  std::vector<std::size_t> starts{0};
  for (const char* c = text; *c != '\0'; ++c)
    if (*c == '\n') starts.push_back(static_cast<std::size_t>(c - text) + 1);
  const int lines = static_cast<int>(starts.size());
  align &= ~FL_ALIGN_INSIDE;
  int top = y + static_cast<int>(0.5 * (h - lines * line_height));
  if ((align & FL_ALIGN_TOP) != 0) top = y;
  if ((align & FL_ALIGN_BOTTOM) != 0) top = y + h - 1 - line_height;
  *line = (click_y - top) / line_height;
  if (*line < 0 || *line >= lines) {
    *outside = 1;
    *line = std::clamp(*line, 0, lines - 1);
  }
  const std::size_t start = starts[static_cast<std::size_t>(*line)];
  const char* begin = text + start;
  const char* end = std::strchr(begin, '\n');
  const int length = static_cast<int>(end != nullptr ? end - begin : std::strlen(begin));
  // The field's own measure, by which it places its cursor as keys move it.
  const auto width_of = [&](int characters) {
    return fl_get_string_width(style, size, begin, characters);
  };
  const int width = width_of(length);
  int left = x;
  if ((align & FL_ALIGN_RIGHT) != 0) left = x + w - width;
  if ((align & (FL_ALIGN_LEFT | FL_ALIGN_RIGHT)) == 0)
    left = x + static_cast<int>(0.5 * (w - width));
  click_x -= left;
  *line += 1;
  if (click_x <= 0 || click_x >= width) {
    *outside = 1;
    *column = click_x <= 0 ? 0 : length;
    return static_cast<int>(start) + *column;
  }
  // The fewest characters whose width passes the click: some, and at most the line.
  int fewer = 0, enough = length;
  while (enough - fewer > 1) {
    const int middle = fewer + (enough - fewer) / 2;
    if (width_of(middle) > click_x) {
      enough = middle;
    } else {
      fewer = middle;
    }
  }
  *column = enough;
  return static_cast<int>(start) + enough;
}

FL_OBJECT* AddTextField(int type, FL_Coord x, FL_Coord y, FL_Coord w, FL_Coord h,
                        const char* label) {
  FL_OBJECT* field = fl_add_input(type, x, y, w, h, label);
  Guard(field);
  return field;
}

void GuardTextFields(FL_FORM* form) {
  if (form == nullptr) return;
  for (FL_OBJECT* object = form->first; object != nullptr; object = object->next)
    if (object->objclass == FL_INPUT) Guard(object);
}
