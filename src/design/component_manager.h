// The registry of the design's component definitions, and the editor of the current map's
// component references: selection, the active reference, resize handles, moving and dragging,
// clipboard, drawing order, alignment and drawing.
//
// Created once by the DisplayManager's constructor and reached through gComponentManager.
#ifndef TARVIK_DESIGN_COMPONENT_MANAGER_H
#define TARVIK_DESIGN_COMPONENT_MANAGER_H

#include <cstdio>
#include <string>
#include <vector>

#include "collections/cltn.h"
#include "collections/value_elements.h"  // IdPair: (file id + offset, existing id)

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
  // The name itself when unused, else "name-1", "name-2", ... (base cut to 61 characters).
  std::string UniqueName(const char* name);
  // 1 when `text` (blanks compressed, at most 64 characters, copied to `name`) may be used.
  int CheckComponentName(const char* text, const char* current_name, std::string* name);
  int FindComponentIdByName(const char* name, int* id);
  // The definition of a design-file id; a missing one is a fatal stop.
  Component* FindComponentByLoadId(int id);
  void AddIdRemap(int file_id, int existing_id);
  void ClearIdRemap();
  int NextLoadId();
  void DeleteAllComponents();
  void DeleteUnreferenced();
  void ClearUsedMarks();
  void SaveXML(FILE* file, Cltn<Map*>* maps);

  // ---- Selection and handles
  void SetComponentReferences(Cltn<ComponentReference*>* references) { references_ = references; }
  Cltn<ComponentReference*>* ComponentReferences() const { return references_; }
  Cltn<ComponentReference*>* Selection() { return &selection_; }
  bool HasSelectedComponents() const { return !selection_.IsEmpty(); }
  // A map becomes current or the design is cleared: selection and clipboard are dropped.
  void ForgetSelection();
  void ClearSelection();
  void SelectAll();
  void SelectInRectangle(float left, float right, float top, float bottom);
  void ToggleSelection(ComponentReference* reference);
  int ActivateSingleSelection();
  ComponentReference* SelectReferenceAt(float x, float y);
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
  void CreateReference(float x1, float y1, float x2, float y2);
  void DrawRubberBand(Presentation* presentation, int rectangle[6]);
  void AdoptEnclosedReferences();

  // ---- Clipboard and deletion
  int CutComponent();
  void CopyComponent();
  void PasteComponent();
  void DeleteSelectedReferences();
  ComponentReference* Clipboard() const { return clipboard_; }

  // ---- Drawing order, layout, drawing
  void MoveLastReferenceToFront();
  void AlignTops();
  void AlignBottoms();
  void CenterVertically();
  void AlignLefts();
  void AlignRights();
  void CenterHorizontally();
  void DistributeHorizontally();
  void DistributeVertically();
  void Draw(Presentation* presentation);

 private:
  // Drops the clipboard tree (its definitions keep the counts it held).
  void DropClipboard();

  Cltn<ComponentReference*>* references_ = nullptr;
  Cltn<ComponentReference*> selection_;
  Cltn<Component*> components_;
  Cltn<ComponentHandle*> handles_;
  std::vector<IdPair> id_remap_;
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
