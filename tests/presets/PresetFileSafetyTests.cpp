#include "PresetTestSupport.h"

#include "tests/support/RandomXml.h"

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

const std::string storedState =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n" + hostile_xml::stateElement("Stored", "") + "\r\n";

// A user preset file and a single-preset file, each holding one preset named by the text.
std::string userFileElement(const std::string& text, const std::string& content)
{
    return "<UserPresets>" + content + "<Preset name=\"" + text + "\" state=\"" +
           hostile_xml::escapedForAttribute(storedState) + "\"/></UserPresets>";
}

std::string singlePresetElement(const std::string& text, const std::string& content)
{
    return "<HalvanePreset name=\"" + text + "\" product=\"Orvenda\" state=\"" +
           hostile_xml::escapedForAttribute(storedState) + "\">" + content + "</HalvanePreset>";
}

void writeBytes(const juce::File& file, const std::string& bytes)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
}

// A single-preset file whose state is the given text, as JUCE writes it.
void writeStoredState(const juce::File& file, const std::string& state)
{
    juce::XmlElement preset("HalvanePreset");
    preset.setAttribute("name", "Stored");
    preset.setAttribute("product", "Orvenda");
    preset.setAttribute("state", juce::String::fromUTF8(state.data(), static_cast<int>(state.size())));
    ASSERT_TRUE(preset.writeTo(file));
}

std::vector<float> parameterValues(const juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (const auto* parameter : processor.getParameters())
        values.push_back(parameter->getValue());
    return values;
}

// Every parameter away from its default: the eight levels, power off, link on, Mono.
void setDistinctValues(juce::AudioProcessor& processor)
{
    const float values[] = {0.25f, 0.8f, 0.25f, 0.8f, 0.25f, 0.8f, 0.25f, 0.8f, 0.0f, 1.0f, 0.0f};
    const auto& parameters = processor.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
        parameters[i]->setValueNotifyingHost(values[i]);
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
protected:
    juce::MemoryBlock stateChunk()
    {
        juce::MemoryBlock chunk;
        processor->getStateInformation(chunk);
        return chunk;
    }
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

// Documents that JUCE's parser would expand, nest past any stack, read as other markup
// or never finish. A user file holding one is unreadable: no presets, nothing applied,
// and it is kept aside before the next write.
TEST_F(PresetFileSafetyTest, HostileUserFilesAreUnreadable)
{
    setDistinctValues(*processor);
    const auto before = stateChunk();

    for (const auto& document : hostile_xml::hostileDocuments(userFileElement))
    {
        SCOPED_TRACE(document.name);
        presetFolder().deleteRecursively();
        writeBytes(userPresetFile(), document.bytes);

        const auto manager = makeManager(store());
        EXPECT_EQ(manager->getNumUserPresets(), 0);
        EXPECT_EQ(stateChunk(), before);

        manager->saveAsNew("New");
        EXPECT_EQ(presetNamesIn(userPresetFile()), "New");
        EXPECT_TRUE(bytesOf(presetFolder().getChildFile("Orvenda-presets.xml.unreadable")) == document.bytes);
    }

    // The next valid file is read exactly.
    presetFolder().deleteRecursively();
    writeBytes(userPresetFile(), userFileElement("Valid", ""));
    const auto manager = makeManager(store());
    ASSERT_EQ(manager->getNumUserPresets(), 1);
    manager->loadPreset(numFactoryPresets);
    EXPECT_EQ(plainValue(store(), "ch1_input"), 5.0f);
    EXPECT_EQ(plainValue(store(), "ch1_bass"), 0.0f);
}

// Nothing is imported and nothing written.
TEST_F(PresetFileSafetyTest, HostileSinglePresetFilesAreNotImported)
{
    setDistinctValues(*processor);
    const auto before = stateChunk();
    const auto manager = makeManager(store());
    const auto file = scratchFolder().getChildFile("hostile.hvpreset");

    for (const auto& document : hostile_xml::hostileDocuments(singlePresetElement))
    {
        writeBytes(file, document.bytes);
        EXPECT_FALSE(manager->importPreset(file)) << document.name;
    }
    EXPECT_EQ(manager->getNumUserPresets(), 0);
    EXPECT_FALSE(presetFolder().exists());
    EXPECT_EQ(stateChunk(), before);

    writeBytes(file, singlePresetElement("Valid", ""));
    ASSERT_TRUE(manager->importPreset(file));
    manager->loadPreset(numFactoryPresets);
    EXPECT_EQ(plainValue(store(), "ch1_input"), 5.0f);
    EXPECT_EQ(plainValue(store(), "ch1_bass"), 0.0f);
}

// The stored state is not read at import, so such a preset imports; loading it, then or
// from the user file later, makes it current and applies nothing.
TEST_F(PresetFileSafetyTest, HostileStoredStatesApplyNothing)
{
    setDistinctValues(*processor);
    const auto before = parameterValues(*processor);
    const auto file = scratchFolder().getChildFile("stored.hvpreset");

    // Past the nesting bound, yet small enough for the file around it to be read.
    for (const auto& document : hostile_xml::hostileDocuments(hostile_xml::stateElement, 100))
    {
        if (!document.isText)
            continue;
        SCOPED_TRACE(document.name);
        presetFolder().deleteRecursively();
        writeStoredState(file, document.bytes);

        {
            const auto manager = makeManager(store());
            ASSERT_TRUE(manager->importPreset(file));
            manager->loadPreset(numFactoryPresets);
            EXPECT_EQ(manager->getCurrentPresetName(), "Stored");
        }
        const auto later = makeManager(store());
        ASSERT_EQ(later->getNumUserPresets(), 1);
        later->loadPreset(numFactoryPresets);
        EXPECT_EQ(parameterValues(*processor), before);
        EXPECT_EQ(store().state["currentPreset"].toString(), "Stored");
    }

    writeStoredState(file, storedState);
    const auto manager = makeManager(store());
    ASSERT_TRUE(manager->importPreset(file));
    manager->loadPreset(manager->getCurrentIndex());
    EXPECT_EQ(plainValue(store(), "ch1_input"), 5.0f);
    EXPECT_EQ(plainValue(store(), "ch1_bass"), 0.0f);
}

// Megabytes of escaped markup in one attribute would take JUCE's parser minutes to read:
// a file holding the stack-overflowing state is refused at once, as unreadable.
TEST_F(PresetFileSafetyTest, AStoredStateTooCostlyToReadMakesItsFileUnreadable)
{
    setDistinctValues(*processor);
    const auto before = stateChunk();
    const auto document = hostile_xml::hostileDocuments(hostile_xml::stateElement).front();
    const auto file = scratchFolder().getChildFile("stored.hvpreset");
    writeStoredState(file, document.bytes);

    const auto manager = makeManager(store());
    EXPECT_FALSE(manager->importPreset(file));
    EXPECT_EQ(manager->getNumUserPresets(), 0);
    EXPECT_FALSE(presetFolder().exists());

    juce::XmlElement userFile("UserPresets");
    auto* preset = userFile.createNewChildElement("Preset");
    preset->setAttribute("name", "Stored");
    preset->setAttribute("state", juce::String::fromUTF8(document.bytes.data(), int(document.bytes.size())));
    presetFolder().createDirectory();
    ASSERT_TRUE(userFile.writeTo(userPresetFile()));
    EXPECT_EQ(makeManager(store())->getNumUserPresets(), 0);
    EXPECT_EQ(stateChunk(), before);
}

// A file is read as JUCE reads text files: by its byte order mark, and as Windows-1252
// when it is not UTF-8. (A state chunk has no such leeway: it is UTF-8 or nothing.)
TEST_F(PresetFileSafetyTest, UserFilesInOtherEncodingsAreRead)
{
    const struct
    {
        const char* name;
        std::string bytes;
        juce::String presetName;
    } cases[] = {
        {"UTF-16 with a byte order mark", hostile_xml::utf16WithByteOrderMark(userFileElement("Wide", "")),
         "Wide"},
        {"Windows-1252", userFileElement("Caf\xe9", ""), juce::CharPointer_UTF8("Caf\xc3\xa9")},
    };
    for (const auto& c : cases)
    {
        writeBytes(userPresetFile(), c.bytes);
        const auto manager = makeManager(store());
        ASSERT_EQ(manager->getNumUserPresets(), 1) << c.name;
        EXPECT_EQ(manager->getPresetName(numFactoryPresets), c.presetName) << c.name;
        manager->loadPreset(numFactoryPresets);
        EXPECT_EQ(plainValue(store(), "ch1_input"), 5.0f) << c.name;
    }
}

// Random documents from XML's own pieces, document types and entities among them, as a
// user preset file, a single-preset file and the state stored in one.
TEST_F(PresetFileSafetyTest, ThousandsOfRandomXmlFilesAndStoredStates)
{
    processor->prepareToPlay(48000.0, 64);
    hostile_xml::RandomXml random(31);
    const auto singleFile = scratchFolder().getChildFile("random.hvpreset");
    const auto storedFile = scratchFolder().getChildFile("stored.hvpreset");

    for (int round = 0; round < 1000; ++round)
    {
        const auto document = random.document();
        const auto trace = "round " + std::to_string(round) + ": " + document.substr(0, 2000);
        presetFolder().deleteRecursively();
        writeBytes(userPresetFile(), document);
        writeBytes(singleFile, document);
        writeStoredState(storedFile, document);

        const auto manager = makeManager(store());
        for (int i = numFactoryPresets; i < std::min(manager->getNumPresets(), numFactoryPresets + 3); ++i)
        {
            manager->loadPreset(i);
            ASSERT_TRUE(processesFinite(*processor)) << trace;
        }
        for (const auto& file : {singleFile, storedFile})
            if (manager->importPreset(file))
            {
                manager->loadPreset(manager->getCurrentIndex());
                ASSERT_TRUE(processesFinite(*processor)) << trace;
            }
    }

    // A valid state still restores exactly.
    OrvendaAudioProcessor source;
    setDistinctValues(source);
    source.apvts.state.setProperty("currentPreset", "After", nullptr);
    juce::MemoryBlock chunk;
    source.getStateInformation(chunk);
    processor->setStateInformation(chunk.getData(), static_cast<int>(chunk.getSize()));
    EXPECT_EQ(parameterValues(*processor), parameterValues(source));
    EXPECT_EQ(stateChunk(), chunk);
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
