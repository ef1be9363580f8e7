#pragma once

#include <juce_core/juce_core.h>

// Preset names around the attribute wrapping of the preset files, and one with every
// kind of character that has to be escaped.
namespace preset_names
{
inline const juce::String length34 = "Thirty-four characters preset name";
inline const juce::String length35 = "Thirty-five characters: preset name";
inline const juce::String length52 = "A preset name that is exactly fifty-two characters..";
inline const juce::String length53 = "A preset name that is exactly fifty-three characters.";
// 49 characters, 53 once its ampersand is escaped.
inline const juce::String escapedTo53 = "Rhythm & Blues bus, escaped to fifty-three chars.";
inline const juce::String awkward(juce::CharPointer_UTF8("Kick & \"Snare\" <Room> ^`\tTab\r\nNext line "
                                                         "\xc3\xbc \xe2\x82\xac \xf0\x9d\x84\x9e ' / \\"));
} // namespace preset_names
