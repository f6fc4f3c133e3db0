#include "designfile/design_writer.h"
#include "design/exported_maps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "design/map.h"
#include "design/ucm_set.h"
#include "designfile/design_file_names.h"
#include "designfile/design_file_test_support.h"
#include "designfile/design_reader.h"
#include "designfile/rich_design.h"
#include "output/xml_output.h"

namespace {

using namespace writer_test;

Cltn<Map*>* ListOf(std::initializer_list<Map*> maps) {
  auto* list = new Cltn<Map*>;
  for (Map* map : maps) list->Add(map);
  return list;
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  const std::string listing = dir + "/.listing";
  const std::string command = "ls -A '" + dir + "' > '" + listing + "'";
  if (std::system(command.c_str()) != 0) return names;
  std::istringstream lines(ReadWholeFile(listing));
  for (std::string line; std::getline(lines, line);) {
    if (line != ".listing") names.push_back(line);
  }
  std::remove(listing.c_str());
  return names;
}

using DesignWriterTest = WriterScratchTest;

TEST_F(DesignWriterTest, EmptyDesignIsTheFrameAndOneModelOnly) {
  new Map("root", kRootMap);
  const int version = gDisplayManager->DesignId();
  const std::string expected =
      "<?xml version='1.0' standalone='no'?>\n"
      "<!DOCTYPE ucm-design SYSTEM \"ucm23xml.dtd\">\n"
      "\n"
      "<ucm-design design-id=\"design" +
      std::to_string(version) +
      "\" dtd-version=\"23\" design-name=\"\" description=\"\" notation=\"Kesh-UCM\" "
      "width=\"1320\" height=\"1100\">\n"
      "\n"
      "   <root-maps>\n"
      "      <model model-id=\"m" +
      std::to_string(gDisplayManager->GetMaps()->FirstItem()->Id()) +
      "\" model-name=\"root\" title=\"\" description=\"\" >\n"
      "\n"
      "      </model>\n"
      "\n"
      "   </root-maps>\n"
      "\n"
      "</ucm-design>\n";
  EXPECT_EQ(Save(), expected);
  EXPECT_EQ(XMLIndentation(), 0);
  EXPECT_EQ(DtdProblems(PathOf("saved.ucm")), "");
}

TEST_F(DesignWriterTest, EachSaveTakesTheNextVersionAndEscapesTheDescription) {
  new Map("root", kRootMap);
  gDisplayManager->SetDesignDescription("two\nlines & \"more\"");
  const std::string first = Save();
  const std::string second = Save();
  const int version = gDisplayManager->DesignId() - 2;
  EXPECT_NE(first.find("design-id=\"design" + std::to_string(version) + "\""), std::string::npos);
  EXPECT_NE(second.find("design-id=\"design" + std::to_string(version + 1) + "\""),
            std::string::npos);
  EXPECT_NE(first.find("description=\"two&#xA;lines &amp; &quot;more&quot;\""), std::string::npos);
}

TEST_F(DesignWriterTest, DesignNameComesFromTheCallerTheDesignOrTheFileName) {
  new Map("root", kRootMap);
  struct Case {
    const char* given;
    const char* design_name;
    const char* file_name;
    const char* written;
  } cases[] = {
      {"Chosen", "Own", "file.ucm", "Chosen"},
      {nullptr, "Own", "file.ucm", "Own"},
      {nullptr, "", "shop.ucm", "shop"},
      {nullptr, "", "abc", "abc"},
      {nullptr, "", "", ""},
  };
  for (const Case& c : cases) {
    gDisplayManager->SetDesignName(c.design_name);
    gDesignFileName = c.file_name;
    EXPECT_NE(Save(nullptr, c.given).find(std::string("design-name=\"") + c.written + "\""),
              std::string::npos)
        << c.written;
  }
  gDesignFileName.clear();
}

TEST_F(DesignWriterTest, WholeDesignHasEverySectionValidAndEachPoolEntryOnce) {
  BuildRichDesign();
  const std::string text = Save();
  for (const char* section :
       {"component-specification", "path-variable-list", "responsibility-specification",
        "device-directory", "data-store-directory", "root-maps", "plugin-maps", "plugin-bindings",
        "response-time-requirements", "agent-annotations", "ucm-sets"}) {
    EXPECT_EQ(CountOf(text, std::string("<") + section + ">"), 1) << section;
  }
  // The pool is shown on two maps; its plug-in map is listed once.
  EXPECT_EQ(CountOf(text, "<plugin-pool "), 1);
  EXPECT_EQ(CountOf(text, "<plugin-binding "), 2);
  // The component that only the unused map "spare" shows is still part of the design.
  EXPECT_NE(text.find("component-name=\"Archive\""), std::string::npos);
  EXPECT_EQ(DtdProblems(PathOf("saved.ucm")), "");
}

TEST_F(DesignWriterTest, ExportCarriesOnlyWhatItsMapsUse) {
  const RichDesign design = BuildRichDesign();

  const std::string plug_only = Save(ListOf({design.plug}), "plug", "plug.ucm");
  EXPECT_NE(plug_only.find("component-name=\"Server &quot;A&quot;\""), std::string::npos);
  EXPECT_EQ(plug_only.find("component-name=\"Plugins\""), std::string::npos);
  EXPECT_EQ(plug_only.find("component-name=\"Archive\""), std::string::npos);
  EXPECT_NE(plug_only.find("resp-name=\"work\""), std::string::npos);
  EXPECT_EQ(plug_only.find("resp-name=\"helper\""), std::string::npos);
  // The stub is not exported, nor are the timestamp points, the goal tags or all set members.
  EXPECT_EQ(CountOf(plug_only, "<plugin-binding "), 0);
  EXPECT_EQ(plug_only.find("<response-time-requirements>"), std::string::npos);
  EXPECT_EQ(plug_only.find("<agent-annotations>"), std::string::npos);
  EXPECT_EQ(plug_only.find("<ucm-sets>"), std::string::npos);
  EXPECT_EQ(DtdProblems(PathOf("plug.ucm")), "");

  const std::string two = Save(ListOf({design.root, design.plug}), nullptr, "two.ucm");
  EXPECT_EQ(CountOf(two, "<plugin-binding "), 1);  // plug2 stays behind
  EXPECT_NE(two.find("submap-id=\"m" + std::to_string(design.plug->Id()) + "\""),
            std::string::npos);
  EXPECT_EQ(CountOf(two, "<plugin-pool "), 1);
  EXPECT_EQ(CountOf(two, "<response-time-req "), 1);
  EXPECT_EQ(CountOf(two, "<goal "), 1);
  EXPECT_EQ(CountOf(two, "<ucm-set "), 1);
  EXPECT_EQ(two.find("resp-name=\"helper\""), std::string::npos);
  EXPECT_EQ(DtdProblems(PathOf("two.ucm")), "");

  EXPECT_EQ(IsMapExported(design.plug2), 1);  // no export in progress any more
}

// A set that a file gave a primary map outside its members goes into an export only with that
// map: the file would otherwise name a map it does not define, and refuse to open.
TEST_F(DesignWriterTest, ExportCarriesASetOnlyWithItsPrimaryMap) {
  const RichDesign design = BuildRichDesign();
  auto* set = new UcmSet("Plug led from the root", design.root, nullptr);
  UcmSet::InsertSorted(set);
  set->AddMap(design.plug, nullptr);

  const std::string two = Save(ListOf({design.root, design.plug}), nullptr, "two.ucm");
  EXPECT_EQ(CountOf(two, "<ucm-set "), 2);
  const std::string plug_only = Save(ListOf({design.plug}), "plug", "plug.ucm");
  EXPECT_EQ(plug_only.find("<ucm-sets>"), std::string::npos);
  EXPECT_EQ(DtdProblems(PathOf("plug.ucm")), "");
  FILE* file = std::fopen(PathOf("plug.ucm").c_str(), "r");
  ASSERT_NE(file, nullptr);
  std::string why;
  EXPECT_EQ(LoadDesign(file, false, &why), 0) << why;
}

TEST_F(DesignWriterTest, ExportOfARootMapAloneHasNoPluginSections) {
  const RichDesign design = BuildRichDesign();
  const std::string text = Save(ListOf({design.root}), nullptr, "root.ucm");
  EXPECT_EQ(text.find("<plugin-maps>"), std::string::npos);
  EXPECT_EQ(text.find("<plugin-bindings>"), std::string::npos);
  EXPECT_EQ(text.find("<ucm-sets>"), std::string::npos);
  EXPECT_EQ(DtdProblems(PathOf("root.ucm")), "");
}

// Plug-in maps converted to root maps are still the stub's plug-ins: their bindings are saved.
TEST_F(DesignWriterTest, RootMapsAStubHoldsKeepTheirBindings) {
  const RichDesign design = BuildRichDesign();
  design.plug->SetKind(kRootMap);
  design.plug2->SetKind(kRootMap);
  const std::string text = Save();
  EXPECT_EQ(text.find("<plugin-maps>"), std::string::npos);
  EXPECT_EQ(CountOf(text, "<plugin-binding "), 2);
  EXPECT_EQ(DtdProblems(PathOf("saved.ucm")), "");
}

TEST_F(DesignWriterTest, WriteErrorsOfTheStreamAreReported) {
  new Map("root", kRootMap);
  FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  EXPECT_FALSE(SaveDesign(full, nullptr, nullptr));
  EXPECT_EQ(XMLIndentation(), 0);
  EXPECT_FALSE(SaveDesign(nullptr, nullptr, nullptr));
}

TEST_F(DesignWriterTest, SafeSaveReplacesTheFileKeepsABackupAndItsMode) {
  new Map("root", kRootMap);
  const std::string path = PathOf("design.ucm");
  WriteWholeFile(path, "old contents\n");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);

  std::string error;
  ASSERT_TRUE(WriteDesignFile(path, nullptr, nullptr, true, &error)) << error;
  EXPECT_EQ(ReadWholeFile(path + ".bak"), "old contents\n");
  EXPECT_NE(ReadWholeFile(path).find("</ucm-design>\n"), std::string::npos);
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"design.ucm", "design.ucm.bak"}));

  // Without a backup the old .bak stays as it was.
  ASSERT_TRUE(WriteDesignFile(path, nullptr, nullptr, false, &error)) << error;
  EXPECT_EQ(ReadWholeFile(path + ".bak"), "old contents\n");
}

// While it lives, a test run as root acts as an unprivileged user; otherwise it changes nothing.
class Unprivileged {
 public:
  Unprivileged() : active_(geteuid() == 0 && seteuid(kNobody) == 0) {}
  ~Unprivileged() {
    if (active_) {
      EXPECT_EQ(seteuid(0), 0);
    }
  }
  Unprivileged(const Unprivileged&) = delete;
  Unprivileged& operator=(const Unprivileged&) = delete;

 private:
  static constexpr uid_t kNobody = 65534;
  bool active_;
};

// The folder would let a rename through, but a save respects the file's own permission; a file
// that keeps it is replaced with its mode. Cases for another user's files need a run as root,
// which may write any file that has a write bit at all.
TEST_F(DesignWriterTest, SafeSaveRespectsTheFilesPermission) {
  new Map("root", kRootMap);
  const bool root = geteuid() == 0;
  ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
  const struct {
    const char* what;
    mode_t mode;
    bool unprivileged;  // the file is another user's, the writer runs unprivileged
    bool replaced;
  } cases[] = {
      {"no write bit", 0444, false, false},
      {"no write bit, another user's", 0444, true, false},
      {"writable only by its owner, another user's", 0644, true, false},
      {"writable by all, another user's", 0666, true, true},
  };
  int number = 0;
  std::vector<std::string> expected_files;
  for (const auto& c : cases) {
    if (c.unprivileged && !root) continue;
    const std::string name = "design" + std::to_string(++number) + ".ucm";
    const std::string path = PathOf(name);
    expected_files.push_back(name);
    if (c.replaced) expected_files.push_back(name + ".bak");
    WriteWholeFile(path, "old\n");
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    std::string error;
    bool written = false;
    {
      std::unique_ptr<Unprivileged> scope(c.unprivileged ? new Unprivileged : nullptr);
      written = WriteDesignFile(path, nullptr, nullptr, true, &error);
    }
    EXPECT_EQ(written, c.replaced) << c.what << ": " << error;
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.mode) << c.what;
    if (c.replaced) {
      EXPECT_NE(ReadWholeFile(path).find("</ucm-design>\n"), std::string::npos) << c.what;
      EXPECT_EQ(ReadWholeFile(path + ".bak"), "old\n") << c.what;
    } else {
      EXPECT_EQ(ReadWholeFile(path), "old\n") << c.what;
      EXPECT_NE(error.find(path + ": Permission denied"), std::string::npos) << c.what << error;
    }
  }
  // Nothing else was left: no temporary file, no backup of a file that stayed.
  EXPECT_EQ(FilesIn(dir_), expected_files);
}

TEST_F(DesignWriterTest, SavingThroughALinkReplacesItsTarget) {
  new Map("root", kRootMap);
  const std::string target = PathOf("real.ucm");
  WriteWholeFile(target, "old\n");
  ASSERT_EQ(symlink(target.c_str(), PathOf("link.ucm").c_str()), 0);
  std::string error;
  ASSERT_TRUE(WriteDesignFile(PathOf("link.ucm"), nullptr, nullptr, false, &error)) << error;
  struct stat info;
  ASSERT_EQ(lstat(PathOf("link.ucm").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_NE(ReadWholeFile(target).find("<ucm-design "), std::string::npos);
}

TEST_F(DesignWriterTest, FailedSafeSaveLeavesThePreviousFileAndNoTemporaryFile) {
  new Map("root", kRootMap);
  std::string error;

  // A folder that does not exist: no temporary file can be made.
  EXPECT_FALSE(WriteDesignFile(PathOf("missing/design.ucm"), nullptr, nullptr, true, &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;

  // The target is a folder: the new file cannot be renamed over it.
  ASSERT_EQ(mkdir(PathOf("taken.ucm").c_str(), 0755), 0);
  error.clear();
  EXPECT_FALSE(WriteDesignFile(PathOf("taken.ucm"), nullptr, nullptr, false, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"taken.ucm"}));

  // The backup cannot be made (a folder holds its name): the design file stays as it was.
  WriteWholeFile(PathOf("kept.ucm"), "previous\n");
  ASSERT_EQ(mkdir(PathOf("kept.ucm.bak").c_str(), 0755), 0);
  error.clear();
  EXPECT_FALSE(WriteDesignFile(PathOf("kept.ucm"), nullptr, nullptr, true, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadWholeFile(PathOf("kept.ucm")), "previous\n");
  EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"kept.ucm", "kept.ucm.bak", "taken.ucm"}));
}

}  // namespace
