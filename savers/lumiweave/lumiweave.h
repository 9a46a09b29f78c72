// The Lumiweave saver: a cluster of three bodies that attract one another,
// their paths plotted pixel by pixel with rotational symmetry, widened into
// ribbons and mirrored or tiled, the colours carried along the trails by an
// animated palette.
#pragma once

#include "w16/extended.h"
#include "w16/w16.h"

constexpr int16_t LUMIWEAVE_MAX_BODIES = 110;
constexpr int16_t LUMIWEAVE_PALETTE_SIZE = 110;
constexpr int16_t LUMIWEAVE_FIXED_COLOURS = 6;
constexpr int16_t LUMIWEAVE_SUBSTEPS = 10;

// The run state, one record per program.
struct LUMIWEAVESTATE {
  int16_t bodyCount;
  int16_t symmetryOrder;  // n, 2 to 13
  int16_t pullBase;
  int16_t rotateCopies;  // flags: off at program start
  int16_t mirrorCopies;
  int16_t escaped;
  EXTENDED bodyX[LUMIWEAVE_MAX_BODIES];  // the coprocessor's 80-bit reals
  EXTENDED bodyY[LUMIWEAVE_MAX_BODIES];
  EXTENDED bodyVX[LUMIWEAVE_MAX_BODIES];
  EXTENDED bodyVY[LUMIWEAVE_MAX_BODIES];
  int16_t screenWidth;
  int16_t screenHeight;
  double colourPhase;
  double paletteOffset;
  HPALETTE paletteHandle;
  PALETTEENTRY workingEntries[LUMIWEAVE_PALETTE_SIZE];
  int16_t drawColours;  // 110 in palette mode, 6 in fixed-colour mode
  UINT timerHandle;
  WORD Speed;  // the settings
  WORD RibbonWidth;
  WORD PWProtected;
};
extern LUMIWEAVESTATE LumiweaveState;

// The configure dialog's controls (template 2003). The group box and the
// ribbon width's label share 1005; neither is addressed by id.
constexpr int16_t IDC_SPEED = 101;
constexpr int16_t IDC_PASSWORD_OPTIONS = 1005;
constexpr int16_t IDC_RIBBON_WIDTH_LABEL = 1005;
constexpr int16_t IDC_PASSWORD_PROTECTED = 108;
constexpr int16_t IDC_SET_PASSWORD = 109;
constexpr int16_t IDC_ABOUT = 111;
constexpr int16_t IDC_RIBBON_WIDTH = 1006;

// Sine and cosine of 2 pi / n, indexed by the symmetry order n (1 to 13).
extern const double SymmetrySin[14];
extern const double SymmetryCos[14];
// Cosine and sine of 2 degrees: the step of the ribbon fan.
constexpr double FanCos = 0.999390827;
constexpr double FanSin = 0.034899496;

// Cluster and palette (cluster.cpp, palette.cpp)
void StartCluster();           // a new cluster: symmetry, copy flags, bodies at rest
void StepCluster();            // one substep of motion under mutual attraction
void BuildLumiweavePalette();  // the 110-entry animated palette and its working copy

// Settings (settings.cpp)
void ReadLumiweaveSettings();  // the settings table's keys from the saver section

// Ticks (tick.cpp)
void LumiweaveTick(HWND window);             // ten substeps of plotting and motion
int16_t DrawColoursFor(int16_t numColours);  // 110 (palette mode) or 6 (fixed colours)
void PlotBodies(HDC dc);                     // every body of the cluster, one substep
int16_t NextColourIndex(int16_t body);       // advances colourPhase; the entry to draw with
void RotateWorkingEntries(WORD places);      // entries 2 to 109 move up, 109 wraps to 2

// Plotting chain (plot.cpp)
int16_t TruncateToInt16(EXTENDED value);
int16_t TruncateToInt16(double value);  // the same, for the plotting's doubles
void PlotRotations(HDC dc, int16_t x, int16_t y, COLORREF colour);
void PlotRibbonFan(HDC dc, int16_t x, int16_t y, COLORREF colour);
void PlotReflections(HDC dc, int16_t x, int16_t y, COLORREF colour);
