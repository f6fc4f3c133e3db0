// The responsibility directory: the sorted list, unique names, lookup by file id and the purges.
// Still to come with the responsibility editor: the name check and the design-file block.
#include "design/responsibility_manager.h"

#include <cstring>

#include "design/responsibility.h"
#include "designfile/abort_program.h"

ResponsibilityManager* ResponsibilityManager::Instance() {
  static ResponsibilityManager* instance = new ResponsibilityManager();
  return instance;
}

void ResponsibilityManager::AddResponsibility(Responsibility* responsibility) {
  if (responsibilities_.Includes(responsibility)) return;
  for (responsibilities_.Reset(); !responsibilities_.IsDone(); responsibilities_.Advance()) {
    Responsibility* listed = responsibilities_.CurrentItem();
    if (std::strcmp(listed->Name(), responsibility->Name()) > 0) {
      responsibilities_.AddBefore(responsibility, listed);
      return;
    }
  }
  responsibilities_.Add(responsibility);
}

void ResponsibilityManager::Remove(Responsibility* responsibility) { responsibilities_.Remove(responsibility); }

std::string ResponsibilityManager::UniqueName(const char* name) {
  std::string base = name != nullptr ? name : "";
  if (base.size() > static_cast<std::size_t>(kResponsibilityNameLength)) base.resize(kResponsibilityNameLength);
  std::string candidate = base;
  for (int n = 1;; ++n) {
    bool used = false;
    for (responsibilities_.Reset(); !responsibilities_.IsDone(); responsibilities_.Advance()) {
      if (candidate == responsibilities_.CurrentItem()->Name()) {
        used = true;
        break;
      }
    }
    if (!used) return candidate;
    // The suffix must fit into the 31 characters of the name.
    const std::string suffix = "-" + std::to_string(n);
    candidate = base.substr(0, kResponsibilityNameLength - suffix.size()) + suffix;
  }
}

Responsibility* ResponsibilityManager::FindByLoadId(int id) {
  for (const IdPair& pair : id_remap_) {
    if (pair.first != id) continue;
    for (responsibilities_.Reset(); !responsibilities_.IsDone(); responsibilities_.Advance()) {
      if (responsibilities_.CurrentItem()->Id() == pair.second) return responsibilities_.CurrentItem();
    }
  }
  for (responsibilities_.Reset(); !responsibilities_.IsDone(); responsibilities_.Advance()) {
    if (responsibilities_.CurrentItem()->LoadId() == id) return responsibilities_.CurrentItem();
  }
  AbortProgram("Parent responsibility not found.");
}

void ResponsibilityManager::AddIdRemap(int file_id, int existing_id) { id_remap_.push_back(IdPair(file_id, existing_id)); }

void ResponsibilityManager::ClearIdRemap() { id_remap_.clear(); }

void ResponsibilityManager::DeleteAll() {
  // Each responsibility leaves the list in its destructor.
  while (!responsibilities_.IsEmpty()) delete responsibilities_.LastItem();
}

void ResponsibilityManager::DeleteUnreferenced() {
  std::vector<Responsibility*> unused;
  for (responsibilities_.Reset(); !responsibilities_.IsDone(); responsibilities_.Advance()) {
    if (responsibilities_.CurrentItem()->IsUnreferenced()) unused.push_back(responsibilities_.CurrentItem());
  }
  for (Responsibility* responsibility : unused) delete responsibility;
}

void ResponsibilityManager::ResetAnnotationHighlight() {
  for (responsibilities_.Reset(); !responsibilities_.IsDone(); responsibilities_.Advance()) {
    responsibilities_.CurrentItem()->ResetAnnotationHighlight();
  }
}

void ResponsibilityManager::ClearMarks() {
  for (responsibilities_.Reset(); !responsibilities_.IsDone(); responsibilities_.Advance()) {
    responsibilities_.CurrentItem()->ClearMark();
  }
}
