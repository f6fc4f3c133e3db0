// What the File commands do to the design as a whole: the modified flag, the window title, the
// question asked before the design is discarded, and New, Open, Save, Save As and the design
// information. The toolkit side (ui/file_commands.cc) only adds the window's own reactions.
#ifndef TARVIK_DESIGNFILE_DESIGN_COMMANDS_H
#define TARVIK_DESIGNFILE_DESIGN_COMMANDS_H

#include <string>

// Set by the first change after the design was last saved, opened or made new.
bool DesignModified();
void SetDesignModified(bool modified);

// "Tarvik : <name>[ *]": the file name (the full path with "Show Complete Pathname"), "NoName"
// for a design never saved, and a star while modified.
std::string WindowTitleText();

// The design-changed hook's work: a safety copy unless a drag is in progress, and on the first
// change since the last save or load the flag and the title.
void NoteDesignChanged(bool drag_in_progress);

// "Save Options": 1 save, 2 do not save, 3 cancel; 2 at once when nothing is modified.
int AskSaveOptions();

// Asks about unsaved changes and saves when told to. True when the caller may go on and discard
// the design; false when the user cancelled or the asked-for save did not happen.
bool ConfirmDiscardDesign();

// Saves the design to its file, keeping the previous version as "<path>.bak"; asks for a file
// name when the design has none or when ask_for_name (Save As). Only a complete write changes
// the file, takes the new name and clears the modified flag; a cancel or a failure (alerted)
// leaves the name, the path, the flag and the file on disk as they were. A design without a
// design name is written under its file's name and takes it, so that what is written from it
// later (scenario files, MSC) names it as its file does; the safety copies this program made of
// it while it had no file go. Returns whether the design was written.
bool SaveDesignFile(bool ask_for_name);

// The alert of a design file that could not be saved at `path`: the folder's or the file's
// permissions when they refused it, else the cause the system gave (`cause`, an error number);
// `error` says which step failed.
void AlertDesignFileNotSaved(const std::string& path, const std::string& error, int cause);

// File, New: after the save question, an empty design with the root map "root" and no file.
// Returns whether the design was replaced.
bool NewDesign();

// File, Open: after the save question, the design chosen in the file selector. Returns whether
// a design was read.
bool OpenDesign();

// "Enter Design Information" accepted: the design's name (cut to its limit) and description (an
// empty text removes it), then the design-changed hook.
void ApplyDesignInformation(const std::string& name, const std::string& description);

#endif
