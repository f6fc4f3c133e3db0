// Stand-in for a dialog whose window is not built yet: says so, so that the user knows why
// nothing opened. The caller then goes on as if the dialog had been cancelled at once.
#ifndef TARVIK_UI_DIALOG_PLACEHOLDER_H
#define TARVIK_UI_DIALOG_PLACEHOLDER_H

#include <string>

void ReportDialogNotAvailable(const std::string& dialog_title);

#endif
