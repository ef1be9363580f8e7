/*
 * Builds random XML text from a seeded std::mt19937, so one seed always yields the same sequence
 * of documents. document() assembles an optional declaration, loose pieces and a document type,
 * then a root element whose attributes and content recurse through element, content and
 * attributeValue, and finally may cut or corrupt the text. The entities list is shared state:
 * documentType appends each name it declares, reference and entityReferences draw from it, and
 * document clears it first so names never carry over between documents.
 */
#pragma once

// Random XML documents built from XML's own pieces, for stress tests of everything that
// reads outside XML. Plain random bytes almost never form a document type with entities,
// an entity reference or a balanced tree; these do, and are then sometimes damaged.
#include "HostileXml.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace hostile_xml
{
class RandomXml
{
public:
    explicit RandomXml(std::uint32_t seed)
        : random(seed)
    {
    }

    // Usually small; about one in a hundred holds a run nested deep enough to overflow
    // the parser's stack, mostly hidden in one of the ways it could escape a count of
    // the text.
    std::string document()
    {
        entities.clear();
        // deepWay is -1 in 99 of 100 documents; otherwise below(6) picks one of the deepRun cases
        // 0 to 5.
        const int deepWay = chance(1) ? below(6) : -1;

        std::string text;
        if (chance(70))
            text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + space();
        if (chance(15))
            text += misc();
        // Way 0 puts "&deep;" in the root, which resolves only through this declaration, so this
        // case replaces the random document type.
        if (deepWay == 0)
            text += "<!DOCTYPE r [<!ENTITY deep \"" + nestedRun(crashDepth) + "\">]>";
        else if (chance(20))
            text += documentType();

        // Only the root receives the hidden run; every nested element is built with an empty one.
        text += element(root(), 0, deepWay >= 0 ? deepRun(deepWay) : std::string());
        if (chance(10))
            text += misc();

        // below(size + 1) keeps 0 to size characters, so the whole text can survive: for 40
        // characters the new length is anything from 0 to 40.
        if (chance(15))
            text.resize(static_cast<size_t>(below(static_cast<int>(text.size()) + 1)));
        // The empty check matters because below(0) would take a remainder by zero; the new byte is
        // the low byte of random() and can be any value.
        if (chance(8) && !text.empty())
            text[static_cast<size_t>(below(static_cast<int>(text.size())))] = static_cast<char>(random());
        return text;
    }

private:
    // Result lies in 0 to n - 1; n must be positive.
    int below(int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); }
    // True for below(100) values 0 to percent - 1, so chance(30) holds 30 times in 100.
    bool chance(int percent) { return below(100) < percent; }

    // N is deduced from the array, so every entry can be picked; an entry listed twice, like
    // "Orvenda" in roots, comes up twice as often.
    template <size_t N> std::string pick(const char* const (&items)[N])
    {
        return items[below(static_cast<int>(N))];
    }

    std::string root()
    {
        static const char* const roots[] = {"Orvenda", "Orvenda", "UserPresets", "HalvanePreset", "orvenda",
                                            "PARAM",   "r"};
        return pick(roots);
    }

    std::string tag()
    {
        static const char* const tags[] = {"PARAM", "Preset", "a", "b", "x:y", "Orvenda", "_1", "a.b-c"};
        return pick(tags);
    }

    // The child a real document of this kind holds, or now and then any other.
    std::string childOf(const std::string& parent)
    {
        // Eight times in ten the child matches the parent's real kind; otherwise, and for parents
        // without a mapping, any tag.
        if (chance(80))
        {
            if (parent == "Orvenda")
                return "PARAM";
            if (parent == "UserPresets")
                return "Preset";
        }
        return tag();
    }

    std::string space()
    {
        static const char* const spaces[] = {"", " ", "\n", "\r\n", "\t", "  \r\n  "};
        return pick(spaces);
    }

    std::string misc()
    {
        static const char* const pieces[] = {
            "<!-- note -->", "<!---->", "<!-- <a><a> -->", "<?pi data?>", "<?xml-stylesheet href='x'?>",
            " \r\n"};
        return pick(pieces);
    }

    std::string word()
    {
        static const char* const words[] = {"ch1_input",
                                            "ch2_treble",
                                            "power",
                                            "stereo_mode",
                                            "5",
                                            "-12.5",
                                            "1e999",
                                            "nan",
                                            "-inf",
                                            "",
                                            "Clean Wire",
                                            "caf\xc3\xa9",
                                            "\xf0\x9f\x8e\x9b",
                                            "a<b",
                                            "x>y"};
        return pick(words);
    }

    std::string documentType()
    {
        std::string subset;
        // Zero to four declarations; with none the document type gets no bracketed subset.
        for (int n = below(5); n > 0; --n)
        {
            // Names come from only six, so repeats occur, and each name is recorded in entities
            // whatever kind of declaration it got.
            const auto name = "e" + std::to_string(below(6));
            switch (below(6))
            {
            case 0:
                subset += "<!ENTITY " + name + " SYSTEM \"file:///etc/hostname\">";
                break;
            case 1:
                subset += "<!ENTITY % p" + name + " \"<!ENTITY " + name + " '" + markup(2) + "'>\"> %p" +
                          name + ";";
                break;
            case 2:
                subset += "<!ELEMENT " + name + " ANY><!ATTLIST r a CDATA #IMPLIED>";
                break;
            default:
                // Once names exist, each new entity holds references to earlier ones: if e1 holds
                // nine references to e0 and e2 nine to e1, e2 expands to 81 copies of e0.
                subset +=
                    "<!ENTITY " + name + " \"" + (entities.empty() ? markup(3) : entityReferences()) + "\">";
                break;
            }
            entities.push_back(name);
        }
        return "<!DOCTYPE " + root() + (subset.empty() ? "" : " [" + subset + "]") + ">" + space();
    }

    // Several references to entities declared before: nested, they multiply.
    std::string entityReferences()
    {
        std::string text;
        // Two to nine references, each to a declared name chosen at random.
        for (int n = 2 + below(8); n > 0; --n)
            text += "&" + entities[static_cast<size_t>(below(static_cast<int>(entities.size())))] + ";";
        return text;
    }

    // Element markup without quotes, for entity values and CDATA.
    std::string markup(int depth)
    {
        // Each level has two children, so markup(2) yields at most two levels of tags around up to
        // four "text" leaves.
        if (depth == 0 || chance(30))
            return "text";
        const auto name = tag();
        return "<" + name + ">" + markup(depth - 1) + markup(depth - 1) + "</" + name + ">";
    }

    std::string reference()
    {
        static const char* const references[] = {
            "&amp;",  "&lt;",   "&gt;",      "&quot;", "&apos;",   "&#60;",
            "&#x3C;", "&#233;", "&#x1F39B;", "&#0;",   "&#xD800;", "&#99999999999999;",
            "&AMP;",  "&nbsp;", "&",         "&#;",    "&#60",     "&<a>;"};
        // When entities are declared, three references in ten name one of them.
        if (!entities.empty() && chance(30))
            return "&" + entities[static_cast<size_t>(below(static_cast<int>(entities.size())))] + ";";
        return pick(references);
    }

    // Mostly as JUCE escapes an attribute value; sometimes carelessly.
    std::string escaped(const std::string& text) { return escapedForAttribute(text, chance(10)); }

    // The depth check bounds how many stored states nest inside each other.
    std::string attributeValue(const std::string& name, int depth)
    {
        // A stored state: a whole document of its own inside the attribute.
        if (name == "state" && depth < 2 && chance(70))
            return escaped("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n" +
                           element("Orvenda", depth + 1, {}));
        std::string value;
        // Zero to three pieces, so a value can be empty.
        for (int n = below(4); n > 0; --n)
            value += chance(30) ? reference() : word();
        return value;
    }

    std::string attributes(const std::string& element, int depth)
    {
        static const char* const anyName[] = {"id",      "value",         "name", "state",
                                              "product", "currentPreset", "x"};
        std::vector<std::string> names;
        if (element == "PARAM")
            names = {"id", "value"};
        else if (element == "Preset")
            names = {"name", "state"};
        else if (element == "HalvanePreset")
            names = {"name", "product", "state"};
        else if (element == "Orvenda")
            names = {"currentPreset"};
        // The extra name may repeat one already listed, giving a duplicate attribute.
        if (chance(20))
            names.push_back(pick(anyName));

        std::string text;
        for (const auto& name : names)
        {
            // One attribute in ten is left out.
            if (chance(10))
                continue;
            const char quote = chance(80) ? '"' : '\'';
            // Now and then spaces surround the equals sign.
            text += " " + name + (chance(10) ? " = " : "=") + quote + attributeValue(name, depth) + quote;
        }
        return text;
    }

    std::string content(const std::string& parent, int depth)
    {
        std::string text;
        // The root holds up to 11 items, deeper elements up to 3.
        for (int n = below(depth == 0 ? 12 : 4); n > 0; --n)
        {
            // Cases 5 to 9, half of all draws, add a child element.
            switch (below(10))
            {
            case 0:
                // One comment in twenty is left unclosed, and likewise for CDATA and processing
                // instructions below.
                text += "<!-- " + word() + (chance(5) ? "" : " -->");
                break;
            case 1:
                text += "<![CDATA[" + markup(2) + (chance(5) ? "" : "]]>");
                break;
            case 2:
                text += "<?pi " + word() + (chance(5) ? "" : "?>");
                break;
            case 3:
                text += reference();
                break;
            case 4:
                text += word() + space();
                break;
            default:
                // The depth bound stops the recursion at 40 levels of children.
                if (depth < 40)
                    text += element(childOf(parent), depth + 1, {});
                break;
            }
        }
        return text;
    }

    std::string element(const std::string& name, int depth, const std::string& hidden)
    {
        // Now and then a run deeper than the bound, out in the open.
        const int extraLevels = chance(2) ? 30 + below(20) : 0;
        // Two elements in a hundred are wrapped in 30 to 49 extra "<a>" levels.
        std::string text = repeated("<a>", extraLevels) + "<" + name + attributes(name, depth);
        // Self-closing only when nothing is hidden, so a deep run is never dropped; one in twenty
        // of these opens without closing.
        if (hidden.empty() && chance(40))
            text += chance(95) ? "/>" : ">";
        else
        {
            // Three end tags in a hundred name a random tag instead of the element.
            const auto endTag = chance(3) ? tag() : name;
            text += ">" + hidden + content(name, depth) + "</" + endTag + space() + ">";
        }
        return text + repeated("</a>", extraLevels);
    }

    // Static because it draws no random numbers; the caller chooses the way.
    static std::string deepRun(int way)
    {
        switch (way)
        {
        case 0:
            return "&deep;";
        case 1:
            return "&" + repeated("</a>", crashDepth) + ";" + nestedRun(crashDepth);
        case 2:
            return "&<a><!--;" + nestedRun(crashDepth) + "-->";
        case 3:
            return repeated(overlongOpenTag, crashDepth);
        case 4:
            return "<a x=\"&\";\">" + nestedRun(crashDepth) + "</a>";
        default:
            return nestedRun(crashDepth);
        }
    }

    // Seeded once in the constructor; every choice in the class advances it.
    std::mt19937 random;
    // Names declared so far in the current document's type.
    std::vector<std::string> entities;
};
} // namespace hostile_xml
