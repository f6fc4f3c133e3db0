// The design reader's frame: the element registry, the two passes (the check, which parses the
// file and records its elements, and the build, which reads them back from the record), the
// choice of the file's encoding, and the values the handlers share during one read.
#include "designfile/design_reader.h"

#include <expat.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "collections/text_encoding.h"
#include "design/component_manager.h"
#include "design/data_store_directory.h"
#include "design/device_directory.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "design/responsibility_manager.h"
#include "designfile/design_file_check.h"
#include "designfile/design_reader_internal.h"
#include "designfile/design_reader_state.h"
#include "designfile/element_name_table.h"
#include "designfile/recorded_elements.h"
#include "paths/hypergraph.h"
#include "seam/main_window.h"

ReadState gReadState;

namespace {

constexpr char kClosingTag[] = "</ucm-design>";
constexpr int kCurrentVersion = 23;
constexpr int kLastOldTextVersion = 14;

// The handlers by element name (element_name_table.h). The names looked up by are kept here.
std::string_view KeptName(const char* element) {
  static auto* names = new std::deque<std::string>();
  for (const std::string& name : *names) {
    if (name == element) return name;
  }
  return names->emplace_back(element);
}

// An element's two handlers, found together: the end handler waits on a stack for the element's
// end, which then needs no lookup of its own.
struct ElementHandlers {
  StartHandler start = nullptr;
  EndHandler end = nullptr;
};

ElementNameTable<ElementHandlers>& Handlers() {
  static auto* handlers = new ElementNameTable<ElementHandlers>();
  return *handlers;
}

bool gHandlersReady = false;

// The four pending condition lists.
std::vector<std::string> gPendingConditions[4];

// "bv" ids of an imported file and the ids they stand for now.
std::unordered_map<int, int> gVariableRemap;

// The maps FindMap searches, by load id; rebuilt when the searched list has grown.
std::unordered_map<int, Map*> gMapIndex;
int gIndexedMapCount = -1;
bool gIndexedImport = false;

void InitElementHandlers() {
  if (gHandlersReady) return;
  gHandlersReady = true;
  RegisterSectionHandlers();
  RegisterMapHandlers();
}

// What the first pass found. Nothing of it is told until it is known to stand: a file parsed first
// as UTF-8 that turns out to hold Latin-1 is checked again as Latin-1, and only that check speaks.
struct FirstPassOutcome {
  bool accepted = false;
  std::string why;
  std::string out;  // the lines for standard output, in order
  std::string err;  // the lines for standard error, in order
  int highest_stub_node = -1;

  void Tell() const {
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
    std::fputs(err.c_str(), stderr);
  }
};

struct FirstPass {
  XML_Parser parser = nullptr;
  DesignFileCheck* check = nullptr;  // null for the map reader
  std::string unknown;               // the first element without a handler
  FirstPassOutcome* outcome = nullptr;
  RecordedElements* record = nullptr;  // each element with its handlers, for the second pass
};

// Expat hands every text over in UTF-8, whatever the file's encoding; the model keeps it so.
void XMLCALL FirstPassStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* pass = static_cast<FirstPass*>(data);
  const ElementHandlers* handlers = Handlers().Find(name);
  pass->record->Start(handlers, attributes);
  if (handlers == nullptr || handlers->start == nullptr) {
    pass->outcome->out +=
        std::string("\nLoad File Error: element \"") + name + "\" not understood.\n";
    if (pass->unknown.empty()) pass->unknown = name;
  }
  // The check is given the element's byte position, which costs the parser nothing; the line
  // is counted only when a refusal names it.
  if (pass->check != nullptr)
    pass->check->Start(name, attributes, XML_GetCurrentByteIndex(pass->parser));
}

void XMLCALL FirstPassEnd(void* data, const XML_Char* name) {
  auto* pass = static_cast<FirstPass*>(data);
  pass->record->End();
  if (pass->check != nullptr) pass->check->End(name);
}

// How much of the file is read at a time.
constexpr std::size_t kBlock = 1 << 16;

// The text of a design file, read block by block by the check (once more when it turns out to
// hold Latin-1). A regular file is read from the disk each time, so that no copy of a large file
// is held beside the record of its elements; anything else is read once into memory. The reader
// keeps the file open from its first pass to its last; a file changed in between (not replaced:
// a replacement leaves this one open as it was) is refused. The text closes the file as it goes.
class DesignText {
 public:
  explicit DesignText(FILE* file) : file_(file) {
    start_ = std::ftell(file);
    on_disk_ = start_ >= 0 && Status(&status_) && S_ISREG(status_.st_mode);
    if (on_disk_) return;
    char block[8192];
    for (;;) {
      const std::size_t got = std::fread(block, 1, sizeof block, file);
      copy_.append(block, got);
      if (got < sizeof block) break;
    }
  }

  ~DesignText() { std::fclose(file_); }
  DesignText(const DesignText&) = delete;
  DesignText& operator=(const DesignText&) = delete;

  // Back to the start of the text for the next pass.
  void Rewind() {
    offset_ = 0;
    if (on_disk_) std::fseek(file_, start_, SEEK_SET);
  }

  // Up to `size` bytes of the text; 0 at its end.
  std::size_t Read(char* block, std::size_t size) {
    if (on_disk_) return std::fread(block, 1, size, file_);
    const std::size_t got = std::min(size, copy_.size() - offset_);
    std::memcpy(block, copy_.data() + offset_, got);
    offset_ += got;
    return got;
  }

  // The line the byte at `offset` of the text stands on, counted from 1; the reading position
  // stays where it is.
  long long LineAt(long long offset) const {
    long long line = 1;
    if (!on_disk_) {
      const std::size_t end = std::min(copy_.size(), static_cast<std::size_t>(offset));
      return line +
             std::count(copy_.begin(), copy_.begin() + static_cast<std::ptrdiff_t>(end), '\n');
    }
    char block[8192];
    for (long long at = 0; at < offset;) {
      const std::size_t want =
          static_cast<std::size_t>(std::min<long long>(sizeof block, offset - at));
      const ssize_t got = pread(fileno(file_), block, want, start_ + at);
      if (got <= 0) break;
      line += std::count(block, block + got, '\n');
      at += got;
    }
    return line;
  }

  // Whether the file still is what the first pass read.
  bool Unchanged() const {
    struct stat now {};
    if (!on_disk_) return true;
    return Status(&now) && now.st_ino == status_.st_ino && now.st_dev == status_.st_dev &&
           now.st_size == status_.st_size && now.st_mtim.tv_sec == status_.st_mtim.tv_sec &&
           now.st_mtim.tv_nsec == status_.st_mtim.tv_nsec &&
           now.st_ctim.tv_sec == status_.st_ctim.tv_sec &&
           now.st_ctim.tv_nsec == status_.st_ctim.tv_nsec;
  }

 private:
  bool Status(struct stat* status) const {
    const int descriptor = fileno(file_);
    return descriptor >= 0 && fstat(descriptor, status) == 0;
  }

  FILE* file_;
  long start_ = 0;
  bool on_disk_ = false;
  struct stat status_ {};
  std::string copy_;
  std::size_t offset_ = 0;
};

// What the first pass learns of the bytes themselves while it parses them: whether the whole text
// is valid UTF-8 (the encoding Expat is to be told), and whether the design's closing tag stands
// anywhere in it.
class TextSurvey {
 public:
  void Add(std::string_view block) {
    utf8_.Add(block);
    if (closing_tag_) return;
    // The tag may begin in the end of what came before and go on in this block.
    const std::string_view head = block.substr(0, kCarried);
    closing_tag_ = (carried_ + std::string(head)).find(kClosingTag) != std::string::npos ||
                   block.find(kClosingTag) != std::string_view::npos;
    // The end of everything so far is carried on to the next block.
    carried_.append(block.substr(block.size() - std::min(kCarried, block.size())));
    if (carried_.size() > kCarried) carried_.erase(0, carried_.size() - kCarried);
  }

  // UTF-8 when the whole file is valid UTF-8, else Latin-1, which takes any bytes (files written
  // by older editors hold Latin-1 whatever they declare).
  const char* Encoding() const { return utf8_.Valid() ? "UTF-8" : "ISO-8859-1"; }
  bool ClosingTag() const { return closing_tag_; }

 private:
  static constexpr std::size_t kCarried = sizeof kClosingTag - 2;  // the tag's length less one
  Utf8Validator utf8_;
  bool closing_tag_ = false;
  std::string carried_;  // the last bytes so far, fewer than the tag's length
};

// The parser's error, for `why` and for standard error.
void NoteParseError(XML_Parser parser, std::string* why, std::string* err) {
  const char* error = XML_ErrorString(XML_GetErrorCode(parser));
  const std::string text = error != nullptr ? error : "error";
  const std::string line = std::to_string(XML_GetCurrentLineNumber(parser));
  *err += text + " at line " + line + "\n";
  *why = "not well formed: " + text + " at line " + line;
}

// The first pass: well formed, every element known and, for a design, every reference defined
// (and the highest stub entry or exit number). With a survey, the survey takes in every byte of
// the text, also after a parse error. The elements parsed go into `record`, emptied first.
FirstPassOutcome CheckText(DesignText& text, const char* encoding, bool whole_design,
                           TextSurvey* survey, RecordedElements* record) {
  FirstPassOutcome outcome;
  FirstPass pass;
  record->Clear();
  pass.record = record;
  DesignFileCheck check;
  check.SetLineFinder([&text](long long offset) { return text.LineAt(offset); });
  pass.check = whole_design ? &check : nullptr;
  pass.outcome = &outcome;
  text.Rewind();
  pass.parser = XML_ParserCreate(encoding);
  if (pass.parser == nullptr) {
    outcome.why = "out of memory";
    return outcome;
  }
  XML_SetUserData(pass.parser, &pass);
  XML_SetElementHandler(pass.parser, FirstPassStart, FirstPassEnd);
  bool parsed = true;
  std::vector<char> scratch;  // where the survey reads on once the parse has stopped
  for (bool last = false; !last && (parsed || survey != nullptr);) {
    void* block = parsed ? XML_GetBuffer(pass.parser, static_cast<int>(kBlock)) : nullptr;
    if (parsed && block == nullptr) {
      outcome.why = "out of memory";
      parsed = false;
    }
    if (block == nullptr) {
      scratch.resize(kBlock);
      block = scratch.data();
    }
    const std::size_t got = text.Read(static_cast<char*>(block), kBlock);
    last = got == 0;
    LongWorkGoesOn();
    if (survey != nullptr) survey->Add(std::string_view(static_cast<char*>(block), got));
    if (!parsed) continue;
    if (XML_ParseBuffer(pass.parser, static_cast<int>(got), last ? 1 : 0) == XML_STATUS_ERROR) {
      NoteParseError(pass.parser, &outcome.why, &outcome.err);
      parsed = false;
    }
  }
  XML_ParserFree(pass.parser);
  if (!parsed) return outcome;
  if (!pass.unknown.empty()) {
    outcome.why = "element \"" + pass.unknown + "\" not understood";
    return outcome;
  }
  if (whole_design && (!check.Finish() || check.Refused())) {
    outcome.why = check.Reason();
    outcome.err += "Load File Error: " + check.Reason() + "\n";
    return outcome;
  }
  outcome.highest_stub_node = check.HighestStubNodeNumber();
  outcome.accepted = true;
  return outcome;
}

// The first pass in the encoding the whole text calls for: parsed as UTF-8 while surveyed, and
// once more as Latin-1 when it holds any byte that is no UTF-8.
FirstPassOutcome CheckInItsEncoding(DesignText& text, bool whole_design, TextSurvey* survey,
                                    RecordedElements* record) {
  FirstPassOutcome outcome = CheckText(text, "UTF-8", whole_design, survey, record);
  if (std::strcmp(survey->Encoding(), "UTF-8") != 0)
    outcome = CheckText(text, survey->Encoding(), whole_design, nullptr, record);
  return outcome;
}

// The second pass: every element the check accepted, handed to its handlers in the file's order.
void ReadRecord(RecordedElements* record) {
  // The end handlers of the elements open, innermost last.
  std::vector<EndHandler> open;
  record->Replay(
      [&open](const void* tag, const char** attributes) {
        // The check refuses a text with an element that has no handlers; one is passed over.
        const auto* handlers = static_cast<const ElementHandlers*>(tag);
        open.push_back(handlers != nullptr ? handlers->end : nullptr);
        if (handlers != nullptr && handlers->start != nullptr)
          handlers->start(ElementAttributes(attributes));
      },
      [&open] {
        if (open.empty()) return;
        const EndHandler end = open.back();
        open.pop_back();
        if (end != nullptr) end();
      },
      [] { LongWorkGoesOn(); });
}

// Between the check and the read: a file changed since it was checked is refused.
bool Unchanged(const DesignText& text, std::string* why) {
  if (text.Unchanged()) return true;
  std::fprintf(stderr, "Load File Error: the file changed while it was read.\n");
  if (why != nullptr) *why = "the file changed while it was read";
  return false;
}

void ForgetPending() {
  for (auto& list : gPendingConditions) list.clear();
  gVariableRemap.clear();
  gMapIndex.clear();
  gIndexedMapCount = -1;
  ResetSectionReadState();
  ResetMapReadState();
}

void StartRead(bool import_mode) {
  ForgetPending();
  gReadState = ReadState();
  gReadState.import_mode = import_mode;
  if (!import_mode) return;
  gReadState.responsibility_offset = ResponsibilityManager::Instance()->NextLoadId();
  gReadState.component_offset = gComponentManager != nullptr ? gComponentManager->NextLoadId() : 0;
  gReadState.device_offset = Device::NextId();
  gReadState.data_store_offset = DataStoreItem::NextId();
  PrepareImportNames();
}

void FinishRead() {
  RecountVariableReferences();
  // The maps read no longer keep their elements by load number.
  if (gDisplayManager != nullptr) {
    Cltn<Map*>* maps = gDisplayManager->GetMaps();
    for (maps->Reset(); !maps->IsDone(); maps->Advance()) {
      if (Hypergraph* hypergraph = maps->CurrentItem()->GetHypergraph())
        hypergraph->KeepLoadNumbers(false);
    }
  }
  ForgetPending();
}

}  // namespace

// ==== Attributes and values ================================================================

const char* ElementAttributes::Get(const char* name) const {
  if (name == nullptr || pairs_ == nullptr) return nullptr;
  for (const char** pair = pairs_; *pair != nullptr; pair += 2) {
    if (std::strcmp(*pair, name) == 0) return pair[1];
  }
  return nullptr;
}

const char* ElementAttributes::First() const {
  return pairs_ == nullptr || pairs_[0] == nullptr ? nullptr : pairs_[1];
}

std::size_t ElementAttributes::Count() const {
  std::size_t count = 0;
  while (pairs_ != nullptr && pairs_[2 * count] != nullptr) ++count;
  return count;
}

void RegisterStartHandler(const char* element, StartHandler handler) {
  Handlers().At(KeptName(element)).start = handler;
}

void RegisterEndHandler(const char* element, EndHandler handler) {
  Handlers().At(KeptName(element)).end = handler;
}

int ReadId(const char* value, int prefix_length) {
  if (value == nullptr) return 0;
  const std::size_t length = std::strlen(value);
  if (prefix_length < 0 || length < static_cast<std::size_t>(prefix_length)) return 0;
  const char* p = value + prefix_length;
  bool negative = false;
  if (*p == '-' || *p == '+') {
    negative = *p == '-';
    ++p;
  }
  long long number = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    number = number * 10 + (*p - '0');
    // An id too large for an int names nothing; keep it out of range rather than wrap it.
    if (number > INT_MAX) return negative ? INT_MIN : INT_MAX;
  }
  return static_cast<int>(negative ? -number : number);
}

int ShiftId(int id, int offset) {
  const long long shifted = static_cast<long long>(id) + offset;
  if (shifted > INT_MAX) return INT_MAX;
  if (shifted < INT_MIN) return INT_MIN;
  return static_cast<int>(shifted);
}

double ReadReal(const char* value, double fallback) {
  if (value == nullptr) return fallback;
  const char* p = value;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
  if (*p == '+') ++p;
  double number = 0.0;
  // from_chars always reads the C locale's form, whatever the process's locale says.
  const auto result = std::from_chars(p, p + std::strlen(p), number);
  if (result.ec != std::errc() || !std::isfinite(number)) return 0.0;
  return number;
}

std::string ConvertOldText(const char* text) {
  if (text == nullptr) return std::string();
  if (gReadState.version > kLastOldTextVersion) return text;
  std::string converted;
  converted.reserve(std::strlen(text));
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == ' ' && !converted.empty() && converted.back() == ' ') {
      converted.back() = '\n';
    } else {
      converted += *p;
    }
  }
  return converted;
}

// ==== Pending conditions ====================================================================

void AddPendingCondition(const ElementAttributes& attributes) {
  const int kind = gReadState.condition_kind;
  if (kind < 0 || kind > 3) return;
  const char* name = attributes.First();
  std::string text = name != nullptr ? name : "";
  text += "&&";
  if (attributes.Count() > 1) text += ConvertOldText(attributes.ValueAt(1));
  gPendingConditions[kind].push_back(text);
}

std::vector<std::string> TakePendingConditions(int kind) {
  if (kind < 0 || kind > 3) return {};
  std::vector<std::string> taken;
  taken.swap(gPendingConditions[kind]);
  return taken;
}

// ==== Lookups ================================================================================

Map* FindMap(int load_id) {
  const bool import_mode = gReadState.import_mode;
  const int count = import_mode
                        ? static_cast<int>(gReadState.imported_maps.size())
                        : (gDisplayManager != nullptr ? gDisplayManager->GetMaps()->Size() : 0);
  if (count != gIndexedMapCount || import_mode != gIndexedImport) {
    gMapIndex.clear();
    // The first map of a load id wins, as a search from the front would find it.
    if (import_mode) {
      for (Map* map : gReadState.imported_maps) gMapIndex.emplace(map->LoadId(), map);
    } else if (gDisplayManager != nullptr) {
      Cltn<Map*>* maps = gDisplayManager->GetMaps();
      for (maps->Reset(); !maps->IsDone(); maps->Advance())
        gMapIndex.emplace(maps->CurrentItem()->LoadId(), maps->CurrentItem());
    }
    gIndexedMapCount = count;
    gIndexedImport = import_mode;
  }
  const auto found = gMapIndex.find(load_id);
  return found != gMapIndex.end() ? found->second : nullptr;
}

void ForgetMapIndex() {
  gMapIndex.clear();
  gIndexedMapCount = -1;
}

void SetVariableRemap(int file_id, int id) { gVariableRemap[file_id] = id; }

int RemapVariableId(int file_id) {
  const auto found = gVariableRemap.find(file_id);
  return found != gVariableRemap.end() ? found->second : file_id;
}

std::string RemapVariableReferences(const char* stored) {
  std::string result;
  if (stored == nullptr) return result;
  if (gVariableRemap.empty()) return stored;
  for (const char* p = stored; *p != '\0';) {
    if (p[0] != 'b' || p[1] != 'v' || !(p[2] >= '0' && p[2] <= '9')) {
      result += *p++;
      continue;
    }
    const char* digits = p + 2;
    const char* end = digits;
    while (*end >= '0' && *end <= '9') ++end;
    result += "bv" + std::to_string(RemapVariableId(ReadId(p, 2)));
    p = end;
  }
  return result;
}

// ==== Reading ================================================================================

int LoadDesign(FILE* file, bool import_mode, std::string* why) {
  gReadState.first_imported_map = nullptr;
  gReadState.import_answer = 0;
  if (file == nullptr) {
    if (why != nullptr) *why = "no file";
    return 1;
  }
  DesignText text(file);
  InitElementHandlers();
  TextSurvey survey;
  RecordedElements record;
  const FirstPassOutcome checked = CheckInItsEncoding(text, true, &survey, &record);
  if (!survey.ClosingTag()) {
    if (why != nullptr) *why = "the closing tag </ucm-design> is missing";
    return 1;
  }
  checked.Tell();
  if (!checked.accepted) {
    if (why != nullptr) *why = checked.why;
    return 1;
  }
  if (!Unchanged(text, why)) return 1;
  const int highest_stub_node = checked.highest_stub_node;

  // Reading makes each new map current in turn; an import leaves the editor on its own map.
  Map* editor_map = gDisplayManager != nullptr ? gDisplayManager->CurrentMap() : nullptr;
  StartRead(import_mode);
  // A design read whole keeps its stubs' entry and exit numbers; an import joins a design whose
  // nodes may have them already.
  if (!import_mode) gReadState.first_free_node_number = highest_stub_node + 1;
  ReadRecord(&record);
  const bool substitute = gReadState.import_mode && gReadState.import_answer == 1;
  const int answer = gReadState.import_answer;
  Map* first = gReadState.first_imported_map;
  FinishRead();
  if (!import_mode) {
    if (gDisplayManager != nullptr) gDisplayManager->ShowFirstRootMap();
  } else {
    if (gDisplayManager != nullptr) gDisplayManager->SetCurrentMap(editor_map);
    if (substitute) {
      if (gComponentManager != nullptr) gComponentManager->ClearIdRemap();
      ResponsibilityManager::Instance()->ClearIdRemap();
    }
  }
  // What the import command reads afterwards outlives the read state of the next read.
  gReadState.import_mode = import_mode;
  gReadState.import_answer = answer;
  gReadState.first_imported_map = first;
  return 0;
}

Map* LoadMapFromFile(FILE* file, const char* name) {
  if (file == nullptr) return nullptr;
  DesignText text(file);
  InitElementHandlers();
  TextSurvey survey;
  RecordedElements record;
  const FirstPassOutcome checked = CheckInItsEncoding(text, false, &survey, &record);
  checked.Tell();
  if (!checked.accepted || !Unchanged(text, nullptr)) return nullptr;
  StartRead(false);
  gReadState.next_map_kind = kPluginMap;
  gReadState.map_name = name != nullptr ? name : "";
  gReadState.scale = 2.0f;
  gReadState.version = kCurrentVersion;
  ReadRecord(&record);
  Map* copy = gReadState.current_map;
  FinishRead();
  gReadState = ReadState();
  return copy;
}

Map* FirstImportedMap() { return gReadState.first_imported_map; }

int ImportMode() { return gReadState.import_answer; }
