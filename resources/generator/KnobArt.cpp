/*
 * Draws knob sprite sheets analytically from each point's position. Each point is first put in
 * polar form around the frame centre, measured from the pointer. Outside the knob a point is black
 * and carries only a shadow alpha; inside it is opaque and shaded from a surface normal using the
 * shared light helpers. renderSheet draws one frame per dB step at that step's pointer angle and
 * lays the frames out in a grid five frames wide.
 */
#include "KnobArt.h"

#include "PanelLayout.h"

#include <algorithm>

namespace artwork
{
namespace
{
// Frame f sits at column f % 5 and row f / 5, so frame 7 is in column 2, row 1.
constexpr int columns = 5;
constexpr int samplesPerAxis = 4;

struct Polar
{
    float dx, dy, r;
    Vec3 radial, tangent;
    float psi; // angle relative to the knob's pointer, 0 on the pointer, clockwise positive
};

Polar polarAt(float x, float y, float centre, float pointerAngle)
{
    Polar p{};
    p.dx = x - centre;
    p.dy = y - centre;
    p.r = std::sqrt(p.dx * p.dx + p.dy * p.dy);
    // Near the centre the direction vectors are left at zero instead of dividing by a vanishing
    // radius.
    const auto inv = p.r > 1.0e-4f ? 1.0f / p.r : 0.0f;
    p.radial = {p.dx * inv, p.dy * inv, 0.0f};
    p.tangent = {-p.dy * inv, p.dx * inv, 0.0f};
    // atan2(dx, -dy) is 0 straight up and grows clockwise, because image y grows downward. A point
    // to the right of the centre gives pi/2.
    p.psi = std::atan2(p.dx, -p.dy) - pointerAngle;
    return p;
}

// The soft shadow a round knob of radius R casts on the panel under the key light, plus
// the darker contact line where it stands on the panel.
float shadowAlpha(const Polar& p, float radius)
{
    // The cast shadow is a disc shifted right and down by 0.05 R and 0.09 R. It fades between 0.82
    // R and 1.2 R from its own centre.
    const auto sx = p.dx - 0.05f * radius, sy = p.dy - 0.09f * radius;
    const auto cast = (1.0f - smoothstep(0.82f * radius, 1.2f * radius, std::sqrt(sx * sx + sy * sy))) * 0.6f;
    const auto contact = (1.0f - smoothstep(radius, 1.07f * radius, p.r)) * 0.5f;
    // The alphas combine as 1 - (1 - a)(1 - b), so their sum never exceeds 1. At most 0.6 and 0.5,
    // they give at most 0.8.
    return 1.0f - (1.0f - cast) * (1.0f - contact);
}

// Anisotropic highlight of a surface turned on a lathe: grooves run along the tangent.
float latheHighlight(Vec3 normal, Vec3 tangent, float exponent)
{
    const auto halfway = normalised(keyLight() + Vec3{0.0f, 0.0f, 1.0f});
    // The tangent is made perpendicular to the normal before it is compared with the halfway
    // vector. The highlight peaks where that vector is perpendicular to the grooves.
    const auto t = dot(normalised(tangent + normal * -dot(tangent, normal)), halfway);
    return std::pow(std::sqrt(std::max(0.0f, 1.0f - t * t)), exponent);
}

Rgb shadeAluminium(Vec3 normal, float grain)
{
    const auto base = 0.50f + 0.06f * grain;
    const auto lit = base * (0.30f + 0.80f * diffuse(normal)) + 0.55f * specular(normal, 28.0f);
    return Rgb{lit, lit, lit * 1.02f};
}

Pixel skirtedKnob(float x, float y, float size, float pointerAngle)
{
    const auto centre = size * 0.5f;
    const auto R = size * 0.37f;
    const auto p = polarAt(x, y, centre, pointerAngle);

    if (p.r > R)
        return {0.0f, 0.0f, 0.0f, shadowAlpha(p, R)};

    const auto up = Vec3{0.0f, 0.0f, 1.0f};
    // Pixel coordinates along and across the pointer direction; along is positive on the pointer's
    // side of the centre.
    const auto along = p.r * std::cos(p.psi), across = p.r * std::sin(p.psi);
    Rgb colour;

    // The radial bands, from the outside in, are the skirt above 0.80 R, a dark gap down to 0.775
    // R, then the cap.
    if (p.r > 0.80f * R)
    {
        // Knurled skirt: a cone falling away outward, rounded at its rim.
        const auto rim = smoothstep(0.95f * R, R, p.r);
        // A whole number of ridges keeps the pattern seamless where psi jumps by a full turn. At
        // 130 pixels, R is 48.1 and the count rounds from 83.95 to 84.
        const auto ridges = std::round(2.0f * juce::MathConstants<float>::pi * R / 3.6f);
        const auto phase = p.psi * ridges;
        auto normal =
            normalised(up + p.radial * (0.55f + 0.9f * rim) + p.tangent * (0.55f * std::cos(phase)));
        const auto grain = std::sin(phase) * 0.5f + 0.5f;
        colour = shadeAluminium(normal, grain);
        colour = colour * (0.82f + 0.18f * grain);

        // The index line runs down the skirt, filled with paint.
        if (std::abs(across) < 0.035f * R && along > 0.0f)
            colour = mix(colour, Rgb{0.92f, 0.89f, 0.80f} * (0.55f + 0.45f * diffuse(normal)), 0.9f);
        return {colour.r, colour.g, colour.b, 1.0f};
    }

    if (p.r > 0.775f * R)
        return {0.035f, 0.035f, 0.038f, 1.0f};

    // Satin black cap: chamfered edge, lathe-turned top with a shallow dish.
    const auto chamfer = smoothstep(0.69f * R, 0.775f * R, p.r);
    const auto normal = normalised(up + p.radial * (1.3f * chamfer - 0.04f * (1.0f - chamfer) * p.r / R));
    const auto ring = hashNoise(static_cast<int>(p.r * 1.7f), 7, 11u);
    const auto sheen = latheHighlight(normal, p.tangent, 18.0f) * (0.7f + 0.6f * ring);
    const auto level = 0.04f + 0.05f * diffuse(normal) + 0.16f * sheen * (1.0f - chamfer) +
                       0.55f * specular(normal, 45.0f) * chamfer + 0.05f * specular(normal, 6.0f);
    colour = Rgb{level, level, level * 1.04f};

    // Pointer line, painted cream with rounded ends.
    const auto halfWidth = 0.048f * R;
    const auto start = 0.24f * R, end = 0.66f * R;
    // This is the distance to the segment from start to end along the pointer, which gives the
    // line rounded ends. The smoothstep spans one pixel, for an anti-aliased edge.
    const auto nearest = std::clamp(along, start, end);
    const auto distance = std::hypot(along - nearest, across);
    const auto paint = 1.0f - smoothstep(halfWidth - 0.5f, halfWidth + 0.5f, distance);
    if (paint > 0.0f)
    {
        const auto cream = Rgb{0.93f, 0.90f, 0.81f} * (0.62f + 0.38f * diffuse(normal));
        colour = mix(colour, cream, paint);
    }
    return {colour.r, colour.g, colour.b, 1.0f};
}

Pixel flutedKnob(float x, float y, float size, float pointerAngle)
{
    const auto centre = size * 0.5f;
    const auto R = size * 0.37f;
    const auto p = polarAt(x, y, centre, pointerAngle);

    // Twelve scallops cut into the rim.
    constexpr float flutes = 12.0f;
    // Peaks at psi = 0 and every 30 degrees, so one scallop is centred on the pointer and pulls
    // the rim in by up to 0.075 R.
    const auto scallop = std::pow(std::abs(std::cos(p.psi * flutes * 0.5f)), 3.0f);
    const auto edge = R * (1.0f - 0.075f * scallop);

    if (p.r > edge)
        return {0.0f, 0.0f, 0.0f, shadowAlpha(p, R * 0.97f)};

    const auto up = Vec3{0.0f, 0.0f, 1.0f};
    const auto along = p.r * std::cos(p.psi), across = p.r * std::sin(p.psi);
    const auto flank = smoothstep(0.80f * R, edge, p.r);

    // Rounded, bead-blasted flank; satin lathe-turned top.
    const auto scallopSlope = -std::sin(p.psi * flutes) * 0.35f * flank;
    const auto normal = normalised(up + p.radial * (1.6f * flank * flank) + p.tangent * scallopSlope);
    const auto ring = hashNoise(static_cast<int>(p.r * 3.0f), 3, 29u);
    const auto sheen = latheHighlight(normal, p.tangent, 14.0f) * (0.9f + 0.2f * ring) * (1.0f - flank);
    const auto base = 0.46f + 0.02f * ring;
    auto level = base * (0.22f + 0.70f * diffuse(normal)) + 0.45f * sheen + 0.3f * specular(normal, 22.0f);
    auto colour = Rgb{level * 0.99f, level, level * 1.03f};

    // Engraved pointer, filled black, from near the centre to the rim.
    const auto halfWidth = 0.04f * R;
    const auto nearest = std::clamp(along, 0.30f * R, 0.96f * R);
    const auto distance = std::hypot(along - nearest, across);
    const auto groove = 1.0f - smoothstep(halfWidth - 0.5f, halfWidth + 0.5f, distance);
    colour = mix(colour, Rgb{0.03f, 0.03f, 0.03f}, groove * 0.95f);

    // A faint bevel where the top meets the flank.
    const auto crest = std::exp(-std::pow((p.r - 0.80f * R) / (0.02f * R), 2.0f));
    colour = colour + Rgb{1.0f, 1.0f, 1.0f} * (0.12f * crest * diffuse(normalised(up + p.radial)));
    // The bevel adds light, so the channels are clamped here.
    return {clamp01(colour.r), clamp01(colour.g), clamp01(colour.b), 1.0f};
}

Canvas renderSheet(int frameSize, Pixel (*knob)(float, float, float, float))
{
    Canvas sheet(frameSize * columns, frameSize * columns);
    for (int frame = 0; frame < layout::knobFrames; ++frame)
    {
        // Frame f shows the pointer at knobMinDb + f decibels.
        const auto angle = layout::knobAngleForDb(layout::knobMinDb + static_cast<float>(frame));
        const auto size = static_cast<float>(frameSize);
        const auto image = shadeFrame(frameSize, frameSize, samplesPerAxis,
                                      [&](float x, float y) { return knob(x, y, size, angle); });
        placeFrame(sheet, image, (frame % columns) * frameSize, (frame / columns) * frameSize);
    }
    return sheet;
}
} // namespace

Canvas renderSkirtedKnobSheet(int frameSize)
{
    return renderSheet(frameSize, skirtedKnob);
}

Canvas renderFlutedKnobSheet(int frameSize)
{
    return renderSheet(frameSize, flutedKnob);
}
} // namespace artwork
