#include "paths/goal_tag.h"

#include <cstring>
#include <string>

#include "collections/text_encoding.h"
#include "design/goal_list.h"
#include "display/goal_figure.h"
#include "output/xml_output.h"
#include "paths/empty.h"
#include "paths/node.h"
#include "seam/toolkit.h"

namespace {

constexpr const char* kNamePrompt = "Enter the name for the goal tag";

bool IsGoalTag(const Hyperedge* element) {
  return element != nullptr && element->EdgeType() == kEdgeGoalTag;
}

}  // namespace

GoalTag::GoalTag() { figure_ = new GoalFigure(this, true); }

GoalTag::GoalTag(int load_number, const char* name, float x, float y, const char* description) {
  load_number_ = load_number;
  figure_ = new GoalFigure(this, false);
  figure_->SetPosition(x, y, true, true, true, true);
  SetName(name);
  SetDescription(description);
}

// A goal keeps its tags by pointer: it cannot outlive either of them.
GoalTag::~GoalTag() { GoalList::Instance()->RemoveGoal(this); }

void GoalTag::SetName(const char* name) {
  if (name == nullptr) return;
  CopyBounded<kMaxNameLength>(name_, name);
}

bool GoalTag::HasGoal() { return GoalList::Instance()->FindGoal(this) != nullptr; }

void GoalTag::SaveGoalXML(FILE* file) {
  // Once only: the goal is reached from both of its tags.
  if (Goal* goal = GoalList::Instance()->FindGoal(this)) goal->SaveXML(file, true);
}

// ---- Transformations

Applicability GoalTag::Perform(Transformation transformation, bool execute) {
  switch (transformation) {
    case Transformation::kRenameGoalTag:
      return Rename(execute);
    case Transformation::kDeleteGoalTag:
      return DeleteGoalTag(execute);
    default:
      return Applicability::kNo;
  }
}

Applicability GoalTag::Rename(bool execute) {
  if (!execute) return Applicability::kYes;
  std::string answer;
  if (InputText(kNamePrompt, name_, answer, kMaxNameLength)) SetName(answer.c_str());
  return Applicability::kYes;
}

Applicability GoalTag::DeleteGoalTag(bool execute) {
  if (!execute) return Applicability::kYes;
  ReplaceWithEmpty();  // deletes this tag
  return Applicability::kYes;
}

Applicability GoalTag::PerformDouble(Transformation transformation, Hyperedge* other,
                                     bool execute) {
  switch (transformation) {
    case Transformation::kCreateGoal:
      return CreateGoal(other, execute);
    case Transformation::kEditGoal:
      return EditGoal(other, execute);
    default:
      return Applicability::kNotOffered;
  }
}

Applicability GoalTag::CreateGoal(Hyperedge* other, bool execute) {
  GoalList* goals = GoalList::Instance();
  const bool applies =
      IsGoalTag(other) && goals->FindGoal(this) == nullptr && goals->FindGoal(other) == nullptr;
  if (!execute) return YesIf(applies);
  if (applies) goals->CreateGoal(this, static_cast<GoalTag*>(other));
  return Applicability::kNo;
}

// Only this tag's goal counts, whatever the other tag is. It is looked up again when the
// transformation runs, so a goal deleted since the pop-up was built is never touched.
Applicability GoalTag::EditGoal(Hyperedge* other, bool execute) {
  GoalList* goals = GoalList::Instance();
  Goal* goal = IsGoalTag(other) ? goals->FindGoal(this) : nullptr;
  if (!execute) return YesIf(goal != nullptr);
  if (goal != nullptr) goals->EditGoal(goal);
  return Applicability::kNo;
}

int GoalTag::Delete() { return RemoveFromPath(); }

// ---- Writers

// The goal itself is written by the goal list.
void GoalTag::SaveXMLDetails(FILE* file) { PrintXMLText(file, "<goal-tag></goal-tag>\n"); }

void GoalTag::GeneratePostScriptDescription(FILE* file) {
  // The goal writes its block once per report, from whichever of its tags comes first.
  if (Goal* goal = GoalList::Instance()->FindGoal(this)) goal->GeneratePostScript(file);
}

// ---- On an empty point

Applicability AddGoalTagAt(Empty* empty, bool execute) {
  if (empty == nullptr || empty->HasTargetNodeOfType(kNodeConnection)) return Applicability::kNo;
  if (!execute) return Applicability::kYes;
  empty->ReplaceWith(new GoalTag(), false, false);
  return Applicability::kYes;
}
