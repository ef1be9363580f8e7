// The user preset file and the single-preset files of PresetManager.
#include "PresetManager.h"

#include "../engine/SafeXml.h"

#include <optional>

namespace
{
const char* const userPresetsTag = "UserPresets";
const char* const userPresetTag = "Preset";
const char* const singlePresetTag = "HalvanePreset";

// The user presets in a user preset file; nothing when the file exists but cannot be
// read as one, an empty list when there is no file.
std::optional<std::vector<PresetManager::UserPreset>> readUserPresets(const juce::File& file)
{
    std::vector<PresetManager::UserPreset> presets;
    if (!file.existsAsFile())
        return presets;

    const auto xml = parseXmlSafely(file.loadFileAsString());
    if (xml == nullptr || xml->getTagName() != userPresetsTag)
        return std::nullopt;

    for (const auto* element : xml->getChildIterator())
    {
        if (element->getTagName() != userPresetTag)
            continue;

        const auto name = element->getStringAttribute("name");
        if (name.isNotEmpty())
            presets.push_back({name, element->getStringAttribute("state")});
    }
    return presets;
}

// Writes the document to a temporary file beside the target and moves it over the
// target only once it is complete, so that a failed write leaves the old file whole.
bool writeDocument(const juce::XmlElement& document, const juce::File& file)
{
    const auto text = document.toString();
    const auto numBytes = text.getNumBytesAsUTF8();

    // Replacing a link would cut it; the file it points to is the one to replace.
    const auto target = file.isSymbolicLink() ? file.getLinkedTarget() : file;
    const juce::TemporaryFile temporary(target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out(temporary.getFile(), 16384);
        if (!out.openedOk())
            return false;

        const auto written = out.write(text.toRawUTF8(), numBytes);
        out.flush();
        if (!written || out.getStatus().failed())
            return false;
    }

    return temporary.getFile().getSize() == static_cast<juce::int64>(numBytes) &&
           temporary.overwriteTargetFileWithTemporary();
}

// Moves an unreadable user preset file out of the way under a name that says why,
// without replacing one kept earlier.
bool keepAside(const juce::File& file)
{
    const auto baseName = file.getFileName() + ".unreadable";
    auto aside = file.getSiblingFile(baseName);
    for (int n = 2; aside.exists(); ++n)
        aside = file.getSiblingFile(baseName + "-" + juce::String(n));
    return file.moveFileTo(aside);
}

bool samePreset(const PresetManager::UserPreset& a, const PresetManager::UserPreset& b)
{
    return a.name == b.name && a.stateXml == b.stateXml;
}
} // namespace

juce::File PresetManager::userFile() const
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
        .getChildFile("HalvaneAudio")
        .getChildFile(productName + "-presets.xml");
}

void PresetManager::loadUserFile()
{
    if (auto presets = readUserPresets(userFile()))
    {
        userPresets = std::move(*presets);
        presetsLastOnDisk = userPresets;
    }
}

void PresetManager::saveUserFile()
{
    const auto file = userFile();

    if (const auto onDisk = readUserPresets(file))
        takeInPresetsAddedElsewhere(*onDisk);
    else if (!keepAside(file))
        return;

    juce::XmlElement document(userPresetsTag);
    for (const auto& preset : userPresets)
    {
        auto* element = document.createNewChildElement(userPresetTag);
        element->setAttribute("name", preset.name);
        element->setAttribute("state", preset.stateXml);
    }

    file.getParentDirectory().createDirectory();
    if (writeDocument(document, file))
        presetsLastOnDisk = userPresets;
}

// Another instance may have written the shared file since this one last read or wrote
// it. Presets found there that this manager has not seen are appended, so that its own
// indices stay put and what it deleted itself stays deleted.
void PresetManager::takeInPresetsAddedElsewhere(const std::vector<UserPreset>& presetsOnDisk)
{
    auto seen = presetsLastOnDisk;
    bool tookAny = false;

    for (const auto& preset : presetsOnDisk)
    {
        const auto match = std::find_if(seen.begin(), seen.end(),
                                        [&](const UserPreset& p) { return samePreset(p, preset); });

        if (match != seen.end())
        {
            seen.erase(match);
        }
        else
        {
            userPresets.push_back(preset);
            tookAny = true;
        }
    }

    // Seen now, whether or not the write that follows succeeds.
    presetsLastOnDisk = presetsOnDisk;

    if (tookAny)
        sendChangeMessage();
}

bool PresetManager::exportPreset(int index, const juce::File& file)
{
    if (index < 0 || index >= getNumPresets())
        return false;

    const auto state =
        isFactoryPreset(index) ? captureFactoryPresetState(index) : userPresetAt(index).stateXml;

    juce::XmlElement document(singlePresetTag);
    document.setAttribute("name", getPresetName(index));
    document.setAttribute("product", productName);
    document.setAttribute("state", state);
    return writeDocument(document, file);
}

bool PresetManager::importPreset(const juce::File& file)
{
    if (!file.existsAsFile())
        return false;

    const auto xml = parseXmlSafely(file.loadFileAsString());
    if (xml == nullptr || xml->getTagName() != singlePresetTag)
        return false;

    const auto baseName = xml->getStringAttribute("name");
    auto state = xml->getStringAttribute("state");
    if (baseName.isEmpty() || state.isEmpty())
        return false;

    auto name = baseName;
    for (int n = 2; findPreset(name) >= 0; ++n)
        name = baseName + " (" + juce::String(n) + ")";

    userPresets.push_back({name, std::move(state)});
    currentIndex = getNumPresets() - 1;
    modified = false;
    saveUserFile();
    sendChangeMessage();
    return true;
}
