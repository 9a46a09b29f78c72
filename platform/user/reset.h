// The window layer's state starts afresh with every session.
#pragma once

namespace w16 {

// Destroys every window and resets messages, input, hooks and menus.
void ResetUser();

}  // namespace w16
