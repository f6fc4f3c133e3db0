// The design reader's frame: the element registry, the two passes over the file, the choice of
// the file's encoding, and the values the handlers share during one read.
#include "designfile/design_reader.h"

#include <expat.h>
#include <sys/stat.h>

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

ReadState gReadState;

namespace {

constexpr char kClosingTag[] = "</ucm-design>";
constexpr int kCurrentVersion = 23;
constexpr int kLastOldTextVersion = 14;

// The handlers by element name. Looked up for every element of both passes, so by a view of the
// parser's name: no text is made for a lookup. The names looked up by are kept here.
std::string_view KeptName(const char* element) {
  static auto* names = new std::deque<std::string>();
  for (const std::string& name : *names) {
    if (name == element) return name;
  }
  return names->emplace_back(element);
}

std::unordered_map<std::string_view, StartHandler>& StartHandlers() {
  static auto* handlers = new std::unordered_map<std::string_view, StartHandler>();
  return *handlers;
}

std::unordered_map<std::string_view, EndHandler>& EndHandlers() {
  static auto* handlers = new std::unordered_map<std::string_view, EndHandler>();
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

// Expat hands every text over in UTF-8, whatever the file's encoding; the model keeps it so.
void XMLCALL SecondPassStart(void* /*data*/, const XML_Char* name, const XML_Char** attributes) {
  const auto found = StartHandlers().find(name);
  if (found == StartHandlers().end()) return;
  found->second(ElementAttributes(attributes));
}

void XMLCALL SecondPassEnd(void* /*data*/, const XML_Char* name) {
  const auto found = EndHandlers().find(name);
  if (found == EndHandlers().end()) return;
  found->second();
}

struct FirstPass {
  XML_Parser parser = nullptr;
  DesignFileCheck* check = nullptr;  // null for the map reader
  std::string unknown;               // the first element without a handler
};

void XMLCALL FirstPassStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* pass = static_cast<FirstPass*>(data);
  if (StartHandlers().find(name) == StartHandlers().end()) {
    std::printf("\nLoad File Error: element \"%s\" not understood.\n", name);
    std::fflush(stdout);
    if (pass->unknown.empty()) pass->unknown = name;
  }
  if (pass->check != nullptr) {
    pass->check->Start(name, attributes, static_cast<int>(XML_GetCurrentLineNumber(pass->parser)));
  }
}

void XMLCALL FirstPassEnd(void* data, const XML_Char* name) {
  auto* pass = static_cast<FirstPass*>(data);
  if (pass->check != nullptr) pass->check->End(name);
}

// How much of the file is read at a time.
constexpr std::size_t kBlock = 1 << 16;

// The text of a design file, read block by block once for each pass. A regular file is read
// from the disk each time, so that no copy of a large file is held beside the design made from
// it; anything else is read once into memory. The reader keeps the file open from its first
// pass to its last; a file changed in between (not replaced: a replacement leaves this one
// open as it was) is refused rather than read unchecked.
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

// What one look at the whole text tells before it is parsed: whether it is valid UTF-8 (the
// encoding Expat is told) and whether the design's closing tag stands anywhere in it.
struct TextSurvey {
  const char* encoding = "UTF-8";
  bool closing_tag = false;
};

// UTF-8 when the whole file is valid UTF-8, else Latin-1, which takes any bytes (files written
// by older editors hold Latin-1 whatever they declare).
TextSurvey SurveyText(DesignText& text) {
  constexpr std::size_t kTagLength = sizeof kClosingTag - 1;
  std::vector<char> buffer(kTagLength - 1 + kBlock);
  Utf8Validator utf8;
  TextSurvey survey;
  std::size_t kept = 0;  // the end of the block before, where a tag cut in two begins
  for (;;) {
    const std::size_t got = text.Read(buffer.data() + kept, kBlock);
    if (got == 0) break;
    utf8.Add(std::string_view(buffer.data() + kept, got));
    const std::string_view seen(buffer.data(), kept + got);
    if (!survey.closing_tag) survey.closing_tag = seen.find(kClosingTag) != std::string_view::npos;
    kept = std::min(kTagLength - 1, seen.size());
    std::memmove(buffer.data(), seen.data() + seen.size() - kept, kept);
  }
  survey.encoding = utf8.Valid() ? "UTF-8" : "ISO-8859-1";
  return survey;
}

// Feeds the whole text to a parser; false with the parser's error and line in `why`.
bool Parse(XML_Parser parser, DesignText& text, std::string* why) {
  for (bool last = false; !last;) {
    void* block = XML_GetBuffer(parser, static_cast<int>(kBlock));
    if (block == nullptr) {
      if (why != nullptr) *why = "out of memory";
      return false;
    }
    const std::size_t got = text.Read(static_cast<char*>(block), kBlock);
    last = got == 0;
    if (XML_ParseBuffer(parser, static_cast<int>(got), last ? 1 : 0) == XML_STATUS_ERROR) {
      const char* error = XML_ErrorString(XML_GetErrorCode(parser));
      const int line = static_cast<int>(XML_GetCurrentLineNumber(parser));
      std::fprintf(stderr, "%s at line %d\n", error != nullptr ? error : "error", line);
      if (why != nullptr)
        *why = std::string("not well formed: ") + (error != nullptr ? error : "error") +
               " at line " + std::to_string(line);
      return false;
    }
  }
  return true;
}

// The first pass: well formed, every element known and, for a design, every reference defined
// (and the highest stub entry or exit number told through `highest_stub_node`).
bool CheckText(DesignText& text, const char* encoding, bool whole_design, std::string* why,
               int* highest_stub_node = nullptr) {
  FirstPass pass;
  DesignFileCheck check;
  pass.check = whole_design ? &check : nullptr;
  text.Rewind();
  pass.parser = XML_ParserCreate(encoding);
  if (pass.parser == nullptr) {
    if (why != nullptr) *why = "out of memory";
    return false;
  }
  XML_SetUserData(pass.parser, &pass);
  XML_SetElementHandler(pass.parser, FirstPassStart, FirstPassEnd);
  const bool parsed = Parse(pass.parser, text, why);
  XML_ParserFree(pass.parser);
  if (!parsed) return false;
  if (!pass.unknown.empty()) {
    if (why != nullptr) *why = "element \"" + pass.unknown + "\" not understood";
    return false;
  }
  if (whole_design && (!check.Finish() || check.Refused())) {
    if (why != nullptr) *why = check.Reason();
    std::fprintf(stderr, "Load File Error: %s\n", check.Reason().c_str());
    return false;
  }
  if (highest_stub_node != nullptr) *highest_stub_node = check.HighestStubNodeNumber();
  return true;
}

void ReadText(DesignText& text, const char* encoding) {
  text.Rewind();
  XML_Parser parser = XML_ParserCreate(encoding);
  if (parser == nullptr) return;
  XML_SetElementHandler(parser, SecondPassStart, SecondPassEnd);
  // The first pass accepted the same text.
  Parse(parser, text, nullptr);
  XML_ParserFree(parser);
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
  StartHandlers()[KeptName(element)] = handler;
}

void RegisterEndHandler(const char* element, EndHandler handler) {
  EndHandlers()[KeptName(element)] = handler;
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
  const TextSurvey survey = SurveyText(text);
  InitElementHandlers();
  if (!survey.closing_tag) {
    std::fclose(file);
    if (why != nullptr) *why = "the closing tag </ucm-design> is missing";
    return 1;
  }
  int highest_stub_node = -1;
  if (!CheckText(text, survey.encoding, true, why, &highest_stub_node) || !Unchanged(text, why)) {
    std::fclose(file);
    return 1;
  }

  // Reading makes each new map current in turn; an import leaves the editor on its own map.
  Map* editor_map = gDisplayManager != nullptr ? gDisplayManager->CurrentMap() : nullptr;
  StartRead(import_mode);
  // A design read whole keeps its stubs' entry and exit numbers; an import joins a design whose
  // nodes may have them already.
  if (!import_mode) gReadState.first_free_node_number = highest_stub_node + 1;
  ReadText(text, survey.encoding);
  std::fclose(file);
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
  const char* encoding = SurveyText(text).encoding;
  InitElementHandlers();
  if (!CheckText(text, encoding, false, nullptr) || !Unchanged(text, nullptr)) {
    std::fclose(file);
    return nullptr;
  }
  StartRead(false);
  gReadState.next_map_kind = kPluginMap;
  gReadState.map_name = name != nullptr ? name : "";
  gReadState.scale = 2.0f;
  gReadState.version = kCurrentVersion;
  ReadText(text, encoding);
  std::fclose(file);
  Map* copy = gReadState.current_map;
  FinishRead();
  gReadState = ReadState();
  return copy;
}

Map* FirstImportedMap() { return gReadState.first_imported_map; }

int ImportMode() { return gReadState.import_answer; }
