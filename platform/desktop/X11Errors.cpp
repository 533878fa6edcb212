/*
 * Connects the SDL window to Xlib in two ways. A process-wide error handler compares the window
 * named in an error with the one being watched and calls back when that window is gone, and a
 * reader copies the window's rectangle out of the root window as RGBA. WatchX11Window sets the
 * window the handler compares with, so it has to be called again for a window made anew.
 */
#include "platform/desktop/X11Errors.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// The window system's record of an SDL window, with its X11 part.
#define SDL_VIDEO_DRIVER_X11 1
#include <SDL_syswm.h>

#include <atomic>

namespace desktop {
namespace {

void (*s_WindowLost)() = nullptr;
// Atomic because Xlib runs the handler on whichever thread meets the error, while the window may
// be changed on another.
std::atomic<unsigned long> s_Watched{0};

int OnX11Error(Display*, XErrorEvent* error) {
    // Requests that draw name a drawable, so a lost window can come back as either error.
    const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (gone && error->resourceid == s_Watched.load() && s_WindowLost != nullptr) s_WindowLost();
    return 0;
}

}  // namespace

void InstallX11ErrorHandler(void (*windowLost)()) {
    s_WindowLost = windowLost;
    XSetErrorHandler(&OnX11Error);
}

void WatchX11Window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
        s_Watched = static_cast<unsigned long>(info.info.x11.window);
    else
        s_Watched = 0;
}

namespace {

// A channel of an X pixel as 8 bits, from its mask.
uint8_t Channel(unsigned long pixel, unsigned long mask) {
    // Without this the loop below would never find a set bit.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    // Scales to the full range: mask 0xf800 gives shift 11 and a top value of 31, so a channel of
    // 16 becomes 16 * 255 / 31 = 131.
    return uint8_t(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

}  // namespace

bool ReadX11DisplayedPicture(SDL_Window* window, std::vector<uint8_t>& rgba, int& width, int& height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    const Window shown = info.info.x11.window;
    // The swap's picture went over this connection: once the server has answered, it has drawn it.
    XSync(display, False);
    XWindowAttributes attributes, screen;
    const Window root = DefaultRootWindow(display);
    if (XGetWindowAttributes(display, shown, &attributes) == 0 || XGetWindowAttributes(display, root, &screen) == 0)
        return false;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, shown, root, 0, 0, &x, &y, &child);
    // XGetImage fails for a rectangle reaching beyond the root window, so a window partly off the
    // screen is refused first.
    if (attributes.width <= 0 || attributes.height <= 0 || x < 0 || y < 0 || x + attributes.width > screen.width ||
        y + attributes.height > screen.height)
        return false;
    XImage* image =
        XGetImage(display, root, x, y, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    width = image->width;
    height = image->height;
    // Filling with 255 makes each pixel opaque, since the loop writes only the three colour bytes.
    rgba.assign(size_t(width) * size_t(height) * 4, 255);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            uint8_t* out = rgba.data() + (size_t(row) * size_t(width) + size_t(column)) * 4;
            out[0] = Channel(pixel, image->red_mask);
            out[1] = Channel(pixel, image->green_mask);
            out[2] = Channel(pixel, image->blue_mask);
        }
    XDestroyImage(image);
    return true;
}

}  // namespace desktop
