// The replies of synchronous calls. An entry that is called synchronously, or that a request is
// forwarded to, replies exactly once on every way through its activities: an or-fork takes
// one of its branches, an and-fork all of them, and what follows the point where the branches
// meet again runs once. Any other entry takes no reply.
#ifndef TARVIK_LQN_LQN_REPLIES_H
#define TARVIK_LQN_LQN_REPLIES_H

#include <functional>
#include <string>

class Lqn;

// How many replies the ways through a part of an activity graph send, as a set: bit 0 none,
// bit 1 one, bit 2 two or more.
using LqnReplyCounts = unsigned;
constexpr LqnReplyCounts kNoReply = 1u;
constexpr LqnReplyCounts kOneReply = 2u;

// The counts of two parts of a way that both run: every sum of a count of each.
LqnReplyCounts AddReplyCounts(LqnReplyCounts a, LqnReplyCounts b);

// Gives every way of such an entry that ends without a reply one at its end, and takes the
// reply from an activity that would reply a second time or that replies to an entry owing no
// reply; `note` is told each change.
void MendReplies(Lqn* model, const std::function<void(const std::string&)>& note);

#endif
