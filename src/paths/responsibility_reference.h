// A responsibility on a path: shows one design-level Responsibility, of which it holds one count.
#ifndef TARVIK_PATHS_RESPONSIBILITY_REFERENCE_H
#define TARVIK_PATHS_RESPONSIBILITY_REFERENCE_H

#include "paths/hyperedge.h"

class Responsibility;
class Empty;

// Sides of the dynamic arrow and of the responsibility's name.
enum ArrowSide : int { kArrowUp = 0, kArrowDown = 1, kArrowLeft = 2, kArrowRight = 3 };

class ResponsibilityReference : public Hyperedge {
 public:
  // Editing ("Add Responsibility", which then records the point and opens the dialog).
  ResponsibilityReference();
  // Loader: `responsibility_id` -1 stands for the reference's own load number; `arrow_position`
  // may be null.
  ResponsibilityReference(int load_number, float x, float y, const char* direction,
                          int responsibility_id, const char* arrow_position);
  ~ResponsibilityReference() override;

  Applicability Perform(Transformation transformation, bool execute) override;
  int EdgeType() const override { return kEdgeResponsibility; }
  void DisplayConditions() override;
  void SaveXMLDetails(FILE* file) override;
  Hyperedge* GenerateMSC(int pass) override;
  Hyperedge* ScanMSC(int mode) override;
  void SavePerformanceData(FILE* file) override;
  const char* HyperedgeName() override;
  bool HasConditions() override;
  void GeneratePostScriptDescription(FILE* file) override;
  int Delete() override;
  int Edit() override;
  void VerifyAnnotations() override;
  const char* GetDescription() override;
  void SetDescription(const char* text) override;
  Hyperedge* ScanScenarioXML() override;
  Hyperedge* ScanHighlight() override;

  Responsibility* GetResponsibility() const { return responsibility_; }
  void SetResponsibility(Responsibility* responsibility);
  void SetPendingPoint(Empty* point) { pending_point_ = point; }
  Empty* PendingPoint() const { return pending_point_; }
  void InstallOnPath();
  int ArrowPosition() const { return arrow_position_; }
  void SetArrowPosition(int position) { arrow_position_ = position; }
  Applicability OpenDialog(bool execute);  // Edit Responsibility
  Applicability DeleteResponsibility(bool execute);
  void SaveDXL(FILE* file);

  static const char* DirectionName(int direction);  // "UP" ... "RIGHT", "" otherwise
  static int DirectionFromName(const char* name);   // 3 for anything else

 private:
  Responsibility* responsibility_ = nullptr;  // one count held
  Empty* pending_point_ = nullptr;            // not owned
  int arrow_position_ = kArrowLeft;
};

// The empty point's "Add Responsibility": applicable unless the point leads to a connection;
// executed, it makes a new reference pending on the point and opens the responsibility dialog.
Applicability AddResponsibilityAt(Empty* point, bool execute);

#endif  // TARVIK_PATHS_RESPONSIBILITY_REFERENCE_H
