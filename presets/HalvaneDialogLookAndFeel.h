#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Dark look of the preset bar's name prompt and delete confirmation; its colours carry it all.
class HalvaneDialogLookAndFeel : public juce::LookAndFeel_V4
{
public:
    HalvaneDialogLookAndFeel();
    ~HalvaneDialogLookAndFeel() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HalvaneDialogLookAndFeel)
};
