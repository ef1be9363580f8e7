/*
 * Tests the processor's saved state and what it reports to a host. A chunk is a little-endian
 * magic value, a stored text length, the UTF-8 XML and a trailing zero byte; the helpers build
 * such chunks by hand, with a chosen magic or length, so damaged, foreign and partial states can
 * be fed to setStateInformation. Restores must change nothing on bad input, clamp values into
 * range and give missing parameters their defaults, and a save must give the same bytes on any
 * thread, even during a restore. The last tests check bus layouts, host answers and the eleven
 * parameters.
 */
#include "EngineFixture.h"

#include <cmath>
#include <optional>
#include <set>
#include <thread>

namespace
{
// Kept in the processor's parameter order, which a later test checks index by index;
// setDistinctState relies on the eight gain ids coming first.
const char* const parameterIds[] = {"ch1_input", "ch1_bass", "ch1_treble", "ch1_output",
                                    "ch2_input", "ch2_bass", "ch2_treble", "ch2_output",
                                    "power",     "link",     "stereo_mode"};

juce::MemoryBlock saveState(OrvendaAudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation(chunk);
    return chunk;
}

void restore(OrvendaAudioProcessor& processor, const juce::MemoryBlock& chunk)
{
    processor.setStateInformation(chunk.getData(), int(chunk.getSize()));
}

// The binary envelope around any text, so that broken XML can be wrapped too.
juce::MemoryBlock envelope(const juce::String& text, juce::uint32 magic = 0x21324356,
                           std::optional<int> storedLength = {})
{
    juce::MemoryOutputStream out;
    out.writeInt(int(magic));
    // By default the stored length is the text's UTF-8 byte count without the zero written below;
    // a test passes another length to see how a restore treats it.
    out.writeInt(storedLength.value_or(int(text.getNumBytesAsUTF8())));
    out << text;
    // The trailing zero makes the block 8 + length + 1 bytes, which is why a saved chunk's length
    // field equals its size minus 9.
    out.writeByte(0);
    return out.getMemoryBlock();
}

// Produces the one-line form the processor itself saves; rootAttributes must start with a space,
// or be empty.
juce::String stateXml(const juce::String& rootAttributes, const juce::String& params)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Orvenda" + rootAttributes + ">" + params +
           "</Orvenda>";
}

juce::String param(const juce::String& id, const juce::String& value)
{
    // Nothing is escaped, so id and value must contain no quotes or markup.
    return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
}

// Reads each parameter's plain value by id, so whole states of two processors compare as maps.
std::map<juce::String, float> allValues(OrvendaAudioProcessor& processor)
{
    std::map<juce::String, float> values;
    for (const char* id : parameterIds)
        values[id] = plainValue(processor.apvts, id);
    return values;
}

// Saved the way a host's worker thread saves: on a thread other than the message thread.
juce::MemoryBlock saveStateOnAnotherThread(OrvendaAudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    // join waits for the save to finish, so chunk is filled before it is returned and the captured
    // references never outlive this call.
    std::thread([&processor, &chunk] { processor.getStateInformation(chunk); }).join();
    return chunk;
}

juce::String xmlOf(const juce::MemoryBlock& chunk)
{
    // Skips the 8-byte header and reads up to the first zero byte, only for failure messages; a
    // chunk of 8 bytes or fewer gives an empty string.
    return chunk.getSize() > 8
               ? juce::String(juce::CharPointer_UTF8(static_cast<const char*>(chunk.getData()) + 8))
               : juce::String();
}

// Moves every parameter away from its default and names a preset.
void setDistinctState(OrvendaAudioProcessor& processor)
{
    // Gains become -11, -8.63, -6.26, -3.89, -1.52, 0.85, 3.22 and 5.59: all in range, none equal
    // to the default 0.
    float value = -11.0f;
    for (int i = 0; i < 8; ++i, value += 2.37f)
        setPlainValue(processor.apvts, parameterIds[i], value);
    // The switches leave their defaults too: power 1 to 0, link 0 to 1, stereo_mode 2 to 0.
    setPlainValue(processor.apvts, "power", 0.0f);
    setPlainValue(processor.apvts, "link", 1.0f);
    setPlainValue(processor.apvts, "stereo_mode", 0.0f);
    // The preset name is a property of the state tree, not a parameter, so it is set on the tree
    // directly.
    processor.apvts.state.setProperty("currentPreset", "Drum Toaster", nullptr);
}
} // namespace

TEST(State, FreshInstanceSavesOneLineOfDefaults)
{
    OrvendaAudioProcessor processor;
    const auto chunk = saveState(processor);
    // At least 10 bytes: the 8-byte header and the trailing zero leave room for some text.
    ASSERT_GT(chunk.getSize(), 9u);
    const auto* bytes = static_cast<const char*>(chunk.getData());
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes), 0x21324356u);
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes + 4), chunk.getSize() - 9);
    EXPECT_EQ(bytes[chunk.getSize() - 1], 0);

    const juce::String text(juce::CharPointer_UTF8(bytes + 8));
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Orvenda>")) << text;
    // Neither carriage return nor newline may appear: the whole document is one line.
    EXPECT_FALSE(text.containsAnyOf("\r\n"));

    const auto xml = juce::XmlDocument::parse(text);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getNumAttributes(), 0);
    ASSERT_EQ(xml->getNumChildElements(), 11);
    // Defaults in parameterIds order: gains 0, power 1, link 0, stereo_mode 2.
    const float defaults[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2};
    for (int i = 0; i < 11; ++i)
    {
        const auto* child = xml->getChildByAttribute("id", parameterIds[i]);
        ASSERT_NE(child, nullptr) << parameterIds[i];
        EXPECT_EQ(child->getTagName(), "PARAM");
        // Attribute order is checked as well, since it decides the saved bytes.
        EXPECT_EQ(child->getAttributeName(0), "id");
        EXPECT_EQ(child->getAttributeName(1), "value");
        EXPECT_EQ(child->getDoubleAttribute("value"), defaults[i]) << parameterIds[i];
    }
}

TEST(State, RoundTripRestoresEveryValueAndTheCurrentPreset)
{
    OrvendaAudioProcessor source;
    setDistinctState(source);
    const auto chunk = saveState(source);

    OrvendaAudioProcessor target;
    restore(target, chunk);
    // The map covers all eleven values; the byte-equal re-save then shows the rest of the tree
    // matches too.
    EXPECT_EQ(allValues(target), allValues(source));
    EXPECT_EQ(target.apvts.state["currentPreset"].toString(), "Drum Toaster");
    EXPECT_EQ(saveState(target), chunk);

    // A chunk without the name takes it away.
    OrvendaAudioProcessor fresh;
    // A restore replaces the root's properties rather than merging them, so the name disappears.
    restore(target, saveState(fresh));
    EXPECT_FALSE(target.apvts.state.hasProperty("currentPreset"));
}

TEST(State, DamagedOrForeignChunksChangeNothing)
{
    const auto deep = juce::String::repeatedString("<a>", 30000);
    const auto nestedInRoot = "<Orvenda>" + juce::String::repeatedString("<PARAM>", 40);

    const auto valid = stateXml("", param("ch1_input", "5"));
    const auto validChunk = envelope(valid);
    // Each case must leave every value and the preset name as setDistinctState set them: other or
    // differently cased roots, a header alone, an empty block, a wrong magic, a zero or negative
    // stored length, cut-off or non-XML text, and deep nesting at top level or inside the right
    // root.
    const struct
    {
        const char* name;
        juce::MemoryBlock chunk;
    } cases[] = {
        {"other root", envelope("<Orvendo>" + param("ch1_input", "5") + "</Orvendo>")},
        {"root in other case", envelope("<orvenda>" + param("ch1_input", "5") + "</orvenda>")},
        {"eight bytes", juce::MemoryBlock(validChunk.getData(), 8)},
        {"empty", juce::MemoryBlock()},
        {"wrong magic", envelope(valid, 0x21324357)},
        {"stored length zero", envelope(valid, 0x21324356, 0)},
        {"stored length negative", envelope(valid, 0x21324356, int(0x80000001u))},
        {"xml cut off", envelope(valid.dropLastCharacters(12))},
        {"not xml", envelope("ch1_input=5")},
        {"30000 nested elements", envelope(deep)},
        {"nested deeply inside the root", envelope(nestedInRoot)},
    };

    for (const auto& c : cases)
    {
        // A new processor per case, so the damage of one case cannot hide another's.
        OrvendaAudioProcessor processor;
        setDistinctState(processor);
        const auto before = allValues(processor);
        restore(processor, c.chunk);
        EXPECT_EQ(allValues(processor), before) << c.name;
        EXPECT_EQ(processor.apvts.state["currentPreset"].toString(), "Drum Toaster") << c.name;
    }

    OrvendaAudioProcessor processor;
    // A null pointer with a nonzero size must be refused as well; power keeps its default of 1.
    processor.setStateInformation(nullptr, 100);
    EXPECT_EQ(plainValue(processor.apvts, "power"), 1.0f);
}

// Values are taken from the chunk when present, clamped into range, and defaults fill the rest.
TEST(State, RestoredValuesAreClampedAndMissingOnesTakeDefaults)
{
    // Worked cases: 30 clamps to 12 and -30 to -12, 1.234 snaps to 1.23, 7 for stereo_mode clamps
    // to 2, 5 for power to 1 and -1 for link to 0; nan, inf, -inf and the overflowing 1e999 end at
    // 0 for a gain, and NaN at 2 for stereo_mode.
    const struct
    {
        const char* value;
        const char* id;
        float expected;
    } cases[] = {
        {"30", "ch1_input", 12.0f},   {"-30", "ch2_output", -12.0f}, {"1.234", "ch1_bass", 1.23f},
        {"7", "stereo_mode", 2.0f},   {"5", "power", 1.0f},          {"nan", "ch1_treble", 0.0f},
        {"inf", "ch2_bass", 0.0f},    {"-inf", "ch2_input", 0.0f},   {"1e999", "ch1_output", 0.0f},
        {"NaN", "stereo_mode", 2.0f}, {"-1", "link", 0.0f},
    };

    for (const auto& c : cases)
    {
        OrvendaAudioProcessor processor;
        setDistinctState(processor);
        restore(processor,
                envelope(stateXml("", param(c.id, c.value) + "<PARAM id=\"other\" value=\"3\"/>")));
        EXPECT_FLOAT_EQ(plainValue(processor.apvts, c.id), c.expected) << c.id << " = " << c.value;
        for (const char* id : parameterIds)
        {
            auto* p = processor.apvts.getParameter(id);
            // Each other parameter returns to its default rather than keeping the value
            // setDistinctState gave it, so a restore does not merge with the current values.
            if (juce::String(id) != c.id)
            {
                EXPECT_EQ(plainValue(processor.apvts, id), p->convertFrom0to1(p->getDefaultValue()))
                    << id << " after restoring only " << c.id;
            }
        }

        // A child that names no parameter stays in the tree and is saved again.
        const juce::String saved(
            juce::CharPointer_UTF8(static_cast<const char*>(saveState(processor).getData()) + 8));
        EXPECT_TRUE(saved.contains("id=\"other\"")) << saved;
    }
}

// The message thread's save first writes pending values into the tree, so the other
// thread saves before it, and once more after it.
TEST(State, AnotherThreadSavesTheBytesTheMessageThreadWould)
{
    using Values = std::vector<std::pair<const char*, float>>;
    // The cases feed numbers written differently from how the processor writes them, ids and
    // elements naming no parameter, PARAMs without a value, out-of-range values, a repeated id,
    // and restores that leave parameters out.
    const struct
    {
        const char* name;
        Values before;         // set and saved before the restore
        juce::String restored; // a tree's attributes and children; none for a fresh instance
        Values after;          // set after the restore, not yet in the tree
    } cases[] = {
        {"fresh instance", {}, {}, {{"ch1_input", 3.5f}, {"power", 0.0f}}},
        {"stored texts that read as the values",
         {},
         ">" + param("ch1_input", "0.1") + param("ch1_bass", "-3.25") + param("power", "1.0") +
             param("stereo_mode", "1") + param("ch2_output", "0.10000000149"),
         {{"ch1_bass", 4.0f}, {"ch1_bass", -3.25f}, {"ch2_input", 0.1f}}},
        {"unknown ids, other attributes and elements",
         {},
         " currentPreset=\"Bus Warmer\" colour=\"teal\">" + param("ch3_input", "5") +
             "<Extra a=\"1\"><Inner/></Extra>" + param("ch1_input", "2"),
         {{"ch1_input", -2.0f}}},
        {"missing values",
         {{"ch1_input", 6.0f}},
         "><PARAM id=\"ch1_input\"/><PARAM id=\"ch1_bass\"/><PARAM id=\"ch2_bass\"/>",
         {{"ch2_bass", 1.0f}}},
        {"values the parameters clamp",
         {{"ch1_input", 12.0f}},
         ">" + param("ch1_input", "30") + param("ch2_output", "-30") + param("link", "0.72"),
         {{"ch1_input", 11.0f}, {"ch1_input", 12.0f}}},
        {"one id twice and another element naming a parameter",
         {},
         ">" + param("ch1_input", "3") + param("ch1_input", "-4") + "<Knob id=\"ch2_bass\" value=\"5\"/>",
         {{"ch1_input", 1.0f}}},
        {"parameters left out",
         {{"ch1_treble", -7.0f}},
         ">" + param("ch1_treble", "4"),
         {{"stereo_mode", 0.0f}}},
    };

    for (const auto& c : cases)
    {
        OrvendaAudioProcessor processor;
        for (const auto& [id, value] : c.before)
            setPlainValue(processor.apvts, id, value);
        // Only the side effect matters: the before-values reach the tree; the returned chunk is
        // discarded.
        saveState(processor);
        // An empty restored text marks the fresh-instance case, which skips the restore.
        if (c.restored.isNotEmpty())
            restore(processor, envelope("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Orvenda" + c.restored +
                                        "</Orvenda>"));

        // Checked twice per case, right after the restore and again after further values are set,
        // each time around a single message-thread save.
        const auto expectTheSameBytes = [&processor, &c](const char* when)
        {
            const auto before = saveStateOnAnotherThread(processor);
            const auto onMessageThread = saveState(processor);
            const auto after = saveStateOnAnotherThread(processor);
            // Both XML texts are printed on failure so the differing element can be found.
            EXPECT_EQ(before, onMessageThread) << c.name << when << "\n"
                                               << xmlOf(before) << "\n"
                                               << xmlOf(onMessageThread);
            EXPECT_EQ(after, onMessageThread) << c.name << when << "\n" << xmlOf(after);
        };
        expectTheSameBytes(", restored");
        // A repeated id ends at its last value: ch1_bass goes to 4 and back to -3.25, the value
        // the restored tree already holds.
        for (const auto& [id, value] : c.after)
            setPlainValue(processor.apvts, id, value);
        expectTheSameBytes(", with values not yet in the tree");
    }
}

// A host may save while the message thread is still installing a restored tree that
// leaves parameters out; the store adds them afterwards.
TEST(State, ASaveDuringARestoreHoldsEveryParameter)
{
    // Saves on another thread when the store adds the first missing parameter to the new tree.
    struct SaveDuringRestore : juce::ValueTree::Listener
    {
        explicit SaveDuringRestore(OrvendaAudioProcessor& p)
            : processor(p)
        {
        }
        void valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) override
        {
            // Later additions are ignored once a chunk is held, so it shows the tree at its first
            // new child.
            if (saved.isEmpty())
                saved = saveStateOnAnotherThread(processor);
        }
        OrvendaAudioProcessor& processor;
        juce::MemoryBlock saved;
    };

    OrvendaAudioProcessor processor;
    setPlainValue(processor.apvts, "ch2_input", 5.0f);
    SaveDuringRestore listener(processor);
    // Registered only around the restore, so no later tree change can start another save.
    processor.apvts.state.addListener(&listener);
    // The restored tree names only ch1_input, so the other ten parameters are added to it while
    // the restore runs.
    restore(processor, envelope(stateXml(" currentPreset=\"Mono Punch\"", param("ch1_input", "4"))));
    processor.apvts.state.removeListener(&listener);

    const auto xml = juce::parseXML(xmlOf(listener.saved));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getStringAttribute("currentPreset"), "Mono Punch");
    std::set<juce::String> ids;
    // Only PARAM children carrying a value count; all eleven must be in the save taken during the
    // restore.
    for (const auto* child : xml->getChildWithTagNameIterator("PARAM"))
        if (child->hasAttribute("value"))
            ids.insert(child->getStringAttribute("id"));
    EXPECT_EQ(ids.size(), 11u) << xmlOf(listener.saved);
}

TEST(State, StoredLengthBeyondTheDataIsCutToTheBytesPresent)
{
    OrvendaAudioProcessor processor;
    // 1 << 30 is 1073741824 bytes, far beyond what the block holds.
    restore(processor, envelope(stateXml(" currentPreset=\"Tape Squeeze\"", param("ch1_bass", "3")),
                                0x21324356, 1 << 30));
    EXPECT_EQ(plainValue(processor.apvts, "ch1_bass"), 3.0f);
    EXPECT_EQ(processor.apvts.state["currentPreset"].toString(), "Tape Squeeze");
}

// Random, truncated and bit-flipped chunks: no crash, audio stays finite, a valid chunk still restores.
TEST(State, SurvivesThousandsOfDamagedChunks)
{
    OrvendaAudioProcessor source;
    setDistinctState(source);
    const auto valid = saveState(source);

    OrvendaAudioProcessor processor;
    // Prepared once, so each round's processBlock runs on whatever the previous restore left.
    processor.prepareToPlay(48000.0, 64);
    // A fixed seed makes every run apply the same damage.
    std::mt19937 random(1234);
    juce::MidiBuffer midi;

    for (int round = 0; round < 3000; ++round)
    {
        juce::MemoryBlock chunk(valid);
        // Rounds cycle through truncation to a random length from zero up to the full size, one to
        // eight bit flips, and up to 299 random bytes.
        switch (round % 3)
        {
        case 0:
            chunk.setSize(random() % (valid.getSize() + 1));
            break;
        case 1:
            for (int flips = 1 + int(random() % 8); flips > 0; --flips)
            {
                // bit indexes the whole chunk, so bit / 8 picks the byte and bit % 8 the bit in
                // it; bit 19 flips bit 3 of byte 2.
                const auto bit = random() % (chunk.getSize() * 8);
                static_cast<char*>(chunk.getData())[bit / 8] ^= char(1 << (bit % 8));
            }
            break;
        default:
            chunk.setSize(random() % 300);
            for (size_t i = 0; i < chunk.getSize(); ++i)
                static_cast<char*>(chunk.getData())[i] = char(random());
            // Half the time the random bytes sit behind a header copied from the valid chunk.
            if (chunk.getSize() >= 8 && random() % 2 == 0)
                std::memcpy(chunk.getData(), valid.getData(), 8);
            break;
        }
        restore(processor, chunk);

        auto buffer = makeNoise(64, unsigned(round));
        processor.processBlock(buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                ASSERT_TRUE(std::isfinite(buffer.getSample(ch, i))) << "round " << round;
    }

    // After all the damage a valid chunk must still restore every value and re-save byte for byte.
    restore(processor, valid);
    EXPECT_EQ(allValues(processor), allValues(source));
    EXPECT_EQ(saveState(processor), valid);
}

TEST(Processor, AcceptsOnlyStereoInToStereoOut)
{
    using Set = juce::AudioChannelSet;
    const struct
    {
        Set in, out;
        bool accepted;
    } cases[] = {
        {Set::stereo(), Set::stereo(), true},    {Set::mono(), Set::mono(), false},
        {Set::mono(), Set::stereo(), false},     {Set::stereo(), Set::disabled(), false},
        {Set::disabled(), Set::stereo(), false}, {Set::create5point1(), Set::create5point1(), false},
    };
    OrvendaAudioProcessor processor;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(c.in);
        layout.outputBuses.add(c.out);
        EXPECT_EQ(processor.checkBusesLayoutSupported(layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST(Processor, AnswersTheHostsQuestions)
{
    OrvendaAudioProcessor processor;
    EXPECT_EQ(processor.getName(), "Orvenda");
    EXPECT_EQ(processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE(processor.acceptsMidi());
    EXPECT_FALSE(processor.producesMidi());
    EXPECT_FALSE(processor.isMidiEffect());
    EXPECT_TRUE(processor.hasEditor());
    EXPECT_EQ(processor.getNumPrograms(), 1);
    // The single program ignores a request for index 5 and stays at 0.
    processor.setCurrentProgram(5);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    EXPECT_EQ(processor.getProgramName(0), "");
    EXPECT_EQ(processor.getBypassParameter(), nullptr);
    EXPECT_EQ(processor.getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(processor.getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ(processor.getTotalNumOutputChannels(), 2);
}

TEST(Processor, OffersElevenParametersInOrder)
{
    const struct
    {
        const char* name;
        float min, max, interval, def;
    } expected[] = {
        {"Ch1 Input", -12, 12, 0.01f, 0},
        {"Ch1 Bass", -12, 12, 0.01f, 0},
        {"Ch1 Treble", -12, 12, 0.01f, 0},
        {"Ch1 Output", -12, 12, 0.01f, 0},
        {"Ch2 Input", -12, 12, 0.01f, 0},
        {"Ch2 Bass", -12, 12, 0.01f, 0},
        {"Ch2 Treble", -12, 12, 0.01f, 0},
        {"Ch2 Output", -12, 12, 0.01f, 0},
        {"Power", 0, 1, 1, 1},
        {"Link", 0, 1, 1, 0},
        {"Stereo Mode", 0, 2, 1, 2},
    };
    OrvendaAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ(parameters.size(), 11);
    for (int i = 0; i < 11; ++i)
    {
        // Cast to RangedAudioParameter so ids, names and ranges read the same way for the gains,
        // both switches and the choice.
        auto* p = dynamic_cast<juce::RangedAudioParameter*>(parameters[i]);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getParameterID(), parameterIds[i]);
        EXPECT_EQ(p->getVersionHint(), 0);
        EXPECT_EQ(p->getName(100), expected[i].name);
        EXPECT_EQ(p->getNormalisableRange().start, expected[i].min);
        EXPECT_EQ(p->getNormalisableRange().end, expected[i].max);
        EXPECT_EQ(p->getNormalisableRange().interval, expected[i].interval);
        // A skew of 1 means the range is linear.
        EXPECT_EQ(p->getNormalisableRange().skew, 1.0f);
        // The default is held normalised, so it is converted back to a plain value before
        // comparing.
        EXPECT_EQ(p->convertFrom0to1(p->getDefaultValue()), expected[i].def);
        EXPECT_TRUE(p->isAutomatable());
        EXPECT_EQ(p->getLabel(), "");
    }
    // Indexes 8 and 9 are power and link; index 10 is stereo_mode.
    EXPECT_NE(dynamic_cast<juce::AudioParameterBool*>(parameters[8]), nullptr);
    EXPECT_NE(dynamic_cast<juce::AudioParameterBool*>(parameters[9]), nullptr);
    auto* mode = dynamic_cast<juce::AudioParameterChoice*>(parameters[10]);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->choices, juce::StringArray({"Mono", "Stereo", "Dual"}));
    // Values snap to the 0.01 grid.
    setPlainValue(processor.apvts, "ch1_input", 3.14159f);
    EXPECT_FLOAT_EQ(plainValue(processor.apvts, "ch1_input"), 3.14f);
}
