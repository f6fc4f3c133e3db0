// Knows which transformations each kind of path element offers, and in which order; builds the
// "Applicable Transformations" pop-up for one or two selected elements and runs the chosen one.
// It also holds the hypergraph in which every new Node registers (the current map's) and builds
// the minimal new path that path drawing starts from. One process-wide instance, never deleted.
#ifndef TARVIK_PATHS_TRANSFORMATION_MANAGER_H
#define TARVIK_PATHS_TRANSFORMATION_MANAGER_H

#include "collections/cltn.h"
#include "collections/value_elements.h"
#include "paths/hyperedge.h"

class DisplayManager;
class Hypergraph;

class TransformationManager {
 public:
  static TransformationManager* Instance();

  void InitTransformationTable();
  void SetDisplayManager(DisplayManager* display_manager) { display_manager_ = display_manager; }
  DisplayManager* GetDisplayManager() const { return display_manager_; }
  void SetHypergraph(Hypergraph* hypergraph) { current_hypergraph_ = hypergraph; }
  Hypergraph* GetHypergraph() const { return current_hypergraph_; }

  // A new list holding a new Start, Empty and Result joined by a type-1 and a type-0 node. The
  // caller places the figures and deletes the list, not the elements.
  Cltn<Hyperedge*>* CreatePath();

  void SingleSelectionMenu(Hyperedge* element);
  void DoubleSelectionMenu(Hyperedge* first, Hyperedge* second);

  // The codes offered for an element type (empty list for an unknown type).
  Cltn<TransformationCode>* SingleCodes(int edge_type);
  Cltn<TransformationCode>* DoubleCodes(int edge_type);

  // Menu texts (each begins and ends with a blank); null for a code without one.
  static const char* SingleMenuText(int code);
  static const char* DoubleMenuText(int code);

 private:
  TransformationManager();

  DisplayManager* display_manager_ = nullptr;
  Hypergraph* current_hypergraph_ = nullptr;
  Cltn<TransformationCode> single_codes_[kEdgeTypeCount];
  Cltn<TransformationCode> double_codes_[kEdgeTypeCount];
  Cltn<TransformationCode> no_codes_;
};

#endif  // TARVIK_PATHS_TRANSFORMATION_MANAGER_H
