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
// 14 pixels, at 660 pixels to the map unit across (12,000 VDC), whatever the map's size.
TEST_F(GraphicsFilesTest, CgmTextsStandAsOnTheCanvas) {
  Open("graphics/labels.ucm");
  ASSERT_TRUE(Write(kGraphicsCgm));
  const std::string cgm = ReadWholeFile(PathOf("plan-root.cgm"));
  float top = 0, bottom = 0, left = 0, right = 0;
  gDisplayManager->CurrentMap()->BoundingBox(&top, &bottom, &left, &right);
  top = std::max(top, 0.001f);
  int extent[4] = {};
  ASSERT_TRUE(CgmExtent(cgm, extent));
  const double drawing_width = (extent[2] - extent[0]) / 12000.0;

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
    EXPECT_NEAR(text.x, (labels[i].x + 0.03) * 12000, 1);
    EXPECT_NEAR(text.y, (bottom - labels[i].y + top + 0.03) * 10000, 1);
    EXPECT_EQ(text.horizontal, labels[i].alignment + 1);
    EXPECT_TRUE(text.vertical == 0 || text.vertical == 4) << "on the baseline";
    const double canvas_capitals = (text.font == 2 ? 12 : 14) * 0.66;
    const double drawing_on_canvas = drawing_width * 660;
    EXPECT_NEAR(text.height / (drawing_width * 12000), canvas_capitals / drawing_on_canvas,
                0.1 * canvas_capitals / drawing_on_canvas);
  }
}

// The canvas's calls for the current map, curves as Bezier segments, as the CGM back-end takes
// them.
std::vector<RecordingPresentation::Call> CanvasCallsWithCurves() {
  RecordingPresentation canvas;
  canvas.SetSupportsCurves(1);
  Presentation* screen = gPresentation;
  gPresentation = &canvas;
  DrawWholeMap();
  gPresentation = screen;
  return canvas.Records();
}

struct MapPoint {
  float x, y;
};
struct VdcPoint {
  int x, y;
};

// The points of the canvas's lines and polygons in the order a CGM file writes them: a curve
// segment as its control polygon, three lines.
std::vector<MapPoint> LinePointsOf(const std::vector<RecordingPresentation::Call>& calls) {
  std::vector<MapPoint> points;
  for (const RecordingPresentation::Call& call : calls) {
    const std::vector<float>& n = call.numbers;
    if (call.operation == "DrawLine" || call.operation == "DrawPoly" ||
        call.operation == "DrawFilledPoly") {
      for (std::size_t i = 0; i + 1 < n.size(); i += 2) points.push_back({n[i], n[i + 1]});
    } else if (call.operation == "CurveSegment") {
      for (std::size_t i = 0; i < 3; ++i) {
        points.push_back({n[2 * i], n[2 * i + 1]});
        points.push_back({n[2 * i + 2], n[2 * i + 3]});
      }
    }
  }
  return points;
}

// The points of a CGM POLYLINE or POLYGON element.
std::vector<VdcPoint> CgmLinePoints(const CgmElement& element) {
  const auto word = [&element](std::size_t at) {
    return (static_cast<unsigned char>(element.parameters[at]) << 8) |
           static_cast<unsigned char>(element.parameters[at + 1]);
  };
  std::vector<VdcPoint> points;
  for (std::size_t i = 0; i + 3 < element.parameters.size(); i += 4)
    points.push_back({word(i), word(i + 2)});
  return points;
}

// The points of a CGM file's POLYLINE and POLYGON elements, in order.
std::vector<VdcPoint> CgmLinePoints(const std::string& cgm) {
  std::vector<VdcPoint> points;
  for (const CgmElement& element : CgmElements(cgm)) {
    if (element.element_class != 4 || (element.id != 1 && element.id != 7)) continue;
    const std::vector<VdcPoint> more = CgmLinePoints(element);
    points.insert(points.end(), more.begin(), more.end());
  }
  return points;
}

// A box of the CGM file is as wide against its height as the canvas shows it, 660 pixels to the
// map unit across and 550 down: the component, twice as wide as high in map units, is 2.4 times
// as wide as high on the canvas and in the file.
TEST_F(GraphicsFilesTest, CgmBoxesHaveTheCanvasProportions) {
  Open("graphics/curves-beyond-the-elements.ucm");
  ASSERT_TRUE(Write(kGraphicsCgm));
  const std::string cgm = ReadWholeFile(PathOf("plan-root.cgm"));
  ASSERT_EQ(CgmProblems(cgm), std::vector<std::string>{});
  // The component's outline: the first polygon drawn hollow.
  std::vector<float> canvas;
  for (const RecordingPresentation::Call& call : CanvasCallsWithCurves()) {
    if (call.operation == "DrawPoly") {
      canvas = call.numbers;
      break;
    }
  }
  ASSERT_EQ(canvas.size(), 8u);
  std::vector<VdcPoint> file;
  bool hollow = false;
  for (const CgmElement& element : CgmElements(cgm)) {
    if (element.element_class == 5 && element.id == 22) hollow = element.parameters[1] == 0;
    if (element.element_class == 4 && element.id == 7 && hollow) {
      file = CgmLinePoints(element);
      break;
    }
  }
  ASSERT_EQ(file.size(), 4u);
  const auto [left, right] = std::minmax({canvas[0], canvas[2], canvas[4], canvas[6]});
  const auto [top, bottom] = std::minmax({canvas[1], canvas[3], canvas[5], canvas[7]});
  const double on_canvas = (right - left) * 660 / ((bottom - top) * 550);
  EXPECT_NEAR(on_canvas, 2.4, 0.01);
  const auto [file_left, file_right] = std::minmax({file[0].x, file[1].x, file[2].x, file[3].x});
  const auto [file_low, file_high] = std::minmax({file[0].y, file[1].y, file[2].y, file[3].y});
  EXPECT_NEAR(static_cast<double>(file_right - file_left) / (file_high - file_low), on_canvas,
              0.005 * on_canvas);
}

// A curve is drawn in a CGM file as its control polygon, whose corners lie beyond the elements the
// curve passes through, here above and left of the map's top left corner: the picture holds every
// point drawn, each where the canvas's drawing puts it, none pushed against an edge.
TEST_F(GraphicsFilesTest, CgmPicturesHoldEveryPointOfTheirCurvesControlPolygons) {
  Open("graphics/curves-beyond-the-elements.ucm");
  float top = 0, bottom = 0, left = 0, right = 0;
  gDisplayManager->CurrentMap()->BoundingBox(&top, &bottom, &left, &right);
  const std::vector<MapPoint> canvas = LinePointsOf(CanvasCallsWithCurves());
  bool beyond_top = false, beyond_left = false;
  for (const MapPoint& p : canvas) {
    beyond_top = beyond_top || p.y < std::min(top, 0.0f);
    beyond_left = beyond_left || p.x < std::min(left, 0.0f);
  }
  ASSERT_TRUE(beyond_top && beyond_left) << "control points above and left of the map";

  ASSERT_TRUE(Write(kGraphicsCgm));
  const std::string cgm = ReadWholeFile(PathOf("plan-root.cgm"));
  ASSERT_EQ(CgmProblems(cgm), std::vector<std::string>{});
  int extent[4] = {};
  ASSERT_TRUE(CgmExtent(cgm, extent));
  const std::vector<VdcPoint> file = CgmLinePoints(cgm);
  ASSERT_EQ(file.size(), canvas.size());
  // The file's points are the canvas's moved and scaled, y turned upwards: a line through the two
  // points furthest apart across, and through the two furthest apart down.
  std::size_t low_x = 0, high_x = 0, low_y = 0, high_y = 0;
  for (std::size_t i = 0; i < canvas.size(); ++i) {
    if (canvas[i].x < canvas[low_x].x) low_x = i;
    if (canvas[i].x > canvas[high_x].x) high_x = i;
    if (canvas[i].y < canvas[low_y].y) low_y = i;
    if (canvas[i].y > canvas[high_y].y) high_y = i;
  }
  const double across = (file[high_x].x - file[low_x].x) / (canvas[high_x].x - canvas[low_x].x);
  const double down = (file[high_y].y - file[low_y].y) / (canvas[high_y].y - canvas[low_y].y);
  EXPECT_NEAR(across / -down, 660.0 / 550.0, 0.001);
  for (std::size_t i = 0; i < canvas.size(); ++i) {
    SCOPED_TRACE("point " + std::to_string(i) + " at " + std::to_string(canvas[i].x) + ", " +
                 std::to_string(canvas[i].y));
    EXPECT_GT(file[i].x, extent[0]);
    EXPECT_LT(file[i].x, extent[2]);
    EXPECT_GT(file[i].y, extent[1]);
    EXPECT_LT(file[i].y, extent[3]);
    EXPECT_NEAR(file[i].x, file[low_x].x + across * (canvas[i].x - canvas[low_x].x), 1.5);
    EXPECT_NEAR(file[i].y, file[low_y].y + down * (canvas[i].y - canvas[low_y].y), 1.5);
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
                       "|The graphics files could not be saved: No such file or directory.|",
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
