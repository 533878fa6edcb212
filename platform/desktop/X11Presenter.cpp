/*
 * Shows pictures in an X11 window through two shared-memory images, on a connection of its own.
 * Prepare opens the connection and makes the images for a window and size; then, for each frame,
 * Rows gives the memory to fill and Show sends it and turns to the other image. Rows first waits
 * until the server has finished with the image it returns, so a picture is not overwritten while
 * being read. RowsForX11 turns GL's rows into the order the images need.
 */
#include "platform/desktop/X11Presenter.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
// The window system's record of an SDL window, with its X11 part.
#define SDL_VIDEO_DRIVER_X11 1
#include <SDL_syswm.h>

#include <cstring>
#include <string>

namespace desktop {

struct X11Presenter::Buffer {
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    bool attached = false;
    // The request that handed the picture over; its memory is free once the server has got past it.
    unsigned long request = 0;
    // True from Show until WaitFor or Finish knows that the server has got past the request.
    bool shown = false;
};

namespace {

Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

// An Xlib error handler receives no pointer from its caller, so the refusal is passed through this
// flag.
bool s_Refused = false;
int OnAttachError(Display*, XErrorEvent*) {
    s_Refused = true;
    return 0;
}

}  // namespace

X11Presenter::~X11Presenter() { Close(); }

unsigned long X11Presenter::WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return static_cast<unsigned long>(info.info.x11.window);
}

// On failure the connection may be left half set up; Prepare then calls Close, which copes with
// missing parts.
bool X11Presenter::Open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return false;
    const unsigned long shownWindow = static_cast<unsigned long>(info.info.x11.window);
    if (m_Display != nullptr && shownWindow == m_Window) return true;
    // A window made again (the old one was taken away) is shown through a new connection to the same server.
    Close();
    m_Failed = false;
    const char* name = DisplayString(info.info.x11.display);
    // Request numbers and events belong to a connection, so WaitFor's count and its completion
    // events stay apart from SDL's.
    Display* display = XOpenDisplay(name);
    if (display == nullptr) return false;
    m_Display = display;
    m_Window = shownWindow;
    int major = 0, minor = 0;
    Bool pixmaps = False;
    XWindowAttributes attributes;
    if (!XShmQueryVersion(display, &major, &minor, &pixmaps) ||
        XGetWindowAttributes(display, Window(m_Window), &attributes) == 0)
        return false;
    const Visual* visual = attributes.visual;
    // Only the layout the rows are written in: 8 bits a channel, blue in the lowest byte.
    if (visual == nullptr || visual->c_class != TrueColor || visual->red_mask != 0xff0000 ||
        visual->green_mask != 0xff00 || visual->blue_mask != 0xff || (attributes.depth != 24 && attributes.depth != 32))
        return false;
    m_Visual = attributes.visual;
    m_Depth = attributes.depth;
    m_Gc = XCreateGC(display, Window(m_Window), 0, nullptr);
    // Extension events are numbered from a base the server chooses, so the type is known only at
    // run time.
    m_CompletionType = XShmGetEventBase(display) + ShmCompletion;
    return m_Gc != nullptr;
}

// A false return can leave one buffer complete and the other partly made; FreeBuffers checks each
// part, so the caller's Close cleans up either way.
bool X11Presenter::MakeBuffers(int width, int height) {
    Display* display = AsDisplay(m_Display);
    m_Buffers = new Buffer[2];
    for (int i = 0; i < 2; ++i) {
        Buffer& buffer = m_Buffers[i];
        // Made without memory first, because only the image tells how long a row is. At 32 bits a
        // pixel a row 960 wide takes 3,840 bytes, and 640 rows take 2,457,600.
        buffer.image = XShmCreateImage(display, static_cast<Visual*>(m_Visual), unsigned(m_Depth), ZPixmap, nullptr,
                                       &buffer.segment, unsigned(width), unsigned(height));
        if (buffer.image == nullptr || buffer.image->bits_per_pixel != 32 || buffer.image->byte_order != LSBFirst)
            return false;
        const size_t bytes = size_t(buffer.image->bytes_per_line) * size_t(height);
        buffer.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (buffer.segment.shmid < 0) return false;
        void* memory = shmat(buffer.segment.shmid, nullptr, 0);
        if (memory == reinterpret_cast<void*>(-1)) {
            shmctl(buffer.segment.shmid, IPC_RMID, nullptr);
            buffer.segment.shmid = -1;
            return false;
        }
        buffer.segment.shmaddr = buffer.image->data = static_cast<char*>(memory);
        buffer.segment.readOnly = False;
        // A server that cannot map the segment (another machine, another namespace) refuses the attach.
        s_Refused = false;
        XErrorHandler previous = XSetErrorHandler(&OnAttachError);
        const bool asked = XShmAttach(display, &buffer.segment) != 0;
        // Errors arrive later than the request that caused them; the round trip brings a refusal
        // in while OnAttachError is still installed. It also means the server has handled the
        // attach before the segment is marked for removal.
        XSync(display, False);
        XSetErrorHandler(previous);
        // Removed once both sides have let go of it, whatever ends the process.
        shmctl(buffer.segment.shmid, IPC_RMID, nullptr);
        if (!asked || s_Refused) return false;
        buffer.attached = true;
    }
    m_Width = width;
    m_Height = height;
    m_Current = 0;
    return true;
}

void X11Presenter::FreeBuffers() {
    if (m_Buffers == nullptr) return;
    Display* display = AsDisplay(m_Display);
    // Lets the server finish with pictures already sent before their memory is detached.
    if (display != nullptr) XSync(display, False);
    for (int i = 0; i < 2; ++i) {
        Buffer& buffer = m_Buffers[i];
        if (buffer.attached && display != nullptr) XShmDetach(display, &buffer.segment);
        if (buffer.segment.shmaddr != nullptr) shmdt(buffer.segment.shmaddr);
        if (buffer.image != nullptr) {
            buffer.image->data = nullptr;  // the shared memory, not the allocator's
            XDestroyImage(buffer.image);
        }
    }
    if (display != nullptr) XSync(display, False);
    delete[] m_Buffers;
    m_Buffers = nullptr;
    m_Width = m_Height = 0;
}

void X11Presenter::WaitFor(int index) {
    Buffer& buffer = m_Buffers[index];
    if (!buffer.shown) return;
    Display* display = AsDisplay(m_Display);
    // The completion (or an error) for the request moves the server's last request read past it; reading what has
    // arrived costs nothing, and a round trip is the bound when it has not come yet.
    XEvent event;
    XEventsQueued(display, QueuedAfterReading);
    while (XCheckTypedEvent(display, m_CompletionType, &event)) {
    }
    // If the put was request 120 and the server is known to have reached 118, a round trip is
    // needed; at 120 or later the memory is free already. The loops around this take the
    // completion events out, which would otherwise pile up in the queue.
    if (LastKnownRequestProcessed(display) < buffer.request) {
        XSync(display, False);
        while (XCheckTypedEvent(display, m_CompletionType, &event)) {
        }
    }
    buffer.shown = false;
}

// Does nothing more when the window and size are unchanged. A failure is kept in m_Failed, so
// later calls return false at once and do not try to connect again for each frame.
bool X11Presenter::Prepare(SDL_Window* window, int width, int height) {
    if (m_Failed || width <= 0 || height <= 0) return false;
    if (!Open(window)) {
        Close();
        m_Failed = true;
        return false;
    }
    if (m_Buffers == nullptr || width != m_Width || height != m_Height) {
        FreeBuffers();
        if (!MakeBuffers(width, height)) {
            Close();
            m_Failed = true;
            return false;
        }
    }
    return true;
}

// Compares the X window itself, so an SDL window whose X window was replaced counts as not
// prepared.
bool X11Presenter::IsPreparedFor(SDL_Window* window, int width, int height) const {
    return !m_Failed && m_Display != nullptr && m_Buffers != nullptr && width == m_Width && height == m_Height &&
           WindowOf(window) == m_Window;
}

// Gives the same buffer until Show is called. The stride is the image's own row length in bytes,
// which the caller must use to step between rows.
uint8_t* X11Presenter::Rows(int& stride) {
    if (m_Buffers == nullptr) return nullptr;
    WaitFor(m_Current);
    XImage* image = m_Buffers[m_Current].image;
    stride = image->bytes_per_line;
    return reinterpret_cast<uint8_t*>(image->data);
}

uint8_t* X11Presenter::Begin(SDL_Window* window, int width, int height, int& stride) {
    return Prepare(window, width, height) ? Rows(stride) : nullptr;
}

void X11Presenter::Show() {
    if (m_Buffers == nullptr) return;
    Display* display = AsDisplay(m_Display);
    Buffer& buffer = m_Buffers[m_Current];
    // Read just before the put, so it is the number that very request will get; another request in
    // between would make WaitFor look for the wrong one.
    buffer.request = NextRequest(display);
    // The last argument asks the server for a completion event, which WaitFor reads.
    XShmPutImage(display, Window(m_Window), static_cast<GC>(m_Gc), buffer.image, 0, 0, 0, 0, unsigned(m_Width),
                 unsigned(m_Height), True);
    // Without a flush the request could stay in Xlib's output buffer and the frame would not
    // appear.
    XFlush(display);
    buffer.shown = true;
    m_Current ^= 1;
}

void X11Presenter::Finish() {
    if (m_Display == nullptr) return;
    // After this round trip the server has handled each request sent before, so both buffers are
    // free without looking at their numbers.
    XSync(AsDisplay(m_Display), False);
    XEvent event;
    while (XCheckTypedEvent(AsDisplay(m_Display), m_CompletionType, &event)) {
    }
    if (m_Buffers != nullptr) m_Buffers[0].shown = m_Buffers[1].shown = false;
}

void X11Presenter::Close() {
    // Must come before the connection closes, as detaching the segments needs it. m_Failed is left
    // as it was.
    FreeBuffers();
    Display* display = AsDisplay(m_Display);
    if (display != nullptr) {
        if (m_Gc != nullptr) XFreeGC(display, static_cast<GC>(m_Gc));
        XCloseDisplay(display);
    }
    m_Display = nullptr;
    m_Gc = nullptr;
    m_Visual = nullptr;
    m_Window = 0;
    m_Depth = 0;
}

// Four pixels a step in a vector register (the optimised build does not vectorise the plain loop), the rest one at a
// time.
void RowsForX11(const uint8_t* bottomUp, int width, int height, uint8_t* rows, int stride) {
    typedef uint32_t Pixels __attribute__((vector_size(16)));
    for (int y = 0; y < height; ++y) {
        // GL's first row is the bottom one and X's is the top: with 640 rows, output row 0 comes
        // from input row 639.
        const uint8_t* from = bottomUp + size_t(height - 1 - y) * size_t(width) * 4;
        uint8_t* to = rows + size_t(y) * size_t(stride);
        int x = 0;
        // A width of 10 takes two steps of four here and leaves two pixels for the loop below.
        for (; x + 4 <= width; x += 4) {
            Pixels rgba;
            std::memcpy(&rgba, from + size_t(x) * 4, sizeof(rgba));
            // Swaps red and blue: bytes 11 22 33 ff load as 0xff332211 and become 0x00112233,
            // stored as 33 22 11 00. The top byte is left zero. The copies through memcpy need no
            // 16-byte alignment of either row.
            const Pixels bgrx = ((rgba & 0xffu) << 16) | (rgba & 0xff00u) | ((rgba >> 16) & 0xffu);
            std::memcpy(to + size_t(x) * 4, &bgrx, sizeof(bgrx));
        }
        for (; x < width; ++x) {
            uint32_t rgba;
            std::memcpy(&rgba, from + size_t(x) * 4, 4);
            const uint32_t bgrx = ((rgba & 0xffu) << 16) | (rgba & 0xff00u) | ((rgba >> 16) & 0xffu);
            std::memcpy(to + size_t(x) * 4, &bgrx, 4);
        }
    }
}

}  // namespace desktop
