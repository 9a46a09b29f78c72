// The drawing layer's state starts afresh with every session.
#pragma once

namespace w16 {

// Deletes every drawing object and makes the stock objects again.
void ResetGdi();

}  // namespace w16
