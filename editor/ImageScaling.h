#pragma once

#include <juce_graphics/juce_graphics.h>

// An image at another size, for drawing it later without scaling. A smaller size is an
// area average: every source pixel counts by the share of it that each new pixel covers,
// so fine print stays legible where a bilinear reduction skips pixels. A larger size is
// interpolated; the same size is the image itself.
juce::Image imageScaledTo(const juce::Image& source, int width, int height);
