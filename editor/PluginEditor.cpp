/*
 * Builds the resizable panel window: the constructor loads the artwork through JUCE's image cache,
 * creates the eight knobs, the two toggles and the preset bar, then restores the saved width and
 * starts the 30 Hz timer. Every child position comes from scaled(), which maps design-space
 * rectangles onto the current window size, so resized() only has to place the children again. The
 * `ready` flag separates construction from later user resizes. Only user resizes are written back
 * to the plug-in settings.
 */
#include "PluginEditor.h"

#include "../presets/FactoryPresets.h"
#include "PanelLayout.h"

#include <BinaryData.h>

namespace
{
using panel::designHeight;
using panel::designWidth;
// 800 x 252 has the same ratio as 2000 x 630 (800 * 630 / 2000 = 252), so the fixed aspect ratio
// and the minimum size agree.
constexpr int minimumWidth = 800;
constexpr int minimumHeight = 252;

const juce::Colour accentColour{0xFFC8902A};

// The cache keys on the data block, so a second window built while the first is open, or soon
// after, reuses the decoded image.
juce::Image imageFrom(const char* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}

void setSprite(SpriteKnobLF& look, const char* data, int size)
{
    look.sprite = imageFrom(data, size);
    // The sprite sheet holds 25 frames in a grid of 5 columns, so 5 rows.
    look.numFrames = 25;
    look.numColumns = 5;
}
} // namespace

OrvendaAudioProcessorEditor::OrvendaAudioProcessorEditor(OrvendaAudioProcessor& owner)
    : AudioProcessorEditor(owner)
    , processorRef(owner)
{
    // The corner resizer plus the fixed aspect ratio keep every window size a scaled copy of the
    // design space, which is what scaled() assumes.
    setResizable(true, true);
    setResizeLimits(minimumWidth, minimumHeight, designWidth, designHeight);
    getConstrainer()->setFixedAspectRatio(double(designWidth) / double(designHeight));
    // A host whose window keeps a size the panel cannot take shows this colour beside the panel.
    setColour(juce::ResizableWindow::backgroundColourId, panel::darkColour);

    // An image that fails to decode is simply invalid; the paint code checks isValid and falls
    // back to the dark colour or skips the element.
    backgroundOn = imageFrom(BinaryData::orvendaon_jpg, BinaryData::orvendaon_jpgSize);
    backgroundOff = imageFrom(BinaryData::orvendaoff_jpg, BinaryData::orvendaoff_jpgSize);
    backgroundMono = imageFrom(BinaryData::orvendamono_jpg, BinaryData::orvendamono_jpgSize);
    needleImage = imageFrom(BinaryData::vuneedle_png, BinaryData::vuneedle_pngSize);
    toggleSprite = imageFrom(BinaryData::onoff150x75_png, BinaryData::onoff150x75_pngSize);
    selectorSprite = imageFrom(BinaryData::_3wayselectorsprite_png, BinaryData::_3wayselectorsprite_pngSize);

    // Both large looks get the same data block, so JUCE's image cache decodes it once.
    setSprite(inputKnobLF, BinaryData::knobslargesprite2_png, BinaryData::knobslargesprite2_pngSize);
    setSprite(outputKnobLF, BinaryData::knobslargesprite2_png, BinaryData::knobslargesprite2_pngSize);
    setSprite(toneKnobLF, BinaryData::knobssmallsprite_png, BinaryData::knobssmallsprite_pngSize);

    // Order matters: knobs and the preset bar must exist before layoutChildren places them below.
    buildKnobs();
    buildButtons();
    setupPresets();

    // A stored width outside 800 to 2000 is clamped; for example 500 becomes 800, giving a height
    // of 800 * 630 / 2000 = 252.
    const int width = juce::jlimit(minimumWidth, designWidth, processorRef.pluginSettings.getWindowWidth());
    setSize(width, width * designHeight / designWidth);
    // setSize does not call resized when the size is unchanged (the minimum size, set above).
    layoutChildren();
    // Set only after the first layout, so the resizes made while building do not overwrite the
    // saved width.
    ready = true;

    startTimerHz(30);
}

OrvendaAudioProcessorEditor::~OrvendaAudioProcessorEditor()
{
    // Stopped first so no tick reads knobs or parameters while they are being torn down.
    stopTimer();
    // A knob still held as the window closes never gets its release, and its attachment
    // goes before it: end the change gesture here, or a host in touch-automation mode
    // keeps writing the parameter.
    for (size_t i = 0; i < knobs.size(); ++i)
        if (knobs[i].slider->getThumbBeingDragged() >= 0)
            if (auto* parameter = processorRef.apvts.getParameter(panel::knobs[i].parameterId))
                parameter->endChangeGesture();
    // Each slider drops its pointer to the editor's own looks before the members are destroyed.
    for (auto& knob : knobs)
        knob.slider->setLookAndFeel(nullptr);
}

void OrvendaAudioProcessorEditor::buildKnobs()
{
    for (size_t i = 0; i < panel::knobs.size(); ++i)
    {
        const auto& place = panel::knobs[i];
        // Large knobs at index 0 and 4 (the first of each channel) take the input look; the other
        // large ones, 3 and 7, take the output look.
        auto& look = !place.large ? toneKnobLF : i % 4 == 0 ? inputKnobLF : outputKnobLF;

        KnobControl knob;
        knob.slider = std::make_unique<juce::Slider>();
        knob.bounds = place.bounds;
        knob.slider->setLookAndFeel(&look);
        knob.slider->setSliderStyle(juce::Slider::RotaryVerticalDrag);
        knob.slider->setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
        // The value pop-up is shown by this editor and stays for 2000 ms after the mouse leaves.
        knob.slider->setPopupDisplayEnabled(true, false, this, 2000);
        addAndMakeVisible(*knob.slider);
        // The attachment is made after the slider is set up and from then on keeps the slider and
        // the parameter in step in both directions.
        knob.attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(
            processorRef.apvts, place.parameterId, *knob.slider);
        knobs.push_back(std::move(knob));
    }
}

void OrvendaAudioProcessorEditor::buildButtons()
{
    // Both toggles show their left sprite frame when on.
    buttons = {{"power", panel::powerToggle, true}, {"link", panel::linkToggle, true}};
}

void OrvendaAudioProcessorEditor::setupPresets()
{
    presetManager = std::make_unique<PresetManager>(processorRef.apvts, "Orvenda");
    registerFactoryPresets(*presetManager);

    // With no current preset name in the state, preset 0 is loaded; otherwise the preset the state
    // names is restored.
    if (processorRef.apvts.state.getProperty("currentPreset", juce::var()).toString().isEmpty())
        presetManager->loadPreset(0);
    else
        presetManager->restoreFromState();

    presetBar = std::make_unique<PresetBar>(*presetManager, accentColour);
    addAndMakeVisible(*presetBar);
}

void OrvendaAudioProcessorEditor::resized()
{
    // Before `ready` is set this is the constructor's own sizing, not a user choice.
    if (ready)
        processorRef.pluginSettings.setWindowWidth(getWidth());
    layoutChildren();
}

void OrvendaAudioProcessorEditor::layoutChildren()
{
    for (auto& knob : knobs)
        knob.slider->setBounds(scaled(knob.bounds));
    // Guarded because layoutChildren can run before setupPresets has created the bar.
    if (presetBar != nullptr)
        presetBar->setBounds(scaled(panel::presetBarBounds));
}

// Each axis is scaled on its own; at 800 x 252 both factors are 0.4, so the input knob {231, 437,
// 130, 130} lands at {92, 175, 52, 52}.
juce::Rectangle<int> OrvendaAudioProcessorEditor::scaled(const juce::Rectangle<int>& designBounds) const
{
    const float sx = float(getWidth()) / float(designWidth);
    const float sy = float(getHeight()) / float(designHeight);
    return {juce::roundToInt(float(designBounds.getX()) * sx),
            juce::roundToInt(float(designBounds.getY()) * sy),
            juce::roundToInt(float(designBounds.getWidth()) * sx),
            juce::roundToInt(float(designBounds.getHeight()) * sy)};
}
