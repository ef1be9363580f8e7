#pragma once

// A minimal host written against the VST3 SDK's interfaces: the plug-in's component and
// edit controller, created through the module's factory and connected as a host connects
// them, with nothing of JUCE's hosting in between.
#include "ModuleFactory.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace hosting
{
inline bool sameIid(const Steinberg::TUID a, const Steinberg::TUID b)
{
    return Steinberg::FUnknownPrivate::iidEqual(a, b);
}

// The VST3 parameter ID of a parameter: the 31-multiplier string hash with the top bit cleared.
inline Steinberg::Vst::ParamID vst3ParameterId(const char* id)
{
    Steinberg::Vst::ParamID hash = 0;
    for (const char* c = id; *c != 0; ++c)
        hash = hash * 31 + Steinberg::Vst::ParamID(static_cast<unsigned char>(*c));
    return hash & 0x7fffffffu;
}

template <typename Interface> Steinberg::IPtr<Interface> queried(Steinberg::FUnknown* object)
{
    Interface* result = nullptr;
    object->queryInterface(Interface::iid, reinterpret_cast<void**>(&result));
    return Steinberg::owned(result);
}

// The SDK's interfaces are COM-like: objects are released, never deleted through them.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wnon-virtual-dtor")

struct HostApplication : Steinberg::Vst::IHostApplication
{
    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override
    {
        const char16_t text[] = u"Orvenda test host";
        std::copy(std::begin(text), std::end(text), name);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID, Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queriedIid, void** obj) override
    {
        if (sameIid(queriedIid, FUnknown::iid) || sameIid(queriedIid, IHostApplication::iid))
        {
            *obj = this;
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

// One plug-in instance. The module stays loaded until this goes, after everything the
// plug-in gave out has been released.
struct SdkPlugin
{
    SdkPlugin()
    {
        using namespace Steinberg;
        PClassInfo componentInfo{};
        module.factory->getClassInfo(0, &componentInfo);
        Vst::IComponent* createdComponent = nullptr;
        module.factory->createInstance(componentInfo.cid, Vst::IComponent::iid,
                                       reinterpret_cast<void**>(&createdComponent));
        component = owned(createdComponent);
        if (!component || component->initialize(&host) != kResultOk)
            throw std::runtime_error("no component");

        TUID controllerId{};
        component->getControllerClassId(controllerId);
        Vst::IEditController* createdController = nullptr;
        module.factory->createInstance(controllerId, Vst::IEditController::iid,
                                       reinterpret_cast<void**>(&createdController));
        controller = owned(createdController);
        if (!controller || controller->initialize(&host) != kResultOk)
            throw std::runtime_error("no edit controller");

        componentPoint = queried<Vst::IConnectionPoint>(component);
        controllerPoint = queried<Vst::IConnectionPoint>(controller);
        componentPoint->connect(controllerPoint);
        controllerPoint->connect(componentPoint);
    }

    ~SdkPlugin() { terminate(); }

    // Disconnects, terminates and releases the component and the controller.
    void terminate()
    {
        if (!component)
            return;
        componentPoint->disconnect(controllerPoint);
        controllerPoint->disconnect(componentPoint);
        controller->terminate();
        component->terminate();
        componentPoint = controllerPoint = nullptr;
        controller = nullptr;
        component = nullptr;
    }

    ModuleFactory module;
    HostApplication host;
    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentPoint, controllerPoint;
};
} // namespace hosting
