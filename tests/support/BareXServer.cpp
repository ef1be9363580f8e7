// Xvfb without a window manager has not yet interned the window-manager atoms that
// JUCE only looks up, and a plug-in build installs no X error handler of its own: the
// first window JUCE opens would end the test program with BadAtom. Interning them
// first gives the test windows what every desktop has. The connection stays open so
// that the server, which resets when its last client leaves, keeps them.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace
{
class WindowManagerAtoms : public ::testing::Environment
{
public:
    void SetUp() override
    {
        display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return;

        for (const char* name : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                 "WM_CHANGE_STATE", "WM_STATE"})
            XInternAtom(display, name, False);
    }

    void TearDown() override
    {
        if (display != nullptr)
            XCloseDisplay(display);
        display = nullptr;
    }

private:
    Display* display = nullptr;
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new WindowManagerAtoms);
} // namespace
