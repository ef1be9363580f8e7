/*
 * Supplies the raster material the artwork is built from: lighting terms for the shared key light,
 * deterministic hash-based noise, float coverage masks and straight-alpha canvases. Masks come
 * from JUCE drawing or from blurring and shifting other masks, and Canvas::paint lays them on as
 * colour through blend. Sprites are made per pixel by shadeFrame, which supersamples a sampler
 * function, and placeFrame then copies each frame into its sheet cell.
 */
#include "Raster.h"

#include <algorithm>

namespace artwork
{
float diffuse(Vec3 normal)
{
    return std::max(0.0f, dot(normal, keyLight()));
}

float specular(Vec3 normal, float shininess)
{
    // Blinn's halfway vector between the key light and a viewer looking straight down the z axis.
    const auto halfway = normalised(keyLight() + Vec3{0.0f, 0.0f, 1.0f});
    return std::pow(std::max(0.0f, dot(normal, halfway)), shininess);
}

float hashNoise(int x, int y, std::uint32_t seed)
{
    // Each coordinate and the seed are mixed in, then shifted and multiplied so that neighbouring
    // cells differ widely; the low 24 bits divided by 2^24 give a value in [0, 1).
    auto h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^
             seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0x1000000);
}

float valueNoise(float x, float y, std::uint32_t seed)
{
    const auto fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    auto tx = x - fx, ty = y - fy;
    // A smoothstep fade, so the slope is zero at lattice points and cells join without creases.
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const auto top = hashNoise(ix, iy, seed) + (hashNoise(ix + 1, iy, seed) - hashNoise(ix, iy, seed)) * tx;
    const auto bottom =
        hashNoise(ix, iy + 1, seed) + (hashNoise(ix + 1, iy + 1, seed) - hashNoise(ix, iy + 1, seed)) * tx;
    return top + (bottom - top) * ty;
}

float fractalNoise(float x, float y, int octaves, std::uint32_t seed)
{
    // Weights halve per octave and the sum is divided by their total; three octaves give weights
    // 0.5, 0.25 and 0.125, total 0.875, keeping the result in 0..1.
    auto sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int octave = 0; octave < octaves; ++octave)
    {
        // Each octave gets its own seed offset, so the layers are not scaled copies of one
        // another.
        sum += valueNoise(x, y, seed + static_cast<std::uint32_t>(octave) * 101u) * weight;
        total += weight;
        x *= 2.03f;
        y *= 2.03f;
        weight *= 0.5f;
    }
    return sum / total;
}

Mask::Mask(int w, int h)
    : width(w)
    , height(h)
    , values(static_cast<size_t>(w * h), 0.0f)
{
}

Mask Mask::draw(int w, int h, const std::function<void(juce::Graphics&)>& drawing)
{
    // The image is cleared to black on creation, so uncovered pixels read 0; the Graphics scope
    // closes before the bytes are read.
    juce::Image image(juce::Image::SingleChannel, w, h, true, juce::SoftwareImageType());
    {
        juce::Graphics g(image);
        g.setColour(juce::Colours::white);
        drawing(g);
    }
    Mask mask(w, h);
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask(x, y) = static_cast<float>(*data.getPixelPointer(x, y)) / 255.0f;
    return mask;
}

float Mask::at(int x, int y) const
{
    // Out-of-range coordinates repeat the nearest edge pixel, which shifted relies on.
    return operator()(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
}

namespace
{
// One pass of a running box average along rows (or columns), edges held.
void boxPass(const std::vector<float>& source, std::vector<float>& target, int w, int h, int radius,
             bool horizontal)
{
    const auto lines = horizontal ? h : w;
    const auto length = horizontal ? w : h;
    const auto index = [&](int line, int i)
    { return static_cast<size_t>(horizontal ? line * w + i : i * w + line); };
    const auto scale = 1.0f / static_cast<float>(2 * radius + 1);

    for (int line = 0; line < lines; ++line)
    {
        // Starts with the window centred on index 0, edges clamped, then slides: each step adds
        // the sample entering on the right and drops the one leaving on the left. The sum is a
        // double to limit drift over long lines.
        auto sum = 0.0;
        for (int i = -radius; i <= radius; ++i)
            sum += source[index(line, std::clamp(i, 0, length - 1))];
        for (int i = 0; i < length; ++i)
        {
            target[index(line, i)] = static_cast<float>(sum) * scale;
            sum += source[index(line, std::min(i + radius + 1, length - 1))];
            sum -= source[index(line, std::max(i - radius, 0))];
        }
    }
}
} // namespace

Mask Mask::blurred(float radius) const
{
    // Three box passes come close to a Gaussian of the given radius.
    const auto box = std::max(1, static_cast<int>(std::lround(radius * 0.58f)));
    Mask result = *this;
    std::vector<float> scratch(values.size());
    for (int pass = 0; pass < 3; ++pass)
    {
        // Scratch holds the horizontal result, and the vertical pass writes back into result, so
        // three rounds blur both axes three times.
        boxPass(result.values, scratch, width, height, box, true);
        boxPass(scratch, result.values, width, height, box, false);
    }
    return result;
}

Mask Mask::shifted(int dx, int dy) const
{
    Mask result(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            result(x, y) = at(x - dx, y - dy);
    return result;
}

Canvas::Canvas(int w, int h)
    : width(w)
    , height(h)
    , pixels(static_cast<size_t>(w * h))
{
}

Rgb Canvas::rgb(int x, int y) const
{
    const auto& p = operator()(x, y);
    return {p.r, p.g, p.b};
}

void Canvas::set(int x, int y, Rgb colour, float alpha)
{
    operator()(x, y) = {colour.r, colour.g, colour.b, alpha};
}

void Canvas::blend(int x, int y, Rgb colour, float coverage)
{
    if (coverage <= 0.0f)
        return;
    auto& p = operator()(x, y);
    const auto outAlpha = coverage + p.a * (1.0f - coverage);
    if (outAlpha <= 0.0f)
        return;
    // Straight-alpha "over": a half-covered colour on a transparent pixel gives alpha 0.5 and the
    // colour itself; on an opaque pixel it gives an even mix at alpha 1.
    const auto keep = p.a * (1.0f - coverage) / outAlpha;
    const auto add = coverage / outAlpha;
    p = {p.r * keep + colour.r * add, p.g * keep + colour.g * add, p.b * keep + colour.b * add, outAlpha};
}

void Canvas::paint(const Mask& mask, Rgb colour, float opacity)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            blend(x, y, colour, mask(x, y) * opacity);
}

void Canvas::paint(const Mask& mask, const std::function<Rgb(int, int)>& colourAt, float opacity)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (const auto coverage = mask(x, y) * opacity; coverage > 0.0f)
                blend(x, y, colourAt(x, y), coverage);
}

void Canvas::composite(const Canvas& other, int x0, int y0)
{
    for (int y = 0; y < other.height; ++y)
        for (int x = 0; x < other.width; ++x)
        {
            const auto tx = x0 + x, ty = y0 + y;
            // Parts of the other canvas outside this one are clipped.
            if (tx < 0 || ty < 0 || tx >= width || ty >= height)
                continue;
            const auto& p = other(x, y);
            blend(tx, ty, {p.r, p.g, p.b}, p.a);
        }
}

Canvas shadeFrame(int w, int h, int samplesPerAxis, const std::function<Pixel(float, float)>& sampler)
{
    Canvas frame(w, h);
    const auto n = static_cast<float>(samplesPerAxis);
    const auto weight = 1.0f / (n * n);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Premultiplied sums, so that colours along soft edges stay true.
            auto r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
            for (int sy = 0; sy < samplesPerAxis; ++sy)
                for (int sx = 0; sx < samplesPerAxis; ++sx)
                {
                    // Samples sit at sub-pixel centres; with 4 per axis at offsets 0.125, 0.375,
                    // 0.625 and 0.875.
                    const auto p = sampler(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / n,
                                           static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / n);
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                }
            if (a > 0.0f)
                frame(x, y) = {r / a, g / a, b / a, a * weight};
        }
    return frame;
}

void placeFrame(Canvas& sheet, const Canvas& frame, int x0, int y0)
{
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            sheet(x0 + x, y0 + y) = frame(x, y);
}
} // namespace artwork
