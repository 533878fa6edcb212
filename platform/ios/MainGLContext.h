#pragma once
// The main display's OpenGL ES context, headless: Mesa's surfaceless EGL platform gives a context
// without a window, made current without a surface. Framebuffer 0 of such a context is incomplete,
// so the main display is a framebuffer object with an RGBA8 colour buffer and a DEPTH24_STENCIL8
// buffer. One context per process (Mesa reads its version override once per process); devices that
// come and go reset it instead of making another.
//
// The shell's graphics seams (start-up, present, thread ownership, the invalid-state query) are
// installed over this context by InstallMainGLContextSeams; the application shell later installs
// its own seam bodies over the same context.

#include <cstdint>
#include <string>
#include <vector>

namespace ios {

struct MainGLDisplayInfo {
    int level = 0;  // 2 or 3: the OpenGL ES level the context reports
    int width = 0;
    int height = 0;
    uint32_t framebuffer = 0;  // the main display's framebuffer object
    uint32_t colorBuffer = 0;  // RGBA8 renderbuffer
    uint32_t depthBuffer = 0;  // DEPTH24_STENCIL8 renderbuffer
};

// Creates the display and the context of that level (2 or 3) the first time, makes it current on
// the calling thread and (re)creates the main display at the size. False with the reason in error
// when Mesa gives no such context (a level-3 request in a process whose version override says 2.0
// is refused, as the real platform would refuse it).
bool StartMainGLContext(int level, int width, int height, std::string* error = nullptr);
bool HasMainGLContext();
const MainGLDisplayInfo& GetMainGLDisplay();

// Thread ownership: the context is current on at most one thread at a time.
bool AcquireMainGLContext();
void ReleaseMainGLContext();
// True when the context is current on the calling thread.
bool IsMainGLContextCurrent();

// Between devices: deletes and remakes the main display's buffers, unbinds programs, buffers and
// textures and restores the default state the next device expects; the context stays.
void ResetMainGLContext();

// Presents the main display: counts the present and, when snapshots are on, reads the colour buffer
// back (RGBA, bottom row first) before the frame is discarded.
void PresentMainGLDisplay();
uint64_t GetMainGLPresentCount();
void SetMainGLPresentSnapshots(bool enabled);
const std::vector<uint8_t>& GetLastMainGLPresentSnapshot();

// A window's context in place of the surfaceless one (the desktop window's back end): made at the level asked
// for, handed over with the EGL display, context and window surface it is made current with. Set before the
// first context is started; the main display stays a framebuffer object, which the window's present copies
// onto the window's surface.
struct WindowGLContext {
    void* display = nullptr;
    void* context = nullptr;
    void* surface = nullptr;
};
using WindowGLContextFactory = bool (*)(int level, WindowGLContext& out, std::string* error);
void SetWindowGLContextFactory(WindowGLContextFactory factory);
// The window's surface after the back end rebuilt a lost one; made current at once on the owning thread.
void SetMainGLSurface(void* surface);

// After the window's context was lost and the back end made a new one on the window: the factory's new context
// becomes the main one, current on this thread; the main display's names died with the old one and are forgotten.
// Its buffers are made again by RemakeMainGLDisplayBuffers once the engine has made its own objects again (a dead
// name the engine still deletes must not be a new buffer's).
bool ReplaceLostMainGLContext(std::string* error);
bool RemakeMainGLDisplayBuffers();

// The main context's generation: it changes each time a lost context is replaced. A GL name made under an older
// generation died with its context; Mesa hands the same numbers out again, so such a name is dropped, never deleted
// or bound. Tests advance it as a replacement would, without a window.
uint64_t MainGLContextGeneration();
void AdvanceMainGLContextGenerationForTests();

// A context sharing the main one's objects, for a thread of its own, which makes it current there without a surface:
// null when there is no main context or its display cannot make a context current without one; `display` receives
// the display it belongs to, which the thread passes back (it never reads the main context's state). Made on the
// thread that owns the main context; destroyed with DestroySharedGLContext once no thread has it current.
// Null too on Mesa's software rasterisers (llvmpipe, softpipe), unless allowed: there, each write or read-back of a
// buffer or texture in one context checks whether any other context of the screen has it in a draw not yet made, and
// reads the other contexts' queued draws without their locks while their threads change them, so two contexts drawing
// on two threads at once end in a read of freed memory in one of them (a crash in a draw, or the heap corrupted).
void* CreateSharedGLContext(void** display);
// The GL suites allow them there: each waits for the thread's draws, so the two contexts barely overlap.
void AllowSharedGLContextsOnSoftwareRenderer(bool allowed);
// On the thread that uses it: makes the shared context current (null: none current on this thread).
bool MakeSharedGLContextCurrent(void* display, void* context);
void DestroySharedGLContext(void* display, void* context);
// Called before the main context is given up (it was lost and is replaced), so that the contexts sharing its objects
// stop first.
void SetSharedGLContextsStopper(void (*stop)());

// Whether the driver carries out the contexts' GL calls on a thread of its own (Mesa's GL thread, which the player
// turns on with `mesa_glthread`): a call that must answer (an error read, a query) then waits for that thread, and
// first carries out on the calling thread the calls not yet handed over, which a flush hands over.
bool GLCallsGoThroughDriverThread();
// Before a call that waits for the driver (a map, a read, data beyond what the driver's queue copies): where the calls
// go through the driver's thread and a draw is held since they were last handed over, hands it the calls still held, so
// that the call waits for that thread rather than carrying out the draws on this one. With only state calls held the
// call carries them out itself, as cheap as handing them over and waiting for the thread. Without such a thread it
// does nothing.
void HandHeldGLCallsToDriverThread();
// On the thread whose context makes them: a draw or other work the driver's thread does at length was queued (a clear,
// a blit, new storage, a shader's build: the device notes its draws, and the GLES entry points the rest), and the calls
// held were handed over (a flush at the present). Both mark what HandHeldGLCallsToDriverThread looks at.
void NoteGLDrawQueued();
void NoteGLCallsHandedOver();
// The most bytes of data a call hands over that the driver's thread copies into its queue (the call then does not
// wait); a call with more waits for the thread.
constexpr int kDriverThreadQueuedDataBytes = 4096;

// The shell's graphics seams of the player (start-up, present, ownership, invalid-state query).
void InstallMainGLContextSeams();

}  // namespace ios
