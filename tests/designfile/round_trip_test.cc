// Save, load and save again: the writer and the reader agree on every element kind and
// annotation the design file carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "designfile/design_file_test_support.h"
#include "designfile/design_reader.h"
#include "designfile/rich_design.h"
#include "scenarios/scenario_definition.h"
#include "support/random_design.h"
#include "support/seed_slices.h"

namespace {

using namespace writer_test;

const std::vector<std::string> kAllPrefixes = {"design", "cr", "dv", "ds", "am", "bv", "pl",
                                               "si",     "so", "h",  "m",  "c",  "r"};

// The file with every object id of the given kinds ("h12", "cr3", "m2", ...) replaced by its
// prefix and the order of its first appearance, and the design's own id dropped: two files
// describing the same design with differently numbered objects become equal.
std::string NormalisedIds(const std::string& text,
                          const std::vector<std::string>& kPrefixes = kAllPrefixes) {
  std::map<std::string, std::map<std::string, int>> seen;
  std::string out;
  std::string::size_type at = 0;
  while (at < text.size()) {
    const bool value_start = text[at] == '"' && at > 0 && text[at - 1] == '=';
    if (!value_start) {
      out += text[at++];
      continue;
    }
    const std::string::size_type end = text.find('"', at + 1);
    const std::string value = text.substr(at + 1, end - at - 1);
    std::string replaced = value;
    for (const std::string& p : kPrefixes) {
      if (value.size() <= p.size() || value.compare(0, p.size(), p) != 0) continue;
      const std::string number = value.substr(p.size());
      bool digits = true;
      for (std::size_t i = 0; i < number.size(); ++i) {
        const char ch = number[i];
        digits =
            digits && (std::isdigit(static_cast<unsigned char>(ch)) != 0 || (i == 0 && ch == '-'));
      }
      if (!digits) continue;
      // A path binding names the path elements beside the stub, with the stub's prefixes.
      std::string kind = p;
      if (p == "si" || p == "so") {
        const std::string::size_type line_start = text.rfind('\n', at);
        const std::string::size_type from = line_start == std::string::npos ? 0 : line_start;
        if (text.compare(text.find_first_not_of(" \n", from), 14, "<path-binding ") == 0)
          kind = "h";
      }
      if (p == "design") {
        replaced = "design#";
      } else {
        auto& numbers = seen[kind];
        const auto found = numbers.emplace(number, static_cast<int>(numbers.size()) + 1).first;
        replaced = p + "#" + std::to_string(found->second);
      }
      break;
    }
    out += "\"" + replaced + "\"";
    at = end + 1;
  }
  return out;
}

// The hyperedge-connection elements of each hypergraph in sorted order: a loaded map lists its
// stubs after the other elements, so its connections come in another order than those of the map
// it was read from, while describing the same paths.
std::string SortedConnections(const std::string& text) {
  std::istringstream lines(text);
  std::string out;
  std::vector<std::string> blocks;
  std::string block;
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("<hyperedge-connection ") != std::string::npos) inside = true;
    if (inside) {
      block += line + "\n";
      if (line.find("</hyperedge-connection>") != std::string::npos) {
        blocks.push_back(block);
        block.clear();
        inside = false;
      }
      continue;
    }
    std::sort(blocks.begin(), blocks.end());
    for (const std::string& b : blocks) out += b;
    blocks.clear();
    out += line + "\n";
  }
  return out;
}

// Two files describe the same design: equal once ids are renumbered and connections sorted.
std::string Canonical(const std::string& text) { return SortedConnections(NormalisedIds(text)); }

std::string WithoutDesignId(const std::string& text) {
  const std::string::size_type at = text.find("design-id=\"");
  if (at == std::string::npos) return text;
  const std::string::size_type end = text.find('"', at + 11);
  return text.substr(0, at) + "design-id=\"\"" + text.substr(end + 1);
}

// The first line where two texts differ, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream left(a);
  std::istringstream right(b);
  std::string l;
  std::string r;
  for (int line = 1;; ++line) {
    const bool more_left = static_cast<bool>(std::getline(left, l));
    const bool more_right = static_cast<bool>(std::getline(right, r));
    if (!more_left && !more_right) return "";
    if (!more_left || !more_right || l != r) {
      return "line " + std::to_string(line) + ":\n  " + (more_left ? l : "<end>") + "\n  " +
             (more_right ? r : "<end>");
    }
  }
}

class RoundTripTest : public WriterScratchTest {
 protected:
  // Reads the file as the design, then saves it under the new name; the saved text.
  std::string LoadAndSave(const std::string& from, const std::string& to) {
    FILE* file = std::fopen(PathOf(from).c_str(), "r");
    EXPECT_NE(file, nullptr);
    std::string why;
    EXPECT_EQ(LoadDesign(file, false, &why), 0) << why;
    return Save(nullptr, nullptr, to);
  }
};

TEST_F(RoundTripTest, SavedLoadedAndSavedAgainDescribesTheSameDesign) {
  BuildRichDesign();
  const std::string a = Save(nullptr, nullptr, "a.ucm");
  // The design really uses every kind of element and annotation.
  for (const char* kind : {"<start ",
                           "<waiting-place timer=\"no\"",
                           "<waiting-place timer=\"yes\"",
                           "<end-point ",
                           "<responsibility-ref ",
                           "<join ",
                           "<fork ",
                           "<synchronization ",
                           "<stub ",
                           "<empty-segment ",
                           "<timestamp-point ",
                           "<goal-tag>",
                           "<connect>",
                           "<abort>",
                           "<loop ",
                           "<path-branching-spec ",
                           "<enforce-bindings ",
                           "<in-connection ",
                           "<out-connection ",
                           "<plugin-pool ",
                           "<component-parent",
                           "<responsibility-list>",
                           "<other-hyperedge-list>",
                           "<data-store-access ",
                           "<service-request ",
                           "<variable-operation ",
                           "<dynamic-resp ",
                           "<triggering-event-list ",
                           "<resulting-event-list ",
                           "<precondition-list ",
                           "<postcondition-list ",
                           "<response-time-req ",
                           "<goal ",
                           "<ucm-set-elem ",
                           "<boolean-variable ",
                           "<device ",
                           "<access-mode "}) {
    if (std::string(kind) == "<component-parent") {
      EXPECT_NE(a.find("component-parent=\""), std::string::npos);
      continue;
    }
    EXPECT_NE(a.find(kind), std::string::npos) << kind;
  }
  EXPECT_EQ(DtdProblems(PathOf("a.ucm")), "");

  const std::string b = LoadAndSave("a.ucm", "b.ucm");
  const std::string c = LoadAndSave("b.ucm", "c.ucm");
  const std::string d = LoadAndSave("c.ucm", "d.ucm");
  EXPECT_EQ(DtdProblems(PathOf("b.ucm")), "");

  // Loading renumbers in file order, so A may differ from B; from B on nothing moves.
  EXPECT_EQ(FirstDifference(WithoutDesignId(b), WithoutDesignId(c)), "");
  EXPECT_EQ(FirstDifference(WithoutDesignId(c), WithoutDesignId(d)), "");
  EXPECT_EQ(FirstDifference(Canonical(a), Canonical(b)), "");
  EXPECT_EQ(FirstDifference(NormalisedIds(b), NormalisedIds(c)), "");
}

// A start, a point, a point and an end point along y, with the load ids first, first + 1,
// first + 3 and first + 4: first + 2 is left for a stub between the points, made after them.
void PathAroundAStub(int first, PathLabel* label, float y) {
  rich_design::NewStart(first, "from", 0.1f, y);
  new Empty(first + 1, 0.2f, y, label, nullptr, kNoCharacteristic, 0);
  new Empty(first + 3, 0.4f, y, label, nullptr, kNoCharacteristic, 0);
  new Result(first + 4, "to", 0.5f, y, nullptr, nullptr);
}

// Three stubs over two maps, two of them bound to the plug-in map, built as the reader builds them
// and in the order the writer lists the elements; the connections are made in an order of their
// own, so the stubs' nodes are not numbered in the order a reader meets them.
void BuildStubs() {
  using namespace rich_design;
  Map* root = new Map(1, "root", kRootMap, nullptr, nullptr);
  PathLabel* a = new PathLabel(1, "a", root);
  PathAroundAStub(1, a, 0.2f);
  PathAroundAStub(6, a, 0.6f);
  NewStart(11, "three", 0.1f, 0.8f);
  new Empty(12, 0.2f, 0.8f, a, nullptr, kNoCharacteristic, 0);
  auto* first = new Stub(3, "first", 0.3f, 0.2f, nullptr, kStaticStub, 0, nullptr);
  auto* second = new Stub(8, "second", 0.3f, 0.7f, nullptr, kDynamicStub, 0, nullptr);
  Chain(root, {11, 12, 8, 9, 10});
  Chain(root, {6, 7, 8});
  Chain(root, {1, 2, 3, 4, 5});
  second->AddPathBinding(Element(root, 7), Element(root, 9));
  root->BuildPaths();

  Map* plug = new Map(2, "plug", kPluginMap, nullptr, nullptr);
  PathAroundAStub(21, new PathLabel(2, "b", plug), 0.5f);
  new Stub(23, "inner", 0.3f, 0.5f, nullptr, kStaticStub, 0, nullptr);
  Chain(plug, {22, 23, 24, 25});
  Chain(plug, {21, 22});
  plug->BuildPaths();

  for (Stub* stub : {first, second}) {
    auto* binding = new PluginBinding(stub, plug, nullptr, 1.0f);
    stub->AddPluginBinding(binding);
    binding->Bind(Element(plug, 21), Element(root, stub == first ? 2 : 12), 0);
    binding->Bind(Element(plug, 25), Element(root, stub == first ? 4 : 9), 1);
  }
  gDisplayManager->SetCurrentMap(root);
}

TEST_F(RoundTripTest, StubsKeepTheirEntryAndExitNumbersThroughALoadAndASave) {
  gDisplayManager->ClearDesign(false);
  BuildStubs();
  const std::string a = Save(nullptr, nullptr, "a.ucm");
  ASSERT_NE(a.find("<path-binding "), std::string::npos);
  ASSERT_NE(a.find("<out-connection "), std::string::npos);
  EXPECT_EQ(DtdProblems(PathOf("a.ucm")), "");

  const std::string b = LoadAndSave("a.ucm", "b.ucm");
  EXPECT_EQ(DtdProblems(PathOf("b.ucm")), "");
  EXPECT_EQ(FirstDifference(WithoutDesignId(a), WithoutDesignId(b)), "");
}

// Each stub of the open design with the names of the plug-in points bound to its first entry and
// exit: "first: in out; second: in out; ".
std::string StubBindings() {
  std::string text;
  Cltn<Map*>* maps = gDisplayManager->GetMaps();
  for (int m = 0; m < maps->Size(); ++m) {
    Cltn<Hyperedge*>* edges = maps->GetAt(m)->GetHypergraph()->Edges();
    for (int i = 0; i < edges->Size(); ++i) {
      auto* stub = dynamic_cast<Stub*>(edges->GetAt(i));
      if (stub == nullptr) continue;
      text += std::string(stub->GetName()) + ":";
      for (int k = 0; k < stub->Bindings()->Size(); ++k) {
        PluginBinding* binding = stub->Bindings()->GetAt(k);
        for (Cltn<PluginConnection*>* list :
             {binding->InConnections(), binding->OutConnections()}) {
          PluginConnection* first = list->IsEmpty() ? nullptr : list->FirstItem();
          const bool at_stub =
              first != nullptr && (first->stub_node == stub->SourceNodes()->FirstItem() ||
                                   first->stub_node == stub->TargetNodes()->FirstItem());
          text += std::string(" ") + (at_stub && first->bound_element != nullptr
                                          ? first->bound_element->HyperedgeName()
                                          : "-");
        }
      }
      text += "; ";
    }
  }
  return text;
}

// Earlier versions numbered each stub's entries and exits from 1, so that two stubs both had "si1"
// and "so1": such a file still loads with every binding in place, and is saved with ids of its own.
TEST_F(RoundTripTest, StubsNumberedByPlaceStillLoadAndAreSavedWithIdsOfTheirOwn) {
  FILE* old = std::fopen(
      (std::string(TARVIK_TEST_DATA) + "/designs/stubs-numbered-by-place.ucm").c_str(), "r");
  ASSERT_NE(old, nullptr);
  std::string why;
  ASSERT_EQ(LoadDesign(old, false, &why), 0) << why;
  EXPECT_EQ(StubBindings(), "first: in out; second: in out; ");
  const std::string b = Save(nullptr, nullptr, "b.ucm");
  EXPECT_EQ(DtdProblems(PathOf("b.ucm")), "");

  const std::string c = LoadAndSave("b.ucm", "c.ucm");
  EXPECT_EQ(StubBindings(), "first: in out; second: in out; ");
  EXPECT_EQ(FirstDifference(WithoutDesignId(b), WithoutDesignId(c)), "");
}

// Designs with scenarios, written by the program: read and saved again, they come back byte for
// byte but for the design's id, and stay valid.
TEST_F(RoundTripTest, DesignsWithScenariosComeBackByteForByte) {
  for (const char* name : {"basic", "forks", "synch"}) {
    SCOPED_TRACE(name);
    const std::string fixture = std::string(TARVIK_TEST_DATA) + "/scenarios/" + name + ".ucm";
    const std::string original = ReadWholeFile(fixture);
    ASSERT_NE(original.find("<scenario-definition "), std::string::npos);
    WriteWholeFile(PathOf("in.ucm"), original);
    const std::string saved = LoadAndSave("in.ucm", "out.ucm");
    EXPECT_EQ(FirstDifference(WithoutDesignId(original), WithoutDesignId(saved)), "");
    EXPECT_EQ(DtdProblems(PathOf("out.ucm")), "");
    gDisplayManager->ClearDesign(false);
    BooleanVariable::DeleteAll();
  }
}

// A group without scenarios is part of the design: saved, it comes back; an export, which
// carries only the groups of its maps' scenarios, leaves it out.
TEST_F(RoundTripTest, AnEmptyScenarioGroupIsSavedAndComesBack) {
  BuildRichDesign();
  ScenarioList::AddGroup("spare", "kept for later");
  const std::string saved = Save(nullptr, nullptr, "a.ucm");
  EXPECT_NE(saved.find("<scenario-group name=\"spare\" description=\"kept for later\" >"),
            std::string::npos);
  EXPECT_EQ(DtdProblems(PathOf("a.ucm")), "");
  ScenarioList::DeleteAll();
  LoadAndSave("a.ucm", "b.ucm");
  ASSERT_EQ(ScenarioList::Groups()->Size(), 1);
  EXPECT_STREQ(ScenarioList::Groups()->FirstItem()->GetName(), "spare");
  EXPECT_STREQ(ScenarioList::Groups()->FirstItem()->Description(), "kept for later");

  auto* maps = new Cltn<Map*>;
  maps->Add(gDisplayManager->GetMaps()->FirstItem());
  EXPECT_EQ(Save(maps, "Main", "export.ucm").find("<scenario-list>"), std::string::npos);
}

// Line breaks that end a description, of any object, are kept: saving what was read writes the
// same text again.
TEST_F(RoundTripTest, LineBreaksEndingADescriptionAreKept) {
  BuildRichDesign();
  ScenarioList::AddGroup("group", "a group")->AddScenario("scenario", "a scenario");
  std::string text = Save(nullptr, nullptr, "a.ucm");
  // Every description with text ends in two line breaks.
  int ended = 0;
  for (std::string::size_type at = text.find(" description=\""); at != std::string::npos;
       at = text.find(" description=\"", at + 1)) {
    const std::string::size_type end = text.find('"', at + 14);
    if (end == at + 14) continue;
    text.insert(end, "&#xA;&#xA;");
    ++ended;
  }
  ASSERT_GE(ended, 12);
  WriteWholeFile(PathOf("ended.ucm"), text);
  const std::string first = LoadAndSave("ended.ucm", "b.ucm");
  const std::string second = LoadAndSave("b.ucm", "c.ucm");
  EXPECT_EQ(CountOf(first, "&#xA;&#xA;\""), ended);
  EXPECT_EQ(FirstDifference(WithoutDesignId(first), WithoutDesignId(second)), "");
}

// A point on a component's border belongs to it, and still does once the design is saved and
// reopened, although the file holds each position rounded on its own. The box is placed so that
// its top and height round down while the bottom edge rounds up.
TEST_F(RoundTripTest, PointsOnAComponentsBorderKeepTheirComponentThroughASave) {
  using namespace rich_design;
  gDisplayManager->ClearDesign(false);
  Map* map = new Map(1, "root", kRootMap, nullptr, nullptr);
  gDisplayManager->SetCurrentMap(map);
  const float left = 0.1000008f;
  const float top = 0.1000008f;
  const float width = 0.5000008f;
  const float height = 0.1000008f;
  const struct {
    const char* name;
    float x, y;
  } ends[] = {{"bottom", 0.3f, top + height},
              {"top", 0.4f, top},
              {"left", left, 0.15f},
              {"right", left + width, 0.15f}};
  PathLabel* label = new PathLabel(1, "a", map);
  int id = 1;
  for (const auto& end : ends) {
    NewStart(id, "from", end.x, 0.9f);
    new Empty(id + 1, end.x, 0.8f, label, nullptr, kNoCharacteristic, 0);
    new Result(id + 2, end.name, end.x, end.y, nullptr, nullptr);
    Chain(map, {id, id + 1, id + 2});
    id += 3;
  }
  map->BuildPaths();
  auto* component = new Component(1, "Box", false, 0, nullptr);
  auto* box =
      new ComponentReference(1, left, top, width, height, nullptr, false, -1, component, nullptr);
  map->AddComponentReference(box);
  for (int i = 0; i < 4; ++i) box->AddDependentAtPosition(Element(map, 3 + 3 * i)->GetFigure());

  // Each end point, in the map's order, and whether it lies in a component.
  const auto bound = [] {
    std::string text;
    Cltn<Hyperedge*>* edges = gDisplayManager->GetMaps()->FirstItem()->GetHypergraph()->Edges();
    for (int i = 0; i < edges->Size(); ++i) {
      Hyperedge* element = edges->GetAt(i);
      if (element->EdgeType() != kEdgeResult) continue;
      text += std::string(element->HyperedgeName()) +
              (element->GetFigure()->GetComponentReference() != nullptr ? " in; " : " out; ");
    }
    return text;
  };
  const std::string all_in = "bottom in; top in; left in; right in; ";
  ASSERT_EQ(bound(), all_in);
  Save(nullptr, nullptr, "a.ucm");
  LoadAndSave("a.ucm", "b.ucm");
  EXPECT_EQ(bound(), all_in);
}

// An export is a design file of its own: it reads back into an empty editor and saves the same.
TEST_F(RoundTripTest, ExportedMapsReadBackAsTheSameMaps) {
  const RichDesign design = BuildRichDesign();
  auto* maps = new Cltn<Map*>;
  maps->Add(design.root);
  maps->Add(design.plug);
  const std::string exported = Save(maps, "Main", "export.ucm");
  const std::string again = LoadAndSave("export.ucm", "again.ucm");
  EXPECT_EQ(FirstDifference(Canonical(exported), Canonical(again)), "");
}

// Texts beyond Latin-1 in names, descriptions and titles come back byte for byte.
TEST_F(RoundTripTest, TextsBeyondLatin1ComeBackByteForByte) {
  const std::string fixture =
      ReadWholeFile(std::string(TARVIK_TEST_DATA) + "/designs/texts-beyond-latin1.ucm");
  for (const char* text : {"design-name=\"Bestellungen caf\xC3\xA9 \xE2\x82\xAC\"",
                           "component-name=\"Client \xE6\x97\xA5\"", "title=\"Commandes \xC3\xA9",
                           "model-name=\"standard \xCE\xA9\"", "Stores the order in \xE2\x82\xAC"})
    ASSERT_NE(fixture.find(text), std::string::npos) << text;
  WriteWholeFile(PathOf("texts.ucm"), fixture);
  const std::string saved = LoadAndSave("texts.ucm", "saved.ucm");
  EXPECT_EQ(FirstDifference(WithoutDesignId(fixture), WithoutDesignId(saved)), "");
}

// Each bound counts characters, whatever their bytes: a name of its bound in two- and three-byte
// characters is kept whole, and what goes beyond the bound goes, never a part of a character.
TEST_F(RoundTripTest, BoundedNamesKeepTheirBoundInCharacters) {
  const struct {
    const char* attribute;  // as it stands in the fixture
    std::size_t bound;
  } names[] = {
      {"design-name=\"Bestellungen caf\xC3\xA9 \xE2\x82\xAC\"", 64},
      {"model-name=\"standard \xCE\xA9\"", 64},
      {"component-name=\"Client \xE6\x97\xA5\"", 64},
      {"role=\"front \xC3\xA9\"", 40},
      {"hyperedge-name=\"handle\"", 40},  // the stub
      {"label=\"inner\"", 40},            // a path label
      {"resp-name=\"store \xE2\x82\xAC\"", 31},
      {"name=\"ready\"", 30},  // a boolean variable
      {"request-number=\"2\"", 29},
      {"device-name=\"cpu\"", 19},
      {"data-store-item=\"orders\"", 19},
      {"sourcepool=\"Plug-ins \xCE\xA9\"", 19},
      {"goal-name=\"confirm\"", 19},
      {"resptime-name=\"order to ship \xE6\x97\xA5\"", 19},
      {"hyperedge-name=\"G1\"", 19},              // a goal tag
      {"hyperedge-name=\"which \xCE\xA9\"", 19},  // the fork
      {"hyperedge-name=\"order\"", 19},           // the start point
      {"hyperedge-name=\"shipped\"", 19},         // an end point
      {"hyperedge-name=\"T1\"", 19},              // a timestamp point
  };
  std::string text =
      ReadWholeFile(std::string(TARVIK_TEST_DATA) + "/designs/texts-beyond-latin1.ucm");
  const auto named = [](const std::string& attribute, const std::string& name) {
    return attribute.substr(0, attribute.find('"') + 1) + name + "\"";
  };
  // The bound in characters of two and three bytes, ending in a euro sign.
  const auto at_bound = [](std::size_t bound) {
    std::string name;
    for (std::size_t i = 1; i < bound; ++i) name += "\xC3\xA9";
    return name + "\xE2\x82\xAC";
  };
  for (const auto& n : names) {
    const std::size_t at = text.find(n.attribute);
    ASSERT_NE(at, std::string::npos) << n.attribute;
    text.replace(at, std::strlen(n.attribute), named(n.attribute, at_bound(n.bound) + "\xCE\xA9z"));
  }
  WriteWholeFile(PathOf("long.ucm"), text);
  const std::string saved = LoadAndSave("long.ucm", "saved.ucm");
  for (const auto& n : names) {
    EXPECT_NE(saved.find(" " + named(n.attribute, at_bound(n.bound))), std::string::npos)
        << n.attribute;
  }
  EXPECT_EQ(DtdProblems(PathOf("saved.ucm")), "");
}

// A file in Latin-1, as older editors wrote, reads as the same design as its UTF-8 twin.
TEST_F(RoundTripTest, ALatin1FileReadsAsItsUtf8Twin) {
  const std::string linear =
      ReadWholeFile(std::string(TARVIK_TEST_DATA) + "/designs/linear-path.ucm");
  const auto with_title = [&](const std::string& title) {
    std::string text = linear;
    return text.replace(text.find("Requests"), 8, title);
  };
  WriteWholeFile(PathOf("latin1.ucm"), with_title("Requ\xEAtes \xE0 caf\xE9"));
  WriteWholeFile(PathOf("utf8.ucm"), with_title("Requ\xC3\xAAtes \xC3\xA0 caf\xC3\xA9"));
  const std::string from_latin1 = LoadAndSave("latin1.ucm", "a.ucm");
  const std::string from_utf8 = LoadAndSave("utf8.ucm", "b.ucm");
  EXPECT_NE(from_latin1.find("title=\"Requ\xC3\xAAtes \xC3\xA0 caf\xC3\xA9\""), std::string::npos);
  EXPECT_EQ(FirstDifference(WithoutDesignId(from_latin1), WithoutDesignId(from_utf8)), "");
  EXPECT_EQ(DtdProblems(PathOf("a.ucm")), "");
}

// A box too wide or too tall for the map (a process with its slant too) has no place within the
// map's margins: it is kept against the left or top margin, so that what was opened is saved
// again as it was, however often.
TEST_F(RoundTripTest, ABoxLargerThanTheMapKeepsItsPlaceThroughSavesAndReopens) {
  WriteWholeFile(PathOf("a.ucm"),
                 ReadWholeFile(std::string(TARVIK_TEST_DATA) + "/designs/wide-component.ucm"));
  const std::string first = LoadAndSave("a.ucm", "b.ucm");
  // The team 198 map units wide at the left margin; the process of height 3 at the top margin and
  // its slant (0.3) inside the left one.
  EXPECT_NE(first.find("fx=\"0.007500\" fy=\"0.200000\" width=\"99.000000\""), std::string::npos)
      << first;
  EXPECT_NE(first.find("fx=\"0.157500\" fy=\"0.007500\" width=\"0.900000\" height=\"1.500000\""),
            std::string::npos)
      << first;
  const std::string second = LoadAndSave("b.ucm", "c.ucm");
  const std::string third = LoadAndSave("c.ucm", "d.ucm");
  EXPECT_EQ(FirstDifference(WithoutDesignId(first), WithoutDesignId(second)), "");
  EXPECT_EQ(FirstDifference(WithoutDesignId(second), WithoutDesignId(third)), "");
}

class RandomDesignRoundTripTest : public RoundTripTest,
                                  public ::testing::WithParamInterface<SeedSlice> {};

// Random designs of every shape: what a read design saves describes the same design when it is
// read and saved again, and from then on the text stays the same but for the design's id.
TEST_P(RandomDesignRoundTripTest, RandomDesignsComeBackFromASaveAndAReopen) {
  for (const std::uint32_t seed : GetParam().seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::string why;
    ASSERT_EQ(LoadRandomDesign(seed, &why), 0) << why;
    const std::string first = Save(nullptr, nullptr, "a.ucm");
    if (seed <= 10) {
      EXPECT_EQ(DtdProblems(PathOf("a.ucm")), "");
    }
    const std::string second = LoadAndSave("a.ucm", "b.ucm");
    const std::string third = LoadAndSave("b.ucm", "c.ucm");
    ASSERT_EQ(FirstDifference(Canonical(first), Canonical(second)), "");
    ASSERT_EQ(FirstDifference(WithoutDesignId(second), WithoutDesignId(third)), "");
  }
}

INSTANTIATE_TEST_SUITE_P(SeedSlices, RandomDesignRoundTripTest,
                         ::testing::ValuesIn(SeedRange(1, 100, 4)), SeedSliceName);

}  // namespace
