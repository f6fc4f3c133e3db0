// The main window's activation while dialogs and questions are open, counted so that nested
// ones leave it as they found it.
#include "seam/modal_state.h"
#include "ui/main_form.h"

namespace {

ActivationDepth gMainWindowDepth;

FL_FORM* MainWindowForm() { return gMainForm != nullptr ? gMainForm->form : nullptr; }

}  // namespace

void DeactivateMainWindow() {
  if (!gMainWindowDepth.Enter()) return;
  if (FL_FORM* form = MainWindowForm()) fl_deactivate_form(form);
}

void ReactivateMainWindow() {
  if (!gMainWindowDepth.Leave()) return;
  if (FL_FORM* form = MainWindowForm()) fl_activate_form(form);
}

bool MainWindowActive() { return gMainWindowDepth.Active(); }
