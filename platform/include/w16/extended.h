// EXTENDED: the extended real of the old machine's numeric coprocessor, for
// programs whose arithmetic must give the same bits everywhere. On x86 that
// is the hardware's own long double; elsewhere (where long double is another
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
