/*
 * Defines the shared run state and fills in its screen size.
 */
#include "savers/dripfall/dripfall.h"

DRIPFALLSTATE DripfallState;

void ReadScreenSize() {
  DripfallState.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  DripfallState.screenHeight = GetSystemMetrics(SM_CYSCREEN);
}
