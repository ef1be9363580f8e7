#pragma once

#include <juce_graphics/juce_graphics.h>

// The legends are set in fonts loaded from fixed Debian font files, never from whatever
// the machine happens to have installed, so that the artwork comes out the same everywhere.
namespace artwork
{
enum class Face
{
    regular,
    bold,
    narrowBold,
    wordmark
};

// Holds every face while it lives; font() may be used only then.
class LoadedTypefaces
{
public:
    LoadedTypefaces();
    ~LoadedTypefaces();
    LoadedTypefaces(const LoadedTypefaces&) = delete;
    LoadedTypefaces& operator=(const LoadedTypefaces&) = delete;

    // False (with a message on stderr) when a font file is missing.
    bool complete() const { return allFound; }

private:
    bool allFound = true;
};

juce::Font font(Face face, float height, float extraKerning = 0.0f);

enum class Align
{
    left,
    centre,
    right
};

// Text as a path, placed by its baseline.
juce::Path textPath(const juce::String& text, const juce::Font& f, float x, float baseline, Align align);
} // namespace artwork
