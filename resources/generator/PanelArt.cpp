/*
 * Renders the whole faceplate for a PanelState onto one canvas, in renderPanel's fixed order:
 * brushed metal, rack ears, preset recess, handles, meters, printed legends, engraved grooves,
 * brand block, pilot lamp, then sensor grain. Each pass blends over the pixels before it, so later
 * passes sit on top. Every legend and groove helper appends to a shared path, so all the ink is
 * printed, and all the grooves engraved, in one call each. panelLight is shared by the metal and
 * the ink, so printing brightens and dims with the plate. shadeRelief, also used by the meters,
 * turns a blurred mask into lit relief.
 */
#include "PanelArt.h"

#include "MeterArt.h"
#include "PanelLayout.h"
#include "SwitchArt.h"
#include "Typefaces.h"

#include <algorithm>

namespace artwork
{
namespace
{
// All coordinates in this file are in these design pixels.
constexpr int width = panel::designWidth;
constexpr int height = panel::designHeight;

const Rgb legendInk = hex(0xe6dfcf);
constexpr float legendBaseline = 602.0f; // one line for every control's name
// The ear seams are engraved this far in from each side edge.
constexpr float earWidth = 72.0f;

// The room's light on the faceplate: brighter up and to the left, falling off to the
// corners like a lens does.
float panelLight(float x, float y)
{
    // u and v are the position as fractions of the panel's width and height.
    const auto u = x / static_cast<float>(width), v = y / static_cast<float>(height);
    // The gradient falls from 1.08 at the top-left corner to 0.74 at the bottom-right.
    const auto gradient = 1.08f - 0.12f * u - 0.22f * v;
    // The vignette centres on u 0.45, v 0.4. At the top-left corner it is 1 - 0.045 - 0.029, about
    // 0.93.
    const auto vignette =
        1.0f - 0.22f * (u - 0.45f) * (u - 0.45f) * 4.0f * 0.25f - 0.18f * (v - 0.4f) * (v - 0.4f);
    // A soft vertical band of extra light around x 640, worth 0.10 at the top and 0.06 at the
    // bottom.
    const auto sheen = 0.10f * std::exp(-std::pow((x - 640.0f) / 380.0f, 2.0f)) * (1.0f - 0.4f * v);
    return gradient * vignette + sheen;
}

// Dark anodised aluminium, brushed along its length.
Rgb metalAt(int x, int y)
{
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    // Noise stretched about 250 times more along x than y, which gives the horizontal brushing.
    const auto streaks = fractalNoise(fx * 0.0022f, fy * 0.55f, 4, 1u) - 0.5f;
    // The per-row hash scales each row's scratches, so some rows streak strongly and others hardly
    // at all.
    const auto scratches = (valueNoise(fx * 0.012f, fy * 1.7f, 4u) - 0.5f) * (hashNoise(0, y, 3u) - 0.5f);
    const auto grain = hashNoise(x, y, 2u) - 0.5f;
    const auto level =
        0.150f * panelLight(fx, fy) * (1.0f + 0.16f * streaks + 0.35f * scratches) + 0.010f * grain;
    // Blue is trimmed slightly against red, tinting the grey warm.
    return {level * 1.00f, level * 0.985f, level * 0.965f};
}

void paintFaceplate(Canvas& face)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            auto colour = metalAt(x, y);
            // Rounded edges of the plate catch the light on top and fall into shadow below.
            const auto fy = static_cast<float>(y), fx = static_cast<float>(x);
            // The top 3 rows gain up to 0.10 of white.
            colour = colour + Rgb{1.0f, 1.0f, 1.0f} * (0.10f * (1.0f - smoothstep(0.0f, 3.0f, fy)));
            // The bottom 4 rows darken by up to 55%.
            colour = colour * (1.0f - 0.55f * smoothstep(static_cast<float>(height) - 4.0f,
                                                         static_cast<float>(height), fy));
            // Columns within 3 px of either side darken, down to 60% at the outermost column.
            const auto side = std::min(fx, static_cast<float>(width) - 1.0f - fx);
            colour = colour * (0.6f + 0.4f * smoothstep(0.0f, 3.0f, side));
            face.set(x, y, colour);
        }
}

void printInk(Canvas& canvas, const Mask& ink, Rgb colour, float opacity, std::uint32_t seed)
{
    canvas.paint(
        ink,
        [&](int x, int y)
        {
            const auto light = panelLight(static_cast<float>(x), static_cast<float>(y));
            // Ink brightness follows the plate's light, 0.80 + 0.22 times panelLight, with ±3%
            // per-pixel mottling. The seed lets separate prints mottle differently.
            return colour * (0.80f + 0.22f * light) * (0.97f + 0.06f * hashNoise(x, y, seed));
        },
        opacity);
}

Mask maskOf(const juce::Path& path)
{
    // Builds a panel-sized mask of the filled path.
    return Mask::draw(width, height, [&](juce::Graphics& g) { g.fillPath(path); });
}

// A groove cut into the plate: a dark line with a lit lower lip.
void engrave(Canvas& face, const juce::Path& line)
{
    juce::Path groove;
    juce::PathStrokeType(1.4f).createStrokedPath(groove, line);
    const auto mask = maskOf(groove);
    // The three passes must run in this order. The second dark pass sits over the groove itself,
    // so the light lip drawn one row lower survives only just below the groove.
    face.paint(mask, Rgb{0.02f, 0.02f, 0.02f}, 0.75f);
    // The lip one pixel below catches the light; the groove itself stays in shadow.
    face.paint(mask.shifted(0, 1), Rgb{0.45f, 0.45f, 0.44f}, 0.35f);
    face.paint(mask, Rgb{0.03f, 0.03f, 0.03f}, 0.5f);
}

void paintScrew(Canvas& face, juce::Point<float> centre, float radius, float slotAngle)
{
    // Reaches 8 px past the head, covering the shadow's 1.5, 2.5 offset plus its 4 px fall-off.
    const auto reach = static_cast<int>(radius + 8.0f);
    for (int y = static_cast<int>(centre.y) - reach; y <= static_cast<int>(centre.y) + reach; ++y)
        for (int x = static_cast<int>(centre.x) - reach; x <= static_cast<int>(centre.x) + reach; ++x)
        {
            // Each pixel takes 4 x 4 samples. Samples outside the head add shadow, and samples on
            // the head add colour.
            auto r = 0.0f, g = 0.0f, b = 0.0f, coverage = 0.0f, shadow = 0.0f;
            constexpr int n = 4;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx)
                {
                    const auto px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / n - centre.x;
                    const auto py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / n - centre.y;
                    const auto d = std::hypot(px, py);
                    if (d > radius)
                    {
                        const auto sd = std::hypot(px - 1.5f, py - 2.5f);
                        // The shadow is a disc offset down-right from the head, fading out between
                        // radius - 1 and radius + 4 from its centre.
                        shadow += (1.0f - smoothstep(radius - 1.0f, radius + 4.0f, sd)) * 0.7f;
                        continue;
                    }
                    // Pan head, domed, with a cross recess.
                    const auto t = d / radius;
                    // The tilt grows with the square of the distance from the centre, giving a
                    // dome flat in the middle and steeper at the rim.
                    auto normal = normalised({px / radius * 1.3f * t, py / radius * 1.3f * t, 1.0f});
                    const auto c = std::cos(slotAngle), s = std::sin(slotAngle);
                    // a and bcoord are distances along and across the slot angle. The cross is two
                    // bars 3 px wide, each reaching 0.62 of the radius from the centre.
                    const auto a = std::abs(px * c + py * s), bcoord = std::abs(-px * s + py * c);
                    const auto inCross =
                        (a < 1.5f && bcoord < radius * 0.62f) || (bcoord < 1.5f && a < radius * 0.62f);
                    auto level = 0.20f + 0.30f * diffuse(normal) + 0.45f * specular(normal, 25.0f) +
                                 0.15f * chromeReflection(normal);
                    if (inCross)
                        level = 0.05f + 0.05f * (px + py < 0.0f ? 0.0f : 1.0f);
                    r += level;
                    g += level;
                    b += level * 1.02f;
                    coverage += 1.0f;
                }
            // Shadow is blended first and the head over it. The head's colour is averaged over its
            // covered samples only, then blended by the fraction of samples covered.
            const auto samples = static_cast<float>(n * n);
            if (shadow > 0.0f)
                face.blend(x, y, Rgb{}, shadow / samples);
            if (coverage > 0.0f)
                face.blend(x, y, Rgb{r / coverage, g / coverage, b / coverage}, coverage / samples);
        }
}

void paintRackEars(Canvas& face)
{
    for (const auto seamX : {earWidth, static_cast<float>(width) - earWidth})
    {
        juce::Path seam;
        seam.startNewSubPath(seamX, 62.0f);
        seam.lineTo(seamX, static_cast<float>(height) - 2.0f);
        engrave(face, seam);
    }
    // Slotted rack holes, each with its screw.
    const auto slotMask =
        Mask::draw(width, height,
                   [](juce::Graphics& g)
                   {
                       // Four slots, at x 36 and width - 36 and rows 128 and 540, each 34 by 18 px
                       // with 9 px corners, giving fully round ends.
                       for (const auto x : {36.0f, static_cast<float>(width) - 36.0f})
                           for (const auto y : {128.0f, 540.0f})
                               g.fillRoundedRectangle(x - 17.0f, y - 9.0f, 34.0f, 18.0f, 9.0f);
                   });
    face.paint(slotMask, Rgb{0.015f, 0.015f, 0.015f}, 0.95f);
    // The lower edge of each slot catches the light.
    const auto lip = slotMask.shifted(0, 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            face.blend(x, y, Rgb{0.5f, 0.5f, 0.5f}, std::max(0.0f, lip(x, y) - slotMask(x, y)) * 0.4f);

    // Screws go 3 px left of each slot's centre. The angle steps by 0.61 rad per screw, from 0.3
    // to 2.13, so no two slots line up.
    auto angle = 0.3f;
    for (const auto x : {36.0f, static_cast<float>(width) - 36.0f})
        for (const auto y : {128.0f, 540.0f})
        {
            paintScrew(face, {x - 3.0f, y}, 11.0f, angle);
            angle += 0.61f;
        }
}

// A front handle: a satin aluminium bar standing off the plate on two black flanges.
void paintRackHandle(Canvas& face, float cx)
{
    // The bar runs between rows 152 and 528, and its round ends add 15 px beyond each.
    constexpr float top = 152.0f, bottom = 528.0f, radius = 15.0f;
    const auto flanges = Mask::draw(width, height,
                                    [&](juce::Graphics& g)
                                    {
                                        for (const auto y : {top, bottom})
                                            g.fillRoundedRectangle(cx - 22.0f, y - 17.0f, 44.0f, 34.0f, 8.0f);
                                    });
    face.paint(flanges.shifted(3, 5).blurred(6.0f), Rgb{}, 0.6f);
    shadeRelief(face, flanges, flanges.blurred(5.0f), 9.0f,
                [](int, int, Vec3 n)
                {
                    const auto level = 0.05f + 0.12f * diffuse(n) + 0.3f * specular(n, 30.0f);
                    return Rgb{level, level, level * 1.03f};
                });

    const auto bar = Mask::draw(width, height,
                                [&](juce::Graphics& g) {
                                    g.fillRoundedRectangle(cx - radius, top - radius, 2.0f * radius,
                                                           bottom - top + 2.0f * radius, radius);
                                });
    // It stands well off the plate, so its shadow falls wide and soft.
    face.paint(bar.shifted(13, 17).blurred(13.0f), Rgb{}, 0.55f);

    for (int y = static_cast<int>(top - radius) - 1; y <= static_cast<int>(bottom + radius) + 1; ++y)
        for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1; ++x)
        {
            constexpr int n = 4;
            auto sum = 0.0f, coverage = 0.0f;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx)
                {
                    const auto px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / n;
                    const auto py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / n;
                    // Clamping the row to the bar's span measures distance from a line segment.
                    // This gives a cylinder with hemispherical ends, whose normal comes from the
                    // unit sphere.
                    const auto axisY = std::clamp(py, top, bottom);
                    const auto dx = (px - cx) / radius, dy = (py - axisY) / radius;
                    const auto d2 = dx * dx + dy * dy;
                    if (d2 >= 1.0f)
                        continue;
                    const auto normal = normalised({dx, dy, std::sqrt(1.0f - d2)});
                    // Brushed along its length.
                    const auto brushed = valueNoise(px * 1.3f, py * 0.02f, 41u) - 0.5f;
                    sum += 0.35f * chromeReflection(normal) + 0.42f * diffuse(normal) +
                           0.45f * specular(normal, 14.0f) + 0.06f * brushed;
                    coverage += 1.0f;
                }
            if (coverage > 0.0f)
            {
                // The shade is averaged over covered samples and blended by the covered fraction,
                // which antialiases the outline.
                const auto level = clamp01(sum / coverage);
                face.blend(x, y, Rgb{level, level * 0.995f, level * 0.985f}, coverage / (n * n));
            }
        }
}

// The strip along the top where the editor lays its preset bar: a plain dark recess.
void paintPresetRecess(Canvas& face)
{
    const auto strip = panel::presetBarBounds.toFloat();
    // The recess is 2 px larger than the editor's strip on every side and filled near-black.
    const auto recess = strip.expanded(2.0f);
    const auto mask =
        Mask::draw(width, height, [&](juce::Graphics& g) { g.fillRoundedRectangle(recess, 3.0f); });
    face.paint(mask, hex(0x0c0c0c));
    // Its lower lip catches the light.
    for (int x = static_cast<int>(recess.getX()) + 2; x < static_cast<int>(recess.getRight()) - 2; ++x)
    {
        face.blend(x, static_cast<int>(recess.getBottom()), Rgb{0.55f, 0.55f, 0.54f}, 0.35f);
        face.blend(x, static_cast<int>(recess.getBottom()) + 1, Rgb{0.4f, 0.4f, 0.4f}, 0.12f);
    }
    // The strip itself is overwritten with one flat colour, replacing the blended edges inside it.
    for (int y = static_cast<int>(strip.getY()); y < static_cast<int>(strip.getBottom()); ++y)
        for (int x = static_cast<int>(strip.getX()); x < static_cast<int>(strip.getRight()); ++x)
            face.set(x, y, hex(0x0d0d0d));
}

void paintBrand(Canvas& face)
{
    // The brand lines centre on the documentation zone's horizontal centre.
    const auto centreX = panel::documentationZone.toFloat().getCentreX();
    juce::Path ink;
    ink.addPath(textPath("HALVANE AUDIO", font(Face::bold, 17.0f, 0.32f), centreX, 112.0f, Align::centre));
    ink.addPath(textPath("Orvenda", font(Face::wordmark, 92.0f, 0.02f), centreX, 196.0f, Align::centre));
    ink.addPath(textPath("TWO-CHANNEL TONE & DYNAMICS PROCESSOR", font(Face::regular, 11.5f, 0.16f), centreX,
                         229.0f, Align::centre));

    // The documentation legend, boxed like a key on the panel.
    const auto zone = panel::documentationZone.toFloat().reduced(1.5f);
    juce::Path box;
    box.addRoundedRectangle(zone, 3.5f);
    juce::PathStrokeType(1.3f).createStrokedPath(box, box);
    ink.addPath(box);
    ink.addPath(textPath("MANUAL", font(Face::bold, 13.0f, 0.14f), zone.getCentreX(),
                         zone.getCentreY() + 4.7f, Align::centre));
    // Printed with a seed of its own, so its mottling differs from the main legends.
    printInk(face, maskOf(ink), legendInk, 0.94f, 9u);
}

void paintKnobScale(juce::Path& ink, const panel::KnobPlace& knob, const char* legend)
{
    const auto large = knob.large;
    const auto centre = knob.bounds.toFloat().getCentre();
    const auto inner = large ? 71.0f : 50.0f;
    const auto minor = large ? 77.0f : 55.5f;
    const auto major = large ? 80.0f : 58.5f;
    const auto labelRadius = large ? 93.0f : 70.0f;
    const auto numbers = font(Face::regular, large ? 15.0f : 13.5f);

    // One tick per knob frame, from knobMinDb up in 1 dB steps.
    for (int step = 0; step < layout::knobFrames; ++step)
    {
        const auto dB = static_cast<int>(layout::knobMinDb) + step;
        const auto angle = layout::knobAngleForDb(static_cast<float>(dB));
        // Majors fall on multiples of 6. C++ remainder is 0 for negative multiples too, so a range
        // starting at -12 has majors at -12, -6, 0, +6 and +12.
        const auto isMajor = dB % 6 == 0;
        const auto from = centre + layout::direction(angle) * inner;
        const auto to = centre + layout::direction(angle) * (isMajor ? major : minor);
        juce::Path tick;
        tick.startNewSubPath(from);
        tick.lineTo(to);
        juce::PathStrokeType(isMajor ? 2.0f : 1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createStrokedPath(tick, tick);
        ink.addPath(tick);

        if (isMajor)
        {
            // 0 is bare, positives take a "+", and negatives are shown by magnitude after a sign
            // glyph.
            const auto text = dB == 0 ? juce::String("0")
                                      : (dB > 0 ? "+" + juce::String(dB)
                                                : juce::String::fromUTF8("\xe2\x88\x92") + juce::String(-dB));
            const auto at = centre + layout::direction(angle) * labelRadius;
            const auto capHeight = numbers.getHeight() * 0.72f;
            // Shifting down by half the cap height (0.72 of the font height) centres the number on
            // its label point.
            ink.addPath(textPath(text, numbers, at.x, at.y + capHeight * 0.5f, Align::centre));
        }
    }
    // Every knob's name goes on the shared legend baseline, whatever the knob's size.
    ink.addPath(textPath(legend, font(Face::bold, 17.0f, 0.14f), centre.x, legendBaseline, Align::centre));
}

void paintChannelHeading(juce::Path& ink, juce::Path& grooves, const juce::String& title, float left,
                         float right)
{
    constexpr auto baseline = 392.0f;
    const auto centreX = (left + right) * 0.5f;
    const auto titleFont = font(Face::bold, 15.0f, 0.3f);
    const auto text = textPath(title, titleFont, centreX, baseline, Align::centre);
    ink.addPath(text);
    // The rule breaks around the title, leaving 14 px clear each side.
    const auto gap = text.getBounds().expanded(14.0f, 0.0f);
    // The rule sits 5.5 px above the title's baseline.
    const auto y = baseline - 5.5f;
    grooves.startNewSubPath(left, y);
    grooves.lineTo(gap.getX(), y);
    grooves.startNewSubPath(gap.getRight(), y);
    grooves.lineTo(right, y);
    // Short drops at both ends bracket the channel.
    grooves.startNewSubPath(left, y);
    grooves.lineTo(left, y + 9.0f);
    grooves.startNewSubPath(right, y);
    grooves.lineTo(right, y + 9.0f);
}

void paintSwitchLegends(juce::Path& ink)
{
    // Link: ON above the lever, OFF below, the name on the common line.
    const auto link = panel::linkToggle.toFloat();
    const auto small = font(Face::bold, 12.0f, 0.14f);
    ink.addPath(textPath("ON", small, link.getCentreX(), link.getY() - 5.0f, Align::centre));
    // OFF's baseline is 17 px below the toggle, enough for the 12 px text to clear it.
    ink.addPath(textPath("OFF", small, link.getCentreX(), link.getBottom() + 17.0f, Align::centre));
    ink.addPath(
        textPath("LINK", font(Face::bold, 17.0f, 0.14f), link.getCentreX(), legendBaseline, Align::centre));

    // Power: name under the switch, lamp above it.
    const auto power = panel::powerToggle.toFloat();
    constexpr auto upperBaseline = 330.0f;
    ink.addPath(
        textPath("POWER", font(Face::bold, 17.0f, 0.14f), power.getCentreX(), upperBaseline, Align::centre));

    // Stereo selector: a dot and a name at each of the three positions.
    const auto selector = panel::selectorZone.toFloat();
    const auto centre = selector.getCentre();
    const auto names = font(Face::bold, 13.0f, 0.12f);
    const std::array<const char*, 3> modes{{"MONO", "STEREO", "DUAL"}};
    for (size_t i = 0; i < modes.size(); ++i)
    {
        const auto angle = layout::selectorAngles[i];
        // Dots lie at radius 49 and names at 62.
        const auto dot = centre + layout::direction(angle) * 49.0f;
        ink.addEllipse(juce::Rectangle<float>(5.0f, 5.0f).withCentre(dot));
        const auto at = centre + layout::direction(angle) * 62.0f;
        const auto baseline = at.y + 4.7f;
        // Negative angles right-align the name, ending 6 px right of its point. Positive angles
        // left-align it from 6 px left. Zero centres it and lifts it 2 px.
        if (angle < 0.0f)
            ink.addPath(textPath(modes[i], names, at.x + 6.0f, baseline, Align::right));
        else if (angle > 0.0f)
            ink.addPath(textPath(modes[i], names, at.x - 6.0f, baseline, Align::left));
        else
            ink.addPath(textPath(modes[i], names, at.x, baseline - 2.0f, Align::centre));
    }
    ink.addPath(textPath("MODE", font(Face::bold, 17.0f, 0.14f), centre.x, upperBaseline, Align::centre));
}

void paintPilotLamp(Canvas& face, juce::Point<float> centre, bool lit)
{
    constexpr auto bezelRadius = 16.0f, glassRadius = 11.0f;
    const auto bezel = Mask::draw(
        width, height,
        [&](juce::Graphics& g)
        { g.fillEllipse(juce::Rectangle<float>(2 * bezelRadius, 2 * bezelRadius).withCentre(centre)); });
    face.paint(bezel.shifted(2, 4).blurred(5.0f), Rgb{}, 0.6f);
    shadeRelief(face, bezel, bezel.blurred(3.0f), 8.0f,
                [](int, int, Vec3 n)
                {
                    const auto level = 0.85f * chromeReflection(n);
                    return Rgb{level, level, level * 1.02f};
                });

    // The jewel: faceted red glass, glowing from inside when lit.
    for (int y = static_cast<int>(centre.y - glassRadius) - 1;
         y <= static_cast<int>(centre.y + glassRadius) + 1; ++y)
        for (int x = static_cast<int>(centre.x - glassRadius) - 1;
             x <= static_cast<int>(centre.x + glassRadius) + 1; ++x)
        {
            const auto dx = static_cast<float>(x) + 0.5f - centre.x,
                       dy = static_cast<float>(y) + 0.5f - centre.y;
            const auto d = std::hypot(dx, dy);
            // The glass edge is antialiased over 1.4 px around the 11 px radius.
            const auto coverage = 1.0f - smoothstep(glassRadius - 0.7f, glassRadius + 0.7f, d);
            if (coverage <= 0.0f)
                continue;
            // cos(8 x angle) gives eight bright and eight dark sectors around the jewel.
            // Multiplied by t below, they fade out towards the centre.
            const auto facet = std::cos(std::atan2(dy, dx) * 8.0f) * 0.5f + 0.5f;
            const auto t = d / glassRadius;
            const auto normal = normalised({dx / glassRadius * 0.9f, dy / glassRadius * 0.9f, 1.0f});
            Rgb colour;
            if (lit)
            {
                // core is 1 at the centre, mixing fully to the pale colour, and about 0.11 at the
                // rim, mostly red.
                const auto core = std::exp(-t * t * 2.2f);
                colour = mix(hex(0xb4140a), hex(0xffd7a0), core) * (0.9f + 0.15f * facet * t);
            }
            else
            {
                colour = hex(0x3a0806) * (0.7f + 0.5f * facet * t);
            }
            // The specular highlight can push channels over 1, so they are clamped before
            // blending.
            colour = colour + Rgb{1.0f, 1.0f, 1.0f} * (0.8f * specular(normal, 60.0f));
            face.blend(x, y, Rgb{clamp01(colour.r), clamp01(colour.g), clamp01(colour.b)}, coverage);
        }

    if (lit)
    {
        // Light spilling onto the plate around the lamp.
        for (int y = static_cast<int>(centre.y) - 70; y <= static_cast<int>(centre.y) + 70; ++y)
            for (int x = static_cast<int>(centre.x) - 70; x <= static_cast<int>(centre.x) + 70; ++x)
            {
                const auto d = centre.getDistanceFrom({static_cast<float>(x), static_cast<float>(y)});
                if (d < bezelRadius)
                    continue;
                // The spill is 0.10 at the bezel's edge and about 0.037 at 22 px beyond it, fading
                // within the 70 px box. Green gets a quarter of it and blue an eighth, which tints
                // it red.
                const auto glow = 0.10f * std::exp(-std::pow((d - bezelRadius) / 22.0f, 2.0f));
                auto& p = face(x, y);
                p.r = clamp01(p.r + glow);
                p.g = clamp01(p.g + glow * 0.25f);
                p.b = clamp01(p.b + glow * 0.12f);
            }
    }
}

// What the camera adds: a little fall-off and sensor grain.
void finish(Canvas& face)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The same offset goes on all three channels, at most ±0.004.
            const auto grain = (hashNoise(x, y, 1234u) - 0.5f) * 0.008f;
            auto& p = face(x, y);
            p.r = clamp01(p.r + grain);
            p.g = clamp01(p.g + grain);
            p.b = clamp01(p.b + grain);
        }
}
} // namespace

// Lights a masked region as relief: heightMap's slope becomes a surface normal, the shader colours
// it, and the result is blended by coverage. Pixels with no coverage are skipped.
void shadeRelief(Canvas& canvas, const Mask& coverage, const Mask& heightMap, float slope,
                 const std::function<Rgb(int, int, Vec3)>& shader)
{
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
        {
            const auto c = coverage(x, y);
            if (c <= 0.0f)
                continue;
            // Central differences, halved, then scaled by slope. Heights 0.2 and 0.6 on either
            // side with slope 9 give gx = 1.8, so the normal (-1.8, 0, 1) leans away from the
            // rise.
            const auto gx = (heightMap.at(x + 1, y) - heightMap.at(x - 1, y)) * 0.5f * slope;
            const auto gy = (heightMap.at(x, y + 1) - heightMap.at(x, y - 1)) * 0.5f * slope;
            canvas.blend(x, y, shader(x, y, normalised({-gx, -gy, 1.0f})), c);
        }
}

Canvas renderPanel(PanelState state)
{
    Canvas face(width, height);
    paintFaceplate(face);
    paintRackEars(face);
    paintPresetRecess(face);
    paintRackHandle(face, 114.0f);
    paintRackHandle(face, static_cast<float>(width) - 114.0f);

    // Channel 1's meter lights in any state but off. Channel 2's lights only in on.
    const auto powered = state != PanelState::off;
    paintMeter(face, panel::needlePivots[0], powered, "CH 1");
    paintMeter(face, panel::needlePivots[1], state == PanelState::on, "CH 2");

    juce::Path ink, grooves;
    for (size_t i = 0; i < panel::knobs.size(); ++i)
        paintKnobScale(ink, panel::knobs[i], layout::knobLegends[i % layout::knobLegends.size()]);
    paintChannelHeading(ink, grooves, "CHANNEL 1", 231.0f, 872.0f);
    paintChannelHeading(ink, grooves, "CHANNEL 2", 1111.0f, 1751.0f);
    paintSwitchLegends(ink);
    // All legends are printed in one pass before the grooves are engraved, then the brand is
    // printed separately.
    printInk(face, maskOf(ink), legendInk, 0.94f, 5u);
    engrave(face, grooves);
    paintBrand(face);

    const auto power = panel::powerToggle.toFloat();
    // The lamp sits 34 px above the power toggle's top edge.
    paintPilotLamp(face, {power.getCentreX(), power.getY() - 34.0f}, powered);
    // Grain goes on last, so it covers every earlier layer.
    finish(face);
    return face;
}
} // namespace artwork
