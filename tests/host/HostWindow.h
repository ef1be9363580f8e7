#pragma once

// A host's own top-level window, into which a plug-in's view embeds itself, and the
// pixels it shows. On Linux an X window whose contents (with the plug-in's windows
// inside) are kept off screen, so that windows wider than the screen can be read whole;
// on Windows a window at the screen's top left, of which only what lies on the screen
// can be read.
#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace hosting
{
class HostWindow
{
public:
    HostWindow(int width, int height);
    ~HostWindow();

    // The native handle a view is attached to, and its VST3 platform type.
    void* handle() const;
    static const char* platformType();

    void setSize(int width, int height);
    // The window's area, at its top left; on screen too, at the screen's top left.
    juce::Rectangle<int> area() const;

    // Paints the whole window, the plug-in's part included, in the marker colour and
    // has the plug-in's windows repaint themselves; until they have, the marker shows.
    void markUnpainted();
    static constexpr juce::uint32 marker = 0xFFFF00FF;

    // The part of the window, from its top left, whose pixels can be read.
    juce::Rectangle<int> readable() const;

    // What that part shows now, as an RGB image.
    juce::Image grab() const;

private:
    struct Native;
    std::unique_ptr<Native> native;
};
} // namespace hosting
