/*
 * Runs a second thread with a GL context sharing the main context's objects, so a frame's slow
 * read-back and hand-over happen away from the main thread. Hand copies the frame into one of two
 * renderbuffers, fences the copy and queues a job; Run waits for the fence, reads the pixels,
 * converts them into the presenter's buffer and shows them. One mutex and one condition variable
 * guard the queue, the flags of copies still being read and the start and stop flags. Start must
 * succeed before Hand does anything, and Stop shows what is queued before the thread ends.
 */
#include "platform/desktop/PresentingThread.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstring>

#include "platform/desktop/X11Presenter.h"
#include "platform/ios/MainGLContext.h"

namespace desktop {

namespace {

// Extension entry points, looked up by Start before it creates the thread, so Run reads them
// without a lock.
PFNEGLCREATESYNCKHRPROC s_CreateSync = nullptr;
PFNEGLCLIENTWAITSYNCKHRPROC s_ClientWaitSync = nullptr;
PFNEGLDESTROYSYNCKHRPROC s_DestroySync = nullptr;

// Matches whole names in the space-separated list: a search for EGL_KHR_fence does not stop at
// EGL_KHR_fence_sync, because the character after the match must be a space or the end. Testing at
// == list first keeps at[-1] from reading before the string.
bool HasExtension(EGLDisplay display, const char* name) {
    const char* list = eglQueryString(display, EGL_EXTENSIONS);
    if (list == nullptr) return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + length, name))
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

}  // namespace

PresentingThread::~PresentingThread() {
    // At the process's end the window is closed first (CloseWindow stops the thread); a thread still running here
    // would end the process when destroyed.
    if (IsRunning()) Stop(false);
}

bool PresentingThread::Start(void* eglDisplay, void* mainContext, BlitFunction blit, X11Presenter* presenter,
                             ShownCall shown, std::string* why) {
    auto fail = [why](const std::string& text) {
        if (why != nullptr) *why = text;
        return false;
    };
    // A second call while the thread runs changes nothing: the blit, presenter and callback given
    // first stay in use.
    if (IsRunning()) return true;
    EGLDisplay display = static_cast<EGLDisplay>(eglDisplay);
    EGLContext shareWith = static_cast<EGLContext>(mainContext);
    if (display == EGL_NO_DISPLAY || shareWith == EGL_NO_CONTEXT || blit == nullptr || presenter == nullptr)
        return fail("no context or no framebuffer copy to start from");
    if (!HasExtension(display, "EGL_KHR_fence_sync")) return fail("the display has no fences (EGL_KHR_fence_sync)");
    s_CreateSync = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
    s_ClientWaitSync = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
    s_DestroySync = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
    if (s_CreateSync == nullptr || s_ClientWaitSync == nullptr || s_DestroySync == nullptr)
        return fail("the display's fence calls cannot be found");
    // The new context takes the main one's configuration and client version, so that the two can
    // share objects. Version 2 stands if the query does not answer.
    EGLint configId = 0, version = 2;
    eglQueryContext(display, shareWith, EGL_CONFIG_ID, &configId);
    eglQueryContext(display, shareWith, EGL_CONTEXT_CLIENT_VERSION, &version);
    EGLConfig config = nullptr;
    EGLint found = 0;
    // EGL ignores other criteria when a configuration ID is given, so this finds the very
    // configuration the main context has.
    const EGLint wanted[] = {EGL_CONFIG_ID, configId, EGL_NONE};
    if (eglChooseConfig(display, wanted, &config, 1, &found) != EGL_TRUE || found < 1)
        return fail("the main context's configuration cannot be found");
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, version, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, shareWith, attributes);
    if (context == EGL_NO_CONTEXT) return fail("a context sharing the main one's objects cannot be made");
    EGLSurface surface = EGL_NO_SURFACE;
    // Without the surfaceless extension a context needs a surface to become current; one pixel is
    // enough, since the thread draws nothing to it and reads only from its own framebuffers.
    if (!HasExtension(display, "EGL_KHR_surfaceless_context")) {
        const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, size);
        if (surface == EGL_NO_SURFACE) {
            eglDestroyContext(display, context);
            return fail("the thread's context has no surface to be made current with");
        }
    }
    m_Display = display;
    m_Context = context;
    m_Surface = surface;
    m_Blit = blit;
    m_Presenter = presenter;
    m_Shown = std::move(shown);
    // Everything Run reads is set before the thread is created, which makes these writes visible
    // to it without the mutex.
    m_Started = m_StartFailed = m_Stopping = false;
    m_Reading[0] = m_Reading[1] = false;
    m_Queue.clear();
    m_Thread = std::thread(&PresentingThread::Run, this);
    std::unique_lock<std::mutex> lock(m_Mutex);
    // Only the new thread can tell whether its context becomes current, so Start waits for one of
    // the two answers. On failure it joins the thread, which makes IsRunning false again, and then
    // destroys the context and surface.
    m_Changed.wait(lock, [this] { return m_Started || m_StartFailed; });
    if (m_Started) return true;
    const std::string error = m_StartError;
    lock.unlock();
    m_Thread.join();
    eglDestroyContext(display, context);
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    m_Context = m_Surface = nullptr;
    return fail(error);
}

// Makes both copies at the given size and puts back the bindings it found. Hand calls it only
// after Drain, when the thread has no job and so uses neither the old names nor the fields written
// here.
bool PresentingThread::MakeCopies(int width, int height) {
    GLint renderbuffer = 0, read = 0, draw = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGenRenderbuffers(2, m_Copies);
    glGenFramebuffers(2, m_CopyFramebuffers);
    bool complete = true;
    for (int i = 0; i < 2; ++i) {
        glBindRenderbuffer(GL_RENDERBUFFER, m_Copies[i]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, m_CopyFramebuffers[i]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Copies[i]);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
    // GL may give the new renderbuffers the names of the deleted ones, so the thread recognises a
    // new pair by this number and not by its names. The first pair gets 1, which leaves 0 to mean
    // nothing attached yet.
    ++m_Generation;
    m_CopyWidth = width;
    m_CopyHeight = height;
    if (!complete) DeleteCopies();
    return complete;
}

// Needs the main context current when copies exist. A zero in m_Copies[0] means there are none,
// and makes the next Hand build a new pair.
void PresentingThread::DeleteCopies() {
    if (m_Copies[0] != 0) {
        glDeleteFramebuffers(2, m_CopyFramebuffers);
        glDeleteRenderbuffers(2, m_Copies);
    }
    m_Copies[0] = m_Copies[1] = m_CopyFramebuffers[0] = m_CopyFramebuffers[1] = 0;
    m_CopyWidth = m_CopyHeight = 0;
}

// Uses the two copies in turn: frames 1 and 2 go to slots 0 and 1, and frame 3 waits here until
// frame 1 has been read, though not until it has been shown. The queue can therefore hold three
// jobs: one being shown and two still to be read.
bool PresentingThread::Hand(uint32_t renderbuffer, int width, int height, FrameMoments moments) {
    if (!IsRunning() || width <= 0 || height <= 0) return false;
    if (m_Copies[0] == 0 || width != m_CopyWidth || height != m_CopyHeight) {
        // The thread may still be reading the old copies, so they are deleted only once the queue
        // is empty.
        Drain();
        DeleteCopies();
        if (!MakeCopies(width, height)) return false;
    }
    const int slot = m_Next;
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this, slot] { return !m_Reading[slot]; });
    }
    // The device's state is put back as it was: its caches know nothing of this copy.
    GLint read = 0, draw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    if (m_Source == 0) glGenFramebuffers(1, &m_Source);
    // This binds both the read and the draw target; the draw target is then moved to the copy,
    // which leaves the frame as the source.
    glBindFramebuffer(GL_FRAMEBUFFER, m_Source);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_CopyFramebuffers[slot]);
    // GL's scissor test also clips a blit, so a scissor box still enabled from the frame's drawing
    // would leave part of the copy stale.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // On Mesa's software rasteriser (22.3) this returns only once the frame's drawing is finished (as the read did on
    // the main thread): the drawing stays the main thread's wait; the read, the pixel order and the hand-over do not.
    m_Blit(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    // Where the calls go through the driver's thread, making the fence waits for that thread and first carries out
    // on this one every call not yet handed over: the copy would be made here (on Mesa's software rasteriser a copy
    // of every pixel of the frame). It is handed to that thread first, and this one only waits for it.
    ios::NoteGLDrawQueued();
    ios::HandHeldGLCallsToDriverThread();
    // The fence follows the copy in the context's commands; the flush sends both to the rasteriser.
    EGLSyncKHR sync = s_CreateSync(static_cast<EGLDisplay>(m_Display), EGL_SYNC_FENCE_KHR, nullptr);
    // The thread waits on the fence without asking for a flush, so the flush must happen here: a
    // fence still sitting in this context's unsent commands might never signal.
    if (sync == EGL_NO_SYNC_KHR)
        glFinish();  // nothing to wait on: the copy is done before the thread reads it
    else
        glFlush();
    Job job;
    job.slot = slot;
    job.generation = m_Generation;
    // A null sync tells the thread to skip the wait, which is right after glFinish.
    job.sync = sync == EGL_NO_SYNC_KHR ? nullptr : sync;
    job.width = width;
    job.height = height;
    moments.handed = std::chrono::steady_clock::now();
    job.moments = moments;
    {
        // The slot is marked as being read in the same locked step that queues its job, so the
        // thread cannot clear the mark before it is set.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Reading[slot] = true;
        m_Queue.push_back(job);
    }
    m_Changed.notify_all();
    // Touched by the main thread alone, so it needs no lock.
    m_Next ^= 1;
    return true;
}

// A job leaves the queue only after its frame is shown, so an empty queue means the thread is
// neither reading a copy nor writing m_Rows. That is what lets LastFrame be read and the copies be
// replaced afterwards.
void PresentingThread::Drain() {
    if (!IsRunning()) return;
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Changed.wait(lock, [this] { return m_Queue.empty(); });
}

// Also clears the state when no thread is running. The flag does not cut the queue short: Run
// leaves its loop only when stopping and out of jobs.
void PresentingThread::Stop(bool deleteCopies) {
    if (IsRunning()) {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stopping = true;
        }
        m_Changed.notify_all();
        // The thread lets go of its context before it ends, so after the join the context can be
        // destroyed at once.
        m_Thread.join();
        EGLDisplay display = static_cast<EGLDisplay>(m_Display);
        eglDestroyContext(display, static_cast<EGLContext>(m_Context));
        if (m_Surface != nullptr) eglDestroySurface(display, static_cast<EGLSurface>(m_Surface));
    }
    m_Context = m_Surface = nullptr;
    if (deleteCopies) {
        DeleteCopies();
        if (m_Source != 0) glDeleteFramebuffers(1, &m_Source);
    }
    // With deleteCopies false the names are only forgotten, without a GL call, as their context no
    // longer exists. The cleared fields let Start and Hand begin afresh.
    m_Source = 0;
    m_Copies[0] = m_Copies[1] = m_CopyFramebuffers[0] = m_CopyFramebuffers[1] = 0;
    m_CopyWidth = m_CopyHeight = 0;
    m_Next = 0;
    m_Stopping = false;
}

void PresentingThread::Run() {
    EGLDisplay display = static_cast<EGLDisplay>(m_Display);
    EGLSurface surface = static_cast<EGLSurface>(m_Surface);
    // EGL keeps the bound API separately for each thread.
    eglBindAPI(EGL_OPENGL_ES_API);
    if (eglMakeCurrent(display, surface, surface, static_cast<EGLContext>(m_Context)) != EGL_TRUE) {
        char line[96];
        std::snprintf(line, sizeof(line), "the thread's context cannot be made current (EGL error 0x%x)",
                      unsigned(eglGetError()));
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_StartError = line;
        m_StartFailed = true;
        m_Changed.notify_all();
        eglReleaseThread();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Started = true;
    }
    m_Changed.notify_all();
    // The thread's own framebuffer (framebuffers are not shared between contexts) holds both copies, and the read
    // picks one: on Mesa's software rasteriser a change of framebuffer here waits until the drawing the main context
    // handed over meanwhile is finished (the read took 4.4 ms a frame so, 1.7 ms picking). An ES 2 context cannot
    // pick the buffer it reads: a framebuffer for each copy there.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Compares the first 11 characters: "OpenGL ES 3.2" passes, while "OpenGL ES 2.0" differs at
    // the eleventh.
    const bool picksReadBuffer = version != nullptr && std::strncmp(version, "OpenGL ES 3", 11) == 0;
    GLuint readers[2] = {0, 0};
    // The generation whose copies each framebuffer holds. With a single framebuffer for both
    // copies only the first entry is used.
    uint64_t attached[2] = {0, 0};
    glGenFramebuffers(picksReadBuffer ? 1 : 2, readers);
    if (picksReadBuffer) glBindFramebuffer(GL_FRAMEBUFFER, readers[0]);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (;;) {
        Job job;
        GLuint copies[2] = {0, 0};
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Changed.wait(lock, [this] { return !m_Queue.empty() || m_Stopping; });
            if (m_Queue.empty()) break;
            // The job is copied and left at the front, so that Drain goes on waiting until it is
            // shown. The copies' names stay valid for as long, because Hand replaces them only
            // after Drain.
            job = m_Queue.front();
            copies[0] = m_Copies[0];
            copies[1] = m_Copies[1];
        }
        if (job.sync != nullptr) {
            s_ClientWaitSync(display, static_cast<EGLSyncKHR>(job.sync), 0, EGL_FOREVER_KHR);
            s_DestroySync(display, static_cast<EGLSyncKHR>(job.sync));
        }
        if (picksReadBuffer) {
            if (attached[0] != job.generation) {
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, copies[0]);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_RENDERBUFFER, copies[1]);
                attached[0] = job.generation;
            }
            // The attachment constants are consecutive, so slot 1 reads GL_COLOR_ATTACHMENT1.
            glReadBuffer(GL_COLOR_ATTACHMENT0 + GLenum(job.slot));
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, readers[job.slot]);
            if (attached[job.slot] != job.generation) {
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, copies[job.slot]);
                attached[job.slot] = job.generation;
            }
        }
        // Four bytes a pixel: a 960 x 640 frame takes 2,457,600 bytes. The storage is kept between
        // frames and allocated again only when a frame needs more.
        m_Rows.resize(size_t(job.width) * size_t(job.height) * 4);
        glReadPixels(0, 0, job.width, job.height, GL_RGBA, GL_UNSIGNED_BYTE, m_Rows.data());
        {
            // The pixels are now in m_Rows, so the main thread may overwrite this copy while the
            // slower conversion and hand-over go on.
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Reading[job.slot] = false;
        }
        m_Changed.notify_all();
        int stride = 0;
        uint8_t* rows = m_Presenter->Rows(stride);
        // Null means the presenter has no buffers; the job still leaves the queue below, so Drain
        // does not hang.
        if (rows != nullptr) {
            RowsForX11(m_Rows.data(), job.width, job.height, rows, stride);
            m_Presenter->Show();
        }
        if (m_Shown) m_Shown(job.moments, std::chrono::steady_clock::now());
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // The main thread only appends, so the front is still the job just shown.
            m_Queue.erase(m_Queue.begin());
        }
        m_Changed.notify_all();
    }
    glDeleteFramebuffers(picksReadBuffer ? 1 : 2, readers);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglReleaseThread();
}

}  // namespace desktop
