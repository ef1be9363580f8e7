#pragma once

// The plug-in's editor view (IPlugView) in the minimal SDK host: the host's window, its
// frame with the host's answer to resize requests, on Linux the host's run loop, and the
// orders in which hosts close a view.
#include "HostWindow.h"
#include "SdkHost.h"

#include <pluginterfaces/gui/iplugview.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace hosting
{
// How a host answers the plug-in's IPlugFrame::resizeView.
enum class HostResize
{
    accepts,           // resizes its window and calls onSize with the size asked for
    refuses,           // keeps its window as it is
    comparesSizeFirst, // as the SDK's example host: does nothing when the view's getSize
                       // already equals the size asked for, else accepts
    keepsItsWindow,    // as Ardour when the user has dragged its window's border: calls
                       // onSize with the size asked for but keeps its window as it is
    redoesItsOwnSize,  // compares getSize first, as the SDK's example host; and as that host's
                       // own resize handling does, once onSize returns it sizes its window for
                       // the view to the size it was handling again, and lays out nothing more
};

// How a host closes a view.
enum class ViewClose
{
    removedFirst,      // removed(), then setFrame(nullptr): Ardour
    frameClearedFirst, // setFrame(nullptr), then removed(): the SDK's example host, Audacity, MuseScore
    releasedOnly,      // the view is released without either
};

// Runs the message loop until the condition holds, for a few seconds at most.
bool waitUntil(const std::function<bool()>& condition);

class RunLoop;

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wnon-virtual-dtor")

#if JUCE_LINUX
// What one unregisterEventHandler call undoes. The interface does not say, and hosts differ.
enum class Unregistering
{
    everyRegistration, // every registration of the handler (Ardour 7.3)
    onePerCall,        // as the VST3 SDK's example host, whose run loop is keyed by descriptor:
                       // the first registration that holds the handler, and kResultFalse once
                       // none is left; a descriptor already registered is refused
};

// A host's run loop, which a host may share among all its frames. It serves the plug-in's
// file descriptors from this program's own JUCE message loop (so the plug-in runs on this
// thread), holds a reference to each handler while it is registered, as a host's smart
// pointers do, and counts what the plug-in registered and the references it took.
class RunLoop : public Steinberg::Linux::IRunLoop
{
public:
    explicit RunLoop(Unregistering unregistering = Unregistering::everyRegistration)
        : reading(unregistering)
    {
    }
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler*,
                                                Steinberg::Linux::TimerInterval) override
    {
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler*) override
    {
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queriedIid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return Steinberg::uint32(++references); }
    Steinberg::uint32 PLUGIN_API release() override { return Steinberg::uint32(--references); }

    // One entry per registration now held.
    std::multiset<int> registeredFds() const;

    int references = 0; // taken by the plug-in and not yet returned
    int callbacks = 0;  // made to the plug-in's handlers

private:
    struct Registration
    {
        Steinberg::Linux::IEventHandler* handler;
        int fd;
    };
    const Unregistering reading;
    std::vector<Registration> registrations;
};
#endif

// The host's side of one view: its window, and on Linux the run loop it hands out.
class Frame : public Steinberg::IPlugFrame
{
public:
    Frame(HostWindow& w, HostResize resize, RunLoop* hostRunLoop)
        : answer(resize)
        , window(w)
        , runLoop(hostRunLoop)
    {
    }

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view,
                                             Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queriedIid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::vector<Steinberg::ViewRect> requests;
    const HostResize answer;

private:
    HostWindow& window;
    RunLoop* const runLoop;
};

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

// A plug-in instance whose editor view is attached to a host window of the view's size.
class OpenView
{
public:
    // On Linux the view's frame hands out the given run loop, or one of its own.
    explicit OpenView(HostResize resize, ViewClose closeOrder = ViewClose::removedFirst,
                      RunLoop* sharedRunLoop = nullptr);
    // Detaches a view still open (removed(), then setFrame(nullptr)); the plug-in goes
    // before its view, so that the plug-in's timers end on this thread (the last view
    // leaving gives the plug-in's JUCE back a message thread of its own).
    ~OpenView();
    OpenView(const OpenView&) = delete;
    OpenView& operator=(const OpenView&) = delete;

    // A new view of the same instance, as when the user opens the window again.
    void open();
    // Closes the view in this host's order and releases it, with the host's window. Only
    // while another view stays open, for the reason above.
    void close();

    Steinberg::ViewRect reportedSize() const;

    // What the window shows once the plug-in has painted all of it again.
    juce::Image repaintedPicture();

    SdkPlugin plugin;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<Frame> frame;
    Steinberg::IPtr<Steinberg::IPlugView> view;

private:
    const HostResize resize;
    const ViewClose closeOrder;
#if JUCE_LINUX
    std::unique_ptr<RunLoop> ownRunLoop;
#endif
    RunLoop* runLoop = nullptr;
};
} // namespace hosting
