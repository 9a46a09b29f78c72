// The exit statuses a w16 program ends with besides its WinMain result, in
// one place for the platform, which decides most of them, the saver host,
// which refuses bad options, and the tools that run the programs: a script
// or a screen saver host tells from them why a run ended (the README lists
// them all).
#pragma once

// A bad W16_* value, setting option or input script, refused before the
// program runs.
constexpr int W16_EXIT_BAD_SETTING = 2;
// A snapshot or recording asked for could not be written when the run ended.
constexpr int W16_EXIT_OUTPUT_LOST = 3;
// A full-screen saver that could not hold the keyboard and pointer, or lost
// them and could not take them back: it does not run, since its wake-up and
// password prompt would not get the keys.
constexpr int W16_EXIT_NO_HOLD = 4;
// The run limit (W16_RUN) ended the run, or nothing else could: the status
// timeout(1) gives a command it stopped.
constexpr int W16_EXIT_RUN_LIMIT = 124;
// A run ended by a signal it was not asked to end by is reported as the
// shell reports it: 128 plus the signal, 143 for SIGTERM.
constexpr int W16_EXIT_SIGNAL_BASE = 128;
