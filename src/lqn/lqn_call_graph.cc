#include "lqn/lqn_call_graph.h"

namespace {

// A request on the chain being followed: the entry it leaves and the request itself.
struct Link {
  std::size_t from;
  LqnRequest request;
};

enum Verdict { FOLLOW, STOP, REFUSE };

// What a solver makes of `next` sent at the end of `chain`, looking up the chain from its root.
Verdict Judge(const LqnCallGraph& graph, const std::vector<Link>& chain, const LqnRequest& next) {
  bool broken = false;  // an asynchronous request below: no task on the chain waits for it
  for (const Link& link : chain) {
    if (link.request.kind == LqnRequest::ASYNC) broken = true;
    if (graph.task_of[link.request.to] != graph.task_of[next.to]) continue;
    if (link.request.kind == LqnRequest::SYNC && next.kind == LqnRequest::SYNC && !broken)
      return REFUSE;
    if (link.request.to == next.to) return REFUSE;
    return STOP;
  }
  return FOLLOW;
}

}  // namespace

std::vector<std::size_t> RefusedCallChain(const LqnCallGraph& graph) {
  for (std::size_t root : graph.roots) {
    std::vector<Link> chain;
    // For each entry on the way down, the next of its requests to look at.
    std::vector<std::size_t> at{0};
    std::vector<std::size_t> entries{root};
    while (!entries.empty()) {
      const std::size_t entry = entries.back();
      const std::vector<LqnRequest>& requests = graph.requests[entry];
      if (at.back() == requests.size()) {
        entries.pop_back();
        at.pop_back();
        if (!chain.empty()) chain.pop_back();
        continue;
      }
      const LqnRequest& next = requests[at.back()++];
      const Verdict verdict = Judge(graph, chain, next);
      if (verdict == REFUSE) {
        std::vector<std::size_t> refused{root};
        for (const Link& link : chain) refused.push_back(link.request.to);
        refused.push_back(next.to);
        return refused;
      }
      if (verdict == STOP) continue;
      chain.push_back(Link{entry, next});
      entries.push_back(next.to);
      at.push_back(0);
    }
  }
  return {};
}
