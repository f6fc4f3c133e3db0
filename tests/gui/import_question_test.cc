// An import whose names clash with the design's, answered as a person answers the question: by
// reading the buttons' labels off the screen and pressing the one that says what they want.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/gui_harness.h"
#include "support/scratch_directory.h"
#include "support/x_window_text.h"

namespace {

class ImportQuestion : public InScratchDirectory {
 protected:
  // Chooses the n-th item of the menu opened by `menu_key`, once the program has opened it. The
  // key is let go only once the program has read its press: the toolkit opens a menu only if its
  // key is still down then.
  void ChooseMenuItem(unsigned long main, const std::string& menu_key, int item) {
    gui_.Xdotool({"windowfocus", "--sync", std::to_string(main)});
    gui_.Xdotool({"keydown", menu_key});
    gui_.Settle();
    gui_.Xdotool({"keyup", menu_key});
    gui_.Settle();
    std::vector<std::string> keys{"key", "Home"};
    keys.insert(keys.end(), static_cast<std::size_t>(item - 1), "Down");
    keys.push_back("Return");
    gui_.Xdotool(keys);
    gui_.Settle();
  }

  void TypeInto(unsigned long window, const std::string& text) {
    gui_.Xdotool({"windowfocus", "--sync", std::to_string(window)});
    gui_.Xdotool({"type", text});
    gui_.Xdotool({"key", "Return"});
    gui_.Settle();
  }

  GuiHarness gui_;
};

TEST_F(ImportQuestion, TheButtonLabelledToExtendNamesImportsUnderExtendedNames) {
  ASSERT_TRUE(gui_.Ready()) << gui_.Error();
  const std::string design = Path("bank.ucm");
  std::filesystem::copy_file(std::string(TARVIK_TEST_DATA) + "/designs/stub-and-plugin.ucm",
                             design);
  ASSERT_TRUE(gui_.StartProgram({design})) << gui_.Error();
  const unsigned long main = gui_.WaitForWindow("^Tarvik : bank.ucm$");
  ASSERT_NE(main, 0UL) << "the design was not opened";

  // File, Import Root Map of the design itself: every name of it clashes.
  constexpr int kImportRootMap = 8;
  ChooseMenuItem(main, "alt+f", kImportRootMap);
  const unsigned long selector = gui_.WaitForWindow("^Import File$");
  ASSERT_NE(selector, 0UL) << "no file selector";
  TypeInto(selector, "bank.ucm");
  const unsigned long question = gui_.WaitForWindow("^Choose Import Mode$");
  ASSERT_NE(question, 0UL) << "no question about the clashing names";
  gui_.Settle();

  // Every text of the question stands whole on the screen.
  int x = 0, y = 0;
  for (const char* text :
       {"Name clashes between existing/importing elements have been detected.",
        "Do you wish to substitute existing elements in place of imported elements ?",
        "Substitute Conflicting Elements"})
    EXPECT_TRUE(FindTextInWindow(gui_.Display(), question, text, kBoldLabelFont, x, y)) << text;
  ASSERT_TRUE(FindTextInWindow(gui_.Display(), question, "Extend Names of Conflicting Elements",
                               kBoldLabelFont, x, y));
  gui_.Xdotool({"mousemove", "--window", std::to_string(question), std::to_string(x),
                std::to_string(y), "click", "1"});

  // The imported root map asks for a name of its own: the one proposed.
  const unsigned long name = gui_.WaitForWindow("^Input$");
  ASSERT_NE(name, 0UL) << "no prompt for the imported map's name";
  gui_.Xdotool({"windowfocus", "--sync", std::to_string(name)});
  gui_.Xdotool({"key", "Return"});
  ASSERT_NE(gui_.WaitForWindow("^Tarvik : bank.ucm \\*$"), 0UL) << "nothing was imported";
  gui_.Settle();

  constexpr int kSave = 3;
  ChooseMenuItem(main, "alt+f", kSave);
  ASSERT_NE(gui_.WaitForWindow("^Tarvik : bank.ucm$"), 0UL) << "the design was not saved";

  // Both the design's component and the imported one, under its extended name.
  const std::string saved = ReadText(design);
  EXPECT_NE(saved.find("component-name=\"Client\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("component-name=\"Client-1\""), std::string::npos) << saved;

  ASSERT_TRUE(gui_.CloseWindow(main));
  int status = -1;
  ASSERT_TRUE(gui_.WaitForExit(status)) << "tarvik did not end after the close request";
  EXPECT_EQ(status, 0);
}

}  // namespace
