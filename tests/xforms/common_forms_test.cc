// The program's small shared forms as their builders make them: the input box, the prompts, the
// scan-error log, the Quick Help window and "Enter Design Information".
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/forms/common_forms.h"
#include "xforms/form_walk.h"

namespace {

TEST(CommonForms, EachShowsEveryLabelWholeAndOutlivesAMiddleClickInEachTextField) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  const std::vector<std::pair<std::string, std::function<std::vector<std::string>()>>> forms = {
      {"input box",
       [] {
         InputForm* box = create_form_Input();
         // Longer than the box at its own width.
         SetInputPrompt(box, "Enter the new name for the primary imported map. ");
         return WalkAndFree(box);
       }},
      {"two fields", [] { return WalkAndFree(create_form_TwoFields()); }},
      {"question", [] { return WalkAndFree(create_form_Question()); }},
      {"string and paragraph", [] { return WalkAndFree(create_form_StringParagraph()); }},
      {"scan-error log", [] { return WalkAndFree(create_form_ScanErrorLog(nullptr, nullptr)); }},
      {"quick help", [] { return WalkAndFree(create_form_Help(nullptr)); }},
      {"design information",
       [] { return WalkAndFree(create_form_DesignInformation(nullptr, nullptr)); }},
  };
  for (const auto& [name, walk] : forms) {
    SCOPED_TRACE(name);
    for (const std::string& fault : walk()) ADD_FAILURE() << fault;
  }
}

}  // namespace
