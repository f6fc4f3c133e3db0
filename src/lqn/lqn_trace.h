// The running account that the LQN model and generator keep of a run: one stream for every
// diagnostic line, the standard output unless a caller (a test, the bench) points it elsewhere.
#ifndef TARVIK_LQN_LQN_TRACE_H
#define TARVIK_LQN_LQN_TRACE_H

#include <cstdio>

// Writes one piece of the account; nothing while the stream is null.
void LqnTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Points the account at `stream` (null: silent) and returns the stream it went to before.
FILE* SetLqnTraceStream(FILE* stream);

#endif
