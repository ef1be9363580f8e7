/*
 * Tests what the editor window looks like when it opens and how it stores its width. They cover
 * the width read back from the settings file, the scaled layout of the knobs and preset bar, and
 * when a new width gets written. They also check which preset the first opening picks, that knobs
 * follow their parameters, and that every knob change gesture is ended, even when the window
 * closes mid-drag.
 */
#include "EditorTestSupport.h"

#include <vector>

using namespace editor_test;

namespace
{
struct LayoutCase
{
    const char* storedWidth; // nullptr: no settings file
    int width, height;
    juce::Rectangle<int> ch1Input, ch1Bass, presetBar;
};
} // namespace

// Each value is scaled and rounded by itself, halves to the even neighbour.
TEST_F(EditorFixture, OpensAtTheRememberedWidthWithItsChildrenScaled)
{
    // Height is width times 630/2000, rounded with halves to even: 1500 gives 472.5, so 472. A
    // stored 5000 ends at the 2000 maximum, while 300, 800 and the non-numeric "wide" all open at
    // the 800 minimum.
    const LayoutCase cases[] = {
        {nullptr, 1000, 315, {116, 218, 65, 65}, {212, 232, 45, 45}, {8, 2, 984, 26}},
        {"1500", 1500, 472, {173, 327, 98, 97}, {319, 347, 68, 67}, {13, 4, 1476, 39}},
        {"1003", 1003, 315, {116, 218, 65, 65}, {213, 232, 45, 45}, {9, 2, 987, 26}},
        {"5000", 2000, 630, {231, 437, 130, 130}, {425, 463, 90, 90}, {17, 5, 1968, 52}},
        {"300", 800, 252, {92, 175, 52, 52}, {170, 185, 36, 36}, {7, 2, 787, 21}},
        {"800", 800, 252, {92, 175, 52, 52}, {170, 185, 36, 36}, {7, 2, 787, 21}},
        {"wide", 800, 252, {92, 175, 52, 52}, {170, 185, 36, 36}, {7, 2, 787, 21}},
    };
    for (const auto& c : cases)
    {
        // Removes the file written by the previous case, so only this case's width is read.
        cleanFolders();
        if (c.storedWidth != nullptr)
            storeWidth(c.storedWidth);
        // Both are dropped so that open() builds a new processor and an editor that reads the file
        // afresh.
        editor.reset();
        processor.reset();
        auto& window = open();
        const juce::String label = c.storedWidth != nullptr ? c.storedWidth : "none";
        EXPECT_EQ(window.getWidth(), c.width) << label;
        EXPECT_EQ(window.getHeight(), c.height) << label;
        EXPECT_EQ(EditorTestAccess::knob(window, 0).getBounds(), c.ch1Input) << label;
        EXPECT_EQ(EditorTestAccess::knob(window, 1).getBounds(), c.ch1Bass) << label;
        EXPECT_EQ(EditorTestAccess::presetBar(window).getBounds(), c.presetBar) << label;
    }
}

TEST_F(EditorFixture, DefaultLayoutOfAllEightKnobs)
{
    auto& window = open();
    const juce::Rectangle<int> expected[] = {{116, 218, 65, 65}, {212, 232, 45, 45}, {294, 232, 45, 45},
                                             {371, 218, 65, 65}, {556, 218, 65, 65}, {652, 232, 45, 45},
                                             {734, 232, 45, 45}, {810, 218, 65, 65}};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(EditorTestAccess::knob(window, i).getBounds(), expected[i]) << i;
}

TEST_F(EditorFixture, WidthIsStoredOnlyWhenTheUserChangesIt)
{
    open();
    editor.reset();
    EXPECT_FALSE(settingsFile().exists()) << "opening and closing writes nothing";

    auto& window = open();
    // A setSize call counts as the user's change and writes the new width.
    window.setSize(1200, 378);
    EXPECT_EQ(juce::PropertiesFile(settingsFile(), {}).getIntValue("windowWidth"), 1200);

    ASSERT_TRUE(settingsFile().deleteFile());
    // Only the height differs here, so the width stays 1200 and no file appears.
    window.setSize(1200, 380);
    EXPECT_FALSE(settingsFile().exists()) << "same width, nothing written";

    // The fixed 2000:630 ratio with a 630 maximum height caps the width at 2000, against the 800
    // minimum.
    EXPECT_EQ(window.getConstrainer()->getFixedAspectRatio(), 2000.0 / 630.0);
    EXPECT_EQ(window.getConstrainer()->getMinimumWidth(), 800);
    EXPECT_EQ(window.getConstrainer()->getMaximumHeight(), 630);
}

TEST_F(EditorFixture, FirstOpeningLoadsCleanWireOnce)
{
    // The processor is built before open() so its parameters can be moved away from the preset
    // first. The first opening then overwrites them with Clean Wire's values, at index 0 of 10
    // factory presets.
    processor = std::make_unique<OrvendaAudioProcessor>();
    setPlainValue(processor->apvts, "ch1_input", 7.0f);
    setPlainValue(processor->apvts, "stereo_mode", 0.0f);

    auto& window = open();
    EXPECT_EQ(plainValue(processor->apvts, "ch1_input"), 0.0f);
    EXPECT_EQ(plainValue(processor->apvts, "stereo_mode"), 2.0f);
    EXPECT_EQ(processor->apvts.state["currentPreset"].toString(), "Clean Wire");
    EXPECT_EQ(EditorTestAccess::presets(window).getCurrentIndex(), 0);
    EXPECT_EQ(EditorTestAccess::presets(window).getNumFactoryPresets(), 10);

    setPlainValue(processor->apvts, "ch1_input", 5.0f);
    // On the same processor, which now holds a preset name, the editor selects that preset without
    // writing its values back.
    open();
    EXPECT_EQ(plainValue(processor->apvts, "ch1_input"), 5.0f) << "a named preset is selected, not applied";
    EXPECT_EQ(EditorTestAccess::presets(*editor).getCurrentIndex(), 0);
}

TEST_F(EditorFixture, UnknownPresetNameSelectsNothing)
{
    processor = std::make_unique<OrvendaAudioProcessor>();
    // A name that matches no preset leaves nothing selected and counts as modified, and the
    // parameters keep their values.
    processor->apvts.state.setProperty("currentPreset", "Gone Missing", nullptr);
    setPlainValue(processor->apvts, "ch1_bass", -4.0f);

    auto& window = open();
    EXPECT_EQ(EditorTestAccess::presets(window).getCurrentIndex(), -1);
    EXPECT_TRUE(EditorTestAccess::presets(window).isModified());
    EXPECT_EQ(plainValue(processor->apvts, "ch1_bass"), -4.0f);
}

TEST_F(EditorFixture, KnobsFollowTheirParameters)
{
    auto& window = open();
    setPlainValue(processor->apvts, "ch2_treble", 3.4f);
    EXPECT_NEAR(EditorTestAccess::knob(window, 6).getValue(), 3.4, 1e-5);
    EXPECT_EQ(EditorTestAccess::knob(window, 6).getMinimum(), -12.0);
    EXPECT_EQ(EditorTestAccess::knob(window, 6).getMaximum(), 12.0);
    EXPECT_EQ(EditorTestAccess::knob(window, 0).getSliderStyle(), juce::Slider::RotaryVerticalDrag);
}

namespace
{
// What the host hears of change gestures.
struct GestureListener : juce::AudioProcessorListener
{
    // Both empty overrides are needed because these listener callbacks are pure virtual.
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        begun.push_back(index);
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        ended.push_back(index);
    }

    std::vector<int> begun, ended;
};
} // namespace

// Every gesture begun is ended once, also when the window closes while a knob is held.
TEST_F(EditorFixture, EveryKnobGestureEndsEvenWhenTheWindowClosesDuringADrag)
{
    // Runs once with the mouse released, and once with the editor destroyed while the knob is
    // still held.
    for (const bool released : {true, false})
    {
        editor.reset();
        auto& window = open();
        GestureListener gestures;
        // The listener is added after open(), so gestures made while opening are not recorded.
        processor->addListener(&gestures);

        auto& knob = EditorTestAccess::knob(window, 5); // ch2_bass
        const auto centre = knob.getLocalBounds().getCentre();
        knob.mouseDown(mouseEventAt(knob, centre.x, centre.y));
        // A 20 pixel upward drag on a vertical-drag rotary knob moves its value, which begins a
        // gesture.
        knob.mouseDrag(mouseEventAt(knob, centre.x, centre.y - 20));
        if (released)
            knob.mouseUp(mouseEventAt(knob, centre.x, centre.y - 20));
        editor.reset();
        // Removed before the listener goes out of scope at the end of the loop body.
        processor->removeListener(&gestures);

        const auto* bass = processor->apvts.getParameter("ch2_bass");
        // The expected result is exactly one begin and one end, each carrying ch2_bass's parameter
        // index.
        const std::vector<int> once{bass->getParameterIndex()};
        EXPECT_EQ(gestures.begun, once) << (released ? "released" : "closed while held");
        EXPECT_EQ(gestures.ended, once) << (released ? "released" : "closed while held");
    }
}
