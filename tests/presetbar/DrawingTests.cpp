/*
 * Renders the preset bar at its 1968 x 52 design size into an image and checks the colours at
 * chosen pixels for the idle, hovered and active zones, the separators, the modified dot and the
 * label dot. The helpers rebuild the name box layout (label width, gaps and the 14-pixel dot
 * reserve) from the two fonts, so the shortening tests can compare fitName and the drawn text
 * against measured widths. The last test writes pictures of the main states and reads them back.
 */
#include "PresetBarTestSupport.h"

using namespace presetbar_test;
using Access = PresetBarTestAccess;

namespace
{
// At 1968 x 52: the name box is x 65 to 684 and y 9 to 42.
constexpr int boxLeft = 65;
constexpr int boxRight = 684;
constexpr int boxTop = 9;
constexpr int boxBottom = 42;

// The opaque colour that a translucent fill shows over the bar's black background.
juce::Colour overBlack(juce::Colour c)
{
    return juce::Colours::black.overlaidWith(c);
}

::testing::AssertionResult pixelIs(const juce::Image& image, int x, int y, juce::Colour expected,
                                   int tolerance = 2)
{
    // Each channel may differ by the tolerance: 2 by default for blended colours, 0 where an exact
    // colour is expected.
    const auto actual = image.getPixelAt(x, y);
    const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.getRed(), expected.getRed()) && near(actual.getGreen(), expected.getGreen()) &&
        near(actual.getBlue(), expected.getBlue()) && near(actual.getAlpha(), expected.getAlpha()))
        return ::testing::AssertionSuccess();

    // An AssertionResult, so a failure names the pixel and both colours.
    return ::testing::AssertionFailure()
           << "pixel " << x << "," << y << " is " << actual.toDisplayString(true) << ", expected "
           << expected.toDisplayString(true);
}

juce::Font labelFont()
{
    // 0.26 of the 52-pixel height, 13.52 points.
    return juce::Font(0.26f * 52.0f, juce::Font::plain);
}

juce::Font nameFont()
{
    // 0.44 of the height, 22.88 points, in bold.
    return juce::Font(0.44f * 52.0f, juce::Font::bold);
}

int labelWidth(const juce::String& label)
{
    // The measured width rounded, plus two pixels.
    return juce::roundToInt(labelFont().getStringWidthFloat(label)) + 2;
}

// Where the name starts at design size, and how much room it has.
int textStart(const juce::String& label)
{
    // The label's width, then a 13-pixel gap and the label dot, and 8 more pixels before the name.
    return boxLeft + labelWidth(label) + 13 + 8;
}

int nameRoom(const juce::String& label, bool modified)
{
    // The name runs to the box's right edge at x 685, less the 14-pixel dot reserve when modified
    // and a 4-pixel margin; for a label of width w, unmodified, the room is 685 - (86 + w) - 4 =
    // 595 - w.
    return boxRight + 1 - textStart(label) - (modified ? 14 : 0) - 4;
}

bool sameArea(const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    // Exact comparison: a single pixel that differs fails.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

int rightmostTextPixel(const juce::Image& image, int fromX, int toX)
{
    // Scans only the rows inside the box border; a pixel brighter than 0.3 counts as text. Returns
    // -1 when none is found.
    int rightmost = -1;
    for (int y = boxTop + 1; y < boxBottom; ++y)
        for (int x = fromX; x < toX; ++x)
            if (image.getPixelAt(x, y).getBrightness() > 0.3f)
                rightmost = juce::jmax(rightmost, x);
    return rightmost;
}
} // namespace

class PresetBarDrawing : public BarFixture
{
protected:
    // Scale 1 makes image pixels match the bar's own coordinates.
    juce::Image render() { return bar->createComponentSnapshot(bar->getLocalBounds(), true, 1.0f); }

    // Marks the current preset modified the way a knob turn does, once the store has
    // copied the new value into its tree.
    void turnAKnob()
    {
        // Toggles between 3 and -3 so the value always changes, even when it is already 3.
        setPlainValue(store(), "ch2_bass", plainValue(store(), "ch2_bass") == 3.0f ? -3.0f : 3.0f);
        store().copyState();
        ASSERT_TRUE(manager->isModified());
    }
};

TEST_F(PresetBarDrawing, NameBoxFillsWithAndWithoutHover)
{
    auto image = render();
    // x 2 is outside the box, on the bar's black background.
    EXPECT_TRUE(pixelIs(image, 2, 26, juce::Colours::black));
    EXPECT_TRUE(pixelIs(image, 680, 12, juce::Colour(0xFF121212), 0));
    EXPECT_TRUE(pixelIs(image, boxLeft, 20, juce::Colour(0xFF333333), 0));
    EXPECT_TRUE(pixelIs(image, boxRight, 20, juce::Colour(0xFF333333), 0));
    EXPECT_TRUE(pixelIs(image, 300, boxTop, juce::Colour(0xFF333333), 0));
    EXPECT_TRUE(pixelIs(image, 300, boxBottom, juce::Colour(0xFF333333), 0));
    // The border is one pixel thick: the rows just outside it stay black.
    EXPECT_TRUE(pixelIs(image, 300, boxTop - 1, juce::Colours::black, 0));
    EXPECT_TRUE(pixelIs(image, 300, boxBottom + 1, juce::Colours::black, 0));

    // y 2 is inside the name box's zone but above the box, and hovering there lightens only the
    // box's fill.
    moveTo(*bar, 300, 2);
    image = render();
    EXPECT_TRUE(pixelIs(image, 680, 12, juce::Colour(0xFF181818), 0));
    EXPECT_TRUE(pixelIs(image, boxLeft, 20, juce::Colour(0xFF333333), 0));
    EXPECT_TRUE(pixelIs(image, 300, 2, juce::Colours::black, 0)) << "the hover lightens only the box";
}

TEST_F(PresetBarDrawing, ArrowsTurnWhiteOnAnAccentSquareWhenHovered)
{
    const juce::Colour grey(0xFF707070);
    auto image = render();
    // x 34 and 716 are the centres of the two arrows.
    EXPECT_TRUE(pixelIs(image, 34, 26, grey, 0));
    EXPECT_TRUE(pixelIs(image, 716, 26, grey, 0));
    EXPECT_TRUE(pixelIs(image, 9, 1, juce::Colours::black, 0));

    moveTo(*bar, 8, 0);
    image = render();
    EXPECT_TRUE(pixelIs(image, 34, 26, juce::Colours::white, 0));
    // The hover square covers the whole zone, from x 8 to 59 and y 0 to 51.
    EXPECT_TRUE(pixelIs(image, 8, 0, overBlack(accent.withAlpha(0.1f))));
    EXPECT_TRUE(pixelIs(image, 59, 51, overBlack(accent.withAlpha(0.1f))));
    // x 60 lies just past the square.
    EXPECT_TRUE(pixelIs(image, 60, 26, juce::Colours::black, 0));
    EXPECT_TRUE(pixelIs(image, 716, 26, grey, 0));

    // The bottom-right corner of the Next arrow's zone.
    moveTo(*bar, 741, 51);
    image = render();
    EXPECT_TRUE(pixelIs(image, 716, 26, juce::Colours::white, 0));
    EXPECT_TRUE(pixelIs(image, 691, 1, overBlack(accent.withAlpha(0.1f))));
    EXPECT_TRUE(pixelIs(image, 34, 26, grey, 0));

    // The triangle is 0.12 h wide and 0.2 h high around the zone's centre: its base
    // runs from y 20.8 to 31.2 at x 712.88, its tip is at x 719.12.
    const auto hoverFill = overBlack(accent.withAlpha(0.1f));
    EXPECT_TRUE(pixelIs(image, 713, 22, juce::Colours::white, 0));
    EXPECT_TRUE(pixelIs(image, 713, 29, juce::Colours::white, 0));
    // Points just left of the base, above it and right of the tip, which must show the hover fill.
    EXPECT_TRUE(pixelIs(image, 711, 26, hoverFill));
    EXPECT_TRUE(pixelIs(image, 716, 19, hoverFill));
    EXPECT_TRUE(pixelIs(image, 720, 26, hoverFill));
}

TEST_F(PresetBarDrawing, ActiveAndHoveredButtons)
{
    const auto activeFill = overBlack(accent.withAlpha(0.85f));
    const auto hoverFill = overBlack(accent.withAlpha(0.12f));
    const juce::Colour line(0xFF444444);

    auto image = render();
    // An idle slot button has neither fill nor lines.
    EXPECT_TRUE(pixelIs(image, 1346, 10, juce::Colours::black, 0)) << "idle: no fill";
    EXPECT_TRUE(pixelIs(image, 1441, 0, juce::Colours::black, 0)) << "idle: no lines";

    pressZone(*bar, Zone::SlotA);
    moveTo(*bar, 1346, 2); // hovering the active button shows no hover style
    image = render();
    // The active fill covers only the box's rows, 9 to 42.
    EXPECT_TRUE(pixelIs(image, 1346, boxTop, activeFill));
    EXPECT_TRUE(pixelIs(image, 1380, boxBottom, activeFill));
    EXPECT_TRUE(pixelIs(image, 1346, boxTop - 1, juce::Colours::black, 0));
    EXPECT_TRUE(pixelIs(image, 1346, boxBottom + 1, juce::Colours::black, 0));
    EXPECT_TRUE(pixelIs(image, 1346, 0, juce::Colours::black, 0));
    EXPECT_TRUE(pixelIs(image, 1387, 10, juce::Colours::black, 0)) << "B stays idle";

    moveTo(*bar, 1387, 30);
    image = render();
    EXPECT_TRUE(pixelIs(image, 1346, 10, activeFill));
    // The hover fill spans y 4 to 47 and x 1387 to 1421.
    EXPECT_TRUE(pixelIs(image, 1387, 4, hoverFill));
    EXPECT_TRUE(pixelIs(image, 1421, 47, hoverFill));
    // Hover lines run along the top and bottom edges of the button's zone.
    EXPECT_TRUE(pixelIs(image, 1386, 0, line, 0));
    EXPECT_TRUE(pixelIs(image, 1421, 0, line, 0));
    EXPECT_TRUE(pixelIs(image, 1400, 51, line, 0));
    EXPECT_TRUE(pixelIs(image, 1385, 4, juce::Colours::black, 0));
    EXPECT_TRUE(pixelIs(image, 1422, 4, juce::Colours::black, 0));
}

TEST_F(PresetBarDrawing, SeparatorsStandHalfwayAcrossTheirGaps)
{
    const auto image = render();
    // One separator in each of three gaps between the button groups.
    for (const int x : {1043, 1431, 1770})
    {
        EXPECT_TRUE(pixelIs(image, x, 9, juce::Colour(0xFF2A2A2A), 0)) << x;
        EXPECT_TRUE(pixelIs(image, x, 26, juce::Colour(0xFF2A2A2A), 0)) << x;
        EXPECT_TRUE(pixelIs(image, x, 43, juce::Colour(0xFF2A2A2A), 0)) << x;
        EXPECT_TRUE(pixelIs(image, x, 6, juce::Colours::black, 0)) << x;
        EXPECT_TRUE(pixelIs(image, x, 45, juce::Colours::black, 0)) << x;
        // Each separator is one pixel wide and runs from y 9 to 43; y 6 and 45 stay black.
        EXPECT_TRUE(pixelIs(image, x - 1, 26, juce::Colours::black, 0)) << x;
        EXPECT_TRUE(pixelIs(image, x + 1, 26, juce::Colours::black, 0)) << x;
    }
}

TEST_F(PresetBarDrawing, ModifiedDotAndCategoryLabel)
{
    // 685 - 14 + 3 = 674.
    const auto dotX = boxRight + 1 - 14 + 3; // centre of the 6.76-pixel dot
    auto image = render();
    // Unmodified, the dot's place has the box's own fill.
    EXPECT_TRUE(pixelIs(image, dotX, 26, juce::Colour(0xFF121212), 0));

    // The label dot sits right after the measured "FACTORY" label.
    const int labelDotX = boxLeft + labelWidth("FACTORY") + 13 + 2;
    // Tolerance 4 allows for the small dot's smoothed edge.
    EXPECT_TRUE(pixelIs(image, labelDotX, 25, juce::Colour(0xFF555555), 4));

    turnAKnob();
    image = render();
    EXPECT_TRUE(pixelIs(image, dotX, 26, accent, 0));
    // Five pixels above and below are already outside the dot.
    EXPECT_TRUE(pixelIs(image, dotX, 26 - 5, juce::Colour(0xFF121212), 0));
    EXPECT_TRUE(pixelIs(image, dotX, 26 + 5, juce::Colour(0xFF121212), 0));

    // No preset: label "USER" and name "--", and the dot still shows.
    selectNoPreset();
    ASSERT_EQ(manager->getCurrentIndex(), -1);
    image = render();
    EXPECT_TRUE(pixelIs(image, dotX, 26, accent, 0));
    EXPECT_TRUE(pixelIs(image, boxLeft + labelWidth("USER") + 13 + 2, 25, juce::Colour(0xFF555555), 4));
}

TEST_F(PresetBarDrawing, NoPresetShowsTheSameNameBoxAsAModifiedUserPresetNamedDashes)
{
    addUserPreset("--", 0.0f);
    turnAKnob();
    const auto dashes = render();
    selectNoPreset();
    ASSERT_EQ(manager->getCurrentIndex(), -1);
    const auto none = render();

    // The box without its border, so only the fill, label, name and dot are compared.
    const juce::Rectangle<int> inside(boxLeft + 1, boxTop + 1, boxRight - boxLeft - 1,
                                      boxBottom - boxTop - 1);
    EXPECT_TRUE(sameArea(none, dashes, inside));
}

TEST_F(PresetBarDrawing, ShorteningRuleAgainstMeasuredWidths)
{
    const auto font = nameFont();
    // Room for a "USER" name, unmodified.
    const int room = nameRoom("USER", false);
    const juce::String names[] = {
        "Short", "A rather long preset name that cannot possibly fit into the name box at all",
        "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
        "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii"};

    for (const auto& name : names)
    {
        const auto shown = Access::fitName(name, font, room);
        if (font.getStringWidthFloat(name) <= static_cast<float>(room))
        {
            EXPECT_EQ(shown, name);
            continue;
        }

        ASSERT_TRUE(shown.endsWith("...")) << shown;
        const auto kept = shown.dropLastCharacters(3);
        // The kept part must be a prefix of the name.
        EXPECT_TRUE(name.startsWith(kept)) << shown;
        EXPECT_LE(font.getStringWidthFloat(shown), static_cast<float>(room)) << shown;
        // The prefix with one more character plus "..." must not fit, so the kept part is the
        // longest that does.
        EXPECT_GT(font.getStringWidthFloat(name.substring(0, kept.length() + 1) + "..."),
                  static_cast<float>(room))
            << "not the longest prefix: " << shown;
    }

    // Never fewer than three characters before the "...".
    EXPECT_EQ(Access::fitName("Abcdefgh", font, 5), "Abc...");
    // A name shorter than three characters is kept whole and still gets "...".
    EXPECT_EQ(Access::fitName("Ab", font, 5), "Ab...");
    // An empty name stays empty.
    EXPECT_EQ(Access::fitName("", font, 5), "");
}

TEST_F(PresetBarDrawing, ANameThatJustFitsIsShortenedOnceModified)
{
    const auto font = nameFont();
    const float roomUnmodified = static_cast<float>(nameRoom("USER", false));
    const float roomModified = static_cast<float>(nameRoom("USER", true));

    // Wide letters while they fit, then narrow ones: within one narrow letter of the room.
    juce::String name;
    // Wide 'n' letters while they fit, then narrow 'i' letters, bring the width within one 'i' of
    // the room.
    for (const auto letter : {'n', 'i'})
        while (font.getStringWidthFloat(name + juce::String::charToString(letter)) <= roomUnmodified)
            name += juce::String::charToString(letter);
    // The name must overrun the modified room, 14 pixels less, so that modifying it forces
    // shortening.
    ASSERT_GT(font.getStringWidthFloat(name), roomModified);

    EXPECT_EQ(Access::fitName(name, font, nameRoom("USER", false)), name);
    const auto shortened = Access::fitName(name, font, nameRoom("USER", true));
    EXPECT_TRUE(shortened.endsWith("...")) << shortened;

    // The bar draws exactly those texts: a preset named with the expected text looks the same.
    const juce::Rectangle<int> text(textStart("USER"), boxTop + 1, boxRight - 14 - textStart("USER"),
                                    boxBottom - boxTop - 1);
    addUserPreset(name, 1.0f);
    const auto whole = render();
    // The whole name reaches within 30 pixels of the text area's end, so it is drawn in full.
    EXPECT_GT(rightmostTextPixel(whole, text.getX(), boxRight), text.getRight() - 30);
    turnAKnob();
    const auto cut = render();

    addUserPreset(shortened, 1.0f);
    turnAKnob();
    // A preset named with the shortened text draws the same pixels, so the bar draws what fitName
    // returns.
    EXPECT_TRUE(sameArea(cut, render(), text));
}

TEST_F(PresetBarDrawing, ALongNameNeverRunsIntoTheDotReserve)
{
    addUserPreset("An extremely long preset name that goes on and on well past the end of the box", 0.0f);
    turnAKnob();
    const auto image = render();

    // 685 - 14 - 4 = 667, the last column the name may reach.
    const int end = boxRight + 1 - 14 - 4;
    const int rightmost = rightmostTextPixel(image, textStart("USER"), boxRight - 14);
    EXPECT_LE(rightmost, end);
    // The text must also come close to that limit, proving it was shortened rather than missing.
    EXPECT_GT(rightmost, end - 40);
}

// Pictures for a person to look at: build/tests/presetbar/pictures.
TEST_F(PresetBarDrawing, WritesPicturesOfTheMainStates)
{
    // The folder comes from a build definition.
    const juce::File folder(ORVENDA_PRESETBAR_PICTURES);
    ASSERT_TRUE(folder.createDirectory());

    const auto write = [&folder](const juce::Image& image, const char* name)
    {
        const auto file = folder.getChildFile(name);
        // FileOutputStream appends to an existing file, so the old picture is removed first.
        file.deleteFile();
        juce::FileOutputStream out(file);
        ASSERT_TRUE(out.openedOk());
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    };

    manager->loadPreset(5); // "Air & Beef"
    pump(100);
    write(render(), "presetbar-factory.png");

    addUserPreset("My Vocal Chain", 2.0f);
    turnAKnob();
    write(render(), "presetbar-user-modified.png");

    selectNoPreset();
    write(render(), "presetbar-no-preset.png");

    manager->loadPreset(0);
    pump(100);
    pressZone(*bar, Zone::SlotA);
    write(render(), "presetbar-slot-a.png");

    moveTo(*bar, 1550, 26);
    // Confirms that the point really is over Save As before the picture is taken.
    ASSERT_EQ(Access::hoverZone(*bar), Zone::SaveAs);
    write(render(), "presetbar-hover-save-as.png");

    for (const auto* name :
         {"presetbar-factory.png", "presetbar-user-modified.png", "presetbar-no-preset.png",
          "presetbar-slot-a.png", "presetbar-hover-save-as.png"})
    {
        // Reading each file back checks that it is a valid image at the full bar size.
        const auto picture = juce::ImageFileFormat::loadFrom(folder.getChildFile(name));
        EXPECT_EQ(picture.getWidth(), 1968) << name;
        EXPECT_EQ(picture.getHeight(), 52) << name;
    }
}
