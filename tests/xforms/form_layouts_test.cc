// The layout table that the latency bench clicks by (ui/forms/form_layouts.h): each point it names
// lands, in the form its builder makes, on the object it names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/forms/annotation_forms.h"
#include "ui/forms/common_forms.h"
#include "ui/forms/component_attributes_form.h"
#include "ui/forms/form_layouts.h"
#include "ui/forms/responsibility_forms.h"
#include "ui/forms/scenario_forms.h"
#include "ui/forms/select_map_form.h"
#include "xforms/form_walk.h"

namespace {

// The object that a click at (x, y) of the form reaches: the last one drawn there, a box or
// frame that only holds others aside (a list's scroll bar is its list's).
FL_OBJECT* ObjectAt(FL_FORM* form, int x, int y) {
  FL_OBJECT* found = nullptr;
  for (FL_OBJECT* object = form->first; object != nullptr; object = object->next) {
    if (!object->visible || object->objclass == FL_BEGIN_GROUP ||
        object->objclass == FL_END_GROUP || object->objclass == FL_BOX ||
        object->objclass == FL_FRAME || object->objclass == FL_LABELFRAME ||
        object->objclass == FL_TEXT)
      continue;
    if (x < object->x || x >= object->x + object->w || y < object->y || y >= object->y + object->h)
      continue;
    FL_OBJECT* whole = object;
    while (whole->parent != nullptr) whole = whole->parent;
    found = whole;
  }
  return found;
}

// A point of the table and the object of the built form it names.
struct Target {
  const char* name;
  FormPoint point;
  FL_OBJECT* object;
};

FormPoint Middle(const FormPlace& place) { return {place.MiddleX(), place.MiddleY()}; }

// Each target's point on its object; frees the form.
void ExpectEachPointOnItsObject(FL_FORM* form, const std::vector<Target>& targets) {
  for (const Target& target : targets) {
    ASSERT_NE(target.object, nullptr) << target.name;
    EXPECT_EQ(ObjectAt(form, target.point.x, target.point.y), target.object)
        << target.name << " at " << target.point.x << "," << target.point.y << "; the object is at "
        << target.object->x << "," << target.object->y << " " << target.object->w << "x"
        << target.object->h;
  }
  fl_free_form(form);
}

TEST(FormLayouts, EachPointTheBenchClicksIsTheControlItNames) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  {
    SelectMapForm* f = create_form_SelectMap();
    const SelectMapLayout& at = kSelectMapLayout;
    ExpectEachPointOnItsObject(f->form, {{"Select Map's list", at.second_map, f->maps},
                                         {"Select Map's Install", Middle(at.install), f->install},
                                         {"Select Map's Cancel", Middle(at.cancel), f->cancel}});
    delete f;
  }
  {
    BooleanVariablesForm* f = create_form_BooleanVariables();
    ExpectEachPointOnItsObject(f->form,
                               {{"Global Boolean Variables' Remove Dialog",
                                 Middle(kBooleanVariablesLayout.remove_dialog), f->remove_dialog}});
    delete f;
  }
  {
    ScenarioDefinitionsForm* f = create_form_ScenarioDefinitions();
    ExpectEachPointOnItsObject(
        f->form, {{"Scenario Definitions' Remove Dialog",
                   Middle(kScenarioDefinitionsLayout.remove_dialog), f->remove_dialog}});
    delete f;
  }
  {
    ComponentAttributesForm* f = create_form_ComponentAttributes();
    ExpectEachPointOnItsObject(f->form, {{"Component Attributes' Cancel",
                                          Middle(kComponentAttributesLayout.cancel), f->cancel}});
    delete f;
  }
  {
    ResponsibilityForm* f = create_form_Responsibility();
    ExpectEachPointOnItsObject(f->form, {{"Edit Responsibility's Cancel",
                                          Middle(kResponsibilityLayout.cancel), f->cancel}});
    delete f;
  }
  {
    // The question of Delete Path, at the size its texts give it.
    MessageForm* f = create_form_Question();
    SetMessageText(f, {"Do you wish to delete this path ?", ""},
                   {"Delete Path", "Cancel Operation"});
    ExpectEachPointOnItsObject(
        f->form,
        {{"the question's first button", Middle(kQuestionLayout.Button(0)), f->buttons[0]},
         {"the question's second button", Middle(kQuestionLayout.Button(1)), f->buttons[1]}});
    delete f;
  }
}

// A click at the point of Select Map's list chooses its second line, in the font its lines are
// drawn in.
TEST(FormLayouts, SelectMapsListPointChoosesItsSecondLine) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  SelectMapForm* f = create_form_SelectMap();
  // The list only shows what is chosen: the dialog is not there to hear of it.
  fl_set_object_callback(f->maps, nullptr, 0);
  fl_set_browser_dblclick_callback(f->maps, nullptr, 0);
  for (const char* map : {"root", "second", "third", "fourth"}) fl_add_browser_line(f->maps, map);
  fl_show_form(f->form, FL_PLACE_CENTER, FL_NOBORDER, "Select Map");
  ASSERT_TRUE(HandleEventsUntil([f] {
    XWindowAttributes attributes;
    return f->form->window != 0 &&
           XGetWindowAttributes(fl_get_display(), f->form->window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
  }));
  const FormPoint at = kSelectMapLayout.second_map;
  ClickInForm(f->form, at.x, at.y, 1);
  EXPECT_TRUE(HandleEventsUntil([f] { return fl_get_browser(f->maps) != 0; }))
      << "the click chose no line";
  EXPECT_EQ(fl_get_browser(f->maps), 2);
  fl_hide_form(f->form);
  fl_free_form(f->form);
  delete f;
}

}  // namespace
