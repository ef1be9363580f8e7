#include "engine/SafeXml.h"
#include "tests/support/RandomXml.h"

#include <gtest/gtest.h>

#include <string>

using namespace hostile_xml;

namespace
{
juce::String nested(int depth, const juce::String& inner = {})
{
    return juce::String::repeatedString("<e a=\"/>\">", depth) + inner +
           juce::String::repeatedString("</e>", depth);
}

int depthOf(const juce::XmlElement& element)
{
    int deepest = 0;
    for (const auto* child : element.getChildIterator())
        deepest = std::max(deepest, depthOf(*child));
    return deepest + 1;
}

// Text from raw bytes as a state chunk gets it: String::fromUTF8 takes them as they are.
juce::String fromBytes(const std::string& bytes)
{
    return juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size()));
}

// A run of elements nested past the bound, which the documents below try to hide.
const std::string hiddenRun = nestedRun(maxXmlNesting + 8);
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
    const auto siblings = "<?xml version=\"1.0\"?>\n<r>" +
                          juce::String::repeatedString(
                              "<c x='<<<' y=\"a>b\"/><!-- <d><d><d> --><![CDATA[<d><d>]]><e>t</e>", 1000) +
                          "</r>";
    EXPECT_TRUE(xmlWellFormedWithin(siblings, 2));
    EXPECT_NE(parseXmlSafely(siblings), nullptr);

    EXPECT_TRUE(xmlWellFormedWithin(nested(5), 5));
    EXPECT_FALSE(xmlWellFormedWithin(nested(6), 5));
    EXPECT_EQ(parseXmlSafely("not xml"), nullptr);
    EXPECT_EQ(parseXmlSafely(""), nullptr);
}

// What the plug-in and its users write: JUCE's own output, and XML as people write it by hand.
TEST(SafeXml, AcceptsPlainDocuments)
{
    juce::XmlElement written("Orvenda");
    written.setAttribute("currentPreset",
                         juce::CharPointer_UTF8("Air & \"Beef\" <1>\t\r\n caf\xc3\xa9 \xf0\x9f\x8e\x9b"));
    written.createNewChildElement("PARAM")->setAttribute("id", "ch1_input");
    written.createNewChildElement("Note")->addTextElement("a < b & c > d");
    juce::XmlElement file("UserPresets");
    file.createNewChildElement("Preset")->setAttribute("state", written.toString());

    const juce::String documents[] = {
        written.toString(),
        written.toString(juce::XmlElement::TextFormat().singleLine()),
        file.toString(),
        "<r/>",
        "\r\n<?xml version='1.0'?><!-- before --><?pi x?>\n<r a = 'x' b=\"&lt;&#60;&#x3C;&#x1F39B;\">"
        "text &amp; <![CDATA[<d><d>]]> <?pi?> <!-- in --><s\t/>\r\n</r >\n<!-- after -->\n",
        juce::CharPointer_UTF8("<r>\xc2\xa0\xe2\x82\xac\xf4\x8f\xbf\xbf</r>"),
        "<r a=\"" + juce::String::repeatedString("long name ", 100000) + "&amp;\"/>",
    };
    for (const auto& text : documents)
    {
        EXPECT_TRUE(xmlWellFormedWithin(text, maxXmlNesting)) << text;
        EXPECT_NE(parseXmlSafely(text), nullptr) << text;
    }
}

// JUCE's parser expands a document type's entities into markup, reads an unknown
// entity's name (everything up to the next semicolon) as markup, and reads on past its
// own errors; each document here would nest it past the bound, or build elements that
// the text does not show.
TEST(SafeXml, RefusesWhatJucesParserWouldReadOtherwise)
{
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"document type", "<!DOCTYPE r><r/>"},
        {"entity in a document type", "<!DOCTYPE r [<!ENTITY e \"" + hiddenRun + "\">]><r>&e;</r>"},
        {"document type after a comment", "<!-- x --><!DOCTYPE r [<!ELEMENT r ANY>]><r/>"},
        {"declaration inside", "<r><!ENTITY e \"x\"></r>"},
        {"ampersand that takes the quote", "<r x=\"&\";\">" + hiddenRun + "</r>"},
        {"end tags in an entity name", "<r>&" + repeated("</a>", 40) + ";" + hiddenRun + "</r>"},
        {"comment opened in an entity name", "<r>&<a><!--;" + hiddenRun + "--></r>"},
        {"unknown entity", "<r>&nbsp;</r>"},
        {"entity in upper case", "<r>&AMP;</r>"},
        {"reference without semicolon", "<r a=\"&#60\"/>"},
        {"reference with thirteen digits", "<r>&#0000000000060;</r>"},
        {"reference to nothing", "<r>&#0;</r>"},
        {"reference to a surrogate", "<r>&#xD800;</r>"},
        {"reference beyond Unicode", "<r>&#x110000;</r>"},
        {"stray continuation bytes", "<r>" + repeated(strayOpenTag, 40) + "</r>"},
        {"lead bytes without their continuation", "<r>" + repeated("<e>x\xf1</e>", 40) + "</r>"},
        {"overlong '<'", "<r>" + repeated(overlongOpenTag, 40) + "</r>"},
        {"encoded surrogate", "<r>\xed\xa0\x80</r>"},
        {"byte beyond UTF-8", "<r>\xf5\x80\x80\x80</r>"},
        {"mismatched end tag", "<r><e></f></r>"},
        {"end tag without its element", "<r></e></r>"},
        {"unterminated comment", "<r><!-- <e/></r>"},
        {"unterminated CDATA", "<r><![CDATA[<e/></r>"},
        {"unterminated instruction", "<r><? <e/></r>"},
        // JUCE's parser would go round for ever here.
        {"instruction before text", "<r><e/><?pi?>text</r>"},
        {"instruction before a reference", "<r><?pi?> <!-- c --> &amp;</r>"},
        {"no document element", "<!-- only -->"},
        {"two document elements", "<r/><r/>"},
        {"text after the document", "<r/>x"},
        {"text before the document", "x<r/>"},
        {"unclosed document", "<r><e/>"},
        {"attribute without quotes", "<r a=1/>"},
        {"attribute without value", "<r a/>"},
        {"attributes run together", "<r a=\"1\"b=\"2\"/>"},
        {"space before the tag name", "< r/>"},
        {"tag name beyond ASCII", "<r\xc3\xa9/>"},
        {"byte order mark", "\xef\xbb\xbf<r/>"},
        {"attribute value too long and full of references to read in good time",
         "<r a=\"" + repeated("&lt;a&gt;", 20000) + "\"/>"},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(xmlWellFormedWithin(fromBytes(c.bytes), maxXmlNesting)) << c.name;
        EXPECT_EQ(parseXmlSafely(fromBytes(c.bytes)), nullptr) << c.name;
    }
}

// Whatever the check lets through, JUCE's parser reads whole and no deeper than the
// bound (an empty element may sit one level below it). A document it cannot read
// means that it read the text otherwise than the check did.
TEST(SafeXml, RandomDocumentsItLetsThroughParseAsChecked)
{
    RandomXml random(77);
    int accepted = 0;
    constexpr int documents = 5000;
    for (int i = 0; i < documents; ++i)
    {
        const auto bytes = random.document();
        const auto text = fromBytes(bytes);
        if (!xmlWellFormedWithin(text, maxXmlNesting))
            continue;
        ++accepted;
        const auto xml = juce::XmlDocument::parse(text);
        ASSERT_NE(xml, nullptr) << bytes.substr(0, 2000);
        ASSERT_LE(depthOf(*xml), maxXmlNesting + 1) << bytes.substr(0, 2000);
    }
    // Enough of each kind for the comparison to mean something.
    EXPECT_GT(accepted, documents / 5);
    EXPECT_LT(accepted, documents / 2);
}
