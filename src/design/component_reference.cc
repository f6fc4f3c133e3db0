// Component references: construction and destruction, geometry, nesting, dependent figures,
// containment rules, drawing, and the design-file element, report entry and DXL line.
#include "design/component_reference.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "design/component.h"
#include "design/component_manager.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "designfile/report_text.h"
#include "designfile/xml_output.h"
#include "display/canvas_state.h"
#include "display/hyperedge_figure.h"
#include "display/presentation.h"
#include "paths/hyperedge.h"

int gNextComponentReferenceNumber = 0;

namespace {

constexpr float kProcessSlant = 10.0f;  // a process box leans by a tenth of its height

}  // namespace

ComponentReference::ComponentReference(float x, float y, float width, float height, ComponentReference* parent)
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

ComponentReference::ComponentReference(int load_id, float x, float y, float width, float height,
                                       ComponentReference* parent, bool anchored, int component_load_id,
                                       Component* component, const char* role)
    : x_(x), y_(y), width_(width), height_(height), parent_(parent), id_(gNextComponentReferenceNumber++),
      load_id_(load_id) {
  anchored_ = anchored ? 1 : 0;
  if (parent_ != nullptr) parent_->AddChild(this);
  if (component_load_id != -1 && gComponentManager != nullptr) {
    component = gComponentManager->FindComponentByLoadId(component_load_id);
  }
  if (component != nullptr) component_ = component->AddRef();
  Normalize();
  SetRole(role);
}

ComponentReference::~ComponentReference() {
  if (gDeletingMap > 0) {
    children_.Clear();
    dependents_.Clear();
    return;
  }
  if (component_ != nullptr) component_->Release();
  component_ = nullptr;
  if (parent_ != nullptr) parent_->RemoveChild(this);
  while (!children_.IsEmpty()) {
    ComponentReference* child = children_.DetachLast();
    child->SetParent(nullptr);
  }
  while (!dependents_.IsEmpty()) dependents_.DetachLast()->UnbindComponent();
  if (gSelectedComponent == this) {
    gSelectedComponent = nullptr;
    if (gDisplayManager != nullptr) gDisplayManager->ShowMapDescription();
  }
}

void ComponentReference::SetComponent(Component* component) {
  if (component != nullptr) component->AddRef();
  if (component_ != nullptr) component_->Release();
  component_ = component;
}

int ComponentReference::ComponentKind() const { return component_ != nullptr ? component_->Kind() : kComponentTeam; }

std::string ComponentReference::DisplayName() const {
  if (component_ == nullptr) return "";
  std::string name = component_->Name();
  bool blank_role = true;
  for (const char* c = role_; *c != '\0'; ++c) {
    if (*c != ' ' && *c != '\t' && *c != '\n') blank_role = false;
  }
  if (blank_role) return name;
  return name + ":" + role_;
}

void ComponentReference::SetRole(const char* role) {
  std::strncpy(role_, role != nullptr ? role : "", sizeof role_ - 1);
  role_[sizeof role_ - 1] = '\0';
}

void ComponentReference::SetFixed(bool fixed) { fixed_ = fixed ? 1 : 0; }

float ComponentReference::Width() const { return parent_ == nullptr ? width_ : parent_->Width() * width_; }

float ComponentReference::Height() const { return parent_ == nullptr ? height_ : parent_->Height() * height_; }

void ComponentReference::GetPosition(float* x, float* y) const {
  if (parent_ == nullptr) {
    *x = x_;
    *y = y_;
    return;
  }
  float px, py;
  parent_->GetPosition(&px, &py);
  *x = px + parent_->Width() * x_;
  *y = py + parent_->Height() * y_;
}

void ComponentReference::SetPosition(float x, float y) {
  if (parent_ != nullptr) {
    float px, py;
    parent_->GetPosition(&px, &py);
    x_ = (x - px) / parent_->Width();
    y_ = (y - py) / parent_->Height();
  } else {
    const float width = Width();
    const float height = Height();
    if (ComponentKind() == kComponentProcess && component_ != nullptr) {
      if (x - height / kProcessSlant < 0.015f) {
        x = height / kProcessSlant + 0.015f;
      } else if (x + width > 1.985f) {
        x = 1.985f - width;
      }
    } else if (x < 0.015f) {
      x = 0.015f;
    } else if (x + width > 1.985f) {
      x = 1.985f - width;
    }
    if (y < 0.015f) {
      y = 0.015f;
    } else if (y + height > 1.985f) {
      y = 1.985f - height;
    }
    x_ = x;
    y_ = y;
  }
  UpdateDependents();
}

void ComponentReference::SetWidth(float width, bool keep_children) {
  if (width <= kMinimumComponentSize) width = kMinimumComponentSize;
  std::vector<float> noted;
  if (keep_children) {
    for (children_.Reset(); !children_.IsDone(); children_.Advance()) {
      float cx, cy;
      children_.CurrentItem()->GetPosition(&cx, &cy);
      noted.push_back(children_.CurrentItem()->Width());
      noted.push_back(cx);
      noted.push_back(cy);
    }
  }
  width_ = parent_ != nullptr ? width / parent_->Width() : width;
  if (!keep_children) return;
  std::size_t i = 0;
  for (children_.Reset(); !children_.IsDone(); children_.Advance(), i += 3) {
    ComponentReference* child = children_.CurrentItem();
    child->SetWidth(noted[i], false);
    child->SetPosition(noted[i + 1], noted[i + 2]);
  }
}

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
  if (!keep_children) return;
  std::size_t i = 0;
  for (children_.Reset(); !children_.IsDone(); children_.Advance(), i += 3) {
    ComponentReference* child = children_.CurrentItem();
    child->SetHeight(noted[i], false);
    child->SetPosition(noted[i + 1], noted[i + 2]);
  }
}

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

void ComponentReference::NormalizeRelative(bool flip_x, bool flip_y) {
  if (flip_x) x_ = 1.0f - x_ - width_;
  if (flip_y) y_ = 1.0f - y_ - height_;
}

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

int ComponentReference::SetParent(ComponentReference* parent) {
  if (parent == nullptr) GetPosition(&x_, &y_);
  if (parent != nullptr && HasDescendant(parent)) return 0;
  const float width = Width();
  const float height = Height();
  parent_ = parent;
  if (parent_ != nullptr) parent_->AddChild(this);
  SetWidth(width, false);
  SetHeight(height, false);
  return 1;
}

void ComponentReference::AddChild(ComponentReference* reference) {
  if (!children_.Includes(reference)) children_.Add(reference);
}

void ComponentReference::RemoveChild(ComponentReference* reference) { children_.Remove(reference); }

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

void ComponentReference::CollectTree(Cltn<ComponentReference*>* list) {
  for (int i = 0; i < children_.Size(); ++i) {
    ComponentReference* child = children_.GetAt(i);
    list->Add(child);
    child->CollectTree(list);
  }
}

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

void ComponentReference::UpdateDependents() {
  for (int i = 0; i < children_.Size(); ++i) children_.GetAt(i)->UpdateDependents();
  for (dependents_.Reset(); !dependents_.IsDone(); dependents_.Advance()) dependents_.CurrentItem()->PathChanged();
}

void ComponentReference::SaveXML(FILE* file, bool top_level_only) {
  if (top_level_only && parent_ != nullptr) return;
  char buffer[256];
  std::snprintf(buffer, sizeof buffer,
                "component-ref component-ref-id=\"cr%d\" fx=\"%f\" fy=\"%f\" width=\"%f\" height=\"%f\" anchored=\"%s\"",
                id_, x_ / 2.0f, y_ / 2.0f, width_ / 2.0f, height_ / 2.0f, anchored_ ? "yes" : "no");
  std::string text = buffer;
  if (component_ != nullptr) text += " referenced-component=\"c" + std::to_string(component_->Id()) + "\"";
  if (parent_ != nullptr) text += " component-parent=\"cr" + std::to_string(parent_->Id()) + "\"";
  bool role_text = false;
  for (const char* c = role_; *c != '\0'; ++c) {
    if (*c != ' ' && *c != '\t' && *c != '\n') role_text = true;
  }
  if (role_text) text += " role=\"" + EscapeXML(role_) + "\"";
  PrintNewXMLBlock(file, text);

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
  for (const auto& group : groups) {
    if (group.figures->IsEmpty()) continue;
    PrintNewXMLBlock(file, group.block);
    for (group.figures->Reset(); !group.figures->IsDone(); group.figures->Advance()) {
      std::snprintf(buffer, sizeof buffer, "hyperedge-ref hyperedge-id=\"h%d\" /",
                    group.figures->CurrentItem()->GetHyperedge()->Number());
      PrintXML(file, buffer);
    }
    PrintEndXMLBlock(file, group.block);
  }
  PrintEndXMLBlock(file, "component-ref");
  LinebreakXML(file);
  for (int i = 0; i < children_.Size(); ++i) children_.GetAt(i)->SaveXML(file, false);
}

void ComponentReference::ResetCounter() { gNextComponentReferenceNumber = 0; }

bool ComponentReference::Contains(float px, float py) const {
  float x, y;
  GetPosition(&x, &y);
  const float width = Width();
  const float height = Height();
  if (py < y || py > y + height) return false;
  constexpr float kTolerance = 1.0f / 600.0f;
  switch (component_ != nullptr ? component_->Kind() : -1) {
    case kComponentProcess: {
      const float left = x - (py - y) / kProcessSlant;
      return left - kTolerance <= px && px <= left + width + kTolerance;
    }
    case kComponentIsr: {
      const float centre = x + width / 2.0f;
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
  if (parent_ != nullptr && parent_->IsSelected()) return;
  float x, y;
  GetPosition(&x, &y);
  SetPosition(x + dx, y + dy);
}

void ComponentReference::ComputeOvershoot(float dx, float dy, float* over_x, float* over_y) const {
  if (parent_ != nullptr && parent_->IsSelected()) return;
  float x, y;
  GetPosition(&x, &y);
  const float nx = x + dx;
  const float ny = y + dy;
  const float width = Width();
  const float height = Height();
  *over_x = 0.0f;
  *over_y = 0.0f;
  const bool process = component_ != nullptr && component_->Kind() == kComponentProcess;
  if (process && nx - height / kProcessSlant < 0.015f) {
    *over_x = 0.015f + height / kProcessSlant - nx;
  } else if (!process && nx < 0.015f) {
    *over_x = 0.015f - nx;
  } else if (nx + width > 1.985f) {
    *over_x = nx + width - 1.985f;
  }
  if (ny < 0.015f) {
    *over_y = 0.015f - ny;
  } else if (ny + height > 1.985f) {
    *over_y = ny + height - 1.985f;
  }
}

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

bool ComponentReference::IsValidContainment(int kind) {
  if (component_ == nullptr) return true;
  const int previous = component_->Kind();
  if (!ChildrenFitKind(kind)) return false;
  component_->SetKind(kind);
  ComponentReference* top = TopLevel();
  bool valid = top == this || top->ChildrenFitKind(top->ComponentKind());
  component_->SetKind(previous);
  if (previous == kComponentOther) valid = true;
  return valid;
}
