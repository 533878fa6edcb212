#pragma once
// The display manager: one connection per connected screen with its window, its view and a
// rendering surface record, the engine's display functions, and the OpenGL ES surface functions that
// create, resize, resolve, present and destroy a display's buffers. The engine draws into the
// surface's render records: the screen's buffer itself, a multisampled buffer resolved each frame,
// or an off-screen target of another size scaled onto the screen's buffer at present. Main thread.

#include <cstdint>
#include <map>

#include "platform/ios/Views.h"

namespace ios {
class EAGLContext;
class EAGLLayer;
class Screen;
}  // namespace ios

constexpr const char* kDisplayManagerSourcePath = "Classes/Morva/DisplayManager";

// The shared head of the surface records. Engine records are opaque render-surface handles.
struct MorvaDisplaySurfaceBase {
    void* renderColorBuffer;
    void* renderDepthBuffer;
    void* systemColorBuffer;
    void* systemDepthBuffer;
    void* cvTextureCache;
    void* cvTextureCacheTexture;
    void* cvPixelBuffer;
    unsigned targetW, targetH;
    unsigned systemW, systemH;
    int msaaSamples;
    int useCVTextureCache, use32bitColor, use24bitDepth;
    int allowScreenshot;
    int api;
};

struct MorvaDisplaySurfaceGLES : MorvaDisplaySurfaceBase {
    ios::EAGLLayer* layer;
    ios::EAGLContext* context;
    unsigned systemFB, systemColorRB, targetFB, targetColorTex, msaaFB, msaaColorRB, depthRB;
    unsigned colorFormat, depthFormat;
};

struct RenderingSurfaceParams {
    int msaaSampleCount;
    int renderW, renderH;  // 0 or less: the screen's size
    bool use32bitColor;
    bool use24bitDepth;
    bool useCVTextureCache;
};

// What the last recreateSurface: rebuilt (tests read the decisions).
struct SurfaceRebuildRecord {
    bool system = false, color = false, depth = false, engine = false;
};

class DisplayConnection {
  public:
    explicit DisplayConnection(ios::Screen* screen);  // init:
    ~DisplayConnection();                             // dealloc
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    void updateScreenSize();
    void createView(bool useForRendering) { createView(useForRendering, true); }
    void createView(bool useForRendering, bool showRightAway);
    void shouldShowWindow(bool show);
    void initRendering();
    void recreateSurface(const RenderingSurfaceParams& params);
    // The context was lost and a new one is current: the surfaces' names died with the old one and are made again.
    void recreateSurfaceAfterContextLoss();
    void present();
    void requestRenderingResolution(ios::Size size);

    ios::Screen* screen() const { return m_Screen; }
    ios::Window* window() const { return m_Window; }
    ios::View* view() const { return m_View; }
    ios::Size screenSize() const { return m_ScreenSize; }
    MorvaDisplaySurfaceBase* surface() const { return m_Surface; }
    MorvaDisplaySurfaceGLES* surfaceGLES() const;
    ios::Size requestedRenderingSize() const { return m_RequestedRenderingSize; }
    const SurfaceRebuildRecord& lastRebuild() const { return m_LastRebuild; }

  private:
    void recreateSurfaceMTL(const RenderingSurfaceParams& params);
    bool m_NeedRecreateSurface = false;
    ios::Size m_RequestedRenderingSize{-1, -1};
    ios::Screen* m_Screen;
    ios::Window* m_Window = nullptr;
    ios::View* m_View = nullptr;
    bool m_OwnsView = false;
    ios::Size m_ScreenSize;
    MorvaDisplaySurfaceBase* m_Surface = nullptr;
    SurfaceRebuildRecord m_LastRebuild;
};

class DisplayManager {
  public:
    static void Initialize();
    static DisplayManager& Instance();
    static bool Exists();
    // Tests and shutdown: drops every connection and the manager.
    static void Destroy();

    void registerScreen(ios::Screen* screen);
    int displayCount() const { return int(m_DisplayConnection.size()); }
    DisplayConnection* mainDisplay() const { return m_MainDisplay; }
    bool displayAvailable(ios::Screen* screen) const { return display(screen) != nullptr; }
    DisplayConnection* display(ios::Screen* screen) const;
    void updateDisplayListInMorva();
    template <class Block>
    void enumerateDisplaysWithBlock(Block block) {
        for (auto& entry : m_DisplayConnection)
            if (entry.second->surface() != nullptr) block(entry.second);
    }
    void prepareFrameRendering();
    void startFrameRendering();
    void teardownRendering();
    void present();
    void screenDidConnect(ios::Screen* screen);
    void screenDidDisconnect(ios::Screen* screen);

  private:
    DisplayManager();
    ~DisplayManager();
    std::map<ios::Screen*, DisplayConnection*> m_DisplayConnection;
    DisplayConnection* m_MainDisplay = nullptr;
    int m_ConnectObserver = 0, m_DisconnectObserver = 0;
};

// Creates the connection's view and, when it has no screen buffer yet, its surface with the player
// settings' formats; then makes the main display's context current.
void MorvaEnsureDisplay(DisplayConnection* connection);

// The engine's display functions (the display handle is the screen).
int MorvaDisplayCount();
bool MorvaDisplayAvailable(void* screen);
void MorvaDisplaySystemResolution(void* screen, int32_t* width, int32_t* height);
void MorvaDisplayRenderingBuffers(void* screen, void** color, void** depth);
void MorvaDisplaySetRenderingResolution(void* screen, int32_t width, int32_t height);
ios::EAGLContext* MorvaMainContext();
void MorvaStartFrameRendering();

// The OpenGL ES surface functions.
void InitRenderingGLES();
bool MorvaGLESDiscardSupported();
bool MorvaGLESMultisampleSupported();
bool MorvaGLESPackedDepthStencilSupported();
void CreateSystemRenderingSurfaceGLES(MorvaDisplaySurfaceGLES* surface);
void DestroySystemRenderingSurfaceGLES(MorvaDisplaySurfaceGLES* surface);
void CreateRenderingSurfaceGLES(MorvaDisplaySurfaceGLES* surface);
void DestroyRenderingSurfaceGLES(MorvaDisplaySurfaceGLES* surface);
void CreateSharedDepthbufferGLES(MorvaDisplaySurfaceGLES* surface);
void DestroySharedDepthbufferGLES(MorvaDisplaySurfaceGLES* surface);
void CreateEngineSurfacesGLES(MorvaDisplaySurfaceGLES* surface);
void DestroyEngineSurfacesGLES(MorvaDisplaySurfaceGLES* surface);
void PreparePresentGLES(MorvaDisplaySurfaceGLES* surface);
void PresentGLES(MorvaDisplaySurfaceGLES* surface);
ios::EAGLContext* MorvaCreateContext(ios::EAGLContext* shareWith);
void MorvaSetCurrentContext(ios::EAGLContext* context);

// Makes a context current for a scope and restores the previous one when the scope ends.
class EAGLContextSetCurrentAutoRestore {
  public:
    explicit EAGLContextSetCurrentAutoRestore(ios::EAGLContext* context);
    ~EAGLContextSetCurrentAutoRestore();
    EAGLContextSetCurrentAutoRestore(const EAGLContextSetCurrentAutoRestore&) = delete;
    EAGLContextSetCurrentAutoRestore& operator=(const EAGLContextSetCurrentAutoRestore&) = delete;

  private:
    ios::EAGLContext* m_Old;
    ios::EAGLContext* m_New;
    bool m_KeepCurrent = false;
};

// Prints "OpenGLES error 0x%04X in %s:%i\n" when the last GL call failed.
void CheckGLESError(const char* file, int line);
#define MORVA_GLES_CHK(call)                \
    do {                                    \
        call;                               \
        CheckGLESError(__FILE__, __LINE__); \
    } while (0)

// Installs the display hooks of the controller and the player's graphics seams over the displays.
void InstallMorvaDisplayManager();
