// The forms of "Edit Responsibility", the variable operations, "Edit Dynamic Arrow" and
// "Replace References" as their builders make them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/forms/responsibility_forms.h"
#include "xforms/form_walk.h"

namespace {

TEST(ResponsibilityForms, EachShowsEveryLabelWholeAndOutlivesAMiddleClickInEachTextField) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  const std::vector<std::pair<std::string, std::function<std::vector<std::string>()>>> forms = {
      {"edit responsibility", [] { return WalkAndFree(create_form_Responsibility()); }},
      {"variable operations",
       [] {
         VariableOperationsForm* form = create_form_VariableOperations();
         // The widest of the labels the Add/Edit button takes.
         fl_set_object_label(form->add_edit, "Edit Selected Variable Operation");
         return WalkAndFree(form);
       }},
      {"dynamic arrow", [] { return WalkAndFree(create_form_DynamicArrow()); }},
      {"replace references", [] { return WalkAndFree(create_form_ReplaceReferences()); }},
  };
  for (const auto& [name, walk] : forms) {
    SCOPED_TRACE(name);
    for (const std::string& fault : walk()) ADD_FAILURE() << fault;
  }
}

}  // namespace
