// Map: construction and destruction, names and kinds, the lists it keeps, path labels, unique
// names and the extent. The design-file writer and duplication are in map_xml.cc; the highlight
// marks and the walks over the map's elements in map_elements.cc.
#include "design/map.h"

#include <cctype>
#include <cstring>

#include "collections/text_encoding.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/ucm_set.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "paths/hyperedge.h"
#include "paths/hypergraph.h"
#include "paths/path_label.h"
#include "seam/toolkit.h"

// Builds a map with its empty lists, keeps the load-id indexes in step with those lists, and takes
// everything down in a fixed order. Both constructors go through Construct, which gives the map
// its number, raises one of the two kind counters and joins the display manager's list. The
// destructor gives back the count and the list place, but the number is not reused. List walks use
// a cursor held by the list itself (Reset, IsDone, Advance), so code called inside such a loop
// must not walk the same list.
int gNextMapNumber = 0;
int gRootMapCount = 0;
int gPluginMapCount = 0;

namespace {

// Empty text counts as blank, as the loop finds nothing to reject. The cast matters for UTF-8
// bytes above 127: isspace is undefined for the negative values they have where char is signed.
bool IsBlankText(const std::string& text) {
  for (char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

// The name is taken as given, with no check for a clash; a caller that needs a free name gets one
// from UniqueMapName first.
Map::Map(const char* name, int kind) : kind_(kind) { Construct(name, kind); }

Map::Map(int load_id, const char* name, int kind, const char* title, const char* description)
    : kind_(kind), load_id_(load_id) {
  if (title != nullptr && title[0] != '\0') {
    title_ = title;
    has_title_ = true;
  }
  if (description != nullptr && description[0] != '\0') {
    description_ = description;
    has_description_ = true;
  }
  // The free name is sought before Construct puts this map in the display manager's list, so the
  // map cannot clash with itself.
  Construct(UniqueMapName(name).c_str(), kind);
  // The elements read next register in this map.
  if (gDisplayManager != nullptr) gDisplayManager->SetCurrentMap(this);
}

void Map::Construct(const char* name, int kind) {
  CopyBounded<kMapNameLength>(name_, name);
  hypergraph_ = new Hypergraph();
  figures_ = new Cltn<HyperedgeFigure*>();
  paths_ = new Cltn<Path*>();
  component_references_ = new Cltn<ComponentReference*>();
  responsibility_references_ = new Cltn<ResponsibilityReference*>();
  path_labels_ = new Cltn<PathLabel*>();
  parent_stubs_ = new Cltn<Stub*>();
  // Any kind other than -2 is counted as a plug-in; the destructor splits the same way, which
  // keeps the counters balanced.
  if (kind == -2) {
    ++gRootMapCount;
  } else {
    ++gPluginMapCount;
  }
  number_ = gNextMapNumber++;
  // Joins last, once the name the list sorts by and the map's own lists are in place.
  if (gDisplayManager != nullptr) gDisplayManager->AddMap(this);
}

Map::~Map() {
  // Stays raised for the whole teardown. It is a count and not a flag, so one deletion inside
  // another does not end the state early.
  ++gDeletingMap;
  DisplayManager* editor = gDisplayManager;
  Map* remembered = editor != nullptr ? editor->CurrentMap() : nullptr;
  // The current map is put back at the end; if that was this map, null is put back instead of a
  // dying pointer.
  if (remembered == this) remembered = nullptr;
  // No editor pointer may keep naming this map or anything it owns.
  if (editor != nullptr) editor->ForgetMap(this);
  // Plug-in pools list maps without owning them.
  if (gComponentManager != nullptr) gComponentManager->ForgetPluginMap(this);
  if (gSelectedComponent != nullptr && component_references_->Includes(gSelectedComponent))
    gSelectedComponent = nullptr;
  if (gCurrentPathLabel != nullptr && path_labels_->Includes(gCurrentPathLabel))
    gCurrentPathLabel = nullptr;

  // The destructors of the elements and figures work on the current map's lists.
  if (editor != nullptr) {
    editor->SetCurrentMap(this);
    editor->RemoveMap(this);
  }
  // The paths let go of their figures while all are alive, so that the teardown does not rest on
  // every figure taking itself off every path that lists it (a figure listed twice, or listed by
  // a path it does not name, would leave the path pointing at a freed figure). A figure that
  // names a path that does not list it still finds that path alive as it goes.
  for (int i = 0; i < paths_->Size(); ++i) paths_->GetAt(i)->ReleaseFigures();
  paths_released_ = true;
  // The grid was built on figures_, so it goes before the list and before the elements that own
  // the figures. From here ExistingGrid gives null.
  grid_.reset();
  delete hypergraph_;
  hypergraph_ = nullptr;
  delete figures_;
  figures_ = nullptr;
  while (!paths_->IsEmpty()) delete paths_->DetachLast();
  delete paths_;
  paths_ = nullptr;
  // The stubs are not owned here, so the list is emptied without deleting them. Once the pointer
  // is null, a late RemoveParentStub returns at once and HasNoParents answers true.
  parent_stubs_->Clear();
  delete parent_stubs_;
  parent_stubs_ = nullptr;
  while (!ucm_sets_.IsEmpty()) ucm_sets_.DetachLast()->RemoveMap(this);
  while (!component_references_->IsEmpty()) delete component_references_->DetachLast();
  delete component_references_;
  component_references_ = nullptr;
  while (!path_labels_->IsEmpty()) delete path_labels_->DetachLast();
  delete path_labels_;
  path_labels_ = nullptr;
  delete responsibility_references_;
  responsibility_references_ = nullptr;
  if (editor != nullptr) editor->SetCurrentMap(remembered);
  // Tests the member and not the kind given at construction, since SetKind may have moved the
  // count to the other counter.
  if (kind_ == -2) {
    --gRootMapCount;
  } else {
    --gPluginMapCount;
  }
  --gDeletingMap;
}

FigureGrid* Map::Grid() {
  if (grid_ == nullptr) grid_ = std::make_unique<FigureGrid>(figures_);
  return grid_.get();
}

const char* Map::GetTitle() const { return has_title_ ? title_.c_str() : nullptr; }

const char* Map::GetDescription() const {
  return has_description_ ? description_.c_str() : nullptr;
}

bool Map::HasNoParents() const { return parent_stubs_ == nullptr || parent_stubs_->IsEmpty(); }

int Map::RootMapCount() { return gRootMapCount; }

int Map::PluginMapCount() { return gPluginMapCount; }

// Restarts the numbering only. The root and plug-in counters stay, and maps still alive keep their
// numbers, so a new map could then share one.
void Map::ResetCounter() { gNextMapNumber = 0; }

void Map::AddUcmSet(UcmSet* set) {
  if (!ucm_sets_.Includes(set)) ucm_sets_.Add(set);
}

void Map::RemoveUcmSet(UcmSet* set) { ucm_sets_.Remove(set); }

void Map::AddComponentReference(ComponentReference* reference) {
  component_references_->Add(reference);
  if (reference == nullptr) return;
  reference_set_.insert(reference);
  ComponentReference*& slot = reference_by_load_id_[reference->LoadId()];
  // The first reference with a load id keeps the slot while it is still in the map and still has
  // that id. The set is asked before slot->LoadId() because a slot can hold a reference that has
  // left. Example: A and B both with id 5 leave A in slot 5; if A's id has since become 6, B takes
  // the slot.
  if (slot == nullptr || reference_set_.count(slot) == 0 || slot->LoadId() != reference->LoadId())
    slot = reference;
}

void Map::RemoveComponentReference(ComponentReference* reference) {
  component_references_->Remove(reference);
  if (reference == nullptr || reference_set_.erase(reference) == 0) return;
  // Looks under the id the reference has now. If the id changed after it was added, the entry
  // under the old id stays behind, so a slot must be checked against reference_set_ before it is
  // read.
  const auto found = reference_by_load_id_.find(reference->LoadId());
  if (found != reference_by_load_id_.end() && found->second == reference)
    reference_by_load_id_.erase(found);
}

void Map::AddParentStub(Stub* stub) {
  parent_stubs_->Add(stub);
  ++parent_stub_count_;
}

void Map::RemoveParentStub(Stub* stub) {
  // A stub that is not listed leaves the count alone, so a repeated call does not lower it twice.
  if (parent_stubs_ == nullptr || !parent_stubs_->Includes(stub)) return;
  parent_stubs_->Remove(stub);
  DecrementParentStubCount();
}

// Null removes the title, while an empty text is kept as a present but empty one. The loading
// constructor differs: it treats empty as none.
void Map::SetTitle(const char* text) {
  title_ = text != nullptr ? text : "";
  has_title_ = text != nullptr;
}

void Map::SetDescription(const char* text) {
  description_ = text != nullptr ? text : "";
  has_description_ = text != nullptr;
}

void Map::SetName(const char* text) {
  CopyBounded<kMapNameLength>(name_, text);
  // The new name must be in place before the re-sorting, both here and in each UCM set.
  if (gDisplayManager != nullptr) gDisplayManager->ResortMap(this);
  for (ucm_sets_.Reset(); !ucm_sets_.IsDone(); ucm_sets_.Advance())
    ucm_sets_.CurrentItem()->ResortMap(this);
}

void Map::SetKind(int kind) {
  // Without this return, setting the same kind again would move a count. Past it, a map that is
  // not a root is taken to become one, so only -2 and -3 are valid.
  if (kind == kind_) return;
  if (kind_ == -2) {
    --gRootMapCount;
    ++gPluginMapCount;
  } else {
    --gPluginMapCount;
    ++gRootMapCount;
  }
  kind_ = kind;
}

void Map::ReplaceComponent(Component* from, Component* to) {
  for (component_references_->Reset(); !component_references_->IsDone();
       component_references_->Advance()) {
    ComponentReference* reference = component_references_->CurrentItem();
    if (reference->ReferencedComponent() == from) reference->SetComponent(to);
  }
}

// ---- Path labels ----------------------------------------------------------------------

void Map::AddPathLabel(PathLabel* label) {
  // A label already in the map is ignored, which keeps the list free of duplicates.
  if (!label_set_.insert(label).second) return;
  path_labels_->Add(label);
  unindexed_labels_.push_back(label);
}

void Map::RemovePathLabel(PathLabel* label) {
  if (path_labels_ != nullptr) path_labels_->Remove(label);
  if (label_set_.erase(label) == 0) return;
  // Reads the label, so it must still be alive here. An entry in unindexed_labels_ may remain;
  // FindPathLabel skips it because the label has left label_set_.
  const auto found = label_by_load_id_.find(label->LoadId());
  if (found != label_by_load_id_.end() && found->second == label) label_by_load_id_.erase(found);
}

PathLabel* Map::FindPathLabel(int load_id) {
  for (PathLabel* label : unindexed_labels_) {
    // One that has left the map since it was added is not looked at: it may be gone.
    if (label_set_.count(label) == 0) continue;
    // emplace keeps the earlier label when two share an id, and the id is noted as shared. The
    // comparison with the label itself covers one that was added, removed and added again before
    // this lookup, and so waits twice.
    const auto inserted = label_by_load_id_.emplace(label->LoadId(), label);
    if (!inserted.second && inserted.first->second != label)
      shared_label_ids_.insert(label->LoadId());
  }
  unindexed_labels_.clear();
  const auto found = label_by_load_id_.find(load_id);
  if (found != label_by_load_id_.end()) return found->second;
  // Only a shared id can still have a label after an index miss, so other misses end without a
  // walk. Example: A and B both have id 7 and A is removed; key 7 is gone, but the walk finds B
  // and indexes it.
  if (shared_label_ids_.count(load_id) == 0) return nullptr;
  for (path_labels_->Reset(); !path_labels_->IsDone(); path_labels_->Advance()) {
    PathLabel* label = path_labels_->CurrentItem();
    if (label->LoadId() != load_id) continue;
    label_by_load_id_[load_id] = label;
    return label;
  }
  return nullptr;
}

std::string Map::PromptPathLabel(const char* message, const char* default_text) {
  const std::string fallback = default_text != nullptr ? default_text : "";
  for (;;) {
    std::string answer;
    if (!InputText(message != nullptr ? message : "", fallback, answer)) return "";
    if (IsBlankText(answer)) {
      ShowMessage(" Label Is Empty ",
                  "A path label must be given.\n Please enter a new path label.", "");
      continue;
    }
    std::string label;
    for (char c : answer) {
      if (c != ' ') label += c;
    }
    // Cut after the spaces are dropped, so they do not use up the limit: " my label " counts as
    // the 7 characters of "mylabel".
    label = CutToCharacters(label, PathLabel::kMaxLabelLength);
    // Must come before the search for a clash, or keeping the present label would be refused as
    // already taken.
    if (label == fallback) return "";
    bool taken = false;
    for (path_labels_->Reset(); !path_labels_->IsDone(); path_labels_->Advance()) {
      if (label == path_labels_->CurrentItem()->GetLabel()) {
        taken = true;
        break;
      }
    }
    if (!taken) return label;
    ShowMessage(
        " Label Already Exists ",
        "The label you have entered already exists on the map.\n Please choose a new path label.",
        "");
  }
}

// Returns the element's label, or null if it has none, even when the prompt was cancelled, so the
// result does not tell whether the text changed.
PathLabel* Map::PromptNewPathLabel(Hyperedge* element) {
  PathLabel* label = element->GetPathLabel();
  const std::string text = PromptPathLabel(" Enter label for new path ", "");
  if (!text.empty() && label != nullptr) label->SetLabel(text.c_str());
  return label;
}

int Map::EditPathLabel(Hyperedge* element, const char* message) {
  PathLabel* label = element->GetPathLabel();
  if (label == nullptr) return 2;
  // The present label is the default, so an unchanged answer comes back empty, just like a
  // cancelled one, and gives 2.
  const std::string text = PromptPathLabel(message, label->GetLabel());
  if (text.empty()) return 2;
  label->SetLabel(text.c_str());
  return 1;
}

// ---- Names and extent -----------------------------------------------------------------

std::string Map::UniqueMapName(const char* name) {
  // Cut first, so that the name looked up is the name that would be stored.
  const std::string base = CutToCharacters(name != nullptr ? name : "", kMapNameLength);
  if (gDisplayManager == nullptr || !gDisplayManager->MapNameExists(base.c_str())) return base;
  for (int n = 1;; ++n) {
    // The suffix always fits: the base gives way to it.
    const std::string suffix = "-" + std::to_string(n);
    // For a taken name of 64 characters, "-1" cuts the base to 62 and "-10" cuts it to 61, so the
    // result stays at 64.
    const std::string candidate = CutToCharacters(base, kMapNameLength - suffix.size()) + suffix;
    if (!gDisplayManager->MapNameExists(candidate.c_str())) return candidate;
  }
}

void Map::BoundingBox(float* top, float* bottom, float* left, float* right) {
  // An empty map gets a fixed box; the starting values below are inverted (top 2, bottom 0) and
  // would stay so with nothing to widen them.
  if (figures_->IsEmpty() && component_references_->IsEmpty()) {
    *top = 0.0f;
    *bottom = 0.985f;
    *left = 0.0f;
    *right = 0.985f;
    return;
  }
  *top = 2.0f;
  *left = 2.0f;
  *bottom = 0.0f;
  *right = 0.0f;
  // The first extent replaces the starting values: y from 0.25 to 0.5 brings top from 2 to 0.25
  // and bottom from 0 to 0.5. This relies on coordinates between 0 and 2.
  auto widen = [&](float t, float b, float l, float r) {
    if (t < *top) *top = t;
    if (b > *bottom) *bottom = b;
    if (l < *left) *left = l;
    if (r > *right) *right = r;
  };
  for (figures_->Reset(); !figures_->IsDone(); figures_->Advance()) {
    float x_min, x_max, y_min, y_max;
    figures_->CurrentItem()->GetBounds(&x_min, &x_max, &y_min, &y_max);
    // GetBounds gives x before y, while widen takes y first; top is the smallest y.
    widen(y_min, y_max, x_min, x_max);
  }
  for (component_references_->Reset(); !component_references_->IsDone();
       component_references_->Advance()) {
    ComponentReference* reference = component_references_->CurrentItem();
    // A nested reference is left out, and the extent of its outermost parent stands for it.
    if (reference->Parent() != nullptr) continue;
    float t, b, l, r;
    reference->Extent(&t, &b, &l, &r);
    widen(t, b, l, r);
  }
}
