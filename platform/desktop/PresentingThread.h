#pragma once
// Shows the window's frames from a thread of its own, so the main thread goes on with the next frame while the last
// one is read back, turned into the X server's pixel order and handed over. At its present the main thread only
// copies the frame within GL (into one of two copies) and fences the copy; the thread, with a context of its own
// sharing the main one's objects, waits for the fence, reads the copy and shows it through shared memory.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace desktop {

class X11Presenter;

// When a frame's parts happened on the main thread: the refresh it started at and the end of its events (both its
// present's start where no refresh came since the present before), its present begun, and handed over (the copy
// queued, or the picture given to the window system); and the interval it was due in (the display link's, seconds).
struct FrameMoments {
    std::chrono::steady_clock::time_point refreshStart, refreshEnd, presentStart, handed;
    double interval = 1.0 / 60.0;
};

class PresentingThread {
  public:
    // glBlitFramebuffer's signature (ES 3's or an ES 2 extension's).
    typedef void (*BlitFunction)(int, int, int, int, int, int, int, int, unsigned, unsigned);
    // Called on the thread as each frame is handed to the X server.
    typedef std::function<void(const FrameMoments& moments, std::chrono::steady_clock::time_point shown)> ShownCall;

    PresentingThread() = default;
    ~PresentingThread();
    PresentingThread(const PresentingThread&) = delete;
    PresentingThread& operator=(const PresentingThread&) = delete;

    // Main thread, the main context current: starts the thread with a context sharing the main context's objects.
    // False, with the reason, where the display has no fences or the context cannot be made or made current there.
    bool Start(void* eglDisplay, void* mainContext, BlitFunction blit, X11Presenter* presenter, ShownCall shown,
               std::string* why);
    bool IsRunning() const { return m_Thread.joinable(); }
    // Main thread, the main context current: queues the copy of the frame (the renderbuffer's colour, width x height)
    // and hands it over; waits first while both copies are still being read. The device's bindings are put back as
    // they were. False (nothing handed over) where the copy cannot be made.
    bool Hand(uint32_t renderbuffer, int width, int height, FrameMoments moments);
    // Waits until every frame handed over has been shown.
    void Drain();
    // After Drain: the last frame shown, as read (RGBA rows, bottom row first).
    const std::vector<uint8_t>& LastFrame() const { return m_Rows; }
    // Ends the thread after the frames handed over are shown, and lets go of its context; with the main context
    // current, also of the copies (deleteCopies false: that context is gone, and its names with it).
    void Stop(bool deleteCopies);

  private:
    struct Job {
        int slot = 0;
        uint64_t generation = 0;
        void* sync = nullptr;
        int width = 0, height = 0;
        FrameMoments moments;
    };
    bool MakeCopies(int width, int height);
    void DeleteCopies();
    void Run();

    void* m_Display = nullptr;
    void* m_Context = nullptr;
    void* m_Surface = nullptr;  // a small pbuffer where the display has no surfaceless contexts
    BlitFunction m_Blit = nullptr;
    X11Presenter* m_Presenter = nullptr;
    ShownCall m_Shown;
    std::thread m_Thread;

    // The main context's: the frame's framebuffer for the copy's source, and each copy with its framebuffer.
    uint32_t m_Source = 0;
    uint32_t m_Copies[2] = {0, 0};
    uint32_t m_CopyFramebuffers[2] = {0, 0};
    int m_CopyWidth = 0, m_CopyHeight = 0;
    uint64_t m_Generation = 0;  // advances with each pair of copies made, so the thread attaches the new ones
    int m_Next = 0;

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<Job> m_Queue;  // handed over, not shown yet (oldest first)
    bool m_Reading[2] = {false, false};
    bool m_Stopping = false;
    bool m_Started = false, m_StartFailed = false;
    std::string m_StartError;
    std::vector<uint8_t> m_Rows;  // the thread's, read while nothing is queued
};

}  // namespace desktop
