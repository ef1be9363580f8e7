/*
 * Runs a two-channel tone stage. Each block reads the parameters and redesigns a shelving filter
 * only when its gain changed. Each sample then gets input gain, tanh saturation, a level-following
 * gain rider, the bass and treble shelves and output gain, in one of three stereo modes.
 * prepareToPlay sets the sample rate, clears filter and follower state and derives the follower
 * coefficients. After each powered block, non-finite state is cleared, and both meters are
 * smoothed toward the block's RMS. State is saved from either the live tree or a published copy,
 * depending on the calling thread.
 */
#include "PluginProcessor.h"

#include "../editor/PluginEditor.h"
#include "StoredState.h"

#include <cmath>
#include <math.h>

namespace
{
// Multiplied into both output gains after the dB conversion, whatever the output setting.
constexpr float outputTrim = 1.0593f;
// Multiplied by the linear input gain, so at 0 dB input an envelope of 1 divides the signal by
// 1.05.
constexpr float riderDepth = 0.05f;

// Every dB parameter spans -12 to +12 dB in steps of 0.01 with a linear skew.
juce::NormalisableRange<float> decibelRange()
{
    return {-12.0f, 12.0f, 0.01f, 1.0f};
}

// At or below -100 dB gives silence; -6 dB gives about 0.501.
float decibelsToGain(float decibels)
{
    return decibels > -100.0f ? powf(10.0f, 0.05f * decibels) : 0.0f;
}

// Boolean parameters hold 0 or 1, so any value above half reads as on.
bool isOn(const std::atomic<float>* value)
{
    return value->load() > 0.5f;
}

// Only the delay state is tested, since reset clears nothing else.
bool isFinite(const Biquad& filter)
{
    return std::isfinite(filter.z1) && std::isfinite(filter.z2);
}
} // namespace

// The bus layout is stereo in and out; the parameter store is built with no undo manager.
OrvendaAudioProcessor::OrvendaAudioProcessor()
    : AudioProcessor(BusesProperties()
                         .withInput("Input", juce::AudioChannelSet::stereo(), true)
                         .withOutput("Output", juce::AudioChannelSet::stereo(), true))
    , apvts(*this, nullptr, "Orvenda", createParameterLayout())
{
}

OrvendaAudioProcessor::~OrvendaAudioProcessor() = default;

// Eight dB controls, input, bass, treble and output per channel, start at 0 dB; power starts on,
// link off, and stereo mode on its third choice, Dual.
juce::AudioProcessorValueTreeState::ParameterLayout OrvendaAudioProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    const char* const decibelIds[][2] = {
        {"ch1_input", "Ch1 Input"},   {"ch1_bass", "Ch1 Bass"},     {"ch1_treble", "Ch1 Treble"},
        {"ch1_output", "Ch1 Output"}, {"ch2_input", "Ch2 Input"},   {"ch2_bass", "Ch2 Bass"},
        {"ch2_treble", "Ch2 Treble"}, {"ch2_output", "Ch2 Output"},
    };
    for (const auto& [id, name] : decibelIds)
        layout.add(std::make_unique<juce::AudioParameterFloat>(juce::ParameterID{id, 0}, name, decibelRange(),
                                                               0.0f));

    layout.add(std::make_unique<juce::AudioParameterBool>(juce::ParameterID{"power", 0}, "Power", true));
    layout.add(std::make_unique<juce::AudioParameterBool>(juce::ParameterID{"link", 0}, "Link", false));
    // The choice index is the mode number processBlock tests: 0 sums to mono, 1 shares one
    // detector, 2 runs the sides apart.
    layout.add(std::make_unique<juce::AudioParameterChoice>(
        juce::ParameterID{"stereo_mode", 0}, "Stereo Mode", juce::StringArray{"Mono", "Stereo", "Dual"}, 2));
    return layout;
}

const juce::String OrvendaAudioProcessor::getName() const
{
    return "Orvenda";
}

void OrvendaAudioProcessor::prepareToPlay(double newSampleRate, int)
{
    sampleRate = newSampleRate;
    for (auto* filter : {&bassFilterCh1, &trebleFilterCh1, &bassFilterCh2, &trebleFilterCh2})
        filter->reset();
    envelopeCh1 = envelopeCh2 = 0.0;
    meterLevelCh1.store(0.0f);
    meterLevelCh2.store(0.0f);
    // 999 lies outside the ±12 dB range, so the next updateFilters redesigns all four filters at
    // the new rate.
    for (auto& gain : gainCache)
        gain = 999.0f;
    // One-pole coefficients for time constants of 1 ms on attack and 80 ms on release; at 48 kHz
    // the attack one is 1 - exp(-1/48), about 0.0206.
    attackCoef = 1.0 - std::exp(-1.0 / (sampleRate * 0.001));
    releaseCoef = 1.0 - std::exp(-1.0 / (sampleRate * 0.08));
}

void OrvendaAudioProcessor::releaseResources() {}

// Corners are fixed at 80 Hz for bass and 8 kHz for treble; only the gain decides whether a shelf
// is redesigned.
void OrvendaAudioProcessor::updateFilters(float bass1, float treble1, float bass2, float treble2)
{
    // != is true for NaN on either side, so a NaN setting is never taken as cached.
    if (bass1 != gainCache[0])
    {
        bassFilterCh1.setLowShelf(sampleRate, 80.0, bass1);
        gainCache[0] = bass1;
    }
    if (treble1 != gainCache[1])
    {
        trebleFilterCh1.setHighShelf(sampleRate, 8000.0, treble1);
        gainCache[1] = treble1;
    }
    if (bass2 != gainCache[2])
    {
        bassFilterCh2.setLowShelf(sampleRate, 80.0, bass2);
        gainCache[2] = bass2;
    }
    if (treble2 != gainCache[3])
    {
        trebleFilterCh2.setHighShelf(sampleRate, 8000.0, treble2);
        gainCache[3] = treble2;
    }
}

// The small square term makes the two swings saturate unevenly: x = 1 gives tanh(1.07), x = -1
// gives tanh(-0.93).
float OrvendaAudioProcessor::tubeSat(float x)
{
    return tanhf(x + (0.07f * x) * x);
}

// Moves the caller's envelope toward the level by the attack fraction when rising and by the
// release fraction when falling.
void OrvendaAudioProcessor::followLevel(double level, double& envelope) const
{
    if (level > envelope)
        envelope += (level - envelope) * attackCoef;
    else
        envelope += (level - envelope) * releaseCoef;
}

// Divides by 1 + envelope × amount, so louder passages are turned down; with amount 0 the sample
// passes unchanged.
float OrvendaAudioProcessor::vcaProcess(float x, double& envelope, float amount) const
{
    followLevel(std::abs(x), envelope);
    return x / (static_cast<float>(envelope) * amount + 1.0f);
}

void OrvendaAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // A buffer with fewer than two channels is left untouched, meters included.
    if (buffer.getNumChannels() < 2)
        return;

    const int numSamples = buffer.getNumSamples();
    float* const left = buffer.getWritePointer(0);
    float* const right = buffer.getWritePointer(1);

    const bool power = isOn(apvts.getRawParameterValue("power"));
    const bool link = isOn(apvts.getRawParameterValue("link"));
    // A choice parameter holds its index as a float, so rounding gives 0, 1 or 2.
    const int mode = juce::roundToInt(apvts.getRawParameterValue("stereo_mode")->load());
    const float input1 = apvts.getRawParameterValue("ch1_input")->load();
    const float bass1 = apvts.getRawParameterValue("ch1_bass")->load();
    const float treble1 = apvts.getRawParameterValue("ch1_treble")->load();
    const float output1 = apvts.getRawParameterValue("ch1_output")->load();

    // Only when unlinked and in mode 0 or 1 are the ch2 parameters read; otherwise, Dual included,
    // channel 2 takes channel 1's values.
    float input2 = input1, bass2 = bass1, treble2 = treble1, output2 = output1;
    if (!link && mode != 2)
    {
        input2 = apvts.getRawParameterValue("ch2_input")->load();
        bass2 = apvts.getRawParameterValue("ch2_bass")->load();
        treble2 = apvts.getRawParameterValue("ch2_treble")->load();
        output2 = apvts.getRawParameterValue("ch2_output")->load();
    }

    updateFilters(bass1, treble1, bass2, treble2);

    // Meter smoothing per block with a 0.3 s time constant: 512 samples at 48 kHz give 1 -
    // exp(-512/14400), about 0.035.
    const float alpha = 1.0f - expf(-static_cast<float>(numSamples) / static_cast<float>(0.3 * sampleRate));

    // With power off the audio passes unchanged and filters and followers keep their state, but
    // the meters still follow it.
    if (power)
    {
        const float gIn1 = decibelsToGain(input1);
        const float gOut1 = decibelsToGain(output1) * outputTrim;
        const float gIn2 = decibelsToGain(input2);
        const float gOut2 = decibelsToGain(output2) * outputTrim;
        // The rider depth grows with input gain, so driving harder also rides harder.
        const float amt1 = riderDepth * gIn1;
        const float amt2 = riderDepth * gIn2;

        // Mono sums both inputs at half level, runs only channel 1's chain and writes the result
        // to both outputs.
        if (mode == 0)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const float x = (left[i] + right[i]) * 0.5f * gIn1;
                const float v = vcaProcess(tubeSat(x), envelopeCh1, amt1);
                left[i] = right[i] = trebleFilterCh1.process(bassFilterCh1.process(v)) * gOut1;
            }
        }
        else if (mode == 1)
        {
            // One detector for both sides keeps the stereo image steady.
            double envelope = envelopeCh1;
            const float amount = (amt1 + amt2) * 0.5f;
            for (int i = 0; i < numSamples; ++i)
            {
                const float sL = tubeSat(left[i] * gIn1);
                const float sR = tubeSat(right[i] * gIn2);
                // The detector hears the mean of the two saturated magnitudes; envelopeCh2 is not
                // read here.
                followLevel((std::abs(sL) + std::abs(sR)) * 0.5f, envelope);
                const float g = 1.0f / (static_cast<float>(envelope) * amount + 1.0f);
                left[i] = trebleFilterCh1.process(bassFilterCh1.process(sL * g)) * gOut1;
                right[i] = trebleFilterCh2.process(bassFilterCh2.process(sR * g)) * gOut2;
            }
            // Both envelopes end equal, so switching to Dual starts both sides from the shared
            // level.
            envelopeCh1 = envelopeCh2 = envelope;
        }
        else
        {
            // Dual gives each side its own follower, filters and gains.
            for (int i = 0; i < numSamples; ++i)
            {
                const float vL = vcaProcess(tubeSat(left[i] * gIn1), envelopeCh1, amt1);
                const float vR = vcaProcess(tubeSat(right[i] * gIn2), envelopeCh2, amt2);
                left[i] = trebleFilterCh1.process(bassFilterCh1.process(vL)) * gOut1;
                right[i] = trebleFilterCh2.process(bassFilterCh2.process(vR)) * gOut2;
            }
        }

        // Checked once after the whole block, so cleared state takes effect from the next block.
        recoverFromNonFiniteState();
    }

    // An empty block carries no level: the meters keep theirs instead of dividing by zero.
    if (numSamples > 0)
    {
        updateMeter(meterLevelCh1, left, numSamples, alpha);
        updateMeter(meterLevelCh2, right, numSamples, alpha);
    }
}

// A non-finite input sample would otherwise stay in the filter and follower
// states for ever and silence the channel until the next prepareToPlay.
void OrvendaAudioProcessor::recoverFromNonFiniteState()
{
    // A filter whose delay state is non-finite is zeroed; its coefficients stay.
    for (auto* filter : {&bassFilterCh1, &trebleFilterCh1, &bassFilterCh2, &trebleFilterCh2})
        if (!isFinite(*filter))
            filter->reset();

    for (auto* envelope : {&envelopeCh1, &envelopeCh2})
        if (!std::isfinite(*envelope))
            *envelope = 0.0;
}

// Blends the block's RMS into the meter; called only with at least one sample. With alpha 0.035, a
// meter at 0 and a block RMS of 0.5 become 0.0175.
void OrvendaAudioProcessor::updateMeter(std::atomic<float>& meter, const float* samples, int numSamples,
                                        float alpha)
{
    float sum = 0.0f;
    for (int i = 0; i < numSamples; ++i)
        sum += samples[i] * samples[i];

    const float rms = sqrtf(sum / static_cast<float>(numSamples));
    const float level = rms * alpha + meter.load() * (1.0f - alpha);

    // A block with non-finite or overflowing samples would leave the level stuck there.
    if (std::isfinite(level))
        meter.store(level);
}

double OrvendaAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool OrvendaAudioProcessor::acceptsMidi() const
{
    return false;
}

bool OrvendaAudioProcessor::producesMidi() const
{
    return false;
}

bool OrvendaAudioProcessor::isMidiEffect() const
{
    return false;
}

// The host takes ownership of the returned editor.
juce::AudioProcessorEditor* OrvendaAudioProcessor::createEditor()
{
    return new OrvendaAudioProcessorEditor(*this);
}

bool OrvendaAudioProcessor::hasEditor() const
{
    return true;
}

// One fixed program; the program calls below ignore their arguments.
int OrvendaAudioProcessor::getNumPrograms()
{
    return 1;
}

int OrvendaAudioProcessor::getCurrentProgram()
{
    return 0;
}

void OrvendaAudioProcessor::setCurrentProgram(int) {}

const juce::String OrvendaAudioProcessor::getProgramName(int)
{
    return {};
}

void OrvendaAudioProcessor::changeProgramName(int, const juce::String&) {}

void OrvendaAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    // Some hosts save from a worker thread; only the message thread may write the live tree.
    const auto state =
        juce::MessageManager::existsAndIsCurrentThread() ? apvts.copyState() : publishedState.copyState();
    // A state with no XML form writes nothing, leaving destData as it was.
    if (const auto xml = state.createXml())
        copyXmlToBinary(*xml, destData);
}

void OrvendaAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    // The envelope of copyXmlToBinary, read here rather than with getXmlFromBinary
    // so that the text goes through the nesting-bounded parse.
    constexpr juce::uint32 magic = 0x21324356;
    // Needs more than the 8-byte header and the expected magic number; anything else is ignored
    // and the current state kept.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt(data) != magic)
        return;

    // The length sits in bytes 4 to 7; a value that turns non-positive in the int cast leaves the
    // state alone.
    const auto storedLength =
        static_cast<int>(juce::ByteOrder::littleEndianInt(static_cast<const char*>(data) + 4));
    if (storedLength <= 0)
        return;

    // The text stops at whichever comes first, the end of the data or the stored length.
    const auto text =
        juce::String::fromUTF8(static_cast<const char*>(data) + 8, juce::jmin(sizeInBytes - 8, storedLength));
    // The state is replaced only when stateFromXml returns a valid tree of the store's type.
    const auto state = stateFromXml(text, apvts.state.getType());
    if (state.isValid())
        apvts.replaceState(state);
}

// Only stereo in to stereo out is accepted.
bool OrvendaAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == layouts.getMainOutputChannelSet() &&
           layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

// The factory JUCE's plugin wrappers call to create each instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OrvendaAudioProcessor();
}
