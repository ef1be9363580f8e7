#include "PresetTestSupport.h"

#if JUCE_LINUX || JUCE_MAC
#include <csignal>
#include <sys/resource.h>
#endif

using namespace preset_tests;

namespace
{
// Names joined by "|", for comparisons that print readably.
juce::String presetNamesIn(const juce::File& file)
{
    juce::StringArray names;
    if (const auto xml = juce::XmlDocument::parse(file))
        for (const auto* preset : xml->getChildIterator())
            names.add(preset->getStringAttribute("name"));
    return names.joinIntoString("|");
}

juce::String userPresetNames(const PresetManager& manager)
{
    juce::StringArray names;
    for (int i = manager.getNumFactoryPresets(); i < manager.getNumPresets(); ++i)
        names.add(manager.getPresetName(i));
    return names.joinIntoString("|");
}

// Everything in the preset folder apart from the user preset file itself.
juce::String otherFilesInPresetFolder()
{
    juce::StringArray names;
    for (const auto& entry :
         juce::RangedDirectoryIterator(presetFolder(), false, "*", juce::File::findFilesAndDirectories))
        if (entry.getFile() != userPresetFile())
            names.add(entry.getFile().getFileName());
    names.sort(false);
    return names.joinIntoString("|");
}
} // namespace

class PresetFileSafetyTest : public PresetFixture
{
};

TEST_F(PresetFileSafetyTest, AnUnreadableUserFileIsKeptAsideBeforeTheNextWrite)
{
    const juce::String contents[] = {
        "<UserPresets><Preset name=\"Half written",
        "<?xml version=\"1.0\"?><Settings><Preset name=\"a\" state=\"b\"/></Settings>",
        "<UserPresets>" + juce::String::repeatedString("<x>", 100) +
            juce::String::repeatedString("</x>", 100) + "</UserPresets>",
    };

    for (const auto& text : contents)
    {
        SCOPED_TRACE(text.substring(0, 30));
        presetFolder().createDirectory();
        ASSERT_TRUE(userPresetFile().replaceWithText(text, false, false, nullptr));

        const auto manager = makeManager(store());
        ASSERT_EQ(manager->getNumUserPresets(), 0);
        manager->saveAsNew("New");

        EXPECT_EQ(presetNamesIn(userPresetFile()), "New");
    }

    // Each unreadable file is kept under its own name; none replaces another.
    const auto kept = otherFilesInPresetFolder();
    EXPECT_EQ(
        kept,
        "Orvenda-presets.xml.unreadable|Orvenda-presets.xml.unreadable-2|Orvenda-presets.xml.unreadable-3");
    EXPECT_EQ(presetFolder().getChildFile("Orvenda-presets.xml.unreadable").loadFileAsString(), contents[0]);
    EXPECT_EQ(presetFolder().getChildFile("Orvenda-presets.xml.unreadable-2").loadFileAsString(),
              contents[1]);
    EXPECT_EQ(presetFolder().getChildFile("Orvenda-presets.xml.unreadable-3").loadFileAsString(),
              contents[2]);
}

TEST_F(PresetFileSafetyTest, TwoManagersOnOneFileKeepEachOthersPresets)
{
    OrvendaAudioProcessor otherInstance;
    const auto a = makeManager(store());
    const auto b = makeManager(otherInstance.apvts);
    const auto F = numFactoryPresets;

    a->saveAsNew("From A");
    ChangeCounter bChanges(*b);
    b->saveAsNew("From B");
    testing_support::pumpMessages(50);

    // B takes in what A added, after its own presets, and keeps its current preset.
    EXPECT_EQ(userPresetNames(*b), "From B|From A");
    EXPECT_EQ(b->getCurrentIndex(), F);
    EXPECT_EQ(b->getCurrentPresetName(), "From B");
    EXPECT_EQ(presetNamesIn(userPresetFile()), "From B|From A");
    EXPECT_EQ(bChanges.count, 1);

    // What A deletes stays deleted; what B added comes in.
    a->deletePreset(F);
    EXPECT_EQ(userPresetNames(*a), "From B");
    EXPECT_EQ(presetNamesIn(userPresetFile()), "From B");

    // Presets a manager has seen before are not taken in twice.
    a->saveAsNew("A again");
    b->saveAsNew("B again");
    EXPECT_EQ(userPresetNames(*a), "From B|A again");
    EXPECT_EQ(userPresetNames(*b), "From B|From A|B again|A again");
    EXPECT_EQ(presetNamesIn(userPresetFile()), userPresetNames(*b));
    EXPECT_EQ(b->getCurrentPresetName(), "B again");
}

TEST_F(PresetFileSafetyTest, NoTemporaryFileIsLeftBehind)
{
    const auto manager = makeManager(store());
    manager->saveAsNew("One");
    manager->saveAsNew("Two");
    manager->deletePreset(numFactoryPresets);
    ASSERT_TRUE(manager->exportPreset(0, scratchFolder().getChildFile("x.hvpreset")));

    EXPECT_TRUE(otherFilesInPresetFolder().isEmpty()) << otherFilesInPresetFolder();
    EXPECT_EQ(scratchFolder().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
}

#if JUCE_LINUX || JUCE_MAC
TEST_F(PresetFileSafetyTest, AUserFileThatIsALinkStaysALink)
{
    const auto realFile = scratchFolder().getChildFile("synced-presets.xml");
    ASSERT_TRUE(realFile.replaceWithText("<UserPresets/>", false, false, nullptr));
    presetFolder().createDirectory();
    ASSERT_TRUE(realFile.createSymbolicLink(userPresetFile(), false));

    const auto manager = makeManager(store());
    manager->saveAsNew("Through the link");

    EXPECT_TRUE(userPresetFile().isSymbolicLink());
    EXPECT_EQ(presetNamesIn(realFile), "Through the link");
}

namespace
{
// Makes every file write beyond the given size fail, as a full disk would.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }

    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};
} // namespace

TEST_F(PresetFileSafetyTest, AFailedWriteLeavesTheOldFileWhole)
{
    const auto manager = makeManager(store());
    manager->saveAsNew("Kept");
    const auto exportTarget = scratchFolder().getChildFile("target.hvpreset");
    ASSERT_TRUE(exportTarget.replaceWithText("old export", false, false, nullptr));

    OrvendaAudioProcessor otherInstance;
    makeManager(otherInstance.apvts)->saveAsNew("Elsewhere");
    const auto userFileBefore = bytesOf(userPresetFile());

    {
        const FileSizeLimit limit(static_cast<rlim_t>(userFileBefore.size() + 200));
        manager->saveAsNew("Too much");
    }
    bool exported = true;
    {
        const FileSizeLimit limit(100);
        exported = manager->exportPreset(numFactoryPresets, exportTarget);
    }

    EXPECT_FALSE(exported);
    EXPECT_TRUE(bytesOf(userPresetFile()) == userFileBefore);
    EXPECT_EQ(exportTarget.loadFileAsString(), "old export");
    EXPECT_TRUE(otherFilesInPresetFolder().isEmpty()) << otherFilesInPresetFolder();
    EXPECT_EQ(scratchFolder().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);

    // The list kept the change; the next write that fits carries it, and what another
    // instance added is taken in once.
    manager->saveCurrentPreset();
    EXPECT_EQ(userPresetNames(*manager), "Kept|Too much|Elsewhere");
    EXPECT_EQ(presetNamesIn(userPresetFile()), "Kept|Too much|Elsewhere");
}
#endif
