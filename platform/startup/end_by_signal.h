// Ending the process by a signal, after the program has cleaned up: a parent
// that sent SIGTERM (a screen saver host) then sees the child ended by it,
// which is what it expects of a program that honoured the signal.
#pragma once

namespace w16 {

// Restores the signal's default action, unblocks it and raises it.
[[noreturn]] void EndBySignal(int signal);

}  // namespace w16
