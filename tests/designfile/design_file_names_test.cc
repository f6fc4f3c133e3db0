/*
 * Runs a table of paths and endings through SiblingFileName and compares the results: the ending
 * takes the place of a final lower-case .ucm and is otherwise simply appended.
 */
#include <gtest/gtest.h>

#include <string>

#include "designfile/design_file_names.h"

TEST(SiblingFileNameTest, ReplacesOnlyATrailingDesignExtension) {
  struct Case {
    std::string path;
    std::string ending;
    std::string expected;
  };
  // With 302 characters this path would not fit a 256-byte buffer, so a shortened result would
  // show up as a mismatch.
  const std::string deep = std::string(300, 'd') + "/x";
  const Case cases[] = {
      {"/home/ann/plan.ucm", ".uas", "/home/ann/plan.uas"},
      {"/home/ann/plan.ucm", "1.uas", "/home/ann/plan1.uas"},
      {"plan", ".uas", "plan.uas"},  // no extension: nothing cut off
      {"/work/a.ucm.d/plan", ".uas", "/work/a.ucm.d/plan.uas"},
      {"plan.UCM", ".uas", "plan.UCM.uas"},
      {"plan.ucm.old", ".uas", "plan.ucm.old.uas"},
      {"NoName", "1.uas", "NoName1.uas"},
      {"plan.ucm", ".ucm", "plan.ucm.ucm"},    // never the design file itself
      {deep + ".ucm", ".uas", deep + ".uas"},  // no length limit
  };
  for (const Case& c : cases)
    EXPECT_EQ(SiblingFileName(c.path, c.ending), c.expected) << c.path << " " << c.ending;
}
