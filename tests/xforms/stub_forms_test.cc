// The stub dialogs' forms as their builders make them: every label shown whole, and a middle
// click in each text field harmless.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "design/map.h"
#include "paths/waiting_place.h"
#include "ui/forms/form_parts.h"
#include "ui/forms/stub_forms.h"
#include "xforms/form_walk.h"

namespace {

// Runs each stub dialog's builder through WalkAndFree and reports the faults it returns under the
// dialog's name. The bind dialog is first filled with names at their length limits, so that its
// label and lists are checked at their widest.
TEST(StubForms, EachShowsEveryLabelWholeAndOutlivesAMiddleClickInEachTextField) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  const std::vector<std::pair<std::string, std::function<std::vector<std::string>()>>> forms = {
      {"stub", [] { return WalkAndFree(create_form_Stub()); }},
      {"choose plugin", [] { return WalkAndFree(create_form_ChoosePlugin()); }},
      {"bind plugin with the longest names",
       [] {
         return WalkAndFree<BindPluginForm>(create_form_BindPlugin(), [](BindPluginForm* form) {
           ShowWrappedLabel(
               form->plugin_name,
               "Plug-in Name: " + WidestName(kMapNameLength, FL_BOLD_STYLE, FL_NORMAL_SIZE));
           // Measured in the small fixed bold font, unlike the plug-in name above, because the
           // widest letter depends on the font the text is drawn in.
           const std::string point =
               WidestName(WaitingPlace::kMaxNameLength, FL_FIXEDBOLD_STYLE, FL_SMALL_SIZE);
           // These are the longest lines of the dialog's lists: "OUT100 <-> " puts 11 characters
           // before a name already at its limit.
           ShowLines(form->stub_bindings, std::vector<std::string>(9, "OUT100 <-> " + point));
           ShowLines(form->stub_entries, std::vector<std::string>(6, "IN100"));
           ShowLines(form->stub_exits, std::vector<std::string>(6, "OUT100"));
           ShowLines(form->plugin_entries, std::vector<std::string>(6, point));
           ShowLines(form->plugin_exits, std::vector<std::string>(6, point));
         });
       }},
  };
  for (const auto& [name, walk] : forms) {
    SCOPED_TRACE(name);
    // The faults are returned by value, and the loop keeps that vector alive until its last string
    // is reported.
    for (const std::string& fault : walk()) ADD_FAILURE() << fault;
  }
}

}  // namespace
