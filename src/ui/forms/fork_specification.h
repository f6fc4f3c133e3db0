// The form of "Specification of Or Fork %s" (the opener is EditForkSpecification in
// seam/dialogs.h).
#ifndef TARVIK_UI_FORMS_FORK_SPECIFICATION_H
#define TARVIK_UI_FORMS_FORK_SPECIFICATION_H

#include <forms.h>

struct ForkSpecificationForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* frame = nullptr;
  FL_OBJECT* branch = nullptr;       // choice "Fork Output Branch"
  FL_OBJECT* selection = nullptr;    // multi-line input "Branch Selection"
  FL_OBJECT* probability = nullptr;  // "Probability"
  FL_OBJECT* name = nullptr;         // "Fork Name"
  FL_OBJECT* accept = nullptr;
  FL_OBJECT* cancel = nullptr;
  FL_OBJECT* condition = nullptr;  // browser "Logical Selection Condition"
  FL_OBJECT* edit_condition = nullptr;
};

struct ForkSpecificationCallbacks {
  FL_CALLBACKPTR branch = nullptr;
  FL_CALLBACKPTR selection = nullptr;
  FL_CALLBACKPTR edit_condition = nullptr;
  FL_CALLBACKPTR accept = nullptr;
  FL_CALLBACKPTR cancel = nullptr;
};

ForkSpecificationForm* create_form_ForkSpecification(const ForkSpecificationCallbacks& callbacks);

#endif
