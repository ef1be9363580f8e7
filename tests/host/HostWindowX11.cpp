/*
 * X11 implementation of the host window: its own display connection, and a window that the
 * Composite extension redirects into an off-screen pixmap from which the pixels are read. The
 * constructor needs a display and Composite and throws without either. markUnpainted fills the
 * window and its subwindows in the marker colour, then sends exposures to the direct children.
 * grab flushes pending drawing, names the window's current pixmap and converts its pixels to RGB
 * through the colour masks of the window's visual.
 */
#include "HostWindow.h"

#include <pluginterfaces/gui/iplugview.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

#include <stdexcept>

namespace hosting
{
struct HostWindow::Native
{
    // Opened in the constructor and closed in the destructor, one connection per window.
    Display* display = nullptr;
    Window window = 0;
    int width = 0, height = 0;
};

HostWindow::HostWindow(int width, int height)
    : native(std::make_unique<Native>())
{
    auto& n = *native;
    n.display = XOpenDisplay(nullptr);
    if (n.display == nullptr)
        throw std::runtime_error("no X display");
    int eventBase = 0, errorBase = 0;
    if (!XCompositeQueryExtension(n.display, &eventBase, &errorBase))
        throw std::runtime_error("the X server has no Composite extension");

    const auto root = DefaultRootWindow(n.display);
    n.width = width;
    n.height = height;
    // Zero border width, border pixel and background pixel.
    n.window = XCreateSimpleWindow(n.display, root, 0, 0, unsigned(width), unsigned(height), 0, 0, 0);
    // Drawn into a pixmap of its own, never onto the screen: its whole area can be read,
    // however large, and nothing else on the screen covers it.
    XCompositeRedirectWindow(n.display, n.window, CompositeRedirectManual);
    // Redirection is set before mapping, so the window's contents never reach the screen.
    XMapWindow(n.display, n.window);
    // The pointer stays off the window, so that nothing in it shows a hover state.
    XWarpPointer(n.display, 0, root, 0, 0, 0, 0, DisplayWidth(n.display, 0) - 1,
                 DisplayHeight(n.display, 0) - 1);
    // Waits until the server has handled the requests above, so the window exists and is mapped
    // before a view is attached to it.
    XSync(n.display, False);
}

HostWindow::~HostWindow()
{
    XDestroyWindow(native->display, native->window);
    XCloseDisplay(native->display);
}

void* HostWindow::handle() const
{
    // The X window ID travels in the pointer, as the X11 embed platform type expects.
    return reinterpret_cast<void*>(native->window);
}

const char* HostWindow::platformType()
{
    return Steinberg::kPlatformTypeX11EmbedWindowID;
}

void HostWindow::setSize(int width, int height)
{
    native->width = width;
    native->height = height;
    XResizeWindow(native->display, native->window, unsigned(width), unsigned(height));
    // Waiting for the resize keeps area(), the window and the pixmap that grab names in agreement.
    XSync(native->display, False);
}

juce::Rectangle<int> HostWindow::area() const
{
    return {native->width, native->height};
}

juce::Rectangle<int> HostWindow::readable() const
{
    // The off-screen pixmap holds the whole window, so all of it can be read, even beyond the
    // screen's size.
    return area();
}

void HostWindow::markUnpainted()
{
    auto& n = *native;
    XGCValues values{};
    // Dropping the alpha byte leaves the colour's 0xRRGGBB bits as the pixel value.
    values.foreground = marker & 0xFFFFFF;
    // IncludeInferiors lets the fill cover the plug-in's subwindows instead of being clipped by
    // them.
    values.subwindow_mode = IncludeInferiors;
    const auto gc = XCreateGC(n.display, n.window, GCForeground | GCSubwindowMode, &values);
    XFillRectangle(n.display, n.window, gc, 0, 0, unsigned(n.width), unsigned(n.height));
    XFreeGC(n.display, gc);

    // An exposure makes the plug-in's windows paint themselves again.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(n.display, n.window, &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
            XClearArea(n.display, children[i], 0, 0, 0, 0, True);
        XFree(children);
    }
    XSync(n.display, False);
}

juce::Image HostWindow::grab() const
{
    auto& n = *native;
    XSync(n.display, False);
    // The pixmap is named anew on each grab, because resizing the window gives it a new one.
    const auto pixmap = XCompositeNameWindowPixmap(n.display, n.window);
    XImage* image =
        XGetImage(n.display, pixmap, 0, 0, unsigned(n.width), unsigned(n.height), AllPlanes, ZPixmap);
    // XGetImage copies the pixels, so the pixmap can be freed at once.
    XFreePixmap(n.display, pixmap);
    if (image == nullptr)
        throw std::runtime_error("cannot read the window's pixels");

    // A pixmap's image carries no colour masks; the window's visual has them.
    XWindowAttributes attributes{};
    XGetWindowAttributes(n.display, n.window, &attributes);
    const auto channel = [](unsigned long pixel, unsigned long mask)
    {
        // Example: with mask 0x00FF00 and pixel 0x123456, eight shifts leave mask 0xFF and pixel
        // 0x1234, so the result is 0x34; a zero mask gives 0.
        while (mask != 0 && (mask & 1) == 0)
        {
            mask >>= 1;
            pixel >>= 1;
        }
        return juce::uint8(pixel & mask);
    };

    juce::Image picture(juce::Image::RGB, n.width, n.height, false);
    juce::Image::BitmapData out(picture, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < n.height; ++y)
        for (int x = 0; x < n.width; ++x)
        {
            const auto pixel = XGetPixel(image, x, y);
            const auto* visual = attributes.visual;
            out.setPixelColour(x, y,
                               juce::Colour(channel(pixel, visual->red_mask),
                                            channel(pixel, visual->green_mask),
                                            channel(pixel, visual->blue_mask)));
        }
    XDestroyImage(image);
    return picture;
}
} // namespace hosting
