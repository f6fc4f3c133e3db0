// Scenario files of the fixture designs: what each run logs and which file it writes, a few files
// byte for byte, group files, and the files' names and safe writing. Every file written is checked
// against our DTD by xmllint (the fixture's CollectXml).
#include "scenarios/scenario_xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "collections/text_encoding.h"
#include "designfile/design_commands.h"
#include "output/xml_output.h"
#include "paths/path_data.h"
#include "paths/start.h"
#include "scenarios/path_data_xml.h"
#include "scenarios/scenario_run_fixture.h"

namespace {

using namespace scenario_test;
using Lines = std::vector<std::string>;

std::string Golden(const std::string& name) {
  return ReadWholeFile(std::string(TARVIK_TEST_DATA) + "/scenarios/" + name);
}

// The value of the file's "ucm-design-version" (every export takes the next one).
std::string DesignVersion(const std::string& text) {
  const std::string key = "ucm-design-version = \"";
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return "";
  const std::size_t begin = at + key.size();
  return text.substr(begin, text.find('"', begin) - begin);
}

// The text with its design version left out.
std::string WithoutVersion(std::string text) {
  const std::string version = DesignVersion(text);
  const std::size_t at = text.find("ucm-design-version = \"" + version);
  if (at != std::string::npos) text.erase(at, 22 + version.size());
  return text;
}

class ScenarioXmlTest : public ScenarioRunTest {
 protected:
  RunResult RunGroup(const std::string& name) {
    Cltn<ScenarioGroup*>* groups = ScenarioList::Groups();
    for (int i = 1; i <= groups->Size(); ++i) {
      if (name == groups->Get(i)->GetName()) {
        ScenarioXmlGenerator::Instance()->GenerateGroup(groups->Get(i));
        return CollectXml();
      }
    }
    ADD_FAILURE() << "no group " << name;
    return {};
  }

  // The "name" attributes of the file's scenario elements, in order.
  static Lines ScenarioNames(const std::string& text) {
    Lines names;
    const std::string key = "<scenario name = \"";
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
      const std::size_t begin = at + key.size();
      names.push_back(text.substr(begin, text.find('"', begin) - begin));
    }
    return names;
  }
};

TEST_F(ScenarioXmlTest, EachScenarioLogsWhatWentWrongAndWritesItsFileOnlyWhenItRanThrough) {
  const struct {
    const char* design;
    const char* scenario;
    const char* file;  // the file written, or "" for none
    Lines log;
  } cases[] = {
      {"basic", "linear", "linear.xml", {}},
      {"basic",
       "no start",
       "",
       {"Scenario \"no start\" does not have a start point specified.\n"
        "               scenario generation aborted|1"}},
      {"basic", "loop", "loop.xml", {}},
      {"basic", "express", "express.xml", {}},
      {"basic",
       "undecided",
       "",
       {"None of the logical selection conditions of any of the branches of the Or Fork\n\"which\" "
        "in Map \"root\" evaluate to true.\n|1",
        "Scenario generation of scenario \"undecided\" aborted."}},
      {"basic",
       "bad guard",
       "",
       {"The guard condition of the Start point \"bad guard\" in Map \"root\" cannot be "
        "evaluated: it cannot be parsed.|1",
        "Scenario generation of scenario \"bad guard\" aborted."}},
      {"basic", "endless", "", {"Scenario generation of scenario \"endless\" aborted."}},
      {"forks", "three branches", "three branches.xml", {}},
      {"forks", "fork and join", "fork and join.xml", {}},
      {"forks",
       "lonely",
       "",
       {"Both paths did not synchronize at the and join in Map \"root\".|1",
        "Scenario generation of scenario \"lonely\" aborted."}},
      {"stubs", "nested", "nested.xml", {}},
      {"stubs",
       "unbound input",
       "",
       {"Stub \"unbound\" in Map \"root\" has incomplete input bindings.|1",
        "Scenario generation of scenario \"unbound input\" aborted."}},
      {"synch", "trigger first", "trigger first.xml", {}},
      {"synch",
       "never triggered",
       "",
       {"Both paths did not synchronize at the Wait point \"hold\".|1",
        "Scenario generation of scenario \"never triggered\" aborted."}},
      {"synch", "timer expires", "timer expires.xml", {}},
      {"synch",
       "timer unset",
       "",
       {"The timeout variable \"clock_timeout\" for the Timer \"clock\" in Map \"root\" was not "
        "initialized.|1",
        "Scenario generation of scenario \"timer unset\" aborted."}},
      {"synch", "trigger on branch", "trigger on branch.xml", {}},
      {"rings", "lap expires", "lap expires.xml", {}},
      {"rings", "fuse blows", "fuse blows.xml", {}},
      {"rings",
       "ring",
       "",
       {"Possibly endless path loop: the Stub \"one\" in Map \"root\" has been reached 100 "
        "times in the same context.|1",
        "Scenario generation of scenario \"ring\" aborted."}},
      {"rings",
       "again",
       "",
       {"Possibly endless path loop: the Start point \"again\" in Map \"root\" has been reached "
        "100 times in the same context.|1",
        "Scenario generation of scenario \"again\" aborted."}},
      {"rings",
       "spin",
       "",
       {"Possibly endless path loop: the Stub \"turn\" in Map \"root\" has been reached 100 "
        "times in the same context.|1",
        "Scenario generation of scenario \"spin\" aborted."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.design) + " / " + c.scenario);
    Use(c.design);
    const RunResult result = RunXml(c.scenario);
    EXPECT_EQ(result.log, c.log);
    Lines files;
    for (const auto& [name, text] : result.files) files.push_back(name);
    EXPECT_EQ(files, std::string(c.file).empty() ? Lines{} : Lines{c.file});
    EXPECT_EQ(FolderContents(), Lines{});
  }
}

TEST_F(ScenarioXmlTest, FilesAreWrittenByteForByte) {
  const struct {
    const char* design;
    const char* scenario;
    const char* file;
    const char* golden;
  } cases[] = {
      // One path with a description.
      {"basic", "linear", "linear.xml", "linear.xml"},
      // Two start points meeting at an and-join.
      {"forks", "meet", "meet.xml", "meet.xml"},
      // A dynamic stub's choice and its plug-in.
      {"stubs", "first plugin", "first plugin.xml", "first_plugin.xml"},
      // A wait whose main and triggering paths begin at two start points.
      {"synch", "wait then trigger", "wait then trigger.xml", "wait_then_trigger.xml"},
      // A timer reset in time by its trigger.
      {"synch", "triggered timer", "triggered timer.xml", "triggered_timer.xml"},
      // An and-fork inside another, the join of both waiting after the inner one's last branch.
      {"synch", "nested branches", "nested branches.xml", "nested_branches.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    loaded_.clear();  // each file from a freshly read design: the design version counts up
    Use(c.design);
    EXPECT_EQ(RunXml(c.scenario).File(c.file), Golden(c.golden));
  }
}

TEST_F(ScenarioXmlTest, AGroupGoesIntoOneFileUpToItsFirstScenarioThatFails) {
  // The third scenario of "parallel" cannot synchronise: it is written as far as it went, and the
  // fourth is not run.
  Use("forks");
  RunResult result = RunGroup("parallel");
  ASSERT_EQ(result.files.size(), 1u);
  EXPECT_EQ(result.files[0].first, "parallel.xml");
  EXPECT_EQ(result.files[0].second, Golden("parallel.xml"));
  EXPECT_EQ(result.log, (Lines{"Both paths did not synchronize at the and join in Map \"root\".|1",
                               "Scenario generation of scenario \"lonely\" aborted."}));

  // A scenario without start point ends the group after the scenarios before it.
  Use("basic");
  result = RunGroup("paths");
  ASSERT_EQ(result.files.size(), 1u);
  const std::string& text = result.files[0].second;
  EXPECT_EQ(ScenarioNames(text), (Lines{"linear", "from environment", "roles"}));
  EXPECT_NE(text.find("scenario-definition-id = \"3\""), std::string::npos);
  const std::string ending = "      </scenario>\n   </group>\n</scenarios>\n";
  EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
  // The log is cleared for each scenario: the window shows the one that stopped the group.
  ASSERT_FALSE(result.log.empty());
  EXPECT_EQ(result.log.back(),
            "Scenario \"no start\" does not have a start point specified.\n"
            "               scenario generation aborted|1");
  // A group without scenarios: the head and an empty group.
  ScenarioList::AddGroup("empty", nullptr);
  result = RunGroup("empty");
  ASSERT_EQ(result.files.size(), 1u);
  EXPECT_NE(result.files[0].second.find("<group name = \"empty\" group-id = \"3\" >\n"
                                        "   </group>\n</scenarios>\n"),
            std::string::npos);
}

TEST_F(ScenarioXmlTest, NamesAreEscapedAndFileNamesCannotLeaveTheWorkingFolder) {
  Load("basic");
  ScenarioDefinition* scenario = Scenario("linear");
  scenario->SetName("a&b");
  RunResult result = RunXml("a&b");
  ASSERT_EQ(result.files.size(), 1u);
  EXPECT_EQ(result.files[0].first, "a&b.xml");
  EXPECT_NE(result.files[0].second.find("<scenario name = \"a&amp;b\" "), std::string::npos);
  const std::string first_version = DesignVersion(result.files[0].second);

  scenario->SetName("../up/.hidden");
  result = RunXml("../up/.hidden");
  ASSERT_EQ(result.files.size(), 1u);
  EXPECT_EQ(result.files[0].first, "_._up_.hidden.xml");
  // Every export takes the next design version.
  EXPECT_NE(DesignVersion(result.files[0].second), first_version);

  scenario->GetGroup()->SetName(".");
  ScenarioXmlGenerator::Instance()->GenerateGroup(scenario->GetGroup());
  EXPECT_EQ(ScenarioXmlGenerator::Instance()->FilesWritten(), Lines{"_.xml"});
  CollectXml();
  EXPECT_EQ(FolderContents(), Lines{});
}

// Two scenarios of 64 accented characters that differ only at their ends once wrote one file (the
// name was cut at 64 bytes), the second replacing the first. Every scenario and group of a design
// now has a file of its own, whatever order they are exported in, and keeps it.
TEST_F(ScenarioXmlTest, EachScenarioAndGroupOfADesignWritesAFileOfItsOwn) {
  Load("basic");
  ScenarioDefinition* linear = Scenario("linear");
  // A scenario that runs as "linear" runs, in a group of its own.
  const auto add = [linear](ScenarioGroup* group, const std::string& name) {
    ScenarioDefinition* scenario = group->AddScenario(name.c_str(), nullptr);
    scenario->CopyFrom(linear);
    return scenario;
  };
  const std::string stem =
      "R\u00e9servation d'un s\u00e9jour d'\u00e9t\u00e9 \u00e0 l'h\u00f4tel, r\u00e9gl\u00e9e "
      "avec paiement c";
  ASSERT_EQ(CharacterCount(stem), 63u);
  linear->SetName((stem + "a").c_str());
  ScenarioGroup* other = ScenarioList::AddGroup("others", nullptr);
  add(other, stem + "b");
  // One name in two groups; names alike but for a character a file name cannot hold; a group
  // named as a scenario.
  add(other, "linear");
  ScenarioDefinition* copy = add(linear->GetGroup(), "linear");
  add(other, "a/b");
  add(other, "a_b");
  ScenarioGroup* named_as_scenario = ScenarioList::AddGroup("a_b", nullptr);
  // Names of 64 characters of four bytes each, more than a file name holds, alike in their
  // first 58.
  const std::string clefs = [] {
    std::string text;
    for (int i = 0; i < 63; ++i) text += "\U0001D11E";
    return text;
  }();
  add(other, clefs + "1");
  add(other, clefs + "2");

  EXPECT_EQ(ScenarioXmlFileName(linear), stem + "a.xml");
  EXPECT_EQ(ScenarioXmlFileName(Scenario(stem + "b")), stem + "b.xml");
  EXPECT_EQ(ScenarioXmlFileName(copy), "linear.xml");
  EXPECT_EQ(ScenarioXmlFileName(other->Scenarios()->Get(2)), "linear-2.xml");
  EXPECT_EQ(ScenarioXmlFileName(Scenario("a/b")), "a_b.xml");
  EXPECT_EQ(ScenarioXmlFileName(Scenario("a_b")), "a_b-2.xml");
  EXPECT_EQ(ScenarioXmlFileName(named_as_scenario), "a_b-3.xml");
  const std::string clefs_file = ScenarioXmlFileName(Scenario(clefs + "1"));
  EXPECT_EQ(ScenarioXmlFileName(Scenario(clefs + "2")),
            clefs_file.substr(0, clefs_file.size() - 4) + "-2.xml");
  EXPECT_LE(clefs_file.size() + 2, 255u);

  // Exported in any order, each keeps its file and no file replaces another.
  for (const std::string& name :
       {stem + "b", stem + "a", std::string("a_b"), std::string("a/b"), clefs + "2", clefs + "1"})
    ScenarioXmlGenerator::Instance()->GenerateScenario(Scenario(name));
  ScenarioXmlGenerator::Instance()->GenerateGroup(named_as_scenario);
  Lines files = FolderContents();
  std::sort(files.begin(), files.end());
  Lines expected = {stem + "a.xml",
                    stem + "b.xml",
                    "a_b.xml",
                    "a_b-2.xml",
                    "a_b-3.xml",
                    clefs_file,
                    clefs_file.substr(0, clefs_file.size() - 4) + "-2.xml"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files, expected);
  for (const std::string& name : {stem + "a", stem + "b", std::string("a/b")}) {
    const std::string text = ReadWholeFile(ScenarioXmlFileName(Scenario(name)));
    EXPECT_EQ(ScenarioNames(text), Lines{EscapeXML(name)}) << name;
  }
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ScenarioXmlTest, AnUnnamedDesignIsNamedAsTheWindowNamesIt) {
  Load("basic");
  gDisplayManager->SetDesignName("");
  const RunResult result = RunXml("linear");
  ASSERT_EQ(result.files.size(), 1u);
  EXPECT_NE(result.files[0].second.find("ucm-file = \"NoName.ucm\" design-name = \"NoName\" "),
            std::string::npos)
      << result.files[0].second;
}

// Saved under a name, a design that had none is named as its file in both scenario files.
TEST_F(ScenarioXmlTest, AnUnnamedDesignSavedUnderANameIsNamedAsItsFile) {
  Load("basic");
  gDisplayManager->SetDesignName("");
  Script().QueueChooseFile(true, directory_ + "/shop.ucm");
  ASSERT_TRUE(SaveDesignFile(true));
  const RunResult xml = RunXml("linear");
  ASSERT_EQ(xml.files.size(), 1u);
  EXPECT_NE(xml.files[0].second.find("ucm-file = \"shop.ucm\" design-name = \"shop\" "),
            std::string::npos)
      << xml.files[0].second;
  const RunResult msc = Run("linear");
  ASSERT_EQ(msc.files.size(), 1u);
  EXPECT_NE(msc.files[0].second.find("/* UCM Design: shop\n"), std::string::npos)
      << msc.files[0].second;
}

TEST_F(ScenarioXmlTest, AFileThatCannotBeWrittenIsReportedAndTheGoodOneStays) {
  Load("basic");
  WriteWholeFile("linear.xml", "the good file\n");
  WithSmallFilesOnly(
      [this] { ScenarioXmlGenerator::Instance()->GenerateScenario(Scenario("linear")); });

  EXPECT_EQ(ScenarioXmlGenerator::Instance()->FilesWritten(), Lines{});
  const Lines log = TakeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("The scenario file \"linear.xml\" could not be written: cannot write", 0),
            0u)
      << log[0];
  EXPECT_EQ(ReadWholeFile("linear.xml"), "the good file\n");
  EXPECT_EQ(FolderContents(), Lines{"linear.xml"});
}

TEST_F(ScenarioXmlTest, AScenarioIsWrittenTheSameAfterRunsThatFailedHalfWay) {
  // Each failed run stops with graph nodes, kept branches and arrival records left on the
  // elements; the next run starts from none of them.
  Load("synch");
  const std::string first =
      WithoutVersion(RunXml("wait then trigger").File("wait then trigger.xml"));
  ASSERT_FALSE(first.empty());
  for (const char* failing : {"never triggered", "trigger only", "timer unset"}) RunXml(failing);
  EXPECT_EQ(WithoutVersion(RunXml("wait then trigger").File("wait then trigger.xml")), first);

  Use("forks");
  RunXml("lonely");  // stops with one branch kept at the and-join
  EXPECT_EQ(WithoutVersion(RunXml("meet").File("meet.xml")), WithoutVersion(Golden("meet.xml")));
}

// And-forks each in a branch of the one before: the file nests a "par" block for each.
TEST_F(ScenarioXmlTest, ParallelBranchesNestedDeeperThanReadersTakeEndTheRunWithAMessage) {
  // As deep as a file may nest them: written whole (and xmllint reads it as it comes).
  LoadText(ChainOfForks(kMaxParDepth, ChainFork::kAnd));
  RunResult result = RunXml("deep");
  EXPECT_EQ(result.log, Lines{});
  ASSERT_EQ(result.files.size(), 1u);
  EXPECT_NE(result.files[0].second.find("name=\"bottom\""), std::string::npos);

  // One deeper: the run says why it ends and writes no file; the group's file holds the steps
  // up to the depth it may nest.
  gDisplayManager->ClearDesign(false);
  LoadText(ChainOfForks(kMaxParDepth + 1, ChainFork::kAnd));
  const Lines too_deep = {
      "The scenario nests parallel branches more than 100 deep, deeper than a scenario file can "
      "hold.|1",
      "Scenario generation of scenario \"deep\" aborted."};
  result = RunXml("deep");
  EXPECT_EQ(result.log, too_deep);
  EXPECT_EQ(result.files.size(), 0u);
  result = RunGroup("chain");
  EXPECT_EQ(result.log, too_deep);
  ASSERT_EQ(result.files.size(), 1u);
  EXPECT_EQ(result.files[0].second.find("name=\"bottom\""), std::string::npos);
  EXPECT_NE(result.files[0].second.find("</scenario>\n   </group>\n</scenarios>\n"),
            std::string::npos);
}

TEST_F(ScenarioXmlTest, TheEndlessLoopIsStoppedWithTheAlertAndWritesNothing) {
  Load("basic");
  // Twice: the loop counts of one run do not carry over into the next.
  ScenarioXmlGenerator::Instance()->GenerateScenario(Scenario("endless"));
  ScenarioXmlGenerator::Instance()->GenerateScenario(Scenario("endless"));
  EXPECT_EQ(Script().CountOf("ShowAlert"), 2);
  EXPECT_EQ(Script().LastCall("ShowAlert"),
            "ShowAlert(Error: Path Loop|Possibly Endless Path Loop Detected in Map root|The same "
            "context of an Or Join has been reached 100 times.| Please use the path control data "
            "model to control path looping.)");
  EXPECT_TRUE(ScenarioXmlGenerator::Instance()->Aborted());
  EXPECT_EQ(ScenarioXmlGenerator::Instance()->FilesWritten(), Lines{});
}

}  // namespace
