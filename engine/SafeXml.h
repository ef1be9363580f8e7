#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// JUCE's XML parser recurses once per nesting level, so a damaged or hostile
// document can overflow the stack of the host's thread. Every XML text that
// comes from outside (state chunks, preset files, stored states) is parsed here.
constexpr int maxXmlNesting = 32;

// True when no element in the text lies deeper than maxDepth levels.
bool xmlNestingWithin(const juce::String& text, int maxDepth);

// The document element, or nullptr when the text is nested too deeply or does not parse.
std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text);
