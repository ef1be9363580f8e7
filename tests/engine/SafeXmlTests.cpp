#include "engine/SafeXml.h"

#include <gtest/gtest.h>

namespace
{
juce::String nested(int depth, const juce::String& inner = {})
{
    return juce::String::repeatedString("<e a=\"/>\">", depth) + inner +
           juce::String::repeatedString("</e>", depth);
}
} // namespace

TEST(SafeXml, RefusesDocumentsNestedBeyondTheBound)
{
    EXPECT_NE(parseXmlSafely(nested(maxXmlNesting)), nullptr);
    EXPECT_EQ(parseXmlSafely(nested(maxXmlNesting + 1)), nullptr);
    EXPECT_EQ(parseXmlSafely(nested(30000)), nullptr);
    EXPECT_EQ(parseXmlSafely(juce::String::repeatedString("<a>", 30000)), nullptr);
}

// Only real element nesting counts: siblings, empty elements, comments, CDATA and quoted text do not.
TEST(SafeXml, CountsOnlyRealNesting)
{
    const auto siblings = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ELEMENT r ANY>]><r>" +
                          juce::String::repeatedString(
                              "<c x='<<<' y=\"a>b\"/><!-- <d><d><d> --><![CDATA[<d><d>]]><e>t</e>", 1000) +
                          "</r>";
    EXPECT_TRUE(xmlNestingWithin(siblings, 2));
    EXPECT_NE(parseXmlSafely(siblings), nullptr);

    EXPECT_TRUE(xmlNestingWithin(nested(5), 5));
    EXPECT_FALSE(xmlNestingWithin(nested(6), 5));
    EXPECT_EQ(parseXmlSafely("not xml"), nullptr);
    EXPECT_EQ(parseXmlSafely(""), nullptr);
}
