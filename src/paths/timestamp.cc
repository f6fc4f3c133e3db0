/*
 * Keeps a timestamp point's name, reference and saved form, and carries out what its pop-ups
 * offer. Each transformation method serves twice: with execute false it tells whether it applies,
 * with true it does the work. Work on response-time requirements goes to the one
 * ResponseTimeManager, which finds a requirement by its two timestamps. Those methods answer kNo
 * even after running, while adding, editing and deleting the point answer kYes.
 */
#include "paths/timestamp.h"

#include <string>

#include "collections/text_encoding.h"
#include "design/editor_globals.h"
#include "design/response_time_manager.h"
#include "display/timestamp_figure.h"
#include "output/xml_output.h"
#include "paths/empty.h"
#include "paths/node.h"
#include "seam/dialogs.h"

namespace {

// Takes null too, so the requirement methods can pass the other selected element unchecked.
bool IsTimestamp(const Hyperedge* element) {
  return element != nullptr && element->EdgeType() == kEdgeTimestamp;
}

// The design file's angle of each side of the symbol: up, down, left, right.
int OrientationOf(int direction) {
  // Up is the default, so a value outside 1 to 3 also gives 90.
  switch (direction) {
    case 1:
      return 270;
    case 2:
      return 180;
    case 3:
      return 0;
    default:
      return 90;
  }
}

}  // namespace

// The members already hold their defaults, an empty name and reference 0, when the figure receives
// `this`.
Timestamp::Timestamp() { figure_ = new TimestampFigure(this, true); }

Timestamp::Timestamp(int load_number, const char* name, float x, float y, const char* description,
                     int orientation, int reference)
    : reference_(reference) {
  load_number_ = load_number;
  auto* figure = new TimestampFigure(this, false);
  figure_ = figure;
  figure->SetPosition(x, y, true, true, true, true);
  SetName(name);
  SetDescription(description);
  // The timestamp keeps no angle itself: the figure holds it, and SaveXMLDetails asks the figure
  // for it again.
  figure->SetDirectionFromAngle(orientation);
}

Timestamp::~Timestamp() {
  // Requirements and the canvas hold timestamps by pointer; none may outlive this one.
  ResponseTimeManager::Instance()->RemoveTimestampRequirements(this);
  // Compared before clearing, so that deleting one timestamp leaves these globals alone while they
  // hold another.
  if (gLastTimestamp == this) gLastTimestamp = nullptr;
  if (gPreviousTimestamp == this) gPreviousTimestamp = nullptr;
}

void Timestamp::SetName(const char* name) {
  if (name == nullptr) return;
  CopyBounded<kMaxNameLength>(name_, name);
}

// ---- Transformations

Applicability Timestamp::Perform(Transformation transformation, bool execute) {
  // An unknown transformation answers kNo here, which can still show it greyed; PerformDouble
  // answers kNotOffered, which leaves it out.
  switch (transformation) {
    case Transformation::kEditTimestampPoint:
      return EditTimestampPoint(execute);
    case Transformation::kViewResponseTimes:
      return ViewResponseTimes(execute);
    case Transformation::kDeleteTimestampPoint:
      return DeleteTimestampPoint(execute);
    default:
      return Applicability::kNo;
  }
}

Applicability Timestamp::EditTimestampPoint(bool execute) {
  if (!execute) return Applicability::kYes;
  // The cast holds because both constructors give figure_ a TimestampFigure.
  CreateTimestampPoint(static_cast<TimestampFigure*>(figure_));
  return Applicability::kYes;
}

Applicability Timestamp::ViewResponseTimes(bool execute) {
  ResponseTimeManager* manager = ResponseTimeManager::Instance();
  if (!execute) return YesIf(manager->TimestampReferenced(this) != 0);
  manager->EditTimestampRequirements(this);
  return Applicability::kNo;
}

Applicability Timestamp::DeleteTimestampPoint(bool execute) {
  if (!execute) return Applicability::kYes;
  ReplaceWithEmpty();  // deletes this timestamp
  // The object is gone by now, so nothing after the replacement may touch a member.
  return Applicability::kYes;
}

Applicability Timestamp::PerformDouble(Transformation transformation, Hyperedge* other,
                                       bool execute) {
  switch (transformation) {
    case Transformation::kCreateResponseTimeRequirement:
      return CreateRequirement(other, execute);
    case Transformation::kEditResponseTimeRequirement:
      return EditRequirement(other, execute);
    case Transformation::kDeleteResponseTimeRequirement:
      return DeleteRequirement(other, execute);
    default:
      return Applicability::kNotOffered;
  }
}

Applicability Timestamp::CreateRequirement(Hyperedge* other, bool execute) {
  ResponseTimeManager* manager = ResponseTimeManager::Instance();
  // The type test comes first, so the manager is not asked about null or another kind of element.
  // Both modes compute this, so a run finds out afresh whether the pair already has a requirement
  // and then creates no second one.
  const bool applies = IsTimestamp(other) && manager->RequirementAbsent(this, other) != 0;
  if (!execute) return YesIf(applies);
  if (applies) manager->CreateRequirement(this, other);
  return Applicability::kNo;
}

// The requirement is looked up again when the transformation runs, so a requirement deleted since
// the pop-up was built is never touched.
Applicability Timestamp::EditRequirement(Hyperedge* other, bool execute) {
  ResponseTimeManager* manager = ResponseTimeManager::Instance();
  ResponseTimeRequirement* requirement =
      IsTimestamp(other) ? manager->FindRequirement(this, other) : nullptr;
  // Null stands for two cases: `other` is no timestamp, or the pair has no requirement.
  if (!execute) return YesIf(requirement != nullptr);
  if (requirement != nullptr) manager->EditRequirement(requirement);
  return Applicability::kNo;
}

Applicability Timestamp::DeleteRequirement(Hyperedge* other, bool execute) {
  ResponseTimeManager* manager = ResponseTimeManager::Instance();
  ResponseTimeRequirement* requirement =
      IsTimestamp(other) ? manager->FindRequirement(this, other) : nullptr;
  if (!execute) return YesIf(requirement != nullptr);
  if (requirement != nullptr) manager->DeleteRequirement(requirement);
  return Applicability::kNo;
}

int Timestamp::Delete() { return RemoveFromPath(); }

// ---- Writer

void Timestamp::SaveXMLDetails(FILE* file) {
  // Without a figure, direction 0 is used and 90 is written. With direction 3 and reference 1 the
  // line reads orientation="0" reference="next".
  const int direction =
      figure_ != nullptr ? static_cast<TimestampFigure*>(figure_)->Direction() : 0;
  WriteIndentedXML(file, "<timestamp-point orientation=\"", OrientationOf(direction),
                   "\" reference=\"", reference_ == 0 ? "previous" : "next", "\" />\n");
}

// ---- On an empty point

Applicability AddTimestampPointAt(Empty* empty, bool execute) {
  if (empty == nullptr || empty->HasTargetNodeOfType(kNodeConnection)) return Applicability::kNo;
  if (!execute) return Applicability::kYes;
  // Made only when executing, because this constructor opens the dialog, which a mere question
  // must not do.
  empty->ReplaceWith(new Timestamp(), false, false);
  return Applicability::kYes;
}
