// Exit statuses the programs leave besides WinMain's own result, seen by the
// platform and the host alike (the README lists them all).
#pragma once

// A full-screen saver that could not hold the keyboard and pointer, or lost
// them and could not take them back: it does not run, since its wake-up and
// password prompt would not get the keys.
constexpr int W16_EXIT_NO_HOLD = 4;
