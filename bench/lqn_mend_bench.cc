// Time of the mends a model goes through once the walk is done, on the shapes that make them
// search far (tests/support/lqn_deep_models.h): the search for a chain of requests that a solver
// refuses (NoteCallCycles) on call graphs of N levels whose 2^N chains run from top to bottom (a
// diamond ladder; the same whose bottom calls back into its top, and a ring refused after it; the
// generator's forward-and-call column), the solver's walk of an entry's graph
// (MendRepliesAsSolverCounts), which goes up the graph from each join, on or-forks and on
// and-forks nested 25 N deep (a reply before them moving into their branches too, and that also
// 1,000 to 8,000 deep, with the time per level), one task of 25 N entries whose forks after a
// reply are called out (each leaving the task's activity list), and chains of 25 N tasks that
// call or forward to the next. For each, the whole of the mends (MendForSolver) too.
//
// Sizes N may be given as arguments ("lqn_mend_bench 16 20 24"; default 16 24 64 256 1024).
// Build: cmake -DCMAKE_BUILD_TYPE=Release, target lqn_mend_bench.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_graph_mend.h"
#include "lqn/lqn_trace.h"

// The models, shared with the LQN tests.
#include "../tests/support/lqn_deep_models.h"

// ---- The program's main window and dialogs are not part of a benchmark: quiet stand-ins.
#include "bench_quiet_seam.h"

namespace {

using Clock = std::chrono::steady_clock;
using Note = std::function<void(const std::string&)>;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The best of three runs of `mend` on fresh models made by `make`, and what the last one noted.
double Best(const std::function<std::unique_ptr<Lqn>()>& make,
            const std::function<void(Lqn*, const Note&)>& mend, std::string* notes) {
  double best = 1e30;
  for (int run = 0; run < 3; ++run) {
    std::unique_ptr<Lqn> model = make();
    notes->clear();
    const Clock::time_point start = Clock::now();
    mend(model.get(), [notes](const std::string& note) { *notes += note + "\n"; });
    best = std::min(best, SecondsSince(start));
  }
  return best;
}

void MendAll(Lqn* model, const Note& note) { MendForSolver(model, note); }

// What the entry of nested forks does.
enum class Nesting {
  IDLE,     // it replies at its end and does nothing, so that the mends leave it out once they
            // have matched its joins
  WORKING,  // its first step takes some time; the request to it waits for no reply
  REPLYING_FIRST,  // its first step takes some time and replies, before every fork, and its
                   // last step works: the reply moves to the heads of the forks' branches
};

// An entry whose forks of the kind given nest `depth` deep.
std::unique_ptr<Lqn> NestedForks(int depth, int kind, Nesting nesting) {
  auto model = std::make_unique<Lqn>();
  LqnActivity* last = lqn_deep::NestedForks(model.get(), depth, kind, nesting != Nesting::WORKING);
  LqnActivity* first = last->Entry()->FirstActivity();
  if (nesting == Nesting::IDLE) {
    last->SetReply(last->Entry());
    return model;
  }
  first->SetServiceTime(1.0);
  if (nesting == Nesting::REPLYING_FIRST) {
    first->SetReply(first->Entry());
    last->SetServiceTime(1.0);
  }
  return model;
}

// The reference task calls each of `entries` entries of one task, each of which replies, works,
// and then forks into two branches that do some work and never meet: each fork goes with its
// branches into a task of its own that the entry calls after its reply, and leaves the first
// task's activity list.
std::unique_ptr<Lqn> ForksAfterReplies(int entries) {
  auto model = std::make_unique<Lqn>();
  LqnTask* reference = model->NewRefTask();
  reference->NewRefEntry();
  LqnTask* server = model->NewDefaultTask();
  for (int i = 0; i < entries; ++i) {
    LqnEntry* entry = server->NewEntry();
    LqnActivity* answer = server->AppendActivity();
    answer->SetServiceTime(1.0);
    answer->SetReply(entry);
    LqnActivity* work = lqn_deep::After(server, answer, LqnActivity::SEQUENCE);
    work->SetServiceTime(2.0);
    LqnActivity* both = lqn_deep::After(server, work, LqnActivity::AND_FORK);
    lqn_deep::After(server, both, LqnActivity::SEQUENCE)->SetServiceTime(1.0);
    lqn_deep::After(server, both, LqnActivity::SEQUENCE)->SetServiceTime(3.0);
    reference->AppendActivity()->SetSyncCall(entry);
  }
  return model;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {16, 24, 64, 256, 1024};
  FILE* quiet = std::fopen("/dev/null", "w");
  SetLqnTraceStream(quiet);
  const struct {
    const char* name;
    lqn_deep::Calls shape;
  } shapes[] = {{"diamond ladder", lqn_deep::Calls::LADDER},
                {"ladder and a refused ring", lqn_deep::Calls::LADDER_AND_RING},
                {"forward and call", lqn_deep::Calls::FORWARD_AND_CALL}};
  std::printf("%-26s %7s %14s %14s %s\n", "call graph", "levels", "chains (s)", "all mends (s)",
              "refused chain");
  for (const auto& shape : shapes) {
    for (int levels : sizes) {
      const auto make = [&] { return lqn_deep::CallGraph(shape.shape, levels); };
      std::string notes;
      const double chains = Best(
          make, [](Lqn* model, const Note& note) { NoteCallCycles(*model, note); }, &notes);
      const bool refused = notes.find("cycle in the call graph") != std::string::npos;
      const double all = Best(make, MendAll, &notes);
      std::printf("%-26s %7d %14.6f %14.6f %s\n", shape.name, levels, chains, all,
                  refused ? "noted" : "none");
      std::fflush(stdout);
    }
  }
  std::printf("\n%-26s %7s %14s %14s\n", "nested forks", "depth", "replies (s)", "all mends (s)");
  const struct {
    const char* name;
    int kind;
    Nesting nesting;
  } nestings[] = {{"or-forks", LqnActivity::OR_FORK, Nesting::IDLE},
                  {"and-forks", LqnActivity::AND_FORK, Nesting::IDLE},
                  {"or-forks, working", LqnActivity::OR_FORK, Nesting::WORKING},
                  {"and-forks, working", LqnActivity::AND_FORK, Nesting::WORKING},
                  {"or-forks, reply first", LqnActivity::OR_FORK, Nesting::REPLYING_FIRST},
                  {"and-forks, reply first", LqnActivity::AND_FORK, Nesting::REPLYING_FIRST}};
  for (const auto& nesting : nestings) {
    for (int size : sizes) {
      const int depth = 25 * size;
      const auto make = [depth, &nesting] {
        return NestedForks(depth, nesting.kind, nesting.nesting);
      };
      std::string notes;
      const double replies = Best(make, MendRepliesAsSolverCounts, &notes);
      const double all = Best(make, MendAll, &notes);
      std::printf("%-26s %7d %14.6f %14.6f\n", nesting.name, depth, replies, all);
      std::fflush(stdout);
    }
  }
  // A reply before forks nested deep moves into their branches: the time each level of nesting
  // takes, at depths doubling from 1,000.
  std::printf("\n%-26s %7s %14s %14s %14s\n", "reply before nested forks", "depth", "replies (s)",
              "per level (us)", "all mends (s)");
  for (const auto& nesting : nestings) {
    if (nesting.nesting != Nesting::REPLYING_FIRST) continue;
    for (const int depth : {1000, 2000, 4000, 8000}) {
      const auto make = [depth, &nesting] {
        return NestedForks(depth, nesting.kind, nesting.nesting);
      };
      std::string notes;
      const double replies = Best(make, MendRepliesAsSolverCounts, &notes);
      const double all = Best(make, MendAll, &notes);
      std::printf("%-26s %7d %14.6f %14.3f %14.6f\n", nesting.name, depth, replies,
                  replies / depth * 1e6, all);
      std::fflush(stdout);
    }
  }
  std::printf("\n%-26s %7s %14s %14s\n", "forks after replies", "entries", "replies (s)",
              "all mends (s)");
  for (int size : sizes) {
    const int entries = 25 * size;
    std::string notes;
    const auto make = [entries] { return ForksAfterReplies(entries); };
    const double replies = Best(make, MendRepliesAsSolverCounts, &notes);
    const double all = Best(make, MendAll, &notes);
    std::printf("%-26s %7d %14.6f %14.6f\n", "", entries, replies, all);
    std::fflush(stdout);
  }
  std::printf("\n%-26s %7s %14s\n", "chain of tasks", "length", "all mends (s)");
  for (const lqn_deep::Chain chain : {lqn_deep::Chain::CALLS, lqn_deep::Chain::FORWARDS}) {
    for (int size : sizes) {
      const int length = 25 * size;
      std::string notes;
      const double all =
          Best([length, chain] { return lqn_deep::TaskChain(chain, length); }, MendAll, &notes);
      std::printf("%-26s %7d %14.6f\n", chain == lqn_deep::Chain::CALLS ? "calls" : "forwards",
                  length, all);
      std::fflush(stdout);
    }
  }
  std::fclose(quiet);
  return 0;
}
