// The box that shows a component definition on one map.
//
// References nest: a nested reference stores its position and size as fractions of its parent's
// box, so moving or resizing the parent carries it along. Figures of path elements inside a
// reference can be bound to it (dependent figures) and are kept relative to the box as well. The
// map owns every reference of it in one flat list; each reference also lists its own children.
#ifndef TARVIK_DESIGN_COMPONENT_REFERENCE_H
#define TARVIK_DESIGN_COMPONENT_REFERENCE_H

#include <cstdio>
#include <string>

#include "collections/cltn.h"
#include "collections/text_encoding.h"

class Component;
class HyperedgeFigure;
class Presentation;

constexpr float kMinimumComponentSize = 0.08f;

class ComponentReference {
 public:
  // Longest role, in characters.
  static constexpr int kRoleLength = 40;

  // The editor's form (new box, copies): absolute geometry, made relative under a parent.
  ComponentReference(float x, float y, float width, float height, ComponentReference* parent);
  // The design reader's form: geometry stored as given (already relative when nested); the
  // component is found by its load id unless that is -1, else `component` is used.
  ComponentReference(int load_id, float x, float y, float width, float height,
                     ComponentReference* parent, bool anchored, int component_load_id,
                     Component* component, const char* role);
  // While a whole map is deleted only the two lists go; otherwise the component is released, the
  // children become top-level and the dependent figures are unbound.
  ~ComponentReference();

  ComponentReference(const ComponentReference&) = delete;
  ComponentReference& operator=(const ComponentReference&) = delete;

  void SetComponent(Component* component);
  Component* ReferencedComponent() const { return component_; }
  int ComponentKind() const;
  // "" without a component, the name with a blank role, else "name:role".
  std::string DisplayName() const;
  const char* Role() const { return role_; }
  void SetRole(const char* role);
  bool IsAnchored() const { return anchored_ != 0; }
  void SetAnchored(bool anchored) { anchored_ = anchored ? 1 : 0; }
  bool IsFixed() const { return fixed_ != 0; }
  // A fixed active reference loses its resize handles; unfixing it gives them back.
  void SetFixed(bool fixed);
  // The value of the design file's "fixed" attribute: "yes" fixes the reference.
  static bool ParseFixedAttribute(const char* value);
  int Id() const { return id_; }
  int LoadId() const { return load_id_; }
  ComponentReference* Parent() const { return parent_; }
  Cltn<ComponentReference*>* Children() { return &children_; }
  int ChildCount() const { return children_.Size(); }
  Cltn<HyperedgeFigure*>* DependentFigures() { return &dependents_; }
  bool IsSelected() const { return selected_ != 0; }
  void MarkSelected() { selected_ = 1; }
  void ClearSelected() { selected_ = 0; }

  // MSC instance count (kept in the load-id field while MSCs are generated).
  void ResetInstanceCount() { load_id_ = 0; }
  void IncrementInstanceCount() { ++load_id_; }
  bool DecrementInstanceCount() { return --load_id_ <= 0; }

  // ---- Geometry (absolute unless said otherwise)
  float Width() const;
  float Height() const;
  void GetPosition(float* x, float* y) const;
  void SetPosition(float x, float y);
  void SetWidth(float width, bool keep_children);
  void SetHeight(float height, bool keep_children);
  void MoveBy(float dx, float dy);
  // How far moving by (dx, dy) would take a box beyond the limits SetPosition keeps a top-level
  // box in (0 for an axis it stays within): what the move must give up. A box too large for the
  // map along an axis gives up all of its move along it.
  void ComputeOvershoot(float dx, float dy, float* over_x, float* over_y) const;
  void Extent(float* top, float* bottom, float* left, float* right) const;
  void Normalize();
  void NormalizeRelative(bool flip_x, bool flip_y);
  bool Contains(float x, float y) const;

  // ---- Nesting
  int SetParent(ComponentReference* parent);
  void AddChild(ComponentReference* reference);
  void RemoveChild(ComponentReference* reference);
  bool HasDescendant(ComponentReference* reference) const;
  ComponentReference* TopLevel();
  // Appends every descendant, each followed by its own descendants.
  void CollectTree(Cltn<ComponentReference*>* list);
  // Every child becomes top-level where it stands.
  void DetachChildren();
  // A copy at the same place and size under `new_parent`, showing the same component, with every
  // child copied beneath it. Role, flags and dependent figures are not copied; the caller adds
  // the new references (CollectTree) to the map.
  ComponentReference* Duplicate(ComponentReference* new_parent);

  // ---- Dependent figures
  void AddDependent(HyperedgeFigure* figure);
  void RemoveDependent(HyperedgeFigure* figure);
  // The design reader's binding: the figure is placed again at its absolute position, so that it
  // ends up bound to whichever reference of the current map encloses it.
  void AddDependentAtPosition(HyperedgeFigure* figure);
  // Binds the current map's figures that lie in this box and in no box nested in it (free ones
  // and those bound to the parent), children first.
  void BindEnclosedFigures();
  // Every dependent figure keeps its place on the map and becomes free.
  void UnbindAllFigures();
  // Marks the paths of the figures bound here and below as changed.
  void UpdateDependents();
  // The box here or a box below moved or changed size: the figures bound here and below are
  // filed again in their map's grid.
  void RefileDependents();

  // ---- Containment rules (warnings only)
  bool IsValidContainment(int kind);
  bool ChildrenFitKind(int kind);
  bool IsPassiveTree();

  // ---- Output
  // The box by kind and flags, its label, then every child; nothing when off-screen.
  void Draw(Presentation* presentation);
  // The "component-ref" element, then the children's; a nested reference writes nothing when
  // top_level_only is set.
  void SaveXML(FILE* file, bool top_level_only);
  // The report's "Component Structure" entry; nothing without a component.
  void GeneratePostScript(FILE* file);
  // The DXL "component( ... )" call line.
  void SaveDXL(FILE* file);

  static void ResetCounter();

 private:
  // What a top-level box leans out left of its x: a tenth of its height for a process, else 0.
  float LeftLean() const;
  float x_ = 0.0f;
  float y_ = 0.0f;
  float width_ = 0.0f;
  float height_ = 0.0f;
  Component* component_ = nullptr;
  char role_[Utf8Room(kRoleLength)] = {};
  ComponentReference* parent_ = nullptr;
  Cltn<ComponentReference*> children_;
  Cltn<HyperedgeFigure*> dependents_;
  int id_ = 0;
  int load_id_ = 0;
  unsigned char anchored_ = 0;
  unsigned char fixed_ = 0;
  unsigned char selected_ = 0;
};

extern int gNextComponentReferenceNumber;

#endif
