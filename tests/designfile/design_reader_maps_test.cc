// Reading a map's content from a design file: hand-written files are read with LoadDesign (or the
// map reader) and the resulting maps, elements, nodes, figures, bindings and references are
// checked, each map also against the whole-map consistency check.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "design/component.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/goal_list.h"
#include "design/map.h"
#include "design/response_time_manager.h"
#include "design/responsibility.h"
#include "designfile/design_reader.h"
#include "designfile/design_writer.h"
#include "display/hyperedge_figure.h"
#include "display/loop_figure.h"
#include "display/or_figure.h"
#include "display/path.h"
#include "display/synchronization_figure.h"
#include "logic/boolean_variable.h"
#include "paths/empty.h"
#include "paths/hypergraph.h"
#include "paths/loop.h"
#include "paths/node.h"
#include "paths/or_fork.h"
#include "paths/path_label.h"
#include "paths/plugin_binding.h"
#include "paths/responsibility_reference.h"
#include "paths/result.h"
#include "paths/start.h"
#include "paths/stub.h"
#include "paths/synchronization.h"
#include "paths/timer.h"
#include "paths/timestamp.h"
#include "paths/transformation_manager.h"
#include "paths/wait.h"
#include "support/figure_consistency.h"
#include "support/map_consistency.h"

namespace {

// Only whole designs start with this; the test of the map reader hands over a bare model element
// without it.
const char kHeader[] =
    "<?xml version='1.0' standalone='no'?>\n"
    "<!DOCTYPE ucm-design SYSTEM \"ucm23xml.dtd\">\n\n";

// The default width makes the reader use scale 2, so positions read back are twice the numbers in
// the text. Passing an empty string leaves out width and height together and gives scale 1.
std::string Design(const std::string& body, const char* width = " width=\"1320\" height=\"1100\"") {
  return std::string(kHeader) +
         "<ucm-design design-id=\"design4\" dtd-version=\"23\" design-name=\"maps\" "
         "description=\"\" "
         "notation=\"Kesh-UCM\"" +
         width + ">\n" + body + "</ucm-design>\n";
}

// One "hyperedge" element around its kind element.
std::string Edge(int id, const std::string& attributes, const std::string& kind) {
  // The texts go in unescaped, so callers must pass well-formed attributes and elements. The
  // number is written as h plus id, the form in which Connections refers to it, and is what
  // Element looks up after loading.
  return "<hyperedge hyperedge-id=\"h" + std::to_string(id) + "\" " + attributes + " >\n" + kind +
         "\n</hyperedge>\n";
}

// Each pair is a source and its targets in output order: {13, {14, 15}} writes one connection from
// h13 with two references. The order counts where outputs differ, as at a timer, whose second
// output is the timeout.
std::string Connections(const std::vector<std::pair<int, std::vector<int>>>& lists) {
  std::string text;
  for (const auto& list : lists) {
    text += "<hyperedge-connection source-hyperedge=\"h" + std::to_string(list.first) + "\" >\n";
    for (int target : list.second)
      text += "<hyperedge-ref hyperedge-id=\"h" + std::to_string(target) + "\" />\n";
    text += "</hyperedge-connection>\n";
  }
  return text;
}

// The title and description are made from the name, so "linear" gets "linear title" and "about
// linear", which the tests compare. With no structure given, the whole structure-spec element is
// left out and not written empty.
std::string Model(int id, const char* name, const std::string& labels,
                  const std::string& hypergraph, const std::string& structure = "") {
  std::string text = "<model model-id=\"m" + std::to_string(id) + "\" model-name=\"" + name +
                     "\" title=\"" + name + " title\" description=\"about " + name + "\" >\n";
  text += "<path-spec>\n<path-label-list>\n" + labels + "</path-label-list>\n<hypergraph>\n" +
          hypergraph + "</hypergraph>\n</path-spec>\n";
  if (!structure.empty()) text += "<structure-spec>\n" + structure + "</structure-spec>\n";
  return text + "</model>\n";
}

// Point refers to this label as pl1, so a map that uses Point needs it in its label list for the
// reference to resolve.
const char kLabel[] = "<path-label path-label-id=\"pl1\" label=\"a\" />\n";

// %f writes six decimals, so 0.1 becomes 0.100000. A pair of coordinates below 10 takes 27
// characters, well within the buffer, and snprintf would cut off and not overrun.
std::string At(double x, double y) {
  char text[96];
  std::snprintf(text, sizeof text, "fx=\"%f\" fy=\"%f\"", x, y);
  return text;
}

std::string Point(int id, double x, double y) {
  return Edge(id, At(x, y), "<empty-segment path-label-id=\"pl1\" >\n</empty-segment>");
}
// The number also makes the name: Begin(11, ...) is called s11 and Finish(18, ...) e18, so names
// do not repeat within a map.
std::string Begin(int id, double x, double y) {
  return Edge(id, "hyperedge-name=\"s" + std::to_string(id) + "\" " + At(x, y),
              "<start stream-type=\"open\" label-alignment=\"centered\" >\n</start>");
}
std::string Finish(int id, double x, double y) {
  return Edge(id, "hyperedge-name=\"e" + std::to_string(id) + "\" " + At(x, y),
              "<end-point label-alignment=\"centered\" >\n</end-point>");
}

// Every kind of path element, spread over six maps.
std::string EveryKind(const std::string& stub_name, const std::string& stub_description) {
  // No hyperedge number is used twice across these maps, so the goal and the response-time
  // requirement at the end can name their elements by number alone. Definitions come first, then
  // the maps that refer to them, then the bindings that refer to the maps.
  std::string body =
      "<component-specification>\n"
      "<component component-id=\"c1\" component-name=\"Server\" formal=\"no\" colour=\"0\" "
      "description=\"\" >\n"
      "<regular type=\"team\" />\n</component>\n"
      "<component component-id=\"c2\" component-name=\"Plugins\" formal=\"no\" colour=\"0\" "
      "description=\"\" >\n"
      "<pool type=\"plugin\" />\n</component>\n"
      "</component-specification>\n"
      "<path-variable-list>\n<boolean-variable name=\"ready\" boolvar-id=\"bv0\" ref-count=\"0\" "
      "/>\n"
      "</path-variable-list>\n"
      "<responsibility-specification>\n<responsibility resp-id=\"r1\" resp-name=\"work\" "
      "description=\"\" />\n"
      "</responsibility-specification>\n"
      "<root-maps>\n";

  // A straight path: start, empty point, responsibility, goal tag, two timestamps, goal tag, end.
  std::string linear =
      Edge(1, "hyperedge-name=\"go\" " + At(0.1, 0.25) + " description=\"begin here\"",
           "<start arrival=\"uniform\" low=\"1.500000\" high=\"4.000000\" stream-type=\"closed\" "
           "population-size=\"7\" "
           "logical-condition=\"bv0\" label-alignment=\"flush\" >\n"
           "<triggering-event-list composition=\"AND\">\n<event name=\"bell\" description=\"it "
           "rings\" />\n"
           "<event name=\"knock\" />\n</triggering-event-list>\n"
           "<precondition-list composition=\"AND\">\n<condition name=\"awake\" "
           "/>\n</precondition-list>\n"
           "</start>") +
      Edge(2, At(0.2, 0.25),
           "<empty-segment path-label-id=\"pl1\" characteristics=\"failure-point\" "
           "show-label=\"yes\" >\n"
           "<precondition-list composition=\"AND\">\n<condition name=\"p\" description=\"pd\" />\n"
           "</precondition-list>\n<postcondition-list composition=\"AND\">\n<condition name=\"q\" "
           "/>\n"
           "</postcondition-list>\n</empty-segment>") +
      Edge(3, At(0.3, 0.25), "<responsibility-ref resp-id=\"r1\" direction=\"LEFT\" />") +
      Edge(4, "hyperedge-name=\"g1\" " + At(0.35, 0.25), "<goal-tag></goal-tag>") +
      Edge(5, "hyperedge-name=\"t1\" " + At(0.4, 0.25),
           "<timestamp-point orientation=\"90\" reference=\"previous\" />") +
      Edge(6, "hyperedge-name=\"t2\" " + At(0.45, 0.25),
           "<timestamp-point orientation=\"180\" reference=\"next\" />") +
      Edge(7, "hyperedge-name=\"g2\" " + At(0.5, 0.25), "<goal-tag></goal-tag>") +
      Edge(8, "hyperedge-name=\"done\" " + At(0.6, 0.25),
           "<end-point label-alignment=\"flush\" >\n"
           "<resulting-event-list composition=\"AND\">\n<event name=\"rang\" "
           "/>\n</resulting-event-list>\n"
           "<postcondition-list composition=\"AND\">\n<condition name=\"over\" description=\"all\" "
           "/>\n"
           "</postcondition-list>\n</end-point>") +
      Connections({{1, {2}}, {2, {3}}, {3, {4}}, {4, {5}}, {5, {6}}, {6, {7}}, {7, {8}}});
  // cr2 lies inside cr1, so its width 0.25 is not a size on the map: doubled by the file's scale
  // it means 0.5 of the parent's width. The parent's 0.12 becomes 0.24, which leaves 0.12 for cr2.
  const std::string linear_structure =
      "<component-ref component-ref-id=\"cr1\" fx=\"0.250000\" fy=\"0.200000\" width=\"0.120000\" "
      "height=\"0.100000\" anchored=\"no\" referenced-component=\"c1\" >\n"
      "<responsibility-list>\n<hyperedge-ref hyperedge-id=\"h3\" />\n</responsibility-list>\n"
      "<other-hyperedge-list>\n<hyperedge-ref hyperedge-id=\"h4\" />\n</other-hyperedge-list>\n"
      "</component-ref>\n"
      "<component-ref component-ref-id=\"cr2\" fx=\"0.050000\" fy=\"0.300000\" width=\"0.250000\" "
      "height=\"0.200000\" anchored=\"yes\" referenced-component=\"c2\" component-parent=\"cr1\" "
      "role=\"helper\" "
      "fixed=\"yes\" >\n</component-ref>\n";
  body += Model(1, "linear", kLabel, linear, linear_structure);

  // An or-fork whose two branches meet again at an or-join.
  std::string fork =
      Begin(11, 0.1, 0.5) + Point(12, 0.2, 0.5) +
      Edge(13, "hyperedge-name=\"choice\" " + At(0.3, 0.5), "<fork orientation=\"180\" />") +
      Point(14, 0.4, 0.45) + Point(15, 0.4, 0.55) +
      Edge(16, At(0.5, 0.5), "<join orientation=\"90\" />") + Point(17, 0.6, 0.5) +
      Finish(18, 0.7, 0.5) +
      Connections({{11, {12}},
                   {12, {13}},
                   {13, {14, 15}},
                   {14, {16}},
                   {15, {16}},
                   {16, {17}},
                   {17, {18}}}) +
      "<path-branching-spec fork-id=\"h13\" >\n"
      "<path-branching-characteristic characteristic=\"upper\" empty-segment=\"h14\" "
      "probability=\"0.300000\" "
      "branch-condition=\"bv0\" />\n"
      "<path-branching-characteristic characteristic=\"\" empty-segment=\"h15\" "
      "probability=\"0.700000\" />\n"
      "</path-branching-spec>\n";
  // The branching spec names a branch by the empty point that follows it, h14 or h15, and the
  // reader has to find the fork's output from that.
  body += Model(2, "fork", kLabel, fork);

  // Two paths joined by a synchronisation bar that starts three.
  std::string sync = Begin(21, 0.1, 0.4) + Point(22, 0.2, 0.4) + Begin(31, 0.1, 0.6) +
                     Point(32, 0.2, 0.6) +
                     Edge(25, At(0.4, 0.5),
                          "<synchronization cardinality-source=\"2\" cardinality-target=\"3\" "
                          "orientation=\"270\">\n"
                          "</synchronization>");
  // Each of the bar's three outputs gets a point and an end, 40 with 50, 41 with 51 and 42 with
  // 52, at the heights 0.4, 0.5 and 0.6. The number of rounds has to match the cardinality-target
  // of 3.
  for (int i = 0; i < 3; ++i)
    sync += Point(40 + i, 0.6, 0.4 + 0.1 * i) + Finish(50 + i, 0.7, 0.4 + 0.1 * i);
  sync += Connections({{21, {22}},
                       {22, {25}},
                       {31, {32}},
                       {32, {25}},
                       {25, {40, 41, 42}},
                       {40, {50}},
                       {41, {51}},
                       {42, {52}}});
  body += Model(3, "sync", kLabel, sync);

  // A timer with its timeout path, and a wait triggered by an end point.
  std::string waits =
      Begin(61, 0.1, 0.2) + Point(62, 0.2, 0.2) +
      Edge(63, "hyperedge-name=\"clock\" " + At(0.3, 0.2),
           "<waiting-place timer=\"yes\" timeout-variable=\"bv0\" wait-type=\"soon\" "
           "logical-condition=\"bv0\" >\n"
           "<precondition-list composition=\"AND\">\n<condition name=\"armed\" "
           "/>\n</precondition-list>\n"
           "</waiting-place>") +
      Point(64, 0.4, 0.2) + Finish(65, 0.5, 0.2) + Edge(66, "", "<abort></abort>") +
      Point(67, 0.35, 0.25) + Finish(68, 0.4, 0.3) +
      Connections({{61, {62}}, {62, {63}}, {63, {64, 66}}, {64, {65}}, {66, {67}}, {67, {68}}});
  // The abort, 66, is given no coordinates. It is the timer's second target after 64, which puts
  // it on the timeout output.
  body += Model(4, "timer", kLabel, waits);
  // The variable starts over here with the text of another map. The connect 74 leads from the end
  // point 73 to the wait 75 and is listed before the wait's ordinary path from 77; the test
  // expects it at the wait's first input.
  waits = Begin(71, 0.1, 0.6) + Point(72, 0.2, 0.6) + Finish(73, 0.3, 0.6) +
          Edge(74, "", "<connect></connect>") + Begin(76, 0.1, 0.8) + Point(77, 0.2, 0.8) +
          Edge(75, "hyperedge-name=\"hold\" " + At(0.3, 0.8),
               "<waiting-place timer=\"no\" wait-type=\"later\" >\n"
               "<triggering-event-list composition=\"AND\">\n<event name=\"signal\" "
               "/>\n</triggering-event-list>\n"
               "</waiting-place>") +
          Point(78, 0.4, 0.8) + Finish(79, 0.5, 0.8) +
          Connections({{71, {72}},
                       {72, {73}},
                       {73, {74}},
                       {74, {75}},
                       {76, {77}},
                       {77, {75}},
                       {75, {78}},
                       {78, {79}}});
  body += Model(8, "waits", kLabel, waits);

  // A loop with its loop-back segment.
  std::string loop =
      Begin(81, 0.1, 0.5) + Point(82, 0.2, 0.5) +
      Edge(83, "hyperedge-name=\"again\" " + At(0.3, 0.5),
           "<loop orientation=\"FORWARD_DOWN\" exit-condition=\"3 times\" />") +
      Point(84, 0.4, 0.5) + Finish(85, 0.5, 0.5) + Point(86, 0.35, 0.6) + Point(87, 0.25, 0.6) +
      Connections({{81, {82}}, {82, {83}}, {83, {84, 86}}, {84, {85}}, {86, {87}}, {87, {83}}});
  // Of the loop's targets, 84 leads on to the end and 86 starts the way back, which enters 83
  // again from 87. So 83 has two sources, 82 and 87, that the reader must keep apart.
  body += Model(5, "loop", kLabel, loop);

  // A stub with two inputs and two outputs, bound to the plug-in map below.
  std::string stub =
      Begin(91, 0.1, 0.4) + Point(92, 0.2, 0.4) + Begin(101, 0.1, 0.6) + Point(102, 0.2, 0.6) +
      Edge(95,
           "hyperedge-name=\"" + stub_name + "\" " + At(0.4, 0.5) + " description=\"" +
               stub_description + "\"",
           "<stub shared=\"yes\" type=\"dynamic\" selection-policy=\"first one\" >\n"
           "<stub-entry-list>\n<stub-entry hyperedge-id=\"h92\" stub-entry-id=\"si1\" />\n"
           "<stub-entry hyperedge-id=\"h102\" stub-entry-id=\"si2\" />\n</stub-entry-list>\n"
           "<stub-exit-list>\n<stub-exit hyperedge-id=\"h96\" stub-exit-id=\"so3\" />\n"
           "<stub-exit hyperedge-id=\"h98\" stub-exit-id=\"so4\" />\n</stub-exit-list>\n"
           "<precondition-list composition=\"AND\">\n<condition name=\"in\" "
           "/>\n</precondition-list>\n"
           "<postcondition-list composition=\"AND\">\n<condition name=\"out\" />\n"
           "</postcondition-list>\n</stub>") +
      Point(96, 0.6, 0.4) + Finish(97, 0.7, 0.4) + Point(98, 0.6, 0.6) + Finish(99, 0.7, 0.6) +
      Connections({{91, {92}},
                   {92, {95}},
                   {101, {102}},
                   {102, {95}},
                   {95, {96, 98}},
                   {96, {97}},
                   {98, {99}}}) +
      "<enforce-bindings stub-id=\"h95\" >\n"
      "<path-binding stub-entry-id=\"si102\" stub-exit-id=\"so96\" />\n</enforce-bindings>\n";
  // The path binding above names its ends by hyperedge number, si102 and so96, while the plug-in
  // binding further down uses the ids from the stub's own lists, si2 and so4. Both have to
  // resolve: si102 and si2 are the same input, the one from element 102, and so96 and so4 are the
  // outputs to 96 and 98.
  body += Model(6, "stubs", kLabel, stub);
  body += "</root-maps>\n<plugin-maps>\n";
  // Standing under plugin-maps is what makes this a plug-in map. It comes after the stub's map,
  // and the binding comes after both, when each side of it is known.
  body += Model(7, "plugin", kLabel,
                Begin(111, 0.1, 0.5) + Point(112, 0.2, 0.5) + Finish(113, 0.3, 0.5) +
                    Connections({{111, {112}}, {112, {113}}}));
  // Only the second input and the second output of the stub are bound, so the tests can check that
  // the first ones stay unbound. The goal and the response-time requirement point back to the tags
  // 4 and 7 and the timestamps 5 and 6 of the linear map.
  body +=
      "</plugin-maps>\n<plugin-bindings>\n"
      "<plugin-binding parent-map-id=\"m6\" submap-id=\"m7\" stub-id=\"h95\" "
      "branch-condition=\"bv0\" "
      "probability=\"0.500000\" >\n"
      "<in-connection-list>\n<in-connection hyperedge-id=\"h111\" stub-entry-id=\"si2\" "
      "/>\n</in-connection-list>\n"
      "<out-connection-list>\n<out-connection hyperedge-id=\"h113\" stub-exit-id=\"so4\" />\n"
      "</out-connection-list>\n</plugin-binding>\n"
      "<plugin-pool pool-id=\"c2\" model-id=\"m7\" />\n"
      "</plugin-bindings>\n"
      "<response-time-requirements>\n"
      "<response-time-req timestamp1=\"h5\" timestamp2=\"h6\" resptime-name=\"quick\" "
      "response-time=\"20\" "
      "percentage=\"95\" />\n</response-time-requirements>\n"
      "<agent-annotations>\n<goal-list>\n"
      "<goal start-point=\"h4\" end-point=\"h7\" goal-name=\"aim\" description=\"\" />\n"
      "</goal-list>\n</agent-annotations>\n";
  return Design(body);
}

// Copies the C strings into std::string, because a list of char pointers would be compared by
// address and not by content.
std::vector<std::string> Texts(Cltn<char*>* list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list->Size(); ++i) texts.push_back(list->GetAt(i));
  return texts;
}

// Feeds texts to LoadDesign as streams and looks at the maps that result. Maps are found by name
// and elements by the number they had in the file; Problems then tests a map as a whole.
class MapReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gDisplayManager = new DisplayManager(TransformationManager::Instance());
    // The check is a global setting. The test whose maps hold timers and waits puts
    // CheckFiguresAllowingWaits in its place.
    SetFigureConsistencyCheck(CheckPathFigures);
  }
  // Undoes both global settings: the figure check is taken out before the manager is deleted, and
  // the pointer is cleared so that a later test cannot reach the deleted manager.
  void TearDown() override {
    SetFigureConsistencyCheck(nullptr);
    delete gDisplayManager;
    gDisplayManager = nullptr;
  }

  // Without the rewind the reader would start at the end of what was just written and find
  // nothing. The file has no name that needs removing: tmpfile's files vanish when they are
  // closed.
  static FILE* FileOf(const std::string& text) {
    FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    return file;
  }

  // Gives back LoadDesign's result, 0 for a design that was read, and also expects the explanation
  // to stay empty, so a read that succeeds with a complaint still fails the test.
  int Load(const std::string& text, bool import_mode = false) {
    std::string why;
    const int result = LoadDesign(FileOf(text), import_mode, &why);
    EXPECT_EQ(why, "");
    return result;
  }

  // The whole design as SaveDesign writes it.
  static std::string Saved() {
    // mkstemp writes the name it chose over the six X characters, so this has to be a writable
    // array and not a pointer to a literal.
    char path[] = "/tmp/tarvik-maps-XXXXXX";
    const int descriptor = mkstemp(path);
    EXPECT_GE(descriptor, 0);
    // The stream is not closed here, and the file is read through a new one below, so this relies
    // on SaveDesign having written everything out by the time it returns.
    EXPECT_TRUE(SaveDesign(fdopen(descriptor, "w"), nullptr, nullptr));
    std::string text;
    FILE* file = std::fopen(path, "r");
    char block[4096];
    // The last block is usually shorter than the buffer and has no terminating zero, so exactly
    // the number of characters read is appended; a count of 0 ends the loop.
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
      text.append(block, got);
    std::fclose(file);
    // The name is needed for the second opening, so the file goes only now.
    unlink(path);
    return text;
  }

  // Searches the list itself and not through the design's own lookup by name, so these tests do
  // not depend on that lookup. Of maps with equal names it gives the first, and null when there is
  // none.
  static Map* MapNamed(const char* name) {
    Cltn<Map*>* maps = gDisplayManager->GetMaps();
    for (int i = 0; i < maps->Size(); ++i) {
      if (std::string(maps->GetAt(i)->GetName()) == name) return maps->GetAt(i);
    }
    return nullptr;
  }

  // Gives null when the map has no element of that number and also when it has one of another
  // class, so one check for null covers both existence and kind.
  template <typename T = Hyperedge>
  static T* Element(Map* map, int load_id) {
    return dynamic_cast<T*>(map->GetHypergraph()->FindEdgeByLoadNumber(load_id));
  }

  // The position is in the editor's units, after scaling: an element at 0.3 in a file of width
  // 1320 is found at 0.6.
  static std::pair<float, float> Position(Hyperedge* element) {
    float x = 0.0f, y = 0.0f;
    element->GetFigure()->GetPosition(&x, &y);
    return {x, y};
  }

  // Puts the complaints on a line each. An empty text means the map is consistent, and comparing
  // with "" makes a failing test print the complaints themselves.
  static std::string Problems(Map* map) {
    std::string text;
    for (const std::string& line : CheckMapConsistency(map)) text += line + "\n";
    return text;
  }

  // Outputs are counted from 1, so Next(timer, 2) looks at index 1 of the target nodes. The
  // element must have that many outputs.
  static Hyperedge* Next(Hyperedge* element, int output = 1) {
    return element->TargetNodes()->GetAt(output - 1)->NextEdge();
  }
};

// Ignored here: a timer's or wait's figure ends the path coming in, names it, and also starts
// each path going out (as the editor's own split at such an element leaves it), so those paths
// list a figure that names another path and that is listed already.
void CheckFiguresAllowingWaits(Map* map, std::vector<std::string>& problems) {
  // The complaints go into a list of their own first, so the lines removed below are this run's
  // and what the caller already had in problems stays as it was.
  std::vector<std::string> found;
  CheckPathFigures(map, found);
  Cltn<Path*>* paths = map->Paths();
  for (int i = 0; i < paths->Size(); ++i) {
    auto* first = dynamic_cast<HyperedgeFigure*>(paths->GetAt(i)->FirstFigure());
    // A first figure that names the path it starts is the normal case, and one without a hyperedge
    // cannot belong to a timer or wait, so complaints about such paths stay.
    if (first == nullptr || first->GetPath() == paths->GetAt(i) || first->GetHyperedge() == nullptr)
      continue;
    const int type = first->GetHyperedge()->EdgeType();
    // The same complaint about an element of another kind is a real one and is kept.
    if (type != kEdgeTimer && type != kEdgeWait) continue;
    // Complaints are recognised by their whole text, such as "path 3 lists a figure already
    // listed", so this must follow the wording of CheckPathFigures.
    const std::string name = "path " + std::to_string(paths->GetAt(i)->Number());
    for (const char* what :
         {" lists a figure that names another path", " lists a figure already listed"}) {
      for (auto line = found.begin(); line != found.end(); ++line) {
        if (*line != name + what) continue;
        // Erasing makes the iterator invalid, so the search ends at once. That also limits it to
        // one line of each wording per path: a second equal complaint is still reported.
        found.erase(line);
        break;
      }
    }
  }
  problems.insert(problems.end(), found.begin(), found.end());
}

TEST_F(MapReaderTest, EveryPathElementKindIsReadWithItsAttributesAndConditions) {
  // The stub is given 47 characters as its name, these 40 and then "ignored", and only the 40 are
  // expected back. The description of 9000 characters must arrive whole.
  const std::string long_name(40, 'n');
  const std::string long_description(9000, 'd');
  ASSERT_EQ(Load(EveryKind(long_name + "ignored", long_description)), 0);
  // This must be in place before Problems is called on the timer and waits maps below.
  SetFigureConsistencyCheck(CheckFiguresAllowingWaits);

  Map* linear = MapNamed("linear");
  ASSERT_NE(linear, nullptr);
  EXPECT_TRUE(linear->IsRootMap());
  EXPECT_STREQ(linear->GetTitle(), "linear title");
  EXPECT_STREQ(linear->GetDescription(), "about linear");
  EXPECT_EQ(Problems(linear), "");

  auto* start = Element<Start>(linear, 1);
  ASSERT_NE(start, nullptr);
  EXPECT_STREQ(start->HyperedgeName(), "go");
  EXPECT_STREQ(start->GetDescription(), "begin here");
  EXPECT_EQ(start->ArrivalDistribution(), kArrivalUniform);
  EXPECT_FLOAT_EQ(start->ArrivalParameter(1), 1.5f);
  EXPECT_FLOAT_EQ(start->ArrivalParameter(2), 4.0f);
  // The file's "closed" reads as 1.
  EXPECT_EQ(start->StreamType(), 1);
  EXPECT_EQ(start->PopulationSize(), 7);
  // The guard stays text and holds the variable's id, bv0, not its name, "ready".
  EXPECT_STREQ(start->Guard(), "bv0");
  EXPECT_FALSE(start->IsLabelCentered());
  // A start keeps its triggering events in list 2 and its preconditions in list 1. Each text is
  // the name, && and the description, with nothing after the && when the file gives no
  // description.
  EXPECT_EQ(Texts(start->Conditions()->List(2)),
            (std::vector<std::string>{"bell&&it rings", "knock&&"}));
  EXPECT_EQ(Texts(start->Conditions()->List(1)), (std::vector<std::string>{"awake&&"}));

  auto* point = Element<Empty>(linear, 2);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(Next(start), point);
  EXPECT_STREQ(point->GetPathLabel()->GetLabel(), "a");
  EXPECT_EQ(point->Characteristic(), kFailurePoint);
  EXPECT_TRUE(point->ShowLabel());
  EXPECT_EQ(Texts(point->Conditions()->List(1)), (std::vector<std::string>{"p&&pd"}));
  EXPECT_EQ(Texts(point->Conditions()->List(2)), (std::vector<std::string>{"q&&"}));

  auto* work = Element<ResponsibilityReference>(linear, 3);
  ASSERT_NE(work, nullptr);
  EXPECT_STREQ(work->GetResponsibility()->Name(), "work");
  EXPECT_EQ(Next(point), work);

  auto* first = Element<Timestamp>(linear, 5);
  auto* second = Element<Timestamp>(linear, 6);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // "previous" in the file reads as 0 and "next" as 1.
  EXPECT_EQ(first->Reference(), 0);
  EXPECT_EQ(second->Reference(), 1);
  // The requirement is looked up by the two timestamp objects, so h5 and h6 must have been turned
  // from numbers into these elements.
  EXPECT_NE(ResponseTimeManager::Instance()->FindRequirement(first, second), nullptr);
  // A goal is found by its start tag, here element 4; its end tag must then be element 7.
  Goal* goal = GoalList::Instance()->FindGoal(Element(linear, 4));
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(goal->EndTag(), Element(linear, 7));

  auto* end = Element<Result>(linear, 8);
  ASSERT_NE(end, nullptr);
  EXPECT_FALSE(end->IsLabelCentered());
  // At an end point the lists hold other things than at a start: list 1 has the postconditions and
  // list 2 the resulting events.
  EXPECT_EQ(Texts(end->Conditions()->List(1)), (std::vector<std::string>{"over&&all"}));
  EXPECT_EQ(Texts(end->Conditions()->List(2)), (std::vector<std::string>{"rang&&"}));
  // None of the eight elements splits the line, so they share one path.
  EXPECT_EQ(linear->Paths()->Size(), 1);

  // Component references: the responsibility and the goal tag are bound to the outer one.
  ComponentReference* outer = linear->LookupComponentReference(1);
  ComponentReference* inner = linear->LookupComponentReference(2);
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(inner, nullptr);
  EXPECT_STREQ(outer->ReferencedComponent()->Name(), "Server");
  EXPECT_EQ(inner->Parent(), outer);
  EXPECT_STREQ(inner->ReferencedComponent()->Name(), "Plugins");
  EXPECT_STREQ(inner->Role(), "helper");
  EXPECT_TRUE(inner->IsAnchored());
  EXPECT_TRUE(inner->IsFixed());
  EXPECT_FALSE(outer->IsAnchored());
  // The file does not mention "fixed" for this reference, so false is the default here and not a
  // value that was read.
  EXPECT_FALSE(outer->IsFixed());
  // A nested reference keeps its size as a fraction of its parent's.
  EXPECT_FLOAT_EQ(outer->Width(), 0.24f);
  EXPECT_FLOAT_EQ(inner->Width(), 0.24f * 0.5f);
  EXPECT_EQ(work->GetFigure()->GetComponentReference(), outer);
  EXPECT_EQ(Element(linear, 4)->GetFigure()->GetComponentReference(), outer);
  // These are elements 3 and 4, which the file names in two separate lists, one for
  // responsibilities and one for other elements; both end up as dependents of the same reference.
  EXPECT_EQ(outer->DependentFigures()->Size(), 2);
  // Bound figures stay where the file put them.
  EXPECT_NEAR(Position(work).first, 0.6f, 1e-5);
  EXPECT_NEAR(Position(work).second, 0.5f, 1e-5);

  // Or-fork and or-join.
  Map* forks = MapNamed("fork");
  ASSERT_NE(forks, nullptr);
  EXPECT_EQ(Problems(forks), "");
  auto* fork = Element<OrFork>(forks, 13);
  ASSERT_NE(fork, nullptr);
  EXPECT_STREQ(fork->HyperedgeName(), "choice");
  // The cast is unchecked and relies on a fork having an OrFigure; the join, 16, is treated the
  // same way.
  EXPECT_EQ(static_cast<OrFigure*>(fork->GetFigure())->Orientation(), 180);
  EXPECT_EQ(static_cast<OrFigure*>(Element(forks, 16)->GetFigure())->Orientation(), 90);
  EXPECT_EQ(Element(forks, 16)->SourceCount(), 2);
  // Branch data is kept by the fork's output node, and the node in front of the empty point 14 is
  // that output.
  BranchCharacteristic* upper = fork->BranchOf(Element(forks, 14)->SourceNodes()->GetAt(0));
  BranchCharacteristic* lower = fork->BranchOf(Element(forks, 15)->SourceNodes()->GetAt(0));
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);
  EXPECT_STREQ(upper->Characteristic(), "upper");
  EXPECT_STREQ(upper->Condition(), "bv0");
  EXPECT_FLOAT_EQ(upper->Probability(), 0.3f);
  // The file gives an empty characteristic here, which has to be read as null and not as an empty
  // string.
  EXPECT_EQ(lower->Characteristic(), nullptr);
  EXPECT_FALSE(lower->HasCondition());
  EXPECT_FLOAT_EQ(lower->Probability(), 0.7f);

  // Synchronisation.
  Map* sync = MapNamed("sync");
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(Problems(sync), "");
  auto* bar = Element<Synchronization>(sync, 25);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->SourceCount(), 2);
  EXPECT_EQ(bar->TargetCount(), 3);
  EXPECT_EQ(static_cast<SynchronizationFigure*>(bar->GetFigure())->Orientation(), 270);
  // Two paths end at the bar and three start there, which makes five.
  EXPECT_EQ(sync->Paths()->Size(), 5);

  // Timer with its timeout path, wait triggered through a connect.
  Map* timers = MapNamed("timer");
  Map* waits = MapNamed("waits");
  ASSERT_NE(timers, nullptr);
  ASSERT_NE(waits, nullptr);
  EXPECT_EQ(Problems(timers), "");
  EXPECT_EQ(Problems(waits), "");
  auto* timer = Element<Timer>(timers, 63);
  ASSERT_NE(timer, nullptr);
  EXPECT_STREQ(timer->HyperedgeName(), "clock");
  EXPECT_STREQ(timer->WaitType(), "soon");
  EXPECT_STREQ(timer->Guard(), "bv0");
  ASSERT_NE(timer->TimeoutVariable(), nullptr);
  // Unlike the guard, which stays text, the timeout variable is resolved to the variable object
  // that bv0 stands for.
  EXPECT_STREQ(timer->TimeoutVariable()->Name(), "ready");
  EXPECT_EQ(Texts(timer->Conditions()->List(1)), (std::vector<std::string>{"armed&&"}));
  // The second output carries the timeout path, and the abort is its first element, ahead of point
  // 67.
  EXPECT_EQ(Next(timer, 2)->EdgeType(), kEdgeAbort);
  auto* wait = Element<Wait>(waits, 75);
  ASSERT_NE(wait, nullptr);
  EXPECT_STREQ(wait->WaitType(), "later");
  EXPECT_EQ(Texts(wait->Conditions()->List(2)), (std::vector<std::string>{"signal&&"}));
  EXPECT_EQ(Element(waits, 74)->EdgeType(), kEdgeConnect);
  // The trigger arrives through the connect and takes the first input; the wait's own path from 77
  // is not the one found here.
  EXPECT_EQ(wait->SourceNodes()->GetAt(0)->PreviousEdge(), Element(waits, 74));
  EXPECT_EQ(wait->SourceNodes()->GetAt(0)->Type(), kNodeTriggerInput);

  // Loop.
  Map* loops = MapNamed("loop");
  ASSERT_NE(loops, nullptr);
  EXPECT_EQ(Problems(loops), "");
  auto* loop = Element<Loop>(loops, 83);
  ASSERT_NE(loop, nullptr);
  EXPECT_STREQ(loop->LoopCount(), "3 times");
  // FORWARD_DOWN in the file reads as 1.
  EXPECT_EQ(static_cast<LoopFigure*>(loop->GetFigure())->Orientation(), 1);
  // Elements 82 and 87 both lead into the loop, so this shows that the way in and the way back
  // were not exchanged.
  EXPECT_EQ(loop->MainEntry()->PreviousEdge(), Element(loops, 82));
  EXPECT_EQ(loop->LoopBackEntry()->PreviousEdge(), Element(loops, 87));

  // Stub with its plug-in binding, path binding and pool.
  Map* stubs = MapNamed("stubs");
  Map* plugin = MapNamed("plugin");
  ASSERT_NE(stubs, nullptr);
  ASSERT_NE(plugin, nullptr);
  EXPECT_TRUE(plugin->IsPluginMap());
  EXPECT_EQ(Problems(stubs), "");
  EXPECT_EQ(Problems(plugin), "");
  auto* stub = Element<Stub>(stubs, 95);
  ASSERT_NE(stub, nullptr);
  EXPECT_EQ(std::string(stub->GetName()), long_name);
  EXPECT_EQ(std::string(stub->GetDescription()), long_description);
  EXPECT_EQ(stub->StubType(), kDynamicStub);
  EXPECT_TRUE(stub->IsShared());
  EXPECT_STREQ(stub->SelectionPolicy(), "first one");
  EXPECT_EQ(Texts(stub->Conditions()->List(1)), (std::vector<std::string>{"in&&"}));
  EXPECT_EQ(Texts(stub->Conditions()->List(2)), (std::vector<std::string>{"out&&"}));
  ASSERT_EQ(stub->EnforceBindings()->Size(), 1);
  EXPECT_EQ(stub->EnforceBindings()->GetAt(0)->input_node->PreviousEdge(), Element(stubs, 102));
  EXPECT_EQ(stub->EnforceBindings()->GetAt(0)->output_node->NextEdge(), Element(stubs, 96));
  ASSERT_TRUE(stub->HasPlugin(plugin));
  // The binding is recorded on both sides: the stub knows its plug-in, and the plug-in map counts
  // the stubs that use it.
  EXPECT_EQ(plugin->ParentStubCount(), 1);
  PluginBinding* binding = stub->BindingOf(plugin);
  ASSERT_NE(binding, nullptr);
  EXPECT_STREQ(binding->Condition(), "bv0");
  EXPECT_FLOAT_EQ(binding->Probability(), 0.5f);
  // A binding is asked by the stub's nodes and not by elements: the second input is the node after
  // point 102, the second output the node before point 98.
  Node* second_input = Element(stubs, 102)->TargetNodes()->GetAt(0);
  Node* second_output = Element(stubs, 98)->SourceNodes()->GetAt(0);
  EXPECT_EQ(binding->BoundStart(second_input), Element(plugin, 111));
  // Here the question starts from the element that follows the stub, 98, and the answer is the end
  // point of the plug-in that leads out to it.
  EXPECT_EQ(stub->BoundPluginResult(Element(stubs, 98), plugin), Element(plugin, 113));
  // A connection for the input that the file did not bind must have a null bound_element.
  // Comparing the two truth values checks both directions at once: the bound input has an element,
  // and no other has one.
  for (int i = 0; i < binding->InConnections()->Size(); ++i) {
    PluginConnection* connection = binding->InConnections()->GetAt(i);
    EXPECT_EQ(connection->bound_element != nullptr, connection->stub_node == second_input);
  }
  for (int i = 0; i < binding->OutConnections()->Size(); ++i) {
    PluginConnection* connection = binding->OutConnections()->GetAt(i);
    EXPECT_EQ(connection->bound_element != nullptr, connection->stub_node == second_output);
  }
  // The pool is component c2 of the file, found by its load number 2, and must list the map that
  // the plugin-pool element names.
  Component* pool = gComponentManager->LookupComponentByLoadId(2);
  ASSERT_NE(pool, nullptr);
  EXPECT_TRUE(pool->HasPluginMap(plugin));
}

// Positions are stored halved; a file that says width 1320 is read at scale 2, one without a
// width at scale 1. Component references scale the same way.
TEST_F(MapReaderTest, PositionsFollowTheScaleOfTheFile) {
  // With the width given, 0.1 in the file becomes 0.2 in the editor; without it 0.1 stays 0.1.
  const struct {
    const char* width;
    float factor;
  } cases[] = {{" width=\"1320\" height=\"1100\"", 2.0f}, {"", 1.0f}};
  for (const auto& c : cases) {
    const std::string structure =
        "<component-ref component-ref-id=\"cr4\" fx=\"0.050000\" fy=\"0.100000\" "
        "width=\"0.300000\" "
        "height=\"0.200000\" anchored=\"no\" >\n</component-ref>\n";
    const std::string text =
        Design("<root-maps>\n" +
                   Model(3, "scaled", kLabel,
                         Begin(1, 0.1, 0.2) + Point(2, 0.25, 0.3) + Finish(3, 0.4, 0.35) +
                             Connections({{1, {2}}, {2, {3}}}),
                         structure) +
                   "</root-maps>\n",
               c.width);
    // The second round reads into an editor that still holds the first round's design. The map
    // found must be the new one, or its positions would still be the doubled ones.
    ASSERT_EQ(Load(text), 0) << c.factor;
    Map* map = MapNamed("scaled");
    ASSERT_NE(map, nullptr);
    const std::pair<float, float> expected[] = {{0.1f, 0.2f}, {0.25f, 0.3f}, {0.4f, 0.35f}};
    // Element numbers start at 1 and the table at 0, hence the id - 1 below.
    for (int id = 1; id <= 3; ++id) {
      ASSERT_NE(Element(map, id), nullptr);
      EXPECT_NEAR(Position(Element(map, id)).first, expected[id - 1].first * c.factor, 1e-5) << id;
      EXPECT_NEAR(Position(Element(map, id)).second, expected[id - 1].second * c.factor, 1e-5)
          << id;
    }
    ComponentReference* reference = map->LookupComponentReference(4);
    ASSERT_NE(reference, nullptr);
    float x = 0.0f, y = 0.0f;
    reference->GetPosition(&x, &y);
    EXPECT_NEAR(x, 0.05f * c.factor, 1e-5);
    EXPECT_NEAR(y, 0.1f * c.factor, 1e-5);
    EXPECT_NEAR(reference->Width(), 0.3f * c.factor, 1e-5);
    EXPECT_NEAR(reference->Height(), 0.2f * c.factor, 1e-5);
    EXPECT_EQ(Problems(map), "");
  }
}

// An import shifts the file's responsibility and component ids past those in use, so that the
// imported map's references reach the imported definitions and not the design's own.
TEST_F(MapReaderTest, ImportShiftsResponsibilityAndComponentIdsOfReferences) {
  // Both files are made with the same ids, c1 and r1, for different names. Without the shift the
  // imported map would find "Old" and "old work".
  auto definitions = [](const char* component, const char* responsibility) {
    return std::string(
               "<component-specification>\n<component component-id=\"c1\" component-name=\"") +
           component +
           "\" formal=\"no\" colour=\"0\" description=\"\" >\n<regular type=\"team\" "
           "/>\n</component>\n"
           "</component-specification>\n"
           "<responsibility-specification>\n<responsibility resp-id=\"r1\" resp-name=\"" +
           responsibility + "\" description=\"\" />\n</responsibility-specification>\n";
  };
  // Both maps also share the model number m1 and the elements 1 to 3. Element 2 stands in the
  // component's responsibility list, so it has to be bound to that reference after loading.
  auto map_text = [](const char* name) {
    return Model(
        1, name, kLabel,
        Begin(1, 0.1, 0.2) +
            Edge(2, At(0.2, 0.2), "<responsibility-ref resp-id=\"r1\" direction=\"UP\" />") +
            Finish(3, 0.3, 0.2) + Connections({{1, {2}}, {2, {3}}}),
        "<component-ref component-ref-id=\"cr1\" fx=\"0.050000\" fy=\"0.050000\" "
        "width=\"0.300000\" "
        "height=\"0.300000\" anchored=\"no\" referenced-component=\"c1\" >\n"
        "<responsibility-list>\n<hyperedge-ref hyperedge-id=\"h2\" />\n</responsibility-list>\n"
        "</component-ref>\n");
  };
  ASSERT_EQ(Load(Design(definitions("Old", "old work") + "<root-maps>\n" + map_text("first") +
                        "</root-maps>\n")),
            0);
  ASSERT_EQ(Load(Design(definitions("New", "new work") + "<root-maps>\n" + map_text("second") +
                        "</root-maps>\n"),
                 true),
            0);

  Map* before = MapNamed("first");
  Map* imported = FirstImportedMap();
  ASSERT_NE(before, nullptr);
  ASSERT_NE(imported, nullptr);
  EXPECT_STREQ(imported->GetName(), "second");
  EXPECT_STREQ(Element<ResponsibilityReference>(before, 2)->GetResponsibility()->Name(),
               "old work");
  // Element 2 and component reference 1 are still found under the numbers of the file, since they
  // are looked up within one map; what was shifted are the definitions they refer to.
  EXPECT_STREQ(Element<ResponsibilityReference>(imported, 2)->GetResponsibility()->Name(),
               "new work");
  EXPECT_STREQ(before->LookupComponentReference(1)->ReferencedComponent()->Name(), "Old");
  EXPECT_STREQ(imported->LookupComponentReference(1)->ReferencedComponent()->Name(), "New");
  EXPECT_EQ(Element(imported, 2)->GetFigure()->GetComponentReference(),
            imported->LookupComponentReference(1));
  EXPECT_EQ(Problems(imported), "");
}

// What a file leaves out takes its default: a timestamp point refers to the previous element, a
// stub is static, and an empty point whose label its map lacks takes the label of the last
// "hyperedge" that named one (a label of its own when none did). Saved, each says so.
TEST_F(MapReaderTest, AttributesAFileLeavesOutTakeTheirDefaults) {
  const std::string labels =
      std::string(kLabel) + "<path-label path-label-id=\"pl2\" label=\"b\" />\n";
  // The label pl9 does not exist and no hyperedge has named another one, so point 2 has nothing to
  // fall back on and needs a label of its own.
  const std::string unlabelled =
      Begin(1, 0.1, 0.2) +
      Edge(2, At(0.2, 0.2), "<empty-segment path-label-id=\"pl9\" >\n</empty-segment>") +
      Finish(3, 0.3, 0.2) + Connections({{1, {2}}, {2, {3}}});
  // Neither pl9 nor pl8 exists here. Hyperedge 2 names pl2, so points 2 and 4 both fall back on
  // label "b", and point 4 shows that the label is remembered past the timestamp in between, which
  // names none.
  const std::string defaults =
      Begin(1, 0.1, 0.2) +
      Edge(2, "path-label-id=\"pl2\" " + At(0.2, 0.2),
           "<empty-segment path-label-id=\"pl9\" >\n</empty-segment>") +
      Edge(3, "hyperedge-name=\"t\" " + At(0.3, 0.2), "<timestamp-point orientation=\"90\" />") +
      Edge(4, At(0.4, 0.2), "<empty-segment path-label-id=\"pl8\" >\n</empty-segment>") +
      Edge(5, "hyperedge-name=\"plain\" " + At(0.5, 0.2), "<stub >\n</stub>") + Point(6, 0.6, 0.2) +
      Finish(7, 0.7, 0.2) +
      Connections({{1, {2}}, {2, {3}}, {3, {4}}, {4, {5}}, {5, {6}}, {6, {7}}});
  // The map with the unlabelled point comes first, so that it is read before any hyperedge has
  // named a label.
  ASSERT_EQ(Load(Design("<root-maps>\n" + Model(1, "first", kLabel, unlabelled) +
                        Model(2, "second", labels, defaults) + "</root-maps>\n")),
            0);
  Map* first = MapNamed("first");
  Map* second = MapNamed("second");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  PathLabel* own = Element<Empty>(first, 2)->GetPathLabel();
  ASSERT_NE(own, nullptr);
  // An unknown label id must not quietly become pl1, although the map has that label.
  EXPECT_NE(own, first->FindPathLabel(1));
  EXPECT_STREQ(Element<Empty>(second, 2)->GetPathLabel()->GetLabel(), "b");
  EXPECT_STREQ(Element<Empty>(second, 4)->GetPathLabel()->GetLabel(), "b");
  EXPECT_EQ(Element<Timestamp>(second, 3)->Reference(), 0);
  EXPECT_EQ(Element<Stub>(second, 5)->StubType(), kStaticStub);
  EXPECT_EQ(Problems(first) + Problems(second), "");

  const std::string saved = Saved();
  EXPECT_NE(saved.find("<timestamp-point orientation=\"90\" reference=\"previous\" />"),
            std::string::npos);
  EXPECT_NE(saved.find("type=\"static\""), std::string::npos);
  // The design's only stub is a static one, so the other type must not appear anywhere in the
  // text.
  EXPECT_EQ(saved.find("type=\"dynamic\""), std::string::npos);
}

// The map reader has no reference check of its own, so a map that names what does not exist
// reaches the handlers: they leave out what they cannot resolve and never stop the program.
TEST_F(MapReaderTest, UnresolvableReferencesAreLeftOutWithoutStopping) {
  // The text collects references that lead nowhere: responsibility r99, connection source h77,
  // branch point h88, stub h99, component c42, parent cr9 and listed element h55. Elements with
  // usable data stand among them, to show that reading goes on.
  const std::string text = Model(
      1, "broken", kLabel,
      Begin(1, 0.1, 0.2) + Point(2, 0.2, 0.2) +
          Edge(3, At(0.3, 0.2), "<responsibility-ref resp-id=\"r99\" direction=\"UP\" />") +
          Finish(4, 0.4, 0.2) + Point(5, 0.2, 0.4) +
          Edge(20, "hyperedge-name=\"st\" " + At(0.3, 0.4),
               "<stub type=\"static\" >\n<stub-entry-list>\n<stub-entry hyperedge-id=\"h5\" "
               "stub-entry-id=\"si5\" />\n"
               "</stub-entry-list>\n</stub>") +
          Connections({{1, {2}}, {2, {3, 4}}, {77, {4}}, {5, {20}}}) +
          "<path-branching-spec fork-id=\"h2\" >\n"
          "<path-branching-characteristic empty-segment=\"h88\" probability=\"1\" />\n"
          "</path-branching-spec>\n"
          "<enforce-bindings stub-id=\"h99\" >\n<path-binding stub-entry-id=\"si1\" "
          "stub-exit-id=\"so4\" />\n"
          "</enforce-bindings>\n",
      "<component-ref component-ref-id=\"cr1\" fx=\"0.1\" fy=\"0.1\" width=\"0.2\" height=\"0.2\" "
      "referenced-component=\"c42\" component-parent=\"cr9\" >\n"
      "<other-hyperedge-list>\n<hyperedge-ref hyperedge-id=\"h55\" />\n</other-hyperedge-list>\n"
      "</component-ref>\n");
  // Bindings and pools after the model, inside it so that the text keeps one root element.
  std::string with_bindings =
      text.substr(0, text.rfind("</model>")) +
      "<plugin-bindings>\n"
      "<plugin-binding parent-map-id=\"m1\" submap-id=\"m1\" stub-id=\"h99\" >\n"
      "<in-connection hyperedge-id=\"h1\" stub-entry-id=\"si1\" />\n</plugin-binding>\n"
      "<plugin-binding parent-map-id=\"m1\" submap-id=\"m1\" stub-id=\"h20\" >\n"
      "<in-connection hyperedge-id=\"h4\" stub-entry-id=\"si5\" />\n"
      "<in-connection hyperedge-id=\"h1\" stub-entry-id=\"si77\" />\n</plugin-binding>\n"
      "<plugin-binding parent-map-id=\"m1\" submap-id=\"m1\" stub-id=\"h20\" />\n"
      "<plugin-pool pool-id=\"c7\" model-id=\"m1\" />\n"
      "</plugin-bindings>\n</model>\n";
  // The name passed in replaces "broken", the name in the text, and the map becomes a plug-in map.
  Map* map = LoadMapFromFile(MapReaderTest::FileOf(with_bindings), "copy");
  ASSERT_NE(map, nullptr);
  EXPECT_STREQ(map->GetName(), "copy");
  EXPECT_TRUE(map->IsPluginMap());
  // Without its responsibility, element 3 is not made at all, so of the connection from 2 to 3 and
  // 4 only the part to 4 is left.
  EXPECT_EQ(Element(map, 3), nullptr);
  ASSERT_NE(Element(map, 4), nullptr);
  // The one source is element 2; the connection from the unknown h77 adds none.
  EXPECT_EQ(Element(map, 4)->SourceCount(), 1);
  // The reference itself is kept although its component, its parent and its one listed element are
  // unknown; those are left null or empty.
  ComponentReference* reference = map->LookupComponentReference(1);
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->ReferencedComponent(), nullptr);
  EXPECT_EQ(reference->Parent(), nullptr);
  EXPECT_EQ(reference->DependentFigures()->Size(), 0);
  // A stub input is bound only to a start point and only through an entry the stub has; the
  // same map bound twice keeps the first binding.
  auto* stub = Element<Stub>(map, 20);
  ASSERT_NE(stub, nullptr);
  ASSERT_EQ(stub->Bindings()->Size(), 1);
  Cltn<PluginConnection*>* inputs = stub->Bindings()->GetAt(0)->InConnections();
  ASSERT_EQ(inputs->Size(), 1);
  // The connection is the one for si5. It stays unbound because h4 is an end point and not a
  // start, and si77 added no connection of its own because the stub has no such entry.
  EXPECT_EQ(inputs->GetAt(0)->bound_element, nullptr);
}

// What the reader makes of a file is what the writer writes back. The first writing numbers the
// elements afresh in the order the maps are written; from then on, reading and writing again
// gives the same text (only the design's version number moves on).
TEST_F(MapReaderTest, ReadingWhatWasWrittenGivesTheSameFileAgain) {
  // The version number is the one thing that differs.
  auto without_version = [](std::string text) {
    // design-id=" is 11 characters long, so the search for the closing quote starts at the first
    // character of the value, and the attribute is erased up to and including that quote. A text
    // without it comes back unchanged.
    const std::size_t id = text.find("design-id=\"");
    if (id != std::string::npos) text.erase(id, text.find('"', id + 11) + 1 - id);
    return text;
  };
  ASSERT_EQ(Load(EveryKind("stub", "described")), 0);
  // Stub entry and exit numbers are node numbers, which follow the order in which connections are
  // read; that order settles after the second writing.
  std::string previous;
  std::string text = Saved();
  // One writing comes before the loop and one in each of its three rounds, so the texts compared
  // afterwards are the third and the fourth, past the point where the numbers have settled.
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(Load(text), 0) << round;
    previous = text;
    text = Saved();
  }
  EXPECT_EQ(without_version(previous), without_version(text));
  // Two texts that had lost the same things would also be equal, so these checks make sure the
  // stub's attributes, the fixed mark, the pool and the bindings were really written.
  const std::string& first = text;
  EXPECT_NE(first.find("<stub shared=\"yes\" type=\"dynamic\" selection-policy=\"first one\" >"),
            std::string::npos);
  EXPECT_NE(first.find("fixed=\"yes\""), std::string::npos);
  EXPECT_NE(first.find("<plugin-pool "), std::string::npos);
  EXPECT_NE(first.find("<in-connection "), std::string::npos);
}

// The lookups by load id stay right while elements, labels and references come and go.
TEST_F(MapReaderTest, LookupsByLoadIdFollowRegistrationAndRemoval) {
  auto* map = new Map(5, "index", kRootMap, nullptr, nullptr);
  Hypergraph* graph = map->GetHypergraph();
  auto* label = new PathLabel(3, "x", map);
  label->AddReference();  // kept while the points that use it come and go
  // Constructing the element is enough to register it with the map's graph; nothing here adds it
  // by hand.
  auto* a = new Empty(7, 0.1f, 0.1f, label, nullptr, 0, 0);
  EXPECT_EQ(graph->FindEdgeByLoadNumber(7), a);
  EXPECT_EQ(graph->FindEdgeByLoadNumber(8), nullptr);
  // Elements made in the editor all carry load number 0.
  auto* first = new Empty();
  auto* second = new Empty();
  // When several elements share a number, the lookup gives the one registered first, and once that
  // is removed the next one.
  EXPECT_EQ(graph->FindEdgeByLoadNumber(0), first);
  graph->RemoveEdge(first);
  EXPECT_EQ(graph->FindEdgeByLoadNumber(0), second);
  // A marked element must be impossible to find at once, even before the flush below.
  graph->MarkEdgeForPurge(a, 0);
  EXPECT_EQ(graph->FindEdgeByLoadNumber(7), nullptr);
  graph->FlushPurgeList(0);
  // The number 7 is used again. The lookup must give this new element and not what was stored
  // under 7 for the old one.
  auto* b = new Empty(7, 0.2f, 0.1f, label, nullptr, 0, 0);
  EXPECT_EQ(graph->FindEdgeByLoadNumber(7), b);

  EXPECT_EQ(map->FindPathLabel(3), label);
  auto* other = new PathLabel(4, "y", map);
  EXPECT_EQ(map->FindPathLabel(4), other);
  // Deleting a label is enough to take it out of the map's lookup; no separate removal is called.
  delete other;
  EXPECT_EQ(map->FindPathLabel(4), nullptr);

  auto* reference =
      new ComponentReference(6, 0.1f, 0.1f, 0.2f, 0.2f, nullptr, false, -1, nullptr, nullptr);
  // A component reference is put in and taken out by explicit calls. It is deleted only after the
  // removal, so that the map keeps no pointer to it.
  map->AddComponentReference(reference);
  EXPECT_EQ(map->LookupComponentReference(6), reference);
  // The load id also counts MSC instances; a lookup never trusts a stale entry.
  reference->ResetInstanceCount();
  EXPECT_EQ(map->LookupComponentReference(6), nullptr);
  // The reset has set the number to 0, and the reference must be found under that although it was
  // added as 6.
  EXPECT_EQ(map->LookupComponentReference(0), reference);
  map->RemoveComponentReference(reference);
  delete reference;
  // The removal has to clear the number the reference had at the end, 0, and not just the 6 it was
  // added under.
  EXPECT_EQ(map->LookupComponentReference(0), nullptr);
  delete map;
}

}  // namespace
