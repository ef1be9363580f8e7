/*
 * Picks one cell of the sprite grid from the slider's proportional position and scales that cell
 * into the knob's bounds.
 */
#include "SpriteKnobLF.h"

void SpriteKnobLF::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height,
                                    float sliderPosProportional, float, float, juce::Slider&)
{
    if (sprite.isNull())
        return;

    const auto rows = juce::jmax(1, numFrames / numColumns);
    const auto frameWidth = sprite.getWidth() / numColumns;
    const auto frameHeight = sprite.getHeight() / rows;

    // roundToInt takes an exact half to the even neighbour, which the frame choice relies on.
    const auto product = static_cast<float>(numFrames - 1) * sliderPosProportional;
    const auto frame = juce::jlimit(0, numFrames - 1, juce::roundToInt(product));

    // With 25 frames in 5 columns, a position of 0.5 gives frame 12, drawn from column 2, row 2.
    g.drawImage(sprite, x, y, width, height, (frame % numColumns) * frameWidth,
                (frame / numColumns) * frameHeight, frameWidth, frameHeight, false);
}
