// The File menu's commands on the design as a whole, and the question every command that would
// discard the design asks first.
#ifndef TARVIK_UI_FILE_COMMANDS_H
#define TARVIK_UI_FILE_COMMANDS_H

// 1 save, 2 do not save, 3 cancel; 2 at once when nothing is modified.
int SaveOptionsDialog();

void FileNew();
void FileOpen();
// Both return whether the design was written; a cancelled or failed save returns false and
// leaves the modified flag set.
bool FileSave();
bool FileSaveAs();
void EditDesignInformation();
// Asks about unsaved changes, saves when asked, frees the forms and ends the process with the
// status; returns only when the user cancelled (or the save failed).
void Quit(int status);

#endif
