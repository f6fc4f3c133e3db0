// Knows which transformations each kind of path element offers, and in which order; builds the
// "Applicable Transformations" pop-up for one or two selected elements and runs the chosen one.
// It also holds the hypergraph in which every new Node registers (the current map's) and builds
// the minimal new path that path drawing starts from. One process-wide instance, never deleted.
#ifndef TARVIK_PATHS_TRANSFORMATION_MANAGER_H
#define TARVIK_PATHS_TRANSFORMATION_MANAGER_H

#include "collections/cltn.h"
#include "paths/hyperedge.h"
#include "paths/transformation.h"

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

  // The transformations offered for an element type, in pop-up order (empty for an unknown type).
  Cltn<Transformation>* SingleCodes(int edge_type);
  Cltn<Transformation>* DoubleCodes(int edge_type);

 private:
  TransformationManager();

  DisplayManager* display_manager_ = nullptr;
  Hypergraph* current_hypergraph_ = nullptr;
  Cltn<Transformation> single_codes_[kEdgeTypeCount];
  Cltn<Transformation> double_codes_[kEdgeTypeCount];
  Cltn<Transformation> no_codes_;
};

#endif  // TARVIK_PATHS_TRANSFORMATION_MANAGER_H
