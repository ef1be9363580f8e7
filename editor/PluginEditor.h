#pragma once

#include "../engine/PluginProcessor.h"
#include "../presets/PresetBar.h"
#include "../presets/PresetManager.h"
#include "SpriteKnobLF.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// The plug-in's window: a resizable artwork panel laid out in a 2000 x 630 design space.
class OrvendaAudioProcessorEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    explicit OrvendaAudioProcessorEditor(OrvendaAudioProcessor& owner);
    ~OrvendaAudioProcessorEditor() override;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    // The needle angle for a linear level: rest at -26 dB and below, full scale at -3 dB.
    static float levelToAngle(float level);

    struct KnobControl
    {
        std::unique_ptr<juce::Slider> slider;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
        juce::Rectangle<int> bounds;
    };

    struct ButtonControl
    {
        juce::String paramId;
        juce::Rectangle<int> bounds;
        bool onFrameLeft;
    };

private:
    // What the background, the toggles and the selector show.
    struct Switches
    {
        bool power = false;
        bool link = false;
        int mode = -1;

        bool operator==(const Switches& other) const
        {
            return power == other.power && link == other.link && mode == other.mode;
        }
        bool operator!=(const Switches& other) const { return !(*this == other); }
    };

    void timerCallback() override;

    void buildKnobs();
    void buildButtons();
    void setupPresets();
    void layoutChildren();

    juce::Rectangle<int> scaled(const juce::Rectangle<int>& designBounds) const;
    float rawValue(const char* parameterId) const;
    Switches currentSwitches() const;
    void drawBackground(juce::Graphics& g, const Switches& switches);
    void drawToggle(juce::Graphics& g, const ButtonControl& button) const;
    void drawNeedle(juce::Graphics& g, float pivotX, float pivotY, float angle) const;
    juce::Point<float> needlePivot(size_t needle) const;
    juce::AffineTransform needleTransform(juce::Point<float> pivot, float angle) const;
    juce::Rectangle<int> needleArea(size_t needle, float angle) const;
    void mirrorLinkKnobs();

    OrvendaAudioProcessor& processorRef;
    SpriteKnobLF inputKnobLF;
    SpriteKnobLF outputKnobLF;
    SpriteKnobLF toneKnobLF;
    std::vector<KnobControl> knobs;
    std::vector<ButtonControl> buttons;
    std::unique_ptr<PresetManager> presetManager;
    std::unique_ptr<PresetBar> presetBar;
    juce::Image backgroundOn;
    juce::Image backgroundOff;
    juce::Image backgroundMono;
    juce::Image needleImage;
    juce::Image toggleSprite;
    juce::Image selectorSprite;
    // The three backgrounds at the window's size in physical pixels, each made the first
    // time it is drawn at a new size or display scale, so that a paint only copies it.
    juce::Image preparedOn;
    juce::Image preparedOff;
    juce::Image preparedMono;
    bool ready = false;
    float needleAngleCh1 = 0.0f;
    float needleAngleCh2 = 0.0f;
    // The switches as the last paint of the whole panel showed them (none before it).
    Switches paintedSwitches;

    friend struct EditorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OrvendaAudioProcessorEditor)
};
