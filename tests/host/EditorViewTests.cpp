// The editor as a host shows it: the module's own view (IPlugView), created through its
// factory and edit controller and attached to a host's window by a minimal host written
// against the VST3 SDK's interfaces, which then imposes sizes on it with onSize, as a
// host's window does when the user drags its border, and answers the editor's own
// requests to resize as different hosts do.
#include "Mouse.h"
#include "SdkView.h"
#include "TestSupport.h"

#include "editor/PanelLayout.h"
#include "editor/PluginEditor.h"

using namespace hosting;
using namespace Steinberg;

namespace
{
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
// window when one fits, else one larger than the window in width, height or both.
const ImposedSize imposedSizes[] = {
    {1400, 700, 1400, 441}, // too high for its width
    {2400, 630, 2000, 630}, // too wide
    {600, 400, 800, 252},   // too narrow
    {1000, 200, 800, 252},  // too low
    {600, 200, 800, 252},   // too narrow and too low
};

int storedWidth()
{
    return PluginSettings().getWindowWidth();
}

// The host's window takes a size and tells the view, as when the user drags its border.
// The view makes its own request once onSize has returned. Most hosts then lay their window
// out again, as after a resize: while the view reports another size than the window's, they
// give the view the window's size again.
void impose(OpenView& open, int width, int height)
{
    ViewRect rect(0, 0, width, height);
    open.frame->requests.clear();
    open.window->setSize(width, height);
    open.view->onSize(&rect);
    if (open.frame->answer == HostResize::redoesItsOwnSize)
    {
        open.window->setSize(width, height);
        testing_support::pumpMessages(30);
        return;
    }
    for (int pass = 0; pass < 3; ++pass)
    {
        testing_support::pumpMessages(30);
        const auto reported = open.reportedSize();
        const auto window = open.window->area();
        if (reported.getWidth() == window.getWidth() && reported.getHeight() == window.getHeight())
            break;
        ViewRect windowSize(0, 0, window.getWidth(), window.getHeight());
        open.view->onSize(&windowSize);
    }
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

void expectWindowSize(const OpenView& open, int width, int height)
{
    EXPECT_EQ(open.window->area().getWidth(), width);
    EXPECT_EQ(open.window->area().getHeight(), height);
}

const char* hostName(HostResize host)
{
    switch (host)
    {
    case HostResize::accepts:
        return "a host that accepts";
    case HostResize::refuses:
        return "a host that refuses";
    case HostResize::comparesSizeFirst:
        return "a host that compares the view's size first";
    case HostResize::keepsItsWindow:
        return "a host that takes the size asked for but keeps its window";
    case HostResize::redoesItsOwnSize:
        return "a host that sizes its window again once onSize returns";
    }
    return "";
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

// Imposes each size on a view in this host's window: the host is asked once for the allowed
// size, the view reports it and stores its width, and the window shows the undistorted
// panel; the window takes the allowed size only when the host lets it follow.
void imposeEachSize(HostResize host, bool windowFollows)
{
    SCOPED_TRACE(hostName(host));
    OpenView open(host);
    for (const auto& size : imposedSizes)
    {
        impose(open, size.width, size.height);
        expectOneRequestFor(open, size);
        expectReportedSize(open, size.allowedWidth, size.allowedHeight);
        expectWindowSize(open, windowFollows ? size.allowedWidth : size.width,
                         windowFollows ? size.allowedHeight : size.height);
        EXPECT_EQ(storedWidth(), size.allowedWidth);
        const auto picture = open.repaintedPicture();
        if (!windowFollows)
            savePicture(picture, size);
        expectUndistortedPanel(picture, size);
    }
}
} // namespace

TEST(EditorView, ImposedSizesAreTakenBackToAllowedOnesThatTheHostAdopts)
{
    for (const auto host : {HostResize::accepts, HostResize::comparesSizeFirst, HostResize::redoesItsOwnSize})
        imposeEachSize(host, true);
}

// A host that insists on its window's size is asked only once.
TEST(EditorView, AHostThatKeepsItsWindowShowsTheUndistortedPanelInIt)
{
    for (const auto host : {HostResize::refuses, HostResize::keepsItsWindow})
        imposeEachSize(host, false);
}

TEST(EditorView, AllowedSizesAreTakenAsTheyAre)
{
    OpenView open(HostResize::refuses);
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

namespace
{
// The user drags the editor's resize corner by the given width, at the panel's aspect.
void dragResizeCorner(Mouse& mouse, OpenView& open, int distance)
{
    const auto start = open.window->area().getBottomRight() - juce::Point<int>(4, 4);
    const auto end = start + juce::Point<int>(distance, distance * panel::designHeight / panel::designWidth);
    mouse.moveTo(start);
    testing_support::pumpMessages(50);
    mouse.press(true);
    testing_support::pumpMessages(50);
    for (int step = 1; step <= 8; ++step)
    {
        mouse.moveTo(start + (end - start) * step / 8);
        testing_support::pumpMessages(30);
    }
    mouse.press(false);
    testing_support::pumpMessages(300);
}
} // namespace

// The editor resizes itself and asks the host to follow: the host's window and the view's
// reported size end at the editor's new size. (The mouse is the display's one pointer: these
// tests run on an X display of their own.)
TEST(EditorViewResizeCorner, TheEditorsOwnResizeReachesTheHost)
{
    for (const auto host : {HostResize::accepts, HostResize::comparesSizeFirst})
    {
        SCOPED_TRACE(hostName(host));
        OpenView open(host);
        Mouse mouse;
        for (const int distance : {500, -300})
        {
            const auto before = open.window->area();
            dragResizeCorner(mouse, open, distance);
            const auto reported = open.reportedSize();
            EXPECT_NE(reported.getWidth(), before.getWidth()) << "the drag resized nothing";
            expectWindowSize(open, reported.getWidth(), reported.getHeight());
            EXPECT_EQ(storedWidth(), reported.getWidth());
            const ImposedSize size{reported.getWidth(), reported.getHeight(), reported.getWidth(),
                                   reported.getHeight()};
            expectUndistortedPanel(open.repaintedPicture(), size);
        }
    }
}
