#pragma once

#include "editor/PanelLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cmath>

// The editor's layout (editor/PanelLayout.h) as the artwork needs it, with what the
// artwork adds: legends, knob and selector pointer angles and the meter calibration.
// Every printed scale and legend sits under the control that the editor draws over it.
namespace artwork::layout
{
constexpr int panelWidth = panel::designWidth;
constexpr int panelHeight = panel::designHeight;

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

inline const std::array<Knob, 8> knobs = []
{
    const char* const legends[] = {"INPUT", "BASS", "TREBLE", "OUTPUT"};
    std::array<Knob, 8> result{};
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = {legends[i % 4], panel::knobs[i].bounds,
                     panel::knobs[i].large ? KnobKind::large : KnobKind::small};
    return result;
}();

inline const juce::Rectangle<int>& powerToggle = panel::powerToggle;
inline const juce::Rectangle<int>& linkToggle = panel::linkToggle;
inline const juce::Rectangle<int>& selector = panel::selectorZone;
inline const juce::Rectangle<int>& documentationZone = panel::documentationZone;
inline const juce::Rectangle<int>& presetStrip = panel::presetBarBounds;
inline const std::array<juce::Point<float>, 2>& needlePivots = panel::needlePivots;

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
