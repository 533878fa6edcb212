#include "platform/desktop/DesktopWindow.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "platform/desktop/PresentingThread.h"
#include "platform/desktop/X11Errors.h"
#include "platform/desktop/X11Presenter.h"
#include "platform/ios/Application.h"
#include "platform/ios/DesktopInput.h"
#include "platform/ios/EAGL.h"
#include "platform/ios/GameControllers.h"
#include "platform/ios/MainGLContext.h"
#include "platform/ios/MoviePlayer.h"
#include "platform/ios/OnScreenKeyboard.h"
#include "platform/ios/Screen.h"
#include "platform/ios/Views.h"

namespace desktop {

const char* const kBackgroundKeyName = "F9";
const char* const kScreenshotKeyName = "F12";

namespace {

constexpr SDL_Keycode kBackgroundKey = SDLK_F9;
constexpr SDL_Keycode kScreenshotKey = SDLK_F12;

// Held down, the pointer travels without the fingers held (the thumb stays on the pad on the way to the attack).
bool IsTravelKey(SDL_Keycode key) { return key == SDLK_LCTRL || key == SDLK_RCTRL; }

typedef void (*BlitFramebufferFunction)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);

struct Controller {
    SDL_GameController* sdl = nullptr;
    ios::GameController* device = nullptr;
};

// A gap between two frames shown, in its parts (seconds): waiting for the refresh since the last swap (the run loop's
// other turns too), reading the events, the frame's own work up to its present, the copy onto the window, the swap.
struct GapParts {
    double waiting = 0, events = 0, work = 0, copy = 0, swap = 0;
    void Add(const GapParts& other) {
        waiting += other.waiting;
        events += other.events;
        work += other.work;
        copy += other.copy;
        swap += other.swap;
    }
};

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext eglContext = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    BlitFramebufferFunction blit = nullptr;
    GLuint reader = 0;
    // Without a framebuffer blit (an ES 2 context): a context of its own, sharing the main one's objects, draws
    // the frame onto the window as a textured quad, so none of the device's state is touched.
    SDL_GLContext quadContext = nullptr;
    EGLContext quadEglContext = EGL_NO_CONTEXT;
    GLuint quadProgram = 0, quadBuffer = 0, quadTexture = 0, quadReader = 0;
    int quadTextureW = 0, quadTextureH = 0;
    int presentedW = 0, presentedH = 0;
    // On a software rasteriser under X11 the frame is read once and shown through shared memory (the window
    // system's software swap writes each frame through the X socket and blocks on the server reading it);
    // MORVA_WINDOW_PRESENT=swap keeps the blit and the swap. Where the context can copy framebuffers, a thread of
    // its own reads each frame back and shows it while the main thread goes on with the next;
    // MORVA_WINDOW_PRESENT=inline reads and shows it on the main thread.
    X11Presenter shared;
    bool sharedWanted = false;
    PresentingThread presenting;
    bool presentingWanted = false;
    bool presentingFailed = false;
    uint64_t shownShared = 0, shownOnThread = 0;
    std::vector<uint8_t> frameRows;
    WindowShell shell;
    ios::DesktopFingers fingers;
    ios::DesktopTextEntry text;
    bool textInput = false;
    bool background = false;  // minimised or sent away by the key
    bool minimised = false;
    bool quitting = false;
    bool saidSwapFailure = false;
    bool pictureWanted = false;
    // The display's pictures asked for, handed over after the next swap.
    std::vector<std::function<void(const std::vector<uint8_t>&, int, int)>> displayedWanted;
    std::atomic<bool> windowLost{false};  // the window system reported our window gone
    bool contextLost = false;             // a swap reported the context lost; a new one is made between frames
    uint64_t loseContextAt = 0;           // tests: the frame after which the context is taken away (0 never)
    bool loseContextInMovie = false;      // tests: the context is taken away as the first full-screen movie plays
    // Pacing: the frames shown, those on time, the longest gap between two, the oldest input read. The frames
    // shown and their gaps are noted by the thread that shows them, under the mutex.
    std::mutex pacing;
    std::chrono::steady_clock::time_point lastShown;
    uint64_t shown = 0, onTime = 0;
    double longestGap = 0, oldestInput = 0;
    // Where a gap's time went: the last refresh's start and end (events read) before the present, the present's
    // start and its swap's; each late gap's parts are added up, and the longest gap's kept.
    std::chrono::steady_clock::time_point refreshStart, refreshEnd, presentStart;
    // The main thread's: the frames presented, and when the last present ended.
    uint64_t presented = 0;
    std::chrono::steady_clock::time_point lastPresented;
    uint64_t late = 0;
    GapParts lateParts, longestParts;
    std::map<SDL_JoystickID, Controller> controllers;
    std::map<SDL_FingerID, int64_t> touchscreenFingers;
    int64_t nextTouchscreenFinger = ios::DesktopFingers::kTouchscreenFingerBase;
};

void Resized();

WindowState& Window() {
    static WindowState* s_Window = new WindowState();
    return *s_Window;
}

// The window's context, made with the window; every level asked for gets it, and the main display's
// context refuses it when it reports less (an ES 2 run's probe of ES 3).
bool WindowContextFactory(int, ios::WindowGLContext& out, std::string* error) {
    WindowState& w = Window();
    if (w.eglContext == EGL_NO_CONTEXT) {
        if (error != nullptr) *error = "the desktop window has no OpenGL ES context";
        return false;
    }
    out.display = w.display;
    out.context = w.eglContext;
    out.surface = w.surface;
    return true;
}

// Mesa's software rasterisers, whose swap on X11 is a copy of the frame through the X socket.
bool IsSoftwareRenderer() {
    const GLubyte* name = glGetString(GL_RENDERER);
    if (name == nullptr) return false;
    const std::string renderer(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer.find(software) != std::string::npos) return true;
    return false;
}

// The copy onto the window: ES 3's framebuffer blit, or an ES 2 extension's.
BlitFramebufferFunction FindBlit() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version != nullptr && std::string(version).rfind("OpenGL ES 3", 0) == 0)
        return reinterpret_cast<BlitFramebufferFunction>(eglGetProcAddress("glBlitFramebuffer"));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const std::string list = extensions != nullptr ? extensions : "";
    if (list.find("GL_NV_framebuffer_blit") != std::string::npos)
        return reinterpret_cast<BlitFramebufferFunction>(eglGetProcAddress("glBlitFramebufferNV"));
    if (list.find("GL_ANGLE_framebuffer_blit") != std::string::npos)
        return reinterpret_cast<BlitFramebufferFunction>(eglGetProcAddress("glBlitFramebufferANGLE"));
    return nullptr;
}

GLuint CompileQuadShader(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    glDeleteShader(shader);
    return 0;
}

// The quad presenter's context and objects; made current while it is built, the main context again after.
bool MakeQuadPresenter(std::string* error) {
    WindowState& w = Window();
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    w.quadContext = SDL_GL_CreateContext(w.window);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (w.quadContext == nullptr || SDL_GL_MakeCurrent(w.window, w.quadContext) != 0) {
        if (error != nullptr) *error = std::string("the window's presenting context cannot be made: ") + SDL_GetError();
        return false;
    }
    w.quadEglContext = eglGetCurrentContext();
    // The shell's surfaces are GL's own, bottom row first, as the window is: the quad keeps the rows' order.
    const GLuint vertex = CompileQuadShader(GL_VERTEX_SHADER,
                                            "attribute vec2 p; varying vec2 uv;\n"
                                            "void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }\n");
    const GLuint fragment = CompileQuadShader(GL_FRAGMENT_SHADER,
                                              "precision mediump float; varying vec2 uv; uniform sampler2D t;\n"
                                              "void main() { gl_FragColor = texture2D(t, uv); }\n");
    GLint linked = GL_FALSE;
    if (vertex != 0 && fragment != 0) {
        w.quadProgram = glCreateProgram();
        glAttachShader(w.quadProgram, vertex);
        glAttachShader(w.quadProgram, fragment);
        glBindAttribLocation(w.quadProgram, 0, "p");
        glLinkProgram(w.quadProgram);
        glGetProgramiv(w.quadProgram, GL_LINK_STATUS, &linked);
    }
    if (vertex != 0) glDeleteShader(vertex);
    if (fragment != 0) glDeleteShader(fragment);
    const GLfloat corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &w.quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, w.quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glGenTextures(1, &w.quadTexture);
    glBindTexture(GL_TEXTURE_2D, w.quadTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &w.quadReader);
    glUseProgram(w.quadProgram);
    glUniform1i(glGetUniformLocation(w.quadProgram, "t"), 0);
    const bool ok = linked == GL_TRUE && glGetError() == GL_NO_ERROR;
    SDL_GL_MakeCurrent(w.window, w.context);
    if (!ok && error != nullptr) *error = "the window's presenting shader cannot be made";
    return ok;
}

// The frame as a quad, in the presenter's own context; the main context is current again after.
void DrawFrameAsQuad(uint32_t renderbuffer, int width, int height, int drawableW, int drawableH,
                     const ios::ShownRect& shown) {
    WindowState& w = Window();
    eglMakeCurrent(w.display, w.surface, w.surface, w.quadEglContext);
    glBindFramebuffer(GL_FRAMEBUFFER, w.quadReader);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    glBindTexture(GL_TEXTURE_2D, w.quadTexture);
    if (w.quadTextureW != width || w.quadTextureH != height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        w.quadTextureW = width;
        w.quadTextureH = height;
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableW, drawableH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(GLint(std::lround(shown.x)), GLint(std::lround(shown.y)), GLsizei(std::lround(shown.width)),
               GLsizei(std::lround(shown.height)));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// A swap that failed: the surface is made current again (the shell rebuilds its own surfaces on its next
// frame); a context that is gone is made again before the next frame.
void RecoverFromSwapFailure(EGLint error) {
    WindowState& w = Window();
    if (error == EGL_CONTEXT_LOST) {
        w.contextLost = true;
        return;
    }
    if (!w.saidSwapFailure) {
        w.saidSwapFailure = true;
        char line[128];
        std::snprintf(line, sizeof(line),
                      "The desktop window's surface could not be shown (EGL error 0x%x); it is made "
                      "current again.",
                      unsigned(error));
        WarningString(line);
    }
    SDL_GL_MakeCurrent(w.window, w.context);
    w.surface = eglGetCurrentSurface(EGL_DRAW);
    ios::SetMainGLSurface(w.surface);
}

void EndForLostGraphics(const std::string& what) {
    WindowState& w = Window();
    ErrorString(what.c_str());
    if (!w.quitting) {
        w.quitting = true;
        ios::Application::Shared().ScriptEvent(&ios::Application::Terminate);
    }
}

// A lost context, between frames: a new one on the window becomes the main context, the engine makes its objects
// again from what they kept and the shell its surfaces, and the next frame draws as before. The presenter's own
// context shared the lost objects and is made again at the next present, after the engine's.
void RebuildLostContext() {
    WindowState& w = Window();
    if (!w.contextLost || w.window == nullptr) return;
    w.contextLost = false;
    // The presenting thread's context shares the lost one's objects: it shows what it was handed and ends, and is
    // started again on the new context at the next present.
    w.presenting.Stop(false);
    if (w.quadContext != nullptr) SDL_GL_DeleteContext(w.quadContext);
    w.quadContext = nullptr;
    w.quadEglContext = EGL_NO_CONTEXT;
    w.quadProgram = w.quadBuffer = w.quadTexture = w.quadReader = 0;
    w.quadTextureW = w.quadTextureH = 0;
    w.reader = 0;
    SDL_GL_MakeCurrent(w.window, nullptr);
    if (w.context != nullptr) SDL_GL_DeleteContext(w.context);
    w.context = SDL_GL_CreateContext(w.window);
    if (w.context == nullptr || SDL_GL_MakeCurrent(w.window, w.context) != 0) {
        w.eglContext = EGL_NO_CONTEXT;
        EndForLostGraphics(std::string("The desktop window's OpenGL ES context was lost and cannot be made again (") +
                           SDL_GetError() + "); the application ends.");
        return;
    }
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    w.eglContext = eglGetCurrentContext();
    w.surface = eglGetCurrentSurface(EGL_DRAW);
    std::string error;
    if (!ios::ReplaceLostMainGLContext(&error)) {
        EndForLostGraphics("The desktop window's OpenGL ES context was lost and cannot be made again (" + error +
                           "); the application ends.");
        return;
    }
    if (w.shell.contextRebuilt) w.shell.contextRebuilt();
    w.blit = FindBlit();
    WarningString("The desktop window's OpenGL ES context was lost; a new one shows the game.");
}

// A window that the window system took away: a new one with the same title and size, whose surface the context is
// made current with; the shell's surfaces are rebuilt on the next frame as after a rotation.
void RebuildLostWindow() {
    WindowState& w = Window();
    if (!w.windowLost.exchange(false) || w.window == nullptr) return;
    const std::string title = SDL_GetWindowTitle(w.window);
    int width = 0, height = 0;
    SDL_GetWindowSize(w.window, &width, &height);
    SDL_Window* made = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (made != nullptr) SDL_SetWindowMinimumSize(made, kSmallestWindowWidth, kSmallestWindowHeight);
    if (made == nullptr || SDL_GL_MakeCurrent(made, w.context) != 0) {
        if (made != nullptr) SDL_DestroyWindow(made);
        EndForLostGraphics("The desktop window was lost and cannot be made again; the application ends.");
        return;
    }
    SDL_Window* lost = w.window;
    w.window = made;
    w.surface = eglGetCurrentSurface(EGL_DRAW);
    WatchX11Window(made);
    SDL_DestroyWindow(lost);
    // What the window system still reported meanwhile concerned the lost window.
    w.windowLost = false;
    ios::SetMainGLSurface(w.surface);
    WarningString("The desktop window was lost; a new one shows the game.");
    Resized();
}

// The window's surface as it is about to be shown, top row first, to the shell.
void ReadWindowPicture(int width, int height) {
    WindowState& w = Window();
    if (!w.shell.windowPicture || width <= 0 || height <= 0) return;
    std::vector<uint8_t> bottomUp(size_t(width) * size_t(height) * 4);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindFramebuffer(w.blit != nullptr ? GL_READ_FRAMEBUFFER : GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    std::vector<uint8_t> rgba(bottomUp.size());
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + size_t(height - 1 - y) * row, row, rgba.data() + size_t(y) * row);
    w.shell.windowPicture(rgba, width, height);
}

// The display's pictures asked for, after a swap: the X server's.
void HandOverDisplayedPictures() {
    WindowState& w = Window();
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    const bool read = ReadX11DisplayedPicture(w.window, rgba, width, height);
    auto wanted = std::move(w.displayedWanted);
    w.displayedWanted.clear();
    if (!read) {
        WarningString("The display's picture of the window cannot be read (is all of it on the screen?)");
        return;
    }
    for (auto& done : wanted) done(rgba, width, height);
}

void NoteShown(const FrameMoments& moments, std::chrono::steady_clock::time_point shown);
void NotePresented(std::chrono::steady_clock::time_point before, std::chrono::steady_clock::time_point after);
FrameMoments Moments();

// Shows what was drawn, with the context that drew it current; then the main context is current again. A swap
// that waited for the display's refresh paces the frames itself.
void SwapWindow(EGLContext drawing) {
    WindowState& w = Window();
    const auto before = std::chrono::steady_clock::now();
    const bool swapped = eglSwapBuffers(w.display, w.surface) == EGL_TRUE;
    const EGLint failure = swapped ? EGL_SUCCESS : eglGetError();
    if (drawing != w.eglContext) eglMakeCurrent(w.display, w.surface, w.surface, w.eglContext);
    if (!swapped) {
        RecoverFromSwapFailure(failure);
        return;
    }
    NotePresented(before, std::chrono::steady_clock::now());
}

// The moments of the frame being presented (its present begun), the refresh it started at counted only where one
// came since the last present ended.
FrameMoments Moments() {
    WindowState& w = Window();
    FrameMoments m;
    m.interval = ios::GetFrameClock().RefreshPeriod() * std::max(1, ios::DisplayLinkFrameInterval());
    m.presentStart = w.presentStart;
    const bool refreshed = w.refreshStart > w.lastPresented && w.refreshEnd <= w.presentStart;
    m.refreshStart = refreshed ? w.refreshStart : w.presentStart;
    m.refreshEnd = refreshed ? w.refreshEnd : w.presentStart;
    return m;
}

// A frame shown (on whichever thread showed it): its gap from the one before, in its parts. Each part is its stretch
// of the frame's own moments within the gap (a frame handed over before the one before it was shown spent that
// time in the pipeline, not in the gap), so the parts add up to the gap.
void NoteShown(const FrameMoments& m, std::chrono::steady_clock::time_point shown) {
    WindowState& w = Window();
    std::lock_guard<std::mutex> lock(w.pacing);
    if (w.shown > 0) {
        const double gap = std::chrono::duration<double>(shown - w.lastShown).count();
        const auto from = w.lastShown;
        auto within = [from, shown](std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
            const auto start = std::max(a, from), end = std::min(b, shown);
            return end > start ? std::chrono::duration<double>(end - start).count() : 0.0;
        };
        GapParts parts;
        parts.waiting = within(from, m.refreshStart);
        parts.events = within(m.refreshStart, m.refreshEnd);
        parts.work = within(m.refreshEnd, m.presentStart);
        parts.copy = within(m.presentStart, m.handed);
        parts.swap = within(m.handed, shown);
        if (gap <= m.interval * 1.5) {
            ++w.onTime;
        } else {
            ++w.late;
            w.lateParts.Add(parts);
        }
        if (gap > w.longestGap) w.longestParts = parts;
        w.longestGap = std::max(w.longestGap, gap);
    }
    ++w.shown;
    w.lastShown = shown;
}

// The main thread's part of a frame presented on it (the copy ended at before, the hand-over at after): noted as
// shown, the display's pictures handed over, and the present's wait for the display's refresh told to the clock.
void NotePresented(std::chrono::steady_clock::time_point before, std::chrono::steady_clock::time_point after) {
    WindowState& w = Window();
    FrameMoments m = Moments();
    m.handed = before;
    NoteShown(m, after);
    ++w.presented;
    w.lastPresented = after;
    if (!w.displayedWanted.empty()) {
        w.shared.Finish();
        HandOverDisplayedPictures();
    }
    if (w.presented == w.loseContextAt) w.contextLost = true;
    const double waited = std::chrono::duration<double>(after - before).count();
    if (waited >= ios::GetFrameClock().RefreshPeriod() / 4) ios::GetFrameClock().NoteRefreshWaitedByPresent();
}

// The surface's rows as read (bottom row first) to the shell's window picture, top row first.
void HandOverWindowPicture(const std::vector<uint8_t>& bottomUp, int width, int height) {
    WindowState& w = Window();
    if (!w.shell.windowPicture || bottomUp.size() != size_t(width) * size_t(height) * 4) return;
    std::vector<uint8_t> rgba(bottomUp.size());
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + size_t(height - 1 - y) * row, row, rgba.data() + size_t(y) * row);
    w.shell.windowPicture(rgba, width, height);
}

// A frame the window's size handed to the presenting thread, which shows it while the next one is drawn. A frame
// whose picture is wanted is waited for: the window's picture is the one the thread read, and the display's is
// read once the X server has drawn it. False where the thread cannot take it; the caller then shows it itself.
bool PresentOnPresentingThread(uint32_t renderbuffer, int width, int height) {
    WindowState& w = Window();
    if (!w.presentingWanted || w.presentingFailed || w.blit == nullptr) return false;
    if (!w.presenting.IsRunning()) {
        std::string why;
        auto shown = [](const FrameMoments& moments, std::chrono::steady_clock::time_point at) {
            NoteShown(moments, at);
        };
        if (!w.presenting.Start(w.display, w.eglContext, reinterpret_cast<PresentingThread::BlitFunction>(w.blit),
                                &w.shared, shown, &why)) {
            w.presentingFailed = true;
            WarningString(("The desktop window's frames are read and shown on the main thread: " + why).c_str());
            return false;
        }
    }
    if (!w.shared.IsPreparedFor(w.window, width, height)) {
        // A new window or size: the frames handed over are shown first, through what they were made for.
        w.presenting.Drain();
        if (!w.shared.Prepare(w.window, width, height)) return false;
    }
    if (!w.presenting.Hand(renderbuffer, width, height, Moments())) {
        // No copy of the frame can be made in this context (a colour format it lacks): shown here from now on.
        w.presentingFailed = true;
        w.presenting.Stop(true);
        WarningString(
            "The desktop window's frames are read and shown on the main thread: the context cannot copy them");
        return false;
    }
    ++w.shownShared;
    ++w.shownOnThread;
    ++w.presented;
    w.lastPresented = std::chrono::steady_clock::now();
    if (w.pictureWanted || !w.displayedWanted.empty()) {
        w.presenting.Drain();
        if (w.pictureWanted) {
            w.pictureWanted = false;
            HandOverWindowPicture(w.presenting.LastFrame(), width, height);
        }
        if (!w.displayedWanted.empty()) {
            w.shared.Finish();
            HandOverDisplayedPictures();
        }
    }
    if (w.presented == w.loseContextAt) w.contextLost = true;
    return true;
}

// A frame the window's size shown through shared memory: read once from the shell's surface (which waits for the
// rasteriser to finish it, as the blit did), then handed to the X server without a swap. False where that cannot
// be done; the caller then copies and swaps.
bool PresentThroughSharedMemory(uint32_t renderbuffer, int width, int height) {
    WindowState& w = Window();
    int stride = 0;
    uint8_t* rows = w.shared.Begin(w.window, width, height, stride);
    if (rows == nullptr) return false;
    // The device's bindings are put back as they were (its caches know nothing of this read): read and draw apart
    // where the context has both.
    GLint read = 0, draw = 0, alignment = 4;
    glGetIntegerv(w.blit != nullptr ? GL_READ_FRAMEBUFFER_BINDING : GL_FRAMEBUFFER_BINDING, &read);
    if (w.blit != nullptr) glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    if (w.reader == 0) glGenFramebuffers(1, &w.reader);
    glBindFramebuffer(GL_FRAMEBUFFER, w.reader);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    w.frameRows.resize(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, w.frameRows.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    if (w.blit != nullptr) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(read));
    }
    RowsForX11(w.frameRows.data(), width, height, rows, stride);
    if (w.pictureWanted) {
        w.pictureWanted = false;
        HandOverWindowPicture(w.frameRows, width, height);
    }
    const auto before = std::chrono::steady_clock::now();
    w.shared.Show();
    ++w.shownShared;
    NotePresented(before, std::chrono::steady_clock::now());
    return true;
}

// Every present: the frame copied onto the window's surface, scaled to fit and centred, then swapped.
void PresentToWindow(uint32_t renderbuffer, int width, int height) {
    WindowState& w = Window();
    if (w.window == nullptr || w.minimised) return;
    w.presentStart = std::chrono::steady_clock::now();
    w.presentedW = width;
    w.presentedH = height;
    int drawableW = 0, drawableH = 0;
    SDL_GL_GetDrawableSize(w.window, &drawableW, &drawableH);
    if (w.sharedWanted && width == drawableW && height == drawableH &&
        PresentOnPresentingThread(renderbuffer, width, height))
        return;
    // Shown here: the frames the thread was handed are shown first.
    w.presenting.Drain();
    if (w.sharedWanted && width == drawableW && height == drawableH &&
        PresentThroughSharedMemory(renderbuffer, width, height))
        return;
    const ios::ShownRect shown = ios::FitSurfaceInDrawable(width, height, drawableW, drawableH);
    if (w.blit == nullptr && w.quadContext == nullptr) {
        std::string error;
        if (!MakeQuadPresenter(&error)) {
            EndForLostGraphics("The desktop window cannot show the game: " + error + "; the application ends.");
            return;
        }
    }
    if (w.blit == nullptr) {
        DrawFrameAsQuad(renderbuffer, width, height, drawableW, drawableH, shown);
        if (w.pictureWanted) {
            w.pictureWanted = false;
            ReadWindowPicture(drawableW, drawableH);
        }
        SwapWindow(w.quadEglContext);
        return;
    }
    // The device's state is put back as it was: its caches know nothing of this copy.
    GLint read = 0, draw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLfloat clear[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    if (w.reader == 0) glGenFramebuffers(1, &w.reader);
    glBindFramebuffer(GL_FRAMEBUFFER, w.reader);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const GLint x0 = GLint(std::lround(shown.x)), y0 = GLint(std::lround(shown.y));
    const GLint x1 = GLint(std::lround(shown.x + shown.width)), y1 = GLint(std::lround(shown.y + shown.height));
    if (x0 > 0 || y0 > 0 || x1 < drawableW || y1 < drawableH) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    const bool same = x1 - x0 == width && y1 - y0 == height;
    // The shell's surfaces and the window both hold the bottom row first: the copy keeps the rows' order.
    w.blit(0, 0, width, height, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    if (w.pictureWanted) {
        w.pictureWanted = false;
        ReadWindowPicture(drawableW, drawableH);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    // The swap waits for the driver's thread where the calls go through one, and would first carry out the copy here.
    ios::NoteGLDrawQueued();
    ios::HandHeldGLCallsToDriverThread();
    SwapWindow(w.eglContext);
}

ios::WindowGeometry Geometry() {
    WindowState& w = Window();
    ios::WindowGeometry g;
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(w.window, &windowW, &windowH);
    g.windowW = float(windowW);
    g.windowH = float(windowH);
    SDL_GL_GetDrawableSize(w.window, &g.drawableW, &g.drawableH);
    // The picture's size is the last one shown; before the first frame, the screen manager's.
    g.surfaceW = w.presentedW > 0 ? w.presentedW : ios::GetScreenManager().GetWidth();
    g.surfaceH = w.presentedH > 0 ? w.presentedH : ios::GetScreenManager().GetHeight();
    return g;
}

bool ViewPoint(float x, float y, ios::Point& out) {
    ios::View* view = Window().fingers.GetView();
    return view != nullptr && ios::WindowPointToView(Geometry(), *view, x, y, out);
}

// The event's moment on the frame clock: SDL stamps events in milliseconds since it started.
double EventTime(uint32_t stamp, double now) {
    const uint32_t ticks = SDL_GetTicks();
    const double age = ticks >= stamp ? double(ticks - stamp) / 1000.0 : 0.0;
    return std::max(0.0, now - age);
}

void ToBackground() {
    WindowState& w = Window();
    if (w.background) return;
    w.background = true;
    w.fingers.CancelAll(ios::FrameClockSeconds(nullptr));
    ios::Application& application = ios::Application::Shared();
    application.ScriptEvent(&ios::Application::ResignActive);
    application.ScriptEvent(&ios::Application::EnterBackground);
}

void ToForeground() {
    WindowState& w = Window();
    if (!w.background) return;
    w.background = false;
    ios::Application::Shared().ScriptEvent(&ios::Application::EnterForeground);
}

void Resized() {
    WindowState& w = Window();
    int windowW = 0, windowH = 0, drawableW = 0, drawableH = 0;
    SDL_GetWindowSize(w.window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(w.window, &drawableW, &drawableH);
    if (windowW <= 0 || windowH <= 0) return;
    // Without a window manager to hold the minimum, a smaller window shows the smallest screen scaled to fit.
    const int screenW = std::max(windowW, kSmallestWindowWidth), screenH = std::max(windowH, kSmallestWindowHeight);
    if (w.shell.resized) w.shell.resized(float(screenW), float(screenH), float(drawableW) / float(windowW));
}

// The keyboard's verbs run on the next turn, before the frame: they run the run loop's waiting calls
// themselves, which must not happen inside this turn's refresh.
void OnKeyboardTurn(std::function<void(ios::DesktopTextEntry&)> action) {
    ios::GetMainRunLoop().PerformNextTurn([action = std::move(action)] { action(Window().text); });
}

void UpdateTextInput() {
    WindowState& w = Window();
    const bool wanted = MorvaKeyboardIsActive();
    if (wanted == w.textInput) return;
    w.textInput = wanted;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void HandleKey(const SDL_KeyboardEvent& key) {
    WindowState& w = Window();
    if (IsTravelKey(key.keysym.sym)) {
        w.fingers.SetPointerTravelsAlone(key.state == SDL_PRESSED);
        return;
    }
    if (key.state != SDL_PRESSED) return;
    if (key.keysym.sym == kBackgroundKey && key.repeat == 0) {
        if (w.background)
            ToForeground();
        else
            ToBackground();
        return;
    }
    if (key.keysym.sym == kScreenshotKey && key.repeat == 0) {
        if (w.shell.screenshotKey) w.shell.screenshotKey();
        return;
    }
    if (!w.textInput) return;
    switch (key.keysym.sym) {
        case SDLK_BACKSPACE:
            OnKeyboardTurn([](ios::DesktopTextEntry& text) { text.Backspace(); });
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (key.repeat == 0) OnKeyboardTurn([](ios::DesktopTextEntry& text) { text.Done(); });
            break;
        case SDLK_ESCAPE:
            if (key.repeat == 0) OnKeyboardTurn([](ios::DesktopTextEntry& text) { text.Cancel(); });
            break;
        default:
            break;
    }
}

// --- Game controllers ------------------------------------------------------------------------------

float Axis(int16_t value) { return std::clamp(float(value) / 32767.0f, -1.0f, 1.0f); }

void ReadController(Controller& c) {
    ios::GameController& device = *c.device;
    SDL_GameController* sdl = c.sdl;
    auto button = [sdl](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(sdl, b) != 0; };
    auto axis = [sdl](SDL_GameControllerAxis a) { return Axis(SDL_GameControllerGetAxis(sdl, a)); };
    ios::ControllerExtendedGamepad& pad = *device.extendedGamepad();
    // The controller's y axes point down; the device's point up.
    pad.leftThumbstick.Move(axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY));
    pad.rightThumbstick.Move(axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY));
    const float dx = float(button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) - float(button(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    const float dy = float(button(SDL_CONTROLLER_BUTTON_DPAD_UP)) - float(button(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    pad.dpad.Move(dx, dy);
    pad.buttonA.Set(button(SDL_CONTROLLER_BUTTON_A));
    pad.buttonB.Set(button(SDL_CONTROLLER_BUTTON_B));
    pad.buttonX.Set(button(SDL_CONTROLLER_BUTTON_X));
    pad.buttonY.Set(button(SDL_CONTROLLER_BUTTON_Y));
    pad.leftShoulder.Set(button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
    pad.rightShoulder.Set(button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
    for (auto [trigger, sdlAxis] : {std::pair{&pad.leftTrigger, SDL_CONTROLLER_AXIS_TRIGGERLEFT},
                                    std::pair{&pad.rightTrigger, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}}) {
        trigger->value = std::max(0.0f, axis(sdlAxis));
        trigger->pressed = trigger->value > 0.5f;
    }
    ios::ControllerGamepad& plain = *device.gamepad();
    plain.dpad = pad.dpad;
    plain.buttonA = pad.buttonA;
    plain.buttonB = pad.buttonB;
    plain.buttonX = pad.buttonX;
    plain.buttonY = pad.buttonY;
    plain.leftShoulder = pad.leftShoulder;
    plain.rightShoulder = pad.rightShoulder;
}

void ControllerAdded(int index) {
    WindowState& w = Window();
    if (!SDL_IsGameController(index)) return;
    SDL_GameController* sdl = SDL_GameControllerOpen(index);
    if (sdl == nullptr) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(sdl));
    if (w.controllers.count(id) != 0) {
        SDL_GameControllerClose(sdl);
        return;
    }
    Controller& c = w.controllers[id];
    c.sdl = sdl;
    c.device = &ios::ConnectGameController(ios::GameController::Profile::ExtendedGamepad);
    ReadController(c);
}

void ControllerRemoved(SDL_JoystickID id) {
    WindowState& w = Window();
    auto it = w.controllers.find(id);
    if (it == w.controllers.end()) return;
    ios::DisconnectGameController(*it->second.device);
    SDL_GameControllerClose(it->second.sdl);
    w.controllers.erase(it);
}

void ControllerChanged(SDL_JoystickID id, int pressedButton) {
    WindowState& w = Window();
    auto it = w.controllers.find(id);
    if (it == w.controllers.end()) return;
    ReadController(it->second);
    if (pressedButton == SDL_CONTROLLER_BUTTON_START) ios::PressControllerPauseButton(*it->second.device);
}

// --- Events ----------------------------------------------------------------------------------------

void HandleEvent(const SDL_Event& e, double now) {
    WindowState& w = Window();
    ios::DesktopFingers& fingers = w.fingers;
    ios::Point at;
    switch (e.type) {
        case SDL_QUIT:
            // The player leaves and the system ends the application.
            if (!w.quitting) {
                w.quitting = true;
                ios::Application::Shared().ScriptEvent(&ios::Application::Terminate);
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    Resized();
                    break;
                // A travel key let go while another window had the keyboard is not reported: the keys' state is
                // read again as the keyboard comes back.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    w.fingers.SetPointerTravelsAlone(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    w.fingers.SetPointerTravelsAlone((SDL_GetModState() & KMOD_CTRL) != 0);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    w.minimised = true;
                    ToBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (w.minimised) {
                        w.minimised = false;
                        ToForeground();
                    }
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || w.background) break;
            // A press on a bar beside the picture touches nothing.
            if (!ViewPoint(float(e.button.x), float(e.button.y), at)) break;
            if (e.button.button == SDL_BUTTON_LEFT)
                fingers.Down(ios::DesktopFingers::kMouseFinger, at, EventTime(e.button.timestamp, now),
                             e.button.clicks);
            else if (e.button.button == SDL_BUTTON_RIGHT)
                fingers.Down(ios::DesktopFingers::kSecondFinger, at, EventTime(e.button.timestamp, now),
                             e.button.clicks);
            break;
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int64_t finger = e.button.button == SDL_BUTTON_LEFT    ? ios::DesktopFingers::kMouseFinger
                                   : e.button.button == SDL_BUTTON_RIGHT ? ios::DesktopFingers::kSecondFinger
                                                                         : -1;
            // A button held on a page's link is the page's finger: its release follows the link.
            if (finger < 0 || !fingers.Holds(finger)) break;
            const double time = EventTime(e.button.timestamp, now);
            ViewPoint(float(e.button.x), float(e.button.y), at);
            fingers.PointerMoved(at, time);
            fingers.Up(finger, time);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (!fingers.Holds(ios::DesktopFingers::kMouseFinger) && !fingers.Holds(ios::DesktopFingers::kSecondFinger))
                break;
            ViewPoint(float(e.motion.x), float(e.motion.y), at);
            fingers.PointerMoved(at, EventTime(e.motion.timestamp, now));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID || w.background) break;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            if (!ViewPoint(float(x), float(y), at)) break;
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            fingers.Wheel(at, flip * e.wheel.preciseX, flip * e.wheel.preciseY, EventTime(e.wheel.timestamp, now));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (w.background) break;
            const ios::WindowGeometry g = Geometry();
            const bool inside =
                ios::WindowPointToView(g, *fingers.GetView(), e.tfinger.x * g.windowW, e.tfinger.y * g.windowH, at);
            const double time = EventTime(e.tfinger.timestamp, now);
            auto known = w.touchscreenFingers.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (!inside || known != w.touchscreenFingers.end()) break;
                const int64_t finger = w.nextTouchscreenFinger++;
                w.touchscreenFingers[e.tfinger.fingerId] = finger;
                fingers.Down(finger, at, time, 1);
            } else if (known != w.touchscreenFingers.end()) {
                fingers.Move(known->second, at, time);
                if (e.type == SDL_FINGERUP) {
                    fingers.Up(known->second, time);
                    w.touchscreenFingers.erase(known);
                }
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (w.textInput) {
                const std::string typed = e.text.text;
                OnKeyboardTurn([typed](ios::DesktopTextEntry& text) { text.Commit(typed); });
            }
            break;
        case SDL_TEXTEDITING:
            if (w.textInput) {
                const std::string composing = e.edit.text;
                OnKeyboardTurn([composing](ios::DesktopTextEntry& text) { text.Compose(composing); });
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(e.key);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            ControllerAdded(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            ControllerRemoved(e.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            ControllerChanged(e.caxis.which, -1);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            ControllerChanged(e.cbutton.which, e.cbutton.button);
            break;
        case SDL_CONTROLLERBUTTONUP:
            ControllerChanged(e.cbutton.which, -1);
            break;
        default:
            break;
    }
}

// At each refresh, before the display links fire: every event since the last one, in order, so the next
// frame sees them all (a click shorter than a frame still begins and ends its touch).
void ReadEvents() {
    WindowState& w = Window();
    if (w.window == nullptr) return;
    w.refreshStart = std::chrono::steady_clock::now();
    struct Done {
        ~Done() { Window().refreshEnd = std::chrono::steady_clock::now(); }
    } done;
    RebuildLostWindow();
    // A movie's turns of the run loop draw no frames and read no events (the engine is paused under it): a context
    // lost while it plays is noticed at the first refresh since it began, as a swap would notice it.
    if (w.loseContextInMovie && (ios::IsMoviePlaying() || !ios::GetLastMovieRequest().path.empty())) {
        w.loseContextInMovie = false;
        w.contextLost = true;
    }
    RebuildLostContext();
    const double now = ios::FrameClockSeconds(nullptr);
    ios::View* view = w.shell.gameView ? w.shell.gameView() : nullptr;
    if (view != w.fingers.GetView()) {
        w.fingers.CancelAll(now);
        w.fingers.SetView(view);
    }
    w.fingers.Frame(now);
    UpdateTextInput();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type >= SDL_KEYDOWN && e.type < SDL_CLIPBOARDUPDATE)
            w.oldestInput = std::max(w.oldestInput, now - EventTime(e.common.timestamp, now));
        // Nothing to touch before the game view exists; the window's own events still count.
        if (view == nullptr && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEWHEEL || e.type == SDL_FINGERDOWN))
            continue;
        HandleEvent(e, now);
    }
}

}  // namespace

std::string MissingDisplayReason() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0')) return std::string();
    return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

bool OpenWindow(const WindowOptions& options, WindowShell shell, std::string* error) {
    WindowState& w = Window();
    auto fail = [error](const std::string& text) {
        if (error != nullptr) *error = text + (SDL_GetError()[0] != '\0' ? std::string(": ") + SDL_GetError() : "");
        return false;
    };
    if (w.window != nullptr) return fail("the window is open already");
    // OpenGL ES through EGL on X11 too; touches and the mouse stay apart (a touchscreen is fingers, not a
    // pointer).
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("the window system cannot be started");
    const bool x11 = std::string(SDL_GetCurrentVideoDriver()) == "x11";
    if (x11) InstallX11ErrorHandler([] { Window().windowLost = true; });
    // Without controller support the window still plays by pointer and keyboard.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) SDL_ClearError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, options.glesLevel >= 3 ? 3 : 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // No alpha: a compositor would show the game's alpha as a see-through window.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    w.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w.window == nullptr) {
        SDL_Quit();
        return fail("the window cannot be made");
    }
    SDL_SetWindowMinimumSize(w.window, kSmallestWindowWidth, kSmallestWindowHeight);
    w.context = SDL_GL_CreateContext(w.window);
    if (w.context == nullptr || SDL_GL_MakeCurrent(w.window, w.context) != 0) {
        const bool ok = fail("the window's OpenGL ES context cannot be made");
        CloseWindow();
        return ok;
    }
    // Vertical sync where the display has it.
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    w.display = eglGetCurrentDisplay();
    w.eglContext = eglGetCurrentContext();
    w.surface = eglGetCurrentSurface(EGL_DRAW);
    if (w.display == EGL_NO_DISPLAY || w.eglContext == EGL_NO_CONTEXT || w.surface == EGL_NO_SURFACE) {
        const bool ok = fail("the window's context is not an EGL context");
        CloseWindow();
        return ok;
    }
    w.blit = FindBlit();
    if (w.blit == nullptr && !MakeQuadPresenter(error)) {
        CloseWindow();
        return false;
    }
    // Text input only while the on-screen keyboard is up.
    SDL_StopTextInput();
    if (x11) WatchX11Window(w.window);
    const char* present = std::getenv("MORVA_WINDOW_PRESENT");
    const std::string presentWay = present != nullptr ? present : "";
    w.sharedWanted = x11 && IsSoftwareRenderer() && presentWay != "swap";
    w.presentingWanted = w.sharedWanted && presentWay != "inline";
    w.shell = std::move(shell);
    // Tests take the context away after that many frames, or ("movie") as the first full-screen movie plays, as a
    // system may at any moment.
    if (const char* at = std::getenv("MORVA_WINDOW_LOSE_CONTEXT_AFTER")) {
        if (std::string(at) == "movie")
            w.loseContextInMovie = true;
        else
            w.loseContextAt = std::strtoull(at, nullptr, 10);
    }
    // A frame that missed its refresh is shown as soon as it is drawn; the next one starts at once rather than
    // idling until the refresh after, which made every frame a little over an interval take two.
    ios::GetFrameClock().SetLateFramesStartAtOnce(true);
    ios::SetWindowGLContextFactory(&WindowContextFactory);
    ios::SetWindowPresenter(&PresentToWindow);
    ios::GetMainRunLoop().SetRefreshHook(&ReadEvents);
    return true;
}

void RequestWindowPicture() { Window().pictureWanted = true; }

bool RequestDisplayedPicture(std::function<void(const std::vector<uint8_t>& rgba, int width, int height)> done) {
    WindowState& w = Window();
    if (w.window == nullptr || !done || std::string(SDL_GetCurrentVideoDriver()) != "x11") return false;
    w.displayedWanted.push_back(std::move(done));
    return true;
}

std::string WindowPacingSummary() {
    WindowState& w = Window();
    // The frames handed to the presenting thread are counted once shown.
    w.presenting.Drain();
    std::lock_guard<std::mutex> lock(w.pacing);
    if (w.shown == 0) return std::string();
    char line[200];
    const double share = w.shown > 1 ? 100.0 * double(w.onTime) / double(w.shown - 1) : 100.0;
    std::snprintf(line, sizeof(line),
                  "window: %llu frames shown, %.1f%% on time, the longest gap %.0f ms; input read at most %.0f ms "
                  "after it arrived",
                  static_cast<unsigned long long>(w.shown), share, w.longestGap * 1000, w.oldestInput * 1000);
    return line;
}

std::string WindowLateFramesSummary() {
    WindowState& w = Window();
    w.presenting.Drain();
    std::lock_guard<std::mutex> lock(w.pacing);
    if (w.shown < 2) return std::string();
    auto ms = [](double seconds) { return seconds * 1000; };
    const GapParts& a = w.lateParts;
    const GapParts& l = w.longestParts;
    char line[400];
    std::snprintf(line, sizeof(line),
                  "window: %llu late frames: %.0f ms waiting for the refresh, %.0f ms reading events, %.0f ms of "
                  "the frames' work, %.0f ms copying, %.0f ms swapping; the longest gap: %.0f, %.0f, %.0f, %.0f, "
                  "%.0f ms",
                  static_cast<unsigned long long>(w.late), ms(a.waiting), ms(a.events), ms(a.work), ms(a.copy),
                  ms(a.swap), ms(l.waiting), ms(l.events), ms(l.work), ms(l.copy), ms(l.swap));
    return line;
}

std::string WindowPresentSummary() {
    WindowState& w = Window();
    w.presenting.Drain();
    std::lock_guard<std::mutex> lock(w.pacing);
    if (w.shown == 0) return std::string();
    return "window: " + std::to_string(w.shownShared) + " frames through shared memory (" +
           std::to_string(w.shownOnThread) + " of them read and shown on the presenting thread), " +
           std::to_string(w.shown - std::min(w.shown, w.shownShared)) + " copied and swapped";
}

bool IsWindowOpen() { return Window().window != nullptr; }

void WindowSize(float& width, float& height, float& scale) {
    WindowState& w = Window();
    width = height = 0;
    scale = 1;
    if (w.window == nullptr) return;
    int windowW = 0, windowH = 0, drawableW = 0, drawableH = 0;
    SDL_GetWindowSize(w.window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(w.window, &drawableW, &drawableH);
    width = float(windowW);
    height = float(windowH);
    scale = windowW > 0 && drawableW > 0 ? float(drawableW) / float(windowW) : 1.0f;
}

void CloseWindow() {
    WindowState& w = Window();
    ios::GetFrameClock().SetLateFramesStartAtOnce(false);
    ios::SetWindowPresenter(nullptr);
    ios::GetMainRunLoop().SetRefreshHook(nullptr);
    for (auto& entry : w.controllers) SDL_GameControllerClose(entry.second.sdl);
    w.controllers.clear();
    w.presenting.Stop(w.context != nullptr);
    w.shared.Close();
    if (w.quadContext != nullptr) SDL_GL_DeleteContext(w.quadContext);
    w.quadContext = nullptr;
    w.quadEglContext = EGL_NO_CONTEXT;
    if (w.context != nullptr) SDL_GL_DeleteContext(w.context);
    if (w.window != nullptr) SDL_DestroyWindow(w.window);
    w.context = nullptr;
    w.window = nullptr;
    w.eglContext = EGL_NO_CONTEXT;
    w.surface = EGL_NO_SURFACE;
    w.display = EGL_NO_DISPLAY;
    SDL_Quit();
}

}  // namespace desktop
