/*
 * Draws the VU meters. renderNeedle shades the needle as a sprite of its own. paintMeter builds
 * one meter on the panel canvas in layers, each blended over the last: drop shadow, bezel relief,
 * face card, printed scale, hub, then glass sheen. facePrint places every tick, number and arc
 * through layout::needleAngleForVu, the mapping the needle's angle also comes from, so print and
 * needle agree. The face's top and bottom are fixed panel rows, and only its horizontal position
 * follows the pivot.
 */
#include "MeterArt.h"

#include "PanelArt.h"
#include "PanelLayout.h"
#include "Typefaces.h"

#include <algorithm>

namespace artwork
{
namespace
{
// The face is 324 px wide, centred on the pivot's x, and runs from row 146 to row 338 whatever the
// pivot's y. The bezel adds 11 px all round.
constexpr float faceHalfWidth = 162.0f;
constexpr float faceTop = 146.0f;
constexpr float faceBottom = 338.0f;
constexpr float bezelWidth = 11.0f;

constexpr float scaleRadius = 124.0f; // the printed arc, just inside the needle's tip
constexpr float labelRadius = 151.0f; // centres of the numbers, beyond the tip

const Rgb blackInk = hex(0x1b1815);
const Rgb redInk = hex(0xb3261c);

// One tick of the scale. major selects the longer, heavier stroke.
struct ScaleMark
{
    float vu;
    bool major;
    const char* label; // nullptr: no number
};

// Every whole VU from -20 to +3; numbers where they have room.
std::vector<ScaleMark> scaleMarks()
{
    std::vector<ScaleMark> marks;
    // Yields 24 marks, one per whole VU from -20 to +3 inclusive.
    for (int vu = -20; vu <= 3; ++vu)
    {
        const char* label = nullptr;
        switch (vu)
        {
        case -20:
            label = "20";
            break;
        case -10:
            label = "10";
            break;
        case -7:
            label = "7";
            break;
        case -5:
            label = "5";
            break;
        case -3:
            label = "3";
            break;
        case 0:
            label = "0";
            break;
        case 3:
            label = "+3";
            break;
        default:
            break;
        }
        // A mark is major when it carries a number, and also at -15, which gets the long tick
        // without one. -12, for example, stays a minor tick with no label.
        marks.push_back({static_cast<float>(vu), label != nullptr || vu == -15, label});
    }
    return marks;
}

// Gives the point at the given distance from the pivot along layout::direction(angle), the same
// angle convention the needle uses.
juce::Point<float> polar(juce::Point<float> pivot, float radius, float angle)
{
    return pivot + layout::direction(angle) * radius;
}

juce::Path arc(juce::Point<float> pivot, float radius, float from, float to)
{
    juce::Path path;
    path.addCentredArc(pivot.x, pivot.y, radius, radius, 0.0f, from, to, true);
    return path;
}

// Strokes the segment into a filled outline with butt ends, so each tick stops exactly at its two
// radii, then appends it. The result is later filled, not stroked.
void addLine(juce::Path& path, juce::Point<float> a, juce::Point<float> b, float thickness)
{
    juce::Path line;
    line.startNewSubPath(a);
    line.lineTo(b);
    juce::PathStrokeType(thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath(line, line);
    path.addPath(line);
}

// The printing on the face in black and in red.
std::pair<juce::Path, juce::Path> facePrint(juce::Point<float> pivot, const juce::String& channel)
{
    juce::Path black, red;
    // Angles of the scale's landmarks: 0 VU splits black from red, -20 is the resting end and +3
    // the full end.
    const auto zero = layout::needleAngleForVu(0.0f);
    const auto rest = layout::needleAngleForVu(-20.0f);
    const auto full = layout::needleAngleForVu(3.0f);

    juce::PathStrokeType(1.6f).createStrokedPath(black, arc(pivot, scaleRadius, rest, zero));
    juce::Path redArc;
    juce::PathStrokeType(1.6f).createStrokedPath(redArc, arc(pivot, scaleRadius, zero, full));
    red.addPath(redArc);
    // A heavier red band above the arc from 0 to +3, as on studio VU meters.
    juce::Path band;
    juce::PathStrokeType(5.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath(band, arc(pivot, scaleRadius + 4.0f, zero, full));
    red.addPath(band);

    const auto numbers = font(Face::bold, 17.0f);
    for (const auto& mark : scaleMarks())
    {
        const auto angle = layout::needleAngleForVu(mark.vu);
        // Ticks turn red only above 0 VU, but numbers turn red from 0 up. At vu 0 the tick is
        // black and the "0" is red.
        auto& ink = mark.vu > 0.0f ? red : black;
        // Every tick starts at radius 123, just under the arc. Majors reach 136 and minors 131.5.
        const auto outer = mark.major ? scaleRadius + 12.0f : scaleRadius + 7.5f;
        addLine(ink, polar(pivot, scaleRadius - 1.0f, angle), polar(pivot, outer, angle),
                mark.major ? 2.2f : 1.5f);
        if (mark.label != nullptr)
        {
            const auto centre = polar(pivot, labelRadius, angle);
            auto& labelInk = mark.vu >= 0.0f ? red : black;
            // The 6 px drop is about half the cap height of the 17 px numerals, so they centre on
            // the label point rather than rest on it.
            labelInk.addPath(textPath(mark.label, numbers, centre.x, centre.y + 6.0f, Align::centre));
        }
    }

    // Minus and plus signs inside the two ends of the arc, as on classic faces.
    const auto signs = font(Face::bold, 24.0f);
    // Both signs sit 22 px inside the arc, at radius 102, turned 0.06 rad off the end angles:
    // added at the rest end, subtracted at the full end.
    const auto minusAt = polar(pivot, scaleRadius - 22.0f, rest + 0.06f);
    black.addPath(
        textPath(juce::String::fromUTF8("\xe2\x88\x92"), signs, minusAt.x, minusAt.y + 8.0f, Align::centre));
    const auto plusAt = polar(pivot, scaleRadius - 22.0f, full - 0.06f);
    red.addPath(textPath("+", signs, plusAt.x, plusAt.y + 8.0f, Align::centre));

    black.addPath(textPath("VU", font(Face::bold, 30.0f, 0.04f), pivot.x, pivot.y - 52.0f, Align::centre));
    const auto small = font(Face::regular, 11.5f, 0.06f);
    black.addPath(textPath(channel, font(Face::bold, 12.0f, 0.12f), pivot.x - faceHalfWidth + 14.0f,
                           faceBottom - 10.0f, Align::left));
    black.addPath(textPath(juce::String::fromUTF8("0 VU = \xe2\x88\x92"
                                                  "6 dBFS"),
                           small, pivot.x + faceHalfWidth - 14.0f, faceBottom - 10.0f, Align::right));
    return {black, red};
}

juce::Rectangle<float> faceRect(juce::Point<float> pivot)
{
    return {pivot.x - faceHalfWidth, faceTop, 2.0f * faceHalfWidth, faceBottom - faceTop};
}
} // namespace

// Evaluates a function of position for each sample. The returned Pixel carries colour plus
// coverage, and an empty Pixel leaves that sample clear.
Canvas renderNeedle()
{
    const auto w = static_cast<float>(layout::needleWidth), h = static_cast<float>(layout::needleHeight);
    const auto cx = w * 0.5f;
    return shadeFrame(layout::needleWidth, layout::needleHeight, 4,
                      [=](float x, float y) -> Pixel
                      {
                          constexpr float tipY = 5.0f;
                          // Above this row even the rounded tip has zero coverage: at y = 3.5 the
                          // distance is at least 1.5, past the 0.75 half-width plus its 0.35 ramp.
                          if (y < tipY - 1.5f)
                              return {};
                          // Tapered blade, a little heavier near the pivot.
                          const auto t = std::clamp((h - y) / (h - tipY), 0.0f, 1.0f);
                          auto halfWidth = 1.9f - 1.15f * t;
                          // The last 30 rows form a wider stem with a half-width of 2.6 px,
                          // overriding the taper.
                          if (y > h - 30.0f)
                              halfWidth = 2.6f;
                          // Above the tip row, distance is measured from the point (cx, tipY),
                          // which rounds the end. Below it, only the horizontal offset counts.
                          const auto tipRound = std::hypot(x - cx, std::max(0.0f, tipY - y));
                          const auto distance = y < tipY ? tipRound : std::abs(x - cx);
                          // Edges are antialiased over 0.7 px: full coverage at halfWidth - 0.35,
                          // none at halfWidth + 0.35.
                          const auto coverage =
                              1.0f - smoothstep(halfWidth - 0.35f, halfWidth + 0.35f, distance);
                          if (coverage <= 0.0f)
                              return {};
                          // Black lacquer with a faint sheen along its left edge.
                          const auto sheen = 0.08f * std::max(0.0f, (cx - x) / (halfWidth + 0.5f));
                          return {0.05f + sheen, 0.05f + sheen, 0.055f + sheen, coverage};
                      });
}

void paintMeter(Canvas& panel, juce::Point<float> pivot, bool lit, const juce::String& channel)
{
    // Every mask here spans the whole panel, so their values can be combined index by index.
    const auto w = panel.width, h = panel.height;
    const auto face = faceRect(pivot);
    const auto outer = face.expanded(bezelWidth);

    // The bezel stands off the panel and throws a soft shadow down and to the right.
    const auto outerMask = Mask::draw(w, h, [&](juce::Graphics& g) { g.fillRoundedRectangle(outer, 14.0f); });
    panel.paint(outerMask.shifted(5, 8).blurred(11.0f), Rgb{}, 0.6f);

    const auto faceMask = Mask::draw(w, h, [&](juce::Graphics& g) { g.fillRoundedRectangle(face, 5.0f); });
    Mask bezelMask(w, h);
    // The ring's coverage is the outer shape minus the face, clamped at zero where antialiased
    // edges would go negative.
    for (size_t i = 0; i < bezelMask.values.size(); ++i)
        bezelMask.values[i] = std::max(0.0f, outerMask.values[i] - faceMask.values[i]);
    // A rounded profile: high in the middle of the frame, low at both edges.
    shadeRelief(panel, bezelMask, bezelMask.blurred(4.0f), 9.0f,
                [](int, int, Vec3 n)
                {
                    const auto level = 0.05f + 0.10f * diffuse(n) + 0.35f * specular(n, 30.0f);
                    return Rgb{level, level, level * 1.03f};
                });

    // The face: backlit ivory when lit, the same card by room light when dark.
    const auto glowCentre = juce::Point<float>(pivot.x, faceBottom + 30.0f);
    // This is the face mask moved 2 px right and 5 px down, then blurred, so it is low along the
    // face's top and left edges. Multiplying by 0.55 + 0.45 times it darkens those edges to as
    // little as 55%.
    const auto innerShadow = faceMask.shifted(2, 5).blurred(6.0f);
    panel.paint(
        faceMask,
        [&](int x, int y)
        {
            const auto d = glowCentre.getDistanceFrom({static_cast<float>(x), static_cast<float>(y)});
            const auto grain = hashNoise(x, y, 77u) - 0.5f;
            Rgb colour;
            if (lit)
            {
                // Lit glow is 1.10 times the ivory at the glow centre, about 0.91 at 200 px, and
                // tends towards 0.80 further off.
                const auto glow = 0.80f + 0.30f * std::exp(-d * d / (200.0f * 200.0f));
                colour = hex(0xf3e0b0) * glow;
            }
            else
            {
                // Unlit, the card dims with distance: 0.62 at the glow centre, 0.54 at 200 px.
                colour = hex(0x8a8576) * (0.62f - 0.08f * d / 200.0f);
            }
            colour = colour * (0.55f + 0.45f * innerShadow.at(x, y)) + Rgb{grain, grain, grain} * 0.012f;
            return colour;
        });

    const auto [black, red] = facePrint(pivot, channel);
    // Ink is lit by the same lamp as the card it is printed on.
    const auto inkLight = lit ? 1.0f : 0.45f;
    panel.paint(Mask::draw(w, h, [&](juce::Graphics& g) { g.fillPath(black); }), blackInk * inkLight, 0.95f);
    panel.paint(Mask::draw(w, h, [&](juce::Graphics& g) { g.fillPath(red); }), redInk * inkLight, 0.95f);

    // Needle hub: a black cap over the movement.
    const auto hubMask = Mask::draw(
        w, h,
        [&](juce::Graphics& g) { g.fillEllipse(juce::Rectangle<float>(28.0f, 28.0f).withCentre(pivot)); });
    panel.paint(hubMask.shifted(1, 3).blurred(3.0f), Rgb{}, 0.5f);
    shadeRelief(panel, hubMask, hubMask.blurred(5.0f), 10.0f,
                [](int, int, Vec3 n)
                {
                    const auto level = 0.04f + 0.08f * diffuse(n) + 0.4f * specular(n, 40.0f);
                    return Rgb{level, level, level};
                });

    // The glass: a faint sheen from the room, brighter towards the top left.
    for (int y = static_cast<int>(face.getY()); y < static_cast<int>(face.getBottom()); ++y)
        for (int x = static_cast<int>(face.getX()); x < static_cast<int>(face.getRight()); ++x)
        {
            const auto u = (static_cast<float>(x) - face.getX()) / face.getWidth();
            const auto v = (static_cast<float>(y) - face.getY()) / face.getHeight();
            const auto streak = smoothstep(0.55f, 0.35f, u * 0.8f + v) * 0.06f;
            panel.blend(x, y, Rgb{1.0f, 1.0f, 1.0f}, streak * faceMask(x, y));
        }
}
} // namespace artwork
