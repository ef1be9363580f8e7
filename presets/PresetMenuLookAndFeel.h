#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Dark look of the preset list: the item under the mouse takes the editor's accent.
class PresetMenuLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit PresetMenuLookAndFeel(juce::Colour accent);
    ~PresetMenuLookAndFeel() override;

    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawPopupMenuSectionHeader(juce::Graphics& g, const juce::Rectangle<int>& area,
                                    const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    int getPopupMenuBorderSize() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetMenuLookAndFeel)
};
