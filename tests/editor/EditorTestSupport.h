#pragma once

#include "editor/PluginEditor.h"
#include "tests/support/Parameters.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

// Reaches the editor's timer tick, its needles and its children.
struct EditorTestAccess
{
    static void tick(OrvendaAudioProcessorEditor& editor) { editor.timerCallback(); }
    static void stopTimer(OrvendaAudioProcessorEditor& editor) { editor.stopTimer(); }
    static float needle1(const OrvendaAudioProcessorEditor& editor) { return editor.needleAngleCh1; }
    static float needle2(const OrvendaAudioProcessorEditor& editor) { return editor.needleAngleCh2; }
    static void setNeedles(OrvendaAudioProcessorEditor& editor, float angle1, float angle2)
    {
        editor.needleAngleCh1 = angle1;
        editor.needleAngleCh2 = angle2;
    }
    static juce::Slider& knob(OrvendaAudioProcessorEditor& editor, size_t index)
    {
        return *editor.knobs[index].slider;
    }
    static PresetManager& presets(OrvendaAudioProcessorEditor& editor) { return *editor.presetManager; }
    static PresetBar& presetBar(OrvendaAudioProcessorEditor& editor) { return *editor.presetBar; }
};

namespace editor_test
{
inline juce::File settingsFile()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Orvenda";
    options.filenameSuffix = "settings";
    options.folderName = "HalvaneAudio";
    return options.getDefaultFile();
}

inline void storeWidth(const juce::String& text)
{
    juce::PropertiesFile file(settingsFile(), {});
    file.setValue("windowWidth", text);
    file.save();
}

inline juce::MouseEvent mouseEventAt(juce::Component& component, int x, int y)
{
    const auto position = juce::Point<int>(x, y).toFloat();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(
        juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys(),
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 1, false);
}

// A fresh processor (no settings file, no user presets) for each test.
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override { cleanFolders(); }
    void TearDown() override
    {
        editor.reset();
        processor.reset();
        cleanFolders();
    }

    static void cleanFolders()
    {
        settingsFile().getParentDirectory().deleteRecursively();
        juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
            .getChildFile("HalvaneAudio")
            .deleteRecursively();
    }

    OrvendaAudioProcessorEditor& open()
    {
        if (processor == nullptr)
            processor = std::make_unique<OrvendaAudioProcessor>();
        editor = std::make_unique<OrvendaAudioProcessorEditor>(*processor);
        return *editor;
    }

    std::unique_ptr<OrvendaAudioProcessor> processor;
    std::unique_ptr<OrvendaAudioProcessorEditor> editor;
};
} // namespace editor_test
