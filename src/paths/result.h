// The end point of a path. In a plug-in map it can be bound to a stub output of a parent map.
#ifndef TARVIK_PATHS_RESULT_H
#define TARVIK_PATHS_RESULT_H

#include "collections/text_encoding.h"
#include "paths/condition_manager.h"
#include "paths/hyperedge.h"

class Result : public Hyperedge {
 public:
  static constexpr int kMaxNameLength = 19;
  // And-join bars, or-joins and stubs are built with their own elements; until each one is, the
  // join into it is not offered.
  static constexpr bool kAndJoinOffered = true;
  static constexpr bool kOrJoinOffered = true;
  static constexpr bool kJoinWithStubOffered = true;

  // Editing: with `attach` the new figure's Path gets this end point as its end element.
  explicit Result(bool attach = true);
  // Loader: `alignment` "flush" gives a flush label, anything else (or null) a centred one.
  Result(int load_number, const char* name, float x, float y, const char* description,
         const char* alignment);
  ~Result() override;

  Applicability Perform(Transformation transformation, bool execute) override;
  Applicability PerformDouble(Transformation transformation, Hyperedge* other,
                              bool execute) override;
  int EdgeType() const override { return kEdgeResult; }
  void DisplayConditions() override;
  void SaveXMLDetails(FILE* file) override;
  Hyperedge* GenerateMSC(int pass) override;
  Hyperedge* ScanMSC(int mode) override;
  const char* HyperedgeName() override { return name_; }
  int SearchForStart(int direction) override;
  bool HasName() override { return true; }
  bool HasConditions() override { return !conditions_.IsEmpty(); }
  bool IsLabelCentered() override { return label_centred_ == 1; }
  void GeneratePostScriptDescription(FILE* file) override;
  int Edit() override;
  Hyperedge* ScanScenarioXML() override;
  Hyperedge* ScanHighlight() override;

  void SetName(const char* name);  // at most 19 characters; null changes nothing
  ConditionManager* Conditions() { return &conditions_; }
  void AddPostcondition(char* text) { conditions_.AddCondition(kPostcondition, text); }
  void AddResultingEvent(char* text) { conditions_.AddCondition(kResultingEvent, text); }

  bool IsBound() const { return bound_ != 0; }
  void SetBound() { bound_ = 1; }
  void ClearBound() { bound_ = 0; }
  bool IsHighlighted() const { return highlighted_ != 0; }
  void SetHighlighted() { SetMarkFlag(highlighted_, true); }
  void ClearHighlighted() { SetMarkFlag(highlighted_, false); }

  // Transformations (execute 0 tests).
  Applicability FollowPathInParentMap(bool execute);
  Applicability ListBoundParentMaps(bool execute);
  Applicability EditEndName(bool execute);
  Applicability CenterLabel(bool execute);
  Applicability FlushLabel(bool execute);
  bool CanJoin(Hyperedge* other);
  Applicability AndJoin(Hyperedge* other, bool execute);
  Applicability OrJoin(Hyperedge* other, bool execute);
  Applicability JoinWithStub(Hyperedge* other, bool execute);

  // The waiting place this end point triggers through a Connect, or null.
  Hyperedge* TriggeredWaitingPlace();
  // Gives a scenario-graph action the component of `element`: the reference its figure is bound
  // to, else the one holding the nearest enclosing stub up through the parent maps.
  static void GiveActionComponent(Hyperedge* element, Path_data* action);
  // Only the reference the figure is bound to; false when it is bound to none.
  static bool GiveBoundComponent(Hyperedge* element, Path_data* action);
  // The MSC scan's step where a path ends: on with the next pending fork branch, or, with none,
  // the path combination is complete and counted or written as the mode says; null then.
  static Hyperedge* PathEnds(int mode);

 private:
  // Makes the element before this end point a further input of an existing and-join bar or
  // or-join, then deletes this end point; 1 when done.
  int JoinExistingBar(Hyperedge* join, bool or_join);

  ConditionManager conditions_;
  char name_[Utf8Room(kMaxNameLength)] = {};
  unsigned char bound_ = 0;
  unsigned char label_centred_ = 1;
  unsigned char highlighted_ = 0;
};

#endif  // TARVIK_PATHS_RESULT_H
