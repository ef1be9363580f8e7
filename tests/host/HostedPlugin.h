#pragma once

// Loads the built module through JUCE's own VST3 hosting, the way a DAW does.
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace hosting
{
// The module under test: the bundle folder on Linux, the inner DLL on Windows.
inline juce::File modulePath()
{
    return juce::File(juce::SystemStats::getEnvironmentVariable("ORVENDA_VST3", {}));
}

inline juce::PluginDescription describeModule()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, modulePath().getFullPathName());
    if (types.size() != 1)
        throw std::runtime_error("expected one plug-in in " + modulePath().getFullPathName().toStdString());
    return *types[0];
}

inline std::unique_ptr<juce::AudioPluginInstance> createInstance(double sampleRate = 48000.0,
                                                                 int blockSize = 256)
{
    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription(describeModule(), sampleRate, blockSize, error);
    if (instance == nullptr)
        throw std::runtime_error("could not create the plug-in: " + error.toStdString());
    return instance;
}

inline juce::AudioProcessorParameter* findParameter(juce::AudioPluginInstance& instance,
                                                    const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName(100) == name)
            return parameter;
    return nullptr;
}

// The component state (the plug-in's own bytes plus the wrapper's trailer) that a
// host stores in its project, from the host-side state of an instance.
inline juce::MemoryBlock componentState(juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState, component;
    instance.getStateInformation(hostState);
    if (const auto xml =
            juce::AudioProcessor::getXmlFromBinary(hostState.getData(), int(hostState.getSize())))
        if (const auto* child = xml->getChildByName("IComponent"))
            component.fromBase64Encoding(child->getAllSubText());
    return component;
}

// Hands the instance a component state, as a host does when it opens a project.
inline void setComponentState(juce::AudioPluginInstance& instance, const juce::MemoryBlock& component)
{
    juce::XmlElement state("VST3PluginState");
    state.createNewChildElement("IComponent")->addTextElement(component.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary(state, hostState);
    instance.setStateInformation(hostState.getData(), int(hostState.getSize()));
}

// The wrapper's trailer: 8 zero bytes, the private value tree, its 64-bit size and this tag.
inline constexpr char privateDataTag[] = "JUCEPrivateData";

// The plug-in's own chunk inside a component state, with the wrapper's trailer taken off.
inline juce::MemoryBlock withoutTrailer(const juce::MemoryBlock& component)
{
    const auto tagSize = sizeof(privateDataTag) - 1;
    const auto* bytes = static_cast<const char*>(component.getData());
    if (component.getSize() < tagSize + 16 ||
        std::memcmp(bytes + component.getSize() - tagSize, privateDataTag, tagSize) != 0)
        return component;
    juce::uint64 privateSize = 0;
    std::memcpy(&privateSize, bytes + component.getSize() - tagSize - 8, 8);
    privateSize = juce::ByteOrder::swapIfBigEndian(privateSize);
    if (privateSize + tagSize + 16 > component.getSize())
        return component;
    return juce::MemoryBlock(bytes, component.getSize() - tagSize - 16 - size_t(privateSize));
}
} // namespace hosting
