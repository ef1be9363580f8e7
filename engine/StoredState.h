#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Removes every parameter value of a stored state tree that is not a finite number.
// Such a value would reach the audio path as NaN or infinity; without it the parameter
// store falls back to the parameter's default.
void dropNonFiniteValues(juce::ValueTree& state);
