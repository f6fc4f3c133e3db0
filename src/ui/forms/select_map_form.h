// The forms of "Select Map" (and "Select Root Map for Transfer") and of the parent maps dialog.
// Their openers, SelectMap and ListParentMaps (seam/dialogs.h), and the callbacks live beside the
// builders.
#ifndef TARVIK_UI_FORMS_SELECT_MAP_FORM_H
#define TARVIK_UI_FORMS_SELECT_MAP_FORM_H

#include <forms.h>

struct SelectMapForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* maps = nullptr;
  FL_OBJECT* install = nullptr;
  FL_OBJECT* rename = nullptr;
  FL_OBJECT* delete_map = nullptr;
  FL_OBJECT* convert = nullptr;
  FL_OBJECT* cancel = nullptr;
  FL_OBJECT* map_type = nullptr;
  FL_OBJECT* map_name = nullptr;
};

struct ParentMapsForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* parents = nullptr;
  FL_OBJECT* install = nullptr;
  FL_OBJECT* dismiss = nullptr;
};

// Built with their callbacks.
SelectMapForm* create_form_SelectMap();
ParentMapsForm* create_form_ParentMaps();

#endif
