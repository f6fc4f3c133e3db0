// The files written beside the saved design: the performance data file, which is read back into
// the design too, and the DXL script for the requirements tool.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "design/device_directory.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "design/service_request.h"
#include "designfile/design_file_names.h"
#include "designfile/design_file_test_support.h"
#include "designfile/design_reader.h"
#include "designfile/rich_design.h"
#include "output/formatted.h"
#include "seam/dialogs.h"
#include "support/captured_file.h"
#include "support/random_design.h"
#include "support/scripted_toolkit.h"
#include "support/seed_slices.h"

namespace {

using rich_design::Element;

// The rich design with a value in every performance annotation: an arrival process of each kind,
// the second branch of the fork without a path label, and a responsibility with two requests.
struct PerformanceDesign {
  RichDesign rich;
  Start* exponential = nullptr;
  Start* deterministic = nullptr;
  Start* uniform = nullptr;
  Start* erlang = nullptr;
  Start* expert = nullptr;
  OrFork* fork = nullptr;
  Loop* loop = nullptr;
  Responsibility* work = nullptr;
};

Start* WithArrival(Hyperedge* element, int kind, float parameter1, float parameter2) {
  auto* start = static_cast<Start*>(element);
  start->SetArrivalDistribution(kind);
  start->SetArrivalParameter(parameter1, 1);
  start->SetArrivalParameter(parameter2, 2);
  return start;
}

PerformanceDesign BuildPerformanceDesign() {
  PerformanceDesign design;
  design.rich = BuildRichDesign();
  Map* root = design.rich.root;
  design.exponential = WithArrival(Element(root, 1), kArrivalExponential, 2.5f, 0.0f);
  design.deterministic = WithArrival(Element(root, 21), kArrivalDeterministic, 4.0f, 0.0f);
  design.uniform = WithArrival(Element(root, 41), kArrivalUniform, 0.1f, 1e-5f);
  design.erlang = WithArrival(Element(design.rich.plug, 61), kArrivalErlang, 2.0f, 3.0f);
  design.expert = WithArrival(Element(design.rich.plug2, 71), kArrivalExpert, 0.0f, 0.0f);
  design.expert->SetExpertDistribution("gamma(2, 0.5) \"shifted\" by the time of day, per hour");
  design.fork = static_cast<OrFork*>(Element(root, 4));
  Element(root, 9)->GetPathLabel()->SetLabel("-");
  design.loop = static_cast<Loop*>(Element(root, 45));
  design.work = static_cast<ResponsibilityReference*>(Element(root, 3))->GetResponsibility();
  return design;
}

std::string Number(double value) { return ShortNumber(value); }

std::string ArrivalOf(Start* start) {
  const char* expert = start->ExpertDistribution();
  return Number(start->ArrivalParameter(1)) + " " + Number(start->ArrivalParameter(2)) + " " +
         (expert != nullptr ? expert : "");
}

std::string BranchesOf(OrFork* fork) {
  std::string text;
  for (int i = 0; i < fork->Branches()->Size(); ++i)
    text += Number(fork->Branches()->GetAt(i)->Probability()) + " ";
  return text;
}

std::string BindingsOf(Stub* stub) {
  std::string text;
  for (int i = 0; i < stub->Bindings()->Size(); ++i) {
    PluginBinding* binding = stub->Bindings()->GetAt(i);
    text += std::string(binding->Plugin()->GetName()) + "=" + Number(binding->Probability()) + " ";
  }
  return text;
}

std::string RequestsOf(Responsibility* responsibility) {
  std::string text;
  Cltn<ServiceRequest*>* requests = responsibility->ServiceRequests();
  for (int i = 0; i < requests->Size(); ++i)
    text += std::string(requests->GetAt(i)->RequestNumber()) + "|";
  return text;
}

// Every value the performance data file carries set to another, so that a file read back must
// bring each one back.
void ChangeEveryPerformanceValue() {
  Cltn<Map*>* maps = gDisplayManager->GetMaps();
  for (int m = 0; m < maps->Size(); ++m) {
    Cltn<Hyperedge*>* edges = maps->GetAt(m)->GetHypergraph()->Edges();
    for (int i = 0; i < edges->Size(); ++i) {
      Hyperedge* element = edges->GetAt(i);
      switch (element->EdgeType()) {
        case kEdgeStart: {
          auto* start = static_cast<Start*>(element);
          start->SetArrivalParameter(77.0f, 1);
          start->SetArrivalParameter(78.0f, 2);
          if (start->ArrivalDistribution() == kArrivalExpert) start->SetExpertDistribution("77");
          break;
        }
        case kEdgeOrFork: {
          Cltn<BranchCharacteristic*>* branches = static_cast<OrFork*>(element)->Branches();
          for (int b = 0; b < branches->Size(); ++b) branches->GetAt(b)->SetProbability(0.77f);
          break;
        }
        case kEdgeStub: {
          // A stub with one plug-in map writes no block.
          auto* stub = static_cast<Stub*>(element);
          Cltn<PluginBinding*>* bindings = stub->Bindings();
          for (int b = 0; stub->HasMultiplePlugins() && b < bindings->Size(); ++b)
            bindings->GetAt(b)->SetProbability(0.77f);
          break;
        }
        case kEdgeLoop:
          static_cast<Loop*>(element)->SetLoopCount("77");
          break;
        case kEdgeResponsibility: {
          Responsibility* work =
              static_cast<ResponsibilityReference*>(element)->GetResponsibility();
          Cltn<ServiceRequest*>* requests = work != nullptr ? work->ServiceRequests() : nullptr;
          for (int r = 0; requests != nullptr && r < requests->Size(); ++r)
            requests->GetAt(r)->SetRequestNumber("77");
          break;
        }
        default:
          break;
      }
    }
  }
}

class DataFilesTest : public writer_test::WriterScratchTest {
 protected:
  void SetUp() override {
    WriterScratchTest::SetUp();
    gDisplayManager->ClearDesign();
    Script().Reset();
  }
  void TearDown() override {
    gDisplayManager->ClearDesign();
    gDesignFilePath.clear();
    gDesignFileName.clear();
    WriterScratchTest::TearDown();
  }

  // The design as saved to "<name>.ucm" in the scratch folder.
  void SavedAs(const std::string& name) {
    gDesignFileName = name + ".ucm";
    gDesignFilePath = PathOf(gDesignFileName);
  }

  static std::string Listing() {
    CapturedFile file;
    gDisplayManager->WritePerformanceData(file.get(), "d");
    return file.Text();
  }

  // Reads a design of tests/data (named with its folder) as File Open does.
  static void Load(const std::string& fixture) {
    FILE* stream = std::fopen((std::string(TARVIK_TEST_DATA) + "/" + fixture).c_str(), "r");
    ASSERT_NE(stream, nullptr);
    std::string why;
    ASSERT_EQ(LoadDesign(stream, false, &why), 0) << why;
  }

  // The design as saved, but for the design's id, which each save draws anew.
  std::string Saved(const std::string& file) {
    std::string text = Save(nullptr, nullptr, file);
    const std::size_t at = text.find(" design-id=\"");
    if (at != std::string::npos) text.erase(at, text.find('"', at + 12) + 1 - at);
    return text;
  }

  // Exports the design's performance data, changes every value, and reads the file back: the
  // design must save as it did after the export (which orders or-fork branches by position).
  // The file's text.
  std::string ExportChangeAndImport() {
    const std::string listing = Listing();
    const std::string design = Saved("before.ucm");
    ChangeEveryPerformanceValue();
    Script().Reset();
    EXPECT_TRUE(gDisplayManager->ReadPerformanceData(listing));
    EXPECT_EQ(LogLines(), std::vector<std::string>());
    EXPECT_EQ(Saved("after.ucm"), design);
    return listing;
  }

  // The scan-error log lines of the import, as "message|separator".
  static std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    for (const RecordedCall& call : Script().Records()) {
      if (call.name == "LogScanError") lines.push_back(call.arguments[0] + "|" + call.arguments[1]);
    }
    return lines;
  }
};

class RandomDesignDataFilesTest : public DataFilesTest,
                                  public ::testing::WithParamInterface<SeedSlice> {};

TEST_F(DataFilesTest, ExportWritesEveryBlockOfEveryMapBesideTheDesign) {
  BuildPerformanceDesign();
  SavedAs("rich");
  ExportPerformanceDataFile();
  EXPECT_EQ(Script().CountOf("ShowAlert"), 0);
  const std::string written = ReadWholeFile(PathOf("rich.pfm"));
  const std::string golden = ReadWholeFile(std::string(TARVIK_TEST_DATA) + "/pfm/rich-design.pfm");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(written, golden);
}

TEST_F(DataFilesTest, ExportedValuesComeBackPerElementKind) {
  PerformanceDesign design = BuildPerformanceDesign();
  const std::string file = Listing();
  struct Case {
    const char* kind;
    std::function<std::string()> values;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"exponential start", [&] { return ArrivalOf(design.exponential); },
       [&] { design.exponential->SetArrivalParameter(9.0f, 1); }},
      {"deterministic start", [&] { return ArrivalOf(design.deterministic); },
       [&] { design.deterministic->SetArrivalParameter(9.0f, 1); }},
      {"uniform start", [&] { return ArrivalOf(design.uniform); },
       [&] {
         design.uniform->SetArrivalParameter(9.0f, 1);
         design.uniform->SetArrivalParameter(10.0f, 2);
       }},
      {"erlang start", [&] { return ArrivalOf(design.erlang); },
       [&] {
         design.erlang->SetArrivalParameter(9.0f, 1);
         design.erlang->SetArrivalParameter(10.0f, 2);
       }},
      // The expert text comes back whole: no line end added, nothing cut.
      {"expert start", [&] { return ArrivalOf(design.expert); },
       [&] { design.expert->SetExpertDistribution("other"); }},
      {"or-fork", [&] { return BranchesOf(design.fork); },
       [&] {
         design.fork->Branches()->GetAt(0)->SetProbability(0.5f);
         design.fork->Branches()->GetAt(1)->SetProbability(0.5f);
       }},
      {"stub", [&] { return BindingsOf(design.rich.stub); },
       [&] {
         design.rich.stub->Bindings()->GetAt(0)->SetProbability(0.0f);
         design.rich.stub->Bindings()->GetAt(1)->SetProbability(1.0f);
       }},
      {"loop", [&] { return std::string(design.loop->LoopCount()); },
       [&] { design.loop->SetLoopCount("1"); }},
      {"responsibility", [&] { return RequestsOf(design.work); },
       [&] {
         design.work->ServiceRequests()->GetAt(0)->SetRequestNumber("7");
         design.work->ServiceRequests()->GetAt(1)->SetRequestNumber("8");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string before = c.values();
    c.change();
    ASSERT_NE(c.values(), before);
    Script().Reset();
    EXPECT_TRUE(gDisplayManager->ReadPerformanceData(file));
    EXPECT_EQ(c.values(), before);
    EXPECT_EQ(LogLines(), std::vector<std::string>());
    EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
  }
}

TEST_F(DataFilesTest, ElementsOfTheSameNameEachGetTheirOwnBlock) {
  // New or-forks have no name; two of them on one map must not share the first one's values.
  PerformanceDesign design = BuildPerformanceDesign();
  ASSERT_EQ(AddOrForkAt(static_cast<Empty*>(Element(design.rich.root, 46)), true),
            Applicability::kYes);
  OrFork* second = nullptr;
  Cltn<Hyperedge*>* edges = design.rich.root->GetHypergraph()->Edges();
  for (int i = 0; i < edges->Size(); ++i) {
    if (edges->GetAt(i)->EdgeType() == kEdgeOrFork && edges->GetAt(i) != design.fork)
      second = static_cast<OrFork*>(edges->GetAt(i));
  }
  ASSERT_NE(second, nullptr);
  design.fork->SetName("");
  second->Branches()->GetAt(0)->SetProbability(0.125f);
  second->Branches()->GetAt(1)->SetProbability(0.875f);
  const std::string first_values = BranchesOf(design.fork);
  const std::string second_values = BranchesOf(second);
  const std::string file = Listing();

  for (OrFork* fork : {design.fork, second}) {
    for (int i = 0; i < 2; ++i) fork->Branches()->GetAt(i)->SetProbability(0.5f);
  }
  EXPECT_TRUE(gDisplayManager->ReadPerformanceData(file));
  EXPECT_EQ(BranchesOf(design.fork), first_values);
  EXPECT_EQ(BranchesOf(second), second_values);
}

TEST_F(DataFilesTest, ReaderTakesOtherLineEndsAndBlankLines) {
  BuildPerformanceDesign();
  const std::string file = Listing();
  std::string crlf;
  for (char c : file) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // More blank lines, some with blanks and tabs, wherever a line with a label of its own follows.
  std::string spaced;
  for (std::size_t i = 0; i < file.size(); ++i) {
    spaced += file[i];
    if (file[i] == '\n' && i + 1 < file.size() &&
        !std::isdigit(static_cast<unsigned char>(file[i + 1])))
      spaced += "\n \t\n";
  }
  std::string unterminated = file;
  while (!unterminated.empty() && unterminated.back() == '\n') unterminated.pop_back();
  const std::string unchanged = Listing();
  for (const std::string& variant : {crlf, spaced, unterminated}) {
    gDisplayManager->ClearDesign();
    BuildPerformanceDesign();
    // Every value away from the file's...
    const std::string other = std::string("Map\t\"Main & <Core>\"\n") +
                              "Loop\t\"repeat\"\nloop count\t1\n" +
                              "Or Fork\t\"choice\"\n\"a\"\n0\n\"b\"\n1\n";
    ASSERT_TRUE(gDisplayManager->ReadPerformanceData(other));
    ASSERT_NE(Listing(), unchanged);
    // ...and back.
    EXPECT_TRUE(gDisplayManager->ReadPerformanceData(variant));
    EXPECT_EQ(Listing(), unchanged);
  }
}

// A valid start that the cases below would change if they were read in part: the loop count
// becomes 7.
const char kLoopTo7[] = "Map\t\"Main & <Core>\"\nLoop\t\"repeat\"\nloop count\t7\n";

TEST_F(DataFilesTest, TextNotUnderstoodIsReportedByLineAndChangesNothing) {
  struct Case {
    std::string tail;  // after the three lines of kLoopTo7
    std::string report;
  };
  const std::string long_name(100000, 'x');
  const Case cases[] = {
      {"Start\t\"begin\n", "Line 4: the closing double quote is missing."},
      {"Map\t\"\n", "Line 4: the closing double quote is missing."},
      {std::string("Start\t\"be\0gin\"\n", 15), "Line 4: the name holds a zero byte."},
      {"Start\t\"" + long_name, "Line 4: the closing double quote is missing."},
      {"Start\t\"begin\"",
       "Line 4: the file ends before the line \"Arrival Process\" of this block."},
      {"Start\t\"begin\"\nArrival Process\tPoisson\n",
       "Line 5: \"Poisson\" is not an arrival process."},
      {"Start\t\"begin\"\nArrival Process\t" + long_name + "\n",
       "Line 5: \"" + long_name.substr(0, 64) + "...\" is not an arrival process."},
      {"Start\t\"begin\"\nArrival Process\tExponential\nMean\tabc\n",
       "Line 6: \"abc\" is not a number."},
      {"Start\t\"begin\"\nArrival Process\tExponential\nMean\t1e999\n",
       "Line 6: \"1e999\" is not a number."},
      {"Start\t\"begin\"\nArrival Process\tExponential\nMean\tnan\n",
       "Line 6: \"nan\" is not a number."},
      {"Start\t\"begin\"\nArrival Process\tExponential\nMean\t1,5\n",
       "Line 6: \"1,5\" is not a number."},
      {"Start\t\"begin\"\nArrival Process\tExponential\nMean\t+-1\n",
       "Line 6: \"+-1\" is not a number."},
      {"Start\t\"begin\"\nArrival Process\tUniform\nLow\t1\nMean\t2\n",
       "Line 7: the line \"High\" with its value was expected."},
      // Beyond what a design file holds.
      {"Start\t\"begin\"\nArrival Process\tExponential\nMean\t2e15\n",
       "Line 6: \"2e15\" is not a number."},
      {"Or Fork\t\"choice\"\n\n\"a\"\n2e15\n", "Line 7: \"2e15\" is not a probability."},
      {"Stub\t\"select\"\n\"plug\"\n-2e15\n", "Line 6: \"-2e15\" is not a probability."},
      {"Or Fork\t\"choice\"\n\"a\"", "Line 5: the file ends before the probability of this line."},
      {"Responsibility\t\"work\"\n\"cpu\"",
       "Line 5: the file ends before the request number of this line."},
      {"Responsibility\t\"work\"\n\"cpu\"\n" + std::string(30, '9') + "\n",
       "Line 6: the request number is longer than 29 characters."},
      {"Loop\t\"repeat\"\nloop count\t" + std::string(20, '9') + "\n",
       "Line 5: the loop count is longer than 19 characters."},
      {"Loop\t\"repeat\"\nloopcount 3\n",
       "Line 5: the line \"loop count\" with its value was expected."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    gDisplayManager->ClearDesign();
    BuildPerformanceDesign();
    const std::string before = Listing();
    Script().Reset();
    EXPECT_FALSE(gDisplayManager->ReadPerformanceData(kLoopTo7 + c.tail));
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{
                  c.report + "|1", "Import Performance Data aborted: nothing was changed.|0"}));
    EXPECT_EQ(Listing(), before);
    EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
  }
}

// The import stops at the first block naming what the design lacks, with the block's header line
// cut before its closing quote, or at the first that does not fit its element, with the reason;
// what came before stays, what follows is not read.
TEST_F(DataFilesTest, TheImportStopsAtTheFirstBlockThatDoesNotFitTheDesign) {
  struct Case {
    std::string block;  // between kLoopTo7 and a block that would change "second"
    std::string report;
  };
  const Case cases[] = {
      {"Map\t\"nowhere\"\nLoop\t\"repeat\"\nloop count\t9\n", "Map\t\"nowhere not found."},
      {"Start\t\"nobody\"\nArrival Process\tExponential\nMean\t1\n", "Start\t\"nobody not found."},
      // A name of another kind of element: the or-fork is no start point.
      {"Start\t\"choice\"\nArrival Process\tExponential\nMean\t1\n", "Start\t\"choice not found."},
      // A second block for the one loop of that name.
      {"Loop\t\"repeat\"\nloop count\t9\n", "Loop\t\"repeat not found."},
      {"Or Fork\t\"choice\"\n\"a\"\n1\n",
       "Line 4: Or Fork \"choice\" has 2 branches in the design, not 1."},
      {"Stub\t\"select\"\n\"plug\"\n0\n\"spare\"\n1\n",
       "Line 4: Stub \"select\" has no plug-in map \"spare\"."},
      {"Responsibility\t\"work\"\n\"cpu\"\n3\n",
       "Line 4: Responsibility \"work\" has 2 service requests in the design, not 1."},
      {"Start\t\"timed\"\nArrival Process\tExponential\nMean\t1\n",
       "Line 4: Start \"timed\" has the arrival process Uniform in the design, which takes 2 "
       "values, not 1."},
      {"Start\t\"begin\"\nArrival Process\tExpert\nExpert\tgamma\n",
       "Line 4: Start \"begin\" takes a number, not \"gamma\"."},
  };
  const std::string then_second =
      "Map\t\"Main & <Core>\"\nStart\t\"second\"\nArrival Process\tDeterministic\nValue\t9\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    gDisplayManager->ClearDesign();
    PerformanceDesign design = BuildPerformanceDesign();
    const std::string requests = RequestsOf(design.work);
    const std::string bindings = BindingsOf(design.rich.stub);
    const std::string branches = BranchesOf(design.fork);
    const std::string begin = ArrivalOf(design.exponential);
    const std::string timed = ArrivalOf(design.uniform);
    Script().Reset();
    EXPECT_FALSE(gDisplayManager->ReadPerformanceData(kLoopTo7 + c.block + then_second));
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{c.report + "|1", "Import Performance Data aborted.|0"}));
    EXPECT_STREQ(design.loop->LoopCount(), "7");
    EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
    EXPECT_EQ(ArrivalOf(design.deterministic), "4 0 ");
    EXPECT_EQ(ArrivalOf(design.exponential), begin);
    EXPECT_EQ(ArrivalOf(design.uniform), timed);
    EXPECT_EQ(RequestsOf(design.work), requests);
    EXPECT_EQ(BindingsOf(design.rich.stub), bindings);
    EXPECT_EQ(BranchesOf(design.fork), branches);
  }

  // A block before any map line has no map to be found in; nothing is read.
  gDisplayManager->ClearDesign();
  PerformanceDesign design = BuildPerformanceDesign();
  Script().Reset();
  EXPECT_FALSE(gDisplayManager->ReadPerformanceData(
      std::string("Loop\t\"repeat\"\nloop count\t9\n") + kLoopTo7));
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"Loop\t\"repeat not found.|1",
                                                  "Import Performance Data aborted.|0"}));
  EXPECT_STREQ(design.loop->LoopCount(), "3 times");
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
}

// A start point whose arrival process is not the one the file names takes the values as its own
// process reads them: the first value, or the first two, or the first as its expert text.
TEST_F(DataFilesTest, AStartPointTakesTheValuesAsItsOwnArrivalProcessReadsThem) {
  struct Case {
    Start* PerformanceDesign::*start;
    std::string block;  // the map line, the start's header line and what follows
    std::string values;
  };
  const std::string main = "Map\t\"Main & <Core>\"\nStart\t";
  const Case cases[] = {
      {&PerformanceDesign::deterministic,
       main + "\"second\"\nArrival Process\tExponential\nMean\t1.5\n", "1.5 0 "},
      {&PerformanceDesign::exponential,
       main + "\"begin\"\nArrival Process\tUniform\nLow\t1\nHigh\t2\n", "1 0 "},
      {&PerformanceDesign::uniform,
       main + "\"timed\"\nArrival Process\tErlang\nMean\t6\nKernel\t7\n", "6 7 "},
      {&PerformanceDesign::expert,
       "Map\t\"plug2\"\nStart\t\"in2\"\nArrival Process\tDeterministic\nValue\t5\n", "0 0 5"},
      {&PerformanceDesign::erlang,
       "Map\t\"plug\"\nStart\t\"in\"\nArrival Process\tUniform\nLow\t4\nHigh\t5\n", "4 5 "},
      {&PerformanceDesign::deterministic,
       main + "\"second\"\nArrival Process\tExpert\nExpert\t 8 \n", "8 0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    gDisplayManager->ClearDesign();
    PerformanceDesign design = BuildPerformanceDesign();
    Script().Reset();
    EXPECT_TRUE(gDisplayManager->ReadPerformanceData(c.block));
    EXPECT_EQ(LogLines(), std::vector<std::string>());
    EXPECT_EQ(ArrivalOf(design.*c.start), c.values);
  }
}

// What a design file holds, the export writes and the import reads back: probabilities beyond 0
// and 1 (the design reader takes any), negative parameters.
TEST_F(DataFilesTest, ValuesOfAnyDesignFileComeBackThroughTheFile) {
  PerformanceDesign design = BuildPerformanceDesign();
  design.fork->Branches()->GetAt(0)->SetProbability(3.0f);
  design.fork->Branches()->GetAt(1)->SetProbability(-0.5f);
  design.rich.stub->Bindings()->GetAt(0)->SetProbability(1e15f);
  design.exponential->SetArrivalParameter(-2.0f, 1);
  const std::string before =
      BranchesOf(design.fork) + BindingsOf(design.rich.stub) + ArrivalOf(design.exponential);
  const std::string file = Listing();
  design.fork->Branches()->GetAt(0)->SetProbability(0.0f);
  design.rich.stub->Bindings()->GetAt(0)->SetProbability(0.0f);
  design.exponential->SetArrivalParameter(1.0f, 1);
  EXPECT_TRUE(gDisplayManager->ReadPerformanceData(file));
  EXPECT_EQ(LogLines(), std::vector<std::string>());
  EXPECT_EQ(BranchesOf(design.fork) + BindingsOf(design.rich.stub) + ArrivalOf(design.exponential),
            before);

  // The project's own design with a branch probability of 3.
  gDisplayManager->ClearDesign();
  ASSERT_NO_FATAL_FAILURE(Load("lqn/or-fork.ucm"));
  const std::string listing = Listing();
  ASSERT_NE(listing.find("\n3"), std::string::npos) << listing;
  EXPECT_TRUE(gDisplayManager->ReadPerformanceData(listing));
  EXPECT_EQ(LogLines(), std::vector<std::string>());
  EXPECT_EQ(Listing(), listing);
}

// A request for a device deleted since stays in the design but is in neither file, so the
// performance data exported before a save reads back into the design as reopened.
TEST_F(DataFilesTest, ARequestOfADeletedDeviceIsInNeitherFile) {
  PerformanceDesign design = BuildPerformanceDesign();
  ASSERT_FALSE(RequestsOf(design.work).empty());
  design.work->AddServiceRequest(8, "4");  // no device 8 is left
  const std::string listing = Listing();
  EXPECT_EQ(listing.find("dv8"), std::string::npos) << listing;
  EXPECT_TRUE(gDisplayManager->ReadPerformanceData(listing));
  EXPECT_EQ(LogLines(), std::vector<std::string>());

  Saved("kept.ucm");
  gDisplayManager->ClearDesign();
  FILE* stream = std::fopen(PathOf("kept.ucm").c_str(), "r");
  ASSERT_NE(stream, nullptr);
  std::string why;
  ASSERT_EQ(LoadDesign(stream, false, &why), 0) << why;
  Script().Reset();
  EXPECT_TRUE(gDisplayManager->ReadPerformanceData(listing));
  EXPECT_EQ(LogLines(), std::vector<std::string>());
  EXPECT_EQ(Listing(), listing);
}

// Random designs of every shape, names and an expert text with line breaks among them, arrival
// values with all six decimals of the design file: every value of the file the export writes
// comes back, so the design saves as it did.
TEST_P(RandomDesignDataFilesTest, ExportedFilesOfRandomDesignsReadBack) {
  for (const std::uint32_t seed : GetParam().seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::string why;
    ASSERT_EQ(LoadRandomDesign(seed, &why), 0) << why;
    ExportChangeAndImport();
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(SeedSlices, RandomDesignDataFilesTest,
                         ::testing::ValuesIn(SeedRange(1, 200, 4)), SeedSliceName);

// Every text the file holds with a line break in it (the design's and the maps' names, the
// elements' names, a branch's path label, a plug-in map and a device, the expert text, a loop
// count and a request number) is written on its line with the break escaped, and read back whole
// to find its element.
TEST_F(DataFilesTest, TextsWithLineBreaksStayOnTheirLineAndComeBackWhole) {
  PerformanceDesign design = BuildPerformanceDesign();
  gDisplayManager->SetDesignName("Rich\ndesign");
  design.rich.root->SetName("Main\nmap");
  design.rich.plug->SetName("C:\\new\nplug");
  design.exponential->SetName("be\ngin");
  design.expert->SetExpertDistribution("gamma(2, 0.5)\nper hour\n");
  design.fork->SetName("cho\r\nice");
  Element(design.rich.root, 5)->GetPathLabel()->SetLabel("fast\nlane");
  design.rich.stub->SetName("sel\nect");
  design.loop->SetName("re\npeat");
  design.loop->SetLoopCount("3\ntimes");
  design.work->SetName("wo\nrk");
  design.work->ServiceRequests()->GetAt(1)->SetRequestNumber("1\nor 2");
  DeviceDirectory::Instance()->FindDevice(1)->SetName("cpu\none");
  SavedAs("breaks");
  ExportPerformanceDataFile();
  EXPECT_EQ(ReadWholeFile(PathOf("breaks.pfm")),
            ReadWholeFile(std::string(TARVIK_TEST_DATA) + "/pfm/line-breaks.pfm"));
  ExportChangeAndImport();
}

// A file of the format's first form holds names as they are, backslashes and all: a name that
// the design lacks once its "\n", "\r" or "\\" are read as escapes is found as written, and the
// file's values come back; written again, the names take their escapes and read back as well.
TEST_F(DataFilesTest, AFileOfTheFirstFormWithBackslashesInNamesReadsBack) {
  PerformanceDesign design = BuildPerformanceDesign();
  design.exponential->SetName("C:\\new");
  design.work->SetName("x\\ry");
  design.rich.plug->SetName("p\\\\q");
  const std::string first_form =
      ReadWholeFile(std::string(TARVIK_TEST_DATA) + "/pfm/first-form.pfm");
  ASSERT_FALSE(first_form.empty());
  EXPECT_TRUE(gDisplayManager->ReadPerformanceData(first_form));
  EXPECT_EQ(LogLines(), std::vector<std::string>());
  std::string escaped = first_form;
  for (const auto& [as_written, with_escapes] :
       {std::pair<std::string, std::string>{"\"C:\\new\"", "\"C:\\\\new\""},
        {"\"x\\ry\"", "\"x\\\\ry\""},
        {"\"p\\\\q\"", "\"p\\\\\\q\""}}) {
    for (std::size_t at = 0; (at = escaped.find(as_written, at)) != std::string::npos;
         at += with_escapes.size())
      escaped.replace(at, as_written.size(), with_escapes);
  }
  EXPECT_EQ(Listing(), escaped);
  ExportChangeAndImport();
}

// Arrival values of a design file, with all six decimals it keeps, come back exactly: the file
// gives them the digits they need.
TEST_F(DataFilesTest, StartPointValuesOfTheDesignFileComeBackExactly) {
  ASSERT_NO_FATAL_FAILURE(Load("pfm/start-values.ucm"));
  const std::string listing = ExportChangeAndImport();
  EXPECT_NE(listing.find("Mean\t8.799472\nKernel\t3.141593\n"), std::string::npos) << listing;
  EXPECT_NE(Save().find("kernel=\"3.141593\" mean=\"8.799472\""), std::string::npos);
}

TEST_F(DataFilesTest, ImportReadsTheChosenFile) {
  PerformanceDesign design = BuildPerformanceDesign();
  WriteWholeFile(PathOf("values.pfm"), kLoopTo7);

  Script().QueueChooseFile(false);
  ImportPerformanceDataFile();
  EXPECT_EQ(Script().LastCall("ChooseFile"),
            "ChooseFile(Import Performance File|Import Performance File||*.pfm|)");
  EXPECT_STREQ(design.loop->LoopCount(), "3 times");

  Script().QueueChooseFile(true, PathOf("missing.pfm"));
  ImportPerformanceDataFile();
  EXPECT_EQ(Script().LastCall("ShowAlert"), "ShowAlert(Error: File Load Failed|The file " +
                                                PathOf("missing.pfm") + " |could not be found.|)");

  Script().QueueChooseFile(true, PathOf("values.pfm"));
  ImportPerformanceDataFile();
  EXPECT_STREQ(design.loop->LoopCount(), "7");
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
  EXPECT_EQ(gDialogOpen, 0);
}

TEST_F(DataFilesTest, ExportNamesTheDesignAfterItsFileWhenItHasNoName) {
  BuildPerformanceDesign();
  gDisplayManager->SetDesignName("");
  SavedAs("plan");
  ExportPerformanceDataFile();
  const std::string text = ReadWholeFile(PathOf("plan.pfm"));
  EXPECT_EQ(text.rfind("Performance Data for design \"plan\"\n\n\nMap\t\"Main & <Core>\"\n", 0), 0u)
      << text;
}

// The exports of the performance data and of the DXL script share their refusals and failures.
struct ExportCommand {
  const char* ending;
  void (*run)();
  const char* title;
  const char* advice;
};

const ExportCommand kExports[] = {
    {".pfm", ExportPerformanceDataFile, "Error: Export Performance Data Failed",
     "Please save design before perfroming this operation."},
    {".dxl", ExportDXLFile, "Error: Export DXL Failed",
     "Please save design before performing this operation."},
};

TEST_F(DataFilesTest, ExportsRefuseAnUnsavedDesign) {
  BuildPerformanceDesign();
  for (const ExportCommand& command : kExports) {
    SCOPED_TRACE(command.ending);
    Script().Reset();
    command.run();
    EXPECT_EQ(Script().LastCall("ShowAlert"), std::string("ShowAlert(") + command.title +
                                                  "|The design has not been saved.|" +
                                                  command.advice + "|)");
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(DataFilesTest, FailedExportsSaySoAndKeepTheFileThatWasThere) {
  BuildPerformanceDesign();
  // A folder that does not exist, then a file system that takes no more than 16 bytes.
  for (const ExportCommand& command : kExports) {
    SCOPED_TRACE(command.ending);
    gDesignFilePath = PathOf("gone/plan.ucm");
    Script().Reset();
    command.run();
    const std::string alert = Script().LastCall("ShowAlert");
    EXPECT_EQ(alert.rfind(std::string("ShowAlert(") + command.title + "|The file " +
                              PathOf(std::string("gone/plan") + command.ending) +
                              " |could not be written.|cannot create a temporary file",
                          0),
              0u)
        << alert;
  }

  SavedAs("plan");
  for (const ExportCommand& command : kExports)
    WriteWholeFile(PathOf(std::string("plan") + command.ending), "good");
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = previous;
  limit.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  for (const ExportCommand& command : kExports) {
    SCOPED_TRACE(command.ending);
    Script().Reset();
    command.run();
    EXPECT_NE(Script().LastCall("ShowAlert").find("|could not be written.|cannot write "),
              std::string::npos)
        << Script().LastCall("ShowAlert");
    EXPECT_EQ(ReadWholeFile(PathOf(std::string("plan") + command.ending)), "good");
    EXPECT_EQ(Script().CountOf("ForgetFileSelectorCache"), 0);
  }
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);
  // No temporary file is left behind.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2);
}

// ---- DXL script

TEST_F(DataFilesTest, DxlExportWritesDevicesComponentsAndResponsibilitiesOfEveryMap) {
  BuildPerformanceDesign();
  SavedAs("rich");
  ExportDXLFile();
  EXPECT_EQ(Script().CountOf("ShowAlert"), 0);
  const std::string golden = ReadWholeFile(std::string(TARVIK_TEST_DATA) + "/dxl/rich-design.dxl");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(ReadWholeFile(PathOf("rich.dxl")), golden);
}

// The script as a C program: the import library's calls become calls of a function that prints
// each field as the compiler read it, fields and calls apart by control characters no name holds.
// Everything else (comments, blank lines) is left as it is, so a name that ended its comment
// early leaves script text that the compiler refuses.
std::string AsCProgram(const std::string& script) {
  std::string program =
      "#include <stdio.h>\n"
      "static void show(const char* function, const char* const* fields) {\n"
      "  printf(\"%s\", function);\n"
      "  for (; *fields != 0; ++fields) printf(\"\\x1f%s\", *fields);\n"
      "  printf(\"\\x1e\");\n"
      "}\n"
      "#define device(...) show(\"device\", (const char* const[]){__VA_ARGS__, 0})\n"
      "#define component(...) show(\"component\", (const char* const[]){__VA_ARGS__, 0})\n"
      "#define responsibility(...) show(\"responsibility\", (const char* const[]){__VA_ARGS__, "
      "0})\n";
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    if (line == "#include \"importUCM v4.dxl\"") {
      program += "/* the import library */\n";
    } else if (line == "beginOfImport") {
      program += "int main(void) {\n";
    } else if (line == "endOfImport") {
      program += "  return 0;\n}\n";
    } else if (line.rfind("\t", 0) == 0 && line.size() > 2 &&
               line.compare(line.size() - 2, 2, " )") == 0 && line.rfind("\t//", 0) != 0) {
      program += line + ";\n";
    } else {
      program += line + "\n";
    }
  }
  return program;
}

TEST_F(DataFilesTest, DxlNamesWithQuotesBackslashesAndLineBreaksStayInsideTheirStrings) {
  PerformanceDesign design = BuildPerformanceDesign();
  const std::string design_name = "plan \"A\" \\ B\nbeginOfImport";
  const std::string map_name = "map\r\nendOfImport \"\\";
  const std::string device_name = "cpu \"2\"\\\n";
  const std::string component_name = "box \\\"\nx";
  const std::string responsibility_name = "say \"hi\"\n\\";
  const std::string request = "3\\\"\n";
  design.rich.plug2->SetName(map_name.c_str());
  Device* cpu =
      DeviceDirectory::Instance()->AddNewDevice(kDeviceProcessor, device_name.c_str(), 1.0, "");
  design.rich.server->SetName(component_name.c_str());
  design.work->SetName(responsibility_name.c_str());
  design.work->AddServiceRequest(cpu->Id(), request.c_str());
  CapturedFile script;
  gDisplayManager->WriteDXL(script.get(), design_name.c_str());

  WriteWholeFile(PathOf("script.c"), AsCProgram(script.Text()));
  const std::string compile = "cc -std=c99 -o '" + PathOf("script") + "' '" + PathOf("script.c") +
                              "' > '" + PathOf("compiler.log") + "' 2>&1";
  ASSERT_EQ(std::system(compile.c_str()), 0) << ReadWholeFile(PathOf("compiler.log")) << "\n"
                                             << AsCProgram(script.Text());
  const std::string run = "'" + PathOf("script") + "' > '" + PathOf("calls") + "'";
  ASSERT_EQ(std::system(run.c_str()), 0);

  std::vector<std::vector<std::string>> calls;
  std::istringstream records(ReadWholeFile(PathOf("calls")));
  for (std::string record; std::getline(records, record, '\x1e');) {
    std::vector<std::string> fields;
    std::istringstream parts(record);
    for (std::string field; std::getline(parts, field, '\x1f');) fields.push_back(field);
    calls.push_back(fields);
  }
  auto has_call = [&calls](const std::vector<std::string>& expected) {
    for (const auto& call : calls) {
      if (call == expected) return true;
    }
    return false;
  };
  EXPECT_TRUE(has_call({"device", "d" + std::to_string(cpu->Id()), device_name, "1"}));
  EXPECT_TRUE(has_call({"component", "c" + std::to_string(design.rich.server->Id()), component_name,
                        "Process", "d1"}));
  EXPECT_TRUE(
      has_call({"responsibility", "r" + std::to_string(design.work->Id()), responsibility_name, "2",
                "1", request, "c" + std::to_string(design.rich.server->Id())}));
  // One call per device, component reference and responsibility reference of the design.
  EXPECT_EQ(calls.size(), 3u + 5u + 3u);
}

}  // namespace
