#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// JUCE's XML parser recurses once per nesting level, so a damaged or hostile
// document can overflow the stack of the host's thread. Every XML text that
// comes from outside (state chunks, preset files, stored states) is parsed here.
constexpr int maxXmlNesting = 32;

// True when the text is one well-formed document in strict UTF-8, without a document
// type, whose elements nest at most maxDepth levels deep, and whose attribute values are
// not too long and full of references for JUCE's parser to read in good time. JUCE's
// parser expands a document type's entities into markup and reads on past its own
// errors, so only in a document of this plain form does it nest as the text shows.
bool xmlWellFormedWithin(const juce::String& text, int maxDepth);

// The document element, or nullptr when the text is not of that form or does not parse.
std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text);
