#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

// Floating-point pictures, coverage masks, noise and a little vector maths: the
// material the artwork is shaded from. Everything is deterministic: no clocks, no
// threads, no platform randomness.
namespace artwork
{
struct Rgb
{
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

inline Rgb operator+(Rgb a, Rgb b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb operator-(Rgb a, Rgb b)
{
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline Rgb operator*(Rgb a, float k)
{
    return {a.r * k, a.g * k, a.b * k};
}
inline Rgb operator*(Rgb a, Rgb b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline Rgb mix(Rgb a, Rgb b, float t)
{
    return a + (b - a) * t;
}
inline Rgb hex(std::uint32_t rgb)
{
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f};
}

struct Vec3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

inline Vec3 operator+(Vec3 a, Vec3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float k)
{
    return {a.x * k, a.y * k, a.z * k};
}
inline float dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 normalised(Vec3 v)
{
    const auto length = std::sqrt(dot(v, v));
    return length > 0.0f ? v * (1.0f / length) : Vec3{0.0f, 0.0f, 1.0f};
}

inline float clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
inline float smoothstep(float edge0, float edge1, float v)
{
    const auto t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// One light for the whole unit, high and to the left, as in a studio photograph.
// Picture coordinates: x right, y down, z towards the viewer.
inline Vec3 keyLight()
{
    return normalised({-0.45f, -0.75f, 0.85f});
}

// Surface shading: Lambert plus a Blinn highlight for a viewer straight in front.
float diffuse(Vec3 normal);
float specular(Vec3 normal, float shininess);

// Integer hash noise in 0..1, and smooth value noise built on it.
float hashNoise(int x, int y, std::uint32_t seed);
float valueNoise(float x, float y, std::uint32_t seed);
float fractalNoise(float x, float y, int octaves, std::uint32_t seed);

// Coverage in 0..1, one float per pixel.
class Mask
{
public:
    Mask(int w, int h);

    // Renders JUCE drawing (white on black, antialiased) into a new mask.
    static Mask draw(int w, int h, const std::function<void(juce::Graphics&)>& drawing);

    float at(int x, int y) const;
    float& operator()(int x, int y) { return values[static_cast<size_t>(y * width + x)]; }
    float operator()(int x, int y) const { return values[static_cast<size_t>(y * width + x)]; }

    Mask blurred(float radius) const;
    Mask shifted(int dx, int dy) const;

    int width, height;
    std::vector<float> values;
};

// Straight (not premultiplied) RGBA, 0..1.
struct Pixel
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

class Canvas
{
public:
    Canvas(int w, int h);

    Pixel& operator()(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }
    const Pixel& operator()(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }

    Rgb rgb(int x, int y) const;
    void set(int x, int y, Rgb colour, float alpha = 1.0f);

    // Paints colour over the picture with the given coverage, Porter-Duff "over".
    void blend(int x, int y, Rgb colour, float coverage);
    void paint(const Mask& mask, Rgb colour, float opacity = 1.0f);
    void paint(const Mask& mask, const std::function<Rgb(int, int)>& colourAt, float opacity = 1.0f);

    // Copies another canvas over this one at (x, y), through its alpha.
    void composite(const Canvas& other, int x, int y);

    int width, height;
    std::vector<Pixel> pixels;
};

// A frame of a sprite shaded per sample: sampler(x, y) gives the colour and coverage
// at a point in frame coordinates; n x n samples per pixel are averaged.
Canvas shadeFrame(int w, int h, int samplesPerAxis, const std::function<Pixel(float, float)>& sampler);

// Places one frame into a sprite sheet.
void placeFrame(Canvas& sheet, const Canvas& frame, int x, int y);
} // namespace artwork
