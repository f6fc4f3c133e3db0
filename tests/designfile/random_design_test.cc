// The random designs of the test support: every one is read whole by the design reader, is valid
// against the format's DTD, and between them they hold the shapes they are made for.
#include "support/random_design.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "designfile/design_reader_test_support.h"
#include "support/graphics_readers.h"
#include "support/seed_slices.h"

namespace {

// Shared by the reading test and the shape test, so the seeds searched for the shapes are the very
// ones that are read. Lowering it may lose a shape that few seeds produce.
constexpr std::uint32_t kSeeds = 200;

class RandomDesignTest : public ReaderTest {};

class RandomDesignSliceTest : public RandomDesignTest,
                              public ::testing::WithParamInterface<SeedSlice> {};

// Each slice holds several seeds and runs as a test of its own.
TEST_P(RandomDesignSliceTest, EveryDesignIsReadWithoutAComplaint) {
  for (const std::uint32_t seed : GetParam().seeds) {
    std::string why;
    testing::internal::CaptureStderr();
    const int refused = LoadRandomDesign(seed, &why);
    // The capture is ended before the first assertion, since ASSERT_EQ returns from the test and
    // would otherwise leave standard error captured.
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(refused, 0) << "seed " << seed << ": " << why;
    // The reader names on standard error what it could not take: nothing of these designs.
    EXPECT_EQ(said, "") << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(SeedSlices, RandomDesignSliceTest,
                         ::testing::ValuesIn(SeedRange(1, kSeeds, 4)), SeedSliceName);

TEST_F(RandomDesignTest, DesignsAreValidAgainstTheFormatsDtd) {
  // mkdtemp writes the folder's final name over the X's, so this must be a writable array and not
  // a pointer to a literal.
  char directory[] = "/tmp/tarvik-random-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    const std::string path = std::string(directory) + "/design.ucm";
    ASSERT_TRUE(WriteRandomDesign(seed, path));
    EXPECT_EQ(XmlDtdProblems(path, std::string(TARVIK_TEST_DATA) + "/ucm23xml.dtd"), "")
        << "seed " << seed;
    // The next seed uses the same path, and rmdir below removes a folder only when it is empty.
    std::remove(path.c_str());
  }
  rmdir(directory);
}

TEST_F(RandomDesignTest, TheSameSeedGivesTheSameDesign) {
  // Tests name a failing design by its seed alone, which is of use only if the seed fixes the
  // text. The second check rules out a generator that ignores its seed.
  EXPECT_EQ(RandomDesign(17), RandomDesign(17));
  EXPECT_NE(RandomDesign(17), RandomDesign(18));
}

// What the designs are made for shows in their text: each shape turns up among the seeds.
TEST_F(RandomDesignTest, TheDesignsHoldEveryShapeTheyAreMadeFor) {
  // Each shape is recognised by a piece of the file's text. For a timer without a timeout
  // variable, wait-type follows straight after the timer attribute; for a place far outside the
  // map, the fx coordinate is negative.
  const struct {
    const char* shape;
    const char* text;
  } shapes[] = {
      {"timer", "timer=\"yes\""},
      {"timer without a timeout variable", "<waiting-place timer=\"yes\" wait-type"},
      {"wait", "timer=\"no\""},
      {"timeout path", "<abort></abort>"},
      {"trigger or connected start", "<connect></connect>"},
      {"loop", "<loop "},
      {"or-fork", "<fork "},
      {"or-join", "<join "},
      {"and-fork or and-join", "<synchronization "},
      {"dynamic stub", "type=\"dynamic\""},
      {"plug-in binding", "<plugin-binding "},
      {"plug-in pool", "<plugin-pool "},
      {"nested component", "component-parent="},
      {"role", " role="},
      {"device", "<device "},
      {"data store", "<data-store "},
      {"service request", "<service-request "},
      {"timestamp", "<timestamp-point "},
      {"response time", "<response-time-req "},
      {"goal", "<goal "},
      {"scenario", "<scenario-start "},
      {"empty group", "\" >\n</scenario-group>"},
      {"line break in a name", "&#10;"},
      {"semicolon in a name", ";"},
      {"beyond ASCII", "\xC3\xA9"},
      {"empty name", "hyperedge-name=\"\""},
      {"one-character name", "hyperedge-name=\"a\""},
      {"colliding names", "component-name=\"front_desk\""},
      {"probability of 0", "probability=\"0.000000\""},
      {"probability above 1", "probability=\"250.000000\""},
      {"far outside the map", "fx=\"-"},
  };
  // The texts are joined before the search, so a shape needs to turn up in just one of the 200
  // designs.
  std::string all;
  for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) all += RandomDesign(seed);
  for (const auto& shape : shapes)
    EXPECT_NE(all.find(shape.text), std::string::npos) << "no " << shape.shape;
}

}  // namespace
