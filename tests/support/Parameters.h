#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>

// Sets a parameter by ID to a plain value, the way the user interface does.
inline void setPlainValue(juce::AudioProcessorValueTreeState& store, juce::StringRef id, float value)
{
    auto* parameter = store.getParameter(id);
    ASSERT_NE(parameter, nullptr) << juce::String(id);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

inline float plainValue(juce::AudioProcessorValueTreeState& store, juce::StringRef id)
{
    return store.getRawParameterValue(id)->load();
}

// Runs a stereo buffer through the processor in place, in blocks of the given size.
inline void processInBlocks(juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, int blockSize)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block(buffer.getArrayOfWritePointers(), 2, start,
                                       std::min(blockSize, buffer.getNumSamples() - start));
        processor.processBlock(block, midi);
    }
}
