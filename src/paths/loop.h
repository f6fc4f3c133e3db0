// A loop: the main path enters (first source node), runs the loop-back segment (second target node
// to second source node) a number of times, and leaves by the exit (first target node).
#ifndef TARVIK_PATHS_LOOP_H
#define TARVIK_PATHS_LOOP_H

#include "collections/text_encoding.h"
#include "paths/hyperedge.h"

class Empty;

class Loop : public Hyperedge {
 public:
  static constexpr int kMaxNameLength = 19;
  static constexpr int kMaxLoopCountLength = 19;

  Loop();
  // Loader; texts may be null (no loop count gives "1").
  Loop(int load_number, const char* name, float x, float y, const char* description,
       const char* orientation, const char* loop_count);
  ~Loop() override;

  Applicability Perform(Transformation transformation, bool execute) override;
  int EdgeType() const override { return kEdgeLoop; }
  void SaveXMLDetails(FILE* file) override;
  Hyperedge* GenerateMSC(int pass) override;
  Hyperedge* ScanMSC(int mode) override;
  void SavePerformanceData(FILE* file) override;
  const char* HyperedgeName() override { return name_; }
  int SearchForStart(int direction) override;
  bool HasName() override { return name_[0] != '\0'; }
  void GeneratePostScriptDescription(FILE* file) override;
  bool HasReportContent() override;
  bool ReplacePath(Path* new_path, Path* old_path, PathLabel* label, int direction) override;
  int Delete() override;
  int Edit() override;
  virtual const char* LoopCount() { return loop_count_; }
  virtual bool HasLoopCount() { return loop_count_[0] != '\0'; }

  void Install();
  Applicability EditCharacteristics(bool execute);
  Applicability DeleteLoop(bool execute);
  void SetLoopCount(const char* text);  // at most 19 characters
  void SetName(const char* name);       // at most 19 characters
  // 1 when `previous` entered by the main entry, else 3.
  int EntryPoint(Hyperedge* previous);
  Path* LoopBackPath();

  // The four nodes, in the order they were attached; null when missing.
  Node* MainEntry();
  Node* LoopBackEntry();
  Node* MainExit();
  Node* LoopBackExit();

 private:
  // The test of "Delete Loop": the loop-back segment holds nothing but empty points, whole or
  // cut into a piece ending at an end point and a piece starting at a start point.
  bool LoopBackHoldsOnlyEmptyPoints();

  char name_[Utf8Room(kMaxNameLength)] = {};
  char loop_count_[Utf8Room(kMaxLoopCountLength)] = {'1', '\0'};
};

// The empty point's "Add Loop": a new loop takes the point's place and gets its loop-back
// segment.
Applicability AddLoopAt(Empty* empty, bool execute);

#endif  // TARVIK_PATHS_LOOP_H
