// " Start Point Workload ": the form and its callbacks; the controller
// (controllers/workload_dialog) decides.
#include <string>

#include "controllers/workload_dialog.h"
#include "paths/start.h"
#include "seam/dialogs.h"
#include "ui/forms/annotation_forms.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/form_parts.h"
#include "ui/toolkit_text.h"

namespace {

// Edits the workload of one start point: user actions go to the controller, and a change of
// workload type or distribution is then redrawn from what the controller holds.
// EditArrivalCharacteristics builds the form on its first call and reuses it later, so gForm is
// null only until then and the callbacks can rely on it. Typed text stays in the fields until OK
// reads it. The controller closes the window through the closer it is given.
WorkloadForm* gForm = nullptr;
DialogWindow gWindow;

WorkloadDialog& Dialog() { return TheWorkloadDialog(); }

void ShowInput(FL_OBJECT* object, const WorkloadInput& input) {
  ShowLabel(object, input.label);
  SetFieldText(object, input.text);
  SetVisible(object, input.shown);
}

// Shows what the controller holds. The texts typed are shown again only where the layout changed:
// a click on the workload type keeps what was typed in the parameters.
void ShowWorkload(bool inputs) {
  fl_freeze_form(gForm->form);
  fl_set_choice(gForm->workload_type, Dialog().WorkloadItem());
  ShowLabel(gForm->heading, Dialog().Heading());
  const WorkloadInput& population = Dialog().Population();
  // With inputs false the field is refilled only if its visibility has to change, so a population
  // typed but not yet confirmed survives.
  if (inputs || population.shown != static_cast<bool>(fl_object_is_visible(gForm->population)))
    ShowInput(gForm->population, population);
  if (inputs) {
    ShowInput(gForm->parameters[0], Dialog().Parameter1());
    ShowInput(gForm->parameters[1], Dialog().Parameter2());
    ShowInput(gForm->expert, Dialog().Expert());
  }
  // Only the distribution that counts is shown on.
  for (int kind = kArrivalExponential; kind <= kArrivalExpert; ++kind)
    fl_set_button(gForm->distributions[kind], kind == Dialog().Distribution());
  fl_unfreeze_form(gForm->form);
}

void OnWorkloadWorkloadType(FL_OBJECT* choice, long) {
  Dialog().ChooseWorkload(fl_get_choice(choice));
  ShowWorkload(false);
}

// The five distribution buttons; the argument is the distribution.
void OnWorkloadDistribution(FL_OBJECT*, long distribution) {
  // Compared before ChooseDistribution, which may replace the value. A click on the button that is
  // already on gives false and keeps the typed parameters; another button gives true and refills
  // every input.
  const bool changed = distribution != Dialog().Distribution();
  Dialog().ChooseDistribution(static_cast<int>(distribution));
  ShowWorkload(changed);
}

void OnWorkloadOK(FL_OBJECT*, long) {
  // All four texts are handed over, those of hidden fields included, in this fixed order. The
  // window is not closed here; that is left to the controller.
  Dialog().Ok({FieldText(gForm->population), FieldText(gForm->parameters[0]),
               FieldText(gForm->parameters[1]), FieldText(gForm->expert)});
}

void OnWorkloadCancel(FL_OBJECT*, long) { Dialog().Cancel(); }

}  // namespace

WorkloadForm* create_form_Workload() {
  auto* record = new WorkloadForm;
  // Wider by what the five distribution buttons need in a row.
  record->form = fl_bgn_form(FL_NO_BOX, 510, 330);
  fl_add_box(FL_UP_BOX, 0, 0, 510, 330, "");
  // Lies over the same area as the two parameter fields: this one spans x 17 to 386, they start at
  // x 17 and 158. The shown flags applied by ShowInput decide which are seen.
  record->expert = AddLabelledField(FL_NORMAL_INPUT, 17, 225, 369, 30,
                                    " Arrival Process Characteristics", FL_ALIGN_TOP_LEFT);
  fl_add_frame(FL_DOWN_FRAME, 9, 126, 490, 144, "");
  FL_OBJECT* distribution = fl_add_box(FL_DOWN_BOX, 12, 155, 483, 43, "Time Distribution");
  fl_set_object_lalign(distribution, FL_ALIGN_TOP_LEFT);
  fl_set_object_lsize(distribution, FL_NORMAL_SIZE);
  record->parameters[0] =
      AddLabelledField(FL_FLOAT_INPUT, 17, 227, 96, 30, "Input1", FL_ALIGN_TOP_LEFT);
  record->parameters[1] =
      AddLabelledField(FL_FLOAT_INPUT, 158, 227, 96, 30, "Input2", FL_ALIGN_TOP_LEFT);
  record->ok = AddBoldButton(110, 283, 76, 32, "OK");
  fl_set_object_callback(record->ok, OnWorkloadOK, 0);
  record->cancel = AddBoldButton(220, 283, 76, 32, "Cancel");
  fl_set_object_callback(record->cancel, OnWorkloadCancel, 0);
  record->workload_type = fl_add_choice(FL_NORMAL_CHOICE, 130, 15, 305, 35, "Workload Type");
  SetBoldLabel(record->workload_type);
  fl_addto_choice(record->workload_type,
                  " Open Arrival Stream | Closed Arrivals with Finite Population ");
  MakeBoldChoice(record->workload_type);
  fl_set_object_callback(record->workload_type, OnWorkloadWorkloadType, 0);
  record->population =
      AddLabelledField(FL_INT_INPUT, 135, 62, 96, 28, "Population Size", FL_ALIGN_LEFT);
  // One group of radio buttons: one distribution is on at a time.
  fl_bgn_group();
  // One button of the row; y and height are common to all. Each starts 2 pixels after its left
  // neighbour ends: 16 + 112 = 128, and the next is at 130. The last ends at 416 + 75 = 491,
  // inside the box's edge at 495.
  struct Place {
    int kind, x, w;
    const char* label;
  };
  for (const Place& place :
       {Place{kArrivalExponential, 16, 112, "Exponential"},
        Place{kArrivalErlang, 340, 74, "Erlang"}, Place{kArrivalExpert, 416, 75, "Expert"},
        Place{kArrivalDeterministic, 130, 121, "Deterministic"},
        Place{kArrivalUniform, 253, 85, "Uniform"}}) {
    FL_OBJECT* button =
        fl_add_round3dbutton(FL_RADIO_BUTTON, place.x, 167, place.w, 22, place.label);
    fl_set_object_lsize(button, FL_NORMAL_SIZE);
    fl_set_object_callback(button, OnWorkloadDistribution, place.kind);
    // Stored by kind, so the order of the list above is free, but ShowWorkload needs a button for
    // every kind from kArrivalExponential to kArrivalExpert.
    record->distributions[place.kind] = button;
  }
  fl_end_group();
  record->heading = fl_add_text(FL_NORMAL_TEXT, 10, 99, 292, 25, "Distribution Label");
  fl_set_object_lalign(record->heading, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  fl_set_object_lsize(record->heading, FL_NORMAL_SIZE);
  fl_end_form();
  return record;
}

void EditArrivalCharacteristics(Start* start) {
  if (start == nullptr) return;
  if (gForm == nullptr) {
    gForm = create_form_Workload();
    gWindow.Attach(gForm->form, gForm->cancel);
  }
  // Tested before the controller is touched: a second request while the window is up must not swap
  // the start point under the user's edits.
  if (gWindow.Shown()) return;
  Dialog().SetCloser([] { gWindow.Close(); });
  Dialog().Open(start);
  // Has to follow Open, whose result it copies to the form. True refills every field, replacing
  // text left over from an earlier use of the same form.
  ShowWorkload(true);
  gWindow.Open(" Start Point Workload ");
}
