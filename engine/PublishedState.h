#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

// A copy of the parameter store's state tree that threads other than the message thread
// can save from. The store's own copyState first writes pending parameter values into
// the live tree, which runs every tree listener on the calling thread; hosts that save
// from a worker thread must not do that.
class PublishedState : private juce::ValueTree::Listener
{
public:
    explicit PublishedState(juce::AudioProcessorValueTreeState& store);
    ~PublishedState() override;

    // The tree that the store's copyState would return now, built without touching the
    // live tree: the copy published by the thread that last changed it, with the values
    // that the store's flush would write taken from the parameters' atomic values.
    juce::ValueTree copyState() const;

private:
    // Stands for the flag the store keeps privately per parameter, which its next flush
    // reads: set whenever the parameter's value changes (on any thread, the audio thread
    // too). The store clears its own at every flush; this one is cleared only when a new
    // tree is installed, since after any other flush the stored value reads as the
    // parameter's until the value changes again.
    struct Parameter final : juce::AudioProcessorValueTreeState::Listener
    {
        Parameter(juce::String parameterId, std::atomic<float>& plainValue);
        void parameterChanged(const juce::String&, float) override;

        const juce::String id;
        std::atomic<float>& value;
        std::atomic<bool> pendingFlush{false};
    };

    // Publishes a copy of the live tree; a new tree also leaves nothing pending.
    void publish(bool newTree);

    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged(juce::ValueTree& parent, int oldIndex, int newIndex) override;
    void valueTreeRedirected(juce::ValueTree& tree) override;

    juce::AudioProcessorValueTreeState& store;
    std::vector<std::unique_ptr<Parameter>> parameters;

    // Held only to swap or copy the published tree and to read or clear the flags with it.
    juce::CriticalSection lock;
    juce::ValueTree published;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PublishedState)
};
