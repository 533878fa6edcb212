#include "platform/desktop/X11Errors.h"

#include <SDL.h>
#include <X11/Xlib.h>
// The window system's record of an SDL window, with its X11 part.
#define SDL_VIDEO_DRIVER_X11 1
#include <SDL_syswm.h>

#include <atomic>

namespace desktop {
namespace {

void (*s_WindowLost)() = nullptr;
std::atomic<unsigned long> s_Watched{0};

int OnX11Error(Display*, XErrorEvent* error) {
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

}  // namespace desktop
