#include "EditorTestSupport.h"
#include "editor/PanelLayout.h"
#include "tests/support/RepaintRecorder.h"

#include <BinaryData.h>

#include <algorithm>
#include <cmath>

using namespace editor_test;

TEST(LevelToAngle, MapsLevelsOntoTheMeterScale)
{
    const struct
    {
        float level, angle, tolerance;
    } cases[] = {
        {0.0f, -1.05f, 0},
        {-0.5f, -1.05f, 0},
        {std::nanf(""), -1.05f, 0},
        {0.0501f, -1.05f, 0}, // -26 dB
        {std::pow(10.0f, -20.0f / 20.0f), -0.1716f, 1e-4f},
        {std::pow(10.0f, -14.5f / 20.0f), 0.335f, 1e-3f},
        {std::pow(10.0f, -6.0f / 20.0f), 0.990f, 1e-3f},
        {std::pow(10.0f, -3.0f / 20.0f), 1.2f, 1e-6f},
        {1.0f, 1.2f, 0},
        {2.0f, 1.2f, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(OrvendaAudioProcessorEditor::levelToAngle(c.level), c.angle, c.tolerance) << c.level;
}

class Panel : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        open();
        EditorTestAccess::stopTimer(*editor); // the tests tick by hand
        ASSERT_EQ(editor->getWidth(), 1000);
    }
    void press(int x, int y) { editor->mouseDown(mouseEventAt(*editor, x, y)); }
    juce::MouseCursor cursorAt(int x, int y)
    {
        editor->mouseMove(mouseEventAt(*editor, x, y));
        return editor->getMouseCursor();
    }
};

TEST_F(Panel, NeedlesRiseFastAndFallSlowly)
{
    EditorTestAccess::setNeedles(*editor, -1.05f, 1.2f);
    processor->meterLevelCh1.store(1.0f);
    processor->meterLevelCh2.store(0.0f);
    const float rising[] = {-0.2625f, 0.2494f, 0.5821f};
    const float falling[] = {1.0425f, 0.8960f};
    for (int tick = 0; tick < 3; ++tick)
    {
        EditorTestAccess::tick(*editor);
        EXPECT_NEAR(EditorTestAccess::needle1(*editor), rising[tick], 1e-4f) << tick;
        if (tick < 2)
        {
            EXPECT_NEAR(EditorTestAccess::needle2(*editor), falling[tick], 1e-4f) << tick;
        }
    }
}

TEST_F(Panel, MonoAndPowerOffSendNeedlesToRest)
{
    processor->meterLevelCh1.store(1.0f);
    processor->meterLevelCh2.store(1.0f);
    setPlainValue(processor->apvts, "stereo_mode", 0.0f);
    for (int tick = 0; tick < 200; ++tick)
        EditorTestAccess::tick(*editor);
    EXPECT_NEAR(EditorTestAccess::needle1(*editor), 1.2f, 1e-4f);
    EXPECT_NEAR(EditorTestAccess::needle2(*editor), -1.05f, 1e-4f) << "Mono rests needle 2";

    setPlainValue(processor->apvts, "power", 0.0f);
    for (int tick = 0; tick < 200; ++tick)
        EditorTestAccess::tick(*editor);
    EXPECT_NEAR(EditorTestAccess::needle1(*editor), -1.05f, 1e-4f);
    EXPECT_NEAR(EditorTestAccess::needle2(*editor), -1.05f, 1e-4f);
}

TEST_F(Panel, TogglesFlipTheirParameters)
{
    // Power (844, 98, 38, 38) and link (475, 228, 38, 38) at 1000 x 315.
    press(844, 98);
    EXPECT_EQ(plainValue(processor->apvts, "power"), 0.0f);
    press(881, 135);
    EXPECT_EQ(plainValue(processor->apvts, "power"), 1.0f);
    press(882, 135); // the right edge is outside
    press(844, 136); // and so is the bottom edge
    EXPECT_EQ(plainValue(processor->apvts, "power"), 1.0f);

    press(475, 228);
    EXPECT_EQ(plainValue(processor->apvts, "link"), 1.0f);
    press(490, 240);
    EXPECT_EQ(plainValue(processor->apvts, "link"), 0.0f);
}

TEST_F(Panel, SelectorStepsThroughTheThreeModes)
{
    // Selector (748, 104, 45, 45) at 1000 x 315; the editor opened on "Dual".
    const float expected[] = {0.0f, 1.0f, 2.0f};
    for (float mode : expected)
    {
        press(770, 126);
        EXPECT_EQ(plainValue(processor->apvts, "stereo_mode"), mode);
    }
    press(793, 126);
    EXPECT_EQ(plainValue(processor->apvts, "stereo_mode"), 2.0f);
}

TEST_F(Panel, PointingHandOnlyOverTheZones)
{
    const auto hand = juce::MouseCursor(juce::MouseCursor::PointingHandCursor);
    EXPECT_EQ(cursorAt(175, 126), hand); // documentation
    EXPECT_EQ(cursorAt(212, 138), hand);
    EXPECT_NE(cursorAt(213, 126), hand);
    EXPECT_EQ(cursorAt(748, 104), hand); // selector
    EXPECT_EQ(cursorAt(844, 98), hand);  // power
    EXPECT_EQ(cursorAt(512, 265), hand); // link
    EXPECT_NE(cursorAt(513, 265), hand);
    EXPECT_NE(cursorAt(10, 300), hand);
}

TEST_F(Panel, LinkMirrorsChannel1OnChannel2KnobsWithoutWritingThem)
{
    setPlainValue(processor->apvts, "ch1_input", 6.0f);
    setPlainValue(processor->apvts, "ch1_treble", -3.15f);
    setPlainValue(processor->apvts, "ch2_input", -2.0f);
    setPlainValue(processor->apvts, "link", 1.0f);
    EditorTestAccess::tick(*editor);

    EXPECT_NEAR(EditorTestAccess::knob(*editor, 4).getValue(), 6.0, 1e-5);
    EXPECT_NEAR(EditorTestAccess::knob(*editor, 6).getValue(), -3.15, 1e-5);
    EXPECT_EQ(plainValue(processor->apvts, "ch2_input"), -2.0f);
    EXPECT_EQ(plainValue(processor->apvts, "ch2_treble"), 0.0f);

    setPlainValue(processor->apvts, "link", 0.0f);
    EditorTestAccess::tick(*editor);
    EXPECT_NEAR(EditorTestAccess::knob(*editor, 4).getValue(), 6.0, 1e-5)
        << "stays until its parameter moves";
}

// Which background, selector frame and toggle frame are drawn, seen on rendered pixels.
TEST_F(Panel, DrawsTheStateOfPowerModeAndLink)
{
    editor->setSize(2000, 630);
    const auto render = [this] { return editor->createComponentSnapshot(editor->getLocalBounds(), false); };
    const auto background = [](const char* data, int size)
    { return juce::ImageCache::getFromMemory(data, size); };
    const auto on = background(BinaryData::orvendaon_jpg, BinaryData::orvendaon_jpgSize);
    const auto off = background(BinaryData::orvendaoff_jpg, BinaryData::orvendaoff_jpgSize);
    const auto mono = background(BinaryData::orvendamono_jpg, BinaryData::orvendamono_jpgSize);

    // A point of the panel that no control covers shows the background itself.
    const auto plainPanelPoint = juce::Point<int>(1000, 300);
    const auto shows = [&](const juce::Image& picture, const juce::Image& expected)
    { return picture.getPixelAt(plainPanelPoint.x, plainPanelPoint.y) == expected.getPixelAt(1000, 300); };

    auto dual = render();
    setPlainValue(processor->apvts, "link", 1.0f);
    auto linked = render();
    setPlainValue(processor->apvts, "stereo_mode", 0.0f);
    auto monoPicture = render();
    setPlainValue(processor->apvts, "power", 0.0f);
    auto offPicture = render();

    EXPECT_TRUE(shows(dual, on));
    EXPECT_TRUE(shows(monoPicture, mono));
    EXPECT_TRUE(shows(offPicture, off));

    // The selector shows another frame in Mono, the link toggle another frame when on.
    const auto differs = [](const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        int changed = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                changed += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
        return changed > area.getWidth() * area.getHeight() / 20;
    };
    EXPECT_TRUE(differs(linked, monoPicture, {1497, 209, 90, 90}));
    EXPECT_FALSE(differs(dual, linked, {1497, 209, 90, 90}));
    EXPECT_TRUE(differs(dual, linked, {950, 455, 75, 75}));
    EXPECT_FALSE(differs(dual, linked, {1688, 197, 75, 75}));

    const auto dir = juce::File(ORVENDA_EDITOR_PICTURES);
    dir.createDirectory();
    for (auto [name, picture] :
         {std::pair{"dual", dual}, {"linked", linked}, {"mono", monoPicture}, {"off", offPicture}})
    {
        juce::FileOutputStream out(dir.getChildFile(juce::String("editor-") + name + ".png"));
        out.setPosition(0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream(picture, out);
    }
}

// A window repaints what its editor asks for: the picture it showed, with the requested
// region cleared and painted anew.
class StillPanel : public Panel
{
protected:
    void SetUp() override
    {
        Panel::SetUp();
        recorder = new testing_support::RepaintRecorder(*editor);
        editor->setCachedComponentImage(recorder); // the editor owns it from here
        editor->setVisible(true);
        // Power on, silent meters, both needles at rest: nothing moves.
        EditorTestAccess::setNeedles(*editor, -1.05f, -1.05f);
        shown = render();
    }

    juce::Image render() { return editor->createComponentSnapshot(editor->getLocalBounds(), false); }

    void tickAndRepaint(int ticks)
    {
        recorder->clear();
        for (int i = 0; i < ticks; ++i)
            EditorTestAccess::tick(*editor);
        for (const auto& area : recorder->region)
            shown.clear(area);
        juce::Graphics g(shown);
        if (g.reduceClipRegion(recorder->region))
            editor->paintEntireComponent(g, false);
    }

    // The panel's own requests: the preset bar repaints itself when its preset becomes
    // modified, in its own time.
    bool panelAskedForRepaint() const
    {
        const auto bar = EditorTestAccess::presetBar(*editor).getBounds();
        for (const auto& area : recorder->region)
            if (!bar.contains(area))
                return true;
        return false;
    }

    int pixelsNotAsRendered()
    {
        const auto expected = render();
        const auto bar = EditorTestAccess::presetBar(*editor).getBounds();
        int wrong = 0;
        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
                wrong += !bar.contains(x, y) && shown.getPixelAt(x, y) != expected.getPixelAt(x, y) ? 1 : 0;
        return wrong;
    }

    testing_support::RepaintRecorder* recorder = nullptr;
    juce::Image shown;
};

// Power, link and mode set by the host, by a preset or by a restored state (through the
// parameter, not by a click) show within two ticks while the needles are still; with
// nothing changed, no tick repaints.
TEST_F(StillPanel, SwitchesSetFromOutsideShowWithinTwoTicks)
{
    tickAndRepaint(5);
    EXPECT_FALSE(panelAskedForRepaint()) << "a still panel paints nothing";

    const struct
    {
        const char* id;
        float value;
    } changes[] = {{"link", 1.0f},  {"stereo_mode", 0.0f}, {"stereo_mode", 1.0f}, {"link", 0.0f},
                   {"power", 0.0f}, {"stereo_mode", 0.0f}, {"power", 1.0f},       {"stereo_mode", 2.0f}};
    for (const auto& change : changes)
    {
        const juce::String what = juce::String(change.id) + " " + juce::String(change.value);
        setPlainValue(processor->apvts, change.id, change.value);
        tickAndRepaint(2);
        EXPECT_EQ(pixelsNotAsRendered(), 0) << what;

        if (plainValue(processor->apvts, "power") > 0.5f)
        {
            tickAndRepaint(3);
            EXPECT_FALSE(panelAskedForRepaint()) << what << ": shown once, then still";
        }
    }
}

// While the needles move, a tick repaints only where they were and are now, and the
// window then shows what a paint of the whole panel shows.
TEST_F(StillPanel, MovingNeedlesRepaintOnlyTheirOwnPlaces)
{
    for (const int width : {1000, 800, 1500, 2000})
    {
        editor->setSize(width, width * 630 / 2000);
        EditorTestAccess::setNeedles(*editor, -1.05f, -1.05f);
        shown = render();
        for (const float level : {1.0f, 0.2f, 0.05f, 0.5f})
        {
            processor->meterLevelCh1.store(level);
            processor->meterLevelCh2.store(level * 0.5f);
            const float before[] = {EditorTestAccess::needle1(*editor), EditorTestAccess::needle2(*editor)};
            tickAndRepaint(1);
            const float after[] = {EditorTestAccess::needle1(*editor), EditorTestAccess::needle2(*editor)};

            const auto what = juce::String(width) + " px, level " + juce::String(level);
            EXPECT_EQ(recorder->whole, 0) << what;
            ASSERT_FALSE(recorder->region.isEmpty()) << what;
            // Each needle's place before and after the tick, in one rectangle.
            juce::RectangleList<int> needles;
            for (size_t i = 0; i < 2; ++i)
                needles.add(EditorTestAccess::needleArea(*editor, i, before[i])
                                .getUnion(EditorTestAccess::needleArea(*editor, i, after[i])));
            for (const auto& area : recorder->region)
                EXPECT_TRUE(needles.containsRectangle(area)) << what << ": " << area.toString();
            EXPECT_EQ(pixelsNotAsRendered(), 0) << what;
        }
    }
}

namespace
{
// The background as the editor used to draw it: the whole image stretched over the
// window at the context's default quality.
juce::Image backgroundAsBefore(const juce::Image& background, int width, int height)
{
    juce::Image picture(juce::Image::ARGB, width, height, true);
    juce::Graphics g(picture);
    g.drawImage(background, juce::Rectangle<float>(float(width), float(height)));
    return picture;
}
} // namespace

// The background is drawn from a copy prepared at the window's size; where no control
// covers it, it looks as before: unchanged at full size, within rounding at half size,
// and as bright overall at the smallest size (an area average where bilinear reduction
// skipped pixels).
TEST_F(Panel, BackgroundLooksAsBeforeWhereNothingCoversIt)
{
    const auto background =
        juce::ImageCache::getFromMemory(BinaryData::orvendaon_jpg, BinaryData::orvendaon_jpgSize);
    for (const int width : {2000, 1000, 800})
    {
        editor->setSize(width, width * 630 / 2000);
        const auto shown = editor->createComponentSnapshot(editor->getLocalBounds(), false);
        const auto before = backgroundAsBefore(background, editor->getWidth(), editor->getHeight());

        juce::RectangleList<int> covered;
        for (auto* child : editor->getChildren())
            covered.add(child->getBounds());
        for (const auto& zone : {panel::powerToggle, panel::linkToggle, panel::selectorZone})
        {
            const float s = float(width) / 2000.0f;
            covered.add(
                zone.toFloat().transformedBy(juce::AffineTransform::scale(s)).getSmallestIntegerContainer());
        }
        for (size_t i = 0; i < 2; ++i)
            covered.add(EditorTestAccess::needleArea(*editor, i,
                                                     i == 0 ? EditorTestAccess::needle1(*editor)
                                                            : EditorTestAccess::needle2(*editor)));

        int largest = 0;
        double sumShown = 0.0, sumBefore = 0.0;
        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth() - 1; ++x) // the old stretch left the last column half drawn
            {
                if (covered.containsPoint({x, y}))
                    continue;
                const auto a = shown.getPixelAt(x, y), b = before.getPixelAt(x, y);
                largest =
                    std::max({largest, std::abs(a.getRed() - b.getRed()),
                              std::abs(a.getGreen() - b.getGreen()), std::abs(a.getBlue() - b.getBlue())});
                sumShown += a.getRed() + a.getGreen() + a.getBlue();
                sumBefore += b.getRed() + b.getGreen() + b.getBlue();
            }
        if (width == 2000)
        {
            EXPECT_EQ(largest, 0);
        }
        else if (width == 1000)
        {
            EXPECT_LE(largest, 1);
        }
        EXPECT_NEAR(sumShown, sumBefore, 0.002 * sumBefore) << width;
    }
}

// The prepared background is made once per size and display scale, not at every paint.
TEST_F(Panel, BackgroundIsPreparedOncePerSizeAndScale)
{
    const auto paintAt = [this](float scale)
    {
        juce::Image picture(juce::Image::ARGB, juce::roundToInt(float(editor->getWidth()) * scale),
                            juce::roundToInt(float(editor->getHeight()) * scale), true);
        juce::Graphics g(picture);
        g.addTransform(juce::AffineTransform::scale(scale));
        editor->paintEntireComponent(g, false);
    };
    const auto prepared = [this] { return EditorTestAccess::preparedOn(*editor).getPixelData(); };

    paintAt(1.0f);
    const auto first = prepared();
    EXPECT_EQ(EditorTestAccess::preparedOn(*editor).getBounds(), juce::Rectangle<int>(1000, 315));
    paintAt(1.0f);
    EXPECT_EQ(prepared(), first) << "the same size reuses it";

    paintAt(2.0f);
    EXPECT_EQ(EditorTestAccess::preparedOn(*editor).getBounds(), juce::Rectangle<int>(2000, 630))
        << "at the display's own pixels";
    const auto doubled = prepared();
    paintAt(2.0f);
    EXPECT_EQ(prepared(), doubled);

    editor->setSize(1200, 378);
    paintAt(1.0f);
    EXPECT_EQ(EditorTestAccess::preparedOn(*editor).getBounds(), juce::Rectangle<int>(1200, 378));
}
