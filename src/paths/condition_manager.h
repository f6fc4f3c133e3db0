// The two lists of informal conditions of a start point, end point, empty point, stub, timer, wait
// or responsibility. A condition is one allocated text: the name, the separator "&&", then the
// description (possibly empty). The manager owns the texts of both lists. It is the source that
// the main window's condition panel shows and edits (its lists 0 and 1 are our lists 1 and 2).
#ifndef TARVIK_PATHS_CONDITION_MANAGER_H
#define TARVIK_PATHS_CONDITION_MANAGER_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "collections/cltn.h"
#include "seam/main_window.h"

// Owner kinds, which choose captions, prompts, report headings and the order of writing.
enum ConditionOwnerKind : int {
  kConditionsOfStart = 0,
  kConditionsOfStub = 1,
  kConditionsOfResult = 2,
  kConditionsOfEmpty = 3,
  kConditionsOfTimer = 4,
  kConditionsOfWait = 5,
  kConditionsOfResponsibility = 6
};

// List codes of AddCondition (as the design loader names the entries).
enum ConditionListCode : int {
  kTriggeringEvent = 0,
  kResultingEvent = 1,
  kPrecondition = 2,
  kPostcondition = 3
};

class ConditionManager : public ConditionPanelSource {
 public:
  ConditionManager() = default;
  ~ConditionManager() override;

  ConditionManager(const ConditionManager&) = delete;
  ConditionManager& operator=(const ConditionManager&) = delete;

  void SetOwnerKind(int kind) { owner_kind_ = kind; }
  int OwnerKind() const { return owner_kind_; }
  bool IsEmpty() const { return list1_.IsEmpty() && list2_.IsEmpty(); }
  Cltn<char*>* List(int which) { return which == 2 ? &list2_ : &list1_; }  // 1 or 2
  const char* ListCaption(int which) const;                                // 1 or 2
  static const char* PromptText(int owner_kind, int list_index);           // index 0 or 1

  // Appends `text` (allocated with NewText; the list takes it over) to the list the code selects.
  void AddCondition(int list_code, char* text);
  // Appends copies of every text of `other`'s lists to the same lists here.
  void CopyFrom(ConditionManager& other);

  void SaveXML(FILE* file, const char* list1_name, const char* list2_name);
  static void SaveXMLEntries(FILE* file, Cltn<char*>* list, const char* element_name);
  void GeneratePostScript(FILE* file);
  static void GeneratePostScriptEntries(FILE* file, Cltn<char*>* list);

  // Shows both lists in the main window's condition panel, which then edits them.
  void ShowInPanel();

  // The condition panel's view of the lists (panel list 0 is list 1, panel list 1 is list 2).
  std::string Caption(int list) const override;
  std::string PromptTitle(int list) const override;
  std::vector<std::string> ConditionTexts(int list) const override;
  void AddConditionText(int list, const std::string& text) override;
  void ReplaceConditionText(int list, std::size_t index, const std::string& text) override;
  void RemoveConditionText(int list, std::size_t index) override;

  // Texts of the lists: allocate with NewText, free with FreeText.
  static char* NewText(const char* text);
  static char* NewText(const char* name, const char* description);  // name "&&" description
  static void FreeText(char* text);
  // The name is the text before the first "&&" (the whole text when there is none); the
  // description is what follows that separator.
  static void SplitText(const char* text, std::string* name, std::string* description);

 private:
  Cltn<char*> list1_;
  Cltn<char*> list2_;
  int owner_kind_ = kConditionsOfStart;
};

#endif  // TARVIK_PATHS_CONDITION_MANAGER_H
