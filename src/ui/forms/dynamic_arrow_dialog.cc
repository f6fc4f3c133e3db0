// The "Edit Dynamic Arrow" dialog's window, over "Edit Responsibility". Its values are read from
// the widgets only when OK is pressed.
#include "controllers/dynamic_arrow_dialog.h"
#include "seam/dialogs.h"
#include "ui/canvas.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/form_parts.h"
#include "ui/forms/responsibility_forms.h"
#include "ui/toolkit_text.h"

namespace {

// Stays null until Build() runs on the first opening; the form is then kept and refilled for later
// openings.
DynamicArrowForm* gForm = nullptr;
DialogWindow gWindow;
// The two objects being edited, held but not owned. EditDynamicArrow sets them and OnOK writes
// through them, so both must live as long as the window can still be accepted.
DynamicArrow* gArrow = nullptr;
ResponsibilityReference* gReference = nullptr;

// The first pressed of the buttons, in their order; 0 when none is.
template <std::size_t N>
int FirstPressed(FL_OBJECT* const (&buttons)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (fl_get_button(buttons[i])) return static_cast<int>(i);
  }
  return 0;
}

void OnOK(FL_OBJECT*, long) {
  DynamicArrowValues values;
  values.length = fl_get_slider_value(gForm->length);
  values.type = FirstPressed(gForm->types);
  values.position = FirstPressed(gForm->positions);
  // With neither direction button pressed the value falls back to 0, the same as into_path.
  values.direction =
      fl_get_button(gForm->into_path) ? 0 : (fl_get_button(gForm->out_of_path) ? 1 : 0);
  values.source_pool = FieldText(gForm->source_pool);
  gWindow.Close();
  StoreDynamicArrow(gArrow, gReference, values);
}

void OnCancel(FL_OBJECT*, long) { gWindow.Close(); }

void Build() {
  gForm = create_form_DynamicArrow();
  SetCallbacks({{gForm->ok, OnOK}, {gForm->cancel, OnCancel}});
  // These objects have nothing to do when clicked, but the toolkit hands an object without a
  // callback back to its event loop, so they get one that does nothing.
  for (FL_OBJECT* object : gForm->positions) fl_set_object_callback(object, IgnoreObjectEvent, 0);
  for (FL_OBJECT* object : gForm->types) fl_set_object_callback(object, IgnoreObjectEvent, 0);
  for (FL_OBJECT* object :
       {gForm->into_path, gForm->out_of_path, gForm->length, gForm->source_pool})
    fl_set_object_callback(object, IgnoreObjectEvent, 0);
  gWindow.Attach(gForm->form, gForm->cancel);
}

}  // namespace

void EditDynamicArrow(DynamicArrow* arrow, ResponsibilityReference* reference) {
  if (arrow == nullptr || reference == nullptr) return;
  if (gForm == nullptr) Build();
  // While the window is up, a second call returns before the new pointers are stored: OK still
  // goes to the first call's arrow and reference, and what the user has set in the widgets stays.
  if (gWindow.Shown()) {
    gWindow.Open("Edit Dynamic Arrow");
    return;
  }
  gArrow = arrow;
  gReference = reference;
  const DynamicArrowValues values = LoadDynamicArrow(*arrow, *reference);
  fl_set_slider_value(gForm->length, values.length);
  // Each button is set on or off, which clears what an earlier opening left. Type 2 presses
  // types[2], and FirstPressed gives 2 back; a type outside 0 to 4 presses none, which reads back
  // as 0.
  for (int type = 0; type < 5; ++type) fl_set_button(gForm->types[type], type == values.type);
  for (int position = 0; position < 4; ++position)
    fl_set_button(gForm->positions[position], position == values.position);
  fl_set_button(gForm->into_path, values.direction == 0);
  fl_set_button(gForm->out_of_path, values.direction == 1);
  SetFieldText(gForm->source_pool, values.source_pool);
  // Opened from "Edit Responsibility", the dialog on top.
  gWindow.Open("Edit Dynamic Arrow", DialogWindow::Topmost());
}
