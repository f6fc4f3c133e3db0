// The toolkit's file selector as the program shows it (ChooseFile), walked from inside its own
// loop: its list, its text fields and the boxes its Directory and Pattern buttons open.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "seam/toolkit.h"
#include "support/scratch_directory.h"
#include "xforms/form_walk.h"

namespace {

FL_OBJECT* FirstTextField(FL_FORM* form) {
  for (FL_OBJECT* object = form->first; object != nullptr; object = object->next)
    if (object->objclass == FL_INPUT && object->visible) return object;
  return nullptr;
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

using FileSelector = InScratchDirectory;

// The boxes that Directory and Pattern open were the toolkit's, whose text field ended the program
// at a middle click with nothing to paste, and which opened with Ok under the pointer: a double
// click on the button confirmed the box at once. The list put the file of a quick click into the
// name field only now and then.
TEST_F(FileSelector, ItsListFieldsAndTheBoxesItsButtonsOpenAreWalkedAndADirectoryAnsweredIsShown) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  const std::string designs = Path("d\u00e9signs");
  std::filesystem::create_directory(designs);

  std::vector<std::string> faults;
  std::vector<std::string> fields;
  std::string directory_after, pattern_after;
  RunFromTheLoop([&] {
    FL_FORM* form = fl_get_fselector_form();
    FD_FSELECTOR* selector = fl_get_fselector_fdstruct();
    for (const std::string& fault : ListsDeafToAQuickClick(form)) faults.push_back(fault);
    fields = MiddleClickEveryTextField(form);
    for (const std::string& fault : WalkBoxOpenedBy(form, selector->dirbutt, [&](FL_FORM* box) {
           fl_set_input(FirstTextField(box), "d\xe9signs");  // typed, in the toolkit's Latin-1
           fl_trigger_object(ObjectLabelled(box, "Ok"));
         }))
      faults.push_back("Directory: " + fault);
    directory_after = fl_get_directory();
    for (const std::string& fault : WalkBoxOpenedBy(form, selector->patbutt))
      faults.push_back("Pattern: " + fault);
    pattern_after = fl_get_pattern();
    fl_trigger_object(selector->cancel);
  });
  std::string chosen = "(none)";
  EXPECT_FALSE(ChooseFile("Open File", "Filename to Open", dir_, "*.ucm", "", chosen));
  EXPECT_EQ(chosen, "(none)");

  for (const std::string& fault : faults) ADD_FAILURE() << fault;
  EXPECT_EQ(fields.size(), 1u) << "the selector's file name field";
  // A relative name is taken in the selector's directory; the name typed in Latin-1 is the
  // system's UTF-8 folder.
  EXPECT_EQ(WithoutTrailingSlash(directory_after), designs);
  EXPECT_EQ(pattern_after, "*.ucm") << "Cancel keeps the pattern";
}

}  // namespace
