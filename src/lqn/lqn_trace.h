// The running account that the LQN model and generator keep of a run: one stream for every
// diagnostic line, the standard output unless a caller (a test, the bench) points it elsewhere.
// A warning also goes to the log of the run, when one is set, as a line of its own.
#ifndef TARVIK_LQN_LQN_TRACE_H
#define TARVIK_LQN_LQN_TRACE_H

#include <cstdio>

// Writes one piece of the account; nothing while the stream is null.
void LqnTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Points the account at `stream` (null: silent) and returns the stream it went to before.
FILE* SetLqnTraceStream(FILE* stream);

// Writes one whole warning to the account as the format gives it, and to the warning log as a
// line "Warning: ..." (a control character in it written as the log writes it), without the
// parentheses or the name of the operation that the account shows around it.
void LqnWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Points the warnings' log at `log` (null: none) and returns the log they went to before.
FILE* SetLqnWarningLog(FILE* log);

// Writes to the log of a run; nothing while `log` is null. A piece ends its lines at its end:
// a line break or other control character before (one a name holds) is written as a C string
// writes it ("\n"), so that every line of the log is one the program meant.
void LqnLog(FILE* log, const char* format, ...) __attribute__((format(printf, 2, 3)));

#endif
