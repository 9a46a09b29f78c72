#include "core/run_in_parallel.h"

#include <system_error>
#include <thread>
#include <vector>

namespace w16 {

void RunInParallel(int count, const std::function<void(int)>& work) {
  std::vector<std::thread> threads;
  std::vector<int> leftOver;
  for (int part = 1; part < count; ++part) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A web page's program has one thread, and no exceptions to say so.
    leftOver.push_back(part);
    continue;
#endif
    try {
      threads.emplace_back(work, part);
    } catch (const std::system_error&) {
      leftOver.push_back(part);
    }
  }
  if (count > 0) work(0);
  for (int part : leftOver) work(part);
  for (std::thread& t : threads) t.join();
}

}  // namespace w16
