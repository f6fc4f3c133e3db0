// The structural checker that every model the tests write goes through finds what a solver
// would refuse.
#include "support/lqn_model_check.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kGeneral[] = "# LqnGenerator output\n\nG\n\"\"\n1e-05\n50\n5\n0.9\n-1\n\n";

const char kValid[] =
    "P 0\np P_Infinite f i R 1.000000\np cpu f R 0.500000\n-1\n\n"
    "T 0\nt A_ f A_RefE -1  cpu\nt RefTask1 r RefTask1_RefE -1  P_Infinite\n-1\n\n"
    "E 0\nA A_RefE R_h3\nA RefTask1_RefE RefTask1_A1_AsyncCall\n-1\n\n"
    "A A_\nf R_h3 1\ns R_h3 0.500000\nf A_A1_E 1\ns A_A1_E 0.000000\n:\nR_h3 -> A_A1_E\n-1\n\n"
    "A RefTask1\nf RefTask1_A1_AsyncCall 0\ns RefTask1_A1_AsyncCall 1.000000\n"
    "z RefTask1_A1_AsyncCall A_RefE 1.000000\n\n-1\n\n";

// A client calls the first entry of a server synchronously and its second asynchronously; the
// server's first entry chooses between two ways, each replying once.
const char kServer[] =
    "P 0\np P_Infinite f i R 1.000000\n-1\n\n"
    "T 0\nt Client r Client_RefE -1  P_Infinite\n"
    "t Server f Server_E1 Server_E2 -1  P_Infinite\n-1\n\n"
    "E 0\nA Client_RefE ask\nA Server_E1 choose\nA Server_E2 other\n-1\n\n"
    "A Client\nf ask 0\ns ask 1.0\ny ask Server_E1 1.0\nz ask Server_E2 1.0\n-1\n\n"
    "A Server\nf choose 1\ns choose 0.0\nf left 1\ns left 1.0\nf right 1\ns right 1.0\n"
    "f other 1\ns other 1.0\nf done 1\ns done 0.0\n"
    ":\nchoose -> (0.5) left + (0.5) right;\nleft[ Server_E1 ];\nright[ Server_E1 ];\n"
    "other -> done\n-1\n\n";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::string::size_type at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(LqnModelCheckTest, ValidModelsHaveNoProblem) {
  EXPECT_EQ(LqnModelReport(std::string(kGeneral) + kValid), "");
  EXPECT_EQ(LqnModelReport(std::string(kGeneral) + kServer), "");
}

struct Case {
  const char* model;
  const char* from;  // replaced in the model...
  const char* to;    // ...by this
  const char* problem;
};

TEST(LqnModelCheckTest, FindsWhatASolverWouldRefuse) {
  const Case cases[] = {
      {kValid, "p cpu f R 0.500000\n-1\n", "p cpu f R 0.500000\n", "\"-1\" expected"},
      {kValid, "T 0\n", "E 0\n", "\"T\" expected"},
      {kValid, "t A_ f A_RefE", "t A-B f A_RefE", "an identifier expected"},
      {kValid, "p cpu f R 0.500000\n", "p cpu f R 0.500000\np c f R 1.0\n",
       "name c is one character long"},
      {kValid, "-1  cpu", "-1  gpu", "runs on undefined processor gpu"},
      {kValid, "s R_h3 0.500000", "s R_h3 nan", "a number expected"},
      {kValid, "s R_h3 0.500000\n", "s R_h3 0.500000\ns R_h3 0.500000\n",
       "R_h3 is not defined once"},
      {kValid, "A_RefE 1.000000\n", "A_Nowhere 1.000000\n", "calls undefined entry A_Nowhere"},
      {kValid, "A A_RefE R_h3\n", "", "entry A_RefE has no first activity"},
      {kValid, "R_h3 -> A_A1_E", "R_h3 -> (0.5) A_A1_E", "or-fork probabilities add up to 0.5"},
      {kValid, "R_h3 -> A_A1_E", "R_h3[ RefTask1_RefE ]", "not an entry of A_"},
      {kValid, "R_h3 -> A_A1_E", "R_h3 -> A_A2", "A_A2 is not defined once"},
      {kValid, ":\nR_h3 -> A_A1_E\n", "", "A_A1_E of A_ is never reached"},
      {kValid, "A A_RefE R_h3\n", "A A_RefE R_h3\nF A_RefE RefTask1_RefE 1.0 -1\n",
       "forwards to reference entry"},
      {kValid, "t A_ f A_RefE -1  cpu\nt RefTask1 r RefTask1_RefE -1  P_Infinite\n", "",
       "the model has no task"},
      // Activity graphs stay within their entry.
      {kServer, "other -> done", "left + other -> done",
       "join done of Server is reached from entries Server_E1 and Server_E2"},
      {kServer, "right[ Server_E1 ];\n", "right[ Server_E1 ];\nother[ Server_E1 ];\n",
       "other replies to Server_E1 from the graph of Server_E2"},
      // One reply on every way through an entry called synchronously.
      {kServer, "right[ Server_E1 ];\n", "",
       "entry Server_E1 is called synchronously but replies 0 or 1 times"},
      {kServer, "choose -> (0.5) left + (0.5) right", "choose -> left & right",
       "entry Server_E1 is called synchronously but replies 2 or more times"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(kGeneral) + Replaced(c.model, c.from, c.to);
    EXPECT_NE(LqnModelReport(text).find(c.problem), std::string::npos) << c.problem << " not in:\n"
                                                                       << LqnModelReport(text);
  }
}

// An or-join branch that no activity leads to and that starts no entry.
TEST(LqnModelCheckTest, JoinBranchNothingLeadsToIsNeverReached) {
  std::string text = Replaced(kServer, "f done 1", "f lost 1\ns lost 0.0\nf done 1");
  text = Replaced(text, "other -> done", "other + lost -> done");
  EXPECT_NE(LqnModelReport(std::string(kGeneral) + text).find("lost of Server is never reached"),
            std::string::npos)
      << LqnModelReport(std::string(kGeneral) + text);
}

// Branches that run side by side and meet again count the replies after their meeting once, also
// when a third branch ends on its own.
TEST(LqnModelCheckTest, RepliesAfterBranchesMeetCountOnce) {
  const std::string text =
      std::string(kGeneral) +
      Replaced(kServer,
               "choose -> (0.5) left + (0.5) right;\nleft[ Server_E1 ];\nright[ Server_E1 ]",
               "choose -> left & right & alone;\nleft & right -> met;\nmet[ Server_E1 ]");
  const std::string defined =
      Replaced(text, "f done 1", "f alone 1\ns alone 0.0\nf met 1\ns met 0.0\nf done 1");
  EXPECT_EQ(LqnModelReport(defined), "") << defined;
}

TEST(LqnModelCheckTest, TasksThatNoRequestReachesAreWarnedOf) {
  EXPECT_TRUE(CheckLqnModel(std::string(kGeneral) + kServer).tasks_without_requests.empty());
  std::string idle =
      Replaced(kServer, "-1\n\nE 0\n", "t Idle f Idle_E1 -1  P_Infinite\n-1\n\nE 0\n");
  idle = Replaced(idle, "A Server_E2 other\n", "A Server_E2 other\nA Idle_E1 nap\n");
  idle += "A Idle\nf nap 1\ns nap 1.0\n\n-1\n\n";
  const LqnModelCheck check = CheckLqnModel(std::string(kGeneral) + idle);
  EXPECT_TRUE(check.problems.empty()) << LqnModelReport(std::string(kGeneral) + idle);
  EXPECT_EQ(check.tasks_without_requests, std::vector<std::string>{"Idle"});
}

}  // namespace
