#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

// Sets one factory preset's values on the parameter store it is given.
using FactoryPresetFn = std::function<void(juce::AudioProcessorValueTreeState&)>;

// The preset model of one open editor: the registered factory presets, the user
// presets kept in the per-user preset file, the current preset and its modified mark.
// Every change is announced through the change broadcaster, asynchronously.
//
// Combined index: factory presets 0 to F - 1 in registration order, then user presets
// F to F + U - 1 in list order; -1 or any index outside names no preset.
class PresetManager : public juce::ChangeBroadcaster, private juce::ValueTree::Listener
{
public:
    struct FactoryPreset
    {
        juce::String name;
        FactoryPresetFn apply;
    };

    struct UserPreset
    {
        juce::String name;
        juce::String stateXml; // the whole state tree as the text of an XML document
    };

    // Reads the user preset file and starts listening to the store's state tree.
    PresetManager(juce::AudioProcessorValueTreeState& store, const juce::String& productWord);
    ~PresetManager() override;

    void addFactoryPreset(const juce::String& name, FactoryPresetFn fn);

    int getNumFactoryPresets() const;
    int getNumUserPresets() const;
    int getNumPresets() const;
    int getCurrentIndex() const;
    bool isModified() const;
    bool isFactoryPreset(int index) const;
    juce::String getPresetName(int index) const;
    juce::String getCurrentPresetName() const;

    // Applies the preset, makes it current and records its name as "currentPreset".
    void loadPreset(int index);
    // Makes current the first preset named by "currentPreset", applying nothing.
    void restoreFromState();
    // Stores the live state into the current user preset; a factory preset is saved
    // as a new user preset named after it with " (User)".
    void saveCurrentPreset();
    void saveAsNew(const juce::String& name);
    // Applies the preset, then stores the result as a new user preset.
    void copyToUser(int index, const juce::String& name);
    void deletePreset(int index);

    // Writes one preset as a single-preset file; false when nothing was written.
    bool exportPreset(int index, const juce::File& file);
    // Adds the preset of a single-preset file as a new, current user preset;
    // false when the file is not a valid single-preset file.
    bool importPreset(const juce::File& file);

    juce::AudioProcessorValueTreeState& apvts;

private:
    bool isUserPreset(int index) const;
    UserPreset& userPresetAt(int index);
    const UserPreset& userPresetAt(int index) const;
    // The first preset with this name, or -1.
    int findPreset(const juce::String& name) const;

    void applyPreset(int index);
    void applySilently(int index);
    juce::String captureXml() const;
    juce::String captureFactoryPresetState(int index);

    juce::File userFile() const;
    void loadUserFile();
    void saveUserFile();
    void takeInPresetsAddedElsewhere(const std::vector<UserPreset>& presetsOnDisk);

    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged(juce::ValueTree& parent, int oldIndex, int newIndex) override;
    void valueTreeParentChanged(juce::ValueTree& tree) override;
    void valueTreeRedirected(juce::ValueTree& tree) override;

    juce::String productName;
    std::vector<FactoryPreset> factoryPresets;
    std::vector<UserPreset> userPresets;
    int currentIndex = 0;
    bool modified = false;
    bool applying = false;

    // The user presets as this manager last read or wrote them in the shared file, so
    // that what other instances added since can be told apart from what this one deleted.
    std::vector<UserPreset> presetsLastOnDisk;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetManager)
};
