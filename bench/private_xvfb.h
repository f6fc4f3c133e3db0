// A private Xvfb server for the benches that draw or drive the program: started on the display
// asked for (":N"), or on a free display number of its own choosing; stopped by the bench.
#ifndef TARVIK_BENCH_PRIVATE_XVFB_H
#define TARVIK_BENCH_PRIVATE_XVFB_H

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

struct PrivateXvfb {
  pid_t pid = -1;
  std::string display;  // ":N"; empty when the server did not start
};

inline PrivateXvfb StartXvfb(const std::string& display = "") {
  PrivateXvfb server;
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) return server;
  const int child_fd = ready[1] == 3 ? 4 : 3;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ready[1], child_fd);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string fd_text = std::to_string(child_fd);
  std::vector<std::string> args{"Xvfb", "-displayfd",   fd_text,     "-screen",
                                "0",    "1280x1024x24", "-nolisten", "tcp"};
  if (!display.empty()) args.insert(args.begin() + 1, display);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawnp(&server.pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ready[1]);
  if (spawned != 0) {
    server.pid = -1;
    close(ready[0]);
    return server;
  }
  std::string number;
  for (;;) {
    pollfd readable{ready[0], POLLIN, 0};
    if (poll(&readable, 1, 20000) <= 0) break;
    char c = 0;
    if (read(ready[0], &c, 1) <= 0 || c == '\n') break;
    number += c;
  }
  close(ready[0]);
  if (!number.empty()) server.display = ":" + number;
  return server;
}

inline void StopXvfb(PrivateXvfb& server) {
  if (server.pid <= 0) return;
  kill(server.pid, SIGTERM);
  int status = 0;
  waitpid(server.pid, &status, 0);
  server.pid = -1;
}

#endif  // TARVIK_BENCH_PRIVATE_XVFB_H
