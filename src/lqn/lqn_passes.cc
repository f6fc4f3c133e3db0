/*
 * Holds the ordered table of mending passes and runs it over a model. Rows that mend the model run
 * once each; neighbouring rows that mend a task are run as a group, so one task goes through the
 * whole group before the next task starts. The order of the rows is what meets each pass's needs:
 * the texts on needs and leaves are not checked when the passes run.
 */
#include "lqn/lqn_passes.h"

#include <algorithm>
#include <cstddef>

#include "lqn/lqn.h"
#include "lqn/lqn_graph_mend.h"
#include "lqn/lqn_replies.h"
#include "lqn/lqn_task.h"

namespace {

// Of every task, once the graphs of all are mended: the warning of each entry started goes to
// the log after every note of those mends.
void StartIdleEntries(Lqn* model, const LqnNote&) {
  for (const auto& task : model->Tasks()) task->StartIdleEntries();
}

// The table's function type takes a model pointer, while the check takes the model itself; this
// fits one to the other.
void NoteCallCyclesOf(Lqn* model, const LqnNote& note) { NoteCallCycles(*model, note); }

void NoteMixedRequestsOf(Lqn* model, const LqnNote& note) { NoteMixedRequests(*model, note); }

}  // namespace

const std::vector<LqnPass>& LqnPasses() {
  // Built on the first call and shared by later ones, so the reference returned stays good. A new
  // row belongs after the rows that leave what it needs and, if it mends a task, joins the group
  // of any such rows beside it.
  static const std::vector<LqnPass> passes = {
      {"never-taken", nullptr, DropBranchesNeverTaken, "the graphs as the walk made them",
       "no or-fork branch of probability 0, nor what only such branches led to; an or-fork left "
       "one branch is a step"},
      {"join-forks", nullptr, MatchJoinsToForks, "no branch that is never taken",
       "each join of the kind of the innermost fork whose branches lead to all it gathers; an "
       "or-join gathers every branch of its or-fork"},
      {"lost-joins", nullptr, PartJoinsNotGoneOnFrom, "each join of its fork's kind",
       "no or-join matched to a fork a solver does not go on from, where it can be parted; the "
       "others noted"},
      {"idle-entries", StartIdleEntries, nullptr, "nothing", "every entry starts with an activity"},
      {"idle-waits", LeaveOutWaitsForIdle, nullptr, "every entry starts with an activity",
       "no call of an entry of no time: left out, sent on by the caller, or made to where the "
       "entry forwards"},
      {"unrequested", LeaveOutUnrequested, nullptr, "the calls that wait for nothing gone",
       "every entry reached by a chain of requests from a reference task; no task left with no "
       "entry"},
      {"idle-tasks", LeaveOutIdleTasks, nullptr, "every entry requested",
       "no task but a reference task that does no work; no entry of no work that only requests "
       "not waiting reach"},
      {"replies", MendReplies, nullptr, "the requests final, so the entries owing a reply known",
       "one reply on every way through an entry owing one; no reply to an entry owing none"},
      {"solver-replies", MendRepliesAsSolverCounts, nullptr, "one reply on every way owing one",
       "no reply before a fork on its way, as the solver counts; shares padded where their sum "
       "is a hair short of 1; joins met twice going up called out, or noted"},
      {"empty-and-branches", nullptr, DropEmptyAndBranches, "the replies in their places",
       "no and-fork branch of no work that ends without a join"},
      {"empty-second-phases", nullptr, DropEmptySecondPhases, "the replies in their places",
       "no step of no work after every reply"},
      {"whole-calls", nullptr, MakeCallsWhole, "the requests and forwardings final",
       "every activity that makes a number of calls other than a whole one, counting those its "
       "calls are forwarded as, stochastic"},
      {"call-cycles", NoteCallCyclesOf, nullptr, "the model as it is written",
       "the model unchanged; the first chain of requests a solver refuses noted"},
      {"mixed-requests", NoteMixedRequestsOf, nullptr, "the model as it is written",
       "the model unchanged; each entry taking requests that wait and requests that do not "
       "noted"},
  };
  return passes;
}

// Passes are switched off by their exact names in the table; a name not found there has no effect.
// Switching one off does not switch off later passes that need what it leaves.
void MendForSolver(Lqn* model, const LqnNote& note, const std::vector<std::string>& passes_off) {
  const std::vector<LqnPass>& passes = LqnPasses();
  std::vector<LqnNote> notes;
  for (const LqnPass& pass : passes) {
    const std::string prefix = std::string("[") + pass.name + "] ";
    // The prefix is copied because it ends with this turn of the loop; the caller's note outlives
    // the list, so a reference will do.
    notes.emplace_back([&note, prefix](const std::string& text) { note(prefix + text); });
  }
  const auto on = [&](std::size_t row) {
    return std::find(passes_off.begin(), passes_off.end(), passes[row].name) == passes_off.end();
  };
  for (std::size_t row = 0; row < passes.size();) {
    if (passes[row].mend_model != nullptr) {
      if (on(row)) passes[row].mend_model(model, notes[row]);
      ++row;
      continue;
    }
    // With the table above, row 0 gives end 3: each task gets rows 0, 1 and 2, then row 3 mends
    // the model. Row 9 likewise gives end 12. A row here has its task function set, so end moves
    // on by at least one. Passes switched off still count in the group.
    std::size_t end = row;
    while (end < passes.size() && passes[end].mend_task != nullptr) ++end;
    for (const auto& task : model->Tasks()) {
      for (std::size_t at = row; at < end; ++at) {
        if (on(at)) passes[at].mend_task(task.get(), notes[at]);
      }
    }
    row = end;
  }
}
