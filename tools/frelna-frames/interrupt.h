// SPDX-License-Identifier: MIT
// Ctrl-C (SIGINT), SIGTERM and SIGHUP while files are being written.
//
// They are held back (blocked) for the whole run rather than handled as they
// come: a signal then never lands between making a temporary file and noting
// it down, and the cleanup is ordinary code instead of what a signal handler
// may safely do. The writer asks for them between steps, removes what is
// unfinished, and lets the signal end the process as it would have ended it
// (a shell sees status 128 + the signal's number). A signal that was ignored
// when the tool started (under nohup, say) stays ignored.
#pragma once

namespace frelna_frames {

// Blocks those of the three signals that are not ignored.
void HoldInterruptions();

// The held signal that has come and waits, or 0.
int PendingInterruption();

// Ends the process by `signal`, with its default action.
[[noreturn]] void EndBy(int signal);

}  // namespace frelna_frames
