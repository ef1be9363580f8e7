#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws a rotary slider as one frame of a grid sprite. The knob's whole travel lives
// in the artwork, so the slider's rotary angles play no part.
class SpriteKnobLF : public juce::LookAndFeel_V4
{
public:
    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // Frames run left to right, then top to bottom; frame 0 is the minimum.
    juce::Image sprite;
    int numFrames = 25;
    int numColumns = 5;
};
