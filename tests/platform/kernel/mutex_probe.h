// SPDX-License-Identifier: MIT
// Running kernel_mutex_probe from the kernel tests: another process that
// creates a named mutex as the program does, once or holding it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace kernel_test {

// Exit codes and first lines of kernel_mutex_probe.
inline constexpr int kCreated = 0;
inline constexpr int kExists = 1;
inline constexpr int kFailed = 2;
inline constexpr int kNoOverride = 4;

// How a probe runs. Root writes where the modes forbid it; withoutOverride
// makes the probe give up that power first, so that a read-only directory is
// read-only for it too (nothing changes for other users).
struct ProbeOptions {
  bool withoutOverride = false;
};

// A probe that holds a mutex until it is ended.
struct Holder {
  pid_t pid = -1;
  int stdinFd = -1;
  int stdoutFd = -1;  // open until Answer has read the line
  int stderrFd = -1;
  std::string line;  // its first line: "created", "exists", "failed <error>"
  std::string err;   // what it wrote on stderr, read by EndHolder
  int status = 0;    // its wait status, set by EndHolder
};

inline std::vector<char*> ProbeArgv(const std::string& name, const ProbeOptions& options,
                                    bool hold) {
  std::vector<char*> argv{const_cast<char*>(KERNEL_MUTEX_PROBE)};
  if (options.withoutOverride) argv.push_back(const_cast<char*>("--without-override"));
  argv.push_back(const_cast<char*>(name.c_str()));
  if (hold) argv.push_back(const_cast<char*>("hold"));
  argv.push_back(nullptr);
  return argv;
}

inline std::string ReadAll(int fd) {
  std::string text;
  char buffer[256];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, n);
  return text;
}

// Spawns a holder and returns before it has answered; Answer reads its line.
inline Holder SpawnHolder(const std::string& name, const ProbeOptions& options = {}) {
  Holder holder;
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    return holder;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  std::vector<char*> argv = ProbeArgv(name, options, true);
  if (posix_spawn(&holder.pid, KERNEL_MUTEX_PROBE, &actions, nullptr, argv.data(), environ) != 0) {
    holder.pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  close(err[1]);
  holder.stdinFd = in[1];
  holder.stdoutFd = out[0];
  holder.stderrFd = err[0];
  return holder;
}

// Reads the first line of a holder made by SpawnHolder.
inline void Answer(Holder& holder) {
  char c;
  while (read(holder.stdoutFd, &c, 1) == 1 && c != '\n') holder.line += c;
  close(holder.stdoutFd);
  holder.stdoutFd = -1;
}

inline Holder StartHolder(const std::string& name, const ProbeOptions& options = {}) {
  Holder holder = SpawnHolder(name, options);
  Answer(holder);
  return holder;
}

// Ends a holder by closing its input (a normal exit) or by SIGKILL, and waits
// for it: once waitpid returns, the kernel has closed its descriptors.
inline void EndHolder(Holder& holder, bool kill = false) {
  if (kill) ::kill(holder.pid, SIGKILL);
  close(holder.stdinFd);
  waitpid(holder.pid, &holder.status, 0);
  holder.err = ReadAll(holder.stderrFd);
  close(holder.stderrFd);
}

struct ProbeResult {
  int code = -1;  // the exit code, or -1 when it did not exit
  std::string err;
};

// Runs a probe once.
inline ProbeResult RunProbe(const std::string& name, const ProbeOptions& options = {}) {
  ProbeResult result;
  int err[2];
  if (pipe2(err, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  std::vector<char*> argv = ProbeArgv(name, options, false);
  pid_t pid;
  int spawned = posix_spawn(&pid, KERNEL_MUTEX_PROBE, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(err[1]);
  if (spawned == 0) {
    result.err = ReadAll(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.code = WEXITSTATUS(status);
  }
  close(err[0]);
  return result;
}

// Runs a probe once: kCreated, kExists or kFailed.
inline int Probe(const std::string& name) {
  return RunProbe(name).code;
}

}  // namespace kernel_test
