#include "support/lqn_work_check.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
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
const char* const kLoopCount = "a loop count that is no number above 0";
const char* const kShares = "or-fork or plug-in probabilities below 0 or adding up to 0";
const char* const kRing = "a way back to an element on it (a ring: unbounded work)";
const char* const kAndJoin = "an and-join that does not gather the branches of one and-fork";
const char* const kSynchronisation = "an n:m synchronisation";
const char* const kUnboundPlugin = "a plug-in not bound at the entry the way comes in by";
const char* const kPluginEnd = "a way in a plug-in that ends at no exit of its stub";
const char* const kLoopBody = "a loop whose body does not come back to it once a round";
const char* const kTimeout = "a timer with a timeout path (no share is given for it)";
const char* const kTriggersStart = "a way that triggers a start point";
const char* const kSeveralWays = "an element that is no fork and leads more than one way";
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

// Shares of weights (probabilities, floats): each over their sum; false when one is below 0 or
// not finite, or they add up to 0.
bool ShareOut(std::vector<double>* weights) {
  double sum = 0.0;
  for (double weight : *weights) {
    if (!(weight >= 0.0) || !std::isfinite(weight)) return false;
    sum += weight;
  }
  if (!(sum > 0.0)) return false;
  for (double& weight : *weights) weight /= sum;
  return true;
}

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::fmax(std::fabs(a), 1.0); }

class DesignWalk {
 public:
  explicit DesignWalk(StartWork* result) : result_(result) {}

  void FromStart(Hyperedge* start) { WalkFrom(Token{1.0, 0, 0, 0}, start); }

 private:
  // Where a token is: how much of an arrival it carries, the plug-in it walks (a frame: 0 the
  // top-level map), the and-fork branch it is on (a link of forks: 0 none) and the loop round it
  // is in (a link of rounds: 0 none).
  struct Token {
    double weight;
    int frame;
    int forks;
    int loops;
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
  };
  struct ForkRound {
    double weight;
    std::vector<Arrival> arrivals;
  };
  struct LoopRound {
    Hyperedge* loop;
    int frame;
    double returned;
  };

  bool Fail(const char* reason, const std::string& detail) {
    if (result_->skip.empty()) {
      result_->skip = reason;
      result_->detail = detail;
    }
    return false;
  }
  bool Failed() const { return !result_->skip.empty(); }

  void AddWork(const Token& token, Hyperedge* element, Cltn<ServiceRequest*>* requests,
               const char* name) {
    const double service = ServiceTime(requests);
    ElementWork& work = result_->work[element->Number()];
    if (work.name.empty()) work.name = name != nullptr ? name : "";
    work.work += token.weight * service;
  }

  // The one way on from a pass-through element (connections to waiting places aside): null when
  // there is none, and a failure when there are several.
  Node* OnlyWayOn(Hyperedge* element) {
    Node* way = nullptr;
    Cltn<Node*>* targets = element->TargetNodes();
    for (int i = 0; i < targets->Size(); ++i) {
      Node* node = targets->GetAt(i);
      if (node == nullptr || node->Type() == kNodeConnection) continue;
      if (way != nullptr) {
        Fail(kSeveralWays, Described(element));
        return nullptr;
      }
      way = node;
    }
    return way;
  }

  bool TriggersStart(Hyperedge* element) {
    Node* connection = element->ConnectTargetNode();
    Hyperedge* connect = connection != nullptr ? connection->NextEdge() : nullptr;
    Node* trigger = connect != nullptr ? connect->PrimaryTargetNode() : nullptr;
    return trigger != nullptr && IsOfType(trigger->NextEdge(), kEdgeStart);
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

  // The elements on the way of the token being walked, each in its frame.
  class OnWay {
   public:
    explicit OnWay(DesignWalk* walk) : walk_(walk) {}
    ~OnWay() {
      for (const auto& key : added_) walk_->way_.erase(key);
    }
    OnWay(const OnWay&) = delete;
    OnWay& operator=(const OnWay&) = delete;
    bool Add(int frame, Hyperedge* element) {
      const auto key = std::make_pair(frame, element);
      if (!walk_->way_.insert(key).second) return walk_->Fail(kRing, Described(element));
      added_.push_back(key);
      return true;
    }

   private:
    DesignWalk* walk_;
    std::vector<std::pair<int, Hyperedge*>> added_;
  };

  // The token at an element of its own, a start point: on from it.
  void WalkFrom(const Token& token, Hyperedge* element) {
    OnWay way(this);
    if (!way.Add(token.frame, element)) return;
    Node* next = OnlyWayOn(element);
    if (!Failed()) Walk(token, next, &way);
  }

  // The token ends where the path does.
  void Ends(const Token& token, Hyperedge* element) {
    const std::string where = element != nullptr ? Described(element) : "a path without end";
    if (token.frame != 0) {
      Fail(kPluginEnd, where);
    } else if (token.loops != 0) {
      Fail(kLoopBody, "a way of its body ends at " + where);
    }
  }

  // The token goes through `via` into the elements after it, until it stops.
  void Walk(Token token, Node* via, OnWay* way) {
    while (!Failed()) {
      Hyperedge* element = via != nullptr ? via->NextEdge() : nullptr;
      if (element == nullptr) {
        Ends(token, nullptr);
        return;
      }
      if (++steps_ > kMaxSteps) {
        Fail(kTooManyWays, std::to_string(kMaxSteps) + " steps");
        return;
      }
      const int type = element->EdgeType();
      if (type == kEdgeSynchronization && element->SourceCount() > 1 &&
          element->TargetCount() <= 1) {
        Arrive(token, element, via);
        return;
      }
      if (type == kEdgeLoop && via == static_cast<Loop*>(element)->LoopBackEntry()) {
        LoopBack(token, static_cast<Loop*>(element));
        return;
      }
      if (!way->Add(token.frame, element)) return;
      switch (type) {
        case kEdgeResponsibility: {
          Responsibility* responsibility =
              static_cast<ResponsibilityReference*>(element)->GetResponsibility();
          AddWork(token, element,
                  responsibility != nullptr ? responsibility->ServiceRequests() : nullptr,
                  responsibility != nullptr ? responsibility->Name() : "");
          via = OnlyWayOn(element);
          break;
        }
        case kEdgeOrFork:
          WalkOrFork(token, static_cast<OrFork*>(element));
          return;
        case kEdgeSynchronization:
          if (element->SourceCount() > 1) {
            Fail(kSynchronisation, Described(element));
            return;
          }
          if (element->TargetCount() > 1) {
            WalkAndFork(token, element);
            return;
          }
          via = OnlyWayOn(element);
          break;
        case kEdgeStub: {
          auto* stub = static_cast<Stub*>(element);
          if (stub->HasPlugins()) {
            WalkPlugins(token, stub, via);
            return;
          }
          AddWork(token, element, stub->ServiceRequests(), stub->GetName());
          via = OnlyWayOn(element);
          break;
        }
        case kEdgeLoop:
          if (!WalkLoop(token, static_cast<Loop*>(element), via)) return;
          via = static_cast<Loop*>(element)->MainExit();
          break;
        case kEdgeResult:
          if (TriggersStart(element)) {
            Fail(kTriggersStart, Described(element));
            return;
          }
          via = token.frame != 0 ? Exit(&token, static_cast<Result*>(element)) : nullptr;
          if (via == nullptr && !Failed()) {
            Ends(token, element);
            return;
          }
          break;
        case kEdgeTimer:
          if (element->HasTargetNodeOfType(kNodeConnection)) {
            Fail(kTimeout, Described(element));
            return;
          }
          via = OnlyWayOn(element);
          break;
        case kEdgeEmpty:
          if (TriggersStart(element)) {
            Fail(kTriggersStart, Described(element));
            return;
          }
          via = OnlyWayOn(element);
          break;
        default:
          via = OnlyWayOn(element);
          break;
      }
    }
  }

  void WalkOrFork(const Token& token, OrFork* fork) {
    Cltn<Node*>* targets = fork->TargetNodes();
    std::vector<double> shares;
    for (int i = 0; i < targets->Size(); ++i) {
      BranchCharacteristic* branch = fork->BranchOf(targets->GetAt(i));
      shares.push_back(branch != nullptr ? branch->Probability() : 1.0);
    }
    if (!ShareOut(&shares)) {
      Fail(kShares, Described(fork));
      return;
    }
    for (int i = 0; i < targets->Size() && !Failed(); ++i) {
      Token branch = token;
      branch.weight *= shares[static_cast<std::size_t>(i)];
      OnWay way(this);
      Walk(branch, targets->GetAt(i), &way);
    }
  }

  void WalkAndFork(const Token& token, Hyperedge* fork) {
    const int round = static_cast<int>(fork_rounds_.size());
    fork_rounds_.push_back(ForkRound{token.weight, {}});
    Cltn<Node*>* targets = fork->TargetNodes();
    for (int i = 0; i < targets->Size() && !Failed(); ++i) {
      Token branch = token;
      fork_links_.push_back(ForkLink{token.forks, round, i});
      branch.forks = static_cast<int>(fork_links_.size());
      OnWay way(this);
      Walk(branch, targets->GetAt(i), &way);
    }
    if (!Failed()) Gather(token, round, fork);
  }

  void Arrive(const Token& token, Hyperedge* join, Node* input) {
    if (token.forks == 0) {
      Fail(kAndJoin, Described(join) + " is reached outside the branches of every and-fork");
      return;
    }
    const ForkLink& link = fork_links_[static_cast<std::size_t>(token.forks - 1)];
    fork_rounds_[static_cast<std::size_t>(link.fork)].arrivals.push_back(
        Arrival{join, token.frame, input, token.forks, token.weight, token.loops});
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
  // every input, each input from a branch of its own, goes on once. The arrivals at a join that
  // its branches do not fill wait for the branches of the fork around it.
  void Gather(const Token& token, int round, Hyperedge* fork) {
    const double weight = fork_rounds_[static_cast<std::size_t>(round)].weight;
    const std::vector<Arrival> arrivals = fork_rounds_[static_cast<std::size_t>(round)].arrivals;
    std::vector<Arrival> waiting;
    std::set<std::pair<int, Hyperedge*>> gathered;
    for (const Arrival& first : arrivals) {
      if (!gathered.insert(std::make_pair(first.frame, first.join)).second) continue;
      // Each input of the join: the branch that reaches it, and how much of it.
      std::map<Node*, std::pair<int, double>> inputs;
      std::set<int> branches;
      bool whole = true;
      std::vector<Arrival> group;
      for (const Arrival& arrival : arrivals) {
        if (arrival.join != first.join || arrival.frame != first.frame) continue;
        group.push_back(arrival);
        const int branch = BranchOf(arrival, round);
        auto found = inputs.emplace(arrival.input, std::make_pair(branch, 0.0)).first;
        whole = whole && found->second.first == branch && arrival.loops == first.loops;
        found->second.second += arrival.weight;
        branches.insert(branch);
      }
      Cltn<Node*>* sources = first.join->SourceNodes();
      whole = whole && static_cast<int>(inputs.size()) == sources->Size() &&
              branches.size() == inputs.size();
      for (int i = 0; whole && i < sources->Size(); ++i) {
        auto found = inputs.find(sources->GetAt(i));
        whole = found != inputs.end() && Near(found->second.second, weight);
      }
      if (!whole) {
        waiting.insert(waiting.end(), group.begin(), group.end());
        continue;
      }
      OnWay way(this);
      const Token on{weight, first.frame, token.forks, first.loops};
      if (!way.Add(on.frame, first.join)) return;
      Node* next = OnlyWayOn(first.join);
      if (!Failed()) Walk(on, next, &way);
      if (Failed()) return;
    }
    if (waiting.empty()) return;
    if (token.forks == 0) {
      Fail(kAndJoin, Described(waiting.front().join) + " after the and-fork " + Described(fork));
      return;
    }
    const ForkLink& outer = fork_links_[static_cast<std::size_t>(token.forks - 1)];
    std::vector<Arrival>& later = fork_rounds_[static_cast<std::size_t>(outer.fork)].arrivals;
    later.insert(later.end(), waiting.begin(), waiting.end());
  }

  void WalkPlugins(const Token& token, Stub* stub, Node* entry) {
    Cltn<Map*>* plugins = stub->Plugins();
    std::vector<double> shares;
    for (int i = 0; i < plugins->Size(); ++i) {
      PluginBinding* binding = stub->BindingOf(plugins->GetAt(i));
      shares.push_back(binding != nullptr ? binding->Probability() : 1.0);
    }
    if (plugins->Size() == 1) {
      shares.assign(1, 1.0);
    } else if (!ShareOut(&shares)) {
      Fail(kShares, Described(stub));
      return;
    }
    for (int i = 0; i < plugins->Size() && !Failed(); ++i) {
      Map* plugin = plugins->GetAt(i);
      PluginBinding* binding = stub->BindingOf(plugin);
      Start* start = binding != nullptr ? binding->BoundStart(entry) : nullptr;
      if (start == nullptr) {
        Fail(kUnboundPlugin, Described(stub) + std::string(", plug-in ") +
                                 (plugin != nullptr ? plugin->GetName() : "none"));
        return;
      }
      for (int frame = token.frame; frame != 0; frame = FrameAt(frame).parent) {
        if (FrameAt(frame).plugin == plugin) {
          Fail(kRing, Described(stub) + " enters its own plug-in " + plugin->GetName());
          return;
        }
      }
      Token inside = token;
      inside.weight *= shares[static_cast<std::size_t>(i)];
      inside.frame = FrameOf(token.frame, stub, plugin);
      WalkFrom(inside, start);
    }
  }

  // The node of the stub the token leaves its plug-in by at the end point, the token then in the
  // stub's map; null when the end is bound to no exit.
  Node* Exit(Token* token, Result* end_point) {
    const Frame frame = FrameAt(token->frame);
    Node* exit = nullptr;
    Cltn<PluginConnection*>* out = frame.stub->OutConnections(frame.plugin);
    for (int i = 0; out != nullptr && i < out->Size(); ++i) {
      if (out->GetAt(i)->bound_element != end_point) continue;
      if (exit != nullptr) {
        Fail(kSeveralWays, Described(end_point) + " is bound to two exits of its stub");
        return nullptr;
      }
      exit = out->GetAt(i)->stub_node;
    }
    // One exit of the stub, and one end point in the plug-in, need no binding.
    if (exit == nullptr && frame.stub->BoundStubExit(end_point, frame.plugin) != nullptr)
      exit = frame.stub->TargetNodes()->GetAt(0);
    if (exit == nullptr) return nullptr;
    if (token->loops != 0 && LoopFrame(token->loops) == token->frame) {
      Fail(kLoopBody, "a way of its body leaves its plug-in at " + Described(end_point));
      return nullptr;
    }
    token->frame = frame.parent;
    return exit;
  }

  int LoopFrame(int loops) const {
    const LoopLink& link = loop_links_[static_cast<std::size_t>(loops - 1)];
    return loop_rounds_[static_cast<std::size_t>(link.round)].frame;
  }

  // A loop reached by its main entry: its body, count times; false when the walk stops.
  bool WalkLoop(const Token& token, Loop* loop, Node* via) {
    if (via != loop->MainEntry() || loop->SourceCount() != 2 || loop->TargetCount() != 2 ||
        loop->LoopBackExit() == nullptr || loop->MainExit() == nullptr)
      return Fail(kLoopBody, Described(loop) + " has no loop-back of two ends");
    double count = 1.0;
    const char* text = loop->LoopCount();
    if (text != nullptr && text[0] != '\0' && (!WholeNumber(text, &count) || !(count > 0.0)))
      return Fail(kLoopCount, Described(loop) + std::string(" counts \"") + text + "\"");
    const int round = static_cast<int>(loop_rounds_.size());
    loop_rounds_.push_back(LoopRound{loop, token.frame, 0.0});
    loop_links_.push_back(LoopLink{token.loops, round});
    Token body = token;
    body.weight *= count;
    body.loops = static_cast<int>(loop_links_.size());
    {
      OnWay way(this);
      Walk(body, loop->LoopBackExit(), &way);
    }
    if (Failed()) return false;
    if (!Near(loop_rounds_[static_cast<std::size_t>(round)].returned, body.weight))
      return Fail(kLoopBody, Described(loop) + " gets back a share of its rounds other than 1");
    return true;
  }

  void LoopBack(const Token& token, Loop* loop) {
    if (token.loops != 0) {
      const LoopLink& link = loop_links_[static_cast<std::size_t>(token.loops - 1)];
      LoopRound& round = loop_rounds_[static_cast<std::size_t>(link.round)];
      if (round.loop == loop && round.frame == token.frame) {
        round.returned += token.weight;
        return;
      }
    }
    Fail(kLoopBody, "a way enters " + Described(loop) + " by its loop-back");
  }

  static constexpr long kMaxSteps = 500000;

  StartWork* result_;
  long steps_ = 0;
  std::vector<Frame> frames_;
  std::map<std::tuple<int, Stub*, Map*>, int> frame_index_;
  std::vector<ForkLink> fork_links_;
  std::vector<ForkRound> fork_rounds_;
  std::vector<LoopLink> loop_links_;
  std::vector<LoopRound> loop_rounds_;
  std::set<std::pair<int, Hyperedge*>> way_;
};

}  // namespace

WorkWalk ExpectedWork(Cltn<Map*>* maps) {
  WorkWalk result;
  std::vector<Hyperedge*> starts;
  for (int m = 0; maps != nullptr && m < maps->Size(); ++m) {
    Map* map = maps->GetAt(m);
    if (!map->IsRootMap() || !map->HasNoParents()) continue;
    Cltn<Path*>* paths = map->Paths();
    for (int p = 0; paths != nullptr && p < paths->Size(); ++p) {
      Hyperedge* start = paths->GetAt(p)->StartEdge();
      if (IsOfType(start, kEdgeStart)) starts.push_back(start);
    }
  }
  for (Hyperedge* start : starts) {
    result.starts.emplace_back();
    result.starts.back().name = Described(start);
    DesignWalk(&result.starts.back()).FromStart(start);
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
};

struct Activity {
  double service = 0.0;
  std::vector<std::pair<std::string, double>> calls;  // entry, mean
  std::vector<Step> next;
  char join = 0;  // '+' or '&' for a join
  std::vector<std::string> before;
  int led_to = 0;  // statements that lead to it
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
        it.calls.emplace_back(word, value);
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
    return Word(&entry) && Take("]");
  }

  bool Statement(Task* task) {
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
    if (!Take("->")) return before.size() == 1;
    std::vector<Step> after;
    if (Peek() == "(") {
      while (Take("(")) {
        Step step{"", 0.0, 0.0};
        if (!Number(&step.share) || !Take(")") || !Word(&step.to)) return false;
        after.push_back(step);
        if (!Take("+")) break;
      }
      // Each share is written in six decimals, a millionth raised or lowered here and there so
      // that they add up to 1.
      for (Step& step : after) step.tolerance = 1e-6 * static_cast<double>(after.size() + 1);
    } else {
      do {
        after.push_back(Step{"", 1.0, 0.0});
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
      for (const auto& call : activity.calls) {
        EntryWork::Amount& amount = work->requests[call.first];
        amount.value += value * call.second;
        amount.allowance += allowance * call.second + value * 5e-7;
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
  text << "start " << start << ": " << name << " (h" << element << ") works " << got
       << " in the model, " << expected << " in the design";
  return text.str();
}
