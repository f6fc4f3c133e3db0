// The form of "Edit Logical Selection Condition" (the opener is EditLogicalCondition in
// seam/prompts.h). The form has no callbacks: the opener runs the event loop until Accept or
// Cancel comes back.
#ifndef TARVIK_UI_FORMS_LOGICAL_CONDITION_H
#define TARVIK_UI_FORMS_LOGICAL_CONDITION_H

#include <forms.h>

struct LogicalConditionForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* condition = nullptr;  // multi-line input: the expression
  FL_OBJECT* variables = nullptr;  // select browser: the variables' names
  FL_OBJECT* accept = nullptr;
  FL_OBJECT* cancel = nullptr;
};

LogicalConditionForm* create_form_LogicalCondition();

#endif
