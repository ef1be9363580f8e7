#include "ImageScaling.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Weights are in 256ths: a line of 8-bit values weighted once fits 16 bits, and weighted
// twice 32 bits.
constexpr int one = 256;

// For each pixel of a line of `to` pixels, the pixels of a line of `from` pixels that it
// covers: the first of them, how many, and their weights (together `one`).
struct Coverage
{
    std::vector<int> first, count;
    std::vector<juce::uint16> weights; // count[i] of them for pixel i, in order
};

Coverage coverage(int from, int to)
{
    Coverage result;
    const double step = double(from) / double(to);
    for (int i = 0; i < to; ++i)
    {
        const double start = i * step, end = std::min(double(from), (i + 1) * step);
        const auto begin = result.weights.size();
        int total = 0;
        for (int j = int(start); j < end; ++j)
        {
            const double share = (std::min(end, j + 1.0) - std::max(start, double(j))) / step;
            result.weights.push_back(juce::uint16(std::lround(share * one)));
            total += result.weights.back();
        }
        // Rounding must not brighten or darken: the largest weight takes the difference.
        auto largest = std::max_element(result.weights.begin() + std::ptrdiff_t(begin), result.weights.end());
        *largest = juce::uint16(*largest + one - total);
        result.first.push_back(int(start));
        result.count.push_back(int(result.weights.size() - begin));
    }
    return result;
}

template <int channels> void reduce(const juce::Image::BitmapData& from, const juce::Image::BitmapData& to)
{
    const auto columns = coverage(from.width, to.width);
    const auto rows = coverage(from.height, to.height);
    std::vector<juce::uint16> line(size_t(from.width * channels));
    const auto* rowWeight = rows.weights.data();

    for (int y = 0; y < to.height; ++y)
    {
        // The covered rows, weighted: at most 255 x 256 per value.
        std::fill(line.begin(), line.end(), juce::uint16(0));
        for (int r = 0; r < rows.count[size_t(y)]; ++r)
        {
            const auto weight = *rowWeight++;
            const auto* source = from.getLinePointer(rows.first[size_t(y)] + r);
            for (size_t i = 0; i < line.size(); ++i)
                line[i] = juce::uint16(line[i] + weight * source[i]);
        }

        // Then the covered columns of that line: at most 255 x 256 x 256.
        auto* out = to.getLinePointer(y);
        const auto* columnWeight = columns.weights.data();
        for (int x = 0; x < to.width; ++x)
        {
            juce::uint32 sum[channels] = {};
            const auto* covered = line.data() + columns.first[size_t(x)] * channels;
            for (int k = 0; k < columns.count[size_t(x)]; ++k, covered += channels)
            {
                const juce::uint32 weight = *columnWeight++;
                for (int c = 0; c < channels; ++c)
                    sum[c] += weight * covered[c];
            }
            for (int c = 0; c < channels; ++c)
                *out++ = juce::uint8((sum[c] + one * one / 2) / (one * one));
        }
    }
}
} // namespace

juce::Image imageScaledTo(const juce::Image& source, int width, int height)
{
    if (width == source.getWidth() && height == source.getHeight())
        return source;
    if (width >= source.getWidth() || height >= source.getHeight())
        return source.rescaled(width, height, juce::Graphics::highResamplingQuality);

    juce::Image result(source.getFormat(), width, height, false, juce::SoftwareImageType());
    const juce::Image::BitmapData from(source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to(result, juce::Image::BitmapData::writeOnly);
    // Each channel on its own: colour, or premultiplied colour and alpha.
    switch (from.pixelStride)
    {
    case 1:
        reduce<1>(from, to);
        break;
    case 3:
        reduce<3>(from, to);
        break;
    case 4:
        reduce<4>(from, to);
        break;
    default:
        return source.rescaled(width, height, juce::Graphics::highResamplingQuality);
    }
    return result;
}
