// Create LQN on designs nested far deeper than the program's stack would allow a walk that went
// one call deeper per level: or-forks and and-forks nested in each other, and stubs whose
// plug-ins hold stubs in turn, each plug-in in a component of its own, whose paths call each
// next component and come back through every one of them (calls) or go on outside them back to
// the first (forwards).
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "lqn/lqn_fixture.h"

namespace lqn_test {
namespace {

// How deep each design is nested. The walk keeps its own stack and goes as deep as memory holds;
// what bounds these depths is the time of a run under the sanitizers, of which reading the design
// and taking it down again take the most: a map of its own per level makes the stubs' designs the
// slowest.
constexpr int kDeepForks = 5000;
constexpr int kDeepCalls = 2000;
constexpr int kDeepForwards = 1000;

// The text of a design, one element and connection at a time.
class DesignText {
 public:
  // A new element of `body` at (x, y); its id.
  int Element(const std::string& body, double x, const char* name = nullptr) {
    const int id = next_id_++;
    elements_ += "<hyperedge hyperedge-id=\"h" + std::to_string(id) + "\"" +
                 (name != nullptr ? std::string(" hyperedge-name=\"") + name + "\"" : "") +
                 " fx=\"" + std::to_string(x) + "\" fy=\"0.5\">" + body + "</hyperedge>\n";
    return id;
  }
  int NextId() const { return next_id_; }
  void Connect(int from, int to) { Connect(from, {to}); }
  void Connect(int from, std::initializer_list<int> to) {
    elements_ += "<hyperedge-connection source-hyperedge=\"h" + std::to_string(from) + "\">";
    for (int next : to)
      elements_ += "<hyperedge-ref hyperedge-id=\"h" + std::to_string(next) + "\" />";
    elements_ += "</hyperedge-connection>\n";
  }
  // Ends the map under way, of component `component` (a box over the left half).
  void EndMap(int component) {
    const std::string map = std::to_string(maps_);
    (maps_ == 0 ? root_ : plugins_) +=
        "<model model-id=\"m" + map + "\" model-name=\"map" + map +
        "\" title=\"\" description=\"\"><path-spec><path-label-list><path-label "
        "path-label-id=\"pl0\" label=\"p\" /></path-label-list><hypergraph>\n" +
        elements_ +
        "</hypergraph></path-spec><structure-spec><component-ref component-ref-id=\"cr" +
        std::to_string(component) +
        "\" fx=\"0.0\" fy=\"0.0\" width=\"0.5\" height=\"1.0\" anchored=\"no\" "
        "referenced-component=\"c" +
        std::to_string(component) + "\" /></structure-spec></model>\n";
    elements_.clear();
    ++maps_;
    components_ += "<component component-id=\"c" + std::to_string(component) +
                   "\" component-name=\"C" + std::to_string(component) +
                   "\" formal=\"no\" colour=\"0\"><regular type=\"process\" protected=\"no\" "
                   "replicated=\"no\" replication-factor=\"1\" slot=\"no\" processor-id=\"dv0\" "
                   "/></component>";
  }
  // The plug-in map numbered `submap` of the stub `stub` in map `map`, entered by `start` and
  // left by `end`.
  void Bind(int map, int stub, int submap, int start, int end) {
    const std::string k = std::to_string(stub);
    bindings_ += "<plugin-binding parent-map-id=\"m" + std::to_string(map) + "\" submap-id=\"m" +
                 std::to_string(submap) + "\" stub-id=\"h" + k +
                 "\" probability=\"1.0\"><in-connection-list><in-connection hyperedge-id=\"h" +
                 std::to_string(start) + "\" stub-entry-id=\"si" + k +
                 "\" /></in-connection-list><out-connection-list><out-connection "
                 "hyperedge-id=\"h" +
                 std::to_string(end) + "\" stub-exit-id=\"so" + k +
                 "\" /></out-connection-list></plugin-binding>\n";
  }
  std::string Text() const {
    return "<?xml version='1.0' standalone='no'?>\n<ucm-design design-id=\"design1\" "
           "dtd-version=\"23\" design-name=\"deep\" description=\"\" notation=\"Kesh-UCM\" "
           "width=\"1320\" height=\"1100\">\n<component-specification>" +
           components_ +
           "</component-specification>\n<responsibility-specification><responsibility "
           "resp-id=\"r0\" resp-name=\"work\" description=\"\"><service-request-spec>"
           "<service-request service-type=\"dv0\" request-number=\"1\" /></service-request-spec>"
           "</responsibility></responsibility-specification>\n<device-directory><device "
           "device-id=\"dv0\" device-type=\"processor\" device-name=\"cpu\" description=\"\" "
           "op-time=\"1.0\"/></device-directory>\n<root-maps>\n" +
           root_ + "</root-maps>\n<plugin-maps>\n" + plugins_ +
           "</plugin-maps>\n<plugin-bindings>\n" + bindings_ +
           "</plugin-bindings>\n</ucm-design>\n";
  }

 private:
  int next_id_ = 0;
  int maps_ = 0;
  std::string elements_, root_, plugins_, components_, bindings_;
};

const char kStart[] = "<start stream-type=\"open\" />";
const char kEnd[] = "<end-point />";
const char kEmpty[] = "<empty-segment path-label-id=\"pl0\" />";
const char kWork[] = "<responsibility-ref resp-id=\"r0\" direction=\"UP\" />";

// One map, its path in component C0: forks `depth` deep, each of whose first branch holds the
// next and whose second goes straight to its join.
std::string NestedForks(int depth, const std::string& fork, const std::string& join) {
  DesignText design;
  const int start = design.Element(kStart, 0.1);
  int before = design.Element(kEmpty, 0.1);
  design.Connect(start, before);
  std::vector<int> joins;
  for (int level = 0; level < depth; ++level) {
    const int at = design.Element(fork, 0.2);
    const int inner = design.Element(kEmpty, 0.2);
    const int straight = design.Element(kEmpty, 0.2);
    const int joined = design.Element(join, 0.3);
    design.Connect(before, at);
    design.Connect(at, {inner, straight});
    design.Connect(straight, joined);
    joins.push_back(joined);
    before = inner;
  }
  const int work = design.Element(kWork, 0.25);
  design.Connect(before, work);
  before = work;
  for (auto join = joins.rbegin(); join != joins.rend(); ++join) {
    const int after = design.Element(kEmpty, 0.3);
    design.Connect(before, after);
    design.Connect(after, *join);
    before = *join;
  }
  const int after = design.Element(kEmpty, 0.4);
  const int end = design.Element(kEnd, 0.45);
  design.Connect(before, after);
  design.Connect(after, end);
  design.EndMap(0);
  return design.Text();
}

// Maps 0 to `depth`, each of a component of its own: in each, a path from its start through work
// in the component and, but in the last, a static stub whose plug-in is the next map, to its end.
// With `forwards`, each stub and the path after it lie outside the component, so that the path
// comes back into none of the components it called but the first.
std::string NestedStubs(int depth, bool forwards) {
  DesignText design;
  int stub_before = -1;
  for (int map = 0; map <= depth; ++map) {
    const int start = design.Element(kStart, 0.1);
    const int in = design.Element(kEmpty, 0.2);
    const int out = design.Element(kEmpty, forwards && map < depth ? 0.8 : 0.4);
    const int work = design.Element(kWork, 0.25);
    design.Connect(start, in);
    design.Connect(in, work);
    int stub = -1;
    if (map < depth) {
      const std::string ids = std::to_string(design.NextId());
      stub = design.Element(
          "<stub shared=\"no\" type=\"static\"><stub-entry-list><stub-entry "
          "hyperedge-id=\"h" +
              std::to_string(work) + "\" stub-entry-id=\"si" + ids +
              "\" /></stub-entry-list><stub-exit-list><stub-exit "
              "hyperedge-id=\"h" +
              std::to_string(out) + "\" stub-exit-id=\"so" + ids + "\" /></stub-exit-list></stub>",
          forwards ? 0.7 : 0.3);
    } else {
      stub = design.Element(kEmpty, 0.3);
    }
    design.Connect(work, stub);
    design.Connect(stub, out);
    const int end = design.Element(kEnd, forwards && map > 0 ? 0.9 : 0.45);
    design.Connect(out, end);
    design.EndMap(map);
    if (stub_before >= 0) design.Bind(map - 1, stub_before, map, start, end);
    stub_before = stub;
  }
  return design.Text();
}

// A design and what its model holds: `line` written `count` times.
struct DeepCase {
  const char* name;
  std::string (*design)();
  const char* line;
  int count;
};

class LqnDeepDesignTest : public LqnDesignTest, public ::testing::WithParamInterface<DeepCase> {};

// The model is not put through the whole structural checker, which follows the graph of each
// entry from every join (many minutes at these depths); the other tests check the structure of
// the models of these shapes.
TEST_P(LqnDeepDesignTest, CreateLqnMakesItsModel) {
  const std::string path = Path("deep.ucm");
  WriteWholeFile(path, GetParam().design());
  LoadFile(path);
  ASSERT_TRUE(CreateLqnFiles(path)) << Script().LastCall("ShowAlert");
  const std::string model = ReadWholeFile(Path("deep.lqn"));
  EXPECT_EQ(CountOf(model, GetParam().line), GetParam().count);
  EXPECT_EQ(model.substr(model.size() - 4), "-1\n\n");
}

INSTANTIATE_TEST_SUITE_P(
    NestedDeepDesigns, LqnDeepDesignTest,
    ::testing::Values(
        DeepCase{"or_forks",
                 [] {
                   return NestedForks(kDeepForks, "<fork orientation=\"0\" />",
                                      "<join orientation=\"0\" />");
                 },
                 "_OrJoin -> ", kDeepForks},
        DeepCase{"and_forks",
                 [] {
                   return NestedForks(kDeepForks,
                                      "<synchronization cardinality-source=\"1\" "
                                      "cardinality-target=\"2\" orientation=\"0\" />",
                                      "<synchronization cardinality-source=\"2\" "
                                      "cardinality-target=\"1\" orientation=\"0\" />");
                 },
                 "_AndJoin -> ", kDeepForks},
        DeepCase{"stubs_in_stubs_calling_each_next", [] { return NestedStubs(kDeepCalls, false); },
                 "_SyncCall C", kDeepCalls},
        DeepCase{"stubs_in_stubs_forwarding_to_each_next",
                 [] { return NestedStubs(kDeepForwards, true); }, "\nF C", kDeepForwards - 1}),
    [](const ::testing::TestParamInfo<DeepCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lqn_test
