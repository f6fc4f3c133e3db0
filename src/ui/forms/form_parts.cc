/*
 * Builds the widgets the dialogs share and moves texts between the program's model and those
 * widgets. The building functions give labels, fonts and callbacks to toolkit objects, and two
 * tables keyed by object address remember what was set on lists and choices, so that it can be
 * asked for later. The showing functions convert model text to the toolkit's encoding and, for
 * list entries, to a single line before it reaches a browser. ShowLines compares the converted
 * lines with those on show before refilling, while FillBrowser refills regardless. Texts that must
 * fit a width are measured in the font they are drawn in.
 */
#include "ui/forms/form_parts.h"

#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "controllers/name_list_dialog.h"
#include "design/browser_line.h"
#include "ui/text_fields.h"
#include "ui/text_layout.h"
#include "ui/toolkit_text.h"

void SetBoldLabel(FL_OBJECT* object, int size) {
  fl_set_object_lsize(object, size);
  fl_set_object_lstyle(object, FL_BOLD_STYLE);
}

void LabelAbove(FL_OBJECT* object) {
  fl_set_object_lalign(object, FL_ALIGN_TOP_LEFT);
  SetBoldLabel(object);
}

FL_OBJECT* LabelledObject(FL_OBJECT* object, int align, FL_CALLBACKPTR callback, long data) {
  fl_set_object_lalign(object, align);
  SetBoldLabel(object);
  // A null callback becomes IgnoreObjectEvent instead of being passed on, since the toolkit
  // returns an object without a callback to its event loop.
  fl_set_object_callback(object, callback != nullptr ? callback : IgnoreObjectEvent, data);
  return object;
}

FL_OBJECT* AddBoldButton(int x, int y, int w, int h, const char* label) {
  return AddBoldButton(FL_NORMAL_BUTTON, x, y, w, h, label);
}

FL_OBJECT* AddBoldButton(int type, int x, int y, int w, int h, const char* label) {
  FL_OBJECT* button = fl_add_button(type, x, y, w, h, label);
  SetBoldLabel(button);
  return button;
}

FL_OBJECT* AddLabelledField(int type, int x, int y, int w, int h, const char* label, int align) {
  FL_OBJECT* field = AddTextField(type, x, y, w, h, label);
  fl_set_object_lalign(field, align);
  SetBoldLabel(field);
  // A field that needs an action of its own gets its callback set after this call, which replaces
  // this one.
  fl_set_object_callback(field, IgnoreObjectEvent, 0);
  return field;
}

FL_OBJECT* AddInput(int type, int x, int y, int w, int h, const char* label) {
  return AddLabelledField(type, x, y, w, h, label, FL_ALIGN_TOP_LEFT);
}

namespace {

// The lists LetListScrollAcross made, by address. A list made at the address of one freed starts
// without an entry.
std::unordered_set<const FL_OBJECT*>& ListsScrollingAcross() {
  // Made on the first call, so it doesn't depend on the order in which static objects are
  // initialised. The pointers serve as keys and are not followed here, so an entry for a freed
  // list does no harm while it stays.
  static std::unordered_set<const FL_OBJECT*> lists;
  return lists;
}

}  // namespace

FL_OBJECT* AddList(int type, int x, int y, int w, int h, const char* label) {
  FL_OBJECT* browser = fl_add_browser(type, x, y, w, h, label);
  fl_set_object_return(browser, FL_RETURN_ALWAYS);
  // The toolkit may reuse the address of a freed list. Without the erase, a new list could inherit
  // the old one's entry and ListScrollsAcross would answer true for it.
  ListsScrollingAcross().erase(browser);
  return browser;
}

FL_OBJECT* AddListBrowser(int x, int y, int w, int h, const char* label, FL_COLOR background) {
  FL_OBJECT* browser = AddList(FL_HOLD_BROWSER, x, y, w, h, label);
  fl_set_object_color(browser, background, FL_DARKCYAN);
  fl_set_object_lalign(browser, FL_ALIGN_TOP_LEFT);
  SetBoldLabel(browser);
  MakeChoosableList(browser);
  return browser;
}

void MakeChoosableList(FL_OBJECT* browser, int style) {
  fl_set_browser_fontsize(browser, FL_NORMAL_SIZE);
  fl_set_browser_fontstyle(browser, style);
}

void MakeFixedList(FL_OBJECT* browser) {
  fl_set_browser_fontsize(browser, FL_SMALL_SIZE);
  fl_set_browser_fontstyle(browser, FL_FIXEDBOLD_STYLE);
}

void LetListScrollAcross(FL_OBJECT* browser) {
  fl_set_browser_hscrollbar(browser, FL_ON);
  // Recorded beside the toolkit call so that ListScrollsAcross can answer. A scroll bar set
  // directly with fl_set_browser_hscrollbar would not show up there.
  ListsScrollingAcross().insert(browser);
}

bool ListScrollsAcross(const FL_OBJECT* browser) {
  return ListsScrollingAcross().count(browser) > 0;
}

namespace {

// The items' font of each choice MakeBoldChoice saw, by the choice's address. A choice freed and
// another made at its address gets its own entry when it is made.
std::unordered_map<const FL_OBJECT*, std::pair<int, int>>& ChoiceFonts() {
  static std::unordered_map<const FL_OBJECT*, std::pair<int, int>> fonts;
  return fonts;
}

}  // namespace

void MakeBoldChoice(FL_OBJECT* choice, int size) {
  fl_set_choice_fontsize(choice, size);
  fl_set_choice_fontstyle(choice, FL_BOLD_STYLE);
  // Assigning through the index replaces an older entry, so calling this again, or for a new
  // choice at a reused address, leaves the latest font on record.
  ChoiceFonts()[choice] = {FL_BOLD_STYLE, size};
}

// On false, style and size are left as the caller set them.
bool ChoiceItemFont(const FL_OBJECT* choice, int& style, int& size) {
  const auto found = ChoiceFonts().find(choice);
  if (found == ChoiceFonts().end()) return false;
  style = found->second.first;
  size = found->second.second;
  return true;
}

void SetCallbacks(std::initializer_list<std::pair<FL_OBJECT*, FL_CALLBACKPTR>> callbacks) {
  for (const auto& [object, callback] : callbacks) fl_set_object_callback(object, callback, 0);
}

// The toolkit doesn't grey an object when it is deactivated, so the label's colour is changed here
// too. Making it usable again sets black, whatever colour the label had before.
void SetUsable(FL_OBJECT* object, bool usable) {
  if (usable) {
    fl_activate_object(object);
    fl_set_object_lcol(object, FL_BLACK);
  } else {
    fl_deactivate_object(object);
    fl_set_object_lcol(object, FL_INACTIVE);
  }
}

void SetUsable(std::initializer_list<FL_OBJECT*> objects, bool usable) {
  for (FL_OBJECT* object : objects) SetUsable(object, usable);
}

void SetVisible(FL_OBJECT* object, bool visible) {
  if (visible) {
    fl_show_object(object);
  } else {
    fl_hide_object(object);
  }
}

// One entry of a list as one line of its browser: the toolkit would break the line at a line
// break inside a name and put every later entry under the wrong line number.
std::string OneBrowserLine(const std::string& line) { return OnOneLine(ToolkitText(line)); }

void ShowLines(FL_OBJECT* browser, const std::vector<std::string>& lines) {
  std::vector<std::string> shown;
  shown.reserve(lines.size());
  // The same conversion serves the comparison and the refill. As each entry becomes one browser
  // line, entry i of the vector stands at line i + 1, which callers rely on when they turn a
  // chosen line back into an entry.
  for (const std::string& line : lines) shown.push_back(OneBrowserLine(line));
  // With three entries against two lines on show, this is false at once and no line is read. With
  // equal counts the loop compares until the first difference.
  bool same = fl_get_browser_maxline(browser) == static_cast<int>(shown.size());
  for (std::size_t i = 0; same && i < shown.size(); ++i) {
    const char* line = fl_get_browser_line(browser, static_cast<int>(i) + 1);
    same = line != nullptr && shown[i] == line;
  }
  // Leaving here is what keeps the selection and the scroll position, as clearing the browser
  // loses both.
  if (same) return;
  fl_freeze_form(browser->form);
  fl_clear_browser(browser);
  for (const std::string& line : shown) fl_add_browser_line(browser, line.c_str());
  fl_unfreeze_form(browser->form);
}

void FillBrowser(FL_OBJECT* browser, const std::vector<std::string>& lines) {
  // The form is frozen so that the cleared and half-filled list is not drawn.
  fl_freeze_form(browser->form);
  fl_clear_browser(browser);
  for (const std::string& line : lines) fl_add_browser_line(browser, OneBrowserLine(line).c_str());
  fl_unfreeze_form(browser->form);
}

void ShowSelectedLine(FL_OBJECT* browser, int line, bool scroll) {
  // With four lines in the list, 0 and 5 both end up here and leave nothing selected.
  if (line <= 0 || line > fl_get_browser_maxline(browser)) {
    fl_deselect_browser(browser);
    return;
  }
  // Selecting adds to the selection in a multi browser, so the old one is cleared first to leave
  // this line alone.
  fl_deselect_browser(browser);
  fl_select_browser_line(browser, line);
  if (scroll) fl_set_browser_topline(browser, line);
}

int ChosenLine(FL_OBJECT* browser) {
  const int line = fl_get_browser(browser);
  return line > 0 ? line : 0;
}

std::vector<int> SelectedBrowserLines(FL_OBJECT* browser) {
  std::vector<int> lines;
  const int count = fl_get_browser_maxline(browser);
  for (int line = 1; line <= count; ++line) {
    if (fl_isselected_browser_line(browser, line)) lines.push_back(line);
  }
  return lines;
}

void ShowFieldText(FL_OBJECT* input, const std::string& text) {
  // Text that already matches is not set again, so the cursor stays where the user has it.
  if (FieldText(input) != text) SetFieldText(input, text);
}

void ShowLabel(FL_OBJECT* object, const std::string& model_text) {
  fl_set_object_label(object, ToolkitText(model_text).c_str());
}

namespace {

TextMeasure MeasureInFont(int style, int size) {
  // Style and size are captured by value, because the returned function is used after this call
  // has ended.
  return [style, size](const std::string& text) {
    return fl_get_string_width(style, size, text.c_str(), static_cast<int>(text.size()));
  };
}

}  // namespace

std::vector<std::string> WrapInFont(const std::string& shown_text, int width, int style, int size) {
  return WrapText(shown_text, width, MeasureInFont(style, size));
}

std::string LiteralLine(const std::string& model_text) {
  return BrowserLine("", ToolkitText(model_text));
}

void AddLiteralLine(FL_OBJECT* browser, const std::string& model_text) {
  fl_add_browser_line(browser, LiteralLine(model_text).c_str());
}

std::string ShortenInFont(const std::string& shown_text, int width, int style, int size) {
  return ShortenInMiddle(shown_text, width, MeasureInFont(style, size));
}

void MakeOneLineField(FL_OBJECT* browser) {
  // Takes the default bold style at FL_NORMAL_SIZE, the font ShowFittedLine measures with. Change
  // one and the other has to follow, or a shortened line no longer fits its field.
  MakeChoosableList(browser);
  fl_set_browser_hscrollbar(browser, FL_OFF);
  fl_set_browser_vscrollbar(browser, FL_OFF);
}

void ShowFittedLine(FL_OBJECT* field, const std::string& model_text) {
  // The room the browser leaves its line inside its border.
  constexpr int kInnerMargin = 8;
  fl_freeze_form(field->form);
  fl_clear_browser(field);
  if (!model_text.empty()) {
    // A field 200 pixels wide leaves 192 for the text. Shortening comes after LiteralLine, so the
    // width is taken from the line as it is handed to the browser.
    const std::string shown = ShortenInFont(LiteralLine(model_text), field->w - kInnerMargin,
                                            FL_BOLD_STYLE, FL_NORMAL_SIZE);
    fl_add_browser_line(field, shown.c_str());
  }
  fl_unfreeze_form(field->form);
}

void ShowWrappedLabel(FL_OBJECT* object, const std::string& model_text) {
  // The toolkit draws an inside label this far from the object's edges.
  const int room = object->w - 2 * (std::abs(object->bw) + 6);
  std::string shown;
  for (const std::string& line :
       WrapInFont(ToolkitText(model_text), room, object->lstyle, object->lsize))
    shown += (shown.empty() ? "" : "\n") + line;
  fl_set_object_label(object, shown.c_str());
}

// Copies the dialog's state to the widgets and reads nothing back from them for it. The input is
// set to InputText() each time, so typed text the dialog hasn't been given yet is replaced.
void ShowNameList(const NameListDialog& dialog, const NameListObjects& objects) {
  ShowLines(objects.list, dialog.Lines());
  // ShowLines keeps the selection when the lines are unchanged, so the idle state has to clear it
  // explicitly. In other states the line stays selected, unless a refill has cleared it.
  if (dialog.CurrentState() == NameListDialog::State::kIdle) fl_deselect_browser(objects.list);
  ShowLabel(objects.input, dialog.InputLabel());
  SetFieldText(objects.input, dialog.InputText());
  SetUsable({objects.input, objects.accept, objects.cancel}, dialog.InputActive());
  SetUsable(objects.remove, dialog.DeleteActive());
}
