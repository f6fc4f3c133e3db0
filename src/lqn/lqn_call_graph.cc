#include "lqn/lqn_call_graph.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

std::size_t TaskCount(const LqnCallGraph& graph) {
  std::size_t tasks = 0;
  for (std::size_t task : graph.task_of) tasks = std::max(tasks, task + 1);
  return tasks;
}

// The requests of each entry without repeats: a request sent again leads to the very chains
// the first one led to.
std::vector<std::vector<LqnRequest>> DistinctRequests(const LqnCallGraph& graph) {
  std::vector<std::vector<LqnRequest>> distinct(graph.requests.size());
  // Of each request (entry requested and kind), the last entry + 1 that sent it: no clearing
  // between entries.
  std::vector<std::size_t> sent_by(graph.requests.size() * 3, 0);
  for (std::size_t entry = 0; entry < graph.requests.size(); ++entry) {
    for (const LqnRequest& request : graph.requests[entry]) {
      std::size_t& by = sent_by[request.to * 3 + request.kind];
      if (by == entry + 1) continue;
      by = entry + 1;
      distinct[entry].push_back(request);
    }
  }
  return distinct;
}

// The strongly connected parts of a graph given by what each node leads to (Tarjan's, with a
// stack of its own in place of recursion): each node's part, and whether each part holds a cycle
// (more than one node, or a node that leads to itself). The parts are numbered in the order they
// close, so a part leads only to parts of lower numbers, and to itself.
struct StrongParts {
  std::vector<std::size_t> part;
  std::vector<bool> cyclic;
};

StrongParts FindStrongParts(const std::vector<std::vector<std::size_t>>& next) {
  const std::size_t nodes = next.size();
  StrongParts found{std::vector<std::size_t>(nodes, kNone), {}};
  std::vector<std::size_t> order(nodes, kNone);
  std::vector<std::size_t> low(nodes, 0);
  std::vector<bool> open(nodes, false);
  std::vector<std::size_t> open_nodes;
  struct Frame {
    std::size_t node;
    std::size_t at;
  };
  std::vector<Frame> frames;
  std::size_t counter = 0;
  for (std::size_t start = 0; start < nodes; ++start) {
    if (order[start] != kNone) continue;
    frames.push_back(Frame{start, 0});
    order[start] = low[start] = counter++;
    open[start] = true;
    open_nodes.push_back(start);
    while (!frames.empty()) {
      Frame& frame = frames.back();
      const std::size_t node = frame.node;
      if (frame.at < next[node].size()) {
        const std::size_t to = next[node][frame.at++];
        if (order[to] == kNone) {
          order[to] = low[to] = counter++;
          open[to] = true;
          open_nodes.push_back(to);
          frames.push_back(Frame{to, 0});
        } else if (open[to]) {
          low[node] = std::min(low[node], order[to]);
        }
        continue;
      }
      frames.pop_back();
      if (!frames.empty()) low[frames.back().node] = std::min(low[frames.back().node], low[node]);
      if (low[node] != order[node]) continue;
      const std::size_t part = found.cyclic.size();
      std::size_t members = 0;
      std::size_t member = kNone;
      while (member != node) {
        member = open_nodes.back();
        open_nodes.pop_back();
        open[member] = false;
        found.part[member] = part;
        ++members;
      }
      const bool self = std::find(next[node].begin(), next[node].end(), node) != next[node].end();
      found.cyclic.push_back(members > 1 || self);
    }
  }
  return found;
}

// The rings of the task graph (a task leads to another when one of its entries sends a request
// to one of the other's): the tasks that lead to each other. A chain can come back to a task only
// within its ring, and only in a ring that holds a cycle.
class TaskRings {
 public:
  TaskRings(const LqnCallGraph& graph, const std::vector<std::vector<LqnRequest>>& requests) {
    const std::size_t tasks = TaskCount(graph);
    std::vector<std::vector<std::size_t>> next(tasks);
    for (std::size_t entry = 0; entry < requests.size(); ++entry) {
      for (const LqnRequest& request : requests[entry])
        next[graph.task_of[entry]].push_back(graph.task_of[request.to]);
    }
    rings_ = FindStrongParts(next);
  }

  std::size_t RingOf(std::size_t task) const { return rings_.part[task]; }
  bool Cyclic(std::size_t ring) const { return rings_.cyclic[ring]; }

 private:
  StrongParts rings_;
};

struct KeyHash {
  std::size_t operator()(const std::vector<std::size_t>& key) const {
    std::size_t hash = key.size();
    for (std::size_t value : key) hash = hash * 1000003u ^ (value + 0x9e3779b97f4a7c15u);
    return hash;
  }
};

// Follows every chain from each start, in the order of the requests, as a solver does, and
// remembers each state it has followed to the end without a refusal: a chain that reaches it
// again would meet the same judgements on the way on. A state is the entry reached, whether an
// asynchronous request lies on the chain, and of the tasks on the chain only those that the
// requests from there on can come back to, each with the entry that the chain first requested of
// it and whether that request waits: a synchronous one with no asynchronous request at or below
// it. Which entries the chain has requested need not be part of it: requests that can come back
// to one of them can come back to the entry reached, and every chain that does is refused there
// if not before, so no state followed to the end without a refusal has any.
class ChainSearch {
 public:
  // `ways_back`: whether to work out the tasks chains can come back to for every entry at once
  // (FindWaysBack), or search for each state's.
  ChainSearch(const LqnCallGraph& graph, bool ways_back)
      : graph_(graph),
        requests_(DistinctRequests(graph)),
        rings_(graph, requests_),
        first_(TaskCount(graph), kNone),
        requested_(graph.requests.size(), false),
        plain_followed_(graph.requests.size(), 0),
        task_mark_(first_.size(), 0),
        entry_mark_(graph.requests.size(), 0) {
    if (ways_back) FindWaysBack();
  }

  LqnRefusedChain Refused() {
    for (const LqnChainStart& start : CallChainStarts(graph_)) {
      frames_.push_back(Frame{start.entry, 0, true, {}});
      while (!frames_.empty()) {
        Frame& frame = frames_.back();
        const std::vector<LqnRequest>& requests = requests_[frame.entry];
        if (frame.at == requests.size()) {
          if (!frame.start) Follow(frame);
          frames_.pop_back();
          if (!chain_.empty()) PopLink();
          continue;
        }
        const LqnRequest next = requests[frame.at++];
        if (frames_.size() == 1 && !start.forwards && next.kind == LqnRequest::FORWARD) continue;
        const std::size_t at = first_[graph_.task_of[next.to]];
        if (at != kNone) {
          // Back to a task on the chain, judged by the chain's first request to it: refused
          // when both wait or both go to the same entry, and when the chain has requested this
          // entry before (it would go round without end); any other such chain goes on.
          const Link& first = chain_[at];
          if ((first.waits && next.kind == LqnRequest::SYNC) || first.to == next.to)
            return RefusedChain(start.entry, next.to, false);
          if (requested_[next.to]) return RefusedChain(start.entry, next.to, true);
        }
        PushLink(next);
        if (Cyclic(next.to)) {
          std::vector<std::size_t> state = State(next.to);
          if (followed_.count(state) != 0) {
            PopLink();
            continue;
          }
          frames_.push_back(Frame{next.to, 0, false, std::move(state)});
        } else {
          if (plain_followed_[next.to] & PlainBit()) {
            PopLink();
            continue;
          }
          frames_.push_back(Frame{next.to, 0, false, {}});
        }
      }
    }
    return {};
  }

 private:
  struct Link {
    std::size_t to;
    bool waits;
    bool async;
  };
  struct Frame {
    std::size_t entry;
    std::size_t at;                  // the next of its requests to follow
    bool start;
    std::vector<std::size_t> state;  // only for an entry in a ring with a cycle
  };

  // Whether the state of a chain at `entry` holds tasks besides the entry and its asynchronous
  // mark. When it does not, the state is kept as a mark by entry in place of a key in the set.
  bool Cyclic(std::size_t entry) const { return rings_.Cyclic(rings_.RingOf(graph_.task_of[entry])); }
  unsigned char PlainBit() const { return asyncs_ != 0 ? 2 : 1; }

  // Remembers the state of the chain that reached `frame` as followed to the end; the chain's
  // link to it is still in place.
  void Follow(Frame& frame) {
    if (Cyclic(frame.entry))
      followed_.insert(std::move(frame.state));
    else
      plain_followed_[frame.entry] |= PlainBit();
  }

  void PushLink(const LqnRequest& request) {
    std::size_t& first = first_[graph_.task_of[request.to]];
    chain_.push_back(Link{request.to, request.kind == LqnRequest::SYNC && asyncs_ == 0,
                          request.kind == LqnRequest::ASYNC});
    if (first == kNone) first = chain_.size() - 1;
    requested_[request.to] = true;
    if (chain_.back().async) ++asyncs_;
  }

  void PopLink() {
    const Link& link = chain_.back();
    if (link.async) --asyncs_;
    requested_[link.to] = false;
    std::size_t& first = first_[graph_.task_of[link.to]];
    if (first == chain_.size() - 1) first = kNone;
    chain_.pop_back();
  }

  LqnRefusedChain RefusedChain(std::size_t start, std::size_t last, bool comes_round) const {
    LqnRefusedChain refused{{start}, comes_round};
    for (const Link& link : chain_) refused.entries.push_back(link.to);
    refused.entries.push_back(last);
    return refused;
  }

  // The state of the chain that has just reached `entry`, in a ring with a cycle. The tasks on the
  // chain that the requests from `entry` can come back to lie in its ring: they are found by
  // following those requests within the ring, as the chains do, up to the entries the chain has
  // requested, where every chain is refused.
  std::vector<std::size_t> State(std::size_t entry) {
    std::vector<std::size_t> state{entry, asyncs_ != 0};
    if (!ways_back_.empty()) {
      for (std::size_t task : ways_back_[parts_.part[entry]]) {
        if (first_[task] == kNone) continue;
        const Link& first = chain_[first_[task]];
        state.insert(state.end(), {task, first.to, first.waits});
      }
      return state;
    }
    const std::size_t ring = rings_.RingOf(graph_.task_of[entry]);
    ++stamp_;
    back_.clear();
    ahead_.assign(1, entry);
    entry_mark_[entry] = stamp_;
    while (!ahead_.empty()) {
      const std::size_t from = ahead_.back();
      ahead_.pop_back();
      for (const LqnRequest& request : requests_[from]) {
        const std::size_t task = graph_.task_of[request.to];
        if (rings_.RingOf(task) != ring) continue;
        if (first_[task] != kNone && task_mark_[task] != stamp_) {
          task_mark_[task] = stamp_;
          back_.push_back(task);
        }
        if (entry_mark_[request.to] == stamp_ || requested_[request.to]) continue;
        entry_mark_[request.to] = stamp_;
        ahead_.push_back(request.to);
      }
    }
    std::sort(back_.begin(), back_.end());
    for (std::size_t task : back_) {
      const Link& first = chain_[first_[task]];
      state.insert(state.end(), {task, first.to, first.waits});
    }
    return state;
  }

  const LqnCallGraph& graph_;
  // Of each entry in a ring with a cycle, the tasks that its requests can come back to (reach in
  // one request or more, within the ring) and that a chain can have passed before it: a task of
  // more than one entry, or whose one entry lies on a cycle of requests (a chain that passed it
  // and came back to it would have gone round one). A state may hold those of them on the chain
  // in place of the tasks its requests come back to before an entry the chain has requested: it
  // holds every task the chain can come back to, and a chain that reaches it again meets the same
  // judgements on the way on. Worked out once for each part of the entries that lead to each
  // other, and none when they would hold more than a few tasks for each entry: then each state's
  // tasks are searched for.
  void FindWaysBack() {
    const std::size_t entries = requests_.size();
    std::vector<std::vector<std::size_t>> next(entries);
    std::vector<std::size_t> entries_of(first_.size(), 0);
    for (std::size_t entry = 0; entry < entries; ++entry) {
      ++entries_of[graph_.task_of[entry]];
      if (!Cyclic(entry)) continue;
      const std::size_t ring = rings_.RingOf(graph_.task_of[entry]);
      for (const LqnRequest& request : requests_[entry]) {
        if (rings_.RingOf(graph_.task_of[request.to]) == ring) next[entry].push_back(request.to);
      }
    }
    parts_ = FindStrongParts(next);
    // The entries of each part, in order: those of part p from members_from[p] on in `members`,
    // one list for all the parts.
    const std::size_t parts = parts_.cyclic.size();
    std::vector<std::size_t> members_from(parts + 1, 0);
    for (std::size_t entry = 0; entry < entries; ++entry) ++members_from[parts_.part[entry] + 1];
    for (std::size_t part = 0; part < parts; ++part) members_from[part + 1] += members_from[part];
    std::vector<std::size_t> members(entries);
    {
      std::vector<std::size_t> filled(members_from.begin(), members_from.end() - 1);
      for (std::size_t entry = 0; entry < entries; ++entry)
        members[filled[parts_.part[entry]]++] = entry;
    }
    ways_back_.assign(parts, {});
    const std::size_t most = 8 * entries + 64;
    std::size_t held = 0;
    // A part leads only to parts closed before it.
    for (std::size_t part = 0; part < parts; ++part) {
      std::vector<std::size_t>& back = ways_back_[part];
      for (std::size_t member = members_from[part]; member < members_from[part + 1]; ++member) {
        const std::size_t entry = members[member];
        for (std::size_t to : next[entry]) {
          const std::size_t task = graph_.task_of[to];
          if (entries_of[task] > 1 || parts_.cyclic[parts_.part[to]]) back.push_back(task);
          const std::vector<std::size_t>& beyond = ways_back_[parts_.part[to]];
          if (&beyond != &back) back.insert(back.end(), beyond.begin(), beyond.end());
          if (held + back.size() > most) {
            ways_back_.clear();
            return;
          }
        }
      }
      std::sort(back.begin(), back.end());
      back.erase(std::unique(back.begin(), back.end()), back.end());
      held += back.size();
      if (held > most) {
        ways_back_.clear();
        return;
      }
    }
  }

  const std::vector<std::vector<LqnRequest>> requests_;
  const TaskRings rings_;
  StrongParts parts_;                                // of the entries, by requests within rings
  std::vector<std::vector<std::size_t>> ways_back_;  // of each part (FindWaysBack)
  std::vector<Link> chain_;
  std::size_t asyncs_ = 0;          // the asynchronous requests on the chain
  std::vector<std::size_t> first_;  // where each task is first requested on the chain
  std::vector<bool> requested_;     // the entries the chain has requested
  std::vector<Frame> frames_;
  std::unordered_set<std::vector<std::size_t>, KeyHash> followed_;
  // The states outside the rings with cycles followed to the end: per entry, 1 without an
  // asynchronous request on the chain and 2 with one.
  std::vector<unsigned char> plain_followed_;
  // For the search of the tasks a state holds.
  unsigned stamp_ = 0;
  std::vector<unsigned> task_mark_;
  std::vector<unsigned> entry_mark_;
  std::vector<std::size_t> ahead_;
  std::vector<std::size_t> back_;
};

}  // namespace

std::vector<LqnChainStart> CallChainStarts(const LqnCallGraph& graph) {
  std::vector<LqnChainStart> starts;
  std::vector<bool> started(graph.requests.size(), false);
  for (std::size_t root : graph.roots) {
    starts.push_back(LqnChainStart{root, true});
    started[root] = true;
  }
  for (std::size_t entry = 0; entry < started.size(); ++entry) {
    if (!started[entry]) starts.push_back(LqnChainStart{entry, false});
  }
  return starts;
}

LqnRefusedChain RefusedCallChain(const LqnCallGraph& graph) {
  return ChainSearch(graph, true).Refused();
}

LqnRefusedChain RefusedCallChainSearchingEachState(const LqnCallGraph& graph) {
  return ChainSearch(graph, false).Refused();
}
