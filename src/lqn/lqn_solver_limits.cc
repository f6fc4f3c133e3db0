#include "lqn/lqn_solver_limits.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_device.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_graph.h"
#include "lqn/lqn_task.h"

namespace {

// The bytes the C library takes from memory for a request of `size` bytes.
double Chunk(double size) {
  const double rounded =
      16.0 * static_cast<double>(static_cast<long long>((size + 8.0 + 15.0) / 16.0));
  return std::max(32.0, rounded);
}

// What the default method sets up for a submodel of `chains` chains whose stations have the
// entries in `entries`.
double SubmodelBytes(int chains, const std::vector<int>& entries) {
  if (chains <= 0 || entries.empty()) return 0.0;
  const double k = chains;
  const double populations = (k + 1.0) * (k + 2.0) / 2.0;
  const double row = Chunk(8.0 * (k + 1.0));
  const double stations = static_cast<double>(entries.size());
  double all_entries = 0.0;
  double per_population = 6.0 * Chunk(8.0 * (stations + 1.0)) + row;
  for (int count : entries) {
    all_entries += count;
    per_population += 4.0 * Chunk(8.0 * (count + 1.0)) + 4.0 * count * row;
  }
  return populations * per_population + all_entries * (k + 1.0) * row;
}

struct TaskFacts {
  const LqnTask* task = nullptr;
  int threads = 1;
  int entries = 0;
  int timed_activities = 0;  // activities that take time: the task's entries on its processor
  // Tasks it sends requests to: one layer down for a call, the same layer for a forwarding.
  std::vector<std::pair<std::size_t, int>> requests;
  int layer = 0;
};

}  // namespace

LqnSolverMemory SolverMemory(const Lqn& model) {
  std::vector<TaskFacts> tasks;
  // Each task's place in `tasks`, by its number in the model; kNone for a task not there.
  constexpr std::size_t kNone = ~std::size_t{0};
  std::vector<std::size_t> places(model.TasksMade(), kNone);
  const auto place = [&](const LqnTask* task) {
    const std::size_t number = task->Number();
    const std::size_t at = number < places.size() ? places[number] : kNone;
    return at != kNone && tasks[at].task == task ? at : kNone;
  };
  for (const auto& task : model.Tasks()) {
    if (task->Entries().empty()) continue;  // not written
    places[task->Number()] = tasks.size();
    TaskFacts facts;
    facts.task = task.get();
    facts.entries = static_cast<int>(task->Entries().size());
    for (const LqnActivity* activity : task->Activities()) {
      if (activity->ServiceTime() > 0.0) ++facts.timed_activities;
      if (activity->GetConnection() == LqnActivity::AND_FORK && IsFork(activity))
        facts.threads += static_cast<int>(activity->Successors().size());
    }
    tasks.push_back(std::move(facts));
  }

  // The requests, task to task, and which tasks send requests that end at each entry: a list
  // of each entry's senders in `sent_by`, by the last place there plus one (0: none), each
  // place holding the sender and the place before plus one. Kept in a few vectors, not a list
  // of its own for each entry.
  EntryRequests requests;
  struct Sender {
    std::size_t task;
    std::size_t before;
  };
  std::vector<Sender> sent_by;
  EntryTable<std::size_t> senders(model.EntriesMade());
  const auto for_each_sender = [&](const LqnEntry* entry, auto visit) {
    const std::size_t* last = senders.Find(entry);
    for (std::size_t at = last != nullptr ? *last : 0; at != 0; at = sent_by[at - 1].before)
      visit(sent_by[at - 1].task);
  };
  // The entries that forward, and where each forwards to.
  std::vector<const LqnEntry*> forwarding;
  EntryTable<const LqnEntry*> forwards(model.EntriesMade());
  for (TaskFacts& facts : tasks) {
    const std::size_t from = place(facts.task);
    for (const auto& entry : facts.task->Entries()) {
      requests.ForEach(*entry, [&](const EntryRequests::Sent& sent) {
        const std::size_t to = place(sent.to->Task());
        if (to == kNone) return;
        const int down = sent.kind == -1 ? 0 : 1;
        auto same = std::find_if(facts.requests.begin(), facts.requests.end(),
                                 [&](const auto& request) { return request.first == to; });
        if (same == facts.requests.end())
          facts.requests.emplace_back(to, down);
        else
          same->second = std::max(same->second, down);
        if (sent.kind == -1) {
          bool added = false;
          forwards.Add(entry.get(), nullptr, &added) = sent.to;
          if (added) forwarding.push_back(entry.get());
        } else {
          std::size_t& last = senders.Add(sent.to, 0);
          sent_by.push_back(Sender{from, last});
          last = sent_by.size();
        }
      });
    }
  }

  // The layers: the longest chain of requests from a reference task, never through a task twice,
  // searched as the solver does (a task is gone on from only when the chain makes it deeper).
  // Each step counts against a budget, so that no model keeps the generator long: past it the
  // layers found so far stand.
  std::vector<char> on_chain(tasks.size(), 0);
  long budget = 4000000;
  struct Frame {
    std::size_t task;
    int depth;
    std::size_t next;
  };
  std::vector<Frame> chain;
  for (std::size_t root = 0; root < tasks.size() && budget > 0; ++root) {
    if (!tasks[root].task->IsReference()) continue;
    chain.push_back(Frame{root, 0, 0});
    on_chain[root] = 1;
    while (!chain.empty() && --budget > 0) {
      Frame& top = chain.back();
      const TaskFacts& facts = tasks[top.task];
      if (top.next == facts.requests.size()) {
        on_chain[top.task] = 0;
        chain.pop_back();
        continue;
      }
      const auto [to, down] = facts.requests[top.next++];
      const int depth = top.depth + down;
      if (on_chain[to] || tasks[to].task->IsReference()) continue;
      if (tasks[to].layer != 0 && depth <= tasks[to].layer) continue;
      tasks[to].layer = depth;
      on_chain[to] = 1;
      chain.push_back(Frame{to, depth, 0});
    }
    for (const Frame& frame : chain) on_chain[frame.task] = 0;
    chain.clear();
  }

  // A processor's clients: its tasks that take time. Its layer is not always one below the
  // deepest of them (the solver's search leaves some deeper ways to the processor untried), so
  // it is taken where it costs most: the estimate errs on the side of too much.
  std::unordered_map<const LqnDevice*, std::pair<int, std::vector<std::size_t>>> processors;
  int layers = 0;
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    layers = std::max(layers, tasks[i].layer);
    if (tasks[i].timed_activities == 0) continue;
    auto& [entries, served] = processors[tasks[i].task->Processor()];
    entries += tasks[i].timed_activities;
    served.push_back(i);
  }
  ++layers;  // a processor may stand one below the deepest task

  // Each layer's clients and stations, tasks only. A client is listed in a layer as often as
  // it is found there, and once when the lists are whole.
  std::vector<std::vector<std::size_t>> clients(static_cast<std::size_t>(layers) + 1);
  std::vector<std::vector<int>> stations(static_cast<std::size_t>(layers) + 1);
  for (const TaskFacts& facts : tasks) {
    if (facts.task->IsReference() || facts.layer == 0) continue;
    const std::size_t layer = static_cast<std::size_t>(facts.layer);
    stations[layer].push_back(facts.entries);
    for (const auto& entry : facts.task->Entries())
      for_each_sender(entry.get(), [&](std::size_t from) { clients[layer].push_back(from); });
  }
  // A request that an entry forwards makes its sender a client of where it is forwarded to.
  EntryMarks passed(model.EntriesMade());
  for (const LqnEntry* entry : forwarding) {
    if (senders.Find(entry) == nullptr) continue;
    passed.Clear();
    passed.Mark(entry);
    for (const LqnEntry* target = *forwards.Find(entry); target != nullptr && passed.Mark(target);) {
      // (A target in a task that is not written, which no mended model holds, counts at the
      // first task's layer.)
      const std::size_t at = place(target->Task());
      const std::size_t layer = static_cast<std::size_t>(tasks[at != kNone ? at : 0].layer);
      if (layer != 0)
        for_each_sender(entry, [&](std::size_t from) { clients[layer].push_back(from); });
      const LqnEntry* const* further = forwards.Find(target);
      target = further != nullptr ? *further : nullptr;
    }
  }
  // Each client once in each layer: a task's mark is the last layer that listed it, plus one.
  std::vector<std::size_t> listed_in(tasks.size(), 0);
  for (std::size_t layer = 0; layer < clients.size(); ++layer) {
    std::vector<std::size_t>& listed = clients[layer];
    std::size_t kept = 0;
    for (const std::size_t client : listed) {
      if (listed_in[client] == layer + 1) continue;
      listed_in[client] = layer + 1;
      listed[kept++] = client;
    }
    listed.resize(kept);
  }

  // A layer's chains and memory, with the processors placed on it.
  struct Layer {
    int chains = 0;
    double bytes = 0.0;
  };
  // The clients of the layer being measured, with the processors' clients placed on it, each
  // once: a task's mark is the count of measures when it was last taken, the measures counted
  // in `measures`.
  std::vector<std::size_t> all;
  std::vector<std::size_t> taken(tasks.size(), 0);
  std::size_t measures = 0;
  const auto measure =
      [&](std::size_t layer,
          const std::vector<const std::pair<int, std::vector<std::size_t>>*>& placed) {
        ++measures;
        all.clear();
        const auto take = [&](std::size_t client) {
          if (taken[client] == measures) return;
          taken[client] = measures;
          all.push_back(client);
        };
        for (const std::size_t client : clients[layer]) take(client);
        std::vector<int> entries = stations[layer];
        for (const auto* processor : placed) {
          entries.push_back(processor->first);
          for (const std::size_t client : processor->second) take(client);
        }
        Layer measured;
        for (std::size_t client : all) {
          measured.chains += tasks[client].threads;
          entries.push_back(tasks[client].entries);
        }
        if (!all.empty()) measured.bytes = SubmodelBytes(measured.chains, entries);
        return measured;
      };
  std::vector<Layer> alone(clients.size());
  double bytes_alone = 0.0;
  for (std::size_t layer = 1; layer < clients.size(); ++layer) {
    alone[layer] = measure(layer, {});
    bytes_alone += alone[layer].bytes;
  }
  std::vector<const std::pair<int, std::vector<std::size_t>>*> placed;
  for (const auto& [processor, facts] : processors) placed.push_back(&facts);
  // Every processor at the layer where they cost most together (the models have one processor
  // with tasks, the infinite one, but for devices a component names).
  std::size_t processor_layer = 1;
  double most = -1.0;
  for (std::size_t layer = 1; layer < clients.size() && !placed.empty(); ++layer) {
    const double bytes = bytes_alone - alone[layer].bytes + measure(layer, placed).bytes;
    if (bytes > most) {
      most = bytes;
      processor_layer = layer;
    }
  }

  LqnSolverMemory memory;
  for (std::size_t layer = 1; layer < clients.size(); ++layer) {
    const Layer measured =
        layer == processor_layer && !placed.empty() ? measure(layer, placed) : alone[layer];
    if (measured.chains == 0) continue;
    ++memory.submodels;
    memory.bytes += measured.bytes;
    memory.chains = std::max(memory.chains, measured.chains);
  }
  return memory;
}

bool TooLargeForDefaultMethod(const LqnSolverMemory& memory) {
  return memory.bytes > kDefaultMethodBytes;
}

std::string SolverMemoryNote(const LqnSolverMemory& memory) {
  char text[640];
  std::snprintf(text, sizeof text,
                "The model is too large for the default method of the lqns solver: one of its %d "
                "submodels has up to %d chains (each task that sends requests into a submodel "
                "brings one, and one more for each branch of each of its and-forks), and that "
                "method would take about %.1f GB of memory before solving anything. The model "
                "file asks for the approximate method with \"#pragma %s\", as lqns --schweitzer "
                "does on the command line.",
                memory.submodels, memory.chains, memory.bytes / 1e9, kApproximateMethodPragma);
  return text;
}
