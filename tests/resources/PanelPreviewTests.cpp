// Renders the whole panel from the compiled-in images the way the editor draws it, at
// full and at half size, and writes the pictures to the build folder for a person to
// look at. The checks here are the ones a picture can't be trusted to show: that the
// printed meter scale lies under the needle for each level.
#include "editor/SpriteKnobLF.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
// One knob in the 2000 by 630 design space that render scales from; large chooses largeLook,
// otherwise smallLook.
struct KnobPlace
{
    juce::Rectangle<int> bounds;
    bool large;
};

// The editor's design-space layout.
const std::array<KnobPlace, 8> knobPlaces{{
    {{231, 437, 130, 130}, true},
    {{425, 463, 90, 90}, false},
    {{587, 463, 90, 90}, false},
    {{742, 437, 130, 130}, true},
    {{1111, 437, 130, 130}, true},
    {{1305, 463, 90, 90}, false},
    {{1467, 463, 90, 90}, false},
    {{1621, 437, 130, 130}, true},
}};
const juce::Rectangle<int> powerBounds{1688, 197, 75, 75};
const juce::Rectangle<int> linkBounds{950, 455, 75, 75};
const juce::Rectangle<int> selectorBounds{1497, 209, 90, 90};
// Needle pivots in design-space pixels; render scales them, and at width 2000 drawNeedle's scale
// is 1, so they are used as they are.
const juce::Point<float> pivot1{781.0f, 320.0f}, pivot2{1198.0f, 320.0f};

// Maps a linear level to a needle angle in radians, 0 being upright. The level becomes dB, -26 dB
// to -3 dB is spread over 0..1 and clamped, and a 0.7 power curve stretches the low end between
// -1.05 and 1.2. For example, -26 dB gives n = 0 and -1.05, -3 dB gives n = 1 and 1.2, and -6 dB
// gives n ≈ 0.870, 0.870^0.7 ≈ 0.907, so about 0.99.
float levelToAngle(float level)
{
    // A level of zero or below has no logarithm, so it gets the -90 dB floor directly; the max
    // below floors tiny positive levels the same way, and either way n clamps to 0.
    auto dB = level > 0.0f ? 20.0f * std::log10(level) : -90.0f;
    dB = std::max(dB, -90.0f);
    const auto n = juce::jlimit(0.0f, 1.0f, (dB + 3.0f + 23.0f) / 23.0f);
    return -1.05f + (1.2f - (-1.05f)) * std::pow(n, 0.7f);
}

// Takes dB rather than a linear level, since the tests state levels in dB; going through
// levelToAngle keeps both on one curve.
float angleForDb(float dB)
{
    return levelToAngle(std::pow(10.0f, dB / 20.0f));
}

// What render draws. Mode 0 shows the mono background, and each of 0, 1 and 2 picks a selector
// frame. knobDb holds each knob's value in dB in knobPlaces order. The needles are angles in
// radians, whose default -1.05 is the angle levelToAngle gives for silence.
struct PanelState
{
    bool power = true;
    bool link = false;
    int mode = 1;
    std::array<float, 8> knobDb{};
    float needle1 = -1.05f, needle2 = -1.05f;
};

juce::Image fromBinary(const char* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}

// Scales x, y, width and height and rounds each on its own, so a scaled rectangle's far edge can
// land a pixel away from where scaling that edge itself would put it.
juce::Rectangle<int> scaled(juce::Rectangle<int> r, float sx, float sy)
{
    return {juce::roundToInt(static_cast<float>(r.getX()) * sx),
            juce::roundToInt(static_cast<float>(r.getY()) * sy),
            juce::roundToInt(static_cast<float>(r.getWidth()) * sx),
            juce::roundToInt(static_cast<float>(r.getHeight()) * sy)};
}

// Draws the panel in the editor's order: background, mode selector, the two toggles, both needles,
// then the knobs on top. The images are member initialisers, loaded before the constructor body
// gives the two knob looks their sprites.
class PanelPainter
{
public:
    PanelPainter()
    {
        largeLook.sprite =
            fromBinary(BinaryData::knobslargesprite2_png, BinaryData::knobslargesprite2_pngSize);
        smallLook.sprite = fromBinary(BinaryData::knobssmallsprite_png, BinaryData::knobssmallsprite_pngSize);
    }

    // Returns a fresh w by h image; sx and sy scale the 2000 by 630 design space to it, so at 1000
    // by 315 both are 0.5.
    juce::Image render(int w, int h, const PanelState& state)
    {
        juce::Image image(juce::Image::RGB, w, h, true, juce::SoftwareImageType());
        juce::Graphics g(image);
        const auto sx = static_cast<float>(w) / 2000.0f, sy = static_cast<float>(h) / 630.0f;

        // Power off shows the off background whatever the mode; with power on, mode 0 takes the
        // mono one and any other mode the stereo one.
        const auto& background = !state.power ? off : (state.mode == 0 ? mono : on);
        g.drawImage(background,
                    juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)),
                    juce::RectanglePlacement::stretchToFit, false);

        // The selector sprite holds three frames side by side, so state.mode times the frame width
        // picks its column for modes 0 to 2.
        const auto fw = selector.getWidth() / 3;
        const auto zone = scaled(selectorBounds, sx, sy);
        g.drawImage(selector, zone.getX(), zone.getY(), zone.getWidth(), zone.getHeight(), state.mode * fw, 0,
                    fw, selector.getHeight(), false);

        // The toggle sprite's left half is drawn when a switch is on and its right half when it is
        // off; both switches share it.
        const auto half = toggle.getWidth() / 2;
        for (const auto& [bounds, isOn] :
             {std::pair{powerBounds, state.power}, std::pair{linkBounds, state.link}})
        {
            const auto r = scaled(bounds, sx, sy);
            g.drawImage(toggle, r.getX(), r.getY(), r.getWidth(), r.getHeight(), isOn ? 0 : half, 0, half,
                        toggle.getHeight(), false);
        }

        // The pivot's y is scaled from 320 directly, the same height for both pivots.
        drawNeedle(g, w,
                   {pivot1.x * static_cast<float>(w) / 2000.0f, static_cast<float>(h) * 320.0f / 630.0f},
                   state.needle1);
        drawNeedle(g, w,
                   {pivot2.x * static_cast<float>(w) / 2000.0f, static_cast<float>(h) * 320.0f / 630.0f},
                   state.needle2);

        // Knobs are child components painted over the panel.
        juce::Slider slider;
        // A default slider is passed only because drawRotarySlider takes one; the tests show the
        // frame follows position.
        for (size_t i = 0; i < knobPlaces.size(); ++i)
        {
            const auto r = scaled(knobPlaces[i].bounds, sx, sy);
            auto& look = knobPlaces[i].large ? largeLook : smallLook;
            // Maps -12..+12 dB onto 0..1: 3.4 dB gives 15.4 / 24 ≈ 0.642, and 0 dB gives the
            // centre, 0.5.
            const auto position = (state.knobDb[i] + 12.0f) / 24.0f;
            // Saving state makes setOrigin hold for this knob only; without it, each knob's offset
            // would add to the previous one's.
            juce::Graphics::ScopedSaveState save(g);
            g.setOrigin(r.getPosition());
            look.drawRotarySlider(g, 0, 0, r.getWidth(), r.getHeight(), position, 0.0f, 0.0f, slider);
        }
        return image;
    }

    // Scales the needle image by w / 2000 and moves it so the middle of its bottom edge sits on
    // the pivot. It then rotates it about the pivot, so angle 0 points straight up and positive
    // angles turn it clockwise, the same direction along uses.
    void drawNeedle(juce::Graphics& g, int w, juce::Point<float> pivot, float angle) const
    {
        const auto s = static_cast<float>(w) / 2000.0f;
        const auto nw = static_cast<float>(needle.getWidth()), nh = static_cast<float>(needle.getHeight());
        const auto transform = juce::AffineTransform::scale(s)
                                   .translated(pivot.x - nw * s * 0.5f, pivot.y - nh * s)
                                   .rotated(angle, pivot.x, pivot.y);
        g.drawImageTransformed(needle, transform, false);
    }

    // Backgrounds, needle, toggle and selector images, decoded through JUCE's image cache.
    juce::Image on = fromBinary(BinaryData::orvendaon_jpg, BinaryData::orvendaon_jpgSize);
    juce::Image off = fromBinary(BinaryData::orvendaoff_jpg, BinaryData::orvendaoff_jpgSize);
    juce::Image mono = fromBinary(BinaryData::orvendamono_jpg, BinaryData::orvendamono_jpgSize);
    juce::Image needle = fromBinary(BinaryData::vuneedle_png, BinaryData::vuneedle_pngSize);
    juce::Image toggle = fromBinary(BinaryData::onoff150x75_png, BinaryData::onoff150x75_pngSize);
    juce::Image selector =
        fromBinary(BinaryData::_3wayselectorsprite_png, BinaryData::_3wayselectorsprite_pngSize);
    SpriteKnobLF largeLook, smallLook;
};

juce::File previewFolder()
{
    return juce::File(ORVENDA_PREVIEW_DIR);
}

// Overwrites name in the preview folder. The old file is deleted first because a
// juce::FileOutputStream on an existing file writes after its end. A failed ASSERT returns from
// this function only, and the test goes on.
void writePng(const juce::Image& image, const juce::String& name)
{
    previewFolder().createDirectory();
    const auto file = previewFolder().getChildFile(name);
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk()) << file.getFullPathName();
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
}

// Reads the pixel nearest to p, rounding both coordinates.
float brightness(const juce::Image& image, juce::Point<float> p)
{
    return image.getPixelAt(juce::roundToInt(p.x), juce::roundToInt(p.y)).getPerceivedBrightness();
}

// The darkest pixel around a point: a thin mark needn't land on one pixel's centre.
float darkestAround(const juce::Image& image, juce::Point<float> p)
{
    // Starts at 1, the brightest a colour can be, and keeps the minimum over the 3 by 3 block
    // centred on p.
    auto darkest = 1.0f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            darkest = std::min(darkest, brightness(image, p + juce::Point<float>(static_cast<float>(dx),
                                                                                 static_cast<float>(dy))));
    return darkest;
}

// The point at radius from pivot in the needle's direction: angle 0 is straight up, because screen
// y grows downward, and positive angles lean right.
juce::Point<float> along(juce::Point<float> pivot, float angle, float radius)
{
    return {pivot.x + std::sin(angle) * radius, pivot.y - std::cos(angle) * radius};
}
} // namespace

// Renders four states at full and half size and writes each, plus halves and enlarged crops of the
// full-size picture, for inspection. Besides the width, only one file's existence is checked.
TEST(PanelPreview, WritesThePanelInItsStatesAtFullAndHalfSize)
{
    PanelPainter painter;
    // Without the backgrounds every picture would be blank.
    ASSERT_TRUE(painter.on.isValid() && painter.off.isValid() && painter.mono.isValid());

    PanelState stereo;
    // In knobPlaces order, covering the whole travel from -12 to +12 dB.
    stereo.knobDb = {-12.0f, -6.0f, 0.0f, 3.4f, 12.0f, 6.0f, -3.0f, 0.0f};
    stereo.needle1 = angleForDb(-6.0f);  // 0 VU
    stereo.needle2 = angleForDb(-16.0f); // -10 VU
    PanelState powerOff = stereo;
    powerOff.power = false;
    // The rest angle, as for silence.
    powerOff.needle1 = powerOff.needle2 = -1.05f;
    PanelState monoLinked = stereo;
    monoLinked.mode = 0;
    monoLinked.link = true;
    // 1.2 and -1.05 are the two ends of levelToAngle's range: one needle fully right, the other at
    // rest.
    monoLinked.needle1 = 1.2f;
    monoLinked.needle2 = -1.05f;
    PanelState dual = stereo;
    dual.mode = 2;
    // Both needles upright.
    dual.needle1 = 0.0f;
    dual.needle2 = 0.0f;

    for (const auto& [name, state] : {std::pair{"stereo", stereo}, std::pair{"off", powerOff},
                                      std::pair{"mono-linked", monoLinked}, std::pair{"dual", dual}})
    {
        for (const auto& [w, h] : {std::pair{2000, 630}, std::pair{1000, 315}})
        {
            const auto image = painter.render(w, h, state);
            EXPECT_EQ(image.getWidth(), w);
            // Names such as panel-stereo-1000.png.
            writePng(image, juce::String("panel-") + name + "-" + juce::String(w) + ".png");
            // Pixel-for-pixel halves of the full-size panel, and the switches enlarged.
            if (w == 2000)
            {
                for (const auto& [part, area] :
                     {std::pair{"left", juce::Rectangle<int>(0, 0, 1000, 630)},
                      std::pair{"right", juce::Rectangle<int>(1000, 0, 1000, 630)}})
                    writePng(image.getClippedImage(area),
                             juce::String("detail-") + name + "-" + part + ".png");
                // A 360 by 210 crop around the mode selector and power switch, enlarged three
                // times to 1080 by 630; the link crop below is 420 by 210, enlarged to 1260 by
                // 630.
                writePng(image.getClippedImage({1440, 130, 360, 210}).rescaled(1080, 630),
                         juce::String("zoom-") + name + "-mode-power.png");
                writePng(image.getClippedImage({880, 420, 420, 210}).rescaled(1260, 630),
                         juce::String("zoom-") + name + "-link.png");
            }
        }
    }
    EXPECT_TRUE(previewFolder().getChildFile("panel-stereo-2000.png").existsAsFile());
}

// The needle at every printed level on one picture: each tip must sit on its mark.
TEST(PanelPreview, NeedleTipsMeetThePrintedMarks)
{
    PanelPainter painter;
    // A copy, because drawing into the cached background would lay needles over the marks that the
    // checks below read from painter.on.
    auto image = painter.on.createCopy();
    juce::Graphics g(image);
    for (const auto vu : {-20.0f, -10.0f, -7.0f, -5.0f, -3.0f, 0.0f, 3.0f})
    {
        // vu - 6 turns a VU reading into the dB that angleForDb expects, 0 VU being -6 dB.
        painter.drawNeedle(g, 2000, pivot1, angleForDb(vu - 6.0f));
        painter.drawNeedle(g, 2000, pivot2, angleForDb(vu - 6.0f));
    }
    writePng(image, "needle-marks-2000.png");

    // On the background itself, a printed mark crosses the needle's line for every whole
    // VU (0 VU = -6 dB), just short of the needle's tip, and the lit face shows between them.
    constexpr auto markRadius = 129.0f;
    for (const auto& pivot : {pivot1, pivot2})
    {
        // All 24 whole readings from -20 to +3 VU, whose ends are -26 dB and -3 dB, the limits of
        // levelToAngle; a mark within one pixel of the point counts.
        for (int vu = -20; vu <= 3; ++vu)
        {
            const auto onMark = along(pivot, angleForDb(static_cast<float>(vu) - 6.0f), markRadius);
            EXPECT_LT(darkestAround(painter.on, onMark), 0.5f) << "mark for " << vu << " VU at " << pivot.x;
        }
        // Ten half-way points, -19.5 to -10.5 VU, must be lit at their exact pixel.
        for (float vu = -19.5f; vu < -10.0f; vu += 1.0f)
        {
            const auto between = along(pivot, angleForDb(vu - 6.0f), markRadius);
            EXPECT_GT(brightness(painter.on, between), 0.6f) << "no mark expected at " << vu << " VU";
        }
    }
}
