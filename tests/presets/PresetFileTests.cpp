/*
 * Tests the user preset file and single-preset export and import against golden files and
 * hand-written XML. Each test builds a manager over the fixture's store through makeManager. A new
 * manager picks up the user file's presets, and saveAsNew and deletePreset rewrite that file, so a
 * later manager sees what an earlier one wrote. Exports and imports go through .hvpreset files in
 * the scratch folder. The tests check byte-for-byte output, which elements are read, the names
 * imports receive, and that refused or unreadable files change nothing.
 */
#include "PresetNames.h"
#include "PresetTestSupport.h"

using namespace preset_tests;

namespace
{
// This is the property on the store's state that names the current preset.
const juce::Identifier currentPreset("currentPreset");

// The preset folder may not exist yet, so it is created before the file is written.
void writeUserFile(const juce::String& text)
{
    userPresetFile().getParentDirectory().createDirectory();
    ASSERT_TRUE(userPresetFile().replaceWithText(text, false, false, nullptr));
}

// Returns the scratch file so it can be handed to importPreset.
juce::File writeScratch(const juce::String& name, const juce::String& text)
{
    const auto file = scratchFolder().getChildFile(name);
    file.replaceWithText(text, false, false, nullptr);
    return file;
}

// Rewrites the user file from a manager's list without changing the list.
void rewriteUserFile(PresetManager& manager)
{
    // saveAsNew appends "scratch" and writes the file. Removing the last index takes that preset
    // out and writes again, which leaves the list as it was but forces a full rewrite.
    manager.saveAsNew("scratch");
    manager.deletePreset(manager.getNumPresets() - 1);
}

// Raw bytes are compared, so line endings and the header count. On a mismatch the written text is
// printed with each carriage return shown as \r.
void expectSameBytes(const juce::File& written, const juce::String& goldenName)
{
    const auto golden = goldenFile(goldenName);
    ASSERT_TRUE(golden.existsAsFile()) << golden.getFullPathName();
    EXPECT_TRUE(bytesOf(written) == bytesOf(golden)) << goldenName << " differs; written:\n"
                                                     << written.loadFileAsString().replace("\r", "\\r");
}

// Written files start with this declaration followed by two CRLFs, as the empty-root check
// expects.
const juce::String header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";
} // namespace

class PresetFileTest : public PresetFixture
{
};

TEST_F(PresetFileTest, TheFirstSaveCreatesTheFolderAndTheFile)
{
    const auto manager = makeManager(store());
    EXPECT_EQ(manager->getNumUserPresets(), 0);
    EXPECT_FALSE(presetFolder().exists());

    manager->saveAsNew("First");

    EXPECT_TRUE(userPresetFile().existsAsFile());
    EXPECT_EQ(juce::XmlDocument::parse(userPresetFile())->getNumChildElements(), 1);
}

TEST_F(PresetFileTest, UserPresetFileIsWrittenByteForByteAndReadBackUnchanged)
{
    {
        const auto manager = makeManager(store());
        manager->loadPreset(0);
        manager->saveAsNew(preset_names::length52);
        // Index 8 is Stereo Image, whose stereo_mode is 1. The last three saves take that state,
        // which the later load of numFactoryPresets + 1 reads back.
        manager->loadPreset(8);
        manager->saveAsNew(preset_names::length53);
        manager->saveAsNew(preset_names::escapedTo53);
        manager->saveAsNew(preset_names::awkward);
    }
    expectSameBytes(userPresetFile(), "Orvenda-presets.xml");

    // A new manager reads every name and state back exactly: its own rewrite is identical.
    const auto manager = makeManager(store());
    // All four saves came back in order; the last one has the awkward name.
    ASSERT_EQ(manager->getNumUserPresets(), 4);
    EXPECT_EQ(manager->getPresetName(numFactoryPresets + 3), preset_names::awkward);
    // The rewrite must still match the golden file, showing that reading lost nothing.
    rewriteUserFile(*manager);
    expectSameBytes(userPresetFile(), "Orvenda-presets.xml");

    manager->loadPreset(numFactoryPresets + 1);
    EXPECT_EQ(plainValue(store(), "stereo_mode"), 1.0f);
    EXPECT_EQ(store().state.getProperty(currentPreset).toString(), preset_names::length53);
}

TEST_F(PresetFileTest, DeletingTheLastUserPresetLeavesAnEmptyRoot)
{
    const auto manager = makeManager(store());
    manager->saveAsNew("Only");
    manager->deletePreset(numFactoryPresets);

    // An empty list is written as a self-closing root after the header.
    EXPECT_EQ(userPresetFile().loadFileAsString(), header + "<UserPresets/>\r\n");
}

TEST_F(PresetFileTest, UnreadableUserFilesGiveAnEmptyListAndAreNotTouchedByReading)
{
    // The cases are: not XML, the root in other letter case, a wrong root, an unclosed root,
    // 100-deep nesting and an empty file. Each gives no user presets, and reading leaves the
    // file's bytes unchanged.
    const juce::String contents[] = {
        "not xml at all",
        header + "<userpresets><Preset name=\"a\" state=\"b\"/></userpresets>\r\n",
        header + "<Presets><Preset name=\"a\" state=\"b\"/></Presets>\r\n",
        "<UserPresets><Preset name=\"a\" state=\"b\"/>",
        "<UserPresets>" + juce::String::repeatedString("<x>", 100) +
            juce::String::repeatedString("</x>", 100) + "<Preset name=\"a\" state=\"b\"/></UserPresets>",
        {},
    };

    for (const auto& text : contents)
    {
        SCOPED_TRACE(text.substring(0, 40));
        writeUserFile(text);
        const auto before = bytesOf(userPresetFile());

        const auto manager = makeManager(store());

        EXPECT_EQ(manager->getNumUserPresets(), 0);
        EXPECT_TRUE(bytesOf(userPresetFile()) == before);
    }
}

TEST_F(PresetFileTest, OnlyNamedPresetElementsAreRead)
{
    // Of six elements only three count. A Preset with no name or an empty name is skipped, as is a
    // non-Preset element. A preset with no state is kept, and so is a duplicate name with a child
    // element.
    writeUserFile(header + "<UserPresets>\r\n"
                           "  <Preset name=\"One\" state=\"&lt;Orvenda/&gt;\"/>\r\n"
                           "  <Preset state=\"&lt;Orvenda/&gt;\"/>\r\n"
                           "  <Preset name=\"\" state=\"&lt;Orvenda/&gt;\"/>\r\n"
                           "  <Other name=\"Other\" state=\"&lt;Orvenda/&gt;\"/>\r\n"
                           "  <Preset name=\"Stateless\"/>\r\n"
                           "  <Preset name=\"One\" state=\"&lt;Orvenda/&gt;\"><Child/></Preset>\r\n"
                           "</UserPresets>\r\n");

    const auto manager = makeManager(store());
    ASSERT_EQ(manager->getNumUserPresets(), 3);
    EXPECT_EQ(manager->getPresetName(numFactoryPresets), "One");
    EXPECT_EQ(manager->getPresetName(numFactoryPresets + 1), "Stateless");
    EXPECT_EQ(manager->getPresetName(numFactoryPresets + 2), "One");

    setPlainValue(store(), "ch2_input", 3.0f);
    // Loading the stateless preset makes it current but writes no parameter, so ch2_input keeps
    // its 3.
    manager->loadPreset(numFactoryPresets + 1);
    EXPECT_EQ(manager->getCurrentPresetName(), "Stateless");
    EXPECT_NEAR(plainValue(store(), "ch2_input"), 3.0f, 1.0e-5f);
}

TEST_F(PresetFileTest, ExportedFilesAreWrittenByteForByteAndImportUnchanged)
{
    struct Case
    {
        juce::String name;
        const char* golden;
    };
    const Case cases[] = {
        {preset_names::length34, "length34.hvpreset"}, {preset_names::length35, "length35.hvpreset"},
        {preset_names::length52, "length52.hvpreset"}, {preset_names::length53, "length53.hvpreset"},
        {preset_names::awkward, "awkward.hvpreset"},
    };

    {
        const auto manager = makeManager(store());
        // Every preset saved below shares Clean Wire's state; only the names differ.
        manager->loadPreset(0);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.golden);
            manager->saveAsNew(c.name);
            const auto file = scratchFolder().getChildFile(c.golden);
            ASSERT_TRUE(manager->exportPreset(manager->getCurrentIndex(), file));
            expectSameBytes(file, c.golden);
        }

        const auto factoryFile = scratchFolder().getChildFile("Stereo Image.hvpreset");
        // Index 8 is a factory preset, which exports to its own golden file as well.
        ASSERT_TRUE(manager->exportPreset(8, factoryFile));
        expectSameBytes(factoryFile, "Stereo Image.hvpreset");
    }

    // Imported into an empty list, each comes back under its own name with its own state.
    userPresetFile().deleteFile();
    // With the user file deleted, each import starts from an empty list. Re-exporting must
    // reproduce the golden bytes, so import keeps both name and state as written.
    const auto manager = makeManager(store());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.golden);
        ASSERT_TRUE(manager->importPreset(goldenFile(c.golden)));
        EXPECT_EQ(manager->getCurrentPresetName(), c.name);

        const auto again = scratchFolder().getChildFile("again.hvpreset");
        ASSERT_TRUE(manager->exportPreset(manager->getCurrentIndex(), again));
        expectSameBytes(again, c.golden);
    }
}

TEST_F(PresetFileTest, ImportAddsAnUnappliedCurrentPresetUnderAFreeName)
{
    const auto manager = makeManager(store());
    manager->loadPreset(0);
    const auto exported = scratchFolder().getChildFile("wire.hvpreset");
    ASSERT_TRUE(manager->exportPreset(0, exported));

    // The load and edit make the store's state differ from the exported Clean Wire. Pumping
    // messages lets the edit settle before changes are counted.
    manager->loadPreset(2);
    setPlainValue(store(), "ch1_input", -4.0f);
    testing_support::pumpMessages(300);
    ChangeCounter changes(*manager);

    ASSERT_TRUE(manager->importPreset(exported));
    // "Clean Wire" is taken by the factory preset, so the import gets "(2)" and then "(3)". It
    // lands first among user presets and becomes current unmodified, yet the live value and the
    // stored currentPreset stay as they were, so import applies nothing.
    EXPECT_EQ(manager->getCurrentPresetName(), "Clean Wire (2)");
    EXPECT_EQ(manager->getCurrentIndex(), numFactoryPresets);
    EXPECT_FALSE(manager->isModified());
    EXPECT_NEAR(plainValue(store(), "ch1_input"), -4.0f, 1.0e-5f) << "import applies nothing";
    EXPECT_EQ(store().state.getProperty(currentPreset).toString(), "Drum Toaster");

    ASSERT_TRUE(manager->importPreset(exported));
    EXPECT_EQ(manager->getCurrentPresetName(), "Clean Wire (3)");

    // Other letter case is another name; another product is welcome.
    const auto lower =
        writeScratch("lower.hvpreset", "<HalvanePreset name=\"clean wire\" product=\"Elsewhere\" "
                                       "state=\"&lt;Orvenda/&gt;\"/>");
    ASSERT_TRUE(manager->importPreset(lower));
    EXPECT_EQ(manager->getCurrentPresetName(), "clean wire");

    // The number always follows the name as read.
    const auto numbered = writeScratch("numbered.hvpreset", "<HalvanePreset name=\"Clean Wire (2)\" "
                                                            "state=\"&lt;Orvenda/&gt;\"/>");
    ASSERT_TRUE(manager->importPreset(numbered));
    // The suffix is appended to the whole name as read, so "(2)" is not bumped to "(3)".
    EXPECT_EQ(manager->getCurrentPresetName(), "Clean Wire (2) (2)");

    testing_support::pumpMessages(50);
    EXPECT_GE(changes.count, 1);

    const auto reread = makeManager(store());
    // The four imports are two Clean Wire copies, "clean wire" and the numbered one, in that
    // order.
    EXPECT_EQ(reread->getNumUserPresets(), 4);
    EXPECT_EQ(reread->getPresetName(numFactoryPresets + 2), "clean wire");
}

TEST_F(PresetFileTest, BadImportFilesAreRefusedAndChangeNothing)
{
    const auto manager = makeManager(store());
    manager->saveAsNew("Existing");
    const auto userFileBefore = bytesOf(userPresetFile());
    const auto folder = scratchFolder().getChildFile("folder.hvpreset");
    folder.createDirectory();

    // The refused sources are plain text, an empty file, a wrong root, the root in other letter
    // case, no name, no state, an empty state, 500-deep nesting, a directory and a missing file.
    const juce::File files[] = {
        writeScratch("text.hvpreset", "just some words"),
        writeScratch("empty.hvpreset", {}),
        writeScratch("root.hvpreset", "<UserPresets name=\"x\" state=\"&lt;Orvenda/&gt;\"/>"),
        writeScratch("case.hvpreset", "<halvanepreset name=\"x\" state=\"&lt;Orvenda/&gt;\"/>"),
        writeScratch("noname.hvpreset", "<HalvanePreset state=\"&lt;Orvenda/&gt;\"/>"),
        writeScratch("nostate.hvpreset", "<HalvanePreset name=\"x\"/>"),
        writeScratch("emptystate.hvpreset", "<HalvanePreset name=\"x\" state=\"\"/>"),
        writeScratch("deep.hvpreset", "<HalvanePreset name=\"x\" state=\"&lt;Orvenda/&gt;\">" +
                                          juce::String::repeatedString("<a>", 500) +
                                          juce::String::repeatedString("</a>", 500) + "</HalvanePreset>"),
        folder,
        scratchFolder().getChildFile("missing.hvpreset"),
    };

    // The counter is made after the save, so a count of zero means no refused import announced a
    // change.
    ChangeCounter changes(*manager);
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.getFileName());
        EXPECT_FALSE(manager->importPreset(file));
    }
    testing_support::pumpMessages(50);

    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(manager->getNumUserPresets(), 1);
    EXPECT_EQ(manager->getCurrentPresetName(), "Existing");
    EXPECT_TRUE(bytesOf(userPresetFile()) == userFileBefore);
}

TEST_F(PresetFileTest, ExportingAUserPresetWritesItsStoredState)
{
    const auto manager = makeManager(store());
    // Index 4 is Vintage Weight, whose ch1_bass is 5.16. The edit to -9 comes after saving, so the
    // export must carry the stored 5.16 while the live -9 and the modified flag remain.
    manager->loadPreset(4);
    manager->saveAsNew("Weighty");
    setPlainValue(store(), "ch1_bass", -9.0f);
    testing_support::pumpMessages(300);

    const auto file = scratchFolder().getChildFile("weighty.hvpreset");
    ASSERT_TRUE(manager->exportPreset(numFactoryPresets, file));

    const auto xml = juce::XmlDocument::parse(file);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getStringAttribute("name"), "Weighty");
    EXPECT_EQ(xml->getStringAttribute("product"), "Orvenda");
    const auto state = juce::XmlDocument::parse(xml->getStringAttribute("state"));
    ASSERT_NE(state, nullptr);
    EXPECT_NEAR(state->getChildByAttribute("id", "ch1_bass")->getDoubleAttribute("value"), 5.16, 1.0e-5);
    EXPECT_NEAR(plainValue(store(), "ch1_bass"), -9.0f, 1.0e-5f);
    EXPECT_TRUE(manager->isModified());
}

TEST_F(PresetFileTest, ExportingAFactoryPresetKeepsTheLiveEdits)
{
    const auto manager = makeManager(store());
    // Exports the given index and parses the state attribute out of the written file.
    const auto exported = [&](int index)
    {
        const auto file = scratchFolder().getChildFile("factory.hvpreset");
        EXPECT_TRUE(manager->exportPreset(index, file));
        const auto xml = juce::XmlDocument::parse(file);
        return juce::XmlDocument::parse(xml->getStringAttribute("state"));
    };

    struct Case
    {
        const char* what;
        int exportedIndex;
    };
    const Case cases[] = {{"the current factory preset", 3}, {"another factory preset", 6}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Index 3 is Tape Squeeze, with link 1. Whether the export is of this preset or of Smash &
        // Grab, the exported state has link 1 and currentPreset "Tape Squeeze". Meanwhile the live
        // edits, the current index and the modified flag are untouched.
        manager->loadPreset(3);
        setPlainValue(store(), "ch1_output", 2.5f);
        setPlainValue(store(), "link", 0.0f);
        // Exported right after the edit, before the store's timer has seen it.
        const auto state = exported(c.exportedIndex);

        EXPECT_NEAR(plainValue(store(), "ch1_output"), 2.5f, 1.0e-6f);
        EXPECT_EQ(plainValue(store(), "link"), 0.0f);
        EXPECT_TRUE(manager->isModified());
        EXPECT_EQ(manager->getCurrentIndex(), 3);
        EXPECT_EQ(store().state.getProperty(currentPreset).toString(), "Tape Squeeze");
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->getChildByAttribute("id", "link")->getDoubleAttribute("value"), 1.0);
        EXPECT_EQ(state->getStringAttribute("currentPreset"), "Tape Squeeze");
    }

    // A user preset current and unedited: the live state stays its state, unmodified.
    manager->loadPreset(1);
    manager->saveAsNew("Mine");
    testing_support::pumpMessages(300);
    const auto state = exported(9);
    testing_support::pumpMessages(300);
    EXPECT_EQ(state->getChildByAttribute("id", "stereo_mode")->getDoubleAttribute("value"), 0.0);
    EXPECT_NEAR(plainValue(store(), "ch1_output"), -1.32f, 1.0e-5f);
    EXPECT_EQ(plainValue(store(), "stereo_mode"), 2.0f);
    EXPECT_FALSE(manager->isModified());
}

TEST_F(PresetFileTest, ExportingIntoAMissingFolderFailsAndCreatesNothing)
{
    const auto manager = makeManager(store());
    const auto folder = scratchFolder().getChildFile("nowhere");

    // When the target folder is missing, the export fails and the folder is not created.
    EXPECT_FALSE(manager->exportPreset(0, folder.getChildFile("x.hvpreset")));
    EXPECT_FALSE(folder.exists());
}
