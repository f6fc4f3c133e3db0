// The stub dialogs' forms as their builders make them: every label shown whole, and a middle
// click in each text field harmless.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/forms/stub_forms.h"
#include "xforms/form_walk.h"

namespace {

TEST(StubForms, EachShowsEveryLabelWholeAndOutlivesAMiddleClickInEachTextField) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  const std::vector<std::pair<std::string, std::function<std::vector<std::string>()>>> forms = {
      {"stub", [] { return WalkAndFree(create_form_Stub()); }},
      {"choose plugin", [] { return WalkAndFree(create_form_ChoosePlugin()); }},
      {"bind plugin", [] { return WalkAndFree(create_form_BindPlugin()); }},
  };
  for (const auto& [name, walk] : forms) {
    SCOPED_TRACE(name);
    for (const std::string& fault : walk()) ADD_FAILURE() << fault;
  }
}

}  // namespace
