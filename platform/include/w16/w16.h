// The whole w16 platform API: the one header a program includes.
#pragma once

#include "w16/gdi.h"
#include "w16/kernel.h"
#include "w16/module.h"
#include "w16/types.h"
#include "w16/user.h"
