/*
 * Checks the generated resource table against the committed image files. It covers the order of
 * identifiers and original file names, the exact bytes with a terminating zero, and lookup by
 * identifier. resources lists the nine expected entries in table order, and each test walks it.
 * nameHash recomputes the lookup's hash, so one test can pin a value and another can show that a
 * different name with an equal hash gets an answer.
 */
#include <BinaryData.h>

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace
{
// One expected entry: identifier, original file name, and the generated data pointer and size.
struct Resource
{
    const char* identifier;
    const char* fileName;
    const char* data;
    int size;
};

const std::array<Resource, 9> resources{{
    {"orvendaon_jpg", "orvenda-on.jpg", BinaryData::orvendaon_jpg, BinaryData::orvendaon_jpgSize},
    {"orvendaoff_jpg", "orvenda-off.jpg", BinaryData::orvendaoff_jpg, BinaryData::orvendaoff_jpgSize},
    {"orvendamono_jpg", "orvenda-mono.jpg", BinaryData::orvendamono_jpg, BinaryData::orvendamono_jpgSize},
    {"knobslargesprite_png", "knobs-large-sprite.png", BinaryData::knobslargesprite_png,
     BinaryData::knobslargesprite_pngSize},
    {"knobslargesprite2_png", "knobs-large-sprite2.png", BinaryData::knobslargesprite2_png,
     BinaryData::knobslargesprite2_pngSize},
    {"knobssmallsprite_png", "knobs-small-sprite.png", BinaryData::knobssmallsprite_png,
     BinaryData::knobssmallsprite_pngSize},
    {"onoff150x75_png", "on-off-150x75.png", BinaryData::onoff150x75_png, BinaryData::onoff150x75_pngSize},
    {"vuneedle_png", "vu-needle.png", BinaryData::vuneedle_png, BinaryData::vuneedle_pngSize},
    {"_3wayselectorsprite_png", "3way-selector-sprite.png", BinaryData::_3wayselectorsprite_png,
     BinaryData::_3wayselectorsprite_pngSize},
}};

// The lookup's hash: 31 x hash + byte, the byte taken as signed, modulo 2^32.
juce::uint32 nameHash(const char* name)
{
    juce::uint32 hash = 0;
    for (; *name != 0; ++name)
        hash = 31u * hash + static_cast<juce::uint32>(static_cast<signed char>(*name));
    return hash;
}
} // namespace

TEST(BinaryData, ListsTheNineImagesInResourceOrder)
{
    ASSERT_EQ(BinaryData::namedResourceListSize, 9);
    for (size_t i = 0; i < resources.size(); ++i)
    {
        EXPECT_STREQ(BinaryData::namedResourceList[i], resources[i].identifier);
        EXPECT_STREQ(BinaryData::originalFilenames[i], resources[i].fileName);
    }
}

TEST(BinaryData, EachBlockIsItsCommittedFileUnchangedWithATrailingZero)
{
    const juce::File folder(ORVENDA_RESOURCES_DIR);
    for (const auto& resource : resources)
    {
        juce::MemoryBlock file;
        ASSERT_TRUE(folder.getChildFile(resource.fileName).loadFileAsData(file)) << resource.fileName;
        ASSERT_EQ(static_cast<size_t>(resource.size), file.getSize()) << resource.fileName;
        EXPECT_EQ(std::memcmp(resource.data, file.getData(), file.getSize()), 0) << resource.fileName;
        // The byte just past the data must be zero.
        EXPECT_EQ(resource.data[resource.size], 0) << resource.fileName;
    }
}

TEST(BinaryData, GetNamedResourceFindsEachIdentifier)
{
    for (const auto& resource : resources)
    {
        // Preset to -1, so the match shows the lookup wrote the size.
        int size = -1;
        EXPECT_EQ(BinaryData::getNamedResource(resource.identifier, size), resource.data)
            << resource.identifier;
        EXPECT_EQ(size, resource.size) << resource.identifier;
    }
    EXPECT_EQ(nameHash("vuneedle_png"), 0x72C3B678u);
}

TEST(BinaryData, GetNamedResourceGivesNothingForOtherNames)
{
    // Wrong case, the file name instead of the identifier, empty, a prefix, and a trailing space.
    for (const char* name : {"VUNEEDLE_PNG", "vu-needle.png", "", "vuneedle", "vuneedle_png "})
    {
        // A nonzero start shows that a failed lookup writes 0.
        int size = 123;
        EXPECT_EQ(BinaryData::getNamedResource(name, size), nullptr) << '"' << name << '"';
        EXPECT_EQ(size, 0) << '"' << name << '"';
    }
    int size = 123;
    EXPECT_EQ(BinaryData::getNamedResource(nullptr, size), nullptr);
    EXPECT_EQ(size, 0);
}

// Only hashes are compared: "...poH" adds up to the same hash as "...png".
TEST(BinaryData, GetNamedResourceAnswersANameWithAnIdentifiersHash)
{
    // The first ten characters match; then 31 x 'n' + 'g' = 31 x 110 + 103 = 3513 and 31 x 'o' +
    // 'H' = 31 x 111 + 72 = 3513.
    ASSERT_EQ(nameHash("vuneedle_poH"), nameHash("vuneedle_png"));
    int size = 0;
    EXPECT_EQ(BinaryData::getNamedResource("vuneedle_poH", size), BinaryData::vuneedle_png);
    EXPECT_EQ(size, BinaryData::vuneedle_pngSize);
}

TEST(BinaryData, OriginalFilenameIsLookedUpByExactIdentifier)
{
    for (const auto& resource : resources)
        EXPECT_STREQ(BinaryData::getNamedResourceOriginalFilename(resource.identifier), resource.fileName);
    EXPECT_STREQ(BinaryData::getNamedResourceOriginalFilename("_3wayselectorsprite_png"),
                 "3way-selector-sprite.png");
    // This lookup compares names exactly, so file names and other cases give null.
    EXPECT_EQ(BinaryData::getNamedResourceOriginalFilename("3way-selector-sprite.png"), nullptr);
    EXPECT_EQ(BinaryData::getNamedResourceOriginalFilename("_3WAYSELECTORSPRITE_PNG"), nullptr);
    EXPECT_EQ(BinaryData::getNamedResourceOriginalFilename(""), nullptr);
}
