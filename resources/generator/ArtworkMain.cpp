// Draws the editor's nine images from code and writes them, or checks that the files in
// a folder are exactly what it draws.
//
//   OrvendaArtwork <folder>            write the images into <folder>
//   OrvendaArtwork --verify <folder>   exit 1 unless every file there matches
#include "ImageFiles.h"
#include "KnobArt.h"
#include "MeterArt.h"
#include "PanelArt.h"
#include "SwitchArt.h"
#include "Typefaces.h"

#include <iostream>

namespace
{
// Pairs an output file name with a function that draws and encodes its bytes only when called.
struct Artwork
{
    const char* fileName;
    std::function<juce::MemoryBlock()> render;
};

// Enough for fine texture and print without making the backgrounds heavy.
constexpr int jpegQuality = 88;

std::vector<Artwork> allArtwork()
{
    using namespace artwork;
    // Returns a renderer for one panel state. The state is captured by value, so each JPEG is
    // drawn only when run calls it.
    const auto background = [](PanelState state)
    { return [state] { return encodeProgressiveJpeg(renderPanel(state), jpegQuality); }; };
    return {
        {"orvenda-on.jpg", background(PanelState::on)},
        {"orvenda-off.jpg", background(PanelState::off)},
        {"orvenda-mono.jpg", background(PanelState::mono)},
        {"knobs-large-sprite.png", [] { return encodePng(renderFlutedKnobSheet(130)); }},
        {"knobs-large-sprite2.png", [] { return encodePng(renderSkirtedKnobSheet(130)); }},
        {"knobs-small-sprite.png", [] { return encodePng(renderSkirtedKnobSheet(90)); }},
        {"on-off-150x75.png", [] { return encodePng(renderToggleSprite()); }},
        {"vu-needle.png", [] { return encodePng(renderNeedle()); }},
        {"3way-selector-sprite.png", [] { return encodePng(renderSelectorSprite()); }},
    };
}

int run(const juce::StringArray& args)
{
    // Verify mode needs exactly two arguments with the flag first. One argument means write mode;
    // anything else prints usage and exits 2.
    const auto verify = args.size() == 2 && args[0] == "--verify";
    if (!(args.size() == 1 || verify))
    {
        std::cerr << "usage: OrvendaArtwork [--verify] <folder>\n";
        return 2;
    }
    // The folder is always the last argument; a relative path is resolved against the working
    // directory.
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(args[args.size() - 1]);
    const artwork::LoadedTypefaces typefaces;
    // All typefaces must load before anything is drawn; otherwise the program exits 1 without
    // touching the folder.
    if (!typefaces.complete())
        return 1;

    auto differences = 0;
    for (const auto& item : allArtwork())
    {
        const auto data = item.render();
        const auto file = folder.getChildFile(item.fileName);
        if (verify)
        {
            juce::MemoryBlock existing;
            // A missing or unreadable file counts as a difference. The comparison is byte for
            // byte.
            const auto same = file.loadFileAsData(existing) && existing == data;
            std::cout << (same ? "same     " : "DIFFERS  ") << item.fileName << '\n';
            differences += same ? 0 : 1;
        }
        else if (!file.replaceWithData(data.getData(), data.getSize()))
        {
            std::cerr << "cannot write " << file.getFullPathName() << '\n';
            // Writing stops at the first failure, and files written before it stay in place.
            return 1;
        }
        else
        {
            std::cout << item.fileName << ": " << data.getSize() << " bytes\n";
        }
    }
    // Verify mode checks every file before answering, so the report lists all differences.
    return differences == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char* argv[])
{
    // Sets up JUCE's GUI subsystems for the whole run, which its image and font classes need in a
    // command-line program.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(juce::String::fromUTF8(argv[i]));
    return run(args);
}
