// The response-time requirements: the list, its lookups, the dialog lines, the design-file block
// and the report section.
#include "design/response_time_manager.h"

#include <algorithm>
#include <cstring>

#include "collections/text_encoding.h"
#include "display/hyperedge_figure.h"
#include "display/timestamp_figure.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/hyperedge.h"
#include "paths/timestamp.h"
#include "seam/dialogs.h"
#include "seam/main_window.h"
#include "seam/toolkit.h"

namespace {

// Gives "" for a null hyperedge as well as for a null name, so a std::string is not built from a
// null pointer.
std::string NameOf(Hyperedge* timestamp) {
  const char* name = timestamp != nullptr ? timestamp->HyperedgeName() : nullptr;
  return name != nullptr ? name : "";
}

int NumberOf(const Hyperedge* timestamp) { return timestamp != nullptr ? timestamp->Number() : 0; }

// The lists' columns, in characters: a name and a blank, and the response time under its
// heading ("Response Time" in the list of every requirement, "Time" in the per-timestamp lists)
// with room for any number.
constexpr std::size_t kNameColumn =
    std::max<std::size_t>(ResponseTimeRequirement::kMaxNameLength, Timestamp::kMaxNameLength) + 1;
constexpr std::size_t kResponseTimeColumn = 15;
// A 32-bit int takes at most 11 characters, as in -2147483648, so 12 still leaves a blank before
// the percentage.
constexpr std::size_t kTimeColumn = 12;

// A line of the per-timestamp lists.
std::string TimestampLine(const ResponseTimeRequirement* requirement, Hyperedge* other_end) {
  return PaddedToColumn(requirement->Name(), kNameColumn) +
         PaddedToColumn(NameOf(other_end), kNameColumn) +
         PaddedToColumn(std::to_string(requirement->ResponseTime()), kTimeColumn) +
         std::to_string(requirement->Percentage());
}

void SetFigureHighlight(Hyperedge* timestamp, bool on) {
  // Only a timestamp point's figure is a TimestampFigure.
  if (timestamp == nullptr || timestamp->EdgeType() != kEdgeTimestamp) return;
  auto* figure = static_cast<TimestampFigure*>(timestamp->GetFigure());
  if (figure == nullptr) return;
  if (on) {
    figure->Highlight();
  } else {
    figure->Unhighlight();
  }
}

}  // namespace

// ---- ResponseTimeRequirement

ResponseTimeRequirement::ResponseTimeRequirement(Hyperedge* first, Hyperedge* second,
                                                 const char* name, int response_time,
                                                 int percentage)
    : first_(first), second_(second), response_time_(response_time), percentage_(percentage) {
  // Goes through SetName so that the constructor, too, keeps the name within kMaxNameLength.
  SetName(name);
}

void ResponseTimeRequirement::SetName(const char* name) {
  CopyBounded<kMaxNameLength>(name_, name);
}

// Either end may be null or lack a figure; SetFigureHighlight then skips it, and the other end
// still changes.
void ResponseTimeRequirement::Highlight() {
  SetFigureHighlight(first_, true);
  SetFigureHighlight(second_, true);
}

void ResponseTimeRequirement::Unhighlight() {
  SetFigureHighlight(first_, false);
  SetFigureHighlight(second_, false);
}

// ---- ResponseTimeManager

ResponseTimeManager* ResponseTimeManager::Instance() {
  // Created at the first call and never deleted, so it stays usable until the process ends.
  static ResponseTimeManager* instance = new ResponseTimeManager();
  return instance;
}

// Adds nothing to the list itself: it passes the two figures on to CreateResponseTimeRequirement.
// AddRequirement is the method that appends.
void ResponseTimeManager::CreateRequirement(Hyperedge* first, Hyperedge* second) {
  if (first == nullptr || second == nullptr) return;
  CreateResponseTimeRequirement(first->GetFigure(), second->GetFigure());
}

void ResponseTimeManager::EditRequirement(ResponseTimeRequirement* requirement) {
  if (requirement == nullptr) return;
  EditResponseTimeRequirement(requirement);
}

void ResponseTimeManager::EditTimestampRequirements(Timestamp* timestamp) {
  ViewTimestampRequirements(timestamp);
}

void ResponseTimeManager::ViewRequirements() {
  if (requirements_.IsEmpty()) {
    ShowMessage(" No Response Times Exist ",
                "\nThis design does not contain any response time requirements. ", "");
    return;
  }
  GetResponseTimeView()->ViewResponseTimeRequirements();
}

// The pair has no direction here: a requirement from A to B is also found when asked for B and A.
// If several join the same two timestamps, the first in the list is returned.
ResponseTimeRequirement* ResponseTimeManager::FindRequirement(const Hyperedge* a,
                                                              const Hyperedge* b) {
  for (int i = 0; i < requirements_.Size(); ++i) {
    ResponseTimeRequirement* requirement = requirements_.GetAtDirect(i);
    const Hyperedge* first = requirement->GetTimestamp(1);
    const Hyperedge* second = requirement->GetTimestamp(2);
    if ((first == a && second == b) || (first == b && second == a)) return requirement;
  }
  return nullptr;
}

int ResponseTimeManager::RequirementAbsent(const Hyperedge* a, const Hyperedge* b) {
  return FindRequirement(a, b) == nullptr ? 1 : 0;
}

int ResponseTimeManager::TimestampReferenced(const Hyperedge* timestamp) {
  for (int i = 0; i < requirements_.Size(); ++i) {
    if (requirements_.GetAtDirect(i)->Uses(timestamp)) return 1;
  }
  return 0;
}

// The vector is a copy of the pointers, in list order, so it stays whole while requirements are
// taken out of the list. The objects still belong to the manager.
std::vector<ResponseTimeRequirement*> ResponseTimeManager::RequirementsOf(
    const Hyperedge* timestamp) {
  std::vector<ResponseTimeRequirement*> found;
  for (int i = 0; i < requirements_.Size(); ++i) {
    ResponseTimeRequirement* requirement = requirements_.GetAtDirect(i);
    if (requirement->Uses(timestamp)) found.push_back(requirement);
  }
  return found;
}

void ResponseTimeManager::AddRequirement(Hyperedge* first, Hyperedge* second, const char* name,
                                         int response_time, int percentage) {
  // Read before the Add, because the menu is switched on only when the list stops being empty. The
  // list takes over the new object, which Discard or DeleteAll deletes later. A second requirement
  // for the same pair is not refused here; RequirementAbsent answers that question beforehand.
  const bool was_empty = requirements_.IsEmpty();
  requirements_.Add(new ResponseTimeRequirement(first, second, name, response_time, percentage));
  if (was_empty) GetResponseTimeView()->SetResponseTimeMenuActive(true);
}

// Clears selected_ and highlighted_ when they point to this requirement, as they would dangle
// after the delete. The menu state and the modified mark are left to the callers, and the
// requirement must be one from the list.
void ResponseTimeManager::Discard(ResponseTimeRequirement* requirement) {
  if (selected_ == requirement) selected_ = nullptr;
  if (highlighted_ == requirement) highlighted_ = nullptr;
  requirements_.Remove(requirement);
  delete requirement;
}

void ResponseTimeManager::DeleteRequirement(ResponseTimeRequirement* requirement) {
  // Only a requirement of ours: a stale pointer from a dialog must not be deleted twice.
  if (requirement == nullptr || requirements_.IndexOf(requirement) < 0) return;
  Discard(requirement);
  if (requirements_.IsEmpty()) GetResponseTimeView()->SetResponseTimeMenuActive(false);
  MarkDesignModified();
}

void ResponseTimeManager::RemoveTimestampRequirements(const Hyperedge* timestamp) {
  // Collected first, because Discard changes the list that an index loop would be walking. The
  // menu is updated once, after the last removal, and the design is not marked as modified here.
  const std::vector<ResponseTimeRequirement*> using_it = RequirementsOf(timestamp);
  if (using_it.empty()) return;
  for (ResponseTimeRequirement* requirement : using_it) Discard(requirement);
  if (requirements_.IsEmpty()) GetResponseTimeView()->SetResponseTimeMenuActive(false);
}

void ResponseTimeManager::DeleteAll() {
  // Both pointers are cleared before the objects they may refer to are deleted.
  selected_ = nullptr;
  highlighted_ = nullptr;
  // With nothing to delete, the menu state is left untouched.
  if (requirements_.IsEmpty()) return;
  while (!requirements_.IsEmpty()) delete requirements_.DetachLast();
  GetResponseTimeView()->SetResponseTimeMenuActive(false);
}

// Line i belongs to requirement i of the list, so a chosen line can be matched by its index. The
// widths and their order must agree with ListHeading.
void ResponseTimeManager::FillBrowser(std::vector<std::string>& lines) {
  lines.clear();
  for (int i = 0; i < requirements_.Size(); ++i) {
    const ResponseTimeRequirement* requirement = requirements_.GetAtDirect(i);
    lines.push_back(
        PaddedToColumn(requirement->Name(), kNameColumn) +
        PaddedToColumn(NameOf(requirement->GetTimestamp(1)), kNameColumn) +
        PaddedToColumn(NameOf(requirement->GetTimestamp(2)), kNameColumn) +
        PaddedToColumn(std::to_string(requirement->ResponseTime()), kResponseTimeColumn) +
        std::to_string(requirement->Percentage()));
  }
}

std::string ResponseTimeManager::ListHeading() {
  return PaddedToColumn("Name", kNameColumn) + PaddedToColumn("Start", kNameColumn) +
         PaddedToColumn("End", kNameColumn) + PaddedToColumn("Response Time", kResponseTimeColumn) +
         "Percentage";
}

// The column between name and time shows the other end: the start for requirements that end at the
// timestamp, the end for those that start there.
std::string ResponseTimeManager::TimestampListHeading(bool ending) {
  return PaddedToColumn("Name", kNameColumn) +
         PaddedToColumn(ending ? "Start" : "End", kNameColumn) +
         PaddedToColumn("Time", kTimeColumn) + "Percentage";
}

// Lines and requirements of each browser are filled in step, so that one index serves both. A
// requirement whose two ends are the same timestamp appears in both browsers, since the two tests
// are independent.
void ResponseTimeManager::FillTimestampBrowsers(const Hyperedge* timestamp,
                                                RequirementBrowser& ending,
                                                RequirementBrowser& starting) {
  ending = RequirementBrowser();
  starting = RequirementBrowser();
  for (int i = 0; i < requirements_.Size(); ++i) {
    ResponseTimeRequirement* requirement = requirements_.GetAtDirect(i);
    if (requirement->GetTimestamp(2) == timestamp) {
      ending.lines.push_back(TimestampLine(requirement, requirement->GetTimestamp(1)));
      ending.requirements.push_back(requirement);
    }
    if (requirement->GetTimestamp(1) == timestamp) {
      starting.lines.push_back(TimestampLine(requirement, requirement->GetTimestamp(2)));
      starting.requirements.push_back(requirement);
    }
  }
}

void ResponseTimeManager::SaveXML(FILE* file) {
  if (requirements_.IsEmpty()) return;
  PrintNewXMLBlock(file, "response-time-requirements");
  for (int i = 0; i < requirements_.Size(); ++i) {
    const ResponseTimeRequirement* requirement = requirements_.GetAtDirect(i);
    PrintXMLText(file, "");
    // Each end is written as h and its hyperedge number, so number 12 becomes "h12"; a null end
    // becomes "h0" through NumberOf. The name goes through EscapeXML because it stands inside a
    // quoted attribute.
    std::fprintf(file,
                 "<response-time-req timestamp1=\"h%d\" timestamp2=\"h%d\" resptime-name=\"%s\" "
                 "response-time=\"%d\" percentage=\"%d\" />\n",
                 NumberOf(requirement->GetTimestamp(1)), NumberOf(requirement->GetTimestamp(2)),
                 EscapeXML(requirement->Name()).c_str(), requirement->ResponseTime(),
                 requirement->Percentage());
  }
  PrintEndXMLBlock(file, "response-time-requirements");
  LinebreakXML(file);
}

void ResponseTimeManager::GeneratePostScript(
    FILE* file, const std::function<void(FILE*, const char*)>& print_heading) {
  if (requirements_.IsEmpty()) return;
  // Calling an empty std::function throws, so this test is what makes the heading optional.
  if (print_heading) print_heading(file, "Response Time Requirements");
  // A pdfmark with /OUT adds a bookmark to the PDF's outline: one for the section, none for the
  // single requirements.
  std::fputs("[/Title(Response Time Requirements) /OUT pdfmark\n", file);
  const int s = gReportTextSize;
  for (int i = 0; i < requirements_.Size(); ++i) {
    const ResponseTimeRequirement* requirement = requirements_.GetAtDirect(i);
    std::fprintf(file, "%d rom (Response Time Requirement - ) S\n", s);
    // Names are escaped because they stand in a parenthesized PostScript string, where an unpaired
    // parenthesis or a backslash would change how it is read. The temporary std::string lives
    // until the fprintf call ends, so its c_str stays valid.
    std::fprintf(file, "%d bol (%s ) P\n", s,
                 EscapePostScript(requirement->Name(), kPostScriptString).c_str());
    std::fprintf(file, "1 IN ID %d rom (Timestamp Points ) P OD\n", s);
    std::fprintf(file, "2 IN ID %d bol (%s ) P\n", s,
                 EscapePostScript(NameOf(requirement->GetTimestamp(1)), kPostScriptString).c_str());
    std::fprintf(file, "(%s ) P OD\n",
                 EscapePostScript(NameOf(requirement->GetTimestamp(2)), kPostScriptString).c_str());
    std::fprintf(file, "1 IN ID %d rom (Time Requirement - ) S\n", s);
    std::fprintf(file, "%d bol (%d ) P\n", s, requirement->ResponseTime());
    std::fprintf(file, "%d rom (Percentage - ) S\n", s);
    std::fprintf(file, "%d bol (%d ) P OD\n", s, requirement->Percentage());
  }
}
