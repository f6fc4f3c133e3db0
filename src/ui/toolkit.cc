// The boxes of toolkit.h: the toolkit's own, or ours where the toolkit's cannot show a long text
// whole, guard a text field or stand where the program's other boxes stand.
#include "seam/toolkit.h"

#include <forms.h>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/event_loop.h"
#include "ui/forms/common_forms.h"
#include "ui/forms/dialog_window.h"
#include "ui/text_fields.h"
#include "ui/toolkit_text.h"

namespace {

// What each field was last filled with or read as: the model text, and, while that is valid
// UTF-8 (as every text the program puts in a field is), what the field showed of it, so that a
// field read on every key (the Map Title) takes each key without converting its whole text.
struct FieldMemory {
  std::string model;
  std::string shown;
  bool valid = false;
};
std::unordered_map<const FL_OBJECT*, FieldMemory> gFieldTexts;

// The window manager's close button presses the given button.
int CancelOnClose(FL_FORM*, void* cancel) {
  fl_trigger_object(static_cast<FL_OBJECT*>(cancel));
  return FL_IGNORE;
}

// An item text starting with '_' or '/' would be read as a separator or sub-menu mark by the
// toolkit; a leading blank keeps the text as it stands.
std::string PopUpItemText(const std::string& text) {
  std::string shown = ToolkitText(text);
  if (!shown.empty() && (shown[0] == '_' || shown[0] == '/')) shown.insert(0, " ");
  return shown;
}

// A close request through the window manager is not an answer.
int IgnoreClose(FL_FORM*, void*) { return FL_IGNORE; }

// Shows our box of lines and buttons, the model's texts, placed as asked, and takes every other
// window's input until one of its buttons is pressed: that button's number, from 1.
int ShowBoxAndWait(MessageForm* box, int placement, const std::string& title,
                   const std::vector<std::string>& lines, const std::vector<std::string>& buttons) {
  std::vector<std::string> shown_lines;
  for (const std::string& line : lines) shown_lines.push_back(ToolkitText(line));
  std::vector<std::string> shown_buttons;
  for (const std::string& button : buttons) shown_buttons.push_back(ToolkitText(button));
  SetMessageText(box, shown_lines, shown_buttons);
  fl_deactivate_all_forms();
  fl_show_form(box->form, placement, FL_TRANSIENT, ToolkitText(title).c_str());
  int pressed = 0;
  while (pressed == 0) {
    const FL_OBJECT* returned = NextFormsObject();
    for (int i = 0; i < 3 && pressed == 0; ++i)
      if (returned != nullptr && returned == box->buttons[i]) pressed = i + 1;
  }
  fl_hide_form(box->form);
  fl_activate_all_forms();
  return pressed;
}

// Our own box in place of the toolkit's alert and message boxes, which neither wrap a long line
// nor let a test measure what they show. Like them it takes every other window's input while it
// is shown and ends through its button, Return, or the window's close button.
void ShowLinesAndWait(const std::string& title, const std::vector<std::string>& lines,
                      const std::string& button) {
  static bool asking = false;
  const AskingOnce once(asking);
  if (!once.First()) return;
  static MessageForm* box = nullptr;
  if (box == nullptr) {
    box = create_form_Alert();
    fl_set_object_shortcut(box->buttons[0], "^M", 0);
    fl_set_form_atclose(box->form, CancelOnClose, box->buttons[0]);
  }
  ShowBoxAndWait(box, FL_PLACE_HOTSPOT, title, lines, {button});
}

// The toolkit's fl_popup_delete frees what each entry of the pop-up holds but not the entries
// themselves; once the pop-up is gone they are freed here. A pop-up still shown stays whole.
void DeletePopUp(FL_POPUP* popup) {
  std::vector<FL_POPUP_ENTRY*> entries;
  for (FL_POPUP_ENTRY* entry = popup->entries; entry != nullptr; entry = entry->next)
    entries.push_back(entry);
  if (fl_popup_delete(popup) != 0) return;
  for (FL_POPUP_ENTRY* entry : entries) fl_free(entry);
}

}  // namespace

void SetFieldText(FL_OBJECT* input, std::string_view model_text) {
  FieldMemory& memory = gFieldTexts[input];
  memory.model = std::string(model_text);
  memory.valid = IsValidUtf8(model_text);
  memory.shown = memory.valid ? Latin1FromUtf8(model_text) : std::string();
  fl_set_input(input, ToolkitText(model_text).c_str());
}

void SetBoundedFieldText(FL_OBJECT* input, std::string_view model_text,
                         std::size_t max_characters) {
  fl_set_input_maxchars(input, static_cast<int>(max_characters));
  SetFieldText(input, max_characters == 0 ? std::string(model_text)
                                          : CutToCharacters(model_text, max_characters));
}

std::string FieldText(FL_OBJECT* input) {
  FieldMemory& memory = gFieldTexts[input];
  const char* typed = fl_get_input(input);
  const std::string_view edited = typed != nullptr ? typed : "";
  if (!memory.valid) {
    memory.model = ModelText(typed, memory.model);
    memory.valid = IsValidUtf8(memory.model);
    memory.shown = memory.valid ? Latin1FromUtf8(memory.model) : std::string();
  } else if (edited != memory.shown) {
    memory.model = EditedValidUtf8(memory.model, memory.shown, edited);
    memory.shown = std::string(edited);
  }
  return memory.model;
}

void ShowAlert(const std::string& title, const std::string& line1, const std::string& line2,
               const std::string& line3) {
  ShowLinesAndWait(title, {line1, line2, line3}, "Dismiss");
}

void ShowMessage(const std::string& line1, const std::string& line2, const std::string& line3) {
  ShowLinesAndWait("Message", {line1, line2, line3}, "Ok");
}

namespace {

// Our own input box in place of the toolkit's, whose text field we could not guard against a
// middle click. It looks and answers as the toolkit's does: every other window is inactive while
// it is shown, Return is Ok, Escape and the window's close button are Cancel. It opens with its
// text field under the pointer, so that the second click of a double click that opened it lands
// in the field, not on Ok. `fill` puts the text into the field; `read` takes it back after Ok.
bool AskInInputBox(const std::string& prompt, const std::function<void(FL_OBJECT*)>& fill,
                   const std::function<void(FL_OBJECT*)>& read) {
  static bool asking = false;
  const AskingOnce once(asking);
  if (!once.First()) return false;
  static InputForm* box = nullptr;
  if (box == nullptr) {
    box = create_form_Input();
    fl_set_form_atclose(box->form, CancelOnClose, box->cancel);
  }
  SetInputPrompt(box, ToolkitText(prompt));
  fill(box->input);
  fl_deactivate_all_forms();
  fl_set_form_hotobject(box->form, box->input);
  fl_show_form(box->form, FL_PLACE_HOTSPOT, FL_TRANSIENT, "Input");
  fl_set_focus_object(box->form, box->input);
  FL_OBJECT* pressed = nullptr;
  while (pressed != box->ok && pressed != box->cancel) {
    pressed = NextFormsObject();
    if (pressed == box->clear) fl_set_input(box->input, "");
  }
  fl_hide_form(box->form);
  fl_activate_all_forms();
  if (pressed != box->ok) return false;
  read(box->input);
  return true;
}

}  // namespace

bool InputText(const std::string& prompt, const std::string& default_text, std::string& answer,
               std::size_t max_characters) {
  return AskInInputBox(
      prompt, [&](FL_OBJECT* field) { SetBoundedFieldText(field, default_text, max_characters); },
      [&](FL_OBJECT* field) { answer = FieldText(field); });
}

// Our own box in place of the toolkit's choice box, which stood at the pointer, far wider than its
// texts: centred as the question, and as large as its texts need. Return presses the default
// button; the box ends only through its buttons.
int ChooseOfThree(const std::string& title, const std::string& message, const std::string& button1,
                  const std::string& button2, const std::string& button3, int default_button) {
  static bool asking = false;
  const AskingOnce once(asking);
  if (!once.First()) return 3;  // the third button, the way out of the question
  static MessageForm* box = nullptr;
  if (box == nullptr) {
    box = create_form_Choice();
    fl_set_form_atclose(box->form, IgnoreClose, nullptr);
  }
  if (default_button < 1 || default_button > 3) default_button = 1;
  for (int i = 0; i < 3; ++i)
    fl_set_object_shortcut(box->buttons[i], i + 1 == default_button ? "^M" : "", 0);
  // The box breaks the message at its own line ends.
  return ShowBoxAndWait(box, FL_PLACE_CENTER, title, {message}, {button1, button2, button3});
}

int PopUpMenu(const std::string& title, const std::vector<PopUpEntry>& entries) {
  if (entries.empty()) return 0;
  std::vector<std::string> texts;
  texts.reserve(entries.size());
  for (const PopUpEntry& entry : entries) texts.push_back(PopUpItemText(entry.text));

  std::vector<FL_POPUP_ITEM> items(entries.size() + 1);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    items[i].text = texts[i].c_str();
    items[i].callback = nullptr;
    items[i].shortcut = nullptr;
    items[i].type = FL_POPUP_NORMAL;
    items[i].state = entries[i].greyed ? FL_POPUP_DISABLED : 0;
  }
  items.back().text = nullptr;

  const std::string shown_title = ToolkitText(title);
  FL_POPUP* popup =
      fl_popup_create(None, title.empty() ? nullptr : shown_title.c_str(), items.data());
  if (popup == nullptr) return 0;
  // The item number is the chosen entry's place in the pop-up, greyed entries included. The
  // value the toolkit gives an entry is no guide: it numbers entries on from earlier pop-ups.
  const FL_POPUP_RETURN* chosen = fl_popup_do(popup);
  int result = 0;
  if (chosen != nullptr) {
    int position = 1;
    for (const FL_POPUP_ENTRY* entry = popup->entries; entry != nullptr; entry = entry->next) {
      if (entry == chosen->entry) {
        result = position;
        break;
      }
      ++position;
    }
  }
  DeletePopUp(popup);
  return result;
}

namespace {

// The names of the selector's list, shown as the toolkit can show them (ListedName): the
// folder listed, the names as the toolkit listed them, the lines that show them, and the file
// last picked from them (-1 for none).
struct SelectorList {
  std::string directory;
  std::string directory_shown;
  std::vector<ListedName> names;
  std::vector<std::string> lines;
  int picked = -1;

  // A name of the list as a path, byte for byte as the folder holds it.
  std::string PathOf(const ListedName& listed) const {
    std::string path = directory;
    if (path.empty() || path.back() != '/') path += '/';
    return path + listed.name;
  }
};
SelectorList gList;

bool ListShownAsTheToolkitCan(const FD_FSELECTOR* selector) {
  const char* label = fl_get_object_label(selector->dirbutt);
  if (gList.directory != fl_get_directory() || label == nullptr || gList.directory_shown != label)
    return false;
  if (fl_get_browser_maxline(selector->browser) != static_cast<int>(gList.lines.size()))
    return false;
  for (std::size_t i = 0; i < gList.lines.size(); ++i) {
    const char* line = fl_get_browser_line(selector->browser, static_cast<int>(i) + 1);
    if (line == nullptr || gList.lines[i] != line) return false;
  }
  return true;
}

// Once the toolkit has filled the list (on showing, at a folder entered, at Rescan), its lines
// and the Directory field are written again to show the names as the toolkit can, all at once
// with the form frozen, so that the list is drawn once more whole.
void ShowTheListAsTheToolkitCan(FD_FSELECTOR* selector) {
  if (selector == nullptr || selector->browser == nullptr || selector->dirbutt == nullptr) return;
  if (ListShownAsTheToolkitCan(selector)) return;
  // Kept before the lines change: the list drawn meanwhile finds them already shown.
  gList = SelectorList();
  gList.directory = fl_get_directory();
  gList.directory_shown = ToolkitFileName(gList.directory);
  const int count = fl_get_browser_maxline(selector->browser);
  for (int line = 1; line <= count; ++line) {
    const char* text = fl_get_browser_line(selector->browser, line);
    gList.names.push_back(ListedNameFromLine(text != nullptr ? text : ""));
    gList.lines.push_back(ShownListLine(gList.names.back()));
  }
  fl_freeze_form(selector->fselect);
  for (int line = 1; line <= count; ++line) {
    const char* text = fl_get_browser_line(selector->browser, line);
    const std::string& shown = gList.lines[static_cast<std::size_t>(line) - 1];
    if (text == nullptr || shown != text)
      fl_replace_browser_line(selector->browser, line, shown.c_str());
  }
  fl_set_object_label(selector->dirbutt, gList.directory_shown.c_str());
  fl_unfreeze_form(selector->fselect);
}

// A folder double-clicked in the list, entered once the list has handled the click.
std::string gFolderToEnter;

// The list's own callback, in place of the toolkit's, which took the name from the line shown:
// a click on a file puts its shown name into the name field, and a double click on it is Ready;
// a double click on a folder lists that folder by its own name. `twice` is 1 for a double click.
// The toolkit calls it for a double click from inside the list's handling of the click, after
// which the list goes on with the lines it had: the folder is entered only when that is done
// (EnterTheFolderDoubleClicked), so that the list is filled and drawn once, whole, with the lines
// the next click will land on.
void PickFromTheList(FL_OBJECT* browser, long twice) {
  FD_FSELECTOR* selector = fl_get_fselector_fdstruct();
  if (selector == nullptr) return;
  ShowTheListAsTheToolkitCan(selector);
  const int line = fl_get_browser(browser);
  if (line <= 0 || line > static_cast<int>(gList.names.size())) return;
  const ListedName& listed = gList.names[static_cast<std::size_t>(line) - 1];
  if (listed.IsFolder()) {
    if (twice == 0) return;
    gFolderToEnter = gList.PathOf(listed);
    return;
  }
  if (!listed.IsFile()) return;
  fl_set_input(selector->input, listed.shown.c_str());
  gList.picked = line - 1;
  if (twice != 0) fl_trigger_object(selector->ready);
}

void EnterTheFolderDoubleClicked() {
  if (gFolderToEnter.empty()) return;
  const std::string folder = std::move(gFolderToEnter);
  gFolderToEnter.clear();
  fl_set_directory(folder.c_str());
  ShowTheListAsTheToolkitCan(fl_get_fselector_fdstruct());
}

// A click's press and release read together (a quick click, a touchpad's tap, any click on a
// busy program) lost the file clicked: the toolkit then takes the release's return in place of
// the press's, the list does not return for a release, and the field kept the name it had, which
// Ready then opened. The list's lines therefore call its callback themselves as soon as a press
// chooses a line; a slow click has it called once more, to the same effect. Only the field
// changes here, inside the list's own handling; the list's lines change once it is done with
// the click.
void FillNameWhenALineIsPressed(FL_OBJECT* lines, int event, int key) {
  if (event == FL_PUSH && key == FL_MBUTTON1 &&
      (fl_get_object_return_state(lines) & FL_RETURN_SELECTION) != 0)
    fl_call_object_callback(lines->parent);
}

// The folder and the lines the selector's list was last drawn with.
std::string gListShown;

std::string ListShown(FL_OBJECT* browser) {
  std::string shown = fl_get_directory();
  const int count = fl_get_browser_maxline(browser);
  for (int line = 1; line <= count; ++line) {
    shown += '\n';
    if (const char* text = fl_get_browser_line(browser, line)) shown += text;
  }
  return shown;
}

// A list whose lines change while it is being drawn is not drawn again: the redraw asked then is
// lost, and the screen keeps what was drawn before the change. The toolkit's own double click
// filled the list so from inside the list's handling of the click, and under a window manager
// the list went on showing the folder before until a later click; the lines written again to
// show the names (ShowTheListAsTheToolkitCan, also run when the toolkit draws a list it has just
// filled) are lost so too, and a folder left with ".." went on showing its names as raw bytes.
// An expose of the window always brings the right list. So when the list is drawn with other
// lines than before, the whole window is exposed afresh, and the X server has the toolkit draw
// all of it again at once, outside any drawing.
void ShowTheWholeSelectorWhenTheListChanges(FL_OBJECT* lines, int event) {
  if (event != FL_DRAW) return;
  std::string shown = ListShown(lines->parent);
  if (shown == gListShown) return;
  gListShown = std::move(shown);
  const FL_FORM* form = fl_get_fselector_form();
  if (form == nullptr || form->window == None) return;
  XClearArea(fl_get_display(), form->window, 0, 0, 0, 0, True);
  XFlush(fl_get_display());
}

int AfterTheListHandles(FL_OBJECT* lines, int event, FL_Coord, FL_Coord, int key, void*) {
  FillNameWhenALineIsPressed(lines, event, key);
  EnterTheFolderDoubleClicked();
  if (event == FL_DRAW) ShowTheListAsTheToolkitCan(fl_get_fselector_fdstruct());
  ShowTheWholeSelectorWhenTheListChanges(lines, event);
  return 0;
}

void WatchTheList(FD_FSELECTOR* selector) {
  if (selector == nullptr || selector->browser == nullptr) return;
  fl_set_object_callback(selector->browser, PickFromTheList, 0);
  fl_set_browser_dblclick_callback(selector->browser, PickFromTheList, 1);
  FL_OBJECT* lines = fl_get_object_component(selector->browser, FL_TBOX, -1, 0);
  if (lines != nullptr) fl_set_object_posthandler(lines, AfterTheListHandles);
}

// The path chosen, as the system names it: a file picked from the list (its shown name still in
// the name field) by the name the folder holds, byte for byte; any other by SystemFileName.
std::string ChosenPath(const FD_FSELECTOR* selector, const char* picked) {
  const char* typed = selector != nullptr ? fl_get_input(selector->input) : nullptr;
  if (typed != nullptr && gList.directory == fl_get_directory()) {
    if (const ListedName* listed = FileShownAs(gList.names, typed, gList.picked))
      return gList.PathOf(*listed);
  }
  return SystemFileName(picked);
}

// The file selector's Directory and Pattern buttons ask for the selector's directory and pattern
// in our input box, not in the toolkit's, whose text field ended the program at a middle click
// with nothing to paste: the field is guarded as the program's own, the box opens with it under
// the pointer, and a press while the box asks (both buttons pressed while the program was busy)
// is dropped. Texts are file names, in the system's encoding.
bool AskForFileName(const std::string& prompt, const char* current, std::string& answer) {
  return AskInInputBox(
      prompt,
      [current](FL_OBJECT* field) {
        fl_set_input_maxchars(field, 0);
        fl_set_input(field, ToolkitFileName(current != nullptr ? current : "").c_str());
      },
      [&answer](FL_OBJECT* field) { answer = SystemFileName(fl_get_input(field)); });
}

void AskForDirectory(FL_OBJECT*, long) {
  std::string directory;
  if (AskForFileName("Enter New Directory:", fl_get_directory(), directory)) {
    fl_set_directory(directory.c_str());
    ShowTheListAsTheToolkitCan(fl_get_fselector_fdstruct());
  }
}

void AskForPattern(FL_OBJECT*, long) {
  std::string pattern;
  if (AskForFileName("New Pattern", fl_get_pattern(), pattern)) {
    fl_set_pattern(pattern.c_str());
    ShowTheListAsTheToolkitCan(fl_get_fselector_fdstruct());
  }
}

void AskInOurBox(FD_FSELECTOR* selector) {
  if (selector == nullptr) return;
  if (selector->dirbutt != nullptr) fl_set_object_callback(selector->dirbutt, AskForDirectory, 0);
  if (selector->patbutt != nullptr) fl_set_object_callback(selector->patbutt, AskForPattern, 0);
}

// The name field's text is chosen whole when the selector is shown, so that a name typed
// replaces the one proposed, as in every file dialog; a click in the field puts the cursor there
// instead. (Typing "shop2" at the end of "shop.ucm" saved "shop.ucmshop2.ucm".) A turn of the
// mouse wheel over the list takes the keyboard from the field and gives it back, which left the
// cursor at the end: the field keeps a text chosen whole across that, as long as the text is the
// same. The field keeps the guard's own handlers, called around these.
bool gChooseNameWhenDrawn = false;
FL_HANDLEPTR gNameFieldGuardBefore = nullptr;
FL_HANDLEPTR gNameFieldGuardAfter = nullptr;
// The text the field held chosen whole when it lost the keyboard; empty when it held none so.
std::string gNameChosenWhenLeft;

bool ChosenWhole(FL_OBJECT* field) {
  int begin = -1, end = -1;
  fl_get_input_selected_range(field, &begin, &end);
  const char* text = fl_get_input(field);
  return text != nullptr && begin == 0 && end > 0 &&
         static_cast<std::size_t>(end) == std::strlen(text);
}

int BeforeTheNameFieldHandles(FL_OBJECT* field, int event, FL_Coord x, FL_Coord y, int key,
                              void* xevent) {
  if (event == FL_UNFOCUS) gNameChosenWhenLeft = ChosenWhole(field) ? fl_get_input(field) : "";
  return gNameFieldGuardBefore != nullptr ? gNameFieldGuardBefore(field, event, x, y, key, xevent)
                                          : 0;
}

int AfterTheNameFieldHandles(FL_OBJECT* field, int event, FL_Coord x, FL_Coord y, int key,
                             void* xevent) {
  if (event == FL_DRAW && gChooseNameWhenDrawn) {
    gChooseNameWhenDrawn = false;
    // An empty text is not chosen: the toolkit's field, so chosen, read before its text at the
    // first key.
    const char* text = fl_get_input(field);
    if (text != nullptr && *text != '\0') fl_set_input_selected(field, 1);
  } else if (event == FL_FOCUS && !gNameChosenWhenLeft.empty()) {
    if (gNameChosenWhenLeft == fl_get_input(field)) fl_set_input_selected(field, 1);
    gNameChosenWhenLeft.clear();
  }
  return gNameFieldGuardAfter != nullptr ? gNameFieldGuardAfter(field, event, x, y, key, xevent)
                                         : 0;
}

void ChooseTheNameWhenShown(FD_FSELECTOR* selector) {
  if (selector == nullptr || selector->input == nullptr) return;
  const FL_HANDLEPTR before = fl_set_object_prehandler(selector->input, BeforeTheNameFieldHandles);
  if (before != BeforeTheNameFieldHandles) gNameFieldGuardBefore = before;
  const FL_HANDLEPTR after = fl_set_object_posthandler(selector->input, AfterTheNameFieldHandles);
  if (after != AfterTheNameFieldHandles) gNameFieldGuardAfter = after;
  gChooseNameWhenDrawn = true;
  gNameChosenWhenLeft.clear();
}

}  // namespace

bool ChooseFile(const std::string& title, const std::string& prompt, const std::string& directory,
                const std::string& pattern, const std::string& default_name, std::string& chosen) {
  static bool asking = false;
  const AskingOnce once(asking);
  if (!once.First()) return false;
  const std::string shown_title = ToolkitText(title);
  fl_set_fselector_title(shown_title.c_str());
  GuardTextFields(fl_get_fselector_form());
  AskInOurBox(fl_get_fselector_fdstruct());
  WatchTheList(fl_get_fselector_fdstruct());
  gList = SelectorList();
  gFolderToEnter.clear();
  // The selector lists the directory itself, so it gets the system's own bytes; the name goes
  // into its input field, where the user sees and edits it.
  std::string shown_directory = directory;
  std::string shown_pattern = pattern;
  std::string shown_name = ToolkitFileName(default_name);
  for (;;) {
    ChooseTheNameWhenShown(fl_get_fselector_fdstruct());
    const char* picked = fl_show_fselector(ToolkitText(prompt).c_str(), shown_directory.c_str(),
                                           shown_pattern.c_str(), shown_name.c_str());
    if (picked == nullptr) return false;
    const std::string_view name = picked;
    if (!name.empty() && name.back() != '/') {
      chosen = ChosenPath(fl_get_fselector_fdstruct(), picked);
      return true;
    }
    // Ready with no file name (an empty field, or a folder that is not there, typed with its
    // "/"): said, then the selector again where the user left it.
    ShowAlert("Error: No File Chosen", "Choose a file first.");
    shown_directory = fl_get_directory();
    shown_pattern = fl_get_pattern();
    shown_name.clear();
  }
}

void ForgetFileSelectorCache() { fl_invalidate_fselector_cache(); }
