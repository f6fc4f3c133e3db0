// Generating the LQN model of small designs: the worked example to the byte, the golden model
// files of the generation cases with what the run says about them, and the models of awkward,
// deep and every other design the tests hold.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "lqn/lqn_fixture.h"
#include "support/lqn_work_check.h"

namespace lqn_test {
namespace {

using LqnGeneratorTest = LqnDesignTest;

TEST_F(LqnGeneratorTest, WorkedExampleToTheByte) {
  Load("worked-example");
  EXPECT_EQ(Generate("shop"),
            "# LqnGenerator output\n"
            "\n"
            "G\n"
            "\"\"\n"
            "1e-05\n"
            "50\n"
            "5\n"
            "0.9\n"
            "-1\n"
            "\n"
            "P 0\n"
            "p P_Infinite f i R 1.000000\n"
            "p cpu f R 0.500000\n"
            "-1\n"
            "\n"
            "T 0\n"
            "t A_ f A_RefE -1  cpu\n"
            "t RefTask1 r RefTask1_RefE -1  P_Infinite\n"
            "-1\n"
            "\n"
            "E 0\n"
            "A A_RefE R_h3\n"
            "A RefTask1_RefE RefTask1_A1_AsyncCall\n"
            "-1\n"
            "\n"
            "A A_\n"
            "f R_h3 1\n"
            "s R_h3 0.500000\n"
            "f A_A1_E 1\n"
            "s A_A1_E 0.000000\n"
            ":\n"
            "R_h3 -> A_A1_E\n"
            "-1\n"
            "\n"
            "A RefTask1\n"
            "f RefTask1_A1_AsyncCall 0\n"
            "s RefTask1_A1_AsyncCall 1.000000\n"
            "z RefTask1_A1_AsyncCall A_RefE 1.000000\n"
            "\n"
            "-1\n"
            "\n");
}

TEST_F(LqnGeneratorTest, TwoRunsGiveTheSameFiles) {
  Load("dynamic-stub");
  const std::string first = Generate("twice");
  EXPECT_EQ(Generate("twice"), first);
}

// Each design of tests/data/lqn/<name>.ucm against its golden model <name>.lqn, with a line
// the log must hold and one the running account must hold (empty: no such line asked for).
struct GoldenCase {
  const char* name;
  const char* log_line;
  const char* trace_line;
};

class LqnGoldenTest : public LqnDesignTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(LqnGoldenTest, ModelMatchesGolden) {
  const GoldenCase& golden = GetParam();
  Load(golden.name);
  const std::string model = Generate(golden.name);
  EXPECT_EQ(model, Golden(golden.name, model));
  EXPECT_NE(Log(golden.name).find(golden.log_line), std::string::npos) << Log(golden.name);
  EXPECT_NE(Trace().find(golden.trace_line), std::string::npos) << golden.trace_line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LqnGoldenTest,
    ::testing::Values(
        // A way that ends after leaving a task whose call another way answered comes back to
        // that task, so that the caller waits for its work.
        GoldenCase{"or-branch-ends-after-leaving-callee",
                   "End sent h10: its way left B_, whose caller waits for the answer another way "
                   "gives; it comes back to B_, so that the caller waits for its calls.\n",
                   "SYNC interaction processed."},
        // The same way ending inside a stub's plug-in, at an end point bound to no exit.
        GoldenCase{"or-branch-ends-in-plug-in-after-leaving-callee", "",
                   "terminates inside stub St h"},
        // Two start points in one component: its task has two entries, each with its first
        // activity.
        GoldenCase{"one-component", "Map0 'root' is the top level root map!\n",
                   "Start 'second' h5 is contained in task 'Shop'."},
        // A single replying activity keeps its reply statement.
        GoldenCase{"call-and-back", "\t3 component references\n", "SYNC interaction processed."},
        GoldenCase{"forwarding-chain", "\t1 start points\n", "FWD interaction processed."},
        GoldenCase{"async-end", "\t2 responsibilities\n", "Undetermined call detected"},
        GoldenCase{"or-fork", "\t4 paths\n", "Or Fork with 2 branches found at h2."},
        GoldenCase{"or-fork-zero",
                   "Warning: or-fork 'choose' h2 has probabilities that add up to 0, split "
                   "equally.\n",
                   "(Warning: or-fork 'choose' h2 has a probability below 0, taken as 0.)"},
        // A plug-in bound at no start: the log says what the model reads.
        GoldenCase{"dynamic-stub",
                   "Stub pick h4: plug-in map slow has no start point bound to the way in; for its "
                   "share the stub does its own work in its place, and the path goes on through "
                   "each of its exits.\n",
                   "(Warning: plugin map2 slow is not bound to dynamic stub pick h4.)\n"},
        // Every warning of the run is in the log as well.
        GoldenCase{"loops", "Warning: loop count of 0.000000 is incorrect, using 1.0.\n",
                   "(LqnTask::AddLoopHeadActivity: loop count of 0.000000 is incorrect"},
        GoldenCase{"device-op-time-zero",
                   "Warning: processor 'zero' (id 0): op time improperly specified as 0.000000, "
                   "using 1.0.\n",
                   "(Warning: processor 'zero' (id 0): op time improperly specified as 0.000000, "
                   "using 1.0.)\n"},
        // Coming back from a task made for an element outside every component: that task
        // replies, and the caller's call is synchronous.
        GoldenCase{"outside-components", "", "Leaving task DefaultTask1."},
        // The branches of an and-fork each start from the fork and run side by side.
        GoldenCase{"and-fork", "", "And Join with 2 branches found at h9. (first visit)"},
        // A branch that starts at a responsibility keeps the responsibility's own activity.
        GoldenCase{"fork-onto-responsibility", "", "Activity 'small_h3' for task 'A_' created"},
        // Outside every component the elements a path passes in a row share one task, its
        // fork, its join and its loop too; a demand that is no usable number counts as 1.
        GoldenCase{"all-outside", "",
                   "(LqnTask::AddResponsibilityActivity: activity 'prepare_h2' service requests "
                   "are incorrectly specified as inf, using 1.0 instead.)"},
        // Two responsibilities in a row outside every component: one task does both, called
        // from A, and replies when the path is back in A.
        GoldenCase{"two-outside-in-a-row", "", "SYNC interaction processed."},
        // An or-fork between two components: its task chooses between a call into B and the
        // plug-in of a stub outside, each as likely as its branch.
        GoldenCase{"or-fork-between-components", "", "Or Fork with 2 branches found at h3."},
        // The branches of an or-fork outside A meet at an or-join outside, one of them through
        // B: they come into the join's task through two entries, so the branch through B walks
        // the path after the join by itself, and A does its work after either branch.
        GoldenCase{"or-join-across-entries-back-in-caller",
                   "Join h10: the branch ending with DefaultTask2_A2_OrJoinBranch comes in through "
                   "entry DefaultTask2_E1, not DefaultTask2_E2; an activity graph cannot join the "
                   "graph of another entry, so that branch walks the path after the join by "
                   "itself.\n",
                   "Walking the path after join h10 again from DefaultTask2_A2_OrJoinBranch."},
        // An and-fork in a called component whose branches go into two more and come back to
        // the caller: each branch calls and waits, the caller goes on once.
        // An and-fork in the called B: one branch works b1 in B and comes back to A for a1, the
        // other comes back to A for a2. Each of A's ways calls its own branch and waits for it
        // alone, so a2 does not wait for b1.
        GoldenCase{"and-fork-in-callee-branches-back-in-caller",
                   "Activity A_A1: the branches of and-fork h3 in B_E1 each come back to it on a way "
                   "of its own; it calls B_E1 on the first of those ways and B_E2 on the others, so "
                   "that no way waits for another branch's reply.\n",
                   "And Fork with 2 branches found at h3."},
        // An or-fork in the called B: one half comes back to A for a0, the other reaches an
        // and-fork whose two branches come back to A for a1 and a2. The half parted again runs
        // its two ways together: A chooses it half of the times, not two thirds.
        GoldenCase{"or-fork-then-and-fork-ways-back-in-caller",
                   "Activity A_A5_AndFork: the path goes on from it on 2 ways, which run side by "
                   "side as the branches of and-fork h5 do.\n",
                   ""},
        // Stub S in A, without plug-ins, leads two ways: one works b1 in B and comes back to A
        // for a1, the other works a2 in A. S's call of B moves onto the first way, so that a2
        // does not wait for b1.
        GoldenCase{"stub-ways-out-one-through-call",
                   "Activity S_Stub2: of the 2 ways that go on from it, one comes back from its call "
                   "of B_E1; A_A3 makes the call before that way, beside the others, which do not "
                   "wait for it.\n",
                   "Stub S h2 is empty - treat as a responsibility."},
        // An and-fork in the called B: one branch goes on into C and comes back from there to
        // A for a1, the other comes back to A for a2. The branch through C becomes an entry of
        // its own, answered once C has answered it, so that a1 waits for c1 and a2 does not.
        GoldenCase{"and-fork-in-callee-branch-back-through-another",
                   "Activity A_A1: the branches of and-fork h3 in B_E1 each come back to it on a way "
                   "of its own; it calls B_E1 on the way its answer comes back on and B_E2 on the "
                   "others, so that no way waits for another branch's reply.\n",
                   "FWD interaction processed."},
        // A calls B, whose stub S, without plug-ins, leads two ways back to A: one works b1 in
        // B first and a1 in A, the other works a2 in A. A waits for S, then calls each way's
        // branch on its own, so a2 waits for S but not for b1.
        GoldenCase{"stub-ways-out-back-in-caller",
                   "Activity A_A1: the ways on from h2 in B_E1 each come back to it on a way of its "
                   "own; it waits for B_E1, which answers once h2 has worked, and then calls B_E2, "
                   "B_E3, one on each of those ways, so that no way waits for another way's "
                   "reply.\n",
                   "Stub S h2 is empty - treat as a responsibility."},
        // The same stub leads a third way that works b2 in B and ends there: it stays on the
        // stub's fork in B_E1 beside the answer, which waits for S alone.
        GoldenCase{"stub-ways-out-one-ends-in-callee",
                   "Activity A_A1: the ways on from h2 in B_E1 each come back to it on a way of its "
                   "own; it waits for B_E1, which answers once h2 has worked, and then calls B_E2, "
                   "B_E3, one on each of those ways, so that no way waits for another way's "
                   "reply.\n",
                   "Stub S h2 is empty - treat as a responsibility."},
        GoldenCase{"and-fork-into-components-back-in-caller",
                   "Entry B_E1: B_A2_AndBranch calls C_E1 and waits for its answer, as it is sent "
                   "from a branch of a fork; the entry does not forward it.\n",
                   "FWD interaction processed."},
        // A loop's body does work in A, which waits on the calls that lead to the loop: a task
        // of its own stands in for A there, so that A never calls itself. (The loop's task
        // outside every component and A, never busy, are left out: the start point sends the
        // loop's requests.)
        // A ring: a quarter of the way from the or-join comes back to it, the rest leaves on two
        // ways. The path after the join is a loop's body called 4/3 times, and the path leaves
        // once, by either way as likely as the ring's shares bring it there.
        GoldenCase{"or-fork-ring",
                   "Join h4: ways from it come back to it, 0.25 of each pass; the path after it "
                   "goes round as a loop's body, 1.33333 times on the mean, and leaves by h11, "
                   "h15.\n",
                   "(round the ring)"},
        GoldenCase{"loop-body-back-in-caller",
                   "Loop h3: task A_ waits on the calls that lead to the loop, so A_Loop1 does its "
                   "work in the loop body.\n",
                   "Task 'A_Loop1' stands in for task 'A_', which waits on the loop."},
        // A loop outside every component whose body is a stub: its plug-in works in B and ends
        // at an end point bound to no exit. The way comes back to the body's task there, so that
        // each pass waits for B.
        GoldenCase{"wait-loop-body-ends-in-plug-in",
                   "Loop h4: a way of its body ends inside a plug-in at stop h18; it comes back to "
                   "DefaultTask1_Loop1 there, so that each pass waits for its calls.\n",
                   "The way ends back in task 'DefaultTask1_Loop1', which waits for it."},
        // A called component whose or-fork sends two branches back to the caller and ends the
        // third inside: the third way replies where it ends, and the caller goes on in two ways
        // as likely as the branches that came back, or, as likely as the third, does nothing.
        GoldenCase{"reply-on-every-way",
                   "Activity ask_h2: the path goes on from it only as often as 0.800000 of the "
                   "times it runs; Client_A3, of no work, stands for the others.\n",
                   "SYNC interaction processed."},
        // An and-join and an or-join outside every component, each reached from two
        // components: a join gathers the branches of one entry only, so the and-join's branches
        // come back to the task of their fork, calling and waiting, and join there.
        GoldenCase{"joins-outside",
                   "Join h8: its branches would come into its task each through an entry of its "
                   "own, whose graphs cannot join; they come back to task A_, whose and-fork "
                   "parted them, and join there.\n",
                   "Or Join with 2 branches found at h19. (already visited)"},
        // A dynamic stub in B, called from A, one of whose plug-ins works in A and comes back
        // through B to the exit: every way answers A and meets there, and A calls B anew for the
        // path after the stub, so that A's work after it follows each plug-in's.
        GoldenCase{"wait-dynamic-stub-in-callee",
                   "Stub dynB h4: a way out of its plug-ins went on in task A_, which called B_; the "
                   "ways out meet in A_, and the path after the stub calls B_ anew.\n",
                   "Stub dynB h4 is a dynamic stub with 3 plugins."},
        // An and-fork in A whose branches work in B (3) and C (1) and meet at an and-join in D
        // (or outside every component), after which D works: each branch calls and waits, they
        // join in A, and A then sends D its request (a path time of 3 and 4).
        // A random design (seed 10696): a solver matches two or-joins of DefaultTask2 to its
        // first or-fork and goes on only from the last it matched, so it would never walk what
        // follows the other, and-fork and call included. That one is parted way by way.
        GoldenCase{"or-join-after-another-join-of-its-fork",
                   "or-join DefaultTask2_A22_OrJoin (h91) is parted: each of its 2 ways in goes "
                   "on through a copy of it and of the 2 activities after it.\n",
                   ""},
        GoldenCase{"and-join-of-branches-from-two-components",
                   "Join h9: its branches would come into its task each through an entry of its "
                   "own, whose graphs cannot join; they come back to task A_, whose and-fork "
                   "parted them, and join there.\n",
                   "And Join with 2 branches found at h9. (already visited)"},
        GoldenCase{"and-join-outside-of-branches-from-two-components",
                   "Join h9: its branches would come into its task each through an entry of its "
                   "own, whose graphs cannot join; they come back to task A_, whose and-fork "
                   "parted them, and join there.\n",
                   "And Join with 2 branches found at h9. (already visited)"},
        // A path from A reaches an and-fork outside every component, one of whose branches works
        // back in A (3) and the other in C (1), and an and-join outside every component, after
        // which A works again (4): A parts the branches itself and waits for both.
        GoldenCase{"and-fork-outside-with-branch-back-in-caller",
                   "And-fork h2: a branch of it comes back to task A_, which the path has just "
                   "left for it; the fork parts its branches in that task, which waits for them.\n",
                   "And Join with 2 branches found at h9. (already visited)"},
        // An and-fork in A whose first branch reaches the and-join in B from a call B made to C:
        // the branches still join in A.
        GoldenCase{"and-join-reached-from-a-call-of-its-task",
                   "Join h5: its branches would come into its task each through an entry of its "
                   "own, whose graphs cannot join; they come back to task A_, whose and-fork "
                   "parted them, and join there.\n",
                   "And Join with 2 branches found at h5. (already visited)"},
        // Two stubs that lead into each other: the walk stops where it would go round again.
        GoldenCase{"stub-cycle", "",
                   "(Warning: stub two h3 has already been reached from h2 - traversal "
                   "stopped.)"},
        // A stub without plug-ins whose first way leads back into it: that way ends there once
        // the stub has worked again, and the second way goes on from the stub's first work,
        // beside the first, not after it.
        GoldenCase{"stub-ring-beside-way-on",
                   "Warning: stub one h2 is reached again round a ring; it works once more and the "
                   "way ends there.\n",
                   "Stub one h2 is empty - treat as a responsibility."},
        // A plug-in whose dynamic stub enters it again: that branch of the stub ends there, the
        // other goes on through plug-in "other" and out of both stubs.
        GoldenCase{"plug-in-entered-inside-itself",
                   "Stub again h13: plug-in map inner is a map the path is already inside; it is "
                   "not entered again, and the way ends at the stub for that plug-in's share.\n",
                   "Stub again h13 is a dynamic stub with 2 plugins."},
        // An or-join in a plug-in that the walk brings one of its two branches to: the path
        // goes on from it within the plug-in, before the stub's walk is done, and out through
        // the stub to the work after it.
        GoldenCase{"or-join-in-plug-in-reached-in-part",
                   "Join h13: 1 of its 2 branches come to it on the walk from this start point; "
                   "the path goes on from them.\n",
                   "Exiting plugin map1 'inner' for static STUB S h4."},
        // The same or-join reached again later from the plug-in's walk for a second stub: that
        // way walks the path after the join again by itself, out through the second stub.
        GoldenCase{"or-join-in-plug-in-reached-again-for-another-stub",
                   "Join h17: the branch ending with other_h24 comes after the path went on from "
                   "it, from the walk of its plug-in map for another stub; that branch walks the "
                   "path after the join by itself.\n",
                   "Walking the path after join h17 again from other_h24."},
        // Both branches of an and-fork in C go into stub E, without a plug-in, in A, one of them
        // through B: it comes into A through another entry and walks the path after E again by
        // itself, so that after works on both.
        GoldenCase{"stub-without-plug-in-reached-through-another-entry",
                   "Join h4: the branch ending with E_Stub4 comes after the path went on from it, "
                   "through entry A_E2; an activity graph cannot join the graph of another entry, "
                   "so that branch walks the path after the join by itself.\n",
                   "Walking the path after join h4 again from E_Stub4."},
        // Both ways out of stub P, without a plug-in, come into stub S, without one either, by
        // its two entries: the second walks on after S again, so that r works on both.
        GoldenCase{"stub-without-plug-in-reached-again-by-another-way",
                   "Stub S h7: reached again by another way once the walk through it and on after "
                   "it was done; the path after it is walked again for this way.\n",
                   "Stub S h7 is empty - treat as a responsibility."},
        // The end of plug-in "inner" is bound to both exits of stub S, and leaves by the first,
        // which leads back into S: the walk of "inner" stops there at once, and the way goes on
        // through that exit only, walked before; "after", behind the second, is never reached.
        GoldenCase{"end-bound-to-two-exits",
                   "Stub S h4: the walk in plug-in map inner stopped before an exit, at elements "
                   "walked before, so the path is taken to go through the stub.\n",
                   "End out h14 exits from stub S h4 at h5."},
        // Stub S, reached again by its second entry, begins plug-in "inner" at a start that
        // only stub T walked before on this path: S walks it again, and handle works twice.
        GoldenCase{"plug-in-walked-for-another-stub-entered-again",
                   "Stub S h2: plug-in map inner, walked whole for another stub on this path, is "
                   "walked again for this one.\n",
                   "Stub S found at h2. (already visited)"},
        // On a branch of an and-fork, stub X (no plug-in) leads straight to the and-join and, on
        // a second way, through r to an end: the first way ends its branch with a step of its
        // own, so that r goes on from X too, in X's entry.
        GoldenCase{"element-of-two-ways-into-and-join", "",
                   "And Join with 2 branches found at h9. (first visit)"},
        // Plug-in "inner" chooses between two ends bound to the two exits of stub S: each
        // exit's path goes on from its own way out, left a quarter of the times and right
        // three quarters, not each as often as the stub.
        GoldenCase{"plugin-choice-leaves-by-two-exits",
                   "Stub S h4: the ways out of its plug-ins leave by 2 of its exits; each exit's "
                   "path goes on as often as the ways out by it.\n",
                   ""},
        // Both branches of an and-fork go into stub S, each by an entry of its own: the second
        // walks plug-in "inner" and the path after S again, so that handle and after work on
        // both branches (twice an arrival), not on the first alone.
        GoldenCase{"stub-reached-on-two-branches",
                   "Stub S h5: reached again by another way once the walk through it and on after "
                   "it was done; its plug-ins and the path after it are walked again for this "
                   "way.\n",
                   "Stub S found at h5. (already visited)"}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) {
      std::string name = info.param.name;
      for (char& c : name) c = c == '-' ? '_' : c;
      return name;
    });

// Designs whose models a solver refused: each now gives one it takes, with the lines its model
// and its log hold where they show the mending (empty: none asked for).
TEST_F(LqnGeneratorTest, DesignsASolverRefusedGiveModelsItTakes) {
  const struct {
    const char* design;
    const char* model_line;
    const char* log_line;
  } cases[] = {
      // The branch of probability 0 is left out; the fork is a step of the other.
      {"or-fork-branch-never-taken", "\nA_A1_OrFork -> A_A2_OrBranch;\n", ""},
      // Nine shares of 1/9 add up to 1 as written.
      {"or-fork-nine-equal-branches",
       "(0.111112) A_A2_OrBranch + (0.111111) A_A4_OrBranch + (0.111111) A_A5_OrBranch", ""},
      // Four shares written in six decimals that add up to 1: the solver reads the fork as
      // written. (How shares are written is shown by the model's own tests.)
      {"or-fork-shares-short-of-one-in-doubles",
       "\n__plug___A5_OrFork -> (0.218668) __plug___A6 + (0.007343) __plug___A20_AndFork_AndFork "
       "+ (0.566270) __plug___A15_SyncCall + (0.207719) work86_h57;\n",
       ""},
      // An and-fork outside every component, reached from LqnTask1, whose branches come back
      // there: the caller parts them itself and joins them, waiting for both. (The design takes
      // no time but in its start points: the tasks of no work go, with the calls to them and the
      // branches that called them.)
      {"reply-before-or-fork", "",
       "And-fork h12: a branch of it comes back to task LqnTask1, which the path has just left "
       "for it; the fork parts its branches in that task, which waits for them.\n"},
      {"reply-before-or-fork-nested-after-work", "", ""},
      // Entries that no request reaches, which call, are left out.
      {"entry-no-request-reaches-calls", "",
       "Entry _______E6: no request from a reference task reaches it, so it is left out with "
       "its activities.\n"},
      // An entry left out names the work it held.
      {"rendezvous-and-send-no-reply", "",
       "Entry LqnTask0_E7: no request from a reference task reaches it, so it is left out with "
       "its activities, among them the work of bill_h88.\n"},
      // An entry that only replies, of a task never busy: the call of it, which waits for
      // nothing, is left out, and the task with it.
      {"reply-before-fork-of-unrequested-entry", "",
       "Activity DefaultTask1_A2_OrBranch (h9): it called LqnTask2_E1, which only replies in a "
       "task never busy, waiting for nothing; the call is left out.\n"},
      // A reply after a stub, followed by a step of no work, ends the entry.
      {"stub-replies-and-goes-on", "\ngo47_Stub19_SendReply[ done77_E1 ]\n",
       "Entry done77_E1: the steps after its reply (done77_A1) take no time and send no "
       "request, a second phase of no work; they are left out.\n"},
      // A path that comes out of a plug-in into another task and back to the component that
      // called on: that component's call is answered, no entry is forwarded to from one called
      // asynchronously (and as the task called does nothing, the call is left out).
      {"forwarding-back-out-of-plug-in", "",
       "Activity c56_A5_OrBranch (h181): it called DefaultTask2_E3, which only replies in a task "
       "never busy, waiting for nothing; the call is left out.\n"},
      {"and-fork-into-or-join-in-loop-body", "", ""},
      {"or-join-of-some-branches", "", ""},
      {"nested-forks-beside-straight-branches", "", ""},
      {"join-outside-reached-from-called-component", "", ""},
      // Tiers that answer their caller or their caller's caller: the caller's call is answered
      // on every way, and it goes on only as often as the ways that come back to it.
      {"tiers-reply-to-caller-or-callers-caller",
       "\nwork_h6_SyncCall_OrFork -> (0.750000) app_1_A8_OrFork_OrFork + (0.250000) "
       "app_1_A7_SendReply;\n",
       "Entry app_1_E1: work_h6 calls svc_1_E1 and waits for its answer, as another way comes back "
       "from it to the caller; the entry does not forward it.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.design);
    Load(c.design);
    const std::string model = Generate(c.design);
    EXPECT_NE(model.find(c.model_line), std::string::npos) << model;
    EXPECT_NE(Log(c.design).find(c.log_line), std::string::npos) << Log(c.design);
  }
}

// An entry that passes the path on to another task passes on only the share of its requests
// whose ways go there, and answers the others itself: each responsibility then works per
// arrival as the design says (element number -> work of the first start point; 0: the model
// holds none of its work).
TEST_F(LqnGeneratorTest, EntriesForwardTheShareOfRequestsWhoseWaysGoOn) {
  const struct {
    const char* design;
    const char* model_line;
    std::map<int, double> work;
  } cases[] = {
      // An or-fork (1:1) outside Server: one branch queries the Database and comes back through
      // Server (buildReply h7, stub h25) to showResult h8, outside every component, and on to
      // the client; the other does rejectRequest h14 and ends.
      {"work-orfork-one-branch-ends",
       "\nF Server_E1 DefaultTask2_E1 0.500000 -1\n",
       {{5, 1.0}, {6, 1.5}, {7, 0.5}, {25, 0.5}, {8, 0.5}, {14, 0.5}}},
      // An or-fork of 0.5 : 1.5 in track, within two references of Shop, sends its first branch
      // to deliver h4, outside every component, and back to Shop: track, which does nothing,
      // forwards a quarter of its requests there and goes; Shop calls deliver as often.
      {"work-nested-references-orfork",
       "\ny Shop_A1_SyncCall_OrFork DefaultTask2_E1 0.250000\n",
       {{4, 0.25}}},
      // The way through mail h9 is a branch of probability 0: front-desk h3 answers itself.
      {"work-zero-branch-forwarded",
       "\nA LqnTask2_E2 front_desk_h3\nA RefTask1_RefE ",
       {{3, 1.0}, {9, 0.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.design);
    Load(c.design);
    const std::string model = Generate(c.design);
    EXPECT_NE(model.find(c.model_line), std::string::npos) << model;
    const WorkWalk walk = ModelWork(model);
    ASSERT_FALSE(walk.starts.empty()) << walk.skip << walk.detail;
    const WorkByElement& got = walk.starts[0].work;
    for (const auto& [element, work] : c.work) {
      const auto found = got.find(element);
      EXPECT_NEAR(found != got.end() ? found->second.work : 0.0, work, 1e-6) << "h" << element;
    }
  }
}

// "  padded  " calls front_desk, whose entry forwards to an or-fork outside every component,
// one branch of three (through the stub reply h10) back to the caller (the tests' random design
// of seed 8460). The path parts in the task forwarded to, whose graph shares it out: front_desk
// forwards every request, and reply works a third of the time.
TEST_F(LqnGeneratorTest, EntryForwardsEveryRequestWhereThePathPartsInTheTaskForwardedTo) {
  Load("forward-into-or-fork-in-task-forwarded-to");
  const std::string model = Generate("forward");
  EXPECT_NE(model.find("\nF front_desk_E1 DefaultTask1_E1 1.0 -1\n"), std::string::npos) << model;
  const WorkWalk walk = ModelWork(model);
  ASSERT_FALSE(walk.starts.empty()) << walk.skip << walk.detail;
  ASSERT_EQ(walk.starts[0].work.count(10), 1u) << model;
  EXPECT_NEAR(walk.starts[0].work.at(10).work, 1.0 / 3.0, 1e-6);
}

TEST_F(LqnGeneratorTest, NamesBecomeDistinctIdentifiers) {
  Load("awkward-names");
  const std::string model = Generate("awkward");
  // "front desk" and "front_desk" are two components: two tasks, never one name.
  EXPECT_NE(model.find("t front_desk f front_desk_RefE -1  P_Infinite\n"), std::string::npos);
  EXPECT_NE(model.find("t front_desk_2 f front_desk_2_E1 -1  P_Infinite\n"), std::string::npos);
  EXPECT_NE(model.find("y pay_refund__h2_SyncCall front_desk_2_E1 1.000000\n"), std::string::npos);
  EXPECT_NE(model.find("\n_2nd_check_h4_SendReply[ front_desk_2_E1 ]\n"), std::string::npos);
  // The end point "l'été" (UTF-8): every byte outside the identifier letters becomes "_".
  EXPECT_NE(model.find("\nf front_desk_A1_l___t__ "), std::string::npos) << model;
}

// Every design the other tests use (timers, waits, and-forks, connections, static stubs, the
// scenario designs); one without a path in a top-level root map has nothing to model.
TEST_F(LqnGeneratorTest, EveryTestDesignGivesAModelASolverReads) {
  const std::set<std::string> nothing_to_model = {"empty-design",
                                                  "stub-output-back-into-its-input"};
  int count = 0;
  for (const char* directory : {"/designs", "/scenarios"}) {
    for (const auto& file :
         std::filesystem::directory_iterator(std::string(TARVIK_TEST_DATA) + directory)) {
      if (file.path().extension() != ".ucm") continue;
      SCOPED_TRACE(file.path().string());
      LoadFile(file.path().string());
      const std::string name = file.path().stem().string();
      if (nothing_to_model.count(name) != 0) {
        EXPECT_FALSE(CreateLqnFiles(Path(name + ".ucm")));
        EXPECT_NE(Script().LastCall("ShowAlert").find("|There is nothing to model:|"),
                  std::string::npos);
      } else {
        Generate(name);
      }
      ++count;
    }
  }
  EXPECT_GT(count, 10);
}

// Two paths that meet at an and-join in one component come in through two entries: the join
// goes on with the later one, and the earlier ends there, as the log tells. A path ended before
// in the component leaves nothing for a later branch to pick up.
TEST_F(LqnGeneratorTest, PathsMeetingAtAJoinInOneComponent) {
  LoadFile(std::string(TARVIK_TEST_DATA) + "/scenarios/forks.ucm");
  const std::string model = Generate("forks");
  EXPECT_NE(model.find("\nmiddle_h7 -> Middle_A1_m;"), std::string::npos) << model;
  EXPECT_NE(Log("forks").find("Join h19: the branch ending with Middle_A4_AndBranch comes in "
                              "through entry Middle_E3, not Middle_E4;"),
            std::string::npos)
      << Log("forks");
  EXPECT_NE(Log("forks").find("Join h19: branches from the paths of earlier start points wait at "
                              "it; the path after it goes on from the path of start point two "
                              "h17, which brings the last, and the earlier ones end there."),
            std::string::npos)
      << Log("forks");
  EXPECT_NE(model.find("\nMiddle_A3_AndJoin -> together_h24;"), std::string::npos) << model;
}

// A design of one path: a start, `length` empty points between two responsibilities of
// components A and B that it crosses back and forth, and an end.
std::string LongPathDesign(int length) {
  std::string elements;
  std::string connections;
  int last = 0;
  elements +=
      "<hyperedge hyperedge-id=\"h0\" fx=\"0.01\" fy=\"0.3\"><start stream-type=\"open\" />"
      "</hyperedge>\n";
  for (int i = 1; i <= length + 1; ++i) {
    const bool responsibility = i % 100 == 0;
    const bool end = i == length + 1;
    // The path runs through A (x below 0.5) and B (above) in turns of 1,000 elements.
    const double x = (i / 1000) % 2 == 0 ? 0.2 : 0.7;
    elements += "<hyperedge hyperedge-id=\"h" + std::to_string(i) + "\" fx=\"" + std::to_string(x) +
                "\" fy=\"0.3\">" +
                (end              ? "<end-point />"
                 : responsibility ? "<responsibility-ref resp-id=\"r0\" direction=\"UP\" />"
                                  : "<empty-segment path-label-id=\"pl0\" />") +
                "</hyperedge>\n";
    connections += "<hyperedge-connection source-hyperedge=\"h" + std::to_string(last) +
                   "\"><hyperedge-ref hyperedge-id=\"h" + std::to_string(i) +
                   "\" /></hyperedge-connection>\n";
    last = i;
  }
  return "<?xml version='1.0' standalone='no'?>\n<ucm-design design-id=\"design1\" "
         "dtd-version=\"23\" design-name=\"long\" description=\"\" notation=\"Kesh-UCM\" "
         "width=\"1320\" height=\"1100\">\n"
         "<component-specification>"
         "<component component-id=\"c0\" component-name=\"A\" formal=\"no\" colour=\"0\">"
         "<regular type=\"process\" protected=\"no\" replicated=\"no\" replication-factor=\"1\" "
         "slot=\"no\" /></component>"
         "<component component-id=\"c1\" component-name=\"B\" formal=\"no\" colour=\"0\">"
         "<regular type=\"process\" protected=\"no\" replicated=\"no\" replication-factor=\"1\" "
         "slot=\"no\" /></component></component-specification>\n"
         "<responsibility-specification><responsibility resp-id=\"r0\" resp-name=\"work\" "
         "description=\"\" /></responsibility-specification>\n"
         "<root-maps><model model-id=\"m0\" model-name=\"root\" title=\"\" description=\"\">"
         "<path-spec><path-label-list><path-label path-label-id=\"pl0\" label=\"p\" />"
         "</path-label-list><hypergraph>\n" +
         elements + connections +
         "</hypergraph></path-spec><structure-spec>"
         "<component-ref component-ref-id=\"cr0\" fx=\"0.1\" fy=\"0.1\" width=\"0.3\" "
         "height=\"0.4\" anchored=\"no\" referenced-component=\"c0\" />"
         "<component-ref component-ref-id=\"cr1\" fx=\"0.6\" fy=\"0.1\" width=\"0.3\" "
         "height=\"0.4\" anchored=\"no\" referenced-component=\"c1\" />"
         "</structure-spec></model></root-maps>\n</ucm-design>\n";
}

// Runs Create LQN on a thread whose stack is far smaller than a walk that went one call deeper
// per element would need.
TEST_F(LqnGeneratorTest, PathsLongerThanTheStackAllowsForAreWalked) {
  const std::string design = Path("long.ucm");
  WriteWholeFile(design, LongPathDesign(4500));
  FILE* stream = std::fopen(design.c_str(), "r");
  ASSERT_NE(stream, nullptr);
  std::string why;
  ASSERT_EQ(LoadDesign(stream, false, &why), 0) << why;

  struct Run {
    std::string design;
    bool created = false;
  } run{design};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 1 << 20);
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attributes,
                [](void* argument) -> void* {
                  auto* state = static_cast<Run*>(argument);
                  state->created = CreateLqnFiles(state->design);
                  return nullptr;
                },
                &run),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  ASSERT_TRUE(run.created);
  const std::string model = ReadWholeFile(Path("long.lqn"));
  EXPECT_EQ(LqnModelReport(model), "");
  // A called B twice, and B replied each time.
  EXPECT_NE(model.find("t B_ f B_E1 B_E2 -1"), std::string::npos);
  EXPECT_EQ(CountOf(model, "_SendReply[ B_E"), 2);
}

}  // namespace
}  // namespace lqn_test
