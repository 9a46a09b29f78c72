// Bounce, the example saver: a square that crosses a black screen, bouncing
// off its edges and changing colour at each bounce. It is the saver to copy
// when writing a new one (HACKING.md, "Adding a saver"): a settings table,
// a window procedure that draws on a timer, a configure dialog that saves,
// and the module's resources, each in a file of its own.
#pragma once

#include "host/host.h"

// The saver's settings (settings.cpp lists their keys and ranges).
struct BOUNCESETTINGS {
  WORD size;   // the square's side, in pixels
  WORD speed;  // pixels it moves each way per tick
  WORD trail;  // leave the squares drawn instead of erasing them
  WORD passwordProtected;
};

// Where the square is and where it goes; set up by StartBounce.
struct BOUNCESTATE {
  int16_t x, y;          // the square's top left corner, in client pixels
  int16_t stepX, stepY;  // +speed or -speed
  int16_t colour;        // index into the colours the square takes in turn
  UINT timer;            // what SetTimer returned; 0 when it did not start
};

// The configure dialog's controls (template 2003).
constexpr int16_t IDC_SIZE = 101;
constexpr int16_t IDC_SPEED = 102;
constexpr int16_t IDC_TRAIL = 103;
constexpr int16_t IDC_PASSWORD_PROTECTED = 108;
constexpr int16_t IDC_SET_PASSWORD = 109;

constexpr UINT BOUNCE_TICK_MS = 50;

extern BOUNCESETTINGS BounceSettings;
extern BOUNCESTATE BounceState;

// The square at the middle of the window, heading down and to the right.
void StartBounce(HWND hwnd);
// One tick: the square erased (unless it leaves a trail), moved, turned
// back at an edge it would cross, and drawn again.
void MoveBounce(HWND hwnd);
// The colour the square has after `bounces` bounces.
COLORREF BounceColour(int16_t bounces);
