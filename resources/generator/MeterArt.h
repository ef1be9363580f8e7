#pragma once

#include "Raster.h"

namespace artwork
{
// 19 x 143: the meter needle, upright, turning about the middle of its bottom edge.
Canvas renderNeedle();

// One needle meter in its bezel on the panel, around its needle pivot. An unlit meter
// shows its face by the room's light alone.
void paintMeter(Canvas& panel, juce::Point<float> pivot, bool lit, const juce::String& channel);
} // namespace artwork
