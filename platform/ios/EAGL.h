#pragma once
// The rendering context, drawable layer and screen list the display layer draws through, headless.
// Every EAGLContext stands over the one EGL context of MainGLContext.h (one sharegroup): making one
// current makes that context current on the calling thread. A layer has a pixel size (its view's
// bounds times the content scale, or set directly); renderbufferStorage:fromDrawable: gives the bound
// renderbuffer storage of that size in the layer's colour format, and presentRenderbuffer: counts
// presents and, with snapshots on, reads the bound renderbuffer back. Screens connect and
// disconnect with the platform's notifications.

#include <cstdint>
#include <string>
#include <vector>

namespace ios {

class View;
class Screen;

constexpr int kEAGLRenderingAPIOpenGLES2 = 2;
constexpr int kEAGLRenderingAPIOpenGLES3 = 3;
constexpr const char* kEAGLColorFormatRGBA8 = "EAGLColorFormatRGBA8";
constexpr const char* kEAGLColorFormatRGB565 = "EAGLColorFormat565";

class EAGLLayer {
  public:
    explicit EAGLLayer(View* view = nullptr) : m_View(view) {}
    // The view's bounds times its content scale, cut toward zero; the set size when there is no view.
    int PixelWidth() const;
    int PixelHeight() const;
    void SetPixelSize(int width, int height) {
        m_Width = width;
        m_Height = height;
    }
    View* GetView() const { return m_View; }
    bool opaque = false;
    bool retainedBacking = true;
    std::string colorFormat = kEAGLColorFormatRGBA8;

  private:
    View* m_View;
    int m_Width = 0, m_Height = 0;
};

class EAGLContext {
  public:
    // initWithAPI:sharegroup: null when the process's GL context cannot serve the API (a level-3
    // request in a 2.0 process). Without a GL context yet, one of that level is started.
    static EAGLContext* Create(int api, const EAGLContext* shareWith = nullptr);
    ~EAGLContext();
    int API() const { return m_API; }

    // setCurrentContext: makes the GL context current on this thread (null releases it).
    static bool SetCurrentContext(EAGLContext* context);
    static EAGLContext* CurrentContext();

    // The bound renderbuffer gets storage of the layer's pixel size (null layer: storage dropped).
    bool RenderbufferStorageFromDrawable(uint32_t target, const EAGLLayer* layer);
    // Shows the bound renderbuffer: counted, and read back when snapshots are on.
    bool PresentRenderbuffer(uint32_t target);

  private:
    explicit EAGLContext(int api) : m_API(api) {}
    int m_API;
};

// A window that shows what is presented (the desktop window's back end): called by every present, with the
// context current, with the renderbuffer presented and its size. Null: presents are only counted.
using WindowPresenter = void (*)(uint32_t renderbuffer, int width, int height);
void SetWindowPresenter(WindowPresenter presenter);

// Presents through any context, and the last snapshot (RGBA, bottom row first).
uint64_t GetEAGLPresentCount();
void SetEAGLPresentSnapshots(bool enabled);
const std::vector<uint8_t>& GetLastEAGLPresentSnapshot();
int GetLastEAGLPresentWidth();
int GetLastEAGLPresentHeight();
void ResetEAGLPresentsForTests();

// The screens list (UIScreen screens): the main screen first, then the connected external screens.
std::vector<Screen*> Screens();
// A screen's current mode size in pixels (its bounds times its scale).
void ScreenModePixelSize(const Screen& screen, int& width, int& height);
// Connects an external screen (not owned) and posts "UIScreenDidConnectNotification" with it;
// disconnecting removes it and posts "UIScreenDidDisconnectNotification".
void ConnectScreen(Screen* screen);
void DisconnectScreen(Screen* screen);
void ResetScreensForTests();

}  // namespace ios
