// Component definitions: construction, naming, reference counting.
// Still to come with the component editor: the design-file writer, the pool and plug-in pool
// operations and the attribute helpers that the Component Attributes dialog uses.
#include "design/component.h"

#include <cstdlib>
#include <cstring>

#include "design/component_manager.h"

int gNextComponentNumber = 0;

namespace {

const char* const kTypeNames[] = {"team", "object", "process", "isr", "pool",
                                  "agent", "other", "plugin", "none"};
const char* const kKindDisplayNames[] = {"Team", "Object", "Process", "ISR", "Pool", "Agent", "Other"};

void CopyName(char* target, const char* source) {
  std::strncpy(target, source != nullptr ? source : "", kComponentNameLength);
  target[kComponentNameLength] = '\0';
}

}  // namespace

Component::Component() : id_(gNextComponentNumber++) {}

Component::Component(int load_id, const char* name, bool formal, int colour, const char* description)
    : colour_(colour), id_(gNextComponentNumber++), load_id_(load_id) {
  actual_ = formal ? 0 : 1;
  if (description != nullptr) description_ = description;
  if (gComponentManager != nullptr) {
    CopyName(name_, gComponentManager->UniqueName(name).c_str());
    gComponentManager->AddComponent(this);
  } else {
    CopyName(name_, name);
  }
}

Component::~Component() {
  if (gComponentManager != nullptr) gComponentManager->RemoveComponent(this);
  plugin_maps_.Clear();
}

void Component::Release() {
  if (--reference_count_ == 0) delete this;
}

void Component::SetName(const char* text) {
  CopyName(name_, text);
  if (gComponentManager != nullptr) gComponentManager->ResortComponent(this);
}

const char* Component::Description() const { return description_.empty() ? nullptr : description_.c_str(); }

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

int Component::ReplicationCount() const {
  const int count = std::atoi(replication_factor_);
  if (count <= 0) return 3;
  return count > 6 ? 6 : count;
}

const char* Component::KindDisplayName() const {
  if (kind_ < 0 || kind_ > kComponentOther) return "";
  return kKindDisplayNames[kind_];
}

const char* Component::TypeName(int index) {
  if (index < 0 || index > 8) return "none";
  return kTypeNames[index];
}

void Component::ResetCounter() { gNextComponentNumber = 0; }
