#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testing_support
{
// Records a component's repaint requests as its window would get them, without a
// window: a component hands each request to its cached image. Install it on a visible
// component with setCachedComponentImage, which gives the component its ownership.
struct RepaintRecorder : juce::CachedComponentImage
{
    explicit RepaintRecorder(const juce::Component& c)
        : component(c)
    {
    }

    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++whole;
        region.add(component.getLocalBounds());
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        ++partly;
        region.add(area);
        return true;
    }
    void releaseResources() override {}

    void clear()
    {
        whole = 0;
        partly = 0;
        region.clear();
    }

    const juce::Component& component;
    int whole = 0;                   // requests for all of the component
    int partly = 0;                  // requests for a part of it
    juce::RectangleList<int> region; // all that was asked for
};
} // namespace testing_support
