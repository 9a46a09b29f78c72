// The desktop picture shown when none is configured.
#pragma once

#include "picture/picture.h"

namespace w16 {

// A countryside at dusk drawn in code: a banded sky with stars and clouds, a
// striped sun, mountains, a lit city, fields, a rainbow, tiles and two signs.
// There is sharp detail of strong contrast everywhere, so that anything that
// moves pieces of the screen about shows wherever it happens. The same size
// always gives the same pixels; features scale with the size.
RgbImage BuiltInDesktopPicture(int width, int height);

}  // namespace w16
