#pragma once
// Shows a frame on an X11 window through a shared-memory image (MIT-SHM): the X server copies the picture out of
// memory both processes map, where the window system's software swap writes every frame's pixels through the
// X socket. Kept apart from the window's code (Xlib's names clash with the shell's).

#include <cstdint>

struct SDL_Window;

namespace desktop {

class X11Presenter {
  public:
    X11Presenter() = default;
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    // The rows to fill for a picture of width x height, top row first, each pixel 4 bytes B, G, R, unused (the
    // server's 24-bit true colour in memory order); stride in bytes. Null where this window cannot be shown so
    // (not X11, no MIT-SHM, another pixel layout, a segment refused): the caller then swaps as before.
    uint8_t* Begin(SDL_Window* window, int width, int height, int& stride);
    // Hands the rows filled since Begin to the X server and returns at once; the memory is not written again before
    // the server has copied it out.
    void Show();
    // Waits until the server has drawn every picture handed over (before the screen is read back).
    void Finish();
    // Lets go of the connection and the shared memory.
    void Close();
    bool Failed() const { return m_Failed; }

  private:
    struct Buffer;
    bool Open(SDL_Window* window);
    bool MakeBuffers(int width, int height);
    void FreeBuffers();
    void WaitFor(int index);

    void* m_Display = nullptr;  // a connection of its own, so the completions reach nobody else's event queue
    unsigned long m_Window = 0;
    void* m_Gc = nullptr;
    void* m_Visual = nullptr;
    int m_Depth = 0;
    int m_CompletionType = -1;
    int m_Width = 0, m_Height = 0;
    int m_Current = 0;
    Buffer* m_Buffers = nullptr;  // two, shown in turn
    bool m_Failed = false;
};

}  // namespace desktop
