/*
 * Defines the ten factory presets as tables of eleven values and registers them with the preset
 * manager under their names. Each preset function hands a PresetValues to apply. apply sets the
 * parameters one by one through the parameter objects, converting each value into the parameter's
 * normalised range. registerFactoryPresets adds the name and function pairs in array order.
 */
#include "FactoryPresets.h"

#include <utility>

namespace
{
// Written to the power and link parameters as normalised 0 for off and 1 for on.
enum class Switch
{
    off,
    on
};

// The explicit numbers are passed as choice indices of stereo_mode, so changing them changes which
// choice each preset selects.
enum class StereoMode
{
    mono = 0,
    stereo = 1,
    dual = 2
};

// Filled by position from the brace lists in FactoryPresets: channel 1 input, bass, treble and
// output in decibels, then the same for channel 2, then power, link and stereo mode.
struct PresetValues
{
    float input1, bass1, treble1, output1;
    float input2, bass2, treble2, output2;
    Switch power, link;
    StereoMode stereoMode;
};

// convertTo0to1 maps the decibel value through the parameter's own range before the host is
// notified. An id the store lacks is skipped without error.
void setDecibels(juce::AudioProcessorValueTreeState& store, const char* id, float decibels)
{
    if (auto* parameter = store.getParameter(id))
        parameter->setValueNotifyingHost(parameter->convertTo0to1(decibels));
}

void setSwitch(juce::AudioProcessorValueTreeState& store, const char* id, Switch state)
{
    if (auto* parameter = store.getParameter(id))
        parameter->setValueNotifyingHost(state == Switch::on ? 1.0f : 0.0f);
}

void setStereoMode(juce::AudioProcessorValueTreeState& store, StereoMode mode)
{
    // dynamic_cast gives null when stereo_mode is missing or is not a choice parameter, and then
    // the mode is left as it is.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*>(store.getParameter("stereo_mode")))
        choice->setValueNotifyingHost(choice->convertTo0to1(static_cast<float>(mode)));
}

// Always in this order, so that hosts recording automation see the same sequence.
void apply(juce::AudioProcessorValueTreeState& store, const PresetValues& v)
{
    setDecibels(store, "ch1_input", v.input1);
    setDecibels(store, "ch1_bass", v.bass1);
    setDecibels(store, "ch1_treble", v.treble1);
    setDecibels(store, "ch1_output", v.output1);
    setDecibels(store, "ch2_input", v.input2);
    setDecibels(store, "ch2_bass", v.bass2);
    setDecibels(store, "ch2_treble", v.treble2);
    setDecibels(store, "ch2_output", v.output2);
    setSwitch(store, "power", v.power);
    setSwitch(store, "link", v.link);
    setStereoMode(store, v.stereoMode);
}

// Short names so the preset tables below can read on and off.
constexpr auto on = Switch::on;
constexpr auto off = Switch::off;
} // namespace

namespace FactoryPresets
{
// clang-format off
void cleanWire(juce::AudioProcessorValueTreeState& s)     { apply(s, {0.0f, 0.0f, 0.0f, 0.0f,      0.0f, 0.0f, 0.0f, 0.0f,    on, off, StereoMode::dual}); }
void busWarmer(juce::AudioProcessorValueTreeState& s)     { apply(s, {3.0f, 2.0f, 1.0f, -1.32f,    3.0f, 2.0f, 1.0f, -3.0f,   on, on,  StereoMode::dual}); }
void drumToaster(juce::AudioProcessorValueTreeState& s)   { apply(s, {9.0f, 3.16f, -3.15f, -3.81f, 9.0f, 4.0f, -2.0f, -9.0f,  on, on,  StereoMode::dual}); }
void tapeSqueeze(juce::AudioProcessorValueTreeState& s)   { apply(s, {6.0f, 3.0f, 0.0f, -3.16f,    6.0f, 3.0f, 0.0f, -4.0f,   on, on,  StereoMode::dual}); }
void vintageWeight(juce::AudioProcessorValueTreeState& s) { apply(s, {6.0f, 5.16f, -4.0f, -4.16f,  6.0f, 6.0f, -4.0f, -5.0f,  on, on,  StereoMode::dual}); }
void airAndBeef(juce::AudioProcessorValueTreeState& s)    { apply(s, {4.0f, 5.0f, 5.0f, -3.16f,    4.0f, 5.0f, 5.0f, -4.0f,   on, on,  StereoMode::dual}); }
void smashAndGrab(juce::AudioProcessorValueTreeState& s)  { apply(s, {12.0f, 5.16f, -6.0f, -4.96f, 12.0f, 6.0f, -6.0f, -10.0f, on, on, StereoMode::dual}); }
void parallelReady(juce::AudioProcessorValueTreeState& s) { apply(s, {6.0f, 0.0f, 0.0f, -7.8f,     6.0f, 0.0f, 0.0f, -12.0f,  on, on,  StereoMode::dual}); }
void stereoImage(juce::AudioProcessorValueTreeState& s)   { apply(s, {3.0f, 1.0f, 2.0f, -2.0f,     3.0f, 1.0f, 2.0f, -2.0f,   on, off, StereoMode::stereo}); }
void monoPunch(juce::AudioProcessorValueTreeState& s)     { apply(s, {8.0f, 5.0f, -0.16f, -6.16f,  8.0f, 5.0f, -1.0f, -7.0f,  on, on,  StereoMode::mono}); }
// clang-format on
} // namespace FactoryPresets

void registerFactoryPresets(PresetManager& manager)
{
    using Fn = void (*)(juce::AudioProcessorValueTreeState&);
    // A table of plain function pointers that can be a static constexpr array; each pointer is
    // wrapped in FactoryPresetFn only when it is added.
    static constexpr std::pair<const char*, Fn> presets[] = {
        {"Clean Wire", FactoryPresets::cleanWire},         {"Bus Warmer", FactoryPresets::busWarmer},
        {"Drum Toaster", FactoryPresets::drumToaster},     {"Tape Squeeze", FactoryPresets::tapeSqueeze},
        {"Vintage Weight", FactoryPresets::vintageWeight}, {"Air & Beef", FactoryPresets::airAndBeef},
        {"Smash & Grab", FactoryPresets::smashAndGrab},    {"Parallel Ready", FactoryPresets::parallelReady},
        {"Stereo Image", FactoryPresets::stereoImage},     {"Mono Punch", FactoryPresets::monoPunch},
    };

    for (const auto& [name, fn] : presets)
        manager.addFactoryPreset(name, FactoryPresetFn(fn));
}
