// The main window's "Responsibilities" list and its "Edit Responsibility" button.
#ifndef TARVIK_UI_RESPONSIBILITY_LIST_VIEW_H
#define TARVIK_UI_RESPONSIBILITY_LIST_VIEW_H

#include <forms.h>

// A click in the list selects the whole entry around it; the button then edits its
// responsibility.
void OnMainResponsibilities(FL_OBJECT* object, long data);
void OnMainEditResponsibility(FL_OBJECT* object, long data);

#endif
