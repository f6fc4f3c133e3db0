#include "ui/forms/form_parts.h"

#include "ui/text_fields.h"

void BoldLabel(FL_OBJECT* object) {
  fl_set_object_lsize(object, FL_NORMAL_SIZE);
  fl_set_object_lstyle(object, FL_BOLD_STYLE);
}

void LabelAbove(FL_OBJECT* object) {
  fl_set_object_lalign(object, FL_ALIGN_TOP_LEFT);
  BoldLabel(object);
}

FL_OBJECT* AddInput(int type, int x, int y, int w, int h, const char* label) {
  FL_OBJECT* input = AddTextField(type, x, y, w, h, label);
  LabelAbove(input);
  return input;
}

FL_OBJECT* AddButton(int x, int y, int w, int h, const char* label) {
  FL_OBJECT* button = fl_add_button(FL_NORMAL_BUTTON, x, y, w, h, label);
  BoldLabel(button);
  return button;
}

void IgnoreEvent(FL_OBJECT*, long) {}
