/*
 * Checks what colours the menu and dialog look-and-feel classes set and what the menu one draws.
 * Drawing tests paint into an ARGB image pre-filled with a probe colour, so any pixel still
 * holding it was left untouched. This is how the tests detect painting outside the given area and
 * tell text apart from the header band.
 */
#include "presets/HalvaneDialogLookAndFeel.h"
#include "presets/PresetMenuLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// Same accent as the bar fixture uses. Only the highlighted menu background depends on it.
const juce::Colour accent(0xFFC8902A);
const juce::Colour probe(0xFF00FF00); // pre-fill that shows which pixels were painted

// Pairs a colour id with the ARGB value the look and feel must report for it.
struct ColourCase
{
    int id;
    juce::uint32 argb;
};

juce::Image blankImage(int width, int height)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics(image).fillAll(probe);
    return image;
}

// Counts any pixel that is neither band nor probe as text, so the antialiased edges of glyphs
// count as well.
bool isTextPixel(juce::Colour c, juce::Colour band)
{
    return c != band && c != probe;
}
} // namespace

TEST(PresetMenuLookAndFeel, SetsItsFiveColours)
{
    const PresetMenuLookAndFeel look(accent);
    const ColourCase cases[] = {{juce::PopupMenu::backgroundColourId, 0xFF0E0E0E},
                                {juce::PopupMenu::textColourId, 0xFFFFFFFF},
                                {juce::PopupMenu::highlightedBackgroundColourId, 0xFFC8902A},
                                {juce::PopupMenu::highlightedTextColourId, 0xFFFFFFFF},
                                {juce::PopupMenu::headerTextColourId, 0xFF777777}};

    for (const auto& c : cases)
    {
        // Each id must be set explicitly, not merely resolved through the default scheme.
        EXPECT_TRUE(look.isColourSpecified(c.id)) << std::hex << c.id;
        EXPECT_EQ(look.findColour(c.id).getARGB(), c.argb) << std::hex << c.id;
    }
}

TEST(PresetMenuLookAndFeel, AnotherAccentChangesOnlyTheHighlight)
{
    PresetMenuLookAndFeel amber(accent);
    // A second accent shows which values derive from it. Only the highlighted background may
    // differ, while the other colours, font height and border must match.
    PresetMenuLookAndFeel blue(juce::Colour(0xFF2060C0));

    EXPECT_EQ(blue.findColour(juce::PopupMenu::highlightedBackgroundColourId).getARGB(), 0xFF2060C0u);
    for (const int id : {juce::PopupMenu::backgroundColourId, juce::PopupMenu::textColourId,
                         juce::PopupMenu::highlightedTextColourId, juce::PopupMenu::headerTextColourId})
        EXPECT_EQ(blue.findColour(id), amber.findColour(id)) << std::hex << id;

    EXPECT_EQ(blue.getPopupMenuFont().getHeight(), amber.getPopupMenuFont().getHeight());
    EXPECT_EQ(blue.getPopupMenuBorderSize(), amber.getPopupMenuBorderSize());
}

TEST(PresetMenuLookAndFeel, ItemFontAndBorder)
{
    PresetMenuLookAndFeel look(accent);
    const auto font = look.getPopupMenuFont();

    EXPECT_FLOAT_EQ(font.getHeight(), 13.0f);
    EXPECT_FALSE(font.isBold());
    EXPECT_FALSE(font.isItalic());
    // A border of 1 matches the one-pixel frame checked in the next test.
    EXPECT_EQ(look.getPopupMenuBorderSize(), 1);
}

TEST(PresetMenuLookAndFeel, BackgroundIsFilledAndFramedOnItsOuterPixels)
{
    PresetMenuLookAndFeel look(accent);

    // The second pass recolours the background after construction. The fill must follow
    // backgroundColourId at paint time while the frame colour stays fixed.
    for (const bool recoloured : {false, true})
    {
        if (recoloured)
            look.setColour(juce::PopupMenu::backgroundColourId, juce::Colour(0xFF400000));

        auto image = blankImage(120, 80);
        {
            juce::Graphics g(image);
            look.drawPopupMenuBackground(g, 120, 80);
        }

        const auto fill = recoloured ? 0xFF400000u : 0xFF0E0E0Eu;
        // Corners and edge midpoints lie on the one-pixel frame. (1,1) and (118,78) are the first
        // inner pixels and must already hold the fill.
        for (const auto& p : {juce::Point<int>(0, 0), juce::Point<int>(119, 0), juce::Point<int>(0, 79),
                              juce::Point<int>(119, 79), juce::Point<int>(60, 0), juce::Point<int>(0, 40)})
            EXPECT_EQ(image.getPixelAt(p.x, p.y).getARGB(), 0xFF333333u) << p.toString() << " " << recoloured;

        for (const auto& p : {juce::Point<int>(1, 1), juce::Point<int>(118, 78), juce::Point<int>(60, 40)})
            EXPECT_EQ(image.getPixelAt(p.x, p.y).getARGB(), fill) << p.toString() << " " << recoloured;
    }
}

TEST(PresetMenuLookAndFeel, SectionHeaderIsABandWithInsetBoldText)
{
    PresetMenuLookAndFeel look(accent);
    const juce::Colour band(0xFF1A1A1A);
    // The area starts 10 pixels in, so the test can see that nothing is painted to its left.
    const juce::Rectangle<int> area(10, 0, 200, 22);

    auto image = blankImage(240, 22);
    {
        juce::Graphics g(image);
        look.drawPopupMenuSectionHeader(g, area, "FACTORY PRESETS");
    }

    int leftmostText = image.getWidth();
    bool sawHeaderGrey = false;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt(x, y);
            if (!area.contains(x, y))
            {
                // ASSERT stops the scan at the first stray pixel instead of reporting every one.
                ASSERT_EQ(c, probe) << x << "," << y;
                continue;
            }
            if (isTextPixel(c, band))
            {
                leftmostText = juce::jmin(leftmostText, x);
                // 0xFF777777 is the header text colour checked in SetsItsFiveColours. Seeing that
                // exact value shows the text is drawn in it.
                sawHeaderGrey = sawHeaderGrey || c.getARGB() == 0xFF777777u;
            }
        }
    }

    // Text must begin 10 to 12 pixels into the area, allowing slack for where the first glyph's
    // ink begins.
    EXPECT_GE(leftmostText, area.getX() + 10);
    EXPECT_LE(leftmostText, area.getX() + 12);
    EXPECT_TRUE(sawHeaderGrey);
    // The band fills the whole area, checked at its top-left and bottom-right pixels.
    EXPECT_EQ(image.getPixelAt(area.getX(), 0), band);
    EXPECT_EQ(image.getPixelAt(area.getRight() - 1, 21), band);
}

TEST(PresetMenuLookAndFeel, SectionHeaderTextColourIsLookedUpAtPaintTime)
{
    PresetMenuLookAndFeel look(accent);
    // Set after construction, so red can only reach the image if the colour is read when painting.
    look.setColour(juce::PopupMenu::headerTextColourId, juce::Colour(0xFFFF0000));

    auto image = blankImage(200, 22);
    {
        juce::Graphics g(image);
        look.drawPopupMenuSectionHeader(g, {0, 0, 200, 22}, "USER PRESETS");
    }

    bool sawRed = false;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 200; ++x)
            sawRed = sawRed || image.getPixelAt(x, y).getARGB() == 0xFFFF0000u;

    EXPECT_TRUE(sawRed);
    // The band colour stays fixed even when the header text colour changes.
    EXPECT_EQ(image.getPixelAt(0, 0).getARGB(), 0xFF1A1A1Au);
}

TEST(PresetMenuLookAndFeel, SectionHeaderNeverSpillsPastItsArea)
{
    PresetMenuLookAndFeel look(accent);
    const juce::Colour band(0xFF1A1A1A);

    struct Case
    {
        int width;
        bool expectText;
    };
    // Narrower than the inset: the band alone. Far too narrow for the name: an ellipsis.
    for (const auto& c : {Case{8, false}, Case{10, false}, Case{60, true}})
    {
        const juce::Rectangle<int> area(0, 0, c.width, 20);
        // The image is 40 pixels wider than the area, so any overflow to the right would be
        // caught. Only x is checked because the area takes the full height.
        auto image = blankImage(c.width + 40, 20);
        {
            juce::Graphics g(image);
            look.drawPopupMenuSectionHeader(g, area, "A SECTION NAME FAR TOO WIDE FOR ITS HEADER");
        }

        bool sawText = false;
        for (int y = 0; y < 20; ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c2 = image.getPixelAt(x, y);
                if (x >= c.width)
                {
                    ASSERT_EQ(c2, probe) << "width " << c.width << " at " << x << "," << y;
                }
                else
                {
                    sawText = sawText || isTextPixel(c2, band);
                }
            }
        }
        // At widths 8 and 10 the inset leaves no room for text. At 60 the name cannot fit, so the
        // pixels seen come from its shortened form.
        EXPECT_EQ(sawText, c.expectText) << "width " << c.width;
    }
}

TEST(HalvaneDialogLookAndFeel, SetsItsFifteenColours)
{
    const HalvaneDialogLookAndFeel look;
    // Fifteen ids across alert windows, text buttons, text editors, the caret and labels must all
    // be set explicitly.
    const ColourCase cases[] = {{juce::AlertWindow::backgroundColourId, 0xFF000000},
                                {juce::AlertWindow::textColourId, 0xFFFFFFFF},
                                {juce::AlertWindow::outlineColourId, 0xFF333333},
                                {juce::TextButton::buttonColourId, 0xFF1A1A1A},
                                {juce::TextButton::buttonOnColourId, 0xFF2A2A2A},
                                {juce::TextButton::textColourOffId, 0xFFFFFFFF},
                                {juce::TextButton::textColourOnId, 0xFFFFFFFF},
                                {juce::TextEditor::backgroundColourId, 0xFF111111},
                                {juce::TextEditor::textColourId, 0xFFFFFFFF},
                                {juce::TextEditor::outlineColourId, 0xFF444444},
                                {juce::TextEditor::focusedOutlineColourId, 0xFF888888},
                                {juce::TextEditor::highlightColourId, 0xFF333333},
                                {juce::TextEditor::highlightedTextColourId, 0xFFFFFFFF},
                                {juce::CaretComponent::caretColourId, 0xFFFFFFFF},
                                {juce::Label::textColourId, 0xFFCCCCCC}};

    for (const auto& c : cases)
    {
        EXPECT_TRUE(look.isColourSpecified(c.id)) << std::hex << c.id;
        EXPECT_EQ(look.findColour(c.id).getARGB(), c.argb) << std::hex << c.id;
    }
}

TEST(HalvaneDialogLookAndFeel, LeavesTheMenuAsTheDarkSchemeHasIt)
{
    const HalvaneDialogLookAndFeel dialogLook;
    // A default LookAndFeel_V4 is the reference: the dialog look must not override popup menu or
    // combo box colours.
    const juce::LookAndFeel_V4 plain;

    EXPECT_EQ(dialogLook.findColour(juce::PopupMenu::backgroundColourId),
              plain.findColour(juce::PopupMenu::backgroundColourId));
    EXPECT_EQ(dialogLook.findColour(juce::ComboBox::outlineColourId),
              plain.findColour(juce::ComboBox::outlineColourId));
}
