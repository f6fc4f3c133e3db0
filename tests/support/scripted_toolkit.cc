/*
 * Implements the program's dialog, prompt and window functions for tests, without showing
 * anything. Each test queues answers by function name; when the program calls such a function, it
 * records its name and arguments in the one shared ScriptedToolkit, and those that need a reply
 * then take the oldest answer queued under that name. A call must be recorded before its answer is
 * taken, since the last record tells which queue to use. The dialogs that only open something are
 * recorded with labels for the objects they were given. State lasts from test to test until Reset.
 */
#include "support/scripted_toolkit.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <gtest/gtest.h>

#include "collections/text_encoding.h"
#include "seam/dialogs.h"
#include "seam/main_window.h"
#include "seam/prompts.h"
#include "seam/toolkit.h"

// Arguments are joined with "|" and empty ones are kept, so ShowMessage("Saved", "", "") reads
// "ShowMessage(Saved||)". A "|" inside an argument is not escaped.
std::string RecordedCall::Line() const {
  std::string line = name + "(";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) line += "|";
    line += arguments[i];
  }
  return line + ")";
}

// Answers wait in one queue per function name, first in, first out. The order between different
// functions is not kept: an InputText answer queued before a ChooseFile answer does not have to be
// used first.
void ScriptedToolkit::Queue(const std::string& name, const Answer& answer) {
  answers_[name].push_back(answer);
}

// Only the value matters here, because AskQuestion does not look at accept: 1 gives 1 and any
// other number gives 0.
void ScriptedToolkit::QueueAskQuestion(int answer) {
  Answer a;
  a.value = answer;
  Queue("AskQuestion", a);
}

void ScriptedToolkit::QueuePromptTwoFields(bool accept, const std::string& answer1,
                                           const std::string& answer2) {
  // The fields are accept, value, text1 and text2; the value is 0 because PromptTwoFields does not
  // read it.
  Queue("PromptTwoFields", Answer{accept, 0, answer1, answer2});
}

void ScriptedToolkit::QueuePromptStringAndParagraph(bool accept, const std::string& string_answer,
                                                    const std::string& paragraph_answer) {
  // The single-line string travels in text1 and the paragraph in text2, the order in which
  // PromptStringAndParagraph reads them back.
  Queue("PromptStringAndParagraph", Answer{accept, 0, string_answer, paragraph_answer});
}

void ScriptedToolkit::QueueEditLogicalCondition(bool accept, const std::string& text) {
  Queue("EditLogicalCondition", Answer{accept, 0, text, ""});
}

void ScriptedToolkit::QueueInputText(bool accept, const std::string& text) {
  Queue("InputText", Answer{accept, 0, text, ""});
}

// The button number is returned by ChooseOfThree as it stands, without a range check.
void ScriptedToolkit::QueueChooseOfThree(int button) {
  Queue("ChooseOfThree", Answer{true, button, "", ""});
}

// Entries count from 1; a number outside the menu makes PopUpMenu return 0, so queueing 0 means
// that nothing was chosen.
void ScriptedToolkit::QueuePopUpMenu(int entry) { Queue("PopUpMenu", Answer{true, entry, "", ""}); }

void ScriptedToolkit::QueueChooseFile(bool accept, const std::string& path) {
  Queue("ChooseFile", Answer{accept, 0, path, ""});
}

// Replaces any label the address had, including an automatic one. Lines show the label in force
// when the call was recorded, so name objects before running the code under test.
void ScriptedToolkit::NameObject(const void* object, const std::string& label) {
  object_labels_[object] = label;
}

// Unnamed objects get "@1", "@2" and so on in the order they are first seen. The label is stored,
// so the same address reads the same in later calls and a test can tell whether two calls had the
// same object.
std::string ScriptedToolkit::ObjectLabel(const void* object) {
  if (object == nullptr) return "null";
  auto found = object_labels_.find(object);
  if (found != object_labels_.end()) return found->second;
  std::string label = "@" + std::to_string(++unnamed_objects_);
  object_labels_[object] = label;
  return label;
}

// The lines are built afresh from the records on each call, so the result is a copy that later
// calls do not change.
std::vector<std::string> ScriptedToolkit::Calls() const {
  std::vector<std::string> lines;
  lines.reserve(records_.size());
  for (const RecordedCall& call : records_) lines.push_back(call.Line());
  return lines;
}

// The name must match in full; arguments play no part.
int ScriptedToolkit::CountOf(const std::string& name) const {
  int count = 0;
  for (const RecordedCall& call : records_) {
    if (call.name == name) ++count;
  }
  return count;
}

// Searches from the newest record backwards. An empty string means that the function was not
// called, as a recorded line has at least its name and brackets.
std::string ScriptedToolkit::LastCall(const std::string& name) const {
  for (auto call = records_.rbegin(); call != records_.rend(); ++call) {
    if (call->name == name) return call->Line();
  }
  return "";
}

// Adds up what is left in all the queues. A test can expect 0 at its end to show that every queued
// answer was used; queues already emptied stay in the map but add nothing.
std::size_t ScriptedToolkit::PendingAnswers() const {
  std::size_t pending = 0;
  for (const auto& queue : answers_) pending += queue.second.size();
  return pending;
}

// Returns the shared object to a fresh start, dropping unused answers, the condition panel source
// and the stored UCM set callback. Numbering of unnamed objects starts again at "@1", so the
// labels in a test do not depend on the tests before it.
void ScriptedToolkit::Reset() {
  records_.clear();
  answers_.clear();
  object_labels_.clear();
  unnamed_objects_ = 0;
  condition_panel_ = nullptr;
  ucm_set_choice_ = nullptr;
}

// The object pointers are kept beside their printed labels so that tests can compare identities.
// They are not owned, and a record may outlast the object it points to.
void ScriptedToolkit::Record(const std::string& name, std::vector<std::string> arguments,
                             std::vector<const void*> objects) {
  records_.push_back(RecordedCall{name, std::move(arguments), std::move(objects)});
}

ScriptedToolkit::Answer ScriptedToolkit::TakeAnswer(const Answer& cancel_answer) {
  // The newest record names the queue, so nothing else may be recorded between a function's own
  // Record and its TakeAnswer.
  const RecordedCall& call = records_.back();
  auto queue = answers_.find(call.name);
  if (queue == answers_.end() || queue->second.empty()) {
    // ADD_FAILURE marks the test as failed but does not stop it, so the program still needs a
    // reply to go on with: the caller's cancel answer.
    ADD_FAILURE() << "Unexpected call " << call.Line() << ": no answer queued for " << call.name;
    return cancel_answer;
  }
  // Copied before pop_front, which destroys the element in the queue.
  Answer answer = queue->second.front();
  queue->second.pop_front();
  return answer;
}

// Made on first use and deliberately not deleted, so it still exists if destructors of static
// objects call in while the program exits.
ScriptedToolkit& Script() {
  static ScriptedToolkit* script = new ScriptedToolkit;
  return *script;
}

namespace {

std::string Flag(bool value) { return value ? "1" : "0"; }

// The objects' labels come first and the extra arguments after them, whatever the order in the
// caller's signature. EditStub on a first unnamed stub with create set reads "EditStub(@1|1)".
void RecordObjects(const std::string& name, std::vector<const void*> objects,
                   std::vector<std::string> extra = {}) {
  std::vector<std::string> arguments;
  // Labels have to be made before the objects are moved into the record below.
  for (const void* object : objects) arguments.push_back(Script().ObjectLabel(object));
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  Script().Record(name, std::move(arguments), std::move(objects));
}

// The reply used when no answer is queued, after TakeAnswer has reported the failure.
ScriptedToolkit::Answer Cancelled() { return ScriptedToolkit::Answer{}; }

// A field that takes at most `max_characters` characters (0: any number) stops there.
std::string Typed(const std::string& text, std::size_t max_characters) {
  return max_characters == 0 ? text : CutToCharacters(text, max_characters);
}

}  // namespace

// --- toolkit.h

void ShowAlert(const std::string& title, const std::string& line1, const std::string& line2,
               const std::string& line3) {
  // All four parts are recorded, empty lines too, so the title is always the first argument and
  // line1 the second.
  Script().Record("ShowAlert", {title, line1, line2, line3});
}

void ShowMessage(const std::string& line1, const std::string& line2, const std::string& line3) {
  Script().Record("ShowMessage", {line1, line2, line3});
}

// The answer is written only on acceptance, so after a refusal the caller's string is as it was.
// The character limit is applied to the reply but does not appear in the record.
bool InputText(const std::string& prompt, const std::string& default_text, std::string& answer,
               std::size_t max_characters) {
  Script().Record("InputText", {prompt, default_text});
  const ScriptedToolkit::Answer reply = Script().TakeAnswer(Cancelled());
  if (!reply.accept) return false;
  answer = Typed(reply.text1, max_characters);
  return true;
}

// The queued path is handed over as it is: it is not checked against the pattern, joined to the
// directory or looked up on disk. A refusal leaves chosen untouched.
bool ChooseFile(const std::string& title, const std::string& prompt, const std::string& directory,
                const std::string& pattern, const std::string& default_name, std::string& chosen) {
  Script().Record("ChooseFile", {title, prompt, directory, pattern, default_name});
  const ScriptedToolkit::Answer reply = Script().TakeAnswer(Cancelled());
  if (!reply.accept) return false;
  chosen = reply.text1;
  return true;
}

void ForgetFileSelectorCache() { Script().Record("ForgetFileSelectorCache", {}); }

int ChooseOfThree(const std::string& title, const std::string& message, const std::string& button1,
                  const std::string& button2, const std::string& button3, int default_button) {
  Script().Record("ChooseOfThree",
                  {title, message, button1, button2, button3, std::to_string(default_button)});
  // The real box has no cancel: it gives the default button when taken away.
  ScriptedToolkit::Answer fallback;
  // With nothing queued, the caller gets its own default_button back, along with the reported
  // failure.
  fallback.value = default_button;
  return Script().TakeAnswer(fallback).value;
}

// The title is the first recorded argument and the entries follow. Greyed entries are put in
// brackets, so a test can see from the line which ones could not be chosen.
int PopUpMenu(const std::string& title, const std::vector<PopUpEntry>& entries) {
  std::vector<std::string> arguments{title};
  for (const PopUpEntry& entry : entries)
    arguments.push_back(entry.greyed ? "(" + entry.text + ")" : entry.text);
  Script().Record("PopUpMenu", std::move(arguments));
  const int chosen = Script().TakeAnswer(Cancelled()).value;
  // In a menu of three entries 1 to 3 are returned as they are, while 0, -1 and 4 all give 0, so a
  // caller can use the result minus one as an index once it has ruled out 0.
  if (chosen < 1 || chosen > static_cast<int>(entries.size())) return 0;
  return chosen;
}

// --- prompts.h

int AskQuestion(const std::string& title, const std::string& line1, const std::string& line2,
                const std::string& button1, const std::string& button2, bool deactivate_main) {
  Script().Record("AskQuestion", {title, line1, line2, button1, button2, Flag(deactivate_main)});
  // Narrows the reply to the two results 1 and 0.
  return Script().TakeAnswer(Cancelled()).value == 1 ? 1 : 0;
}

bool PromptTwoFields(const std::string& title, const std::string& label1, const std::string& label2,
                     const std::string& default1, const std::string& default2, std::string& answer1,
                     std::string& answer2, std::size_t max1, std::size_t max2) {
  Script().Record("PromptTwoFields", {title, label1, label2, default1, default2});
  const ScriptedToolkit::Answer reply = Script().TakeAnswer(Cancelled());
  if (!reply.accept) return false;
  // Each field is cut to the smaller of the caller's limit and the prompt's own
  // kPromptFieldLength. With 10 asked for and a longer field length, a 12-character reply is cut
  // to 10.
  answer1 = Typed(reply.text1, std::min(max1, kPromptFieldLength));
  answer2 = Typed(reply.text2, std::min(max2, kPromptFieldLength));
  return true;
}

bool PromptStringAndParagraph(const std::string& title, const std::string& label1,
                              const std::string& label2, const std::string& default_string,
                              const std::string& default_paragraph, std::string& string_answer,
                              std::string& paragraph_answer, bool deactivate_main) {
  Script().Record("PromptStringAndParagraph", {title, label1, label2, default_string,
                                               default_paragraph, Flag(deactivate_main)});
  const ScriptedToolkit::Answer reply = Script().TakeAnswer(Cancelled());
  if (!reply.accept) return false;
  // The two parts have separate fixed limits, one for the field and one for the paragraph. Both
  // outputs are left untouched when the prompt is refused.
  string_answer = Typed(reply.text1, kPromptFieldLength);
  paragraph_answer = Typed(reply.text2, kPromptParagraphLength);
  return true;
}

void LogScanError(const std::string& message, bool separator) {
  Script().Record("LogScanError", {message, Flag(separator)});
}

void ClearScanErrorLog() { Script().Record("ClearScanErrorLog", {}); }

// The text is passed on without being parsed or shortened, so a test can feed in a condition that
// does not parse.
bool EditLogicalCondition(const std::string& current, std::string& accepted) {
  Script().Record("EditLogicalCondition", {current});
  const ScriptedToolkit::Answer reply = Script().TakeAnswer(Cancelled());
  if (!reply.accept) return false;
  accepted = reply.text1;
  return true;
}

// --- main_window.h

void MarkDesignModified() { Script().Record("MarkDesignModified", {}); }

void UpdateWindowTitle() { Script().Record("UpdateWindowTitle", {}); }

void RedrawCanvas() { Script().Record("RedrawCanvas", {}); }

void UpdateResponsibilityList() { Script().Record("UpdateResponsibilityList", {}); }
void BeginLongWork(const std::string& what) { Script().Record("BeginLongWork", {what}); }
// Called many times in a long piece of work: only the first time is recorded.
void LongWorkGoesOn() {
  const std::vector<RecordedCall>& records = Script().Records();
  // Only the newest record is compared, so a run of calls collapses into one record; a different
  // call in between lets the next one be recorded again.
  if (records.empty() || records.back().name != "LongWorkGoesOn")
    Script().Record("LongWorkGoesOn", {});
}
void EndLongWork() { Script().Record("EndLongWork", {}); }

// Not recorded: drawing code measures labels all the time, which would drown the calls a test
// looks for.
float TextWidth(const char* text) {
  if (text == nullptr) return 0.0f;
  // The width grows with the number of bytes and ignores the font: "S1" is twice
  // kScriptedCharacterWidth. That makes label positions the same on every machine.
  return static_cast<float>(std::strlen(text)) * kScriptedCharacterWidth;
}

// Both captions are read at once, so the record shows them as they were at this call. The source
// is remembered by address and not owned; showing another one replaces it.
void ShowConditionPanel(ConditionPanelSource& source) {
  Script().Record("ShowConditionPanel", {source.Caption(0), source.Caption(1)}, {&source});
  Script().SetConditionPanel(&source);
}

void ClearConditionPanel() {
  Script().Record("ClearConditionPanel", {});
  Script().SetConditionPanel(nullptr);
}

// Bookkeeping of a source's destructor, not a request of the model: cleared without a record.
void WithdrawConditionPanelSource(const ConditionPanelSource* source) {
  // Only the source now shown is withdrawn. Destroying an older one that has already been replaced
  // leaves the current panel alone.
  if (source != nullptr && source == Script().ConditionPanel()) Script().SetConditionPanel(nullptr);
}

// --- dialogs.h

void EditStub(Stub* stub, bool create) { RecordObjects("EditStub", {stub}, {Flag(create)}); }

void BindPluginToStub(Stub* stub, Map* plugin) {
  RecordObjects("BindPluginToStub", {stub, plugin});
}

void ChooseExistingPlugin(Stub* stub, bool image) {
  RecordObjects("ChooseExistingPlugin", {stub}, {Flag(image)});
}

void ChooseStubPlugin(Stub* stub, int mode, Hyperedge* entry) {
  // Arguments in the caller's order: stub, mode, entry element.
  std::vector<std::string> arguments{Script().ObjectLabel(stub), std::to_string(mode),
                                     Script().ObjectLabel(entry)};
  // The mode stands between the two labels in the line, while the object list holds just the stub
  // and the entry: the entry is argument 2 but object 1.
  Script().Record("ChooseStubPlugin", std::move(arguments), {stub, entry});
}

void SelectMap(Stub* stub) { RecordObjects("SelectMap", {stub}); }

void ListParentMaps(Map* map, Hyperedge* element) {
  RecordObjects("ListParentMaps", {map, element});
}

// The reference comes first and the mode last, for example "EditResponsibility(@1|0)".
void EditResponsibility(ResponsibilityReference* reference, int mode) {
  RecordObjects("EditResponsibility", {reference}, {std::to_string(mode)});
}

void EditDynamicArrow(DynamicArrow* arrow, ResponsibilityReference* reference) {
  RecordObjects("EditDynamicArrow", {arrow, reference});
}

void EditArrivalCharacteristics(Start* start) {
  RecordObjects("EditArrivalCharacteristics", {start});
}

void EditForkSpecification(OrFork* fork) { RecordObjects("EditForkSpecification", {fork}); }

void CreateTimestampPoint(TimestampFigure* figure) {
  RecordObjects("CreateTimestampPoint", {figure});
}

void ViewTimestampRequirements(Timestamp* timestamp) {
  RecordObjects("ViewTimestampRequirements", {timestamp});
}

// The order of the two figures is kept, so a test can tell the first end of the requirement from
// the second.
void CreateResponseTimeRequirement(Figure* first, Figure* second) {
  RecordObjects("CreateResponseTimeRequirement", {first, second});
}

void EditResponseTimeRequirement(ResponseTimeRequirement* requirement) {
  RecordObjects("EditResponseTimeRequirement", {requirement});
}

void CreateGoal(GoalTag* first, GoalTag* second) { RecordObjects("CreateGoal", {first, second}); }

void EditGoal(Goal* goal) { RecordObjects("EditGoal", {goal}); }

void OpenExportMapsDialog() { Script().Record("OpenExportMapsDialog", {}); }

void EditComponentAttributes(ComponentReference* reference) {
  RecordObjects("EditComponentAttributes", {reference});
}

void ShowPrintDialog() { Script().Record("ShowPrintDialog", {}); }
// A null format name is recorded as "null", because a std::string cannot be made from a null
// pointer.
void ChooseOutputMaps(int purpose, const char* format_name) {
  Script().Record("ChooseOutputMaps",
                  {std::to_string(purpose), format_name != nullptr ? format_name : "null"});
}
void ReplaceReferences(int kind) { Script().Record("ReplaceReferences", {std::to_string(kind)}); }
void EditDeviceCharacteristics() { Script().Record("EditDeviceCharacteristics", {}); }
void EditDataStoreCharacteristics() { Script().Record("EditDataStoreCharacteristics", {}); }
void NewUcmSetDialog() { Script().Record("NewUcmSetDialog", {}); }
void ChooseUcmSetToEdit() { Script().Record("ChooseUcmSetToEdit", {}); }
void AddCurrentMapToUcmSetDialog() { Script().Record("AddCurrentMapToUcmSetDialog", {}); }
// The flag is spelled out as "new" or "existing", unlike the 1 or 0 that Flag writes for other
// dialogs.
void EditUcmSet(UcmSet* set, bool is_new) {
  Script().Record("EditUcmSet", {Script().ObjectLabel(set), is_new ? "new" : "existing"}, {set});
}
// Returns without calling chosen. The callback is stored in the shared object, so the test can
// make the choice later, after the calling code has returned; a second call replaces the stored
// one.
void ChooseUcmSetForOutput(int mode, std::function<void(UcmSet*)> chosen) {
  Script().Record("ChooseUcmSetForOutput", {std::to_string(mode)});
  Script().SetUcmSetChoice(std::move(chosen));
}
void ViewBooleanVariables() { Script().Record("ViewBooleanVariables", {}); }
void ViewScenarioDefinitions() { Script().Record("ViewScenarioDefinitions", {}); }
// The start point is recorded both as a label and as a pointer, so a test can check it by name or
// by identity.
void ListStartScenarios(Start* start) {
  Script().Record("ListStartScenarios", {Script().ObjectLabel(start)}, {start});
}
