/*
 * Keeps the two condition lists of a path element and writes them to the design file and the
 * report, and serves them to the condition panel. A condition is one heap-allocated text,
 * "name&&description", which the lists own: NewText builds it, SplitText takes it apart for both
 * writers, and FreeText releases it on replacement, on removal or in the destructor. The owner's
 * kind selects captions, prompts and headings, decides where a postcondition is filed, and settles
 * which list is written first.
 */
#include "paths/condition_manager.h"

#include <cstring>

#include "output/report_text.h"
#include "output/xml_output.h"

namespace {

// The row is the owner kind and the column the list, first then second. The prompts and report
// headings below share this layout, so a new kind needs a row in all three tables and a wider
// range in ValidKind.
const char* const kCaptions[7][2] = {
    {"Preconditions for Path", "Triggering events for Path"},
    {"Preconditions for Stub", "Postconditions for Stub"},
    {"Postconditions for Path", "Resulting Events for Path"},
    {"Preconditions for Path Point", "Postconditions for Path Point"},
    {"Preconditions for Timer", "Triggering events for Timer"},
    {"Preconditions for Waiting place", "Triggering events for Waiting place"},
    {"Preconditions for Responsibility ", "Postconditions for Responsibility "}};

const char* const kPrompts[7][2] = {
    {"Enter Path Precondition", "Enter Path Triggering event"},
    {"Enter Stub Precondition", "Enter Stub Postcondition"},
    {"Enter Path Postcondition", "Enter Path Resulting event"},
    {"Enter Path Point Precondition", "Enter Path Point Postcondition"},
    {"Enter Timer Precondition", "Enter Timer Triggering event"},
    {"Enter Waiting place Precondition", "Enter Waiting place Triggering event"},
    {"Enter Responsibility Precondition", "Enter Responsibility Postcondition"}};

// These go into PostScript strings unescaped, so a heading must not hold an unbalanced parenthesis
// or a backslash.
const char* const kReportHeadings[7][2] = {
    {"Preconditions", "Triggering events"}, {"Preconditions", "Postconditions"},
    {"Postconditions", "Resulting Events"}, {"Preconditions", "Postconditions"},
    {"Preconditions", "Triggering events"}, {"Preconditions", "Triggering events"},
    {"Preconditions", "Postconditions"}};

bool ValidKind(int kind) { return kind >= 0 && kind < 7; }

// Start points and end points write their second list first.
bool SecondListFirst(int kind) { return kind == kConditionsOfStart || kind == kConditionsOfResult; }

// The name as the files show it: blanks become hyphens.
std::string WrittenName(const std::string& name) {
  std::string written = name;
  for (char& c : written) {
    if (c == ' ') c = '-';
  }
  return written;
}

// The description as the report shows it: one trailing line break dropped.
std::string WrittenDescription(const std::string& description) {
  if (!description.empty() && description.back() == '\n')
    return description.substr(0, description.size() - 1);
  return description;
}

void FreeAll(Cltn<char*>& list) {
  while (!list.IsEmpty()) ConditionManager::FreeText(list.DetachLast());
}

// Takes a snapshot of the pointers, so callers can loop without depending on the list's own
// cursor, which this walk moves. The texts still belong to the list.
std::vector<char*> Items(Cltn<char*>* list) {
  std::vector<char*> items;
  for (list->Reset(); !list->IsDone(); list->Advance()) items.push_back(list->CurrentItem());
  return items;
}

}  // namespace

ConditionManager::~ConditionManager() {
  // Off the panel before the texts go, so that it never shows freed lists.
  WithdrawConditionPanelSource(this);
  FreeAll(list1_);
  FreeAll(list2_);
}

// Lists are numbered 1 and 2 here, and a number other than 2 means the first; PromptText counts
// them 0 and 1.
const char* ConditionManager::ListCaption(int which) const {
  if (!ValidKind(owner_kind_)) return "";
  return kCaptions[owner_kind_][which == 2 ? 1 : 0];
}

const char* ConditionManager::PromptText(int owner_kind, int list_index) {
  if (!ValidKind(owner_kind) || list_index < 0 || list_index > 1) return "";
  return kPrompts[owner_kind][list_index];
}

// The list takes over `text` itself, not a copy. It must come from NewText or another new char[],
// because FreeText later releases it with delete[].
void ConditionManager::AddCondition(int list_code, char* text) {
  switch (list_code) {
    case kTriggeringEvent:
    case kResultingEvent:
      list2_.Add(text);
      return;
    case kPostcondition:
      // For this owner kind the postconditions are the first list and the resulting events the
      // second, as in the caption table. Elsewhere a postcondition belongs in the second list.
      if (owner_kind_ == kConditionsOfResult) {
        list1_.Add(text);
      } else {
        list2_.Add(text);
      }
      return;
    default:
      list1_.Add(text);
      return;
  }
}

// Appends fresh copies, so the two managers never share a text; conditions already here stay, and
// the owner kind is not taken over. Copying from itself would double every condition, hence the
// early return.
void ConditionManager::CopyFrom(ConditionManager& other) {
  if (&other == this) return;
  for (char* text : Items(&other.list1_)) list1_.Add(NewText(text));
  for (char* text : Items(&other.list2_)) list2_.Add(NewText(text));
}

void ConditionManager::SaveXML(FILE* file, const char* list1_name, const char* list2_name) {
  if (IsEmpty()) return;  // most elements have no conditions
  struct Visit {
    Cltn<char*>* list;
    const char* name;
  };
  Visit first{&list1_, list1_name};
  Visit second{&list2_, list2_name};
  if (SecondListFirst(owner_kind_)) std::swap(first, second);
  for (const Visit& visit : {first, second}) {
    // A null name suppresses its list even when it holds conditions.
    if (visit.list->IsEmpty() || visit.name == nullptr) continue;
    const std::string_view name = visit.name;
    // The list's name picks the entry's element: "triggering-event" gives a
    // "triggering-event-list" holding "event" elements, while "precondition" gives a
    // "precondition-list" holding "condition" elements.
    const char* entry = name.find("event") != std::string_view::npos ? "event" : "condition";
    WriteIndentedXML(file, "<", name, "-list composition=\"AND\">\n");
    IndentXML();
    SaveXMLEntries(file, visit.list, entry);
    OutdentXML();
    WriteIndentedXML(file, "</", name, "-list>\n");
  }
}

void ConditionManager::SaveXMLEntries(FILE* file, Cltn<char*>* list, const char* element_name) {
  for (char* text : Items(list)) {
    std::string name;
    std::string description;
    SplitText(text, &name, &description);
    WriteIndentedXML(file, "<", element_name, " name=\"", XmlEscaped(WrittenName(name)), "\"");
    if (!description.empty()) {
      WriteXML(file, " description=\"", XmlEscaped(description), "\" />\n");
    } else {
      WriteXML(file, " />\n");
    }
  }
}

void ConditionManager::GeneratePostScript(FILE* file) {
  // An unknown kind falls back to the headings and the order of a start point, which keeps the
  // table index in range and still prints the conditions.
  const int kind = ValidKind(owner_kind_) ? owner_kind_ : kConditionsOfStart;
  struct Visit {
    Cltn<char*>* list;
    const char* heading;
  };
  Visit first{&list1_, kReportHeadings[kind][0]};
  Visit second{&list2_, kReportHeadings[kind][1]};
  if (SecondListFirst(kind)) std::swap(first, second);
  for (const Visit& visit : {first, second}) {
    if (visit.list->IsEmpty()) continue;
    std::fprintf(file, "1 IN ID %d rom (%s ) P OD\n", gReportTextSize, visit.heading);
    GeneratePostScriptEntries(file, visit.list);
  }
}

void ConditionManager::GeneratePostScriptEntries(FILE* file, Cltn<char*>* list) {
  for (char* text : Items(list)) {
    std::string name;
    std::string description;
    SplitText(text, &name, &description);
    std::fprintf(file, "2 IN ID %d bol (%s ) P OD\n", gReportTextSize,
                 EscapePostScript(WrittenName(name), kPostScriptString).c_str());
    // Without a description the third-level block is left out whole, so every ID written here is
    // matched by an OD.
    if (description.empty()) continue;
    std::fprintf(file, "3 IN ID %d rom\n", gReportTextSize);
    PrintParagraph(file, WrittenDescription(description), 0);
    std::fputs("OD\n", file);
  }
}

void ConditionManager::ShowInPanel() { ShowConditionPanel(*this); }

// ---- The condition panel's view

std::string ConditionManager::Caption(int list) const { return ListCaption(list + 1); }

// The panel counts lists from 0, as PromptText does, so the index passes unchanged; the other view
// methods add 1 for ListCaption and List.
std::string ConditionManager::PromptTitle(int list) const { return PromptText(owner_kind_, list); }

std::vector<std::string> ConditionManager::ConditionTexts(int list) const {
  std::vector<std::string> texts;
  auto* self = const_cast<ConditionManager*>(this);  // the list's cursor moves, nothing else
  for (char* text : Items(self->List(list + 1))) texts.emplace_back(text);
  return texts;
}

void ConditionManager::AddConditionText(int list, const std::string& text) {
  List(list + 1)->Add(NewText(text.c_str()));
}

void ConditionManager::ReplaceConditionText(int list, std::size_t index, const std::string& text) {
  Cltn<char*>* texts = List(list + 1);
  // An index past the end leaves the list as it was.
  if (index >= static_cast<std::size_t>(texts->Size())) return;
  char* old_text = texts->GetAt(static_cast<int>(index));
  texts->Replace(old_text, NewText(text.c_str()));
  // Freed last, because Replace is given the old pointer to find the entry and the list must not
  // be left holding a freed text.
  FreeText(old_text);
}

void ConditionManager::RemoveConditionText(int list, std::size_t index) {
  Cltn<char*>* texts = List(list + 1);
  if (index >= static_cast<std::size_t>(texts->Size())) return;
  FreeText(texts->DetachAt(static_cast<int>(index)));
}

// ---- Texts

char* ConditionManager::NewText(const char* text) {
  // A null text is stored as an empty one, so that callers always get an array they own and must
  // release with FreeText.
  if (text == nullptr) text = "";
  const std::size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  return copy;
}

char* ConditionManager::NewText(const char* name, const char* description) {
  std::string text = name == nullptr ? "" : name;
  // The separator is written even without a description: "Door open" alone becomes "Door open&&",
  // which SplitText turns back into that name and an empty description. The name itself must not
  // contain "&&", since the split is made at the first one.
  text += "&&";
  if (description != nullptr) text += description;
  return NewText(text.c_str());
}

void ConditionManager::FreeText(char* text) { delete[] text; }

void ConditionManager::SplitText(const char* text, std::string* name, std::string* description) {
  const std::string whole = text == nullptr ? "" : text;
  // At the first "&&": a name may itself hold a single "&" ("AT&T").
  const std::size_t separator = whole.find("&&");
  // A text without the separator is all name. With it, "Door open&&Checked&&twice" gives the name
  // "Door open" and the description "Checked&&twice".
  if (separator == std::string::npos) {
    *name = whole;
    description->clear();
    return;
  }
  *name = whole.substr(0, separator);
  *description = whole.substr(separator + 2);
}
