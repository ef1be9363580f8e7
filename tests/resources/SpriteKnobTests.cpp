/*
 * Checks SpriteKnobLF's frame choice and placement by drawing sprites whose frames are plain
 * colours encoding their index, then reading the index back from pixels of the drawn canvas.
 * codedSprite builds such a sheet, drawKnob draws one knob onto a transparent canvas, and frameAt
 * decodes a pixel. A wrong frame, a shifted one or a spill past the knob's rectangle each shows up
 * as a wrong number.
 */
#include "editor/SpriteKnobLF.h"

#include <gtest/gtest.h>

namespace
{
// A sprite whose frame k is filled with a colour that names k.
juce::Colour frameColour(int frame)
{
    // Red is 10 times the frame, so 25 frames reach 240 and still fit a byte; green and blue stay
    // fixed.
    return juce::Colour::fromRGB(static_cast<juce::uint8>(10 * frame), 200, 77);
}

juce::Image codedSprite(int frameSize, int columns, int rows)
{
    juce::Image sprite(juce::Image::ARGB, frameSize * columns, frameSize * rows, true,
                       juce::SoftwareImageType());
    juce::Graphics g(sprite);
    for (int frame = 0; frame < columns * rows; ++frame)
    {
        g.setColour(frameColour(frame));
        // Frames run row by row: with 5 columns, frame 7 is column 2 of row 1.
        g.fillRect((frame % columns) * frameSize, (frame / columns) * frameSize, frameSize, frameSize);
    }
    return sprite;
}

int frameAt(const juce::Image& image, int x, int y)
{
    const auto pixel = image.getPixelAt(x, y);
    // Transparent means nothing was drawn there; otherwise red / 10 undoes frameColour.
    if (pixel.getAlpha() == 0)
        return -1;
    return pixel.getRed() / 10;
}

// Draws the look into a fresh transparent canvas, the knob at (x, y, w, h).
juce::Image drawKnob(SpriteKnobLF& look, float position, juce::Rectangle<int> knob, int canvasSize = 140)
{
    // The default of 140 leaves room past a 130 px knob, so the first pixel outside it can be
    // checked.
    juce::Image canvas(juce::Image::ARGB, canvasSize, canvasSize, true, juce::SoftwareImageType());
    juce::Graphics g(canvas);
    juce::Slider slider;
    look.drawRotarySlider(g, knob.getX(), knob.getY(), knob.getWidth(), knob.getHeight(), position, 0.0f,
                          6.0f, slider);
    return canvas;
}
} // namespace

TEST(SpriteKnobLF, StartsWithoutSpriteAsTwentyFiveFramesInFiveColumns)
{
    const SpriteKnobLF look;
    EXPECT_TRUE(look.sprite.isNull());
    EXPECT_EQ(look.numFrames, 25);
    EXPECT_EQ(look.numColumns, 5);
}

TEST(SpriteKnobLF, PicksTheNearestFrameWithHalvesToEvenAndClampsAtTheEnds)
{
    struct Case
    {
        const char* what;
        float position;
        int frame;
    };
    // Expected frames follow position × 24, rounded to nearest with halves to even and clamped to
    // 0..24: 1/48 gives 0.5 and frame 0, 1/16 gives 1.5 and frame 2, and 15.4/24 gives frame 15.
    const Case cases[] = {
        {"minimum", 0.0f, 0},
        {"maximum", 1.0f, 24},
        {"centre", 0.5f, 12},
        {"-12 dB", 0.0f / 24.0f, 0},
        {"0 dB", 12.0f / 24.0f, 12},
        {"+3.4 dB", 15.4f / 24.0f, 15},
        {"+12 dB", 24.0f / 24.0f, 24},
        {"0.5 goes down to even 0", 1.0f / 48.0f, 0},
        {"1.5 goes up to even 2", 1.0f / 16.0f, 2},
        {"just past a half", 0.53f / 24.0f, 1},
        {"a little below zero", -0.03f, 0},
        {"a little above one", 1.05f, 24},
        {"far outside", 7.0f, 24},
    };

    for (const auto size : {130, 90})
    {
        SpriteKnobLF look;
        look.sprite = codedSprite(size, 5, 5);
        for (const auto& c : cases)
        {
            const auto image = drawKnob(look, c.position, {0, 0, size, size});
            // Unscaled, the whole source frame arrives: both corners and the centre.
            EXPECT_EQ(frameAt(image, 0, 0), c.frame) << c.what << " on the " << size << " px sprite";
            EXPECT_EQ(frameAt(image, size / 2, size / 2), c.frame) << c.what;
            EXPECT_EQ(frameAt(image, size - 1, size - 1), c.frame) << c.what;
            // Pixel (size, size) lies just past the knob's lower right corner, still inside the
            // 140 px canvas.
            EXPECT_EQ(frameAt(image, size, size), -1) << "nothing drawn outside the knob: " << c.what;
        }
    }
}

TEST(SpriteKnobLF, StretchesTheFrameOverTheSlidersArea)
{
    SpriteKnobLF look;
    look.sprite = codedSprite(130, 5, 5);

    // Half size, as at an editor width of 1000.
    const auto half = drawKnob(look, 1.0f, {10, 20, 65, 65});
    // Frame 24 fills 10..74 by 20..84, the 65 px knob, and nothing lies one pixel outside on
    // either side.
    EXPECT_EQ(frameAt(half, 10, 20), 24);
    EXPECT_EQ(frameAt(half, 74, 84), 24);
    EXPECT_EQ(frameAt(half, 75, 85), -1);
    EXPECT_EQ(frameAt(half, 9, 19), -1);

    // A knob that isn't square is filled all the same, without keeping the aspect ratio.
    const auto wide = drawKnob(look, 0.5f, {0, 0, 120, 40});
    // A 120 by 40 knob shows frame 12 up to its corner pixel (119, 39), and nothing below it.
    EXPECT_EQ(frameAt(wide, 0, 0), 12);
    EXPECT_EQ(frameAt(wide, 119, 39), 12);
    EXPECT_EQ(frameAt(wide, 119, 40), -1);
}

TEST(SpriteKnobLF, WithoutASpriteDrawsNothing)
{
    SpriteKnobLF look;
    const auto image = drawKnob(look, 0.5f, {0, 0, 130, 130});
    // Every seventh pixel in each direction is sampled.
    for (int y = 0; y < image.getHeight(); y += 7)
        for (int x = 0; x < image.getWidth(); x += 7)
            ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0);
}

TEST(SpriteKnobLF, FewerFramesThanColumnsMakeOneRow)
{
    SpriteKnobLF look;
    look.sprite = codedSprite(20, 5, 1);
    // Three frames on a 5 by 1 sheet: position 0.5 gives 0.5 × 2 = 1.
    look.numFrames = 3;
    for (const auto& [position, frame] : {std::pair{0.0f, 0}, std::pair{0.5f, 1}, std::pair{1.0f, 2}})
    {
        const auto image = drawKnob(look, position, {0, 0, 20, 20});
        EXPECT_EQ(frameAt(image, 0, 0), frame);
        EXPECT_EQ(frameAt(image, 19, 19), frame);
    }
}
