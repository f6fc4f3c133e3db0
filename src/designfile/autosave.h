// The safety copies of the design (autosave) and going back to the latest of them (revert).
#ifndef TARVIK_DESIGNFILE_AUTOSAVE_H
#define TARVIK_DESIGNFILE_AUTOSAVE_H

#include <ctime>
#include <functional>
#include <string>

// "Every Change" and "Disable Autosave" as values of gAutosaveInterval (minutes otherwise).
constexpr int kAutosaveEveryChange = 1;
constexpr int kAutosaveDisabled = 1000;

// Writes the safety copy of the design when the autosave interval says so (never while a dialog
// is open), before it returns. The change is drawn first, so the user sees it while the copy is
// written. The copy is written beside the old one and replaces it only once it was written
// completely: a failed write is alerted and leaves the old copy and the design as they were.
// With "Every Change" the copy before it is kept as well. Returns whether a copy was written.
bool Autosave();

// Reads the latest usable safety copy into the design; the design's file names, title and
// modified flag stay, and so does the name of a design without a file, whose copy names it
// "NoName". Nothing happens without a copy; a copy the reader refuses is reported and
// the design stays as it was. Returns whether the design was replaced.
bool RevertFromAutosave();

// The safety copy and, with "Every Change", the one from before the last change. Without a
// design path they are named after "NoName" in the current directory.
std::string AutosaveFileName();
std::string PreviousAutosaveFileName();

// Once the unnamed design has been saved under a name: removes its safety copies ("NoName.uas"
// and the one before it) when this program wrote them; copies another run left stay.
void RemoveUnnamedAutosaves();

// The clock that times the autosave interval, in whole seconds; null puts back the time of day.
// Also forgets when the last copy was written, so the next Autosave writes.
void SetAutosaveClock(std::function<std::time_t()> clock);

#endif
