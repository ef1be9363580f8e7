/*
 * Keeps the preset list and the current preset in step with the store's state tree. Loading
 * applies a factory function or replaces the tree from a user preset's XML while the applying flag
 * is set, so the tree listener leaves the modified mark alone; any other property change sets it.
 * Each change ends in sendChangeMessage, and each save, copy, import or delete of a user preset
 * also rewrites the user file.
 */
#include "PresetManager.h"

#include "../engine/StoredState.h"

namespace
{
const juce::Identifier currentPresetId("currentPreset");

// The store copies parameter values into its tree on a timer. Doing it now, while a
// preset is being applied, keeps that later copy of the preset's own values from
// marking the freshly loaded preset modified.
void flushParameterValues(juce::AudioProcessorValueTreeState& store)
{
    store.copyState();
}
} // namespace

PresetManager::PresetManager(juce::AudioProcessorValueTreeState& store, const juce::String& productWord)
    : apvts(store)
    , productName(productWord)
{
    apvts.state.addListener(this);
    loadUserFile();
}

PresetManager::~PresetManager()
{
    apvts.state.removeListener(this);
}

void PresetManager::addFactoryPreset(const juce::String& name, FactoryPresetFn fn)
{
    jassert(fn != nullptr);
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

bool PresetManager::isUserPreset(int index) const
{
    return index >= getNumFactoryPresets() && index < getNumPresets();
}

PresetManager::UserPreset& PresetManager::userPresetAt(int index)
{
    // No range check: callers pass an index already known to be a user preset. With 3 factory
    // presets, index 4 is userPresets[1].
    return userPresets[static_cast<size_t>(index - getNumFactoryPresets())];
}

const PresetManager::UserPreset& PresetManager::userPresetAt(int index) const
{
    return userPresets[static_cast<size_t>(index - getNumFactoryPresets())];
}

int PresetManager::findPreset(const juce::String& name) const
{
    // Factory presets are scanned first, so a user preset that shares a factory preset's name is
    // never found by that name.
    for (int i = 0; i < getNumPresets(); ++i)
        if (getPresetName(i) == name)
            return i;
    return -1;
}

juce::String PresetManager::getPresetName(int index) const
{
    if (isFactoryPreset(index))
        return factoryPresets[static_cast<size_t>(index)].name;
    if (isUserPreset(index))
        return userPresetAt(index).name;
    return {};
}

juce::String PresetManager::getCurrentPresetName() const
{
    return currentIndex < 0 ? juce::String() : getPresetName(currentIndex);
}

void PresetManager::loadPreset(int index)
{
    if (index < 0 || index >= getNumPresets())
        return;

    // The flag stays set through the flush and the currentPreset write, because both change tree
    // properties that would otherwise set the modified mark.
    applying = true;
    applyPreset(index);
    flushParameterValues(apvts);
    currentIndex = index;
    apvts.state.setProperty(currentPresetId, getPresetName(index), nullptr);
    modified = false;
    applying = false;
    sendChangeMessage();
}

void PresetManager::restoreFromState()
{
    // A name missing from the list, such as a deleted preset's, gives -1. That marks the state
    // modified and leaves no preset current.
    currentIndex = findPreset(apvts.state.getProperty(currentPresetId).toString());
    modified = currentIndex < 0;
    sendChangeMessage();
}

void PresetManager::saveCurrentPreset()
{
    const auto index = currentIndex;

    if (isFactoryPreset(index))
    {
        saveAsNew(getPresetName(index) + " (User)");
    }
    else if (isUserPreset(index))
    {
        userPresetAt(index).stateXml = captureXml();
        modified = false;
        saveUserFile();
        sendChangeMessage();
    }
}

void PresetManager::saveAsNew(const juce::String& name)
{
    auto state = captureXml();
    userPresets.push_back({name, std::move(state)});
    // The new preset is last in the combined order, so its index is the total minus one. Presets
    // merged in by saveUserFile are appended after it, so this index stays valid.
    currentIndex = getNumPresets() - 1;
    modified = false;
    saveUserFile();
    sendChangeMessage();
}

void PresetManager::copyToUser(int index, const juce::String& name)
{
    // The applied preset stays as the live state afterwards, and saveAsNew captures it.
    applySilently(index);
    saveAsNew(name);
}

void PresetManager::deletePreset(int index)
{
    if (!isUserPreset(index))
        return;

    userPresets.erase(userPresets.begin() + (index - getNumFactoryPresets()));

    const auto total = getNumPresets();
    // Clamps into the shortened list, or to 0 when nothing was current. With 3 factory and 2 user
    // presets and index 4 current, deleting index 4 leaves current index 3. Nothing is applied.
    currentIndex = currentIndex < 0 ? 0 : juce::jmin(currentIndex, juce::jmax(total - 1, 0));

    saveUserFile();
    sendChangeMessage();
}

void PresetManager::applyPreset(int index)
{
    if (isFactoryPreset(index))
    {
        if (const auto& fn = factoryPresets[static_cast<size_t>(index)].apply)
            fn(apvts);
        return;
    }

    if (!isUserPreset(index))
        return;

    // When the parsed tree is not valid, the live state is left unchanged.
    const auto tree = stateFromXml(userPresetAt(index).stateXml, apvts.state.getType());
    if (tree.isValid())
        apvts.replaceState(tree);
}

void PresetManager::applySilently(int index)
{
    applying = true;
    applyPreset(index);
    flushParameterValues(apvts);
    applying = false;
}

juce::String PresetManager::captureXml() const
{
    return stateToXml(apvts.copyState());
}

juce::String PresetManager::captureFactoryPresetState(int index)
{
    // Pending edits reach the tree before the snapshot, marking the preset modified
    // as they would have anyway; the snapshot then brings them back afterwards.
    const auto liveState = apvts.copyState();
    const auto wasModified = modified;

    applying = true;
    applyPreset(index);
    auto state = captureXml();
    // Putting back the live tree keeps an export of a factory preset from changing what the editor
    // plays. The flush runs while applying is still set.
    apvts.replaceState(liveState);
    flushParameterValues(apvts);
    applying = false;

    modified = wasModified;
    return state;
}

void PresetManager::valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&)
{
    // Any property change outside a preset load marks the preset modified.
    if (applying)
        return;

    modified = true;
    sendChangeMessage();
}

// Only property changes affect the modified mark; structural changes are ignored.
void PresetManager::valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) {}
void PresetManager::valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int) {}
void PresetManager::valueTreeChildOrderChanged(juce::ValueTree&, int, int) {}
void PresetManager::valueTreeParentChanged(juce::ValueTree&) {}
void PresetManager::valueTreeRedirected(juce::ValueTree&) {}
