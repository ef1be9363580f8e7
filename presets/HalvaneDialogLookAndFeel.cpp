/*
 * Gives the preset bar's dialogs their dark colours by overriding colour ids of LookAndFeel_V4 in
 * the constructor, and does nothing else. The alert window background is black. Buttons, editors
 * and outlines use darker or lighter greys, and the text, caret and highlighted-text colours are
 * white.
 */
#include "HalvaneDialogLookAndFeel.h"

HalvaneDialogLookAndFeel::HalvaneDialogLookAndFeel()
{
    const juce::Colour white(0xFFFFFFFF);

    setColour(juce::AlertWindow::backgroundColourId, juce::Colour(0xFF000000));
    setColour(juce::AlertWindow::textColourId, white);
    setColour(juce::AlertWindow::outlineColourId, juce::Colour(0xFF333333));
    setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF1A1A1A));
    setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xFF2A2A2A));
    setColour(juce::TextButton::textColourOffId, white);
    setColour(juce::TextButton::textColourOnId, white);
    setColour(juce::TextEditor::backgroundColourId, juce::Colour(0xFF111111));
    setColour(juce::TextEditor::textColourId, white);
    setColour(juce::TextEditor::outlineColourId, juce::Colour(0xFF444444));
    setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour(0xFF888888));
    setColour(juce::TextEditor::highlightColourId, juce::Colour(0xFF333333));
    setColour(juce::TextEditor::highlightedTextColourId, white);
    setColour(juce::CaretComponent::caretColourId, white);
    setColour(juce::Label::textColourId, juce::Colour(0xFFCCCCCC));
}

HalvaneDialogLookAndFeel::~HalvaneDialogLookAndFeel() = default;
