#pragma once

// The user's mouse, as the operating system delivers it to whatever window lies under it.
// There is one pointer per display: a test that uses it runs on an X display of its own.
#include <juce_graphics/juce_graphics.h>

namespace hosting
{
class Mouse
{
public:
    Mouse();
    ~Mouse();
    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;

    // In screen coordinates.
    void moveTo(juce::Point<int> p);
    void press(bool down);

private:
    void* display = nullptr; // the X display on Linux
};
} // namespace hosting
