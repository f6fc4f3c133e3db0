// Save, load and save again: the writer and the reader agree on every element kind and
// annotation the design file carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "designfile/design_file_test_support.h"
#include "designfile/design_reader.h"
#include "designfile/rich_design.h"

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
      const std::string::size_type line_start = text.rfind('\n', at);
      const std::string::size_type binding =
          text.find("<path-binding ", line_start == std::string::npos ? 0 : line_start);
      const std::string kind = binding < at && (p == "si" || p == "so") ? "h" : p;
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

}  // namespace
