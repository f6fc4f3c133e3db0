// The forms of "Component Attributes" and of its "Choose Plugin(s)" dialog. The opener,
// EditComponentAttributes (seam/dialogs.h), and the callbacks live beside the builders.
#ifndef TARVIK_UI_FORMS_COMPONENT_ATTRIBUTES_FORM_H
#define TARVIK_UI_FORMS_COMPONENT_ATTRIBUTES_FORM_H

#include <forms.h>

#include "controllers/component_attributes.h"

struct ComponentAttributesForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* replication = nullptr;
  FL_OBJECT* type = nullptr;  // what a pool of components holds
  FL_OBJECT* pool_type = nullptr;
  FL_OBJECT* accept = nullptr;
  FL_OBJECT* cancel = nullptr;
  FL_OBJECT* stack = nullptr;
  FL_OBJECT* component_type = nullptr;
  FL_OBJECT* protect = nullptr;
  FL_OBJECT* slot = nullptr;
  FL_OBJECT* actual = nullptr;
  FL_OBJECT* formal = nullptr;
  FL_OBJECT* anchored = nullptr;
  FL_OBJECT* non_anchored = nullptr;
  FL_OBJECT* choose_plugins = nullptr;
  FL_OBJECT* fixed = nullptr;
  FL_OBJECT* install_existing = nullptr;
  FL_OBJECT* create_new = nullptr;
  FL_OBJECT* existing_components = nullptr;
  FL_OBJECT* colours[kComponentColourCount] = {};
  FL_OBJECT* role = nullptr;
  FL_OBJECT* colour_sample = nullptr;
  FL_OBJECT* label = nullptr;
  FL_OBJECT* processor = nullptr;
};

struct ChoosePluginsForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* maps = nullptr;
  FL_OBJECT* ok = nullptr;
  FL_OBJECT* rename = nullptr;
  FL_OBJECT* cancel = nullptr;
};

// Built with their callbacks; the colour buttons painted in their colours.
ComponentAttributesForm* create_form_ComponentAttributes();
ChoosePluginsForm* create_form_ChoosePlugins();

#endif
