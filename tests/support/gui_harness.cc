/*
 * Runs the program under test on a virtual X server of its own and drives it with xdotool. The
 * constructor starts Xvfb and learns the display number, which the later children receive as
 * DISPLAY; a window manager and the program can then be started on it. Waiting is done by polling
 * against steady-clock deadlines, and Settle reads /proc to judge when the program, the server and
 * the test's other threads are idle. The program's exit is collected in one place and remembered,
 * since a child can be reaped only once. Teardown runs from the program to the window manager to
 * the server.
 */
#include "support/gui_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// GoogleTest before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "collections/text_encoding.h"
#include "support/x_close_window.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point Deadline(double seconds) {
  return Clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

// Clamped at zero because poll takes a negative timeout as "wait forever".
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Follows the shell's convention: an exit code stands as it is, a signal becomes 128 plus its
// number, so SIGKILL (9) gives 137.
int DecodeStatus(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

// The current environment with the given "NAME=value" entries replacing or added to it.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) merged.emplace_back(*entry);
  for (const std::string& change : changes) {
    // The name keeps its '=', so "HOME=" does not match "HOMEPAGE=x". Each change must therefore
    // contain an '='.
    const std::string name = change.substr(0, change.find('=') + 1);
    bool replaced = false;
    for (std::string& entry : merged) {
      if (entry.compare(0, name.size(), name) == 0) {
        entry = change;
        replaced = true;
      }
    }
    // Changes are applied in turn, so of two for the same name the later one wins.
    if (!replaced) merged.push_back(change);
  }
  return merged;
}

// The pointers lead into the strings of `texts`, which must stay alive and unchanged until the
// spawn call returns. The closing null ends the array, as the exec family requires.
std::vector<char*> PointerArray(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(&text[0]);
  pointers.push_back(nullptr);
  return pointers;
}

// A private file for a child's output; the caller removes it. Empty on failure.
std::string MakeLogFile(const char* stem, int& fd) {
  const char* tmp = std::getenv("TMPDIR");
  std::string name =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + stem + "-XXXXXX";
  // mkostemp replaces the X's in place, so `name` holds the real file name afterwards. The
  // close-on-exec flag keeps this descriptor out of children; the copies made by dup2 do not
  // inherit the flag.
  fd = mkostemp(&name[0], O_CLOEXEC);
  if (fd < 0) return "";
  return name;
}

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Looks at least once even if the deadline has passed, so a deadline of now means a single look
// without waiting. True means that the child is reaped and its pid must not be used again; on
// false, `status` is untouched.
bool WaitForChild(pid_t pid, Clock::time_point deadline, int& status) {
  for (;;) {
    int wait_status = 0;
    const pid_t done = waitpid(pid, &wait_status, WNOHANG);
    if (done == pid) {
      status = DecodeStatus(wait_status);
      return true;
    }
    if (done < 0 && errno != EINTR) return false;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Asks politely, then insists; always reaps the child.
void StopChild(pid_t pid) {
  int status = 0;
  kill(pid, SIGTERM);
  if (WaitForChild(pid, Deadline(3), status)) return;
  kill(pid, SIGKILL);
  // May block, because SIGKILL cannot be caught or ignored.
  waitpid(pid, nullptr, 0);
}

// Asks `done` every `interval` milliseconds until it holds; false when it still does not after
// `seconds`.
bool PollUntil(const std::function<bool()>& done, double seconds, int interval) {
  // The condition is asked before the clock is read, so it gets one chance even with zero seconds.
  const Clock::time_point deadline = Deadline(seconds);
  for (;;) {
    if (done()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(interval));
  }
}

// The system calls in which a process sleeps waiting for input.
bool WaitsForInput(long call) {
  // Some architectures lack the older calls, arm64 for instance has no poll or select, hence the
  // conditions around them.
  static const long kCalls[] = {
#ifdef SYS_poll
      SYS_poll,
#endif
#ifdef SYS_select
      SYS_select,
#endif
#ifdef SYS_epoll_wait
      SYS_epoll_wait,
#endif
#ifdef SYS_epoll_pwait2
      SYS_epoll_pwait2,
#endif
      SYS_ppoll,        SYS_pselect6, SYS_epoll_pwait};
  for (const long waiting : kCalls)
    if (call == waiting) return true;
  return false;
}

// Whether the thread or process of a /proc directory sleeps waiting for input: in the state S,
// in one of those calls (where the kernel does not say which call, the state alone).
bool AtRest(const std::string& task) {
  std::ifstream stat(task + "/stat");
  std::string line;
  std::getline(stat, line);
  // The state follows the command name, which is in parentheses and may hold any character.
  const std::size_t name_end = line.rfind(')');
  // In "42 (a) b) S 1" the last ')' is followed by a space and then the state, hence the 2. An
  // empty line, as when the process is gone, counts as not at rest.
  if (name_end == std::string::npos || name_end + 2 >= line.size() || line[name_end + 2] != 'S')
    return false;
  std::ifstream call(task + "/syscall");
  long number = -1;
  if (!(call >> number)) return true;
  return WaitsForInput(number);
}

// How often the process of a /proc directory has gone to sleep of its own accord.
long Sleeps(const std::string& process) {
  std::ifstream status(process + "/status");
  const std::string key = "voluntary_ctxt_switches:";
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, key.size(), key) == 0) return std::atol(line.c_str() + key.size());
  }
  // Reached when the process is gone or the line is missing; Settle does not take -1 for a count.
  return -1;
}

// Whether every thread of the test process but the calling one sleeps waiting for input.
bool OtherThreadsAtRest() {
  // Entries of /proc/self/task are named by thread id. The calling thread is running this very
  // check, so it has to be left out.
  const std::string self = std::to_string(static_cast<long>(syscall(SYS_gettid)));
  std::error_code error;
  // With the error code, a directory that cannot be opened gives an empty walk instead of an
  // exception, and the answer is then true.
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    if (task.path().filename() == self) continue;
    if (!AtRest(task.path().string())) return false;
  }
  return true;
}

std::string CurrentTestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (info == nullptr) return "gui";
  return std::string(info->test_suite_name()) + "." + info->name();
}

}  // namespace

void Pause(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool WaitUntil(const std::function<bool()>& done, double timeout_seconds) {
  return PollUntil(done, timeout_seconds, 20);
}

bool WaitForFile(const std::string& file, double timeout_seconds) {
  return WaitUntil([&] { return std::filesystem::exists(file); }, timeout_seconds);
}

std::string ReadText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Looks the program up in PATH, collects its standard output through a pipe until end of file,
// then waits for its exit under the same deadline. Standard error is not captured. An empty argv
// or a failed pipe or spawn returns the result as it was constructed.
CommandResult RunCommand(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment, double timeout_seconds) {
  CommandResult result;
  if (argv.empty()) return result;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return result;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::vector<std::string> args = argv;
  std::vector<std::string> env = MergedEnvironment(environment);
  std::vector<char*> arg_pointers = PointerArray(args);
  std::vector<char*> env_pointers = PointerArray(env);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, arg_pointers.data(),
                                   env_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // End of file arrives only when the last write end is closed, so the parent must give up its own
  // before reading.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return result;
  }

  const Clock::time_point deadline = Deadline(timeout_seconds);
  char buffer[4096];
  for (;;) {
    pollfd readable{out[0], POLLIN, 0};
    const int ready = poll(&readable, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    // Zero means that the deadline has passed. A poll error other than an interruption is treated
    // the same way, so that the child is killed below.
    if (ready <= 0) {
      result.timed_out = true;
      break;
    }
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(got));
  }
  close(out[0]);

  // A child may close its output and live on, so its exit is awaited separately. After a timeout
  // it is killed and reaped here, which leaves no zombie and gives a status of 137 if the signal
  // ended it.
  if (result.timed_out || !WaitForChild(pid, deadline, result.status)) {
    result.timed_out = true;
    kill(pid, SIGKILL);
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    result.status = DecodeStatus(wait_status);
  }
  return result;
}

// On failure a half-started server is stopped at once; error_ keeps the reason.
GuiHarness::GuiHarness(bool end_with_last_client) {
  if (!StartXvfb(end_with_last_client)) StopXvfb();
}

GuiHarness::~GuiHarness() {
  // The evidence is gathered before anything is stopped, while the program's windows are still on
  // the display.
  if (::testing::Test::HasFailure()) {
    if (Ready()) {
      const std::string shot = CurrentTestName() + ".png";
      if (Screenshot(shot))
        std::fprintf(stderr, "GUI test failed: screenshot kept in %s\n", shot.c_str());
    }
    if (!program_log_.empty())
      std::fprintf(stderr, "--- tarvik output ---\n%s--- end of tarvik output ---\n",
                   ProgramOutput().c_str());
  }
  // The program goes first, so that it does not lose its display while running. Its log is removed
  // last because ReapProgram reads it.
  StopProgram();
  StopXvfb();
  if (!program_log_.empty()) unlink(program_log_.c_str());
}

bool GuiHarness::StartXvfb(bool end_with_last_client) {
  // Xvfb picks a free display itself and writes its number on this pipe once it accepts
  // clients, so there is neither a race for a display number nor a guess at start-up time.
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) {
    error_ = "cannot create a pipe for Xvfb";
    return false;
  }
  int log_fd = -1;
  xvfb_log_ = MakeLogFile("tarvik-xvfb", log_fd);
  // A dup2 of a descriptor onto itself may leave close-on-exec set, and Xvfb would then lose the
  // pipe. If the write end already is 3, the child gets it as 4.
  const int child_fd = ready[1] == 3 ? 4 : 3;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ready[1], child_fd);
  if (log_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, log_fd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, log_fd, STDERR_FILENO);
  }
  std::vector<std::string> args{"Xvfb",      "-displayfd", std::to_string(child_fd),
                                "-screen",   "0",          "1280x1024x24",
                                "-nolisten", "tcp"};
  // With -terminate the server ends when its last client leaves; with -noreset it stays up and
  // keeps its state between clients.
  args.push_back(end_with_last_client ? "-terminate" : "-noreset");
  std::vector<std::string> env = MergedEnvironment({});
  std::vector<char*> arg_pointers = PointerArray(args);
  std::vector<char*> env_pointers = PointerArray(env);
  const int spawned =
      posix_spawnp(&xvfb_pid_, "Xvfb", &actions, nullptr, arg_pointers.data(), env_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // With this copy closed, a server that dies early shows as end of file instead of using up the
  // whole wait.
  close(ready[1]);
  if (log_fd >= 0) close(log_fd);
  if (spawned != 0) {
    // The pid is unspecified after a failed spawn; -1 keeps StopXvfb from signalling it.
    xvfb_pid_ = -1;
    close(ready[0]);
    error_ = std::string("cannot start Xvfb: ") + std::strerror(spawned);
    return false;
  }

  std::string number;
  const Clock::time_point deadline = Deadline(kGuiWaitSeconds);
  for (;;) {
    pollfd readable{ready[0], POLLIN, 0};
    const int got_ready = poll(&readable, 1, MillisecondsLeft(deadline));
    if (got_ready < 0 && errno == EINTR) continue;
    if (got_ready <= 0) break;
    char c = 0;
    const ssize_t got = read(ready[0], &c, 1);
    if (got < 0 && errno == EINTR) continue;
    // Reading byte by byte stops exactly at the newline: "99\n" yields the display ":99".
    if (got <= 0 || c == '\n') break;
    number += c;
  }
  close(ready[0]);
  if (number.empty()) {
    error_ = "Xvfb did not report a display: " + ReadFile(xvfb_log_);
    return false;
  }
  display_ = ":" + number;
  return true;
}

bool GuiHarness::StartWindowManager() {
  // A second call while the window manager is known to run answers true without starting another.
  if (!Ready() || window_manager_pid_ > 0) return window_manager_pid_ > 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args{"openbox"};
  std::vector<std::string> env = MergedEnvironment({"DISPLAY=" + display_});
  std::vector<char*> arg_pointers = PointerArray(args);
  std::vector<char*> env_pointers = PointerArray(env);
  const int spawned = posix_spawnp(&window_manager_pid_, "openbox", &actions, nullptr,
                                   arg_pointers.data(), env_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    window_manager_pid_ = -1;
    error_ = std::string("cannot start openbox (./setup.sh test installs it): ") +
             std::strerror(spawned);
    return false;
  }
  // A window manager owns the selection WM_S<screen> once it manages the screen.
  ::Display* display = XOpenDisplay(display_.c_str());
  if (display == nullptr) {
    error_ = "cannot open " + display_ + " to wait for the window manager";
    return false;
  }
  const Atom manager = XInternAtom(display, "WM_S0", False);
  bool ended = false;
  const bool owned = PollUntil(
      [&] {
        int status = 0;
        // One look without waiting. It also ends the wait early when openbox quits, instead of
        // sitting out the timeout.
        ended = WaitForChild(window_manager_pid_, Clock::now(), status);
        return ended || XGetSelectionOwner(display, manager) != None;
      },
      kGuiWaitSeconds, 20);
  XCloseDisplay(display);
  // The look above has reaped it, so its pid is forgotten. An openbox that still runs but did not
  // take the screen keeps its pid, and StopXvfb ends it.
  if (ended) window_manager_pid_ = -1;
  if (!owned || ended) {
    error_ = "openbox did not take the screen";
    return false;
  }
  return true;
}

// The window manager is a client of the server and so is stopped first. Resetting the pids and the
// log name makes a second call harmless, as happens when the constructor has failed and the
// destructor runs.
void GuiHarness::StopXvfb() {
  if (window_manager_pid_ > 0) StopChild(window_manager_pid_);
  window_manager_pid_ = -1;
  if (xvfb_pid_ > 0) StopChild(xvfb_pid_);
  xvfb_pid_ = -1;
  if (!xvfb_log_.empty()) unlink(xvfb_log_.c_str());
  xvfb_log_.clear();
}

bool GuiHarness::StartProgram(const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment) {
  // The pid stays set after the program has ended, so a harness starts its program successfully
  // once at most.
  if (!Ready() || program_pid_ > 0) return false;
  int log_fd = -1;
  program_log_ = MakeLogFile("tarvik-output", log_fd);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (log_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, log_fd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, log_fd, STDERR_FILENO);
  }
  std::vector<std::string> args{TARVIK_PROGRAM};
  args.insert(args.end(), arguments.begin(), arguments.end());
  // A suppression matches any frame of an allocation's stack, and nearly all of the program runs
  // inside toolkit callbacks; keeping only the allocating call in each stack lets the toolkit's
  // own memory be ignored and leaves every leak of ours reported.
  std::vector<std::string> changes{
      "DISPLAY=" + display_, "ASAN_OPTIONS=detect_leaks=1:malloc_context_size=2",
      std::string("LSAN_OPTIONS=print_suppressions=0:suppressions=") + TARVIK_LEAK_SUPPRESSIONS,
      std::string("TARVIK_HOME=") + TARVIK_SOURCE_DIR + "/share"};
  // The caller's entries come last and so override the defaults above, for example another
  // TARVIK_HOME.
  changes.insert(changes.end(), environment.begin(), environment.end());
  std::vector<std::string> env = MergedEnvironment(changes);
  std::vector<char*> arg_pointers = PointerArray(args);
  std::vector<char*> env_pointers = PointerArray(env);
  const int spawned = posix_spawn(&program_pid_, args[0].c_str(), &actions, nullptr,
                                  arg_pointers.data(), env_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (log_fd >= 0) close(log_fd);
  if (spawned != 0) {
    program_pid_ = -1;
    error_ = std::string("cannot start ") + TARVIK_PROGRAM + ": " + std::strerror(spawned);
    return false;
  }
  program_exited_ = false;
  program_status_ = -1;
  return true;
}

// Collects the exit status, waiting for it only if `block` is set. waitpid delivers it once, so
// flag and status are stored and later calls answer from them. The pid is kept, so a positive
// program_pid_ means started, not running.
bool GuiHarness::ReapProgram(bool block) {
  if (program_pid_ <= 0 || program_exited_) return program_exited_;
  int wait_status = 0;
  const pid_t done = waitpid(program_pid_, &wait_status, block ? 0 : WNOHANG);
  if (done == program_pid_) {
    program_exited_ = true;
    program_status_ = DecodeStatus(wait_status);
    // LeakSanitizer reports as the process exits, so the log is searched only now. ADD_FAILURE
    // marks the test as failed without leaving it.
    if (ProgramOutput().find("ERROR: LeakSanitizer") != std::string::npos)
      ADD_FAILURE() << "tarvik reported leaked memory when it ended; its output follows the test";
  }
  return program_exited_;
}

// Not a mere query: if the program has just ended, this call reaps it and runs the leak check.
bool GuiHarness::ProgramRunning() { return program_pid_ > 0 && !ReapProgram(false); }

// SIGSTOP cannot be caught. A held program still counts as running, since waitpid is not asked to
// report stopped children.
void GuiHarness::HoldProgram() {
  if (ProgramRunning()) kill(program_pid_, SIGSTOP);
}

void GuiHarness::ReleaseProgram() {
  // Once the program is reaped its pid may belong to another process, hence the test of
  // program_exited_.
  if (program_pid_ > 0 && !program_exited_) kill(program_pid_, SIGCONT);
}

void GuiHarness::StopProgram() {
  if (ProgramRunning()) {
    kill(program_pid_, SIGTERM);
    int status = 0;
    // A program still held by HoldProgram does not act on SIGTERM, so it uses up the three
    // seconds; SIGKILL works on a stopped process too.
    if (!WaitForExit(3, status)) {
      kill(program_pid_, SIGKILL);
      ReapProgram(true);
    }
  }
}

// False, with `status` untouched, if the program was not started or is still running at the
// timeout. After the exit it can be called again and gives the same status.
bool GuiHarness::WaitForExit(double timeout_seconds, int& status) {
  if (program_pid_ <= 0 || !WaitUntil([&] { return ReapProgram(false); }, timeout_seconds))
    return false;
  status = program_status_;
  return true;
}

// Returns the X window id, or 0 if none appeared. Of several matches the first is taken, since
// strtoul stops at the newline: "123\n456" gives 123. The wait is cut short when a started program
// ends.
unsigned long GuiHarness::WaitForWindow(const std::string& name_pattern, double timeout_seconds) {
  unsigned long window = 0;
  WaitUntil(
      [&] {
        const CommandResult found = Xdotool({"search", "--onlyvisible", "--name", name_pattern});
        if (found.status == 0 && !found.output.empty())
          window = std::strtoul(found.output.c_str(), nullptr, 10);
        return window != 0 || (program_pid_ > 0 && !ProgramRunning());
      },
      timeout_seconds);
  return window;
}

bool GuiHarness::WindowShown(const std::string& name_pattern) {
  const CommandResult found = Xdotool({"search", "--onlyvisible", "--name", name_pattern});
  return found.status == 0 && !found.output.empty();
}

bool GuiHarness::WaitUntilGone(const std::string& name_pattern, double timeout_seconds) {
  return WaitUntil([&] { return !WindowShown(name_pattern); }, timeout_seconds);
}

// Returns the last name read even when it is not the expected one, so that a failed comparison can
// show the actual title.
std::string GuiHarness::WaitForWindowName(unsigned long window, const std::string& expected,
                                          double timeout_seconds) {
  std::string name;
  WaitUntil(
      [&] {
        name = WindowName(window);
        return name == expected;
      },
      timeout_seconds);
  return name;
}

bool GuiHarness::Settle(double timeout_seconds) {
  const std::string server = "/proc/" + std::to_string(xvfb_pid_);
  // Three looks in a row must find everything quiet, so that a message on its way between two
  // processes is not taken for rest.
  int quiet_looks = 0;
  if (program_pid_ <= 0) {
    return PollUntil(
        [&] {
          quiet_looks = AtRest(server) && OtherThreadsAtRest() ? quiet_looks + 1 : 0;
          return quiet_looks == 3;
        },
        timeout_seconds, 5);
  }
  // The toolkit may read several events at once and sleep out its loop's timeout (a fraction
  // of a second) before it handles the rest, so that a program asleep has not always handled
  // what it read. The sleep the program is first found in must end, and the program must be
  // found at rest again after it: by then it has been through its loop once more.
  const std::string program = "/proc/" + std::to_string(program_pid_);
  long first_sleep = -1, sleep = -1;
  return PollUntil(
             [&] {
               // A program that has ended stops the polling here; the ProgramRunning() after the
               // loop then turns the answer into false.
               if (!ProgramRunning()) return true;
               if (!AtRest(program) || !AtRest(server) || !OtherThreadsAtRest()) {
                 quiet_looks = 0;
                 return false;
               }
               const long now = Sleeps(program);
               if (first_sleep < 0) first_sleep = now;
               // Found first at count 40, the program must be seen at rest with another count, say
               // 41, and three looks at 41 in a row then succeed. A step to 42 in between starts
               // again at 1. An unreadable count of -1 leaves first_sleep unset and also returns
               // here.
               if (now == first_sleep) return false;
               quiet_looks = now == sleep ? quiet_looks + 1 : 1;
               sleep = now;
               return quiet_looks == 3;
             },
             timeout_seconds, 5) &&
         ProgramRunning();
}

// Puts characters beyond ASCII that the keyboard lacks on unused keys, so that xdotool finds a key
// for them. Returns true only if the keyboard was changed.
bool GuiHarness::MapKeysFor(const std::string& text) {
  ::Display* display = XOpenDisplay(display_.c_str());
  if (display == nullptr) return false;
  int first = 0, last = 0;
  XDisplayKeycodes(display, &first, &last);
  bool mapped = false;
  for (std::size_t at = 0; at < text.size();) {
    char32_t code = 0;
    at += NextCharacter(text, at, &code);
    if (code < 0x80) continue;
    // Latin-1 has keysyms of its own numbers, the rest of Unicode its numbers and 0x1000000.
    KeySym keysym = code <= 0xFF ? code : 0x1000000 + code;
    if (XKeysymToKeycode(display, keysym) != 0) continue;
    int per_key = 0;
    // Fetched again for each character, so that a key taken a moment ago no longer looks free.
    KeySym* keysyms =
        XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &per_key);
    int unused = 0;
    for (int key = last; key >= first && unused == 0; --key) {
      bool empty = true;
      // Each key has per_key entries in a row: with first 8 and per_key 7, those of key 10 start
      // at index 14. A key is free when all of its entries are 0.
      for (int i = 0; i < per_key; ++i) empty = empty && keysyms[(key - first) * per_key + i] == 0;
      if (empty) unused = key;
    }
    XFree(keysyms);
    // No free key is left, so this and the later characters go without one.
    if (unused == 0) break;
    // The same symbol with and without Shift, so the modifier's state does not change the
    // character.
    KeySym both[] = {keysym, keysym};
    XChangeKeyboardMapping(display, unused, 2, both, 1);
    // Returns once the server has handled the change, so the mapping stands before xdotool
    // connects as another client.
    XSync(display, False);
    mapped = true;
  }
  XCloseDisplay(display);
  return mapped;
}

// Keys are prepared only when "type" is the first argument and the text is the last.
CommandResult GuiHarness::Xdotool(const std::vector<std::string>& arguments,
                                  double timeout_seconds) {
  // The program meets its new keys before the text typed with them.
  if (arguments.size() >= 2 && arguments.front() == "type" && MapKeysFor(arguments.back()) &&
      ProgramRunning())
    Settle();
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunCommand(argv, {"DISPLAY=" + display_}, timeout_seconds);
}

// Gives an empty name when xdotool fails. The trailing newline is cut off because
// WaitForWindowName compares for exact equality.
std::string GuiHarness::WindowName(unsigned long window) {
  CommandResult result = Xdotool({"getwindowname", std::to_string(window)});
  if (result.status != 0) return "";
  while (!result.output.empty() && result.output.back() == '\n') result.output.pop_back();
  return result.output;
}

bool GuiHarness::CloseWindow(unsigned long window) {
  return Ready() && RequestWindowClose(display_, window);
}

// Uses ImageMagick's import on the root window, so the whole screen is kept; a relative name lands
// in the working directory.
bool GuiHarness::Screenshot(const std::string& file) {
  if (!Ready()) return false;
  const CommandResult result =
      RunCommand({"import", "-window", "root", file}, {"DISPLAY=" + display_}, 30);
  return result.status == 0;
}

// Reads the log afresh at each call; while the program runs, this is what it has written so far.
std::string GuiHarness::ProgramOutput() const {
  if (program_log_.empty()) return "";
  return ReadFile(program_log_);
}
