#pragma once
// X11's errors for the desktop window, apart from the window's code (Xlib's names clash with the shell's).

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace desktop {

// X11 reports a request on a window that is gone through an error handler whose default ends the process: this
// one calls windowLost (on the thread that made the request) when the window watched no longer exists, and lets
// every other error pass.
void InstallX11ErrorHandler(void (*windowLost)());
// The window whose loss counts (the one the game shows in); one made again replaces the lost one.
void WatchX11Window(SDL_Window* window);
// What the X server shows where the window is (read from the root window, so the picture is the display's own,
// after every request sent before it), as RGBA rows, top row first. False on another window system, or when the
// window is not wholly on the screen.
bool ReadX11DisplayedPicture(SDL_Window* window, std::vector<uint8_t>& rgba, int& width, int& height);

}  // namespace desktop
