// The registry of the design's component definitions, and the editor of the current map's
// component references: selection, the active reference, resize handles, moving and dragging,
// clipboard, drawing order, alignment and drawing.
//
// Created once by the DisplayManager's constructor and reached through gComponentManager.
#ifndef TARVIK_DESIGN_COMPONENT_MANAGER_H
#define TARVIK_DESIGN_COMPONENT_MANAGER_H

#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "collections/cltn.h"
#include "collections/value_elements.h"  // IdPair: (file id + offset, existing id)
#include "design/alignment.h"
#include "design/names_in_use.h"

class Component;
class ComponentReference;
class ComponentHandle;
class Map;
class Presentation;

class ComponentManager {
 public:
  ComponentManager();
  ~ComponentManager();

  ComponentManager(const ComponentManager&) = delete;
  ComponentManager& operator=(const ComponentManager&) = delete;

  // ---- Registry of definitions
  Cltn<Component*>* Components() { return &components_; }
  void AddComponent(Component* component);
  void RemoveComponent(Component* component);
  void ResortComponent(Component* component);
  // The name (cut to 64 characters) when no definition has it, else "name-1", "name-2", ...:
  // the base cut to 61 characters, and further when a long suffix would not fit in 64.
  std::string UniqueName(const char* name);
  // 1 when `text` (blanks compressed, at most 64 characters, copied to `name`) may be used.
  int CheckComponentName(const char* text, const char* current_name, std::string* name);
  int FindComponentIdByName(const char* name, int* id);
  // The definition of a design-file id (through the import's id remap first); a missing one is a
  // fatal stop. Definitions made in the editor (load id -1) never match.
  Component* FindComponentByLoadId(int id);
  // The same lookup, null when nothing matches: for the reader's checks before it builds.
  Component* LookupComponentByLoadId(int id);
  void AddIdRemap(int file_id, int existing_id);
  void ClearIdRemap();
  // The largest load id plus 1 (1 for no definitions): the offset of an import's ids.
  int NextLoadId();
  void DeleteAllComponents();
  void DeleteUnreferenced();
  void ClearUsedMarks();
  // A deleted map leaves every plug-in pool's list.
  void ForgetPluginMap(Map* map);
  // The "component-specification" block; with `maps` (an export) only the definitions those
  // maps' references use. Unreferenced definitions are deleted first.
  void SaveXML(FILE* file, Cltn<Map*>* maps);

  // ---- Selection and handles
  void SetComponentReferences(Cltn<ComponentReference*>* references) { references_ = references; }
  Cltn<ComponentReference*>* ComponentReferences() const { return references_; }
  Cltn<ComponentReference*>* Selection() { return &selection_; }
  bool HasSelectedComponents() const { return !selection_.IsEmpty(); }
  // A map becomes current or the design is cleared: selection, handles and clipboard are dropped
  // (the selected references keep their marks).
  void ForgetSelection();
  void ClearSelection();
  void SelectAll();
  void SelectInRectangle(float left, float right, float top, float bottom);
  void ToggleSelection(ComponentReference* reference);
  int ActivateSingleSelection();
  // The innermost reference under the point becomes the active one (null when none).
  ComponentReference* SelectReferenceAt(float x, float y);
  Cltn<ComponentHandle*>* Handles() { return &handles_; }
  ComponentHandle* GrabbedHandle() const { return grabbed_handle_; }
  void CreateHandles();
  void ClearHandles();
  void RefreshHandles();
  int FindHandleAt(float x, float y);
  // The innermost reference containing the point, among the map's references (the current
  // ones when map is null).
  ComponentReference* FindEnclosingReference(float x, float y, Map* map);

  // ---- Moving and dragging
  void SelectionOvershoot(float dx, float dy, float* over_x, float* over_y);
  void MoveSelectionBy(float dx, float dy);
  void FixContainment(ComponentReference* reference);
  void Drag(float x, float y);
  void FinishDrag();
  // A new reference from a dragged rectangle in unscaled canvas pixels (left < right, top <
  // bottom), inside the innermost reference around its bottom-right corner.
  void CreateReference(float left, float top, float right, float bottom);
  // rectangle: start corner, previous corner, current corner, in unscaled canvas pixels.
  void DrawRubberBand(Presentation* presentation, int rectangle[6]);
  void AdoptEnclosedReferences();

  // ---- Clipboard and deletion
  // 1 when the active reference was cut into the clipboard.
  int CutComponent();
  void CopyComponent();
  // The pasted copy becomes the only selected reference and the active one.
  void PasteComponent();
  void DeleteSelectedReferences();
  ComponentReference* Clipboard() const { return clipboard_; }

  // ---- Drawing order, layout, drawing
  void MoveLastReferenceToFront();
  // Lines up the selected references (two or more) on the axis.
  void Align(AlignAxis axis, AlignTarget target);
  // Spaces the selected references between the outermost two (three or more) evenly on the axis,
  // with equal gaps between their boxes.
  void Distribute(AlignAxis axis);
  void Draw(Presentation* presentation);

 private:
  // Drops the clipboard tree, releasing the definitions it used.
  void DropClipboard();
  void SetClipboard(ComponentReference* copy);
  bool IsNameUsed(const std::string& name);
  // The innermost reference other than `excluded` whose shape contains the point, among the
  // current map's references or the given ones.
  ComponentReference* InnermostAt(float x, float y, ComponentReference* excluded);
  static ComponentReference* InnermostIn(Cltn<ComponentReference*>* references, float x, float y,
                                         ComponentReference* excluded);
  // `reference` under `parent` (null: top level) at the absolute place (x, y); back under its old
  // parent when the new one lies inside it.
  void Reparent(ComponentReference* reference, ComponentReference* parent, float x, float y);
  void WarnIfInvalidContainment(ComponentReference* reference);
  // The selection in selection order, when it holds at least `minimum` references.
  std::vector<ComponentReference*> SelectedAtLeast(int minimum);

  Cltn<ComponentReference*>* references_ = nullptr;
  Cltn<ComponentReference*> selection_;
  Cltn<Component*> components_;
  Cltn<ComponentHandle*> handles_;
  std::vector<IdPair> id_remap_;
  // Indexes beside the list, so that resolving every reference of a file stays linear: by id, by
  // load id (first listed wins), and the remap's first pair per id.
  std::unordered_map<int, Component*> by_id_;
  std::unordered_map<int, Component*> by_load_id_;
  std::unordered_map<int, int> remap_index_;
  std::unordered_set<Component*> live_;
  NamesInUse<Component> names_;
  ComponentReference* clipboard_ = nullptr;
  ComponentHandle* grabbed_handle_ = nullptr;
  float click_offset_x_ = 0.0f;
  float click_offset_y_ = 0.0f;
};

// The one component manager.
extern ComponentManager* gComponentManager;
// The active component reference: the one last clicked, on which the component pop-up, the
// Component Attributes dialog and the main window's fields act; null when none.
extern ComponentReference* gSelectedComponent;

#endif
