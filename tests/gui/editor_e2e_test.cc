// The editor used as a person uses it: drawing with the tools, a transformation from the
// middle-button pop-up, the menus, the file selector, the save question, and a design saved
// by one run and opened by the next. Positions are in pixels inside the main window.
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "controllers/canvas_input.h"
#include "support/graphics_readers.h"
#include "support/gui_harness.h"
#include "support/msc_checker.h"
#include "support/postscript_checks.h"
#include "support/scratch_directory.h"
#include "support/x_selection_owner.h"
#include "support/x_window_text.h"

namespace {

// Objects of the main window.
constexpr int kComponentToolX = 57, kToolY = 127;
constexpr int kPathToolX = 125;
constexpr int kSelectToolX = 180;
constexpr int kMapTitleX = 200, kMapTitleY = 65;
constexpr int kDescriptionX = 817, kDescriptionY = 660;
// A spot of the window's background: keys typed there reach the menus' shortcuts and no
// object that reads keys of its own.
constexpr int kQuietX = 685, kQuietY = 732;
// File menu items.
constexpr int kFileNew = 1;
constexpr int kFileOpen = 2;
constexpr int kFileSave = 3;
constexpr int kFileSaveAs = 4;
constexpr int kFileRevertFromAutosave = 5;
constexpr int kFilePrint = 6;
constexpr int kFileExportMaps = 7;
constexpr int kCreateSvgGraphics = 12;
// Maps menu items.
constexpr int kSelectMap = 1;
constexpr int kCreateNewRootMap = 2;
// The pop-ups of the canvas and the entries chosen from them: an empty point's transformations,
// and what can be done with a component.
const char kTransformations[] = "Applicable Transformations";
constexpr int kAddOrFork = 2, kAddAndFork = 3;
const char kComponentPopUp[] = "^Component$";
constexpr int kCopyComponent = 3, kPasteComponent = 4;
// The path drawn: its start, a middle point (an empty point) and its end.
constexpr int kPathStartX = 150, kPathStartY = 450;
constexpr int kPathMiddleX = 300, kPathMiddleY = 470;
constexpr int kPathEndX = 450, kPathEndY = 450;

int Occurrences(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + what.size()))
    ++count;
  return count;
}

// How often each kind of element and component reference occurs in a design file.
std::vector<int> ElementCounts(const std::string& text) {
  std::vector<int> counts;
  for (const char* tag : {"<start", "<end-point", "<empty-segment", "<fork", "<join",
                          "<responsibility-ref", "<component-ref", "<model "})
    counts.push_back(Occurrences(text, tag));
  return counts;
}

// The start tags of the component references in a design file, in order.
std::vector<std::string> ComponentReferenceTags(const std::string& text) {
  std::vector<std::string> tags;
  for (std::size_t at = text.find("<component-ref "); at != std::string::npos;
       at = text.find("<component-ref ", at + 1))
    tags.push_back(text.substr(at, text.find('>', at) - at));
  return tags;
}

bool ValidDesignFile(const std::string& file) {
  const CommandResult result = RunCommand(
      {"xmllint", "--noout", "--dtdvalid", std::string(TARVIK_TEST_DATA) + "/ucm23xml.dtd", file},
      {}, kGuiWaitSeconds);
  return result.status == 0;
}

// The running tarvik's main window, with the moves a user makes on it.
class Editor {
 public:
  explicit Editor(GuiHarness& gui) : gui_(gui) {}

  bool Start(const std::vector<std::string>& arguments = {},
             const std::vector<std::string>& environment = {}) {
    if (!gui_.StartProgram(arguments, environment)) return false;
    window_ = gui_.WaitForWindow("^Tarvik");
    return window_ != 0;
  }

  unsigned long Window() const { return window_; }
  std::string Title() { return gui_.WindowName(window_); }

  // Polls the title until it is `expected`; returns the last one seen.
  std::string WaitForTitle(const std::string& expected) {
    return gui_.WaitForWindowName(window_, expected);
  }

  void Click(int x, int y, int button = 1) {
    gui_.Xdotool({"mousemove", "--window", Id(), std::to_string(x), std::to_string(y)});
    gui_.Settle();
    if (button == 1) AwaitSingleClick();
    gui_.Xdotool({"click", std::to_string(button)});
    gui_.Settle();
    if (button == 1) last_left_click_ = std::chrono::steady_clock::now();
  }

  void Drag(int x1, int y1, int x2, int y2) {
    gui_.Xdotool({"mousemove", "--window", Id(), std::to_string(x1), std::to_string(y1)});
    gui_.Xdotool({"mousedown", "1"});
    gui_.Settle();
    const int steps = 5;
    for (int i = 1; i <= steps; ++i) {
      gui_.Xdotool({"mousemove", "--window", Id(), std::to_string(x1 + (x2 - x1) * i / steps),
                    std::to_string(y1 + (y2 - y1) * i / steps)});
      gui_.Settle();
    }
    gui_.Xdotool({"mouseup", "1"});
    gui_.Settle();
  }

  // The keys one after another, as typed.
  void Keys(const std::vector<std::string>& keys) {
    if (keys.empty()) return;
    std::vector<std::string> arguments{"key"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    gui_.Xdotool(arguments);
    gui_.Settle();
  }

  // Presses a menu's Alt shortcut, and lets it go once the program has handled the press: the
  // toolkit opens the menu only if the key is still down when it reads the press, which on a
  // loaded machine a key pressed and let go at once no longer is.
  void PressMenuKey(const std::string& menu_key) {
    gui_.Xdotool({"keydown", menu_key});
    gui_.Settle();
    gui_.Xdotool({"keyup", menu_key});
    gui_.Settle();
  }

  // Opens a menu with its Alt shortcut, the pointer on a quiet spot of the window.
  void OpenMenu(const std::string& menu_key) {
    gui_.Xdotool({"mousemove", "--window", Id(), std::to_string(kQuietX), std::to_string(kQuietY)});
    Focus(window_);
    PressMenuKey(menu_key);
  }

  // Opens a menu with its Alt shortcut and chooses its n-th item from the keyboard.
  void ChooseMenuItem(const std::string& menu_key, int item) {
    OpenMenu(menu_key);
    // Home goes to the first item whatever the menu remembers from its last use.
    Keys({"Home"});
    Keys(std::vector<std::string>(static_cast<std::size_t>(item - 1), "Down"));
    Keys({"Return"});
  }

  // Options, Autosave Interval, "Every Change": the tenth entry's submenu, its fifth entry.
  void ChooseEveryChangeAutosave() {
    OpenMenu("alt+o");
    Keys({"Home"});
    Keys(std::vector<std::string>(9, "Down"));
    Keys({"Right"});
    Keys({"Home"});
    Keys(std::vector<std::string>(4, "Down"));
    Keys({"Return"});
  }

  // As ChooseMenuItem, then waits until `done` holds.
  bool ChooseMenuItemUntil(const std::string& menu_key, int item,
                           const std::function<bool()>& done) {
    ChooseMenuItem(menu_key, item);
    return WaitUntil(done);
  }

  bool ChooseMenuItemForWindow(const std::string& menu_key, int item,
                               const std::string& window_pattern) {
    return ChooseMenuItemUntil(menu_key, item, [&] { return WindowShown(window_pattern); });
  }

  // Presses the middle button at (x, y) for the pop-up of what is selected there, whose window is
  // named after `title_pattern`, and chooses its n-th entry from the keyboard.
  bool ChooseFromPopUp(int x, int y, const std::string& title_pattern, int entry) {
    return ChooseFromPopUpOf(Id(), x, y, 2, title_pattern, entry);
  }

  // The window a menu item opens, or 0 when it did not appear.
  unsigned long OpenWindowFromMenu(const std::string& menu_key, int item,
                                   const std::string& window_pattern) {
    if (!ChooseMenuItemForWindow(menu_key, item, window_pattern)) return 0;
    return gui_.WaitForWindow(window_pattern);
  }

  // A click at (x, y) inside another window of the program.
  void ClickIn(unsigned long window, int x, int y, int button = 1) {
    gui_.Xdotool({"mousemove", "--window", std::to_string(window), std::to_string(x),
                  std::to_string(y), "click", std::to_string(button)});
    gui_.Settle();
  }

  // A quick click inside another window of the program, once the pointer has come to rest there.
  void ClickSteadilyIn(unsigned long window, int x, int y) {
    gui_.Xdotool(
        {"mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y)});
    gui_.Settle();
    gui_.Xdotool({"click", "1"});
    gui_.Settle();
  }

  void DoubleClick(int x, int y) {
    gui_.Xdotool({"mousemove", "--window", Id(), std::to_string(x), std::to_string(y)});
    gui_.Settle();
    AwaitSingleClick();
    gui_.Xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    gui_.Settle();
    last_left_click_ = std::chrono::steady_clock::now();
  }

  // Opens the choice object at (x, y) of a dialog, whose pop-up is titled after its label, and
  // chooses its n-th item from the keyboard.
  bool ChooseFromChoice(unsigned long window, int x, int y, const std::string& title_pattern,
                        int item) {
    return ChooseFromPopUpOf(std::to_string(window), x, y, 1, title_pattern, item);
  }

  // Types at the end of the main window's Map Title field.
  void TypeInMapTitle(const std::string& text) {
    Click(kMapTitleX, kMapTitleY);
    Focus(window_);
    gui_.Xdotool({"type", text});
    gui_.Settle();
  }

  void DrawComponent(int x1, int y1, int x2, int y2) {
    Click(kComponentToolX, kToolY);
    Drag(x1, y1, x2, y2);
    Click(kSelectToolX, kToolY);
  }

  // A path through three points: a start, an empty point and an end.
  void DrawPath(int dy = 0) {
    Click(kPathToolX, kToolY);
    Click(kPathStartX, kPathStartY + dy);
    Click(kPathMiddleX, kPathMiddleY + dy);
    Click(kPathEndX, kPathEndY + dy);
    Click(kSelectToolX, kToolY);
  }

  // The file selector: the file name typed over the proposed one, then Return.
  bool AnswerFileSelector(const std::string& title_pattern, const std::string& name) {
    const unsigned long selector = gui_.WaitForWindow(title_pattern);
    if (selector == 0) return false;
    gui_.Xdotool({"mousemove", "--window", std::to_string(selector), "200", "445"});
    Focus(selector);
    gui_.Xdotool({"click", "1"});
    gui_.Settle();
    Keys({"End"});
    Keys(std::vector<std::string>(40, "BackSpace"));
    gui_.Xdotool({"type", name});
    Keys({"Return"});
    return true;
  }

  // Types into the text field at (x, y) of another window of the program; with `replace` the
  // field's text goes first.
  void TypeIn(unsigned long window, int x, int y, const std::string& text, bool replace = false) {
    ClickIn(window, x, y);
    Focus(window);
    if (replace) {
      Keys({"End"});
      Keys(std::vector<std::string>(20, "BackSpace"));
    }
    gui_.Xdotool({"type", text});
    gui_.Settle();
  }

  // Scenarios > View Scenario Definitions: a group and a scenario of it named in their prompts, the
  // scenario given the first start point of the root map in "Start Points for Scenario". Returns
  // the definitions window shown again with the scenario chosen, or 0.
  unsigned long DefineScenario(const std::string& group, const std::string& scenario) {
    const unsigned long dialog = OpenWindowFromMenu("alt+s", 2, "^Scenario Definitions$");
    if (dialog == 0) return 0;
    // Each Add asks for a name and a description.
    const auto name_in_prompt = [&](const std::string& title, const std::string& name) {
      const unsigned long prompt = gui_.WaitForWindow(title);
      if (prompt == 0) return false;
      ClickIn(prompt, 190, 42);
      Focus(prompt);
      gui_.Xdotool({"type", name});
      ClickIn(prompt, 115, 134);  // Accept
      return true;
    };
    ClickIn(dialog, 61, 164);  // the groups' Add
    if (!name_in_prompt("^Add New Scenario Group$", group)) return 0;
    ClickIn(dialog, 60, 57);   // the group
    ClickIn(dialog, 50, 353);  // the scenarios' Add
    if (!name_in_prompt("^Add New Scenario$", scenario)) return 0;
    ClickIn(dialog, 60, 243);  // the scenario

    // "Edit  List": the root map's start point added; Close shows the definitions again.
    ClickIn(dialog, 768, 553);
    const unsigned long starts =
        gui_.WaitForWindow("^Start Points for Scenario \"" + scenario + "\"$");
    if (starts == 0 || WindowShown("^Scenario Definitions$")) return 0;
    ClickIn(starts, 300, 235);  // the map's first start point
    ClickIn(starts, 468, 109);  // Add Path Start
    ClickIn(starts, 468, 179);  // Close
    return gui_.WaitForWindow("^Scenario Definitions$");
  }

  // Waits until no window's name matches; false when one still does after the harness's limit.
  bool WaitUntilGone(const std::string& pattern) { return gui_.WaitUntilGone(pattern); }

  // Without a window manager the keyboard stays with the window the program last gave it to.
  void Focus(unsigned long window) {
    gui_.Xdotool({"windowfocus", "--sync", std::to_string(window)});
    gui_.Settle();
  }

  // A top-level window whose name matches, without waiting for it.
  bool WindowShown(const std::string& pattern) { return gui_.WindowShown(pattern); }

 private:
  std::string Id() const { return std::to_string(window_); }

  // Presses `button` at (x, y) of `window` for a pop-up titled after `title_pattern`, lets go on
  // its title, where it stays open, and chooses its n-th entry from the keyboard.
  bool ChooseFromPopUpOf(const std::string& window, int x, int y, int button,
                         const std::string& title_pattern, int entry) {
    const std::string pressed = std::to_string(button);
    gui_.Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
    gui_.Settle();
    gui_.Xdotool({"mousedown", pressed});
    const unsigned long popup = gui_.WaitForWindow(title_pattern);
    if (popup == 0) {
      gui_.Xdotool({"mouseup", pressed});
      return false;
    }
    gui_.Settle();
    gui_.Xdotool({"mousemove", "--window", std::to_string(popup), "100", "12"});
    gui_.Settle();
    gui_.Xdotool({"mouseup", pressed});
    gui_.Settle();
    Keys(std::vector<std::string>(static_cast<std::size_t>(entry), "Down"));
    Keys({"Return"});
    return true;
  }

  // Two left presses on the canvas within the double-click time are a double click wherever
  // they land: a click comes no sooner than that after the one before it, as a person's
  // clicks on two figures do. The program takes a click at once, so the test's next one may
  // otherwise follow within that time (a shift-click then added no figure to the selection).
  void AwaitSingleClick() {
    const auto apart = std::chrono::milliseconds(kDoubleClickMilliseconds + 50);
    const auto since = std::chrono::steady_clock::now() - last_left_click_;
    if (since < apart)
      Pause(static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(apart - since).count()));
  }

  GuiHarness& gui_;
  unsigned long window_ = 0;
  std::chrono::steady_clock::time_point last_left_click_;
};

// Each test works in a fresh directory of its own, which the file selector starts in.
class EditorE2E : public InScratchDirectory {
 protected:
  // The fixture design `fixture` (of tests/data/designs) copied into the test's folder as `name`.
  void CopyDesign(const std::string& fixture, const std::string& name) {
    std::ofstream(Path(name), std::ios::binary)
        << ReadText(std::string(TARVIK_TEST_DATA) + "/designs/" + fixture);
  }

  // File > Save (or another item that asks for a name: Save As) with the name typed into the
  // file selector. Returns what was written, "" when nothing was; the file must be valid and
  // named in the window's title.
  std::string SaveNamed(Editor& editor, const std::string& name, int item = kFileSave) {
    if (!editor.ChooseMenuItemForWindow("alt+f", item, "^Save File$") ||
        !editor.AnswerFileSelector("^Save File$", name)) {
      ADD_FAILURE() << "no file selector";
      return "";
    }
    const std::string file = name + ".ucm";
    EXPECT_EQ(editor.WaitForTitle("Tarvik : " + file), "Tarvik : " + file);
    const std::string saved = ReadText(Path(file));
    EXPECT_TRUE(saved.empty() || ValidDesignFile(Path(file)));
    return saved;
  }
};

TEST_F(EditorE2E, DrawsATransformsSavesQuitsWithTheSaveQuestionAndOpensTheDesignAgain) {
  {
    GuiHarness gui;
    ASSERT_TRUE(gui.Ready()) << gui.Error();
    Editor editor(gui);
    ASSERT_TRUE(editor.Start()) << "no main window";
    EXPECT_EQ(editor.Title(), "Tarvik");

    editor.DrawComponent(100, 250, 300, 380);
    editor.DrawPath();
    EXPECT_EQ(editor.WaitForTitle("Tarvik : NoName *"), "Tarvik : NoName *");

    // The middle point of the path, then the middle button: the pop-up of what applies to an
    // empty point, whose second entry adds an or-fork.
    editor.Click(kPathMiddleX, kPathMiddleY);
    ASSERT_TRUE(editor.ChooseFromPopUp(kPathMiddleX, kPathMiddleY, kTransformations, kAddOrFork))
        << "no transformation pop-up";

    const std::string saved = SaveNamed(editor, "plan");
    ASSERT_FALSE(saved.empty()) << "plan.ucm was not written";
    EXPECT_EQ(Occurrences(saved, "<component-ref"), 1);
    EXPECT_EQ(Occurrences(saved, "<start"), 1);
    EXPECT_EQ(Occurrences(saved, "<fork"), 1);
    EXPECT_EQ(Occurrences(saved, "<end-point"), 2);  // the fork's new branch has its own end

    // A second component, then Quit through the window's close button: "Save" saves first.
    editor.DrawComponent(400, 250, 550, 380);
    EXPECT_EQ(editor.WaitForTitle("Tarvik : plan.ucm *"), "Tarvik : plan.ucm *");
    ASSERT_TRUE(gui.CloseWindow(editor.Window()));
    const unsigned long question = gui.WaitForWindow("^Save Options$");
    ASSERT_NE(question, 0UL) << "no save question";
    gui.Settle();
    // The question shows its message and its buttons whole; "Save" is the first of the three
    // buttons of one width in a row ("Save" alone would be found in "Don't Save" too).
    int x = 0, y = 0, dont_save_x = 0, cancel_x = 0;
    EXPECT_TRUE(FindTextInWindow(gui.Display(), question,
                                 "Modifications to current file have not been saved!!",
                                 kBoldLabelFont, x, y));
    ASSERT_TRUE(
        FindTextInWindow(gui.Display(), question, "Cancel Operation", kBoldLabelFont, cancel_x, y));
    ASSERT_TRUE(
        FindTextInWindow(gui.Display(), question, "Don't Save", kBoldLabelFont, dont_save_x, y));
    const int save_x = 2 * dont_save_x - cancel_x;
    gui.Xdotool({"mousemove", "--window", std::to_string(question), std::to_string(save_x),
                 std::to_string(y), "click", "1"});
    int status = -1;
    ASSERT_TRUE(gui.WaitForExit(status)) << "tarvik did not end after the save question";
    EXPECT_EQ(status, 0);
  }

  const std::string quit_saved = ReadText(Path("plan.ucm"));
  EXPECT_TRUE(ValidDesignFile(Path("plan.ucm")));
  EXPECT_EQ(Occurrences(quit_saved, "<component-ref"), 2);
  EXPECT_EQ(Occurrences(ReadText(Path("plan.ucm.bak")), "<component-ref"), 1);

  {
    GuiHarness gui;
    ASSERT_TRUE(gui.Ready()) << gui.Error();
    Editor editor(gui);
    ASSERT_TRUE(editor.Start({"plan.ucm"})) << "no main window";
    EXPECT_EQ(editor.WaitForTitle("Tarvik : plan.ucm"), "Tarvik : plan.ucm");

    // What was read comes out again, element for element.
    ASSERT_TRUE(editor.ChooseMenuItemForWindow("alt+f", kFileSaveAs, "^Save File$"));
    ASSERT_TRUE(editor.AnswerFileSelector("^Save File$", "again")) << "no file selector";
    EXPECT_EQ(editor.WaitForTitle("Tarvik : again.ucm"), "Tarvik : again.ucm");
    const std::string again = ReadText(Path("again.ucm"));
    EXPECT_TRUE(ValidDesignFile(Path("again.ucm")));
    EXPECT_EQ(ElementCounts(again), ElementCounts(quit_saved));

    ASSERT_TRUE(gui.CloseWindow(editor.Window()));
    int status = -1;
    ASSERT_TRUE(gui.WaitForExit(status)) << "an unmodified design must close without a question";
    EXPECT_EQ(status, 0);
  }
}

// With "Every Change" each change is copied with what it did, as it is made: two new components
// and a move of the first, each copied at once; Revert From Autosave then goes back one change,
// to the first component where it was drawn.
TEST_F(EditorE2E, EveryChangeCopiesEachChangeAndRevertGoesBackOne) {
  CopyDesign("linear-path.ucm", "plan.ucm");
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start({"plan.ucm"})) << "no main window";
  EXPECT_EQ(editor.WaitForTitle("Tarvik : plan.ucm"), "Tarvik : plan.ucm");
  editor.ChooseEveryChangeAutosave();

  editor.DrawComponent(60, 215, 160, 285);
  EXPECT_EQ(ComponentReferenceTags(ReadText(Path("plan.uas"))).size(), 2u);
  editor.DrawComponent(200, 215, 300, 285);
  const std::string after_second = ReadText(Path("plan.uas"));
  EXPECT_EQ(ComponentReferenceTags(after_second).size(), 3u);
  ASSERT_TRUE(std::filesystem::exists(Path("plan1.uas"))) << "\"Every Change\" was not chosen";
  editor.Drag(110, 250, 110, 330);  // the first component, lower down
  const std::string after_move = ReadText(Path("plan.uas"));
  EXPECT_EQ(ComponentReferenceTags(ReadText(Path("plan1.uas"))),
            ComponentReferenceTags(after_second));
  EXPECT_NE(ComponentReferenceTags(after_move), ComponentReferenceTags(after_second));
  EXPECT_TRUE(ValidDesignFile(Path("plan.uas")));

  // Revert keeps the title and its star; the save that follows shows what it read.
  editor.ChooseMenuItem("alt+f", kFileRevertFromAutosave);
  ASSERT_TRUE(editor.ChooseMenuItemUntil("alt+f", kFileSave,
                                         [&] { return editor.Title() == "Tarvik : plan.ucm"; }));
  EXPECT_EQ(ComponentReferenceTags(ReadText(Path("plan.ucm"))),
            ComponentReferenceTags(after_second));

  ASSERT_TRUE(gui.CloseWindow(editor.Window()));
  int status = -1;
  ASSERT_TRUE(gui.WaitForExit(status));
  EXPECT_EQ(status, 0);
}

// Choosing an Options entry makes the toolkit's loop return the menu (its entries carry the
// callbacks); the program must go on, not end.
TEST_F(EditorE2E, AMenuWithoutCallbackOfItsOwnDoesNotEndTheProgram) {
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start()) << "no main window";
  // "Show Complete Pathname" shows that its entry ran: it retitles the window.
  constexpr int kShowCompletePathname = 6;
  EXPECT_TRUE(editor.ChooseMenuItemUntil("alt+o", kShowCompletePathname,
                                         [&] { return editor.Title() == "Tarvik : NoName"; }));
  EXPECT_TRUE(gui.ProgramRunning());
  editor.Click(200, 97);  // the Navigation Mode line, which only shows
  gui.Settle();
  EXPECT_TRUE(gui.ProgramRunning());

  ASSERT_TRUE(gui.CloseWindow(editor.Window()));
  int status = -1;
  ASSERT_TRUE(gui.WaitForExit(status));
  EXPECT_EQ(status, 0);
}

// The window manager's close button on a prompt for two texts is its Cancel: the prompt goes,
// nothing is added, and the dialog that asked is usable again.
TEST_F(EditorE2E, ThePromptForTwoTextsClosesAsCancel) {
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start()) << "no main window";
  const unsigned long dialog = editor.OpenWindowFromMenu("alt+s", 2, "^Scenario Definitions$");
  ASSERT_NE(dialog, 0UL) << "no Scenario Definitions dialog";
  for (int attempt = 0; attempt < 2; ++attempt) {
    editor.ClickIn(dialog, 61, 164);  // the groups' Add
    const unsigned long prompt = gui.WaitForWindow("^Add New Scenario Group$");
    ASSERT_NE(prompt, 0UL) << "no prompt, attempt " << attempt;
    ASSERT_TRUE(gui.CloseWindow(prompt));
    EXPECT_TRUE(editor.WaitUntilGone("^Add New Scenario Group$")) << "attempt " << attempt;
  }
  ASSERT_TRUE(gui.CloseWindow(dialog));
  EXPECT_TRUE(editor.WaitUntilGone("^Scenario Definitions$"));
  const std::string saved = SaveNamed(editor, "no-groups");
  EXPECT_EQ(saved.find("<scenario-group "), std::string::npos) << saved;
}

// Where a window stands on the screen; false when xdotool cannot tell.
bool WindowPosition(GuiHarness& gui, const std::string& window, int& x, int& y) {
  const CommandResult geometry = gui.Xdotool({"getwindowgeometry", window});
  const std::size_t at = geometry.output.find("Position: ");
  return geometry.status == 0 && at != std::string::npos &&
         std::sscanf(geometry.output.c_str() + at, "Position: %d,%d", &x, &y) == 2;
}

// The position of the menu pop-up on the screen (a top-level window without a name, the root
// window aside); false when none is shown.
bool MenuPopUpPosition(GuiHarness& gui, int& x, int& y) {
  return WaitUntil([&] {
    std::istringstream windows(
        gui.Xdotool({"search", "--onlyvisible", "--maxdepth", "1", "--name", "^$"}).output);
    for (std::string window; windows >> window;) {
      if (WindowPosition(gui, window, x, y) && (x != 0 || y != 0)) return true;
    }
    return false;
  });
}

// Alt+O opens the Options menu below its title, as Alt+C opens the Components menu below its
// own, wherever the pointer is: not at the pointer, far from the window.
TEST_F(EditorE2E, EachMenusAltKeyOpensItBelowItsTitle) {
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start()) << "no main window";
  int components_x = 0, components_y = 0, options_x = 0, options_y = 0;
  for (const char* key : {"alt+c", "alt+o"}) {
    gui.Xdotool({"mousemove", "1200", "1000"});  // the screen's corner, outside the window
    editor.Focus(editor.Window());
    editor.PressMenuKey(key);
    const bool components = std::string(key) == "alt+c";
    ASSERT_TRUE(MenuPopUpPosition(gui, components ? components_x : options_x,
                                  components ? components_y : options_y))
        << key;
    editor.Keys({"Escape"});
    gui.Settle();
  }
  int window_x = 0, window_y = 0;
  ASSERT_TRUE(WindowPosition(gui, std::to_string(editor.Window()), window_x, window_y));
  EXPECT_EQ(options_y, components_y);
  EXPECT_GT(options_x, components_x);
  EXPECT_LT(options_x, window_x + 300);  // below the title "Options", near the window's left
}

// While the file selector is open the main window's close button does nothing: quitting then
// would pull the design away under the open selector.
TEST_F(EditorE2E, ClosingTheMainWindowWhileTheFileSelectorIsOpenIsIgnored) {
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start()) << "no main window";
  ASSERT_TRUE(editor.ChooseMenuItemForWindow("alt+f", kFileOpen, "^Open File$"));
  const unsigned long selector = gui.WaitForWindow("^Open File$");
  ASSERT_NE(selector, 0UL) << "no file selector";

  ASSERT_TRUE(gui.CloseWindow(editor.Window()));
  gui.Settle();
  EXPECT_TRUE(gui.ProgramRunning())
      << "the close request ended the program under the file selector";
  EXPECT_FALSE(editor.WindowShown("^Save Options$"));

  // Cancel, and the close button works again.
  gui.Xdotool({"mousemove", "--window", std::to_string(selector), "368", "318"});
  gui.Xdotool({"click", "1"});
  gui.Settle();
  ASSERT_TRUE(gui.CloseWindow(editor.Window()));
  int status = -1;
  ASSERT_TRUE(gui.WaitForExit(status))
      << "tarvik did not end after the file selector was cancelled";
  EXPECT_EQ(status, 0);
}

// The first keystroke in the "Map Title" field already counts as a change of the design.
TEST_F(EditorE2E, TypingAMapTitleMarksTheDesignModified) {
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start()) << "no main window";
  editor.Click(kMapTitleX, kMapTitleY);
  editor.Focus(editor.Window());
  editor.Keys({"x"});
  EXPECT_EQ(editor.WaitForTitle("Tarvik : NoName *"), "Tarvik : NoName *");
}

TEST_F(EditorE2E, QuickHelpShowsTheHelpTextAndItsCloseButtonOnlyHidesIt) {
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start()) << "no main window";
  ASSERT_TRUE(editor.ChooseMenuItemForWindow("alt+b", 1, "^Tarvik Help$"));
  const unsigned long help = gui.WaitForWindow("^Tarvik Help$");
  ASSERT_NE(help, 0UL) << "no help window";
  ASSERT_TRUE(gui.CloseWindow(help));
  gui.Settle();
  EXPECT_FALSE(editor.WindowShown("^Tarvik Help$"));
  EXPECT_TRUE(gui.ProgramRunning());
  // Shown again from what was read the first time.
  EXPECT_TRUE(editor.ChooseMenuItemForWindow("alt+b", 1, "^Tarvik Help$"));
}

TEST_F(EditorE2E, AMissingHelpFileIsReportedAndNoWindowOpens) {
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start({}, {"TARVIK_HOME=" + dir_})) << "no main window";
  EXPECT_TRUE(editor.ChooseMenuItemForWindow("alt+b", 1, "^Error: Required help file not found$"));
  EXPECT_FALSE(editor.WindowShown("^Tarvik Help$"));
}

// Texts beyond ASCII meet the toolkit's Latin-1 and come back whole: a map title with "\u00e9"
// shows in the "Map Title" field, and typing at its end keeps it, and keeps the euro sign the
// field can only show as "?"; a file name typed with "\u00e9" is created in UTF-8, the system's
// encoding here, and shown in the window title.
TEST_F(EditorE2E, TextsBeyondAsciiComeBackWholeFromTheFieldsAndTheFileSelector) {
  std::string design = ReadText(std::string(TARVIK_TEST_DATA) + "/designs/linear-path.ucm");
  design.replace(design.find("title=\"Requests\""), 16, "title=\"Caf\xC3\xA9 \xE2\x82\xAC\"");
  std::ofstream(Path("titled.ucm"), std::ios::binary) << design;

  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start({"titled.ucm"}, {"LC_ALL=C.UTF-8"})) << "no main window";
  EXPECT_EQ(editor.WaitForTitle("Tarvik : titled.ucm"), "Tarvik : titled.ucm");

  editor.Click(kMapTitleX + 150, kMapTitleY);  // the "Map Title" field, behind its text
  editor.Focus(editor.Window());
  editor.Keys({"End", "s"});
  EXPECT_EQ(editor.WaitForTitle("Tarvik : titled.ucm *"), "Tarvik : titled.ucm *");

  ASSERT_TRUE(editor.ChooseMenuItemForWindow("alt+f", kFileSaveAs, "^Save File$"));
  ASSERT_TRUE(editor.AnswerFileSelector("^Save File$", "plan\xC3\xA9")) << "no file selector";
  EXPECT_EQ(editor.WaitForTitle("Tarvik : plan\xE9.ucm"), "Tarvik : plan\xE9.ucm");

  EXPECT_FALSE(std::filesystem::exists(Path("plan\xE9.ucm"))) << "a name of Latin-1 bytes";
  const std::string saved = ReadText(Path("plan\xC3\xA9.ucm"));
  ASSERT_FALSE(saved.empty()) << "plan\u00e9.ucm was not written";
  EXPECT_NE(saved.find("title=\"Caf\xC3\xA9 \xE2\x82\xACs\""), std::string::npos) << saved;
  EXPECT_TRUE(ValidDesignFile(Path("plan\xC3\xA9.ucm")));
}

// Pop-up choices one after another in one run of the program: each takes effect, not only the
// first.
TEST_F(EditorE2E, SeveralPopUpChoicesInARowEachTakeEffect) {
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start()) << "no main window";
  constexpr int kComponentX = 120, kComponentY = 270;
  editor.DrawComponent(100, 250, 300, 380);
  constexpr int kSecondPath = 120;  // pixels below the first
  editor.DrawPath();
  editor.DrawPath(kSecondPath);

  editor.Click(kPathMiddleX, kPathMiddleY);
  ASSERT_TRUE(editor.ChooseFromPopUp(kPathMiddleX, kPathMiddleY, kTransformations, kAddOrFork));
  editor.Click(kPathMiddleX, kPathMiddleY + kSecondPath);
  ASSERT_TRUE(editor.ChooseFromPopUp(kPathMiddleX, kPathMiddleY + kSecondPath, kTransformations,
                                     kAddAndFork));
  editor.Click(kComponentX, kComponentY);
  ASSERT_TRUE(editor.ChooseFromPopUp(kComponentX, kComponentY, kComponentPopUp, kCopyComponent));
  ASSERT_TRUE(editor.ChooseFromPopUp(kComponentX, kComponentY, kComponentPopUp, kPasteComponent));

  const std::string saved = SaveNamed(editor, "several");
  ASSERT_FALSE(saved.empty()) << "several.ucm was not written";
  EXPECT_EQ(Occurrences(saved, "<fork"), 1);             // Add Or Fork
  EXPECT_EQ(Occurrences(saved, "<synchronization"), 1);  // Add And Fork
  EXPECT_EQ(Occurrences(saved, "<component-ref"), 2);    // Copy, then Paste
}

// The transformation pop-up, opened and left again and again, leaves nothing behind: the program
// runs here without the suppressions of what the toolkit keeps, so that what the pop-ups were
// built from would be reported when it ends.
TEST_F(EditorE2E, PopUpsOpenedOneAfterAnotherLeaveNoMemoryBehind) {
  std::filesystem::copy_file(std::string(TARVIK_TEST_DATA) + "/designs/linear-path.ucm",
                             Path("plain.ucm"));
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start({"plain.ucm"}, {"LSAN_OPTIONS=print_suppressions=0"}))
      << "no main window";
  constexpr int kEmptyPointX = 340, kEmptyPointY = 494;
  editor.Click(kEmptyPointX, kEmptyPointY);
  for (int i = 0; i < 3; ++i) {
    gui.Xdotool({"mousemove", "--window", std::to_string(editor.Window()),
                 std::to_string(kEmptyPointX), std::to_string(kEmptyPointY)});
    gui.Xdotool({"mousedown", "2"});
    ASSERT_NE(gui.WaitForWindow(kTransformations), 0UL) << "no pop-up " << i;
    gui.Xdotool({"mouseup", "2"});
    gui.Settle();
    editor.Keys({"Escape"});
    ASSERT_TRUE(editor.WaitUntilGone(kTransformations)) << "pop-up " << i << " stays";
  }
  // Nothing changed: the close button ends the program without a question.
  ASSERT_TRUE(gui.CloseWindow(editor.Window()));
  int status = -1;
  ASSERT_TRUE(gui.WaitForExit(status)) << "tarvik did not end";
  EXPECT_EQ(status, 0);
}

// A middle click in a text field pastes the X selection when some program holds one and does
// nothing when there is none; it never ends the program.
TEST_F(EditorE2E, AMiddleClickInATextFieldPastesWhatThereIsAndNeverEndsTheProgram) {
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start()) << "no main window";

  // A fresh display: no program owns the selection and the cut buffer is empty. A middle click
  // in the multi-line Description field makes the program the owner of an empty selection.
  editor.Click(kMapTitleX, kMapTitleY, 2);
  editor.Click(kDescriptionX, kDescriptionY, 2);
  editor.Click(kMapTitleX, kMapTitleY, 2);
  ASSERT_TRUE(gui.ProgramRunning()) << "a middle click in a field of the main window ended it";

  const unsigned long prompt = editor.OpenWindowFromMenu("alt+m", kCreateNewRootMap, "^Input$");
  ASSERT_NE(prompt, 0UL) << "no name prompt";
  editor.ClickIn(prompt, 205, 48, 2);
  ASSERT_TRUE(gui.ProgramRunning()) << "a middle click in the name prompt ended the program";
  editor.ClickIn(prompt, 70, 97);  // Cancel
  EXPECT_FALSE(editor.WindowShown("^Input$"));

  const unsigned long selector = editor.OpenWindowFromMenu("alt+f", kFileOpen, "^Open File$");
  ASSERT_NE(selector, 0UL) << "no file selector";
  editor.ClickIn(selector, 200, 445, 2);
  ASSERT_TRUE(gui.ProgramRunning()) << "a middle click in the file selector ended the program";
  editor.ClickIn(selector, 368, 318);  // Cancel

  // The prompt answers as before: Clear, a name and Return make the new root map.
  const unsigned long again = editor.OpenWindowFromMenu("alt+m", kCreateNewRootMap, "^Input$");
  ASSERT_NE(again, 0UL) << "no name prompt";
  editor.ClickIn(again, 340, 97);  // Clear
  editor.Focus(again);
  gui.Xdotool({"type", "second"});
  editor.Keys({"Return"});
  editor.WaitUntilGone("^Input$");
  EXPECT_FALSE(editor.WindowShown("^Input$"));

  // Another program's selection pastes at the end of the title however that program answers: as
  // STRING (an old X program) or as UTF8_STRING whatever it is asked for (xclip, after which the
  // program once spun for good). The program comes back from each paste.
  const std::pair<SelectionAnswer, std::string> owners[] = {
      {SelectionAnswer::kString, "Pasted"},
      {SelectionAnswer::kUtf8, " t\u00eatu \u2192 title"},
  };
  for (const auto& [answer, text] : owners) {
    XSelectionOwner owner(gui.Display(), text, answer);
    ASSERT_TRUE(owner.Owning());
    editor.Click(kMapTitleX, kMapTitleY, 2);
    ASSERT_TRUE(gui.Settle()) << "the program did not come back from pasting " << text;
  }
  const std::string saved = SaveNamed(editor, "pasted");
  EXPECT_NE(saved.find("model-name=\"second\" title=\"Pasted t\u00eatu ? title\""),
            std::string::npos)
      << saved;
}

// A double click past the end of a field's text (here an empty field) chooses the end itself;
// what it copies was once the text's terminating zero byte, which a paste put into the other field
// with its cursor past the end: the next keys typed wrote beyond the text and ended the program.
TEST_F(EditorE2E, APasteOfWhatADoubleClickChoseAtTheEndOfAFieldTakesTheKeysTypedAfterIt) {
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start()) << "no main window";

  // A double click at `x` in the title, a paste into the description, then `typed`.
  const auto copy_paste_and_type = [&](int x, const std::string& typed) {
    editor.DoubleClick(x, kMapTitleY);
    editor.Click(kDescriptionX, kDescriptionY, 2);
    editor.Focus(editor.Window());
    gui.Xdotool({"type", typed});
    gui.Settle();
  };
  copy_paste_and_type(kMapTitleX, "ab");
  ASSERT_TRUE(gui.ProgramRunning()) << "typing after the paste ended the program";

  // Then a word chosen by a double click at the end of the title pastes as itself.
  editor.TypeInMapTitle("plan");
  copy_paste_and_type(kMapTitleX - 100, "cd");
  ASSERT_TRUE(gui.ProgramRunning()) << "typing after the paste ended the program";
  const std::string saved = SaveNamed(editor, "pasted");
  EXPECT_NE(saved.find("title=\"plan\" description=\"abplancd\""), std::string::npos) << saved;
}

// What one window of the program copied pastes into another of its windows: the title's word
// goes into the design's name.
TEST_F(EditorE2E, AWordCopiedInTheMainWindowPastesIntoADialog) {
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start()) << "no main window";
  editor.TypeInMapTitle("plan");
  editor.DoubleClick(kMapTitleX - 100, kMapTitleY);

  constexpr int kSpecifyDesignInformation = 13;
  const unsigned long dialog =
      editor.OpenWindowFromMenu("alt+f", kSpecifyDesignInformation, "^Enter Design Information$");
  ASSERT_NE(dialog, 0UL) << "no design information dialog";
  editor.ClickIn(dialog, 249, 57, 2);  // Design Name
  editor.ClickIn(dialog, 150, 235);    // OK
  ASSERT_TRUE(editor.WaitUntilGone("^Enter Design Information$"));
  const std::string saved = SaveNamed(editor, "copied");
  EXPECT_NE(saved.find("design-name=\"plan\""), std::string::npos) << saved;
}

// The file selector's Directory and Pattern buttons each ask in the input box, of which
// there is one: both pressed while the program is busy for a moment opened the second box in the
// first one's place, and the first, answered, read the box that was gone when the selector's
// Cancel came: the program ended.
TEST_F(EditorE2E, TheFileSelectorsDirectoryAndPatternPressedAtOnceAskOnce) {
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start()) << "no main window";
  const unsigned long selector = editor.OpenWindowFromMenu("alt+f", kFileOpen, "^Open File$");
  ASSERT_NE(selector, 0UL) << "no file selector";

  const std::string id = std::to_string(selector);
  gui.HoldProgram();
  gui.Xdotool({"mousemove", "--window", id, "271", "38", "click", "1"});  // Directory
  gui.Xdotool({"mousemove", "--window", id, "271", "75", "click", "1"});  // Pattern
  gui.ReleaseProgram();
  const unsigned long box = gui.WaitForWindow("^Input$");
  ASSERT_NE(box, 0UL) << "no input box";
  editor.Focus(box);
  editor.Keys({"Escape"});
  ASSERT_TRUE(editor.WaitUntilGone("^Input$"));

  editor.ClickIn(selector, 368, 318);  // Cancel
  EXPECT_TRUE(editor.WaitUntilGone("^Open File$"));
  EXPECT_TRUE(gui.ProgramRunning()) << "the selector's Cancel ended the program";
  EXPECT_EQ(editor.Title(), "Tarvik");
}

// A button pressed twice while the program is busy for a moment asks once: the second press,
// reaching its callback while the first one's prompt waited, showed the same prompt again, and
// its answer hid the prompt the first still waited for behind an inactive main window.
TEST_F(EditorE2E, AConditionsAddPressedTwiceAtOnceAsksOnce) {
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start()) << "no main window";
  editor.DrawPath();
  editor.Click(kPathStartX, kPathStartY);

  const std::string id = std::to_string(editor.Window());
  constexpr int kAddX = 747, kAddY = 396;  // the first condition list's Add
  gui.HoldProgram();
  gui.Xdotool({"mousemove", "--window", id, std::to_string(kAddX), std::to_string(kAddY)});
  gui.Xdotool({"click", "1"});
  Pause(400);  // apart: not a double click
  gui.Xdotool({"mousemove", "--window", id, std::to_string(kAddX + 8), std::to_string(kAddY)});
  gui.Xdotool({"click", "1"});
  gui.ReleaseProgram();
  const unsigned long prompt = gui.WaitForWindow("^Enter Path Precondition$");
  ASSERT_NE(prompt, 0UL) << "no prompt shows, and the main window is inactive";
  editor.Focus(prompt);
  gui.Xdotool({"type", "ready"});
  ASSERT_TRUE(gui.CloseWindow(prompt));  // Cancel
  ASSERT_TRUE(editor.WaitUntilGone("^Enter Path Precondition$"));

  // The main window answers again: Add asks as before.
  editor.Click(kAddX, kAddY);
  EXPECT_NE(gui.WaitForWindow("^Enter Path Precondition$"), 0UL);
}

// Positions in the stub's dialogs and the entries of the pop-ups that lead to them.
constexpr int kAddStub = 5;          // an empty point's pop-up
constexpr int kCreateNewSubMap = 2;  // a dynamic stub's pop-up
constexpr int kStubNameX = 250, kStubNameY = 45;
constexpr int kDynamicX = 190, kTypeY = 83;
constexpr int kInputsX = 360, kOutputsX = 435, kStubListY = 152;
constexpr int kBindInputOutputX = 248, kBindInputOutputY = 207;
constexpr int kSelectionPolicyX = 250, kSelectionPolicyY = 330;
constexpr int kStubAcceptX = 180, kStubButtonsY = 405;
constexpr int kFirstPluginX = 60, kFirstPluginY = 20;
constexpr int kProbabilityX = 225, kProbabilityY = 353;
constexpr int kBindPluginX = 133, kBindPluginY = 192;
constexpr int kStubPointsX = 60, kPluginPointsX = 285, kEntriesY = 282, kExitsY = 392;
constexpr int kBindButtonsX = 175, kBindEntriesY = 315, kBindExitsY = 425;
constexpr int kRootLevelX = 450, kRootLevelY = 62;  // line 1 of "Decomposition Level"

// Add Stub's dialog closed by the window manager takes the new stub away again; filled and
// accepted it keeps it. Two plug-ins make the stub's double click open the plug-in chooser, whose
// "Bind Plugin" leads to binding the first plug-in's start and end; all of it is in the file.
// Every line of a list (the stub's inputs and outputs, "Decomposition Level", the chooser's maps,
// the binding's entry and exit points) is picked with a quick click, its press and release
// reaching the program together as from a touchpad's tap.
TEST_F(EditorE2E, AStubIsMadeFilledGivenPluginsAndBoundAndSaved) {
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start()) << "no main window";
  editor.DrawPath();

  editor.Click(kPathMiddleX, kPathMiddleY);
  ASSERT_TRUE(editor.ChooseFromPopUp(kPathMiddleX, kPathMiddleY, kTransformations, kAddStub));
  unsigned long dialog = gui.WaitForWindow("^Create Stub$");
  ASSERT_NE(dialog, 0UL) << "no stub dialog";
  ASSERT_TRUE(gui.CloseWindow(dialog));
  gui.Settle();
  EXPECT_FALSE(editor.WindowShown("^Create Stub$"));

  // The stub went again: its place holds an empty point, which takes a stub once more.
  editor.Click(kPathMiddleX, kPathMiddleY);
  ASSERT_TRUE(editor.ChooseFromPopUp(kPathMiddleX, kPathMiddleY, kTransformations, kAddStub));
  dialog = gui.WaitForWindow("^Create Stub$");
  ASSERT_NE(dialog, 0UL) << "no stub dialog";
  editor.ClickIn(dialog, kStubNameX, kStubNameY);
  editor.Focus(dialog);
  gui.Xdotool({"type", "Gate"});
  editor.ClickIn(dialog, kDynamicX, kTypeY);
  editor.ClickIn(dialog, kSelectionPolicyX, kSelectionPolicyY);
  editor.Focus(dialog);
  gui.Xdotool({"type", "by load"});
  editor.ClickIn(dialog, kInputsX, kStubListY);
  editor.ClickIn(dialog, kOutputsX, kStubListY);
  editor.ClickIn(dialog, kBindInputOutputX, kBindInputOutputY);
  editor.ClickIn(dialog, kStubAcceptX, kStubButtonsY);
  EXPECT_FALSE(editor.WindowShown("^Create Stub$"));

  // Two plug-ins, the first with a path of its own.
  for (const char* name : {"alpha", "beta"}) {
    editor.Click(kPathMiddleX, kPathMiddleY);
    ASSERT_TRUE(
        editor.ChooseFromPopUp(kPathMiddleX, kPathMiddleY, kTransformations, kCreateNewSubMap));
    const unsigned long prompt = gui.WaitForWindow("^Input$");
    ASSERT_NE(prompt, 0UL) << "no name prompt for " << name;
    editor.Focus(prompt);
    gui.Xdotool({"type", name});
    editor.Keys({"Return"});
    gui.Settle();
    if (std::string(name) == "alpha") editor.DrawPath();
    editor.ClickIn(editor.Window(), kRootLevelX, kRootLevelY);
  }

  gui.Xdotool({"mousemove", "--window", std::to_string(editor.Window()),
               std::to_string(kPathMiddleX), std::to_string(kPathMiddleY)});
  gui.Settle();
  gui.Xdotool({"click", "--repeat", "2", "--delay", "120", "1"});
  const unsigned long chooser = gui.WaitForWindow("^Choose Plugin$");
  ASSERT_NE(chooser, 0UL) << "no plug-in chooser";
  editor.ClickIn(chooser, kFirstPluginX, kFirstPluginY);
  editor.ClickIn(chooser, kProbabilityX, kProbabilityY);
  editor.Focus(chooser);
  editor.Keys({"End"});
  editor.Keys(std::vector<std::string>(12, "BackSpace"));
  gui.Xdotool({"type", "0.25"});
  editor.ClickIn(chooser, kBindPluginX, kBindPluginY);

  const unsigned long binding = gui.WaitForWindow("^Bind Plugin to Stub$");
  ASSERT_NE(binding, 0UL) << "no binding dialog";
  EXPECT_FALSE(editor.WindowShown("^Choose Plugin$"));
  for (const int y : {kEntriesY, kExitsY}) {
    editor.ClickIn(binding, kStubPointsX, y);
    editor.ClickIn(binding, kPluginPointsX, y);
    editor.ClickIn(binding, kBindButtonsX, y == kEntriesY ? kBindEntriesY : kBindExitsY);
  }
  ASSERT_TRUE(gui.CloseWindow(binding));
  gui.Settle();
  EXPECT_FALSE(editor.WindowShown("^Bind Plugin to Stub$"));

  const std::string saved = SaveNamed(editor, "stubbed");
  ASSERT_FALSE(saved.empty()) << "stubbed.ucm was not written";
  EXPECT_EQ(Occurrences(saved, "<stub "), 1);
  EXPECT_NE(saved.find("hyperedge-name=\"Gate\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("<stub shared=\"no\" type=\"dynamic\" selection-policy=\"by load\""),
            std::string::npos)
      << saved;
  EXPECT_EQ(Occurrences(saved, "<path-binding "), 1);
  EXPECT_EQ(Occurrences(saved, "<plugin-binding "), 2);
  EXPECT_EQ(Occurrences(saved, "probability=\"0.250000\""), 1);
  EXPECT_EQ(Occurrences(saved, "<in-connection "), 1);
  EXPECT_EQ(Occurrences(saved, "<out-connection "), 1);
}

// An or-fork's specification and a start point's guard given through the fork's dialog and the
// condition editor, and a precondition through the condition panel, as a person gives them; the
// saved design holds what was typed.
TEST_F(EditorE2E, TheForkSpecificationAGuardAndAConditionTypedReachTheSavedDesign) {
  // The linear path with one boolean variable to name in conditions.
  std::string design = ReadText(std::string(TARVIK_TEST_DATA) + "/designs/linear-path.ucm");
  design.insert(design.find("   <responsibility-specification>"),
                "   <path-variable-list>\n      <boolean-variable boolvar-id=\"bv0\" "
                "name=\"ready\" ref-count=\"0\" />\n   </path-variable-list>\n");
  std::ofstream(Path("ready.ucm"), std::ios::binary) << design;
  // Its start point and empty point, where the design places them on the canvas.
  constexpr int kStartX = 142, kPointX = 340, kPathY = 495;
  constexpr int kEditForkSpecification = 1, kEditGuard = 2;
  // Objects of the dialogs, inside their windows.
  constexpr int kForkNameX = 150, kForkNameY = 40;
  constexpr int kBranchX = 204, kBranchY = 82;
  constexpr int kEditConditionX = 305, kEditConditionY = 128;
  constexpr int kSelectionX = 150, kSelectionY = 270;
  constexpr int kProbabilityX = 80, kProbabilityY = 343;
  constexpr int kForkAcceptX = 123, kForkAcceptY = 394;
  constexpr int kExpressionX = 200, kExpressionY = 60;
  constexpr int kEditorAcceptX = 155, kEditorAcceptY = 268;
  constexpr int kAddPreconditionX = 747, kAddPreconditionY = 396;
  const char kFork[] = "^Specification of Or Fork";
  const char kEditor[] = "^Edit Logical Selection Condition$";

  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start({"ready.ucm"})) << "no main window";
  EXPECT_EQ(editor.WaitForTitle("Tarvik : ready.ucm"), "Tarvik : ready.ucm");

  // The empty point becomes an or-fork in its place, whose specification is edited: a name, then
  // for the first branch a selection text, a probability and the condition "ready", for the
  // second a probability.
  editor.Click(kPointX, kPathY);
  ASSERT_TRUE(editor.ChooseFromPopUp(kPointX, kPathY, kTransformations, kAddOrFork));
  editor.Click(kPointX, kPathY);
  ASSERT_TRUE(editor.ChooseFromPopUp(kPointX, kPathY, kTransformations, kEditForkSpecification));
  const unsigned long fork = gui.WaitForWindow(kFork);
  ASSERT_NE(fork, 0UL) << "no fork specification";
  editor.TypeIn(fork, kForkNameX, kForkNameY, "which");
  editor.TypeIn(fork, kSelectionX, kSelectionY, "when in stock");
  editor.TypeIn(fork, kProbabilityX, kProbabilityY, "0.75", true);
  editor.ClickIn(fork, kEditConditionX, kEditConditionY);
  const unsigned long branch_editor = gui.WaitForWindow(kEditor);
  ASSERT_NE(branch_editor, 0UL) << "no condition editor";
  gui.Settle();  // shown and drawn before the first click
  editor.TypeIn(branch_editor, kExpressionX, kExpressionY, "ready");
  editor.ClickIn(branch_editor, kEditorAcceptX, kEditorAcceptY);
  ASSERT_TRUE(editor.WaitUntilGone(kEditor));
  editor.ClickIn(fork, kBranchX, kBranchY, 2);  // the middle button chooses the next branch
  editor.TypeIn(fork, kProbabilityX, kProbabilityY, "0.25", true);
  editor.ClickIn(fork, kForkAcceptX, kForkAcceptY);
  ASSERT_TRUE(editor.WaitUntilGone(kFork));

  // The start point's guard, typed into the same editor, and a precondition added in the panel.
  editor.Click(kStartX, kPathY);
  ASSERT_TRUE(editor.ChooseFromPopUp(kStartX, kPathY, kTransformations, kEditGuard));
  const unsigned long guard_editor = gui.WaitForWindow(kEditor);
  ASSERT_NE(guard_editor, 0UL) << "no condition editor for the guard";
  gui.Settle();
  editor.TypeIn(guard_editor, kExpressionX, kExpressionY, "!ready");
  editor.ClickIn(guard_editor, kEditorAcceptX, kEditorAcceptY);
  ASSERT_TRUE(editor.WaitUntilGone(kEditor));
  editor.Click(kAddPreconditionX, kAddPreconditionY);
  const unsigned long prompt = gui.WaitForWindow("^Enter Path Precondition$");
  ASSERT_NE(prompt, 0UL) << "no condition prompt";
  editor.TypeIn(prompt, 150, 52, "stock known");
  editor.TypeIn(prompt, 150, 127, "counted daily");
  editor.ClickIn(prompt, 90, 205);  // Accept
  ASSERT_TRUE(editor.WaitUntilGone("^Enter Path Precondition$"));

  const std::string saved = SaveNamed(editor, "specified", kFileSaveAs);
  ASSERT_FALSE(saved.empty()) << "specified.ucm was not written";
  EXPECT_NE(saved.find("hyperedge-name=\"which\""), std::string::npos) << saved;
  // The first branch's characteristic in one element, the second's probability in another.
  const std::size_t first = saved.find("characteristic=\"when in stock\"");
  ASSERT_NE(first, std::string::npos) << saved;
  const std::string first_branch = saved.substr(first, saved.find('\n', first) - first);
  EXPECT_NE(first_branch.find("probability=\"0.750000\""), std::string::npos) << first_branch;
  EXPECT_NE(first_branch.find("branch-condition=\"bv0\""), std::string::npos) << first_branch;
  EXPECT_NE(saved.find("probability=\"0.250000\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("logical-condition=\"!bv0\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("<condition name=\"stock-known\" description=\"counted daily\" />"),
            std::string::npos)
      << saved;
}

// A component named and given its kind in Component Attributes, a second root map, and the first
// one shown again through Select Map; the saved design holds the name, the kind and both maps.
TEST_F(EditorE2E, ComponentAttributesNameAComponentAndSelectMapSwitchesRootMaps) {
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start()) << "no main window";
  constexpr int kInsideX = 120, kInsideY = 270;
  editor.DrawComponent(100, 250, 300, 380);

  editor.DoubleClick(kInsideX, kInsideY);
  unsigned long dialog = gui.WaitForWindow("^Component Attributes$");
  ASSERT_NE(dialog, 0UL) << "a double click opened no Component Attributes";
  editor.ClickSteadilyIn(dialog, 100, 264);  // "Component Label"
  editor.Focus(dialog);
  gui.Xdotool({"type", "Server"});
  constexpr int kProcess = 3;
  ASSERT_TRUE(editor.ChooseFromChoice(dialog, 60, 370, "^Component Type$", kProcess));
  editor.ClickSteadilyIn(dialog, 171, 645);  // Accept
  editor.WaitUntilGone("^Component Attributes$");
  EXPECT_FALSE(editor.WindowShown("^Component Attributes$"));

  // A second root map, "root2", becomes the one shown.
  const unsigned long prompt = editor.OpenWindowFromMenu("alt+m", kCreateNewRootMap, "^Input$");
  ASSERT_NE(prompt, 0UL) << "no name prompt";
  editor.Focus(prompt);
  editor.Keys({"Return"});
  editor.WaitUntilGone("^Input$");

  // Select Map lists root and root2; root, chosen and installed, is shown again.
  const unsigned long select = editor.OpenWindowFromMenu("alt+m", kSelectMap, "^Select Map$");
  ASSERT_NE(select, 0UL) << "no Select Map";
  editor.ClickSteadilyIn(select, 50, 88);   // the first line, root
  editor.ClickSteadilyIn(select, 38, 214);  // Install
  editor.WaitUntilGone("^Select Map$");
  EXPECT_FALSE(editor.WindowShown("^Select Map$"));

  // The component is on the map shown: the component pop-up's "Attributes" opens its dialog.
  editor.Click(kInsideX, kInsideY);
  ASSERT_TRUE(editor.ChooseFromPopUp(kInsideX, kInsideY, kComponentPopUp, 1));
  dialog = gui.WaitForWindow("^Component Attributes$");
  ASSERT_NE(dialog, 0UL) << "the component is not on the map Select Map showed";
  editor.ClickSteadilyIn(dialog, 311, 645);  // Cancel

  const std::string saved = SaveNamed(editor, "maps");
  ASSERT_FALSE(saved.empty()) << "maps.ucm was not written";
  EXPECT_NE(saved.find("component-name=\"Server\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("<regular type=\"process\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("model-name=\"root\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("model-name=\"root2\""), std::string::npos) << saved;
}

// A responsibility added through the pop-up is named in "Edit Responsibility" and stays on its
// path; one whose dialog is closed by the window manager goes again. The main window's list then
// offers the named one, and its "Edit Responsibility" edits it.
TEST_F(EditorE2E, AddsANamedResponsibilityListsItAndEditsItFromTheList) {
  // "Add Responsibility" in an empty point's pop-up, and places in "Edit Responsibility".
  constexpr int kAddResponsibility = 1;
  constexpr int kNameX = 150, kNameY = 234;
  constexpr int kDescriptionFieldX = 150, kDescriptionFieldY = 290;
  constexpr int kOkX = 191, kOkY = 565;
  // The main window's list and its button.
  constexpr int kListX = 750, kFirstLineY = 50;
  constexpr int kEditResponsibilityX = 820, kEditResponsibilityY = 237;
  constexpr int kSecondPath = 120;

  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start()) << "no main window";
  editor.DrawPath();
  editor.DrawPath(kSecondPath);

  const auto type_into = [&](unsigned long dialog, int x, int y, const std::string& text) {
    editor.ClickIn(dialog, x, y);
    editor.Focus(dialog);
    gui.Xdotool({"type", text});
    gui.Settle();
  };

  editor.Click(kPathMiddleX, kPathMiddleY);
  ASSERT_TRUE(
      editor.ChooseFromPopUp(kPathMiddleX, kPathMiddleY, kTransformations, kAddResponsibility));
  unsigned long dialog = gui.WaitForWindow("^Edit Responsibility$");
  ASSERT_NE(dialog, 0UL) << "no Edit Responsibility dialog";
  type_into(dialog, kNameX, kNameY, "Send order");
  editor.ClickIn(dialog, kOkX, kOkY);
  EXPECT_FALSE(editor.WindowShown("^Edit Responsibility$"));

  editor.Click(kPathMiddleX, kPathMiddleY + kSecondPath);
  ASSERT_TRUE(editor.ChooseFromPopUp(kPathMiddleX, kPathMiddleY + kSecondPath, kTransformations,
                                     kAddResponsibility));
  dialog = gui.WaitForWindow("^Edit Responsibility$");
  ASSERT_NE(dialog, 0UL) << "no Edit Responsibility dialog";
  type_into(dialog, kNameX, kNameY, "Dropped");
  ASSERT_TRUE(gui.CloseWindow(dialog));
  editor.WaitUntilGone("^Edit Responsibility$");
  EXPECT_FALSE(editor.WindowShown("^Edit Responsibility$"));

  // The list holds the one named responsibility; a click picks it and the button edits it.
  editor.Click(kListX, kFirstLineY);
  editor.Click(kEditResponsibilityX, kEditResponsibilityY);
  dialog = gui.WaitForWindow("^Edit Responsibility$");
  ASSERT_NE(dialog, 0UL) << "the list's Edit Responsibility opened nothing";
  type_into(dialog, kDescriptionFieldX, kDescriptionFieldY, "Sends the order on");
  editor.ClickIn(dialog, kOkX, kOkY);

  const std::string saved = SaveNamed(editor, "named");
  ASSERT_FALSE(saved.empty()) << "named.ucm was not written";
  EXPECT_EQ(Occurrences(saved, "<responsibility-ref"), 1);
  EXPECT_EQ(Occurrences(saved, "<responsibility "), 1);
  EXPECT_NE(saved.find("resp-name=\"Send order\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("description=\"Sends the order on\""), std::string::npos) << saved;
  EXPECT_EQ(saved.find("Dropped"), std::string::npos);

  ASSERT_TRUE(gui.CloseWindow(editor.Window()));
  int status = -1;
  ASSERT_TRUE(gui.WaitForExit(status));
  EXPECT_EQ(status, 0);
}

}  // namespace

// The annotation dialogs as a performance analyst uses them: two timestamp points named, a
// response-time requirement between them (and with it the Performance menu's list of
// requirements), a device, a start point's arrivals and a boolean variable; the saved design
// holds each value typed.
TEST_F(EditorE2E, AnnotatesADesignThroughItsDialogsAndSavesEveryValue) {
  std::string design = ReadText(std::string(TARVIK_TEST_DATA) + "/designs/linear-path.ucm");
  // The second empty point moved into the canvas's view.
  design.replace(design.find("fx=\"0.550000\""), 13, "fx=\"0.470000\"");
  std::ofstream(Path("annotated.ucm"), std::ios::binary) << design;

  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start({"annotated.ucm"})) << "no main window";
  // The start point and the two empty points on the canvas.
  constexpr int kStartX = 142, kFirstX = 340, kSecondX = 630, kPathY = 495;
  constexpr int kAddTimestampPoint = 8;  // among what applies to an empty point
  constexpr int kEditArrivalCharacteristics = 3;
  constexpr int kCreateRequirement = 1;

  // Each empty point becomes a timestamp point, named in "Create Timestamp Point".
  for (const auto& [x, name] : {std::pair<int, std::string>{kFirstX, "t1"}, {kSecondX, "t2"}}) {
    editor.Click(x, kPathY);
    ASSERT_TRUE(editor.ChooseFromPopUp(x, kPathY, kTransformations, kAddTimestampPoint));
    const unsigned long point = gui.WaitForWindow("^Create Timestamp Point$");
    ASSERT_NE(point, 0UL) << "no timestamp point dialog";
    editor.ClickIn(point, 150, 50);  // the label field
    editor.Focus(point);
    gui.Xdotool({"type", name});
    editor.ClickIn(point, 150, 261);  // OK
    EXPECT_FALSE(editor.WindowShown("^Create Timestamp Point$"));
  }

  // t1, then t2 with Shift: the pair's pop-up makes a requirement between them.
  editor.Click(kFirstX, kPathY);
  gui.Xdotool({"keydown", "shift"});
  editor.Click(kSecondX, kPathY);
  gui.Xdotool({"keyup", "shift"});
  ASSERT_TRUE(editor.ChooseFromPopUp(kSecondX, kPathY, kTransformations, kCreateRequirement));
  const unsigned long requirement = gui.WaitForWindow("^Response Time Requirement$");
  ASSERT_NE(requirement, 0UL) << "no requirement dialog";
  editor.ClickIn(requirement, 262, 115);  // Response Time, which shows 0
  editor.Focus(requirement);
  editor.Keys({"End", "BackSpace"});
  gui.Xdotool({"type", "250"});
  editor.ClickIn(requirement, 170, 75);  // Name
  gui.Xdotool({"type", "checkout"});
  editor.ClickIn(requirement, 75, 205);  // OK
  EXPECT_FALSE(editor.WindowShown("^Response Time Requirement$"));

  // "View Response Time Requirements" is active now and lists it.
  const unsigned long list = editor.OpenWindowFromMenu("alt+p", 1, "^Response Time Requirements$");
  ASSERT_NE(list, 0UL) << "the Performance menu's first item did not open the list";
  ASSERT_TRUE(gui.CloseWindow(list));
  editor.WaitUntilGone("^Response Time Requirements$");

  // A processor device.
  const unsigned long devices = editor.OpenWindowFromMenu("alt+p", 2, "Device Characteristics");
  ASSERT_NE(devices, 0UL) << "no device dialog";
  editor.ClickIn(devices, 127, 290);  // Add Device
  editor.ClickIn(devices, 127, 383);  // Device Name
  editor.Focus(devices);
  gui.Xdotool({"type", "cpu1"});
  editor.ClickIn(devices, 128, 442);  // Operation Time
  gui.Xdotool({"type", "0.5"});
  editor.ClickIn(devices, 123, 624);  // Accept
  editor.ClickIn(devices, 189, 673);  // Remove Dialog
  EXPECT_FALSE(editor.WindowShown("Device Characteristics"));

  // The start's arrivals: a uniform distribution between 2.5 and 7.
  editor.Click(kStartX, kPathY);
  ASSERT_TRUE(
      editor.ChooseFromPopUp(kStartX, kPathY, kTransformations, kEditArrivalCharacteristics));
  const unsigned long workload = gui.WaitForWindow("Start Point Workload");
  ASSERT_NE(workload, 0UL) << "no workload dialog";
  editor.ClickIn(workload, 262, 178);  // Uniform
  editor.ClickIn(workload, 65, 242);   // Low
  editor.Focus(workload);
  gui.Xdotool({"type", "2.5"});
  editor.ClickIn(workload, 206, 242);  // High
  gui.Xdotool({"type", "7"});
  editor.ClickIn(workload, 148, 299);  // OK
  EXPECT_FALSE(editor.WindowShown("Start Point Workload"));

  // A boolean variable.
  const unsigned long variables =
      editor.OpenWindowFromMenu("alt+s", 1, "^Global Boolean Variables$");
  ASSERT_NE(variables, 0UL) << "no boolean variables dialog";
  editor.ClickIn(variables, 59, 186);  // Add
  editor.ClickIn(variables, 129, 257);
  editor.Focus(variables);
  gui.Xdotool({"type", "ready"});
  editor.ClickIn(variables, 63, 292);   // Accept
  editor.ClickIn(variables, 120, 335);  // Remove Dialog
  EXPECT_FALSE(editor.WindowShown("^Global Boolean Variables$"));

  // File > Save writes the design under its own name.
  ASSERT_TRUE(editor.ChooseMenuItemUntil(
      "alt+f", kFileSave, [&] { return editor.Title() == "Tarvik : annotated.ucm"; }));
  const std::string saved = ReadText(Path("annotated.ucm"));
  EXPECT_TRUE(ValidDesignFile(Path("annotated.ucm")));
  for (const char* expected :
       {"hyperedge-name=\"t1\"", "hyperedge-name=\"t2\"",
        "resptime-name=\"checkout\" response-time=\"250\" percentage=\"90\"",
        "device-type=\"processor\" device-name=\"cpu1\"", "op-time=\"5.000000e-01\"",
        "arrival=\"uniform\" low=\"2.500000\" high=\"7.000000\"", "name=\"ready\""})
    EXPECT_NE(saved.find(expected), std::string::npos) << expected << "\n" << saved;
}

// File > Create SVG Graphics writes one SVG file per map beside the design; the root map's stub
// links to the file of its plug-in map, and both files are valid SVG that renders.
TEST_F(EditorE2E, WritesTheSvgFilesOfATwoMapDesignFromTheFileMenu) {
  CopyDesign("stub-and-plugin.ucm", "orders.ucm");
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start({"orders.ucm"})) << "no main window";
  EXPECT_EQ(editor.WaitForTitle("Tarvik : orders.ucm"), "Tarvik : orders.ucm");

  // The map-scope chooser asks which maps: "All Maps", then "Generate".
  const unsigned long scope =
      editor.OpenWindowFromMenu("alt+f", kCreateSvgGraphics, "^Generate SVG Graphics Files$");
  ASSERT_NE(scope, 0UL) << "no map-scope chooser";
  editor.ClickIn(scope, 40, 112);  // All Maps
  editor.ClickIn(scope, 85, 157);  // Generate
  WaitForFile(Path("orders-standard.svg"));
  ASSERT_TRUE(std::filesystem::exists(Path("orders-root.svg")) &&
              std::filesystem::exists(Path("orders-standard.svg")))
      << "no SVG files written";
  for (const char* file : {"orders-root.svg", "orders-standard.svg"}) {
    EXPECT_EQ(XmlValidityProblems(Path(file)), "") << file;
    EXPECT_EQ(SvgRenderingProblems(Path(file)), "") << file;
  }
  EXPECT_NE(ReadText(Path("orders-root.svg")).find("<a xlink:href=\"orders-standard.svg\">"),
            std::string::npos);
  EXPECT_EQ(editor.Title(), "Tarvik : orders.ucm") << "the design did not change";
}

namespace {

// File > Print, "Print to File": the report of a design with a root map and its plug-in map runs
// in Ghostscript, and its PDF holds both pages in the outline with the link from the stub to the
// plug-in map's page.
TEST_F(EditorE2E, PrintsATwoMapDesignToAFileThroughTheMenus) {
  CopyDesign("stub-and-plugin.ucm", "plan.ucm");
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start({Path("plan.ucm")})) << "no main window";
  const unsigned long print = editor.OpenWindowFromMenu("alt+f", kFilePrint, "^Print$");
  ASSERT_NE(print, 0UL) << "no Print dialog";
  editor.ClickIn(print, 195, 520);  // "Print to File"
  ASSERT_TRUE(editor.AnswerFileSelector("^Create PostScript File$", "report.ps"));
  WaitForFile(Path("report.ps"));
  ASSERT_TRUE(std::filesystem::exists(Path("report.ps")));
  EXPECT_FALSE(editor.WindowShown("^Print$"));
  EXPECT_TRUE(gui.ProgramRunning());

  EXPECT_EQ(GhostscriptProblems(Path("report.ps")), "");
  const PdfView pdf = ViewAsPdf(Path("report.ps"));
  ASSERT_EQ(pdf.problems, "");
  for (const char* entry : {"Root Maps", "Plugin Maps", "Stubs", "Parent Map Listing"})
    EXPECT_NE(pdf.outline.find(entry), std::string::npos) << entry << "\n" << pdf.outline;
  ASSERT_FALSE(pdf.links.empty());
  for (const PdfLink& link : pdf.links)
    EXPECT_NE(pdf.destinations.find('"' + link.destination + '"'), std::string::npos)
        << link.destination << "\n"
        << pdf.destinations;
}

}  // namespace

namespace {

// Scenarios > View Scenario Definitions: a group and a scenario named in their prompts, the
// scenario given the design's start point in "Start Points for Scenario" and a variable's initial
// value, then To MSC and To XML write its two files into the working folder; the start point lists
// the scenario; the saved design keeps it all.
TEST_F(EditorE2E, DefinesAScenarioInItsDialogAndWritesItsMscAndXmlFiles) {
  CopyDesign("linear-path.ucm", "orders.ucm");
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start({"orders.ucm"})) << "no main window";
  constexpr int kStartX = 142, kPathY = 495;
  constexpr int kListScenarios = 7;  // among what applies to a start point

  const unsigned long variables =
      editor.OpenWindowFromMenu("alt+s", 1, "^Global Boolean Variables$");
  ASSERT_NE(variables, 0UL) << "no boolean variables dialog";
  editor.ClickIn(variables, 59, 186);  // Add
  editor.ClickIn(variables, 129, 257);
  editor.Focus(variables);
  gui.Xdotool({"type", "ready"});
  editor.ClickIn(variables, 63, 292);   // Accept
  editor.ClickIn(variables, 120, 335);  // Remove Dialog

  const unsigned long again = editor.DefineScenario("main", "checkout");
  ASSERT_NE(again, 0UL) << "the scenario could not be defined";

  editor.ClickIn(again, 60, 468);   // "ready" among the unused variables
  editor.ClickIn(again, 133, 650);  // Add Variable Initialization, True
  editor.ClickIn(again, 709, 589);  // To MSC
  editor.ClickIn(again, 824, 589);  // To XML
  WaitForFile(Path("checkout.xml"));
  const std::string msc = ReadText(Path("checkout.msc"));
  ASSERT_FALSE(msc.empty()) << "no MSC file";
  EXPECT_EQ(MscProblems(msc), "") << msc;
  EXPECT_NE(msc.find("request"), std::string::npos) << msc;
  ASSERT_TRUE(std::filesystem::exists(Path("checkout.xml"))) << "no scenario XML file";
  const CommandResult valid =
      RunCommand({"xmllint", "--noout", "--dtdvalid",
                  std::string(TARVIK_TEST_DATA) + "/scenarios1.dtd", Path("checkout.xml")},
                 {}, kGuiWaitSeconds);
  EXPECT_EQ(valid.status, 0) << valid.output;
  const std::string xml = ReadText(Path("checkout.xml"));
  for (const char* step :
       {"name=\"request\" type=\"Start\"", "name=\"handle\" type=\"Resp\"", "type=\"End_Point\""})
    EXPECT_NE(xml.find(step), std::string::npos) << step << "\n" << xml;
  editor.ClickIn(again, 393, 694);  // Remove Dialog
  EXPECT_TRUE(editor.WaitUntilGone("^Scenario Definitions$"));

  // The start point's "List Scenarios" names the scenario and its group.
  editor.Click(kStartX, kPathY);
  ASSERT_TRUE(editor.ChooseFromPopUp(kStartX, kPathY, kTransformations, kListScenarios));
  const unsigned long listed = gui.WaitForWindow("^Scenarios for Start Point \"request\"$");
  ASSERT_NE(listed, 0UL) << "no list of the start point's scenarios";
  editor.ClickIn(listed, 848, 195);  // Close
  EXPECT_TRUE(editor.WaitUntilGone("^Scenarios for Start Point"));

  ASSERT_TRUE(editor.ChooseMenuItemUntil("alt+f", kFileSave,
                                         [&] { return editor.Title() == "Tarvik : orders.ucm"; }));
  EXPECT_TRUE(ValidDesignFile(Path("orders.ucm")));
  const std::string saved = ReadText(Path("orders.ucm"));
  for (const char* expected :
       {"<scenario-group name=\"main\" >", "<scenario-definition name=\"checkout\" >",
        "<scenario-start map-id=\"m0\" start-id=\"h0\" />", "value=\"T\""})
    EXPECT_NE(saved.find(expected), std::string::npos) << expected << "\n" << saved;
}

// A design begun with File > New and saved under a name is that design from then on: Save As takes
// the name typed, over the one the selector proposes, the safety copy of the unnamed design goes,
// and the scenario file and chart written afterwards name the design as its file does. (They named
// "NoName" and nothing, NoName.uas stayed, and "shop2" typed after "shop.ucm" saved
// "shop.ucmshop2.ucm".)
TEST_F(EditorE2E, ANewDesignSavedAsTypedNamesItsScenarioFilesAfterItsFile) {
  CopyDesign("linear-path.ucm", "plan.ucm");
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start({"plan.ucm"})) << "no main window";
  ASSERT_TRUE(editor.ChooseMenuItemUntil("alt+f", kFileNew,
                                         [&] { return editor.Title() == "Tarvik : NoName"; }));
  editor.DrawPath();
  ASSERT_TRUE(WaitForFile(Path("NoName.uas"))) << "the new design was not copied";
  const unsigned long dialog = editor.DefineScenario("main", "checkout");
  ASSERT_NE(dialog, 0UL) << "the scenario could not be defined";
  editor.ClickIn(dialog, 393, 694);  // Remove Dialog
  ASSERT_TRUE(editor.WaitUntilGone("^Scenario Definitions$"));

  // Typed as the selector opens, without a click in its name field: the first time the field is
  // empty, the second time it proposes "shop.ucm".
  for (const std::string name : {"shop", "shop2"}) {
    ASSERT_TRUE(editor.ChooseMenuItemForWindow("alt+f", kFileSaveAs, "^Save File$"));
    const unsigned long selector = gui.WaitForWindow("^Save File$");
    ASSERT_NE(selector, 0UL) << "no file selector";
    editor.Focus(selector);
    gui.Xdotool({"type", name});
    editor.Keys({"Return"});
    EXPECT_EQ(editor.WaitForTitle("Tarvik : " + name + ".ucm"), "Tarvik : " + name + ".ucm");
    EXPECT_TRUE(ValidDesignFile(Path(name + ".ucm")));
    EXPECT_FALSE(std::filesystem::exists(Path("NoName.uas")));
  }
  EXPECT_FALSE(std::filesystem::exists(Path("shop.ucmshop2.ucm")));
  EXPECT_NE(ReadText(Path("shop2.ucm")).find("design-name=\"shop\""), std::string::npos);

  const unsigned long again = editor.OpenWindowFromMenu("alt+s", 2, "^Scenario Definitions$");
  ASSERT_NE(again, 0UL) << "no Scenario Definitions dialog";
  editor.ClickIn(again, 60, 57);    // the group
  editor.ClickIn(again, 60, 243);   // the scenario
  editor.ClickIn(again, 709, 589);  // To MSC
  editor.ClickIn(again, 824, 589);  // To XML
  ASSERT_TRUE(WaitForFile(Path("checkout.xml"))) << "no scenario XML file";
  const std::string xml = ReadText(Path("checkout.xml"));
  EXPECT_NE(xml.find("ucm-file = \"shop.ucm\" design-name = \"shop\" "), std::string::npos) << xml;
  const std::string msc = ReadText(Path("checkout.msc"));
  EXPECT_NE(msc.find("/* UCM Design: shop\n"), std::string::npos) << msc;
  editor.ClickIn(again, 393, 694);  // Remove Dialog
  EXPECT_TRUE(editor.WaitUntilGone("^Scenario Definitions$"));
}

// Export Maps with a name typed without ".ucm" writes the file with it, as Save does, so that
// Import's "*.ucm" list shows it.
TEST_F(EditorE2E, ExportMapsAddsTheEndingToABareName) {
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start()) << "no main window";
  const unsigned long scope = editor.OpenWindowFromMenu("alt+f", kFileExportMaps, "^Export Files$");
  ASSERT_NE(scope, 0UL) << "no map-scope chooser";
  editor.ClickIn(scope, 40, 44);   // Current Map Only
  editor.ClickIn(scope, 85, 157);  // Generate
  ASSERT_TRUE(editor.AnswerFileSelector("^Export File$", "exported"));
  WaitForFile(Path("exported.ucm"));
  EXPECT_TRUE(ValidDesignFile(Path("exported.ucm")));
  EXPECT_FALSE(std::filesystem::exists(Path("exported")));
  EXPECT_NE(ReadText(Path("exported.ucm")).find("design-name=\"root\""), std::string::npos);
}

// A quick click on a line of the Global Boolean Variables list chooses it: Delete then takes
// the variable away.
// Positions in the Global Boolean Variables dialog.
constexpr int kVariableAddX = 59, kVariableAddY = 186;
constexpr int kVariableFieldX = 129, kVariableFieldY = 257;
constexpr int kVariableAcceptX = 63, kVariableAcceptY = 292;

// Scenarios > View Boolean Variables, each name given through Add, the field and Accept; the
// dialog's window, or 0.
unsigned long AddVariables(Editor& editor, const std::vector<std::string>& names) {
  const unsigned long variables =
      editor.OpenWindowFromMenu("alt+s", 1, "^Global Boolean Variables$");
  if (variables == 0) return 0;
  for (const std::string& name : names) {
    editor.ClickIn(variables, kVariableAddX, kVariableAddY);
    editor.TypeIn(variables, kVariableFieldX, kVariableFieldY, name);
    editor.ClickIn(variables, kVariableAcceptX, kVariableAcceptY);
  }
  return variables;
}

TEST_F(EditorE2E, AQuickClickInTheVariablesListChoosesTheLine) {
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start()) << "no main window";
  const unsigned long variables = AddVariables(editor, {"first", "second"});
  ASSERT_NE(variables, 0UL) << "no boolean variables dialog";
  editor.ClickIn(variables, 100, 41);   // line 2, "second", pressed and released at once
  editor.ClickIn(variables, 173, 186);  // Delete
  editor.ClickIn(variables, 120, 335);  // Remove Dialog
  EXPECT_TRUE(editor.WaitUntilGone("^Global Boolean Variables$"));
  const std::string saved = SaveNamed(editor, "variables");
  EXPECT_NE(saved.find("name=\"first\""), std::string::npos) << saved;
  EXPECT_EQ(saved.find("name=\"second\""), std::string::npos) << saved;
}

// Presses the button of `window` labelled `label`, read off the screen; false when the label is
// not shown in black (a greyed button, or none).
bool PressLabelled(GuiHarness& gui, unsigned long window, const std::string& label) {
  int x = 0, y = 0;
  if (!FindTextInWindow(gui.Display(), window, label, kBoldLabelFont, x, y)) return false;
  gui.Xdotool({"mousemove", "--window", std::to_string(window), std::to_string(x),
               std::to_string(y), "click", "1"});
  gui.Settle();
  return true;
}

// A plug-in map converted to a root map is still its stub's plug-in: Select Map offers no
// "Delete Map" for it, and the stub enters it afterwards as before.
TEST_F(EditorE2E, APluginMapConvertedToARootMapStaysWhileItsStubHoldsIt) {
  std::filesystem::copy_file(std::string(TARVIK_TEST_DATA) + "/designs/stub-and-plugin.ucm",
                             Path("held.ucm"));
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start({"held.ucm"})) << "no main window";
  const unsigned long select = editor.OpenWindowFromMenu("alt+m", kSelectMap, "^Select Map$");
  ASSERT_NE(select, 0UL) << "no Select Map dialog";
  gui.Settle();

  // Plugin Map (the choice's right button goes to its next item), "standard", Convert To Root.
  int x = 0, y = 0;
  ASSERT_TRUE(FindTextInWindow(gui.Display(), select, "Root Map", kBoldLabelFont, x, y));
  editor.ClickIn(select, x, y, 3);
  ASSERT_TRUE(PressLabelled(gui, select, "standard"));
  ASSERT_TRUE(PressLabelled(gui, select, "Convert To Root"));

  // Root Map: "standard" is listed there, and its "Delete Map" stays greyed and does nothing.
  ASSERT_TRUE(FindTextInWindow(gui.Display(), select, "Plugin Map", kBoldLabelFont, x, y));
  editor.ClickIn(select, x, y, 3);
  ASSERT_TRUE(PressLabelled(gui, select, "standard"));
  int rename_x = 0, convert_x = 0;
  ASSERT_TRUE(FindTextInWindow(gui.Display(), select, "Rename", kBoldLabelFont, rename_x, y));
  ASSERT_TRUE(
      FindTextInWindow(gui.Display(), select, "Convert To Plugin", kBoldLabelFont, convert_x, y));
  EXPECT_FALSE(FindTextInWindow(gui.Display(), select, "Delete Map", kBoldLabelFont, x, y));
  editor.ClickSteadilyIn(select, (rename_x + convert_x) / 2, y);  // where "Delete Map" stands
  ASSERT_TRUE(PressLabelled(gui, select, "Cancel"));
  ASSERT_TRUE(editor.WaitUntilGone("^Select Map$"));

  // The stub enters its plug-in map: View Sub Map.
  constexpr int kStubX = 538, kStubY = 605;
  constexpr int kViewSubMap = 3;
  editor.Click(kStubX, kStubY);
  ASSERT_TRUE(editor.ChooseFromPopUp(kStubX, kStubY, kTransformations, kViewSubMap));
  gui.Settle();
  ASSERT_TRUE(gui.ProgramRunning()) << gui.ProgramOutput();

  const std::string saved = SaveNamed(editor, "held-kept", kFileSaveAs);
  EXPECT_NE(saved.find("model-name=\"standard\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("submap-id=\"m1\""), std::string::npos) << saved;
}

// An alert raised in a dialog leaves the character classes the fields rely on alone: a
// variable's accented name still shows whole in the field afterwards, and an edit of it keeps
// its accent in the saved design.
TEST_F(EditorE2E, AccentedNamesStayWholeInTheFieldsAfterAnAlert) {
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  Editor editor(gui);
  ASSERT_TRUE(editor.Start()) << "no main window";
  const unsigned long variables = AddVariables(editor, {"abc\u00e9def", "T"});
  ASSERT_NE(variables, 0UL) << "no boolean variables dialog";
  const unsigned long alert = gui.WaitForWindow("^Error: Invalid Variable Name Specified$");
  ASSERT_NE(alert, 0UL) << "no alert for the reserved name";
  gui.Settle();
  ASSERT_TRUE(PressLabelled(gui, alert, "Dismiss"));
  ASSERT_TRUE(editor.WaitUntilGone("^Error: Invalid Variable Name Specified$"));

  editor.ClickSteadilyIn(variables, 60, 25);  // line 1, the accented name, into the field
  editor.TypeIn(variables, kVariableFieldX + 100, kVariableFieldY, "x");  // at its end
  editor.ClickIn(variables, kVariableAcceptX, kVariableAcceptY);
  editor.ClickIn(variables, 120, 335);  // Remove Dialog
  ASSERT_TRUE(editor.WaitUntilGone("^Global Boolean Variables$"));
  const std::string saved = SaveNamed(editor, "accents");
  EXPECT_NE(saved.find("name=\"abc\u00e9defx\""), std::string::npos) << saved;
}

}  // namespace
