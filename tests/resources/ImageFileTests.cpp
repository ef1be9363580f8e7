// Checks every committed image file against the resource table: format, progressive or
// not, colour type, pixel size and frame grid, and that the knob artwork turns the way
// the printed scales read.
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <tuple>

namespace
{
enum class Format
{
    jpeg,
    png
};

// Expected format, pixel size and frame grid for one committed image.
struct ImageFile
{
    const char* name;
    Format format;
    int width, height;
    int columns, rows; // frame grid; 1 x 1 for a single picture
};

const std::array<ImageFile, 9> imageFiles{{
    {"orvenda-on.jpg", Format::jpeg, 2000, 630, 1, 1},
    {"orvenda-off.jpg", Format::jpeg, 2000, 630, 1, 1},
    {"orvenda-mono.jpg", Format::jpeg, 2000, 630, 1, 1},
    {"knobs-large-sprite.png", Format::png, 650, 650, 5, 5},
    {"knobs-large-sprite2.png", Format::png, 650, 650, 5, 5},
    {"knobs-small-sprite.png", Format::png, 450, 450, 5, 5},
    {"on-off-150x75.png", Format::png, 150, 75, 2, 1},
    {"vu-needle.png", Format::png, 19, 143, 1, 1},
    {"3way-selector-sprite.png", Format::png, 270, 90, 3, 1},
}};

// Leaves the block empty when the file cannot be read, which the first test catches.
juce::MemoryBlock load(const char* name)
{
    juce::MemoryBlock data;
    juce::File(ORVENDA_RESOURCES_DIR).getChildFile(name).loadFileAsData(data);
    return data;
}

int byteAt(const juce::MemoryBlock& data, size_t i)
{
    // Read as unsigned, so 0xFF gives 255 rather than -1.
    return static_cast<juce::uint8>(data[i]);
}
// Bytes 0x02 0x8A give 2 x 256 + 138 = 650.
int bigEndian16(const juce::MemoryBlock& data, size_t i)
{
    return byteAt(data, i) << 8 | byteAt(data, i + 1);
}
juce::uint32 bigEndian32(const juce::MemoryBlock& data, size_t i)
{
    return static_cast<juce::uint32>(bigEndian16(data, i)) << 16 |
           static_cast<juce::uint32>(bigEndian16(data, i + 2));
}

struct JpegHeader
{
    bool jfifFirst = false;
    int frameMarker = 0; // 0xC0 baseline, 0xC2 progressive, ...
    int precision = 0, width = 0, height = 0, components = 0;
};

// Walks the marker segments up to the first start-of-frame.
std::optional<JpegHeader> readJpegHeader(const juce::MemoryBlock& data)
{
    // A JPEG must start with the start-of-image marker FF D8.
    if (data.getSize() < 4 || byteAt(data, 0) != 0xFF || byteAt(data, 1) != 0xD8)
        return std::nullopt;
    JpegHeader header;
    size_t i = 2;
    auto first = true;
    // Each step needs the marker's two bytes and its two-byte length.
    while (i + 4 <= data.getSize())
    {
        // Every segment must begin with FF; anything else ends the walk with no header.
        if (byteAt(data, i) != 0xFF)
            return std::nullopt;
        const auto marker = byteAt(data, i + 1);
        const auto length = static_cast<size_t>(bigEndian16(data, i + 2));
        // Only the first segment decides jfifFirst: an APP0 segment whose identifier right after
        // the length is "JFIF" with its zero byte.
        if (first)
            header.jfifFirst =
                marker == 0xE0 && i + 9 < data.getSize() &&
                std::memcmp(static_cast<const char*>(data.getData()) + i + 4, "JFIF\0", 5) == 0;
        first = false;
        // Start-of-frame markers are C0 to CF except C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic coding conditioning).
        const auto isFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame)
        {
            header.frameMarker = marker;
            // Frame header layout: precision, then height before width, then the component count.
            header.precision = byteAt(data, i + 4);
            header.height = bigEndian16(data, i + 5);
            header.width = bigEndian16(data, i + 7);
            header.components = byteAt(data, i + 9);
            return header;
        }
        // The length counts its own two bytes but not the marker's, so a length of 16 at offset 2
        // moves to offset 20.
        i += 2 + length;
    }
    return std::nullopt;
}

struct PngHeader
{
    juce::uint32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
};

std::optional<PngHeader> readPngHeader(const juce::MemoryBlock& data)
{
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 33 bytes cover the 8-byte signature, the chunk length and type, 13 bytes of IHDR data and
    // its CRC; IHDR must be the first chunk.
    if (data.getSize() < 33 || std::memcmp(data.getData(), signature, 8) != 0 ||
        std::memcmp(static_cast<const char*>(data.getData()) + 12, "IHDR", 4) != 0)
        return std::nullopt;
    // Width at 16 and height at 20, then bit depth and colour type; the compression and filter
    // bytes are skipped and interlace is read at 28.
    return PngHeader{bigEndian32(data, 16), bigEndian32(data, 20), byteAt(data, 24), byteAt(data, 25),
                     byteAt(data, 28)};
}

juce::Image decode(const char* name)
{
    const auto data = load(name);
    return juce::ImageFileFormat::loadFrom(data.getData(), data.getSize());
}

float brightness(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y).getPerceivedBrightness();
}
} // namespace

TEST(ImageFiles, MatchTheResourceTable)
{
    for (const auto& file : imageFiles)
    {
        SCOPED_TRACE(file.name);
        const auto data = load(file.name);
        ASSERT_GT(data.getSize(), 0u);
        if (file.format == Format::jpeg)
        {
            const auto header = readJpegHeader(data);
            ASSERT_TRUE(header.has_value());
            EXPECT_TRUE(header->jfifFirst);
            EXPECT_EQ(header->frameMarker, 0xC2) << "not a progressive Huffman JPEG";
            EXPECT_EQ(header->precision, 8);
            EXPECT_EQ(header->components, 3);
            EXPECT_EQ(header->width, file.width);
            EXPECT_EQ(header->height, file.height);
        }
        else
        {
            const auto header = readPngHeader(data);
            ASSERT_TRUE(header.has_value());
            EXPECT_EQ(header->bitDepth, 8);
            // Colour type 6 is truecolour with alpha, at 8 bits per channel.
            EXPECT_EQ(header->colourType, 6) << "not RGBA";
            EXPECT_EQ(header->interlace, 0);
            EXPECT_EQ(header->width, static_cast<juce::uint32>(file.width));
            EXPECT_EQ(header->height, static_cast<juce::uint32>(file.height));
        }

        const auto image = decode(file.name);
        ASSERT_TRUE(image.isValid());
        EXPECT_EQ(image.getWidth(), file.width);
        EXPECT_EQ(image.getHeight(), file.height);
        // Decoded JPEGs carry no alpha channel and these PNGs do.
        EXPECT_EQ(image.hasAlphaChannel(), file.format == Format::png);
    }
}

// Each frame stands clear inside its own cell, opaque in the middle and transparent at
// its edges, so that no frame shows a sliver of its neighbour; consecutive frames differ.
TEST(ImageFiles, SpriteFramesStayInsideTheirCells)
{
    for (const auto& file : imageFiles)
    {
        // Only PNGs with more than one frame are sprites.
        if (file.format != Format::png || file.columns * file.rows == 1)
            continue;
        SCOPED_TRACE(file.name);
        const auto image = decode(file.name);
        // knobs-large-sprite.png: 650 / 5 = 130 pixels a frame.
        const auto fw = file.width / file.columns, fh = file.height / file.rows;
        // The border loop runs i over fw on all four sides, so frames must be square.
        ASSERT_EQ(fw, fh);
        juce::Image previous;
        for (int frame = 0; frame < file.columns * file.rows; ++frame)
        {
            // Frames run left to right, then down; frame 7 of a 5 x 5 grid at 130 pixels starts at
            // x 260, y 130.
            const auto cell =
                image.getClippedImage({(frame % file.columns) * fw, (frame / file.columns) * fh, fw, fh});
            EXPECT_EQ(cell.getPixelAt(fw / 2, fh / 2).getAlpha(), 255) << "frame " << frame;
            // Highest alpha found on the cell's four border lines; up to 2 is tolerated.
            auto edgeAlpha = 0;
            for (int i = 0; i < fw; ++i)
                for (const auto& [x, y] :
                     {std::pair{i, 0}, std::pair{i, fh - 1}, std::pair{0, i}, std::pair{fw - 1, i}})
                    edgeAlpha = std::max(edgeAlpha, static_cast<int>(cell.getPixelAt(x, y).getAlpha()));
            EXPECT_LE(edgeAlpha, 2) << "frame " << frame;

            if (previous.isValid())
            {
                auto differs = false;
                for (int y = 0; y < fh && !differs; ++y)
                    for (int x = 0; x < fw && !differs; ++x)
                        differs = cell.getPixelAt(x, y) != previous.getPixelAt(x, y);
                EXPECT_TRUE(differs) << "frame " << frame << " repeats the one before";
            }
            // Copied so the next frame is compared against this frame's own pixels.
            previous = cell.createCopy();
        }
    }
}

// Frame k shows -12 + k dB: the pointer sweeps 270 degrees clockwise from lower left,
// straight up at 0 dB, as the scales on the panel are printed.
TEST(ImageFiles, KnobPointersTurnWithTheScale)
{
    // Each entry: sprite, frame size, and whether the pointer is lighter than the knob around it.
    for (const auto& [name, frameSize, pointerIsLight] :
         {std::tuple{"knobs-large-sprite2.png", 130, true}, std::tuple{"knobs-small-sprite.png", 90, true},
          std::tuple{"knobs-large-sprite.png", 130, false}})
    {
        SCOPED_TRACE(name);
        const auto image = decode(name);
        for (int frame = 0; frame < 25; ++frame)
        {
            // 11.25 degrees a frame spreads 270 degrees over 24 steps: frame 0 at -135, frame 12
            // at 0, frame 24 at +135.
            const auto angle = juce::degreesToRadians(-135.0f + 11.25f * static_cast<float>(frame));
            const auto cx =
                static_cast<float>((frame % 5) * frameSize) + static_cast<float>(frameSize) * 0.5f;
            const auto cy =
                static_cast<float>((frame / 5) * frameSize) + static_cast<float>(frameSize) * 0.5f;
            // The sample radius is 16% of the frame, 20.8 pixels at 130.
            const auto radius = static_cast<float>(frameSize) * 0.16f;
            const auto at = [&](float a)
            {
                // sin for x and minus cos for y put angle 0 straight up and turn positive angles
                // clockwise on screen; the -0.5 turns a point into a pixel index.
                return brightness(image, juce::roundToInt(cx + std::sin(a) * radius - 0.5f),
                                  juce::roundToInt(cy - std::cos(a) * radius - 0.5f));
            };
            const auto onPointer = at(angle);
            // The opposite point on the same circle is the reference, so the check does not depend
            // on the knob's own shade.
            const auto opposite = at(angle + juce::MathConstants<float>::pi);
            if (pointerIsLight)
                EXPECT_GT(onPointer - opposite, 0.4f) << "frame " << frame;
            else
                EXPECT_LT(onPointer - opposite, -0.3f) << "frame " << frame;
        }
    }
}

TEST(ImageFiles, NeedleStandsUpOnTheMiddleOfItsBottomEdge)
{
    const auto needle = decode("vu-needle.png");
    ASSERT_EQ(needle.getWidth(), 19);
    // Opaque along the centre column from the pivot nearly to the top, clear at the sides.
    for (int y = 10; y < 143; y += 4)
    {
        EXPECT_GT(needle.getPixelAt(9, y).getAlpha(), 200) << "row " << y;
        EXPECT_EQ(needle.getPixelAt(0, y).getAlpha(), 0) << "row " << y;
        EXPECT_EQ(needle.getPixelAt(18, y).getAlpha(), 0) << "row " << y;
        // Columns 8 and 10 match, so the needle is symmetric about its centre.
        EXPECT_EQ(needle.getPixelAt(8, y).getAlpha(), needle.getPixelAt(10, y).getAlpha()) << "row " << y;
    }
    EXPECT_EQ(needle.getPixelAt(9, 0).getAlpha(), 0);
}

namespace
{
// Mean perceived brightness over the area, which must not be empty.
float meanBrightness(const juce::Image& image, juce::Rectangle<int> area)
{
    auto sum = 0.0f;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += brightness(image, x, y);
    return sum / static_cast<float>(area.getWidth() * area.getHeight());
}
} // namespace

// The preset bar is drawn over the strip, the documentation link over its zone.
TEST(ImageFiles, BackgroundsKeepThePresetStripPlainAndTheManualLegendInItsZone)
{
    const juce::Rectangle<int> strip{17, 5, 1968, 52};
    const juce::Rectangle<int> documentation{350, 251, 77, 26};
    for (const auto* name : {"orvenda-on.jpg", "orvenda-off.jpg", "orvenda-mono.jpg"})
    {
        SCOPED_TRACE(name);
        const auto image = decode(name);
        // Brightness lies in 0 to 1, so these start at the opposite extremes.
        auto darkest = 1.0f, lightest = 0.0f;
        for (int y = strip.getY(); y < strip.getBottom(); ++y)
            for (int x = strip.getX(); x < strip.getRight(); ++x)
            {
                darkest = std::min(darkest, brightness(image, x, y));
                lightest = std::max(lightest, brightness(image, x, y));
            }
        // The strip must be dark and nearly flat.
        EXPECT_LT(lightest, 0.12f);
        EXPECT_LT(lightest - darkest, 0.05f);

        // Printed ink inside the zone, bare metal in a band around it.
        auto inkInside = 0;
        for (int y = documentation.getY(); y < documentation.getBottom(); ++y)
            for (int x = documentation.getX(); x < documentation.getRight(); ++x)
                inkInside += brightness(image, x, y) > 0.6f ? 1 : 0;
        // More than 100 of the zone's 77 x 26 = 2002 pixels must be bright.
        EXPECT_GT(inkInside, 100);
        // A 6-pixel band: 89 x 38 pixels around the zone.
        const auto band = documentation.expanded(6);
        for (int y = band.getY(); y < band.getBottom(); ++y)
            for (int x = band.getX(); x < band.getRight(); ++x)
            {
                if (documentation.contains(x, y))
                    continue;
                // ASSERT stops at the first bright pixel instead of reporting every one.
                ASSERT_LT(brightness(image, x, y), 0.35f) << "ink outside the zone at " << x << ", " << y;
            }
    }
}

// Off is the same unit with its lamp and meters dark; mono darkens only channel 2's meter.
TEST(ImageFiles, BackgroundsShowTheUnitsStates)
{
    const auto on = decode("orvenda-on.jpg"), off = decode("orvenda-off.jpg"),
               mono = decode("orvenda-mono.jpg");
    const juce::Rectangle<int> lamp{1715, 153, 20, 20};
    const juce::Rectangle<int> meter1{661, 200, 60, 40}, meter2{1078, 200, 60, 40};
    const juce::Rectangle<int> knobScale{160, 380, 300, 240};

    // The lamp is clearly lit when on, and mono shows it as lit as on.
    EXPECT_GT(meanBrightness(on, lamp), meanBrightness(off, lamp) + 0.3f);
    EXPECT_NEAR(meanBrightness(mono, lamp), meanBrightness(on, lamp), 0.02f);

    // Both meters are darker when off.
    for (const auto& meter : {meter1, meter2})
        EXPECT_GT(meanBrightness(on, meter), meanBrightness(off, meter) + 0.25f);
    EXPECT_NEAR(meanBrightness(mono, meter1), meanBrightness(on, meter1), 0.02f);
    // In mono channel 2's meter matches off, while channel 1's matches on.
    EXPECT_GT(meanBrightness(on, meter2), meanBrightness(mono, meter2) + 0.25f);
    EXPECT_NEAR(meanBrightness(mono, meter2), meanBrightness(off, meter2), 0.02f);

    // Everything else is the same panel.
    EXPECT_NEAR(meanBrightness(on, knobScale), meanBrightness(off, knobScale), 0.01f);
}
