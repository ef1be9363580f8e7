/*
 * Checks the preset bar's geometry and mouse handling through PresetBarTestAccess. Each test lays
 * out the eleven zones and then either compares their rectangles with fixed pixel values or drives
 * mouseMove, mouseExit and mouseDown. The tests observe which zone is hovered, which cursor shows
 * and how often the bar repaints. Layout is only computed on use, so tests call computeLayout
 * themselves or let a mouse event trigger it.
 */
#include "PresetBarTestSupport.h"
#include "tests/support/RepaintRecorder.h"

using namespace presetbar_test;
using Access = PresetBarTestAccess;

namespace
{
struct ZoneSpan
{
    int x;
    int width;
};

// Compares all eleven zones in the order the access helper returns them. Every zone must span the
// bar's full height from y 0, and failure messages number zones from 1 to match the Zone values.
void expectLayout(PresetBar& bar, const std::array<ZoneSpan, 11>& expected)
{
    Access::computeLayout(bar);
    const auto zones = Access::zones(bar);

    for (size_t i = 0; i < zones.size(); ++i)
    {
        EXPECT_EQ(zones[i].getX(), expected[i].x) << "zone " << i + 1;
        EXPECT_EQ(zones[i].getWidth(), expected[i].width) << "zone " << i + 1;
        EXPECT_EQ(zones[i].getY(), 0) << "zone " << i + 1;
        EXPECT_EQ(zones[i].getHeight(), bar.getHeight()) << "zone " << i + 1;
    }
}
} // namespace

class PresetBarLayout : public BarFixture
{
};

TEST_F(PresetBarLayout, AtDesignSize)
{
    // At the 1968 by 52 design size the last zone ends at 1872 + 88 = 1960, leaving the same
    // 8-pixel margin on the right as on the left.
    expectLayout(*bar, {{{8, 52},
                         {65, 620},
                         {690, 52},
                         {1345, 36},
                         {1386, 36},
                         {1440, 68},
                         {1513, 92},
                         {1610, 68},
                         {1683, 78},
                         {1779, 88},
                         {1872, 88}}});
}

TEST_F(PresetBarLayout, ScaledDownWithHalvesAndFractionsRounded)
{
    bar->setSize(787, 21);
    // margin 3, gap 2, separator space 7, name box 248; arrows follow the height.
    expectLayout(*bar, {{{3, 21},
                         {26, 248},
                         {276, 21},
                         {540, 14},
                         {556, 14},
                         {577, 27},
                         {606, 37},
                         {645, 27},
                         {674, 31},
                         {712, 35},
                         {749, 35}}});
    // The right edge shows the margin survives scaling: 749 + 35 = 784, three pixels short of the
    // 787-wide bar.
    EXPECT_EQ(Access::zones(*bar)[10].getRight(), 784);
}

TEST_F(PresetBarLayout, VeryNarrowBarKeepsEverySizeAtLeastOnePixel)
{
    // At this width the zones no longer fit. The name box and next arrow run past the bar, and the
    // buttons from zone 4 on land back inside them.
    bar->setSize(100, 52);
    // margin, gap and separator space 1; "A" and "B" 2 wide; nothing clamped to the bar.
    expectLayout(*bar, {{{1, 52},
                         {54, 32},
                         {87, 52},
                         {65, 2},
                         {68, 2},
                         {71, 3},
                         {75, 5},
                         {81, 3},
                         {85, 4},
                         {90, 4},
                         {95, 4}}});

    // Even a zero width must give every zone at least one pixel.
    bar->setSize(0, 10);
    Access::computeLayout(*bar);
    for (const auto& r : Access::zones(*bar))
        EXPECT_GE(r.getWidth(), 1) << r.toString();
}

TEST_F(PresetBarLayout, OverlappingZonesGoToTheLowerZoneValue)
{
    bar->setSize(100, 52);
    Access::computeLayout(*bar);
    const auto zones = Access::zones(*bar);

    // Every button lies inside the name box or the next arrow at this width.
    for (size_t i = 3; i < zones.size(); ++i)
    {
        const auto& r = zones[i];
        moveTo(*bar, r.getX(), 10);
        // The name box covers x 54 to 85 and the next arrow starts at 87, so zone 4 at x 65 must
        // report NameBox and zone 6 at x 71 too, while zone 10 at x 90 must report Next.
        const auto expected = zones[1].contains(r.getX(), 10) ? Zone::NameBox : Zone::Next;
        EXPECT_EQ(Access::hoverZone(*bar), expected) << "zone " << i + 1;
    }
}

TEST_F(PresetBarLayout, EdgePixelsLeftAndTopInsideRightAndBottomOutside)
{
    Access::computeLayout(*bar);
    const auto zones = Access::zones(*bar);

    for (size_t i = 0; i < zones.size(); ++i)
    {
        // Zone values start at 1, so index i maps to Zone i + 1.
        const auto zone = static_cast<Zone>(i + 1);
        const auto& r = zones[i];
        struct Probe
        {
            int x, y;
            Zone expected;
        };
        // At design size every zone has a gap on both sides, so one pixel past either horizontal
        // edge hits no zone. The left column and top row count as inside, while the right column
        // and bottom row are outside.
        const Probe probes[] = {{r.getX(), 0, zone},
                                {r.getX(), r.getBottom() - 1, zone},
                                {r.getRight() - 1, 0, zone},
                                {r.getRight() - 1, r.getBottom() - 1, zone},
                                {r.getRight(), 20, Zone::None},
                                {r.getX() - 1, 20, Zone::None},
                                {r.getX(), r.getBottom(), Zone::None},
                                {r.getX(), -1, Zone::None}};

        for (const auto& p : probes)
        {
            moveTo(*bar, p.x, p.y);
            EXPECT_EQ(Access::hoverZone(*bar), p.expected) << "zone " << i + 1 << " at " << p.x << "," << p.y;
        }
    }
}

TEST_F(PresetBarLayout, HoverSetsTheCursorAndLeavingClearsIt)
{
    const juce::MouseCursor hand(juce::MouseCursor::PointingHandCursor);
    const juce::MouseCursor normal(juce::MouseCursor::NormalCursor);

    // SAVE spans x 1440 to 1507.
    moveTo(*bar, 1441, 10); // SAVE
    EXPECT_EQ(Access::hoverZone(*bar), Zone::Save);
    EXPECT_EQ(bar->getMouseCursor(), hand);

    // SAVE ends at 1507 and SAVE AS starts at 1513, so the hover clears and the cursor returns to
    // normal.
    moveTo(*bar, 1510, 10); // the gap between SAVE and SAVE AS
    EXPECT_EQ(Access::hoverZone(*bar), Zone::None);
    EXPECT_EQ(bar->getMouseCursor(), normal);

    moveTo(*bar, 100, 30); // name box
    EXPECT_EQ(Access::hoverZone(*bar), Zone::NameBox);
    EXPECT_EQ(bar->getMouseCursor(), hand);

    // The exit point lies below the 52-pixel bar. Leaving must clear the hover and the cursor
    // regardless.
    bar->mouseExit(mouseEventAt(*bar, 100, 60));
    EXPECT_EQ(Access::hoverZone(*bar), Zone::None);
    EXPECT_EQ(bar->getMouseCursor(), normal);
}

TEST_F(PresetBarLayout, LayoutIsRecomputedOnlyWhenUsed)
{
    Access::computeLayout(*bar);
    // setSize alone must not relayout, so zone 11 keeps its design-size x until a mouse event uses
    // the zones.
    bar->setSize(787, 21);
    EXPECT_EQ(Access::zones(*bar)[10].getX(), 1872);

    moveTo(*bar, 5, 5);
    EXPECT_EQ(Access::zones(*bar)[10].getX(), 749);
}

TEST_F(PresetBarLayout, RepaintsOnlyWhenTheHoverOrTheManagerChanges)
{
    // The recorder separates whole from partial repaints. Every step expects no partial ones, so
    // its count is of full repaints only.
    auto* counter = new testing_support::RepaintRecorder(*bar);
    bar->setCachedComponentImage(counter); // the bar owns it from here
    bar->setVisible(true);

    struct Step
    {
        const char* what;
        std::function<void()> act;
        int repaints;
    };
    // Each step starts from the state the previous one left. "within one zone" relies on SAVE
    // being hovered and "along the gap" on being in the gap. The press at x 1000 falls between
    // zone 3 (ending at 741) and zone 4 (starting at 1345).
    const Step steps[] = {
        {"into a zone", [this] { moveTo(*bar, 1441, 10); }, 1},
        {"within one zone",
         [this]
         {
             moveTo(*bar, 1450, 30);
             // This is SAVE's bottom-right pixel, still inside the hovered zone.
             moveTo(*bar, 1507, 51);
         },
         0},
        {"into the gap", [this] { moveTo(*bar, 1508, 20); }, 1},
        {"along the gap", [this] { moveTo(*bar, 1510, 20); }, 0},
        {"leaving, even without a hover", [this] { bar->mouseExit(mouseEventAt(*bar, 0, 60)); }, 1},
        {"several changes in one turn",
         [this]
         {
             // Two loads before the message loop runs must coalesce into a single repaint.
             manager->loadPreset(3);
             manager->loadPreset(4);
             pump(50);
         },
         1},
        {"a press", [this] { pressAt(*bar, 1000, 20); }, 0},
    };

    // Flushes repaints queued by setup and by making the bar visible, so the first step counts
    // only its own.
    pump(50);
    for (const auto& step : steps)
    {
        counter->clear();
        step.act();
        EXPECT_EQ(counter->whole, step.repaints) << step.what;
        EXPECT_EQ(counter->partly, 0) << step.what;
    }

    // Detaches the recorder before TearDown destroys the bar.
    bar->setCachedComponentImage(nullptr);
}
