/*
 * Windows implementation of the host window: a visible popup at the screen's top left, of a window
 * class registered on first use, whose pixels are read back from the screen. markUnpainted paints
 * the readable part in the marker colour and invalidates the window and its children so the
 * plug-in repaints. grab copies that same readable part into a 32-bit bitmap and converts it into
 * a JUCE image.
 */
#include "HostWindow.h"

#include <pluginterfaces/gui/iplugview.h>

#include <windows.h>

#include <stdexcept>

namespace hosting
{
struct HostWindow::Native
{
    // The stored size is kept in step by setSize, because area() and readable() read it rather
    // than asking the system.
    HWND window = nullptr;
    int width = 0, height = 0;
};

namespace
{
const wchar_t* windowClass()
{
    // The static lambda registers the class once per process, when the first window is made; the
    // name is a literal, so the returned pointer stays valid.
    static const auto* const name = []
    {
        WNDCLASSW description{};
        description.lpfnWndProc = DefWindowProcW;
        description.hInstance = GetModuleHandleW(nullptr);
        description.lpszClassName = L"OrvendaHostWindow";
        RegisterClassW(&description);
        return description.lpszClassName;
    }();
    return name;
}
} // namespace

HostWindow::HostWindow(int width, int height)
    : native(std::make_unique<Native>())
{
    native->width = width;
    native->height = height;
    // Without WS_CLIPCHILDREN, so that drawing on it covers the plug-in's windows too.
    native->window = CreateWindowExW(0, windowClass(), L"Orvenda view test", WS_POPUP | WS_VISIBLE, 0, 0,
                                     width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (native->window == nullptr)
        throw std::runtime_error("cannot create the host's window");
}

HostWindow::~HostWindow()
{
    DestroyWindow(native->window);
}

void* HostWindow::handle() const
{
    return native->window;
}

const char* HostWindow::platformType()
{
    return Steinberg::kPlatformTypeHWND;
}

void HostWindow::setSize(int width, int height)
{
    native->width = width;
    native->height = height;
    SetWindowPos(native->window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

juce::Rectangle<int> HostWindow::area() const
{
    return {native->width, native->height};
}

// Example: a 3000 by 800 window on a 1920 by 1080 screen gives 1920 by 800.
juce::Rectangle<int> HostWindow::readable() const
{
    // Only what lies on the screen is kept: the window stands at the screen's top left.
    return juce::Rectangle<int>(native->width, native->height)
        .getIntersection({GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

void HostWindow::markUnpainted()
{
    // Only the readable part is filled, so the marker and grab cover the same area.
    const auto area = readable();
    if (HDC dc = GetDC(native->window))
    {
        const RECT rect{0, 0, area.getWidth(), area.getHeight()};
        // The marker's red, green and blue bytes are taken from its packed 0xAARRGGBB form; the
        // alpha byte is not used.
        const auto brush = CreateSolidBrush(RGB((marker >> 16) & 0xFF, (marker >> 8) & 0xFF, marker & 0xFF));
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
        ReleaseDC(native->window, dc);
    }
    // RDW_ALLCHILDREN queues a paint for the plug-in's child windows as well, so they draw over
    // the marker.
    RedrawWindow(native->window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

juce::Image HostWindow::grab() const
{
    const auto area = readable();
    juce::Image picture(juce::Image::RGB, area.getWidth(), area.getHeight(), false);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = area.getWidth();
    info.bmiHeader.biHeight = -area.getHeight(); // top row first
    info.bmiHeader.biPlanes = 1;
    // 32-bit BI_RGB rows have no padding, and each pixel is stored as blue, green, red and an
    // unused byte; read as a little-endian word that is 0x00RRGGBB, the layout juce::Colour takes.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    HDC windowDc = GetDC(native->window);
    HDC memoryDc = CreateCompatibleDC(windowDc);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const auto previous = SelectObject(memoryDc, bitmap);
    // The copy is taken from the window's device context, so it holds only what the screen shows
    // at that moment, child windows included.
    BitBlt(memoryDc, 0, 0, area.getWidth(), area.getHeight(), windowDc, 0, 0, SRCCOPY);
    // The blit must be complete before bits is read.
    GdiFlush();

    juce::Image::BitmapData out(picture, juce::Image::BitmapData::writeOnly);
    const auto* pixels = static_cast<const juce::uint32*>(bits);
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            out.setPixelColour(x, y, juce::Colour(pixels[y * area.getWidth() + x] | 0xFF000000u));

    // The original bitmap is selected back before the DIB is deleted, because a bitmap still
    // selected into a device context cannot be deleted.
    SelectObject(memoryDc, previous);
    DeleteObject(bitmap);
    DeleteDC(memoryDc);
    ReleaseDC(native->window, windowDc);
    return picture;
}
} // namespace hosting
