#pragma once

#include "Raster.h"

namespace artwork
{
// 150 x 75: a chrome bat-lever toggle on its hex nut, lever up ("on") on the left, lever
// down ("off") on the right.
Canvas renderToggleSprite();

// 270 x 90: a black pointer knob on a rotary switch, turned to Mono, Stereo and Dual from
// the left.
Canvas renderSelectorSprite();

// How chrome looks facing a given way: a bright studio ceiling above, a darker room
// below and a soft box up to the left.
float chromeReflection(Vec3 normal);
} // namespace artwork
