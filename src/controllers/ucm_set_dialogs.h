// The UCM set dialogs: the set editor (name, description, primary map, members and their
// comments), the set chooser (a set for an output, or to edit, delete or navigate by) and the
// membership dialog (the current map into or out of sets). Changes to members take effect at once.
#ifndef TARVIK_CONTROLLERS_UCM_SET_DIALOGS_H
#define TARVIK_CONTROLLERS_UCM_SET_DIALOGS_H

#include <functional>
#include <string>
#include <vector>

#include "controllers/dialog_controller.h"

class Map;
class UcmSet;
class UcmSetElement;

class UcmSetEditor : public DialogController {
 public:
  // A new set is the editor's until accepted (then listed) or removed with the dialog.
  void Open(UcmSet* set, bool is_new);
  std::string Title() const { return is_new_ ? "Create New UCM Set" : "Edit UCM Set"; }
  UcmSet* Set() const { return set_; }

  // What the form shows.
  const std::string& Name() const { return name_; }
  const std::string& Description() const { return description_; }
  const std::string& Comment() const { return comment_; }
  std::string PrimaryMapName() const;
  bool ShowsPluginMaps() const { return shown_kind_plugin_; }
  const std::vector<std::string>& Included() const { return included_lines_; }
  const std::vector<std::string>& Excluded() const { return excluded_lines_; }
  bool CanAdd() const { return can_add_; }
  // "@->", "Set Primary Map" and "Map Comment".
  bool MemberSelected() const { return selected_ != nullptr; }

  // The three text fields as typed; read before every action.
  void SetTexts(const std::string& name, const std::string& description,
                const std::string& comment);
  // Line n (from 1) of "Don't Include" or "Include Maps" was selected.
  void SelectExcluded(int line);
  void SelectIncluded(int line);
  void SetPrimaryMap();
  void AddSelected();
  void RemoveSelected();
  void ShowPluginMaps(bool plugin);
  void Accept();
  void RemoveDialog();

 private:
  void Refill();
  void StoreComment();
  std::vector<UcmSetElement*> Members() const;
  std::vector<Map*> NonMembers() const;

  UcmSet* set_ = nullptr;
  bool is_new_ = false;
  bool shown_kind_plugin_ = false;  // kept between openings
  std::string name_;
  std::string description_;
  std::string comment_;
  std::vector<std::string> included_lines_;
  std::vector<std::string> excluded_lines_;
  int excluded_line_ = 0;
  bool can_add_ = false;
  UcmSetElement* selected_ = nullptr;
};

UcmSetEditor& TheUcmSetEditor();

class UcmSetChooser : public DialogController {
 public:
  static constexpr int kEditing = 3;

  // Modes 0 graphics, 1 export, 2 report (the chosen set goes to `chosen`), 3 editing.
  void Open(int mode, std::function<void(UcmSet*)> chosen = {});
  std::string Title() const;
  bool Editing() const { return mode_ == kEditing; }
  std::string ActionLabel() const { return Editing() ? "Edit Set" : "Choose Set"; }
  const std::vector<std::string>& Lines() const { return lines_; }
  bool ButtonsActive() const { return selected_ > 0; }

  void Select(int line);
  // "Edit Set" or "Choose Set" (or a double click).
  void Act();
  void RestrictNavigation();
  void DeleteSet();
  void Cancel() { Close(); }

 private:
  void Fill();
  UcmSet* Selected() const;

  int mode_ = kEditing;
  std::function<void(UcmSet*)> chosen_;
  std::vector<std::string> lines_;
  int selected_ = 0;
};

UcmSetChooser& TheUcmSetChooser();

class UcmSetMembership : public DialogController {
 public:
  void Open();
  std::string MapName() const;
  // Every set, "@C11" before the name of one that holds the current map.
  const std::vector<std::string>& Lines() const { return lines_; }
  bool CanAdd() const { return selected_ > 0 && !selected_holds_; }
  bool CanRemove() const { return selected_ > 0 && selected_holds_; }

  void Select(int line);
  void AddCurrentMap();
  void RemoveCurrentMap();
  void RemoveDialog() { Close(); }

 private:
  void Fill();
  UcmSet* Selected() const;

  Map* map_ = nullptr;
  std::vector<std::string> lines_;
  int selected_ = 0;
  bool selected_holds_ = false;
};

UcmSetMembership& TheUcmSetMembership();

#endif
