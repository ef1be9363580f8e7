#pragma once

#include "Raster.h"

// Encodes finished pictures into the file formats the editor loads.
namespace artwork
{
// 8-bit RGBA PNG, not interlaced.
juce::MemoryBlock encodePng(const Canvas& canvas);

// Progressive JFIF JPEG, three 8-bit components; the canvas's alpha is ignored.
juce::MemoryBlock encodeProgressiveJpeg(const Canvas& canvas, int quality);
} // namespace artwork
