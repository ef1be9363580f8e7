// The plug-in's window on each platform's own windowing and drawing (X11 and FreeType
// on Linux; Win32 and GDI text on Windows, where mingw has no DirectWrite).
#include "HostedPlugin.h"
#include "TestSupport.h"

#include "engine/PluginProcessor.h"

#include <set>

TEST(Editor, HostedWindowOpensOnTheDesktopAndCloses)
{
    const auto instance = hosting::createInstance();
    std::unique_ptr<juce::AudioProcessorEditor> editor(instance->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    EXPECT_GT(editor->getWidth(), 100);
    EXPECT_GT(editor->getHeight(), 30);

    editor->addToDesktop(0);
    editor->setVisible(true);
    testing_support::pumpMessages(300);
    EXPECT_TRUE(editor->isOnDesktop());
    editor.reset();
    testing_support::pumpMessages(100);
}

TEST(Editor, PanelDrawsItsArtwork)
{
    OrvendaAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
    ASSERT_NE(editor, nullptr);
    testing_support::pumpMessages(100);

    const auto picture = editor->createComponentSnapshot(editor->getLocalBounds(), false);
    ASSERT_TRUE(picture.isValid());
    // Photographic backgrounds and sprites have thousands of colours; a panel whose
    // images failed to decode would be flat.
    std::set<juce::uint32> colours;
    for (int y = 0; y < picture.getHeight(); y += 3)
        for (int x = 0; x < picture.getWidth(); x += 3)
            colours.insert(picture.getPixelAt(x, y).getARGB());
    EXPECT_GT(colours.size(), 1000u);
}
