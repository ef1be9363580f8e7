#include "PresetManager.h"

#include "../engine/SafeXml.h"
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

void PresetManager::loadPreset(int index)
{
    if (index < 0 || index >= getNumPresets())
        return;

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
    const auto name = apvts.state.getProperty(currentPresetId).toString();

    for (int i = 0; i < getNumPresets(); ++i)
    {
        if (getPresetName(i) == name)
        {
            currentIndex = i;
            modified = false;
            sendChangeMessage();
            return;
        }
    }

    currentIndex = -1;
    modified = true;
    sendChangeMessage();
}

void PresetManager::saveCurrentPreset()
{
    const auto index = currentIndex;

    if (isFactoryPreset(index))
    {
        saveAsNew(getPresetName(index) + " (User)");
    }
    else if (index >= getNumFactoryPresets() && index < getNumPresets())
    {
        userPresets[static_cast<size_t>(index - getNumFactoryPresets())].stateXml = captureXml();
        modified = false;
        saveUserFile();
        sendChangeMessage();
    }
}

void PresetManager::saveAsNew(const juce::String& name)
{
    auto state = captureXml();
    userPresets.push_back({name, std::move(state)});
    currentIndex = getNumPresets() - 1;
    modified = false;
    saveUserFile();
    sendChangeMessage();
}

void PresetManager::copyToUser(int index, const juce::String& name)
{
    applySilently(index);
    saveAsNew(name);
}

void PresetManager::deletePreset(int index)
{
    if (index < getNumFactoryPresets() || index >= getNumPresets())
        return;

    userPresets.erase(userPresets.begin() + (index - getNumFactoryPresets()));

    const auto total = getNumPresets();
    currentIndex = currentIndex < 0 ? 0 : juce::jmin(currentIndex, juce::jmax(total - 1, 0));

    saveUserFile();
    sendChangeMessage();
}

void PresetManager::applyPreset(int index)
{
    if (index < 0)
        return;

    if (isFactoryPreset(index))
    {
        if (const auto& fn = factoryPresets[static_cast<size_t>(index)].apply)
            fn(apvts);
        return;
    }

    if (index >= getNumPresets())
        return;

    const auto xml =
        parseXmlSafely(userPresets[static_cast<size_t>(index - getNumFactoryPresets())].stateXml);

    // A stored tree of another kind would replace the plug-in's own state tree and
    // leave a project that can no longer be restored.
    if (xml == nullptr || xml->getTagName() != apvts.state.getType().toString())
        return;

    auto tree = juce::ValueTree::fromXml(*xml);
    if (!tree.isValid())
        return;

    dropNonFiniteValues(tree);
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
    const auto xml = apvts.copyState().createXml();
    return xml == nullptr ? juce::String() : xml->toString();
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
    apvts.replaceState(liveState);
    flushParameterValues(apvts);
    applying = false;

    modified = wasModified;
    return state;
}

void PresetManager::valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&)
{
    if (applying)
        return;

    modified = true;
    sendChangeMessage();
}

void PresetManager::valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) {}
void PresetManager::valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int) {}
void PresetManager::valueTreeChildOrderChanged(juce::ValueTree&, int, int) {}
void PresetManager::valueTreeParentChanged(juce::ValueTree&) {}
void PresetManager::valueTreeRedirected(juce::ValueTree&) {}
