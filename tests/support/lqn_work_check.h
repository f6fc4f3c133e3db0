// The work a design asks of its responsibilities and the time its paths take, against the work
// and the time the LQN model written for it holds: two walks that share nothing, one over the
// design's maps and one over the model file's text, and their comparison.
//
// The design's work is walked as tokens run from each start point of the top-level root maps:
// one token per arrival; an or-fork sends each branch its share of it (the branch probabilities
// over their sum; one below 0 taken as 0, and those adding up to 0 split equally, as the model
// reads them), an and-fork each branch all of it, an and-join gathers the branches of one
// and-fork and goes on once (one whose other inputs come from other paths waits for them, as a
// scenario run does: it goes on from the path of the start point, taken in order, that brings
// the last, for the share of its arrivals that reach every input it reaches; the ways of the
// others end there, and a join that no path fills never goes on), an or-join passes each token
// on; an element that is no fork but
// leads several ways sends all of it down each; a loop runs its body as many times as its count
// says (the count as atof reads it, 1 when that is not above 0), then its exit once; a stub runs
// each plug-in from the start bound to the entry the token came in by (a dynamic stub each
// plug-in with its share of the binding probabilities; a plug-in bound at no start there has the
// stub do its own work in its place),
// and goes on after the exit bound to the end the token reaches there (the first the binding
// lists, where it binds the end to several, as the editor's scenario run leaves), or ends there
// when the end is bound to none; timers, waits and points pass the token on along their paths
// (a timer's timeout path, given no share, is not taken; a way that triggers another path ends there, that
// path being its own start point's); a ring is walked round after round while each brings back
// less, until what comes back is below a ten-billionth of the arrival; one that brings back as
// much as went in has no way out (its work has no bound), and is read as the model reads it: the
// way ends where it comes back to an element it passed (a stub with plug-ins by the entry it was
// passed by: by another it begins its plug-ins elsewhere, as a scenario run does), a stub without
// plug-ins working once more first. A stub entering a plug-in whose walk it lies inside (the map it is in, or one the way
// came into it from) would walk it inside itself without bound: that plug-in's share of the way
// ends at the stub, as the model reads it (a scenario run refuses such a plug-in as a parent
// map, though it enters the map it is in once more first). A
// responsibility (or a stub without plug-ins) works its service time, the number of its first
// service request (1 when it has none, or one not above 0 or not finite), for each token that
// passes it. A start point's path time, with no queueing, is the time its token's ways end: the
// work in order, the mean of an or-fork's branches by their shares (a stub's plug-ins by theirs),
// the latest of an and-fork's branches, a loop's body times its count. A design whose meaning is
// not clear (see the reasons below) is not judged at the start points whose tokens meet what makes
// it unclear.
//
// The model's work is walked from its reference tasks, one invocation of the k-th reference
// task's entry standing for one arrival at the k-th start point: within an entry the activities
// are visited as its graph says (or-branches by their written share, and-branches all, an
// and-join once, an or-join as often as its branches together), calls (both kinds) invoke their
// entry as often as their mean says for each visit of the calling activity, and a forwarding
// passes on the invocations by its probability. An activity is the work of the element whose
// number its name ends in ("_h<n>" or "_Stub<n>", before the words the writer appends). Its path
// time is the time until the reference task's entry is done, its activities' own service aside
// (the time between arrivals). An entry has two times, until its reply reaches its caller and
// until its whole graph is done: an activity takes its service and, for each call it waits for,
// the callee's time until its reply by the call's mean; what the callee does after its reply,
// and the whole of an entry it sends to, go on beside what follows the activity (a call of mean
// m below 1 beside it on m of the invocations); then the mean of an or-fork's branches by their
// shares, the latest of an and-fork's branches. The reply is sent where the graph says (at the
// end of the graph when it says nowhere), and an entry's forwarding adds the entry forwarded to
// by its probability.
#ifndef TARVIK_TESTS_SUPPORT_LQN_WORK_CHECK_H
#define TARVIK_TESTS_SUPPORT_LQN_WORK_CHECK_H

#include <map>
#include <string>
#include <vector>

#include "collections/cltn.h"

class Map;

// Why the work of a start point (or of a whole model) is not judged.
namespace lqn_work {
extern const char* const kRingRounds;       // a ring whose rounds bring back nearly all
extern const char* const kSynchronisation;  // an n:m synchronisation
extern const char* const kJoinOnOnePath;    // an and-join one path comes to twice, unforked
extern const char* const kJoinOnRing;       // an and-join left waiting on a ring through it
extern const char* const kLoopBody;         // a loop entered by its loop-back, or without two exits
extern const char* const kTooManyWays;      // more ways through the design than a walk takes
extern const char* const kUnreadableModel;  // a model the reading cannot follow
extern const char* const kModelGraph;       // an activity graph the walk cannot value
extern const char* const kModelCallCycle;   // a cycle of calls or forwardings
// A reading the design leaves open, taken at a start point that is judged.
extern const char* const kJoinInPart;     // an and-join some inputs of which come from other paths
extern const char* const kUnboundPlugin;  // a plug-in not bound: the stub works in its place
extern const char* const kShares;         // probabilities below 0 or adding up to 0, shared out
extern const char* const kRingOnce;       // a ring with no way out, its way ending where it returns
extern const char* const kPluginAgain;    // a plug-in entered again inside itself: the way ends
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
  std::string reading;  // a reading taken where the design leaves its meaning open; empty for none
  std::string reading_detail;
  double time = 0.0;            // the path time of one arrival, with no queueing
  double time_allowance = 0.0;  // for the model: how far the rounding of its numbers may move it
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

// The element number of a mismatch of path time.
constexpr int kPathTime = -1;

struct LqnWorkMismatch {
  std::string start;  // the start point
  // The element's number; 0 when the reference tasks do not match, kPathTime for the path time.
  int element;
  std::string name;
  double expected;
  double got;
  // "start S: R (hN) works G in the model, E in the design", or "start S: the path takes G in
  // the model, E in the design".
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
  std::vector<LqnWorkSkip> readings;  // start points judged under a reading the design leaves open
  std::vector<LqnWorkMismatch> mismatches;
  // The skips and the mismatches, one a line.
  std::string Report() const;
};

// Each element's work and each path time in the model against the design's, within a millionth
// of it and the model's allowance, for each start point whose work both walks value.
LqnWorkCheck CheckLqnWork(Cltn<Map*>* maps, const std::string& model);

#endif
