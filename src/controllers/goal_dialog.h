// The goal dialog ("Create Goal", "Edit Goal"): a goal's name, description and its lists of
// preconditions and postconditions, between two goal tags.
#ifndef TARVIK_CONTROLLERS_GOAL_DIALOG_H
#define TARVIK_CONTROLLERS_GOAL_DIALOG_H

#include <string>
#include <vector>

#include "collections/cltn.h"
#include "controllers/dialog_controller.h"

class Goal;
class Hyperedge;

class GoalDialog : public DialogController {
 public:
  // The two condition lists.
  static constexpr int kPreconditions = 0;
  static constexpr int kPostconditions = 1;

  // One condition list as its browser shows it: per condition its name line in bold, a line per
  // line of its description, then an empty line.
  struct ListView {
    std::vector<std::string> lines;
    std::vector<int> selected_lines;  // 1-based: the lines of the selected condition
    bool can_edit = false;            // Edit and Delete
  };

  void OpenToCreate(Hyperedge* first_tag, Hyperedge* second_tag);
  void OpenToEdit(Goal* goal);

  std::string Title() const { return create_mode_ ? "Create Goal" : "Edit Goal"; }
  const std::string& Caption() const { return caption_; }
  // What the name and description fields show when the dialog opens.
  const std::string& Name() const { return name_; }
  const std::string& Description() const { return description_; }
  const ListView& List(int list) const { return lists_[list == kPostconditions ? 1 : 0]; }
  bool CreateMode() const { return create_mode_; }
  Goal* CurrentGoal() const { return goal_; }

  // The fields as typed; read before Add (which may make the goal) and Accept.
  void SetFields(const std::string& name, const std::string& description);

  // A click on line n (from 1; 0 for none) of a list selects the whole condition it belongs to.
  void SelectLine(int list, int line);
  // Add, Edit and Delete of one list; Add and Edit ask for the condition with a prompt.
  void Add(int list);
  void Edit(int list);
  void Delete(int list);
  void Accept();
  void Cancel();

 private:
  struct ListState {
    std::vector<int> first_line;  // per condition, its name line (1-based)
    std::vector<int> last_line;   // per condition, its last line before the empty one
    int selected = -1;            // condition index, -1 none
  };

  Cltn<char*>* Conditions(int list) const;
  void Fill(int list);
  void AskCondition(int list, const std::string& name, const std::string& description);
  Goal* MakeGoal();

  Hyperedge* first_tag_ = nullptr;
  Hyperedge* second_tag_ = nullptr;
  Goal* goal_ = nullptr;
  bool create_mode_ = false;
  std::string caption_;
  std::string name_;
  std::string description_;
  ListView lists_[2];
  ListState states_[2];
};

// The one goal dialog of the program.
GoalDialog& TheGoalDialog();

#endif
