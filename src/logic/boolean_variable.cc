#include "logic/boolean_variable.h"

#include <climits>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "collections/text_encoding.h"
#include "output/report_text.h"
#include "output/xml_output.h"

BooleanVariableList gBooleanVariables;

BooleanVariableList::~BooleanVariableList() { BooleanVariable::DeleteAll(); }

namespace {

int gNextVariableId = 0;

// The listed variables by id, so that the lookup by id (one for each variable named while a
// design is read) does not walk the list: the variable of an id that one variable alone has, and
// how many have it. Ids never change; a variable is indexed when made and leaves when deleted.
// Kept for good, as variables are deleted at the very end of the program.
struct IdEntry {
  BooleanVariable* variable = nullptr;
  int count = 0;
};
std::unordered_map<int, IdEntry>& IdIndex() {
  static auto* index = new std::unordered_map<int, IdEntry>();
  return *index;
}

void IndexId(BooleanVariable* variable) {
  IdEntry& entry = IdIndex()[variable->Id()];
  entry.variable = ++entry.count == 1 ? variable : nullptr;
}

void UnindexId(BooleanVariable* variable) {
  const auto found = IdIndex().find(variable->Id());
  if (found == IdIndex().end()) return;
  if (--found->second.count <= 0) {
    IdIndex().erase(found);
  } else {
    found->second.variable = nullptr;  // more than one may be left: the list says which
  }
}

// The characters that end a name in the user form. Tab counts, as it does for the scanner, so
// that a condition typed with tabs converts the way it evaluates.
bool IsSeparator(char c) { return c != '\0' && std::strchr("() +&!=~\n\t", c) != nullptr; }

// One "bv<number>" reference in a stored text.
struct Reference {
  const char* end = nullptr;  // the first character after the reference
  bool has_number = false;    // digits followed "bv"
  bool fits = false;          // and the number is a valid int
  int id = 0;
};

// Reads the reference that starts at `text`, which begins with "bv".
Reference ReadReference(const char* text) {
  Reference ref;
  const char* p = text + 2;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  long long number = 0;
  bool overflow = false;
  const char* digits = p;
  while (*p >= '0' && *p <= '9') {
    if (number <= INT_MAX) number = number * 10 + (*p - '0');
    if (number > INT_MAX) overflow = true;
    ++p;
  }
  ref.has_number = p != digits;
  if (!ref.has_number) p = text + 2;  // a bare "bv" (or "bv-") is no reference
  ref.end = p;
  ref.fits = ref.has_number && !overflow;
  if (ref.fits) ref.id = negative ? -static_cast<int>(number) : static_cast<int>(number);
  return ref;
}

bool StartsReference(const char* p) { return p[0] == 'b' && p[1] == 'v'; }

// The ids named in a stored text, each once, in order of first appearance. References whose number
// does not fit an int are left out: no variable can have them.
std::vector<int> DistinctIds(const char* stored) {
  std::vector<int> ids;
  if (stored == nullptr) return ids;
  for (const char* p = stored; *p != '\0';) {
    if (!StartsReference(p)) {
      ++p;
      continue;
    }
    const Reference ref = ReadReference(p);
    p = ref.end;
    if (!ref.fits) continue;
    bool seen = false;
    for (int id : ids) seen = seen || id == ref.id;
    if (!seen) ids.push_back(ref.id);
  }
  return ids;
}

// Lookups walk by position so that they leave the list's cursor alone: callers look variables up
// while they walk the list themselves.
template <class Match>
BooleanVariable* FindVariable(Match match) {
  const int size = gBooleanVariables.Size();
  for (int i = 0; i < size; ++i) {
    BooleanVariable* variable = gBooleanVariables.GetAtDirect(i);
    if (match(variable)) return variable;
  }
  return nullptr;
}

char* NewText(const std::string& text) {
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

BooleanVariable::BooleanVariable(const char* name, bool timer_variable)
    : timer_variable_(timer_variable), id_(gNextVariableId++) {
  CopyName(name);
  InsertByName();
  IndexId(this);
}

BooleanVariable::~BooleanVariable() {
  gBooleanVariables.Remove(this);
  UnindexId(this);
}

BooleanVariable* BooleanVariable::CreateFromFile(int id, const char* name, int reference_count) {
  if (id < 0) return nullptr;  // -1 means "no variable" to every lookup
  auto* variable = new BooleanVariable();
  variable->CopyName(name);
  variable->value_ = 0;
  variable->id_ = id;
  variable->reference_count_ = reference_count < 0 ? 0 : reference_count;
  // An import reads ids below those the editor has already handed out: never hand one out again.
  if (id < INT_MAX && id + 1 > gNextVariableId) gNextVariableId = id + 1;
  gBooleanVariables.Add(variable);
  IndexId(variable);
  return variable;
}

void BooleanVariable::CopyName(const char* name) { CopyBounded<kMaxNameLength>(name_, name); }

void BooleanVariable::InsertByName() {
  for (gBooleanVariables.Reset(); !gBooleanVariables.IsDone(); gBooleanVariables.Advance()) {
    BooleanVariable* other = gBooleanVariables.CurrentItem();
    if (std::strcmp(other->name_, name_) > 0) {
      gBooleanVariables.AddBefore(this, other);
      return;
    }
  }
  gBooleanVariables.Add(this);
}

void BooleanVariable::SetValue(int value) {
  value_ = value != 0 ? 1 : 0;
  initialized_ = true;
}

void BooleanVariable::DecrementReferenceCount() {
  if (reference_count_ > 0) --reference_count_;
}

void BooleanVariable::Rename(const char* name) {
  CopyName(name);
  gBooleanVariables.Remove(this);
  InsertByName();
}

void BooleanVariable::ClearListedMarks() {
  for (gBooleanVariables.Reset(); !gBooleanVariables.IsDone(); gBooleanVariables.Advance()) {
    gBooleanVariables.CurrentItem()->listed_ = false;
  }
}

BooleanVariable* BooleanVariable::SelectedVariable(int n) {
  int unlisted = 0;
  for (gBooleanVariables.Reset(); !gBooleanVariables.IsDone(); gBooleanVariables.Advance()) {
    BooleanVariable* variable = gBooleanVariables.CurrentItem();
    if (variable->listed_) continue;
    if (++unlisted == n) return variable;
  }
  std::printf("Warning: problem in BooleanVariable::SelectedVariable... should not get here!");
  return nullptr;
}

int BooleanVariable::ReferenceNumber(const char* name) {
  if (name == nullptr) return -1;
  const BooleanVariable* variable =
      FindVariable([name](BooleanVariable* v) { return std::strcmp(v->Name(), name) == 0; });
  return variable == nullptr ? -1 : variable->id_;
}

bool BooleanVariable::IsDefined(const char* name) { return ReferenceNumber(name) != -1; }

BooleanVariable* BooleanVariable::GetVariable(int id) {
  const auto found = IdIndex().find(id);
  if (found == IdIndex().end()) return nullptr;
  if (found->second.variable != nullptr) return found->second.variable;
  // Several have the id: the first listed is the one.
  return FindVariable([id](BooleanVariable* v) { return v->Id() == id; });
}

int BooleanVariable::ValueOf(int id) {
  const BooleanVariable* variable = GetVariable(id);
  return variable == nullptr ? 1 : variable->value_;
}

int BooleanVariable::ReferenceValue(const char* reference) {
  if (reference == nullptr || !StartsReference(reference)) return 1;
  const Reference ref = ReadReference(reference);
  return ref.fits ? ValueOf(ref.id) : 1;
}

void BooleanVariable::InitializeVariables(Cltn<VariableValue*>* values) {
  for (gBooleanVariables.Reset(); !gBooleanVariables.IsDone(); gBooleanVariables.Advance()) {
    BooleanVariable* variable = gBooleanVariables.CurrentItem();
    variable->value_ = 1;
    variable->initialized_ = false;
  }
  if (values == nullptr) return;
  for (values->Reset(); !values->IsDone(); values->Advance()) {
    VariableValue* pair = values->CurrentItem();
    if (pair != nullptr && pair->Variable() != nullptr) pair->Variable()->SetValue(pair->Value());
  }
}

std::string BooleanVariable::StoredForm(const char* text) {
  std::string stored;
  if (text == nullptr) return stored;
  for (const char* p = text; *p != '\0';) {
    if (IsSeparator(*p)) {
      stored += *p++;
      continue;
    }
    if ((*p == 'T' || *p == 'F') && (p[1] == '\0' || IsSeparator(p[1]))) {
      stored += *p++;
      continue;
    }
    const char* start = p;
    while (*p != '\0' && !IsSeparator(*p)) ++p;
    const std::string name(start, p);
    stored += "bv" + std::to_string(ReferenceNumber(name.c_str()));
  }
  return stored;
}

std::string BooleanVariable::NameForm(const char* stored) {
  std::string text;
  if (stored == nullptr) return text;
  for (const char* p = stored; *p != '\0';) {
    if (!StartsReference(p)) {
      text += *p++;
      continue;
    }
    const Reference ref = ReadReference(p);
    const BooleanVariable* variable = ref.fits ? GetVariable(ref.id) : nullptr;
    if (variable != nullptr) {
      text += variable->name_;
    } else {
      text.append(p, ref.end);
      if (ref.has_number) text += '?';
    }
    p = ref.end;
  }
  return text;
}

char* BooleanVariable::ConvertToReferences(const char* text, char* old_stored) {
  if (old_stored != nullptr) {
    UpdateReferenceCounts(old_stored, true);
    FreeText(old_stored);
  }
  if (text == nullptr || *text == '\0') return nullptr;
  const std::string stored = StoredForm(text);
  UpdateReferenceCounts(stored.c_str(), false);
  return NewText(stored);
}

char* BooleanVariable::ConvertToNames(const char* stored) {
  if (stored == nullptr) return nullptr;
  return NewText(NameForm(stored));
}

void BooleanVariable::FreeText(char* text) { delete[] text; }

void BooleanVariable::UpdateReferenceCounts(const char* stored, bool release) {
  for (int id : DistinctIds(stored)) {
    BooleanVariable* variable = GetVariable(id);
    if (variable == nullptr) continue;
    if (release) {
      variable->DecrementReferenceCount();
    } else {
      variable->IncrementReferenceCount();
    }
  }
}

bool BooleanVariable::ReferencesUninitialized(const char* stored) {
  for (int id : DistinctIds(stored)) {
    const BooleanVariable* variable = GetVariable(id);
    if (variable != nullptr && !variable->initialized_) return true;
  }
  return false;
}

void BooleanVariable::SaveXML(FILE* file) {
  if (gBooleanVariables.IsEmpty()) return;
  PrintNewXMLBlock(file, "path-variable-list");
  for (gBooleanVariables.Reset(); !gBooleanVariables.IsDone(); gBooleanVariables.Advance()) {
    const BooleanVariable* variable = gBooleanVariables.CurrentItem();
    PrintXML(file, "boolean-variable boolvar-id=\"bv" + std::to_string(variable->id_) +
                       "\" name=\"" + EscapeXML(variable->name_) + "\" ref-count=\"" +
                       std::to_string(variable->reference_count_) + "\" /");
  }
  PrintEndXMLBlock(file, "path-variable-list");
}

void BooleanVariable::GeneratePostScript(
    FILE* file, const std::function<void(FILE*, const char*)>& print_heading) {
  if (gBooleanVariables.IsEmpty()) return;
  if (print_heading) print_heading(file, "Global Boolean Control Variables");
  std::fprintf(file, "[/Title(Global Boolean Control Variables) /OUT pdfmark\n");
  std::fprintf(file, "%d rom 1 IN ID", gReportTextSize);
  for (gBooleanVariables.Reset(); !gBooleanVariables.IsDone(); gBooleanVariables.Advance()) {
    const std::string name =
        EscapePostScript(gBooleanVariables.CurrentItem()->name_, kPostScriptString);
    std::fprintf(file, "(%s ) P\n", name.c_str());
  }
  std::fprintf(file, "OD L\n");
}

namespace {
void (*gDeleteVariableUsers)() = nullptr;
}  // namespace

void BooleanVariable::SetDeleteUsers(void (*delete_users)()) {
  gDeleteVariableUsers = delete_users;
}

void BooleanVariable::DeleteUsers() {
  if (gDeleteVariableUsers != nullptr) gDeleteVariableUsers();
}

void BooleanVariable::DeleteAll() {
  // The scenarios' pairs name variables: they go first, so that none is left naming a lost one.
  DeleteUsers();
  while (!gBooleanVariables.IsEmpty()) {
    BooleanVariable* variable = gBooleanVariables.DetachLast();
    delete variable;
  }
  gNextVariableId = 0;
}

VariableValue::~VariableValue() {
  if (variable_ != nullptr) variable_->DecrementReferenceCount();
}

VariableValue* VariableValue::Acquire(BooleanVariable* variable, int value) {
  if (variable != nullptr) variable->IncrementReferenceCount();
  return new VariableValue(variable, value != 0 ? 1 : 0);
}
