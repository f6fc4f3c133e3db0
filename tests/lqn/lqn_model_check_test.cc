// The structural checker that every model the tests write goes through finds what a solver
// would refuse.
#include "support/lqn_model_check.h"

#include <gtest/gtest.h>

#include <cstdio>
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
      {kServer, "right[ Server_E1 ];\nother -> done", "right + other -> done",
       "join done of Server is reached from entries Server_E1 and Server_E2"},
      {kServer, "other -> done", "other[ Server_E1 ] -> done",
       "other replies to Server_E1 from the graph of Server_E2"},
      // A branch never taken, and shares that fall short of 1 in the last place written.
      {kServer, "(0.5) left + (0.5) right", "(1.0) left + (0.000000) right",
       "or-fork branch right has probability 0"},
      {kServer, "(0.5) left + (0.5) right", "(0.5) left + (0.499999) right",
       "or-fork probabilities add up to 0.999999"},
      // An activity names the list before "->" of one statement only, its reply's included.
      {kServer, "right[ Server_E1 ];\nother -> done", "right[ Server_E1 ];\nright -> done",
       "activity right previously used in the join at line"},
      // Only an entry that takes rendezvous requests replies.
      {kServer, "other -> done", "other[ Server_E2 ] -> done",
       "activity other makes an invalid reply for entry Server_E2 which does not accept "
       "rendezvous requests"},
      // One reply on every way through an entry called synchronously.
      {kServer, "right[ Server_E1 ];\n", "",
       "entry Server_E1 is called synchronously but replies 0 or 1 times"},
      {kServer, "choose -> (0.5) left + (0.5) right", "choose -> left & right",
       "entry Server_E1 is called synchronously but replies 2 or more times"},
      // An entry takes requests that wait for its reply or requests that do not, not both; a
      // forwarded request waits.
      {kServer, "y ask Server_E1 1.0\n", "y ask Server_E1 1.0\nz ask Server_E1 1.0\n",
       "entry Server_E1 accepts both rendezvous and send-no-reply messages"},
      {kServer, "A Server_E2 other\n", "A Server_E2 other\nF Server_E1 Server_E2 1.0 -1\n",
       "entry Server_E2 accepts both rendezvous and send-no-reply messages"},
      // The format has no or-fork of one branch.
      {kServer, "choose -> (0.5) left + (0.5) right", "choose -> (1.0) left",
       "syntax error: or-fork to left alone"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(kGeneral) + Replaced(c.model, c.from, c.to);
    EXPECT_NE(LqnModelReport(text).find(c.problem), std::string::npos) << c.problem << " not in:\n"
                                                                       << LqnModelReport(text);
  }
}

// The server's first entry chooses among `branches`, defining `activities` besides those of
// the server: the model a solver takes, or refuses for `problem`.
struct GraphCase {
  const char* branches;
  const char* activities;
  const char* problem;  // empty: taken
};

TEST(LqnModelCheckTest, ForksAndJoinsAsASolverWalksThem) {
  const GraphCase cases[] = {
      // An and-fork's branches meet at an and-join; an or-join does not match the and-fork,
      // so the walk never comes to the reply after it.
      {"choose -> left & right;\nleft & right -> met;\nmet[ Server_E1 ]", "f met 1\ns met 0\n", ""},
      {"choose -> left & right;\nleft + right -> met;\nmet[ Server_E1 ]", "f met 1\ns met 0\n",
       "entry Server_E1 must reply; the reply is not specified in the activity graph"},
      // What follows an or-join runs as often as the or-fork it matches: with one branch
      // replying apart, the branches that meet need a fork of their own.
      {"choose -> (0.5) left + (0.5) both;\nboth -> (0.5) right + (0.5) third;\n"
       "left[ Server_E1 ];\nright + third -> met;\nmet[ Server_E1 ]",
       "f both 1\ns both 0\nf third 1\ns third 0\nf met 1\ns met 0\n", ""},
      {"choose -> (0.5) left + (0.25) right + (0.25) third;\nleft[ Server_E1 ];\n"
       "right + third -> met;\nmet[ Server_E1 ]",
       "f third 1\ns third 0\nf met 1\ns met 0\n", "entry Server_E1 generates 1.50 replies"},
      // Going up from a join's other branch to match it, a solver must not meet one join twice:
      // it does after two forks in a row whose branches meet again.
      {"choose -> left & right;\nleft & right -> met;\nmet -> (0.5) up + (0.5) down;\n"
       "up + down -> back;\nback -> inner & third;\ninner & third -> last;\nlast[ Server_E1 ]",
       "f inner 1\ns inner 0\nf up 1\ns up 0\nf down 1\ns down 0\nf met 1\ns met 0\n"
       "f back 1\ns back 0\nf third 1\ns third 0\nf last 1\ns last 0\n",
       "task Server has a cycle in activity graph: matching join last passes join met twice"},
      {"choose -> left & right;\nleft & right -> met;\nmet -> (0.5) up + (0.5) down;\n"
       "up + down -> back;\nback -> inner & third;\ninner[ Server_E1 ]",
       "f inner 1\ns inner 0\nf up 1\ns up 0\nf down 1\ns down 0\nf met 1\ns met 0\n"
       "f back 1\ns back 0\nf third 1\ns third 0\n",
       ""},
      // An or-fork that two or-joins match goes on from the one a solver matched last (coming
      // to it from the or-fork's second branch), whatever follows the other.
      {"choose -> (0.5) left + (0.5) right;\nleft -> up & down;\nright -> inner & third;\n"
       "up + inner -> met;\ndown + third -> last;\nmet[ Server_E1 ]",
       "f up 1\ns up 0\nf down 1\ns down 0\nf inner 1\ns inner 0\nf third 1\ns third 0\n"
       "f met 1\ns met 0\nf last 1\ns last 0\n",
       "entry Server_E1 must reply; the reply is not specified in the activity graph"},
      {"choose -> (0.5) left + (0.5) right;\nleft -> up & down;\nright -> inner & third;\n"
       "up + inner -> met;\ndown + third -> last;\nlast[ Server_E1 ]",
       "f up 1\ns up 0\nf down 1\ns down 0\nf inner 1\ns inner 0\nf third 1\ns third 0\n"
       "f met 1\ns met 0\nf last 1\ns last 0\n",
       ""},
      // What follows the other join a solver never walks: work there is lost to it.
      {"choose -> (0.5) left + (0.5) right;\nleft -> up & down;\nright -> inner & third;\n"
       "up + inner -> met;\ndown + third -> last;\nlast[ Server_E1 ];\nmet -> work",
       "f up 1\ns up 0\nf down 1\ns down 0\nf inner 1\ns inner 0\nf third 1\ns third 0\n"
       "f met 1\ns met 0\nf last 1\ns last 0\nf work 1\ns work 0.5\n",
       "activity work of Server lies after a join a solver does not go on from"},
      // An or-join whose branches only an and-fork leads to is matched to no fork, and the walk
      // stops there: the solver does not abort.
      {"choose -> left & right;\nright -> (0.5) inner + (0.5) third;\nleft + inner -> met;\n"
       "met[ Server_E1 ]",
       "f inner 1\ns inner 0\nf third 1\ns third 0\nf met 1\ns met 0\n",
       "entry Server_E1 must reply; the reply is not specified in the activity graph"},
      // A reply made before a fork counts as none: each fork leaves only what its branches add.
      {"choose[ Server_E1 ] -> (0.5) left + (0.5) right", "",
       "entry Server_E1 must reply; the reply is not specified in the activity graph"},
      {"choose -> (0.5) left + (0.5) right;\nleft[ Server_E1 ] -> (0.5) up + (0.5) down;\n"
       "right[ Server_E1 ]",
       "f up 1\ns up 0\nf down 1\ns down 0\n", "entry Server_E1 generates 0.50 replies"},
      {"choose[ Server_E1 ] -> (0.5) left + (0.5) right;\nleft -> (0.5) up + (0.5) down",
       "f up 1\ns up 0\nf down 1\ns down 0\n", "entry Server_E1 generates -1.00 replies"},
      // Shares that add up to 1 in six decimals, not in doubles: the count falls a hair short.
      {"choose -> (0.218668) left + (0.007342) right + (0.566271) up + (0.207719) down;\n"
       "left[ Server_E1 ];\nright[ Server_E1 ];\nup[ Server_E1 ];\ndown[ Server_E1 ]",
       "f up 1\ns up 0\nf down 1\ns down 0\n", "entry Server_E1 generates 1.00 replies"},
      {"choose -> (0.218668) left + (0.007343) right + (0.566270) up + (0.207719) down;\n"
       "left[ Server_E1 ];\nright[ Server_E1 ];\nup[ Server_E1 ];\ndown[ Server_E1 ]",
       "f up 1\ns up 0\nf down 1\ns down 0\n", ""},
      // A graph that runs in a circle.
      {"choose -> (0.5) left + (0.5) right;\nleft[ Server_E1 ];\nright + again -> round;\n"
       "round[ Server_E1 ] -> again",
       "f round 1\ns round 0\nf again 1\ns again 0\n", "task Server has a cycle in activity graph"},
  };
  for (const GraphCase& c : cases) {
    std::string text = Replaced(kServer,
                                "choose -> (0.5) left + (0.5) right;\nleft[ Server_E1 ];\n"
                                "right[ Server_E1 ]",
                                c.branches);
    text =
        std::string(kGeneral) + Replaced(text, "f done 1", std::string(c.activities) + "f done 1");
    const std::string report = LqnModelReport(text);
    if (std::string(c.problem).empty()) {
      EXPECT_EQ(report, "") << text;
    } else {
      EXPECT_NE(report.find(c.problem), std::string::npos) << c.problem << " not in:\n" << report;
    }
  }
}

// A chain of requests from a reference task that comes back to a task it passed: the client
// calls the server, which calls a helper, which requests the server's other entry. Refused when
// both requests to the server wait for their replies and none below them on the chain does not;
// taken when one of them does not wait.
TEST(LqnModelCheckTest, ChainOfRequestsBackToATaskIsACycleWhenItWouldWait) {
  std::string text = Replaced(kServer, "-1  P_Infinite\n-1\n\nE 0\n",
                              "-1  P_Infinite\nt Helper f Helper_E1 -1  P_Infinite\n-1\n\nE 0\n");
  text = Replaced(text, "A Server_E2 other\n", "A Server_E2 other\nA Helper_E1 help\n");
  text = Replaced(text, "s left 1.0\n", "s left 1.0\ny left Helper_E1 1.0\n");
  const std::string helper = "A Helper\nf help 1\ns help 1.0\n%s\n:\nhelp[ Helper_E1 ]\n-1\n\n";
  const struct {
    const char* request;
    bool refused;
  } cases[] = {{"y help Server_E2 1.0", true}, {"z help Server_E2 1.0", false}};
  for (const auto& c : cases) {
    char sends[256];
    std::snprintf(sends, sizeof sends, helper.c_str(), c.request);
    // Only the helper requests the server's other entry, which replies when it is called.
    std::string model = Replaced(std::string(kGeneral) + text + sends, "z ask Server_E2 1.0\n", "");
    if (c.refused) model = Replaced(model, "other -> done", "other -> done;\ndone[ Server_E2 ]");
    const std::string report = LqnModelReport(model);
    EXPECT_EQ(report.find("entry Server_E2 has a cycle in call graph: Client_RefE, Server_E1, "
                          "Helper_E1, Server_E2") != std::string::npos,
              c.refused)
        << c.request << "\n"
        << report << model;
  }
}

// An activity whose calls are deterministic makes them a whole number of times, as a solver
// counts them: the calls it writes, and the calls of the entry the called one forwards to, by
// the forwarding's probability. The client calls the server's first entry, which forwards to
// its second.
TEST(LqnModelCheckTest, DeterministicCallsAreWholeDownTheForwardings) {
  const struct {
    const char* kind;  // "1": deterministic, "0": stochastic
    const char* mean;
    const char* probability;
    bool refused;
  } cases[] = {{"1", "1.0", "0.5", true},
               {"0", "1.0", "0.5", false},
               {"1", "2.0", "0.5", false},
               {"1", "0.5", "1.0", true}};
  for (const auto& c : cases) {
    std::string model = Replaced(kServer, "z ask Server_E2 1.0\n", "");
    model = Replaced(model, "f ask 0\ns ask 1.0\ny ask Server_E1 1.0",
                     std::string("f ask ") + c.kind + "\ns ask 1.0\ny ask Server_E1 " + c.mean);
    model = Replaced(
        model, "A Server_E2 other\n",
        std::string("A Server_E2 other\nF Server_E1 Server_E2 ") + c.probability + " -1\n");
    model = std::string(kGeneral) +
            Replaced(model, "other -> done", "other -> done;\ndone[ Server_E2 ]");
    const std::string report = LqnModelReport(model);
    EXPECT_EQ(report.find("from activity ask") != std::string::npos &&
                  report.find("invalid mean value: invalid integer") != std::string::npos,
              c.refused)
        << report << model;
    if (!c.refused) {
      EXPECT_EQ(report, "") << model;
    }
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

// A solver's reader fails at the end of a file of whole 4,096-byte blocks.
TEST(LqnModelCheckTest, FileOfWholeBlocksIsRefused) {
  const std::string model = std::string(kGeneral) + kValid;
  const std::string padded = "#" + std::string(4096 - model.size() - 2, ' ') + "\n" + model;
  ASSERT_EQ(padded.size(), 4096u);
  EXPECT_EQ(LqnModelReport(padded + "\n"), "");
  EXPECT_NE(LqnModelReport(padded).find("the file is 4096 bytes long: syntax error at its end"),
            std::string::npos);
}

TEST(LqnModelCheckTest, EntriesThatNoRequestReachesAreListed) {
  EXPECT_TRUE(CheckLqnModel(std::string(kGeneral) + kServer).unrequested_entries.empty());
  std::string idle =
      Replaced(kServer, "-1\n\nE 0\n", "t Idle f Idle_E1 -1  P_Infinite\n-1\n\nE 0\n");
  idle = Replaced(idle, "A Server_E2 other\n", "A Server_E2 other\nA Idle_E1 nap\n");
  idle += "A Idle\nf nap 1\ns nap 1.0\nz nap Server_E2 1.0\n-1\n\n";
  const LqnModelCheck check = CheckLqnModel(std::string(kGeneral) + idle);
  EXPECT_TRUE(check.problems.empty()) << LqnModelReport(std::string(kGeneral) + idle);
  EXPECT_EQ(check.unrequested_entries, std::vector<std::string>{"Idle_E1"});
}

}  // namespace
