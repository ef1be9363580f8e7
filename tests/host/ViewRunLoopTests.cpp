// On Linux the plug-in's views hand the plug-in's file descriptors to the host's run loop,
// which serves them on the host's user-interface thread. Hosts close views in different
// orders, may share one run loop among all their windows, and read an unregistration as
// undoing all of a handler's registrations or only one; whatever they do, a closing view
// takes away exactly its own registration, and every other view keeps running.
#include "SdkView.h"
#include "TestSupport.h"

#include <algorithm>

using namespace hosting;
using namespace Steinberg;

namespace
{
std::multiset<int> registeredFds(const RunLoop (&loops)[2])
{
    auto fds = loops[0].registeredFds();
    const auto second = loops[1].registeredFds();
    fds.insert(second.begin(), second.end());
    return fds;
}

double changedShare(const juce::Image& a, const juce::Image& b)
{
    int changed = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            changed += std::max({std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                                 std::abs(p.getBlue() - q.getBlue())}) > 24;
        }
    return double(changed) / double(a.getWidth() * a.getHeight());
}

int callbacks(const RunLoop (&loops)[2])
{
    return loops[0].callbacks + loops[1].callbacks;
}

// The plug-in still runs this view: its window paints when exposed, and the panel's timer
// shows the power switch that the host flips (the meters' light and the lamp go out or on,
// about a tenth of the window).
void expectRunning(OpenView& open, const RunLoop (&loops)[2])
{
    const auto callbacksBefore = callbacks(loops);
    const auto before = open.repaintedPicture();
    auto& controller = *open.plugin.controller;
    const auto power = vst3ParameterId("power");
    controller.setParamNormalized(power, controller.getParamNormalized(power) > 0.5 ? 0.0 : 1.0);
    EXPECT_TRUE(waitUntil([&] { return changedShare(before, open.window->grab()) > 0.05; }))
        << "the panel did not show the power switch";
    EXPECT_GT(callbacks(loops), callbacksBefore);
}

struct RunLoopCase
{
    const char* name;
    ViewClose order;
    bool sharedRunLoop;
};

const RunLoopCase runLoopCases[] = {
    {"removed, then the frame cleared; one run loop", ViewClose::removedFirst, true},
    {"the frame cleared, then removed; one run loop", ViewClose::frameClearedFirst, true},
    {"released without removed; one run loop", ViewClose::releasedOnly, true},
    {"removed, then the frame cleared; a run loop per window", ViewClose::removedFirst, false},
    {"the frame cleared, then removed; a run loop per window", ViewClose::frameClearedFirst, false},
    {"released without removed; a run loop per window", ViewClose::releasedOnly, false},
};

void closeViewsInTurn(Unregistering reading)
{
    for (const auto& c : runLoopCases)
    {
        SCOPED_TRACE(c.name);
        // The plug-in serves all its views through the run loop at the lowest address: with a
        // run loop per window, the first view's. So the first close below takes the serving
        // run loop away, and the second one a run loop that serves nothing.
        RunLoop loops[2]{RunLoop(reading), RunLoop(reading)};
        auto& loopA = loops[0];
        auto& loopB = c.sharedRunLoop ? loops[0] : loops[1];
        {
            OpenView a(HostResize::accepts, c.order, &loopA);
            OpenView b(HostResize::accepts, c.order, &loopB);
            const auto fds = registeredFds(loops);
            ASSERT_FALSE(fds.empty());
            EXPECT_EQ(std::set<int>(fds.begin(), fds.end()).size(), fds.size()) << "an fd registered twice";

            // One view closes, the other keeps every registration and runs on.
            const auto expectClosedBeside =
                [&](const RunLoop& closedLoop, OpenView& open, const RunLoop& openLoop)
            {
                if (!c.sharedRunLoop)
                {
                    EXPECT_TRUE(closedLoop.registeredFds().empty())
                        << "the closed view's run loop still serves";
                }
                EXPECT_EQ(openLoop.registeredFds(), fds) << "the open view lost registrations";
                expectRunning(open, loops);
            };
            a.close();
            expectClosedBeside(loopA, b, loopB);

            a.open();
            EXPECT_EQ(registeredFds(loops), fds);
            expectRunning(a, loops);
            expectRunning(b, loops);

            b.close();
            expectClosedBeside(loopB, a, loopA);
        }
        // The last view closed, both instances gone and the module released.
        for (const auto& loop : loops)
        {
            EXPECT_TRUE(loop.registeredFds().empty());
            EXPECT_EQ(loop.references, 0) << "references to the run loop kept";
        }
    }
}
} // namespace

TEST(ViewRunLoop, AClosingViewLeavesTheOtherViewsRunning)
{
    closeViewsInTurn(Unregistering::everyRegistration);
}

// Hosts whose one call undoes one registration (the VST3 SDK's example host) keep whatever
// else a handler registered, and call into the module after it is gone.
TEST(ViewRunLoop, AClosingViewLeavesNothingRegisteredWhereOneCallUndoesOneRegistration)
{
    closeViewsInTurn(Unregistering::onePerCall);
}
