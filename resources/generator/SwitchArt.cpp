#include "SwitchArt.h"

#include "PanelLayout.h"

#include <algorithm>
#include <array>

namespace artwork
{
float chromeReflection(Vec3 normal)
{
    // Reflect the viewing ray (straight into the picture) about the surface.
    const auto r = normal * (2.0f * normal.z) - Vec3{0.0f, 0.0f, 1.0f};
    const auto ceiling = smoothstep(0.25f, -0.55f, r.y);
    const auto softBox = std::pow(std::max(0.0f, dot(r, keyLight())), 40.0f);
    const auto rim = std::pow(std::max(0.0f, dot(r, normalised({0.7f, -0.2f, 0.4f}))), 12.0f);
    return 0.10f + 0.55f * ceiling + 1.1f * softBox + 0.25f * rim;
}

namespace
{
constexpr int samplesPerAxis = 4;
const Vec3 up{0.0f, 0.0f, 1.0f};

// Distance from a point to a segment, and how far along it the nearest point lies.
struct SegmentHit
{
    float distance, t;
};

SegmentHit toSegment(float px, float py, float ax, float ay, float bx, float by)
{
    const auto vx = bx - ax, vy = by - ay;
    const auto t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return {std::hypot(px - (ax + vx * t), py - (ay + vy * t)), t};
}

// ---- Toggle ----------------------------------------------------------------------

constexpr float leverLength = 24.0f;
constexpr float ballRadius = 6.5f;

struct Lever
{
    float covered;   // 0 outside, 1 inside
    Vec3 normal;     // of the lever's surface where covered
    float tipFactor; // 0 at the bushing, 1 at the ball
    float across;    // -1..1 across the shaft; 0 on the ball
    bool ball;
};

// A polished rod seen side on: dark edges, a hard highlight towards the light, a dark
// core and a softer second highlight on the far side.
float chromeRod(float u)
{
    constexpr std::array<std::pair<float, float>, 8> stops{{{-1.0f, 0.18f},
                                                            {-0.75f, 0.85f},
                                                            {-0.5f, 0.98f},
                                                            {-0.25f, 0.38f},
                                                            {0.1f, 0.16f},
                                                            {0.5f, 0.5f},
                                                            {0.82f, 0.62f},
                                                            {1.0f, 0.2f}}};
    for (size_t i = 1; i < stops.size(); ++i)
        if (u <= stops[i].first)
        {
            const auto t = (u - stops[i - 1].first) / (stops[i].first - stops[i - 1].first);
            return stops[i - 1].second + (stops[i].second - stops[i - 1].second) * smoothstep(0.0f, 1.0f, t);
        }
    return stops.back().second;
}

Lever leverAt(float x, float y, float c, float direction)
{
    const auto tipY = c + direction * leverLength;
    const auto ballDistance = std::hypot(x - c, y - tipY);
    if (ballDistance < ballRadius)
    {
        const auto nx = (x - c) / ballRadius, ny = (y - tipY) / ballRadius;
        return {1.0f, normalised({nx, ny, std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny))}), 1.0f, 0.0f,
                true};
    }
    const auto t = (y - c) * direction / leverLength;
    if (t < 0.0f || t > 1.0f)
        return {0.0f, up, 0.0f, 0.0f, false};
    const auto halfWidth = 3.6f + 1.2f * t;
    const auto u = (x - c) / halfWidth;
    if (std::abs(u) >= 1.0f)
        return {0.0f, up, 0.0f, 0.0f, false};
    // The lever leans out of the panel towards its tip, so the side that faces the
    // camera looks away from the tip.
    constexpr auto lean = 0.75f;
    const auto depth = std::sqrt(1.0f - u * u);
    return {1.0f, normalised({u, -direction * depth * std::cos(lean), depth * std::sin(lean)}), t, u, false};
}

float hexApothemDistance(float dx, float dy)
{
    // Distance measure to a flat-topped hexagon: the largest projection on its three axes.
    auto largest = std::abs(dy);
    for (const auto angle : {0.5235988f, -0.5235988f})
        largest = std::max(largest, std::abs(dx * std::cos(angle) + dy * std::sin(angle)));
    return largest;
}

// Outward direction of the hexagon's face nearest to a point.
Vec3 hexFaceNormal(float dx, float dy)
{
    auto best = std::abs(dy);
    Vec3 outward{0.0f, dy < 0.0f ? -1.0f : 1.0f, 0.0f};
    for (const auto angle : {0.5235988f, -0.5235988f})
    {
        const auto projection = dx * std::cos(angle) + dy * std::sin(angle);
        if (std::abs(projection) > best)
        {
            best = std::abs(projection);
            const auto sign = projection < 0.0f ? -1.0f : 1.0f;
            outward = {std::cos(angle) * sign, std::sin(angle) * sign, 0.0f};
        }
    }
    return outward;
}

Pixel toggleSample(float x, float y, float direction)
{
    constexpr float c = 37.5f;
    const auto dx = x - c, dy = y - c;
    const auto r = std::hypot(dx, dy);

    // Shadows fall down and to the right of the light.
    const auto leverShadow = leverAt(x - 2.5f, y - 4.5f, c, direction).covered;
    const auto shadowDistance = std::hypot(dx - 2.0f, dy - 3.5f);
    const auto nutShadow = 1.0f - smoothstep(20.0f, 28.0f, shadowDistance);

    const auto lever = leverAt(x, y, c, direction);
    if (lever.covered > 0.0f)
    {
        // The lever's underside faces the dark room, its top the bright ceiling.
        const auto facing = direction < 0.0f ? 0.8f : 1.0f;
        const auto level = lever.ball ? 0.95f * chromeReflection(lever.normal)
                                      : facing * chromeRod(lever.across) * (0.8f + 0.25f * lever.tipFactor);
        return {clamp01(level), clamp01(level), clamp01(level * 1.03f), 1.0f};
    }

    if (r < 5.5f)
        return {0.02f, 0.02f, 0.02f, 1.0f}; // the hole the lever comes out of

    const auto hex = hexApothemDistance(dx, dy);
    Rgb colour;
    if (r < 9.0f)
    {
        // Top of the threaded bushing.
        const auto thread = 0.5f + 0.5f * std::sin(r * 5.5f);
        const auto normal = normalised(up + Vec3{dx, dy, 0.0f} * (0.04f * thread));
        colour = Rgb{1.0f, 1.0f, 1.0f} * (0.55f * chromeReflection(normal) * (0.7f + 0.3f * thread));
    }
    else if (hex < 14.0f)
    {
        // Hex nut: flat top, chamfered all round.
        const auto chamfer = smoothstep(10.5f, 14.0f, hex);
        const auto cornerRound = smoothstep(14.0f, 15.8f, r);
        auto normal = normalised(up + hexFaceNormal(dx, dy) * (0.9f * chamfer) +
                                 Vec3{dx / r, dy / r, 0.0f} * (0.9f * cornerRound));
        const auto satin = 0.55f * chromeReflection(normal) + 0.25f * diffuse(normal);
        colour = Rgb{satin, satin, satin * 1.02f};
    }
    else if (r < 22.5f)
    {
        // Domed washer, turned on a lathe.
        const auto dome = (r - 18.5f) / 4.0f;
        const auto normal = normalised(up + Vec3{dx / r, dy / r, 0.0f} * (0.6f * dome));
        const auto ring = hashNoise(static_cast<int>(r * 3.0f), 1, 5u);
        const auto level = (0.45f * chromeReflection(normal) + 0.2f * diffuse(normal)) * (0.9f + 0.2f * ring);
        colour = Rgb{level, level, level * 1.02f};
    }
    else
    {
        const auto a = std::max(nutShadow * 0.55f, leverShadow * 0.45f);
        return {0.0f, 0.0f, 0.0f, a * (1.0f - smoothstep(32.0f, 37.0f, r))};
    }

    colour = colour * (1.0f - 0.5f * leverShadow);
    return {clamp01(colour.r), clamp01(colour.g), clamp01(colour.b), 1.0f};
}

// ---- Selector --------------------------------------------------------------------

Pixel selectorSample(float x, float y, float angle)
{
    constexpr float c = 45.0f;
    constexpr float skirtRadius = 27.0f, capRadius = 22.5f;
    constexpr float rear = -18.0f, tip = 35.0f;
    const auto dx = x - c, dy = y - c;
    const auto r = std::hypot(dx, dy);
    const auto dir = layout::direction(angle);
    const auto along = dx * dir.x + dy * dir.y;
    const auto across = dx * -dir.y + dy * dir.x;

    // Pointer bar: a tapered capsule from behind the centre out to the tip.
    const auto barWidthAt = [](float t) { return 11.5f - 6.0f * t; };
    const auto bar = toSegment(along, across, rear, 0.0f, tip, 0.0f);
    const auto barWidth = barWidthAt(bar.t);
    const auto onBar = bar.distance < barWidth;

    if (!onBar && r > skirtRadius)
    {
        // Shadows of bar and skirt on the panel, down and to the right.
        constexpr float ox = 2.5f, oy = 4.5f;
        const auto sAlong = (dx - ox) * dir.x + (dy - oy) * dir.y;
        const auto sAcross = (dx - ox) * -dir.y + (dy - oy) * dir.x;
        const auto sBar = toSegment(sAlong, sAcross, rear, 0.0f, tip, 0.0f);
        const auto barShadow =
            1.0f - smoothstep(barWidthAt(sBar.t) - 2.0f, barWidthAt(sBar.t) + 4.0f, sBar.distance);
        const auto skirtShadow =
            1.0f - smoothstep(skirtRadius - 2.0f, skirtRadius + 5.0f, std::hypot(dx - ox, dy - oy));
        const auto contact = 1.0f - smoothstep(skirtRadius, skirtRadius + 2.5f, r);
        const auto a = std::max({barShadow * 0.55f, skirtShadow * 0.6f, contact * 0.5f});
        return {0.0f, 0.0f, 0.0f, a * (1.0f - smoothstep(39.0f, 44.5f, r))};
    }

    if (!onBar && r > capRadius)
    {
        // Knurled aluminium skirt ring, as on the knobs.
        const auto phase = std::atan2(dx, -dy) * 56.0f;
        const auto rim = smoothstep(skirtRadius - 1.5f, skirtRadius, r);
        const auto normal = normalised(up + Vec3{dx / r, dy / r, 0.0f} * (0.5f + 0.9f * rim) +
                                       Vec3{-dy / r, dx / r, 0.0f} * (0.5f * std::cos(phase)));
        const auto grain = std::sin(phase) * 0.5f + 0.5f;
        const auto level = (0.50f * (0.30f + 0.80f * diffuse(normal)) + 0.5f * specular(normal, 28.0f)) *
                           (0.82f + 0.18f * grain);
        return {clamp01(level), clamp01(level), clamp01(level * 1.02f), 1.0f};
    }

    Vec3 normal;
    if (onBar)
    {
        // Rounded ridge across the bar, falling away at both ends.
        const auto u = across / barWidth;
        const auto endSlope =
            (bar.t <= 0.0f || bar.t >= 1.0f) ? smoothstep(0.0f, barWidth, bar.distance) : 0.0f;
        const auto alongSign = bar.t >= 1.0f ? 1.0f : -1.0f;
        normal = normalised(Vec3{-dir.y, dir.x, 0.0f} * (1.2f * u * std::abs(u)) +
                            Vec3{dir.x, dir.y, 0.0f} * (alongSign * 1.4f * endSlope * endSlope) + up);
    }
    else
    {
        // Domed cap under the bar.
        const auto rim = smoothstep(capRadius - 8.0f, capRadius, r);
        normal = normalised(up + Vec3{dx / r, dy / r, 0.0f} * (1.3f * rim));
    }

    // Black phenolic: dark body, glossy highlight, a faint reflection of the room.
    const auto level =
        0.04f + 0.06f * diffuse(normal) + 0.8f * specular(normal, 60.0f) + 0.10f * chromeReflection(normal);
    Rgb colour{level, level, level * 1.05f};

    // Engraved index line along the bar, filled white.
    if (onBar)
    {
        const auto line = toSegment(along, across, 3.0f, 0.0f, tip - 4.0f, 0.0f);
        const auto paint = 1.0f - smoothstep(1.2f, 2.2f, line.distance);
        colour = mix(colour, Rgb{0.93f, 0.91f, 0.84f} * (0.7f + 0.3f * diffuse(normal)), paint);
    }
    return {clamp01(colour.r), clamp01(colour.g), clamp01(colour.b), 1.0f};
}
} // namespace

Canvas renderToggleSprite()
{
    Canvas sheet(150, 75);
    // Lever up (on) on the left, down (off) on the right.
    placeFrame(sheet,
               shadeFrame(75, 75, samplesPerAxis, [](float x, float y) { return toggleSample(x, y, -1.0f); }),
               0, 0);
    placeFrame(sheet,
               shadeFrame(75, 75, samplesPerAxis, [](float x, float y) { return toggleSample(x, y, 1.0f); }),
               75, 0);
    return sheet;
}

Canvas renderSelectorSprite()
{
    Canvas sheet(270, 90);
    for (int mode = 0; mode < 3; ++mode)
    {
        const auto angle = layout::selectorAngles[static_cast<size_t>(mode)];
        placeFrame(sheet,
                   shadeFrame(90, 90, samplesPerAxis,
                              [angle](float x, float y) { return selectorSample(x, y, angle); }),
                   mode * 90, 0);
    }
    return sheet;
}
} // namespace artwork
