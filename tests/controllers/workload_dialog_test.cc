/*
 * Drives a WorkloadDialog against a Start built in memory and checks what it shows, what Ok stores
 * and what Cancel leaves alone. Open fills the inputs from the start, ChooseWorkload and
 * ChooseDistribution change which inputs are shown, and Ok takes the typed texts as one
 * WorkloadTyped. Results are read back from the start itself and from the calls the scripted
 * toolkit recorded, such as ShowAlert and MarkDesignModified.
 */
#include "controllers/workload_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "paths/start.h"
#include "support/scripted_toolkit.h"

namespace {

// The caller owns the start and the dialog gets a bare pointer, so the tests declare the start
// before the dialog and it outlives it.
std::unique_ptr<Start> MakeStart(int kind, int stream, int population, float p1, float p2) {
  return std::make_unique<Start>(1, "S", 0.5f, 0.5f, nullptr, nullptr, kind, stream, population, p1,
                                 p2, "expert text", nullptr);
}

TEST(WorkloadDialog, OpensWithTheStartsDistributionAndEmptiesTheInputsWhenItChanges) {
  auto start = MakeStart(kArrivalUniform, 0, 0, 2.5f, 7.0f);
  WorkloadDialog dialog;
  dialog.Open(start.get());
  // Workload items count from 1 and stream types from 0: stream 0 opens as item 1, stream 1 as
  // item 2.
  EXPECT_EQ(dialog.WorkloadItem(), 1);
  EXPECT_EQ(dialog.Heading(), "Interarrival Time Distribution");
  EXPECT_FALSE(dialog.Population().shown);
  EXPECT_EQ(dialog.Distribution(), kArrivalUniform);
  EXPECT_EQ(dialog.Parameter1().label, "Low");
  EXPECT_EQ(dialog.Parameter1().text, "2.500000");
  EXPECT_EQ(dialog.Parameter2().label, "High");
  EXPECT_EQ(dialog.Parameter2().text, "7.000000");
  EXPECT_FALSE(dialog.Expert().shown);

  dialog.ChooseDistribution(kArrivalExponential);
  EXPECT_EQ(dialog.Parameter1().label, "Mean");
  EXPECT_EQ(dialog.Parameter1().text, "");
  EXPECT_FALSE(dialog.Parameter2().shown);
  // The start still holds 2.5 and 7 for this distribution, but a new choice does not read them
  // again.
  dialog.ChooseDistribution(kArrivalUniform);
  EXPECT_EQ(dialog.Parameter1().text, "") << "not the stored values";
  dialog.ChooseDistribution(kArrivalExpert);
  EXPECT_TRUE(dialog.Expert().shown);
  EXPECT_EQ(dialog.Expert().label, " Arrival Process Characteristics");
  EXPECT_FALSE(dialog.Parameter1().shown);
  dialog.ChooseDistribution(kArrivalErlang);
  EXPECT_EQ(dialog.Parameter2().label, "Kernel");

  dialog.ChooseWorkload(2);
  EXPECT_EQ(dialog.Heading(), "External Delay Distribution");
  EXPECT_TRUE(dialog.Population().shown);
  // The texts are population, parameter 1, parameter 2 and expert text, in that order.
  dialog.Ok({"", "4", "2", ""});
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_EQ(start->StreamType(), WorkloadDialog::kClosed);
  EXPECT_EQ(start->PopulationSize(), 0) << "an empty population reads as 0";
  EXPECT_EQ(start->ArrivalDistribution(), kArrivalErlang);
  EXPECT_FLOAT_EQ(start->ArrivalParameter(1), 4.0f);
  EXPECT_FLOAT_EQ(start->ArrivalParameter(2), 2.0f);
  // Five choices and one accepted Ok count as a single change.
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
}

TEST(WorkloadDialog, AStartWithoutDistributionShowsNoInputAndKeepsNone) {
  auto start = MakeStart(kArrivalNone, 1, 12, 3.0f, 0.0f);
  WorkloadDialog dialog;
  dialog.Open(start.get());
  EXPECT_EQ(dialog.WorkloadItem(), 2);
  EXPECT_EQ(dialog.Population().text, "12");
  EXPECT_FALSE(dialog.Parameter1().shown);
  EXPECT_FALSE(dialog.Parameter2().shown);
  EXPECT_FALSE(dialog.Expert().shown);
  // The distribution shows no inputs, so the typed 9s and the text are dropped and the stored 3.0
  // stays.
  dialog.Ok({"12", "9", "9", "ignored"});
  EXPECT_EQ(start->ArrivalDistribution(), kArrivalNone);
  EXPECT_FLOAT_EQ(start->ArrivalParameter(1), 3.0f);
  EXPECT_STREQ(start->ExpertDistribution(), "expert text");
}

TEST(WorkloadDialog, ExactlyZeroOpensEmptyAndTheExpertTextIsStored) {
  auto start = MakeStart(kArrivalExponential, 0, 0, 0.0f, 0.0f);
  WorkloadDialog dialog;
  dialog.Open(start.get());
  EXPECT_EQ(dialog.Parameter1().text, "");
  dialog.ChooseDistribution(kArrivalExpert);
  dialog.Ok({"", "", "", "hyperexponential"});
  EXPECT_EQ(start->ArrivalDistribution(), kArrivalExpert);
  EXPECT_STREQ(start->ExpertDistribution(), "hyperexponential");
}

TEST(WorkloadDialog, BadNumbersAreRefusedAndCancelLeavesTheStartAlone) {
  auto start = MakeStart(kArrivalDeterministic, 1, 5, 1.0f, 0.0f);
  WorkloadDialog dialog;
  dialog.Open(start.get());
  EXPECT_EQ(dialog.Parameter1().label, "Value");
  struct Case {
    WorkloadTyped typed;
    const char* alert;
  };
  // A population must be a whole number of at least 0, so 2.5 fails there. A parameter takes no
  // comma and no negative value. 1e40 is beyond a float, while 1e20 would fit one and is refused
  // all the same.
  for (const Case& c : {Case{{"-2", "1", "", ""}, "\"-2\"|of \"Population Size\""},
                        Case{{"2.5", "1", "", ""}, "\"2.5\"|of \"Population Size\""},
                        Case{{"2", "1,5", "", ""}, "\"1,5\"|of \"Value\""},
                        Case{{"2", "-0.1", "", ""}, "\"-0.1\"|of \"Value\""},
                        Case{{"2", "1e40", "", ""}, "\"1e40\"|of \"Value\""},
                        Case{{"2", "1e20", "", ""}, "\"1e20\"|of \"Value\""}}) {
    dialog.Ok(c.typed);
    EXPECT_EQ(Script().LastCall("ShowAlert"), std::string("ShowAlert(Error: Invalid Number "
                                                          "Entered|The value ") +
                                                  c.alert + " is not a valid number.|)");
    EXPECT_TRUE(dialog.IsOpen());
  }
  // Five of the cases typed a valid or invalid population next to other texts, yet 5 is still
  // stored: one bad text keeps the others from being stored too.
  EXPECT_EQ(start->PopulationSize(), 5);
  EXPECT_FLOAT_EQ(start->ArrivalParameter(1), 1.0f);

  // Choices stay in the dialog until Ok, so Cancel has nothing to undo in the start.
  dialog.ChooseWorkload(1);
  dialog.ChooseDistribution(kArrivalUniform);
  dialog.Cancel();
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_EQ(start->StreamType(), 1);
  EXPECT_EQ(start->ArrivalDistribution(), kArrivalDeterministic);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
}

}  // namespace
