#include "PresetManager.h"

PresetManager::PresetManager(juce::AudioProcessorValueTreeState& store, const juce::String& productWord)
    : apvts(store)
    , productName(productWord)
{
    apvts.state.addListener(this);
}

PresetManager::~PresetManager()
{
    apvts.state.removeListener(this);
}

void PresetManager::addFactoryPreset(const juce::String& name, FactoryPresetFn fn)
{
    factoryPresets.push_back({name, std::move(fn)});
}

int PresetManager::getNumFactoryPresets() const
{
    return static_cast<int>(factoryPresets.size());
}
int PresetManager::getNumUserPresets() const
{
    return static_cast<int>(userPresets.size());
}
int PresetManager::getNumPresets() const
{
    return getNumFactoryPresets() + getNumUserPresets();
}
int PresetManager::getCurrentIndex() const
{
    return currentIndex;
}
bool PresetManager::isModified() const
{
    return modified;
}
bool PresetManager::isFactoryPreset(int index) const
{
    return index >= 0 && index < getNumFactoryPresets();
}

juce::String PresetManager::getPresetName(int index) const
{
    if (isFactoryPreset(index))
        return factoryPresets[static_cast<size_t>(index)].name;
    if (index >= getNumFactoryPresets() && index < getNumPresets())
        return userPresets[static_cast<size_t>(index - getNumFactoryPresets())].name;
    return {};
}

juce::String PresetManager::getCurrentPresetName() const
{
    return currentIndex < 0 ? juce::String() : getPresetName(currentIndex);
}

void PresetManager::loadPreset(int) {}
void PresetManager::restoreFromState() {}
void PresetManager::saveCurrentPreset() {}
void PresetManager::saveAsNew(const juce::String&) {}
void PresetManager::copyToUser(int, const juce::String&) {}
void PresetManager::deletePreset(int) {}
bool PresetManager::exportPreset(int, const juce::File&)
{
    return false;
}
bool PresetManager::importPreset(const juce::File&)
{
    return false;
}

void PresetManager::applyPreset(int) {}
void PresetManager::applySilently(int) {}
juce::String PresetManager::captureXml() const
{
    return {};
}
juce::File PresetManager::userFile() const
{
    return {};
}
void PresetManager::loadUserFile() {}
void PresetManager::saveUserFile() {}
void PresetManager::takeInPresetsAddedElsewhere() {}

void PresetManager::valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) {}
void PresetManager::valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) {}
void PresetManager::valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int) {}
void PresetManager::valueTreeChildOrderChanged(juce::ValueTree&, int, int) {}
void PresetManager::valueTreeParentChanged(juce::ValueTree&) {}
void PresetManager::valueTreeRedirected(juce::ValueTree&) {}
