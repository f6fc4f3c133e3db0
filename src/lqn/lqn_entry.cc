#include "lqn/lqn_entry.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "collections/number_text.h"

std::uint64_t LqnEntry::forwardings_changed_ = 1;

namespace {

// Whether a share is written as 1, six decimals read back.
bool WrittenAsOne(double share) {
  double written = share;
  ReadNumberText(FixedNumberText(share), &written);
  return written == 1.0;
}

}  // namespace

LqnEntry::LqnEntry(std::string name, LqnTask* task, int index)
    : name_(std::move(name)), task_(task), index_(index) {}

bool LqnEntry::ForwardsAllDownTheChain() const {
  const std::uint64_t now = forwardings_changed_;
  // The entries from this one to the first that is worked out, forwards nowhere, or is met again
  // (on the chain, which marks each entry as it passes it).
  std::vector<const LqnEntry*> chain;
  const LqnEntry* at = this;
  while (at->chain_seen_ != now && at->forwards_ && at->forward_target_ != nullptr) {
    at->chain_seen_ = now;
    at->chain_all_ = true;
    chain.push_back(at);
    at = at->forward_target_;
  }
  if (at->chain_seen_ != now) {
    at->chain_seen_ = now;
    at->chain_all_ = true;  // it forwards nowhere
  }
  std::size_t end = chain.size();
  bool beyond = at->chain_all_;
  // Met again: the chain from each entry of the ring is the ring, whose entries share one answer.
  const auto ring = std::find(chain.begin(), chain.end(), at);
  if (ring != chain.end()) {
    bool all = true;
    for (auto in = ring; in != chain.end(); ++in)
      all = all && WrittenAsOne((*in)->forward_probability_);
    for (auto in = ring; in != chain.end(); ++in) (*in)->chain_all_ = all;
    end = static_cast<std::size_t>(ring - chain.begin());
    beyond = all;
  }
  while (end > 0) {
    const LqnEntry* before = chain[--end];
    beyond = beyond && WrittenAsOne(before->forward_probability_);
    before->chain_all_ = beyond;
  }
  return chain_all_;
}
