// Response-time requirements between two timestamp points, in order of creation. Created on first
// use, never freed.
//
// A requirement keeps its two points as path elements: the lists need nothing of a timestamp point
// but its name (HyperedgeName), its element number and its figure.
#ifndef TARVIK_DESIGN_RESPONSE_TIME_MANAGER_H
#define TARVIK_DESIGN_RESPONSE_TIME_MANAGER_H

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "collections/cltn.h"
#include "collections/text_encoding.h"
#include "seam/response_time_view.h"

class Hyperedge;
class Timestamp;

class ResponseTimeRequirement {
 public:
  static constexpr int kMaxNameLength = 19;

  // The name is cut to kMaxNameLength characters.
  ResponseTimeRequirement(Hyperedge* first, Hyperedge* second, const char* name, int response_time,
                          int percentage);

  // The first timestamp for 1, the second otherwise.
  Hyperedge* GetTimestamp(int which) const { return which == 1 ? first_ : second_; }
  bool Uses(const Hyperedge* timestamp) const {
    return first_ == timestamp || second_ == timestamp;
  }
  const char* Name() const { return name_; }
  void SetName(const char* name);  // null gives an empty name
  int ResponseTime() const { return response_time_; }
  void SetResponseTime(int response_time) { response_time_ = response_time; }
  int Percentage() const { return percentage_; }
  void SetPercentage(int percentage) { percentage_ = percentage; }
  // Both timestamp figures drawn highlighted, or normal again.
  void Highlight();
  void Unhighlight();

 private:
  Hyperedge* first_;
  Hyperedge* second_;
  int response_time_;
  int percentage_;
  char name_[Utf8Room(kMaxNameLength)] = {};
};

// The lines of one list of the per-timestamp dialog and, line for line, the requirement each shows.
struct RequirementBrowser {
  std::vector<std::string> lines;
  std::vector<ResponseTimeRequirement*> requirements;
};

class ResponseTimeManager {
 public:
  static ResponseTimeManager* Instance();

  Cltn<ResponseTimeRequirement*>* Requirements() { return &requirements_; }

  // Dialog openers.
  void CreateRequirement(Hyperedge* first, Hyperedge* second);
  void EditRequirement(ResponseTimeRequirement* requirement);
  void EditTimestampRequirements(Timestamp* timestamp);
  // The list dialog, or a message when the design has no requirement.
  void ViewRequirements();

  // The first requirement between a and b, in either order; null when there is none.
  ResponseTimeRequirement* FindRequirement(const Hyperedge* a, const Hyperedge* b);
  int RequirementAbsent(const Hyperedge* a, const Hyperedge* b);
  int TimestampReferenced(const Hyperedge* timestamp);
  // Every requirement that starts or ends at the timestamp, in list order.
  std::vector<ResponseTimeRequirement*> RequirementsOf(const Hyperedge* timestamp);

  void AddRequirement(Hyperedge* first, Hyperedge* second, const char* name, int response_time,
                      int percentage);
  // The saved design changes with it, so the design-changed hook runs.
  void DeleteRequirement(ResponseTimeRequirement* requirement);
  // A timestamp point goes: every requirement using it goes too. Its own removal runs the hook.
  void RemoveTimestampRequirements(const Hyperedge* timestamp);
  // Clearing the design: no hook.
  void DeleteAll();

  // The requirement dialogs' selected requirement and the one whose points are highlighted. The
  // manager keeps them so that a deleted requirement is never left behind in a dialog.
  ResponseTimeRequirement* SelectedRequirement() const { return selected_; }
  void SetSelectedRequirement(ResponseTimeRequirement* requirement) { selected_ = requirement; }
  ResponseTimeRequirement* HighlightedRequirement() const { return highlighted_; }
  void SetHighlightedRequirement(ResponseTimeRequirement* requirement) {
    highlighted_ = requirement;
  }

  // The list dialog's lines, one per requirement in list order (`lines` is emptied first): the
  // name, the two timestamps' names, the response time and the percentage, in the columns of
  // ListHeading. The columns are counted in characters, for a list in a fixed font: each name's
  // is as wide as the longest name and a blank.
  void FillBrowser(std::vector<std::string>& lines);
  static std::string ListHeading();
  // The per-timestamp dialog: requirements ending at the timestamp, and those starting there,
  // each line the name, the other timestamp's name, the response time and the percentage in the
  // columns of TimestampListHeading (whose second column is "Start" for the requirements ending
  // at the timestamp, "End" for those starting there).
  void FillTimestampBrowsers(const Hyperedge* timestamp, RequirementBrowser& ending,
                             RequirementBrowser& starting);
  static std::string TimestampListHeading(bool ending);

  void SaveXML(FILE* file);
  // The report section; print_heading writes the section heading of the report.
  void GeneratePostScript(FILE* file,
                          const std::function<void(FILE*, const char*)>& print_heading = {});

 private:
  ResponseTimeManager() = default;

  // Takes the requirement out of the list and the dialogs' state and deletes it.
  void Discard(ResponseTimeRequirement* requirement);

  Cltn<ResponseTimeRequirement*> requirements_;
  ResponseTimeRequirement* selected_ = nullptr;
  ResponseTimeRequirement* highlighted_ = nullptr;
};

#endif
