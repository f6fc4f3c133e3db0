#include "paths/timestamp.h"

#include <cstring>
#include <string>

#include "design/editor_globals.h"
#include "design/response_time_manager.h"
#include "designfile/xml_output.h"
#include "display/timestamp_figure.h"
#include "paths/empty.h"
#include "paths/node.h"
#include "seam/dialogs.h"

namespace {

// Double transformations: 0 offers the entry, 1 shows it greyed.
constexpr int kDoubleApplicable = 0;
constexpr int kDoubleGreyed = 1;

bool IsTimestamp(const Hyperedge* element) {
  return element != nullptr && element->EdgeType() == kEdgeTimestamp;
}

// The design file's angle of each side of the symbol: up, down, left, right.
int OrientationOf(int direction) {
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
  figure->SetDirectionFromAngle(orientation);
}

Timestamp::~Timestamp() {
  // Requirements and the canvas hold timestamps by pointer; none may outlive this one.
  ResponseTimeManager::Instance()->RemoveTimestampRequirements(this);
  if (gLastTimestamp == this) gLastTimestamp = nullptr;
  if (gPreviousTimestamp == this) gPreviousTimestamp = nullptr;
}

void Timestamp::SetName(const char* name) {
  if (name == nullptr) return;
  std::memset(name_, 0, sizeof name_);
  std::memcpy(name_, name, strnlen(name, kMaxNameLength));
}

// ---- Transformations

int Timestamp::Perform(Transformation transformation, bool execute) {
  switch (transformation) {
    case Transformation::kEditTimestampPoint:
      return EditTimestampPoint(execute);
    case Transformation::kViewResponseTimes:
      return ViewResponseTimes(execute);
    case Transformation::kDeleteTimestampPoint:
      return DeleteTimestampPoint(execute);
    default:
      return 0;
  }
}

int Timestamp::EditTimestampPoint(bool execute) {
  if (!execute) return 1;
  CreateTimestampPoint(static_cast<TimestampFigure*>(figure_));
  return 1;
}

int Timestamp::ViewResponseTimes(bool execute) {
  ResponseTimeManager* manager = ResponseTimeManager::Instance();
  if (!execute) return manager->TimestampReferenced(this);
  manager->EditTimestampRequirements(this);
  return 0;
}

int Timestamp::DeleteTimestampPoint(bool execute) {
  if (!execute) return 1;
  ReplaceWithEmpty();  // deletes this timestamp
  return 1;
}

int Timestamp::PerformDouble(Transformation transformation, Hyperedge* other, bool execute) {
  switch (transformation) {
    case Transformation::kCreateResponseTimeRequirement:
      return CreateRequirement(other, execute);
    case Transformation::kEditResponseTimeRequirement:
      return EditRequirement(other, execute);
    case Transformation::kDeleteResponseTimeRequirement:
      return DeleteRequirement(other, execute);
    default:
      return 0;
  }
}

int Timestamp::CreateRequirement(Hyperedge* other, bool execute) {
  ResponseTimeManager* manager = ResponseTimeManager::Instance();
  const bool applies = IsTimestamp(other) && manager->RequirementAbsent(this, other) != 0;
  if (!execute) return applies ? kDoubleApplicable : kDoubleGreyed;
  if (applies) manager->CreateRequirement(this, other);
  return 0;
}

// The requirement is looked up again when the transformation runs, so a requirement deleted since
// the pop-up was built is never touched.
int Timestamp::EditRequirement(Hyperedge* other, bool execute) {
  ResponseTimeManager* manager = ResponseTimeManager::Instance();
  ResponseTimeRequirement* requirement =
      IsTimestamp(other) ? manager->FindRequirement(this, other) : nullptr;
  if (!execute) return requirement != nullptr ? kDoubleApplicable : kDoubleGreyed;
  if (requirement != nullptr) manager->EditRequirement(requirement);
  return 0;
}

int Timestamp::DeleteRequirement(Hyperedge* other, bool execute) {
  ResponseTimeManager* manager = ResponseTimeManager::Instance();
  ResponseTimeRequirement* requirement =
      IsTimestamp(other) ? manager->FindRequirement(this, other) : nullptr;
  if (!execute) return requirement != nullptr ? kDoubleApplicable : kDoubleGreyed;
  if (requirement != nullptr) manager->DeleteRequirement(requirement);
  return 0;
}

int Timestamp::Delete() { return RemoveFromPath(); }

// ---- Writer

void Timestamp::SaveXMLDetails(FILE* file) {
  const int direction =
      figure_ != nullptr ? static_cast<TimestampFigure*>(figure_)->Direction() : 0;
  PrintXML(file, "timestamp-point orientation=\"" + std::to_string(OrientationOf(direction)) +
                     "\" reference=\"" + (reference_ == 0 ? "previous" : "next") + "\" /");
}

// ---- On an empty point

int AddTimestampPointAt(Empty* empty, bool execute) {
  if (empty == nullptr || empty->HasTargetNodeOfType(kNodeConnection)) return 0;
  if (!execute) return 1;
  empty->ReplaceWith(new Timestamp(), false, false);
  return 1;
}
