/*
 * Tests the built plug-in module from the host's side, loading it both through JUCE's VST3 hosting
 * (describeModule, createInstance) and directly through its factory (ModuleFactory). It checks
 * what the module reports: identity strings, class IDs, parameter layout and bus support. The
 * audio tests feed the same seeded noise, block by block, to a hosted instance and to an
 * in-process OrvendaAudioProcessor and compare the samples bit for bit. The state test round-trips
 * a chunk through the wrapper, whose saved component state is the processor's own bytes followed
 * by a trailer that carries the wrapper's bypass. Each test builds its own instances, so the tests
 * share no state.
 */
#include "HostedPlugin.h"
#include "SdkHost.h"

#include "engine/PluginProcessor.h"
#include "tests/support/Parameters.h"

#include <cmath>
#include <random>

using namespace hosting;

namespace
{
// Plug-in parameter IDs in the order the hosted instance lists them; the audio test finds a
// parameter's host index by its position here, so this order must match the plug-in's.
const char* const parameterIds[] = {"ch1_input", "ch1_bass", "ch1_treble", "ch1_output",
                                    "ch2_input", "ch2_bass", "ch2_treble", "ch2_output",
                                    "power",     "link",     "stereo_mode"};
// Display names, index for index with parameterIds.
const char* const parameterNames[] = {"Ch1 Input", "Ch1 Bass", "Ch1 Treble", "Ch1 Output",
                                      "Ch2 Input", "Ch2 Bass", "Ch2 Treble", "Ch2 Output",
                                      "Power",     "Link",     "Stereo Mode"};

// Packs four characters into a 32-bit word with the first character in the most significant byte;
// the array size of 5 takes a string literal with its terminator, which is not read.
juce::uint32 fourCharCode(const char (&code)[5])
{
    return juce::ByteOrder::bigEndianInt(code);
}

// Copies a char8 field of an SDK info struct up to its terminator, so that EXPECT_EQ compares text
// rather than pointers.
std::string text(const Steinberg::char8* s)
{
    return std::string(s);
}

// Per-class expectations: the first two 32-bit words of the class ID and the category; the last
// two words are the same four-character codes for both classes and are checked directly in the
// loop.
struct ExpectedClass
{
    juce::uint32 word1, word2;
    const char* category;
};
} // namespace

TEST(Identity, FactoryAndClassInfos)
{
    ModuleFactory module;

    Steinberg::PFactoryInfo info{};
    ASSERT_EQ(module.factory->getFactoryInfo(&info), Steinberg::kResultOk);
    EXPECT_EQ(text(info.vendor), "Halvane Audio");
    EXPECT_EQ(text(info.url), "https://halvane.audio");
    EXPECT_EQ(text(info.email), "support@halvane.audio");
    EXPECT_EQ(info.flags, 16);

    auto factory2 = module.query<Steinberg::IPluginFactory2>();
    ASSERT_TRUE(factory2);
    // The factory must list exactly two classes, the processor first and the controller second,
    // matching expected[] below.
    ASSERT_EQ(module.factory->countClasses(), 2);

    const ExpectedClass expected[] = {{0xABCDEF01, 0x9182FAEB, "Audio Module Class"},
                                      {0xABCDEF01, 0x1234ABCD, "Component Controller Class"}};
    for (int i = 0; i < 2; ++i)
    {
        Steinberg::PClassInfo2 classInfo{};
        ASSERT_EQ(factory2->getClassInfo2(i, &classInfo), Steinberg::kResultOk);
        // FUID splits the 16-byte class ID into four 32-bit words so each can be compared on its
        // own.
        const auto cid = Steinberg::FUID::fromTUID(classInfo.cid);
        EXPECT_EQ(cid.getLong1(), expected[i].word1) << i;
        EXPECT_EQ(cid.getLong2(), expected[i].word2) << i;
        EXPECT_EQ(cid.getLong3(), fourCharCode("Hlvn")) << i;
        EXPECT_EQ(cid.getLong4(), fourCharCode("ORVD")) << i;
        EXPECT_EQ(text(classInfo.category), expected[i].category);
        EXPECT_EQ(text(classInfo.name), "Orvenda");
        EXPECT_EQ(text(classInfo.subCategories), "Fx");
        EXPECT_EQ(text(classInfo.vendor), "Halvane Audio");
        EXPECT_EQ(text(classInfo.version), "1.0.0");
        EXPECT_EQ(text(classInfo.sdkVersion), "VST 3.7.2");
        EXPECT_EQ(classInfo.cardinality, 0x7FFFFFFF);
        EXPECT_EQ(classInfo.classFlags, 0u);
    }

    // JUCE's private processor interface carries the same codes.
    Steinberg::PClassInfo componentInfo{};
    ASSERT_EQ(module.factory->getClassInfo(0, &componentInfo), Steinberg::kResultOk);
    Steinberg::FUnknown* component = nullptr;
    // createInstance hands back a reference that this test owns and releases at the end.
    ASSERT_EQ(module.factory->createInstance(componentInfo.cid, Steinberg::FUnknown::iid,
                                             reinterpret_cast<void**>(&component)),
              Steinberg::kResultOk);
    const Steinberg::FUID privateInterface(0x0101ABAB, 0xABCDEF01, fourCharCode("Hlvn"),
                                           fourCharCode("ORVD"));
    Steinberg::FUnknown* processorInterface = nullptr;
    // A successful queryInterface adds a reference of its own, so the returned pointer is released
    // separately from the component.
    EXPECT_EQ(
        component->queryInterface(privateInterface.toTUID(), reinterpret_cast<void**>(&processorInterface)),
        Steinberg::kResultOk);
    if (processorInterface != nullptr)
        processorInterface->release();
    component->release();
}

TEST(Identity, DescriptionSeenByTheHost)
{
    // The description JUCE builds when it scans the module, which is what a host shows in its
    // plug-in list.
    const auto description = describeModule();
    EXPECT_EQ(description.name, "Orvenda");
    EXPECT_EQ(description.manufacturerName, "Halvane Audio");
    EXPECT_EQ(description.version, "1.0.0");
    EXPECT_EQ(description.category, "Fx");
    EXPECT_EQ(description.pluginFormatName, "VST3");
    EXPECT_FALSE(description.isInstrument);
    EXPECT_EQ(description.numInputChannels, 2);
    EXPECT_EQ(description.numOutputChannels, 2);

    // The MIDI, latency, tail and precision answers come from a live instance through the wrapper
    // rather than from the scan.
    const auto instance = createInstance();
    EXPECT_FALSE(instance->acceptsMidi());
    EXPECT_FALSE(instance->producesMidi());
    EXPECT_EQ(instance->getLatencySamples(), 0);
    EXPECT_EQ(instance->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE(instance->supportsDoublePrecisionProcessing());
}

TEST(Parameters, ElevenInOrderThenTheWrappersBypass)
{
    const auto instance = createInstance();
    const auto& parameters = instance->getParameters();
    // The plug-in's eleven parameters come first, then the one bypass parameter the wrapper adds,
    // twelve in all.
    ASSERT_EQ(parameters.size(), 12);
    // Default values in normalised 0..1 form, index for index with parameterIds.
    const float defaults[] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f};
    for (int i = 0; i < 11; ++i)
    {
        // The cast checks that each entry is a hosted parameter, which carries a parameter ID; a
        // null result stops the test.
        auto* parameter = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameters[i]);
        ASSERT_NE(parameter, nullptr);
        EXPECT_EQ(parameter->getName(100), parameterNames[i]);
        EXPECT_EQ(parameter->getParameterID(), juce::String(vst3ParameterId(parameterIds[i])))
            << parameterIds[i];
        EXPECT_FLOAT_EQ(parameter->getValue(), defaults[i]) << parameterIds[i];
        EXPECT_TRUE(parameter->isAutomatable());
    }
    auto* bypass = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameters[11]);
    ASSERT_NE(bypass, nullptr);
    EXPECT_EQ(bypass->getName(100), "Bypass");
    // juce::String of a uint32 is its decimal text, so the ID must equal the four-character code's
    // word written in decimal.
    EXPECT_EQ(bypass->getParameterID(), juce::String(fourCharCode("byps")));
    EXPECT_EQ(instance->getBypassParameter(), bypass);
}

// A disabled bus is not asked here: VST3 lets a host switch buses off whatever the plug-in
// supports, and the wrapper allows it; the processor's own answer is tested in-process.
TEST(Buses, OnlyStereoInToStereoOutIsAccepted)
{
    using Set = juce::AudioChannelSet;
    // Each case has one main input bus and one main output bus; only stereo to stereo should be
    // accepted.
    const struct
    {
        Set in, out;
        bool accepted;
    } cases[] = {
        {Set::mono(), Set::mono(), false},    {Set::mono(), Set::stereo(), false},
        {Set::stereo(), Set::mono(), false},  {Set::create5point1(), Set::create5point1(), false},
        {Set::stereo(), Set::stereo(), true},
    };
    const auto instance = createInstance();
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(c.in);
        layout.outputBuses.add(c.out);
        EXPECT_EQ(instance->checkBusesLayoutSupported(layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
    EXPECT_EQ(instance->getMainBusNumInputChannels(), 2);
    EXPECT_EQ(instance->getMainBusNumOutputChannels(), 2);
}

namespace
{
// One audio comparison: a label for failure messages and the plain (unnormalised) values to set,
// by parameter ID.
struct AudioCase
{
    const char* name;
    std::vector<std::pair<const char*, float>> plainValues;
};

juce::AudioBuffer<float> noise(int numSamples, unsigned seed)
{
    juce::AudioBuffer<float> buffer(2, numSamples);
    std::mt19937 random(seed);
    // The gain steps through 0.25, 0.5, 0.75 and 1 every 300 samples; at sample 650, 650/300 is 2,
    // so the factor is 3 × 0.25 = 0.75 and samples fall within ±0.9. The peak across all steps is
    // ±1.2.
    std::uniform_real_distribution<float> sample(-1.2f, 1.2f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample(ch, i, sample(random) * float(1 + (i / 300) % 4) * 0.25f);
    return buffer;
}

// Normalised value of a parameter for a plain value, from the in-process parameter's range.
float normalised(OrvendaAudioProcessor& reference, const char* id, float plain)
{
    return reference.apvts.getParameter(id)->convertTo0to1(plain);
}

// Compares both channels byte for byte, so any rounding difference fails and +0.0 differs from
// -0.0; b must hold at least as many samples as a.
bool identical(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < 2; ++ch)
        if (std::memcmp(a.getReadPointer(ch), b.getReadPointer(ch),
                        sizeof(float) * size_t(a.getNumSamples())) != 0)
            return false;
    return true;
}

// Plain values for both channels' four controls; with() appends the settings specific to a case
// after these.
const std::vector<std::pair<const char*, float>> channelSettings = {
    {"ch1_input", 6.0f}, {"ch1_bass", 3.16f}, {"ch1_treble", -3.15f}, {"ch1_output", -1.32f},
    {"ch2_input", 9.0f}, {"ch2_bass", -4.0f}, {"ch2_treble", 5.0f},   {"ch2_output", -7.8f},
};

std::vector<std::pair<const char*, float>> with(std::vector<std::pair<const char*, float>> extra)
{
    auto values = channelSettings;
    values.insert(values.end(), extra.begin(), extra.end());
    return values;
}
} // namespace

// The loaded module and the processor class in this process give the same samples.
TEST(Audio, LoadedModuleMatchesTheProcessorInProcess)
{
    const AudioCase cases[] = {
        {"Mono", with({{"stereo_mode", 0}})},
        {"Stereo", with({{"stereo_mode", 1}})},
        {"Dual", with({{"stereo_mode", 2}})},
        {"Power off", with({{"power", 0}})},
        {"Stereo linked", with({{"stereo_mode", 1}, {"link", 1}})},
    };

    for (const auto& c : cases)
    {
        const auto instance = createInstance(48000.0, 256);
        OrvendaAudioProcessor reference;
        for (const auto& [id, plain] : c.plainValues)
        {
            // A parameter's host-side index is its position in parameterIds, which relies on the
            // hosted list starting with these eleven in the same order.
            const int index = int(std::find_if(std::begin(parameterIds), std::end(parameterIds),
                                               [id = id](const char* p) { return juce::String(p) == id; }) -
                                  std::begin(parameterIds));
            // Both sides get the same normalised value, converted with the in-process parameter's
            // range, so the hosted and reference processors start from identical settings.
            instance->getParameters()[index]->setValueNotifyingHost(normalised(reference, id, plain));
            reference.apvts.getParameter(id)->setValueNotifyingHost(normalised(reference, id, plain));
        }
        // Both processors are prepared only after every value is set, with the same rate and block
        // size.
        instance->prepareToPlay(48000.0, 256);
        reference.prepareToPlay(48000.0, 256);

        // One second of noise at 48 kHz; the copies are taken before processing, so both sides
        // start from the same samples and the untouched input is kept for comparison.
        auto hosted = noise(48000, 21);
        auto local = hosted;
        const auto input = hosted;
        processInBlocks(*instance, hosted, 256);
        processInBlocks(reference, local, 256);
        instance->releaseResources();

        EXPECT_TRUE(identical(hosted, local)) << c.name;
        // Only with power off must the output equal the input; in every other case the samples
        // must change.
        EXPECT_EQ(identical(hosted, input), juce::String(c.name) == "Power off") << c.name;
    }
}

// At 16 kHz and below, the treble shelf's corner lies at or above the Nyquist frequency.
TEST(Audio, ShelvesStayFiniteAndBoundedAtEveryRateAHostMayUse)
{
    // The saturation keeps what reaches the shelves within -1..1, and the two shelves'
    // impulse responses, times the output trim, sum to less than 33 in absolute value
    // at these rates and settings.
    constexpr float bound = 40.0f;
    const int shelves[] = {1, 2}; // channel 1's bass and treble; in Dual channel 2 follows

    for (const double rate :
         {8000.0, 11025.0, 12000.0, 16000.0, 22050.0, 44100.0, 96000.0, 192000.0, 384000.0})
    {
        const auto instance = createInstance(rate, 512);
        for (const float decibels : {-12.0f, 0.0f, 12.0f})
        {
            for (const int index : shelves)
                instance->getParameters()[index]->setValueNotifyingHost((decibels + 12.0f) / 24.0f);
            // The same instance is reused for every gain at one rate, so it is prepared again
            // after each change and released after each run.
            instance->prepareToPlay(rate, 512);
            // Two seconds of noise at each rate, so every filter runs for the same length of time.
            auto buffer = noise(int(2.0 * rate), 9);
            processInBlocks(*instance, buffer, 512);
            instance->releaseResources();

            bool finite = true;
            float peak = 0.0f;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                {
                    // finite stays false once any sample is NaN or infinite; peak is the largest
                    // absolute sample over both channels.
                    finite = finite && std::isfinite(buffer.getSample(ch, i));
                    peak = std::max(peak, std::abs(buffer.getSample(ch, i)));
                }
            EXPECT_TRUE(finite) << rate << " Hz, shelves at " << decibels << " dB";
            EXPECT_LE(peak, bound) << rate << " Hz, shelves at " << decibels << " dB";
        }
    }
}

TEST(Audio, WrapperBypassPassesAudioUntouched)
{
    const auto instance = createInstance(44100.0, 128);
    instance->getParameters()[0]->setValueNotifyingHost(1.0f); // +12 dB drive, so processing would show
    // The wrapper's bypass is switched on here, not the plug-in's own power parameter.
    instance->getBypassParameter()->setValueNotifyingHost(1.0f);
    instance->prepareToPlay(44100.0, 128);

    auto buffer = noise(4096, 5);
    const auto input = buffer;
    // With bypass on, the output must equal the input bit for bit.
    processInBlocks(*instance, buffer, 128);
    EXPECT_TRUE(identical(buffer, input));

    // After the bypassed pass the buffer still equals the input, so processing it again with
    // bypass off must change it.
    instance->getBypassParameter()->setValueNotifyingHost(0.0f);
    processInBlocks(*instance, buffer, 128);
    EXPECT_FALSE(identical(buffer, input));
    instance->releaseResources();
}

TEST(State, SavedThroughTheWrapperRestoresEverythingIncludingBypass)
{
    // A project state with every parameter away from its default and a preset name.
    OrvendaAudioProcessor source;
    for (const auto& [id, plain] : with({{"power", 0}, {"link", 1}, {"stereo_mode", 0}}))
        source.apvts.getParameter(id)->setValueNotifyingHost(normalised(source, id, plain));
    // The preset name holds an ampersand, angle brackets and quotes, which XML must escape, to
    // check that the name survives the round trip.
    source.apvts.state.setProperty("currentPreset", "Smash & Grab <\"x\">", nullptr);
    juce::MemoryBlock chunk;
    // chunk holds only the processor's own bytes, with no wrapper trailer.
    source.getStateInformation(chunk);

    const auto first = createInstance();
    setComponentState(*first, chunk);
    // The bypass is set after the chunk is loaded, so it can reach saved only through the
    // wrapper's trailer.
    first->getBypassParameter()->setValueNotifyingHost(1.0f);
    const auto saved = componentState(*first);

    // The wrapper appends its trailer to our chunk.
    const auto tagSize = sizeof(privateDataTag) - 1;
    // The saved state must be longer than the chunk plus the trailer's 8 zero bytes and the tag,
    // which leaves room for the private tree and its size.
    ASSERT_GT(saved.getSize(), chunk.getSize() + 8 + tagSize);
    EXPECT_EQ(std::memcmp(static_cast<const char*>(saved.getData()) + saved.getSize() - tagSize,
                          privateDataTag, tagSize),
              0);
    // Taking the trailer off must give back exactly the bytes the processor wrote.
    EXPECT_EQ(withoutTrailer(saved), chunk);

    const auto second = createInstance();
    // Loading the state with its trailer into a fresh instance must restore all eleven parameters
    // and the bypass.
    setComponentState(*second, saved);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(second->getParameters()[i]->getValue(), first->getParameters()[i]->getValue())
            << parameterIds[i];
    EXPECT_EQ(second->getBypassParameter()->getValue(), 1.0f);

    // Saving the second instance again and stripping the trailer must reproduce the original chunk
    // byte for byte.
    const auto restored = withoutTrailer(componentState(*second));
    EXPECT_EQ(restored, chunk);
    OrvendaAudioProcessor check;
    // An in-process processor reads the restored chunk, to check the preset name and each
    // parameter's plain value against the source.
    check.setStateInformation(restored.getData(), int(restored.getSize()));
    EXPECT_EQ(check.apvts.state["currentPreset"].toString(), "Smash & Grab <\"x\">");
    for (const char* id : parameterIds)
        EXPECT_EQ(check.apvts.getRawParameterValue(id)->load(), source.apvts.getRawParameterValue(id)->load())
            << id;
}
