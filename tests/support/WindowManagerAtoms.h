#pragma once

// Xvfb without a window manager has not yet interned the window-manager atoms that
// JUCE only looks up, and a plug-in build installs no X error handler of its own: the
// first window JUCE opens would end the program with BadAtom. Interning them first
// gives the windows what every desktop has. The connection must stay open so that the
// server, which resets when its last client leaves, keeps them.
#include <X11/Xlib.h>

#include <initializer_list>

namespace testing_support
{
// The open connection that holds the atoms (close it with XCloseDisplay), or null without a display.
inline Display* internWindowManagerAtoms()
{
    Display* display = XOpenDisplay(nullptr);
    if (display != nullptr)
        for (const char* name : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                 "WM_CHANGE_STATE", "WM_STATE"})
            XInternAtom(display, name, False);
    return display;
}
} // namespace testing_support
