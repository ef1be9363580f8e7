/*
 * Shared fixture and helpers for the preset tests. They give the folder and file the manager keeps
 * user presets in, a scratch folder, a byte reader, a manager factory with the factory presets
 * registered, and a listener that counts change broadcasts. PresetFixture wipes both folders and
 * builds a new processor before each test. store() hands out that processor's parameter state.
 */
#pragma once

#include "engine/PluginProcessor.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetManager.h"
#include "tests/support/Parameters.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace preset_tests
{
// Tests treat index numFactoryPresets as the first user preset and numFactoryPresets - 1 as the
// last factory one.
constexpr int numFactoryPresets = 10;

inline juce::File presetFolder()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
        .getChildFile("HalvaneAudio");
}

inline juce::File userPresetFile()
{
    return presetFolder().getChildFile("Orvenda-presets.xml");
}

inline juce::File goldenFile(const juce::String& name)
{
    // The folder comes from a compile-time definition.
    return juce::File(ORVENDA_PRESET_GOLDEN_DIR).getChildFile(name);
}

// A scratch folder of its own for files a test writes outside the preset folder.
inline juce::File scratchFolder()
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("scratch");
}

// The file's exact bytes; empty for a missing or empty file.
inline std::string bytesOf(const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    // Returning early keeps getData of an empty block from being read.
    if (bytes.isEmpty())
        return {};
    return {static_cast<const char*>(bytes.getData()), bytes.getSize()};
}

inline std::unique_ptr<PresetManager> makeManager(juce::AudioProcessorValueTreeState& store)
{
    auto manager = std::make_unique<PresetManager>(store, "Orvenda");
    registerFactoryPresets(*manager);
    return manager;
}

struct ChangeCounter : juce::ChangeListener
{
    explicit ChangeCounter(juce::ChangeBroadcaster& b)
        : broadcaster(b)
    {
        broadcaster.addChangeListener(this);
    }
    // Detaching in the destructor keeps a pending broadcast from reaching a destroyed counter.
    ~ChangeCounter() override { broadcaster.removeChangeListener(this); }
    // Counts every callback, whatever broadcaster sent it.
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }

    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};

// Each test starts without a preset folder and with a fresh processor.
class PresetFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Wiping the preset folder means every test starts with no user preset file.
        presetFolder().deleteRecursively();
        scratchFolder().deleteRecursively();
        scratchFolder().createDirectory();
        processor = std::make_unique<OrvendaAudioProcessor>();
    }

    juce::AudioProcessorValueTreeState& store() { return processor->apvts; }

    std::unique_ptr<OrvendaAudioProcessor> processor;
};
} // namespace preset_tests
