// The tests' definition of the seam between the model and the toolkit (seam/toolkit.h,
// seam/prompts.h, seam/main_window.h, seam/dialogs.h). Every call is recorded as a readable line,
// "AskQuestion(Confirm|first line|second line|Yes|No|1)"; a function that must answer takes
// the next answer the test queued for it, and one called with none queued fails the running
// test, naming the call, and gives the cancel answer.
#ifndef TARVIK_TESTS_SUPPORT_SCRIPTED_TOOLKIT_H
#define TARVIK_TESTS_SUPPORT_SCRIPTED_TOOLKIT_H

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class ConditionPanelSource;
class UcmSet;

struct RecordedCall {
  std::string name;
  std::vector<std::string> arguments;  // as shown in Line(); model objects by their label
  std::vector<const void*> objects;    // the model objects passed, in order (nulls included)

  std::string Line() const;  // "Name(arg|arg|...)"
};

class ScriptedToolkit {
 public:
  // Answers, consumed in the order queued, per function.
  void QueueAskQuestion(int answer);  // 1 first button, 0 second
  void QueuePromptTwoFields(bool accept, const std::string& answer1 = "",
                            const std::string& answer2 = "");
  void QueuePromptStringAndParagraph(bool accept, const std::string& string_answer = "",
                                     const std::string& paragraph_answer = "");
  void QueueEditLogicalCondition(bool accept, const std::string& text = "");
  void QueueInputText(bool accept, const std::string& text = "");
  void QueueChooseOfThree(int button);  // 1 to 3
  void QueuePopUpMenu(int entry);       // 1-based position, 0 dismissed
  void QueueChooseFile(bool accept, const std::string& path = "");

  // Model objects appear in the recorded lines by the label given here, else as "null" or
  // "@1", "@2", ... in order of first appearance.
  void NameObject(const void* object, const std::string& label);

  std::vector<std::string> Calls() const;
  const std::vector<RecordedCall>& Records() const { return records_; }
  int CountOf(const std::string& name) const;
  // The line of the latest call of that function; empty when it was never called.
  std::string LastCall(const std::string& name) const;
  std::size_t PendingAnswers() const;

  // What the condition panel shows now (null when cleared).
  ConditionPanelSource* ConditionPanel() const { return condition_panel_; }

  // What the latest ChooseUcmSetForOutput would do with a chosen set; a test calls it to answer.
  std::function<void(UcmSet*)> UcmSetChoice() const { return ucm_set_choice_; }
  void SetUcmSetChoice(std::function<void(UcmSet*)> chosen) { ucm_set_choice_ = std::move(chosen); }

  void Reset();

  // Used by the scripted seam functions.
  struct Answer {
    bool accept = false;
    int value = 0;
    std::string text1;
    std::string text2;
  };
  void Record(const std::string& name, std::vector<std::string> arguments,
              std::vector<const void*> objects = {});
  std::string ObjectLabel(const void* object);
  // The next answer queued for the latest recorded call's function; when there is none the
  // running test fails and cancel_answer comes back.
  Answer TakeAnswer(const Answer& cancel_answer);
  void SetConditionPanel(ConditionPanelSource* source) { condition_panel_ = source; }

 private:
  void Queue(const std::string& name, const Answer& answer);

  std::vector<RecordedCall> records_;
  std::map<std::string, std::deque<Answer>> answers_;
  std::map<const void*, std::string> object_labels_;
  int unnamed_objects_ = 0;
  ConditionPanelSource* condition_panel_ = nullptr;
  std::function<void(UcmSet*)> ucm_set_choice_;
};

// The one script of this test process.
ScriptedToolkit& Script();

// Width that the scripted TextWidth gives each character, in map units: 7 pixels of 660.
constexpr float kScriptedCharacterWidth = 7.0f / 660.0f;

#endif
