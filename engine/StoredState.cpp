#include "StoredState.h"

#include <cmath>

void dropNonFiniteValues(juce::ValueTree& state)
{
    static const juce::Identifier value("value");
    for (auto child : state)
        if (child.hasProperty(value) && !std::isfinite(static_cast<double>(child.getProperty(value))))
            child.removeProperty(value, nullptr);
}
