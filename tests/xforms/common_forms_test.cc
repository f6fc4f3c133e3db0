// The program's small shared forms as their builders make them: the input box, the prompts, the
// scan-error log, the Quick Help window and "Enter Design Information".
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "scenarios/scenario_definition.h"
#include "ui/forms/common_forms.h"
#include "ui/forms/form_parts.h"
#include "ui/toolkit_text.h"
#include "xforms/form_walk.h"

namespace {

// A path longer than any line of a box: the name of a design deep in a tree of directories.
std::string LongPath() {
  std::string path;
  for (int i = 0; i < 12; ++i) path += "/directory-of-designs-" + std::to_string(i);
  return path + "/automated-teller-machine-withdrawal.ucm";
}

// A list entry whose name holds a line break is one line of its browser, so the entries after it
// keep their line numbers and a click chooses the entry it lands on.
TEST(CommonForms, AListEntryWithALineBreakIsOneLineOfItsBrowser) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  FL_FORM* form = fl_bgn_form(FL_NO_BOX, 200, 200);
  FL_OBJECT* browser = fl_add_browser(FL_HOLD_BROWSER, 0, 0, 200, 200, "");
  fl_end_form();
  const std::vector<std::string> entries = {"two\nlines", "order", "carriage\r\nreturn"};
  for (const auto& fill : std::vector<std::function<void()>>{
           [&] { ShowLines(browser, entries); }, [&] { FillBrowser(browser, entries); }}) {
    fl_clear_browser(browser);
    fill();
    ASSERT_EQ(fl_get_browser_maxline(browser), 3);
    EXPECT_STREQ(fl_get_browser_line(browser, 1), "two lines");
    EXPECT_STREQ(fl_get_browser_line(browser, 2), "order");
  }
  fl_free_form(form);
}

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
      {"two fields with the longest labels",
       [] {
         return WalkAndFree<TwoFieldsForm>(create_form_TwoFields(), [](TwoFieldsForm* form) {
           fl_set_object_label(form->input1, "Scenario Name");
           fl_set_object_label(form->input2, "Scenario Description");
         });
       }},
      {"string and paragraph with the longest labels",
       [] {
         return WalkAndFree<StringParagraphForm>(
             create_form_StringParagraph(), [](StringParagraphForm* form) {
               fl_set_object_label(form->string, "Condition Name");
               fl_set_object_label(form->paragraph, "Description");
             });
       }},
      {"scan-error log with long messages",
       [] {
         return WalkAndFree<ScanErrorLogForm>(
             create_form_ScanErrorLog(nullptr, nullptr), [](ScanErrorLogForm* log) {
               AddLogMessage(log,
                             "Import Performance Data passed over the lines above; the rest "
                             "was read.");
               AddLogMessage(log, "The scenario file \"" + LongPath() +
                                      "\" could not be written: No such file or directory");
               AddLogMessage(log, "Scenario generation of scenario \"" +
                                      WidestName(ScenarioDefinition::kMaxNameLength,
                                                 FL_NORMAL_STYLE, FL_NORMAL_SIZE) +
                                      "\"\n               scenario generation aborted");
             });
       }},
      {"quick help with the help text",
       [] {
         std::ifstream file(std::string(TARVIK_SOURCE_DIR) + "/share/tarvik-help.txt");
         std::vector<std::string> lines;
         for (std::string line; std::getline(file, line);) lines.push_back(ToolkitText(line));
         EXPECT_GT(lines.size(), 10u);
         return WalkAndFree<HelpForm>(create_form_Help(nullptr),
                                      [&](HelpForm* help) { SetHelpText(help, lines); });
       }},
      {"design information",
       [] { return WalkAndFree(create_form_DesignInformation(nullptr, nullptr)); }},
  };
  for (const auto& [name, walk] : forms) {
    SCOPED_TRACE(name);
    for (const std::string& fault : walk()) ADD_FAILURE() << fault;
  }
}

// The save choice, the question and the alert with the longest lines and buttons the program gives
// them, a name at its limit in the widest letter, and a long path.
TEST(CommonForms, TheChoiceTheQuestionAndTheAlertShowTheirLongestTextsWhole) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  struct Box {
    std::string name;
    std::vector<std::string> lines, buttons;
  };
  const Box boxes[] = {
      {"save options",
       {"Modifications to current file have not been saved!!", ""},
       {"Save", "Don't Save", "Cancel Operation"}},
      {"import question",
       {"Name clashes between existing/importing elements have been detected.",
        "Do you wish to substitute existing elements in place of imported elements ?"},
       {"Substitute Conflicting Elements", "Extend Names of Conflicting Elements"}},
      {"file question",
       {"The file " + LongPath() + " exists already.", "Replace it?"},
       {"Replace", "Cancel"}},
      {"stub question",
       {"Do you wish to delete the stub " + std::string(40, 'W') + " ?", ""},
       {"Yes, Delete Stub", "No, Cancel Operation"}},
      {"alert",
       {"The required file tarvik-help.txt was not found.",
        "Please install this file in the directory pointed to by TARVIK_HOME."},
       {"Dismiss"}},
      {"alert of a path",
       {"The format of the following file was not understood:", LongPath(), ""},
       {"Dismiss"}},
      {"alert of a name",
       {"The name " + std::string(64, 'W'),
        "is not a unique component name. Please enter a unique name."},
       {"Dismiss"}},
  };
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.name);
    MessageForm* form = box.buttons.size() == 3   ? create_form_Choice()
                        : box.buttons.size() == 2 ? create_form_Question()
                                                  : create_form_Alert();
    SetMessageText(form, box.lines, box.buttons);
    // No larger than its texts need (the toolkit's own choice box was 690 x 195, mostly empty).
    if (box.buttons.size() == 3) {
      EXPECT_LT(form->form->w, 560);
      EXPECT_LT(form->form->h, 120);
    }
    const std::string shown = form->text->label;
    // A long path keeps its start and its end.
    if (box.lines[0].find(LongPath()) != std::string::npos || box.lines[1] == LongPath()) {
      EXPECT_NE(shown.find("\n/directory-of-designs-0/"), std::string::npos) << shown;
      EXPECT_NE(shown.find("...", shown.find("\n/")), std::string::npos) << shown;
      EXPECT_NE(shown.find("withdrawal.ucm"), std::string::npos) << shown;
    }
    for (const std::string& fault : WalkAndFree(form)) ADD_FAILURE() << fault;
  }
}

}  // namespace
