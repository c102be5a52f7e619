#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

// What the X server shows where a component's window is, read back from the screen with XGetImage
// on a connection of our own: not what the component would paint, but what is on screen (other
// windows above it included). JUCE loads
// libX11 at run time and the tests do not link it, so it is loaded the same way; Xlib's headers
// (whose macros clash with JUCE's names) are kept out, every X type is handled as an opaque pointer.
namespace guitest
{
inline juce::Image grabFromXServer (juce::Component& component)
{
    auto* peer = component.getPeer();
    void* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL);
    if (peer == nullptr || x11 == nullptr)
        return {};

    using XId = unsigned long;
    using OpenDisplay = void* (*) (const char*);
    using CloseDisplay = int (*) (void*);
    using GetGeometry = int (*) (void*, XId, XId*, int*, int*, unsigned int*, unsigned int*, unsigned int*,
                                 unsigned int*);
    using Translate = int (*) (void*, XId, XId, int, int, int*, int*, XId*);
    using GetImage = void* (*) (void*, XId, int, int, unsigned int, unsigned int, unsigned long, int);
    using GetPixel = unsigned long (*) (void*, int, int);
    using DestroyImage = int (*) (void*);
    auto open = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
    auto close = reinterpret_cast<CloseDisplay> (dlsym (x11, "XCloseDisplay"));
    auto geometry = reinterpret_cast<GetGeometry> (dlsym (x11, "XGetGeometry"));
    auto translate = reinterpret_cast<Translate> (dlsym (x11, "XTranslateCoordinates"));
    auto getImage = reinterpret_cast<GetImage> (dlsym (x11, "XGetImage"));
    auto getPixel = reinterpret_cast<GetPixel> (dlsym (x11, "XGetPixel"));
    auto destroy = reinterpret_cast<DestroyImage> (dlsym (x11, "XDestroyImage"));
    if (open == nullptr || close == nullptr || geometry == nullptr || translate == nullptr
        || getImage == nullptr || getPixel == nullptr
        || destroy == nullptr)
        return {};

    void* display = open (nullptr);
    if (display == nullptr)
        return {};

    juce::Image result;
    const auto window = (XId) (juce::pointer_sized_uint) peer->getNativeHandle();
    XId root = 0, child = 0;
    int x = 0, y = 0, rootX = 0, rootY = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    constexpr unsigned long allPlanes = ~0ul;
    constexpr int zPixmap = 2;
    // A 24- or 32-bit TrueColor window (Xvfb's and JUCE's default): pixels are 0x..RRGGBB.
    if (geometry (display, window, &root, &x, &y, &w, &h, &border, &depth) != 0 && w > 0 && h > 0
        && (depth == 24 || depth == 32) && translate (display, window, root, 0, 0, &rootX, &rootY, &child) != 0)
    {
        // Read from the root window: what is on screen there, other windows above it included.
        if (void* image = getImage (display, root, rootX, rootY, w, h, allPlanes, zPixmap))
        {
            result = juce::Image (juce::Image::ARGB, (int) w, (int) h, false);
            for (int py = 0; py < (int) h; ++py)
                for (int px = 0; px < (int) w; ++px)
                    result.setPixelAt (px, py, juce::Colour ((juce::uint32) ((getPixel (image, px, py) & 0xfffffful) | 0xff000000ul)));
            destroy (image);
        }
    }
    close (display);
    return result;
}
} // namespace guitest
