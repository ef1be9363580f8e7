// The modules for different platforms must share one state format and one sound: a
// project saved on one platform opens on the other. Each platform's module writes a
// saved state and rendered audio into a folder (ORVENDA_EXCHANGE_WRITE); the other
// platform's module then restores that state and renders the same audio from the
// folder it is given (ORVENDA_EXCHANGE_READ). Without those variables these tests
// are skipped; the test scripts run them across the native and the Windows build.
#include "HostedPlugin.h"

#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numFrames = 48000;

// Plain values, none of them a default, so that a value lost on the way shows.
struct ParameterValue
{
    const char* id;
    const char* name;
    float plain;
    float normalised;
};

const ParameterValue savedValues[] = {
    {"ch1_input", "Ch1 Input", 9.5f, 21.5f / 24.0f},
    {"ch1_bass", "Ch1 Bass", 4.25f, 16.25f / 24.0f},
    {"ch1_treble", "Ch1 Treble", -3.5f, 8.5f / 24.0f},
    {"ch1_output", "Ch1 Output", -2.75f, 9.25f / 24.0f},
    {"ch2_input", "Ch2 Input", 6.0f, 18.0f / 24.0f},
    {"ch2_bass", "Ch2 Bass", -5.5f, 6.5f / 24.0f},
    {"ch2_treble", "Ch2 Treble", 7.25f, 19.25f / 24.0f},
    {"ch2_output", "Ch2 Output", 1.5f, 13.5f / 24.0f},
    {"power", "Power", 0.0f, 0.0f},
    {"link", "Link", 1.0f, 1.0f},
    {"stereo_mode", "Stereo Mode", 0.0f, 0.0f},
};

// Not ASCII, so that the text encoding of the state is covered too.
juce::String savedPresetName()
{
    return juce::String(juce::CharPointer_UTF8("B\xc3\xbchne \xe2\x80\x93 Nacht \xce\xa9"));
}

struct AudioCase
{
    const char* file;
    int stereoMode;
    bool link;
};

const AudioCase audioCases[] = {
    {"mono.f32", 0, false},
    {"stereo.f32", 1, false},
    {"dual.f32", 2, false},
    {"stereo-linked.f32", 1, true},
};

juce::String environment(const char* name)
{
    return juce::SystemStats::getEnvironmentVariable(name, {});
}

// The plug-in's own state chunk: the state tree as XML in JUCE's binary envelope.
juce::MemoryBlock makeChunk(int stereoMode, bool power, bool link, const juce::String& presetName)
{
    juce::XmlElement root("Orvenda");
    if (presetName.isNotEmpty())
        root.setAttribute("currentPreset", presetName);
    for (const auto& value : savedValues)
    {
        auto* param = root.createNewChildElement("PARAM");
        param->setAttribute("id", value.id);
        const juce::String id(value.id);
        if (id == "power")
            param->setAttribute("value", power ? 1 : 0);
        else if (id == "link")
            param->setAttribute("value", link ? 1 : 0);
        else if (id == "stereo_mode")
            param->setAttribute("value", stereoMode);
        else
            param->setAttribute("value", static_cast<double>(value.plain));
    }
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary(root, chunk);
    return chunk;
}

// The plug-in's XML inside a component state (before the trailer JUCE's wrapper adds).
std::unique_ptr<juce::XmlElement> pluginXml(const juce::MemoryBlock& component)
{
    return juce::AudioProcessor::getXmlFromBinary(component.getData(), static_cast<int>(component.getSize()));
}

// A test signal that every platform computes bit for bit alike: integer noise and a
// sine from a rotation with literal coefficients (no maths library involved), loud
// enough to drive the saturation and the gain rider.
juce::AudioBuffer<float> makeInput()
{
    juce::AudioBuffer<float> input(2, numFrames);
    std::uint32_t seed = 0x12345678u;
    float c = 1.0f, s = 0.0f;
    const float cosStep = 0.99965732f, sinStep = 0.02617695f; // 200 Hz at 48 kHz
    for (int i = 0; i < numFrames; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const float noise =
            static_cast<float>(static_cast<std::int32_t>(seed >> 8) - (1 << 23)) / float(1 << 23);
        const float nextC = c * cosStep - s * sinStep;
        s = s * cosStep + c * sinStep;
        c = nextC;
        const float swell = static_cast<float>(i) / static_cast<float>(numFrames);
        input.setSample(0, i, (0.9f * c + 0.3f * noise) * (0.2f + swell));
        input.setSample(1, i, (0.6f * s - 0.4f * noise) * (1.2f - swell));
    }
    return input;
}

// Renders the test signal through a fresh instance set to the given case, as
// interleaved little-endian floats (the byte order of both platforms).
juce::MemoryBlock render(const AudioCase& audioCase)
{
    auto instance = hosting::createInstance(sampleRate, blockSize);
    hosting::setComponentState(*instance, makeChunk(audioCase.stereoMode, true, audioCase.link, {}));
    instance->prepareToPlay(sampleRate, blockSize);

    auto buffer = makeInput();
    juce::MidiBuffer midi;
    for (int start = 0; start < numFrames; start += blockSize)
    {
        const int length = juce::jmin(blockSize, numFrames - start);
        juce::AudioBuffer<float> block(buffer.getArrayOfWritePointers(), 2, start, length);
        instance->processBlock(block, midi);
    }
    instance->releaseResources();

    juce::MemoryBlock interleaved(sizeof(float) * 2 * static_cast<size_t>(numFrames));
    auto* out = static_cast<float*>(interleaved.getData());
    for (int i = 0; i < numFrames; ++i)
        for (int channel = 0; channel < 2; ++channel)
            out[2 * i + channel] = buffer.getSample(channel, i);
    return interleaved;
}

float plainValue(const juce::AudioProcessorParameter& parameter, float normalised)
{
    const auto name = parameter.getName(100);
    if (name == "Power" || name == "Link")
        return normalised > 0.5f ? 1.0f : 0.0f;
    if (name == "Stereo Mode")
        return static_cast<float>(juce::roundToInt(normalised * 2.0f));
    return normalised * 24.0f - 12.0f;
}
} // namespace

TEST(Exchange, WriteStateAndAudio)
{
    const auto path = environment("ORVENDA_EXCHANGE_WRITE");
    if (path.isEmpty())
        GTEST_SKIP() << "ORVENDA_EXCHANGE_WRITE names no folder";
    const juce::File folder(path);
    ASSERT_TRUE(folder.createDirectory());

    auto instance = hosting::createInstance(sampleRate, blockSize);
    hosting::setComponentState(*instance, makeChunk(0, false, true, savedPresetName()));
    const auto saved = hosting::componentState(*instance);
    ASSERT_GT(saved.getSize(), 0u);
    ASSERT_TRUE(folder.getChildFile("state.bin").replaceWithData(saved.getData(), saved.getSize()));

    for (const auto& audioCase : audioCases)
    {
        const auto audio = render(audioCase);
        ASSERT_EQ(audio.getSize(), sizeof(float) * 2 * static_cast<size_t>(numFrames)) << audioCase.file;
        ASSERT_TRUE(folder.getChildFile(audioCase.file).replaceWithData(audio.getData(), audio.getSize()));
    }
}

TEST(Exchange, ReadRestoresEveryParameterAndThePresetName)
{
    const auto path = environment("ORVENDA_EXCHANGE_READ");
    if (path.isEmpty())
        GTEST_SKIP() << "ORVENDA_EXCHANGE_READ names no folder";
    const juce::File folder(path);

    juce::MemoryBlock foreign;
    ASSERT_TRUE(folder.getChildFile("state.bin").loadFileAsData(foreign));
    auto instance = hosting::createInstance(sampleRate, blockSize);
    hosting::setComponentState(*instance, foreign);

    // What the host sees, parameter by parameter.
    for (const auto& expected : savedValues)
    {
        const auto* parameter = hosting::findParameter(*instance, expected.name);
        ASSERT_NE(parameter, nullptr) << expected.name;
        EXPECT_NEAR(parameter->getValue(), expected.normalised, 1.0e-6f) << expected.name;
        EXPECT_NEAR(plainValue(*parameter, parameter->getValue()), expected.plain, 1.0e-4f) << expected.name;
    }

    // What the plug-in saves again: the same values and name, in the same bytes.
    const auto again = hosting::componentState(*instance);
    const auto xml = pluginXml(again);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getStringAttribute("currentPreset"), savedPresetName());
    for (const auto& expected : savedValues)
    {
        const auto* param = xml->getChildByAttribute("id", expected.id);
        ASSERT_NE(param, nullptr) << expected.id;
        EXPECT_EQ(static_cast<float>(param->getDoubleAttribute("value")), expected.plain) << expected.id;
    }
    EXPECT_TRUE(again == foreign) << "the state saved again differs from the other platform's bytes";
}

TEST(Exchange, ReadAudioAgreesWithTheOtherPlatform)
{
    const auto path = environment("ORVENDA_EXCHANGE_READ");
    if (path.isEmpty())
        GTEST_SKIP() << "ORVENDA_EXCHANGE_READ names no folder";
    const juce::File folder(path);

    float largest = 0.0f;
    for (const auto& audioCase : audioCases)
    {
        juce::MemoryBlock foreign;
        ASSERT_TRUE(folder.getChildFile(audioCase.file).loadFileAsData(foreign)) << audioCase.file;
        const auto own = render(audioCase);
        ASSERT_EQ(own.getSize(), foreign.getSize()) << audioCase.file;

        const auto* a = static_cast<const float*>(own.getData());
        const auto* b = static_cast<const float*>(foreign.getData());
        float difference = 0.0f, peak = 0.0f;
        for (size_t i = 0; i < own.getSize() / sizeof(float); ++i)
        {
            ASSERT_TRUE(std::isfinite(a[i]) && std::isfinite(b[i])) << audioCase.file << " sample " << i;
            difference = std::max(difference, std::abs(a[i] - b[i]));
            peak = std::max(peak, std::abs(a[i]));
        }
        std::cout << audioCase.file << ": peak " << peak << ", largest difference " << difference
                  << std::endl;
        EXPECT_GT(peak, 0.1f) << audioCase.file;
        // The C libraries' tanhf, powf and expf may round differently in the last bit.
        EXPECT_LE(difference, 8.0f * std::numeric_limits<float>::epsilon() * peak) << audioCase.file;
        largest = std::max(largest, difference);
    }
    RecordProperty("largestDifference", juce::String(largest, 10).toStdString());
}
