// What the model asks of the memory of the `lqns` solver (5.32) before it solves anything.
//
// `lqns` cuts the model into submodels, one per layer: a task's layer is the longest chain of
// requests from a reference task to it (a forwarding adds no layer), and a processor stands in
// one of the layers below its tasks. A layer's submodel holds the tasks of that layer as servers,
// and as clients every task that sends them a request (a task whose request is forwarded to them
// included) and every task of a processor of the layer that takes time. Each client brings one
// chain, and one more for every branch of each and-fork it has.
//
// The solver's default method (the Linearizer) sets up every submodel's arrays when it reads
// the model, `lqns -n` included: for each of (K+1)(K+2)/2 populations, where K is the number of
// chains of the submodel, four arrays of K+1 numbers for each entry of each station (the clients,
// the servers, the processors, whose entries are the activities that take time). The memory
// grows with the cube of the chains; a few tasks with many and-fork branches fill gigabytes.
// Its Schweitzer method (`lqns --schweitzer`, or `#pragma mva=schweitzer` in the model) keeps
// K+1 populations only.
#ifndef TARVIK_LQN_LQN_SOLVER_LIMITS_H
#define TARVIK_LQN_LQN_SOLVER_LIMITS_H

#include <string>

class Lqn;

// The submodels of a model and what the default method sets up for them. Where the solver puts
// a processor is not always one layer below its deepest task (its search leaves some ways to the
// processor untried), so the estimate puts it where it costs most: it errs on the side of more.
struct LqnSolverMemory {
  int submodels = 0;   // submodels with a client
  int chains = 0;      // the chains of the submodel that has most
  double bytes = 0.0;  // for all submodels together, which the solver holds at once
};

LqnSolverMemory SolverMemory(const Lqn& model);

// Beyond this the default method does not get to solving in the 3 GB of memory a model is checked
// in (`lqns -n` under `ulimit -v 3000000`). The estimate is close (within a sixth) where the
// solver's layers are as found here, and above where its processor stands higher: a sixth below
// 3 GB, every model past it is named. (One estimated at 3.4 GB ran out of 3 GB; none estimated
// below 3.6 GB took 4 GB.)
constexpr double kDefaultMethodBytes = 2.5e9;

bool TooLargeForDefaultMethod(const LqnSolverMemory& memory);

// The pragma the model file then carries (after "#pragma "), which `lqns` reads as its option
// `--schweitzer` and other readers of the format as a comment.
constexpr const char* kApproximateMethodPragma = "mva=schweitzer";

// The log's line for such a model.
std::string SolverMemoryNote(const LqnSolverMemory& memory);

#endif
