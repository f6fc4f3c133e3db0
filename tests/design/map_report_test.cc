// A map's sections of the printed report: which it has and what they hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "design/report_links.h"
#include "designfile/design_file_test_support.h"
#include "designfile/rich_design.h"
#include "output/report_text.h"
#include "support/captured_file.h"

namespace {

using namespace writer_test;

// Both helpers work on the printed text. The tests call SelectReportSections before printing,
// since its count depends on the options and on what the map holds at that moment.
class MapReportTest : public WriterScratchTest {
 protected:
  // The section titles a map writes, in order.
  static std::vector<std::string> Headings(const std::string& text) {
    std::vector<std::string> titles;
    // The group takes what stands between the parentheses of /Title, up to the first closing one,
    // so a title that itself held a parenthesis would be cut short.
    const std::regex heading(R"(\[/Title\(([^)]*)\) /OUT pdfmark)");
    for (std::sregex_iterator it(text.begin(), text.end(), heading), end; it != end; ++it)
      titles.push_back((*it)[1]);
    return titles;
  }

  static std::string Report(Map* map) {
    CapturedFile out;
    map->PrintReport(out.get());
    return out.Text();
  }
};

TEST_F(MapReportTest, SectionsFollowTheOptionsAndWhatTheMapHolds) {
  const RichDesign design = BuildRichDesign();
  // A description made only of blanks, a tab and a newline counts as none, so this map gets no
  // section even with the options on.
  auto* blank = new Map(9, "blank", kRootMap, nullptr, "  \n\t");
  struct Case {
    Map* map;
    bool options_on;
    std::vector<std::string> headings;
  };
  const std::vector<Case> cases = {
      {design.root,
       true,
       {"Map Description", "Responsibilities", "Map Elements", "Goals", "Stubs",
        "Component Structure"}},
      {design.plug2, true, {"Parent Map Listing", "Responsibilities"}},
      {design.root, false, {}},
      {blank, true, {}},
  };
  for (const Case& c : cases) {
    // The options are global, so they are set afresh for each case before the sections are
    // selected. The root map shows the effect: six sections with them on, none with them off.
    std::fill(std::begin(gReportOptions), std::end(gReportOptions), c.options_on ? 1 : 0);
    EXPECT_EQ(c.map->SelectReportSections(), static_cast<int>(c.headings.size()))
        << c.map->GetName();
    const std::string text = Report(c.map);
    EXPECT_EQ(Headings(text), c.headings) << c.map->GetName();
    // No section means no output at all, not a page with an empty body.
    if (c.headings.empty()) {
      EXPECT_EQ(text, "");
    }
  }
}

TEST_F(MapReportTest, EachResponsibilityIsWrittenOnceInAlphabeticalOrder) {
  BuildRichDesign();
  // "beta" is made first and is referenced by 101 and 103, so neither creation order nor one line
  // per reference would give the expected list.
  new Responsibility(11, "beta", nullptr, nullptr);
  new Responsibility(12, "Alpha", nullptr, nullptr);
  Map* map = new Map(10, "three references", kRootMap, nullptr, nullptr);
  // The references name no map. They land in map 10 because the constructor with a load id has
  // just made it the current one.
  new ResponsibilityReference(101, 0.2f, 0.2f, "UP", 11, nullptr);
  new ResponsibilityReference(102, 0.4f, 0.2f, "UP", 12, nullptr);
  new ResponsibilityReference(103, 0.6f, 0.2f, "UP", 11, nullptr);
  ASSERT_EQ(map->SelectReportSections(), 1);
  const std::string text = Report(map);
  // A match needs a name of one word alone on its line. It also consumes the newline on both
  // sides, so two such lines in direct succession would yield only the first.
  const std::regex name_line(R"(\n10 bol \((\w+) \) P\n)");
  std::vector<std::string> names;
  for (std::sregex_iterator it(text.begin(), text.end(), name_line), end; it != end; ++it)
    names.push_back((*it)[1]);
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta"})) << text;
}

TEST_F(MapReportTest, TheParentListingLinksOnlyToAParentPageTheReportHolds) {
  const RichDesign design = BuildRichDesign();
  const std::string line = "10 rom (Root Map -  ) S 10 bol\n(Main & \\<Core\\>) LK\n";
  // The destination is built from the parent's name and id, with hyphens for blanks and without
  // the angle brackets, while the visible line above keeps them escaped.
  const std::string link = "[/Dest /RootMain-&-Core.m" + std::to_string(design.root->Id()) +
                           " /Rect [lx tm 3 sub cpp tm 10 add]\n"
                           "/Border [0 0 0] /Color [1 0 0] /InvisibleRect /I /Subtype /Link "
                           "/ANN pdfmark\n";
  const std::string stub = "10 rom (  Stub -  ) S 10 bol(select ) P\n";
  ASSERT_GT(design.plug->SelectReportSections(), 0);
  EXPECT_NE(Report(design.plug).find(line + link + stub), std::string::npos);

  // The report now holds only the plug-in map's page, so a link to the root map would lead
  // nowhere.
  Cltn<Map*> plug_only;
  plug_only.Add(design.plug);
  SetPrintedMaps(&plug_only);
  const std::string alone = Report(design.plug);
  // The printed maps were set by address to a local list, so the setting is taken back before that
  // list goes out of scope.
  SetPrintedMaps(nullptr);
  // Finding the stub line directly after the title line shows that no link was written between
  // them.
  EXPECT_NE(alone.find(line + stub), std::string::npos) << alone;
}

}  // namespace
