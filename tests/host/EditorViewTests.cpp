// The editor as a host shows it: the module's own view (IPlugView), created through its
// factory and edit controller and attached to a host's window by a minimal host written
// against the VST3 SDK's interfaces, which then imposes sizes on it with onSize, as a
// host's window does when the user drags its border.
#include "HostWindow.h"
#include "ModuleFactory.h"
#include "TestSupport.h"

#include "editor/PanelLayout.h"
#include "editor/PluginEditor.h"

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <functional>
#include <vector>

using namespace hosting;
using namespace Steinberg;

namespace
{
bool sameIid(const TUID a, const TUID b)
{
    return FUnknownPrivate::iidEqual(a, b);
}

// The SDK's interfaces are COM-like: objects are released, never deleted through them.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wnon-virtual-dtor")

struct HostApplication : Vst::IHostApplication
{
    tresult PLUGIN_API getName(Vst::String128 name) override
    {
        const char16_t text[] = u"Orvenda view test";
        std::copy(std::begin(text), std::end(text), name);
        return kResultOk;
    }
    tresult PLUGIN_API createInstance(TUID, TUID, void** obj) override
    {
        *obj = nullptr;
        return kNotImplemented;
    }
    tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) override
    {
        if (sameIid(queriedIid, FUnknown::iid) || sameIid(queriedIid, Vst::IHostApplication::iid))
        {
            *obj = this;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

// The host's side of the view: its window, and the answer to the plug-in's requests to
// resize it. An accepting host resizes its window and calls onSize with the size asked
// for, as hosts do; a refusing one keeps its window as it is. On Linux the frame is also
// the host's run loop: the plug-in's JUCE hands it its file descriptors, which the test
// program's own JUCE message loop serves, so the plug-in runs on this thread.
class Frame : public IPlugFrame
#if JUCE_LINUX
    ,
              public Linux::IRunLoop
#endif
{
public:
    Frame(HostWindow& w, bool acceptResize)
        : window(w)
        , accepts(acceptResize)
    {
    }

    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override
    {
        requests.push_back(*newSize);
        if (!accepts)
            return kResultFalse;
        window.setSize(newSize->getWidth(), newSize->getHeight());
        view->onSize(newSize);
        return kResultTrue;
    }

#if JUCE_LINUX
    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        handlers.push_back({handler, fd});
        juce::LinuxEventLoop::registerFdCallback(fd, [handler](int ready) { handler->onFDIsSet(ready); });
        return kResultTrue;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override
    {
        for (auto it = handlers.begin(); it != handlers.end();)
        {
            if (it->handler != handler)
            {
                ++it;
                continue;
            }
            juce::LinuxEventLoop::unregisterFdCallback(it->fd);
            it = handlers.erase(it);
        }
        return kResultTrue;
    }
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler*, Linux::TimerInterval) override
    {
        return kNotImplemented;
    }
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler*) override
    {
        return kNotImplemented;
    }
#endif

    tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) override
    {
        if (sameIid(queriedIid, FUnknown::iid) || sameIid(queriedIid, IPlugFrame::iid))
        {
            *obj = static_cast<IPlugFrame*>(this);
            return kResultOk;
        }
#if JUCE_LINUX
        if (sameIid(queriedIid, Linux::IRunLoop::iid))
        {
            *obj = static_cast<Linux::IRunLoop*>(this);
            return kResultOk;
        }
#endif
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override
    {
        return 1;
    }
    uint32 PLUGIN_API release() override
    {
        return 1;
    }

    std::vector<ViewRect> requests;

private:
    HostWindow& window;
    const bool accepts;
#if JUCE_LINUX
    struct Handler
    {
        Linux::IEventHandler* handler;
        int fd;
    };
    std::vector<Handler> handlers;
#endif
};

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

// Runs the message loop until the condition holds, for a few seconds at most.
bool waitUntil(const std::function<bool()>& condition)
{
    for (int i = 0; i < 500 && !condition(); ++i)
        testing_support::pumpMessages(10);
    return condition();
}

template <typename Interface> IPtr<Interface> queried(FUnknown* object)
{
    Interface* result = nullptr;
    object->queryInterface(Interface::iid, reinterpret_cast<void**>(&result));
    return owned(result);
}

// The plug-in's component and controller, connected as a host connects them, and the
// controller's editor view attached to a window of the view's own size.
struct OpenView
{
    explicit OpenView(bool acceptResize)
    {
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

        view = owned(controller->createView(Vst::ViewType::kEditor));
        if (!view || view->isPlatformTypeSupported(HostWindow::platformType()) != kResultTrue)
            throw std::runtime_error("no editor view");
        const auto size = reportedSize();
        window = std::make_unique<HostWindow>(size.getWidth(), size.getHeight());
        frame = std::make_unique<Frame>(*window, acceptResize);
        view->setFrame(frame.get());
        if (view->attached(window->handle(), HostWindow::platformType()) != kResultOk)
            throw std::runtime_error("the view did not attach");
        frame->requests.clear();
    }

    // The view goes last: until it does, this thread stays the plug-in's message thread,
    // on which the plug-in's timers must end.
    ~OpenView()
    {
        view->removed();
        view->setFrame(nullptr);
        componentPoint->disconnect(controllerPoint);
        controllerPoint->disconnect(componentPoint);
        controller->terminate();
        component->terminate();
        componentPoint = controllerPoint = nullptr;
        controller = nullptr;
        component = nullptr;
        view = nullptr;
    }

    ViewRect reportedSize() const
    {
        ViewRect size{};
        view->getSize(&size);
        return size;
    }

    // What the window shows once the plug-in has painted all of it again.
    juce::Image repaintedPicture()
    {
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

    ModuleFactory module;
    HostApplication host;
    IPtr<Vst::IComponent> component;
    IPtr<Vst::IEditController> controller;
    IPtr<Vst::IConnectionPoint> componentPoint, controllerPoint;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<Frame> frame;
    IPtr<IPlugView> view;
};

struct ImposedSize
{
    int width, height;               // what the host's window is given
    int allowedWidth, allowedHeight; // the panel's size for it
};

// The same window, drawn by the editor in this program at the allowed size. (It stores
// its width as the plug-in's editor does: read the stored width before.)
juce::Image expectedPanel(int width, int height)
{
    OrvendaAudioProcessor processor;
    OrvendaAudioProcessorEditor editor(processor);
    editor.setSize(width, height);
    return editor.createComponentSnapshot(editor.getLocalBounds(), false);
}

bool inMeter(int x, int y, int panelWidth)
{
    // The needles move with the plug-in's own timer, so the meters are not compared.
    const float scale = float(panelWidth) / float(panel::designWidth);
    for (const auto& pivot : panel::needlePivots)
        if (juce::Rectangle<float>(pivot.x - 150.0f, pivot.y - 150.0f, 300.0f, 160.0f)
                .contains(float(x) / scale, float(y) / scale))
            return true;
    return false;
}

// Checks the window's picture: the panel at the top left at the allowed size, the same as
// the editor draws it at that size outside the meters, and the panel's dark colour in the
// rest of the window.
void expectUndistortedPanel(const juce::Image& shown, const ImposedSize& size)
{
    const auto expected = expectedPanel(size.allowedWidth, size.allowedHeight);
    int wrongPanelPixels = 0, wrongFillPixels = 0;
    for (int y = 0; y < shown.getHeight(); ++y)
        for (int x = 0; x < shown.getWidth(); ++x)
        {
            const auto pixel = shown.getPixelAt(x, y);
            if (x >= expected.getWidth() || y >= expected.getHeight())
            {
                wrongFillPixels += pixel != panel::darkColour ? 1 : 0;
                continue;
            }
            if (inMeter(x, y, size.allowedWidth))
                continue;
            const auto want = expected.getPixelAt(x, y);
            const int difference = std::max({std::abs(int(pixel.getRed()) - int(want.getRed())),
                                             std::abs(int(pixel.getGreen()) - int(want.getGreen())),
                                             std::abs(int(pixel.getBlue()) - int(want.getBlue()))});
            wrongPanelPixels += difference > 2 ? 1 : 0;
        }
    EXPECT_EQ(wrongPanelPixels, 0) << size.width << " x " << size.height;
    EXPECT_EQ(wrongFillPixels, 0) << size.width << " x " << size.height;
}

// Sizes a host may impose, and the panel the editor's rules allow for each: the limits
// 800 x 252 to 2000 x 630 and the 2000 : 630 aspect; the largest such size inside the
// window when one fits.
const ImposedSize imposedSizes[] = {
    {1400, 700, 1400, 441},
    {2400, 630, 2000, 630},
    {600, 400, 800, 252},
    {1000, 200, 800, 252},
};

int storedWidth()
{
    return PluginSettings().getWindowWidth();
}

// The host's window takes a size and tells the view, as when the user drags its border.
void impose(OpenView& open, int width, int height)
{
    ViewRect rect(0, 0, width, height);
    open.frame->requests.clear();
    open.window->setSize(width, height);
    open.view->onSize(&rect);
}

void expectOneRequestFor(const OpenView& open, const ImposedSize& size)
{
    EXPECT_EQ(open.frame->requests.size(), 1u) << size.width << " x " << size.height;
    if (open.frame->requests.empty())
        return;
    EXPECT_EQ(open.frame->requests.back().getWidth(), size.allowedWidth);
    EXPECT_EQ(open.frame->requests.back().getHeight(), size.allowedHeight);
}

void expectReportedSize(const OpenView& open, int width, int height)
{
    const auto reported = open.reportedSize();
    EXPECT_EQ(reported.getWidth(), width);
    EXPECT_EQ(reported.getHeight(), height);
}

// Leaves the picture for people to look at, where the build keeps its pictures.
void savePicture([[maybe_unused]] const juce::Image& picture, [[maybe_unused]] const ImposedSize& size)
{
#ifdef ORVENDA_VIEW_PICTURES
    const juce::File folder(ORVENDA_VIEW_PICTURES);
    folder.createDirectory();
    const auto file = folder.getChildFile("view-refused-" + juce::String(size.width) + "x" +
                                          juce::String(size.height) + ".png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat().writeImageToStream(picture, out);
#endif
}
} // namespace

TEST(EditorView, ImposedSizesAreTakenBackToAllowedOnesThatTheHostAdopts)
{
    OpenView open(true);
    for (const auto& size : imposedSizes)
    {
        impose(open, size.width, size.height);
        expectOneRequestFor(open, size);
        expectReportedSize(open, size.allowedWidth, size.allowedHeight);
        EXPECT_EQ(storedWidth(), size.allowedWidth);
        expectUndistortedPanel(open.repaintedPicture(), size);
    }
}

TEST(EditorView, AHostThatRefusesShowsTheUndistortedPanelInItsWindow)
{
    OpenView open(false);
    for (const auto& size : imposedSizes)
    {
        impose(open, size.width, size.height);
        // A host that insists on its size is asked only once.
        ViewRect again(0, 0, size.width, size.height);
        open.view->onSize(&again);

        expectOneRequestFor(open, size);
        expectReportedSize(open, size.allowedWidth, size.allowedHeight);
        EXPECT_EQ(storedWidth(), size.allowedWidth);
        const auto picture = open.repaintedPicture();
        savePicture(picture, size);
        expectUndistortedPanel(picture, size);
    }
}

TEST(EditorView, AllowedSizesAreTakenAsTheyAre)
{
    OpenView open(false);
    // 1003 x 315 is a window the editor opens at itself: 315.945 high by the ratio.
    for (const auto& size : {ImposedSize{1200, 378, 1200, 378}, ImposedSize{1003, 315, 1003, 315}})
    {
        impose(open, size.width, size.height);
        EXPECT_TRUE(open.frame->requests.empty());
        expectReportedSize(open, size.width, size.height);
        EXPECT_EQ(storedWidth(), size.width);
        expectUndistortedPanel(open.repaintedPicture(), size);
    }
}
