// The message-filter hook chain. Each installed hook keeps the one installed
// before it and passes messages on through DefHookProc; the platform calls
// only the newest.
#include <algorithm>
#include <vector>

#include "user/messages.h"

namespace w16::user {

namespace {
struct Hook {
  HOOKPROC proc;
  HOOKPROC previous;
};
std::vector<Hook>& Chain() {
  static std::vector<Hook> chain;
  return chain;
}
}  // namespace

void ResetHooks() { Chain().clear(); }

}  // namespace w16::user

using namespace w16::user;

HOOKPROC SetWindowsHook(int16_t type, HOOKPROC proc) {
  if (type != WH_MSGFILTER || !proc) return nullptr;
  auto& chain = Chain();
  HOOKPROC previous = chain.empty() ? nullptr : chain.back().proc;
  chain.push_back(Hook{proc, previous});
  return previous;
}

BOOL UnhookWindowsHook(int16_t type, HOOKPROC proc) {
  if (type != WH_MSGFILTER) return FALSE;
  auto& chain = Chain();
  auto it = std::find_if(chain.begin(), chain.end(), [&](const Hook& h) { return h.proc == proc; });
  if (it == chain.end()) return FALSE;
  chain.erase(it);
  return TRUE;
}

LRESULT DefHookProc(int16_t code, WPARAM wParam, LPMSG msg, HOOKPROC* nextHook) {
  if (!nextHook || !*nextHook) return 0;
  return (*nextHook)(code, wParam, msg);
}

BOOL CallMsgFilter(LPMSG msg, int16_t code) {
  auto& chain = Chain();
  if (chain.empty()) return FALSE;
  return chain.back().proc(code, 0, msg) ? TRUE : FALSE;
}
