// Work cut into a few independent parts that run at the same time.
#pragma once

#include <functional>

namespace w16 {

// Runs work(0) .. work(count - 1) at the same time, work(0) on the calling
// thread and each other part on a thread of its own, and returns when all
// are done. A part whose thread cannot be started runs on the calling
// thread. The parts must not throw.
void RunInParallel(int count, const std::function<void(int)>& work);

}  // namespace w16
