// A host hands back whatever its project file holds: damaged component states must
// neither crash the module nor spoil its audio, and a good state must still restore.
#include "HostedPlugin.h"

#include "engine/PluginProcessor.h"
#include "tests/support/Parameters.h"
#include "tests/support/RandomXml.h"

#include <cmath>
#include <random>

using namespace hosting;
using namespace hostile_xml;

namespace
{
struct SavedState
{
    std::unique_ptr<juce::AudioPluginInstance> instance = createInstance(48000.0, 64);
    juce::MemoryBlock component;

    SavedState()
    {
        const auto& parameters = instance->getParameters();
        for (int i = 0; i < 8; ++i)
            parameters[i]->setValueNotifyingHost(0.1f + 0.1f * float(i));
        parameters[10]->setValueNotifyingHost(0.5f);
        instance->getBypassParameter()->setValueNotifyingHost(1.0f);
        component = componentState(*instance);
    }

    // The values an instance shows after restoring the good state.
    std::vector<float> values() const
    {
        const auto restored = createInstance();
        setComponentState(*restored, component);
        std::vector<float> result;
        for (auto* parameter : restored->getParameters())
            result.push_back(parameter->getValue());
        return result;
    }
};

void setTrailerSize(juce::MemoryBlock& component, juce::uint64 size)
{
    const auto tagSize = sizeof(privateDataTag) - 1;
    size = juce::ByteOrder::swapIfBigEndian(size);
    std::memcpy(static_cast<char*>(component.getData()) + component.getSize() - tagSize - 8, &size, 8);
}

// The plug-in's own chunk around any bytes: JUCE's binary envelope.
juce::MemoryBlock chunkHolding(const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt(0x21324356);
    out.writeInt(static_cast<int>(text.size()));
    out.write(text.data(), text.size());
    out.writeByte(0);
    return out.getMemoryBlock();
}

// A chunk with every parameter away from its default and a preset name.
juce::MemoryBlock distinctChunk(const juce::String& presetName)
{
    OrvendaAudioProcessor source;
    const auto& parameters = source.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
        parameters[i]->setValueNotifyingHost(i % 2 == 0 ? 0.25f : 0.8f);
    source.apvts.state.setProperty("currentPreset", presetName, nullptr);
    juce::MemoryBlock chunk;
    source.getStateInformation(chunk);
    return chunk;
}

juce::uint64 trailerSize(const juce::MemoryBlock& component)
{
    juce::uint64 size = 0;
    std::memcpy(&size,
                static_cast<const char*>(component.getData()) + component.getSize() - sizeof(privateDataTag) +
                    1 - 8,
                8);
    return juce::ByteOrder::swapIfBigEndian(size);
}
} // namespace

TEST(DamagedState, TrailerSizesThatDoNotFitAreIgnored)
{
    SavedState saved;
    const auto original = saved.values();
    const auto realSize = trailerSize(saved.component);

    const juce::uint64 sizes[] = {realSize | (juce::uint64(1) << 63), realSize | (juce::uint64(1) << 56),
                                  juce::uint64(saved.component.getSize()),
                                  juce::uint64(saved.component.getSize()) - 30, ~juce::uint64(0)};
    for (const auto size : sizes)
    {
        auto damaged = saved.component;
        setTrailerSize(damaged, size);

        const auto instance = createInstance();
        setComponentState(*instance, damaged);
        // The plug-in's own chunk is intact and still restores; the bypass is not taken.
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(instance->getParameters()[i]->getValue(), original[size_t(i)]) << "size " << size;
        EXPECT_EQ(instance->getBypassParameter()->getValue(), 0.0f) << "size " << size;
    }
}

TEST(DamagedState, ThousandsOfTruncatedAndBitFlippedStates)
{
    SavedState saved;
    const auto original = saved.values();
    const auto& good = saved.component;

    const auto instance = createInstance(48000.0, 64);
    instance->prepareToPlay(48000.0, 64);
    std::mt19937 random(2024);
    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;

    for (int round = 0; round < 4000; ++round)
    {
        juce::MemoryBlock damaged(good);
        auto* bytes = static_cast<unsigned char*>(damaged.getData());
        const auto trailerStart = good.getSize() - 60;
        switch (round % 4)
        {
        case 0:
            damaged.setSize(random() % good.getSize());
            break;
        case 1: // anywhere
            for (int flips = 1 + int(random() % 6); flips > 0; --flips)
            {
                const auto bit = random() % (good.getSize() * 8);
                bytes[bit / 8] ^= static_cast<unsigned char>(1 << (bit % 8));
            }
            break;
        case 2: // in the trailer: its size, its private tree and the tag
            for (int flips = 1 + int(random() % 3); flips > 0; --flips)
            {
                const auto bit = random() % (60 * 8);
                bytes[trailerStart + bit / 8] ^= static_cast<unsigned char>(1 << (bit % 8));
            }
            break;
        default: // the front cut away, so that the trailer claims more than is left
        {
            const auto cut = random() % good.getSize();
            damaged = juce::MemoryBlock(static_cast<const char*>(good.getData()) + cut, good.getSize() - cut);
            break;
        }
        }

        setComponentState(*instance, damaged);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                buffer.setSample(ch, i, std::sin(0.05f * float(i + ch)));
        instance->getBypassParameter()->setValueNotifyingHost(0.0f);
        instance->processBlock(buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                ASSERT_TRUE(std::isfinite(buffer.getSample(ch, i))) << "round " << round;
    }

    setComponentState(*instance, good);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(instance->getParameters()[i]->getValue(), original[size_t(i)]) << i;
    EXPECT_EQ(instance->getBypassParameter()->getValue(), 1.0f);
    EXPECT_EQ(componentState(*instance), good);
    instance->releaseResources();
}

// Documents that JUCE's parser would expand, nest past any stack, read as other markup
// or never finish: the host keeps running and the state stays exactly as it was.
TEST(DamagedState, HostileDocumentsChangeNothing)
{
    auto documents = hostileDocuments(stateElement);
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";
    // A chunk is UTF-8, as JUCE writes it: other bytes are not read as text of another kind.
    documents.push_back({"stray continuation bytes read as '<'",
                         declaration + stateElement("Hostile", repeated(strayOpenTag, crashDepth))});
    documents.push_back({"lead bytes that hide end tags",
                         declaration + stateElement("Hostile", repeated("<a>x\xf1</a>", crashDepth))});
    documents.push_back(
        {"a valid state in UTF-16", utf16WithByteOrderMark(declaration + stateElement("Hostile", ""))});

    const auto instance = createInstance(48000.0, 64);
    instance->prepareToPlay(48000.0, 64);
    setComponentState(*instance, distinctChunk("Before"));
    const auto before = componentState(*instance);

    for (const auto& document : documents)
    {
        setComponentState(*instance, chunkHolding(document.bytes));
        EXPECT_EQ(componentState(*instance), before) << document.name;
        EXPECT_TRUE(processesFinite(*instance)) << document.name;
    }

    // The next valid state restores exactly.
    const auto next = distinctChunk("After");
    setComponentState(*instance, next);
    EXPECT_EQ(withoutTrailer(componentState(*instance)), next);
    instance->releaseResources();
}

// Random documents from XML's own pieces, document types and entities among them.
TEST(DamagedState, ThousandsOfRandomXmlStates)
{
    SavedState saved;
    const auto original = saved.values();

    const auto instance = createInstance(48000.0, 64);
    instance->prepareToPlay(48000.0, 64);
    RandomXml random(2025);

    for (int round = 0; round < 2000; ++round)
    {
        const auto document = random.document();
        setComponentState(*instance, chunkHolding(document));
        instance->getBypassParameter()->setValueNotifyingHost(0.0f);
        ASSERT_TRUE(processesFinite(*instance)) << "round " << round << ": " << document.substr(0, 2000);
    }

    setComponentState(*instance, saved.component);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(instance->getParameters()[i]->getValue(), original[size_t(i)]) << i;
    EXPECT_EQ(instance->getBypassParameter()->getValue(), 1.0f);
    EXPECT_EQ(componentState(*instance), saved.component);
    instance->releaseResources();
}
