// The program under the sanitizers, driven as a newcomer drives it: the boxes that the file
// selector's Directory and Pattern buttons open, a file of its list chosen with a quick click and
// Ready pressed with no name, a save beyond the file-size limit, and the scenario files and charts
// of two scenarios whose long names differ only at their ends. Every wait is for something the
// program shows or writes.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/gui_harness.h"
#include "support/msc_checker.h"
#include "support/scratch_directory.h"
#include "support/x_window_text.h"

namespace {

// Places in the main window, the file selector and the input box. Keys typed over the quiet spot
// of the main window reach the menus' shortcuts, not a field.
constexpr int kMapTitleWordX = 100, kMapTitleY = 65;
constexpr int kQuietX = 685, kQuietY = 732;
constexpr int kSelectorDirectoryX = 271, kSelectorDirectoryY = 38;
constexpr int kSelectorPatternX = 271, kSelectorPatternY = 75;
constexpr int kSelectorFileNameX = 200, kSelectorFileNameY = 445;
constexpr int kSelectorCancelX = 368, kSelectorCancelY = 318;
constexpr int kSelectorReadyX = 368, kSelectorReadyY = 360;
constexpr int kSelectorRescanX = 368, kSelectorRescanY = 136;
constexpr int kSelectorListX = 100, kSelectorListY = 250;
// The font of the file selector's list.
const char kSelectorListFont[] = "-*-helvetica-medium-r-*-*-*-140-*-*-p-*-*-*";
constexpr int kBoxFieldX = 205, kBoxFieldY = 48;
constexpr int kBoxFieldTop = 34, kBoxFieldBottom = 62;  // the field's edges in the box
constexpr int kBoxClearX = 340, kBoxButtonsY = 97;
// File menu items, Scenarios menu items.
constexpr int kFileOpen = 2;
constexpr int kFileSave = 3;
constexpr int kFileSaveAs = 4;
constexpr int kFileImportPerformanceData = 15;
constexpr int kViewScenarioDefinitions = 2;

// Whether `upper` stands above `lower` on the screen: their top-level windows (a window
// manager's frames, or the windows themselves without one) in the root window's stacking order,
// which XQueryTree gives from the bottom up.
bool StandsAbove(const std::string& display_name, unsigned long upper, unsigned long lower) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return false;
  const Window root_window = DefaultRootWindow(display);
  const auto top_level = [&](Window window) {
    for (;;) {
      Window root = 0, parent = 0;
      Window* children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(display, window, &root, &parent, &children, &count)) return Window{0};
      if (children != nullptr) XFree(children);
      if (parent == root_window || parent == 0) return window;
      window = parent;
    }
  };
  const Window above = top_level(upper), below = top_level(lower);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  int above_at = -1, below_at = -1;
  if (XQueryTree(display, root_window, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      if (children[i] == above) above_at = static_cast<int>(i);
      if (children[i] == below) below_at = static_cast<int>(i);
    }
  }
  if (children != nullptr) XFree(children);
  XCloseDisplay(display);
  return above_at >= 0 && below_at >= 0 && above_at > below_at;
}

class PromptsAndFilesE2E : public InScratchDirectory {
 protected:
  int WindowsNamed(const std::string& pattern) {
    const CommandResult found = gui_.Xdotool({"search", "--onlyvisible", "--name", pattern});
    if (found.status != 0) return 0;
    std::istringstream lines(found.output);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) ++count;
    return count;
  }

  bool Gone(const std::string& pattern) { return gui_.WaitUntilGone(pattern); }

  // Opens the menu of `menu_key` over the main window, once it is shown chooses its n-th item
  // from the keyboard, and waits for the window named `pattern`.
  unsigned long FromMenu(const std::string& menu_key, int item, const std::string& pattern) {
    // A menu's pop-up is a window without a name.
    const int unnamed = WindowsNamed("^$");
    gui_.Xdotool({"mousemove", "--window", std::to_string(main_), std::to_string(kQuietX),
                  std::to_string(kQuietY)});
    Focus(main_);
    // The toolkit opens a menu from its key only while the key is down when the program reads
    // the press: held until the program is at rest.
    gui_.Xdotool({"keydown", menu_key});
    gui_.Settle();
    gui_.Xdotool({"keyup", menu_key});
    if (!WaitUntil([&] { return WindowsNamed("^$") > unnamed; })) return 0;
    std::vector<std::string> keys = {"key", "Home"};
    for (int i = 1; i < item; ++i) keys.push_back("Down");
    keys.push_back("Return");
    gui_.Xdotool(keys);
    return gui_.WaitForWindow(pattern);
  }

  void Focus(unsigned long window) {
    gui_.Xdotool({"windowfocus", "--sync", std::to_string(window)});
  }

  void ClickIn(unsigned long window, int x, int y, const std::string& button = "1") {
    gui_.Xdotool({"mousemove", "--window", std::to_string(window), std::to_string(x),
                  std::to_string(y), "click", button});
  }

  void DoubleClickIn(unsigned long window, int x, int y) {
    gui_.Xdotool({"mousemove", "--window", std::to_string(window), std::to_string(x),
                  std::to_string(y), "click", "--repeat", "2", "--delay", "80", "1"});
  }

  void TypeIn(unsigned long window, const std::string& text) {
    Focus(window);
    gui_.Xdotool({"type", text});
  }

  // Presses the left button on the file `name` in the selector's list, read off the screen, and
  // lets it go `milliseconds` later (0: at once, as a touchpad's tap); with `busy` the program is
  // held meanwhile, as a busy program is, and reads the press and the release together. The list
  // stands above the name field, so the first place that shows the name is its line.
  bool PressFileInList(unsigned long selector, const std::string& name, int milliseconds,
                       bool busy = false) {
    int x = 0, y = 0;
    if (!WaitUntil([&] {
          return FindTextInWindow(gui_.Display(), selector, name, kSelectorListFont, x, y);
        }))
      return false;
    gui_.Xdotool(
        {"mousemove", "--window", std::to_string(selector), std::to_string(x), std::to_string(y)});
    gui_.Settle();
    if (busy) gui_.HoldProgram();
    if (milliseconds == 0) {
      gui_.Xdotool({"click", "1"});
    } else {
      gui_.Xdotool({"mousedown", "1"});
      Pause(milliseconds);
      gui_.Xdotool({"mouseup", "1"});
    }
    if (busy) gui_.ReleaseProgram();
    gui_.Settle();
    return true;
  }

  // Presses the button of `window` labelled `label`, read off the screen.
  bool PressLabelled(unsigned long window, const std::string& label) {
    int x = 0, y = 0;
    if (!WaitUntil(
            [&] { return FindTextInWindow(gui_.Display(), window, label, kBoldLabelFont, x, y); }))
      return false;
    ClickIn(window, x, y);
    return true;
  }

  // The window under the pointer and the pointer's height in it.
  bool PointerIn(unsigned long window, int& y) {
    const CommandResult pointer = gui_.Xdotool({"getmouselocation", "--shell"});
    const CommandResult place =
        gui_.Xdotool({"getwindowgeometry", "--shell", std::to_string(window)});
    const auto value = [](const std::string& text, const std::string& key) {
      const std::size_t at = text.find(key + "=");
      return at == std::string::npos ? -1L : std::stol(text.substr(at + key.size() + 1));
    };
    y = static_cast<int>(value(pointer.output, "Y") - value(place.output, "Y"));
    return value(pointer.output, "WINDOW") == static_cast<long>(window);
  }

  // Ends the program through the main window's close button, "Don't Save" answering the save
  // question of a changed design; its exit status.
  int Quit() {
    if (!gui_.CloseWindow(main_)) return -1;
    const unsigned long question = gui_.WaitForWindow("^Save Options$");
    int x = 0, y = 0;
    if (question != 0 && WaitUntil([&] {
          return FindTextInWindow(gui_.Display(), question, "Don't Save", kBoldLabelFont, x, y);
        }))
      ClickIn(question, x, y);
    int status = -1;
    if (!gui_.WaitForExit(status)) return -1;
    return status;
  }

  GuiHarness gui_;
  unsigned long main_ = 0;
};

// The steps: the box "Enter New Directory" that the selector's Directory button opens
// ended the program at a middle click in its field, on a display where nothing had been copied
// and also after a word was copied in the Map Title field; and it opened with its Ok button under
// the pointer, so that a double click on the button answered it at once.
TEST_F(PromptsAndFilesE2E, TheFileSelectorsBoxesTakeADoubleClickAndAMiddleClickAndAnswerAsAsked) {
  ASSERT_TRUE(gui_.Ready()) << gui_.Error();
  std::filesystem::create_directory(Path("sub"));
  std::filesystem::copy_file(std::string(TARVIK_TEST_DATA) + "/designs/linear-path.ucm",
                             Path("sub/in-sub.ucm"));
  ASSERT_TRUE(gui_.StartProgram()) << gui_.Error();
  main_ = gui_.WaitForWindow("^Tarvik$");
  ASSERT_NE(main_, 0UL) << "no main window";

  // Nothing copied on this display yet. A double click opens the box, which stays, its field under
  // the pointer.
  unsigned long selector = FromMenu("alt+f", kFileOpen, "^Open File$");
  ASSERT_NE(selector, 0UL) << "no file selector";
  DoubleClickIn(selector, kSelectorDirectoryX, kSelectorDirectoryY);
  unsigned long box = gui_.WaitForWindow("^Input$");
  ASSERT_NE(box, 0UL) << "no box for the directory";
  int y = 0;
  EXPECT_TRUE(PointerIn(box, y)) << "the box opened away from the pointer";
  EXPECT_TRUE(y >= kBoxFieldTop && y < kBoxFieldBottom) << "the pointer is not on the field: " << y;
  ClickIn(box, kBoxFieldX, kBoxFieldY, "2");
  // The box answers as asked: Clear, the folder's name and Return. Had the double click answered
  // the box, or the middle click ended the program, the design in that folder would not open.
  ClickIn(box, kBoxClearX, kBoxButtonsY);
  TypeIn(box, "sub");
  gui_.Xdotool({"key", "Return"});
  ASSERT_TRUE(Gone("^Input$"));
  ASSERT_TRUE(gui_.ProgramRunning()) << "a middle click in the directory box ended the program";
  ClickIn(selector, kSelectorFileNameX, kSelectorFileNameY);
  TypeIn(selector, "in-sub.ucm");
  gui_.Xdotool({"key", "Return"});
  ASSERT_NE(gui_.WaitForWindow("^Tarvik : in-sub.ucm$"), 0UL) << "the design was not opened";

  // The map's title copied with a double click in the Map Title field, then the Pattern box: the
  // middle click pastes the word.
  DoubleClickIn(main_, kMapTitleWordX, kMapTitleY);
  selector = FromMenu("alt+f", kFileOpen, "^Open File$");
  ASSERT_NE(selector, 0UL) << "no file selector";
  ClickIn(selector, kSelectorPatternX, kSelectorPatternY);
  box = gui_.WaitForWindow("^Input$");
  ASSERT_NE(box, 0UL) << "no box for the pattern";
  ClickIn(box, kBoxFieldX, kBoxFieldY, "2");
  Focus(box);
  gui_.Xdotool({"key", "Escape"});
  ASSERT_TRUE(Gone("^Input$"));
  ASSERT_TRUE(gui_.ProgramRunning()) << "a middle click in the pattern box ended the program";
  ClickIn(selector, kSelectorCancelX, kSelectorCancelY);
  ASSERT_TRUE(Gone("^Open File$"));

  EXPECT_EQ(Quit(), 0);
}

// A file of the selector's list clicked, its button let go at once, a little later or after a
// slow press, the last while the program is busy, and Ready: the file clicked is the one opened,
// not the one whose name the field held before. (A click whose press and release the program read
// together, as a quick one mostly is, highlighted the file and left the field as it was.)
TEST_F(PromptsAndFilesE2E, TheFileClickedInTheSelectorsListIsTheOneOpenedHoweverQuickTheClick) {
  ASSERT_TRUE(gui_.Ready()) << gui_.Error();
  for (const char* name : {"alpha", "beta", "delta", "gamma"})
    std::filesystem::copy_file(std::string(TARVIK_TEST_DATA) + "/designs/linear-path.ucm",
                               Path(std::string(name) + ".ucm"));
  ASSERT_TRUE(gui_.StartProgram({"alpha.ucm"})) << gui_.Error();
  main_ = gui_.WaitForWindow("^Tarvik : alpha.ucm$");
  ASSERT_NE(main_, 0UL) << "no main window";

  struct Press {
    int milliseconds;
    bool busy;
    const char* file;  // never the one open, whose name the field holds
  };
  const Press presses[] = {
      {0, false, "beta"}, {20, false, "delta"}, {150, false, "gamma"}, {150, true, "alpha"}};
  for (const Press& press : presses) {
    SCOPED_TRACE(std::to_string(press.milliseconds) + " ms" + (press.busy ? ", busy" : ""));
    const unsigned long selector = FromMenu("alt+f", kFileOpen, "^Open File$");
    ASSERT_NE(selector, 0UL) << "no file selector";
    ASSERT_TRUE(
        PressFileInList(selector, std::string(press.file) + ".ucm", press.milliseconds, press.busy))
        << "the list does not show " << press.file;
    ClickIn(selector, kSelectorReadyX, kSelectorReadyY);
    const std::string title = std::string("^Tarvik : ") + press.file + "\\.ucm$";
    ASSERT_NE(gui_.WaitForWindow(title), 0UL) << press.file << " was not opened";
  }
  EXPECT_EQ(Quit(), 0);
}

// Names beyond ASCII in the list, under a window manager: each shown whole as the toolkit can
// show it ("\u00dc" is 0xC3 0x9C on disk, and was drawn as "\u00c3" and a blank), a folder of
// them entered with a double click and shown at once, with no further input, and a file of them
// opened with a double click. (The name field the list fills dropped the 0x9C: the program said
// that a file of another name could not be found.)
TEST_F(PromptsAndFilesE2E, NamesWithCapitalAccentedLettersAreShownEnteredAndOpenedFromTheList) {
  ASSERT_TRUE(gui_.Ready()) << gui_.Error();
  ASSERT_TRUE(gui_.StartWindowManager()) << gui_.Error();
  const std::string design = std::string(TARVIK_TEST_DATA) + "/designs/linear-path.ucm";
  const std::string name =
      "\xC3\x9Cn\xC3\xAF"
      "code caf\xC3\xA9.ucm";  // Ünïcode café.ucm
  const std::string shown_name =
      "\xDCn\xEF"
      "code caf\xE9.ucm";  // as the toolkit shows it, in Latin-1
  std::filesystem::copy_file(design, Path(name));
  std::filesystem::create_directory(Path("\xC3\x96rdner"));  // Ördner
  std::filesystem::copy_file(design, Path("\xC3\x96rdner/inner.ucm"));
  ASSERT_TRUE(gui_.StartProgram()) << gui_.Error();
  main_ = gui_.WaitForWindow("^Tarvik$");
  ASSERT_NE(main_, 0UL) << "no main window";

  const unsigned long selector = FromMenu("alt+f", kFileOpen, "^Open File$");
  ASSERT_NE(selector, 0UL) << "no file selector";
  const auto shown = [&](const std::string& text, int& x, int& y) {
    return FindTextInWindow(gui_.Display(), selector, text, kSelectorListFont, x, y);
  };
  int x = 0, y = 0;
  ASSERT_TRUE(WaitUntil([&] { return shown(shown_name, x, y); }))
      << "the list does not show the file";
  // The folder's line, by the end of its name: the dots of ".." on the line above stand in the
  // box of its first letter.
  ASSERT_TRUE(shown("rdner", x, y)) << "the list does not show the folder";
  DoubleClickIn(selector, x, y);
  ASSERT_TRUE(gui_.Settle());
  // What the screen shows once the program is at rest, without waiting for more.
  EXPECT_TRUE(shown("inner.ucm", x, y)) << "the folder entered is not shown";
  EXPECT_FALSE(shown(shown_name, x, y)) << "the folder before is still shown";
  EXPECT_TRUE(
      FindTextInWindow(gui_.Display(), selector, dir_ + "/\xD6rdner", kBoldLabelFont, x, y) ||
      FindTextInWindow(gui_.Display(), selector, dir_ + "/\xD6rdner", kSelectorListFont, x, y))
      << "the Directory field does not name the folder entered";

  ASSERT_TRUE(shown("..", x, y));
  DoubleClickIn(selector, x, y);
  ASSERT_TRUE(gui_.Settle());
  ASSERT_TRUE(shown(shown_name, x, y)) << "the folder left is not shown again";
  DoubleClickIn(selector, x, y);
  // The title names the design, in the toolkit's Latin-1; or an alert says what went wrong.
  ASSERT_TRUE(
      WaitUntil([&] { return gui_.WindowName(main_) != "Tarvik" || gui_.WindowShown("^Error"); }));
  ASSERT_FALSE(gui_.WindowShown("^Error")) << "an alert instead of the design";
  EXPECT_EQ(gui_.WindowName(main_), "Tarvik : " + shown_name);
  EXPECT_EQ(Quit(), 0);
}

// Save As proposes the design's name chosen whole: a name typed replaces it, each time the
// selector opens, and after the list is scrolled with the mouse wheel. (Typed after "shop.ucm",
// "shop2" saved "shop.ucmshop2.ucm".)
TEST_F(PromptsAndFilesE2E, ANameTypedInSaveAsReplacesTheOneProposed) {
  ASSERT_TRUE(gui_.Ready()) << gui_.Error();
  std::filesystem::copy_file(std::string(TARVIK_TEST_DATA) + "/designs/linear-path.ucm",
                             Path("shop.ucm"));
  // More designs than the list shows at once, so that the wheel scrolls it.
  for (char c = 'a'; c <= 'z'; ++c) std::ofstream(Path(std::string("older-") + c + ".ucm"));
  ASSERT_TRUE(gui_.StartProgram({"shop.ucm"})) << gui_.Error();
  main_ = gui_.WaitForWindow("^Tarvik : shop.ucm$");
  ASSERT_NE(main_, 0UL) << "no main window";

  for (const std::string typed : {"shop2", "shop3"}) {
    SCOPED_TRACE(typed);
    const std::string before = gui_.WindowName(main_);
    const unsigned long selector = FromMenu("alt+f", kFileSaveAs, "^Save File$");
    ASSERT_NE(selector, 0UL) << "no file selector";
    if (typed == "shop3") {
      gui_.Xdotool({"mousemove", "--window", std::to_string(selector),
                    std::to_string(kSelectorListX), std::to_string(kSelectorListY), "click", "5"});
      gui_.Settle();
    }
    TypeIn(selector, typed);
    gui_.Xdotool({"key", "Return"});
    ASSERT_TRUE(WaitUntil([&] { return gui_.WindowName(main_) != before; }))
        << "the title still names " << before;
    EXPECT_EQ(gui_.WindowName(main_), "Tarvik : " + typed + ".ucm");
    EXPECT_TRUE(std::filesystem::exists(Path(typed + ".ucm")));
  }
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("shop", 0) == 0) files.push_back(file);
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"shop.ucm", "shop2.ucm", "shop3.ucm"}));
  EXPECT_EQ(Quit(), 0);
}

// Under a window manager, a folder double-clicked in the list is shown at once, its files and not
// the folder before, and so is a file added and listed by Rescan; a file of it is then opened with
// a double click. (The list went on showing the folder before until a later click.)
TEST_F(PromptsAndFilesE2E, UnderAWindowManagerTheListShowsTheFolderEnteredAtOnce) {
  ASSERT_TRUE(gui_.Ready()) << gui_.Error();
  ASSERT_TRUE(gui_.StartWindowManager()) << gui_.Error();
  const std::string design = std::string(TARVIK_TEST_DATA) + "/designs/linear-path.ucm";
  std::filesystem::create_directory(Path("plans"));
  std::filesystem::copy_file(design, Path("plans/inner.ucm"));
  std::filesystem::copy_file(design, Path("outer.ucm"));
  // More designs than the list shows at once: it has a scroll bar here, and none in the folder.
  for (char c = 'a'; c <= 'z'; ++c) std::ofstream(Path(std::string("older-") + c + ".ucm"));
  ASSERT_TRUE(gui_.StartProgram()) << gui_.Error();
  main_ = gui_.WaitForWindow("^Tarvik$");
  ASSERT_NE(main_, 0UL) << "no main window";

  const unsigned long selector = FromMenu("alt+f", kFileOpen, "^Open File$");
  ASSERT_NE(selector, 0UL) << "no file selector";
  const auto shown = [&](const std::string& text, int& x, int& y) {
    return FindTextInWindow(gui_.Display(), selector, text, kSelectorListFont, x, y);
  };
  int x = 0, y = 0;
  ASSERT_TRUE(WaitUntil([&] { return shown("plans", x, y); })) << "the list shows no folder";
  DoubleClickIn(selector, x, y);
  ASSERT_TRUE(gui_.Settle());
  // What the screen shows once the program is at rest, without waiting for more.
  EXPECT_TRUE(shown("inner.ucm", x, y)) << "the folder entered is not shown";
  EXPECT_FALSE(shown("older-a.ucm", x, y)) << "the folder before is still shown";

  std::filesystem::copy_file(design, Path("plans/added.ucm"));
  ClickIn(selector, kSelectorRescanX, kSelectorRescanY);
  ASSERT_TRUE(gui_.Settle());
  EXPECT_TRUE(shown("added.ucm", x, y)) << "Rescan did not show the file added";

  ASSERT_TRUE(shown("inner.ucm", x, y));
  DoubleClickIn(selector, x, y);
  EXPECT_NE(gui_.WaitForWindow("^Tarvik : inner.ucm$"), 0UL) << "the file shown was not opened";
  EXPECT_EQ(Quit(), 0);
}

// Ready with no file name, the field empty or naming a folder that is not there, says that a file
// must be chosen and shows the selector again, where the file then chosen is imported. (Import
// Performance Data, whose field starts empty, did nothing and said nothing.)
TEST_F(PromptsAndFilesE2E, ReadyWithNoFileNameSaysAFileMustBeChosenAndAsksAgain) {
  ASSERT_TRUE(gui_.Ready()) << gui_.Error();
  std::filesystem::copy_file(std::string(TARVIK_TEST_DATA) + "/designs/linear-path.ucm",
                             Path("plan.ucm"));
  // A map the design lacks, and the arrival rate of the design's start point.
  std::ofstream(Path("absent.pfm")) << "Performance Data for design \"linear-path\"\n\n\n"
                                       "Map\t\"absent\"\n";
  std::ofstream(Path("request.pfm")) << "Performance Data for design \"linear-path\"\n\n\n"
                                        "Map\t\"root\"\n\nStart Points\n\nStart\t\"request\"\n"
                                        "Arrival Process\tExponential\nMean\t2.5\n";
  ASSERT_TRUE(gui_.StartProgram({"plan.ucm"})) << gui_.Error();
  main_ = gui_.WaitForWindow("^Tarvik : plan.ucm$");
  ASSERT_NE(main_, 0UL) << "no main window";

  unsigned long selector =
      FromMenu("alt+f", kFileImportPerformanceData, "^Import Performance File$");
  for (const std::string typed : {"", "none/"}) {
    SCOPED_TRACE("typed \"" + typed + "\"");
    ASSERT_NE(selector, 0UL) << "no file selector";
    if (!typed.empty()) {
      ClickIn(selector, kSelectorFileNameX, kSelectorFileNameY);
      TypeIn(selector, typed);
    }
    ClickIn(selector, kSelectorReadyX, kSelectorReadyY);
    const unsigned long alert = gui_.WaitForWindow("^Error: No File Chosen$");
    ASSERT_NE(alert, 0UL) << "Ready with no file name said nothing";
    int x = 0, y = 0;
    EXPECT_TRUE(
        FindTextInWindow(gui_.Display(), alert, "Choose a file first.", kBoldLabelFont, x, y));
    ASSERT_TRUE(PressLabelled(alert, "Dismiss"));
    ASSERT_TRUE(Gone("^Error: No File Chosen$"));
    selector = gui_.WaitForWindow("^Import Performance File$");
  }

  ASSERT_NE(selector, 0UL) << "the selector did not come back";
  ASSERT_TRUE(PressFileInList(selector, "request.pfm", 0));
  ClickIn(selector, kSelectorReadyX, kSelectorReadyY);
  // The data fits the design and changes it; the other file would have changed nothing.
  EXPECT_NE(gui_.WaitForWindow("^Tarvik : plan\\.ucm \\*$"), 0UL) << "request.pfm was not imported";
  EXPECT_EQ(Quit(), 0);
}

// With a file-size limit below the design's size, Save fails as on a full disk: the alert says
// why, the program goes on, the design file and its backup stay as they were and no temporary file
// is left beside them. (The limit's signal ended the program.)
TEST_F(PromptsAndFilesE2E, ASaveBeyondTheFileSizeLimitFailsWithAnAlertAndTheProgramGoesOn) {
  ASSERT_TRUE(gui_.Ready()) << gui_.Error();
  std::filesystem::copy_file(std::string(TARVIK_TEST_DATA) + "/designs/linear-path.ucm",
                             Path("plan.ucm"));
  std::ofstream(Path("plan.ucm.bak")) << "the design before\n";
  const std::string design = ReadText(Path("plan.ucm"));
  const std::string backup = ReadText(Path("plan.ucm.bak"));
  {
    // The program inherits the limit; this process keeps it only while starting it.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limit = saved;
    limit.rlim_cur = design.size() / 2;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool started = gui_.StartProgram({"plan.ucm"});
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    ASSERT_TRUE(started) << gui_.Error();
  }
  main_ = gui_.WaitForWindow("^Tarvik : plan.ucm$");
  ASSERT_NE(main_, 0UL) << "no main window";

  const unsigned long alert = FromMenu("alt+f", kFileSave, "^Error: File Save Failed$");
  ASSERT_NE(alert, 0UL) << "no alert; the program " << (gui_.ProgramRunning() ? "runs" : "ended");
  int x = 0, y = 0;
  EXPECT_TRUE(FindTextInWindow(gui_.Display(), alert, "File too large", kBoldLabelFont, x, y));
  ASSERT_TRUE(PressLabelled(alert, "Dismiss"));
  ASSERT_TRUE(Gone("^Error: File Save Failed$"));
  ASSERT_TRUE(gui_.ProgramRunning());

  EXPECT_EQ(ReadText(Path("plan.ucm")), design);
  EXPECT_EQ(ReadText(Path("plan.ucm.bak")), backup);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"plan.ucm", "plan.ucm.bak"}));
  EXPECT_EQ(Quit(), 0);
}

// Two scenarios of one group whose names of 64 accented characters differ only in their last one,
// each written with the dialog's "To MSC" and "To XML": two files of each kind, each of its own
// scenario and named after the whole name. (The scenario file's name was cut at 64 bytes, and the
// second file replaced the first.)
TEST_F(PromptsAndFilesE2E, TwoScenariosWhoseLongNamesDifferAtTheirEndsWriteTwoFiles) {
  ASSERT_TRUE(gui_.Ready()) << gui_.Error();
  std::filesystem::copy_file(std::string(TARVIK_TEST_DATA) + "/designs/long-scenario-names.ucm",
                             Path("stays.ucm"));
  ASSERT_TRUE(gui_.StartProgram({"stays.ucm"})) << gui_.Error();
  main_ = gui_.WaitForWindow("^Tarvik : stays.ucm$");
  ASSERT_NE(main_, 0UL) << "the design was not opened";

  const unsigned long dialog =
      FromMenu("alt+s", kViewScenarioDefinitions, "^Scenario Definitions$");
  ASSERT_NE(dialog, 0UL) << "no Scenario Definitions dialog";
  constexpr int kListX = 60, kGroupLineY = 54, kScenarioLineY = 241, kLineHeight = 15;
  constexpr int kToMscX = 709, kToXmlX = 824, kRunY = 589;
  ClickIn(dialog, kListX, kGroupLineY);
  for (int line = 0; line < 2; ++line) {
    ClickIn(dialog, kListX, kScenarioLineY + line * kLineHeight);
    ClickIn(dialog, kToMscX, kRunY);
    ClickIn(dialog, kToXmlX, kRunY);
  }

  const std::string stem =
      "R\u00e9servation d'un s\u00e9jour d'\u00e9t\u00e9 \u00e0 l'h\u00f4tel, r\u00e9gl\u00e9e "
      "avec paiement c";
  for (const char last : {'a', 'b'}) {
    const std::string name = stem + last;
    const std::string file = Path(name + ".xml");
    ASSERT_TRUE(WaitForFile(file)) << "no file " << file;
    const CommandResult valid =
        RunCommand({"xmllint", "--noout", "--dtdvalid",
                    std::string(TARVIK_TEST_DATA) + "/scenarios1.dtd", file},
                   {}, 30);
    EXPECT_EQ(valid.status, 0) << valid.output;
    const std::string text = ReadText(file);
    EXPECT_NE(text.find("<scenario name = \"" +
                        std::string("R\u00e9servation d&apos;un s\u00e9jour d&apos;\u00e9t\u00e9 "
                                    "\u00e0 l&apos;h\u00f4tel, r\u00e9gl\u00e9e avec paiement c") +
                        last + "\""),
              std::string::npos)
        << text;
    // The chart's file: the name's blanks made "_".
    std::string base = name;
    std::replace(base.begin(), base.end(), ' ', '_');
    const std::string chart_file = Path(base + ".msc");
    ASSERT_TRUE(WaitForFile(chart_file)) << "no file " << chart_file;
    const std::string chart = ReadText(chart_file);
    EXPECT_EQ(MscProblems(chart), "") << chart;
    EXPECT_NE(chart.find("scenario: " + name + "\n"), std::string::npos) << chart;
  }
  int files = 0, charts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    if (entry.path().extension() == ".xml") ++files;
    if (entry.path().extension() == ".msc") ++charts;
  }
  EXPECT_EQ(files, 2);
  EXPECT_EQ(charts, 2);

  ASSERT_TRUE(gui_.CloseWindow(dialog));
  ASSERT_TRUE(Gone("^Scenario Definitions$"));
  EXPECT_EQ(Quit(), 0);
}

// A run that fails writes to the scan-error log, which comes to the front each time: after a
// failing To XML the dialog was clicked, coming up over the log, and the failing To MSC that
// followed added its message to a log out of sight, as if the button did nothing.
TEST_F(PromptsAndFilesE2E, EachFailingRunBringsTheLogOverTheDialog) {
  ASSERT_TRUE(gui_.Ready()) << gui_.Error();
  std::filesystem::copy_file(std::string(TARVIK_TEST_DATA) + "/scenarios/basic.ucm",
                             Path("basic.ucm"));
  ASSERT_TRUE(gui_.StartProgram({"basic.ucm"})) << gui_.Error();
  main_ = gui_.WaitForWindow("^Tarvik : basic.ucm$");
  ASSERT_NE(main_, 0UL) << "the design was not opened";

  const unsigned long dialog =
      FromMenu("alt+s", kViewScenarioDefinitions, "^Scenario Definitions$");
  ASSERT_NE(dialog, 0UL) << "no Scenario Definitions dialog";
  // The second group, "choices", and its third scenario, "undecided": no branch of its fork can
  // be taken.
  constexpr int kListX = 60, kSecondGroupY = 69, kThirdScenarioY = 271;
  constexpr int kToMscX = 709, kToXmlX = 824, kRunY = 589;
  ClickIn(dialog, kListX, kSecondGroupY);
  ClickIn(dialog, kListX, kThirdScenarioY);
  ClickIn(dialog, kToXmlX, kRunY);
  const unsigned long log = gui_.WaitForWindow("^Scenario Scanning Error Messages$");
  ASSERT_NE(log, 0UL) << "the failing To XML showed no log";
  ASSERT_TRUE(gui_.Settle());
  EXPECT_TRUE(StandsAbove(gui_.Display(), log, dialog)) << "the log opened behind the dialog";

  // The dialog raised over the log, as a window manager raises a window clicked in.
  gui_.Xdotool({"windowraise", std::to_string(dialog)});
  ASSERT_TRUE(WaitUntil([&] { return StandsAbove(gui_.Display(), dialog, log); }));
  ClickIn(dialog, kToMscX, kRunY);
  ASSERT_TRUE(gui_.Settle());
  EXPECT_TRUE(StandsAbove(gui_.Display(), log, dialog))
      << "the failing To MSC left its message behind the dialog";

  ASSERT_TRUE(gui_.CloseWindow(dialog));
  ASSERT_TRUE(Gone("^Scenario Definitions$"));
  EXPECT_EQ(Quit(), 0);
}

}  // namespace
