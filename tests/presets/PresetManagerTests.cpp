/*
 * Tests the preset manager against a fresh processor's parameter store. They cover loading factory
 * and user presets by index, recording the loaded name in a tree property, tracking the modified
 * mark, and saving, copying, deleting and restoring from that recorded name. Each test builds a
 * manager with makeManager over the fixture's store, drives it through calls, and checks the
 * current index, names, plain parameter values and the user preset file on disk. Parameter changes
 * reach the tree only when the store's timer runs, so tests pump the message loop before reading
 * the modified mark. ChangeCounter counts broadcasts, which the last test expects coalesced into
 * one per turn.
 */
#include "PresetTestSupport.h"

#include <thread>

using namespace preset_tests;

namespace
{
// The tree property holding the recorded preset name; tests set it directly to stand in for a
// restored session.
const juce::Identifier currentPreset("currentPreset");

// A missing property gives an empty string.
juce::String storedName(juce::AudioProcessorValueTreeState& store)
{
    return store.state.getProperty(currentPreset).toString();
}

// Scans every child of the parsed root and returns the state attribute of the first one whose name
// matches exactly; an unparsable or missing file, or no match, gives an empty string.
juce::String userStateOf(const juce::File& file, const juce::String& presetName)
{
    const auto xml = juce::XmlDocument::parse(file);
    if (xml == nullptr)
        return {};
    for (const auto* preset : xml->getChildIterator())
        if (preset->getStringAttribute("name") == presetName)
            return preset->getStringAttribute("state");
    return {};
}
} // namespace

// Empty subclass so these tests get their own suite name while reusing the fixture's setup.
class PresetManagerTest : public PresetFixture
{
};

TEST_F(PresetManagerTest, FirstLoadMakesCleanWireCurrentAndRecordsItsName)
{
    const auto manager = makeManager(store());
    // With no user file on disk there are no user presets, and index 0 is current before anything
    // is loaded.
    EXPECT_EQ(manager->getNumUserPresets(), 0);
    EXPECT_EQ(manager->getCurrentIndex(), 0);

    manager->loadPreset(0);

    EXPECT_EQ(manager->getCurrentIndex(), 0);
    EXPECT_EQ(manager->getCurrentPresetName(), "Clean Wire");
    EXPECT_EQ(storedName(store()), "Clean Wire");
    EXPECT_FALSE(manager->isModified());
}

TEST_F(PresetManagerTest, ALoadedPresetStaysUnmodifiedUntilAParameterChanges)
{
    const auto manager = makeManager(store());
    // A different recorded name, so the check after loading proves loadPreset rewrote it.
    store().state.setProperty(currentPreset, "Something else", nullptr);

    manager->loadPreset(1);
    // Long enough for the store's timer to copy the preset's values into its tree.
    testing_support::pumpMessages(400);
    EXPECT_FALSE(manager->isModified());
    EXPECT_EQ(storedName(store()), "Bus Warmer");

    // Attached after the load, so only the broadcast caused by the parameter change is counted.
    ChangeCounter changes(*manager);
    setPlainValue(store(), "ch1_input", 5.0f);
    EXPECT_FALSE(manager->isModified()) << "the tree hears of the change only on the store's timer";
    testing_support::pumpMessages(400);
    EXPECT_TRUE(manager->isModified());
    // At least one, since the timer may report the change more than once.
    EXPECT_GE(changes.count, 1);

    // Loading the same index again clears the mark and puts ch1_input back to the preset's stored
    // 3.
    manager->loadPreset(1);
    EXPECT_FALSE(manager->isModified());
    EXPECT_NEAR(plainValue(store(), "ch1_input"), 3.0f, 1.0e-5f);
}

// A host saving from a worker thread must not reach the manager there; the message
// thread's own save, or the store's timer, marks the change.
TEST_F(PresetManagerTest, ASaveOnAnotherThreadLeavesTheModifiedMarkToTheMessageThread)
{
    const auto manager = makeManager(store());
    manager->loadPreset(1);
    setPlainValue(store(), "ch1_input", 5.0f);

    juce::MemoryBlock chunk;
    // The worker is joined before any check, so chunk is complete when it is read.
    std::thread([this, &chunk] { processor->getStateInformation(chunk); }).join();
    EXPECT_FALSE(manager->isModified());
    const auto saved = juce::AudioProcessor::getXmlFromBinary(chunk.getData(), int(chunk.getSize()));
    ASSERT_NE(saved, nullptr);
    // The chunk already carries the live value 5, although the manager was told nothing.
    EXPECT_EQ(saved->getChildByAttribute("id", "ch1_input")->getDoubleAttribute("value"), 5.0);

    processor->getStateInformation(chunk);
    EXPECT_TRUE(manager->isModified());
}

TEST_F(PresetManagerTest, AnIndexThatNamesNoPresetChangesNothing)
{
    const auto manager = makeManager(store());
    // A known current index and a settled tree to compare against afterwards.
    manager->loadPreset(2);
    testing_support::pumpMessages(50);
    const auto before = store().copyState().toXmlString();

    ChangeCounter changes(*manager);
    // Below zero, one past the last preset, and far out of range; each call with each index must
    // do nothing at all.
    for (const int index : {-1, manager->getNumPresets(), 1000})
    {
        manager->loadPreset(index);
        manager->deletePreset(index);
        EXPECT_FALSE(manager->exportPreset(index, scratchFolder().getChildFile("x.hvpreset")));
    }
    testing_support::pumpMessages(50);

    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(manager->getCurrentIndex(), 2);
    EXPECT_EQ(store().copyState().toXmlString(), before);
    EXPECT_FALSE(userPresetFile().exists());
    EXPECT_FALSE(scratchFolder().getChildFile("x.hvpreset").exists());
}

TEST_F(PresetManagerTest, RestoreSelectsTheFirstPresetOfThatExactName)
{
    {
        const auto manager = makeManager(store());
        // This manager writes four user presets to the file and is destroyed at the end of the
        // block; the managers made in the loop read them back at indices numFactoryPresets to
        // numFactoryPresets + 3.
        manager->saveAsNew("Bus Warmer");
        manager->saveAsNew("Mine");
        manager->saveAsNew("Twin");
        manager->saveAsNew("Twin");
    }

    // One recorded value (void meaning the property is absent), the index restore should select,
    // and the expected modified mark.
    struct Case
    {
        juce::var stored;
        int index;
        bool modified;
    };
    const Case cases[] = {
        {"Bus Warmer", 1, false}, // a factory name beats an equal user name
        {"Mine", numFactoryPresets + 1, false},
        {"Twin", numFactoryPresets + 2, false},
        {"bus warmer", -1, true},
        {"", -1, true},
        {juce::var(), -1, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored.toString());
        store().state.setProperty(currentPreset, c.stored, nullptr);
        // Setting a void var and then removing the property leaves no recorded name at all.
        if (c.stored.isVoid())
            store().state.removeProperty(currentPreset, nullptr);
        const auto valuesBefore = plainValue(store(), "ch1_input");

        const auto manager = makeManager(store());
        ChangeCounter changes(*manager);
        // Restore only selects a preset by the recorded name: it broadcasts once, applies no
        // values and leaves the property as it was, even when nothing matches and the index
        // becomes -1.
        manager->restoreFromState();
        testing_support::pumpMessages(20);

        EXPECT_EQ(manager->getCurrentIndex(), c.index);
        EXPECT_EQ(manager->isModified(), c.modified);
        EXPECT_EQ(changes.count, 1);
        EXPECT_EQ(plainValue(store(), "ch1_input"), valuesBefore);
        EXPECT_EQ(store().state.getProperty(currentPreset), c.stored);
    }
}

TEST_F(PresetManagerTest, SavingTheCurrentPreset)
{
    const auto manager = makeManager(store());

    // No current preset: nothing happens.
    store().state.setProperty(currentPreset, "Gone", nullptr);
    // "Gone" names no preset, so the manager ends with no current preset.
    manager->restoreFromState();
    manager->saveCurrentPreset();
    EXPECT_EQ(manager->getNumUserPresets(), 0);
    EXPECT_FALSE(userPresetFile().exists());

    // A factory preset is saved as a new user preset, also when that name exists.
    manager->loadPreset(0);
    // Loading index 0 again between the saves keeps a factory preset current, so both saves
    // append.
    manager->saveCurrentPreset();
    manager->loadPreset(0);
    manager->saveCurrentPreset();
    ASSERT_EQ(manager->getNumUserPresets(), 2);
    EXPECT_EQ(manager->getPresetName(numFactoryPresets), "Clean Wire (User)");
    EXPECT_EQ(manager->getPresetName(numFactoryPresets + 1), "Clean Wire (User)");
    // Each append becomes current: here the second copy at numFactoryPresets + 1.
    EXPECT_EQ(manager->getCurrentIndex(), numFactoryPresets + 1);
    EXPECT_FALSE(manager->isModified());

    // A user preset takes the live state under its own name and index.
    manager->loadPreset(numFactoryPresets);
    setPlainValue(store(), "ch2_bass", 7.5f);
    // Wait for the store's timer, which is what sets the modified mark.
    testing_support::pumpMessages(300);
    ASSERT_TRUE(manager->isModified());

    manager->saveCurrentPreset();
    EXPECT_FALSE(manager->isModified());
    EXPECT_EQ(manager->getCurrentIndex(), numFactoryPresets);
    EXPECT_EQ(manager->getNumUserPresets(), 2);
    // The file's state attribute for the first preset of that name now carries the serialized 7.5.
    EXPECT_TRUE(userStateOf(userPresetFile(), "Clean Wire (User)").contains("value=\"7.5\""));

    // Loading away and back proves the saved state is what gets applied.
    manager->loadPreset(0);
    manager->loadPreset(numFactoryPresets);
    EXPECT_NEAR(plainValue(store(), "ch2_bass"), 7.5f, 1.0e-5f);
}

TEST_F(PresetManagerTest, SaveAsNewAppendsEvenUnderARepeatedName)
{
    const auto manager = makeManager(store());
    // Factory preset 3, whose name stays recorded after the saves below.
    manager->loadPreset(3);

    manager->saveAsNew("Same");
    manager->saveAsNew("Same");

    EXPECT_EQ(manager->getNumUserPresets(), 2);
    // The second save is appended at numFactoryPresets + 1 and does not overwrite the first.
    EXPECT_EQ(manager->getPresetName(numFactoryPresets + 1), "Same");
    EXPECT_EQ(manager->getCurrentIndex(), numFactoryPresets + 1);
    EXPECT_EQ(storedName(store()), "Tape Squeeze") << "saving does not rewrite the recorded name";
}

TEST_F(PresetManagerTest, CopyingAppliesTheSourceThenStoresTheResult)
{
    const auto manager = makeManager(store());
    manager->loadPreset(0);
    setPlainValue(store(), "ch1_treble", -5.0f);

    // No source: the live state is stored and no parameter moves.
    manager->copyToUser(-1, "Live");
    EXPECT_NEAR(plainValue(store(), "ch1_treble"), -5.0f, 1.0e-5f);
    EXPECT_EQ(manager->getCurrentIndex(), numFactoryPresets);

    // A factory source replaces the live values, and the copy holds them.
    manager->copyToUser(6, "Grabbed");
    testing_support::pumpMessages(300);
    EXPECT_NEAR(plainValue(store(), "ch1_input"), 12.0f, 1.0e-5f);
    EXPECT_EQ(manager->getCurrentIndex(), numFactoryPresets + 1);
    EXPECT_EQ(manager->getCurrentPresetName(), "Grabbed");
    EXPECT_FALSE(manager->isModified());
    // Copying leaves the recorded name of the last loaded preset untouched.
    EXPECT_EQ(storedName(store()), "Clean Wire");

    // Reloading each copy shows the first holds the live state and the second the factory values.
    manager->loadPreset(0);
    manager->loadPreset(numFactoryPresets);
    EXPECT_NEAR(plainValue(store(), "ch1_treble"), -5.0f, 1.0e-5f);
    manager->loadPreset(numFactoryPresets + 1);
    EXPECT_NEAR(plainValue(store(), "ch1_input"), 12.0f, 1.0e-5f);
    EXPECT_NEAR(plainValue(store(), "ch2_output"), -10.0f, 1.0e-5f);
}

TEST_F(PresetManagerTest, DeletingClampsTheCurrentIndex)
{
    const auto manager = makeManager(store());
    const auto F = numFactoryPresets;
    // User presets at F, F + 1 and F + 2, with "Three" current after the last save.
    manager->saveAsNew("One");
    manager->saveAsNew("Two");
    manager->saveAsNew("Three");

    // A factory index changes nothing and writes nothing.
    userPresetFile().deleteFile();
    manager->deletePreset(4);
    EXPECT_EQ(manager->getNumUserPresets(), 3);
    EXPECT_FALSE(userPresetFile().exists());

    // The current last one: the new last becomes current; the modified mark stays.
    setPlainValue(store(), "ch1_input", 1.0f);
    testing_support::pumpMessages(300);
    ASSERT_TRUE(manager->isModified());
    manager->deletePreset(F + 2);
    EXPECT_EQ(manager->getCurrentIndex(), F + 1);
    EXPECT_EQ(manager->getCurrentPresetName(), "Two");
    EXPECT_TRUE(manager->isModified());
    EXPECT_NEAR(plainValue(store(), "ch1_input"), 1.0f, 1.0e-5f);

    // A preset before the current one: the following presets move down.
    manager->deletePreset(F);
    EXPECT_EQ(manager->getPresetName(F), "Two");
    EXPECT_EQ(manager->getCurrentIndex(), F);

    // With no user preset left the last factory preset becomes current.
    manager->deletePreset(F);
    EXPECT_EQ(manager->getNumUserPresets(), 0);
    EXPECT_EQ(manager->getCurrentIndex(), F - 1);

    // No current preset: index 0.
    manager->saveAsNew("Four");
    store().state.setProperty(currentPreset, "Nowhere", nullptr);
    // "Nowhere" matches nothing, so no preset is current when "Four" at F is deleted.
    manager->restoreFromState();
    manager->deletePreset(F);
    EXPECT_EQ(manager->getCurrentIndex(), 0);
}

TEST_F(PresetManagerTest, AUserPresetReplacesTheWholeStateAndRecordsItsOwnName)
{
    const auto manager = makeManager(store());
    manager->loadPreset(1);
    // "Warm" captures the values of factory preset 1.
    manager->saveAsNew("Warm");
    // Loading factory preset 9 changes the live values, so only a full replace can bring the
    // numbers below back.
    manager->loadPreset(9);

    manager->loadPreset(numFactoryPresets);
    testing_support::pumpMessages(300);

    EXPECT_NEAR(plainValue(store(), "ch1_output"), -1.32f, 1.0e-5f);
    EXPECT_EQ(plainValue(store(), "stereo_mode"), 2.0f);
    // The user preset's own name is recorded, not the name of the factory preset it came from.
    EXPECT_EQ(storedName(store()), "Warm");
    EXPECT_FALSE(manager->isModified());
}

TEST_F(PresetManagerTest, StoredStatesThatCannotBeAppliedApplyNothing)
{
    // The same PARAM as in the other entries, wrapped in the expected root tag, so only this one
    // is well formed.
    const juce::String valid = "<Orvenda><PARAM id=\"ch1_input\" value=\"4\"/></Orvenda>";
    juce::XmlElement file("UserPresets");
    const std::pair<const char*, juce::String> presets[] = {
        {"Cut off", "<Orvenda><PARAM id=\"ch1_input\" value=\"4\""},
        {"Foreign", "<Other><PARAM id=\"ch1_input\" value=\"4\"/></Other>"},
        {"Empty", {}},
        {"Deep", "<Orvenda>" + juce::String::repeatedString("<a>", 200) +
                     juce::String::repeatedString("</a>", 200) +
                     "<PARAM id=\"ch1_input\" value=\"4\"/></Orvenda>"},
        {"Valid", valid},
        {"Not a number",
         "<Orvenda><PARAM id=\"ch1_input\" value=\"nan\"/><PARAM id=\"ch1_bass\" value=\"inf\"/>"
         "<PARAM id=\"ch2_bass\" value=\"3\"/></Orvenda>"},
    };
    for (const auto& [name, state] : presets)
    {
        auto* element = file.createNewChildElement("Preset");
        element->setAttribute("name", name);
        // An empty state leaves the attribute out, so "Empty" has no state attribute at all.
        if (state.isNotEmpty())
            element->setAttribute("state", state);
    }
    // SetUp deleted the preset folder, so it must exist before the file is written.
    userPresetFile().getParentDirectory().createDirectory();
    ASSERT_TRUE(file.writeTo(userPresetFile()));

    const auto manager = makeManager(store());
    ASSERT_EQ(manager->getNumUserPresets(), 6);
    // A live value that none of the first four entries may change.
    setPlainValue(store(), "ch1_input", -2.0f);

    // The first four entries each become current, unmodified and recorded by name, yet leave the
    // tree's root type and ch1_input as they were.
    for (int i = 0; i < 4; ++i)
    {
        const auto index = numFactoryPresets + i;
        SCOPED_TRACE(manager->getPresetName(index));
        manager->loadPreset(index);

        EXPECT_EQ(manager->getCurrentIndex(), index);
        EXPECT_FALSE(manager->isModified());
        EXPECT_EQ(store().state.getType().toString(), "Orvenda");
        EXPECT_EQ(storedName(store()), manager->getPresetName(index));
        EXPECT_NEAR(plainValue(store(), "ch1_input"), -2.0f, 1.0e-5f);
    }

    manager->loadPreset(numFactoryPresets + 4);
    // The valid entry applies its 4.
    EXPECT_NEAR(plainValue(store(), "ch1_input"), 4.0f, 1.0e-5f);

    // Values that are not numbers fall back to the defaults instead of reaching the audio.
    manager->loadPreset(numFactoryPresets + 5);
    // After the valid entry set 4, the NaN entry still brings ch1_input to 0, so a loaded state
    // replaces values rather than keeping old ones.
    EXPECT_EQ(plainValue(store(), "ch1_input"), 0.0f);
    EXPECT_EQ(plainValue(store(), "ch1_bass"), 0.0f);
    EXPECT_NEAR(plainValue(store(), "ch2_bass"), 3.0f, 1.0e-5f);
}

TEST_F(PresetManagerTest, SeveralOperationsInOneTurnBringOneCallback)
{
    const auto manager = makeManager(store());
    ChangeCounter changes(*manager);

    // Five operations with no message pumping between them.
    manager->loadPreset(1);
    manager->saveAsNew("x");
    manager->loadPreset(0);
    manager->restoreFromState();
    manager->deletePreset(numFactoryPresets);
    testing_support::pumpMessages(50);

    EXPECT_EQ(changes.count, 1);
}
