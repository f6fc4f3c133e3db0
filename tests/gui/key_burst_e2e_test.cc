// Keys typed faster than the program takes them: a burst into a long Map Title, then a menu
// command chosen at once, before the program has caught up. The command acts as soon as the
// program reaches it, with no other input to wake the program.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/gui_harness.h"
#include "support/scratch_directory.h"

namespace {

constexpr int kMapTitleX = 200, kMapTitleY = 65;
// File, Save: the third item.
constexpr int kFileSave = 3;

// A title of about `bytes` bytes of UTF-8, accented letters among them.
std::string LongTitle(std::size_t bytes) {
  const std::string piece = "Caf\u00e9 d\u00e9j\u00e0 vu, \u00e9l\u00e8ve \u00e0 la gare ";
  std::string title;
  while (title.size() + piece.size() <= bytes) title += piece;
  return title;
}

void WriteDesign(const std::string& file, const std::string& title) {
  std::ofstream out(file);
  out << "<?xml version='1.0' standalone='no'?>\n"
         "<!DOCTYPE ucm-design SYSTEM \"ucm23xml.dtd\">\n"
         "<ucm-design design-id=\"design3\" dtd-version=\"23\" design-name=\"long\" "
         "description=\"\" notation=\"Kesh-UCM\" width=\"1320\" height=\"1100\">\n"
         "<root-maps>\n"
         "<model model-id=\"m0\" model-name=\"root\" title=\""
      << title
      << "\" description=\"\" >\n"
         "</model>\n"
         "</root-maps>\n"
         "</ucm-design>\n";
}

// Whether a menu's pop-up shows: a visible top-level window without a name, away from the
// screen's corner, where the windows without a name that are no pop-up stand.
bool MenuPopUpShown(GuiHarness& gui) {
  std::istringstream windows(
      gui.Xdotool({"search", "--onlyvisible", "--maxdepth", "1", "--name", "^$"}).output);
  for (std::string window; windows >> window;) {
    const std::string geometry = gui.Xdotool({"getwindowgeometry", window}).output;
    const std::size_t at = geometry.find("Position: ");
    if (at != std::string::npos && geometry.compare(at, 14, "Position: 0,0 ") != 0) return true;
  }
  return false;
}

class KeyBurstE2E : public InScratchDirectory {};

// The burst and the menu's Alt key are sent at once, without waiting for the program. Once the
// program is at rest after the Return, the design is saved with all that was typed. Before, the
// toolkit ran the field's callbacks one at a time with a sleep between two: the program looked at
// rest with the keys' callbacks still queued, and the Save behind them.
TEST_F(KeyBurstE2E, FileSaveChosenRightAfterABurstOfKeysInALongMapTitleSavesAtOnce) {
  const std::string design = Path("long.ucm");
  const std::string title = LongTitle(20000);
  WriteDesign(design, title);
  std::string typed;
  while (typed.size() < 400) typed += "D\u00e9j\u00e0 vu, gar\u00e7on ";

  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  ASSERT_TRUE(gui.StartProgram({design})) << gui.Error();
  const unsigned long window = gui.WaitForWindow("^Tarvik : long.ucm$");
  ASSERT_NE(window, 0UL) << "the design was not opened";
  const std::string id = std::to_string(window);
  gui.MapKeysFor(typed);
  gui.Xdotool(
      {"mousemove", "--window", id, std::to_string(kMapTitleX), std::to_string(kMapTitleY)});
  gui.Xdotool({"click", "1"});
  // Without a window manager the keyboard goes where it is sent.
  gui.Xdotool({"windowfocus", "--sync", id});
  gui.Xdotool({"key", "End"});
  ASSERT_TRUE(gui.Settle());

  gui.Xdotool({"type", "--delay", "0", typed});
  gui.Xdotool({"key", "alt+f"});
  // Keys typed before the menu shows are not the menu's: the toolkit gives it only those that
  // come after.
  ASSERT_TRUE(WaitUntil([&] { return MenuPopUpShown(gui); })) << "the File menu did not open";
  gui.Xdotool({"key", "Home"});
  for (int item = 1; item < kFileSave; ++item) gui.Xdotool({"key", "Down"});
  gui.Xdotool({"key", "Return"});

  ASSERT_TRUE(gui.Settle());
  const std::string saved_title = "title=\"" + title + typed + "\"";
  ASSERT_NE(ReadText(design).find(saved_title), std::string::npos)
      << "the design was not saved with the typed title";
  EXPECT_EQ(gui.WaitForWindowName(window, "Tarvik : long.ucm"), "Tarvik : long.ucm");
}

}  // namespace
