// Scenario runs on the fixture designs of tests/data/scenarios: a fresh editor in a scratch
// folder of its own (the working folder, where MSC files go), a design read from a fixture, and
// the scenario runs of the engine with what they logged and wrote. Every MSC file a run writes
// goes through the structural checker, every scenario file through xmllint with our DTD.
#ifndef TARVIK_TESTS_SCENARIOS_SCENARIO_RUN_FIXTURE_H
#define TARVIK_TESTS_SCENARIOS_SCENARIO_RUN_FIXTURE_H

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "designfile/design_file_test_support.h"
#include "designfile/design_reader.h"
#include "logic/boolean_variable.h"
#include "paths/hypergraph.h"
#include "paths/start.h"
#include "paths/transformation_manager.h"
#include "scenarios/msc_engine.h"
#include "scenarios/scenario_definition.h"
#include "scenarios/scenario_xml.h"
#include "support/graphics_readers.h"
#include "support/msc_checker.h"
#include "support/scripted_toolkit.h"

namespace scenario_test {

// What one run left: the scan-error log's lines ("|1" marks a separator before the line) and the
// files it wrote, name and text.
struct RunResult {
  std::vector<std::string> log;
  std::vector<std::pair<std::string, std::string>> files;

  std::string File(const std::string& name) const {
    for (const auto& [file, text] : files) {
      if (file == name) return text;
    }
    return "";
  }
};

// The kinds of fork a chain of forks is made of.
enum class ChainFork { kOr, kOrRejoined, kAnd };

// A design of one start point "deep" followed by `forks` forks in a row, each in the branch of
// the one before: or-forks whose second branch ends at once or (kOrRejoined) meets the first
// again at an or-join, or and-forks whose second branch ends at once and whose first begins with
// responsibility "step" (a step of the scenario graph). Scenario "deep" of group "chain" starts
// there.
inline std::string ChainOfForks(int forks, ChainFork kind = ChainFork::kOr) {
  std::string elements;
  std::string connections;
  int count = 0;
  auto add = [&](const std::string& body, const std::string& name) {
    ++count;
    elements += "<hyperedge hyperedge-id=\"h" + std::to_string(count) + "\" hyperedge-name=\"" +
                name + "\" fx=\"0.1\" fy=\"0.1\">" + body + "</hyperedge>\n";
    return count;
  };
  auto connect = [&](int from, int to) {
    connections += "<hyperedge-connection source-hyperedge=\"h" + std::to_string(from) +
                   "\"><hyperedge-ref hyperedge-id=\"h" + std::to_string(to) +
                   "\" /></hyperedge-connection>\n";
  };
  const std::string empty = "<empty-segment path-label-id=\"pl0\"></empty-segment>";
  const std::string end = "<end-point></end-point>";
  const std::string fork_body = kind == ChainFork::kAnd
                                    ? "<synchronization cardinality-source=\"1\" "
                                      "cardinality-target=\"2\" orientation=\"0\" />"
                                    : "<fork orientation=\"0\" />";
  int last = add("<start></start>", "deep");
  for (int i = 0; i < forks; ++i) {
    const int before = add(empty, "");
    const int fork = add(fork_body, "f");
    const int on = add(
        kind == ChainFork::kAnd ? "<responsibility-ref resp-id=\"r0\" direction=\"UP\" />" : empty,
        "");
    const int off = add(empty, "");
    connect(last, before);
    connect(before, fork);
    connect(fork, on);
    connect(fork, off);
    if (kind == ChainFork::kOrRejoined) {
      const int join = add("<join orientation=\"0\" />", "");
      const int after = add(empty, "");
      connect(on, join);
      connect(off, join);
      connect(join, after);
      last = after;
    } else {
      connect(off, add(end, "stop"));
      last = on;
    }
  }
  connect(last, add(end, "bottom"));
  return "<?xml version='1.0'?>\n<ucm-design design-id=\"design1\" dtd-version=\"23\" "
         "width=\"1320\" height=\"1100\"><responsibility-specification><responsibility "
         "resp-id=\"r0\" resp-name=\"step\" /></responsibility-specification><root-maps><model "
         "model-id=\"m0\" "
         "model-name=\"root\"><path-spec><path-label-list><path-label path-label-id=\"pl0\" "
         "label=\"p\" /></path-label-list><hypergraph>\n" +
         elements + connections +
         "</hypergraph></path-spec></model></root-maps><scenario-list><scenario-group "
         "name=\"chain\"><scenario-definition name=\"deep\"><scenario-start map-id=\"m0\" "
         "start-id=\"h1\" /></scenario-definition></scenario-group></scenario-list>"
         "</ucm-design>\n";
}

// Reads the design text as the design.
inline void LoadText(const std::string& text) {
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  std::string why;
  ASSERT_EQ(LoadDesign(file, false, &why), 0) << why;
}

class ScenarioRunTest : public ::testing::Test {
 protected:
  // Runs `work` while this process can write no file of more than 64 bytes (as root a read-only
  // folder would not stop a write): a write then fails instead of the process dying.
  template <class Work>
  static void WithSmallFilesOnly(Work work) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    limit.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    work();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, SIG_DFL);
  }

  void SetUp() override {
    char pattern[] = "/tmp/tarvik-scenarios-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    previous_directory_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
    gDisplayManager = new DisplayManager(TransformationManager::Instance());
    // The date in the charts' comment block: 2001-02-03 04:05:06 in the test's time zone (UTC).
    setenv("TZ", "UTC", 1);
    tzset();
    MscEngine::Instance()->SetClock([] { return static_cast<std::time_t>(981173106); });
    ScenarioXmlGenerator::Instance()->SetClock([] { return static_cast<std::time_t>(981173106); });
    Script().Reset();
  }

  void TearDown() override {
    MscEngine::Instance()->SetClock(nullptr);
    ScenarioXmlGenerator::Instance()->SetClock(nullptr);
    gDisplayManager->ClearDesign(false);
    delete gDisplayManager;
    gDisplayManager = nullptr;
    BooleanVariable::DeleteAll();
    std::filesystem::current_path(previous_directory_);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  // Reads tests/data/scenarios/<name>.ucm as the design.
  void Load(const std::string& name) {
    const std::string path = std::string(TARVIK_TEST_DATA) + "/scenarios/" + name + ".ucm";
    FILE* file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr) << path;
    std::string why;
    ASSERT_EQ(LoadDesign(file, false, &why), 0) << why;
    Script().Reset();
  }

  // The fixture as the design, read afresh unless it is the one read last.
  void Use(const std::string& name) {
    if (name == loaded_) return;
    gDisplayManager->ClearDesign(false);
    BooleanVariable::DeleteAll();
    Load(name);
    loaded_ = name;
  }

  static ScenarioDefinition* Scenario(const std::string& name) {
    Cltn<ScenarioGroup*>* groups = ScenarioList::Groups();
    for (int g = 1; g <= groups->Size(); ++g) {
      Cltn<ScenarioDefinition*>* scenarios = groups->Get(g)->Scenarios();
      for (int s = 1; s <= scenarios->Size(); ++s) {
        if (name == scenarios->Get(s)->GetName()) return scenarios->Get(s);
      }
    }
    ADD_FAILURE() << "no scenario " << name;
    return nullptr;
  }

  // Every start point of the design, map by map.
  static std::vector<Start*> StartPoints() {
    std::vector<Start*> starts;
    Cltn<Map*>* maps = gDisplayManager->GetMaps();
    for (int m = 1; m <= maps->Size(); ++m) {
      Cltn<Hyperedge*>* elements = maps->Get(m)->GetHypergraph()->Edges();
      for (int i = 0; i < elements->Size(); ++i) {
        if (elements->GetAt(i)->EdgeType() == kEdgeStart)
          starts.push_back(static_cast<Start*>(elements->GetAt(i)));
      }
    }
    return starts;
  }

  static Start* StartNamed(const std::string& name) {
    for (Start* start : StartPoints()) {
      if (name == start->HyperedgeName()) return start;
    }
    ADD_FAILURE() << "no start point " << name;
    return nullptr;
  }

  // The log lines recorded since the last Script().Reset(), then the script emptied.
  static std::vector<std::string> TakeLog() {
    std::vector<std::string> lines;
    for (const RecordedCall& call : Script().Records()) {
      if (call.name != "LogScanError") continue;
      lines.push_back(call.arguments[0] + (call.arguments[1] == "1" ? "|1" : ""));
    }
    Script().Reset();
    return lines;
  }

  // The files of the working folder the run wrote, each checked as a chart, then removed.
  RunResult Collect() {
    RunResult result;
    result.log = TakeLog();
    for (const std::string& name : MscEngine::Instance()->FilesWritten()) {
      const std::string text = ReadWholeFile(name);
      EXPECT_EQ(MscProblems(text), "") << name << ":\n" << text;
      result.files.emplace_back(name, text);
      std::remove(name.c_str());
    }
    return result;
  }

  // The same for the scenario files of the latest scenario-XML run.
  RunResult CollectXml() {
    RunResult result;
    result.log = TakeLog();
    for (const std::string& name : ScenarioXmlGenerator::Instance()->FilesWritten()) {
      const std::string text = ReadWholeFile(name);
      EXPECT_EQ(XmlDtdProblems(name, std::string(TARVIK_TEST_DATA) + "/scenarios1.dtd"), "")
          << name << ":\n"
          << text;
      result.files.emplace_back(name, text);
      std::remove(name.c_str());
    }
    return result;
  }

  RunResult RunXml(const std::string& scenario) {
    ScenarioXmlGenerator::Instance()->GenerateScenario(Scenario(scenario));
    return CollectXml();
  }

  RunResult Run(const std::string& scenario) {
    MscEngine::Instance()->GenerateScenario(Scenario(scenario));
    return Collect();
  }

  // The names of the files in the working folder.
  std::vector<std::string> FolderContents() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_))
      names.push_back(entry.path().filename().string());
    return names;
  }

  std::string directory_;
  std::filesystem::path previous_directory_;
  std::string loaded_;
};

}  // namespace scenario_test

#endif  // TARVIK_TESTS_SCENARIOS_SCENARIO_RUN_FIXTURE_H
