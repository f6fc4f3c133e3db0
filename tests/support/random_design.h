// Random design files for the tests: the text of a whole design (format version 23, the shape our
// writer gives it, valid against tests/data/ucm23xml.dtd) made from a seed, so that any generator
// of the program (MSC, scenario XML, LQN, report, graphics, performance data) can be run over many
// designs that the design reader accepts.
//
// The same seed gives the same text. A design may hold, at random:
// - root maps and plug-in maps with one to three paths each, the paths made of responsibilities,
//   timestamp points, goal tags, or-forks with or without an or-join, and-forks with or without an
//   and-join, loops, timers (with and without a timeout path and a timeout variable), waits,
//   stubs, and paths joining into the joins of other paths (also of their own, making rings);
// - end points that trigger a timer or a wait (often one on their own path or on the timer's
//   timeout path) or lead into the start point of another path;
// - stubs with no, one or several plug-in maps, with complete or incomplete bindings, stubs
//   connected in rings, plug-in maps bound to stubs of their own (recursion) or of other plug-ins;
// - components of every kind, nested component references with and without roles, devices,
//   data stores, service requests, boolean variables, conditions in guards, branch and plug-in
//   selection conditions (now and then one that does not parse or names no variable),
//   timestamps with response-time requirements, goals, UCM sets, scenario groups and definitions
//   (some groups empty, some definitions without start points);
// - names with blanks, ";", line breaks, characters beyond ASCII, XML's special characters, empty
//   names, one-character names and names that collide once made safe ("front desk" and
//   "front_desk"); branch probabilities of 0 and above 1; positions far outside the map;
// - start points with every arrival process, their values with all six decimals the file keeps,
//   an expert text with a line break and a backslash.
#ifndef TARVIK_TESTS_SUPPORT_RANDOM_DESIGN_H
#define TARVIK_TESTS_SUPPORT_RANDOM_DESIGN_H

#include <cstdint>
#include <string>

// The design file text made from `seed`.
std::string RandomDesign(std::uint32_t seed);

// Writes RandomDesign(seed) to `path`; false when the file cannot be written.
bool WriteRandomDesign(std::uint32_t seed, const std::string& path);

// Reads RandomDesign(seed) as the design, replacing the current one as File Open does (through a
// temporary file; gDisplayManager must exist). Returns LoadDesign's answer: 0 when the design was
// read, 1 when it was refused, with the reason in `why` when given.
int LoadRandomDesign(std::uint32_t seed, std::string* why = nullptr);

#endif  // TARVIK_TESTS_SUPPORT_RANDOM_DESIGN_H
