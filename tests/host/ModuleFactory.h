/*
 * Opens the module's binary, calls its exported GetPluginFactory and holds the factory until
 * destruction, throwing if either step fails; query asks that factory for further interfaces.
 */
#pragma once

// The module's factory, reached directly through its exported entry point, as a host
// written against the VST3 SDK reaches it.
#include "HostedPlugin.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <stdexcept>

namespace hosting
{
struct ModuleFactory
{
    juce::DynamicLibrary library;
    Steinberg::IPluginFactory* factory = nullptr;

    ModuleFactory()
    {
        auto binary = modulePath();
        // A bundle folder resolves to its Linux binary; a file path is opened as it is.
        if (binary.isDirectory())
            binary = binary.getChildFile("Contents/x86_64-linux/Orvenda.so");
        if (!library.open(binary.getFullPathName()))
            throw std::runtime_error("cannot open " + binary.getFullPathName().toStdString());
        using GetFactory = Steinberg::IPluginFactory*(PLUGIN_API*)();
        if (auto getFactory = reinterpret_cast<GetFactory>(library.getFunction("GetPluginFactory")))
            factory = getFactory();
        if (factory == nullptr)
            throw std::runtime_error("no factory");
    }
    // The factory is released in the destructor body, so the library member is still open at that
    // point.
    ~ModuleFactory() { factory->release(); }

    template <typename Interface> Steinberg::IPtr<Interface> query()
    {
        Interface* result = nullptr;
        factory->queryInterface(Interface::iid, reinterpret_cast<void**>(&result));
        // owned takes over the reference that queryInterface added; an unsupported interface gives
        // an empty pointer.
        return Steinberg::owned(result);
    }
};
} // namespace hosting
