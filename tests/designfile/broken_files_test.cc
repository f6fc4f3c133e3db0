// Every file of tests/data/broken is refused by the reader, in a normal read and in an import,
// and the open design stays exactly as it was; the good seeds of tests/data/designs are read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "design/component_reference.h"
#include "design/data_store_directory.h"
#include "design/device_directory.h"
#include "design/goal_list.h"
#include "design/response_time_manager.h"
#include "design/responsibility_manager.h"
#include "design/ucm_set.h"
#include "designfile/design_file_test_support.h"
#include "designfile/design_reader.h"
#include "designfile/design_writer.h"
#include "designfile/rich_design.h"
#include "paths/path_label.h"
#include "support/scripted_toolkit.h"

namespace {

// Passing an error_code makes a missing or unreadable folder give an empty list instead of an
// exception when it is opened. That matters because the list for "broken" is built outside any
// test body, where a throw would not be reported as one test's failure.
std::vector<std::string> FilesOf(const char* folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(TARVIK_TEST_DATA) + "/" + folder, error)) {
    if (entry.path().extension() == ".ucm") names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified. Sorting keeps the test order stable and, in the import test,
  // gives the same seed the same queued answer on every machine.
  std::sort(names.begin(), names.end());
  return names;
}

std::string PathIn(const char* folder, const std::string& name) {
  return std::string(TARVIK_TEST_DATA) + "/" + folder + "/" + name;
}

// What a refused file must not change, as text, so that a difference shows what changed.
std::string DesignState() {
  // The walks use the cursor inside each shared list, so every loop starts with Reset. Elements,
  // component references and labels enter as counts, while maps, components and responsibilities
  // enter by name.
  std::string state = std::string("design \"") + gDisplayManager->DesignName() + "\"\n";
  Cltn<Map*>* maps = gDisplayManager->GetMaps();
  for (maps->Reset(); !maps->IsDone(); maps->Advance()) {
    Map* map = maps->CurrentItem();
    state += "map \"" + std::string(map->GetName()) + "\" m" + std::to_string(map->Id()) +
             " kind " + std::to_string(map->IsRootMap() ? 0 : 1) + ": " +
             std::to_string(map->GetHypergraph()->Edges()->Size()) + " elements, " +
             std::to_string(map->ComponentReferences()->Size()) + " component references, " +
             std::to_string(map->PathLabels()->Size()) + " labels\n";
  }
  state += "current map " +
           std::string(gDisplayManager->CurrentMap() != nullptr
                           ? gDisplayManager->CurrentMap()->GetName()
                           : "none") +
           "\n";
  Cltn<Component*>* components = gComponentManager->Components();
  for (components->Reset(); !components->IsDone(); components->Advance()) {
    state += "component \"" + std::string(components->CurrentItem()->Name()) + "\"\n";
  }
  Cltn<Responsibility*>* responsibilities = ResponsibilityManager::Instance()->Responsibilities();
  for (responsibilities->Reset(); !responsibilities->IsDone(); responsibilities->Advance()) {
    state += "responsibility \"" + std::string(responsibilities->CurrentItem()->Name()) + "\"\n";
  }
  state += std::to_string(gBooleanVariables.Size()) + " variables, " +
           std::to_string(GoalList::Instance()->Goals()->Size()) + " goals\n";
  return state;
}

// Returns LoadDesign's result, or -1 when the file cannot be opened, which matches neither the 0
// nor the 1 the tests expect. EXPECT is used because gtest's ASSERT macros need a function
// returning void.
int Load(const std::string& path, bool import_mode, std::string* why) {
  FILE* file = std::fopen(path.c_str(), "rb");
  EXPECT_NE(file, nullptr) << path;
  if (file == nullptr) return -1;
  return LoadDesign(file, import_mode, why);
}

class BrokenFileTest : public DesignFileTest, public ::testing::WithParamInterface<std::string> {};

// The state is taken once, before both modes, so the import round also proves that the open round
// left nothing behind.
TEST_P(BrokenFileTest, IsRefusedAndTheOpenDesignStays) {
  BuildRichDesign();
  const std::string before = DesignState();
  for (const bool import_mode : {false, true}) {
    std::string why;
    EXPECT_EQ(Load(PathIn("broken", GetParam()), import_mode, &why), 1)
        << (import_mode ? "import" : "open");
    EXPECT_FALSE(why.empty()) << (import_mode ? "import" : "open");
    EXPECT_EQ(DesignState(), before) << (import_mode ? "import" : "open") << ": " << why;
  }
  EXPECT_EQ(Script().CountOf("ShowAlert"), 0);  // the callers show the alert, not the reader
}

// gtest accepts only letters, digits and underscores here, and names must be unique. The last four
// characters are the ".ucm" that FilesOf requires, so "bad-id.ucm" would become "bad_id"; two
// files differing only in punctuation would clash.
std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param.substr(0, info.param.size() - 4);
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
      '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, BrokenFileTest, ::testing::ValuesIn(FilesOf("broken")), TestName);

using SeedDesignTest = DesignFileTest;

TEST_F(SeedDesignTest, EverySeedIsReadAndWrittenBackAsAFileTheReaderTakes) {
  const std::vector<std::string> seeds = FilesOf("designs");
  // With no seeds the loop would pass without reading anything.
  ASSERT_FALSE(seeds.empty());
  for (const std::string& seed : seeds) {
    std::string why;
    // ASSERT stops here because a save after a refused read would write whatever design was still
    // open, and the second read would then prove nothing about this seed.
    ASSERT_EQ(Load(PathIn("designs", seed), false, &why), 0) << seed << ": " << why;
    Save(nullptr, nullptr, "again.ucm");
    EXPECT_EQ(Load(PathOf("again.ucm"), false, &why), 0) << seed << " saved again: " << why;
  }
}

TEST_F(SeedDesignTest, EverySeedImportsTwiceIntoAnOpenDesign) {
  // The second import of a seed clashes on every name it brings: substitute, then extend.
  int answer = 1;
  for (int round = 0; round < 2; ++round) {
    for (const std::string& seed : FilesOf("designs")) {
      const std::string text = ReadWholeFile(PathIn("designs", seed));
      // Only a seed that brings responsibilities or components can raise the question. An answer
      // queued for another seed would stay in the script and be taken by a later one.
      const bool clashes = round == 1 && (text.find("<responsibility ") != std::string::npos ||
                                          text.find("<component ") != std::string::npos);
      if (clashes) Script().QueueAskQuestion(answer);
      const int maps = gDisplayManager->GetMaps()->Size();
      std::string why;
      EXPECT_EQ(Load(PathIn("designs", seed), true, &why), 0) << seed << ": " << why;
      EXPECT_NE(FirstImportedMap(), nullptr) << seed;
      EXPECT_GT(gDisplayManager->GetMaps()->Size(), maps) << seed;
      // The answer alternates over the clashing seeds of the second round: the first gets 1, the
      // next 0, then 1 again.
      if (clashes) answer = 1 - answer;
    }
  }
}

}  // namespace
