#pragma once

#include "engine/PluginProcessor.h"
#include "presets/PresetBar.h"
#include "presets/PresetManager.h"
#include "tests/support/Parameters.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

// Reaches the bar's private parts: its zones, hover, compare slots and the actions
// behind its zones (the one point where the file choosers are bypassed).
struct PresetBarTestAccess
{
    using Zone = PresetBar::Zone;

    static std::array<juce::Rectangle<int>, 11> zones(const PresetBar& bar)
    {
        return {bar.prevRect,   bar.nameRect, bar.nextRect,   bar.slotARect,  bar.slotBRect, bar.saveRect,
                bar.saveAsRect, bar.copyRect, bar.deleteRect, bar.importRect, bar.exportRect};
    }
    static void computeLayout(PresetBar& bar) { bar.computeLayout(); }
    static Zone hoverZone(const PresetBar& bar) { return bar.hoverZone; }
    static int activeSlot(const PresetBar& bar) { return bar.activeSlot; }
    static juce::String slotState(const PresetBar& bar, int slot)
    {
        return bar.slotState[static_cast<size_t>(slot)];
    }
    static void handleZoneClick(PresetBar& bar, Zone zone) { bar.handleZoneClick(zone); }
    static juce::PopupMenu buildPresetList(PresetBar& bar) { return bar.buildPresetList(); }
    static juce::String fitName(const juce::String& name, const juce::Font& font, int room)
    {
        return PresetBar::fitName(name, font, room);
    }
    static juce::File suggestedExportFile(const PresetBar& bar, int index)
    {
        return bar.suggestedExportFile(index);
    }
    static void importChosenFile(PresetBar& bar, const juce::File& file) { bar.importChosenFile(file); }
    static void exportChosenFile(PresetBar& bar, int index, const juce::File& file)
    {
        bar.exportChosenFile(index, file);
    }
    static juce::LookAndFeel* dialogLook(PresetBar& bar) { return &bar.dialogLookAndFeel; }
    static juce::LookAndFeel* menuLook(PresetBar& bar) { return &bar.menuLookAndFeel; }
};

namespace presetbar_test
{
using Zone = PresetBar::Zone;

inline const juce::Colour accent(0xFFC8902A);

inline const char* const factoryNames[] = {"Clean Wire",     "Bus Warmer", "Drum Toaster", "Tape Squeeze",
                                           "Vintage Weight", "Air & Beef", "Smash & Grab", "Parallel Ready",
                                           "Stereo Image",   "Mono Punch"};

// Factory preset i sets "ch1_input" to i - 5 dB, so the applied preset can be told from it.
inline float factoryInputDb(int index)
{
    return static_cast<float>(index - 5);
}

inline juce::File userPresetFolder()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
        .getChildFile("HalvaneAudio");
}

inline juce::File documentsFolder()
{
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
}

inline juce::MouseEvent mouseEventAt(PresetBar& bar, int x, int y)
{
    const auto position = juce::Point<int>(x, y).toFloat();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys(),
                            juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &bar, &bar, now, position, now, 1, false);
}

inline void moveTo(PresetBar& bar, int x, int y)
{
    bar.mouseMove(mouseEventAt(bar, x, y));
}

inline void pressAt(PresetBar& bar, int x, int y)
{
    bar.mouseDown(mouseEventAt(bar, x, y));
}

inline void pressZone(PresetBar& bar, Zone zone)
{
    PresetBarTestAccess::computeLayout(bar);
    const auto r = PresetBarTestAccess::zones(bar)[static_cast<size_t>(zone) - 1];
    pressAt(bar, r.getCentreX(), r.getCentreY());
}

inline juce::AlertWindow* modalAlertWindow()
{
    return dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
}

inline juce::String alertMessage(const juce::AlertWindow& window)
{
    // The window keeps its title and message together as its accessible description.
    return window.getDescription().fromFirstOccurrenceOf(window.getName() + ". ", false, false);
}

inline void pressKey(juce::Component& window, int keyCode)
{
    ASSERT_NE(window.getPeer(), nullptr);
    window.getPeer()->handleKeyPress(juce::KeyPress(keyCode));
}

inline void pump(int milliseconds = 60)
{
    testing_support::pumpMessages(milliseconds);
}

// Runs the message loop until the condition holds, for a few seconds at most.
inline bool waitUntil(const std::function<bool()>& condition)
{
    for (int i = 0; i < 500 && !condition(); ++i)
        pump(10);
    return condition();
}

// A modal window is deleted once its results have been delivered.
inline bool waitUntilGone(juce::Component* window)
{
    const juce::Component::SafePointer<juce::Component> watched(window);
    return waitUntil([&watched] { return watched == nullptr; });
}

// Closes whatever modal windows the test left behind (warning boxes above all).
inline void closeModalWindows()
{
    auto* front = juce::Component::getCurrentlyModalComponent();
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    waitUntilGone(front);
}

// A real processor and manager with the ten factory presets, and a bar at design size.
class BarFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        userPresetFolder().deleteRecursively();
        documentsFolder().createDirectory();
        processor = std::make_unique<OrvendaAudioProcessor>();
        createManager();
        bar = std::make_unique<PresetBar>(*manager, accent);
        bar->setBounds(0, 0, 1968, 52);
        pump(30);
    }

    void TearDown() override
    {
        closeModalWindows();
        bar.reset();
        manager.reset();
        processor.reset();
        pump(20);
        userPresetFolder().deleteRecursively();
        documentsFolder().deleteRecursively();
    }

    void createManager()
    {
        manager = std::make_unique<PresetManager>(processor->apvts, "Orvenda");
        for (int i = 0; i < 10; ++i)
            manager->addFactoryPreset(factoryNames[i], [i](juce::AudioProcessorValueTreeState& store)
                                      { setPlainValue(store, "ch1_input", factoryInputDb(i)); });
        manager->loadPreset(0);
    }

    juce::AudioProcessorValueTreeState& store() { return processor->apvts; }
    float input() { return plainValue(store(), "ch1_input"); }

    // Adds a user preset with the given "ch1_input" and makes it current.
    void addUserPreset(const juce::String& name, float inputDb)
    {
        setPlainValue(store(), "ch1_input", inputDb);
        manager->saveAsNew(name);
    }

    // Leaves no preset current (a restored name that matches none).
    void selectNoPreset()
    {
        store().state.setProperty("currentPreset", "Nothing Like It", nullptr);
        manager->restoreFromState();
    }

    std::unique_ptr<OrvendaAudioProcessor> processor;
    std::unique_ptr<PresetManager> manager;
    std::unique_ptr<PresetBar> bar;
};
} // namespace presetbar_test
