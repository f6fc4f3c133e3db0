// The work a design asks of its responsibilities, against the work the LQN model written for it
// holds: two walks that share nothing, one over the design's maps and one over the model file's
// text, and their comparison.
//
// The design's work is walked as tokens run from each start point of the top-level root maps:
// one token per arrival; an or-fork sends each branch its share of it (the branch probabilities
// over their sum), an and-fork each branch all of it, an and-join gathers the branches of one
// and-fork and goes on once, an or-join passes each token on; a loop runs its body as many times
// as its count says, then its exit once; a stub runs each plug-in from the start bound to the
// entry the token came in by (a dynamic stub each plug-in with its share of the binding
// probabilities) and goes on after the exit bound to the end the token reaches there; timers,
// waits and points pass the token on. A responsibility (or a stub without plug-ins) works its
// service time, the number of its first service request (1 when it has none, or one not above 0
// or not finite), for each token that passes it. A design whose meaning for the work is not
// clear (see the reasons below) is not judged at the start points whose tokens meet what makes
// it unclear.
//
// The model's work is walked from its reference tasks, one invocation of the k-th reference
// task's entry standing for one arrival at the k-th start point: within an entry the activities
// are visited as its graph says (or-branches by their written share, and-branches all, an
// and-join once, an or-join as often as its branches together), calls (both kinds) invoke their
// entry as often as their mean says for each visit of the calling activity, and a forwarding
// passes on the invocations by its probability. An activity is the work of the element whose
// number its name ends in ("_h<n>" or "_Stub<n>", before the words the writer appends).
#ifndef TARVIK_TESTS_SUPPORT_LQN_WORK_CHECK_H
#define TARVIK_TESTS_SUPPORT_LQN_WORK_CHECK_H

#include <map>
#include <string>
#include <vector>

#include "collections/cltn.h"

class Map;

// Why the work of a start point (or of a whole model) is not judged.
namespace lqn_work {
extern const char* const kLoopCount;        // a loop count that is no number above 0
extern const char* const kShares;           // or-fork or plug-in probabilities not to be shared out
extern const char* const kRing;             // a way back to an element on it, outside a loop's body
extern const char* const kAndJoin;          // an and-join that gathers no branches of one and-fork
extern const char* const kSynchronisation;  // an n:m synchronisation
extern const char* const kUnboundPlugin;    // a plug-in not bound at the entry the way came in by
extern const char* const kPluginEnd;        // a way in a plug-in that ends at no exit of its stub
extern const char* const kLoopBody;       // a loop whose body does not come back to it once a round
extern const char* const kTimeout;        // a timer with a timeout path (no share is given for it)
extern const char* const kTriggersStart;  // a way that triggers a start point
extern const char* const kSeveralWays;    // an element that is no fork but leads several ways
extern const char* const kTooManyWays;    // more ways through the design than a walk takes
extern const char* const kUnreadableModel;  // a model the reading cannot follow
extern const char* const kModelGraph;       // an activity graph the walk cannot value
extern const char* const kModelCallCycle;   // a cycle of calls or forwardings
}  // namespace lqn_work

// The work of one element (a responsibility reference, or a stub without plug-ins) per arrival.
struct ElementWork {
  std::string name;  // the element's name; for the model, that of one of its activities
  double work = 0.0;
  // For the model: how far the rounding of the numbers the file writes (shares, means and
  // service times in six decimals) may move the work.
  double allowance = 0.0;
};

// Element number -> its work.
using WorkByElement = std::map<int, ElementWork>;

// The work of one arrival at a start point (or one invocation of a reference task's entry).
struct StartWork {
  std::string name;
  std::string skip;    // one of the reasons above; empty when its work is valued
  std::string detail;  // where the reason was found
  WorkByElement work;
};

struct WorkWalk {
  std::string skip;  // why nothing is valued (a model the reading cannot follow); empty when not
  std::string detail;
  // One per start point of the top-level root maps, in map and path order, as the model's
  // reference tasks are numbered; the model's in the order it lists its reference tasks.
  std::vector<StartWork> starts;
};

// The design's work, from the maps of the design in their order.
WorkWalk ExpectedWork(Cltn<Map*>* maps);

// The work an LQN model file holds.
WorkWalk ModelWork(const std::string& model);

struct LqnWorkMismatch {
  std::string start;  // the start point
  int element;        // the element's number; 0 when the reference tasks do not match
  std::string name;
  double expected;
  double got;
  // "start S: R (hN) works G in the model, E in the design".
  std::string Describe() const;
};

struct LqnWorkSkip {
  std::string start;  // empty for the whole design
  std::string reason;
  std::string detail;
};

struct LqnWorkCheck {
  int judged = 0;  // start points whose work is compared
  std::vector<LqnWorkSkip> skipped;
  std::vector<LqnWorkMismatch> mismatches;
  // The skips and the mismatches, one a line.
  std::string Report() const;
};

// Each element's work in the model against the design's, within a millionth of it and the
// model's allowance, for each start point whose work both walks value.
LqnWorkCheck CheckLqnWork(Cltn<Map*>* maps, const std::string& model);

#endif
