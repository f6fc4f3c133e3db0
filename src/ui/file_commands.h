// The File menu's commands that need the window's own forms, and the question every command that
// would discard the design asks first.
#ifndef TARVIK_UI_FILE_COMMANDS_H
#define TARVIK_UI_FILE_COMMANDS_H

// 1 save, 2 do not save, 3 cancel; 2 at once when nothing is modified.
int SaveOptionsDialog();

void EditDesignInformation();
// Asks about unsaved changes, saves when asked, frees the forms and ends the process with the
// status; returns only when the user cancelled (or the save failed).
void Quit(int status);

#endif
