/*
 * Checks how PluginSettings keeps the editor's window width in a JUCE properties file: the default
 * when no file exists, one write per changed width, how stored text is read, and what happens when
 * the folder cannot be created. Each test starts and ends with the settings folder deleted, so no
 * test sees another's file.
 */
#include "editor/PluginSettings.h"

#include <gtest/gtest.h>

namespace
{
// Builds the default location from the same options the settings are saved under, so the tests
// inspect the file PluginSettings is expected to read and write.
juce::File settingsFile()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Orvenda";
    options.filenameSuffix = "settings";
    options.folderName = "HalvaneAudio";
    options.osxLibrarySubFolder = "Application Support";
    return options.getDefaultFile();
}

struct Settings : ::testing::Test
{
    // Deletes the whole folder, not just the file, so a test can check that only reading creates
    // no folder at all.
    void SetUp() override { settingsFile().getParentDirectory().deleteRecursively(); }
    void TearDown() override { SetUp(); }

    // Writes the width as raw text through a separate PropertiesFile, so a test can store text
    // such as "812px" that a width setter would not write.
    static void store(const juce::String& text)
    {
        juce::PropertiesFile file(settingsFile(), {});
        file.setValue("windowWidth", text);
        ASSERT_TRUE(file.save());
    }
};
} // namespace

TEST_F(Settings, NoFileGivesDefaultWidthAndWritesNothing)
{
    {
        PluginSettings settings;
        EXPECT_EQ(settings.getWindowWidth(), 1000);
    }
    EXPECT_FALSE(settingsFile().exists());
    EXPECT_FALSE(settingsFile().getParentDirectory().exists());
}

TEST_F(Settings, NewWidthIsWrittenAtOnceAndAnUnchangedOneNotAgain)
{
    PluginSettings settings;
    settings.setWindowWidth(1500);
    ASSERT_TRUE(settingsFile().existsAsFile());
    EXPECT_EQ(juce::PropertiesFile(settingsFile(), {}).getIntValue("windowWidth"), 1500);

    // With the file gone, a second set to the same 1500 must not write again, while the instance
    // still reports 1500.
    ASSERT_TRUE(settingsFile().deleteFile());
    settings.setWindowWidth(1500);
    EXPECT_FALSE(settingsFile().exists());
    EXPECT_EQ(settings.getWindowWidth(), 1500);
}

TEST_F(Settings, StoredTextIsReadAsItsLeadingInteger)
{
    const struct
    {
        const char* text;
        int width;
    } cases[] = {{"5000", 5000}, {"812px", 812}, {"wide", 0}, {"", 0}};
    for (const auto& c : cases)
    {
        store(c.text);
        EXPECT_EQ(PluginSettings().getWindowWidth(), c.width) << c.text;
    }
}

TEST_F(Settings, EachInstanceKeepsWhatItReadOrStored)
{
    store("1200");
    // older reads 1200 before a stores 1500 and still reports 1200, so instances hold their own
    // copy, while a new instance reads the stored 1500.
    PluginSettings older;
    PluginSettings a;
    a.setWindowWidth(1500);
    EXPECT_EQ(older.getWindowWidth(), 1200);
    EXPECT_EQ(PluginSettings().getWindowWidth(), 1500);
}

TEST_F(Settings, UnwritableFolderKeepsTheWidthInMemory)
{
    // A plain file where the folder should be: the folder cannot be created.
    ASSERT_TRUE(settingsFile().getParentDirectory().replaceWithText("in the way"));
    {
        // The write cannot succeed here, yet the instance keeps reporting the width it was given,
        // and the blocking file is still a file afterwards.
        PluginSettings settings;
        settings.setWindowWidth(1300);
        EXPECT_EQ(settings.getWindowWidth(), 1300);
    }
    EXPECT_TRUE(settingsFile().getParentDirectory().existsAsFile());
    settingsFile().getParentDirectory().deleteFile();
}
