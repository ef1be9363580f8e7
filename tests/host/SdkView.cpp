/*
 * Implements the view side of the SDK host. waitUntil pumps the message loop while polling a
 * condition. On Linux, RunLoop passes the plug-in's file descriptors to JUCE's event loop, keeping
 * a reference to each handler and counting callbacks. Frame records each resizeView request and
 * answers it according to its HostResize policy. OpenView creates the view from SdkPlugin's
 * controller, builds the window and then the frame, attaches the view and later detaches it in its
 * ViewClose order.
 */
#include "SdkView.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Steinberg;

namespace hosting
{
bool waitUntil(const std::function<bool()>& condition)
{
    // At most 500 rounds of pumpMessages(10); the check after the loop reports a condition that
    // became true only in the last round.
    for (int i = 0; i < 500 && !condition(); ++i)
        testing_support::pumpMessages(10);
    return condition();
}

#if JUCE_LINUX
RunLoop::~RunLoop()
{
    // Whatever a faulty plug-in left registered is no longer served; its handlers may be gone.
    for (const auto& registration : registrations)
        juce::LinuxEventLoop::unregisterFdCallback(registration.fd);
}

tresult PLUGIN_API RunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (handler == nullptr)
        return kInvalidArgument;
    // onePerCall refuses a second registration of a descriptor already registered, since that host
    // keys its loop by descriptor.
    if (reading == Unregistering::onePerCall && registeredFds().count(fd) != 0)
        return kInvalidArgument;
    // The reference is held until unregisterEventHandler releases it, so RunLoop::references-style
    // counts on the plug-in's handler stay balanced.
    handler->addRef();
    registrations.push_back({handler, fd});
    // The lambda calls the raw handler pointer, which the addRef above keeps alive while the
    // descriptor is registered.
    juce::LinuxEventLoop::registerFdCallback(fd,
                                             [this, handler](int ready)
                                             {
                                                 ++callbacks;
                                                 handler->onFDIsSet(ready);
                                             });
    return kResultTrue;
}

tresult PLUGIN_API RunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
    bool found = false;
    for (auto it = registrations.begin(); it != registrations.end();)
    {
        if (it->handler != handler)
        {
            ++it;
            continue;
        }
        juce::LinuxEventLoop::unregisterFdCallback(it->fd);
        // erase returns the next element, so the loop goes on without skipping any entry.
        it = registrations.erase(it);
        handler->release();
        found = true;
        // onePerCall undoes only the first matching registration per call.
        if (reading == Unregistering::onePerCall)
            return kResultTrue;
    }
    // Reaching here under onePerCall means no registration held the handler.
    if (reading == Unregistering::onePerCall)
        return kResultFalse;
    // everyRegistration reports kInvalidArgument only when the handler had no registration at all.
    return found ? kResultTrue : kInvalidArgument;
}

tresult PLUGIN_API RunLoop::queryInterface(const TUID queriedIid, void** obj)
{
    if (sameIid(queriedIid, FUnknown::iid) || sameIid(queriedIid, Linux::IRunLoop::iid))
    {
        // Each reference handed out is counted in references and must be returned through release
        // before the test ends.
        addRef();
        *obj = this;
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

std::multiset<int> RunLoop::registeredFds() const
{
    std::multiset<int> fds;
    for (const auto& registration : registrations)
        fds.insert(registration.fd);
    return fds;
}
#endif

tresult PLUGIN_API Frame::resizeView(IPlugView* view, ViewRect* newSize)
{
    // Every request is recorded, refused ones too, before the answer is chosen.
    requests.push_back(*newSize);
    if (answer == HostResize::refuses)
        return kResultFalse;
    if (answer == HostResize::keepsItsWindow)
        return view->onSize(newSize);
    // redoesItsOwnSize shares only this comparison; otherwise it takes the same path as accepts
    // here. A request equal to the current size (for example 800x600 asked while getSize gives
    // 800x600) succeeds without touching the window.
    if (answer == HostResize::comparesSizeFirst || answer == HostResize::redoesItsOwnSize)
    {
        ViewRect current{};
        view->getSize(&current);
        if (current.getWidth() == newSize->getWidth() && current.getHeight() == newSize->getHeight())
            return kResultTrue;
    }
    window.setSize(newSize->getWidth(), newSize->getHeight());
    view->onSize(newSize);
    return kResultTrue;
}

tresult PLUGIN_API Frame::queryInterface(const TUID queriedIid, void** obj)
{
    if (sameIid(queriedIid, FUnknown::iid) || sameIid(queriedIid, IPlugFrame::iid))
    {
        *obj = static_cast<IPlugFrame*>(this);
        return kResultOk;
    }
#if JUCE_LINUX
    // The run loop's queryInterface takes the reference, so references counts what the plug-in
    // holds.
    if (sameIid(queriedIid, Linux::IRunLoop::iid))
        return runLoop->queryInterface(queriedIid, obj);
#endif
    *obj = nullptr;
    return kNoInterface;
}

OpenView::OpenView(HostResize hostResize, ViewClose order, RunLoop* sharedRunLoop)
    : resize(hostResize)
    , closeOrder(order)
    , runLoop(sharedRunLoop)
{
#if JUCE_LINUX
    // Without a shared run loop each view's frame gets one owned by this OpenView.
    if (runLoop == nullptr)
    {
        ownRunLoop = std::make_unique<RunLoop>();
        runLoop = ownRunLoop.get();
    }
#endif
    open();
}

OpenView::~OpenView()
{
    if (view)
    {
        // Detaches in the removedFirst order, whatever closeOrder says, before the plug-in
        // terminates.
        view->removed();
        view->setFrame(nullptr);
    }
    plugin.terminate();
    view = nullptr;
}

void OpenView::open()
{
    // The created view is taken over by the IPtr without another addRef.
    view = owned(plugin.controller->createView(Vst::ViewType::kEditor));
    if (!view || view->isPlatformTypeSupported(HostWindow::platformType()) != kResultTrue)
        throw std::runtime_error("no editor view");
    const auto size = reportedSize();
    // The window is created at the size the view reports before it is attached.
    window = std::make_unique<HostWindow>(size.getWidth(), size.getHeight());
    frame = std::make_unique<Frame>(*window, resize, runLoop);
    view->setFrame(frame.get());
    if (view->attached(window->handle(), HostWindow::platformType()) != kResultOk)
        throw std::runtime_error("the view did not attach");
    // Requests made while attaching are cleared, so tests see only those that come after.
    frame->requests.clear();
}

void OpenView::close()
{
    if (closeOrder == ViewClose::removedFirst)
    {
        view->removed();
        view->setFrame(nullptr);
    }
    else if (closeOrder == ViewClose::frameClearedFirst)
    {
        view->setFrame(nullptr);
        view->removed();
    }
    // The view is released before the frame and window it may still refer to; under releasedOnly
    // this is the only step.
    view = nullptr;
    frame = nullptr;
    window = nullptr;
}

ViewRect OpenView::reportedSize() const
{
    ViewRect size{};
    view->getSize(&size);
    return size;
}

juce::Image OpenView::repaintedPicture()
{
    // Marker pixels left by markUnpainted show where the plug-in has not yet painted; the wait
    // ends once none remain.
    window->markUnpainted();
    juce::Image picture;
    const auto painted = [&]
    {
        picture = window->grab();
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (picture.getPixelAt(x, y).getARGB() == HostWindow::marker)
                    return false;
        return true;
    };
    if (!waitUntil(painted))
        ADD_FAILURE() << "the plug-in did not paint all of its window";
    return picture;
}
} // namespace hosting
