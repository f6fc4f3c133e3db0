#include "output/replacing_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "output/xml_output.h"
#include "support/scratch_directory.h"

namespace {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A file many times the stream's buffer comes out whole, pieces put straight into the buffer and
// those written through the stream's own calls in their order.
class ReplacingFileTest : public InScratchDirectory {};

TEST_F(ReplacingFileTest, AFileLargerThanTheStreamsBufferIsWrittenWhole) {
  const std::string path = Path("large.txt");
  std::string expected;
  for (int i = 0; i < 200000; ++i) {
    expected += "<e n=\"" + std::to_string(i) + "\" x=\"0.250000\" />\n";
    if (i % 1000 == 0) expected += "by printf " + std::to_string(i) + "\n";
  }
  std::string error;
  ASSERT_TRUE(WriteFileSafely(
      path,
      [](FILE* file) {
        for (int i = 0; i < 200000; ++i) {
          WriteXML(file, "<e n=\"", i, "\" x=\"", XmlFixed{0.25}, "\" />\n");
          if (i % 1000 == 0) std::fprintf(file, "by printf %d\n", i);
        }
        return true;
      },
      false, &error))
      << error;
  EXPECT_GT(expected.size(), std::size_t{4} << 20);
  EXPECT_EQ(ReadWholeFile(path), expected);
}

}  // namespace
