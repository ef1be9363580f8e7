#pragma once

#include "Raster.h"

namespace artwork
{
enum class PanelState
{
    on,  // power on, Stereo or Dual: lamp and both meters lit
    off, // power off: everything dark
    mono // power on in Mono: channel 2's meter dark
};

// The whole 2000 x 630 front panel, photographed in the given state.
Canvas renderPanel(PanelState state);

// Shades a raised or sunken shape from a height map: normal from the map's slope, colour
// from the shader, laid on with the coverage mask.
void shadeRelief(Canvas& canvas, const Mask& coverage, const Mask& height, float slope,
                 const std::function<Rgb(int, int, Vec3)>& shader);

} // namespace artwork
