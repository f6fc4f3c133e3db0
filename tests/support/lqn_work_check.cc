#include "support/lqn_work_check.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

#include "design/map.h"
#include "design/responsibility.h"
#include "design/service_request.h"
#include "display/path.h"
#include "paths/hyperedge.h"
#include "paths/loop.h"
#include "paths/node.h"
#include "paths/or_fork.h"
#include "paths/plugin_binding.h"
#include "paths/responsibility_reference.h"
#include "paths/result.h"
#include "paths/start.h"
#include "paths/stub.h"
#include "support/lqn_model_tokens.h"

namespace lqn_work {
const char* const kShares =
    "or-fork or plug-in probabilities below 0 or adding up to 0: one below 0 is taken as 0, and "
    "those that add up to 0 are split equally, as the model's log tells";
const char* const kPluginAgain =
    "a plug-in entered again inside itself: it is not entered again, and the way ends at the stub "
    "(for that plug-in's share), as the model's log tells";
const char* const kRingRounds =
    "a ring that brings back more than a tenth of a billionth after 100 rounds";
const char* const kJoinInPart =
    "an and-join reached on some of its inputs only, or outside every and-fork: it goes on once "
    "every input has come, from the start point whose path brings the last (for the share of its "
    "arrivals that reach every input it reaches); the ways of the others end there";
const char* const kSynchronisation = "an n:m synchronisation";
const char* const kJoinOnRing =
    "an and-join left waiting for inputs from other paths on a ring through it";
const char* const kJoinOnOnePath =
    "an and-join that one start point's path comes to again outside every and-fork (round a "
    "ring through it, or on another of its inputs)";
const char* const kRingOnce =
    "a ring whose rounds bring back as much as went in (work without bound): the way round it "
    "ends where it comes back, as the model's log tells";
const char* const kUnboundPlugin =
    "a plug-in not bound at the entry the way comes in by: the stub does its own work in its place";
const char* const kLoopBody = "a loop entered by its loop-back, or without two exits";
const char* const kTooManyWays = "more ways through the design than the walk takes";
const char* const kUnreadableModel = "model: a text the reading cannot follow";
const char* const kModelGraph = "model: an activity graph whose visits are not clear";
const char* const kModelCallCycle = "model: a cycle of calls or forwardings";
}  // namespace lqn_work

using namespace lqn_work;

namespace {

// ---- The design's work

// The number a text holds whole (blanks around it aside), as strtod reads it; false for none.
bool WholeNumber(const char* text, double* value) {
  char* end = nullptr;
  *value = std::strtod(text, &end);
  if (end == text) return false;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0' && std::isfinite(*value);
}

// The service time of an element with these service requests: the first request's number as
// atof reads it, 1 when there is none or it is no time (not above 0, or not finite).
double ServiceTime(Cltn<ServiceRequest*>* requests) {
  if (requests == nullptr || requests->Size() == 0) return 1.0;
  const double value = std::atof(requests->GetAt(0)->RequestNumber());
  return value > 0.0 && std::isfinite(value) ? value : 1.0;
}

std::string Described(Hyperedge* element) {
  const char* name = element->HyperedgeName();
  std::string text = name != nullptr && name[0] != '\0' ? std::string(name) + " " : "";
  text += "(h" + std::to_string(element->Number()) + ")";
  if (Map* map = element->GetMap()) text += std::string(" in map ") + map->GetName();
  return text;
}

// Shares of weights (probabilities, floats): each over their sum. False when the weights need a
// reading first, as the model's log tells it: one below 0 or not finite is taken as 0, and
// weights that add up to 0 are split equally.
bool ShareOut(std::vector<double>* weights) {
  double sum = 0.0;
  bool as_drawn = true;
  for (double& weight : *weights) {
    if (!(weight >= 0.0) || !std::isfinite(weight)) {
      weight = 0.0;
      as_drawn = false;
    }
    sum += weight;
  }
  if (!(sum > 0.0)) {
    for (double& weight : *weights) weight = 1.0 / static_cast<double>(weights->size());
    return false;
  }
  for (double& weight : *weights) weight /= sum;
  return as_drawn;
}

// The start points of the map's paths, in path order.
std::vector<Hyperedge*> StartsOf(Map* map) {
  std::vector<Hyperedge*> starts;
  Cltn<Path*>* paths = map->Paths();
  for (int p = 0; paths != nullptr && p < paths->Size(); ++p) {
    Hyperedge* start = paths->GetAt(p)->StartEdge();
    if (IsOfType(start, kEdgeStart)) starts.push_back(start);
  }
  return starts;
}

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::fmax(std::fabs(a), 1.0); }

// The inputs of the and-joins that the paths of the start points walked so far have reached,
// the joins not having gone on.
using JoinInputs = std::map<Hyperedge*, std::set<Node*>>;

class DesignWalk {
 public:
  DesignWalk(StartWork* result, JoinInputs* join_inputs)
      : result_(result), join_inputs_(join_inputs) {}

  void FromStart(Hyperedge* start) {
    const double time = WalkFrom(Token{1.0, 0, 0, 0, 0.0}, start);
    result_->time = std::isnan(time) ? 0.0 : time;
  }

 private:
  // Where a token is: how much of an arrival it carries, the plug-in it walks (a frame: 0 the
  // top-level map), the and-fork branch it is on (a link of forks: 0 none), the loop round it
  // is in (a link of rounds: 0 none) and the time since the arrival (or since its round of a
  // loop's body began) on its way.
  struct Token {
    double weight;
    int frame;
    int forks;
    int loops;
    double time;
  };
  struct Frame {
    int parent;
    Stub* stub;
    Map* plugin;
  };
  struct ForkLink {
    int parent;
    int fork;  // index into fork_rounds_
    int branch;
  };
  struct LoopLink {
    int parent;
    int round;  // index into loop_rounds_
  };
  // A token that reached an and-join, waiting there for the other branches of its fork.
  struct Arrival {
    Hyperedge* join;
    int frame;
    Node* input;
    int forks;  // the branches the token is on
    double weight;
    int loops;
    double time;
  };
  struct ForkRound {
    double weight;
    std::vector<Arrival> arrivals;
  };
  struct LoopRound {
    Hyperedge* loop;
    int frame;
  };

  // The walks below give the time at which the ways of a token end (the latest of ways walked
  // side by side, the mean of ways one of which is taken by its share), or none (NaN) when all
  // of them wait at and-joins, whose gathering goes on with their time.
  static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

  static double Latest(double a, double b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return std::fmax(a, b);
  }

  // The mean of the ends of ways taken by their shares, over those that end.
  struct Mean {
    double sum = 0.0;
    double shares = 0.0;
    void Add(double share, double time) {
      if (std::isnan(time)) return;
      sum += share * time;
      shares += share;
    }
    double Value(const std::vector<double>& all) const {
      if (shares > 0.0) return sum / shares;
      // Every way of share 0 or waiting: the plain mean of those that end.
      double total = 0.0;
      int count = 0;
      for (double time : all) {
        if (std::isnan(time)) continue;
        total += time;
        ++count;
      }
      return count > 0 ? total / count : kNone;
    }
  };

  bool Fail(const char* reason, const std::string& detail) {
    if (result_->skip.empty()) {
      result_->skip = reason;
      result_->detail = detail;
    }
    return false;
  }
  bool Failed() const { return !result_->skip.empty(); }

  // A reading of a shape whose meaning the design leaves open, told beside the start's work.
  void Read(const char* reading, const std::string& detail) {
    if (result_->reading.empty()) {
      result_->reading = reading;
      result_->reading_detail = detail;
    }
  }

  // The element's work for the token; its service time.
  double AddWork(const Token& token, Hyperedge* element, Cltn<ServiceRequest*>* requests,
                 const char* name) {
    const double service = ServiceTime(requests);
    ElementWork& work = result_->work[element->Number()];
    if (work.name.empty()) work.name = name != nullptr ? name : "";
    work.work += token.weight * service;
    return service;
  }

  // The ways on from an element, connections to waiting places and start points aside (a way
  // that triggers another path ends there: that path's work is its own start point's).
  static std::vector<Node*> WaysOn(Hyperedge* element) {
    std::vector<Node*> ways;
    Cltn<Node*>* targets = element->TargetNodes();
    for (int i = 0; i < targets->Size(); ++i) {
      Node* node = targets->GetAt(i);
      if (node != nullptr && node->Type() != kNodeConnection) ways.push_back(node);
    }
    return ways;
  }

  int FrameOf(int parent, Stub* stub, Map* plugin) {
    const auto key = std::make_tuple(parent, stub, plugin);
    auto found = frame_index_.find(key);
    if (found != frame_index_.end()) return found->second;
    frames_.push_back(Frame{parent, stub, plugin});
    const int index = static_cast<int>(frames_.size());  // frame 0 is the top level
    frame_index_.emplace(key, index);
    return index;
  }
  const Frame& FrameAt(int index) const { return frames_[static_cast<std::size_t>(index - 1)]; }

  // The elements on the way of the token being walked, each in its frame, with the weight the
  // token had there. A way that comes back to an element on it goes round a ring: round after
  // round while each brings back less of the arrival, until what comes back is too little to
  // count; a ring that brings back as much as went in has no way out (its work has no bound).
  class OnWay {
   public:
    explicit OnWay(DesignWalk* walk) : walk_(walk) {}
    ~OnWay() {
      for (const auto& key : added_) {
        std::vector<double>& weights = walk_->way_[key];
        weights.pop_back();
        if (weights.empty()) walk_->way_.erase(key);
      }
    }
    OnWay(const OnWay&) = delete;
    OnWay& operator=(const OnWay&) = delete;
    // False when the token stops: a failure, too little of it left round a ring, or a ring
    // that brings back all of it (`round` then true). A stub with plug-ins comes back only by
    // the entry it was passed by: by another it begins its plug-ins elsewhere, as a scenario run
    // enters them again.
    bool Add(const Token& token, Hyperedge* element, bool* round = nullptr,
             Node* entry = nullptr) {
      const auto key = std::make_tuple(token.frame, element, entry);
      std::vector<double>& weights = walk_->way_[key];
      if (!weights.empty()) {
        if (!(token.weight < weights.back() * (1.0 - 1e-9))) {
          // No round brings back less: the way ends where it comes back, after one round.
          walk_->Read(kRingOnce, Described(element) + " is reached again round a ring");
          if (round != nullptr) *round = true;
          return false;
        }
        if (token.weight < kNegligible) return false;
        if (weights.size() >= kMostRounds) return walk_->Fail(kRingRounds, Described(element));
      }
      weights.push_back(token.weight);
      added_.push_back(key);
      return true;
    }

   private:
    DesignWalk* walk_;
    std::vector<std::tuple<int, Hyperedge*, Node*>> added_;
  };

  // The token at an element of its own, a start point: on from it.
  double WalkFrom(const Token& token, Hyperedge* element) {
    OnWay way(this);
    if (!way.Add(token, element)) return token.time;
    return WalkOn(token, element, &way);
  }

  // The token on from an element along each of its ways: the whole of it down each.
  double WalkOn(const Token& token, Hyperedge* element, OnWay* way) {
    return WalkEach(token, WaysOn(element), way);
  }

  // The whole token down each of the ways; none, and it ends.
  double WalkEach(const Token& token, const std::vector<Node*>& ways, OnWay* way) {
    if (ways.empty()) return token.time;
    if (ways.size() == 1) return Walk(token, ways.front(), way);
    double latest = kNone;
    for (Node* node : ways) {
      if (Failed()) break;
      OnWay branch(this);
      latest = Latest(latest, Walk(token, node, &branch));
    }
    return latest;
  }

  // The token goes through `via` into the elements after it, until it stops.
  double Walk(Token token, Node* via, OnWay* way) {
    while (!Failed()) {
      Hyperedge* element = via != nullptr ? via->NextEdge() : nullptr;
      if (element == nullptr) return token.time;
      if (++steps_ > kMaxSteps) {
        Fail(kTooManyWays, std::to_string(kMaxSteps) + " steps");
        break;
      }
      const int type = element->EdgeType();
      if (type == kEdgeSynchronization && element->SourceCount() > 1 &&
          element->TargetCount() <= 1) {
        if (token.forks != 0) {
          Arrive(token, element, via);
          return kNone;
        }
        // Its other inputs come from other paths: it goes on with this one if it is the last.
        Read(kJoinInPart,
             Described(element) + " is reached outside the branches of every and-fork");
        if (!joins_met_.insert(element).second) {
          Fail(kJoinOnOnePath, Described(element));
          return kNone;
        }
        if (!Completes(element, {via})) return WaitsAt(element, token.time);
      }
      if (type == kEdgeLoop && via == static_cast<Loop*>(element)->LoopBackEntry())
        return LoopBack(token, static_cast<Loop*>(element));
      bool round = false;
      const bool plugged = type == kEdgeStub && static_cast<Stub*>(element)->HasPlugins();
      if (!way->Add(token, element, &round, plugged ? via : nullptr)) {
        // A stub without plug-ins, reached again round a ring, works once more before the way
        // ends.
        if (round && type == kEdgeStub && !static_cast<Stub*>(element)->HasPlugins())
          token.time += AddWork(token, element, static_cast<Stub*>(element)->ServiceRequests(),
                                static_cast<Stub*>(element)->GetName());
        return token.time;
      }
      switch (type) {
        case kEdgeResponsibility: {
          Responsibility* responsibility =
              static_cast<ResponsibilityReference*>(element)->GetResponsibility();
          token.time +=
              AddWork(token, element,
                      responsibility != nullptr ? responsibility->ServiceRequests() : nullptr,
                      responsibility != nullptr ? responsibility->Name() : "");
          break;
        }
        case kEdgeOrFork:
          return WalkOrFork(token, static_cast<OrFork*>(element));
        case kEdgeSynchronization:
          if (element->SourceCount() > 1 && element->TargetCount() > 1) {
            Fail(kSynchronisation, Described(element));
            return kNone;
          }
          if (element->TargetCount() > 1) return WalkAndFork(token, element);
          break;
        case kEdgeStub: {
          auto* stub = static_cast<Stub*>(element);
          if (stub->HasPlugins()) return WalkPlugins(token, stub, via);
          token.time += AddWork(token, element, stub->ServiceRequests(), stub->GetName());
          break;
        }
        case kEdgeLoop: {
          auto* loop = static_cast<Loop*>(element);
          if (!WalkLoop(&token, loop, via)) return kNone;
          via = loop->MainExit();
          continue;
        }
        case kEdgeResult:
          if (token.frame != 0) return LeavePlugin(token, static_cast<Result*>(element), way);
          return token.time;
        default:
          break;
      }
      const std::vector<Node*> ways = WaysOn(element);
      if (ways.size() != 1) return WalkOn(token, element, way);
      via = ways.front();
    }
    return kNone;
  }

  double WalkOrFork(const Token& token, OrFork* fork) {
    Cltn<Node*>* targets = fork->TargetNodes();
    std::vector<double> shares;
    for (int i = 0; i < targets->Size(); ++i) {
      BranchCharacteristic* branch = fork->BranchOf(targets->GetAt(i));
      shares.push_back(branch != nullptr ? branch->Probability() : 1.0);
    }
    if (!ShareOut(&shares)) Read(kShares, Described(fork));
    Mean mean;
    std::vector<double> ends;
    for (int i = 0; i < targets->Size() && !Failed(); ++i) {
      Token branch = token;
      const double share = shares[static_cast<std::size_t>(i)];
      branch.weight *= share;
      OnWay way(this);
      ends.push_back(Walk(branch, targets->GetAt(i), &way));
      mean.Add(share, ends.back());
    }
    return mean.Value(ends);
  }

  double WalkAndFork(const Token& token, Hyperedge* fork) {
    const int round = static_cast<int>(fork_rounds_.size());
    fork_rounds_.push_back(ForkRound{token.weight, {}});
    Cltn<Node*>* targets = fork->TargetNodes();
    double latest = kNone;
    for (int i = 0; i < targets->Size() && !Failed(); ++i) {
      Token branch = token;
      fork_links_.push_back(ForkLink{token.forks, round, i});
      branch.forks = static_cast<int>(fork_links_.size());
      OnWay way(this);
      latest = Latest(latest, Walk(branch, targets->GetAt(i), &way));
    }
    if (Failed()) return kNone;
    return Latest(latest, Gather(token, round, fork));
  }

  void Arrive(const Token& token, Hyperedge* join, Node* input) {
    const ForkLink& link = fork_links_[static_cast<std::size_t>(token.forks - 1)];
    fork_rounds_[static_cast<std::size_t>(link.fork)].arrivals.push_back(
        Arrival{join, token.frame, input, token.forks, token.weight, token.loops, token.time});
  }

  // The branch of the fork's round that the arrival came along.
  int BranchOf(const Arrival& arrival, int round) const {
    for (int link = arrival.forks; link != 0;) {
      const ForkLink& at = fork_links_[static_cast<std::size_t>(link - 1)];
      if (at.fork == round) return at.branch;
      link = at.parent;
    }
    return -1;
  }

  // The branches of the and-fork have all been walked: each join that its branches reach on
  // every input, each input from a branch of its own, goes on once, when the latest of its
  // inputs arrives (each input at the mean time of the parts of its branch that reach it). The
  // arrivals at a join that its branches do not fill wait for the branches of the fork around it.
  double Gather(const Token& token, int round, Hyperedge* fork) {
    const double weight = fork_rounds_[static_cast<std::size_t>(round)].weight;
    const std::vector<Arrival> arrivals = fork_rounds_[static_cast<std::size_t>(round)].arrivals;
    std::vector<Arrival> waiting;
    std::set<std::pair<int, Hyperedge*>> gathered;
    double latest = kNone;
    for (const Arrival& first : arrivals) {
      if (!gathered.insert(std::make_pair(first.frame, first.join)).second) continue;
      // Each input of the join: the branch that reaches it, how much of it, and when.
      struct Input {
        int branch;
        double weight;
        double timed;  // weight times time
      };
      std::map<Node*, Input> inputs;
      std::set<int> branches;
      bool whole = true;
      std::vector<Arrival> group;
      for (const Arrival& arrival : arrivals) {
        if (arrival.join != first.join || arrival.frame != first.frame) continue;
        group.push_back(arrival);
        const int branch = BranchOf(arrival, round);
        auto found = inputs.emplace(arrival.input, Input{branch, 0.0, 0.0}).first;
        whole = whole && found->second.branch == branch && arrival.loops == first.loops;
        found->second.weight += arrival.weight;
        found->second.timed += arrival.weight * arrival.time;
        branches.insert(branch);
      }
      Cltn<Node*>* sources = first.join->SourceNodes();
      whole = whole && static_cast<int>(inputs.size()) == sources->Size() &&
              branches.size() == inputs.size();
      double time = 0.0;
      for (int i = 0; whole && i < sources->Size(); ++i) {
        auto found = inputs.find(sources->GetAt(i));
        whole = found != inputs.end() && Near(found->second.weight, weight);
        if (whole && weight > 0.0) time = std::fmax(time, found->second.timed / weight);
      }
      if (!whole) {
        waiting.insert(waiting.end(), group.begin(), group.end());
        continue;
      }
      OnWay way(this);
      const Token on{weight, first.frame, token.forks, first.loops, time};
      if (!way.Add(on, first.join)) {
        if (Failed()) return kNone;
        continue;
      }
      latest = Latest(latest, WalkOn(on, first.join, &way));
      if (Failed()) return kNone;
    }
    if (waiting.empty()) return latest;
    if (token.forks == 0) return Latest(latest, GoOnInPart(token, weight, waiting, fork));
    const ForkLink& outer = fork_links_[static_cast<std::size_t>(token.forks - 1)];
    std::vector<Arrival>& later = fork_rounds_[static_cast<std::size_t>(outer.fork)].arrivals;
    later.insert(later.end(), waiting.begin(), waiting.end());
    return latest;
  }

  // The joins that the branches of the outermost fork reached on some inputs only, or more than
  // once: each goes on for the share of arrivals on which every input it is reached by arrives
  // (the inputs of branches apart arriving apart: the product of their shares), when the latest
  // of them arrives; the inputs no branch reaches are taken to come from other paths.
  double GoOnInPart(const Token& token, double weight, const std::vector<Arrival>& waiting,
                    Hyperedge* fork) {
    double latest = kNone;
    std::set<std::pair<int, Hyperedge*>> gathered;
    for (const Arrival& first : waiting) {
      if (!gathered.insert(std::make_pair(first.frame, first.join)).second) continue;
      std::map<Node*, std::pair<double, double>> inputs;  // weight, weight times time
      for (const Arrival& arrival : waiting) {
        if (arrival.join != first.join || arrival.frame != first.frame) continue;
        std::pair<double, double>& input = inputs[arrival.input];
        input.first += arrival.weight;
        input.second += arrival.weight * arrival.time;
      }
      Read(kJoinInPart, Described(first.join) + " after the and-fork " + Described(fork));
      double share = 1.0, time = 0.0;
      std::set<Node*> reached;
      for (const auto& input : inputs) {
        reached.insert(input.first);
        if (!(weight > 0.0) || !(input.second.first > 0.0)) {
          share = 0.0;
          continue;
        }
        share *= std::fmin(1.0, input.second.first / weight);
        time = std::fmax(time, input.second.second / input.second.first);
      }
      joins_met_.insert(first.join);
      // Inputs still to come from other paths: the ways that came end here.
      if (!Completes(first.join, reached)) {
        latest = Latest(latest, WaitsAt(first.join, time));
        if (Failed()) return kNone;
        continue;
      }
      OnWay way(this);
      const Token on{weight * share, first.frame, token.forks, first.loops, time};
      if (!way.Add(on, first.join)) {
        if (Failed()) return kNone;
        continue;
      }
      latest = Latest(latest, WalkOn(on, first.join, &way));
      if (Failed()) return kNone;
    }
    return latest;
  }

  // An and-join reached on `inputs` by a way of no fork that gathers them all: whether, with the
  // inputs the paths walked before brought, every input has come, so that it goes on (and waits
  // afresh); else it keeps the inputs for the paths walked after.
  bool Completes(Hyperedge* join, const std::set<Node*>& inputs) {
    std::set<Node*>& came = (*join_inputs_)[join];
    came.insert(inputs.begin(), inputs.end());
    Cltn<Node*>* sources = join->SourceNodes();
    for (int i = 0; i < sources->Size(); ++i) {
      if (came.count(sources->GetAt(i)) == 0) return false;
    }
    join_inputs_->erase(join);
    return true;
  }

  // The ways that come to an and-join whose other inputs are still to come end there, at
  // `time`; on a ring through the join, what the path after it brings back round is not clear.
  double WaitsAt(Hyperedge* join, double time) {
    std::vector<Hyperedge*> ahead{join};
    std::set<Hyperedge*> seen{join};
    for (std::size_t i = 0; i < ahead.size(); ++i) {
      for (Node* node : WaysOn(ahead[i])) {
        Hyperedge* next = node->NextEdge();
        if (next == join) {
          Fail(kJoinOnRing, Described(join));
          return kNone;
        }
        if (next != nullptr && seen.insert(next).second) ahead.push_back(next);
      }
    }
    return time;
  }

  // The start point of the plug-in that a way in by `entry` begins at: the one bound there; a
  // stub of one plug-in with no binding for the entry begins at its plug-in's only start point.
  static Start* StartIn(Stub* stub, Map* plugin, Node* entry) {
    PluginBinding* binding = stub->BindingOf(plugin);
    if (binding == nullptr) return nullptr;
    Cltn<PluginConnection*>* in = binding->InConnections();
    for (int i = 0; i < in->Size(); ++i) {
      if (in->GetAt(i)->stub_node == entry) return binding->BoundStart(entry);
    }
    if (stub->Plugins()->Size() != 1 || plugin == nullptr) return nullptr;
    const std::vector<Hyperedge*> starts = StartsOf(plugin);
    return starts.size() == 1 ? static_cast<Start*>(starts.front()) : nullptr;
  }

  double WalkPlugins(const Token& token, Stub* stub, Node* entry) {
    Cltn<Map*>* plugins = stub->Plugins();
    std::vector<double> shares;
    for (int i = 0; i < plugins->Size(); ++i) {
      PluginBinding* binding = stub->BindingOf(plugins->GetAt(i));
      shares.push_back(binding != nullptr ? binding->Probability() : 1.0);
    }
    if (plugins->Size() == 1) {
      shares.assign(1, 1.0);
    } else if (!ShareOut(&shares)) {
      Read(kShares, Described(stub));
    }
    Mean mean;
    std::vector<double> ends;
    for (int i = 0; i < plugins->Size() && !Failed(); ++i) {
      Map* plugin = plugins->GetAt(i);
      Start* start = StartIn(stub, plugin, entry);
      const double share = shares[static_cast<std::size_t>(i)];
      if (start == nullptr) {
        // Its share of the way does the stub's own work, and goes on along each way out.
        Read(kUnboundPlugin, Described(stub) + std::string(", plug-in ") +
                                 (plugin != nullptr ? plugin->GetName() : "none"));
        Token standing = token;
        standing.weight *= share;
        standing.time += AddWork(standing, stub, stub->ServiceRequests(), stub->GetName());
        OnWay way(this);
        ends.push_back(WalkOn(standing, stub, &way));
        mean.Add(share, ends.back());
        continue;
      }
      bool again = false;
      for (int frame = token.frame; frame != 0 && !again; frame = FrameAt(frame).parent)
        again = FrameAt(frame).plugin == plugin;
      if (again) {
        Read(kPluginAgain, Described(stub) + " enters its own plug-in " + plugin->GetName());
        ends.push_back(token.time);
        mean.Add(share, ends.back());
        continue;
      }
      Token inside = token;
      inside.weight *= share;
      inside.frame = FrameOf(token.frame, stub, plugin);
      ends.push_back(WalkFrom(inside, start));
      mean.Add(share, ends.back());
    }
    return mean.Value(ends);
  }

  // The token at an end point of its plug-in leaves by the exit of the stub the end is bound
  // to, in the stub's map: the first the binding lists where it binds the end to several, as the
  // editor's scenario run leaves; where it is bound to none, the way ends there.
  double LeavePlugin(Token token, Result* end_point, OnWay* way) {
    const Frame frame = FrameAt(token.frame);
    std::vector<Node*> exits;
    Cltn<PluginConnection*>* out = frame.stub->OutConnections(frame.plugin);
    for (int i = 0; out != nullptr && i < out->Size() && exits.empty(); ++i) {
      if (out->GetAt(i)->bound_element == end_point) exits.push_back(out->GetAt(i)->stub_node);
    }
    // One exit of the stub, and one end point in the plug-in, need no binding.
    if (exits.empty() && frame.stub->BoundStubExit(end_point, frame.plugin) != nullptr)
      exits.push_back(frame.stub->TargetNodes()->GetAt(0));
    if (exits.empty()) return token.time;
    if (token.loops != 0 && LoopFrame(token.loops) == token.frame) {
      Fail(kLoopBody, "a way of its body leaves its plug-in at " + Described(end_point));
      return kNone;
    }
    token.frame = frame.parent;
    return WalkEach(token, exits, way);
  }

  int LoopFrame(int loops) const {
    const LoopLink& link = loop_links_[static_cast<std::size_t>(loops - 1)];
    return loop_rounds_[static_cast<std::size_t>(link.round)].frame;
  }

  // A loop reached by its main entry: its body, count times (a count as atof reads it, 1 when
  // it is none or not above 0), each round taking the time of the body's ways; the token then
  // at the main exit. False when the walk stops.
  bool WalkLoop(Token* token, Loop* loop, Node* via) {
    if (via != loop->MainEntry())
      return Fail(kLoopBody, "a way enters " + Described(loop) + " by its loop-back");
    if (loop->TargetCount() != 2 || loop->LoopBackExit() == nullptr || loop->MainExit() == nullptr)
      return Fail(kLoopBody, Described(loop) + " has no exit and loop-back exit");
    const char* text = loop->LoopCount();
    double count = text != nullptr ? std::atof(text) : 0.0;
    if (!(count > 0.0) || !std::isfinite(count)) count = 1.0;
    const int round = static_cast<int>(loop_rounds_.size());
    loop_rounds_.push_back(LoopRound{loop, token->frame});
    loop_links_.push_back(LoopLink{token->loops, round});
    Token body = *token;
    body.weight *= count;
    body.loops = static_cast<int>(loop_links_.size());
    body.time = 0.0;
    double taken = kNone;
    {
      OnWay way(this);
      taken = Walk(body, loop->LoopBackExit(), &way);
    }
    if (Failed()) return false;
    if (!std::isnan(taken)) token->time += count * taken;
    return true;
  }

  // A token back at a loop by its loop-back: the round it is on ends.
  double LoopBack(const Token& token, Loop* loop) {
    if (token.loops != 0) {
      const LoopLink& link = loop_links_[static_cast<std::size_t>(token.loops - 1)];
      const LoopRound& round = loop_rounds_[static_cast<std::size_t>(link.round)];
      if (round.loop == loop && round.frame == token.frame) return token.time;
    }
    Fail(kLoopBody, "a way enters " + Described(loop) + " by its loop-back");
    return kNone;
  }

  static constexpr long kMaxSteps = 500000;
  // Less of an arrival than this coming back round a ring is not walked further; a ring still
  // bringing back more after this many rounds is not walked at all.
  static constexpr double kNegligible = 1e-10;
  static constexpr std::size_t kMostRounds = 100;

  StartWork* result_;
  JoinInputs* join_inputs_;
  // The and-joins this start point's path came to outside every and-fork, or that it left short.
  std::set<Hyperedge*> joins_met_;
  long steps_ = 0;
  std::vector<Frame> frames_;
  std::map<std::tuple<int, Stub*, Map*>, int> frame_index_;
  std::vector<ForkLink> fork_links_;
  std::vector<ForkRound> fork_rounds_;
  std::vector<LoopLink> loop_links_;
  std::vector<LoopRound> loop_rounds_;
  std::map<std::tuple<int, Hyperedge*, Node*>, std::vector<double>> way_;
};

}  // namespace

WorkWalk ExpectedWork(Cltn<Map*>* maps) {
  WorkWalk result;
  std::vector<Hyperedge*> starts;
  for (int m = 0; maps != nullptr && m < maps->Size(); ++m) {
    Map* map = maps->GetAt(m);
    if (!map->IsRootMap() || !map->HasNoParents()) continue;
    const std::vector<Hyperedge*> own = StartsOf(map);
    starts.insert(starts.end(), own.begin(), own.end());
  }
  JoinInputs join_inputs;
  for (Hyperedge* start : starts) {
    result.starts.emplace_back();
    result.starts.back().name = Described(start);
    DesignWalk(&result.starts.back(), &join_inputs).FromStart(start);
  }
  return result;
}

// ---- The model's work

namespace {

// The element an activity of the model does the work of: the number in "_h<n>" or "_Stub<n>"
// at the end of its name, before the words the writer appends and the number that makes a
// repeated name unique; 0 for none.
int ElementOf(std::string name) {
  const auto ends_with = [&name](const std::string& tail) {
    return name.size() >= tail.size() &&
           name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
  };
  const auto digits_at_end = [&name]() {
    std::size_t digits = 0;
    while (digits < name.size() &&
           std::isdigit(static_cast<unsigned char>(name[name.size() - 1 - digits])) != 0)
      ++digits;
    return digits;
  };
  std::size_t digits = digits_at_end();
  if (digits > 0 && digits < name.size() && name[name.size() - 1 - digits] == '_')
    name.resize(name.size() - 1 - digits);
  for (const char* word : {"_SendReply", "_OrFork", "_OrJoin", "_AndFork", "_AndJoin"}) {
    if (ends_with(word)) {
      name.resize(name.size() - std::string(word).size());
      break;
    }
  }
  for (const char* word : {"_SyncCall", "_AsyncCall"}) {
    if (ends_with(word)) {
      name.resize(name.size() - std::string(word).size());
      break;
    }
  }
  digits = digits_at_end();
  if (digits == 0 || digits > 9) return 0;
  const std::string number = name.substr(name.size() - digits);
  name.resize(name.size() - digits);
  if (!ends_with("_h") && !ends_with("_Stub")) return 0;
  return std::atoi(number.c_str());
}

struct Step {
  std::string to;
  double share;      // the or-branch's written share, 1 for any other step
  double tolerance;  // how far the share written may be from the one meant
  bool or_branch;
};

struct Call {
  std::string entry;
  double mean;
  bool waits;  // a call whose reply the caller waits for ("y"), not a send ("z")
};

struct Activity {
  double service = 0.0;
  std::vector<Call> calls;
  std::vector<Step> next;
  char join = 0;  // '+' or '&' for a join
  std::vector<std::string> before;
  int led_to = 0;        // statements that lead to it
  bool replies = false;  // it sends its entry's reply
};

struct Task {
  bool reference = false;
  std::vector<std::string> entries;
  std::map<std::string, Activity> activities;
};

struct Entry {
  std::string task;
  std::string first;
  std::vector<std::pair<std::string, double>> forwards;
};

// What one invocation of an entry does: the invocations of other entries, and the work of
// each element, with their allowances.
struct EntryWork {
  struct Amount {
    double value = 0.0;
    double allowance = 0.0;
  };
  std::map<std::string, Amount> requests;
  std::map<int, Amount> work;
  std::map<int, std::string> names;
  std::vector<std::string> order;  // the activities reached, each after those leading to it
};

class ModelReader {
 public:
  explicit ModelReader(const std::string& text, WorkWalk* result)
      : tokens_(LqnModelTokens(text)), result_(result) {}

  void Run() {
    if (!Read()) {
      result_->skip = kUnreadableModel;
      result_->detail = "at " + Where();
      return;
    }
    for (const std::string& task_name : task_order_) {
      const Task& task = tasks_[task_name];
      if (!task.reference) continue;
      result_->starts.emplace_back();
      start_ = &result_->starts.back();
      start_->name = task_name;
      if (task.entries.size() != 1) {
        Fail(kModelGraph, "reference task " + task_name + " has other than one entry");
      } else if (!Invocations(task.entries.front(), &start_->work)) {
        start_->work.clear();
      } else {
        start_->time = EntryTime(task.entries.front()).done;
        // The numbers the file writes are rounded as the work's are.
        for (const auto& element : start_->work)
          start_->time_allowance += element.second.allowance + 2e-6 * element.second.work;
      }
    }
  }

 private:
  bool Fail(const char* reason, const std::string& detail) {
    if (start_ != nullptr && start_->skip.empty()) {
      start_->skip = reason;
      start_->detail = detail;
    }
    return false;
  }

  std::string Where() const {
    if (at_ >= tokens_.size()) return "the end";
    return "line " + std::to_string(tokens_[at_].line) + " (\"" + tokens_[at_].text + "\")";
  }
  const std::string& Peek() const {
    static const std::string kNone;
    return at_ < tokens_.size() ? tokens_[at_].text : kNone;
  }
  bool Take(const std::string& text) {
    if (Peek() != text) return false;
    ++at_;
    return true;
  }
  bool Word(std::string* word) {
    static const std::set<std::string> kPunctuation{":", ";", "+", "&", "(", ")", "[", "]", "->"};
    if (at_ >= tokens_.size() || kPunctuation.count(Peek()) != 0) return false;
    *word = tokens_[at_++].text;
    return true;
  }
  bool Number(double* value) {
    std::string word;
    return Word(&word) && WholeNumber(word.c_str(), value);
  }
  bool SkipTo(const std::string& text) {
    while (at_ < tokens_.size() && Peek() != text) ++at_;
    return Take(text);
  }

  bool Read() {
    double count = 0.0;
    if (!Take("G") || !SkipTo("-1")) return false;
    if (!Take("P") || !Number(&count) || !SkipTo("-1")) return false;
    if (!Take("T") || !Number(&count)) return false;
    while (Take("t")) {
      std::string name, kind, processor;
      if (!Word(&name) || !Word(&kind) || (kind != "r" && kind != "f")) return false;
      Task& task = tasks_[name];
      task.reference = kind == "r";
      task_order_.push_back(name);
      std::string entry;
      while (!Take("-1")) {
        if (!Word(&entry)) return false;
        task.entries.push_back(entry);
        entries_[entry].task = name;
      }
      if (!Word(&processor)) return false;
    }
    if (!Take("-1") || !Take("E") || !Number(&count)) return false;
    while (Peek() == "A" || Peek() == "F") {
      const bool first = Take("A");
      if (!first) ++at_;
      std::string entry, other;
      if (!Word(&entry) || !Word(&other) || entries_.count(entry) == 0) return false;
      if (first) {
        entries_[entry].first = other;
      } else {
        double probability = 0.0;
        if (!Number(&probability) || !Take("-1")) return false;
        entries_[entry].forwards.emplace_back(other, probability);
      }
    }
    if (!Take("-1")) return false;
    while (at_ < tokens_.size()) {
      if (!Block()) return false;
    }
    return true;
  }

  bool Block() {
    std::string name;
    if (!Take("A") || !Word(&name) || tasks_.count(name) == 0) return false;
    Task& task = tasks_[name];
    while (Peek() == "f" || Peek() == "s" || Peek() == "y" || Peek() == "z") {
      const std::string kind = tokens_[at_++].text;
      std::string activity, word;
      if (!Word(&activity)) return false;
      Activity& it = task.activities[activity];
      double value = 0.0;
      if (kind == "f") {
        if (!Word(&word)) return false;
      } else if (kind == "s") {
        if (!Number(&value)) return false;
        it.service = value;
      } else {
        if (!Word(&word) || !Number(&value)) return false;
        it.calls.push_back(Call{word, value, kind == "y"});
      }
    }
    if (Take(":")) {
      do {
        if (!Statement(&task)) return false;
      } while (Take(";"));
    }
    return Take("-1");
  }

  // One name of a statement's list before "->", with the reply it may send.
  bool Listed(std::string* name) {
    if (!Word(name)) return false;
    if (!Take("[")) return true;
    std::string entry;
    return Word(&entry) && Take("]") && (replied_.push_back(*name), true);
  }

  bool Statement(Task* task) {
    replied_.clear();
    std::vector<std::string> before(1);
    if (!Listed(&before.front())) return false;
    char joiner = 0;
    if (Peek() == "+" || Peek() == "&") {
      joiner = Peek()[0];
      while (Take(std::string(1, joiner))) {
        before.emplace_back();
        if (!Listed(&before.back())) return false;
      }
    }
    for (const std::string& name : replied_) {
      auto activity = task->activities.find(name);
      if (activity == task->activities.end()) return false;
      activity->second.replies = true;
    }
    if (!Take("->")) return before.size() == 1;
    std::vector<Step> after;
    if (Peek() == "(") {
      while (Take("(")) {
        Step step{"", 0.0, 0.0, true};
        if (!Number(&step.share) || !Take(")") || !Word(&step.to)) return false;
        after.push_back(step);
        if (!Take("+")) break;
      }
      // Each share is written in six decimals, a millionth raised or lowered here and there so
      // that they add up to 1.
      for (Step& step : after) step.tolerance = 1e-6 * static_cast<double>(after.size() + 1);
    } else {
      do {
        after.push_back(Step{"", 1.0, 0.0, false});
        if (!Word(&after.back().to)) return false;
      } while (Take("&"));
    }
    for (const std::string& name : before) {
      if (task->activities.count(name) == 0) return false;
    }
    for (const Step& step : after) {
      if (task->activities.count(step.to) == 0) return false;
      ++task->activities[step.to].led_to;
    }
    if (before.size() > 1) {
      if (after.size() != 1) return false;
      Activity& join = task->activities[after.front().to];
      join.join = joiner;
      join.before = before;
    }
    for (const std::string& name : before) {
      std::vector<Step>& next = task->activities[name].next;
      next.insert(next.end(), after.begin(), after.end());
    }
    return true;
  }

  // The visits of each activity of the entry's graph per invocation, and what they do.
  bool EntryWorkOf(const std::string& entry_name, EntryWork* work) {
    const Entry& entry = entries_[entry_name];
    Task& task = tasks_[entry.task];
    for (const auto& forward : entry.forwards) {
      EntryWork::Amount& amount = work->requests[forward.first];
      amount.value += forward.second;
      amount.allowance += 5e-7;
    }
    if (entry.first.empty()) return true;
    if (task.activities.count(entry.first) == 0)
      return Fail(kModelGraph, "entry " + entry_name + " starts at no activity");
    // The activities the entry reaches, and how many steps lead to each from among them.
    std::map<std::string, int> waiting;
    std::vector<std::string> ahead{entry.first};
    waiting[entry.first] = 0;
    for (std::size_t i = 0; i < ahead.size(); ++i) {
      for (const Step& step : task.activities[ahead[i]].next) {
        if (waiting.emplace(step.to, 0).second) ahead.push_back(step.to);
        ++waiting[step.to];
      }
    }
    if (waiting[entry.first] != 0)
      return Fail(kModelGraph, "the activities of " + entry_name + " run in a circle");
    // Visits in the order of the graph: each activity once every step into it is known.
    struct Visits {
      std::vector<double> in;
      std::vector<double> in_allowance;
    };
    std::map<std::string, Visits> visits;
    visits[entry.first] = Visits{{1.0}, {0.0}};
    std::vector<std::string> ready{entry.first};
    std::size_t done = 0;
    while (!ready.empty()) {
      const std::string name = ready.back();
      ready.pop_back();
      ++done;
      work->order.push_back(name);
      const Activity& activity = task.activities[name];
      const Visits& into = visits[name];
      double value = 0.0, allowance = 0.0;
      if (activity.join == '&') {
        if (into.in.size() != activity.before.size())
          return Fail(kModelGraph, "and-join " + name + " of " + entry_name);
        value = into.in.front();
        for (std::size_t i = 0; i < into.in.size(); ++i) {
          if (!Near(into.in[i], value))
            return Fail(kModelGraph, "and-join " + name + " of " + entry_name +
                                         " gathers branches of unequal visits");
          allowance = std::fmax(allowance, into.in_allowance[i]);
        }
      } else {
        if (into.in.size() > 1 && activity.join != '+')
          return Fail(kModelGraph, name + " of " + entry_name + " follows two without a join");
        for (std::size_t i = 0; i < into.in.size(); ++i) {
          value += into.in[i];
          allowance += into.in_allowance[i];
        }
      }
      if (const int element = ElementOf(name)) {
        EntryWork::Amount& amount = work->work[element];
        amount.value += value * activity.service;
        amount.allowance += allowance * activity.service + value * 5e-7;
        work->names.emplace(element, name);
      }
      for (const Call& call : activity.calls) {
        EntryWork::Amount& amount = work->requests[call.entry];
        amount.value += value * call.mean;
        amount.allowance += allowance * call.mean + value * 5e-7;
      }
      for (const Step& step : activity.next) {
        Visits& next = visits[step.to];
        next.in.push_back(value * step.share);
        next.in_allowance.push_back(allowance * step.share + value * step.tolerance);
        if (--waiting[step.to] == 0) ready.push_back(step.to);
      }
    }
    if (done != waiting.size())
      return Fail(kModelGraph, "the activities of " + entry_name + " run in a circle");
    return true;
  }

  // The work of one invocation of a reference entry, through every entry it invokes.
  bool Invocations(const std::string& reference, WorkByElement* work) {
    // The entries it reaches, and how many requests lead to each from among them.
    std::map<std::string, int> waiting{{reference, 0}};
    std::vector<std::string> ahead{reference};
    for (std::size_t i = 0; i < ahead.size(); ++i) {
      const EntryWork* entry = Known(ahead[i]);
      if (entry == nullptr) return false;
      for (const auto& request : entry->requests) {
        if (entries_.count(request.first) == 0)
          return Fail(kUnreadableModel, "a request of " + ahead[i] + " to no entry");
        if (waiting.emplace(request.first, 0).second) ahead.push_back(request.first);
        ++waiting[request.first];
      }
    }
    std::map<std::string, EntryWork::Amount> invoked;
    invoked[reference].value = 1.0;
    std::vector<std::string> ready{reference};
    std::size_t done = 0;
    while (!ready.empty()) {
      const std::string name = ready.back();
      ready.pop_back();
      ++done;
      const EntryWork::Amount times = invoked[name];
      const EntryWork& entry = *Known(name);
      for (const auto& element : entry.work) {
        ElementWork& total = (*work)[element.first];
        if (total.name.empty()) total.name = entry.names.at(element.first);
        total.work += times.value * element.second.value;
        total.allowance +=
            times.allowance * element.second.value + times.value * element.second.allowance;
      }
      for (const auto& request : entry.requests) {
        EntryWork::Amount& next = invoked[request.first];
        next.value += times.value * request.second.value;
        next.allowance +=
            times.allowance * request.second.value + times.value * request.second.allowance;
        if (--waiting[request.first] == 0) ready.push_back(request.first);
      }
    }
    if (done != waiting.size()) return Fail(kModelCallCycle, "from " + reference);
    return true;
  }

  // The times of one invocation of an entry: until its reply reaches the caller, and until its
  // whole graph is done, with the entries it waits for (until their replies; what they do after
  // goes on beside it), the entries it sends to (beside it) and those it forwards to. The entry's
  // work is known, its graph without circles and its calls without cycles.
  struct Times {
    double reply = 0.0;
    double done = 0.0;
  };
  Times EntryTime(const std::string& entry_name) {
    auto found = entry_time_.find(entry_name);
    if (found != entry_time_.end()) return found->second;
    const Entry& entry = entries_[entry_name];
    Task& task = tasks_[entry.task];
    const EntryWork& work = *Known(entry_name);
    // From the last activity back: each one's time until the graph is done, and until the
    // reply is sent (NaN where no way on from it sends the reply).
    std::map<std::string, Times> to_end;
    const double kNoReply = std::numeric_limits<double>::quiet_NaN();
    for (auto name = work.order.rbegin(); name != work.order.rend(); ++name) {
      const Activity& activity = task.activities[*name];
      // A reference task's own service is the time between its arrivals.
      double wait = task.reference ? 0.0 : activity.service;
      std::vector<std::pair<double, double>> beside;  // (mean, time) of what goes on beside
      for (const Call& call : activity.calls) {
        const Times callee = EntryTime(call.entry);
        if (call.waits) {
          wait += call.mean * callee.reply;
          beside.emplace_back(call.mean, callee.done - callee.reply);
        } else {
          beside.emplace_back(call.mean, callee.done);
        }
      }
      double rest = 0.0, reply_rest = kNoReply;
      double shared = 0.0, shared_reply = 0.0, shares = 0.0;
      bool any_share_reply = false;
      for (const Step& step : activity.next) {
        const Times& after = to_end[step.to];
        const double after_reply = std::isnan(after.reply) ? after.done : after.reply;
        if (step.or_branch) {
          shared += step.share * after.done;
          shared_reply += step.share * after_reply;
          shares += step.share;
          any_share_reply = any_share_reply || !std::isnan(after.reply);
        } else {
          rest = std::fmax(rest, after.done);
          if (!std::isnan(after.reply))
            reply_rest = std::isnan(reply_rest) ? after.reply : std::fmax(reply_rest, after.reply);
        }
      }
      if (shares > 0.0) {
        rest = std::fmax(rest, shared);
        if (any_share_reply) reply_rest = shared_reply;
      }
      double excess = 0.0;
      for (const auto& part : beside)
        excess = std::fmax(excess, std::fmin(part.first, 1.0) * std::fmax(0.0, part.second - rest));
      Times times;
      times.done = wait + rest + excess;
      times.reply = activity.replies ? wait : std::isnan(reply_rest) ? kNoReply : wait + reply_rest;
      to_end[*name] = times;
    }
    Times time;
    if (!entry.first.empty()) {
      time = to_end[entry.first];
      if (std::isnan(time.reply)) time.reply = time.done;
    }
    double forwarded_reply = 0.0, forwarded_done = 0.0;
    for (const auto& forward : entry.forwards) {
      const Times next = EntryTime(forward.first);
      forwarded_reply += forward.second * next.reply;
      forwarded_done += forward.second * next.done;
    }
    time.done = std::fmax(time.done, time.reply + forwarded_done);
    time.reply += forwarded_reply;
    return entry_time_.emplace(entry_name, time).first->second;
  }

  const EntryWork* Known(const std::string& entry) {
    auto found = entry_work_.find(entry);
    if (found != entry_work_.end()) return &found->second;
    EntryWork work;
    if (!EntryWorkOf(entry, &work)) return nullptr;
    return &entry_work_.emplace(entry, work).first->second;
  }

  std::vector<LqnModelToken> tokens_;
  std::size_t at_ = 0;
  WorkWalk* result_;
  StartWork* start_ = nullptr;  // the reference task being walked
  std::map<std::string, Task> tasks_;
  std::vector<std::string> task_order_;
  std::map<std::string, Entry> entries_;
  std::map<std::string, EntryWork> entry_work_;
  std::map<std::string, Times> entry_time_;
  std::vector<std::string> replied_;  // the activities of the statement read that reply
};

}  // namespace

WorkWalk ModelWork(const std::string& model) {
  WorkWalk result;
  ModelReader(model, &result).Run();
  return result;
}

// ---- The comparison

LqnWorkCheck CheckLqnWork(Cltn<Map*>* maps, const std::string& model) {
  LqnWorkCheck check;
  const WorkWalk expected = ExpectedWork(maps);
  const WorkWalk got = ModelWork(model);
  if (!got.skip.empty()) {
    check.skipped.push_back(LqnWorkSkip{"", got.skip, got.detail});
    return check;
  }
  if (got.starts.size() != expected.starts.size()) {
    check.mismatches.push_back(LqnWorkMismatch{"every start point", 0, "reference tasks",
                                               static_cast<double>(expected.starts.size()),
                                               static_cast<double>(got.starts.size())});
    return check;
  }
  for (std::size_t k = 0; k < expected.starts.size(); ++k) {
    const StartWork& want = expected.starts[k];
    const StartWork& have = got.starts[k];
    const StartWork& skipped = want.skip.empty() ? have : want;
    if (!skipped.skip.empty()) {
      check.skipped.push_back(LqnWorkSkip{want.name, skipped.skip, skipped.detail});
      continue;
    }
    ++check.judged;
    if (!want.reading.empty())
      check.readings.push_back(LqnWorkSkip{want.name, want.reading, want.reading_detail});
    std::set<int> elements;
    for (const auto& element : want.work) elements.insert(element.first);
    for (const auto& element : have.work) elements.insert(element.first);
    for (int element : elements) {
      const auto wanted = want.work.find(element);
      const auto held = have.work.find(element);
      const double x = wanted != want.work.end() ? wanted->second.work : 0.0;
      const double y = held != have.work.end() ? held->second.work : 0.0;
      const double allowance = held != have.work.end() ? held->second.allowance : 0.0;
      if (std::fabs(x - y) <= 1e-6 * std::fabs(x) + allowance + 1e-12) continue;
      const std::string& name = wanted != want.work.end() ? wanted->second.name : held->second.name;
      check.mismatches.push_back(LqnWorkMismatch{want.name, element, name, x, y});
    }
    if (std::fabs(want.time - have.time) > 1e-6 * std::fabs(want.time) + have.time_allowance + 1e-9)
      check.mismatches.push_back(
          LqnWorkMismatch{want.name, kPathTime, "path time", want.time, have.time});
  }
  return check;
}

std::string LqnWorkCheck::Report() const {
  std::ostringstream report;
  for (const LqnWorkSkip& skip : skipped) {
    report << "not judged" << (skip.start.empty() ? "" : " from start " + skip.start) << ": "
           << skip.reason << ": " << skip.detail << "\n";
  }
  for (const LqnWorkMismatch& mismatch : mismatches) report << mismatch.Describe() << "\n";
  return report.str();
}

std::string LqnWorkMismatch::Describe() const {
  std::ostringstream text;
  if (element == kPathTime) {
    text << "start " << start << ": the path takes " << got << " in the model, " << expected
         << " in the design";
    return text.str();
  }
  text << "start " << start << ": " << name << " (h" << element << ") works " << got
       << " in the model, " << expected << " in the design";
  return text.str();
}
