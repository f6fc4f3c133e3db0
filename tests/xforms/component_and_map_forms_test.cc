// The forms of Component Attributes, Choose Plugin(s), Select Map and the parent maps dialog as
// their builders make them: every label shown whole, every list answering a quick click, every
// text field outliving a middle click.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controllers/map_selection.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/canvas_view.h"
#include "paths/transformation_manager.h"
#include "seam/dialogs.h"
#include "ui/forms/component_attributes_form.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/select_map_form.h"
#include "xforms/form_walk.h"

namespace {

TEST(ComponentAndMapForms, EachShowsEveryLabelWholeAndOutlivesAMiddleClickInEachTextField) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  const std::vector<std::pair<std::string, std::function<std::vector<std::string>()>>> forms = {
      {"component attributes",
       [] {
         ComponentAttributesForm* record = create_form_ComponentAttributes();
         // The label the pool type choice gets for a pool of components.
         fl_set_object_label(record->type, "Type");
         return WalkAndFree(record);
       }},
      {"choose plugins", [] { return WalkAndFree(create_form_ChoosePlugins()); }},
      {"select map", [] { return WalkAndFree(create_form_SelectMap()); }},
      {"select map of plug-in maps",
       [] {
         SelectMapForm* record = create_form_SelectMap();
         fl_set_object_label(record->convert, "Convert To Root");
         return WalkAndFree(record);
       }},
      {"parent maps with a stub's name at its limit",
       [] {
         return WalkAndFree<ParentMapsForm>(create_form_ParentMaps(), [](ParentMapsForm* form) {
           // A map's name that fills its column, then the stub's name at its limit.
           const std::string line = ParentMapLine(std::string(19, 'M'), std::string(40, 'S'));
           fl_add_browser_line(form->parents, line.c_str());
         });
       }},
  };
  for (const auto& [name, walk] : forms) {
    SCOPED_TRACE(name);
    for (const std::string& fault : walk()) ADD_FAILURE() << fault;
  }
}

// Select Map opens at the current map with its line highlighted, and the buttons that line allows
// active: no line seemed chosen with every button grey, nor one highlighted that offered nothing.
TEST(ComponentAndMapForms, SelectMapOpensWithTheCurrentMapsLineChosenAndItsButtonsActive) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  auto* editor = new DisplayManager(TransformationManager::Instance());
  SetCurrentDisplayManager(editor);
  Map* root = new Map("root", kRootMap);
  new Map("alpha", kRootMap);
  editor->SetMap(root);

  SelectMap(nullptr);
  ASSERT_NE(DialogWindow::Topmost(), nullptr);
  FL_FORM* form = DialogWindow::Topmost()->Form();
  FL_OBJECT* list = nullptr;
  for (FL_OBJECT* object = form->first; object != nullptr && list == nullptr; object = object->next)
    if (object->objclass == FL_BROWSER) list = object;
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(fl_get_browser_maxline(list), 2);
  EXPECT_STREQ(fl_get_browser_line(list, 2), "root");
  EXPECT_TRUE(fl_isselected_browser_line(list, 2));
  EXPECT_FALSE(fl_isselected_browser_line(list, 1));
  for (const char* button : {"Install", "Rename", "Delete Map", "Convert To Plugin", "Cancel"})
    EXPECT_TRUE(fl_object_is_active(ObjectLabelled(form, button))) << button;

  fl_call_object_callback(ObjectLabelled(form, "Cancel"));
  EXPECT_EQ(DialogWindow::Topmost(), nullptr);
  editor->ClearDesign(false);
  delete editor;
  SetCurrentDisplayManager(nullptr);
}

}  // namespace
