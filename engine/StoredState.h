#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The plug-in's state tree as text, the way state chunks, user presets and compare
// slots keep it.

// The tree as the text of an XML document; empty when it has no XML form.
juce::String stateToXml(const juce::ValueTree& state);

// The tree a stored text holds, or an invalid tree when the text does not parse, nests
// too deeply or its root is not exactly rootType: a tree of another kind would replace
// the plug-in's own and leave a project that can no longer be restored. Parameter
// values that are not finite numbers are left out, so those parameters fall back to
// their defaults instead of feeding NaN or infinity to the audio path.
juce::ValueTree stateFromXml(const juce::String& text, const juce::Identifier& rootType);
