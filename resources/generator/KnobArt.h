#pragma once

#include "Raster.h"

// The rotary knob sprite sheets: 25 frames, 5 x 5, frame k turned to -12 + k dB.
namespace artwork
{
// Black satin cap on a knurled aluminium skirt; frameSize 130 (input and output) or
// 90 (bass and treble).
Canvas renderSkirtedKnobSheet(int frameSize);

// All-aluminium fluted knob with an engraved pointer: the large sheet the editor carries
// without using.
Canvas renderFlutedKnobSheet(int frameSize);
} // namespace artwork
