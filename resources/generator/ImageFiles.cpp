/*
 * Turns a float Canvas into file bytes. Each channel is clamped to 0..1 and rounded to 8 bits. The
 * result is written either through JUCE's PNG encoder with alpha, or through libjpeg as a
 * progressive RGB JPEG built in memory.
 */
#include "ImageFiles.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace artwork
{
namespace
{
std::uint8_t toByte(float v)
{
    // 0.5 gives 127.5, which rounds to 128; values outside 0..1 become 0 or 255.
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f));
}
} // namespace

juce::MemoryBlock encodePng(const Canvas& canvas)
{
    juce::Image image(juce::Image::ARGB, canvas.width, canvas.height, true, juce::SoftwareImageType());
    {
        // The bitmap data is released at the end of this block, before the image is encoded.
        juce::Image::BitmapData data(image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x)
            {
                const auto& p = canvas(x, y);
                data.setPixelColour(x, y, juce::Colour(toByte(p.r), toByte(p.g), toByte(p.b), toByte(p.a)));
            }
    }
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    return out.getMemoryBlock();
}

juce::MemoryBlock encodeProgressiveJpeg(const Canvas& canvas, int quality)
{
    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors{};
    // libjpeg's standard error manager ends the process on a fatal error, so no error path returns
    // here.
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and sets buffer and size as compression proceeds. The
    // buffer is copied and freed below.
    jpeg_mem_dest(&compressor, &buffer, &size);

    compressor.image_width = static_cast<JDIMENSION>(canvas.width);
    compressor.image_height = static_cast<JDIMENSION>(canvas.height);
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
    // Full-resolution colour: the printed legends are fine and partly red.
    for (int i = 0; i < compressor.num_components; ++i)
        compressor.comp_info[i].h_samp_factor = compressor.comp_info[i].v_samp_factor = 1;
    jpeg_simple_progression(&compressor);
    // The integer DCT keeps the output bytes independent of floating-point behaviour.
    compressor.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&compressor, TRUE);

    std::vector<unsigned char> row(static_cast<size_t>(canvas.width) * 3);
    while (compressor.next_scanline < compressor.image_height)
    {
        const auto y = static_cast<int>(compressor.next_scanline);
        for (int x = 0; x < canvas.width; ++x)
        {
            const auto& p = canvas(x, y);
            row[static_cast<size_t>(x) * 3] = toByte(p.r);
            row[static_cast<size_t>(x) * 3 + 1] = toByte(p.g);
            row[static_cast<size_t>(x) * 3 + 2] = toByte(p.b);
        }
        auto* rowPointer = row.data();
        jpeg_write_scanlines(&compressor, &rowPointer, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);

    juce::MemoryBlock result(buffer, size);
    std::free(buffer);
    return result;
}
} // namespace artwork
