// The platform's stock icons, drawn by the platform itself.
#pragma once

namespace w16::user {

void CreateStockIcons();

}  // namespace w16::user
