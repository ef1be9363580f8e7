#pragma once

#include "editor/PanelLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cmath>

// What the artwork adds to the editor's layout (editor/PanelLayout.h, namespace panel):
// legends, knob and selector pointer angles and the meter calibration. Every printed
// scale and legend sits under the control that the editor draws over it.
namespace artwork::layout
{
// Each channel's knob legends, in the order of panel::knobs.
constexpr std::array<const char*, 4> knobLegends{{"INPUT", "BASS", "TREBLE", "OUTPUT"}};

// Knob frames: 25 frames for -12..+12 dB, one per decibel. Angles in radians, 0 straight
// up, clockwise positive; the pointer sweeps 270 degrees.
constexpr int knobFrames = 25;
constexpr float knobMinDb = -12.0f;
inline float knobAngleForDb(float dB)
{
    constexpr auto sweep = 1.5f * juce::MathConstants<float>::pi;
    return -0.5f * sweep + sweep * (dB - knobMinDb) / 24.0f;
}

// Stereo selector: frame i points at the legend of mode i ("Mono", "Stereo", "Dual").
constexpr std::array<float, 3> selectorAngles{{-0.87f, 0.0f, 0.87f}};

// The meter needle: 19 x 143 pixels, pointing up, turning about the middle of its
// bottom edge.
constexpr int needleWidth = 19;
constexpr int needleHeight = 143;

// The meter is printed as a VU scale calibrated to 0 VU = -6 dBFS RMS, which makes its
// travel exactly -20 VU (rest) to +3 VU (full scale).
constexpr float zeroVuInDbfs = -6.0f;
inline float needleAngleForVu(float vu)
{
    return panel::needleAngleForDecibels(vu + zeroVuInDbfs);
}

// Direction of an angle on screen: 0 up, clockwise positive, y down.
inline juce::Point<float> direction(float angle)
{
    return {std::sin(angle), -std::cos(angle)};
}
} // namespace artwork::layout
