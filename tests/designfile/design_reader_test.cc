#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>

#include <string>
#include <vector>

#include "collections/text_encoding.h"
#include "design/component_reference.h"
#include "design/data_store_access.h"
#include "design/data_store_directory.h"
#include "design/device_directory.h"
#include "design/service_request.h"
#include "design/ucm_set.h"
#include "design/variable_operation.h"
#include "designfile/design_reader_state.h"
#include "designfile/design_reader_test_support.h"
#include "designfile/design_writer.h"
#include "designfile/map_duplicate.h"
#include "paths/condition_manager.h"
#include "paths/stub.h"

namespace {

using T = Transformation;

std::string ReadFixture(const std::string& name) {
  FILE* file = std::fopen((std::string(TARVIK_TEST_DATA) + "/designs/" + name).c_str(), "rb");
  EXPECT_NE(file, nullptr);
  std::string text;
  if (file == nullptr) return text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

// Sections that use every design-wide element: two devices, a data store and an access mode,
// two variables (the file claims 7 references for one of them), a responsibility with every
// kind of content, a regular and a pool component.
const char kSections[] =
    "<component-specification>\n"
    "<component component-id=\"c3\" component-name=\"Server\" formal=\"yes\" colour=\"5\" "
    "description=\"big\">"
    "<regular type=\"process\" protected=\"yes\" replicated=\"yes\" replication-factor=\"4\" "
    "slot=\"no\" "
    "processor-id=\"dv1\" /></component>\n"
    "<component component-id=\"c4\" component-name=\"Pool\" formal=\"no\" colour=\"0\"><pool "
    "type=\"plugin\" />"
    "</component>\n"
    "</component-specification>\n"
    "<path-variable-list>\n"
    "<boolean-variable boolvar-id=\"bv2\" name=\"busy\" ref-count=\"7\" />\n"
    "<boolean-variable boolvar-id=\"bv5\" name=\"idle\" ref-count=\"3\" />\n"
    "</path-variable-list>\n"
    "<responsibility-specification>\n"
    "<responsibility resp-id=\"r6\" resp-name=\"handle\" description=\"Handles it.\" "
    "exec-sequence=\"step\">\n"
    "<data-store-spec><data-store-access data-store-id=\"ds0\" access-mode-id=\"am1\" "
    "/></data-store-spec>\n"
    "<service-request-spec><service-request service-type=\"dv1\" request-number=\"3\" />"
    "<service-request service-type=\"processor\" request-number=\"2\" /></service-request-spec>\n"
    "<precondition-list composition=\"AND\"><condition name=\"ready\" description=\"really\" "
    "/></precondition-list>\n"
    "<postcondition-list composition=\"AND\"><condition name=\"done\" /></postcondition-list>\n"
    "<variable-operation-list><variable-operation variable-id=\"bv2\" value=\"T\" />"
    "<variable-operation variable-id=\"bv5\" value=\"bv2 &amp; bv2\" /></variable-operation-list>\n"
    "</responsibility>\n"
    "</responsibility-specification>\n"
    "<device-directory>\n"
    "<device device-id=\"dv1\" device-type=\"processor\" device-name=\"cpu\" description=\"fast\" "
    "op-time=\"2.5\" />\n"
    "<device device-id=\"dv4\" device-type=\"disk\" device-name=\"disk\" description=\"\" "
    "op-time=\"0.5\" />\n"
    "</device-directory>\n"
    "<data-store-directory>\n"
    "<data-store data-store-id=\"ds0\" data-store-item=\"orders\" />\n"
    "<access-mode access-mode-id=\"am1\" access-mode-item=\"read\" />\n"
    "</data-store-directory>\n";

TEST_F(ReaderTest, ReadsTheDesignWideSections) {
  ASSERT_EQ(LoadText(DesignText(std::string(kSections) + RootMaps(MapText(0, "main", {6}, 3)))), 0);

  EXPECT_STREQ(gDisplayManager->DesignName(), "test");
  EXPECT_EQ(gDisplayManager->DesignId(), 5);
  EXPECT_EQ(MapNames(), std::vector<std::string>{"main"});
  EXPECT_EQ(gDisplayManager->CurrentMap(), MapNamed("main"));

  DeviceDirectory* devices = DeviceDirectory::Instance();
  ASSERT_NE(devices->FindDevice(1), nullptr);
  EXPECT_STREQ(devices->FindDevice(1)->Name(), "cpu");
  EXPECT_EQ(devices->FindDevice(1)->Type(), kDeviceProcessor);
  EXPECT_DOUBLE_EQ(devices->FindDevice(1)->OpTime(), 2.5);
  ASSERT_NE(devices->FindDevice(4), nullptr);
  EXPECT_EQ(devices->FindDevice(4)->Type(), kDeviceDisk);
  EXPECT_STREQ(DataStoreDirectory::Instance()->ItemName(kDataStores, 0), "orders");
  EXPECT_STREQ(DataStoreDirectory::Instance()->ItemName(kAccessModes, 1), "read");

  // The unused pool component is purged at the end; the referenced one stays.
  EXPECT_EQ(ComponentNames(), std::vector<std::string>{"Server"});
  Component* server = gComponentManager->Components()->FirstItem();
  EXPECT_FALSE(server->IsActual());
  EXPECT_EQ(server->Colour(), 5);
  EXPECT_STREQ(server->Description(), "big");
  EXPECT_EQ(server->Kind(), kComponentProcess);
  EXPECT_EQ(server->ProcessorId(), 1);
  EXPECT_STREQ(server->ReplicationFactor(), "4");

  Responsibility* handle = ResponsibilityNamed("handle");
  ASSERT_NE(handle, nullptr);
  EXPECT_STREQ(handle->Description(), "Handles it.");
  EXPECT_STREQ(handle->ExecSequence(), "step");
  EXPECT_EQ(handle->ReferenceCount(), 1);
  ASSERT_EQ(handle->DataStoreAccesses()->Size(), 1);
  EXPECT_EQ(handle->DataStoreAccesses()->FirstItem()->DataStoreId(), 0);
  EXPECT_EQ(handle->DataStoreAccesses()->FirstItem()->AccessModeId(), 1);
  ASSERT_EQ(handle->ServiceRequests()->Size(), 2);
  EXPECT_EQ(handle->ServiceRequests()->FirstItem()->DeviceId(), 1);
  EXPECT_EQ(handle->ServiceRequests()->LastItem()->DeviceId(), -1);
  ASSERT_EQ(handle->VariableOperations()->Size(), 2);
  EXPECT_STREQ(handle->VariableOperations()->LastItem()->StoredExpression(), "bv2 & bv2");
  ConditionManager* conditions = handle->Conditions();
  ASSERT_EQ(conditions->List(1)->Size(), 1);
  EXPECT_STREQ(conditions->List(1)->FirstItem(), "ready&&really");
  ASSERT_EQ(conditions->List(2)->Size(), 1);
  EXPECT_STREQ(conditions->List(2)->FirstItem(), "done&&");

  // ref-count: what the file claims is not taken; "busy" is named by two operations, "idle" by one.
  ASSERT_NE(BooleanVariable::GetVariable(2), nullptr);
  EXPECT_EQ(BooleanVariable::GetVariable(2)->ReferenceCount(), 2);
  EXPECT_EQ(BooleanVariable::GetVariable(5)->ReferenceCount(), 1);
}

// Names a file gives twice are made unique as they are read, in the order of the file, and every
// reference still shows the responsibility of its id.
TEST_F(ReaderTest, ResponsibilityNamesGivenTwiceAreMadeUniqueInFileOrder) {
  const std::string b31(31, 'b');
  std::vector<std::string> many_names;
  std::vector<std::string> many_made;
  for (int i = 0; i < 3000; ++i) {
    const std::string name = "r" + std::to_string(i / 3);
    many_names.push_back(name);
    many_made.push_back(i % 3 == 0 ? name : name + "-" + std::to_string(i % 3));
  }
  const struct {
    const char* what;
    std::vector<std::string> names;  // in the file's order, ids r0, r1, ...
    std::vector<std::string> made;   // in the same order
  } cases[] = {
      {"thrice", {"a", "a", "a"}, {"a", "a-1", "a-2"}},
      {"a suffixed name first", {"a-1", "a", "a"}, {"a-1", "a", "a-2"}},
      {"at the length limit",
       {b31, b31, b31 + "x"},
       {b31, b31.substr(0, 29) + "-1", b31.substr(0, 29) + "-2"}},
      {"many", many_names, many_made},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string specification = "<responsibility-specification>\n";
    std::vector<int> ids;
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      specification += "<responsibility resp-id=\"r" + std::to_string(i) + "\" resp-name=\"" +
                       c.names[i] + "\" />\n";
      ids.push_back(static_cast<int>(i));
    }
    specification += "</responsibility-specification>\n";
    ASSERT_EQ(LoadText(DesignText(specification + RootMaps(MapText(0, "main", ids)))), 0);
    std::vector<std::string> shown;
    for (Responsibility* responsibility : ReferencedResponsibilities(MapNamed("main")))
      shown.push_back(responsibility->Name());
    EXPECT_EQ(shown, c.made);
    std::vector<std::string> sorted = c.made;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(ResponsibilityNames(), sorted);
  }
}

TEST_F(ReaderTest, ReadIdAndReadRealFollowTheFileForms) {
  const struct {
    const char* text;
    int prefix;
    int id;
  } ids[] = {{"h12", 1, 12}, {"cr7x", 2, 7}, {"design41", 6, 41}, {"bv-3", 2, -3},
             {"dv", 2, 0},   {"m", 3, 0},    {nullptr, 1, 0},     {"h99999999999", 1, 2147483647}};
  for (const auto& c : ids) EXPECT_EQ(ReadId(c.text, c.prefix), c.id) << (c.text ? c.text : "null");
  EXPECT_DOUBLE_EQ(ReadReal("0.250000", 9.0), 0.25);
  EXPECT_DOUBLE_EQ(ReadReal(nullptr, 9.0), 9.0);
  EXPECT_DOUBLE_EQ(ReadReal("1e400", 9.0), 0.0);
  EXPECT_DOUBLE_EQ(ReadReal("x", 9.0), 0.0);
}

TEST_F(ReaderTest, OldFormatTurnsBlankPairsIntoLineEnds) {
  const std::string map = RootMaps(MapText(0, "main", {}));
  const auto root = [](const char* version) {
    return std::string("design-id=\"design1\" dtd-version=\"") + version +
           "\" design-name=\"d\" description=\"a  b   c\"";
  };
  ASSERT_EQ(LoadText(DesignText(map, root("14"))), 0);
  EXPECT_STREQ(gDisplayManager->DesignDescription(), "a\nb\n c");
  ASSERT_EQ(LoadText(DesignText(map, root("15"))), 0);
  EXPECT_STREQ(gDisplayManager->DesignDescription(), "a  b   c");
}

// Old files place each component where it is defined; the root's width sets the scale.
TEST_F(ReaderTest, WidthScalesPositions) {
  const std::string model =
      "<root-maps><model model-id=\"m0\" model-name=\"main\" title=\"t\" description=\"\">"
      "<component component-id=\"c1\" component-name=\"Box\" formal=\"no\" colour=\"0\" "
      "fx=\"0.25\" fy=\"0.125\" "
      "width=\"0.25\" height=\"0.25\" /></model></root-maps>\n";
  for (const auto& [width, x] :
       std::vector<std::pair<std::string, float>>{{"", 0.25f}, {" width=\"1320\"", 0.5f}}) {
    ASSERT_EQ(LoadText(DesignText(
                  model, "design-id=\"design1\" dtd-version=\"16\" design-name=\"d\"" + width)),
              0);
    Map* map = MapNamed("main");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->ComponentReferences()->Size(), 1);
    float rx = 0, ry = 0;
    map->ComponentReferences()->FirstItem()->GetPosition(&rx, &ry);
    EXPECT_FLOAT_EQ(rx, x) << width;
    EXPECT_STREQ(map->ComponentReferences()->FirstItem()->ReferencedComponent()->Name(), "Box");
  }
}

// No fixed tables and no cut descriptions: 40 conditions of one kind, a description of 10,000
// characters and a stub name of 40 characters come back whole.
TEST_F(ReaderTest, LongListsAndTextsAreKept) {
  std::string conditions = "<precondition-list composition=\"AND\">";
  for (int i = 0; i < 40; ++i) conditions += "<condition name=\"c" + std::to_string(i) + "\" />";
  conditions += "</precondition-list>";
  const std::string description(10000, 'd');
  const std::string stub_name = "a-stub-name-of-exactly-forty-characters!";
  ASSERT_EQ(stub_name.size(), 40u);
  const std::string sections =
      "<responsibility-specification><responsibility resp-id=\"r0\" resp-name=\"long\" "
      "description=\"" +
      description + "\">" + conditions + "</responsibility></responsibility-specification>\n";
  std::string map = MapText(0, "main", {0});
  // A stub in place of the end point's predecessor: a hyperedge of its own, not connected.
  map.replace(
      map.find("<hyperedge-connection"), 0,
      "<hyperedge hyperedge-id=\"h50\" hyperedge-name=\"" + stub_name + "\" description=\"" +
          description +
          "\" fx=\"0.5\" fy=\"0.6\"><stub shared=\"no\" type=\"static\" selection-policy=\"\">"
          "<stub-entry-list></stub-entry-list><stub-exit-list></stub-exit-list></stub></"
          "hyperedge>\n");
  ASSERT_EQ(LoadText(DesignText(sections + RootMaps(map))), 0);
  Responsibility* responsibility = ResponsibilityNamed("long");
  ASSERT_NE(responsibility, nullptr);
  EXPECT_EQ(responsibility->Conditions()->List(1)->Size(), 40);
  EXPECT_EQ(std::string(responsibility->Description()), description);
  Hyperedge* stub = MapNamed("main")->GetHypergraph()->FindEdgeByLoadNumber(50);
  ASSERT_NE(stub, nullptr);
  EXPECT_EQ(std::string(stub->HyperedgeName()), stub_name);
}

// A file valid as UTF-8 is read as UTF-8 and kept byte for byte, whatever Latin-1 could hold;
// any other file is read as Latin-1 and its text kept in UTF-8.
TEST_F(ReaderTest, TextIsKeptInUtf8) {
  const std::string map = RootMaps(MapText(0, "main", {}));
  const auto root = [](const std::string& name) {
    return "design-id=\"design1\" dtd-version=\"23\" design-name=\"" + name + "\" description=\"\"";
  };
  const struct {
    std::string in_file;
    std::string read;
  } cases[] = {
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"5\xE2\x82\xAC \xCE\xA9 \xE6\x97\xA5", "5\xE2\x82\xAC \xCE\xA9 \xE6\x97\xA5"},
      {"caf\xE9 \xA4", "caf\xC3\xA9 \xC2\xA4"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    ASSERT_EQ(LoadText(DesignText(map, root(c.in_file))), 0) << c.in_file;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_STREQ(gDisplayManager->DesignName(), c.read.c_str());
  }
}

// The file is read block by block, once for each pass: a character or the closing tag cut
// between two blocks reads as in one piece, and a file read from a stream that cannot be read
// twice (a pipe) reads as one from the disk.
TEST_F(ReaderTest, LongFilesAndPipesReadAsShortFiles) {
  const std::string map = RootMaps(MapText(0, "main", {}));
  constexpr std::size_t kCut = 65536;  // where the reader's first block ends
  for (const std::string name : {"caf\xC3\xA9", "caf\xE9"}) {
    // Padding in a comment before the root element moves every later byte across the cut.
    const auto text_with = [&](std::size_t pad) {
      std::string text = DesignText(map, "design-id=\"design1\" dtd-version=\"23\" design-name=\"" +
                                             name + "\" description=\"\"");
      text.insert(text.find("<ucm-design"), "<!-- " + std::string(pad, 'x') + name + " -->\n");
      return text;
    };
    const std::string unpadded = text_with(0);
    const std::size_t last_byte_of_name = unpadded.find("<!-- ") + 5 + name.size() - 1;
    const std::size_t tag = unpadded.rfind("</ucm-design>");
    std::vector<std::size_t> pads;
    for (std::size_t shift = 0; shift < 16; ++shift) {
      pads.push_back(kCut + shift - 8 - last_byte_of_name);
      pads.push_back(kCut + shift - 8 - tag);
    }
    for (std::size_t pad : pads) {
      ASSERT_EQ(LoadText(text_with(pad)), 0) << pad;
      EXPECT_STREQ(gDisplayManager->DesignName(), "caf\xC3\xA9") << pad;
    }
  }

  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string text = DesignText(map,
                                      "design-id=\"design1\" dtd-version=\"23\" "
                                      "design-name=\"caf\xE9\" description=\"\"");
  ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(ends[1]);
  std::string why;
  ASSERT_EQ(LoadDesign(fdopen(ends[0], "r"), false, &why), 0) << why;
  EXPECT_STREQ(gDisplayManager->DesignName(), "caf\xC3\xA9");
  EXPECT_EQ(MapNamed("main")->GetHypergraph()->Edges()->Size(), 3);
}

// A refusal names the line of the element at fault, in a file read as UTF-8, in one read again
// as Latin-1, and in a text that comes through a pipe.
TEST_F(ReaderTest, ARefusalNamesTheLineOfTheFault) {
  for (const std::string name : {"caf\xC3\xA9", "caf\xE9"}) {
    const std::string text = DesignText(
        std::string(kSections) + RootMaps(MapText(0, "after", {99}, 3)),
        "design-id=\"design1\" dtd-version=\"23\" design-name=\"" + name + "\" description=\"\"");
    const std::size_t fault = text.rfind('<', text.find("\"r99\""));
    const std::string line =
        "line " + std::to_string(1 + std::count(text.begin(), text.begin() + fault, '\n')) + ":";
    std::string why;
    EXPECT_EQ(LoadText(text, false, &why), 1);
    EXPECT_EQ(why.rfind(line, 0), 0u) << why;

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(ends[1]);
    why.clear();
    EXPECT_EQ(LoadDesign(fdopen(ends[0], "r"), false, &why), 1);
    EXPECT_EQ(why.rfind(line, 0), 0u) << why;
  }
}

// Every kind of refused file leaves the open design exactly as it was, in both modes.
TEST_F(ReaderTest, RefusedFilesLeaveTheDesignAsItWas) {
  const std::string good = DesignText(
      "<component-specification><component component-id=\"c0\" component-name=\"Old\" "
      "formal=\"no\" colour=\"0\">"
      "<regular /></component></component-specification>\n"
      "<path-variable-list><boolean-variable boolvar-id=\"bv0\" name=\"v\" ref-count=\"0\" "
      "/></path-variable-list>\n"
      "<responsibility-specification><responsibility resp-id=\"r0\" resp-name=\"kept\" "
      "/></responsibility-specification>\n"
      "<device-directory><device device-id=\"dv0\" device-type=\"disk\" device-name=\"d\" "
      "op-time=\"1\" /></device-directory>\n" +
      RootMaps(MapText(0, "before", {0}, 0)));
  const std::string sane = std::string(kSections) + RootMaps(MapText(0, "after", {6}, 3));
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"closing tag missing", DesignText(sane).substr(0, DesignText(sane).size() - 14)},
      {"truncated", DesignText(sane).substr(0, DesignText(sane).size() / 2) + "</ucm-design>"},
      {"not well formed", DesignText(sane + "<root-maps></plugin-maps>\n")},
      {"unknown element", DesignText(sane + "<frobnicate />\n")},
      {"undefined responsibility",
       DesignText(std::string(kSections) + RootMaps(MapText(0, "after", {99}, 3)))},
      {"undefined component",
       DesignText(std::string(kSections) + RootMaps(MapText(0, "after", {6}, 77)))},
      {"undefined path element",
       DesignText(std::string(kSections) +
                  RootMaps(MapText(0, "after", {6}, 3)
                               .replace(MapText(0, "after", {6}, 3).find("</hypergraph>"), 0,
                                        "<hyperedge-connection source-hyperedge=\"h1\">"
                                        "<hyperedge-ref hyperedge-id=\"h99\" />"
                                        "</hyperedge-connection>")))},
      {"undefined map",
       DesignText(sane + "<ucm-sets><ucm-set name=\"s\" primary-map-id=\"m42\" /></ucm-sets>\n")},
      {"empty file", ""},
  };
  for (bool import_mode : {false, true}) {
    for (const auto& c : cases) {
      ASSERT_EQ(LoadText(good), 0);
      Map* current = gDisplayManager->CurrentMap();
      testing::internal::CaptureStdout();
      testing::internal::CaptureStderr();
      std::string why;
      const int status = LoadText(c.text, import_mode, &why);
      testing::internal::GetCapturedStdout();
      testing::internal::GetCapturedStderr();
      EXPECT_EQ(status, 1) << c.what;
      EXPECT_FALSE(why.empty()) << c.what;
      EXPECT_EQ(MapNames(), std::vector<std::string>{"before"}) << c.what;
      EXPECT_EQ(gDisplayManager->CurrentMap(), current) << c.what;
      EXPECT_EQ(ResponsibilityNames(), std::vector<std::string>{"kept"}) << c.what;
      EXPECT_EQ(ComponentNames(), std::vector<std::string>{"Old"}) << c.what;
      EXPECT_EQ(gBooleanVariables.Size(), 1) << c.what;
      EXPECT_EQ(DeviceDirectory::Instance()->Devices()->Size(), 1) << c.what;
      EXPECT_STREQ(gDisplayManager->DesignName(), "test") << c.what;
      EXPECT_EQ(FirstImportedMap(), nullptr) << c.what;
    }
  }
}

// Each once, also in a Latin-1 file, which the reader checks a second time as Latin-1 once it
// has found a byte that is no UTF-8 (here after the unknown elements).
TEST_F(ReaderTest, UnknownElementsAreEachReportedOnce) {
  for (const std::string tail : {"", "<!-- caf\xE9 -->\n"}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadText(DesignText(RootMaps(MapText(0, "main", {})) + "<odd /><odder />\n" + tail)),
              1);
    const std::string out = testing::internal::GetCapturedStdout();
    for (const std::string line : {"\nLoad File Error: element \"odd\" not understood.\n",
                                   "\nLoad File Error: element \"odder\" not understood.\n"}) {
      const std::size_t at = out.find(line);
      EXPECT_NE(at, std::string::npos) << out;
      EXPECT_EQ(out.find(line, at + 1), std::string::npos) << out;
    }
  }
}

std::string SavedText() {
  const std::string path = "/tmp/tarvik-reader-saved-" + std::to_string(getpid()) + ".ucm";
  FILE* out = std::fopen(path.c_str(), "w");
  EXPECT_NE(out, nullptr);
  if (out == nullptr) return "";
  EXPECT_TRUE(SaveDesign(out, nullptr, nullptr));  // closes the stream
  std::string saved;
  FILE* in = std::fopen(path.c_str(), "rb");
  for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) saved += static_cast<char>(c);
  std::fclose(in);
  std::remove(path.c_str());
  return saved;
}

std::string WithoutDesignId(std::string text) {
  const std::size_t at = text.find("design-id=\"");
  if (at != std::string::npos) text.erase(at, text.find('"', at + 11) - at);
  return text;
}

int Count(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

// A design written by the program reads back into the same design: it has every element the file
// had (but for the scenarios, which the model cannot hold yet), and saving it, reading that and
// saving again gives the same text.
TEST_F(ReaderTest, SavedDesignsReadBackUnchanged) {
  for (const char* name : {"linear-path.ucm", "stub-and-plugin.ucm", "empty-design.ucm"}) {
    const std::string original = ReadFixture(name);
    ASSERT_EQ(LoadText(original), 0) << name;
    const std::string first = SavedText();
    for (const char* element :
         {"<hyperedge ", "<hyperedge-ref ", "<component-ref ", "<responsibility ", "<condition ",
          "<plugin-binding ", "<in-connection ", "<goal ", "<ucm-set-elem ", "<device ",
          "<boolean-variable ", "<response-time-req ", "<service-request "}) {
      EXPECT_EQ(Count(first, element), Count(original, element)) << name << " " << element;
    }
    ASSERT_EQ(LoadText(first), 0) << name;
    EXPECT_EQ(WithoutDesignId(SavedText()), WithoutDesignId(first)) << name;
  }
}

// A UCM set without a primary map keeps having none, whether or not the file has a map m0, and is
// written back without one.
TEST_F(ReaderTest, UcmSetWithoutPrimaryMapKeepsHavingNone) {
  const struct {
    const char* what;
    std::string maps;
  } cases[] = {
      {"with m0", MapText(0, "first", {}) + MapText(1, "second", {})},
      {"without m0", MapText(3, "first", {}) + MapText(1, "second", {})},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(LoadText(DesignText(RootMaps(c.maps) +
                                  "<ucm-sets><ucm-set name=\"picked\" description=\"no lead\" >"
                                  "<ucm-set-elem map-id=\"m1\" /></ucm-set></ucm-sets>\n")),
              0)
        << c.what;
    ASSERT_EQ(UcmSet::AllSets()->Size(), 1) << c.what;
    UcmSet* set = UcmSet::AllSets()->FirstItem();
    EXPECT_STREQ(set->GetName(), "picked") << c.what;
    EXPECT_EQ(set->PrimaryMap(), nullptr) << c.what;
    EXPECT_TRUE(set->ContainsMap(MapNamed("second"))) << c.what;
    EXPECT_FALSE(set->ContainsMap(MapNamed("first"))) << c.what;
    const std::string saved = SavedText();
    EXPECT_NE(saved.find("<ucm-set name=\"picked\" description=\"no lead\" >"), std::string::npos)
        << c.what << "\n"
        << saved;
  }
}

// Copying a map: a new plug-in map with the same content, sharing the responsibilities and the
// component definitions, which count the copy's references too.
TEST_F(ReaderTest, DuplicateCopiesAMapThroughTheReader) {
  ASSERT_EQ(LoadText(ReadFixture("linear-path.ucm")), 0);
  Map* root = MapNamed("root");
  ASSERT_NE(root, nullptr);
  const int elements = root->GetHypergraph()->Edges()->Size();
  Map* copy = DuplicateMap(root, "copy");
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->GetName(), "copy");
  EXPECT_TRUE(copy->IsPluginMap());
  EXPECT_EQ(copy->GetHypergraph()->Edges()->Size(), elements);
  EXPECT_EQ(ReferencedResponsibilities(copy), ReferencedResponsibilities(root));
  EXPECT_EQ(ResponsibilityNamed("handle")->ReferenceCount(), 2);
  ASSERT_EQ(copy->ComponentReferences()->Size(), 1);
  Component* server = root->ComponentReferences()->FirstItem()->ReferencedComponent();
  EXPECT_EQ(copy->ComponentReferences()->FirstItem()->ReferencedComponent(), server);
  EXPECT_EQ(server->ReferenceCount(), 2);
  EXPECT_EQ(ComponentNames(), std::vector<std::string>{"Server"});
}

TEST_F(ReaderTest, ImageOfExistingPluginInstallsACopy) {
  ASSERT_EQ(LoadText(ReadFixture("stub-and-plugin.ucm")), 0);
  Map* current = gDisplayManager->CurrentMap();
  Stub* stub = nullptr;
  Cltn<Hyperedge*>* elements = current->GetHypergraph()->Edges();
  for (elements->Reset(); !elements->IsDone(); elements->Advance()) {
    if (auto* found = dynamic_cast<Stub*>(elements->CurrentItem())) stub = found;
  }
  ASSERT_NE(stub, nullptr);
  Map* plugin = stub->Bindings()->FirstItem()->Plugin();
  const int plugins = stub->Bindings()->Size();
  new Map("spare", kPluginMap);  // something the stub could take
  EXPECT_EQ(stub->Perform(T::kImageOfExistingPlugin, false), Applicability::kYes);
  EXPECT_EQ(stub->Perform(T::kImageOfExistingPlugin, true), Applicability::kNo);
  EXPECT_EQ(Script().CountOf("ChooseExistingPlugin"), 1);

  Script().QueueInputText(true, "image");
  InstallPluginImage(stub, plugin);
  EXPECT_EQ(stub->Bindings()->Size(), plugins + 1);
  Map* image = MapNamed("image");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(stub->Bindings()->LastItem()->Plugin(), image);
  EXPECT_EQ(image->GetHypergraph()->Edges()->Size(), plugin->GetHypergraph()->Edges()->Size());
  EXPECT_EQ(gDisplayManager->CurrentMap(), current);
}

}  // namespace

namespace {

// Older files name the responsibility of a reference by the reference's own id; one that names
// none is refused, not a fatal stop.
TEST_F(ReaderTest, OldReferenceWithoutItsResponsibilityIsRefused) {
  std::string map = MapText(0, "main", {0});
  const std::string with = "<responsibility-ref resp-id=\"r0\" direction=\"UP\" />";
  map.replace(map.find(with), with.size(), "<responsibility-ref />");
  const std::string text = DesignText(
      "<responsibility-specification><responsibility resp-id=\"r0\" resp-name=\"a\" "
      "direction=\"UP\" />"
      "</responsibility-specification>\n" +
          RootMaps(map),
      "design-id=\"design1\" dtd-version=\"14\" design-name=\"old\"");
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  const int status = LoadText(text);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(MapNames(), std::vector<std::string>{"root"});
}

}  // namespace
