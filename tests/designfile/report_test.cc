// The PostScript report: run by Ghostscript, turned into a PDF whose outline and destinations
// are read back, and its frame, scopes and failures.
#include "designfile/report.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "design/responsibility.h"
#include "design/responsibility_manager.h"
#include "design/ucm_set.h"
#include "designfile/design_file_names.h"
#include "designfile/design_file_test_support.h"
#include "designfile/design_reader.h"
#include "designfile/rich_design.h"
#include "output/report_text.h"
#include "scenarios/scenario_definition.h"
#include "support/fake_spoolers.h"
#include "support/graphics_readers.h"
#include "support/postscript_checks.h"
#include "support/random_design.h"
#include "support/scripted_toolkit.h"
#include "support/seed_slices.h"

namespace {

using namespace writer_test;

// Fixture for reports written to the scratch folder. It points TARVIK_HOME at the source tree's
// share folder, because the report needs the prologue ps-header.ps from there, and puts the
// caller's environment back afterwards.
class ReportTest : public WriterScratchTest {
 protected:
  void SetUp() override {
    WriterScratchTest::SetUp();
    const char* home = std::getenv("TARVIK_HOME");
    // The flag keeps an unset variable apart from an empty one. The value is copied to a string
    // because the pointer from getenv may not outlive the setenv below.
    had_home_ = home != nullptr;
    if (had_home_) saved_home_ = home;
    setenv("TARVIK_HOME", TARVIK_SOURCE_DIR "/share", 1);
  }
  void TearDown() override {
    if (had_home_) {
      setenv("TARVIK_HOME", saved_home_.c_str(), 1);
    } else {
      // A variable that was not set is removed again, since setting it to "" would not be the same
      // state.
      unsetenv("TARVIK_HOME");
    }
    WriterScratchTest::TearDown();
  }

  // The rich design, saved as "rich.ucm" in the scratch folder, with one UCM set.
  RichDesign SavedRichDesign() {
    RichDesign design = BuildRichDesign();
    auto* set = new UcmSet("Core (set)", design.root, "the core");
    set->AddMap(design.root, "where it starts");
    set->AddMap(design.plug, nullptr);
    UcmSet::InsertSorted(set);
    // WriteReport refuses a design that has no file path, so the path is set although no design
    // file is written.
    gDesignFilePath = PathOf("rich.ucm");
    gDesignFileName = "rich.ucm";
    return design;
  }

  // Builds the explicit list of maps that WriteReport takes; nullptr in its place stands for the
  // whole design.
  static Cltn<Map*>* ListOf(std::initializer_list<Map*> maps) {
    auto* list = new Cltn<Map*>;
    for (Map* map : maps) list->Add(map);
    return list;
  }

  // The names every link of the report leads to.
  static std::set<std::string> LinkTargets(const std::string& report) {
    std::set<std::string> targets;
    // The name after /Dest is captured when /Rect follows it, which picks out links. Destinations
    // are marked by "/DEST pdfmark" in capitals and don't match. Several links to one target
    // become one entry of the set.
    const std::regex link(R"(/Dest /(\S+) /Rect)");
    for (std::sregex_iterator it(report.begin(), report.end(), link), end; it != end; ++it)
      targets.insert((*it)[1]);
    return targets;
  }

  bool had_home_ = false;
  std::string saved_home_;
};

TEST_F(ReportTest, WholeDesignRunsInGhostscriptAndItsPdfHoldsTheSectionsAndEveryLinkTarget) {
  const RichDesign design = SavedRichDesign();
  // The map current before the report is one the report has no section for, so finding it current
  // afterwards shows that it was put back.
  gDisplayManager->SetCurrentMap(design.spare);
  const std::string path = PathOf("rich.ps");

  ASSERT_TRUE(WriteReport(path, nullptr));

  EXPECT_EQ(Script().CountOf("ShowAlert"), 0);
  EXPECT_EQ(gDisplayManager->CurrentMap(), design.spare);
  // The switch for PDF links is a global and must be off again once the report is written, or
  // later output could carry links too.
  EXPECT_FALSE(gReportPdfLinks);
  // The PostScript is run by itself first, so that an error in it is told apart from a fault in
  // the PDF read back below.
  EXPECT_EQ(GhostscriptProblems(path), "");
  const PdfView pdf = ViewAsPdf(path);
  ASSERT_EQ(pdf.problems, "");
  for (const char* section :
       {"Design Description", "Root Maps", "Plugin Maps", "Main & <Core>", "plug",
        "Map Description", "Parent Map Listing", "Responsibilities", "Map Elements", "Goals",
        "Stubs", "Component Structure", "UCM Sets", "Core-set", "Global Boolean Control Variables",
        "Response Time Requirements", "Hardware Devices", "Data Store Specification"})
    EXPECT_NE(pdf.outline.find(section), std::string::npos) << section << "\n" << pdf.outline;
  // "spare" has nothing to report: its page has no entry of its own.
  EXPECT_EQ(pdf.outline.find("spare"), std::string::npos);

  // Every link leads to a destination the PDF defines: the map pages and the stubs' entries.
  const std::string report = ReadWholeFile(path);
  const std::set<std::string> targets = LinkTargets(report);
  // The destination is "Root" or "Plugin", the map's name with blanks as hyphens and without angle
  // brackets, then ".m" and the map's id. "Main & <Core>" with id 7 would give
  // "RootMain-&-Core.m7". The id keeps maps apart whose names come out the same.
  const std::string root_page = "RootMain-&-Core.m" + std::to_string(design.root->Id());
  const std::string plug_page = "Pluginplug.m" + std::to_string(design.plug->Id());
  EXPECT_TRUE(targets.count(root_page)) << report;
  EXPECT_TRUE(targets.count(plug_page));
  EXPECT_TRUE(targets.count(design.stub->ReportDestination()));  // the stub in the drawing
  // The quotes around the name make the match whole: without them a target ending in "m1" would
  // also be found inside one ending in "m12".
  for (const std::string& target : targets)
    EXPECT_NE(pdf.destinations.find('"' + target + '"'), std::string::npos)
        << target << pdf.destinations;
  EXPECT_NE(pdf.text.find("top level of the design"), std::string::npos) << pdf.text;
}

// Links in the text stand on the name of the map they lead to: the UCM set's maps, the stub's
// plug-in maps and each plug-in map's parent.
TEST_F(ReportTest, EveryLinkLeadsToADestinationAndThoseInTheTextLieOnTheirMapsName) {
  const RichDesign design = SavedRichDesign();
  const std::string path = PathOf("links.ps");
  ASSERT_TRUE(WriteReport(path, nullptr));
  const PdfView pdf = ViewAsPdf(path);
  ASSERT_EQ(pdf.problems, "");

  // Maps the destination of a map page back to the map's name, so a link found in the PDF can be
  // compared with the words it covers.
  std::map<std::string, std::string> names;
  for (Map* map : {design.root, design.plug, design.plug2})
    names[ReportMapDestination(map->GetName(), map->IsRootMap(), map->Id())] = map->GetName();
  int text_links = 0;
  for (const PdfLink& link : pdf.links) {
    SCOPED_TRACE(link.destination);
    EXPECT_NE(pdf.destinations.find('"' + link.destination + '"'), std::string::npos)
        << pdf.destinations;
    // Strictly less on both axes: a box without width or height could not be clicked.
    EXPECT_LT(link.box.x0, link.box.x1);
    EXPECT_LT(link.box.y0, link.box.y1);
    const auto name = names.find(link.destination);
    if (name == names.end()) continue;  // a stub of a drawing
    ++text_links;
    // The words inside the box must be the map's name exactly, so a box that is too wide, too
    // narrow or on the wrong line fails.
    EXPECT_EQ(WordsWithin(pdf, link.box), name->second)
        << link.box.page << ": " << link.box.x0 << " " << link.box.y0 << " " << link.box.x1 << " "
        << link.box.y1;
  }
  // Two UCM sets with two maps each make 4, and with 2 in the stub's entry and 2 parents that is
  // 8. Without this count, a report that lost its text links would pass the loop above.
  EXPECT_EQ(text_links, 8);  // two in each UCM set, two in the stub's entry, two parents
}

// Each variable operation stands on a line of its own, and nothing else is printed over it.
TEST_F(ReportTest, NoTwoWordsOfTheReportOverlap) {
  SavedRichDesign();
  Responsibility* work = ResponsibilityManager::Instance()->FindByLoadId(1);
  ASSERT_NE(work, nullptr);
  work->SetDynamicArrow(nullptr);             // its sign stands on the fork's label in the drawing
  // The first number picks the variable, 1 for "ready" and 2 for "expired"; the second picks the
  // value, 0 for F, 1 for T and 2 for an expression. In the expression "bv2" stands for variable
  // 2, so "!bv2" prints as "!expired".
  work->AddVariableOperation(2, 0, nullptr);  // expired -> F
  work->AddVariableOperation(1, 2, "!bv2");   // ready -> EVAL(!expired)
  work->AddVariableOperation(2, 1, nullptr);  // expired -> T
  const std::string path = PathOf("words.ps");
  ASSERT_TRUE(WriteReport(path, nullptr));
  const PdfView pdf = ViewAsPdf(path);
  ASSERT_EQ(pdf.problems, "");
  std::set<std::string> lines;
  std::istringstream text(pdf.text);
  for (std::string line; std::getline(text, line);) {
    // Trims the blanks on both sides. On a line of blanks alone the first search gives npos and
    // the whole line is erased; the second then finds nothing in the empty string, and npos + 1
    // wraps to 0, so it erases nothing.
    line.erase(0, line.find_first_not_of(' '));
    line.erase(line.find_last_not_of(' ') + 1);
    lines.insert(line);
  }
  // Three of these operations were added above; "ready -> T" was there already. Comparing whole
  // trimmed lines shows that no two operations share a line.
  for (const char* line : {"ready -> T", "expired -> F", "ready -> EVAL(!expired)", "expired -> T"})
    EXPECT_EQ(lines.count(line), 1u) << line << "\n" << pdf.text;
  for (std::size_t i = 0; i < pdf.words.size(); ++i) {
    // Starting at i + 1 compares each pair once and never a word with itself.
    for (std::size_t j = i + 1; j < pdf.words.size(); ++j) {
      EXPECT_FALSE(Overlap(pdf.words[i].box, pdf.words[j].box, 0.5))
          << pdf.words[i].text << " and " << pdf.words[j].text << " on page "
          << pdf.words[i].box.page;
    }
  }
}

// Line breaks in the design's and the map's names stay inside the texts that hold them, and an end
// point 1000 map units away leaves a drawing that still prints.
TEST_F(ReportTest, NamesWithLineBreaksAndAFarOffElementGiveAReportThatRuns) {
  FILE* file = std::fopen(
      (std::string(TARVIK_TEST_DATA) + "/graphics/line-breaks-and-a-far-point.ucm").c_str(), "r");
  ASSERT_NE(file, nullptr);
  std::string why;
  ASSERT_EQ(LoadDesign(file, false, &why), 0) << why;
  // LoadDesign is handed an open stream and no path, so the path that WriteReport insists on is
  // set by hand.
  gDesignFilePath = PathOf("plan.ucm");
  const std::string path = PathOf("plan.ps");
  ASSERT_TRUE(WriteReport(path, nullptr));
  EXPECT_EQ(GhostscriptProblems(path), "");
  const PdfView pdf = ViewAsPdf(path);
  EXPECT_EQ(pdf.problems, "");
  // The part of the name behind the line break has to be printed as text. Had the break ended the
  // string or comment holding it, the rest would have been run as PostScript instead.
  EXPECT_NE(pdf.text.find("injectedcodeinthemap"), std::string::npos) << pdf.text;
}

// A name reads in the report as it was typed: the apostrophe and the grave accent stay straight
// (PostScript's own Latin-1 table has curly quotes at their codes), as do the hyphen and accents,
// in the drawing of the map and in the text.
TEST_F(ReportTest, NamesReadAsTypedWithTheirQuotesHyphensAndAccents) {
  const RichDesign design = SavedRichDesign();
  // The name mixes the characters that PostScript fonts tend to swap: a straight apostrophe, grave
  // accents, a hyphen and accented letters.
  const std::string name = "l'\u00E9t\u00E9 `x` a-b";
  design.stub->SetName(name.c_str());
  const std::string path = PathOf("rich.ps");
  ASSERT_TRUE(WriteReport(path, nullptr));
  const PdfView pdf = ViewAsPdf(path);
  ASSERT_EQ(pdf.problems, "");
  // The stub in the root map's drawing, its section and the parent listings of its two plug-ins.
  EXPECT_EQ(CountOf(pdf.text, name), 4) << pdf.text;
}

class RandomDesignReportTest : public ReportTest,
                               public ::testing::WithParamInterface<SeedSlice> {};

// Whatever names, shapes and positions a design holds, its report runs in Ghostscript, becomes a
// PDF, and every link leads to a destination the PDF has.
TEST_P(RandomDesignReportTest, ReportsOfRandomDesignsRunAndEveryLinkLands) {
  for (const std::uint32_t seed : GetParam().seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::string why;
    ASSERT_EQ(LoadRandomDesign(seed, &why), 0) << why;
    // A design loaded from a seed has no file of its own, and a report without a path is refused.
    gDesignFilePath = PathOf("random.ucm");
    const std::string path = PathOf("random.ps");
    ASSERT_TRUE(WriteReport(path, nullptr)) << Script().LastCall("ShowAlert");
    EXPECT_EQ(GhostscriptProblems(path), "");
    const PdfView pdf = ViewAsPdf(path);
    EXPECT_EQ(pdf.problems, "");
    for (const PdfLink& link : pdf.links) {
      EXPECT_NE(pdf.destinations.find('"' + link.destination + '"'), std::string::npos)
          << link.destination;
      // Equal edges are allowed here, where the rich design's links must have an extent: random
      // designs also hold empty names.
      EXPECT_LE(link.box.x0, link.box.x1);
      EXPECT_LE(link.box.y0, link.box.y1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SeedSlices, RandomDesignReportTest,
                         ::testing::ValuesIn(SeedRange(1, 12, 6)), SeedSliceName);

TEST_F(ReportTest, ACurrentMapReportHoldsThatPageAloneAndLinksOnlyToIt) {
  const RichDesign design = SavedRichDesign();
  gDisplayManager->SetCurrentMap(design.plug);
  // PrintReport takes the scope from the settings, where WriteReport is given the list of maps.
  TheReportSettings().scope = kScopeCurrentMap;
  const std::string path = PathOf("plug.ps");

  ASSERT_TRUE(PrintReport(path));

  const std::string report = ReadWholeFile(path);
  // One destination means one map page. The sections that belong to the whole design, such as UCM
  // sets and hardware devices, must be missing too.
  EXPECT_EQ(CountOf(report, " /DEST pdfmark"), 1) << report;
  EXPECT_EQ(report.find("Title(Root Maps)"), std::string::npos);
  EXPECT_NE(report.find("[/Count 1 /Title(Plugin Maps) /OUT pdfmark"), std::string::npos);
  EXPECT_EQ(report.find("(UCM Sets)"), std::string::npos);
  EXPECT_EQ(report.find("(Hardware Devices)"), std::string::npos);
  // The parent map listing names the root map, without a link to a page the report lacks.
  EXPECT_NE(report.find("(Main & \\<Core\\>) LK\n10 rom (  Stub -  ) S"), std::string::npos);
  EXPECT_TRUE(LinkTargets(report).empty()) << report;
  EXPECT_EQ(GhostscriptProblems(path), "");
}

TEST_F(ReportTest, ScopesListTheCurrentMapAloneOrWithEachSubmapOnce) {
  const RichDesign design = SavedRichDesign();
  gDisplayManager->SetCurrentMap(design.root);
  // The caller owns the list returned for a scope, hence the unique_ptr.
  std::unique_ptr<Cltn<Map*>> alone(MapsOfScope(kScopeCurrentMap));
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->Size(), 1);
  std::unique_ptr<Cltn<Map*>> with_submaps(MapsOfScope(kScopeCurrentMapAndSubmaps));
  ASSERT_NE(with_submaps, nullptr);
  // The root's stub leads to plug and plug2, so with the root itself there are 3 maps. "spare"
  // isn't reached by any stub.
  EXPECT_EQ(with_submaps->Size(), 3);  // root, plug, plug2
  EXPECT_TRUE(with_submaps->Includes(design.plug));
  EXPECT_FALSE(with_submaps->Includes(design.spare));
  // For all maps there is no list: nullptr is what WriteReport takes as the whole design.
  EXPECT_EQ(MapsOfScope(kScopeAllMaps), nullptr);
}

TEST_F(ReportTest, PassEntriesCountOnlyMapsWithSectionsAndNewPagesComeBetweenMaps) {
  const RichDesign design = SavedRichDesign();
  for (const bool new_page : {false, true}) {
    TheReportSettings().new_page = new_page;
    const std::string path = PathOf("pages.ps");
    // "spare" comes first in the list, so the count of the root maps' entry has to pass over it
    // and still take in the map after it.
    ASSERT_TRUE(WriteReport(path, ListOf({design.spare, design.root, design.plug})));
    const std::string report = ReadWholeFile(path);
    // "spare" has neither description nor content: a page without an entry of its own.
    EXPECT_NE(report.find("[/Count 1 /Title(Root Maps) /OUT pdfmark"), std::string::npos);
    EXPECT_EQ(report.find("Title(spare)"), std::string::npos);
    // Page breaks stand between maps and not after the last, so three maps give 2. "spare" takes
    // part in this although it has no outline entry.
    EXPECT_EQ(CountOf(report, "\nnewpage\n"), new_page ? 2 : 0) << new_page;
  }
}

TEST_F(ReportTest, TheDateIsWrittenAsChosen) {
  SavedRichDesign();
  struct Case {
    bool short_date, full_date;
    const char* pattern;
  };
  // With both settings off the date is an empty string. The full form has the layout of ctime: the
  // day is padded to two places with a blank, and the closing newline stays inside the
  // parentheses.
  const Case cases[] = {
      {false, false, R"(\n/date \(\) def\n)"},
      {true, false, R"(\n/date \([A-Z][a-z]{2} \d{1,2} \d{4}\) def\n)"},
      {false, true,
       R"(\n/date \([A-Z][a-z]{2} [A-Z][a-z]{2} [ \d]\d \d\d:\d\d:\d\d \d{4}\n\) def\n)"},
  };
  for (const Case& c : cases) {
    // Both flags are set in each round, because the settings are shared and keep the value of the
    // round before.
    TheReportSettings().short_date = c.short_date;
    TheReportSettings().full_date = c.full_date;
    ASSERT_TRUE(WriteReport(PathOf("dated.ps"), nullptr));
    EXPECT_TRUE(std::regex_search(ReadWholeFile(PathOf("dated.ps")), std::regex(c.pattern)))
        << c.pattern;
  }
}

TEST_F(ReportTest, LargeFontsAndCentredHeadingsChangeTheLines) {
  SavedRichDesign();
  // Font size and heading style are global settings read while the report is written, so they are
  // set before WriteReport.
  SetReportLargeFonts(true);
  gReportCentredHeadings = true;
  ASSERT_TRUE(WriteReport(PathOf("large.ps"), nullptr));
  const std::string report = ReadWholeFile(PathOf("large.ps"));
  EXPECT_NE(report.find("\n/LG { /lg exch def } def 12 LG\n"), std::string::npos);
  // The heading is followed by the centring operator and stands between two rules, so this one
  // string checks size, position and order together.
  EXPECT_NE(report.find("60 PS L 14 bol\n1.5 rule (Design Description) centre s L 1.5 rule L\n"),
            std::string::npos);
  EXPECT_EQ(GhostscriptProblems(PathOf("large.ps")), "");
}

TEST_F(ReportTest, TheScenarioDefinitionsSectionListsGroupsScenariosStartsAndValues) {
  const RichDesign design = SavedRichDesign();
  Start* start = nullptr;
  Cltn<Hyperedge*>* edges = design.root->GetHypergraph()->Edges();
  // Stops at the first start point found. The cast below is sound because the edge type has just
  // been checked.
  for (int i = 0; i < edges->Size() && start == nullptr; ++i) {
    if (edges->GetAtDirect(i)->EdgeType() == kEdgeStart)
      start = static_cast<Start*>(edges->GetAtDirect(i));
  }
  ASSERT_NE(start, nullptr);
  // The parentheses are there on purpose: in a PostScript string they must be written as "\(" and
  // "\)", as the expected text below has them.
  start->SetName("begin (1)");
  // The blank line parts the description into two paragraphs, which come out as two strings with
  // "5 a" between them. The angle brackets in the name are to be escaped.
  ScenarioGroup* group = ScenarioList::AddGroup("Main <flows>", "Every flow.\n\nAnd more.");
  ScenarioDefinition* scenario = group->AddScenario("happy", "   ");  // blanks are no description
  scenario->AddStartPoint(start);
  scenario->VariableInits()->Add(
      VariableValue::Acquire(BooleanVariable::GetVariable(1), 1));  // "ready"
  // Value 0 of variable 2 prints as "expired = F", just as value 1 of variable 1 above prints as
  // "ready = T".
  scenario->Postconditions()->Add(VariableValue::Acquire(BooleanVariable::GetVariable(2), 0));
  // A scenario with no description, starts or values must give its name line and no empty
  // headings.
  group->AddScenario("bare", nullptr);

  ASSERT_TRUE(WriteReport(PathOf("scenarios.ps"), nullptr));
  const std::string report = ReadWholeFile(PathOf("scenarios.ps"));
  // Written as one string so that the order of the parts counts as well. Each "IN" indent is
  // closed by an "OD", and the happy scenario has no description block because its description is
  // blank.
  const std::string section =
      "[/Title(Scenario Definitions) /OUT pdfmark\n"
      "10 rom (Scenario Group - ) S 10 bol (Main \\<flows\\> ) P\n"
      "10 rom\n1 IN ID (Group Description ) P OD\n2 IN ID\n"
      "(Every flow. ) P\n5 a (And more. ) P\nOD\n"
      "10 rom (Scenario - ) S 10 bol (happy ) P\n"
      "10 rom\n1 IN ID (Scenario Starting Points ) P OD\n2 IN ID\n"
      "10 rom (Start Point - ) S 10 bol (begin \\(1\\) ) P\n"
      "10 rom (Map - ) S 10 bol (Main & \\<Core\\> ) P\n"
      "OD\n"
      "10 rom\n1 IN ID (Variable Initializations ) P OD\n2 IN ID\n(ready = T ) P\nOD\n"
      "10 rom\n1 IN ID (Scenario Postconditions ) P OD\n2 IN ID\n(expired = F ) P\nOD\n"
      "10 rom (Scenario - ) S 10 bol (bare ) P\n";
  EXPECT_NE(report.find(section), std::string::npos) << report;
  EXPECT_EQ(GhostscriptProblems(PathOf("scenarios.ps")), "");
  const PdfView pdf = ViewAsPdf(PathOf("scenarios.ps"));
  EXPECT_NE(pdf.outline.find("Scenario Definitions"), std::string::npos) << pdf.outline;

  // Left out with the scenario definitions' option, and when there are none.
  gReportOptions[kReportScenarioDefinitions] = false;
  // The design still holds the scenarios here, so the option alone keeps the section out.
  ASSERT_TRUE(WriteReport(PathOf("without.ps"), nullptr));
  EXPECT_EQ(ReadWholeFile(PathOf("without.ps")).find("Scenario Definitions"), std::string::npos);
  // Switched on again before the scenarios are deleted, so that in the next report their absence
  // is the one reason for the missing section.
  gReportOptions[kReportScenarioDefinitions] = true;
  ScenarioList::DeleteAll();
  ASSERT_TRUE(WriteReport(PathOf("none.ps"), nullptr));
  EXPECT_EQ(ReadWholeFile(PathOf("none.ps")).find("Scenario Definitions"), std::string::npos);
}

TEST_F(ReportTest, FailuresAreReportedAndLeaveNoFile) {
  struct Case {
    const char* what;
    bool saved;
    const char* home;
    const char* output;
    const char* alert;
  };
  // Each case breaks one thing: the design's path, the prologue's folder or the output's folder.
  // The last alert text stops at a bar because just its beginning is compared.
  const Case cases[] = {
      {"unsaved design", false, nullptr, "out.ps",
       "ShowAlert(Error: Printing of Report Failed|The design has not yet been saved.|Please save "
       "the design before printing.|)"},
      {"no prologue", true, "/nonexistent-tarvik-home", "out.ps",
       "ShowAlert(Error: Required File Not Found|The required file ps-header.ps was not found.|"
       "Please install this file in the directory pointed to by TARVIK_HOME.|)"},
      {"folder missing", true, nullptr, "missing/out.ps",
       "ShowAlert(Error: Print to File Failed|The postscript file could not be saved: No such "
       "file or directory.|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Script().Reset();
    // The design is built anew in each round, since the end of the round clears it.
    BuildRichDesign();
    gDesignFilePath = c.saved ? PathOf("rich.ucm") : "";
    if (c.home != nullptr) setenv("TARVIK_HOME", c.home, 1);
    EXPECT_FALSE(WriteReport(PathOf(c.output), nullptr));
    // The good folder is set again before the checks, so the next case fails for its own reason
    // and not for a missing prologue.
    setenv("TARVIK_HOME", TARVIK_SOURCE_DIR "/share", 1);
    EXPECT_EQ(Script().LastCall("ShowAlert").rfind(c.alert, 0), 0u)
        << Script().LastCall("ShowAlert");
    // A refused report must not leave an empty or half-written file at the output path.
    EXPECT_FALSE(std::filesystem::exists(PathOf(c.output)));
    gDisplayManager->ClearDesign(true);
  }
}

}  // namespace

namespace {

class SpoolerTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    spoolers_ = std::make_unique<FakeSpoolers>(dir_);
  }
  void TearDown() override {
    spoolers_.reset();
    ReportTest::TearDown();
  }

  std::unique_ptr<FakeSpoolers> spoolers_;
};

TEST_F(SpoolerTest, ThePrinterNameArrivesWholeAndLpIsTheFallBack) {
  // Blanks, a semicolon, a dollar sign and backquotes would be split or expanded by a shell. The
  // whole name must reach the spooler as one argument.
  const std::string printer = "office 2; rm -rf $HOME `x`";
  struct Case {
    int lpr_status, lp_status;
    bool printed;
    const char* lpr_args;
    const char* lp_args;
  };
  // These strings are named because the cases keep pointers into them; temporaries would be gone
  // before the loop reads them.
  const std::string p_arg = "-P" + printer + "\n";
  const std::string d_arg = "-d" + printer + "\n";
  // When lpr succeeds, lp is not run. When lpr fails, lp gets the same printer with its own option
  // letter, "-d" instead of "-P". The call fails when both do.
  const Case cases[] = {
      {0, 0, true, p_arg.c_str(), "(not run)"},
      {1, 0, true, p_arg.c_str(), d_arg.c_str()},
      {1, 3, false, p_arg.c_str(), d_arg.c_str()},
  };
  for (const Case& c : cases) {
    // Shows the two exit statuses as digits: 1 and 3 give 13.
    SCOPED_TRACE(c.lpr_status * 10 + c.lp_status);
    SavedRichDesign();
    Script().Reset();
    spoolers_->Install("lpr", c.lpr_status);
    spoolers_->Install("lp", c.lp_status);
    EXPECT_EQ(PrintReportOnPrinter(nullptr, printer), c.printed);
    EXPECT_EQ(spoolers_->Recorded("lpr.args"), c.lpr_args);
    EXPECT_EQ(spoolers_->Recorded("lp.args"), c.lp_args);
    // The report waits in a temporary file that its owner alone can read and write.
    EXPECT_EQ(spoolers_->Recorded("lpr.mode"), "600\n");
    // The input is checked at both ends, header and closing "%%EOF", so a report cut short on its
    // way to the spooler is noticed.
    EXPECT_EQ(spoolers_->Recorded("lpr.input").rfind("%!PS-Adobe-2.0\n", 0), 0u);
    EXPECT_NE(spoolers_->Recorded("lpr.input").find("close\n%%EOF\n"), std::string::npos);
    EXPECT_EQ(spoolers_->LeftOverReports(), 0);
    EXPECT_EQ(Script().CountOf("ShowAlert"), c.printed ? 0 : 1);
    if (!c.printed) {
      // The detail names both programs with their own exit status, so the reader of the alert can
      // see that each was tried.
      EXPECT_EQ(
          Script()
              .LastCall("ShowAlert")
              .rfind("ShowAlert(Error: Undefined Printer|The printer " + printer +
                         " does not exist. Enter a valid printer.|lpr: exit status 1; lp: exit "
                         "status 3",
                     0),
          0u)
          << Script().LastCall("ShowAlert");
    }
    // Drops what the fakes recorded, or "(not run)" could no longer be told from the arguments of
    // an earlier round.
    spoolers_->Clear();
    gDisplayManager->ClearDesign(true);
  }
}

TEST_F(SpoolerTest, AReportThatCannotBeWrittenIsNotSpooled) {
  BuildRichDesign();
  gDesignFilePath = "";
  // Both fakes would succeed, so their not being run is due to the failed report and not to a
  // missing program.
  spoolers_->Install("lpr", 0);
  spoolers_->Install("lp", 0);
  EXPECT_FALSE(PrintReportOnPrinter(nullptr, "office"));
  EXPECT_EQ(spoolers_->Recorded("lpr.args"), "(not run)");
  EXPECT_EQ(spoolers_->Recorded("lp.args"), "(not run)");
  EXPECT_EQ(spoolers_->LeftOverReports(), 0);
  // The failed report has raised its own alert, and printing must not add a second one about the
  // printer.
  EXPECT_EQ(Script().CountOf("ShowAlert"), 1);
}

// A spooler that cannot be run says nothing about the printer: with neither program to run the
// message says so; with one that runs and fails, the printer is the likely fault.
TEST_F(SpoolerTest, WithNoSpoolerToRunTheMessageSaysSo) {
  // Keeps the machine's own lpr and lp out of reach, so the outcome doesn't depend on where the
  // test runs.
  spoolers_->HideOtherPrograms();
  const struct {
    bool lp_installed;
    const char* alert;
  } cases[] = {
      {false, "ShowAlert(Error: Printing of Report Failed|Neither lpr nor lp could be run.|lpr: "},
      {true,
       "ShowAlert(Error: Undefined Printer|The printer office does not exist. Enter a valid "
       "printer.|lpr: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lp_installed);
    SavedRichDesign();
    Script().Reset();
    // lpr is missing in both rounds. An lp that runs and exits with 1 is enough to turn the
    // message towards the printer.
    if (c.lp_installed) spoolers_->Install("lp", 1);
    EXPECT_FALSE(PrintReportOnPrinter(nullptr, "office"));
    EXPECT_EQ(Script().CountOf("ShowAlert"), 1);
    // The expected text ends at "lpr: " because the reason after it is left open here.
    EXPECT_EQ(Script().LastCall("ShowAlert").rfind(c.alert, 0), 0u)
        << Script().LastCall("ShowAlert");
    EXPECT_EQ(spoolers_->LeftOverReports(), 0);
    gDisplayManager->ClearDesign(true);
  }
}

}  // namespace
