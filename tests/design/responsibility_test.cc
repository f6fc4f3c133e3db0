/*
 * Tests responsibilities and the manager that lists them: unique names, sorted order, lookups,
 * removal, and the design file, report and map list made from them. The manager is a singleton,
 * and the tests expect to begin with an empty directory and ids counted from 0. A responsibility
 * given its name in the constructor is listed at once, under a changed name if that one is taken.
 * A default-constructed one stays outside until AddResponsibility, which accepts duplicates;
 * several tests use this second route to get two equal names into the list.
 */
#include "design/responsibility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/browser_line.h"
#include "design/data_store_directory.h"
#include "design/device_directory.h"
#include "design/responsibility_manager.h"
#include "logic/boolean_variable.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/condition_manager.h"
#include "paths/path_probe.h"
#include "paths/responsibility_reference.h"
#include "support/captured_file.h"

namespace {

ResponsibilityManager* Manager() { return ResponsibilityManager::Instance(); }

// A responsibility that joins the directory at once, as one read from a file does.
Responsibility* Listed(const char* name, int load_id = -1) {
  // With a load_id of -1 the object has no id from a file. The stored name can differ from the one
  // passed, since it is cut to 31 characters and made unique, so tests read Name() back.
  return new Responsibility(load_id, name, nullptr, nullptr);
}

// Keeps the list's own order, so one comparison checks both the contents and the sorting.
std::vector<std::string> ListedNames() {
  std::vector<std::string> names;
  Cltn<Responsibility*>* list = Manager()->Responsibilities();
  for (int i = 0; i < list->Size(); ++i) names.emplace_back(list->GetAtDirect(i)->Name());
  return names;
}

// The suffix has to fit inside the 31 characters, so the base gives way to it: "-1" leaves room
// for 29 characters of the name and "-10" for 28.
TEST(ResponsibilityManagerTest, UniqueNamesStayWithinThirtyOneCharactersAndUnique) {
  const std::string long35(35, 'a');
  const std::string full31(31, 'b');
  Listed("Send");
  Listed(long35.c_str());  // stored as its first 31 characters
  Listed(full31.c_str());
  const std::string b29 = std::string(29, 'b');
  // Takes "-1" to "-9" on a base of 29 b's, each name exactly 31 long, so the first free number
  // for full31 has two digits.
  for (int n = 1; n <= 9; ++n) Listed((b29 + "-" + std::to_string(n)).c_str());

  const struct {
    std::string asked;
    std::string expected;
  } cases[] = {
      {"Receive", "Receive"},
      {"Send", "Send-1"},
      {long35, std::string(29, 'a') + "-1"},
      // Cut to 31 first: the cut name is taken, so it is not returned as it stands.
      {std::string(31, 'a') + "zzzz", std::string(29, 'a') + "-1"},
      // Two-digit suffixes shorten the base further, and the result is still unused.
      {full31, std::string(28, 'b') + "-10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    // UniqueName only proposes a name and does not reserve it, which is why two of the cases can
    // both receive 29 a's and "-1".
    const std::string unique = Manager()->UniqueName(c.asked.c_str());
    EXPECT_EQ(unique, c.expected);
    EXPECT_LE(unique.size(), 31u);
  }
  // The reader's constructor goes through the same test.
  Responsibility* again = Listed("Send");
  EXPECT_STREQ(again->Name(), "Send-1");
  Responsibility* cut = Listed((std::string(31, 'a') + "x").c_str());
  EXPECT_STREQ(cut->Name(), (std::string(29, 'a') + "-1").c_str());
}

// The check tidies the text first, dropping spaces at the ends and folding inner runs to one. It
// then answers 1 only for a name that is not empty and is either unused or equal to the current
// one. The tidied name is handed back even when the answer is 0.
TEST(ResponsibilityManagerTest, NameCheckOfTheDialog) {
  Listed("Send");
  const struct {
    const char* text;
    const char* current;
    int result;
    const char* name;
  } cases[] = {
      {"  Get   data ", nullptr, 1, "Get data"},
      {"   ", nullptr, 0, ""},
      {"Send", nullptr, 0, "Send"},
      {"Send", "Send", 1, "Send"},
      {"Send ", "Other", 0, "Send"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string name;
    EXPECT_EQ(Manager()->IsNameAvailable(c.text, c.current, &name), c.result);
    EXPECT_EQ(name, c.name);
  }
  std::string name;
  // The name handed back is also cut, from 40 characters to 31.
  Manager()->IsNameAvailable(std::string(40, 'x').c_str(), nullptr, &name);
  EXPECT_EQ(name, std::string(31, 'x'));
}

TEST(ResponsibilityManagerTest, SortedByteWiseEqualNamesAfterAndNoDoubles) {
  Responsibility* b = Listed("b");
  Listed("B");
  Listed("a");
  auto* twin = new Responsibility();
  // Named while still unlisted, so it keeps "b"; the naming constructor would have turned it into
  // "b-1".
  twin->SetName("b");
  Manager()->AddResponsibility(twin);
  // This one is already listed, so adding it again must change nothing: four names follow, not
  // five.
  Manager()->AddResponsibility(b);
  // Bytes decide the order, so "B" (66) comes before "a" (97).
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"B", "a", "b", "b"}));
  // Compares pointers because the names cannot tell the two apart: the one listed first stays
  // ahead of its twin.
  EXPECT_EQ(Manager()->Responsibilities()->GetAtDirect(2), b);
}

// The dialogs list the directory in its order and pick by line: a rename keeps it sorted.
TEST(ResponsibilityManagerTest, ARenamedResponsibilityMovesToItsPlaceByName) {
  Responsibility* a = Listed("a");
  Listed("m");
  Listed("x");
  // The two renames cover a move into the middle, with p between m and x, and then a move to the
  // very end.
  a->SetName("p");
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"m", "p", "x"}));
  a->SetName("z");
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"m", "x", "z"}));
  EXPECT_EQ(Manager()->Responsibilities()->LastItem(), a);
}

// The names in use are kept beside the list; each change of the list must reach them, or a name
// would be made unique against a responsibility that is gone, or given twice.
TEST(ResponsibilityManagerTest, NamesInUseFollowAddRenameDeleteAndReset) {
  const auto unique = [](const char* name) { return Manager()->UniqueName(name); };
  // Null as the current name exempts no name, so for a text that is not blank 0 means that the
  // name is taken.
  const auto available = [](const char* name) {
    std::string checked;
    return Manager()->IsNameAvailable(name, nullptr, &checked);
  };
  Responsibility* send = Listed("Send");
  EXPECT_EQ(unique("Send"), "Send-1");
  EXPECT_EQ(available("Send"), 0);

  // The rename has to free "Send" and take "Post" together; if either half were lost, one of the
  // next three checks would fail.
  send->SetName("Post");
  EXPECT_EQ(unique("Send"), "Send");
  EXPECT_EQ(unique("Post"), "Post-1");
  EXPECT_EQ(available("Send"), 1);

  // An unlisted responsibility holds no name, and joins under the name it has when listed.
  auto* idle = new Responsibility();
  idle->SetName("Idle");
  EXPECT_EQ(unique("Idle"), "Idle");
  // Renamed while unlisted, so the names in use must not change yet. Listing then registers
  // "Wait", the name held at that moment.
  idle->SetName("Wait");
  Manager()->AddResponsibility(idle);
  EXPECT_EQ(unique("Idle"), "Idle");
  EXPECT_EQ(unique("Wait"), "Wait-1");

  // Two with one name: the name stays used until both are gone.
  auto* twin = new Responsibility();
  twin->SetName("Post");
  Manager()->AddResponsibility(twin);
  // Deleting takes the object out of the directory by itself. Uses of a name have to be counted,
  // not just marked: twin is still called "Post", and a plain mark cleared here would let the name
  // be given out again.
  delete send;
  EXPECT_EQ(unique("Post"), "Post-1");
  delete twin;
  EXPECT_EQ(unique("Post"), "Post");

  // The reset has to empty the names as well as the list, or "Wait" would still seem taken by an
  // object that is gone.
  Manager()->DeleteAll();
  EXPECT_EQ(unique("Wait"), "Wait");
  EXPECT_STREQ(Listed("Wait")->Name(), "Wait");
  // The second "Wait" shows that names are tracked again after the reset.
  EXPECT_STREQ(Listed("Wait")->Name(), "Wait-1");
}

TEST(ResponsibilityManagerTest, LookupByFileIdNameAndRemap) {
  Responsibility* first = Listed("one", 4);
  Responsibility* second = Listed("two", -1);  // made in the editor: its id counts
  int id = -1;
  EXPECT_EQ(Manager()->FindByName("two", &id), 1);
  EXPECT_EQ(id, second->Id());
  EXPECT_EQ(Manager()->FindByName("three", &id), 0);
  EXPECT_EQ(Manager()->FindByLoadId(4), first);
  EXPECT_EQ(Manager()->FindByLoadId(second->Id()), second);
  // One past 4, the only id given by a file here.
  EXPECT_EQ(Manager()->NextLoadId(), 5);
  // The remap is consulted before the load ids: 4 now leads to second although first still carries
  // it. Clearing the remap brings first back.
  Manager()->AddIdRemap(4, second->Id());
  EXPECT_EQ(Manager()->FindByLoadId(4), second);
  Manager()->ClearIdRemap();
  EXPECT_EQ(Manager()->FindByLoadId(4), first);
}

TEST(ResponsibilityManagerTest, UnreferencedResponsibilitiesArePurged) {
  Responsibility* kept = Listed("kept");
  Listed("lost");
  // This reference is all that separates kept from lost when the purge runs.
  kept->AddReference();
  Manager()->DeleteUnreferenced();
  EXPECT_EQ(ListedNames(), std::vector<std::string>{"kept"});
  // Giving back the last reference empties the directory at once, with no further purge. The
  // pointer must not be used after this.
  kept->Release();
  EXPECT_TRUE(ListedNames().empty());
}

TEST(ResponsibilityTest, TextsAndAnnotationFlag) {
  Responsibility responsibility;
  EXPECT_EQ(responsibility.Description(), nullptr);
  responsibility.SetDescription("text");
  // Null leaves the text as it was, while an empty string removes it; a removed description reads
  // as null, not as "".
  responsibility.SetDescription(nullptr);
  EXPECT_STREQ(responsibility.Description(), "text");
  responsibility.SetDescription("");
  EXPECT_EQ(responsibility.Description(), nullptr);
  // 34 characters go in. SetName cuts to 31 even for a responsibility that was never listed.
  responsibility.SetName("0123456789012345678901234567890123");
  EXPECT_EQ(std::string(responsibility.Name()).size(), 31u);
  EXPECT_EQ(responsibility.VerifyAnnotations(), 0);
  EXPECT_TRUE(responsibility.AnnotationsIncomplete());
  // One service request is enough to turn the check from 0 to 1.
  responsibility.AddServiceRequest(-1, "1");
  EXPECT_EQ(responsibility.VerifyAnnotations(), 1);
  EXPECT_FALSE(responsibility.HasConditions());
  responsibility.Conditions()->AddCondition(kPrecondition, ConditionManager::NewText("ready", ""));
  EXPECT_TRUE(responsibility.HasConditions());
}

TEST(ResponsibilityTest, DesignFileElement) {
  // These entries give the annotations below valid ids to refer to: device 0, store 0 and access
  // mode 1. Annotations with other ids have to disappear from the output.
  DeviceDirectory::Instance()->AddDevice(0, kDeviceDisk, "disk", 1.0, "");
  DataStoreDirectory::Instance()->AddItem(kDataStores, "db", 0);
  DataStoreDirectory::Instance()->AddItem(kAccessModes, "read", 1);
  auto* variable = new BooleanVariable("ready", false);
  Responsibility* responsibility = new Responsibility(-1, "Send & go", "step 1", "says \"hi\"");
  responsibility->AddDataStoreAccess(0, 1);
  responsibility->AddDataStoreAccess(0, 9);  // the access mode was deleted
  // A device id of -1 is not a missing device: it is written as service type "pr", while device 0
  // becomes "dv0".
  responsibility->AddServiceRequest(-1, "2");
  responsibility->AddServiceRequest(0, "1.5");
  responsibility->AddServiceRequest(7, "3");  // the device was deleted
  // Kind 1 is written as T; the report test below passes 0 and gets F.
  responsibility->AddVariableOperation(variable->Id(), 1, nullptr);
  responsibility->SetDynamicArrow("copy", "in", "pool", 0.05f);

  CapturedFile file;
  responsibility->SaveXML(file.get());
  EXPECT_EQ(file.Text(),
            "<responsibility resp-id =\"r0\" resp-name=\"Send &amp; go\" exec-sequence=\"step 1\" "
            "description=\"says &quot;hi&quot;\">\n"
            "   <data-store-spec>\n"
            "      <data-store-access data-store-id=\"ds0\" access-mode-id=\"am1\" />\n"
            "   </data-store-spec>\n"
            "   <service-request-spec>\n"
            "      <service-request service-type=\"pr\" request-number=\"2\" />\n"
            "      <service-request service-type=\"dv0\" request-number=\"1.5\" />\n"
            "   </service-request-spec>\n"
            "   <variable-operation-list>\n"
            "      <variable-operation variable-id=\"bv0\" value=\"T\" />\n"
            "   </variable-operation-list>\n"
            "   <dynamic-resp type=\"copy\" direction=\"in\" sourcepool=\"pool\" "
            "arrow-length=\"0.050000\" />\n"
            "</responsibility>\n");
  // The indentation depth is shared by everything that writes XML. It has to return to 0, or the
  // next element written would start too far to the right.
  EXPECT_EQ(XMLIndentation(), 0);
  BooleanVariable::DeleteAll();
}

TEST(ResponsibilityTest, AllInvalidAccessesStillWriteTheirBlockAndBlankTextsAreLeftOut) {
  Responsibility* responsibility = new Responsibility(-1, "R", "  \n", " ");
  // Neither store 3 nor mode 4 exists, so the entry is dropped. Its block is still opened and
  // closed, because the list itself is not empty.
  responsibility->AddDataStoreAccess(3, 4);
  CapturedFile file;
  responsibility->SaveXML(file.get());
  EXPECT_EQ(file.Text(),
            "<responsibility resp-id =\"r0\" resp-name=\"R\">\n"
            "   <data-store-spec>\n"
            "   </data-store-spec>\n"
            "</responsibility>\n");
}

TEST(ResponsibilityManagerTest,
     SpecificationBlockPurgesFirstAndExportsOnlyTheMapsResponsibilities) {
  CapturedFile none;
  Manager()->SaveXML(none.get(), nullptr);
  EXPECT_EQ(none.Text(), "");

  Responsibility* used = Listed("used");
  // Without this reference "used" would be missing from the file just as "unused" is.
  used->AddReference();
  Listed("unused");
  CapturedFile file;
  Manager()->SaveXML(file.get(), nullptr);
  EXPECT_EQ(file.Text(),
            "<responsibility-specification>\n"
            "   <responsibility resp-id =\"r0\" resp-name=\"used\">\n"
            "   </responsibility>\n"
            "</responsibility-specification>\n"
            "\n");
  // An empty list of maps is not the same as null. Null writes the referenced responsibilities,
  // while a list limits the output to those its maps use, here none, so even the enclosing element
  // is left out.
  Cltn<Map*> no_maps;
  CapturedFile exported;
  Manager()->SaveXML(exported.get(), &no_maps);
  EXPECT_EQ(exported.Text(), "");
}

TEST(ResponsibilityTest, ReportBlock) {
  // Parentheses delimit PostScript strings, so the pair in this name has to come out with
  // backslashes.
  DeviceDirectory::Instance()->AddDevice(0, kDeviceDisk, "disk(a)", 1.0, "");
  DataStoreDirectory::Instance()->AddItem(kDataStores, "db", 0);
  DataStoreDirectory::Instance()->AddItem(kAccessModes, "read", 1);
  auto* variable = new BooleanVariable("flag", false);
  Responsibility* responsibility = new Responsibility(-1, "Work", "a\nb", "why");
  responsibility->AddServiceRequest(-1, "9");
  responsibility->AddServiceRequest(0, "2");
  responsibility->AddDataStoreAccess(0, 1);
  responsibility->AddVariableOperation(variable->Id(), 0, nullptr);
  gReportTextSize = 10;
  CapturedFile file;
  responsibility->GeneratePostScript(file.get());
  // The sections follow an order of their own, not the order in which the annotations were added.
  // The sequence "a\nb" is split at its line break into two printed lines, and the request with
  // device id -1 does not appear.
  EXPECT_EQ(file.Text(),
            "10 bol (Work ) P\n"
            "10 rom\n1 IN ID (Description ) P OD\n"
            "2 IN ID (why ) P OD\n"
            "10 rom\n1 IN ID (Variable Operations ) P OD\n2 IN ID \n"
            "10 bol (flag -> F ) P\n"
            "OD\n"
            "10 rom\n1 IN ID (Execution Sequence ) P OD\n2 IN ID\n"
            "(a ) P\n(b ) P\n"
            "OD\n"
            "10 rom\n1 IN ID (Service Requests ) P OD\n2 IN ID \n"
            "10 bol (disk\\(a\\) - ) S\n"
            "10 rom ( - 2 ) P\n"
            "OD\n"
            "10 rom\n1 IN ID (Data References ) P OD\n2 IN ID \n"
            "10 bol (db - ) S\n"
            "10 rom ( - read ) P\n"
            "OD\n"
            "L\n");

  // The options are read on each call, so the same responsibility now prints without these two
  // sections.
  gReportOptions[kReportScenarioDefinitions] = 0;
  gReportOptions[kReportPerformanceAnnotations] = 0;
  CapturedFile plain;
  responsibility->GeneratePostScript(plain.get());
  EXPECT_EQ(plain.Text().find("Variable Operations"), std::string::npos);
  EXPECT_EQ(plain.Text().find("Service Requests"), std::string::npos);
  BooleanVariable::DeleteAll();
}

class ResponsibilityListTest : public PathModelTest {
 protected:
  ResponsibilityReference* Showing(Responsibility* responsibility) {
    // Nothing attaches the reference by hand: making it within this fixture is enough for
    // ListEntries(map_) to find it.
    auto* reference = new ResponsibilityReference();
    reference->SetResponsibility(responsibility);
    return reference;
  }
};

TEST_F(ResponsibilityListTest, OneEntryPerResponsibilityByNameIgnoringCase) {
  auto* beta = new Responsibility();
  beta->SetName("beta");
  beta->SetDescription("line 1\nline 2");
  auto* alpha = new Responsibility();
  alpha->SetName("Alpha");
  alpha->SetDescription("ends\n");
  // A name equal but for letter case comes in the order of its first reference.
  auto* shouted = new Responsibility();
  shouted->SetName("BETA");
  ResponsibilityReference* shouted_reference = Showing(shouted);
  ResponsibilityReference* first_beta = Showing(beta);
  Showing(beta);
  ResponsibilityReference* first_alpha = Showing(alpha);
  Showing(shouted);
  // Five references give three entries. Repeats fold into the first reference to the same
  // responsibility, while beta and BETA stay apart because they are different objects.
  const std::vector<ResponsibilityListEntry> entries = Manager()->ListEntries(map_);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].reference, first_alpha);
  // The name line is the bold code, the name and three spaces. The line break that ends the
  // description adds no line of its own; the last empty string is the entry's closing line.
  EXPECT_EQ(entries[0].lines, (std::vector<std::string>{"@bAlpha   ", "ends", ""}));
  EXPECT_EQ(entries[1].reference, shouted_reference);
  EXPECT_EQ(entries[2].reference, first_beta);
  EXPECT_EQ(entries[2].lines, (std::vector<std::string>{"@bbeta   ", "line 1", "line 2", ""}));
}

// Each entry ends in exactly one empty line, whatever line breaks its description ends in.
TEST_F(ResponsibilityListTest, EveryEntryEndsInOneEmptyLine) {
  auto* responsibility = new Responsibility();
  responsibility->SetName("R");
  Showing(responsibility);
  const struct {
    const char* description;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {"@bR   ", ""}},
      {"one", {"@bR   ", "one", ""}},
      {"ends\n", {"@bR   ", "ends", ""}},
      {"ends twice\n\n", {"@bR   ", "ends twice", ""}},
      {"a\n\nb", {"@bR   ", "a", "", "b", ""}},
      {"\n", {"@bR   ", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    // The first case passes "", which removes the description, so ListEntries also meets a
    // responsibility whose description is null. Breaks at the end are dropped before the closing
    // line is added, but the empty line inside "a\n\nb" stays.
    responsibility->SetDescription(c.description);
    const std::vector<ResponsibilityListEntry> entries = Manager()->ListEntries(map_);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].lines, c.lines);
  }
}

TEST_F(ResponsibilityListTest, UserTextIsNeverReadAsFormatCodes) {
  auto* at = new Responsibility();
  at->SetName("@C1 red");
  at->SetDescription("@b not bold");
  Showing(at);
  const std::vector<ResponsibilityListEntry> entries = Manager()->ListEntries(map_);
  ASSERT_EQ(entries.size(), 1u);
  // Each @ typed by the user is doubled, while the @b put in front by the list stays single and
  // keeps working as a code.
  EXPECT_EQ(entries[0].lines, (std::vector<std::string>{"@b@@C1 red   ", "@@b not bold", ""}));

  const struct {
    const char* codes;
    const char* text;
    const char* line;
  } cases[] = {
      {"@C10", "5 stars", "@C10@ 5 stars"},
      {"@C10", "stars", "@C10stars"},
      {"@b", "5 stars", "@b5 stars"},
      {"", "@x", "@@x"},
      {"", "", ""},
      // A name with a line break stays one line of its list.
      {"", "root\ninjected", "root injected"},
      {"@b", "a\r\nb", "@ba  b"},
  };
  // Joined directly, "@C10" and "5 stars" would read as "@C105", so "@ " is put between a code
  // ending in a digit and a text starting with one. "@b" ends in a letter and needs no separator.
  // Line break characters are replaced one by one, so "\r\n" becomes two spaces.
  for (const auto& c : cases) EXPECT_EQ(BrowserLine(c.codes, c.text), c.line);
}

}  // namespace
