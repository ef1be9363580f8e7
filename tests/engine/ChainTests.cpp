/*
 * Checks the audio processor against computations written independently of it. ReferenceChain
 * recomputes the whole chain from its formulas: saturation, an envelope-driven gain rider, bass
 * and treble shelves, and an output trim. The parameterized test runs it beside processBlock, one
 * block at a time, and compares every channel bit for bit; apply gives both sides the same
 * settings. Other tests each pin down one behaviour: power-off bypass and meter smoothing, which
 * channel 2 knobs count in each stereo mode, when shelf coefficients are recomputed, the shelves'
 * frequency response and pole radius, edge block sizes, and recovery after NaN or infinite
 * samples.
 */
#include "EngineFixture.h"
#include "ProcessorTestAccess.h"

#include <cmath>
#include <complex>
#include <math.h>

namespace
{
// Knob values in decibels, as ReferenceChain uses them: input and output go through gain(), and
// bass and treble become shelf gains.
struct ChannelSettings
{
    float input = 0, bass = 0, treble = 0, output = 0;
};

struct Settings
{
    // Plain value of stereo_mode. ReferenceChain treats 0 as Mono (one summed signal), 1 as Stereo
    // (a shared detector) and 2 as Dual (independent channels), matching the case names below.
    int mode = 2;
    // When set, ReferenceChain runs channel 2 on channel 1's settings. Dual mode does the same
    // even with link off.
    bool link = false;
    ChannelSettings ch1, ch2;
};

// Sets the parameters and returns the settings as the parameters hold them (snapped to their grid).
Settings apply(OrvendaAudioProcessor& p, const Settings& s)
{
    setPlainValue(p.apvts, "stereo_mode", float(s.mode));
    setPlainValue(p.apvts, "link", s.link ? 1.0f : 0.0f);
    // The pointer table lets one loop write both channels under the ids "ch1_..." and "ch2_...".
    const ChannelSettings* channels[] = {&s.ch1, &s.ch2};
    for (int c = 0; c < 2; ++c)
    {
        const juce::String prefix = "ch" + juce::String(c + 1) + "_";
        setPlainValue(p.apvts, prefix + "input", channels[c]->input);
        setPlainValue(p.apvts, prefix + "bass", channels[c]->bass);
        setPlainValue(p.apvts, prefix + "treble", channels[c]->treble);
        setPlainValue(p.apvts, prefix + "output", channels[c]->output);
    }

    // Starts from s so that mode and link stay as given. Only the four knobs per channel are
    // replaced by what the parameters now hold, so the reference computes with exactly the numbers
    // the processor reads.
    Settings held = s;
    ChannelSettings* heldChannels[] = {&held.ch1, &held.ch2};
    for (int c = 0; c < 2; ++c)
    {
        const juce::String prefix = "ch" + juce::String(c + 1) + "_";
        heldChannels[c]->input = plainValue(p.apvts, prefix + "input");
        heldChannels[c]->bass = plainValue(p.apvts, prefix + "bass");
        heldChannels[c]->treble = plainValue(p.apvts, prefix + "treble");
        heldChannels[c]->output = plainValue(p.apvts, prefix + "output");
    }
    return held;
}

// The chain written out once more from its defining formulas, one block at a time.
struct ReferenceChain
{
    // Sample rate in Hz, passed to the shelf designs and used to derive the follower coefficients.
    double fs;
    // One shelf pair per channel. The filter state carries across process calls, just as the
    // processor's does.
    Biquad bass[2], treble[2];
    // Follower level per channel. It starts at zero and persists between blocks; Mono and Stereo
    // use only env[0].
    double env[2] = {0, 0};
    // One-pole coefficients 1 - exp(-1 / (rate * T)), with T = 1 ms for attack and 80 ms for
    // release. At 48 kHz this gives attack ≈ 0.0206 and release ≈ 0.00026.
    double attack, release;

    explicit ReferenceChain(double rate)
        : fs(rate)
        , attack(1.0 - std::exp(-1.0 / (rate * 0.001)))
        , release(1.0 - std::exp(-1.0 / (rate * 0.08)))
    {
    }

    // tanh of x plus a squared term, so positive and negative peaks bend differently: x = 1 gives
    // ≈ 0.790, x = -1 gives ≈ -0.731. The grouping (0.07f * x) * x fixes the float rounding, which
    // matters because results are compared bit for bit.
    static float sat(float x) { return tanhf(x + (0.07f * x) * x); }
    // Decibels to linear gain: 6 dB gives ≈ 1.995, and -12 dB gives ≈ 0.251.
    static float gain(float db) { return powf(10.0f, 0.05f * db); }

    // Moves e a fraction of the way toward d, using attack when d is above e and release
    // otherwise. From e = 0 with d = 1 at 48 kHz, one step gives e ≈ 0.0206.
    void follow(double d, double& e) const { e += (d - e) * (d > e ? attack : release); }

    // Bass shelf first, then treble. Swapping the order would change the float rounding, and with
    // it the bit-exact match.
    float tone(int c, float v) { return treble[c].process(bass[c].process(v)); }

    // Coefficients are set once from the block's settings before any sample runs, so a knob change
    // takes effect at a block boundary.
    void process(juce::AudioBuffer<float>& buffer, const Settings& s)
    {
        // Channel 2 takes channel 1's settings when linked or in Dual mode. In Mono only index 0
        // is ever used.
        const ChannelSettings& c2 = (s.link || s.mode == 2) ? s.ch1 : s.ch2;
        const ChannelSettings* ch[] = {&s.ch1, &c2};
        for (int c = 0; c < 2; ++c)
        {
            bass[c].setLowShelf(fs, 80.0, ch[c]->bass);
            treble[c].setHighShelf(fs, 8000.0, ch[c]->treble);
        }
        const float gIn[] = {gain(s.ch1.input), gain(c2.input)};
        // The fixed 1.0593 trim sits on top of each output gain, the same factor the default-chain
        // test expects.
        const float gOut[] = {gain(s.ch1.output) * 1.0593f, gain(c2.output) * 1.0593f};
        // Rider depth scales with drive: 0 dB input gives 0.05, and +12 dB (gain ≈ 3.98) gives ≈
        // 0.199. The signal is divided by env * amt + 1, so env = 0.5 at depth 0.05 divides by
        // 1.025.
        const float amt[] = {0.05f * gIn[0], 0.05f * gIn[1]};
        // Assumes two channels; callers always pass stereo buffers.
        float* L = buffer.getWritePointer(0);
        float* R = buffer.getWritePointer(1);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // Mono: the halved sum runs through channel 1's drive, follower and tone, and the one
            // result is written to both sides.
            if (s.mode == 0)
            {
                const float x = sat((L[i] + R[i]) * 0.5f * gIn[0]);
                follow(std::fabs(x), env[0]);
                L[i] = R[i] = tone(0, x / (float(env[0]) * amt[0] + 1.0f)) * gOut[0];
            }
            else if (s.mode == 1)
            {
                // Stereo: each side is driven by its own input gain, but a single follower tracks
                // the mean of their absolute values.
                const float sL = sat(L[i] * gIn[0]), sR = sat(R[i] * gIn[1]);
                follow((std::fabs(sL) + std::fabs(sR)) * 0.5f, env[0]);
                // One reduction for both sides, using the mean depth: depths 0.05 and 0.1 act as
                // 0.075.
                const float g = 1.0f / (float(env[0]) * ((amt[0] + amt[1]) * 0.5f) + 1.0f);
                L[i] = tone(0, sL * g) * gOut[0];
                R[i] = tone(1, sR * g) * gOut[1];
            }
            else
            {
                // Dual: each channel runs its own follower, depth and tone; channel 2's settings
                // are already channel 1's here.
                const float s2[] = {sat(L[i] * gIn[0]), sat(R[i] * gIn[1])};
                float* out[] = {L, R};
                for (int c = 0; c < 2; ++c)
                {
                    follow(std::fabs(s2[c]), env[c]);
                    out[c][i] = tone(c, s2[c] / (float(env[c]) * amt[c] + 1.0f)) * gOut[c];
                }
            }
        }
        // Keeps the second follower equal to the shared one, so channel 2 continues from the
        // shared level if a later block uses a per-channel mode.
        if (s.mode == 1)
            env[1] = env[0];
    }
};

// A run uses first for blocks 0 to 7 and second for the rest. With 4096 samples in 256-sample
// blocks, that is eight blocks each, so every case changes settings once while the filters hold
// state.
struct ChainCase
{
    const char* name;
    Settings first, second;
};

// Values such as 3.16f and -1.32f pass through apply's read-back, so the reference uses whatever
// the parameters store for them.
const ChainCase chainCases[] = {
    {"DualDefaults", {}, {}},
    {"DualIgnoresChannel2",
     {2, false, {3, 2, -1, -1.32f}, {-9, 12, 12, -12}},
     {2, false, {9, 3.16f, -3.15f, -3.81f}, {}}},
    {"StereoOwnSettings",
     {1, false, {3, 1, 2, -2}, {-6, -12, 7.5f, 4}},
     {1, false, {12, 5.16f, -6, -4.96f}, {0.01f, 0, 0, 0}}},
    {"StereoLinked",
     {1, true, {6, 5.16f, -4, -4.16f}, {-12, -12, -12, -12}},
     {1, true, {6, 0, 0, -7.8f}, {}}},
    {"DualLinked", {2, true, {12, 12, 12, 12}, {0, 0, 0, 0}}, {2, true, {-12, -12, -12, -12}, {}}},
    {"Mono", {0, false, {8, 5, -0.16f, -6.16f}, {8, 5, -1, -7}}, {0, true, {12, -12, 12, 0}, {}}},
};

// Exists only to carry the ChainCase parameter.
class ChainMatchesFormulas : public ::testing::TestWithParam<ChainCase>
{
};
} // namespace

// Each block runs with the settings read at its start, through every stereo mode.
TEST_P(ChainMatchesFormulas, SampleForSample)
{
    // Every case runs at two rates so that coefficients and follower constants are checked at more
    // than one rate.
    const auto& c = GetParam();
    for (const double rate : {44100.0, 96000.0})
    {
        // A fresh processor and reference per rate, so no state carries over between rates.
        OrvendaAudioProcessor processor;
        // Prepared with the same block size the loop below feeds it.
        processor.prepareToPlay(rate, 256);
        ReferenceChain reference(rate);

        // Level 1.6 lets peaks drive well into the saturator, and the fixed seed makes every run
        // the same.
        auto input = makeNoise(4096, 7, 1.6f);
        auto output = input;
        auto expected = input;

        juce::MidiBuffer midi;
        // 16 blocks of 256 samples.
        for (int start = 0, block = 0; start < input.getNumSamples(); start += 256, ++block)
        {
            // Written before processBlock so the processor reads these values at the block's
            // start; the reference gets the read-back copy.
            const Settings settings = apply(processor, block < 8 ? c.first : c.second);
            // Both views point into the full buffers at offset start, so processing writes in
            // place and the whole run is compared afterwards.
            juce::AudioBuffer<float> out(output.getArrayOfWritePointers(), 2, start, 256);
            juce::AudioBuffer<float> ref(expected.getArrayOfWritePointers(), 2, start, 256);
            processor.processBlock(out, midi);
            reference.process(ref, settings);
        }
        // memcmp per channel: any difference in a single bit fails, with no tolerance.
        EXPECT_TRUE(bitIdentical(output, expected, 0)) << c.name << " at " << rate;
        EXPECT_TRUE(bitIdentical(output, expected, 1)) << c.name << " at " << rate;
    }
}

// Each instance is named after its case, for example
// Engine/ChainMatchesFormulas.SampleForSample/StereoLinked.
INSTANTIATE_TEST_SUITE_P(Engine, ChainMatchesFormulas, ::testing::ValuesIn(chainCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// With default settings each channel runs on its own at 0 dB drive. The shelves drop out because 0
// dB shelves pass samples exactly, as a test below shows.
TEST_F(PreparedProcessor, DefaultChainIsSaturationOverRiderTimesOutputTrim)
{
    auto buffer = makeNoise(2048, 3);
    const auto input = buffer;
    // Processed in 512-sample blocks, matching the fixture's prepared size.
    processInBlocks(processor, buffer, 512);

    const double attack = 1.0 - std::exp(-1.0 / (rate * 0.001));
    const double release = 1.0 - std::exp(-1.0 / (rate * 0.08));
    for (int ch = 0; ch < 2; ++ch)
    {
        double env = 0;
        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            const float x = input.getSample(ch, i);
            // Groups as (0.07f * x) * x, the same rounding as ReferenceChain::sat.
            const float s = tanhf(x + 0.07f * x * x);
            env += (std::fabs(s) - env) * (std::fabs(s) > env ? attack : release);
            // Depth 0.05 is the 0 dB drive case; ASSERT_EQ demands exact float equality and stops
            // at the first mismatch.
            const float expected = s / (1.0f + 0.05f * float(env)) * 1.0593f;
            ASSERT_EQ(buffer.getSample(ch, i), expected) << "channel " << ch << " sample " << i;
        }
    }
}

// Power off must bypass the chain even with channel 1 driven at +12 dB.
TEST_F(PreparedProcessor, PowerOffPassesAudioBitForBitAndMetersFollowIt)
{
    setPlainValue(processor.apvts, "ch1_input", 12.0f);
    setPlainValue(processor.apvts, "power", 0.0f);
    auto buffer = makeNoise(1024, 11);
    const auto input = buffer;
    processInBlocks(processor, buffer, 1024);

    EXPECT_TRUE(bitIdentical(buffer, input, 0));
    EXPECT_TRUE(bitIdentical(buffer, input, 1));
    // The meter moves toward a block's RMS by alpha = 1 - exp(-N / (0.3 * rate)). Starting from
    // zero, one block leaves RMS * alpha; at 48 kHz with N = 1024, alpha ≈ 0.0686.
    const float alpha = 1.0f - expf(-1024.0f / float(0.3 * rate));
    EXPECT_NEAR(processor.meterLevelCh1.load(), input.getRMSLevel(0, 0, 1024) * alpha, 1e-6f);
    EXPECT_NEAR(processor.meterLevelCh2.load(), input.getRMSLevel(1, 0, 1024) * alpha, 1e-6f);
}

// Follower and filter state must stay where power off found them, while a knob change still
// updates coefficients.
TEST_F(PreparedProcessor, PowerOffFreezesFollowersAndFilterStatesButNotCoefficients)
{
    auto warmUp = makeNoise(512, 5);
    processInBlocks(processor, warmUp, 512);
    const double envelope = ProcessorTestAccess::envelope1(processor);
    // Copied by value, so the later reads compare against the state as it was before power off.
    const Biquad before = ProcessorTestAccess::bass1(processor);

    setPlainValue(processor.apvts, "power", 0.0f);
    setPlainValue(processor.apvts, "ch1_bass", 6.0f);
    auto block = makeNoise(512, 6);
    processInBlocks(processor, block, 512);

    const Biquad& after = ProcessorTestAccess::bass1(processor);
    EXPECT_EQ(ProcessorTestAccess::envelope1(processor), envelope);
    EXPECT_EQ(after.z1, before.z1);
    EXPECT_EQ(after.z2, before.z2);
    // b0 changes because the 6 dB bass setting was applied even though no audio passed through the
    // shelf.
    EXPECT_NE(after.b0, before.b0);
}

namespace
{
// channel2KnobsAct is the expected outcome: whether changing channel 2's knobs alters the output.
struct RoutingCase
{
    int mode;
    bool link;
    bool channel2KnobsAct;
};
} // namespace

// Channel 2's own knobs act only in Stereo with link off.
TEST(Routing, Channel2KnobsActOnlyInStereoUnlinked)
{
    // Covers Dual and Stereo, each with and without link; only Stereo with link off lets channel
    // 2's knobs act.
    const RoutingCase cases[] = {{2, false, false}, {2, true, false}, {1, false, true}, {1, true, false}};
    for (const auto& c : cases)
    {
        // Output of the same input with channel 2's knobs at defaults (variant 0) and all at -7.5
        // (variant 1).
        juce::AudioBuffer<float> outputs[2];
        for (int variant = 0; variant < 2; ++variant)
        {
            OrvendaAudioProcessor processor;
            // Fresh processor per variant, so the two runs differ only in channel 2's knobs.
            processor.prepareToPlay(48000.0, 512);
            setPlainValue(processor.apvts, "stereo_mode", float(c.mode));
            setPlainValue(processor.apvts, "link", c.link ? 1.0f : 0.0f);
            setPlainValue(processor.apvts, "ch1_input", 4.0f);
            if (variant == 1)
                for (const char* id : {"ch2_input", "ch2_bass", "ch2_treble", "ch2_output"})
                    setPlainValue(processor.apvts, id, -7.5f);
            // The same seed for both variants, so any difference comes from the knobs alone.
            outputs[variant] = makeNoise(1024, 9);
            processInBlocks(processor, outputs[variant], 512);
        }
        // In Stereo the shared detector carries channel 2's drive into channel 1 as well.
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ(!bitIdentical(outputs[0], outputs[1], ch), c.channel2KnobsAct)
                << "mode " << c.mode << " link " << c.link << " channel " << ch;
    }
}

// Stereo warm-up with a 5 dB channel 2 bass gives channel 2 state that is not at rest, so a frozen
// value is distinguishable from one that was reset.
TEST_F(PreparedProcessor, MonoWritesOneSignalToBothSidesAndFreezesChannel2)
{
    auto stereoWarmUp = makeNoise(512, 1);
    setPlainValue(processor.apvts, "stereo_mode", 1.0f);
    setPlainValue(processor.apvts, "ch2_bass", 5.0f);
    processInBlocks(processor, stereoWarmUp, 512);
    const Biquad bass2 = ProcessorTestAccess::bass2(processor);
    const Biquad treble2 = ProcessorTestAccess::treble2(processor);
    const double envelope2 = ProcessorTestAccess::envelope2(processor);

    setPlainValue(processor.apvts, "stereo_mode", 0.0f);
    auto buffer = makeNoise(2048, 2);
    processInBlocks(processor, buffer, 512);

    // Byte comparison of the two sides, so Mono must write the identical float to each.
    EXPECT_EQ(std::memcmp(buffer.getReadPointer(0), buffer.getReadPointer(1), sizeof(float) * 2048), 0);
    EXPECT_EQ(ProcessorTestAccess::bass2(processor).z1, bass2.z1);
    EXPECT_EQ(ProcessorTestAccess::treble2(processor).z2, treble2.z2);
    EXPECT_EQ(ProcessorTestAccess::envelope2(processor), envelope2);

    // prepareToPlay clears the meters. Reprocessing the now identical sides in Mono must then give
    // equal levels.
    processor.prepareToPlay(rate, 512);
    processInBlocks(processor, buffer, 512);
    EXPECT_EQ(processor.meterLevelCh1.load(), processor.meterLevelCh2.load());
}

// A sentinel coefficient shows whether a shelf was recomputed.
TEST_F(PreparedProcessor, ShelvesAreRecomputedOnlyWhenTheirSettingChanges)
{
    // Arguments map to bass1, treble1, bass2 and treble2, the order of filters below. This first
    // call fills the cache.
    processor.updateFilters(1.0f, 2.0f, 3.0f, 4.0f);
    Biquad* filters[] = {&ProcessorTestAccess::bass1(processor), &ProcessorTestAccess::treble1(processor),
                         &ProcessorTestAccess::bass2(processor), &ProcessorTestAccess::treble2(processor)};
    // The sentinel -99 in b0 survives only if a shelf is not recomputed.
    const auto markAll = [&]
    {
        for (auto* f : filters)
            f->b0 = -99.0;
    };

    markAll();
    // Identical values recompute nothing, so all four sentinels must remain.
    processor.updateFilters(1.0f, 2.0f, 3.0f, 4.0f);
    for (auto* f : filters)
        EXPECT_EQ(f->b0, -99.0);

    // Each row changes one argument. Row 0 moves 1.0 by the smallest float step, so even one step
    // must count as a change.
    const float changed[4][4] = {
        {std::nextafter(1.0f, 2.0f), 2, 3, 4}, {1, 2.01f, 3, 4}, {1, 2, -3, 4}, {1, 2, 3, 4.5f}};
    for (int which = 0; which < 4; ++which)
    {
        // Returns to the baseline before marking, so only argument which differs from the cache.
        processor.updateFilters(1.0f, 2.0f, 3.0f, 4.0f);
        markAll();
        processor.updateFilters(changed[which][0], changed[which][1], changed[which][2], changed[which][3]);
        for (int f = 0; f < 4; ++f)
            EXPECT_EQ(filters[f]->b0 == -99.0, f != which) << "changed shelf " << which << ", filter " << f;
        // The cache slot for the changed shelf holds the new value exactly.
        EXPECT_EQ(ProcessorTestAccess::gainCache(processor)[which], changed[which][which]);
    }

    markAll();
    // After prepareToPlay the same values recompute all four shelves, so preparing invalidates the
    // cache.
    processor.prepareToPlay(44100.0, 64);
    processor.updateFilters(1.0f, 2.0f, 3.0f, 4.0f);
    for (auto* f : filters)
        EXPECT_NE(f->b0, -99.0);
}

namespace
{
// z stands for z^-1: 1 is DC, -1 is Nyquist.
double magnitudeDb(const Biquad& f, std::complex<double> z)
{
    // H with a0 normalized to 1. At z = 1 it sums the coefficients; at z = -1 it alternates their
    // signs.
    return 20.0 * std::log10(std::abs((f.b0 + f.b1 * z + f.b2 * z * z) / (1.0 + f.a1 * z + f.a2 * z * z)));
}

// Poles are the roots of z² + a1 z + a2. The complex square root also covers complex pole pairs,
// and the larger magnitude is the one that decides stability.
double poleRadius(const Biquad& f)
{
    const auto root = std::sqrt(std::complex<double>(f.a1 * f.a1 - 4.0 * f.a2));
    return std::max(std::abs((-f.a1 + root) / 2.0), std::abs((-f.a1 - root) / 2.0));
}
} // namespace

// H(1) is the response at DC, H(-1) at Nyquist.
TEST(Shelves, ReachTheirGainAtTheShelfEndAndUnityAtTheOther)
{
    // Gains include zero, a tiny 0.01 and values between steps, at three rates, all to within 1e-9
    // dB.
    for (const double rate : {44100.0, 48000.0, 96000.0})
        for (const double gain : {-12.0, -3.15, 0.0, 0.01, 5.16, 12.0})
        {
            Biquad low, high;
            low.setLowShelf(rate, 80.0, gain);
            high.setHighShelf(rate, 8000.0, gain);
            EXPECT_NEAR(magnitudeDb(low, 1.0), gain, 1e-9) << rate << " " << gain;
            EXPECT_NEAR(magnitudeDb(low, -1.0), 0.0, 1e-9) << rate << " " << gain;
            EXPECT_NEAR(magnitudeDb(high, 1.0), 0.0, 1e-9) << rate << " " << gain;
            EXPECT_NEAR(magnitudeDb(high, -1.0), gain, 1e-9) << rate << " " << gain;
        }
}

// The corner is where a shelf reaches half its gain in decibels. One at or above the
// Nyquist frequency is held at 0.45 of the rate, where the poles stay inside the unit
// circle. Right under Nyquist (16001 Hz) the poles nearly cancel the zeros, hence the
// looser tolerance.
TEST(Shelves, TheTrebleCornerIsHeldUnderNyquistAtLowRates)
{
    // Rates at or below 16000 Hz put Nyquist at or under the 8 kHz corner; 16001 sits just above
    // it.
    for (const double rate : {8000.0, 11025.0, 12000.0, 16000.0, 16001.0, 22050.0, 44100.0, 384000.0})
        for (const double gain : {-12.0, -3.15, 5.16, 12.0})
        {
            Biquad high;
            high.setHighShelf(rate, 8000.0, gain);
            // At 11025 Hz, for example, the corner is 0.45 * 11025 = 4961.25 Hz.
            const double corner = rate > 16000.0 ? 8000.0 : 0.45 * rate;
            // The response on the unit circle at the corner is evaluated as z⁻¹ = e^(-jω), with ω
            // = 2π * corner / rate.
            EXPECT_NEAR(
                magnitudeDb(high, std::polar(1.0, -2.0 * juce::MathConstants<double>::pi * corner / rate)),
                gain / 2.0, 1e-6)
                << rate << " " << gain;
            EXPECT_NEAR(magnitudeDb(high, 1.0), 0.0, 1e-6) << rate << " " << gain;
            EXPECT_NEAR(magnitudeDb(high, -1.0), gain, 1e-6) << rate << " " << gain;
            // At the low rates, poles stay below radius 0.86, not merely inside the unit circle.
            EXPECT_LT(poleRadius(high), rate > 16000.0 ? 1.0 : 0.86) << rate << " " << gain;
        }
}

// Exact equality at 0 dB is what lets the default-chain test leave the shelves out of its formula.
TEST(Shelves, ZeroDecibelsPassesTheSignalExactly)
{
    Biquad low, high;
    low.setLowShelf(48000.0, 80.0, 0.0);
    high.setHighShelf(48000.0, 8000.0, 0.0);
    auto noise = makeNoise(512, 4);
    for (int i = 0; i < 512; ++i)
    {
        const float x = noise.getSample(0, i);
        ASSERT_EQ(high.process(low.process(x)), x) << i;
    }
}

TEST_F(PreparedProcessor, SilenceGivesSilenceAndMetersDecayByOneMinusAlpha)
{
    // 480 samples is 10 ms at 48 kHz.
    juce::AudioBuffer<float> silence(2, 480);
    silence.clear();
    processInBlocks(processor, silence, 480);
    EXPECT_EQ(silence.getMagnitude(0, 480), 0.0f);
    EXPECT_EQ(processor.meterLevelCh1.load(), 0.0f);

    // Ten 480-sample blocks of noise raise the meter well above zero.
    auto loud = makeNoise(4800, 8);
    processInBlocks(processor, loud, 480);
    // At 48 kHz, 480 / 14400 gives alpha ≈ 0.0328, so each silent block keeps ≈ 96.7% of the
    // level.
    const float alpha = 1.0f - expf(-480.0f / float(0.3 * rate));
    float previous = processor.meterLevelCh2.load();
    EXPECT_GT(previous, 0.01f);

    setPlainValue(processor.apvts, "power", 0.0f); // no filter tails: the next blocks are exact silence
    for (int block = 0; block < 5; ++block)
    {
        silence.clear();
        processInBlocks(processor, silence, 480);
        // The meter moves toward an RMS of zero, so each block multiplies it by (1 - alpha);
        // EXPECT_FLOAT_EQ allows 4 ULPs.
        EXPECT_FLOAT_EQ(processor.meterLevelCh2.load(), previous * (1.0f - alpha));
        previous = processor.meterLevelCh2.load();
    }

    // Preparing clears the meters, the followers and the filter state.
    processor.prepareToPlay(rate, 480);
    EXPECT_EQ(processor.meterLevelCh1.load(), 0.0f);
    EXPECT_EQ(processor.meterLevelCh2.load(), 0.0f);
    EXPECT_EQ(ProcessorTestAccess::envelope1(processor), 0.0);
    EXPECT_EQ(ProcessorTestAccess::bass1(processor).z1, 0.0);
}

TEST_F(PreparedProcessor, BlocksOfOneAndZeroSamples)
{
    auto one = makeNoise(1, 12);
    const float x = one.getSample(0, 0);
    // A one-sample block: its RMS is the absolute value of that sample.
    processInBlocks(processor, one, 1);
    const float alpha = 1.0f - expf(-1.0f / float(0.3 * rate));
    // Reads the sample after processing, so the meter follows the output. It starts at zero, so
    // one step leaves |y| * alpha.
    EXPECT_FLOAT_EQ(processor.meterLevelCh1.load(), std::fabs(one.getSample(0, 0)) * alpha);
    // The default chain changes the sample, so the check above really did go through processing.
    EXPECT_NE(one.getSample(0, 0), x);

    const float level1 = processor.meterLevelCh1.load(), level2 = processor.meterLevelCh2.load();
    juce::AudioBuffer<float> empty(2, 0);
    juce::MidiBuffer midi;
    // A zero-length block must not move the meters, not even through a decay step.
    processor.processBlock(empty, midi);
    EXPECT_EQ(processor.meterLevelCh1.load(), level1);
    EXPECT_EQ(processor.meterLevelCh2.load(), level2);
}

TEST_F(PreparedProcessor, FewerThanTwoChannelsAreLeftAlone)
{
    // A mono buffer must come back unchanged.
    juce::AudioBuffer<float> mono(1, 256);
    mono.copyFrom(0, 0, makeNoise(256, 13), 0, 0, 256);
    const auto input = mono;
    juce::MidiBuffer midi;
    processor.processBlock(mono, midi);
    EXPECT_TRUE(bitIdentical(mono, input, 0));
    // The meter stays at its prepared zero.
    EXPECT_EQ(processor.meterLevelCh1.load(), 0.0f);
}

// A NaN or infinity may spoil its own block but must not stay in the filters or followers.
TEST(NonFiniteInput, OutputIsFiniteAgainFromTheNextFiniteBlock)
{
    // NaN, positive infinity and negative infinity are each tried in every stereo mode.
    const float poison[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (const int mode : {0, 1, 2})
        for (const float bad : poison)
        {
            OrvendaAudioProcessor processor;
            processor.prepareToPlay(48000.0, 256);
            setPlainValue(processor.apvts, "stereo_mode", float(mode));
            // Non-zero shelf gains give the filters coefficients that are not a pass-through, so
            // their state matters.
            setPlainValue(processor.apvts, "ch1_bass", 6.0f);
            setPlainValue(processor.apvts, "ch2_treble", -4.0f);

            auto spoiled = makeNoise(256, 14);
            // Each channel gets the bad value at a different sample.
            spoiled.setSample(0, 100, bad);
            spoiled.setSample(1, 101, bad);
            processInBlocks(processor, spoiled, 256);

            // Eight clean blocks follow, and every output sample must be finite.
            auto clean = makeNoise(2048, 15);
            processInBlocks(processor, clean, 256);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < clean.getNumSamples(); ++i)
                    ASSERT_TRUE(std::isfinite(clean.getSample(ch, i)))
                        << "mode " << mode << " poison " << bad << " channel " << ch << " sample " << i;
            EXPECT_TRUE(std::isfinite(processor.meterLevelCh1.load()));
            EXPECT_TRUE(std::isfinite(processor.meterLevelCh2.load()));
            // Greater than zero: the meter is live again, not stuck at zero.
            EXPECT_GT(processor.meterLevelCh1.load(), 0.0f);
        }
}
