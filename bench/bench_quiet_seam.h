// What the model asks of the main window and the dialogs, answered quietly for a program without
// a window: every question is cancelled, nothing is shown. Included once, by the benchmark. A
// bench that edits may answer the confirmations and the new responsibility's dialog itself
// through the two hooks below; a bench may also read what a pop-up would offer.
#ifndef TARVIK_BENCH_BENCH_QUIET_SEAM_H
#define TARVIK_BENCH_BENCH_QUIET_SEAM_H

#include <cstring>
#include <string>
#include <vector>

#include "seam/dialogs.h"
#include "seam/main_window.h"
#include "seam/prompts.h"
#include "seam/toolkit.h"

class ResponsibilityReference;

// The button AskQuestion answers (0: cancelled).
int gBenchQuestionAnswer = 0;
// Called for the responsibility dialog when set.
void (*gBenchEditResponsibility)(ResponsibilityReference*, int) = nullptr;
// When set, the entries of the latest pop-up go here.
std::vector<PopUpEntry>* gBenchPopUpEntries = nullptr;

void ShowAlert(const std::string&, const std::string&, const std::string&, const std::string&) {}
void ShowMessage(const std::string&, const std::string&, const std::string&) {}
bool InputText(const std::string&, const std::string&, std::string&, std::size_t) { return false; }
int ChooseOfThree(const std::string&, const std::string&, const std::string&, const std::string&,
                  const std::string&, int default_button) {
  return default_button;
}
int PopUpMenu(const std::string&, const std::vector<PopUpEntry>& entries) {
  if (gBenchPopUpEntries != nullptr) *gBenchPopUpEntries = entries;
  return 0;
}
bool ChooseFile(const std::string&, const std::string&, const std::string&, const std::string&,
                const std::string&, std::string&) {
  return false;
}
void ForgetFileSelectorCache() {}
int AskQuestion(const std::string&, const std::string&, const std::string&, const std::string&,
                const std::string&, bool) {
  return gBenchQuestionAnswer;
}
bool PromptTwoFields(const std::string&, const std::string&, const std::string&, const std::string&,
                     const std::string&, std::string&, std::string&, std::size_t, std::size_t) {
  return false;
}
bool PromptStringAndParagraph(const std::string&, const std::string&, const std::string&,
                              const std::string&, const std::string&, std::string&, std::string&,
                              bool) {
  return false;
}
void LogScanError(const std::string&, bool) {}
void ClearScanErrorLog() {}
bool EditLogicalCondition(const std::string&, std::string&) { return false; }

void MarkDesignModified() {}
void UpdateWindowTitle() {}
void RedrawCanvas() {}
void UpdateResponsibilityList() {}
void BeginLongWork(const std::string&) {}
void LongWorkGoesOn() {}
void EndLongWork() {}
float TextWidth(const char* text) {
  return text == nullptr ? 0.0f : 7.0f / 660.0f * std::strlen(text);
}
void ShowConditionPanel(ConditionPanelSource&) {}
void ClearConditionPanel() {}
void WithdrawConditionPanelSource(const ConditionPanelSource*) {}

void EditStub(Stub*, bool) {}
void BindPluginToStub(Stub*, Map*) {}
void ChooseExistingPlugin(Stub*, bool) {}
void ChooseStubPlugin(Stub*, int, Hyperedge*) {}
void SelectMap(Stub*) {}
void ListParentMaps(Map*, Hyperedge*) {}
void EditResponsibility(ResponsibilityReference* reference, int mode) {
  if (gBenchEditResponsibility != nullptr) gBenchEditResponsibility(reference, mode);
}
void EditDynamicArrow(DynamicArrow*, ResponsibilityReference*) {}
void EditArrivalCharacteristics(Start*) {}
void EditForkSpecification(OrFork*) {}
void CreateTimestampPoint(TimestampFigure*) {}
void ViewTimestampRequirements(Timestamp*) {}
void CreateResponseTimeRequirement(Figure*, Figure*) {}
void EditResponseTimeRequirement(ResponseTimeRequirement*) {}
void CreateGoal(GoalTag*, GoalTag*) {}
void EditGoal(Goal*) {}
void OpenExportMapsDialog() {}
void ChooseOutputMaps(int, const char*) {}
void EditComponentAttributes(ComponentReference*) {}
void ViewScenarioDefinitions() {}
void ListStartScenarios(Start*) {}

#endif
