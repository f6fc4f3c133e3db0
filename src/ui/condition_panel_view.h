// The main window's condition panel as the toolkit shows it: the callbacks of its two browsers
// and their Add, Edit and Delete buttons (the argument is the list, 0 or 1). What they do is
// ConditionPanel's (controllers/condition_panel.h).
#ifndef TARVIK_UI_CONDITION_PANEL_VIEW_H
#define TARVIK_UI_CONDITION_PANEL_VIEW_H

#include <forms.h>

void OnMainConditionBrowser(FL_OBJECT* object, long list);
void OnMainAddCondition(FL_OBJECT* object, long list);
void OnMainEditCondition(FL_OBJECT* object, long list);
void OnMainDeleteCondition(FL_OBJECT* object, long list);

#endif
