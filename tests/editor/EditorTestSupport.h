/*
 * Shared helpers for the editor tests: finding, writing and deleting the plugin's settings file,
 * building a synthetic mouse event, and a fixture that creates a processor and editor on demand.
 * The fixture tears both down together with the stored folders.
 */
#pragma once

#include "EditorTestAccess.h"
#include "editor/PluginEditor.h"
#include "tests/support/Parameters.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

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
    // The text is stored exactly as given, so tests can store out-of-range or non-numeric widths.
    file.setValue("windowWidth", text);
    file.save();
}

inline juce::MouseEvent mouseEventAt(juce::Component& component, int x, int y)
{
    const auto position = juce::Point<int>(x, y).toFloat();
    const auto now = juce::Time::getCurrentTime();
    // The same position and time also serve as the press point, and the click count is 1.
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
        // The editor is destroyed first because it was built on this processor.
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
        // The processor is kept between calls, so a later open() sees the state the earlier editor
        // left. Each call replaces the editor, and the old one is destroyed only after the new one
        // has been built.
        if (processor == nullptr)
            processor = std::make_unique<OrvendaAudioProcessor>();
        editor = std::make_unique<OrvendaAudioProcessorEditor>(*processor);
        return *editor;
    }

    std::unique_ptr<OrvendaAudioProcessor> processor;
    std::unique_ptr<OrvendaAudioProcessorEditor> editor;
};
} // namespace editor_test
