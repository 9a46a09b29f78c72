// EXTENDED: an 80-bit extended real (64-bit significand, 15-bit exponent), for
// programs whose arithmetic must give the same bits everywhere. In the x86
// build it is the processor's own long double; elsewhere (where long double is another
// format) it is the software form, which computes the same results.
// Defining W16_SOFT_EXTENDED selects the software form on x86 as well.
#pragma once

#include <cfloat>

#include "w16/soft_extended.h"

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define W16_HARDWARE_EXTENDED 1
#else
#define W16_HARDWARE_EXTENDED 0
#endif

#if W16_HARDWARE_EXTENDED && !defined(W16_SOFT_EXTENDED)
using EXTENDED = long double;
#else
using EXTENDED = w16::SoftExtended;
#endif
