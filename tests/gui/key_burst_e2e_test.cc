// Keys typed faster than the program takes them: a burst into a long Map Title, then a menu
// command chosen at once, before the program has caught up. The command acts as soon as the
// program reaches it, with no other input to wake the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/gui_harness.h"
#include "support/scratch_directory.h"

namespace {

constexpr int kMapTitleX = 200, kMapTitleY = 65;
// The File menu's title in the main window.
constexpr int kFileMenuX = 31, kFileMenuY = 28;
// File, Save: the third item of the File menu's seventeen.
constexpr int kFileSave = 3, kFileItems = 17;

// A title of about `bytes` bytes of UTF-8, accented letters among them.
std::string LongTitle(std::size_t bytes) {
  const std::string piece = "Caf\u00e9 d\u00e9j\u00e0 vu, \u00e9l\u00e8ve \u00e0 la gare ";
  std::string title;
  while (title.size() + piece.size() <= bytes) title += piece;
  return title;
}

// `text` without its last `count` characters (of UTF-8).
std::string WithoutLastCharacters(std::string text, int count) {
  for (int i = 0; i < count && !text.empty(); ++i) {
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
      text.pop_back();
    if (!text.empty()) text.pop_back();
  }
  return text;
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

// The visible top-level windows without a name: a menu's pop-up is one, and so are the window
// manager's frames.
std::vector<std::string> UnnamedWindows(GuiHarness& gui) {
  std::istringstream found(
      gui.Xdotool({"search", "--onlyvisible", "--maxdepth", "1", "--name", "^$"}).output);
  std::vector<std::string> windows;
  for (std::string window; found >> window;) windows.push_back(window);
  return windows;
}

// The screen position of the middle of the pop-up's `item`th row (from 1) of `items`.
bool PopUpRow(GuiHarness& gui, const std::string& popup, int item, int items, int& x, int& y) {
  std::istringstream geometry(gui.Xdotool({"getwindowgeometry", "--shell", popup}).output);
  int left = -1, top = -1, width = -1, height = -1;
  for (std::string line; std::getline(geometry, line);) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = line.substr(0, equals);
    const int value = std::atoi(line.c_str() + equals + 1);
    if (name == "X") left = value;
    if (name == "Y") top = value;
    if (name == "WIDTH") width = value;
    if (name == "HEIGHT") height = value;
  }
  if (left < 0 || top < 0 || width <= 0 || height <= 0) return false;
  x = left + width / 2;
  y = top + height * (2 * item - 1) / (2 * items);
  return true;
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

namespace {

// As a user meets it, under a window manager: 200 BackSpaces sent at once at the end of a long
// Map Title, the File menu pressed with the mouse right behind them, and the button let go on
// Save as soon as the menu shows. Nothing is sent after that until the program is at rest, so a
// save that waited for more input (a key, a pointer motion) to wake the program is not done by
// then. Before, the menu's command waited behind the field's callbacks, which the toolkit ran one
// at a time with a sleep between two.
TEST_F(KeyBurstE2E, FileSaveChosenWithTheMouseRightAfterBackSpacesInALongMapTitleSavesAtOnce) {
  constexpr int kBackSpaces = 200;
  const std::string design = Path("long.ucm");
  const std::string title = LongTitle(20000);
  WriteDesign(design, title);

  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  ASSERT_TRUE(gui.StartWindowManager()) << gui.Error();
  ASSERT_TRUE(gui.StartProgram({design})) << gui.Error();
  const unsigned long window = gui.WaitForWindow("^Tarvik : long.ucm$");
  ASSERT_NE(window, 0UL) << "the design was not opened";
  const std::string id = std::to_string(window);
  gui.Xdotool({"mousemove", "--window", id, std::to_string(kMapTitleX), std::to_string(kMapTitleY),
               "click", "1"});
  gui.Xdotool({"key", "End"});
  ASSERT_TRUE(gui.Settle());
  const std::vector<std::string> unnamed = UnnamedWindows(gui);

  std::vector<std::string> keys = {"key", "--delay", "0"};
  keys.insert(keys.end(), kBackSpaces, "BackSpace");
  gui.Xdotool(keys);
  gui.Xdotool({"mousemove", "--window", id, std::to_string(kFileMenuX), std::to_string(kFileMenuY),
               "mousedown", "1"});
  // The press waits behind the keys: the pop-up shows once the program has read them.
  std::string popup;
  ASSERT_TRUE(WaitUntil([&] {
    for (const std::string& shown : UnnamedWindows(gui))
      if (std::find(unnamed.begin(), unnamed.end(), shown) == unnamed.end()) popup = shown;
    return !popup.empty();
  })) << "the File menu did not open";
  int x = 0, y = 0;
  ASSERT_TRUE(PopUpRow(gui, popup, kFileSave, kFileItems, x, y));
  gui.Xdotool({"mousemove", std::to_string(x), std::to_string(y), "mouseup", "1"});

  // The program comes to rest only once it has handled all it was sent: by then the file holds
  // the shortened title, or the save waits for input that never comes.
  ASSERT_TRUE(gui.Settle());
  const std::string saved_title = "title=\"" + WithoutLastCharacters(title, kBackSpaces) + "\"";
  EXPECT_NE(ReadText(design).find(saved_title), std::string::npos)
      << "the design was not saved with the shortened title";
  EXPECT_EQ(gui.WaitForWindowName(window, "Tarvik : long.ucm"), "Tarvik : long.ucm");
}

}  // namespace
