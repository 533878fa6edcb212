/*
 * Puts every context object over the process's one GL context and passes each presented
 * renderbuffer to the window callback and, on request, into a memory snapshot. Create starts or
 * checks that GL context and SetCurrentContext makes it current on the calling thread; until then
 * the storage and present calls return false. Present data and the external screen list are
 * process-wide statics. Only the present counter is atomic; the other fields have no lock.
 */
#include "platform/ios/EAGL.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <atomic>

#include "platform/ios/Application.h"
#include "platform/ios/DisplayServices.h"
#include "platform/ios/MainGLContext.h"
#include "platform/ios/Views.h"

namespace ios {
namespace {

// Each thread has its own slot, although the GL context behind all of these objects is one.
thread_local EAGLContext* t_CurrentEAGLContext = nullptr;

struct EAGLPresentState {
    std::atomic<uint64_t> presents{0};
    bool snapshots = false;
    std::vector<uint8_t> snapshot;
    int width = 0, height = 0;
    WindowPresenter window = nullptr;
};
EAGLPresentState& EAGLPresents() {
    static EAGLPresentState state;
    return state;
}

std::vector<Screen*>& ExternalScreens() {
    static std::vector<Screen*> screens;
    return screens;
}

}  // namespace

// The view is read at each call, so a resized view counts from the next storage call. A bound of
// 33.5 at scale 1.5 is 50.25 and gives 50.
int EAGLLayer::PixelWidth() const {
    if (m_View == nullptr) return m_Width;
    return int(float(m_View->Bounds().size.width * m_View->ContentScaleFactor()));
}
int EAGLLayer::PixelHeight() const {
    if (m_View == nullptr) return m_Height;
    return int(float(m_View->Bounds().size.height * m_View->ContentScaleFactor()));
}

EAGLContext* EAGLContext::Create(int api, const EAGLContext* shareWith) {
    if (api != kEAGLRenderingAPIOpenGLES2 && api != kEAGLRenderingAPIOpenGLES3) return nullptr;
    // The shared context is only checked for an equal API; with one GL context underneath there is
    // nothing else to join.
    if (shareWith != nullptr && shareWith->API() != api) return nullptr;
    // Runs on the null device make no GL context.
    if (!HasMainGLContext() && GetGLESProbeMode() == GLESProbeMode::Switch) return nullptr;
    if (!HasMainGLContext()) {
        // The first context of the process starts the GL context at that level with a small main
        // display, which the shell's own surfaces replace.
        if (!StartMainGLContext(api, 16, 16)) return nullptr;
    } else if (GetMainGLDisplay().level < api) {
        // A process started at level 2 refuses a level 3 request, while one started at level 3
        // also serves level 2.
        return nullptr;
    }
    return new EAGLContext(api);
}

EAGLContext::~EAGLContext() {
    // Only the slot of the thread running the destructor is cleared; the GL context is not
    // released here.
    if (t_CurrentEAGLContext == this) t_CurrentEAGLContext = nullptr;
}

bool EAGLContext::SetCurrentContext(EAGLContext* context) {
    if (context == nullptr) {
        if (t_CurrentEAGLContext != nullptr) ReleaseMainGLContext();
        t_CurrentEAGLContext = nullptr;
        return true;
    }
    // If the GL context is already current here, switching objects only changes the pointer. When
    // acquiring fails, the previous pointer stays.
    if (!IsMainGLContextCurrent() && !AcquireMainGLContext()) return false;
    t_CurrentEAGLContext = context;
    return true;
}

EAGLContext* EAGLContext::CurrentContext() { return t_CurrentEAGLContext; }

bool EAGLContext::RenderbufferStorageFromDrawable(uint32_t target, const EAGLLayer* layer) {
    if (!IsMainGLContextCurrent()) return false;
    if (layer == nullptr) {
        glRenderbufferStorage(GLenum(target), GL_RGBA8_OES, 0, 0);
        return true;
    }
    const int width = layer->PixelWidth(), height = layer->PixelHeight();
    if (width <= 0 || height <= 0) return false;
    const GLenum format = layer->colorFormat == kEAGLColorFormatRGB565 ? GL_RGB565 : GL_RGBA8_OES;
    glRenderbufferStorage(GLenum(target), format, width, height);
    return glGetError() == GL_NO_ERROR;
}

bool EAGLContext::PresentRenderbuffer(uint32_t target) {
    if (!IsMainGLContextCurrent()) return false;
    EAGLPresentState& state = EAGLPresents();
    // Counted before any look at the renderbuffer, so a present with none bound counts too.
    state.presents.fetch_add(1);
    // With neither consumer set, the GL queries below are skipped.
    if (!state.snapshots && state.window == nullptr) return true;
    GLint renderbuffer = 0, width = 0, height = 0, framebuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    glGetRenderbufferParameteriv(GLenum(target), GL_RENDERBUFFER_WIDTH, &width);
    glGetRenderbufferParameteriv(GLenum(target), GL_RENDERBUFFER_HEIGHT, &height);
    if (state.window != nullptr && renderbuffer != 0 && width > 0 && height > 0)
        state.window(uint32_t(renderbuffer), width, height);
    if (!state.snapshots) return true;
    // The bound renderbuffer is read through a framebuffer of its own.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    // Emptied first, so a present that cannot be read leaves an empty snapshot of size 0 by 0 and
    // not the previous picture.
    state.snapshot.clear();
    state.width = state.height = 0;
    if (renderbuffer == 0 || width <= 0 || height <= 0) return true;
    GLuint reader = 0;
    glGenFramebuffers(1, &reader);
    glBindFramebuffer(GL_FRAMEBUFFER, reader);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, GLuint(renderbuffer));
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        state.snapshot.assign(size_t(width) * size_t(height) * 4, 0);
        GLint alignment = 4;
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        // Rows must be packed tightly to fit the buffer. At alignment 8, a 3-pixel row of 12 bytes
        // would start the next row at byte 16, and two rows would overrun the 24 bytes allocated.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, state.snapshot.data());
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        state.width = width;
        state.height = height;
    }
    // The earlier binding and pack alignment are put back, so the caller's GL state survives the
    // readback.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    glDeleteFramebuffers(1, &reader);
    return true;
}

void SetWindowPresenter(WindowPresenter presenter) { EAGLPresents().window = presenter; }

uint64_t GetEAGLPresentCount() { return EAGLPresents().presents.load(); }
void SetEAGLPresentSnapshots(bool enabled) { EAGLPresents().snapshots = enabled; }
// This is the live buffer, which the next present with snapshots on overwrites; copy it to keep
// it.
const std::vector<uint8_t>& GetLastEAGLPresentSnapshot() { return EAGLPresents().snapshot; }
int GetLastEAGLPresentWidth() { return EAGLPresents().width; }
int GetLastEAGLPresentHeight() { return EAGLPresents().height; }
// The window presenter stays installed.
void ResetEAGLPresentsForTests() {
    EAGLPresentState& state = EAGLPresents();
    state.presents = 0;
    state.snapshots = false;
    state.snapshot.clear();
    state.width = state.height = 0;
}

std::vector<Screen*> Screens() {
    std::vector<Screen*> screens{&Screen::Main()};
    for (Screen* screen : ExternalScreens()) screens.push_back(screen);
    return screens;
}

void ScreenModePixelSize(const Screen& screen, int& width, int& height) {
    width = int(float(screen.Bounds().size.width * screen.Scale()));
    height = int(float(screen.Bounds().size.height * screen.Scale()));
}

void ConnectScreen(Screen* screen) {
    std::vector<Screen*>& screens = ExternalScreens();
    // Null, the main screen and a screen already connected are ignored without a notification.
    if (screen == nullptr || screen == &Screen::Main() ||
        std::find(screens.begin(), screens.end(), screen) != screens.end())
        return;
    // Listed before posting, so an observer that calls Screens() already finds it.
    screens.push_back(screen);
    NotificationCenter::Default().Post("UIScreenDidConnectNotification", screen);
}

void DisconnectScreen(Screen* screen) {
    std::vector<Screen*>& screens = ExternalScreens();
    auto it = std::find(screens.begin(), screens.end(), screen);
    if (it == screens.end()) return;
    // Removed before posting, so observers no longer see it in the list.
    screens.erase(it);
    NotificationCenter::Default().Post("UIScreenDidDisconnectNotification", screen);
}

// Posts no disconnect notifications.
void ResetScreensForTests() { ExternalScreens().clear(); }

DisplayServices& GetDisplayServices() {
    static DisplayServices s_Services;
    return s_Services;
}

}  // namespace ios
