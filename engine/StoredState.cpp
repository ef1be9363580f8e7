/*
 * Turns the plug-in's state tree into XML text and back. Reading goes through parseXmlSafely and
 * rejects any root whose tag is not exactly rootType. It also drops each "value" property of the
 * root's direct children that is not a finite number.
 */
#include "StoredState.h"

#include "SafeXml.h"

#include <cmath>

juce::String stateToXml(const juce::ValueTree& state)
{
    const auto xml = state.createXml();
    return xml == nullptr ? juce::String() : xml->toString();
}

juce::ValueTree stateFromXml(const juce::String& text, const juce::Identifier& rootType)
{
    const auto xml = parseXmlSafely(text);
    // Exact match: XmlElement::hasTagName would also accept another letter case.
    if (xml == nullptr || xml->getTagName() != rootType.toString())
        return {};

    auto state = juce::ValueTree::fromXml(*xml);

    static const juce::Identifier value("value");
    for (auto child : state)
        if (child.hasProperty(value) && !std::isfinite(static_cast<double>(child.getProperty(value))))
            child.removeProperty(value, nullptr);

    return state;
}
