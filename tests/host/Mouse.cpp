/*
 * Sends synthetic pointer moves and left-button presses through the operating system: SetCursorPos
 * and SendInput on Windows, the XTest extension on Linux through a display connection opened in
 * the constructor and closed in the destructor.
 */
#include "Mouse.h"

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#endif

namespace hosting
{
#if JUCE_WINDOWS
Mouse::Mouse() = default;
Mouse::~Mouse() = default;

void Mouse::moveTo(juce::Point<int> p)
{
    SetCursorPos(p.x, p.y);
}

void Mouse::press(bool down)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &input, sizeof(input));
}
#else
Mouse::Mouse()
    : display(XOpenDisplay(nullptr))
{
}

Mouse::~Mouse()
{
    if (display != nullptr)
        XCloseDisplay(static_cast<Display*>(display));
}

void Mouse::moveTo(juce::Point<int> p)
{
    auto* const x = static_cast<Display*>(display);
    // Screen -1 means the display's current screen; XFlush is needed because Xlib buffers
    // requests, and without it the event could stay queued.
    XTestFakeMotionEvent(x, -1, p.x, p.y, CurrentTime);
    XFlush(x);
}

void Mouse::press(bool down)
{
    auto* const x = static_cast<Display*>(display);
    // Button 1 is the left button, matching MOUSEEVENTF_LEFTDOWN/LEFTUP on Windows.
    XTestFakeButtonEvent(x, 1, down ? True : False, CurrentTime);
    XFlush(x);
}
#endif
} // namespace hosting
