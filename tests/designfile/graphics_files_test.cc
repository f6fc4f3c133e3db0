// The graphics files batch: names beside the design, every format read back by a real reader or
// our own, the stub links between SVG files, and the failures that stop the batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "designfile/design_file_names.h"
#include "designfile/design_file_test_support.h"
#include "designfile/design_reader.h"
#include "designfile/graphics_files.h"
#include "designfile/whole_map.h"
#include "display/presentation.h"
#include "paths/hypergraph.h"
#include "paths/stub.h"
#include "seam/dialogs.h"
#include "support/cgm_checker.h"
#include "support/graphics_readers.h"
#include "support/mif_tokenizer.h"
#include "support/postscript_checks.h"
#include "support/random_design.h"
#include "support/recording_presentation.h"
#include "support/scripted_toolkit.h"
#include "support/seed_slices.h"

namespace {

class GraphicsFilesTest : public DesignFileTest {
 protected:
  // Reads a design of tests/data/designs (or another folder of tests/data named with it) and
  // takes it as saved at `design` in the scratch folder.
  void Open(const std::string& fixture, const std::string& design = "plan.ucm") {
    const std::string in = fixture.find('/') == std::string::npos ? "/designs/" : "/";
    FILE* file = std::fopen((std::string(TARVIK_TEST_DATA) + in + fixture).c_str(), "r");
    ASSERT_NE(file, nullptr);
    std::string why;
    ASSERT_EQ(LoadDesign(file, false, &why), 0) << why;
    gDesignFilePath = PathOf(design);
    Script().Reset();
  }

  // The batch of one format over the scope, as the menu command and the chooser's answer run it.
  bool Write(int format, int scope = kScopeAllMaps) {
    CreateGraphicsFiles(format);
    EXPECT_EQ(Script().CountOf("ChooseOutputMaps"), 1);
    Script().Reset();
    return WriteGraphicsFiles(scope, nullptr);
  }

  std::vector<std::string> MapNames() {
    std::vector<std::string> names;
    Cltn<Map*>* maps = gDisplayManager->GetMaps();
    for (int i = 0; i < maps->Size(); ++i) names.push_back(maps->GetAt(i)->GetName());
    return names;
  }

  // The files the scratch folder holds, by name.
  std::set<std::string> Files() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
};

TEST_F(GraphicsFilesTest, NamesStayInTheDesignFolderAndTwoMapsNeverShareOne) {
  new Map("root", kRootMap);
  new Map("a/b", kPluginMap);
  new Map("a_b", kPluginMap);
  new Map("../up", kPluginMap);
  // Control characters, of ASCII and beyond it (U+0085 in UTF-8), each become "_".
  new Map("two\nlines\ttab\x7f\xc2\x85\xc3\xa9", kPluginMap);
  const auto names = GraphicsFileNames("/d/plan.ucm", kGraphicsEps);
  ASSERT_EQ(names.size(), 5u);
  std::map<std::string, std::string> by_map;
  std::set<std::string> distinct;
  for (const auto& [map, name] : names) {
    by_map[map->GetName()] = name;
    distinct.insert(name);
    EXPECT_EQ(std::filesystem::path(name).parent_path(), "/d") << name;
  }
  EXPECT_EQ(distinct.size(), 5u);
  EXPECT_EQ(by_map["root"], "/d/plan-root.eps");
  EXPECT_EQ(by_map["a/b"], "/d/plan-a_b.eps");  // "a/b" sorts before "a_b" and keeps the name
  EXPECT_EQ(by_map["a_b"], "/d/plan-a_b-2.eps");
  EXPECT_EQ(by_map["../up"], "/d/plan-.._up.eps");
  EXPECT_EQ(by_map["two\nlines\ttab\x7f\xc2\x85\xc3\xa9"], "/d/plan-two_lines_tab__\xc3\xa9.eps");
  EXPECT_EQ(GraphicsFileNames("/d/plan", kGraphicsSvg).at(gDisplayManager->FindMap("root")),
            "/d/plan-root.svg");
}

TEST_F(GraphicsFilesTest, AnUnsavedDesignIsRefusedAndASavedOneAsksWhichMaps) {
  Open("linear-path.ucm");
  gDesignFilePath.clear();
  CreateGraphicsFiles(kGraphicsCgm);
  EXPECT_EQ(Script().Calls(),
            std::vector<std::string>{"ShowAlert( Error: Creation of CGM Files Failed  |The design "
                                     "has not yet been saved.|Please save the design before "
                                     "creating the CGM graphics files.|)"});
  Script().Reset();
  gDesignFilePath = PathOf("plan.ucm");
  CreateGraphicsFiles(kGraphicsSvg);
  EXPECT_EQ(Script().Calls(), std::vector<std::string>{"ChooseOutputMaps(0|SVG)"});
  EXPECT_EQ(ChosenGraphicsFormat(), kGraphicsSvg);
  EXPECT_EQ(Files(), std::set<std::string>{});
}

struct FormatCase {
  int format;
  const char* extension;
  // Empty when the reader accepts the file.
  std::function<std::string(const std::string& path, const std::string& content)> problems;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Ghostscript runs the file (its bbox device stops at an error as any other does) and finds every
// mark inside the bounding box the file declares.
std::string EpsProblems(const std::string& path, const std::string& content) {
  std::string problems;
  MarkedBox declared;
  MarkedBox marked;
  std::string said;
  if (!DeclaredBoundingBox(content, &declared)) return "no bounding box declared\n";
  if (!GhostscriptMarkedBox(path, &marked, &said)) return "no marks: " + said;
  // The frame's stroke reaches the edges exactly; the device measures to a hundredth of a point.
  constexpr double kSlack = 0.02;
  if (marked.x0 < declared.x0 - kSlack || marked.y0 < declared.y0 - kSlack ||
      marked.x1 > declared.x1 + kSlack || marked.y1 > declared.y1 + kSlack) {
    problems += "marks outside the bounding box: " + said;
  }
  return problems;
}

// Each format with its reader: Ghostscript for EPS, xmllint and rsvg-convert for SVG, our own
// readers for CGM and MIF.
std::vector<FormatCase> EveryFormat() {
  return {
      {kGraphicsEps, "eps", EpsProblems},
      {kGraphicsSvg, "svg",
       [](const std::string& path, const std::string&) {
         return XmlValidityProblems(path) + SvgRenderingProblems(path);
       }},
      {kGraphicsCgm, "cgm",
       [](const std::string&, const std::string& content) { return Joined(CgmProblems(content)); }},
      {kGraphicsMif, "mif",
       [](const std::string&, const std::string& content) {
         return Joined(ReadMif(content).problems);
       }},
  };
}

TEST_F(GraphicsFilesTest, EveryFormatWritesEachMapBesideTheDesignAndItsReaderAcceptsIt) {
  const std::vector<FormatCase> cases = EveryFormat();
  for (const char* fixture : {"stub-and-plugin.ucm", "texts-beyond-latin1.ucm"}) {
    Open(fixture);
    Map* shown = gDisplayManager->CurrentMap();
    Presentation* screen = gPresentation;
    for (const FormatCase& c : cases) {
      SCOPED_TRACE(std::string(fixture) + " " + c.extension);
      ASSERT_TRUE(Write(c.format));
      EXPECT_EQ(Script().Calls(), std::vector<std::string>{}) << "no alert, no redraw";
      EXPECT_EQ(gDisplayManager->CurrentMap(), shown);
      EXPECT_EQ(gPresentation, screen);
      for (const std::string& map : MapNames()) {
        const std::string path = PathOf("plan-" + map + "." + c.extension);
        const std::string content = ReadWholeFile(path);
        ASSERT_FALSE(content.empty()) << path;
        EXPECT_EQ(c.problems(path, content), "") << path;
      }
    }
  }
}

// A line break in a map's name must not end the EPS file's title comment and run the rest as
// code (nor stand in the file's name), and an end point 1000 map units away shrinks the drawing to
// a speck that still prints.
TEST_F(GraphicsFilesTest, NamesWithLineBreaksAndAFarOffElementGiveFilesTheirReadersAccept) {
  Open("graphics/line-breaks-and-a-far-point.ucm");
  for (const FormatCase& c : EveryFormat()) {
    SCOPED_TRACE(c.extension);
    ASSERT_TRUE(Write(c.format));
    const std::string path = PathOf(std::string("plan-root_injectedcodeinthemap.") + c.extension);
    EXPECT_EQ(c.problems(path, ReadWholeFile(path)), "");
  }
}

// The texts of the current map as the canvas is given them: map point, alignment and text.
struct Label {
  float x, y;
  int alignment;
  std::string text;
};
std::vector<Label> LabelsOfCurrentMap() {
  RecordingPresentation canvas;
  Presentation* screen = gPresentation;
  gPresentation = &canvas;
  DrawWholeMap();
  gPresentation = screen;
  std::vector<Label> labels;
  const std::regex text(R"re(^DrawText\(.*,"(.*)",\d,\d\)$)re");
  for (const RecordingPresentation::Call& call : canvas.Records()) {
    std::smatch m;
    if (call.operation != "DrawText" || !std::regex_match(call.line, m, text)) continue;
    if (m[1].length() > 0)
      labels.push_back({call.numbers[0], call.numbers[1], static_cast<int>(call.numbers[3]), m[1]});
  }
  return labels;
}

// Laid out by librsvg, each label of the SVG file begins at, is centred on or ends at its point
// as on the canvas, with its baseline through the point, and shows whole on the page: the
// component's label at the top edge too.
TEST_F(GraphicsFilesTest, SvgLabelsStandWhereTheCanvasPutsThem) {
  Open("graphics/labels.ucm");
  ASSERT_TRUE(Write(kGraphicsSvg));
  const std::string path = PathOf("plan-root.svg");
  const std::string svg = ReadWholeFile(path);
  std::smatch view;
  ASSERT_TRUE(std::regex_search(
      svg, view,
      std::regex(
          R"re(<svg width="([\d.]+)px" height="[\d.]+px" viewBox="([-\d.]+) ([-\d.]+) ([\d.]+) )re")))
      << svg;
  ASSERT_EQ(view[1], view[4]) << "a page of the map area is not shrunk";
  const double left = std::stod(view[2]);
  const double top = std::stod(view[3]);
  const double width = std::stod(view[4]);
  const std::regex font_size(R"re(font-size="([\d.]+)")re");
  for (std::sregex_iterator it(svg.begin(), svg.end(), font_size), end; it != end; ++it)
    EXPECT_GE(std::stod((*it)[1]), 1.0) << "a font size renderers lay out";

  double height = 0;
  std::string problems;
  const std::vector<PdfWord> words = SvgWordsAsLaidOut(path, &height, &problems);
  ASSERT_EQ(problems, "");
  const std::vector<Label> labels = LabelsOfCurrentMap();
  std::set<int> alignments;
  for (const Label& label : labels) {
    SCOPED_TRACE(label.text);
    alignments.insert(label.alignment);
    const PdfWord* word = nullptr;
    for (const PdfWord& w : words) {
      if (w.text == label.text) word = &w;
    }
    ASSERT_NE(word, nullptr);
    const double x = label.x * 6.5 * 80 - left;
    const double baseline = height - (label.y * 5.42 * 80 - top);
    const double at[] = {word->box.x0, (word->box.x0 + word->box.x1) / 2, word->box.x1};
    EXPECT_NEAR(at[label.alignment], x, 0.5);
    EXPECT_LT(word->box.y0, baseline);
    EXPECT_GT(word->box.y1, baseline + 4);  // above the baseline by half the font's 8 pixels
    EXPECT_GE(word->box.x0, 0);
    EXPECT_LE(word->box.x1, width);
    EXPECT_LE(word->box.y1, height) << "cut at the top edge";
  }
  EXPECT_EQ(alignments, (std::set<int>{0, 1, 2}));
}

// Each CGM text stands on its baseline at the canvas's point, aligned as on the canvas, and as
// tall against the drawing as the canvas shows it: capitals of two thirds of the canvas font's
// 14 pixels, at 660 pixels to the map unit, whatever the map's size.
TEST_F(GraphicsFilesTest, CgmTextsStandAsOnTheCanvas) {
  Open("graphics/labels.ucm");
  ASSERT_TRUE(Write(kGraphicsCgm));
  const std::string cgm = ReadWholeFile(PathOf("plan-root.cgm"));
  float top = 0, bottom = 0, left = 0, right = 0;
  gDisplayManager->CurrentMap()->BoundingBox(&top, &bottom, &left, &right);
  top = std::max(top, 0.001f);
  int extent[4] = {};
  ASSERT_TRUE(CgmExtent(cgm, extent));
  const double drawing_width = (extent[2] - extent[0]) / 10000.0;

  std::vector<CgmText> texts;
  for (const CgmText& text : CgmTexts(cgm)) {
    if (!text.text.empty()) texts.push_back(text);
  }
  const std::vector<Label> labels = LabelsOfCurrentMap();
  ASSERT_EQ(texts.size(), labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(labels[i].text);
    const CgmText& text = texts[i];
    EXPECT_EQ(text.text, labels[i].text);
    EXPECT_NEAR(text.x, (labels[i].x + 0.03) * 10000, 1);
    EXPECT_NEAR(text.y, (bottom - labels[i].y + top + 0.03) * 10000, 1);
    EXPECT_EQ(text.horizontal, labels[i].alignment + 1);
    EXPECT_TRUE(text.vertical == 0 || text.vertical == 4) << "on the baseline";
    const double canvas_capitals = (text.font == 2 ? 12 : 14) * 0.66;
    const double drawing_on_canvas = drawing_width * 660;
    EXPECT_NEAR(text.height / (drawing_width * 10000), canvas_capitals / drawing_on_canvas,
                0.1 * canvas_capitals / drawing_on_canvas);
  }
}

// The model's UTF-8 reaches EPS, CGM and MIF as Latin-1 ("?" beyond it), SVG as it stands.
TEST_F(GraphicsFilesTest, TextsAreLatin1ExceptInSvg) {
  Open("texts-beyond-latin1.ucm");
  for (int format : {kGraphicsEps, kGraphicsCgm, kGraphicsMif, kGraphicsSvg}) {
    ASSERT_TRUE(Write(format));
  }
  const std::string root = "plan-root.";
  for (const char* latin1 : {"eps", "cgm", "mif"}) {
    const std::string content = ReadWholeFile(PathOf(root + latin1));
    EXPECT_NE(content.find("Client ?"), std::string::npos) << latin1;
    EXPECT_EQ(content.find("\xE6\x97\xA5"), std::string::npos) << latin1;
  }
  EXPECT_NE(ReadWholeFile(PathOf(root + "svg")).find("Client \xE6\x97\xA5"), std::string::npos);
}

// An EPS file's texts read as they were typed: the apostrophe and the grave accent stay straight,
// as do the hyphen and the accents.
TEST_F(GraphicsFilesTest, EpsTextsReadAsTypedWithTheirQuotesHyphensAndAccents) {
  Open("stub-and-plugin.ucm");
  const std::string name = "l'\u00E9t\u00E9 `x` a-b";
  Cltn<Hyperedge*>* elements = gDisplayManager->GetMaps()->GetAt(0)->GetHypergraph()->Edges();
  for (int i = 0; i < elements->Size(); ++i) {
    if (elements->GetAt(i)->EdgeType() == kEdgeStub)
      static_cast<Stub*>(elements->GetAt(i))->SetName(name.c_str());
  }
  ASSERT_TRUE(Write(kGraphicsEps, kScopeCurrentMap));
  const PdfView pdf = ViewAsPdf(PathOf("plan-root.eps"));
  ASSERT_EQ(pdf.problems, "");
  EXPECT_NE(pdf.text.find(name), std::string::npos) << pdf.text;
}

TEST_F(GraphicsFilesTest, SvgStubsLinkToTheFileOfTheirPluginWhenTheBatchWritesIt) {
  // A hyphen in the design's name must not change the name the link gives.
  Open("stub-and-plugin.ucm", "my-plan.ucm");
  ASSERT_TRUE(Write(kGraphicsSvg));
  const std::string root = ReadWholeFile(PathOf("my-plan-root.svg"));
  EXPECT_NE(root.find("<a xlink:href=\"my-plan-standard.svg\">"), std::string::npos) << root;
  EXPECT_TRUE(std::filesystem::exists(PathOf("my-plan-standard.svg")));

  gDisplayManager->SetCurrentMap(gDisplayManager->FindMap("root"));
  std::filesystem::remove(PathOf("my-plan-standard.svg"));
  ASSERT_TRUE(Write(kGraphicsSvg, kScopeCurrentMap));
  EXPECT_EQ(ReadWholeFile(PathOf("my-plan-root.svg")).find("<a "), std::string::npos)
      << "a link to a file this batch did not write";
  EXPECT_EQ(Files(), std::set<std::string>{"my-plan-root.svg"});
}

TEST_F(GraphicsFilesTest, AFileThatCannotBeOpenedEndsTheBatchWithOneAlert) {
  Open("stub-and-plugin.ucm", "missing-folder/plan.ucm");
  EXPECT_FALSE(Write(kGraphicsEps));
  ASSERT_EQ(Script().CountOf("ShowAlert"), 1);
  EXPECT_EQ(Script()
                .LastCall("ShowAlert")
                .rfind("ShowAlert( Error: Creation of EPS Files Failed  "
                       "|The graphics files could not be opened.|Check "
                       "the permissions of the current directory|",
                       0),
            0u)
      << Script().LastCall("ShowAlert");
}

class RandomDesignGraphicsTest : public GraphicsFilesTest,
                                 public ::testing::WithParamInterface<SeedSlice> {};

// Whatever names, shapes and positions a design holds, every map of it makes a file of each format
// that its reader accepts.
TEST_P(RandomDesignGraphicsTest, EveryFormatOfRandomDesignsIsAcceptedByItsReader) {
  const std::vector<FormatCase> cases = EveryFormat();
  for (const std::uint32_t seed : GetParam().seeds) {
    std::string why;
    ASSERT_EQ(LoadRandomDesign(seed, &why), 0) << why;
    gDesignFilePath = PathOf("random.ucm");
    Script().Reset();
    for (const FormatCase& c : cases) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " " + c.extension);
      ASSERT_TRUE(Write(c.format)) << Script().LastCall("ShowAlert");
      for (const auto& [map, path] : GraphicsFileNames(gDesignFilePath, c.format)) {
        const std::string content = ReadWholeFile(path);
        ASSERT_FALSE(content.empty()) << path;
        EXPECT_EQ(c.problems(path, content), "") << path;
        std::filesystem::remove(path);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SeedSlices, RandomDesignGraphicsTest,
                         ::testing::ValuesIn(SeedRange(1, 12, 6)), SeedSliceName);

// Without a working file a MIF file cannot be made: the batch says so and stops, and the file
// written by an earlier run stays as it was.
TEST_F(GraphicsFilesTest, AMifWorkingFileThatCannotBeMadeIsReportedAndTheOldFileStays) {
  Open("stub-and-plugin.ucm");
  WriteWholeFile(PathOf("plan-root.mif"), "an earlier file");
  const char* previous = std::getenv("TMPDIR");
  const std::string kept = previous != nullptr ? previous : "";
  setenv("TMPDIR", PathOf("no-such-folder").c_str(), 1);
  const bool written = Write(kGraphicsMif);
  if (previous != nullptr) {
    setenv("TMPDIR", kept.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_FALSE(written);
  ASSERT_EQ(Script().CountOf("ShowAlert"), 1);
  const std::string alert = Script().LastCall("ShowAlert");
  EXPECT_NE(alert.find("|The graphics file " + PathOf("plan-root.mif") + " could not be written.|"),
            std::string::npos)
      << alert;
  EXPECT_NE(alert.find("no-such-folder"), std::string::npos) << alert;
  EXPECT_EQ(ReadWholeFile(PathOf("plan-root.mif")), "an earlier file");
  EXPECT_EQ(Files(), std::set<std::string>{"plan-root.mif"}) << "the batch went on";
}

}  // namespace
