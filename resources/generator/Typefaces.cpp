/*
 * Loads four font files once into a shared array of typeface pointers, then builds fonts and glyph
 * outlines from them. A LoadedTypefaces object fills the array when it is built and empties it
 * when it is destroyed, so font() works only while one exists. textPath() turns a string into an
 * outline placed by its baseline and aligned on its visible ink.
 */
#include "Typefaces.h"

#include <array>
#include <iostream>

namespace artwork
{
namespace
{
// From the Debian package fonts-urw-base35.
constexpr std::array<const char*, 4> fontFiles{{
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-Bold.otf",
    "/usr/share/fonts/opentype/urw-base35/NimbusSansNarrow-Bold.otf",
    "/usr/share/fonts/opentype/urw-base35/URWGothic-Book.otf",
}};

std::array<juce::Typeface::Ptr, fontFiles.size()>& typefaces()
{
    static std::array<juce::Typeface::Ptr, fontFiles.size()> loaded;
    return loaded;
}
} // namespace

LoadedTypefaces::LoadedTypefaces()
{
    for (size_t i = 0; i < fontFiles.size(); ++i)
    {
        juce::MemoryBlock data;
        // A missing or empty file leaves its slot null and clears allFound. The loop goes on, so
        // every missing file gets reported.
        if (!juce::File(fontFiles[i]).loadFileAsData(data) || data.isEmpty())
        {
            std::cerr << "Missing font " << fontFiles[i] << " (Debian package fonts-urw-base35)\n";
            allFound = false;
            continue;
        }
        typefaces()[i] = juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
    }
}

LoadedTypefaces::~LoadedTypefaces()
{
    for (auto& typeface : typefaces())
        typeface = nullptr;
}

juce::Font font(Face face, float height, float extraKerning)
{
    // The Face value indexes the array, so Face's order must match the order of fontFiles.
    juce::Font f(typefaces()[static_cast<size_t>(face)]);
    f.setHeight(height);
    f.setExtraKerningFactor(extraKerning);
    return f;
}

juce::Path textPath(const juce::String& text, const juce::Font& f, float x, float baseline, Align align)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(f, text, 0.0f, baseline);
    juce::Path path;
    glyphs.createPath(path);
    // Aligned by the ink itself, so that tracking and side bearings don't push it off.
    const auto ink = path.getBounds();
    const auto left =
        align == Align::left ? x : (align == Align::centre ? x - ink.getWidth() * 0.5f : x - ink.getWidth());
    // Example: centred on x 100, with ink starting at 3 and 40 wide, left is 80 and the shift is
    // 77, so the ink spans 80 to 120.
    path.applyTransform(juce::AffineTransform::translation(left - ink.getX(), 0.0f));
    return path;
}
} // namespace artwork
