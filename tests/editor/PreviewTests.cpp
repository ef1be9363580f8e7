// Pictures of the whole window as the editor draws it, in several states, at full size,
// half size and the smallest size, for a person to look at; and the check a picture can't be trusted to
// show: that the printed meter scale lies under the needle for every level.
#include "EditorTestSupport.h"
#include "editor/PanelLayout.h"

#include <BinaryData.h>

#include <cmath>

using namespace editor_test;

namespace
{
struct PanelState
{
    const char* name;
    bool power, link;
    int mode;
    float knobDb[8];
    float needle1, needle2;
};

float angleForDb(float decibels)
{
    return OrvendaAudioProcessorEditor::levelToAngle(std::pow(10.0f, decibels / 20.0f));
}

void writePng(const juce::Image& image, const juce::String& name)
{
    const juce::File folder(ORVENDA_EDITOR_PICTURES);
    folder.createDirectory();
    const auto file = folder.getChildFile(name);
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk()) << file.getFullPathName();
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
}

juce::Point<float> along(juce::Point<float> pivot, float angle, float radius)
{
    return {pivot.x + std::sin(angle) * radius, pivot.y - std::cos(angle) * radius};
}

float brightness(const juce::Image& image, juce::Point<float> p)
{
    return image.getPixelAt(juce::roundToInt(p.x), juce::roundToInt(p.y)).getPerceivedBrightness();
}

// The darkest pixel around a point: a thin mark needn't land on one pixel's centre.
float darkestAround(const juce::Image& image, juce::Point<float> p)
{
    float darkest = 1.0f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            darkest = std::min(darkest, brightness(image, p + juce::Point<float>(float(dx), float(dy))));
    return darkest;
}

class Preview : public EditorFixture
{
protected:
    juce::Image render(const PanelState& state, int width)
    {
        auto& window = open();
        EditorTestAccess::stopTimer(window);
        setPlainValue(processor->apvts, "power", state.power ? 1.0f : 0.0f);
        setPlainValue(processor->apvts, "link", state.link ? 1.0f : 0.0f);
        setPlainValue(processor->apvts, "stereo_mode", float(state.mode));
        for (size_t i = 0; i < 8; ++i)
            setPlainValue(processor->apvts, panel::knobs[i].parameterId, state.knobDb[i]);
        EditorTestAccess::setNeedles(window, state.needle1, state.needle2);
        window.setSize(width, width * 630 / 2000);
        return window.createComponentSnapshot(window.getLocalBounds(), false);
    }
};
} // namespace

TEST_F(Preview, WritesTheWindowInItsStatesAtFullHalfAndSmallestSize)
{
    const float knobs[8] = {-12.0f, -6.0f, 0.0f, 3.4f, 12.0f, 6.0f, -3.0f, 0.0f};
    const PanelState states[] = {
        {"stereo", true, false, 1, {}, angleForDb(-6.0f), angleForDb(-16.0f)}, // 0 VU and -10 VU
        {"off", false, false, 1, {}, -1.05f, -1.05f},
        {"mono-linked", true, true, 0, {}, 1.2f, -1.05f},
        {"dual", true, false, 2, {}, 0.0f, 0.0f},
    };

    for (auto state : states)
    {
        std::copy(std::begin(knobs), std::end(knobs), state.knobDb);
        for (const int width : {2000, 1000, 800})
        {
            const auto image = render(state, width);
            ASSERT_EQ(image.getWidth(), width);
            writePng(image, juce::String("panel-") + state.name + "-" + juce::String(width) + ".png");
            if (width != 2000)
                continue;
            // Pixel-for-pixel halves of the full-size window, and the switches enlarged.
            writePng(image.getClippedImage({0, 0, 1000, 630}),
                     juce::String("detail-") + state.name + "-left.png");
            writePng(image.getClippedImage({1000, 0, 1000, 630}),
                     juce::String("detail-") + state.name + "-right.png");
            writePng(image.getClippedImage({1440, 130, 360, 210}).rescaled(1080, 630),
                     juce::String("zoom-") + state.name + "-mode-power.png");
            writePng(image.getClippedImage({880, 420, 420, 210}).rescaled(1260, 630),
                     juce::String("zoom-") + state.name + "-link.png");
        }
    }
}

// On the background itself a printed mark crosses the needle's line for every whole VU
// (0 VU = -6 dB), just short of the needle's tip, and the lit face shows between them.
TEST_F(Preview, PrintedMeterMarksLieWhereTheNeedlePoints)
{
    const auto background =
        juce::ImageCache::getFromMemory(BinaryData::orvendaon_jpg, BinaryData::orvendaon_jpgSize);
    constexpr float markRadius = 129.0f;
    for (const auto& pivot : panel::needlePivots)
    {
        for (int vu = -20; vu <= 3; ++vu)
        {
            const auto onMark = along(pivot, angleForDb(float(vu) - 6.0f), markRadius);
            EXPECT_LT(darkestAround(background, onMark), 0.5f) << "mark for " << vu << " VU at " << pivot.x;
        }
        for (float vu = -19.5f; vu < -10.0f; vu += 1.0f)
        {
            const auto between = along(pivot, angleForDb(vu - 6.0f), markRadius);
            EXPECT_GT(brightness(background, between), 0.6f) << "no mark expected at " << vu << " VU";
        }
    }

    // The needle drawn by the editor at each numbered level, all on one picture: the
    // darkest of the renderings, pixel by pixel.
    juce::Image marks;
    for (const float vu : {-20.0f, -10.0f, -7.0f, -5.0f, -3.0f, 0.0f, 3.0f})
    {
        const float angle = angleForDb(vu - 6.0f);
        const auto image = render({"marks", true, false, 1, {}, angle, angle}, 2000);
        if (!marks.isValid())
        {
            marks = image.createCopy();
            continue;
        }
        const juce::Image::BitmapData source(image, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData target(marks, juce::Image::BitmapData::readWrite);
        for (int y = 0; y < source.height; ++y)
            for (int x = 0; x < source.width; ++x)
                if (source.getPixelColour(x, y).getPerceivedBrightness() <
                    target.getPixelColour(x, y).getPerceivedBrightness())
                    target.setPixelColour(x, y, source.getPixelColour(x, y));
    }
    writePng(marks, "needle-marks-2000.png");
}
