// Runs the real tarvik program on a private Xvfb server and drives it with xdotool, as a
// person would. The harness owns both processes and stops them whatever happens; when the
// running test has failed it first keeps a screenshot "<Suite>.<Test>.png" in the working
// directory and prints what the program wrote.
#ifndef TARVIK_TESTS_SUPPORT_GUI_HARNESS_H
#define TARVIK_TESTS_SUPPORT_GUI_HARNESS_H

#include <sys/types.h>
#include <functional>
#include <string>
#include <vector>

// How long a GUI test waits for what it waits for (a window, a title, a file, the program at
// rest, its end): a limit that a quiet machine never comes near, so that a busy one passes too.
constexpr double kGuiWaitSeconds = 60;

struct CommandResult {
  int status = -1;         // exit status; 128 + signal number when a signal ended it
  bool timed_out = false;  // killed after the timeout
  std::string output;      // what it wrote on its standard output
};

// Runs a program (looked up in PATH) without a shell, with "NAME=value" entries added to or
// replacing the environment, and waits at most timeout_seconds for it.
CommandResult RunCommand(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment, double timeout_seconds);

// Holds the test still for a time that must pass between two of its own moves (two clicks that
// must not make a double click). Never a wait for the program: Settle and the waits are that.
void Pause(int milliseconds);

// Polls `done` until it holds; false when it still does not after the limit.
bool WaitUntil(const std::function<bool()>& done, double timeout_seconds = kGuiWaitSeconds);

// Waits for a file the program writes (it renames a finished file into place); false when there
// is none after the limit.
bool WaitForFile(const std::string& file, double timeout_seconds = kGuiWaitSeconds);

// The whole content of a file the program wrote ("" when there is none).
std::string ReadText(const std::string& file);

class GuiHarness {
 public:
  // Starts Xvfb; see Ready and Error. A server that ends with its last client is for a test
  // program that stays connected itself from start to end: should that program die, its server
  // goes with it instead of being left behind.
  explicit GuiHarness(bool end_with_last_client = false);
  ~GuiHarness();
  GuiHarness(const GuiHarness&) = delete;
  GuiHarness& operator=(const GuiHarness&) = delete;

  bool Ready() const { return xvfb_pid_ > 0 && !display_.empty(); }
  const std::string& Error() const { return error_; }
  const std::string& Display() const { return display_; }  // ":N"

  // Starts a window manager (openbox) on the display, as a user's desktop has one, and waits
  // until it manages the screen; it is stopped with the server. False, with the reason in Error,
  // when it does not start. The toolkit meets it as it meets the user's: windows reparented into
  // frames, focus given by a click.
  bool StartWindowManager();

  // Starts TARVIK_PROGRAM on the display with the arguments and "NAME=value" environment
  // entries. Its leak checker ignores only what the toolkit and X keep until exit
  // (support/toolkit_leaks.supp); a leak it reports when the program ends fails the running test.
  bool StartProgram(const std::vector<std::string>& arguments = {},
                    const std::vector<std::string>& environment = {});

  // The first visible window whose name matches the regular expression, polled until it
  // appears; 0 when it does not within the timeout or the program ends first.
  unsigned long WaitForWindow(const std::string& name_pattern = "^Tarvik$",
                              double timeout_seconds = kGuiWaitSeconds);

  // Whether a visible window's name matches, without waiting.
  bool WindowShown(const std::string& name_pattern);

  // Waits until no visible window's name matches; false when one still does after the limit.
  bool WaitUntilGone(const std::string& name_pattern, double timeout_seconds = kGuiWaitSeconds);

  // Polls the window's name until it is `expected`; the last name seen.
  std::string WaitForWindowName(unsigned long window, const std::string& expected,
                                double timeout_seconds = kGuiWaitSeconds);

  // Waits until the program has handled everything sent to it so far: it, the X server and the
  // test's other threads (a selection owner) all sleep waiting for input, on consecutive looks.
  // False when the program has ended or is still busy after the limit. Without a program of its
  // own (a test that is the toolkit's client itself), waits until the server has taken all that
  // was sent to it, such as the input of xdotool, which may end before the server reads it.
  bool Settle(double timeout_seconds = kGuiWaitSeconds);

  // xdotool with the given arguments on the display. Before it types a text, the text's
  // characters beyond ASCII get keys of their own (MapKeysFor).
  CommandResult Xdotool(const std::vector<std::string>& arguments,
                        double timeout_seconds = kGuiWaitSeconds);

  // Gives each character of `text` beyond ASCII that no key types a key of its own, for the rest
  // of the run; true when it mapped one. xdotool would map a spare key to the character for the
  // one keystroke and undo that at once, and a program that reads the keystroke late (on a
  // loaded machine) meets it undone, and types nothing.
  bool MapKeysFor(const std::string& text);

  std::string WindowName(unsigned long window);

  // The window manager's close request (WM_DELETE_WINDOW).
  bool CloseWindow(unsigned long window);

  // Waits for the program to end; true with its exit status (128 + signal for a signal).
  bool WaitForExit(double timeout_seconds, int& status);
  bool WaitForExit(int& status) { return WaitForExit(kGuiWaitSeconds, status); }
  bool ProgramRunning();

  // Holds the program still (as a program busy for a moment is) and lets it go on: what is sent
  // to it meanwhile waits for it all at once. A held program never comes to rest: no Settle
  // in between.
  void HoldProgram();
  void ReleaseProgram();

  // A PNG of the whole screen.
  bool Screenshot(const std::string& file);

  // Everything the program wrote on its standard output and error so far.
  std::string ProgramOutput() const;

 private:
  bool StartXvfb(bool end_with_last_client);
  void StopProgram();
  void StopXvfb();
  bool ReapProgram(bool block);

  pid_t xvfb_pid_ = -1;
  pid_t window_manager_pid_ = -1;
  std::string display_;
  std::string error_;
  std::string xvfb_log_;
  pid_t program_pid_ = -1;
  bool program_exited_ = false;
  int program_status_ = -1;
  std::string program_log_;
};

#endif
