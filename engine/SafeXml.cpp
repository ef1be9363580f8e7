#include "SafeXml.h"

#include <cstring>

namespace
{
const char* skipPast(const char* p, const char* terminator)
{
    const char* found = std::strstr(p, terminator);
    return found != nullptr ? found + std::strlen(terminator) : p + std::strlen(p);
}

bool startsWith(const char* p, const char* prefix)
{
    return std::strncmp(p, prefix, std::strlen(prefix)) == 0;
}

// A declaration such as DOCTYPE may hold an internal subset in brackets.
const char* skipDeclaration(const char* p)
{
    int brackets = 0;
    for (; *p != 0; ++p)
    {
        if (*p == '[')
            ++brackets;
        else if (*p == ']')
            --brackets;
        else if (*p == '>' && brackets <= 0)
            return p + 1;
    }
    return p;
}
} // namespace

bool xmlNestingWithin(const juce::String& text, int maxDepth)
{
    const char* p = text.toRawUTF8();
    int depth = 0;

    while (*p != 0)
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        if (startsWith(p, "<!--"))
            p = skipPast(p + 4, "-->");
        else if (startsWith(p, "<![CDATA["))
            p = skipPast(p + 9, "]]>");
        else if (p[1] == '?')
            p = skipPast(p + 2, "?>");
        else if (p[1] == '!')
            p = skipDeclaration(p + 2);
        else if (p[1] == '/')
        {
            --depth;
            p = skipPast(p + 2, ">");
        }
        else
        {
            char quote = 0;
            char last = 0;
            ++p;
            for (; *p != 0 && (quote != 0 || *p != '>'); ++p)
            {
                if (quote != 0)
                {
                    if (*p == quote)
                        quote = 0;
                }
                else if (*p == '"' || *p == '\'')
                    quote = *p;
                last = *p;
            }
            if (*p != 0)
                ++p;
            if (last != '/' && ++depth > maxDepth)
                return false;
        }
    }
    return true;
}

std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text)
{
    if (!xmlNestingWithin(text, maxXmlNesting))
        return nullptr;
    return juce::XmlDocument::parse(text);
}
