// The LQN generator's walk across component borders: a path that leaves a task leaves a pending
// call on the branch's stack; coming back to a task that waits on the stack answers the call
// synchronously, or as a chain of forwardings; calls never answered become asynchronous.
#include "lqn/lqn_generator.h"

#include <algorithm>

#include "design/component_reference.h"
#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_message.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_trace.h"
#include "lqn/mstack.h"
#include "paths/hyperedge.h"

void LqnGenerator::EnterAnew(LqnTask* task) {
  LqnTask* here = PositionTask();
  const LqnMessage* top =
      current_stack_->MessageCount() > 0 ? current_stack_->GetLastMessage() : nullptr;
  const bool leaving = top != nullptr && top->TargetEntry() == nullptr &&
                       top->SourceActivity() != nullptr && top->SourceActivity() == at_.activity;
  // Unless the path has just left the task it is in, it leaves it now, as it would leave a
  // component.
  if (here != nullptr && here != task && !leaving && !here->IsReference()) {
    LqnTrace("Leaving task %s.\n", here->Name().c_str());
    current_stack_->Push(std::make_unique<LqnMessage>(Departure(here)));
  }
  ArriveIn(task);
}

int LqnGenerator::FindXing(Hyperedge* from, Hyperedge* to) {
  LqnTask* from_task = TaskOf(from);
  LqnTask* to_task = TaskOf(to);
  if (from_task == nullptr && to_task == nullptr) return NO_COMPONENT;
  if (from_task == to_task) return STAY;
  if (from_task == nullptr) return ENTER;
  if (to_task == nullptr) return LEAVE;
  return CHANGE;
}

void LqnGenerator::HandleCrossing(Hyperedge* from, Hyperedge* to) {
  const auto in_caller = forks_in_caller_.find(from);
  if (in_caller != forks_in_caller_.end()) {
    // A branch of an and-fork parted in the task the path came from leaves from that task.
    LqnTask* caller = in_caller->second;
    const LqnTask* own = TaskOf(to);
    for (const LqnTask* body = caller; body != nullptr && own != nullptr; body = body->Parent()) {
      if (body == own) return;
    }
    LqnTrace("Leaving task %s.\n", caller->Name().c_str());
    current_stack_->Push(std::make_unique<LqnMessage>(Departure(caller)));
    if (own != nullptr) EnterComponent2Lqn(to);
    return;
  }
  switch (FindXing(from, to)) {
    case LEAVE:
      LeaveComponent2Lqn(from);
      break;
    case ENTER:
      LeaveOutsideTask();
      EnterComponent2Lqn(to);
      break;
    case CHANGE:
      LeaveComponent2Lqn(from);
      EnterComponent2Lqn(to);
      break;
    default:
      break;
  }
}

void LqnGenerator::LeaveComponent2Lqn(Hyperedge* element) {
  ComponentReference* reference = ContainingReference(element);
  if (reference == nullptr) {
    LqnTrace("ERROR: no component reference was found for h%d!\n\n", element->Number());
    return;
  }
  LqnTask* task = model_->GetTask(reference);
  if (task == nullptr) {
    LqnTrace("ERROR: no task was found for component %s (id %d)!\n\n",
             reference->DisplayName().c_str(), reference->Id());
    return;
  }
  task = LoopBodyTask(task);
  LqnTrace("Leaving task %s.\n", task->Name().c_str());
  current_stack_->Push(std::make_unique<LqnMessage>(Departure(task)));
}

void LqnGenerator::LeaveOutsideTask() {
  LqnTask* outside = PositionTask();
  if (outside == nullptr || !outside->IsOutside()) return;
  // The branch is in a task made for elements outside every component, and the path now goes
  // into a component: it leaves that task as it would leave a component, so that coming back
  // to a caller is answered from there.
  LqnTrace("Leaving task %s.\n", outside->Name().c_str());
  current_stack_->Push(std::make_unique<LqnMessage>(Departure(outside)));
}

void LqnGenerator::EnterComponent2Lqn(Hyperedge* element) {
  ComponentReference* reference = ContainingReference(element);
  if (reference == nullptr) {
    LqnTrace("ERROR EnterComponent2Lqn: no component reference was found for hyperedge (h%d)!\n\n",
             element->Number());
    return;
  }
  LqnTask* task = model_->GetTask(reference);
  if (task == nullptr) {
    LqnTrace(
        "ERROR EnterComponent2Lqn: no task was found for component reference '%s' (id %d)!\n\n",
        reference->DisplayName().c_str(), reference->Id());
    return;
  }
  LqnTrace("Entering task '%s'.\n", task->Name().c_str());
  ArriveIn(LoopBodyTask(task));
}

void LqnGenerator::ArriveIn(LqnTask* task) {
  Mstack* stack = current_stack_;
  LqnMessage* top = stack->MessageCount() > 0 ? stack->GetLastMessage() : nullptr;
  if (top != nullptr && top->TargetEntry() == nullptr && top->SourceTask() == task &&
      top->SourceActivity() != nullptr) {
    // Back in the task it left, having reached no other: the path never left it.
    LqnTrace("Back in task '%s' without having reached another.\n", task->Name().c_str());
    LqnActivity* source = stack->Pop()->SourceActivity();
    const Position before = at_;
    StandAt(source, true);
    if (before.activity == source) {
      at_.placed_here = before.placed_here;
      at_.came_back = before.came_back;
    }
  } else if (stack->FindTask(task) == 0) {
    LqnTask* last = stack->MessageCount() > 0 ? stack->GetLastTask() : nullptr;
    LqnTrace("Undetermined call detected from task '%s' to task '%s'.\n",
             last != nullptr ? last->Name().c_str() : "", task->Name().c_str());
    stack->Print();
    LqnEntry* entry = task->NewEntry();
    if (stack->MessageCount() > 0) stack->GetLastMessage()->SetTarget(entry);
    ComeInBy(entry);
  } else if (stack->GetTaskPreviousTo(stack->GetLastTask()) == task) {
    ResolveSyncCall(task);
  } else {
    ResolveForwarding(task);
  }
}

void LqnGenerator::ReturnTo(const LqnMessage* call, LqnTask* task) {
  // The path is back with the caller, after the activity that made the call.
  if (call != nullptr && call->SourceActivity() != nullptr &&
      call->SourceActivity()->Task() == task) {
    LqnActivity* caller = call->SourceActivity();
    ways_.CameBackTo(caller, Way{at_.weight, at_.lineage});
    at_ = Position{call->SourceActivity(), nullptr, false, true, at_.weight, at_.lineage, false, true};
    return;
  }
  // The pending calls did not lead back to the task: the path comes into it anew.
  LqnWarning("(Warning: no call of task '%s' was found to come back to.)\n", task->Name().c_str());
  ComeInBy(task->NewEntry());
}

void LqnGenerator::SendReply(LqnActivity* replier, LqnEntry* entry) {
  if (replier == nullptr || entry == nullptr) return;
  // A reply comes from the graph of the entry it answers; a way that came into the task through
  // another entry leaves it to MendReplies to answer the call where its ways end.
  if (replier->Entry() != entry) {
    LqnWarning(
        "(Warning: activity '%s' is not in the graph of entry '%s' and cannot reply to it.)\n",
        replier->Name().c_str(), entry->Name().c_str());
    return;
  }
  replier->SetReply(entry);
}

bool LqnGenerator::PopReply(const char* kind, LqnActivity** replier) {
  LqnTrace("%s interaction detected.\n", kind);
  current_stack_->Print();
  std::unique_ptr<LqnMessage> reply = current_stack_->PopAndSetType(LqnMessage::REPLY_MSG);
  if (reply == nullptr) return false;
  if (reply->TargetEntry() != nullptr)
    LqnTrace("ERROR %s interaction: reply message should not have a target entry!\n\n", kind);
  if (reply->SourceActivity() == nullptr)
    LqnTrace("ERROR %s interaction: reply message does not have a source activity!\n\n", kind);
  *replier = reply->SourceActivity();
  return true;
}

void LqnGenerator::Answered(const LqnMessage& call) {
  // On another way the caller's entry forwarded this request: as the answer comes back to the
  // caller here, it calls and waits on every way, and its entry is answered where its ways end.
  LqnActivity* caller = call.SourceActivity();
  LqnEntry* forwarding = caller != nullptr ? caller->ReplyTo() : nullptr;
  if (forwarding == nullptr || !forwarding->Forwards() ||
      forwarding->ForwardTarget() != call.TargetEntry())
    return;
  forwarding->StopForwarding();
  caller->DropReply();
  LqnLog(log_,
         "Entry %s: %s calls %s and waits for its answer, as another way comes back from it to the "
         "caller; the entry does not forward it.\n",
         forwarding->Name().c_str(), caller->Name().c_str(), call.TargetEntry()->Name().c_str());
}

void LqnGenerator::ResolveSyncCall(LqnTask* task) {
  Mstack* stack = current_stack_;
  LqnActivity* replier = nullptr;
  if (!PopReply("SYNC", &replier)) {
    ReturnTo(nullptr, task);
    return;
  }
  std::unique_ptr<LqnMessage> call = stack->PopAndSetType(LqnMessage::SYNC_MSG);
  if (call != nullptr) {
    SendReply(replier, call->TargetEntry());
    Answered(*call);
  }
  ReturnTo(call.get(), task);
  call.reset();
  stack->Print();
  LqnTrace("SYNC interaction processed.\n");
}

void LqnGenerator::ResolveForwarding(LqnTask* task) {
  Mstack* stack = current_stack_;
  LqnActivity* replier = nullptr;
  if (!PopReply("FWD", &replier)) {
    ReturnTo(nullptr, task);
    return;
  }

  // Each task of the chain replies to its own entry and its entry forwards to the next one.
  // The chain ends at the task the path is back in: at the call it made, should the path have
  // come into a task of the chain without a call (out of a stub's plug-in, say).
  LqnEntry* forwarded_to = stack->PopEntry();
  SendReply(replier, forwarded_to);
  while (stack->MessageCount() > 1 && forwarded_to != nullptr && stack->GetLastTask() != task &&
         stack->GetTaskPreviousTo(stack->GetLastTask()) != task) {
    LqnActivity* sender = stack->PopActivity();
    LqnEntry* entry = stack->PopEntry();
    if (sender == nullptr || entry == nullptr) break;
    Forward(sender, entry, forwarded_to);
    forwarded_to = entry;
  }
  const bool own_call = stack->MessageCount() > 0 && stack->GetLastTask() == task;
  LqnActivity* sender = stack->MessageCount() > 0 && !own_call ? stack->PopActivity() : nullptr;
  std::unique_ptr<LqnMessage> call = stack->PopAndSetType(LqnMessage::SYNC_MSG);
  if (call != nullptr && call->TargetEntry() != nullptr) {
    LqnEntry* called = call->TargetEntry();
    if (forwarded_to != nullptr) {
      Forward(sender, called, forwarded_to);
    } else {
      SendReply(sender, called);
    }
    // The path is back in the task that made the call: the call is answered.
    LqnActivity* caller = call->SourceActivity();
    if (caller != nullptr && caller->Task() == task) Answered(*call);
  }
  ReturnTo(call.get(), task);
  call.reset();
  stack->Print();
  LqnTrace("FWD interaction processed.\n");
}

namespace {

// Forwarding shares this near 1 are whole, this near 0 none: the file writes six decimals.
constexpr double kWholeShare = 1.0 - 1e-6;
constexpr double kNoShare = 1e-6;

// Whether every way through the activity's entry passes the activity: no fork lies before it on
// its way whose branches have not met again by then.
bool OnEveryWay(const LqnActivity* activity) {
  int joins_passed = 0;
  // A graph holds no circle; the bound only keeps a broken one from holding the walk.
  std::size_t steps = activity->Task() != nullptr ? activity->Task()->Activities().size() + 1 : 1;
  for (const LqnActivity* at = activity; steps-- > 0;) {
    const auto& before = at->Predecessors();
    if (before.empty()) return joins_passed == 0;
    if (before.size() > 1) ++joins_passed;
    const LqnActivity* previous = before.front();
    if (previous->Successors().size() > 1 || previous->GetConnection() == LqnActivity::OR_FORK ||
        previous->GetConnection() == LqnActivity::AND_FORK) {
      if (joins_passed == 0) return false;
      --joins_passed;
    }
    at = previous;
  }
  return false;
}

}  // namespace

void LqnGenerator::Forward(LqnActivity* sender, LqnEntry* entry, LqnEntry* target) {
  // The entry passes its request on to the target, which answers the entry's caller: so it does
  // when every request to the entry is passed on, from the one way through its graph, and no
  // other way comes back from the target to the sender. Else the request is a call the target
  // answers back to the sender, and the entry is answered where its ways end (MendReplies).
  const bool every_way = sender == nullptr || (sender->Entry() == entry && OnEveryWay(sender));
  const bool answered = sender != nullptr && sender->GetCallType() == LqnActivity::SYNC &&
                        sender->CallTarget() == target;
  if (every_way && !answered && (!entry->Forwards() || entry->ForwardTarget() == target)) {
    ForwardShare(sender, entry, target);
    return;
  }
  sender->SetCallTarget(target);
  sender->SetCallType(LqnActivity::SYNC);
  if (!answered && !every_way && sender->Entry() == entry) ways_.AnsweredThrough(sender);
  LqnLog(log_,
         "Entry %s: %s calls %s and waits for its answer, as %s; the entry does not forward it.\n",
         entry->Name().c_str(), sender->Name().c_str(), target->Name().c_str(),
         answered                   ? "another way comes back from it to the caller"
         : every_way                ? "the entry forwards its requests elsewhere already"
         : sender->Entry() == entry ? "it is sent from a branch of a fork"
                                    : "it is sent from the graph of another entry");
}

void LqnGenerator::ForwardShare(LqnActivity* sender, LqnEntry* entry, LqnEntry* target) {
  // The entry forwards as many of its requests as come on the ways that pass them on, as likely
  // as the way the sender was on when the path left for the target (where the path parts further
  // on, the target's own graph parts it); it answers the others itself.
  double share =
      ways_.ShareOf(entry, sender != nullptr ? ways_.WeightOf(sender, at_.weight) : at_.weight);
  if (entry->Forwards()) share = std::min(1.0, share + entry->ForwardProbability());
  SendReply(sender, entry);
  if (share >= kWholeShare) {
    entry->SetForwarding(target);
  } else if (share > kNoShare) {
    entry->SetForwarding(target, share);
  } else {
    LqnLog(log_,
           "Entry %s: the way on which it passes its requests on to %s is never taken; it answers "
           "them itself.\n",
           entry->Name().c_str(), target->Name().c_str());
  }
}

void LqnGenerator::DrainStack(Mstack* stack) {
  if (stack == nullptr) stack = current_stack_;
  while (stack->MessageCount() > 0) {
    std::unique_ptr<LqnMessage> message = stack->Pop();
    LqnActivity* source = message->SourceActivity();
    if (source != nullptr && source->GetCallType() == LqnActivity::UNRESOLVED)
      source->SetCallType(LqnActivity::ASYNC);
  }
}
