// The passes that mend a model once the generator's walk is done, in the order they run: one
// table, whose rows MendForSolver (lqn_graph_mend.h) runs in turn. A row mends the whole model or
// one task at a time; rows of tasks that follow each other run together, task by task. Each
// note a pass makes begins with its name in brackets ("[idle-waits] ...").
#ifndef TARVIK_LQN_LQN_PASSES_H
#define TARVIK_LQN_LQN_PASSES_H

#include <functional>
#include <string>
#include <vector>

class Lqn;
class LqnTask;

using LqnNote = std::function<void(const std::string&)>;

struct LqnPass {
  const char* name;  // short, lower-case, hyphenated
  // One of the two, the other null.
  void (*mend_model)(Lqn* model, const LqnNote& note);
  void (*mend_task)(LqnTask* task, const LqnNote& note);
  const char* needs;   // what it needs of the model before it
  const char* leaves;  // what it leaves after it
};

// The passes in the order they run.
const std::vector<LqnPass>& LqnPasses();

// Named one after the other, in the order given: the notes' lists of activities, entries and
// tasks.
template <typename Named>
std::string Names(const std::vector<Named*>& named) {
  std::string names;
  for (const Named* one : named) names += (names.empty() ? "" : ", ") + one->Name();
  return names;
}

#endif
