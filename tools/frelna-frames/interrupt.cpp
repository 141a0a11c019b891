// SPDX-License-Identifier: MIT
#include "tools/frelna-frames/interrupt.h"

#include <signal.h>
#include <unistd.h>

namespace frelna_frames {

namespace {

// Blocks the stop signals at the start, lets the caller poll for one, and finally ends the process
// by it. The set chosen by HoldInterruptions is shared with PendingInterruption, so holding has to
// come first.
const int INTERRUPTIONS[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t held;

}  // namespace

void HoldInterruptions() {
  sigemptyset(&held);
  for (int signal : INTERRUPTIONS) {
    struct sigaction action;
    if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) {
      sigaddset(&held, signal);
    }
  }
  sigprocmask(SIG_BLOCK, &held, nullptr);
}

int PendingInterruption() {
  sigset_t pending;
  if (sigpending(&pending) != 0) return 0;
  for (int signal : INTERRUPTIONS) {
    // When several wait, the array's order decides: SIGINT first.
    if (sigismember(&held, signal) == 1 && sigismember(&pending, signal) == 1) return signal;
  }
  return 0;
}

void EndBy(int signal) {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, signal);
  // Still blocked here, so it stays pending until the unblocking.
  raise(signal);
  // The held signal is delivered, and ends the process, as it is unblocked.
  sigprocmask(SIG_UNBLOCK, &one, nullptr);
  // Reached only if the signal did not end the process.
  _exit(128 + signal);
}

}  // namespace frelna_frames
