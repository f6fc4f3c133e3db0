// The "Edit Responsibility" dialog's window, and the dialogs it opens over itself.
#ifndef TARVIK_UI_FORMS_RESPONSIBILITY_DIALOG_H
#define TARVIK_UI_FORMS_RESPONSIBILITY_DIALOG_H

#include <functional>

class DialogWindow;
class Responsibility;
class ResponsibilityReference;

// Opens "Edit Responsibility" for the reference chosen in the main window's list.
void EditResponsibilityFromList(ResponsibilityReference* reference);

// "Variable operations by responsibility ..." over the calling dialog; `on_remove` runs when it
// closes, after the calling dialog is active again.
void EditVariableOperations(Responsibility* responsibility, DialogWindow* calling,
                            std::function<void()> on_remove);

#endif
