// The toolkit's own boxes behind the wrappers of toolkit.h.
#include "seam/toolkit.h"

#include <forms.h>

namespace {

// An item text starting with '_' or '/' would be read as a separator or sub-menu mark by the
// toolkit; a leading blank keeps the text as it stands.
std::string PopUpItemText(const std::string& text) {
  if (!text.empty() && (text[0] == '_' || text[0] == '/')) return " " + text;
  return text;
}

}  // namespace

void ShowAlert(const std::string& title, const std::string& line1, const std::string& line2,
               const std::string& line3) {
  // The alert takes its window title from this resource each time it is shown.
  fl_set_resource("flAlert.title", title.c_str());
  fl_show_alert(line1.c_str(), line2.c_str(), line3.c_str(), 0);
}

void ShowMessage(const std::string& line1, const std::string& line2, const std::string& line3) {
  fl_show_message(line1.c_str(), line2.c_str(), line3.c_str());
}

bool InputText(const std::string& prompt, const std::string& default_text, std::string& answer) {
  const char* typed = fl_show_input(prompt.c_str(), default_text.c_str());
  if (typed == nullptr) return false;
  answer = typed;
  return true;
}

int ChooseOfThree(const std::string& title, const std::string& message, const std::string& button1,
                  const std::string& button2, const std::string& button3, int default_button) {
  fl_set_resource("flChoice.title", title.c_str());
  const int pressed = fl_show_choices(message.c_str(), 3, button1.c_str(), button2.c_str(),
                                      button3.c_str(), default_button);
  // The box can only be left through a button; anything else is taken as the default.
  if (pressed < 1 || pressed > 3) return default_button;
  return pressed;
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

  FL_POPUP* popup = fl_popup_create(None, title.empty() ? nullptr : title.c_str(), items.data());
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
  fl_popup_delete(popup);
  return result;
}

bool ChooseFile(const std::string& title, const std::string& prompt, const std::string& directory,
                const std::string& pattern, const std::string& default_name, std::string& chosen) {
  fl_set_fselector_title(title.c_str());
  const char* picked =
      fl_show_fselector(prompt.c_str(), directory.c_str(), pattern.c_str(), default_name.c_str());
  if (picked == nullptr || *picked == '\0') return false;
  chosen = picked;
  return true;
}

void ForgetFileSelectorCache() { fl_invalidate_fselector_cache(); }
