/*
 * Exercises the directory of data stores and access modes through its single shared instance: id
 * allocation, edits to the displayed list, access checks, and the XML and PostScript output. The
 * writers run against a captured file so that tests can compare exact text, and a small regex
 * loader feeds saved XML back through AddItem. The instance and the id counter are shared state
 * that no fixture here resets. The literal ids and list contents therefore hold only if a test
 * starts with both lists empty, the stores displayed and the counter at 0.
 */
#include "design/data_store_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "support/captured_file.h"

namespace {

DataStoreDirectory* Directory() { return DataStoreDirectory::Instance(); }

std::string SavedXML() {
  // A new capture for each call keeps the output of an earlier save out of the compared text.
  CapturedFile file;
  Directory()->SaveXML(file.get());
  return file.Text();
}

std::string Report() {
  CapturedFile file;
  // The heading callback writes a plain marker line, so the expected report shows where the
  // heading falls without depending on real heading code.
  Directory()->GeneratePostScript(
      file.get(), [](FILE* out, const char* text) { std::fprintf(out, "HEADING %s\n", text); });
  return file.Text();
}

// What the design reader does with the "data-store" and "access-mode" elements of a block.
void LoadItems(const std::string& xml) {
  // Group 1 picks the list, group 3 is the number without its ds or am prefix, and group 4 is the
  // name. Entities are not decoded, so a saved a&lt;b is added with that spelling.
  const std::regex element(
      "<(data-store|access-mode) [a-z-]+-id=\"(ds|am)([0-9]+)\" [a-z-]+-item=\"([^\"]*)\" />");
  // The iterator refers to both the string and the regex, so the regex has to be a named object
  // that outlives the loop.
  for (std::sregex_iterator e(xml.begin(), xml.end(), element), end; e != end; ++e) {
    const int list = (*e)[1] == "data-store" ? kDataStores : kAccessModes;
    Directory()->AddItem(list, (*e)[4].str().c_str(), std::atoi((*e)[3].str().c_str()));
  }
}

// The shape of a responsibility's access record.
struct Access {
  // Field order matters to brace initialisation: Access{0, 1} means store 0 with mode 1.
  int store;
  int mode;
  int DataStoreId() const { return store; }
  int AccessModeId() const { return mode; }
};

TEST(DataStoreDirectoryTest, StoresAndModesShareOneCounter) {
  EXPECT_EQ(Directory()->AddNamedItem("db")->Id(), 0);
  Directory()->SetDisplayedList(kAccessModes);
  EXPECT_EQ(Directory()->AddNamedItem("read")->Id(), 1);
  EXPECT_STREQ(Directory()->ItemName(kDataStores, 0), "db");
  EXPECT_STREQ(Directory()->ItemName(kAccessModes, 1), "read");
  // Id 1 exists, but in the other list; a lookup does not cross lists.
  EXPECT_EQ(Directory()->ItemName(kDataStores, 1), nullptr);

  Directory()->DeleteAll();
  EXPECT_EQ(Directory()->DisplayedList(), kDataStores);
  EXPECT_TRUE(Directory()->List(kDataStores)->IsEmpty());
  EXPECT_TRUE(Directory()->List(kAccessModes)->IsEmpty());
  // DeleteAll also restarts the counter, otherwise this id would be 2.
  EXPECT_EQ(Directory()->AddNamedItem("db")->Id(), 0);
}

TEST(DataStoreDirectoryTest, IdsReadFromAFileAreNeverHandedOutAgain) {
  Directory()->AddItem(kDataStores, "a", 2);
  Directory()->AddItem(kDataStores, "b", 5);
  Directory()->AddItem(kAccessModes, "r", 3);
  // The highest id read is 5, whichever list it came from, so the next is 6.
  EXPECT_EQ(DataStoreItem::NextId(), 6);
}

TEST(DataStoreDirectoryTest, AFileReadAfterDialogItemsNeverLowersTheNextId) {
  Directory()->AddNamedItem("a");
  Directory()->AddNamedItem("b");
  Directory()->AddNamedItem("c");
  // Id 1 alone would suggest 2 as the next id, but the three dialog items have already moved the
  // counter to 3.
  Directory()->AddItem(kAccessModes, "imported", 1);
  EXPECT_EQ(DataStoreItem::NextId(), 3);
  EXPECT_EQ(Directory()->AddNamedItem("d")->Id(), 3);
}

TEST(DataStoreDirectoryTest, AnAccessIsValidWhileBothItsItemsExist) {
  Directory()->AddItem(kDataStores, "db", 0);
  Directory()->AddItem(kAccessModes, "read", 1);
  const Access access{0, 1};
  EXPECT_TRUE(Directory()->IsValidAccess(&access));
  EXPECT_FALSE(Directory()->IsValidAccess(1, 0));  // the ids in the wrong lists
  // The cast gives the null pointer a record type, which a bare nullptr would not supply.
  EXPECT_FALSE(Directory()->IsValidAccess(static_cast<const Access*>(nullptr)));

  // The argument is a 1-based position in the displayed list, not an id: position 1 of the stores
  // is "db", whose id is 0.
  Directory()->DeleteItem(1);
  EXPECT_FALSE(Directory()->IsValidAccess(&access));
}

TEST(DataStoreDirectoryTest, DialogEditsActOnTheDisplayedList) {
  Directory()->AddNamedItem("db");
  Directory()->AddNamedItem("cache");
  Directory()->SetDisplayedList(kAccessModes);
  Directory()->AddNamedItem("read");
  Directory()->SetDisplayedList(7);  // not a list: ignored
  EXPECT_EQ(Directory()->DisplayedList(), kAccessModes);
  EXPECT_EQ(Directory()->BrowserLines(), (std::vector<std::string>{"read"}));

  Directory()->SetDisplayedList(kDataStores);
  Directory()->RenameItem("a name much longer than nineteen", 2);
  // The name is cut to 19 characters, and the last one kept is the space after "longer".
  EXPECT_STREQ(Directory()->ItemNameAt(2), "a name much longer ");
  EXPECT_EQ(Directory()->ItemNameAt(3), nullptr);
  EXPECT_EQ(Directory()->ItemAt(0), nullptr);
  // With two stores, positions 0 and 3 lie just outside the range, so these calls must change
  // nothing. Only the delete at position 1 takes effect, removing "db".
  Directory()->RenameItem("x", 3);
  Directory()->DeleteItem(0);
  Directory()->DeleteItem(3);
  Directory()->DeleteItem(1);
  EXPECT_EQ(Directory()->BrowserLines(), (std::vector<std::string>{"a name much longer "}));
  EXPECT_EQ(Directory()->AccessModeNames(), (std::vector<std::string>{"read"}));
}

TEST(DataStoreDirectoryTest, AccessBrowserGreysTheStoresAlreadyAccessed) {
  Directory()->AddItem(kDataStores, "db", 4);
  Directory()->AddItem(kDataStores, "cache", 6);
  // The predicate receives item ids, not positions: 6 matches "cache", which alone gets the
  // prefix.
  EXPECT_EQ(Directory()->AccessBrowserLines([](int id) { return id == 6; }),
            (std::vector<std::string>{"db", "@N@C11cache"}));
  // With no predicate, every line stays plain.
  EXPECT_EQ(Directory()->AccessBrowserLines({}), (std::vector<std::string>{"db", "cache"}));
}

TEST(DataStoreDirectoryTest, DesignFileBlockAndReadingItBack) {
  EXPECT_EQ(SavedXML(), "");
  Directory()->AddItem(kDataStores, "db", 2);
  Directory()->AddItem(kDataStores, "a<b", 5);
  Directory()->AddItem(kAccessModes, "read", 3);
  const std::string saved = SavedXML();
  // Stores come before modes whatever their ids, so am3 follows ds5.
  EXPECT_EQ(saved,
            "<data-store-directory>\n"
            "   <data-store data-store-id=\"ds2\" data-store-item=\"db\" />\n"
            "   <data-store data-store-id=\"ds5\" data-store-item=\"a&lt;b\" />\n"
            "   <access-mode access-mode-id=\"am3\" access-mode-item=\"read\" />\n"
            "</data-store-directory>\n"
            "\n");

  Directory()->DeleteAll();
  LoadItems(saved);
  EXPECT_STREQ(Directory()->ItemName(kDataStores, 2), "db");
  EXPECT_STREQ(Directory()->ItemName(kAccessModes, 3), "read");
  EXPECT_EQ(Directory()->List(kDataStores)->Size(), 2);
  // The reload after DeleteAll raises the counter past the highest saved id, 5.
  EXPECT_EQ(Directory()->AddNamedItem("next")->Id(), 6);
}

TEST(DataStoreDirectoryTest, AccessModesAloneStillWriteTheBlockAndAnEmptyStoreGroup) {
  EXPECT_EQ(Report(), "");
  Directory()->AddItem(kAccessModes, "write", 0);
  EXPECT_EQ(SavedXML(),
            "<data-store-directory>\n"
            "   <access-mode access-mode-id=\"am0\" access-mode-item=\"write\" />\n"
            "</data-store-directory>\n"
            "\n");
  // The store group keeps its title and list markers even with no names between them.
  EXPECT_EQ(Report(),
            "HEADING Data Store Specification\n"
            "[/Title(Data Store Specification) /OUT pdfmark\n"
            "10 bol (Data Stores ) P L\n"
            "1 IN ID 10 rom\n"
            "OD L\n"
            "10 bol (Access Modes ) P L\n"
            "1 IN ID 10 rom\n"
            "(write ) P\n"
            "OD L\n");
}

TEST(DataStoreDirectoryTest, ReportEscapesNames) {
  Directory()->AddItem(kDataStores, "log (old)", 0);
  Directory()->AddItem(kDataStores, "db", 1);
  const std::string report = Report();
  // Parentheses delimit PostScript strings, so those inside a name need a backslash. The match
  // spans the whole group, which also checks item order.
  EXPECT_NE(report.find("1 IN ID 10 rom\n(log \\(old\\) ) P\n(db ) P\nOD L\n"), std::string::npos)
      << report;
}

}  // namespace
