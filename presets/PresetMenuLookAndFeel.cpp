/*
 * Styles the preset list's popup menu with fixed dark colours and the accent as the highlight. It
 * draws a one-pixel grey frame that matches the one-pixel border size, and section headers as a
 * dark band with small bold grey text.
 */
#include "PresetMenuLookAndFeel.h"

PresetMenuLookAndFeel::PresetMenuLookAndFeel(juce::Colour accent)
{
    setColour(juce::PopupMenu::backgroundColourId, juce::Colour(0xFF0E0E0E));
    setColour(juce::PopupMenu::textColourId, juce::Colour(0xFFFFFFFF));
    setColour(juce::PopupMenu::highlightedBackgroundColourId, accent);
    setColour(juce::PopupMenu::highlightedTextColourId, juce::Colour(0xFFFFFFFF));
    setColour(juce::PopupMenu::headerTextColourId, juce::Colour(0xFF777777));
}

PresetMenuLookAndFeel::~PresetMenuLookAndFeel() = default;

void PresetMenuLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
    g.setColour(juce::Colour(0xFF333333));
    g.drawRect(0, 0, width, height, 1);
}

void PresetMenuLookAndFeel::drawPopupMenuSectionHeader(juce::Graphics& g, const juce::Rectangle<int>& area,
                                                       const juce::String& sectionName)
{
    g.setColour(juce::Colour(0xFF1A1A1A));
    g.fillRect(area);

    g.setColour(findColour(juce::PopupMenu::headerTextColourId));
    g.setFont(juce::Font(10.0f, juce::Font::bold));
    // The text is indented 10 pixels. jmax keeps the width at zero rather than negative when a
    // header is narrower than that.
    const juce::Rectangle<int> textArea(area.getX() + 10, area.getY(), juce::jmax(0, area.getWidth() - 10),
                                        area.getHeight());
    g.drawText(sectionName, textArea, juce::Justification::centredLeft, true);
}

juce::Font PresetMenuLookAndFeel::getPopupMenuFont()
{
    return juce::Font(13.0f, juce::Font::plain);
}

int PresetMenuLookAndFeel::getPopupMenuBorderSize()
{
    // Matches the one-pixel frame drawn in drawPopupMenuBackground.
    return 1;
}
