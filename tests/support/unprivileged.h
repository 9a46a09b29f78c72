// Runs a piece of a test as a user whom file modes bind. Root writes into a
// read-only folder as if it were writable, so under root the piece runs in a
// child that has dropped to the unprivileged "nobody" first.
#pragma once

#include <functional>

namespace w16::testing {

// Runs `body` in a forked child (as nobody when the test runs as root) and
// gives back what it returned, or -1 when the child could not be run. The
// child ends with _exit, so nothing of the parent's is torn down twice.
int RunUnprivileged(const std::function<int()>& body);

}  // namespace w16::testing
