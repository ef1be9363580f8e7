#pragma once

// Hostile and malformed XML documents for every path that reads outside XML: state
// chunks, user preset files, single-preset files and the states stored inside them.
#include <functional>
#include <string>
#include <vector>

namespace hostile_xml
{
// Deep enough to overflow any thread's stack in JUCE's recursive parser.
constexpr int crashDepth = 200000;

inline std::string repeated(const std::string& bytes, int times)
{
    std::string result;
    result.reserve(bytes.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i)
        result += bytes;
    return result;
}

// An attribute value as it stands in a file's text, escaped as JUCE escapes it; a careless
// writer leaves '&' and '<' as they are.
inline std::string escapedForAttribute(const std::string& text, bool careless = false)
{
    std::string result;
    for (const char c : text)
    {
        if (c == '&' && !careless)
            result += "&amp;";
        else if (c == '<' && !careless)
            result += "&lt;";
        else if (c == '"')
            result += "&quot;";
        else
            result += c;
    }
    return result;
}

// "<a>" with its '<' in malformed UTF-8 that JUCE's reader decodes as '<' all the same:
// an overlong form, and a stray continuation byte. (Octal, so that no letter after an
// escape reads as one more hex digit.)
inline const std::string overlongOpenTag = "\300\274a>";
inline const std::string strayOpenTag = "\274a>";

inline std::string nestedRun(int depth)
{
    return repeated("<a>", depth) + repeated("</a>", depth);
}

// The document element a path accepts, with the given text in one of its string
// attributes and the given markup at the start of its content.
using ElementFn = std::function<std::string(const std::string& text, const std::string& content)>;

// The plug-in's state, naming a preset and setting a parameter, either of which would
// show if a document built around it were applied.
inline std::string stateElement(const std::string& text, const std::string& content)
{
    return "<Orvenda currentPreset=\"" + text + "\">" + content +
           "<PARAM id=\"ch1_input\" value=\"5\"/></Orvenda>";
}

struct Document
{
    std::string name;
    std::string bytes;
    // False for documents whose damage lies in their encoding, which a state stored as
    // an attribute value inside a preset file cannot carry.
    bool isText = true;
};

inline std::string utf16WithByteOrderMark(const std::string& ascii)
{
    std::string bytes = "\xff\xfe";
    for (const char c : ascii)
    {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Each would apply something, overflow the parser's stack or never end, if it were read.
// Their nested runs are the given depth deep.
inline std::vector<Document> hostileDocuments(const ElementFn& element, int depth = crashDepth)
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const auto nestedEntity = declaration + "<!DOCTYPE r [<!ENTITY deep \"" + nestedRun(depth) + "\">]>\n" +
                              element("Hostile", "&deep;");

    std::string bomb = "<!ENTITY e0 \"hostile \">";
    for (int level = 1; level < 10; ++level)
        bomb += "<!ENTITY e" + std::to_string(level) + " \"" +
                repeated("&e" + std::to_string(level - 1) + ";", 10) + "\">";

    return {
        {"nested elements in an entity", nestedEntity},
        {"entity expansion bomb", declaration + "<!DOCTYPE r [" + bomb + "]>\n" + element("&e9;", "&e9;")},
        {"external entity", declaration + "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>\n" +
                                element("&x;", "&x;")},
        {"parameter entity", declaration + "<!DOCTYPE r [<!ENTITY % p \"<!ENTITY deep '" + nestedRun(depth) +
                                 "'>\"> %p;]>\n" + element("Hostile", "&deep;")},
        {"document type before a valid document", declaration + "<!DOCTYPE r>\n" + element("Hostile", "")},
        {"mismatched end tag", declaration + element("Hostile", "<Extra></Other>")},
        {"unterminated comment", declaration + element("Hostile", "<!-- ")},
        {"unterminated CDATA holding markup",
         declaration + element("Hostile", "<![CDATA[" + repeated("<a>", depth))},
        {"ampersand that takes the quote", declaration + element("&\";", nestedRun(depth))},
        {"end tags in an entity name",
         declaration + element("Hostile", "&" + repeated("</a>", depth) + ";" + nestedRun(depth))},
        {"comment opened in an entity name",
         declaration + element("Hostile", "&<a><!--;" + nestedRun(depth) + "-->")},
        {"processing instruction before text", declaration + element("Hostile", "<?pi?>text")},
        {"overlong UTF-8 for '<'", declaration + element("Hostile", repeated(overlongOpenTag, depth)), false},
        {"UTF-16 with a byte order mark", utf16WithByteOrderMark(nestedEntity), false},
    };
}
} // namespace hostile_xml
