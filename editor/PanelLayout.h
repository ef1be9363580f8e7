#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cmath>

// Where the controls sit on the panel, in the 2000 x 630 design space of the background
// images, and how the meter needles turn. The editor lays itself out from these numbers
// and the artwork generator prints the panel's scales and legends to them.
namespace panel
{
constexpr int designWidth = 2000;
constexpr int designHeight = 630;

struct KnobPlace
{
    const char* parameterId;
    juce::Rectangle<int> bounds;
    bool large; // input and output knobs; bass and treble are small
};

// Channel 1's four knobs, then channel 2's in the same order.
inline const std::array<KnobPlace, 8> knobs{{
    {"ch1_input", {231, 437, 130, 130}, true},
    {"ch1_bass", {425, 463, 90, 90}, false},
    {"ch1_treble", {587, 463, 90, 90}, false},
    {"ch1_output", {742, 437, 130, 130}, true},
    {"ch2_input", {1111, 437, 130, 130}, true},
    {"ch2_bass", {1305, 463, 90, 90}, false},
    {"ch2_treble", {1467, 463, 90, 90}, false},
    {"ch2_output", {1621, 437, 130, 130}, true},
}};

inline const juce::Rectangle<int> powerToggle{1688, 197, 75, 75};
inline const juce::Rectangle<int> linkToggle{950, 455, 75, 75};
inline const juce::Rectangle<int> selectorZone{1497, 209, 90, 90};
inline const juce::Rectangle<int> documentationZone{350, 251, 77, 26};
inline const juce::Rectangle<int> presetBarBounds{17, 5, 1968, 52};
inline const std::array<juce::Point<float>, 2> needlePivots{{{781.0f, 320.0f}, {1198.0f, 320.0f}}};

// The panel's own dark colour: it stands in for a background image that is missing, and
// fills whatever of a host's window the panel leaves free.
inline const juce::Colour darkColour{0xFF1A1210};

// Needle angles in radians: 0 straight up, clockwise positive.
constexpr float needleRestAngle = -1.05f;
constexpr float needleFullScaleAngle = 1.2f;

// The needle's angle for a level in decibels: at rest for -26 dB and below, full scale
// for -3 dB and above, with a 0.7 power law between.
inline float needleAngleForDecibels(float decibels)
{
    const float n = juce::jlimit(0.0f, 1.0f, (decibels + 3.0f + 23.0f) / 23.0f);
    return needleRestAngle + (needleFullScaleAngle - needleRestAngle) * std::pow(n, 0.7f);
}
} // namespace panel
