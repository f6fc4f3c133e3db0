// The timestamp point and response-time requirement dialogs: "Create Timestamp Point" (a
// timestamp's name, placement and reference), "Response Time Requirement" (one requirement, new
// or existing), and the two "Response Time Requirements" lists (every requirement of the design,
// or those ending and starting at one timestamp point), which edit, delete and highlight them.
#ifndef TARVIK_CONTROLLERS_RESPONSE_TIME_DIALOGS_H
#define TARVIK_CONTROLLERS_RESPONSE_TIME_DIALOGS_H

#include <string>
#include <vector>

#include "controllers/dialog_controller.h"

class Hyperedge;
class ResponseTimeRequirement;
class Timestamp;
class TimestampFigure;

class TimestampPointDialog : public DialogController {
 public:
  void Open(TimestampFigure* figure);

  const std::string& Name() const { return name_; }
  // The direction button that is on (0 up, 1 down, 2 right arrow, 3 left arrow), -1 for none.
  int Direction() const { return direction_; }
  // "Next Element Starts" on; else "Previous Element Completes".
  bool NextElementStarts() const { return next_starts_; }

  // OK, also the window's close request: the name, the direction button on (-1 none) and whether
  // "Previous Element Completes" is on.
  void Ok(const std::string& name, int direction, bool previous_completes);

 private:
  TimestampFigure* figure_ = nullptr;
  Timestamp* timestamp_ = nullptr;
  std::string name_;
  int direction_ = -1;
  bool next_starts_ = false;
};

// The fields of a requirement as typed: response time, percentage, name.
struct RequirementFields {
  std::string response_time;
  std::string percentage;
  std::string name;
};

class RequirementDialog : public DialogController {
 public:
  void OpenToCreate(Hyperedge* first, Hyperedge* second);
  void OpenToEdit(ResponseTimeRequirement* requirement);

  const std::string& Prompt() const { return prompt_; }
  const RequirementFields& Fields() const { return fields_; }
  bool Creating() const { return creating_; }

  // OK: numbers that do not read leave the dialog open with nothing stored.
  void Ok(const RequirementFields& typed);
  void Cancel() { Close(); }

 private:
  Hyperedge* first_ = nullptr;
  Hyperedge* second_ = nullptr;
  bool creating_ = false;
  std::string prompt_;
  RequirementFields fields_;
};

// Both list dialogs: one browser of every requirement, or two for one timestamp point (those
// ending there, those starting there).
class RequirementListDialog : public DialogController {
 public:
  void OpenForDesign();
  void OpenForTimestamp(Timestamp* timestamp);

  // "Timestamp %s Terminates and Starts the following Requirements." for a timestamp point.
  const std::string& Prompt() const { return prompt_; }
  int BrowserCount() const { return static_cast<int>(browsers_.size()); }
  const std::vector<std::string>& Lines(int browser) const;
  // The line chosen in that browser (0 none).
  int SelectedLine(int browser) const;
  const RequirementFields& Fields() const { return fields_; }
  // Accept, Cancel and Delete.
  bool ButtonsActive() const { return selected_line_ > 0; }

  // Line n (from 1) of a browser was chosen; the other browser's line is let go. False when that
  // changes nothing: no such line, or the line chosen already, whose typed changes then stay.
  bool SelectLine(int browser, int line);
  void Accept(const RequirementFields& typed);
  void Cancel();
  void Delete();
  void RemoveDialog();

 private:
  struct Browser {
    std::vector<std::string> lines;
    std::vector<ResponseTimeRequirement*> requirements;
  };

  void Refresh();
  ResponseTimeRequirement* Selected() const;
  void ShowSelected();

  Timestamp* timestamp_ = nullptr;  // null: every requirement of the design
  std::string prompt_;
  std::vector<Browser> browsers_;
  int selected_browser_ = 0;
  int selected_line_ = 0;
  RequirementFields fields_;
};

TimestampPointDialog& TheTimestampPointDialog();
RequirementDialog& TheRequirementDialog();
RequirementListDialog& TheRequirementListDialog();
RequirementListDialog& TheTimestampRequirementsDialog();

#endif
