// Component definitions: construction, naming, reference counting, attributes, plug-in pools and
// the design-file elements.
#include "design/component.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "collections/text_encoding.h"
#include "design/component_manager.h"
#include "design/device_directory.h"
#include "design/exported_maps.h"
#include "design/map.h"
#include "output/report_text.h"
#include "output/xml_output.h"

// The next id for both constructors. Ids end up in the design file as "c0", "c1" and so on, and
// references there name them, so two definitions of one design must not share a number.
int gNextComponentNumber = 0;

namespace {

constexpr int kTypeNameCount = 9;
// Regular attributes accept only these rows, while a pool type may be any of the nine.
constexpr int kKindCount = 7;  // the kinds are the first seven rows of the type-name table
constexpr int kPoolPlugin = 7;
constexpr int kPoolNone = 8;

// The row number is stored as the kind, so the first seven rows must keep the order of
// ComponentKind: "isr" is row 3, kComponentIsr. The design file holds these texts.
const char* const kTypeNames[kTypeNameCount] = {"team",  "object", "process", "isr", "pool",
                                                "agent", "other",  "plugin",  "none"};
// Indexed by kind too, so its order must match the rows above.
const char* const kKindDisplayNames[kKindCount] = {"Team", "Object", "Process", "ISR",
                                                   "Pool", "Agent",  "Other"};

const char* YesNo(int flag) { return flag != 0 ? "yes" : "no"; }

}  // namespace

// Takes an id even if the definition is later dropped, so the ids of a design may have gaps.
Component::Component() : id_(gNextComponentNumber++) {}

// The count starts at 0, so the definition belongs to nobody until the first AddRef; a Release
// before that does nothing.
Component::Component(int load_id, const char* name, bool formal, int colour,
                     const char* description)
    : colour_(colour), id_(gNextComponentNumber++), load_id_(load_id) {
  actual_ = formal ? 0 : 1;
  if (description != nullptr) description_ = description;
  if (gComponentManager != nullptr) {
    // The name is set before the definition is added, because the manager's list is sorted by
    // name.
    CopyBounded<kComponentNameLength>(name_, gComponentManager->UniqueName(name).c_str());
    gComponentManager->AddComponent(this);
  } else {
    CopyBounded<kComponentNameLength>(name_, name);
  }
}

// Leaves the list first, so the manager does not keep a pointer to a deleted definition.
Component::~Component() {
  if (gComponentManager != nullptr) gComponentManager->RemoveComponent(this);
  plugin_maps_.Clear();
}

void Component::Release() {
  // A release without a count is a fault of the caller; it must not take the count below 0.
  if (reference_count_ <= 0) return;
  // With a count of 2, the first call leaves 1 and the second deletes the object. A caller must
  // not use its pointer after its own release, and the definition must have been made with new.
  if (--reference_count_ == 0) delete this;
}

void Component::SetName(const char* text) {
  CopyBounded<kComponentNameLength>(name_, text);
  // The name is the sort key, so a changed name left in its old place would break the list's
  // order.
  if (gComponentManager != nullptr) gComponentManager->ResortComponent(this);
}

const char* Component::Description() const {
  return description_.empty() ? nullptr : description_.c_str();
}

// A description can be replaced through here but not cleared.
void Component::SetDescription(const char* text) {
  if (text == nullptr || text[0] == '\0') return;
  description_ = text;
}

void Component::SetFlags(int slot, int replicated, int protect) {
  slot_ = slot;
  replicated_ = replicated;
  protected_ = protect;
}

void Component::GetFlags(int* slot, int* replicated, int* protect) const {
  *slot = slot_;
  *replicated = replicated_;
  *protect = protected_;
}

void Component::SetReplicationFactor(const char* text) {
  CopyBounded<kReplicationFactorLength>(replication_factor_, text);
}

// The factor is free text, of which atoi reads the leading number: "2" gives 2, "4x" gives 4, "9"
// is held to 6, and "n" reads as 0 and gives 3.
int Component::ReplicationCount() const {
  const int count = std::atoi(replication_factor_);
  if (count <= 0) return 3;
  return count > 6 ? 6 : count;
}

void Component::SetRegularAttributes(const char* type_name, int protect, int replicated,
                                     const char* factor, int slot, int processor_id) {
  int kind = TypeIndex(type_name);
  // "plugin" and "none" are in the table but are rows 7 and 8, so they are refused here like
  // unknown names.
  if (kind < 0 || kind >= kKindCount) {
    std::fprintf(stderr,
                 "Warning: unknown component type \"%s\" of component \"%s\"; \"team\" used.\n",
                 type_name != nullptr ? type_name : "", name_);
    kind = kComponentTeam;
  }
  kind_ = kind;
  SetFlags(slot, replicated, protect);
  SetReplicationFactor(factor);
  processor_id_ = processor_id;
}

// Sets the pool's kind and role but not kind_, which must be kComponentPool for SaveXML to write
// the pool type.
void Component::SetPoolType(const char* type_name) {
  int pool_kind = TypeIndex(type_name);
  if (pool_kind < 0) {
    std::fprintf(stderr, "Warning: unknown pool type \"%s\" of component \"%s\"; \"none\" used.\n",
                 type_name != nullptr ? type_name : "", name_);
    pool_kind = kPoolNone;
  }
  pool_kind_ = pool_kind;
  // The role follows from the type: 2 for plug-in maps, 0 for none, 1 for a pool of components.
  // Only role 2 gets its maps saved.
  if (pool_kind == kPoolPlugin) {
    pool_role_ = 2;
  } else if (pool_kind == kPoolNone) {
    pool_role_ = 0;
  } else {
    pool_role_ = 1;
  }
}

const char* Component::KindDisplayName() const {
  if (kind_ < 0 || kind_ >= kKindCount) return "";
  return kKindDisplayNames[kind_];
}

const char* Component::TypeName(int index) {
  if (index < 0 || index >= kTypeNameCount) return "none";
  return kTypeNames[index];
}

// The match is exact, including case: "team" gives 0, "Team" gives -1.
int Component::TypeIndex(const char* type_name) {
  if (type_name == nullptr) return -1;
  for (int i = 0; i < kTypeNameCount; ++i) {
    if (std::strcmp(kTypeNames[i], type_name) == 0) return i;
  }
  return -1;
}

const char* Component::ProcessorName() const {
  if (processor_id_ == -1) return nullptr;
  return DeviceDirectory::Instance()->DeviceName(processor_id_);
}

void Component::AddPluginMap(Map* map) {
  // A map listed twice would also be written twice as a "plugin-pool" element.
  if (plugin_maps_.Includes(map)) {
    std::fputs("Error: Map already present in pool's plugin list.\n", stderr);
    return;
  }
  plugin_maps_.Add(map);
}

void Component::ClearPluginMaps() { plugin_maps_.Clear(); }

bool Component::HasPluginMap(Map* map) { return plugin_maps_.Includes(map); }

void Component::SaveXML(FILE* file) {
  // The file states "formal", the opposite of actual_, so the yes and no are swapped here.
  std::string text = "component component-id=\"c" + std::to_string(id_) + "\" component-name=\"" +
                     EscapeXML(name_) + "\" formal=\"" + (actual_ != 0 ? "no" : "yes") +
                     "\" colour=\"" + std::to_string(colour_) + "\"";
  if (HasText(description_)) text += " description=\"" + EscapeXML(description_) + "\"";
  PrintNewXMLBlock(file, text);
  // For a pool only its type is written; flags, replication factor and processor are left out.
  if (kind_ == kComponentPool) {
    PrintXML(file, std::string("pool type=\"") + TypeName(pool_kind_) + "\" /");
  } else {
    std::string regular = std::string("regular type=\"") + TypeName(kind_) + "\" protected=\"" +
                          YesNo(protected_) + "\" replicated=\"" + YesNo(replicated_) +
                          "\" replication-factor=\"" + EscapeXML(replication_factor_) +
                          "\" slot=\"" + YesNo(slot_) + "\"";
    // -1 stands for no processor, and the attribute is then omitted.
    if (processor_id_ != -1) regular += " processor-id=\"dv" + std::to_string(processor_id_) + "\"";
    PrintXML(file, regular + " /");
  }
  PrintEndXMLBlock(file, "component");
  LinebreakXML(file);
}

void Component::SaveXMLPluginPools(FILE* file) { SaveXMLPluginPools(file, nullptr); }

// Without a list, the map's own export mark decides; with one, only membership in it counts.
void Component::SaveXMLPluginPools(FILE* file, Cltn<Map*>* maps) {
  if (kind_ != kComponentPool || pool_role_ != 2) return;
  for (int i = 0; i < plugin_maps_.Size(); ++i) {
    Map* map = plugin_maps_.GetAt(i);
    // An export leaves out the entries whose plug-in map stays behind.
    if (maps != nullptr ? !maps->Includes(map) : IsMapExported(map) == 0) continue;
    PrintXML(file, "plugin-pool pool-id=\"c" + std::to_string(id_) + "\" model-id=\"m" +
                       std::to_string(map->Id()) + "\" /");
  }
}

// Definitions still alive keep their ids, so a new one made beside them could repeat a number.
void Component::ResetCounter() { gNextComponentNumber = 0; }
