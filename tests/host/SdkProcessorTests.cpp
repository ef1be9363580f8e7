// The plug-in's audio processor and controller as a host written against the VST3 SDK
// calls them: processing as real hosts send it, bus arrangements a host asks for, and the
// controller taking the component's state.
#include "SdkHost.h"

#include "engine/PluginProcessor.h"
#include "tests/support/AllocationCounter.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <public.sdk/source/common/memorystream.h>

#include <array>
#include <cmath>
#include <vector>

using namespace hosting;
using namespace Steinberg;

namespace
{
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wnon-virtual-dtor")

// One automation point per block for one parameter.
class ParameterQueue : public Vst::IParamValueQueue
{
public:
    explicit ParameterQueue(Vst::ParamID parameter)
        : id(parameter)
    {
    }

    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return 1; }
    // Index 0 is the only point, at sample offset 0, so the plug-in sees the block's value from
    // its first sample.
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& pointValue) override
    {
        if (index != 0)
            return kResultFalse;
        sampleOffset = 0;
        pointValue = value;
        return kResultTrue;
    }
    // Refuses additions: the queue carries only what the host writes into value.
    tresult PLUGIN_API addPoint(int32, Vst::ParamValue, int32&) override { return kResultFalse; }
    // No interface is handed out, not even FUnknown, and the reference count stays at 1 because
    // ProcessCall owns these objects by value and their lifetime is the test's.
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    // Rewritten by ProcessCall::advance before each process call.
    Vst::ParamValue value = 0.0;

private:
    Vst::ParamID id;
};

// The host's parameter changes for a block; it takes none back from the plug-in.
class ParameterChanges : public Vst::IParameterChanges
{
public:
    int32 PLUGIN_API getParameterCount() override { return int32(queues.size()); }
    Vst::IParamValueQueue* PLUGIN_API getParameterData(int32 index) override
    {
        // Any out-of-range index, negative included, yields nullptr; the size_t cast happens only
        // after the range check.
        return index >= 0 && index < getParameterCount() ? &queues[size_t(index)] : nullptr;
    }
    // Returning nullptr means any parameter changes the plug-in tries to report back are dropped.
    Vst::IParamValueQueue* PLUGIN_API addParameterData(const Vst::ParamID&, int32& index) override
    {
        index = 0;
        return nullptr;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    // getParameterData hands out pointers into this vector, so it must not grow once processing
    // starts; ProcessCall fills it only in its constructor.
    std::vector<ParameterQueue> queues;
};

// Always empty and refuses additions, so the plug-in processes a block with no note events.
class EmptyEventList : public Vst::IEventList
{
public:
    int32 PLUGIN_API getEventCount() override { return 0; }
    tresult PLUGIN_API getEvent(int32, Vst::Event&) override { return kResultFalse; }
    tresult PLUGIN_API addEvent(Vst::Event&) override { return kResultFalse; }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

constexpr int blockSize = 256;

// Stereo in and out, automation, a transport and an empty event list, as a DAW sends them.
struct ProcessCall
{
    ProcessCall()
    {
        // The order fixes the queue indices that advance writes: 0 is ch1_input, 1 ch2_treble, 2
        // stereo_mode, 3 power.
        for (const auto* id : {"ch1_input", "ch2_treble", "stereo_mode", "power"})
            changes.queues.emplace_back(vst3ParameterId(id));
        for (size_t ch = 0; ch < 2; ++ch)
        {
            // These point into this object's own arrays, so a ProcessCall must stay where it was
            // constructed; a copy would keep pointing at the original's buffers.
            inputPointers[ch] = input[ch].data();
            outputPointers[ch] = output[ch].data();
        }
        inputBus.numChannels = outputBus.numChannels = 2;
        inputBus.channelBuffers32 = inputPointers.data();
        outputBus.channelBuffers32 = outputPointers.data();

        // The flags tell the plug-in which context fields hold valid values; only tempo, time
        // signature and musical position are declared.
        context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid |
                        Vst::ProcessContext::kTimeSigValid | Vst::ProcessContext::kProjectTimeMusicValid;
        context.sampleRate = 48000.0;
        context.tempo = 120.0;
        context.timeSigNumerator = context.timeSigDenominator = 4;

        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = blockSize;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inputBus;
        data.outputs = &outputBus;
        data.inputParameterChanges = &changes;
        // Same type as the input changes, so it refuses anything the plug-in adds.
        data.outputParameterChanges = &outputChanges;
        data.inputEvents = &events;
        data.processContext = &context;
    }

    // The next block: new sine input, new automation values, the transport moved on.
    void advance(int block)
    {
        for (size_t ch = 0; ch < 2; ++ch)
            for (size_t i = 0; i < size_t(blockSize); ++i)
                input[ch][i] = 0.5f * std::sin(0.01f * float(size_t(block * blockSize) + i) + float(ch));
        // Queue 0 ramps 0.00 to 0.99 every 100 blocks; queue 1 steps 0.07 modulo 1 (block 15 gives
        // 105 % 100 = 5, so 0.05).
        changes.queues[0].value = double(block % 100) / 100.0;
        changes.queues[1].value = double((block * 7) % 100) / 100.0;
        // Cycles 0, 0.5 and 1.0 across three blocks.
        changes.queues[2].value = double(block % 3) / 2.0;
        // Power goes to 0 for blocks 150 to 199 and 350 to 399, so 100 of the 400 counted blocks
        // run with power off.
        changes.queues[3].value = (block / 50) % 4 == 3 ? 0.0 : 1.0;
        context.projectTimeSamples = Vst::TSamples(block) * blockSize;
        // At 120 BPM and 48 kHz a quarter note is 24000 samples, so block 100 (25600 samples) sits
        // at about 1.067 quarters.
        context.projectTimeMusic = double(context.projectTimeSamples) / 24000.0;
    }

    // A block passes only if every sample in both channels is finite and the larger of the two
    // peaks exceeds 0.01.
    bool outputIsFiniteAndAudible() const
    {
        float peak = 0.0f;
        for (const auto& channel : output)
            for (const float sample : channel)
            {
                if (!std::isfinite(sample))
                    return false;
                peak = std::max(peak, std::abs(sample));
            }
        return peak > 0.01f;
    }

    std::array<std::array<float, blockSize>, 2> input{}, output{};
    std::array<float*, 2> inputPointers{}, outputPointers{};
    Vst::AudioBusBuffers inputBus{}, outputBus{};
    ParameterChanges changes, outputChanges;
    EmptyEventList events;
    Vst::ProcessContext context{};
    Vst::ProcessData data{};
};
} // namespace

TEST(SdkProcess, ProcessAllocatesNothingOnceRunning)
{
    SdkPlugin plugin;
#if defined(_WIN32)
    // On Windows the counter is given the loaded module's native handle, so the module's own
    // allocations are the ones counted.
    testing_support::countAllocationsOf(plugin.module.library.getNativeHandle());
#endif
    const auto processor = queried<Vst::IAudioProcessor>(plugin.component);
    ASSERT_TRUE(processor);
    // The fields are, in order, process mode, sample size, maximum block size and sample rate,
    // matching what ProcessCall sends.
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, blockSize, 48000.0};
    ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
    // Buses are activated before setActive and processing is started last, the order in which
    // hosts prepare a component.
    plugin.component->activateBus(Vst::kAudio, Vst::kInput, 0, true);
    plugin.component->activateBus(Vst::kAudio, Vst::kOutput, 0, true);
    ASSERT_EQ(plugin.component->setActive(true), kResultOk);
    processor->setProcessing(true);

    ProcessCall call;
    int block = 0;
    // Eight warm-up blocks are processed without counting, so allocations made only on the first
    // calls do not fail the test.
    for (; block < 8; ++block)
    {
        call.advance(block);
        processor->process(call.data);
    }
    int allocations = 0, audibleBlocks = 0;
    for (; block < 408; ++block)
    {
        call.advance(block);
        // A new counter for each call confines the count to process itself, leaving out advance
        // and the audibility check.
        testing_support::AllocationCounter counter;
        ASSERT_EQ(processor->process(call.data), kResultTrue);
        allocations += counter.count();
        audibleBlocks += call.outputIsFiniteAndAudible() ? 1 : 0;
    }
    EXPECT_EQ(allocations, 0) << "in 400 process calls";
    EXPECT_EQ(audibleBlocks, 400);

    // Processing stops and the component deactivates in the reverse of the start-up order.
    processor->setProcessing(false);
    plugin.component->setActive(false);
}

TEST(SdkProcess, TheCounterSeesTheModulesAllocations)
{
    // A save allocates inside the module; if the counter missed it, the test above proves nothing.
    SdkPlugin plugin;
#if defined(_WIN32)
    testing_support::countAllocationsOf(plugin.module.library.getNativeHandle());
#endif
    MemoryStream stream;
    // The stream is sized before the counter starts, so as long as the state fits in 64 KiB,
    // writing it does not grow the stream and what is counted is getState's own allocation.
    stream.setSize(1 << 16); // the stream's own buffer is not the module's
    testing_support::AllocationCounter counter;
    ASSERT_EQ(plugin.component->getState(&stream), kResultOk);
    EXPECT_GT(counter.count(), 0);
}

TEST(SdkBuses, ArrangementsAreReportedAsApplied)
{
    using namespace Vst::SpeakerArr;
    // Each case pairs the arrangements a host requests with the result setBusArrangements must
    // return; an empty list asks for no change.
    const struct
    {
        const char* name;
        std::vector<Vst::SpeakerArrangement> inputs, outputs;
        tresult result;
    } cases[] = {
        {"stereo in and out", {kStereo}, {kStereo}, kResultTrue},
        {"the buses as they are, none named", {}, {}, kResultTrue},
        {"a second input bus, as a host probing for a sidechain",
         {kStereo, kStereo},
         {kStereo},
         kResultFalse},
        {"a second output bus", {kStereo}, {kStereo, kStereo}, kResultFalse},
        {"mono in and out", {kMono}, {kMono}, kResultFalse},
        {"mono in, stereo out", {kMono}, {kStereo}, kResultFalse},
        {"stereo in, mono out", {kStereo}, {kMono}, kResultFalse},
        {"5.1 in and out", {k51}, {k51}, kResultFalse},
    };
    SdkPlugin plugin;
    const auto processor = queried<Vst::IAudioProcessor>(plugin.component);
    ASSERT_TRUE(processor);
    // One instance serves every case, so each later case also shows that a refused request earlier
    // left the buses stereo.
    for (auto c : cases)
    {
        EXPECT_EQ(processor->setBusArrangements(c.inputs.data(), int32(c.inputs.size()), c.outputs.data(),
                                                int32(c.outputs.size())),
                  c.result)
            << c.name;
        // Whatever was asked, the plug-in's buses stay stereo.
        Vst::SpeakerArrangement input = 0, output = 0;
        EXPECT_EQ(processor->getBusArrangement(Vst::kInput, 0, input), kResultTrue);
        EXPECT_EQ(processor->getBusArrangement(Vst::kOutput, 0, output), kResultTrue);
        EXPECT_EQ(input, kStereo) << c.name;
        EXPECT_EQ(output, kStereo) << c.name;
    }
}

TEST(SdkController, SetComponentStateTakesTheComponentsValuesAndSaysSo)
{
    // A project's state with power off, restored as hosts do: the component, then the controller.
    OrvendaAudioProcessor reference;
    // The reference processor runs directly in this program, not through the module; its state
    // chunk stands for a saved project.
    reference.apvts.getParameter("power")->setValueNotifyingHost(0.0f);
    juce::MemoryBlock chunk;
    reference.getStateInformation(chunk);
    // The stream reads the chunk's memory, so the chunk must outlive it; both live until the test
    // ends.
    MemoryStream saved(chunk.getData(), TSize(chunk.getSize()));

    SdkPlugin plugin;
    ASSERT_EQ(plugin.component->setState(&saved), kResultOk);
    MemoryStream componentState;
    ASSERT_EQ(plugin.component->getState(&componentState), kResultOk);
    // getState leaves the position at the end of what it wrote; without rewinding,
    // setComponentState would find nothing to read.
    componentState.seek(0, IBStream::kIBSeekSet, nullptr);

    EXPECT_EQ(plugin.controller->setComponentState(&componentState), kResultOk);
    // Power was saved as 0, so the controller must report exactly 0 once it has taken the
    // component's state.
    EXPECT_EQ(plugin.controller->getParamNormalized(vst3ParameterId("power")), 0.0);
}
