#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// Runs one block of a sine through the processor; true when every sample that comes out is finite.
inline bool processesFinite(juce::AudioProcessor& processor, int numSamples = 64)
{
    juce::AudioBuffer<float> buffer(2, numSamples);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample(ch, i, std::sin(0.05f * float(i + ch)));
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            if (!std::isfinite(buffer.getSample(ch, i)))
                return false;
    return true;
}
