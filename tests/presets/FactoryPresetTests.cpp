/*
 * Checks each factory preset against a table of expected plain values. Before each load, every
 * parameter is moved to a value no preset uses, so any value the preset fails to write shows up as
 * a mismatch. A listener records parameter notifications and gestures while a preset function is
 * applied twice. A small processor with a chosen layout stands for a store that lacks a parameter
 * or holds "stereo_mode" as a float, and the preset is expected to write what it can and skip the
 * rest.
 */
#include "PresetTestSupport.h"

using namespace preset_tests;

namespace
{
// The order here is the parameter index order the tests rely on: the notification test expects
// indices 0 to 10, and alteredLayout adds parameters in this order.
const char* const parameterIds[] = {"ch1_input", "ch1_bass", "ch1_treble", "ch1_output",
                                    "ch2_input", "ch2_bass", "ch2_treble", "ch2_output",
                                    "power",     "link",     "stereo_mode"};

struct FactoryRow
{
    const char* name;
    // Index 8 is power, 9 is link and 10 is the stereo_mode choice index.
    float values[11]; // plain values in the order of parameterIds
};

// clang-format off
const FactoryRow factoryTable[] = {
    {"Clean Wire",     {0, 0, 0, 0,                 0, 0, 0, 0,        1, 0, 2}},
    {"Bus Warmer",     {3, 2, 1, -1.32f,            3, 2, 1, -3,       1, 1, 2}},
    {"Drum Toaster",   {9, 3.16f, -3.15f, -3.81f,   9, 4, -2, -9,      1, 1, 2}},
    {"Tape Squeeze",   {6, 3, 0, -3.16f,            6, 3, 0, -4,       1, 1, 2}},
    {"Vintage Weight", {6, 5.16f, -4, -4.16f,       6, 6, -4, -5,      1, 1, 2}},
    {"Air & Beef",     {4, 5, 5, -3.16f,            4, 5, 5, -4,       1, 1, 2}},
    {"Smash & Grab",   {12, 5.16f, -6, -4.96f,      12, 6, -6, -10,    1, 1, 2}},
    {"Parallel Ready", {6, 0, 0, -7.8f,             6, 0, 0, -12,      1, 1, 2}},
    {"Stereo Image",   {3, 1, 2, -2,                3, 1, 2, -2,       1, 0, 1}},
    {"Mono Punch",     {8, 5, -0.16f, -6.16f,       8, 5, -1, -7,      1, 1, 0}},
};
// clang-format on

// Puts every parameter somewhere no factory preset puts it.
void moveAwayFrom(juce::AudioProcessorValueTreeState& store, const FactoryRow& row)
{
    // The first eight ids are the level parameters, and -11.5 appears in no row.
    for (int i = 0; i < 8; ++i)
        setPlainValue(store, parameterIds[i], -11.5f);
    setPlainValue(store, "power", 0.0f);
    // Power is 1 in every row, so 0 is always away from it. Link and stereo_mode are flipped
    // against the row: Stereo Image has link 0, so link becomes 1; Mono Punch has mode 0, so mode
    // becomes 1, and every other row's mode 2 gets 0.
    setPlainValue(store, "link", row.values[9] > 0.5f ? 0.0f : 1.0f);
    setPlainValue(store, "stereo_mode", row.values[10] == 0.0f ? 1.0f : 0.0f);
}

// Gesture begins and ends share one counter, so any gesture at all makes it nonzero.
struct ParameterEvents : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override
    {
        changedIndices.push_back(index);
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int) override { ++gestures; }

    std::vector<int> changedIndices;
    int gestures = 0;
};

// A plug-in whose parameter layout a test chooses, to stand for a store that lacks a
// parameter or has one of another kind.
class LayoutProcessor : public juce::AudioProcessor
{
public:
    // The store is built over this processor with no undo manager and holds whatever layout the
    // test passes in.
    explicit LayoutProcessor(juce::AudioProcessorValueTreeState::ParameterLayout layout)
        : store(*this, nullptr, "Orvenda", std::move(layout))
    {
    }

    const juce::String getName() const override { return "Layout"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

    juce::AudioProcessorValueTreeState store;
};

// The plug-in's own layout without one parameter, or with "stereo_mode" as a plain number.
juce::AudioProcessorValueTreeState::ParameterLayout alteredLayout(const juce::String& missingId,
                                                                  bool stereoModeAsNumber)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The id equal to missingId is skipped. Power and link become bools defaulting to false, and
    // stereo_mode becomes a three-way choice or a 0..2 float. Levels become -12..12 floats with a
    // 0.01 step and a default of -11.
    for (const auto* id : parameterIds)
    {
        const juce::String name(id);
        if (name == missingId)
            continue;
        if (name == "power" || name == "link")
            layout.add(std::make_unique<juce::AudioParameterBool>(juce::ParameterID{name, 0}, name, false));
        else if (name == "stereo_mode" && !stereoModeAsNumber)
            layout.add(std::make_unique<juce::AudioParameterChoice>(
                juce::ParameterID{name, 0}, name, juce::StringArray{"Mono", "Stereo", "Dual"}, 1));
        else if (name == "stereo_mode")
            layout.add(std::make_unique<juce::AudioParameterFloat>(
                juce::ParameterID{name, 0}, name, juce::NormalisableRange<float>(0.0f, 2.0f), 1.0f));
        else
            layout.add(std::make_unique<juce::AudioParameterFloat>(
                juce::ParameterID{name, 0}, name, juce::NormalisableRange<float>(-12.0f, 12.0f, 0.01f),
                -11.0f));
    }
    return layout;
}
} // namespace

class FactoryPresetTest : public PresetFixture
{
};

TEST_F(FactoryPresetTest, TenPresetsInTableOrderSetAllElevenValues)
{
    const auto manager = makeManager(store());
    // Rows are read from factoryTable by the same index, so the table has to cover every factory
    // preset.
    ASSERT_EQ(manager->getNumFactoryPresets(), numFactoryPresets);

    for (int i = 0; i < numFactoryPresets; ++i)
    {
        const auto& row = factoryTable[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(manager->getPresetName(i), row.name);

        // Because every parameter is moved away first, a value that matches the row after the load
        // can only have come from loadPreset.
        moveAwayFrom(store(), row);
        manager->loadPreset(i);

        for (int p = 0; p < 11; ++p)
            EXPECT_NEAR(plainValue(store(), parameterIds[p]), row.values[p], 1.0e-5f) << parameterIds[p];

        // Switches and the mode selector land exactly on their normalised steps.
        EXPECT_EQ(store().getParameter("power")->getValue(), 1.0f);
        // For a bool the normalised value equals the plain 0 or 1. A three-way choice normalises
        // index n to n/2, so Stereo Image's mode 1 becomes 0.5 and mode 2 becomes 1.0. Exact
        // equality rules out any rounding drift.
        EXPECT_EQ(store().getParameter("link")->getValue(), row.values[9]);
        EXPECT_EQ(store().getParameter("stereo_mode")->getValue(), row.values[10] / 2.0f);
    }
}

TEST_F(FactoryPresetTest, EveryApplicationNotifiesElevenParametersInOrderWithoutGestures)
{
    ParameterEvents events;
    processor->addListener(&events);

    // The second application writes the same values again, yet two full rounds of indices 0..10
    // are expected, so every write notifies even when nothing changes.
    FactoryPresets::cleanWire(store());
    FactoryPresets::cleanWire(store());

    processor->removeListener(&events);

    std::vector<int> expected;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 11; ++i)
            expected.push_back(i);
    EXPECT_EQ(events.changedIndices, expected);
    EXPECT_EQ(events.gestures, 0);
}

TEST_F(FactoryPresetTest, SkipsWhatTheStoreLacksAndWritesTheRest)
{
    {
        LayoutProcessor withoutBass(alteredLayout("ch1_bass", false));
        // The expected values come from the Mono Punch row: ch1_input 8, ch1_treble -0.16,
        // ch2_output -7, power 1 and stereo_mode 0.
        FactoryPresets::monoPunch(withoutBass.store);

        EXPECT_EQ(withoutBass.store.getParameter("ch1_bass"), nullptr);
        EXPECT_NEAR(plainValue(withoutBass.store, "ch1_input"), 8.0f, 1.0e-5f);
        EXPECT_NEAR(plainValue(withoutBass.store, "ch1_treble"), -0.16f, 1.0e-5f);
        EXPECT_NEAR(plainValue(withoutBass.store, "ch2_output"), -7.0f, 1.0e-5f);
        EXPECT_EQ(plainValue(withoutBass.store, "power"), 1.0f);
        EXPECT_EQ(plainValue(withoutBass.store, "stereo_mode"), 0.0f);
    }
    {
        LayoutProcessor modeAsNumber(alteredLayout({}, true));
        // The expected 1.0 is the float's default. A stereo_mode of another kind is therefore left
        // unwritten, while link and the levels are still written.
        FactoryPresets::monoPunch(modeAsNumber.store);

        EXPECT_EQ(plainValue(modeAsNumber.store, "stereo_mode"), 1.0f);
        EXPECT_EQ(plainValue(modeAsNumber.store, "link"), 1.0f);
        EXPECT_NEAR(plainValue(modeAsNumber.store, "ch1_output"), -6.16f, 1.0e-5f);
    }
}
