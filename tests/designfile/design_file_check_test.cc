/*
 * Feeds XML texts to DesignFileCheck and compares its verdict with the expected one. Most tests
 * take a seed design, replace one piece of it and hand the text to CheckText, which drives the
 * check from Expat's callbacks: Start and End in document order, then one Finish, after which the
 * reason can be read. An empty result means accepted, so the same helper serves texts that must
 * pass and texts that must fail. Each run makes its own check, so nothing carries over between
 * texts. The writer's output goes through the same path, which ties what is saved to what the
 * check accepts.
 */
#include "designfile/design_file_check.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "designfile/design_file_test_support.h"
#include "designfile/design_writer.h"
#include "designfile/rich_design.h"

namespace {

// Expat hands its callbacks a single user pointer, while the start callback needs both the check
// and the parser, the latter for the current line. Both pointers are borrowed from CheckText and
// are valid only while it runs.
struct Feed {
  XML_Parser parser;
  DesignFileCheck* check;
};

// Runs the check over `text` as the reader's first pass does. Empty when accepted, else the
// reason; "not well formed" when Expat itself refuses the text.
std::string CheckText(const std::string& text) {
  DesignFileCheck check;
  Feed feed{XML_ParserCreate("UTF-8"), &check};
  XML_SetUserData(feed.parser, &feed);
  // The lambdas capture nothing because Expat takes plain C function pointers; all they need comes
  // through the Feed. They do not stop the parser, so a refused text is still fed to its end and
  // the check must cope with events after its first refusal.
  XML_SetElementHandler(
      feed.parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto* f = static_cast<Feed*>(data);
        f->check->Start(name, attributes, static_cast<int>(XML_GetCurrentLineNumber(f->parser)));
      },
      [](void* data, const XML_Char* name) { static_cast<Feed*>(data)->check->End(name); });
  // The whole text goes in one call with the final flag set, so Expat also reports a document that
  // ends too early.
  const bool parsed =
      XML_Parse(feed.parser, text.data(), static_cast<int>(text.size()), 1) != XML_STATUS_ERROR;
  XML_ParserFree(feed.parser);
  // A parse error wins over any reason the check may already hold. An edit that breaks the tag
  // balance therefore shows up as "not well formed" and cannot pass for the fault under test.
  if (!parsed) return "not well formed";
  // A refusal with an empty reason gets a text of its own, since an empty result would read as
  // acceptance.
  if (!check.Finish()) return check.Reason().empty() ? "refused without a reason" : check.Reason();
  return "";
}

std::string Seed(const char* name) {
  return ReadWholeFile(std::string(TARVIK_TEST_DATA) + "/designs/" + name);
}

// `text` with the first occurrence of `from` replaced; fails the test when it is absent.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // Only the first occurrence changes, so `from` needs enough context to hit the right place. For
  // example, `hyperedge-id="h17" fx` picks the element's definition, while a reference to it
  // continues with `/>`.
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "the seed has no " << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(DesignFileCheckTest, SeedDesignsPass) {
  for (const char* name :
       {"empty-design.ucm", "linear-path.ucm", "stub-and-plugin.ucm", "waits-and-loops.ucm"}) {
    const std::string text = Seed(name);
    // An empty text would otherwise come back as "not well formed" and hide that the seed could
    // not be read.
    ASSERT_FALSE(text.empty()) << name;
    EXPECT_EQ(CheckText(text), "") << name;
  }
}

// One edit of the seed and the refusal it must cause. `what` labels failures and also selects the
// one fault that needs a second edit, so renaming that entry means changing the comparison in the
// loop too.
struct Fault {
  const char* what;
  const char* from;  // in stub-and-plugin.ucm
  const char* to;
  const char* reason;  // a part of the reason
};

TEST(DesignFileCheckTest, EachFaultIsRefusedWithItsReason) {
  // Each entry should break one rule and leave the XML well formed. Where `reason` is just an id,
  // such as "h98", the test fixes what the message must name but not its wording. Number limits
  // are tried from several sides: "h-17" is below the range, "m99999999999999999999" does not fit
  // an int, and "m" has no digits at all and gets "not an id" instead.
  const Fault faults[] = {
      {"unknown element", "<goal-tag></goal-tag>", "<goal-flag></goal-flag>",
       "\"goal-flag\" is not part"},
      {"connection to a missing element", "<hyperedge-ref hyperedge-id=\"h13\" />",
       "<hyperedge-ref hyperedge-id=\"h99\" />", "names h99, which map m0 does not define"},
      {"connection from a missing element", "source-hyperedge=\"h13\"", "source-hyperedge=\"h98\"",
       "h98"},
      {"connection forward in the file",
       "<hyperedge-connection source-hyperedge=\"h0\" >\n                  <hyperedge-ref "
       "hyperedge-id=\"h1\" />",
       "<hyperedge-connection source-hyperedge=\"h0\" >\n                  <hyperedge-ref "
       "hyperedge-id=\"h20\" />",
       "h20"},
      {"binding of a missing figure", "<hyperedge-ref hyperedge-id=\"h4\" />",
       "<hyperedge-ref hyperedge-id=\"h44\" />", "h44"},
      {"missing component", "referenced-component=\"c0\"", "referenced-component=\"c7\"",
       "names c7"},
      {"missing parent reference", "component-parent=\"cr0\"", "component-parent=\"cr5\"",
       "names cr5"},
      {"parent reference of its own", "component-parent=\"cr0\"", "component-parent=\"cr1\"",
       "names cr1"},
      {"missing responsibility", "resp-id=\"r0\" direction=\"DOWN\"",
       "resp-id=\"r3\" direction=\"DOWN\"", "names r3"},
      {"missing path label", "hyperedge-id=\"h21\" fx",
       "hyperedge-id=\"h21\" path-label-id=\"pl0\" fx", "names pl0"},
      {"missing variable", "<variable-init variable-id=\"bv0\"",
       "<variable-init variable-id=\"bv9\"", "names bv9"},
      {"missing variable of an operation", "variable-operation variable-id=\"bv0\"",
       "variable-operation variable-id=\"bv4\"", "names bv4"},
      {"missing timestamp", "timestamp2=\"h13\"", "timestamp2=\"h14\"",
       "names h14, which is not a timestamp"},
      {"missing goal tag", "end-point=\"h16\"", "end-point=\"h15\"",
       "names h15, which is not a goal tag"},
      {"missing map", "submap-id=\"m1\"", "submap-id=\"m4\"", "names m4"},
      {"missing map of a set", "<ucm-set-elem map-id=\"m1\"", "<ucm-set-elem map-id=\"m2\"",
       "names m2"},
      {"missing stub", "stub-id=\"h6\" branch", "stub-id=\"h5\" branch", "stub h5"},
      {"missing stub entry", "<in-connection hyperedge-id=\"h20\" stub-entry-id=\"si31\"",
       "<in-connection hyperedge-id=\"h20\" stub-entry-id=\"si30\"", "si30"},
      {"plug-in start that is no start", "<in-connection hyperedge-id=\"h20\"",
       "<in-connection hyperedge-id=\"h21\"", "not a \"start\""},
      {"missing plug-in end", "<out-connection hyperedge-id=\"h24\"",
       "<out-connection hyperedge-id=\"h25\"", "h25"},
      {"stub entry not leading into the stub", "<stub-entry hyperedge-id=\"h5\"",
       "<stub-entry hyperedge-id=\"h3\"", "not connected into stub h6"},
      {"missing pool", "<plugin-pool pool-id=\"c1\"", "<plugin-pool pool-id=\"c0\"",
       "plug-in pool"},
      {"fork spec of no fork", "fork-id=\"h4\"", "fork-id=\"h5\"", "not a \"fork\""},
      {"path binding beside the stub", "stub-entry-id=\"si5\"", "stub-entry-id=\"si3\"",
       "do not lead into"},
      {"scenario start that is no start", "start-id=\"h0\"", "start-id=\"h1\"", "not a \"start\""},
      {"path back into its start", "<hyperedge-ref hyperedge-id=\"h2\" />",
       "<hyperedge-ref hyperedge-id=\"h0\" />", "only a connect may lead into a start point"},
      {"element connected to itself", "<hyperedge-ref hyperedge-id=\"h2\" />",
       "<hyperedge-ref hyperedge-id=\"h1\" />", "an element to itself"},
      {"connection made twice", "<hyperedge-ref hyperedge-id=\"h9\" />",
       "<hyperedge-ref hyperedge-id=\"h9\" /><hyperedge-ref hyperedge-id=\"h9\" />",
       "h4 to h9 twice"},
      {"join with a third way out", "<hyperedge-connection source-hyperedge=\"h4\" >",
       "<hyperedge-connection source-hyperedge=\"h8\" >", "a \"join\" cannot lead into 2 elements"},
      {"empty point with two ways in", "<hyperedge-ref hyperedge-id=\"h11\" />",
       "<hyperedge-ref hyperedge-id=\"h12\" />", "cannot follow 2 elements"},
      {"map twice in a set", "<ucm-set-elem map-id=\"m1\"", "<ucm-set-elem map-id=\"m0\"",
       "lists m0 twice"},
      {"duplicate element id", "hyperedge-id=\"h17\" fx", "hyperedge-id=\"h16\" fx",
       "defines h16 twice"},
      {"duplicate map id", "model-id=\"m1\"", "model-id=\"m0\"", "defines m0 twice"},
      {"duplicate component", "component-id=\"c1\"", "component-id=\"c0\"", "defines c0 twice"},
      {"duplicate variable", "boolvar-id=\"bv1\"", "boolvar-id=\"bv0\"", "defines bv0 twice"},
      {"duplicate stub entry", "<stub-exit hyperedge-id=\"h7\" stub-exit-id=\"so32\" />",
       "<stub-exit hyperedge-id=\"h7\" stub-exit-id=\"so32\" /><stub-exit hyperedge-id=\"h7\" "
       "stub-exit-id=\"so32\" />",
       "so32 twice"},
      {"negative id", "hyperedge-id=\"h17\" fx", "hyperedge-id=\"h-17\" fx", "out of range"},
      {"id beyond an int", "model-id=\"m1\"", "model-id=\"m99999999999999999999\"", "out of range"},
      {"id without digits", "model-id=\"m1\"", "model-id=\"m\"", "not an id"},
      {"huge position", "fx=\"0.600000\" fy=\"0.500000\"", "fx=\"1e300\" fy=\"0.500000\"",
       "out of range"},
      {"non-finite real", "mean=\"2.500000\"", "mean=\"nan\"", "out of range"},
      {"real beyond a double", "probability=\"0.700000\"", "probability=\"1e999\"", "out of range"},
      {"integer beyond an int", "response-time=\"20\"", "response-time=\"123456789012\"",
       "out of range"},
      {"huge width", "width=\"1320\"", "width=\"99999999\"", "out of range"},
      {"hyperedge outside a hypergraph", "<path-spec>",
       "<path-spec><hyperedge hyperedge-id=\"h90\"><start/></hyperedge>",
       "cannot stand inside \"path-spec\""},
      {"kind element outside a hyperedge", "<hypergraph>", "<hypergraph><start/>",
       "\"start\" cannot stand inside"},
      {"hyperedge without its kind", "<goal-tag></goal-tag>", "", "holds no kind element"},
      {"hyperedge with two kinds", "<goal-tag></goal-tag>",
       "<goal-tag></goal-tag><connect></connect>", "second kind"},
      {"second hypergraph", "</hypergraph>", "</hypergraph><hypergraph></hypergraph>",
       "a second \"hypergraph\""},
      {"other document element", "<ucm-design ", "<root-maps><ucm-design ", "cannot stand"},
  };
  const std::string seed = Seed("stub-and-plugin.ucm");
  ASSERT_FALSE(seed.empty());
  for (const Fault& fault : faults) {
    // Every fault starts again from the untouched seed, so an earlier edit cannot cause a later
    // refusal.
    std::string text = Replaced(seed, fault.from, fault.to);
    // This fault opens a root-maps element around the whole document. Without the matching end tag
    // Expat would refuse the text and the check's own reason would be lost.
    if (std::string(fault.what) == "other document element")
      text = Replaced(text, "</ucm-design>", "</ucm-design></root-maps>");
    const std::string reason = CheckText(text);
    EXPECT_NE(reason.find(fault.reason), std::string::npos) << fault.what << ": " << reason;
    // Finding "line " at position 0 means that each of these reasons starts with its place in the
    // file.
    EXPECT_EQ(reason.find("line "), 0u) << fault.what << ": " << reason;
  }
}

TEST(DesignFileCheckTest, ReasonStaysOneShortLine) {
  const std::string seed = Seed("linear-path.ucm");
  // The line break is written as a character reference because XML turns a literal one inside an
  // attribute into a space. The check thus receives a real newline followed by 500 letters, and
  // the reason must neither contain the newline nor grow with the value.
  const std::string text =
      Replaced(seed, "model-id=\"m0\"", "model-id=\"m&#xA;" + std::string(500, 'x') + "\"");
  const std::string reason = CheckText(text);
  EXPECT_NE(reason.find("not an id"), std::string::npos) << reason;
  EXPECT_EQ(reason.find('\n'), std::string::npos);
  EXPECT_LT(reason.size(), 160u);
}

TEST(DesignFileCheckTest, ReasonNamesTheLineOfTheFault) {
  const std::string seed = Seed("linear-path.ucm");
  const std::string text = Replaced(seed, "<hyperedge-ref hyperedge-id=\"h4\" />",
                                    "<hyperedge-ref hyperedge-id=\"h40\" />");
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // Counts from 1, as Expat does, up to the first line that holds the bad id. The expected line is
  // derived from the text, so the seed can be reformatted without changing this test.
  while (std::getline(lines, line)) {
    ++number;
    if (line.find("h40") != std::string::npos) break;
  }
  EXPECT_EQ(CheckText(text).rfind("line " + std::to_string(number) + ": ", 0), 0u)
      << CheckText(text);
}

TEST(DesignFileCheckTest, SectionListsEndWithTheirSection) {
  // The reader forgets the timestamp points after the requirements and the stubs after the
  // bindings, so a second such section names nothing it could find.
  const std::string seed = Seed("stub-and-plugin.ucm");
  // h13 is used as timestamp2 in the seed, which passes, so it is a valid timestamp there. Its
  // refusal here can only come from standing in a second section.
  const std::string requirement =
      "<response-time-req timestamp1=\"h2\" timestamp2=\"h13\" resptime-name=\"x\" "
      "response-time=\"2\" percentage=\"9\" />";
  const std::string twice = Replaced(seed, "<agent-annotations>",
                                     "<response-time-requirements>" + requirement +
                                         "</response-time-requirements><agent-annotations>");
  EXPECT_NE(CheckText(twice).find("not a timestamp"), std::string::npos);
  // The same idea for stubs: h6 is bound in the seed's own bindings, and a repeated section after
  // them no longer finds it.
  const std::string bindings = Replaced(
      seed, "<response-time-requirements>",
      "<plugin-bindings><plugin-binding parent-map-id=\"m0\" submap-id=\"m1\" stub-id=\"h6\" />"
      "</plugin-bindings><response-time-requirements>");
  EXPECT_NE(CheckText(bindings).find("stub h6"), std::string::npos);
}

TEST(DesignFileCheckTest, SpecialValuesTheWriterUsesPass) {
  const std::string seed = Seed("stub-and-plugin.ucm");
  // Each pair is an edit that looks like a fault but must pass. Compare them with the fault table:
  // a missing map is refused in a binding or a set but tolerated in a scenario start, and "c-1" is
  // accepted as a component reference although negative element ids are out of range.
  const std::vector<std::pair<std::string, std::string>> edits = {
      // a reference that shows no component
      {"referenced-component=\"c1\"", "referenced-component=\"c-1\""},
      // a timer whose timeout variable is made at the end of the read
      {"<hyperedge-connection source-hyperedge=\"h20\" >",
       "<hyperedge hyperedge-id=\"h30\"><waiting-place timer=\"yes\" timeout-variable=\"bv7\" "
       "></waiting-place>"
       "</hyperedge><hyperedge-connection source-hyperedge=\"h20\" >"},
      // a scenario start in a map that an export left out is skipped
      {"<scenario-start map-id=\"m0\" start-id=\"h0\" />",
       "<scenario-start map-id=\"m9\" start-id=\"h0\" />"},
      // a device that was deleted under its service requests
      {"service-type=\"dv0\" request-number=\"2\"", "service-type=\"dv5\" request-number=\"2\""},
      // the synonyms of older files
      {"<path-variable-list>", "<control-variable-list>"},
  };
  for (const auto& edit : edits) {
    std::string text = Replaced(seed, edit.first, edit.second);
    // The start tag was renamed, so the end tag must follow, or Expat would report a mismatch
    // before the check could accept the synonym.
    if (edit.second == "<control-variable-list>")
      text = Replaced(text, "</path-variable-list>", "</control-variable-list>");
    EXPECT_EQ(CheckText(text), "") << edit.second;
  }
}

TEST(DesignFileCheckTest, OldFormatComponentsArePlacedOnTheMapReadLast) {
  // With version 16, components stand directly in the structure specification and name their
  // parent by component id. The second one gives no position or size and must still pass.
  const std::string old_design =
      "<ucm-design dtd-version=\"16\"><root-maps><model model-id=\"m1\"><structure-spec>"
      "<component component-id=\"c2\" fx=\"0.1\" fy=\"0.1\" width=\"0.2\" "
      "height=\"0.2\"><regular/></component>"
      "<component component-id=\"c3\" component-parent=\"c2\"><regular/></component>"
      "</structure-spec></model></root-maps></ucm-design>";
  EXPECT_EQ(CheckText(old_design), "");
  std::string orphan = old_design;
  // The 11 characters are exactly `parent="c2"`, the tail of the component-parent attribute. The
  // reason then speaks of cr9 although the file says c9, because an old component's parent is
  // looked up as a component reference with the same number.
  orphan.replace(orphan.find("parent=\"c2\""), 11, "parent=\"c9\"");
  EXPECT_NE(CheckText(orphan).find("names cr9"), std::string::npos) << CheckText(orphan);
  // A current format keeps components in their specification.
  std::string current = old_design;
  // Only the version changes, from 16 to 23, so the refusal shows that the number alone decides
  // which nesting is allowed.
  current.replace(current.find("\"16\""), 4, "\"23\"");
  EXPECT_NE(CheckText(current).find("cannot stand inside \"structure-spec\""), std::string::npos);
}

TEST(DesignFileCheckTest, AbsurdNestingIsRefused) {
  // Old components may nest; a thousand levels of them is no design.
  std::string text = "<ucm-design dtd-version=\"10\"><root-maps><model model-id=\"m1\">";
  std::string close = "</model></root-maps></ucm-design>";
  // Each level gets its own id, c0 to c999, so that a duplicate id cannot be refused before the
  // depth is. The end tags are added at the front of `close` to keep the text balanced.
  for (int i = 0; i < 1000; ++i) {
    text += "<component component-id=\"c" + std::to_string(i) + "\">";
    close = "</component>" + close;
  }
  EXPECT_NE(CheckText(text + close).find("nested deeper than"), std::string::npos);
}

using WriterOutputCheckTest = DesignFileTest;

TEST_F(WriterOutputCheckTest, TheWholeDesignAndEveryExportPass) {
  const RichDesign design = BuildRichDesign();
  EXPECT_EQ(CheckText(Save()), "");
  // The lists leave out the root map, a plug-in map or both, and one puts the root last. A binding
  // or set that still named a map left out would be refused as a missing map, so the writer has to
  // drop such references from an export.
  const std::vector<std::vector<Map*>> exports = {{design.root},
                                                  {design.plug},
                                                  {design.root, design.plug},
                                                  {design.plug2, design.spare},
                                                  {design.spare, design.root}};
  for (const auto& maps : exports) {
    auto* list = new Cltn<Map*>;
    for (Map* map : maps) list->Add(map);
    const std::string text = Save(list, nullptr, "export.ucm");
    EXPECT_EQ(CheckText(text), "") << text;
  }
}

// Covers the two ways a design can be absent at the end: never begun, and begun but not closed.
// Finish itself makes the refusal, so Refused and Reason are read after it.
TEST(DesignFileCheckTest, AFileWithoutTheDesignIsRefused) {
  DesignFileCheck check;
  EXPECT_FALSE(check.Finish());
  EXPECT_TRUE(check.Refused());
  EXPECT_NE(check.Reason().find("no \"ucm-design\""), std::string::npos);
  DesignFileCheck open;
  // Expat ends its attribute list with a null pointer, so a lone null stands for an element
  // without attributes.
  const char* attributes[] = {nullptr};
  // Start is called directly because Expat would itself refuse a text with an unclosed element,
  // and CheckText would return before reaching Finish. The 4 passed as the line must reappear in
  // the reason, which names where the element was opened.
  open.Start("ucm-design", attributes, 4);
  EXPECT_FALSE(open.Finish());
  EXPECT_EQ(open.Reason(), "line 4: \"ucm-design\" is never closed");
}

}  // namespace
