// Opening a design file by name, the safety copies of the design (autosave) and going back to
// the latest of them (revert).
#ifndef TARVIK_DESIGNFILE_AUTOSAVE_H
#define TARVIK_DESIGNFILE_AUTOSAVE_H

#include <ctime>
#include <functional>
#include <string>

// "Every Change" and "Disable Autosave" as values of gAutosaveInterval (minutes otherwise).
constexpr int kAutosaveEveryChange = 1;
constexpr int kAutosaveDisabled = 1000;

// Opens the design file `name` (absolute, or relative to the current directory) and replaces the
// current design with it; on success the design file name and path become the file's, the
// modified flag is cleared and the window retitled. A file that cannot be opened or that the
// reader refuses gets its alert and leaves the design, its names and its flag as they were.
// Returns whether the design was read.
bool LoadDesignFile(const std::string& name);

// Makes the safety copy of the design due when the autosave interval says so (never while a
// dialog is open); it is begun once the window is idle (PollAutosave) or waited for
// (WaitForAutosave). A child process writes the design as it is at that moment while the window
// goes on; the copy replaces the old one only once it was written completely, and a failure is
// alerted when it is found. One copy is written at a time: a copy due while one is being written
// follows it, with the design as it is then. Returns whether a copy fell due.
bool Autosave();

// Takes the result of a finished copy and begins the one due, without waiting: for the moments
// the window is idle.
void PollAutosave();

// Waits until every copy begun or due is complete (or failed, alerted). Returns false when one
// failed.
bool WaitForAutosave();

// Reads the latest usable safety copy into the design, once the copies begun are complete; the
// design's file names, title and modified flag stay. Nothing happens without a copy; a copy the
// reader refuses is reported and the design stays as it was. Returns whether the design was
// replaced.
bool RevertFromAutosave();

// The safety copy and, with "Every Change", the one from before the last change. Without a
// design path they are named after "NoName" in the current directory.
std::string AutosaveFileName();
std::string PreviousAutosaveFileName();

// The clock that times the autosave interval, in whole seconds; null puts back the time of day.
// Also forgets when the last copy was written, so the next Autosave writes.
void SetAutosaveClock(std::function<std::time_t()> clock);

#endif
