// The component manager: the registry of definitions and the parts of the reference editor that
// the editor state needs (selection, clipboard). Still to come with the component editor: the
// handles, dragging, re-parenting, clipboard operations, alignment and the design-file block.
#include "design/component_manager.h"

#include <cstdio>
#include <cstring>

#include "design/component.h"
#include "design/component_reference.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "designfile/abort_program.h"
#include "ui/toolkit.h"

ComponentManager* gComponentManager = nullptr;
ComponentReference* gSelectedComponent = nullptr;

ComponentManager::ComponentManager() = default;

ComponentManager::~ComponentManager() {
  DropClipboard();
  DeleteAllComponents();
  if (gComponentManager == this) gComponentManager = nullptr;
}

void ComponentManager::AddComponent(Component* component) {
  if (components_.Includes(component)) return;
  for (components_.Reset(); !components_.IsDone(); components_.Advance()) {
    Component* listed = components_.CurrentItem();
    if (std::strcmp(listed->Name(), component->Name()) > 0) {
      components_.AddBefore(component, listed);
      return;
    }
  }
  components_.Add(component);
}

void ComponentManager::RemoveComponent(Component* component) { components_.Remove(component); }

void ComponentManager::ResortComponent(Component* component) {
  components_.Remove(component);
  AddComponent(component);
}

std::string ComponentManager::UniqueName(const char* name) {
  std::string base = name != nullptr ? name : "";
  std::string candidate = base;
  if (base.size() > 61) base.resize(61);
  for (int n = 1;; ++n) {
    bool used = false;
    for (components_.Reset(); !components_.IsDone(); components_.Advance()) {
      if (candidate == components_.CurrentItem()->Name()) {
        used = true;
        break;
      }
    }
    if (!used) return candidate;
    candidate = base + "-" + std::to_string(n);
  }
}

Component* ComponentManager::FindComponentByLoadId(int id) {
  for (const IdPair& pair : id_remap_) {
    if (pair.first != id) continue;
    for (components_.Reset(); !components_.IsDone(); components_.Advance()) {
      if (components_.CurrentItem()->Id() == pair.second) return components_.CurrentItem();
    }
  }
  for (components_.Reset(); !components_.IsDone(); components_.Advance()) {
    if (components_.CurrentItem()->LoadId() == id) return components_.CurrentItem();
  }
  AbortProgram("Referenced Component not found.");
}

void ComponentManager::AddIdRemap(int file_id, int existing_id) { id_remap_.push_back(IdPair(file_id, existing_id)); }

void ComponentManager::ClearIdRemap() { id_remap_.clear(); }

void ComponentManager::DeleteAllComponents() {
  // Each definition leaves the list in its destructor.
  while (!components_.IsEmpty()) delete components_.LastItem();
}

void ComponentManager::ForgetSelection() {
  selection_.Clear();
  DropClipboard();
}

void ComponentManager::ClearSelection() {
  for (selection_.Reset(); !selection_.IsDone(); selection_.Advance()) selection_.CurrentItem()->ClearSelected();
  selection_.Clear();
  ClearHandles();
  gSelectedComponent = nullptr;
  grabbed_handle_ = nullptr;
}

void ComponentManager::SelectAll() {
  if (references_ == nullptr) return;
  for (references_->Reset(); !references_->IsDone(); references_->Advance()) {
    ComponentReference* reference = references_->CurrentItem();
    reference->MarkSelected();
    selection_.Add(reference);
  }
}

void ComponentManager::ClearHandles() {
  // The resize handles arrive with the component editor; none exist before.
  handles_.Clear();
  grabbed_handle_ = nullptr;
}

void ComponentManager::DropClipboard() {
  if (clipboard_ == nullptr) return;
  // The copy lies in no map; the definitions it used keep the counts it held, so the copies go
  // the way a deleted map's references go: without releasing or unlinking anything.
  Cltn<ComponentReference*> tree;
  clipboard_->CollectTree(&tree);
  ++gDeletingMap;
  while (!tree.IsEmpty()) delete tree.DetachLast();
  delete clipboard_;
  --gDeletingMap;
  clipboard_ = nullptr;
}

ComponentReference* ComponentManager::FindEnclosingReference(float x, float y, Map* map) {
  Cltn<ComponentReference*>* references = map != nullptr ? map->ComponentReferences() : references_;
  if (references == nullptr) return nullptr;
  ComponentReference* best = nullptr;
  float best_width = 10000.0f;
  float best_height = 10000.0f;
  for (int i = 0; i < references->Size(); ++i) {
    ComponentReference* reference = references->GetAt(i);
    if (!reference->Contains(x, y)) continue;
    const float width = reference->Width();
    const float height = reference->Height();
    if (width < best_width && height < best_height) {
      best = reference;
      best_width = width;
      best_height = height;
    }
  }
  return best;
}

void ComponentManager::SelectInRectangle(float left, float right, float top, float bottom) {
  selection_.Clear();
  if (references_ == nullptr) return;
  for (int i = 0; i < references_->Size(); ++i) {
    ComponentReference* reference = references_->GetAt(i);
    float x, y;
    reference->GetPosition(&x, &y);
    const bool inside = x > left && x + reference->Width() < right && y > top && y + reference->Height() < bottom;
    if (inside) {
      selection_.Add(reference);
      reference->MarkSelected();
    } else {
      reference->ClearSelected();
    }
  }
}

int ComponentManager::ActivateSingleSelection() {
  if (selection_.Size() != 1) return 0;
  gSelectedComponent = selection_.FirstItem();
  return 1;
}

void ComponentManager::SelectionOvershoot(float dx, float dy, float* over_x, float* over_y) {
  *over_x = 0.0f;
  *over_y = 0.0f;
  for (int i = 0; i < selection_.Size(); ++i) {
    ComponentReference* reference = selection_.GetAt(i);
    if (reference->Parent() != nullptr && reference->Parent()->IsSelected()) continue;
    float ox = 0.0f;
    float oy = 0.0f;
    reference->ComputeOvershoot(dx, dy, &ox, &oy);
    if (ox > *over_x) *over_x = ox;
    if (oy > *over_y) *over_y = oy;
  }
}

void ComponentManager::MoveSelectionBy(float dx, float dy) {
  for (int i = 0; i < selection_.Size(); ++i) selection_.GetAt(i)->MoveBy(dx, dy);
  for (int i = 0; i < selection_.Size(); ++i) FixContainment(selection_.GetAt(i));
}

void ComponentManager::FixContainment(ComponentReference* reference) {
  float x, y;
  reference->GetPosition(&x, &y);
  // The innermost other reference around the corner.
  ComponentReference* enclosing = nullptr;
  float best_width = 10000.0f;
  float best_height = 10000.0f;
  if (references_ != nullptr) {
    for (int i = 0; i < references_->Size(); ++i) {
      ComponentReference* candidate = references_->GetAt(i);
      if (candidate == reference || !candidate->Contains(x, y)) continue;
      if (candidate->Width() < best_width && candidate->Height() < best_height) {
        enclosing = candidate;
        best_width = candidate->Width();
        best_height = candidate->Height();
      }
    }
  }
  if (enclosing != reference->Parent() && !reference->HasDescendant(enclosing)) {
    ComponentReference* old_parent = reference->Parent();
    if (old_parent != nullptr) old_parent->RemoveChild(reference);
    if (reference->SetParent(enclosing) != 0) {
      reference->SetPosition(x, y);
    } else if (old_parent != nullptr) {
      old_parent->AddChild(reference);
    }
  }
  if (gShowEnclosingWarnings != 0 && !reference->IsValidContainment(reference->ComponentKind())) {
    ShowMessage("Warning:", "Invalid component containment.", "");
  }
}
