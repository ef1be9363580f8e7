#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cmath>

// Where the editor places its controls on the 2000 x 630 panel, and how its knobs and
// needles turn. The artwork is drawn to these numbers so that every printed scale and
// legend sits under the control that the editor draws over it.
namespace artwork::layout
{
constexpr int panelWidth = 2000;
constexpr int panelHeight = 630;

enum class KnobKind
{
    large,
    small
};

struct Knob
{
    const char* legend;
    juce::Rectangle<int> bounds;
    KnobKind kind;
};

inline const std::array<Knob, 8> knobs{{
    {"INPUT", {231, 437, 130, 130}, KnobKind::large},
    {"BASS", {425, 463, 90, 90}, KnobKind::small},
    {"TREBLE", {587, 463, 90, 90}, KnobKind::small},
    {"OUTPUT", {742, 437, 130, 130}, KnobKind::large},
    {"INPUT", {1111, 437, 130, 130}, KnobKind::large},
    {"BASS", {1305, 463, 90, 90}, KnobKind::small},
    {"TREBLE", {1467, 463, 90, 90}, KnobKind::small},
    {"OUTPUT", {1621, 437, 130, 130}, KnobKind::large},
}};

inline const juce::Rectangle<int> powerToggle{1688, 197, 75, 75};
inline const juce::Rectangle<int> linkToggle{950, 455, 75, 75};
inline const juce::Rectangle<int> selector{1497, 209, 90, 90};
inline const juce::Rectangle<int> documentationZone{350, 251, 77, 26};
inline const juce::Rectangle<int> presetStrip{17, 5, 1968, 52};
inline const std::array<juce::Point<float>, 2> needlePivots{{{781.0f, 320.0f}, {1198.0f, 320.0f}}};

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
constexpr float needleRestAngle = -1.05f;
constexpr float needleFullAngle = 1.2f;

// Where the editor's needle points for a linear level: -26 dB and below rest, -3 dB and
// above are full scale, with a 0.7 power law between.
inline float needleAngleForDb(float dB)
{
    const auto n = juce::jlimit(0.0f, 1.0f, (dB + 3.0f + 23.0f) / 23.0f);
    return needleRestAngle + (needleFullAngle - needleRestAngle) * std::pow(n, 0.7f);
}

// The meter is printed as a VU scale calibrated to 0 VU = -6 dBFS RMS, which makes its
// travel exactly -20 VU (rest) to +3 VU (full scale).
constexpr float zeroVuInDbfs = -6.0f;
inline float needleAngleForVu(float vu)
{
    return needleAngleForDb(vu + zeroVuInDbfs);
}

// Direction of an angle on screen: 0 up, clockwise positive, y down.
inline juce::Point<float> direction(float angle)
{
    return {std::sin(angle), -std::cos(angle)};
}
} // namespace artwork::layout
