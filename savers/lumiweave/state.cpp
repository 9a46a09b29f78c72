// The run state and the constant tables of the symmetry.
#include "savers/lumiweave/lumiweave.h"

// Zero at program start, so both copy flags begin off.
LUMIWEAVESTATE LumiweaveState;

// Nine decimals, the precision the figures are drawn with; n = 1 is never
// read, since the symmetry order is at least 2.
const double SymmetrySin[14] = {
    0.0,          // unused
    0.0,          // 1
    0.0,          // 2
    0.866025403,  // 3
    1.0,          // 4
    0.951056516,  // 5
    0.866025403,  // 6
    0.781831482,  // 7
    0.707106781,  // 8
    0.642787609,  // 9
    0.587785252,  // 10
    0.540640817,  // 11
    0.5,          // 12
    0.464723172,  // 13
};

const double SymmetryCos[14] = {
    1.0,          // unused
    1.0,          // 1
    -1.0,         // 2
    -0.5,         // 3
    0.0,          // 4
    0.309016994,  // 5
    0.5,          // 6
    0.623489801,  // 7
    0.707106781,  // 8
    0.766044443,  // 9
    0.809016994,  // 10
    0.841253532,  // 11
    0.866025403,  // 12
    0.885456025,  // 13
};
