/*
 * Owns the process's one main OpenGL ES context and the offscreen framebuffer that serves as the
 * main display. The context comes from a window back end when a factory is set, otherwise from a
 * surfaceless EGL display. One thread at a time owns it: StartMainGLContext or
 * AcquireMainGLContext takes it, and ReleaseMainGLContext must run on that thread before another
 * can. The mutex covers creation and ownership, while drawing, presenting and resetting rely on
 * the caller having the context current. InstallMainGLContextSeams connects these functions to the
 * player.
 */
#include "platform/ios/MainGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Player/PlayerSeams.h"
#include "platform/ios/Screen.h"

namespace ios {
namespace {

// The surfaceless platform's default size of the main display when the screen manager knows none.
constexpr int kDefaultMainDisplayWidth = 320;
constexpr int kDefaultMainDisplayHeight = 240;

// One instance serves the whole process. The owner id has meaning only while hasOwner is true. The
// generation starts at 1 and goes up when the context is replaced, so a number stored with GL
// names shows whether they still belong to the present context.
struct MainGLContextState {
    std::mutex mutex;  // guards creation and the owner
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;  // a window's surface; none on the surfaceless platform
    WindowGLContextFactory windowFactory = nullptr;
    std::thread::id owner;
    bool hasOwner = false;
    MainGLDisplayInfo info;
    std::atomic<uint64_t> presents{0};
    std::atomic<uint64_t> generation{1};
    bool snapshots = false;
    std::vector<uint8_t> snapshot;
    void (*stopShared)() = nullptr;  // stops the threads whose contexts share the main one's objects
};

MainGLContextState& MainGL() {
    static MainGLContextState state;
    return state;
}

// Returns false so that a caller can record the reason and fail in one statement; a null error
// discards the text.
bool FailMainGL(std::string* error, const char* text) {
    if (error != nullptr) *error = text;
    return false;
}

// The level the current context reports; below the level asked for, the context is refused.
int ReportedGLESLevel() {
    // The eleven characters compared end with the major version, so "OpenGL ES 3.2" gives 3. Other
    // text, or none because no context is current, gives 2.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version != nullptr && std::strncmp(version, "OpenGL ES 3", 11) == 0 ? 3 : 2;
}

// The caller holds gl.mutex. The shared state is filled in only after the last check, so a failure
// leaves it as it was, though the refused context may still be current on this thread.
bool CreateWindowGLContextLocked(MainGLContextState& gl, int level, std::string* error) {
    WindowGLContext window;
    if (!gl.windowFactory(level, window, error)) return false;
    // The window keeps the context: a refused one is the back end's to end.
    const EGLDisplay display = EGLDisplay(window.display);
    const EGLContext context = EGLContext(window.context);
    const EGLSurface surface = EGLSurface(window.surface);
    if (!eglMakeCurrent(display, surface, surface, context))
        return FailMainGL(error, "eglMakeCurrent on the window's surface failed");
    // The version can be asked only once the context is current, hence after eglMakeCurrent.
    const int reported = ReportedGLESLevel();
    if (reported < level) return FailMainGL(error, "the window's context reports a lower OpenGL ES level than asked");
    gl.display = display;
    gl.context = context;
    gl.surface = surface;
    gl.info.level = reported;
    gl.owner = std::this_thread::get_id();
    gl.hasOwner = true;
    return true;
}

// The caller holds gl.mutex. A factory, once set, takes over completely: if it fails, the
// surfaceless way is not tried. On the surfaceless way a refused context is destroyed here, since
// nobody else holds it.
bool CreateMainGLContextLocked(MainGLContextState& gl, int level, std::string* error) {
    if (gl.windowFactory != nullptr) return CreateWindowGLContextLocked(gl, level, error);
    // This is an extension entry point, so it is looked up at run time and may be null.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) return FailMainGL(error, "eglGetPlatformDisplayEXT is not available");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return FailMainGL(error, "no surfaceless EGL display");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return FailMainGL(error, "eglBindAPI(EGL_OPENGL_ES_API) failed");
    // Surfaceless Mesa may offer no config for the API bit: a context without a config is made then.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, level >= 3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT,
                                       EGL_NONE};
    EGLConfig config = EGL_NO_CONFIG_KHR;
    EGLint count = 0;
    // No matching config is not an error here: the context is then created without one.
    // CreateSharedGLContext later recognises this case by a config id of 0.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) config = EGL_NO_CONFIG_KHR;
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, level >= 3 ? 3 : 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) return FailMainGL(error, "eglCreateContext failed");
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        eglDestroyContext(display, context);
        return FailMainGL(error, "eglMakeCurrent without a surface failed");
    }
    const int reported = ReportedGLESLevel();
    if (reported < level) {
        // Released first, because EGL puts off destroying a context for as long as it is current
        // on a thread.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
        return FailMainGL(error, "the context reports a lower OpenGL ES level than asked");
    }
    gl.display = display;
    gl.context = context;
    gl.info.level = reported;
    gl.owner = std::this_thread::get_id();
    gl.hasOwner = true;
    return true;
}

// Needs the main context current. Names that are 0 are skipped, so it also serves before the first
// buffers exist, and zeroing them afterwards keeps a second call from deleting names that GL may
// have given out again.
void DeleteMainDisplayBuffers(MainGLDisplayInfo& info) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (info.framebuffer != 0) glDeleteFramebuffers(1, &info.framebuffer);
    if (info.colorBuffer != 0) glDeleteRenderbuffers(1, &info.colorBuffer);
    if (info.depthBuffer != 0) glDeleteRenderbuffers(1, &info.depthBuffer);
    info.framebuffer = info.colorBuffer = info.depthBuffer = 0;
}

// Needs the main context current. The old buffers go first, so a repeated call resizes without
// leaking. Afterwards the new framebuffer is bound and the viewport covers it, so drawing can
// start at once.
bool MakeMainDisplayBuffers(MainGLDisplayInfo& info, int width, int height) {
    DeleteMainDisplayBuffers(info);
    info.width = width;
    info.height = height;
    glGenRenderbuffers(1, &info.colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, info.colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glGenRenderbuffers(1, &info.depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, info.depthBuffer);
    // One packed buffer holds 24 bits of depth and 8 of stencil. It is attached twice below
    // because OpenGL ES 2 has no combined attachment point.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &info.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, info.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, info.colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, info.depthBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, info.depthBuffer);
    // When incomplete, the names stay in info, and the next call deletes them before it makes new
    // ones.
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glViewport(0, 0, width, height);
    return complete;
}

// The shell's seam bodies over this context.
bool MainGLSeamStart(int) {
    ScreenManagerIPhone& screen = GetScreenManager();
    int width = screen.GetWidth() > 0 ? screen.GetWidth() : kDefaultMainDisplayWidth;
    int height = screen.GetHeight() > 0 ? screen.GetHeight() : kDefaultMainDisplayHeight;
    int level = 3;
    if (const char* override = std::getenv("MESA_GLES_VERSION_OVERRIDE"))
        if (std::strncmp(override, "2.", 2) == 0) level = 2;
    // A context that exists settles the level, because StartMainGLContext refuses a level above
    // it. Starting again over a level 2 context therefore asks for 2, not 3.
    if (HasMainGLContext()) level = GetMainGLDisplay().level;
    std::string error;
    if (!StartMainGLContext(level, width, height, &error)) {
        ErrorString(("Could not start the main display's GL context: " + error).c_str());
        return false;
    }
    // The screen manager had no width, so it is told the size in use; a size it already knew is
    // left alone.
    if (screen.GetWidth() <= 0) screen.UpdateSurfaceSize(width, height, screen.GetScreenOrientation());
    return true;
}
void MainGLSeamAcquire() { AcquireMainGLContext(); }
void MainGLSeamRelease() { ReleaseMainGLContext(); }
bool MainGLSeamQueryInvalidState(bool* reload) {
    // The context of this platform is never lost.
    if (reload != nullptr) *reload = false;
    return true;
}

}  // namespace

// The first call creates the context; later ones make it current on the calling thread. Each
// successful call rebuilds the display buffers at the given size, so their earlier contents are
// lost.
bool StartMainGLContext(int level, int width, int height, std::string* error) {
    MainGLContextState& gl = MainGL();
    std::lock_guard<std::mutex> lock(gl.mutex);
    if (gl.context == EGL_NO_CONTEXT) {
        if (!CreateMainGLContextLocked(gl, level, error)) return false;
    } else {
        // A level 3 context serves a request for 2, but not the other way round, and a second main
        // context is never made to satisfy it.
        if (level > gl.info.level) return FailMainGL(error, "the process's context has a lower OpenGL ES level");
        // EGL allows a context to be current on one thread at a time, so the other thread has to
        // release it first.
        if (gl.hasOwner && gl.owner != std::this_thread::get_id())
            return FailMainGL(error, "the context is current on another thread");
        eglMakeCurrent(gl.display, gl.surface, gl.surface, gl.context);
        gl.owner = std::this_thread::get_id();
        gl.hasOwner = true;
    }
    // Checked after the context step, so a bad size fails with the context already made and owned
    // by this thread. A later call with a good size reuses it.
    if (width <= 0 || height <= 0) return FailMainGL(error, "the main display needs a positive size");
    if (!MakeMainDisplayBuffers(gl.info, width, height))
        return FailMainGL(error, "the main display's framebuffer is incomplete");
    return true;
}

bool HasMainGLContext() {
    MainGLContextState& gl = MainGL();
    std::lock_guard<std::mutex> lock(gl.mutex);
    return gl.context != EGL_NO_CONTEXT;
}

// The reference remains valid, but what it shows changes as buffers are rebuilt or the context is
// replaced. No lock is taken.
const MainGLDisplayInfo& GetMainGLDisplay() { return MainGL().info; }

// The owning thread may call this again without harm. There is no count of acquisitions, so a
// single release gives the context up.
bool AcquireMainGLContext() {
    MainGLContextState& gl = MainGL();
    std::lock_guard<std::mutex> lock(gl.mutex);
    if (gl.context == EGL_NO_CONTEXT) return false;
    if (gl.hasOwner && gl.owner != std::this_thread::get_id()) {
        ErrorString("The main GL context is current on another thread; release it there first.");
        return false;
    }
    if (!eglMakeCurrent(gl.display, gl.surface, gl.surface, gl.context)) return false;
    gl.owner = std::this_thread::get_id();
    gl.hasOwner = true;
    return true;
}

void ReleaseMainGLContext() {
    MainGLContextState& gl = MainGL();
    std::lock_guard<std::mutex> lock(gl.mutex);
    // A call from a thread that is not the owner does nothing and cannot take the context away
    // from the thread drawing with it.
    if (gl.context == EGL_NO_CONTEXT || !gl.hasOwner || gl.owner != std::this_thread::get_id()) return;
    eglMakeCurrent(gl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    gl.hasOwner = false;
}

// Asks EGL about the calling thread instead of reading the recorded owner. A context that merely
// shares objects with the main one does not count.
bool IsMainGLContextCurrent() {
    MainGLContextState& gl = MainGL();
    return gl.context != EGL_NO_CONTEXT && eglGetCurrentContext() == gl.context;
}

// Returns GL state to its starting values, so that what ran before does not affect what runs next.
// It does nothing on a thread where the main context is not current. Objects such as textures and
// programs are unbound, not deleted.
void ResetMainGLContext() {
    MainGLContextState& gl = MainGL();
    if (!IsMainGLContextCurrent()) return;
    // Each glGetError call removes one recorded error, so errors left from earlier are drained
    // here and not blamed on later calls.
    while (glGetError() != GL_NO_ERROR) {
    }
    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    // Counts down so that unit 0 is the active one when the loop ends, as in a new context.
    for (GLint unit = units - 1; unit >= 0; --unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    }
    GLint attributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    for (GLint i = 0; i < attributes; ++i) glDisableVertexAttribArray(GLuint(i));
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Fresh buffers at the same size; this also binds the display's framebuffer and resets the
    // viewport.
    MakeMainDisplayBuffers(gl.info, gl.info.width, gl.info.height);
    gl.presents = 0;
    gl.snapshot.clear();
}

// Nothing is swapped here: presenting means counting the frame and, when snapshots are on, copying
// its pixels first. The count goes up even if the snapshot conditions fail, in which case the
// previous snapshot stays.
void PresentMainGLDisplay() {
    MainGLContextState& gl = MainGL();
    if (gl.snapshots && IsMainGLContextCurrent() && gl.info.framebuffer != 0) {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        glBindFramebuffer(GL_FRAMEBUFFER, gl.info.framebuffer);
        // Four bytes per pixel: a 320 by 240 display takes 307200 bytes. The rows arrive bottom
        // first, as glReadPixels delivers them.
        gl.snapshot.assign(size_t(gl.info.width) * size_t(gl.info.height) * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, gl.info.width, gl.info.height, GL_RGBA, GL_UNSIGNED_BYTE, gl.snapshot.data());
        // The caller may have another framebuffer bound, so its binding is put back after the
        // read.
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    }
    gl.presents.fetch_add(1);
}

uint64_t GetMainGLPresentCount() { return MainGL().presents.load(); }
void SetMainGLPresentSnapshots(bool enabled) { MainGL().snapshots = enabled; }
const std::vector<uint8_t>& GetLastMainGLPresentSnapshot() { return MainGL().snapshot; }

// Takes effect at the next creation; a context that already exists is kept.
void SetWindowGLContextFactory(WindowGLContextFactory factory) { MainGL().windowFactory = factory; }

// The surface is switched at once only if the calling thread owns the context. Otherwise it is
// stored, and the next acquire or start binds it.
void SetMainGLSurface(void* surface) {
    MainGLContextState& gl = MainGL();
    std::lock_guard<std::mutex> lock(gl.mutex);
    gl.surface = EGLSurface(surface);
    if (gl.context != EGL_NO_CONTEXT && gl.hasOwner && gl.owner == std::this_thread::get_id())
        eglMakeCurrent(gl.display, gl.surface, gl.surface, gl.context);
}

// Runs the stopper with the mutex held, so neither the stopper nor a thread it waits for may call
// a function here that takes that lock. On success the new context is current on the calling
// thread but has no display buffers; RemakeMainGLDisplayBuffers makes them.
bool ReplaceLostMainGLContext(std::string* error) {
    MainGLContextState& gl = MainGL();
    std::lock_guard<std::mutex> lock(gl.mutex);
    if (gl.windowFactory == nullptr) return FailMainGL(error, "only a window's context can be lost");
    // The threads drawing in contexts that share the lost one's objects stop before it goes.
    if (gl.stopShared != nullptr) gl.stopShared();
    // The replacement must report at least the level of the lost context, so that what was built
    // for that level still works.
    const int level = gl.info.level;
    // Every name of the old context is dead from here on, whether or not a new context can be made.
    gl.generation.fetch_add(1);
    // Zeroed without deleting: the names died with the old context, and deleting them later could
    // hit objects of the new one. Width and height stay for the buffers to be remade.
    gl.info.framebuffer = gl.info.colorBuffer = gl.info.depthBuffer = 0;
    gl.context = EGL_NO_CONTEXT;
    gl.surface = EGL_NO_SURFACE;
    gl.hasOwner = false;
    return CreateWindowGLContextLocked(gl, level, error);
}

namespace {
std::atomic<bool> s_SharedContextsOnSoftwareRenderer{false};

// Asked on the thread that has the main context current.
bool IsSoftwareRenderer() {
    const GLubyte* name = glGetString(GL_RENDERER);
    if (name == nullptr) return false;
    const char* renderer = reinterpret_cast<const char*>(name);
    for (const char* software : {"llvmpipe", "softpipe", "swrast"})
        if (std::strstr(renderer, software) != nullptr) return true;
    return false;
}
}  // namespace

void AllowSharedGLContextsOnSoftwareRenderer(bool allowed) { s_SharedContextsOnSoftwareRenderer = allowed; }

// Makes a second context that shares textures, buffers and programs with the main one, for use on
// another thread. Null means that the caller has to do without. Call it where the main context is
// current, since the renderer check reads a GL string. The caller ends the result with
// DestroySharedGLContext.
void* CreateSharedGLContext(void** display) {
    MainGLContextState& gl = MainGL();
    std::lock_guard<std::mutex> lock(gl.mutex);
    if (gl.context == EGL_NO_CONTEXT) return nullptr;
    if (!s_SharedContextsOnSoftwareRenderer && IsSoftwareRenderer()) return nullptr;
    // The shared context is made current without a surface, which EGL permits only with this
    // extension.
    const char* extensions = eglQueryString(gl.display, EGL_EXTENSIONS);
    if (extensions == nullptr || std::strstr(extensions, "EGL_KHR_surfaceless_context") == nullptr) return nullptr;
    // The main context's configuration, or none where it was made without one.
    EGLint configId = 0;
    eglQueryContext(gl.display, gl.context, EGL_CONFIG_ID, &configId);
    EGLConfig config = EGL_NO_CONFIG_KHR;
    if (configId != 0) {
        EGLint found = 0;
        // Asking by config id finds that very config, so both contexts use the same one and can
        // share objects.
        const EGLint wanted[] = {EGL_CONFIG_ID, configId, EGL_NONE};
        if (!eglChooseConfig(gl.display, wanted, &config, 1, &found) || found < 1) return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, gl.info.level >= 3 ? 3 : 2, EGL_NONE};
    const EGLContext context = eglCreateContext(gl.display, config, gl.context, attributes);
    if (context == EGL_NO_CONTEXT) return nullptr;
    *display = gl.display;
    return context;
}

// Works on the calling thread. A null context with a valid display releases whatever is current
// there, which a worker does before its context is destroyed.
bool MakeSharedGLContextCurrent(void* display, void* context) {
    if (display == nullptr) return false;
    return eglMakeCurrent(EGLDisplay(display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                          context != nullptr ? EGLContext(context) : EGL_NO_CONTEXT) == EGL_TRUE;
}

void DestroySharedGLContext(void* display, void* context) {
    if (context != nullptr && display != nullptr) eglDestroyContext(EGLDisplay(display), EGLContext(context));
}

// One stopper is held at a time: a new one replaces the last, and null means there is nothing to
// stop.
void SetSharedGLContextsStopper(void (*stop)()) { MainGL().stopShared = stop; }

bool GLCallsGoThroughDriverThread() {
    // The driver reads its setting once, as its first context is made; so does this.
    static const bool threaded = [] {
        const char* value = std::getenv("mesa_glthread");
        return value != nullptr && std::strcmp(value, "true") == 0;
    }();
    return threaded;
}

namespace {
// Kept per thread, since each thread queues calls for its own context: a draw noted on one does
// not make another flush.
thread_local bool t_DrawHeld = false;
}  // namespace

void NoteGLDrawQueued() { t_DrawHeld = true; }
void NoteGLCallsHandedOver() { t_DrawHeld = false; }

// Flushes just when this thread has noted a draw since the last hand-over and the driver runs its
// own thread. Clearing the flag afterwards makes repeated calls cheap until the next draw is
// noted.
void HandHeldGLCallsToDriverThread() {
    if (!t_DrawHeld || !GLCallsGoThroughDriverThread()) return;
    glFlush();
    t_DrawHeld = false;
}

uint64_t MainGLContextGeneration() { return MainGL().generation.load(); }
void AdvanceMainGLContextGenerationForTests() { MainGL().generation.fetch_add(1); }

// Keeps the last size and needs the context current on the calling thread. Before a size was ever
// set it returns false.
bool RemakeMainGLDisplayBuffers() {
    MainGLContextState& gl = MainGL();
    std::lock_guard<std::mutex> lock(gl.mutex);
    if (gl.context == EGL_NO_CONTEXT || gl.info.width <= 0 || gl.info.height <= 0) return false;
    return MakeMainDisplayBuffers(gl.info, gl.info.width, gl.info.height);
}

// Puts plain function pointers in the player's table, so this must run before the player starts
// graphics through it. No context is created here.
void InstallMainGLContextSeams() {
    PlayerSeams& seams = GetPlayerSeams();
    seams.startGraphics = MainGLSeamStart;
    seams.presentFrame = PresentMainGLDisplay;
    seams.acquireGraphicsContext = MainGLSeamAcquire;
    seams.releaseGraphicsContext = MainGLSeamRelease;
    seams.queryGraphicsInvalidState = MainGLSeamQueryInvalidState;
}

}  // namespace ios
