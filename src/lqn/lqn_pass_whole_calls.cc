#include <cmath>
#include <string>
#include <unordered_set>

#include "collections/number_text.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_graph_mend.h"
#include "lqn/lqn_passes.h"
#include "lqn/lqn_task.h"

namespace {

// The number as the file gives it to a solver: six decimals, read back.
double AsWritten(double value) {
  double written = value;
  ReadNumberText(FixedNumberText(value), &written);
  return written;
}

bool Whole(double calls) { return calls == std::rint(calls); }

// Whether the activity's requests are a whole number of each kind, as a solver counts them: its
// calls, and for a call that waits, the calls a solver makes of each entry the called entry
// forwards to, down the chain of forwardings, as many as the forwardings' shares multiplied.
bool MakesWholeCalls(const LqnActivity& activity) {
  const int call = activity.GetCallType();
  if ((call != LqnActivity::SYNC && call != LqnActivity::ASYNC) || activity.CallTarget() == nullptr)
    return true;
  double calls = AsWritten(activity.MeanCalls());
  if (!Whole(calls)) return false;
  if (call != LqnActivity::SYNC) return true;
  // Shares of 1 leave the count as it is.
  if (activity.CallTarget()->ForwardsAllDownTheChain()) return true;
  std::unordered_set<const LqnEntry*> passed;
  for (const LqnEntry* entry = activity.CallTarget();
       entry->Forwards() && entry->ForwardTarget() != nullptr && passed.insert(entry).second;
       entry = entry->ForwardTarget()) {
    calls *= AsWritten(entry->ForwardProbability());
    if (!Whole(calls)) return false;
  }
  return true;
}

}  // namespace

void MakeCallsWhole(LqnTask* task, const LqnNote& note) {
  for (LqnActivity* activity : task->Activities()) {
    if (activity->IsStochastic() || MakesWholeCalls(*activity)) continue;
    activity->SetStochastic();
    note("Activity " + activity->Description() + ": its calls of " +
         activity->CallTarget()->Name() +
         ", counted down the forwardings from that entry, are no whole number; they are made "
         "stochastic, as many on average.");
  }
}
