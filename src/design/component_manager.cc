// The component manager: the registry of the design's definitions and the editor of the current
// map's component references.
#include "design/component_manager.h"

#include "collections/text_encoding.h"
#include "design/load_id_lookup.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "design/component.h"
#include "design/component_handle.h"
#include "design/component_reference.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/canvas_state.h"
#include "display/presentation.h"
#include "output/abort_program.h"
#include "output/xml_output.h"
#include "seam/main_window.h"
#include "seam/toolkit.h"

ComponentManager* gComponentManager = nullptr;
// The active reference, which handles, dragging, cut and copy work on. It is separate from the
// selection list: SelectReferenceAt sets it without adding it there.
ComponentReference* gSelectedComponent = nullptr;

namespace {

// Larger than any box: the start of the smallest-box search.
constexpr float kNoBox = 10000.0f;
// How far each paste moves the copy down and to the right.
constexpr float kPasteOffset = 0.02f;
// Names get at most this many characters before a "-%d" suffix.
constexpr std::size_t kUniqueBaseLength = 61;

struct Box {
  float x, y, width, height;
};

Box BoxOf(const ComponentReference* reference) {
  Box box;
  reference->GetPosition(&box.x, &box.y);
  box.width = reference->Width();
  box.height = reference->Height();
  return box;
}

// The box's left or top edge, and its width or height, on the axis.
float StartOn(const Box& box, AlignAxis axis) { return axis == AlignAxis::kX ? box.x : box.y; }
float ExtentOn(const Box& box, AlignAxis axis) {
  return axis == AlignAxis::kX ? box.width : box.height;
}

// Moves the reference's left or top edge to `start`, keeping its other coordinate.
void PlaceOn(ComponentReference* reference, AlignAxis axis, float start) {
  // The whole box is read first because SetPosition needs both coordinates and only one of them
  // changes.
  const Box box = BoxOf(reference);
  if (axis == AlignAxis::kX) {
    reference->SetPosition(start, box.y);
  } else {
    reference->SetPosition(box.x, start);
  }
}

}  // namespace

ComponentManager::ComponentManager() = default;

// The clipboard goes before the definitions because its copies still refer to them. The global is
// reset last, and only if it points to this manager, so another one that has been installed stays
// in place.
ComponentManager::~ComponentManager() {
  ClearHandles();
  DropClipboard();
  DeleteAllComponents();
  if (gComponentManager == this) gComponentManager = nullptr;
}

// ==== Registry of definitions ===========================================================

void ComponentManager::AddComponent(Component* component) {
  // Null and already registered definitions are ignored, so a second call cannot list one twice.
  // To file a definition again it must be removed first, as ResortComponent does.
  if (component == nullptr || live_.count(component) != 0) return;
  by_id_[component->Id()] = component;
  live_.insert(component);
  // -1 marks a definition without a file id; many can share it, so it is kept out of the index.
  if (component->LoadId() != -1) by_load_id_.emplace(component->LoadId(), component);
  names_.AddSorted(&components_, component, component->Name());
}

void ComponentManager::RemoveComponent(Component* component) {
  components_.Remove(component);
  if (component == nullptr) return;
  // Id() and LoadId() are read below, so a definition has to be removed while it is still intact.
  // One that is not registered stops here.
  if (live_.erase(component) == 0) return;
  names_.Remove(component);
  const auto by_id = by_id_.find(component->Id());
  // A later definition with the same id may have taken over the entry, since AddComponent
  // overwrites it; that newer entry must survive.
  if (by_id != by_id_.end() && by_id->second == component) by_id_.erase(by_id);
  const auto by_load_id = by_load_id_.find(component->LoadId());
  if (by_load_id != by_load_id_.end() && by_load_id->second == component)
    by_load_id_.erase(by_load_id);
}

// The list is sorted by name, so a renamed definition has to leave and enter again to reach its
// new place.
void ComponentManager::ResortComponent(Component* component) {
  RemoveComponent(component);
  AddComponent(component);
}

bool ComponentManager::IsNameUsed(const std::string& name) { return names_.IsUsed(name); }

std::string ComponentManager::UniqueName(const char* name) {
  // Cut before testing: a name is stored with at most 64 characters, so a longer one that is
  // unique only beyond them would clash once stored.
  const std::string wanted = CutToCharacters(name != nullptr ? name : "", kComponentNameLength);
  std::string candidate = wanted;
  for (int n = 1; IsNameUsed(candidate); ++n) {
    const std::string suffix = "-" + std::to_string(n);
    const std::size_t room = static_cast<std::size_t>(kComponentNameLength) - suffix.size();
    // The suffix is put on the wanted name, not on the last candidate: if "Task" and "Task-1" are
    // taken, the result is "Task-2" and not "Task-1-2". With a limit of 64, a long name keeps 61
    // characters before "-1" and 60 before "-100", so the suffix always fits. The result is not
    // reserved until a definition with that name is registered.
    candidate = CutToCharacters(wanted, std::min(kUniqueBaseLength, room)) + suffix;
  }
  return candidate;
}

// Returns 1 if the name may be used and 0 if not; the tidied text is written to name in both
// cases. Cutting comes before compressing, so surplus blanks count towards the length limit.
int ComponentManager::CheckComponentName(const char* text, const char* current_name,
                                         std::string* name) {
  *name = CompressBlanks(CutToCharacters(text != nullptr ? text : "", kComponentNameLength));
  if (name->empty()) return 0;
  // The definition being edited is itself registered under this name, so without this test keeping
  // the name would be refused as a clash.
  if (current_name != nullptr && *name == current_name) return 1;
  return IsNameUsed(*name) ? 0 : 1;
}

// Returns 1 for the first exact match in list order. On 0, id is left as it was.
int ComponentManager::FindComponentIdByName(const char* name, int* id) {
  if (name == nullptr) return 0;
  for (int i = 0; i < components_.Size(); ++i) {
    Component* component = components_.GetAt(i);
    if (std::strcmp(component->Name(), name) != 0) continue;
    *id = component->Id();
    return 1;
  }
  return 0;
}

Component* ComponentManager::LookupComponentByLoadId(int id) {
  // -1 is the load id of definitions made in the editor; no file id names them.
  if (id == -1) return nullptr;
  // The callback lets the lookup ask whether a definition is still registered; it compares only
  // the pointer and does not read the object.
  return LookupByLoadIdIndexed(
      id, remap_index_, by_id_, by_load_id_,
      [this](Component* component) { return live_.count(component) != 0; }, components_);
}

// For callers that cannot go on without the definition. Where it may be absent,
// LookupComponentByLoadId returns null instead.
Component* ComponentManager::FindComponentByLoadId(int id) {
  Component* component = LookupComponentByLoadId(id);
  if (component == nullptr) AbortProgram("Referenced Component not found.");
  return component;
}

void ComponentManager::AddIdRemap(int file_id, int existing_id) {
  // The pair list and the index hold the same remaps, so they are filled together here and emptied
  // together in ClearIdRemap.
  id_remap_.push_back(IdPair(file_id, existing_id));
  remap_index_.emplace(file_id, existing_id);
}

void ComponentManager::ClearIdRemap() {
  id_remap_.clear();
  remap_index_.clear();
}

int ComponentManager::NextLoadId() {
  // Starting at 0 makes 1 the first id when the registry is empty or holds only -1 ids; load ids
  // -1, 4 and 7 give 8.
  int largest = 0;
  for (components_.Reset(); !components_.IsDone(); components_.Advance()) {
    largest = std::max(largest, components_.CurrentItem()->LoadId());
  }
  // The largest id has no successor; imports past it share it rather than wrap around.
  return largest < INT_MAX ? largest + 1 : INT_MAX;
}

void ComponentManager::DeleteAllComponents() {
  // Each definition leaves the list in its destructor.
  while (!components_.IsEmpty()) delete components_.LastItem();
}

void ComponentManager::DeleteUnreferenced() {
  // Collected first and deleted afterwards, because each deletion takes an entry out of the list
  // that the first loop walks.
  std::vector<Component*> unused;
  for (components_.Reset(); !components_.IsDone(); components_.Advance()) {
    if (components_.CurrentItem()->IsUnreferenced()) unused.push_back(components_.CurrentItem());
  }
  for (Component* component : unused) delete component;
}

void ComponentManager::ClearUsedMarks() {
  for (int i = 0; i < components_.Size(); ++i) components_.GetAt(i)->ClearUsedMark();
}

void ComponentManager::ForgetPluginMap(Map* map) {
  for (int i = 0; i < components_.Size(); ++i) components_.GetAt(i)->RemovePluginMap(map);
}

// With maps given, only definitions used in those maps are written; with null, all that remain
// are. Saving also changes the registry, as unreferenced definitions are deleted first.
void ComponentManager::SaveXML(FILE* file, Cltn<Map*>* maps) {
  DeleteUnreferenced();
  if (components_.IsEmpty()) return;
  if (maps != nullptr) {
    // Marks left from an earlier save would otherwise let definitions through that these maps do
    // not use.
    ClearUsedMarks();
    for (int i = 0; i < maps->Size(); ++i) maps->GetAt(i)->MarkUsedComponents();
    bool any_used = false;
    for (int i = 0; i < components_.Size(); ++i)
      any_used = any_used || components_.GetAt(i)->IsUsed();
    // Leaves before the opening tag is printed, so no empty block gets into the file.
    if (!any_used) return;
  }
  PrintNewXMLBlock(file, "component-specification");
  for (int i = 0; i < components_.Size(); ++i) {
    Component* component = components_.GetAt(i);
    if (maps == nullptr || component->IsUsed()) component->SaveXML(file);
  }
  PrintEndXMLBlock(file, "component-specification");
  LinebreakXML(file);
}

// ==== Selection and handles =============================================================

void ComponentManager::ForgetSelection() {
  // The references themselves are not touched, since they may already be gone with their map.
  // ClearSelection is the one that also resets their marks.
  selection_.Clear();
  // Handles belong to the active reference of the map that stops being current (or is gone).
  ClearHandles();
  DropClipboard();
}

void ComponentManager::ClearSelection() {
  // The marks are reached through the list, so this loop has to run before the list is emptied.
  for (selection_.Reset(); !selection_.IsDone(); selection_.Advance())
    selection_.CurrentItem()->ClearSelected();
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
    // A reference listed twice would be moved twice by MoveSelectionBy and deleted twice by
    // DeleteSelectedReferences.
    if (!selection_.Includes(reference)) selection_.Add(reference);
  }
}

void ComponentManager::SelectInRectangle(float left, float right, float top, float bottom) {
  selection_.Clear();
  if (references_ == nullptr) return;
  for (int i = 0; i < references_->Size(); ++i) {
    ComponentReference* reference = references_->GetAt(i);
    const Box box = BoxOf(reference);
    // The box must lie strictly inside: one that starts at 0.2 is not caught by a rectangle whose
    // left side is 0.2. Boxes outside lose their mark, so marks and list agree afterwards.
    const bool inside =
        box.x > left && box.x + box.width < right && box.y > top && box.y + box.height < bottom;
    if (inside) {
      selection_.Add(reference);
      reference->MarkSelected();
    } else {
      reference->ClearSelected();
    }
  }
}

void ComponentManager::ToggleSelection(ComponentReference* reference) {
  // Handles are shown for a single reference only, so any change of the selection drops them
  // first.
  ClearHandles();
  if (reference == nullptr) return;
  if (selection_.Includes(reference)) {
    selection_.Remove(reference);
    reference->ClearSelected();
    return;
  }
  selection_.Add(reference);
  reference->MarkSelected();
  // Only a reference that is alone in the list becomes active and gets handles. Adding a second
  // one leaves gSelectedComponent as it was.
  if (selection_.Size() != 1) return;
  gSelectedComponent = reference;
  // A fixed box, or one in a fix mode, is never resized.
  if (!reference->IsFixed() && !gFixComponents) CreateHandles();
}

// Makes the only selected reference the active one and returns 1; with none or several it changes
// nothing and returns 0. Handles are not created here.
int ComponentManager::ActivateSingleSelection() {
  if (selection_.Size() != 1) return 0;
  gSelectedComponent = selection_.FirstItem();
  return 1;
}

ComponentReference* ComponentManager::InnermostAt(float x, float y, ComponentReference* excluded) {
  return InnermostIn(references_, x, y, excluded);
}

ComponentReference* ComponentManager::InnermostIn(Cltn<ComponentReference*>* references, float x,
                                                  float y, ComponentReference* excluded) {
  if (references == nullptr) return nullptr;
  ComponentReference* best = nullptr;
  float best_width = kNoBox;
  float best_height = kNoBox;
  for (int i = 0; i < references->Size(); ++i) {
    ComponentReference* candidate = references->GetAt(i);
    // A box being moved would find itself under the pointer, so callers that look for its new
    // parent exclude it.
    if (candidate == excluded || !candidate->Contains(x, y)) continue;
    const float width = candidate->Width();
    const float height = candidate->Height();
    // Of two boxes neither of which is smaller in both directions, the earlier one stays.
    if (width < best_width && height < best_height) {
      best = candidate;
      best_width = width;
      best_height = height;
    }
  }
  return best;
}

ComponentReference* ComponentManager::SelectReferenceAt(float x, float y) {
  ComponentReference* previous = gSelectedComponent;
  gSelectedComponent = InnermostAt(x, y, nullptr);
  ComponentReference* found = gSelectedComponent;
  if (found != nullptr) {
    float rx, ry;
    found->GetPosition(&rx, &ry);
    // Drag adds this offset to the pointer so that the box does not jump to it. A box at 0.50
    // clicked at 0.53 stores -0.03, and dragging to 0.70 places it at 0.67.
    click_offset_x_ = rx - x;
    click_offset_y_ = ry - y;
  }
  // A second click on the active reference keeps its handles; a click on another one or on empty
  // map removes them.
  if (found != previous || found == nullptr) ClearHandles();
  if (found == nullptr) return nullptr;
  found->MarkSelected();
  if (found != previous && !found->IsFixed() && !gFixComponents) CreateHandles();
  return found;
}

void ComponentManager::CreateHandles() {
  if (gSelectedComponent == nullptr) return;
  // Clearing first makes repeated calls harmless: there is never more than one set of handles.
  ClearHandles();
  for (int position = 0; position < kHandleCount; ++position) {
    handles_.Add(new ComponentHandle(position, gSelectedComponent));
  }
}

void ComponentManager::ClearHandles() {
  while (!handles_.IsEmpty()) delete handles_.DetachLast();
  // The grabbed handle is one of those just deleted. Left set, the next Drag would use freed
  // memory.
  grabbed_handle_ = nullptr;
}

void ComponentManager::RefreshHandles() {
  if (gSelectedComponent == nullptr || gSelectedComponent->IsFixed()) return;
  // While a fix mode is on the handles go; once it is off, the same call brings them back for the
  // active reference.
  if (gFixComponents || gFixAllPositions) {
    ClearHandles();
  } else {
    CreateHandles();
  }
  RedrawCanvas();
}

// Decides what the next Drag does: a hit makes it resize, a miss resets the grabbed handle so that
// it moves the box. Where squares overlap, the lowest position wins.
int ComponentManager::FindHandleAt(float x, float y) {
  grabbed_handle_ = nullptr;
  for (int i = 0; i < handles_.Size(); ++i) {
    if (!handles_.GetAt(i)->Contains(x, y)) continue;
    grabbed_handle_ = handles_.GetAt(i);
    return 1;
  }
  return 0;
}

ComponentReference* ComponentManager::FindEnclosingReference(float x, float y, Map* map) {
  // A given map is searched instead of the current one; null means the current map's references.
  return InnermostIn(map != nullptr ? map->ComponentReferences() : references_, x, y, nullptr);
}

// ==== Moving and dragging ===============================================================

void ComponentManager::SelectionOvershoot(float dx, float dy, float* over_x, float* over_y) {
  *over_x = 0.0f;
  *over_y = 0.0f;
  for (int i = 0; i < selection_.Size(); ++i) {
    ComponentReference* reference = selection_.GetAt(i);
    // A reference whose parent is selected is left out; the parent's own overshoot is what counts.
    if (reference->Parent() != nullptr && reference->Parent()->IsSelected()) continue;
    float ox = 0.0f;
    float oy = 0.0f;
    // The result is the worst case per axis: overshoots of 0.02 and 0.05 give 0.05. Both start at
    // zero, so it is never negative.
    reference->ComputeOvershoot(dx, dy, &ox, &oy);
    *over_x = std::max(*over_x, ox);
    *over_y = std::max(*over_y, oy);
  }
}

void ComponentManager::MoveSelectionBy(float dx, float dy) {
  // All references move before any containment is checked. In one combined loop a box could be
  // compared with neighbours that have not moved yet and be given the wrong parent.
  for (int i = 0; i < selection_.Size(); ++i) selection_.GetAt(i)->MoveBy(dx, dy);
  for (int i = 0; i < selection_.Size(); ++i) FixContainment(selection_.GetAt(i));
}

// Changes the parent while the box stays at the given place on the map. A null parent makes it a
// top-level box.
void ComponentManager::Reparent(ComponentReference* reference, ComponentReference* parent, float x,
                                float y) {
  ComponentReference* old_parent = reference->Parent();
  if (old_parent != nullptr) old_parent->RemoveChild(reference);
  if (reference->SetParent(parent) != 0) {
    // A child's position hangs on its parent's origin, so the place has to be set again once the
    // parent has changed.
    reference->SetPosition(x, y);
  } else if (old_parent != nullptr) {
    // The new parent was refused, so the reference returns to the child list it was taken from
    // above.
    old_parent->AddChild(reference);
  }
}

void ComponentManager::WarnIfInvalidContainment(ComponentReference* reference) {
  if (gShowEnclosingWarnings == 0) return;
  if (reference->IsValidContainment(reference->ComponentKind())) return;
  ShowMessage("Warning:", "Invalid component containment.", "");
}

// The top left corner decides which box encloses the reference. When none does, it becomes a
// top-level box.
void ComponentManager::FixContainment(ComponentReference* reference) {
  float x, y;
  reference->GetPosition(&x, &y);
  ComponentReference* enclosing = InnermostAt(x, y, reference);
  // A small child lying over its parent's corner can be the innermost box there. Without the
  // descendant test the parent would be hung under its own child, making a cycle.
  if (enclosing != reference->Parent() && !reference->HasDescendant(enclosing))
    Reparent(reference, enclosing, x, y);
  WarnIfInvalidContainment(reference);
}

void ComponentManager::Drag(float x, float y) {
  // A grabbed handle takes precedence: the box is then resized and its parent is left alone.
  if (grabbed_handle_ != nullptr) {
    grabbed_handle_->Drag(x, y, gDecoupleResizing != 0);
    RedrawCanvas();
    return;
  }
  ComponentReference* active = gSelectedComponent;
  if (active == nullptr) return;
  const float new_x = x + click_offset_x_;
  const float new_y = y + click_offset_y_;
  // The parent is sought under the pointer, not under the box's corner as in FixContainment.
  ComponentReference* enclosing = InnermostAt(x, y, active);
  if (enclosing != active->Parent() && !active->HasDescendant(enclosing))
    Reparent(active, enclosing, new_x, new_y);
  // Needed even after Reparent, which sets no position when the new parent is refused and is not
  // called when the parent stays the same.
  active->SetPosition(new_x, new_y);
  RedrawCanvas();
}

void ComponentManager::FinishDrag() {
  if (grabbed_handle_ != nullptr) {
    // This also lets go of the grabbed handle, so a later Drag moves the box again. The handles
    // are built anew after Normalize.
    ClearHandles();
    if (gSelectedComponent != nullptr) {
      gSelectedComponent->Normalize();
      CreateHandles();
      gSelectedComponent->UpdateDependents();
    }
    RedrawCanvas();
  }
  if (gSelectedComponent != nullptr) WarnIfInvalidContainment(gSelectedComponent);
}

// Takes canvas pixels and stores fractions of the canvas size: on a canvas 1000 wide, left 200 and
// right 500 give x = 0.2 and width 0.3.
void ComponentManager::CreateReference(float left, float top, float right, float bottom) {
  gSelectedComponent = nullptr;
  if (references_ == nullptr) return;
  const float unit_x = static_cast<float>(gCanvasWidth);
  const float unit_y = static_cast<float>(gCanvasHeight);
  // The lower right corner chooses the parent. That parent, or null, is set as the active
  // reference before the new one is built.
  ComponentReference* parent = InnermostAt(right / unit_x, bottom / unit_y, nullptr);
  gSelectedComponent = parent;
  references_->Add(new ComponentReference(left / unit_x, top / unit_y, (right - left) / unit_x,
                                          (bottom - top) / unit_y, parent));
  RedrawCanvas();
}

// The array holds three pixel corners: the fixed start in 0 and 1, the previous end in 2 and 3,
// and the current end in 4 and 5.
void ComponentManager::DrawRubberBand(Presentation* presentation, int rectangle[6]) {
  const float unit_x = static_cast<float>(gCanvasWidth);
  const float unit_y = static_cast<float>(gCanvasHeight);
  const float start_x = static_cast<float>(rectangle[0]) / unit_x;
  const float start_y = static_cast<float>(rectangle[1]) / unit_y;
  const auto outline = [&](int corner, int colour) {
    const float end_x = static_cast<float>(rectangle[corner]) / unit_x;
    const float end_y = static_cast<float>(rectangle[corner + 1]) / unit_y;
    float xs[4] = {start_x, end_x, end_x, start_x};
    float ys[4] = {start_y, start_y, end_y, end_y};
    presentation->SetColour(colour);
    presentation->DrawPoly(xs, ys, 4);
  };
  // Erasing has to come first, or it would wipe out parts of the new outline where the two
  // overlap.
  outline(2, 7);  // white over the previous rectangle erases it
  outline(4, 0);
  presentation->Refresh();
}

void ComponentManager::AdoptEnclosedReferences() {
  ComponentReference* active = gSelectedComponent;
  if (active == nullptr || references_ == nullptr) return;
  for (int i = 0; i < references_->Size(); ++i) {
    ComponentReference* reference = references_->GetAt(i);
    // Direct children already belong to the active reference, so they are passed over along with
    // the reference itself.
    if (reference == active || reference->Parent() == active) continue;
    float x, y;
    reference->GetPosition(&x, &y);
    if (!active->Contains(x, y)) continue;
    // A box around the active one keeps its place in the tree.
    if (reference->HasDescendant(active)) continue;
    Reparent(reference, active, x, y);
  }
}

// ==== Clipboard and deletion ============================================================

void ComponentManager::DropClipboard() {
  if (clipboard_ == nullptr) return;
  // The copy lies in no map. Deepest copies go first, so that every copy is a leaf when it is
  // destroyed and nothing is re-parented on the way; each releases its definition.
  Cltn<ComponentReference*> tree;
  // CollectTree adds only the nested copies, so the root is put in by hand. It is first in the
  // list and therefore deleted last.
  tree.Add(clipboard_);
  clipboard_->CollectTree(&tree);
  clipboard_ = nullptr;
  while (!tree.IsEmpty()) delete tree.DetachLast();
}

// Takes ownership of the copy and destroys the one held before.
void ComponentManager::SetClipboard(ComponentReference* copy) {
  DropClipboard();
  clipboard_ = copy;
}

int ComponentManager::CutComponent() {
  ComponentReference* active = gSelectedComponent;
  if (active == nullptr) return 0;
  // The copy has to be made while the reference still exists. The reference is then taken out of
  // both lists before its deletion, so neither keeps a dangling pointer.
  SetClipboard(active->Duplicate(nullptr));
  if (references_ != nullptr) references_->Remove(active);
  selection_.Remove(active);
  ClearHandles();
  delete active;  // its children stay on the map as top-level boxes
  gSelectedComponent = nullptr;
  RedrawCanvas();
  return 1;
}

void ComponentManager::CopyComponent() {
  if (gSelectedComponent == nullptr) return;
  SetClipboard(gSelectedComponent->Duplicate(nullptr));
}

void ComponentManager::PasteComponent() {
  if (clipboard_ == nullptr || references_ == nullptr) return;
  // A duplicate of the clipboard goes on the map, and the clipboard keeps its own copy for further
  // pastes.
  ComponentReference* copy = clipboard_->Duplicate(nullptr);
  references_->Add(copy);
  Cltn<ComponentReference*> nested;
  copy->CollectTree(&nested);
  // The map's list is flat and holds references of every depth, so nested copies are entered one
  // by one.
  for (int i = 0; i < nested.Size(); ++i) references_->Add(nested.GetAt(i));
  // The clipboard moves along so that repeated pastes form a staircase: copied at 0.30, the first
  // paste lands at 0.32 and the second at 0.34.
  for (ComponentReference* moved : {copy, clipboard_}) {
    float x, y;
    moved->GetPosition(&x, &y);
    moved->SetPosition(x + kPasteOffset, y + kPasteOffset);
  }
  // The copy alone is selected: marks and the selection list must agree, or a later move or
  // delete would miss what the screen shows as selected.
  for (int i = 0; i < selection_.Size(); ++i) selection_.GetAt(i)->ClearSelected();
  selection_.Clear();
  // The active reference can be marked without being in the selection list, so the loop above may
  // have missed it.
  if (gSelectedComponent != nullptr) gSelectedComponent->ClearSelected();
  ClearHandles();
  copy->MarkSelected();
  selection_.Add(copy);
  gSelectedComponent = copy;
  CreateHandles();
  RedrawCanvas();
}

void ComponentManager::DeleteSelectedReferences() {
  if (selection_.IsEmpty()) return;
  // Only a single deleted reference can be pasted back; deleting several leaves the clipboard as
  // it was.
  if (selection_.Size() == 1) SetClipboard(selection_.FirstItem()->Duplicate(nullptr));
  ClearHandles();
  while (!selection_.IsEmpty()) {
    // Each reference leaves the selection and the map's list before it is deleted, so no list
    // points to a destroyed one.
    ComponentReference* reference = selection_.DetachLast();
    if (references_ != nullptr) references_->Remove(reference);
    delete reference;
  }
  gSelectedComponent = nullptr;
  MarkDesignModified();
}

// ==== Drawing order, layout, drawing ====================================================

void ComponentManager::MoveLastReferenceToFront() {
  if (references_ == nullptr || references_->IsEmpty()) return;
  // Draw walks the list from the start, so a top-level box moved to the front is painted before
  // the others. InnermostIn also meets it first and prefers it among equal sizes.
  references_->RotateLastToFront();
  RedrawCanvas();
}

// Returns a copy of the selection in its order, or an empty vector if fewer than the minimum are
// selected, which callers take as nothing to do.
std::vector<ComponentReference*> ComponentManager::SelectedAtLeast(int minimum) {
  std::vector<ComponentReference*> selected;
  if (selection_.Size() < minimum) return selected;
  for (int i = 0; i < selection_.Size(); ++i) selected.push_back(selection_.GetAt(i));
  return selected;
}

void ComponentManager::Align(AlignAxis axis, AlignTarget target) {
  const std::vector<ComponentReference*> selected = SelectedAtLeast(2);
  if (selected.empty()) return;
  // The search for the smallest start begins above any position in the map area [0, 2].
  float smallest = 10.0f;
  // This becomes the farthest right or bottom edge, not the largest start. Both extremes are found
  // before any box moves.
  float largest = 0.0f;
  for (ComponentReference* reference : selected) {
    const Box box = BoxOf(reference);
    smallest = std::min(smallest, StartOn(box, axis));
    largest = std::max(largest, StartOn(box, axis) + ExtentOn(box, axis));
  }
  for (ComponentReference* reference : selected) {
    const float extent = ExtentOn(BoxOf(reference), axis);
    // Boxes at 0.2 and 0.6 with widths 0.2 and 0.4 span 0.2 to 1.0. By default both start at 0.2;
    // kLargest starts them at 0.8 and 0.6, and kMiddle at 0.5 and 0.4, centred on 0.6.
    float start = smallest;
    if (target == AlignTarget::kLargest) start = largest - extent;
    if (target == AlignTarget::kMiddle) start = (smallest + largest) / 2.0f - extent / 2.0f;
    PlaceOn(reference, axis, start);
  }
}

void ComponentManager::Distribute(AlignAxis axis) {
  // Any number of references: the order is kept in a vector, not in a fixed table.
  std::vector<ComponentReference*> ordered = SelectedAtLeast(3);
  if (ordered.empty()) return;
  const auto start = [axis](ComponentReference* r) { return StartOn(BoxOf(r), axis); };
  const auto extent = [axis](ComponentReference* r) { return ExtentOn(BoxOf(r), axis); };
  // Equal starts keep the selection order.
  std::stable_sort(
      ordered.begin(), ordered.end(),
      [&](ComponentReference* a, ComponentReference* b) { return start(a) < start(b); });
  float total = 0.0f;
  for (ComponentReference* reference : ordered) total += extent(reference);
  const std::size_t count = ordered.size();
  // The free space between the first start and the last end is shared equally. Starts 0, 0.2 and
  // 0.9 with widths 0.1, 0.2 and 0.1 leave 0.6, so the gap is 0.3 and the middle box goes to 0.4.
  // If the boxes need more room than there is, the gap is negative and they overlap evenly.
  const float gap =
      (start(ordered.back()) + extent(ordered.back()) - start(ordered.front()) - total) /
      static_cast<float>(count - 1);
  // The first and last boxes stay where they are. Each step builds on the new place of the box
  // before it, so the order must be ascending.
  for (std::size_t i = 1; i + 1 < count; ++i) {
    PlaceOn(ordered[i], axis, start(ordered[i - 1]) + extent(ordered[i - 1]) + gap);
  }
}

void ComponentManager::Draw(Presentation* presentation) {
  if (references_ != nullptr) {
    for (int i = 0; i < references_->Size(); ++i) {
      ComponentReference* reference = references_->GetAt(i);
      // The list also contains nested references, which are left to their parents here.
      if (reference->Parent() == nullptr) reference->Draw(presentation);
    }
  }
  // Handles come after the boxes so that no box covers them.
  for (int i = 0; i < handles_.Size(); ++i) {
    ComponentHandle* handle = handles_.GetAt(i);
    // Handles never outlive being the active reference's on the screen.
    if (handle->Reference() == gSelectedComponent) handle->Draw(presentation);
  }
}
