// Component references: construction and destruction, geometry, nesting, dependent figures,
// containment rules, drawing, and the design-file element, report entry and DXL line.
#include "design/component_reference.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "collections/text_encoding.h"
#include "design/component.h"
#include "design/component_manager.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "display/canvas_state.h"
#include "display/colour_table.h"
#include "display/hyperedge_figure.h"
#include "display/presentation.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/hyperedge.h"

// Both constructors take their id from this counter and then raise it. SaveXML writes the id as
// "cr0", "cr1" and so on, and a nested reference names its parent by the same id, so ids must stay
// distinct within one saved design.
int gNextComponentReferenceNumber = 0;

namespace {

constexpr float kProcessSlant = 10.0f;  // a process box leans by a tenth of its height
// How near the map's edges a top-level box may come.
constexpr float kLowLimit = 0.015f;
constexpr float kHighLimit = 1.985f;

// Along one axis, a top-level box at `at` reaches `lean` before it (a process's slant, else 0) and
// `size` after it. It fits when some place keeps both ends within the limits; each limit is tested
// as placing the box against the other one tests it.
bool FitsWithinLimits(float lean, float size) {
  // With no lean the largest size that fits is 1.985 - 0.015 = 1.97. A lean counts against it: a
  // box of 1.9 leaning by 0.1 needs 2.0 and does not fit.
  return !(kHighLimit - size - lean < kLowLimit || lean + kLowLimit + size > kHighLimit);
}

// Where the box is put: moved inside the limits, and one too large for them kept against the low
// limit, so that placing it again (as reading a saved design does) leaves it where it is.
float WithinLimits(float at, float lean, float size) {
  // The lean is added because `at` is the top left corner, while the bottom left corner is what
  // must stay inside. A box with lean 0.05 is put at 0.065 at the lowest.
  if (!FitsWithinLimits(lean, size) || at - lean < kLowLimit) return lean + kLowLimit;
  // A box of size 0.5 asked to go to 1.7 would end at 2.2, so it is put at 1.485 and ends exactly
  // on the limit.
  if (at + size > kHighLimit) return kHighLimit - size;
  return at;
}

// How far moving the box from `at` by `move` would take it beyond the limits: all of the move for
// a box too large for them, which stays where it is.
float BeyondLimits(float at, float move, float lean, float size) {
  // The result is a distance without a sign, whichever limit is crossed. A box of size 0.5 moved
  // from 1.4 by 0.2 would end at 2.1, which is 0.115 beyond the high limit.
  const float to = at + move;
  if (!FitsWithinLimits(lean, size)) return std::fabs(move);
  if (to - lean < kLowLimit) return lean + kLowLimit - to;
  if (to + size > kHighLimit) return to + size - kHighLimit;
  return 0.0f;
}
// Each further copy of a replicated component is drawn this much further right and up. Extent uses
// the same step for the room the copies need.
constexpr float kReplicaOffset = 0.008f;
constexpr float kProtectedMargin = 0.007f;
constexpr float kAgentProtectedMargin = 0.014f;
constexpr float kLabelGap = 0.01f;
constexpr float kHatchStep = 0.01f;

// What a pool of components adds to its label, by the kind of component it holds.
const char* PoolLabelSuffix(const Component* component) {
  // Only a pool whose role is 1 gets a suffix; for the rest the label stays the plain display
  // name.
  if (component->Kind() != kComponentPool || component->PoolRole() != 1) return "";
  static const char* const kSuffixes[] = {" (Team)",  " (Object)", " (Process)", " (ISR)",
                                          " (Agent)", " (Other)",  " (Unknown)"};
  // The pool kind indexes the table directly, so the order of the suffixes must follow the numeric
  // values of the kinds. A kind outside the table yields no suffix.
  const int kind = component->PoolKind();
  if (kind < 0 || kind >= static_cast<int>(sizeof kSuffixes / sizeof kSuffixes[0])) return "";
  return kSuffixes[kind];
}

// One corner list of a box drawn by a copy of a reference: a rectangle, or a parallelogram whose
// bottom edge lies `slant` to the left.
struct Quad {
  float xs[4];
  float ys[4];
};

// Corners run from the top left along the top edge, then back along the bottom, so that the four
// points form a closed outline without crossing. A slant of 0 gives a rectangle.
Quad BoxCorners(float x, float y, float width, float height, float slant) {
  return Quad{{x, x + width, x + width - slant, x - slant}, {y, y, y + height, y + height}};
}

// A box hides what lies below it: outline and fill in white, then the outline in `colour`.
void DrawWhiteBox(Presentation* p, Quad quad, int colour) {
  p->SetColour(kColourWhite);
  p->DrawPoly(quad.xs, quad.ys, 4);
  p->DrawFilledPoly(quad.xs, quad.ys, 4);
  p->SetColour(colour);
  p->DrawPoly(quad.xs, quad.ys, 4);
}

}  // namespace

// Takes absolute coordinates even for a nested reference. Under a parent at x 0.2 with width 0.5,
// a box at x 0.5 with width 0.25 is stored as x_ 0.6 and width_ 0.5. A top-level position is
// stored raw here and brought inside the map's limits by Normalize.
ComponentReference::ComponentReference(float x, float y, float width, float height,
                                       ComponentReference* parent)
    : parent_(parent), id_(gNextComponentReferenceNumber++) {
  SetWidth(width <= kMinimumComponentSize ? kMinimumComponentSize : width, false);
  SetHeight(height <= kMinimumComponentSize ? kMinimumComponentSize : height, false);
  if (parent_ != nullptr) {
    SetPosition(x, y);
    parent_->AddChild(this);
  } else {
    x_ = x;
    y_ = y;
  }
  Normalize();
}

// Takes the values in stored form: for a nested reference, position and size are fractions of the
// parent and are not converted. A component_load_id other than -1 takes precedence over the
// `component` argument.
ComponentReference::ComponentReference(int load_id, float x, float y, float width, float height,
                                       ComponentReference* parent, bool anchored,
                                       int component_load_id, Component* component,
                                       const char* role)
    : x_(x),
      y_(y),
      width_(width),
      height_(height),
      parent_(parent),
      id_(gNextComponentReferenceNumber++),
      load_id_(load_id) {
  anchored_ = anchored ? 1 : 0;
  if (parent_ != nullptr) parent_->AddChild(this);
  if (component_load_id != -1 && gComponentManager != nullptr) {
    component = gComponentManager->FindComponentByLoadId(component_load_id);
  }
  // The definition must be in place before Normalize, because a top-level process is placed with
  // room for its lean, which depends on the component's kind.
  if (component != nullptr) component_ = component->AddRef();
  Normalize();
  SetRole(role);
}

// Outside the deletion of a whole map, children and figures outlive this reference: the children
// become top-level references and the figures are unbound.
ComponentReference::~ComponentReference() {
  if (gDeletingMap > 0) {
    // The whole map goes: its other references and figures go with it, so only the
    // definition's count needs settling, or definitions used nowhere else would never be purged.
    if (component_ != nullptr) component_->Release();
    component_ = nullptr;
    // Emptying the lists without visiting their members matters here, since some of them may
    // already have been deleted along with the map.
    children_.Clear();
    dependents_.Clear();
    return;
  }
  if (component_ != nullptr) component_->Release();
  component_ = nullptr;
  // This only takes the reference out of the parent's list. parent_ itself stays set, and the
  // children below still need it to work out their absolute position and size.
  if (parent_ != nullptr) parent_->RemoveChild(this);
  while (!children_.IsEmpty()) {
    ComponentReference* child = children_.DetachLast();
    // The child computes its absolute geometry through this object, so it has to be released while
    // this object's position and size are still valid.
    child->SetParent(nullptr);
  }
  while (!dependents_.IsEmpty()) dependents_.DetachLast()->UnbindComponent();
  if (gSelectedComponent == this) {
    gSelectedComponent = nullptr;
    if (gDisplayManager != nullptr) gDisplayManager->ShowMapDescription();
  }
}

// The new definition is counted before the old one is released, so setting the definition already
// held never drops its count to zero in between. Null leaves the reference without a component.
void ComponentReference::SetComponent(Component* component) {
  if (component != nullptr) component->AddRef();
  if (component_ != nullptr) component_->Release();
  component_ = component;
}

int ComponentReference::ComponentKind() const {
  // A reference without a definition is treated as a team, both by the containment rules and in
  // drawing.
  return component_ != nullptr ? component_->Kind() : kComponentTeam;
}

std::string ComponentReference::DisplayName() const {
  if (component_ == nullptr) return "";
  std::string name = component_->Name();
  if (!HasText(role_)) return name;
  return name + ":" + role_;
}

void ComponentReference::SetRole(const char* role) { CopyBounded<kRoleLength>(role_, role); }

void ComponentReference::SetFixed(bool fixed) {
  const bool was_fixed = fixed_ != 0;
  fixed_ = fixed ? 1 : 0;
  // Only the active reference has handles; the flag of any other one leaves them alone.
  if (gComponentManager == nullptr || gSelectedComponent != this) return;
  if (fixed) {
    gComponentManager->ClearHandles();
  } else if (was_fixed) {
    // Handles are made only on a real change from fixed to unfixed; clearing the flag on a
    // reference that was not fixed leaves the present handles as they are.
    gComponentManager->CreateHandles();
  }
}

bool ComponentReference::ParseFixedAttribute(const char* value) {
  // The match is exact and case-sensitive. A missing attribute, passed as null, means not fixed,
  // which agrees with SaveXML writing the attribute only for fixed references.
  return value != nullptr && std::strcmp(value, "yes") == 0;
}

float ComponentReference::Width() const {
  // A nested width is a fraction of the parent's, so the product runs up to the top level: 0.5
  // inside 0.5 inside a box of 1.2 gives 0.3. Resizing or moving an ancestor therefore changes the
  // absolute geometry of its whole tree without touching the stored values below it.
  return parent_ == nullptr ? width_ : parent_->Width() * width_;
}

float ComponentReference::Height() const {
  return parent_ == nullptr ? height_ : parent_->Height() * height_;
}

void ComponentReference::GetPosition(float* x, float* y) const {
  if (parent_ == nullptr) {
    *x = x_;
    *y = y_;
    return;
  }
  float px, py;
  // The parent's place is itself found recursively. With a parent at x 0.4 and width 0.5, a stored
  // x_ of 0.2 lies at 0.5.
  parent_->GetPosition(&px, &py);
  *x = px + parent_->Width() * x_;
  *y = py + parent_->Height() * y_;
}

// The inverse of GetPosition: takes an absolute place and stores it relative to the parent. Only
// top-level boxes are held within the map's limits, so for them the resulting position may differ
// from the one asked for. Width and height must be final before the call, because the limits
// depend on them.
void ComponentReference::SetPosition(float x, float y) {
  if (parent_ != nullptr) {
    float px, py;
    parent_->GetPosition(&px, &py);
    x_ = (x - px) / parent_->Width();
    y_ = (y - py) / parent_->Height();
  } else {
    x_ = WithinLimits(x, LeftLean(), Width());
    y_ = WithinLimits(y, 0.0f, Height());
  }
  // Every figure in the tree is told of the move before the first path is updated, so a path
  // update does not run while other figures of the tree are still filed at their former place.
  RefileDependents();
  UpdateDependents();
}

// Takes an absolute width and raises it to the minimum, zero and negative values included. With
// keep_children the children keep their absolute place and width; otherwise they scale with the
// box. Widening from 0.4 to 0.8 turns a child of 0.2 into 0.4, or, when kept, lowers its stored
// fraction from 0.5 to 0.25. The box is not checked against the map's limits here; SetPosition
// does that.
void ComponentReference::SetWidth(float width, bool keep_children) {
  if (width <= kMinimumComponentSize) width = kMinimumComponentSize;
  std::vector<float> noted;
  if (keep_children) {
    for (children_.Reset(); !children_.IsDone(); children_.Advance()) {
      float cx, cy;
      children_.CurrentItem()->GetPosition(&cx, &cy);
      // Three values per child, in the order width, x, y, read before width_ changes. The loop
      // that restores them steps by three and relies on the same order and the same list.
      noted.push_back(children_.CurrentItem()->Width());
      noted.push_back(cx);
      noted.push_back(cy);
    }
  }
  width_ = parent_ != nullptr ? width / parent_->Width() : width;
  // The children put back below file their own figures again.
  RefileDependents();
  if (!keep_children) return;
  std::size_t i = 0;
  for (children_.Reset(); !children_.IsDone(); children_.Advance(), i += 3) {
    ComponentReference* child = children_.CurrentItem();
    // The width goes first. The grandchildren need no restoring of their own: their fractions
    // apply to a child that gets its former absolute width back.
    child->SetWidth(noted[i], false);
    child->SetPosition(noted[i + 1], noted[i + 2]);
  }
}

// Works as SetWidth does, on the vertical axis: children's heights and places are noted before the
// change and put back after it when keep_children is set.
void ComponentReference::SetHeight(float height, bool keep_children) {
  if (height <= kMinimumComponentSize) height = kMinimumComponentSize;
  std::vector<float> noted;
  if (keep_children) {
    for (children_.Reset(); !children_.IsDone(); children_.Advance()) {
      float cx, cy;
      children_.CurrentItem()->GetPosition(&cx, &cy);
      noted.push_back(children_.CurrentItem()->Height());
      noted.push_back(cx);
      noted.push_back(cy);
    }
  }
  height_ = parent_ != nullptr ? height / parent_->Height() : height;
  RefileDependents();
  if (!keep_children) return;
  std::size_t i = 0;
  for (children_.Reset(); !children_.IsDone(); children_.Advance(), i += 3) {
    ComponentReference* child = children_.CurrentItem();
    child->SetHeight(noted[i], false);
    child->SetPosition(noted[i + 1], noted[i + 2]);
  }
}

// The absolute area the reference takes up on the map, larger than its box: 0.04 is added above, a
// process reaches further left by its slant, and the copies of a replicated component reach up and
// to the right. Two replicas add 0.016 on each of those sides.
void ComponentReference::Extent(float* top, float* bottom, float* left, float* right) const {
  float x, y;
  GetPosition(&x, &y);
  const float width = Width();
  const float height = Height();
  *top = y - 0.04f;
  *bottom = y + height;
  *left = x;
  *right = x + width;
  if (component_ == nullptr) return;
  if (component_->Kind() == kComponentProcess) *left -= height / kProcessSlant;
  int slot, replicated, protect;
  component_->GetFlags(&slot, &replicated, &protect);
  if (replicated != 0) {
    const float offset = static_cast<float>(component_->ReplicationCount()) * 0.008f;
    *top -= offset;
    *right += offset;
  }
}

// Mirrors the stored place within a parent whose width or height was negative. With x_ 0.2 and
// width_ 0.3 the new x_ is 0.5, which is the same absolute spot once the parent is measured from
// its other edge.
void ComponentReference::NormalizeRelative(bool flip_x, bool flip_y) {
  if (flip_x) x_ = 1.0f - x_ - width_;
  if (flip_y) y_ = 1.0f - y_ - height_;
  RefileDependents();
}

// Turns a box with negative width or height into the same area with positive ones: x 0.9 with
// width -0.3 becomes x 0.6 with width 0.3. The children are mirrored first, while the sign is
// still known, and the position is set last because its limits use the new size.
void ComponentReference::Normalize() {
  float x, y;
  GetPosition(&x, &y);
  const float width = Width();
  const float height = Height();
  for (children_.Reset(); !children_.IsDone(); children_.Advance()) {
    children_.CurrentItem()->NormalizeRelative(width < 0.0f, height < 0.0f);
  }
  const float new_x = x + width > x ? x : x + width;
  const float new_y = y + height > y ? y : y + height;
  SetWidth(std::fabs(width), false);
  SetHeight(std::fabs(height), false);
  SetPosition(new_x, new_y);
}

// Keeps the absolute size across the change of parent. A null parent also keeps the absolute
// place. With a new parent, x_ and y_ are left as they were, so the caller has to follow with
// SetPosition. The former parent's child list is not touched either and must be dealt with by the
// caller. Returns 0, with nothing changed, when the new parent lies inside this reference.
int ComponentReference::SetParent(ComponentReference* parent) {
  if (parent == nullptr) GetPosition(&x_, &y_);
  if (parent != nullptr && HasDescendant(parent)) return 0;
  // Read while parent_ is still the old one; afterwards the stored fractions would be applied to
  // the wrong box.
  const float width = Width();
  const float height = Height();
  parent_ = parent;
  if (parent_ != nullptr) parent_->AddChild(this);
  SetWidth(width, false);
  SetHeight(height, false);
  return 1;
}

void ComponentReference::AddChild(ComponentReference* reference) {
  // Adding a child twice has no effect, so the list holds no duplicates and each child is drawn
  // and saved once.
  if (!children_.Includes(reference)) children_.Add(reference);
}

void ComponentReference::RemoveChild(ComponentReference* reference) { children_.Remove(reference); }

// Walks up from `reference` through its parents, so the cost depends on nesting depth and not on
// the size of the tree. A reference does not count as its own descendant.
bool ComponentReference::HasDescendant(ComponentReference* reference) const {
  if (reference == nullptr) return false;
  for (ComponentReference* above = reference->parent_; above != nullptr; above = above->parent_) {
    if (above == this) return true;
  }
  return false;
}

ComponentReference* ComponentReference::TopLevel() {
  ComponentReference* top = this;
  while (top->parent_ != nullptr) top = top->parent_;
  return top;
}

// Appends the whole tree below this reference, each parent ahead of its own children. The
// reference itself is not added.
void ComponentReference::CollectTree(Cltn<ComponentReference*>* list) {
  for (int i = 0; i < children_.Size(); ++i) {
    ComponentReference* child = children_.GetAt(i);
    list->Add(child);
    child->CollectTree(list);
  }
}

// Changes only this reference's list; the figure's own link to its component is set separately, as
// AddDependentAtPosition does.
void ComponentReference::AddDependent(HyperedgeFigure* figure) {
  if (dependents_.Includes(figure)) {
    std::fputs("Error: Figure already registered as component dependent.\n", stderr);
    return;
  }
  dependents_.Add(figure);
}

void ComponentReference::RemoveDependent(HyperedgeFigure* figure) {
  if (!dependents_.Includes(figure)) {
    std::fputs("Error: Figure already removed as component dependent.\n", stderr);
    return;
  }
  dependents_.Remove(figure);
}

// Covers the whole tree, because a figure bound to a nested reference moves whenever an ancestor
// moves or changes size.
void ComponentReference::RefileDependents() {
  for (int i = 0; i < children_.Size(); ++i) children_.GetAt(i)->RefileDependents();
  for (int i = 0; i < dependents_.Size(); ++i) dependents_.GetAt(i)->Moved();
}

void ComponentReference::UpdateDependents() {
  for (int i = 0; i < children_.Size(); ++i) children_.GetAt(i)->UpdateDependents();
  for (dependents_.Reset(); !dependents_.IsDone(); dependents_.Advance())
    dependents_.CurrentItem()->PathChanged();
}

void ComponentReference::SaveXML(FILE* file, bool top_level_only) {
  // A nested reference is skipped here because its parent writes it through the recursion at the
  // end; writing it from both places would duplicate the element.
  if (top_level_only && parent_ != nullptr) return;
  // Stored values are halved on writing, the fractions of nested references included: a top-level
  // x_ of 1.2 is written as 0.6, a nested width_ of 0.5 as 0.25.
  WriteIndentedXML(file, "<component-ref component-ref-id=\"cr", id_, "\" fx=\"",
                   XmlFixed{x_ / 2.0f}, "\" fy=\"", XmlFixed{y_ / 2.0f}, "\" width=\"",
                   XmlFixed{width_ / 2.0f}, "\" height=\"", XmlFixed{height_ / 2.0f},
                   "\" anchored=\"", anchored_ ? "yes" : "no", "\"");
  if (component_ != nullptr) WriteXML(file, " referenced-component=\"c", component_->Id(), "\"");
  if (parent_ != nullptr) WriteXML(file, " component-parent=\"cr", parent_->Id(), "\"");
  if (HasText(role_)) WriteXML(file, " role=\"", XmlEscaped(role_), "\"");
  // Written only when set, so that the files of unfixed references stay as they were.
  if (fixed_ != 0) WriteXML(file, " fixed=\"yes\"");
  WriteXML(file, ">\n");
  IndentXML();

  Cltn<HyperedgeFigure*> responsibilities;
  Cltn<HyperedgeFigure*> others;
  for (dependents_.Reset(); !dependents_.IsDone(); dependents_.Advance()) {
    HyperedgeFigure* figure = dependents_.CurrentItem();
    if (figure->GetHyperedge()->EdgeType() == kEdgeResponsibility) {
      responsibilities.Add(figure);
    } else {
      others.Add(figure);
    }
  }
  const struct {
    Cltn<HyperedgeFigure*>* figures;
    const char* block;
  } groups[] = {{&responsibilities, "responsibility-list"}, {&others, "other-hyperedge-list"}};
  // Responsibilities come before the other hyperedges, and a group without figures gets no block
  // at all.
  for (const auto& group : groups) {
    if (group.figures->IsEmpty()) continue;
    PrintNewXMLBlock(file, group.block);
    for (group.figures->Reset(); !group.figures->IsDone(); group.figures->Advance()) {
      WriteIndentedXML(file, "<hyperedge-ref hyperedge-id=\"h",
                       group.figures->CurrentItem()->GetHyperedge()->Number(), "\" />\n");
    }
    PrintEndXMLBlock(file, group.block);
  }
  PrintEndXMLBlock(file, "component-ref");
  LinebreakXML(file);
  // Children follow as elements of their own after this one is closed, tied to it by
  // component-parent. A parent is thus written before any reference that names it.
  for (int i = 0; i < children_.Size(); ++i) children_.GetAt(i)->SaveXML(file, false);
}

void ComponentReference::ResetCounter() { gNextComponentReferenceNumber = 0; }

bool ComponentReference::Contains(float px, float py) const {
  float x, y;
  GetPosition(&x, &y);
  const float width = Width();
  const float height = Height();
  // The edges belong to the box, with a margin of a fraction of a pixel: a point drawn on an
  // edge stays inside once the file has rounded its position and the box's on their own.
  constexpr float kTolerance = 1.0f / 600.0f;
  if (py < y - kTolerance || py > y + height + kTolerance) return false;
  switch (component_ != nullptr ? component_->Kind() : -1) {
    case kComponentProcess: {
      // The left edge moves a tenth of the depth to the left: 0.2 below the top it lies 0.02 left
      // of x. The right edge moves with it, so the width is the same at every depth.
      const float left = x - (py - y) / kProcessSlant;
      return left - kTolerance <= px && px <= left + width + kTolerance;
    }
    case kComponentIsr: {
      const float centre = x + width / 2.0f;
      // The shape is a triangle with its apex in the middle of the top edge, so the half width
      // grows with depth. For a box 0.4 wide and 0.2 high, halfway down it is 0.1 * 0.4 / 0.4 =
      // 0.1.
      const float half = (py - y) * width / (2.0f * height);
      return centre - half - kTolerance <= px && px <= centre + half + kTolerance;
    }
    case kComponentAgent:
      return x - 0.005f <= px && px <= x + width + 0.005f;
    default:
      return x - kTolerance <= px && px <= x + width + kTolerance;
  }
}

void ComponentReference::MoveBy(float dx, float dy) {
  // A selected parent carries its children along when it moves, so moving the child as well would
  // shift it twice.
  if (parent_ != nullptr && parent_->IsSelected()) return;
  float x, y;
  GetPosition(&x, &y);
  SetPosition(x + dx, y + dy);
}

void ComponentReference::ComputeOvershoot(float dx, float dy, float* over_x, float* over_y) const {
  // The outputs are left unwritten for a child of a selected parent, so the caller has to
  // initialise them.
  if (parent_ != nullptr && parent_->IsSelected()) return;
  float x, y;
  GetPosition(&x, &y);
  *over_x = BeyondLimits(x, dx, LeftLean(), Width());
  *over_y = BeyondLimits(y, dy, 0.0f, Height());
}

float ComponentReference::LeftLean() const {
  const bool process = component_ != nullptr && component_->Kind() == kComponentProcess;
  return process ? Height() / kProcessSlant : 0.0f;
}

// True when the tree holds no process, ISR or pool that the search reaches. A component of kind
// "other" counts as passive without a look at its children; a team, object or agent is as passive
// as its children are.
bool ComponentReference::IsPassiveTree() {
  switch (ComponentKind()) {
    case kComponentProcess:
    case kComponentIsr:
    case kComponentPool:
      return false;
    case kComponentOther:
      return true;
    default:
      for (int i = 0; i < children_.Size(); ++i) {
        if (!children_.GetAt(i)->IsPassiveTree()) return false;
      }
      return true;
  }
}

// Objects, ISRs and pools may hold nothing, a process only passive trees, and the remaining kinds
// anything.
bool ComponentReference::ChildrenFitKind(int kind) {
  switch (kind) {
    case kComponentObject:
    case kComponentIsr:
    case kComponentPool:
      return children_.IsEmpty();
    case kComponentProcess:
      for (int i = 0; i < children_.Size(); ++i) {
        if (!children_.GetAt(i)->IsPassiveTree()) return false;
      }
      return true;
    default:
      return true;
  }
}

// Tells whether this reference's component could become `kind`, looking at its own children and at
// the topmost reference around it. An object inside a process may not become a process, for
// example, since the outer process would then hold an active child.
bool ComponentReference::IsValidContainment(int kind) {
  if (component_ == nullptr) return true;
  const int previous = component_->Kind();
  if (!ChildrenFitKind(kind)) return false;
  // The topmost reference is judged by reading kinds from the definitions, so the new kind is set
  // for the length of the test. The definition is shared by all its references, which makes
  // restoring it before returning essential.
  component_->SetKind(kind);
  ComponentReference* top = TopLevel();
  bool valid = top == this || top->ChildrenFitKind(top->ComponentKind());
  component_->SetKind(previous);
  // Changing away from kind "other" is accepted whatever surrounds the reference, provided its own
  // children passed the test above.
  if (previous == kComponentOther) valid = true;
  return valid;
}

// Each child is taken off the list before it loses its parent, and becomes a top-level reference
// at its present absolute place and size.
void ComponentReference::DetachChildren() {
  while (!children_.IsEmpty()) children_.DetachLast()->SetParent(nullptr);
}

// Copies the tree by absolute geometry, which the constructor converts for the new parent. Each
// copy takes its own count on the shared definition, and the bound figures stay with the original.
ComponentReference* ComponentReference::Duplicate(ComponentReference* new_parent) {
  float x, y;
  GetPosition(&x, &y);
  auto* copy = new ComponentReference(x, y, Width(), Height(), new_parent);
  if (component_ != nullptr) copy->SetComponent(component_);
  for (int i = 0; i < children_.Size(); ++i) children_.GetAt(i)->Duplicate(copy);
  return copy;
}

void ComponentReference::AddDependentAtPosition(HyperedgeFigure* figure) {
  if (figure == nullptr) return;
  // The figure's own position is read before it is bound: until then it is absolute.
  float x, y;
  figure->GetPosition(&x, &y);
  ComponentReference* bound = figure->GetComponentReference();
  if (bound != nullptr && bound != this) bound->RemoveDependent(figure);
  // The check allows a figure already bound here to be passed again without being listed twice.
  if (!dependents_.Includes(figure)) dependents_.Add(figure);
  figure->SetComponentReference(this);
  // Setting the former absolute position again, now that the figure is bound, keeps it in the same
  // spot while it is expressed relative to this reference.
  figure->SetPosition(x, y, true, true, false, true);
}

void ComponentReference::BindEnclosedFigures() {
  // Children first, so that a figure goes to the innermost reference around it.
  for (int i = 0; i < children_.Size(); ++i) children_.GetAt(i)->BindEnclosedFigures();
  if (gDisplayManager == nullptr || gComponentManager == nullptr) return;
  Cltn<HyperedgeFigure*>* figures = gDisplayManager->Figures();
  if (figures == nullptr) return;
  float box_x, box_y;
  GetPosition(&box_x, &box_y);
  const float width = Width();
  const float height = Height();
  for (int i = 0; i < figures->Size(); ++i) {
    HyperedgeFigure* figure = figures->GetAt(i);
    ComponentReference* bound = figure->GetComponentReference();
    // Only free figures and those bound to the direct parent are candidates; a figure held by any
    // other reference, including one just taken by a child, stays there.
    if (bound != nullptr && bound != parent_) continue;
    float fx, fy;
    figure->GetPosition(&fx, &fy);
    if (gComponentManager->FindEnclosingReference(fx, fy, nullptr) != this) continue;
    if (width == 0.0f || height == 0.0f) continue;
    dependents_.Add(figure);
    if (bound != nullptr) bound->RemoveDependent(figure);
    figure->SetComponentReference(this);
    // The figure does not move; only its coordinates become fractions of the box. A figure at x
    // 0.6 in a box at 0.5 with width 0.4 is stored as 0.25.
    figure->StorePosition((fx - box_x) / width, (fy - box_y) / height);
  }
}

// Frees only the figures bound directly to this reference; those of nested references keep their
// binding.
void ComponentReference::UnbindAllFigures() {
  while (!dependents_.IsEmpty()) dependents_.DetachLast()->UnbindComponent();
}

void ComponentReference::Draw(Presentation* p) {
  if (p == nullptr) return;
  const int kind = ComponentKind();
  float x, y;
  GetPosition(&x, &y);
  const float w = Width();
  const float h = Height();
  int slot = 0, replicated = 0, protect = 0;
  int colour = kColourBlack;
  int copies = 0;
  if (component_ != nullptr) {
    component_->GetFlags(&slot, &replicated, &protect);
    colour = component_->Colour();
    if (replicated != 0) copies = component_->ReplicationCount();
  }

  // Off-screen boxes are skipped together with their children, which lie inside them.
  if (gVisibleLeft > x + w || x > gVisibleRight || y > gVisibleBottom || gVisibleTop > y + h)
    return;

  p->SetLineWidth(2);
  p->SetLineStyle(slot != 0 ? 1 : 0);
  const bool highlighted = selected_ != 0 && !gPrinting;
  // Selection replaces the component's own colour on screen, but never shows in print.
  const int outline = highlighted ? kColourBlue : colour;
  const float min_side = std::min(w, h);

  switch (kind) {
    case kComponentObject:
      // Copies are drawn from the farthest to the nearest, so that each covers part of the one
      // behind it. With two replicas, e runs 2, 1, 0, and the box at 0 sits at the reference's
      // true place.
      for (int e = copies; e >= 0; --e) {
        if (protect != 0 && e == 0) {
          p->DrawRoundedRectangle(x - kProtectedMargin, y - kProtectedMargin,
                                  w + 2 * kProtectedMargin, h + 2 * kProtectedMargin, outline,
                                  true);
        }
        const float offset = static_cast<float>(e) * kReplicaOffset;
        p->DrawRoundedRectangle(x + offset, y - offset, w, h, outline, !(protect != 0 && e == 0));
      }
      break;
    case kComponentPool: {
      Quad box = BoxCorners(x, y, w, h, 0.0f);
      p->SetColour(kColourWhite);
      p->DrawFilledPoly(box.xs, box.ys, 4);
      p->SetColour(outline);
      const float bottom = y + h;
      // Three sides only: the top of a pool stays open. The five lines inside lie an eighth of the
      // height apart, from the bottom up to five eighths.
      p->DrawLine(x + w, y, x + w, bottom);
      p->DrawLine(x + w, bottom, x, bottom);
      p->DrawLine(x, bottom, x, y);
      for (int line = 1; line <= 5; ++line) {
        const float ly = bottom - static_cast<float>(line) * h / 8.0f;
        p->DrawLine(x, ly, x + w, ly);
      }
      break;
    }
    case kComponentIsr:
      for (int e = copies; e >= 0; --e) {
        const float offset = static_cast<float>(e) * kReplicaOffset;
        const float left = x + offset;
        const float top = y - offset;
        float xs[3] = {left + w / 2.0f, left + w, left};
        float ys[3] = {top, top + h, top + h};
        p->SetColour(kColourWhite);
        p->DrawFilledPoly(xs, ys, 3);
        p->SetColour(outline);
        p->DrawPoly(xs, ys, 3);
      }
      break;
    default: {  // team, process, agent, other
      const bool agent = kind == kComponentAgent;
      const float slant = kind == kComponentProcess ? h / kProcessSlant : 0.0f;
      if (agent) p->SetLineWidth(4);
      for (int e = copies; e >= 0; --e) {
        if (protect != 0 && e == 0) {
          const float m = agent ? kAgentProtectedMargin : kProtectedMargin;
          // The protecting frame is drawn just before the front box, so it covers the copies
          // behind and the front box is drawn on top of it.
          DrawWhiteBox(p, BoxCorners(x - m, y - m, w + 2 * m, h + 2 * m, slant), outline);
        }
        const float offset = static_cast<float>(e) * kReplicaOffset;
        DrawWhiteBox(p, BoxCorners(x + offset, y - offset, w, h, slant), outline);
      }
      if (agent) p->SetLineWidth(2);
      break;
    }
  }

  // An anchored component gets short slanted strokes below its bottom edge. An object leaves out
  // its rounded corners, a fifth of the shorter side at each end; a process starts further left,
  // where its slanted bottom edge begins. A width of 0.255 gives 25 steps, drawn from the third
  // on.
  if (anchored_ != 0) {
    float start = 0.0f;
    int strokes = static_cast<int>(w / kHatchStep);
    if (kind == kComponentObject) {
      start = 0.2f * min_side;
      strokes = static_cast<int>((w - 0.4f * min_side) / kHatchStep);
    } else if (kind == kComponentProcess) {
      start = -h / kProcessSlant;
    }
    const float bottom = y + h;
    for (int i = 2; i < strokes; ++i) {
      p->DrawLine(x + start + static_cast<float>(i) * kHatchStep, bottom,
                  x + start + static_cast<float>(i - 1) * kHatchStep, bottom + h / 20.0f);
    }
  }

  p->SetLineStyle(0);

  std::string label = DisplayName();
  if (component_ != nullptr) label += PoolLabelSuffix(component_);
  float lift = 0.0f;
  // The label is raised above the topmost copy, or above the protecting frame when there are no
  // copies, so that neither runs through the text.
  if (replicated != 0) {
    lift = static_cast<float>(copies) * kReplicaOffset;
  } else if (protect != 0) {
    lift = kProtectedMargin;
  }
  p->SetColour(highlighted ? kColourBlue : kColourBlack);
  p->DrawText(x + (kind == kComponentObject ? 0.2f * min_side : 0.0f), y - kLabelGap - lift,
              label.c_str(), false, 0);
  p->SetColour(kColourBlack);

  // Children come last because the white fill of this box would otherwise hide them.
  for (int i = 0; i < children_.Size(); ++i) children_.GetAt(i)->Draw(p);
}

void ComponentReference::GeneratePostScript(FILE* file) {
  if (component_ == nullptr) return;
  // The name is escaped because it stands inside a parenthesised PostScript string, which an
  // unbalanced parenthesis in the name would break.
  std::fprintf(file, "%d bol (%s ) P\n", gReportTextSize,
               EscapePostScript(component_->Name(), kPostScriptString).c_str());
  const char* description = component_->Description();
  if (HasText(description)) {
    std::fprintf(file, "%d rom 1 IN ID\n", gReportTextSize);
    PrintParagraph(file, description, 0);
    std::fputs("OD\n", file);
  }
  std::fputs("L\n", file);
}

void ComponentReference::SaveDXL(FILE* file) {
  if (component_ == nullptr) {
    // Without a definition the line carries the reference's own id and empty fields; with one it
    // carries the definition's id.
    std::fprintf(file, "\tcomponent( \"c%d\", \"\", \"\", \"\" )\n", id_);
    return;
  }
  // A processor id of -1 means none and gives an empty field; 7 gives "d7".
  const std::string processor = component_->ProcessorId() != -1
                                    ? "d" + std::to_string(component_->ProcessorId())
                                    : std::string();
  std::fprintf(file, "\tcomponent( \"c%d\", \"%s\", \"%s\", \"%s\" )\n", component_->Id(),
               EscapeDXL(component_->Name()).c_str(), component_->KindDisplayName(),
               processor.c_str());
}
