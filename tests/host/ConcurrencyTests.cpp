// A host that saves the plug-in's state on a worker thread while audio runs and the user
// works in the editor: an autosave, an undo snapshot, a project save during playback.
#include "HostedPlugin.h"
#include "Mouse.h"
#include "TestSupport.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace
{
using namespace std::chrono_literals;
using hosting::Mouse;

// Places on the editor as fractions of its size: the preset bar's Next arrow and its A
// slot, and the channel 1 input knob.
const juce::Point<float> nextArrow{0.365f, 0.048f};
const juce::Point<float> slotA{0.692f, 0.048f};
const juce::Point<float> inputKnob{0.148f, 0.797f};

juce::Point<int> on(const juce::Component& editor, juce::Point<float> place)
{
    return editor.getScreenPosition() +
           juce::Point<int>(juce::roundToInt(place.x * float(editor.getWidth())),
                            juce::roundToInt(place.y * float(editor.getHeight())));
}

void click(Mouse& mouse, const juce::Component& editor, juce::Point<float> place)
{
    mouse.moveTo(on(editor, place));
    testing_support::pumpMessages(20);
    mouse.press(true);
    testing_support::pumpMessages(20);
    mouse.press(false);
    testing_support::pumpMessages(60);
}

void drag(Mouse& mouse, const juce::Component& editor, juce::Point<float> place, int distance)
{
    const auto start = on(editor, place);
    mouse.moveTo(start);
    testing_support::pumpMessages(20);
    mouse.press(true);
    for (int step = 1; step <= 8; ++step)
    {
        mouse.moveTo(start.translated(0, -distance * step / 8));
        testing_support::pumpMessages(15);
    }
    mouse.press(false);
    testing_support::pumpMessages(40);
}

// The component state exactly as a host asks the plug-in for it, on the calling thread.
juce::MemoryBlock componentStateOf(Steinberg::Vst::IComponent& component)
{
    Steinberg::MemoryStream stream;
    if (component.getState(&stream) != Steinberg::kResultOk)
        return {};
    return {stream.getData(), size_t(stream.getSize())};
}

// What is wrong with a saved component state, or nothing when it holds the plug-in's
// chunk with one element for each of the eleven parameters. A restored state that left a
// parameter out makes the store add an element without a value while the parameter stays
// at its default, on the message thread too; that value is its default when restored.
juce::String problemsWith(const juce::MemoryBlock& component, juce::String& presetName)
{
    const auto chunk = hosting::withoutTrailer(component);
    const auto* bytes = static_cast<const char*>(chunk.getData());
    if (chunk.getSize() < 9 || juce::ByteOrder::littleEndianInt(bytes) != 0x21324356u ||
        juce::ByteOrder::littleEndianInt(bytes + 4) != chunk.getSize() - 9)
        return "no chunk envelope";

    const auto xml = juce::parseXML(juce::String::fromUTF8(bytes + 8, int(chunk.getSize() - 9)));
    if (xml == nullptr || !xml->hasTagName("Orvenda"))
        return "no Orvenda element";

    std::set<juce::String> ids;
    for (const auto* child : xml->getChildIterator())
    {
        const auto value = child->getStringAttribute("value", "0");
        if (!child->hasTagName("PARAM") || value.isEmpty() || !std::isfinite(value.getDoubleValue()))
            return "a bad element: " + child->toString();
        ids.insert(child->getStringAttribute("id"));
    }
    if (ids.size() != 11 || xml->getNumChildElements() != 11)
        return "not eleven parameters";

    presetName = xml->getStringAttribute("currentPreset");
    return {};
}

// A host restoring a saved state that names only some parameters; the rest take their defaults.
juce::MemoryBlock partialState(int variant)
{
    juce::XmlElement root("Orvenda");
    root.setAttribute("currentPreset", "Restored " + juce::String(variant));
    auto* input = root.createNewChildElement("PARAM");
    input->setAttribute("id", "ch1_input");
    input->setAttribute("value", juce::String(variant % 24 - 12));
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary(root, chunk);
    return chunk;
}
} // namespace

TEST(Concurrency, AWorkerThreadSavesWhileAudioRunsAndTheEditorIsUsed)
{
    const auto instance = hosting::createInstance(48000.0, 256);
    struct FindComponent : juce::ExtensionsVisitor
    {
        void visitVST3Client(const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } find;
    instance->getExtensions(find);
    auto* const component = find.component;
    ASSERT_NE(component, nullptr);
    instance->prepareToPlay(48000.0, 256);

    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};

    // The audio thread: blocks in real time with the host automating one parameter.
    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, 256);
            juce::MidiBuffer midi;
            auto* automated = instance->getParameters()[6];
            for (int n = 0; running; ++n)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        buffer.setSample(ch, i, 0.5f * std::sin(0.05f * float(i + ch)));
                automated->setValue(float(n % 100) / 100.0f);
                instance->processBlock(buffer, midi);
                ++blocks;
                std::this_thread::sleep_for(5ms);
            }
        });

    // The worker thread: saves every few milliseconds and checks each state.
    std::atomic<int> saves{0};
    std::mutex results;
    std::vector<juce::String> problems;
    std::set<juce::String> presetsSaved;
    std::thread worker(
        [&]
        {
            while (running)
            {
                juce::String presetName;
                const auto problem = problemsWith(componentStateOf(*component), presetName);
                ++saves;
                const std::lock_guard<std::mutex> lock(results);
                if (problem.isNotEmpty())
                    problems.push_back(problem);
                presetsSaved.insert(presetName);
                std::this_thread::sleep_for(3ms);
            }
        });

    // The message thread: the user opens the window, steps presets, compares, turns a knob,
    // the host moves parameters, resizes the window and restores a state, and the window
    // closes and opens again.
    Mouse mouse;
    int editorOpens = 0, presetSteps = 0, restores = 0;
    const auto end = juce::Time::getMillisecondCounter() + 15000;
    for (int round = 0; round < 3 || juce::Time::getMillisecondCounter() < end; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(instance->createEditorIfNeeded());
        if (editor == nullptr)
        {
            ADD_FAILURE() << "no editor";
            break;
        }
        editor->setTopLeftPosition(40, 40);
        editor->addToDesktop(0);
        editor->setVisible(true);
        testing_support::pumpMessages(200);
        ++editorOpens;

        // Sizes of the editor's own aspect ratio, so that one resize settles at once; small
        // ones, since drawing dominates the time of a round under the sanitizers.
        editor->setSize(round % 2 == 0 ? 800 : 1000, round % 2 == 0 ? 252 : 315);
        testing_support::pumpMessages(150);

        for (int step = 0; step < 3; ++step, ++presetSteps)
            click(mouse, *editor, nextArrow);
        click(mouse, *editor, slotA);
        drag(mouse, *editor, inputKnob, 30 + round % 20);
        click(mouse, *editor, slotA); // recalls the state captured before the knob turned

        for (int i = 0; i < 11; i += 3)
            instance->getParameters()[i]->setValueNotifyingHost(float((round * 7 + i) % 10) / 10.0f);
        testing_support::pumpMessages(60);

        if (round % 3 == 2)
        {
            hosting::setComponentState(*instance, partialState(round));
            ++restores;
            testing_support::pumpMessages(60);
        }

        // JUCE's host answers each X configure event of the plug-in's window with an
        // asynchronous call on its embedding component; the window must outlive those.
        testing_support::pumpMessages(300);
        editor.reset();
        testing_support::pumpMessages(100);
    }

    running = false;
    audio.join();
    worker.join();

    // Settled, with the window open: its run loop makes this the plug-in's message thread.
    std::unique_ptr<juce::AudioProcessorEditor> editor(instance->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    editor->addToDesktop(0);
    editor->setVisible(true);
    testing_support::pumpMessages(1000);

    juce::MemoryBlock fromWorker;
    std::thread([&] { fromWorker = componentStateOf(*component); }).join();
    const auto fromMessageThread = componentStateOf(*component);
    EXPECT_EQ(fromWorker, fromMessageThread);
    juce::MemoryBlock again;
    std::thread([&] { again = componentStateOf(*component); }).join();
    EXPECT_EQ(again, fromMessageThread);

    editor.reset();
    testing_support::pumpMessages(100);
    instance->releaseResources();

    std::cout << "Blocks processed: " << blocks << ", saves on the worker thread: " << saves
              << ", editor opens: " << editorOpens << ", Next clicks: " << presetSteps
              << ", states restored: " << restores << ", presets seen in saves: " << presetsSaved.size()
              << std::endl;
    EXPECT_TRUE(problems.empty()) << problems.size() << " bad saves, the first: " << problems.front();
    EXPECT_GT(saves, 300);
    EXPECT_GT(blocks, 300);
    // The clicks on the preset bar's arrow really stepped presets: the saves name them.
    const auto factoryPresetsSaved = std::count_if(
        presetsSaved.begin(), presetsSaved.end(),
        [](const juce::String& name) { return name.isNotEmpty() && !name.startsWith("Restored "); });
    EXPECT_GE(factoryPresetsSaved, 4);
}
