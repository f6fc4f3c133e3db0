// Performance, "Create LQN": the layered queueing network model of the open design and the log
// of its generation, written beside the design file, and the user told where they went or why
// they were not written. The menu reaches it through CreateLqnModel (seam/dialogs.h), which runs
// it for the open design's file.
#ifndef TARVIK_CONTROLLERS_LQN_COMMAND_H
#define TARVIK_CONTROLLERS_LQN_COMMAND_H

#include <string>

// The model file and the log file of a design file: ".lqn" and ".log" in place of its ".ucm",
// or after the whole name when it has none.
std::string LqnModelFileName(const std::string& design_path);
std::string LqnLogFileName(const std::string& design_path);

// Writes the model and the log of the current design, saved as `design_path`. True when both
// were written; otherwise an alert said why, and an earlier model or log is left as it was.
bool CreateLqnFiles(const std::string& design_path);

#endif
