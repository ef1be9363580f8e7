// JUCE decodes the editor's images with the system's libpng and libjpeg, which the
// Windows build links as its own static mingw builds: a mismatch between their
// headers and their compiled code would show here first, as wrong pixels or a crash.
#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

namespace
{
juce::Image makePicture()
{
    juce::Image image(juce::Image::RGB, 64, 48, true);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            image.setPixelAt(x, y,
                             juce::Colour(juce::uint8(x * 4), juce::uint8(y * 5), juce::uint8((x + y) * 2)));
    return image;
}

juce::Image roundTrip(juce::ImageFileFormat& format, const juce::Image& image)
{
    juce::MemoryOutputStream encoded;
    if (!format.writeImageToStream(image, encoded))
        return {};
    juce::MemoryInputStream input(encoded.getData(), encoded.getDataSize(), false);
    return juce::ImageFileFormat::loadFrom(input);
}

int largestChannelDifference(const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            for (const auto d :
                 {p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue()})
                largest = std::max(largest, std::abs(d));
        }
    return largest;
}
} // namespace

TEST(ImageCodecs, PngRoundTripIsExact)
{
    const auto picture = makePicture();
    juce::PNGImageFormat png;
    const auto decoded = roundTrip(png, picture);
    ASSERT_TRUE(decoded.isValid());
    ASSERT_EQ(decoded.getBounds(), picture.getBounds());
    EXPECT_EQ(largestChannelDifference(decoded, picture), 0);
}

TEST(ImageCodecs, JpegRoundTripIsClose)
{
    const auto picture = makePicture();
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality(1.0f);
    const auto decoded = roundTrip(jpeg, picture);
    ASSERT_TRUE(decoded.isValid());
    ASSERT_EQ(decoded.getBounds(), picture.getBounds());
    EXPECT_LE(largestChannelDifference(decoded, picture), 8);
}
