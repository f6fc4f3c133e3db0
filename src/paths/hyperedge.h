// The base of every path element of a map.
//
// Elements are joined only through Nodes: an element lists the nodes before it (source nodes) and
// the nodes after it (target nodes); each node knows the one element before it and the one after
// it. A new element belongs to the current map of the current editor state and registers itself
// in that map's Hypergraph, which owns it from then on. The destructor deletes only what the
// element owns (its figure, its description, its two node lists), never nodes or neighbours.
#ifndef TARVIK_PATHS_HYPEREDGE_H
#define TARVIK_PATHS_HYPEREDGE_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "collections/cltn.h"
#include "paths/transformation.h"

class Node;
class Map;
class Path;
class PathLabel;
class HyperedgeFigure;
class Path_data;

// The kind code of every concrete element class (Hyperedge::EdgeType).
enum EdgeTypeCode : int {
  kEdgeConnect = 0,
  kEdgeAbort = 1,
  kEdgeEmpty = 2,
  kEdgeOrFork = 3,
  kEdgeOrJoin = 4,
  kEdgeResponsibility = 5,
  kEdgeResult = 6,
  kEdgeStart = 7,
  kEdgeStub = 8,
  kEdgeSynchronization = 9,
  kEdgeTimer = 10,
  kEdgeWait = 11,
  kEdgeTimestamp = 12,
  kEdgeGoalTag = 13,
  kEdgeLoop = 14,
  kEdgeTypeCount = 15
};

// Directions of Hyperedge::SearchForStart.
enum SearchDirection : int { kSearchForward = 0, kSearchBackward = 1, kSearchBoth = 2 };

// Walk directions of Hyperedge::ReplacePath.
enum PathWalkDirection : int { kWalkForward = 0, kWalkBackward = 1 };

class Hyperedge {
 public:
  Hyperedge();
  virtual ~Hyperedge();

  Hyperedge(const Hyperedge&) = delete;
  Hyperedge& operator=(const Hyperedge&) = delete;

  // ---- Node wiring. An attach always sets the node's link to this element, even when the node
  // was already in the list (then it prints a warning on stderr and does not add it again).
  virtual void AttachSource(Node* node);
  virtual void AttachTarget(Node* node);
  virtual void DetachSource(Node* node);
  virtual void DetachTarget(Node* node);

  // In place of `old_node` (appended when absent); the new node's link is set, the old one's not.
  void ReplaceSource(Node* old_node, Node* new_node);
  void ReplaceTarget(Node* old_node, Node* new_node);

  // ---- Node and neighbour queries. They move the node list's cursor.
  Cltn<Node*>* SourceNodes() { return &source_nodes_; }
  Cltn<Node*>* TargetNodes() { return &target_nodes_; }
  int SourceCount() const { return source_nodes_.Size(); }
  int TargetCount() const { return target_nodes_.Size(); }
  Hyperedge* NextEdge();      // the element after the first target node, or null
  Hyperedge* PreviousEdge();  // the element before the first source node, or null
  bool HasSourceNodeOfType(int type);
  bool HasTargetNodeOfType(int type);
  Node* SourceNodeOfType(int type);
  Node* TargetNodeOfType(int type);
  Node* PrimarySourceNode();  // first source node whose type is not 2
  Node* PrimaryTargetNode();  // first target node whose type is not 3
  Node* ConnectTargetNode();  // first target node of type 3

  Map* GetMap() const { return map_; }
  int Number() const { return number_; }
  int LoadNumber() const { return load_number_; }
  // Visited marks of a walk. A new walk clears every mark of every map at once by starting a
  // new round; an element is visited when its mark carries the current round.
  void SetVisited() { visited_round_ = visit_round_; }
  void ClearVisited() { visited_round_ = 0; }
  bool IsVisited() const { return visited_round_ == visit_round_; }
  static void ClearAllVisited() { ++visit_round_; }
  bool HasDescription();  // the description has a character other than white space
  static void ResetCounter();

  // ---- Virtual operations, in slot order.
  virtual HyperedgeFigure* GetFigure();
  // The transformation on this element alone (Perform) or with `other` (PerformDouble): with
  // execute false only asked whether it applies, with execute true carried out.
  virtual Applicability Perform(Transformation transformation, bool execute);
  virtual Applicability PerformDouble(Transformation transformation, Hyperedge* other,
                                      bool execute);
  virtual int EdgeType() const = 0;
  virtual const char* EdgeName() const;
  virtual void DisplayConditions();
  virtual void SaveXMLDetails(FILE* file) = 0;
  virtual Hyperedge* GenerateMSC(int pass);  // pass 1 declares instances, 0 writes events
  virtual Hyperedge* ScanMSC(int mode);
  virtual void ResetScanData();
  virtual void ClearScanData();
  virtual void SaveBranchSpecification(FILE* file);
  virtual void SavePerformanceData(FILE* file);
  virtual const char* HyperedgeName();
  virtual int SearchForStart(int direction);  // 2 when another start was found, else 0
  virtual bool HasName();
  virtual bool HasConditions();
  virtual bool IsLabelCentered();
  virtual bool HasMultipleInputs();
  virtual void GeneratePostScriptDescription(FILE* file);
  virtual bool HasReportContent();
  // True when the figure lay on `old_path` and now lies on `new_path` (the walk goes on through
  // it).
  virtual bool ReplacePath(Path* new_path, Path* old_path, PathLabel* label, int direction);
  virtual Path* GetPath();
  virtual int Delete();  // 1 when the element (or its path) was deleted
  virtual int Edit();    // 1 when something changed; any other result makes the caller do nothing
  virtual void VerifyAnnotations();
  virtual void ResetAnnotationHighlight();
  virtual PathLabel* GetPathLabel();
  virtual void SetPathLabel(PathLabel* label);
  virtual const char* GetDescription();
  virtual void SetDescription(const char* text);
  virtual Hyperedge* ScanScenarioXML();
  virtual Hyperedge* ScanHighlight();
  // Merging of branches in the scenario graph (defined with the scenario-graph merge code).
  virtual void AddPathData(Path_data* node);
  virtual int MergeBranchPathData(Cltn<Path_data*>* branches, Path_data* join);
  virtual void MarkPredecessors(Path_data* node);
  virtual void InsertForkAction(Path_data* merge, int flag, Path_data* join);
  virtual void CollectBranchData(Path_data* fork, Path_data* join);
  virtual void CopyBranchData(Path_data* node, Path_data* merge, Path_data* join);
  virtual Path_data* FindPathDataByDepth(int depth, Cltn<Path_data*>* branches);
  virtual Path_data* InsertWaitingPlaceAction(Path_data* common, Cltn<Path_data*>* branches,
                                              Path_data* join);
  virtual void ClearPathDataMarks(Cltn<Path_data*>* branches);
  virtual Path_data* NextPathData(Path_data* node);

  // ---- Transformation entry points of the TransformationManager.
  // The executions mark the design modified when the transformation answers that it changed it.
  Applicability TransformationApplicable(Transformation transformation);
  void ExecuteTransformation(Transformation transformation);
  Applicability DoubleTransformationApplicable(Transformation transformation, Hyperedge* other);
  void ExecuteDoubleTransformation(Transformation transformation, Hyperedge* other);

  // ---- Path editing.
  int DeletePath();               // asks first; 1 when the path was deleted
  void DeletePathElements();      // marks the path from here for purge list 0
  void ReplaceWithEmpty();        // a new empty point takes this element's place
  int RemoveFromPath();           // bridges the element out of its path; 1
  void RemoveFromMap();           // deletes the element, touching no node
  void OrderNeighbourBranches();  // the neighbours' fork/join figures re-sort

  // ---- Writers.
  void SaveXML(FILE* file);
  void SaveXMLConnections(FILE* file);
  void GeneratePostScriptDescriptionBlock(FILE* file);

 protected:
  Cltn<Node*> source_nodes_;
  Cltn<Node*> target_nodes_;
  HyperedgeFigure* figure_ = nullptr;  // owned; set by the concrete class
  Map* map_ = nullptr;
  std::string description_;  // empty = absent
  int number_ = 0;
  int load_number_ = 0;  // set by the loader constructors of the concrete classes
  std::uint64_t visited_round_ = 0;

  // A start's highlight, an end point's highlight or an empty point's binding mark was set or
  // cleared: the map keeps its marked points, so that clearing them needs no walk of the map.
  void NoteMark(bool marked);
  // Sets or clears a mark flag of this point, noted as above.
  void SetMarkFlag(unsigned char& flag, bool marked) {
    flag = marked ? 1 : 0;
    NoteMark(marked);
  }
  // A traversal step that cannot go on: the message is logged and the run is aborted, the
  // scenario-XML run when `scenario_xml` is set, else the MSC or highlighting run.
  static void FailTraversal(const std::string& message, bool scenario_xml);

 private:
  static std::uint64_t visit_round_;  // from 1, so that a new element is unvisited
};

// Whether `element` is there and of the given kind.
inline bool IsOfType(const Hyperedge* element, int type) {
  return element != nullptr && element->EdgeType() == type;
}

// The element's figure, or null for no element.
inline HyperedgeFigure* FigureOf(Hyperedge* element) {
  return element == nullptr ? nullptr : element->GetFigure();
}

// The number of the next element; only grows between two clearings of the design.
extern int gNextHyperedgeNumber;
// The node through which the last step of SearchForStart entered an element.
extern Node* gSearchEntryNode;
// Set to 1 by a start point reached by SearchForStart; callers clear it before the search.
extern unsigned char gStartFound;

#endif  // TARVIK_PATHS_HYPEREDGE_H
