/*
 * Leaves out the entries that no chain of requests from a reference task reaches, then the tasks
 * this empties. Marking starts at the reference tasks' entries and follows what each sends; only
 * then are tasks gone over, since one listed late may request an entry of one listed early.
 */
#include "lqn/lqn_graph_mend.h"

#include <string>
#include <vector>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_graph.h"
#include "lqn/lqn_passes.h"
#include "lqn/lqn_task.h"

void LeaveOutUnrequested(Lqn* model, const LqnNote& note) {
  EntryMarks requested(model->EntriesMade());
  std::vector<const LqnEntry*> ahead;
  const auto request = [&](const LqnEntry* entry) {
    // An entry is queued only when first marked, so requests that run in a circle still come to an
    // end.
    if (entry != nullptr && requested.Mark(entry)) ahead.push_back(entry);
  };
  for (const auto& task : model->Tasks()) {
    if (!task->IsReference()) continue;
    for (const auto& entry : task->Entries()) request(entry.get());
  }
  EntryRequests requests;
  while (!ahead.empty()) {
    const LqnEntry* entry = ahead.back();
    ahead.pop_back();
    requests.ForEach(*entry, [&](const EntryRequests::Sent& sent) { request(sent.to); });
  }
  ActivityMarks graph;
  std::vector<LqnTask*> tasks;
  for (const auto& task : model->Tasks()) tasks.push_back(task.get());
  for (LqnTask* task : tasks) {
    std::vector<LqnEntry*> unrequested;
    for (const auto& entry : task->Entries()) {
      if (requested.Has(entry.get())) continue;
      unrequested.push_back(entry.get());
      // The work it held, in the order the file lists its activities.
      std::string held;
      graph.Clear();
      if (entry->FirstActivity() != nullptr) {
        for (const LqnActivity* activity : Reached(entry->FirstActivity(), nullptr))
          graph.Mark(activity);
      }
      for (const LqnActivity* activity : task->Activities()) {
        // Starts with a space to follow "the work of": activities a and b give " a, b".
        if (graph.Has(activity) && activity->ServiceTime() > 0)
          held += (held.empty() ? " " : ", ") + activity->Name();
      }
      note("Entry " + entry->Name() + ": no request from a reference task reaches it, so it is " +
           "left out with its activities" +
           (held.empty() ? "." : ", among them the work of" + held + "."));
    }
    if (unrequested.empty()) continue;
    task->LeaveOut(unrequested);
    // Asked only after something was taken out, so a task that had no entries to begin with stays.
    if (!task->Entries().empty()) continue;
    note("Task " + task->Name() + ": no entry of it is left, so it is left out.");
    model->LeaveOut(task);
  }
}
