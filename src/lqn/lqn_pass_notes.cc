/*
 * Reports two patterns of requests that a solver refuses, and leaves the model as it is: a chain
 * of requests that comes back to an entry or its task, and an entry that is sent both requests
 * that wait for a reply and requests that do not. Both checks gather the requests of every entry
 * first and judge them afterwards.
 */
#include "lqn/lqn_graph_mend.h"

#include <string>
#include <vector>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_call_graph.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_graph.h"
#include "lqn/lqn_passes.h"
#include "lqn/lqn_task.h"

void NoteCallCycles(const Lqn& model, const LqnNote& note) {
  LqnCallGraph graph;
  // An entry's number is its place in `entries`, and the same index serves `task_of` and
  // `requests`, so all three must grow in the same order.
  EntryTable<std::size_t> number(model.EntriesMade());
  std::vector<const LqnEntry*> entries;
  std::size_t task_number = 0;
  for (const auto& task : model.Tasks()) {
    for (const auto& entry : task->Entries()) {
      number.Add(entry.get(), entries.size());
      if (task->IsReference()) graph.roots.push_back(entries.size());
      entries.push_back(entry.get());
      graph.task_of.push_back(task_number);
    }
    ++task_number;
  }
  // Requests are gathered in a second pass, as an entry may call one of a later task, which has
  // its number only now.
  graph.requests.resize(entries.size());
  EntryRequests requests;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    requests.ForEach(*entries[i], [&](const EntryRequests::Sent& sent) {
      const std::size_t* target = number.Find(sent.to);
      if (target == nullptr) return;
      graph.requests[i].push_back(LqnRequest{*target, sent.kind == -1 ? LqnRequest::FORWARD
                                                             : sent.kind == LqnActivity::SYNC
                                                                 ? LqnRequest::SYNC
                                                                 : LqnRequest::ASYNC});
    });
  }
  // The last entry of the chain is where it closes; `comes_round` tells a return to that very
  // entry from one to its task only.
  const LqnRefusedChain chain = RefusedCallChain(graph);
  if (chain.entries.empty()) return;
  std::string names;
  for (std::size_t entry : chain.entries)
    names += (names.empty() ? "" : ", ") + entries[entry]->Name();
  note("Entry " + entries[chain.entries.back()]->Name() + ": the chain of requests " + names +
       (chain.comes_round ? " comes back to this entry, a cycle in the call graph that a solver "
                            "refuses or follows round without end"
                          : " comes back to its task, a cycle in the call graph that a solver "
                            "refuses") +
       "; the paths of the design run in rings between components.");
}

void NoteMixedRequests(const Lqn& model, const LqnNote& note) {
  constexpr int kWaits = 1, kDoesNotWait = 2;
  EntryTable<int> kinds(model.EntriesMade());
  EntryRequests requests;
  for (const auto& task : model.Tasks()) {
    for (const auto& entry : task->Entries()) {
      requests.ForEach(*entry, [&](const EntryRequests::Sent& sent) {
        // The bits of all senders add up in the receiver's slot, which starts at 0: a synchronous
        // request gives 1, an asynchronous one 2, both together 3. A forwarded request (-1) counts
        // as one that waits.
        kinds.Add(sent.to, 0) |= sent.kind == -1 || sent.kind == LqnActivity::SYNC ? kWaits : kDoesNotWait;
      });
    }
  }
  for (const auto& task : model.Tasks()) {
    for (const auto& entry : task->Entries()) {
      const int* found = kinds.Find(entry.get());
      // An entry that is sent nothing has no slot.
      if (found == nullptr || *found != (kWaits | kDoesNotWait)) continue;
      note("Entry " + entry->Name() +
           ": it takes requests that wait for its reply and requests that do not, which a solver "
           "refuses.");
    }
  }
}
