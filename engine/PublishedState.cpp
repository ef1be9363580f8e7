#include "PublishedState.h"

namespace
{
// The names JUCE's parameter store uses inside its tree.
const juce::Identifier parameterType("PARAM");
const juce::Identifier idProperty("id");
const juce::Identifier valueProperty("value");
} // namespace

PublishedState::Parameter::Parameter(juce::String parameterId, std::atomic<float>& plainValue)
    : id(std::move(parameterId))
    , value(plainValue)
{
}

void PublishedState::Parameter::parameterChanged(const juce::String&, float)
{
    pendingFlush = true;
}

PublishedState::PublishedState(juce::AudioProcessorValueTreeState& storeToPublish)
    : store(storeToPublish)
{
    for (auto* parameter : store.processor.getParameters())
        if (const auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            parameters.push_back(
                std::make_unique<Parameter>(ranged->paramID, *store.getRawParameterValue(ranged->paramID)));

    for (auto& parameter : parameters)
        store.addParameterListener(parameter->id, parameter.get());

    // The store flushed every value while it built its tree: nothing is pending.
    publish(true);
    store.state.addListener(this);
}

PublishedState::~PublishedState()
{
    store.state.removeListener(this);
    for (auto& parameter : parameters)
        store.removeParameterListener(parameter->id, parameter.get());
}

void PublishedState::publish(bool newTree)
{
    auto copy = store.state.createCopy();
    const juce::ScopedLock scopedLock(lock);
    std::swap(published, copy);
    if (newTree)
        for (auto& parameter : parameters)
            parameter->pendingFlush = false;
}

juce::ValueTree PublishedState::copyState() const
{
    juce::ValueTree tree;
    std::vector<bool> pending;
    {
        const juce::ScopedLock scopedLock(lock);
        tree = published;
        for (auto& parameter : parameters)
            pending.push_back(parameter->pendingFlush);
    }
    tree = tree.createCopy();

    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const auto& parameter = *parameters[i];
        const float value = parameter.value;

        // The store binds a parameter to the last child whose "id" names it, whatever its type.
        juce::ValueTree child;
        for (const auto& candidate : tree)
            if (candidate[idProperty].toString() == parameter.id)
                child = candidate;

        // Only while another thread is still installing a new tree: the store is about to
        // add the missing child and write the parameter's value into it.
        if (!child.isValid())
        {
            child = juce::ValueTree(parameterType);
            child.setProperty(idProperty, parameter.id, nullptr);
            child.setProperty(valueProperty, value, nullptr);
            tree.appendChild(child, nullptr);
            continue;
        }

        // The store's flush writes a pending value unless the stored one already reads as
        // it, so stored text such as "0.1" stays; what is not pending stays as stored, even
        // a value the parameter clamped or no value at all.
        const auto* stored = child.getPropertyPointer(valueProperty);
        if (pending[i] && (stored == nullptr || static_cast<float>(*stored) != value))
            child.setProperty(valueProperty, value, nullptr);
    }
    return tree;
}

void PublishedState::valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&)
{
    publish(false);
}

void PublishedState::valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&)
{
    publish(false);
}

void PublishedState::valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int)
{
    publish(false);
}

void PublishedState::valueTreeChildOrderChanged(juce::ValueTree&, int, int)
{
    publish(false);
}

// A new tree: the store binds its parameters to it and then flushes every pending value,
// so nothing is left pending. JUCE calls the store's own handler after this one; the
// values that its binding changes are flagged again as it goes.
void PublishedState::valueTreeRedirected(juce::ValueTree&)
{
    publish(true);
}
