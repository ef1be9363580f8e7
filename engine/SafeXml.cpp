#include "SafeXml.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace
{
// JUCE's UTF-8 reader steps over a malformed sequence by its lead byte alone and reads
// a stray continuation byte or an overlong form as plain ASCII, so a '<' could appear
// to the parser that this check never saw, or one it saw could vanish.
bool isStrictUtf8(const char* text)
{
    for (auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0;)
    {
        const auto lead = *p++;
        if (lead < 0x80)
            continue;

        int following = 0;
        unsigned char low = 0x80, high = 0xbf; // the range of the first following byte
        if (lead >= 0xc2 && lead <= 0xdf)
            following = 1;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            following = 2;
            if (lead == 0xe0)
                low = 0xa0; // overlong
            else if (lead == 0xed)
                high = 0x9f; // surrogates
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            following = 3;
            if (lead == 0xf0)
                low = 0x90; // overlong
            else if (lead == 0xf4)
                high = 0x8f; // beyond U+10FFFF
        }
        else
            return false;

        if (*p < low || *p > high)
            return false;
        for (++p; --following > 0; ++p)
            if ((*p & 0xc0) != 0x80)
                return false;
    }
    return true;
}

// JUCE's parser builds an attribute value piece by piece, between references, and each
// piece it adds runs over the text so far: reading a value costs about its length times
// its references, and a few megabytes of escaped markup would hold the host's thread for
// minutes. A state stored in a preset file costs about a hundred thousand.
constexpr juce::uint64 maxAttributeCost = juce::uint64(1) << 28;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

int digitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Walks a document in one pass, without recursion: elements with quoted attributes,
// text, the five predefined entities and character references, comments, CDATA
// sections and processing instructions (inside the document element only where markup,
// not text, follows them). Names are ASCII, so that they end where JUCE's parser ends
// them. Like JUCE, it lets '<' stand in attribute values.
class DocumentWalk
{
public:
    DocumentWalk(const char* text, int depthLimit)
        : p(text)
        , maxDepth(depthLimit)
    {
    }

    bool isWellFormed()
    {
        if (!skipMisc() || !startTag())
            return false;
        while (!open.empty())
            if (!contentItem())
                return false;
        return skipMisc() && *p == 0;
    }

private:
    bool startsWith(const char* prefix) const { return std::strncmp(p, prefix, std::strlen(prefix)) == 0; }

    bool skipPast(size_t prefixLength, const char* terminator)
    {
        const char* found = std::strstr(p + prefixLength, terminator);
        if (found == nullptr)
            return false;
        p = found + std::strlen(terminator);
        return true;
    }

    bool skipSpace()
    {
        const auto* start = p;
        while (isSpace(*p))
            ++p;
        return p != start;
    }

    std::string_view name()
    {
        if (!isNameStart(*p))
            return {};
        const auto* start = p++;
        while (isNameChar(*p))
            ++p;
        return {start, static_cast<size_t>(p - start)};
    }

    // White space, comments and processing instructions around the document element.
    bool skipMisc()
    {
        for (;;)
        {
            skipSpace();
            if (startsWith("<!--"))
            {
                if (!skipPast(4, "-->"))
                    return false;
            }
            else if (startsWith("<?"))
            {
                if (!skipPast(2, "?>"))
                    return false;
            }
            else
                return true;
        }
    }

    bool contentItem()
    {
        if (*p == 0)
            return false;
        if (*p != '<')
        {
            if (isSpace(*p))
            {
                ++p;
                return true;
            }
            // JUCE's parser steps back over a processing instruction to read the text
            // after it, stops at the instruction, and so goes round for ever.
            if (afterInstruction)
                return false;
            if (*p == '&')
                return reference();
            ++p;
            return true;
        }

        if (startsWith("<!--"))
            return skipPast(4, "-->");
        if (p[1] == '?')
        {
            afterInstruction = true;
            return skipPast(2, "?>");
        }

        afterInstruction = false;
        if (startsWith("<![CDATA["))
            return skipPast(9, "]]>");
        if (p[1] == '/')
            return endTag();
        return startTag();
    }

    bool startTag()
    {
        if (*p != '<')
            return false;
        ++p;
        const auto tag = name();
        if (tag.empty())
            return false;

        for (;;)
        {
            const bool spaced = skipSpace();
            if (*p == '>')
            {
                ++p;
                if (static_cast<int>(open.size()) >= maxDepth)
                    return false;
                open.push_back(tag);
                return true;
            }
            if (p[0] == '/' && p[1] == '>')
            {
                p += 2;
                return true;
            }
            if (!spaced || !attribute())
                return false;
        }
    }

    bool endTag()
    {
        p += 2;
        if (name() != open.back())
            return false;
        skipSpace();
        if (*p != '>')
            return false;
        ++p;
        open.pop_back();
        return true;
    }

    bool attribute()
    {
        if (name().empty())
            return false;
        skipSpace();
        if (*p != '=')
            return false;
        ++p;
        skipSpace();

        const char quote = *p;
        if (quote != '"' && quote != '\'')
            return false;
        const auto* start = ++p;
        juce::uint64 references = 0;
        while (*p != quote)
        {
            if (*p == 0)
                return false;
            if (*p == '&')
            {
                if (!reference())
                    return false;
                ++references;
            }
            else
                ++p;
        }
        const auto length = static_cast<juce::uint64>(p - start);
        ++p;
        return references * length <= maxAttributeCost;
    }

    // Only references that JUCE's parser reads to their semicolon and turns into one
    // character: for any other it takes the text up to the next semicolon as a name,
    // wherever that is, and parses what it gives back as markup.
    bool reference()
    {
        ++p;
        for (const char* entity : {"amp;", "lt;", "gt;", "quot;", "apos;"})
            if (startsWith(entity))
            {
                p += std::strlen(entity);
                return true;
            }

        if (*p != '#')
            return false;
        ++p;
        const bool hex = *p == 'x';
        if (hex)
            ++p;

        // JUCE reads at most this many digits.
        const int maxDigits = hex ? 8 : 12;
        juce::uint64 value = 0;
        int digits = 0;
        for (; digitValue(*p, hex) >= 0; ++p)
        {
            if (++digits > maxDigits)
                return false;
            value = value * (hex ? 16u : 10u) + static_cast<juce::uint64>(digitValue(*p, hex));
        }
        if (digits == 0 || *p != ';')
            return false;
        ++p;
        return value > 0 && value <= 0x10ffff && (value < 0xd800 || value > 0xdfff);
    }

    const char* p;
    const int maxDepth;
    std::vector<std::string_view> open;
    bool afterInstruction = false;
};
} // namespace

bool xmlWellFormedWithin(const juce::String& text, int maxDepth)
{
    const char* bytes = text.toRawUTF8();
    return isStrictUtf8(bytes) && DocumentWalk(bytes, maxDepth).isWellFormed();
}

std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text)
{
    if (!xmlWellFormedWithin(text, maxXmlNesting))
        return nullptr;
    return juce::XmlDocument::parse(text);
}
