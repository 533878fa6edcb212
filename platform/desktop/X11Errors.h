#pragma once
// X11's errors for the desktop window, apart from the window's code (Xlib's names clash with the shell's).

struct SDL_Window;

namespace desktop {

// X11 reports a request on a window that is gone through an error handler whose default ends the process: this
// one calls windowLost (on the thread that made the request) when the window watched no longer exists, and lets
// every other error pass.
void InstallX11ErrorHandler(void (*windowLost)());
// The window whose loss counts (the one the game shows in); one made again replaces the lost one.
void WatchX11Window(SDL_Window* window);

}  // namespace desktop
