// The Dripfall saver: its run state, its settings and its effects. Everything
// is program-wide and every field is a signed 16-bit number that wraps like
// one; the routines below share these two records.
#pragma once

#include "w16/w16.h"

// The screen's size, the smudge block's position and direction, the tick
// count and whether the timer runs. Zero at program start.
struct DRIPFALLSTATE {
  int16_t screenWidth;
  int16_t screenHeight;
  int16_t blockX;        // left edge of the smudge block
  int16_t blockY;        // top edge of the smudge block
  int16_t stepX;         // +1 rightwards or -1
  int16_t stepY;         // +1 downwards or -1
  int16_t tickCount;     // ticks handled since creation, held at 32767
  int16_t timerStarted;  // what SetTimer returned
};

// The saver's settings, read from its section of control.ini and never
// checked against a range.
struct DRIPFALLSETTINGS {
  int16_t speed;  // smudge block repetitions per tick
  int16_t passwordProtected;
  int16_t wobble;  // jitter where the smudge block is laid down
  int16_t melt;    // the melt opens the run
  int16_t quarter;
  int16_t verticalSplit;
  int16_t horizontalSplit;
  int16_t blockWidth;
  int16_t blockHeight;
};

// The configure dialog's controls (template 2003).
constexpr int16_t IDC_SPEED = 101;
constexpr int16_t IDC_PASSWORD_OPTIONS = 1005;
constexpr int16_t IDC_PASSWORD_PROTECTED = 108;
constexpr int16_t IDC_SET_PASSWORD = 109;
constexpr int16_t IDC_ABOUT = 111;
constexpr int16_t IDC_MELT = 1007;
constexpr int16_t IDC_QUARTER = 1009;
constexpr int16_t IDC_VERTICAL = 1011;
constexpr int16_t IDC_HORIZONTAL = 1012;
constexpr int16_t IDC_BLOCK_WIDTH = 1014;
constexpr int16_t IDC_BLOCK_HEIGHT = 1016;
constexpr int16_t IDC_WOBBLE = 1022;

extern DRIPFALLSTATE DripfallState;
extern DRIPFALLSETTINGS DripfallSettings;

constexpr UINT DRIPFALL_TICK_MS = 100;

// Run state and settings
void ReadScreenSize();
void ReadDripfallSettings();  // the settings table's keys from the saver section

// The effects; each takes the saver window and draws one tick's worth.
void DrawSmudgeBlock(HWND hwnd);
void DrawMelt(HWND hwnd);
void DrawQuarter(HWND hwnd);
void DrawVerticalSplit(HWND hwnd);
void DrawHorizontalSplit(HWND hwnd);
