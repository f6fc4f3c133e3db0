/*
 * Runs a scenario by following path elements from each start point, then saves the steps as XML.
 * Walk asks one element at a time for its successor, while the elements call back into the
 * generator to append graph nodes, stack forks and stubs, and count arrivals. Each run goes
 * through BeginScenario, Traverse, WriteScenario and EndScenario in that order, and the writing
 * must come before EndScenario because that deletes the graph. A failure raises aborted_, which
 * the walking loops check before going on. The XML text is collected in memory and reaches the
 * disk only through WriteFile.
 */
#include "scenarios/scenario_xml.h"

#include <cstdlib>
#include <ctime>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "logic/boolean_variable.h"
#include "output/xml_output.h"
#include "paths/hyperedge.h"
#include "paths/node.h"
#include "paths/path_data.h"
#include "paths/start.h"
#include "paths/stub.h"
#include "paths/synchronization.h"
#include "scenarios/msc_file.h"
#include "scenarios/path_data_xml.h"
#include "scenarios/scenario_definition.h"
#include "scenarios/scenario_run.h"
#include "seam/msc_generator.h"
#include "seam/prompts.h"

namespace {

// Null means that ScenarioXmlGenerator stands in; Install only stores the pointer and never
// deletes what it replaces.
ScenarioGenerator* gInstalled = nullptr;

// The name the window gives a design that has none.
const char kUnnamedDesign[] = "NoName";

// The trailing blank lets attributes be strung together: name and A give `name = "A" `. Only the
// value is escaped.
std::string Quoted(const std::string& attribute, const std::string& value) {
  return attribute + " = \"" + EscapeXML(value) + "\" ";
}

// A stream into memory: the file is written whole once the text is complete.
class TextStream {
 public:
  TextStream() : file_(open_memstream(&buffer_, &size_)) {}
  // The stream is closed before the buffer is freed, since closing may still flush into it.
  ~TextStream() {
    if (file_ != nullptr) std::fclose(file_);
    std::free(buffer_);
  }
  // A copy would close the same stream and free the same buffer a second time.
  TextStream(const TextStream&) = delete;
  TextStream& operator=(const TextStream&) = delete;

  FILE* File() const { return file_; }
  // Closes the stream; empty when it could not be made or written.
  std::string Take() {
    if (file_ == nullptr) return "";
    // A memory stream's buffer and size are up to date only after a flush or close, so the text is
    // read after fclose.
    const bool ok = std::fclose(file_) == 0;
    // Keeps the destructor from closing again; a second Take gives an empty text.
    file_ = nullptr;
    return ok && buffer_ != nullptr ? std::string(buffer_, size_) : "";
  }

 private:
  // buffer_ and size_ must stay declared before file_: members are initialised in declaration
  // order, and these initialisers must not run after open_memstream has been given both addresses.
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  FILE* file_ = nullptr;
};

// A scenario without a start point is not run.
void LogNoStartPoint(ScenarioDefinition* definition) {
  LogScanError(std::string("Scenario \"") + definition->GetName() +
                   "\" does not have a start point specified.\n"
                   "               scenario generation aborted",
               true);
}

// The file name of the scenario or group `wanted` (ScenarioXmlFileName): the design's scenarios
// and then its groups take their bases in turn until it comes.
std::string FileNameInDesign(const void* wanted, const char* name) {
  // `wanted` is compared by address only, which lets one function serve scenarios and groups
  // alike.
  const auto base_of = [](const char* its_name) { return SafeFileBase(its_name); };
  DistinctFileBases bases;
  std::string base = bases.TakeScenarios(wanted, base_of);
  Cltn<ScenarioGroup*>* groups = ScenarioList::Groups();
  // Groups ahead of the wanted one take their names too, or the numbering would change with the
  // item asked for. With a scenario and a group both named A, the scenario has taken "A" by now
  // and the group's file becomes "A-2.xml".
  for (int i = 1; base.empty() && i <= groups->Size(); ++i) {
    const std::string taken = bases.Take(base_of(groups->Get(i)->GetName()));
    if (groups->Get(i) == wanted) base = taken;
  }
  return (base.empty() ? base_of(name) : base) + ".xml";  // not part of the design: its own name
}

}  // namespace

std::string ScenarioXmlFileName(const ScenarioDefinition* scenario) {
  return FileNameInDesign(scenario, scenario->GetName());
}

std::string ScenarioXmlFileName(const ScenarioGroup* group) {
  return FileNameInDesign(group, group->GetName());
}

// ---- The one generator

ScenarioGenerator* ScenarioGenerator::Instance() {
  return gInstalled != nullptr ? gInstalled : ScenarioXmlGenerator::Instance();
}

void ScenarioGenerator::Install(ScenarioGenerator* generator) { gInstalled = generator; }

ScenarioXmlGenerator* ScenarioXmlGenerator::Instance() {
  // Made on the first call and never deleted, so it stays usable until the program ends.
  static ScenarioXmlGenerator* generator = new ScenarioXmlGenerator();
  return generator;
}

// ---- Runs

void ScenarioXmlGenerator::GenerateScenario(ScenarioDefinition* definition) {
  ClearScanErrorLog();
  files_written_.clear();
  elements_visited_ = 0;
  if (definition == nullptr) return;
  if (!definition->HasStartPoints()) {
    LogNoStartPoint(definition);
    return;
  }
  BeginScenario(definition);
  Traverse();
  // A run that stopped short gets no file: its log says why, and a file of the steps up to the
  // fault would read as the scenario.
  if (!aborted_ && start_index_ >= definition->StartPoints()->Size()) {
    TextStream stream;
    // Stays true when there is no stream: Take then gives an empty text, and WriteFile logs the
    // failure.
    bool whole = true;
    if (stream.File() != nullptr) {
      WriteHead(stream.File(), definition->GetGroup(), true);
      whole = WriteScenario(stream.File());
      WriteTail(stream.File());
    }
    if (whole) {
      WriteFile(ScenarioXmlFileName(definition), stream.Take());
    } else {
      FailTooDeep();
    }
  }
  // Also needed after an aborted run, whose partial graph is still held at this point.
  EndScenario();
}

void ScenarioXmlGenerator::GenerateGroup(ScenarioGroup* group) {
  files_written_.clear();
  elements_visited_ = 0;
  if (group == nullptr) return;
  TextStream stream;
  FILE* file = stream.File();
  // Head and tail are written once around all scenarios, so the blocks are closed even when the
  // loop breaks off early.
  if (file != nullptr) WriteHead(file, group, false);
  Cltn<ScenarioDefinition*>* scenarios = group->Scenarios();
  for (int i = 1; i <= scenarios->Size(); ++i) {
    ScenarioDefinition* definition = scenarios->Get(i);
    // The log is cleared per scenario; as the loop ends at the first scenario that fails, that
    // one's messages are still there afterwards.
    ClearScanErrorLog();
    if (!definition->HasStartPoints()) {
      LogNoStartPoint(definition);
      break;
    }
    BeginScenario(definition);
    Traverse();
    // The scenario that failed is written as far as it went; the log says where it stopped.
    if (file != nullptr && !WriteScenario(file)) FailTooDeep();
    // Taken before EndScenario, so only the walk or the writing can end the loop, not something
    // done during the clean-up.
    const bool stopped = aborted_;
    EndScenario();
    if (stopped) break;
  }
  if (file != nullptr) WriteTail(file);
  WriteFile(ScenarioXmlFileName(group), stream.Take());
  scenario_ = nullptr;
}

void ScenarioXmlGenerator::BeginScenario(ScenarioDefinition* definition) {
  // Whatever an earlier run left behind goes first.
  ResetVisitedElements();
  ResetVisitedSynchronizations();
  DeleteGraph();
  // Done for each scenario of a group, so values set by one do not carry over into the next.
  BooleanVariable::InitializeVariables(definition->VariableInits());
  aborted_ = false;
  scenario_ = definition;
  start_index_ = 0;
  previous_edge_ = nullptr;
  current_stub_ = nullptr;
  stub_path_.clear();
  forks_.clear();
  visits_.Clear();
  contexts_.Clear();
  // The step limit applies per scenario, whereas elements_visited_ adds up over a whole group.
  steps_ = 0;
}

void ScenarioXmlGenerator::Traverse() {
  gLastJoinEmitted = nullptr;
  forks_.clear();
  Cltn<Start*>* starts = scenario_->StartPoints();
  while (!aborted_ && start_index_ < starts->Size()) {
    // Counted up before the walk, so the index is the 1-based number of the start being followed.
    // Elements can move it on through AdvanceStartPoint: if start 2 is begun during the walk from
    // start 1, the loop goes on with start 3.
    ++start_index_;
    // With no tail, the first node appended from this start opens a new root, that is, an
    // independent sequence.
    tail_ = nullptr;
    stub_path_.clear();
    Walk(starts->Get(start_index_));
  }
  if (aborted_) return;
  // Asked only once every start point has been begun, when no further arrival can come from a
  // later one.
  const std::string open = OpenArrivalMessage(visited_.Elements());
  if (!open.empty()) Fail(open);
}

void ScenarioXmlGenerator::Walk(Hyperedge* element) {
  while (element != nullptr && !aborted_) {
    ++elements_visited_;
    // The count runs on across all start points, so a path that loops forever still ends in a
    // logged failure.
    if (++steps_ > kMaxRunSteps) {
      Fail(EndlessRunMessage());
      return;
    }
    element = element->ScanScenarioXML();
  }
}

int ScenarioXmlGenerator::CountArrival(Hyperedge* element) {
  // The stub path is part of the key, so an element in a plug-in map is counted separately for
  // each way in. The result includes the present arrival.
  return ++visits_[{element, contexts_.Of(stub_path_)}];
}

bool ScenarioXmlGenerator::PassAgain(Hyperedge* element, const std::function<std::string()>& what) {
  // This call itself counts the arrival; calling CountArrival as well for the same arrival would
  // count it twice.
  const std::string refused = PassAgainRefusal(CountArrival(element), what);
  if (refused.empty()) return true;
  Fail(refused);
  return false;
}

void ScenarioXmlGenerator::EndScenario() {
  ResetVisitedElements();
  // Skipped after an abort, because the variables then show only a part of the scenario.
  if (!aborted_) CheckPostconditions(scenario_);
  DeleteGraph();
  ResetVisitedSynchronizations();
}

void ScenarioXmlGenerator::ResetVisitedElements() { visited_.ClearScanData(); }

void ScenarioXmlGenerator::ResetVisitedSynchronizations() {
  std::vector<Synchronization*> bars;
  // The list is emptied before the bars are reset, so a bar registered meanwhile cannot disturb
  // the loop, and a repeated call does not reset the same bars again.
  bars.swap(visited_bars_);
  for (Synchronization* bar : bars) bar->ResetPathData();
}

void ScenarioXmlGenerator::DeleteGraph() {
  forks_.clear();  // their fork nodes go with the graph
  roots_.clear();
  tail_ = nullptr;
  // registered_ is the owning list; forks_, roots_ and tail_ merely point into it and are cleared
  // first so that none is left dangling.
  for (Path_data* node : registered_) delete node;
  registered_.clear();
  registered_set_.clear();
}

void ScenarioXmlGenerator::Abort() {
  if (aborted_) return;  // one abort line per run
  // Nothing is unwound here: Walk and Traverse see the flag once the current element returns, and
  // the graph remains until EndScenario.
  aborted_ = true;
  LogScanError(std::string("Scenario generation of scenario \"") +
                   (scenario_ != nullptr ? scenario_->GetName() : "") + "\" aborted.",
               false);
  ResetVisitedSynchronizations();
}

void ScenarioXmlGenerator::Fail(const std::string& message) {
  // Later messages are dropped, which leaves the first cause in the log.
  if (aborted_) return;
  LogScanError(message, true);
  Abort();
}

void ScenarioXmlGenerator::FailTooDeep() {
  // Said even after the run stopped for another reason: the file holds the steps only up to there.
  LogScanError("The scenario nests parallel branches more than " + std::to_string(kMaxParDepth) +
                   " deep, deeper than a scenario file can hold.",
               true);
  Abort();
}

void ScenarioXmlGenerator::AddVisitedSynchronization(Synchronization* bar) {
  for (Synchronization* listed : visited_bars_) {
    if (listed == bar) return;
  }
  visited_bars_.push_back(bar);
}

void ScenarioXmlGenerator::AddVisitedElement(Hyperedge* element) { visited_.Add(element); }

// ---- Stub path

void ScenarioXmlGenerator::PushStub(Stub* stub) {
  const std::string refused = EnterStub(stub_path_, stub, kMaxStubDepth);
  if (!refused.empty()) Fail(refused);
}

Stub* ScenarioXmlGenerator::PopStub() { return LeaveStub(stub_path_); }

std::vector<int> ScenarioXmlGenerator::StubPathIds() const { return StubNumbers(stub_path_); }

bool ScenarioXmlGenerator::MapOnStubPath(Map* map) const {
  if (map == nullptr) return false;
  // The start point being followed: an element may have begun a later one itself.
  Cltn<Start*>* starts = scenario_ != nullptr ? scenario_->StartPoints() : nullptr;
  // The index is 0 before the first start, and AdvanceStartPoint sets no upper limit, so both ends
  // are checked before Get.
  if (starts != nullptr && start_index_ >= 1 && start_index_ <= starts->Size() &&
      starts->Get(start_index_)->GetMap() == map)
    return true;
  return StubInMap(stub_path_, map);
}

// ---- The scenario graph

void ScenarioXmlGenerator::AppendNode(Path_data* node) {
  if (node == nullptr) return;
  // Starting with no tail, appending A and then B makes A a root and links B after it; the tail
  // ends on B.
  if (tail_ != nullptr) {
    Path_data::AddNext(tail_, node);
  } else {
    roots_.push_back(node);
  }
  tail_ = node;
}

void ScenarioXmlGenerator::RegisterNode(Path_data* node) {
  // Registering hands over ownership but links nothing. The set turns away repeats, which would
  // otherwise be deleted twice.
  if (node == nullptr || !registered_set_.insert(node).second) return;
  registered_.push_back(node);
}

void ScenarioXmlGenerator::InsertForkNode(Path_data* fork_node, Path_data* join_node) {
  std::vector<Path_data*> kept;
  for (Path_data* root : roots_) {
    // Roots owned by the join move under the fork node in their existing order. If a and c of the
    // roots a, b, c belong to it, the fork node gets a and c as successors and the roots become b
    // and the fork node.
    if (root->Owner() == join_node) {
      Path_data::AddNext(fork_node, root);
    } else {
      kept.push_back(root);
    }
  }
  kept.push_back(fork_node);
  roots_.swap(kept);
  join_node->SetPartner(fork_node);
}

void ScenarioXmlGenerator::ReplaceForkNode(Path_data* old_node, Path_data* new_node) {
  for (ForkContext& fork : forks_) {
    // Only the stacked contexts are redirected; links in the graph stay as they are.
    if (fork.fork_node == old_node) fork.fork_node = new_node;
  }
}

// ---- Fork contexts

void ScenarioXmlGenerator::PushFork(Hyperedge* element, Path_data* fork_node) {
  // The context starts at branch 1 with its own copy of the stub path, which pushes and pops along
  // the branch leave unchanged.
  const std::string refused =
      PushForkContext(forks_, ForkContext{element, 1, fork_node, stub_path_}, kMaxForkDepth);
  if (!refused.empty()) Fail(refused);
}

Hyperedge* ScenarioXmlGenerator::TopForkContext(int* branch) {
  if (forks_.empty()) {
    if (branch != nullptr) *branch = 0;
    tail_ = nullptr;
    return nullptr;
  }
  if (branch != nullptr) *branch = forks_.back().branch;
  // More than a query: it also moves the tail to the fork node, so the next step is appended
  // there. With no fork stacked the tail becomes null and the next step opens a new root.
  tail_ = forks_.back().fork_node;
  return forks_.back().element;
}

void ScenarioXmlGenerator::AdvanceForkBranch() { AdvanceForkContext(forks_, stub_path_); }

void ScenarioXmlGenerator::PopForkContext() {
  if (!forks_.empty()) forks_.pop_back();
}

Hyperedge* ScenarioXmlGenerator::NextForkBranch() {
  ForkContext taken;
  Hyperedge* first = NextForkBranchOf(forks_, stub_path_, &taken);
  // Back to the split, so the new branch hangs beside the earlier ones instead of after the last;
  // without a further branch the tail stays put.
  if (first != nullptr) tail_ = taken.fork_node;
  return first;
}

// ---- The file

std::string ScenarioXmlGenerator::Date() const {
  const std::time_t now = clock_ ? clock_() : std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return "";
  char text[64] = {};
  // The standard asctime layout, "Sat Feb  3 04:05:06 2001", without its line end.
  if (std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local) == 0) return "";
  return text;
}

void ScenarioXmlGenerator::WriteHead(FILE* file, ScenarioGroup* group, bool single) {
  PrintXML(file, "?xml version='1.0' standalone='no'?");
  PrintXML(file, "!DOCTYPE scenarios SYSTEM \"scenarios1.dtd\"");
  LinebreakXML(file);
  std::string design = gDisplayManager != nullptr ? gDisplayManager->DesignName() : "";
  if (design.empty()) design = kUnnamedDesign;
  const int version = gDisplayManager != nullptr ? gDisplayManager->NextDesignVersion() : 0;
  PrintXMLText(file, "<scenarios date =\"" + Date() + "\" ");
  PrintXMLText(file, "ucm-file = \"" + EscapeXML(design) + ".ucm\" ");
  PrintXMLText(file, Quoted("design-name", design));
  PrintXMLText(file, "ucm-design-version = \"" + std::to_string(version) + "\"");
  std::fputs(">\n", file);
  // The scenarios tag is put out by hand, so its indent is raised by hand as well; WriteTail
  // closes this block after the group.
  IndentXML();
  // Without a group the block is still written, with an empty name and the id -1.
  const std::string name = group != nullptr ? group->GetName() : "";
  const int index = group != nullptr ? ScenarioList::GroupIndex(group) : -1;
  PrintNewXMLBlock(file, "group " + Quoted("name", name) + (single ? " " : "") + "group-id = \"" +
                             std::to_string(index) + "\" ");
}

bool ScenarioXmlGenerator::WriteScenario(FILE* file) {
  PrintXMLText(file, "<scenario " + Quoted("name", scenario_->GetName()) +
                         "scenario-definition-id = \"" + std::to_string(scenario_->IndexInGroup()) +
                         "\" ");
  if (const char* description = scenario_->Description())
    PrintXMLText(file, Quoted("description", description));
  std::fputs(">\n", file);
  IndentXML();
  // Shared by all the chains of the scenario, so what is noted while writing one root is known for
  // the next.
  WrittenNodes written;
  const bool parallel = roots_.size() >= 2;
  if (parallel) PrintNewXMLBlock(file, "par");
  // Without roots the second condition still gives one pass, hence a single empty seq. One root
  // gives one seq, and three roots give three inside a par.
  for (std::size_t i = 0; i < roots_.size() || (i == 0 && !parallel); ++i) {
    PrintNewXMLBlock(file, "seq");
    if (i < roots_.size()) SaveGraphChain(file, roots_[i], nullptr, &written);
    PrintEndXMLBlock(file, "seq");
  }
  if (parallel) PrintEndXMLBlock(file, "par");
  PrintEndXMLBlock(file, "scenario");
  return !written.cut;
}

void ScenarioXmlGenerator::WriteTail(FILE* file) {
  PrintEndXMLBlock(file, "group");
  PrintEndXMLBlock(file, "scenarios");
}

bool ScenarioXmlGenerator::WriteFile(const std::string& name, const std::string& text) {
  // This reason is reported for an empty text, where WriteTextFileSafely is not called and cannot
  // supply its own.
  std::string why = "it could not be made";
  if (text.empty() || !WriteTextFileSafely(name, text, &why)) {
    LogScanError("The scenario file \"" + name + "\" could not be written: " + why, true);
    return false;
  }
  files_written_.push_back(name);
  return true;
}
