// What the editor costs to draw, per window width and panel state: a paint of the whole
// window, the repaint of one 30 Hz tick while the needles move (with power off every
// tick repaints the whole window), a paint at a new size as while the resize corner is
// dragged, and building the window with an empty and a warm image cache. Drawn with JUCE's software renderer
// into an image, as a window on Linux is. Run: build/bench/OrvendaEditorBench
//
// With --idle-cpu it instead measures what an open, powered-off window costs the process
// (CPU time over 10 s with the window on the desktop, minus 10 s without one); it needs
// an X display (xvfb-run).
#include "BenchSupport.h"
#include "tests/editor/EditorTestAccess.h"
#include "tests/support/PrivateHome.h"
#include "tests/support/RepaintRecorder.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// Last: Xlib's macros would break the headers above.
#include "tests/support/WindowManagerAtoms.h"

namespace
{
enum PanelState
{
    stereo,
    off,
    mono
};

void setState(OrvendaAudioProcessor& processor, PanelState state)
{
    setPlain(processor, "power", state == off ? 0.0f : 1.0f);
    setPlain(processor, "stereo_mode", state == mono ? 0.0f : 1.0f);
}

// One editor at a width and in a state, with its timer stopped: the benchmark ticks it.
struct OpenEditor
{
    OpenEditor(int width, PanelState state)
    {
        editor = std::make_unique<OrvendaAudioProcessorEditor>(processor);
        EditorTestAccess::stopTimer(*editor);
        setState(processor, state);
        editor->setSize(width, width * 630 / 2000);
        EditorTestAccess::setNeedles(*editor, -0.3f, 0.2f);
    }

    void paint(juce::Image& target, const juce::RectangleList<int>& region)
    {
        juce::Graphics g(target);
        g.reduceClipRegion(region);
        editor->paintEntireComponent(g, false);
    }

    OrvendaAudioProcessor processor;
    std::unique_ptr<OrvendaAudioProcessorEditor> editor;
};

juce::Image windowImage(const juce::Component& editor)
{
    return juce::Image(juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true,
                       juce::SoftwareImageType());
}

// Times each run of the body alone (what goes before it in the loop is not counted) and
// reports the median run in milliseconds beside the benchmark's mean.
template <typename Prepare, typename Body>
void timeEach(benchmark::State& state, Prepare&& prepare, Body&& body)
{
    std::vector<double> seconds;
    for (auto _ : state)
    {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        body();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.SetIterationTime(seconds.back());
    }
    const auto middle = seconds.begin() + std::ptrdiff_t(seconds.size() / 2);
    std::nth_element(seconds.begin(), middle, seconds.end());
    state.counters["median_ms"] = *middle * 1000.0;
}

void wholePaint(benchmark::State& state)
{
    OpenEditor open(int(state.range(0)), PanelState(state.range(1)));
    auto image = windowImage(*open.editor);
    const juce::RectangleList<int> whole(open.editor->getLocalBounds());
    open.paint(image, whole); // the first paint at a size may prepare what later paints reuse
    timeEach(
        state, [] {}, [&] { open.paint(image, whole); });
}

// The needles swing between two readings, so every tick moves them.
void tickRepaint(benchmark::State& state)
{
    OpenEditor open(int(state.range(0)), PanelState(state.range(1)));
    auto image = windowImage(*open.editor);
    open.paint(image, juce::RectangleList<int>(open.editor->getLocalBounds()));

    auto* recorder = new testing_support::RepaintRecorder(*open.editor);
    open.editor->setCachedComponentImage(recorder);
    open.editor->setVisible(true);
    recorder->clear();

    int ticks = 0;
    double area = 0.0;
    const auto swing = [&]
    {
        for (const auto& r : recorder->region)
            area += double(r.getWidth()) * double(r.getHeight());
        recorder->clear();
        const float level = (++ticks % 2) != 0 ? 0.5f : 0.05f;
        open.processor.meterLevelCh1.store(level);
        open.processor.meterLevelCh2.store(level);
    };
    const auto tickAndRepaint = [&]
    {
        EditorTestAccess::tick(*open.editor);
        open.paint(image, recorder->region);
    };
    timeEach(state, swing, tickAndRepaint);
    open.editor->setCachedComponentImage(nullptr);

    // The share of the window that a tick repaints, on average.
    const double window = double(open.editor->getWidth()) * double(open.editor->getHeight());
    state.counters["repainted"] = area / (double(ticks - 1) * window);
}

// A drag of the resize corner: every paint is at a new size (two pixels apart).
void resizePaint(benchmark::State& state)
{
    const int width = int(state.range(0));
    OpenEditor open(width, PanelState(state.range(1)));
    auto image = windowImage(*open.editor);
    int step = 0;
    const auto resize = [&]
    {
        const int w = width - 2 * (++step % 2);
        open.editor->setSize(w, w * 630 / 2000);
    };
    timeEach(state, resize,
             [&] { open.paint(image, juce::RectangleList<int>(open.editor->getLocalBounds())); });
}

// Building the window: with an empty image cache its images are decoded again.
void construction(benchmark::State& state)
{
    const bool warmCache = state.range(0) != 0;
    OrvendaAudioProcessor processor;
    std::unique_ptr<OrvendaAudioProcessorEditor> editor;
    const auto closePrevious = [&]
    {
        editor.reset();
        if (!warmCache)
            juce::ImageCache::releaseUnusedImages();
    };
    timeEach(state, closePrevious,
             [&] { editor = std::make_unique<OrvendaAudioProcessorEditor>(processor); });
    editor.reset();
}

void sizesAndStates(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"width", "state"})->ArgsProduct({{800, 1000, 1500, 2000}, {stereo, off, mono}});
    b->Unit(benchmark::kMicrosecond)->UseManualTime();
}

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The process CPU time while the message loop runs for the given time.
double cpuWhileRunning(int milliseconds)
{
    const double before = processCpuSeconds();
    const auto end = juce::Time::getMillisecondCounter() + juce::uint32(milliseconds);
    bool done = false;
    juce::Timer::callAfterDelay(milliseconds, [&done] { done = true; });
    while (!done || juce::Time::getMillisecondCounter() < end)
        juce::dispatchNextMessageOnSystemQueue(false);
    return processCpuSeconds() - before;
}

int idleCpu()
{
    Display* atoms = testing_support::internWindowManagerAtoms();
    if (atoms == nullptr)
    {
        std::fprintf(stderr, "--idle-cpu needs an X display\n");
        return 1;
    }

    constexpr int period = 10000;
    OrvendaAudioProcessor processor;
    setState(processor, off);
    const double without = cpuWhileRunning(period);

    double with = 0.0;
    {
        OrvendaAudioProcessorEditor editor(processor);
        editor.addToDesktop(0);
        editor.setVisible(true);
        cpuWhileRunning(1000); // the window opens and settles
        with = cpuWhileRunning(period);
    }
    XCloseDisplay(atoms);

    std::printf("idle CPU over %d s: %.3f s with the powered-off editor open, %.3f s without: "
                "%.2f%% of one core\n",
                period / 1000, with, without, 100.0 * (with - without) / (period / 1000.0));
    return 0;
}
} // namespace

BENCHMARK(wholePaint)->Apply(sizesAndStates);
BENCHMARK(tickRepaint)->Apply(sizesAndStates);
BENCHMARK(resizePaint)->Apply(sizesAndStates);
BENCHMARK(construction)
    ->ArgName("warm_cache")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

int main(int argc, char** argv)
{
    const auto home = testing_support::usePrivateHome();
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        if (argc > 1 && std::strcmp(argv[1], "--idle-cpu") == 0)
        {
            result = idleCpu();
        }
        else
        {
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
