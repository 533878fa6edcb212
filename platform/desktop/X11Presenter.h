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
    // Begin in two halves, for a thread of its own that shows the pictures: Prepare, with the window system's
    // thread, makes the connection and the images for this window and size (false as Begin's null); Rows, on any
    // one thread at a time after it, waits until the next image is free and gives its rows.
    bool Prepare(SDL_Window* window, int width, int height);
    uint8_t* Rows(int& stride);
    // Whether Prepare has made what this window and size need (so it would change nothing).
    bool IsPreparedFor(SDL_Window* window, int width, int height) const;
    // Hands the rows filled since Begin or Rows to the X server and returns at once; the memory is not written
    // again before the server has copied it out.
    void Show();
    // Waits until the server has drawn every picture handed over (before the screen is read back).
    void Finish();
    // Lets go of the connection and the shared memory.
    void Close();
    bool Failed() const { return m_Failed; }

  private:
    struct Buffer;
    bool Open(SDL_Window* window);
    static unsigned long WindowOf(SDL_Window* window);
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

// RGBA rows, bottom row first (as GL reads them), as the X server's true-colour rows: top row first, each pixel B, G,
// R, unused; stride in bytes.
void RowsForX11(const uint8_t* bottomUp, int width, int height, uint8_t* rows, int stride);

}  // namespace desktop
