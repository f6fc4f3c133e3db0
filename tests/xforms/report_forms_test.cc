// The Print dialog's, the map-scope chooser's and the UCM set dialogs' forms as their builders
// make them, with the longest labels they take at run time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "controllers/print_dialogs.h"
#include "design/map.h"
#include "designfile/graphics_files.h"
#include "seam/dialogs.h"
#include "ui/forms/form_parts.h"
#include "ui/forms/report_forms.h"
#include "xforms/form_walk.h"

namespace {

// Pairs a name for each dialog with a function that builds its form, puts in the widest text where
// one is needed, and hands it to WalkAndFree. Storing functions rather than forms means no form
// exists until the loop calls its entry, and each walk returns its faults as strings to report.
TEST(ReportForms, EachShowsEveryLabelWholeAndOutlivesAMiddleClickInEachTextField) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  const std::vector<std::pair<std::string, std::function<std::vector<std::string>()>>> forms = {
      {"print", [] { return WalkAndFree(create_form_Print()); }},
      {"map scope",
       [] {
         return WalkAndFree<MapScopeForm>(create_form_MapScope(), [](MapScopeForm* form) {
           fl_set_object_label(form->prompt, "Specify Maps for File Export");
         });
       }},
      {"set editor of plug-in maps with a primary map's name at its limit",
       [] {
         return WalkAndFree<UcmSetEditorForm>(create_form_UcmSetEditor(), [](auto* form) {
           // Choices count from 1, so this picks the second entry of the list before the primary
           // map's name is filled in.
           fl_set_choice(form->map_type, 2);
           ShowFittedLine(form->primary, WidestName(kMapNameLength, FL_BOLD_STYLE, FL_NORMAL_SIZE));
         });
       }},
      {"set chooser",
       [] {
         return WalkAndFree<UcmSetChooserForm>(
             create_form_UcmSetChooser(),
             [](UcmSetChooserForm* form) { fl_set_object_label(form->act, "Choose Set"); });
       }},
      {"set membership with a map's name at its limit",
       [] {
         return WalkAndFree<UcmSetMembershipForm>(create_form_UcmSetMembership(), [](auto* form) {
           ShowFittedLine(form->map, WidestName(kMapNameLength, FL_BOLD_STYLE, FL_NORMAL_SIZE));
         });
       }},
  };
  for (const auto& [name, walk] : forms) {
    SCOPED_TRACE(name);
    // ADD_FAILURE does not end the test, so one form's faults do not keep the later forms from
    // being walked.
    for (const std::string& fault : walk()) ADD_FAILURE() << fault;
  }
}

// The map-scope chooser's prompt for each graphics format and for the export, above its choices.
TEST(ReportForms, TheMapScopeChooserShowsEachOfItsPromptsWhole) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  MapScopeForm* form = create_form_MapScope();
  MapScopeChooser chooser;
  // The first index without a name ends the loop, so a format added to the list is tested with no
  // change here. One form serves every format: the chooser is opened anew and its prompt replaces
  // the last label.
  for (int format = 0; GraphicsFormatName(format) != nullptr; ++format) {
    chooser.Open(kOutputMapsForGraphics, GraphicsFormatName(format));
    SCOPED_TRACE(chooser.Prompt());
    fl_set_object_label(form->prompt, chooser.Prompt().c_str());
    for (const std::string& fault : LabelsNotShownWhole(form->form)) ADD_FAILURE() << fault;
  }
  // The toolkit's form goes first, since its pointer is read from the struct that the next line
  // deletes.
  fl_free_form(form->form);
  delete form;
}

}  // namespace
