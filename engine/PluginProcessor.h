/*
 * Declares the processor that owns the parameter store, both channels' shelving filters and level
 * followers, and two public meter levels. The audio thread writes the filters, envelopes and
 * meters each block. State is saved either from apvts on the message thread or from publishedState
 * elsewhere.
 */
#pragma once

#include "../editor/PluginSettings.h"
#include "Biquad.h"
#include "PublishedState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class OrvendaAudioProcessor : public juce::AudioProcessor
{
public:
    OrvendaAudioProcessor();
    ~OrvendaAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay(double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    using juce::AudioProcessor::processBlock;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;

    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    void updateFilters(float bass1, float treble1, float bass2, float treble2);
    static float tubeSat(float x);
    float vcaProcess(float x, double& envelope, float amount) const;

    // Declared before publishedState, which is built from it and listens to it; members are
    // constructed in declaration order.
    juce::AudioProcessorValueTreeState apvts;
    // Smoothed RMS of each output channel, stored once per block.
    std::atomic<float> meterLevelCh1{0.0f};
    std::atomic<float> meterLevelCh2{0.0f};
    // Per-user settings file, kept apart from the state the host saves.
    PluginSettings pluginSettings;

private:
    void followLevel(double level, double& envelope) const;
    void recoverFromNonFiniteState();
    static void updateMeter(std::atomic<float>& meter, const float* samples, int numSamples, float alpha);

    // What threads other than the message thread save from.
    PublishedState publishedState{apvts};

    // Replaced by prepareToPlay; used for filter design and meter smoothing.
    double sampleRate = 44100.0;
    Biquad bassFilterCh1;
    Biquad trebleFilterCh1;
    Biquad bassFilterCh2;
    Biquad trebleFilterCh2;
    // Gains each filter was last designed with, ordered ch1 bass, ch1 treble, ch2 bass, ch2
    // treble; 999 forces a redesign.
    float gainCache[4] = {999.0f, 999.0f, 999.0f, 999.0f};
    double envelopeCh1 = 0.0;
    double envelopeCh2 = 0.0;
    // Zero until prepareToPlay sets them, so before then the envelopes never move.
    double attackCoef = 0.0;
    double releaseCoef = 0.0;

    friend struct ProcessorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OrvendaAudioProcessor)
};
