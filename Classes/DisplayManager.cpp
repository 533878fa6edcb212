/*
 * Keeps one DisplayConnection per screen, each with its window, view and rendering surface, and
 * drives them through a frame. The shell reaches the single DisplayManager through the hooks
 * installed at the end, while the engine's display functions find a connection by its screen
 * pointer and build its view and surface on first use. A surface is rebuilt by comparing the
 * wanted parameters with those recorded in it, so only the buffers that differ are remade. Metal
 * and OpenGL ES records share a base type, and its api field must be checked before a cast to
 * either.
 */
#include "Classes/DisplayManager.h"

#include <cmath>

#include "Classes/DeviceIdentity.h"
#include "Classes/MetalHelper.h"
#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineDisplay.h"
#include "Classes/MorvaEngineEntry.h"
#include "Classes/MorvaKeyboard.h"
#include "Classes/MorvaShellHooks.h"
#include "Classes/MorvaView.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "platform/ios/Application.h"
#include "platform/ios/DisplayServices.h"
#include "platform/ios/EAGL.h"
#include "platform/ios/Screen.h"

namespace {

// Owned by this pointer: set by Initialize or Instance, deleted and cleared by Destroy. Exists()
// reports whether it is set, and most entry points below test that first so that they do not
// create a manager by accident.
DisplayManager* s_DisplayManager = nullptr;

// The rendering context the API was chosen with: every display's context shares its API.
ios::EAGLContext* s_RenderingContext = nullptr;

// Created on first use with the API selected at that moment and then kept until
// DisplayManager::Destroy. If creation gives null, nothing is kept and the next call tries again.
ios::EAGLContext* DisplayRenderingContext() {
    if (s_RenderingContext == nullptr) {
        const int api = MorvaSelectedRenderingAPI() == apiOpenGLES3 ? ios::kEAGLRenderingAPIOpenGLES3
                                                                    : ios::kEAGLRenderingAPIOpenGLES2;
        s_RenderingContext = ios::EAGLContext::Create(api);
    }
    return s_RenderingContext;
}

}  // namespace

// --- DisplayConnection -------------------------------------------------------------------------------

DisplayConnection::DisplayConnection(ios::Screen* screen) : m_Screen(screen) {
    // There is no view yet, so the size starts as that of the screen's mode. Once createView has
    // run, updateScreenSize replaces it with the view's own size in pixels.
    int width = 0, height = 0;
    ios::ScreenModePixelSize(*screen, width, height);
    m_ScreenSize = ios::Size{float(width), float(height)};
}

DisplayConnection::~DisplayConnection() {
    // A Metal record is not asked for as a GLES one (that is an assertion failure).
    if (MorvaDisplaySurfaceGLES* surface =
            m_Surface != nullptr && m_Surface->api != apiMetal ? surfaceGLES() : nullptr) {
        // The GL objects are destroyed while the record still has its context and layer; those two
        // go next and the record that points to them last.
        DestroySystemRenderingSurfaceGLES(surface);
        DestroyRenderingSurfaceGLES(surface);
        DestroySharedDepthbufferGLES(surface);
        DestroyEngineSurfacesGLES(surface);
        delete surface->layer;
        delete surface->context;
        delete surface;
    } else if (m_Surface != nullptr && m_Surface->api == apiMetal) {
        DestroyDisplaySurfaceMTL(static_cast<MorvaDisplaySurfaceMTL*>(m_Surface));
    } else {
        // Reached only when m_Surface is null, where delete does nothing: a record that is not
        // Metal always takes the first branch.
        delete m_Surface;
    }
    m_Surface = nullptr;
    // The view outlives the surface because the surface's layer was made from it.
    if (m_OwnsView) delete m_View;
    delete m_Window;
}

// Gives null quietly when there is no surface, but records an assertion failure for a Metal one.
// Code that may run under Metal therefore checks api before calling this.
MorvaDisplaySurfaceGLES* DisplayConnection::surfaceGLES() const {
    if (m_Surface == nullptr) return nullptr;
    if (m_Surface->api == apiMetal) {
        ios::RecordAssertionFailure(kDisplayManagerSourcePath, "_surface->api != apiMetal");
        return nullptr;
    }
    return static_cast<MorvaDisplaySurfaceGLES*>(m_Surface);
}

// Measures the view, not the screen, in pixels: a 375 x 667 view at native scale 2 gives 750 x
// 1334. The plain scale stands in when the native one is not positive. Without a view the earlier
// size stays.
void DisplayConnection::updateScreenSize() {
    if (m_View == nullptr) return;
    const float scale = m_Screen->NativeScale() > 0 ? m_Screen->NativeScale() : m_Screen->Scale();
    m_ScreenSize = ios::Size{m_View->Bounds().size.width * scale, m_View->Bounds().size.height * scale};
}

// Does nothing when a view exists, so callers may repeat it. The main screen gets the app's own
// view, built from the controller when there is one; another screen gets a rendering view or a
// plain one. With showRightAway false the window is created, but the view is not put into it here.
void DisplayConnection::createView(bool useForRendering, bool showRightAway) {
    if (m_View != nullptr) return;
    m_Window = new ios::Window(m_Screen->Bounds());
    if (m_Screen == &ios::Screen::Main()) {
        MorvaAppController* controller = GetAppController();
        m_View = controller != nullptr ? static_cast<ios::View*>(initMorvaView(*controller))
                                       : static_cast<ios::View*>(MorvaView::CreateFromMainScreen());
        m_OwnsView = true;
    } else {
        m_View = useForRendering ? static_cast<ios::View*>(new MorvaRenderingView(m_Screen->Bounds()))
                                 : new ios::View(m_Screen->Bounds());
        m_OwnsView = true;
    }
    m_View->SetContentScaleFactor(m_Screen->Scale());
    updateScreenSize();
    if (showRightAway) {
        m_Window->AddSubview(m_View);
        m_Window->MakeKeyAndVisible();
    }
}

void DisplayConnection::shouldShowWindow(bool show) {
    if (m_Window != nullptr) m_Window->SetHidden(!show);
}

// Makes the record only, without buffers; recreateSurface adds those. The view must exist by now
// because the Metal surface and the GLES layer are both built on it. If no shared context can be
// had, m_Surface stays null and recreateSurface gives up quietly.
void DisplayConnection::initRendering() {
    if (m_Surface != nullptr) return;
    const int api = MorvaSelectedRenderingAPI();
    if (api == apiMetal) {
        m_Surface = CreateDisplaySurfaceMTL(m_View);
        return;
    }
    ios::EAGLContext* share = DisplayRenderingContext();
    if (share == nullptr) return;
    MorvaDisplaySurfaceGLES* surface = new MorvaDisplaySurfaceGLES();
    *surface = MorvaDisplaySurfaceGLES{};
    surface->layer = new ios::EAGLLayer(m_View);
    surface->context = MorvaCreateContext(share);
    surface->api = api;
    m_Surface = surface;
}

namespace {
// sizeChanged says that the screen differs from the size in the record. The callers combine it
// with their own test for a missing screen buffer to decide on the system surface, while color and
// depth can be acted on as they are.
struct SurfaceRebuildDecision {
    bool sizeChanged, color, depth;
};

// What a rebuild remakes, for either API: both buffers when the target size changes (or follows a
// changed screen), else colour and depth when the sample count changes, colour when the texture-cache
// use changes and depth when the depth format does. The record then takes the parameters; without
// multisampling the sample count stays 0.
SurfaceRebuildDecision DecideSurfaceRebuild(MorvaDisplaySurfaceBase& surface, const RenderingSurfaceParams& params,
                                            const ios::Size& screenSize, bool multisampleSupported) {
    // Sizes are compared in whole pixels, with the fraction cut off: 414 points at a scale of
    // 2.608 is 1079.7 and counts as 1079. The same cut value is recorded below, so an unchanged
    // screen compares equal next time.
    const unsigned screenW = unsigned(screenSize.width), screenH = unsigned(screenSize.height);
    SurfaceRebuildDecision decision{};
    decision.sizeChanged = surface.systemW != screenW || surface.systemH != screenH;
    // Without multisampling the record holds 0 samples, so a request for 4 would look like a
    // change on every call if support were not tested here.
    const bool msaaChanged = multisampleSupported && surface.msaaSamples != params.msaaSampleCount;
    // The old sizes decide the rebuild, so they are read before the record is overwritten further
    // down.
    const unsigned oldTargetW = surface.targetW, oldTargetH = surface.targetH;
    const unsigned oldSystemW = surface.systemW, oldSystemH = surface.systemH;
    // A size of 0 or less means "follow the screen". With a record of 1920 x 1080 for the system
    // and 960 x 540 for the target, a request of -1 x -1 finds 960 != 1920 and rebuilds both
    // buffers at full size; a request of 960 x 540 matches and rebuilds neither for size. The two
    // renderH tests between them catch every change of screen size, whichever kind of height is
    // asked for.
    if ((params.renderW > 0 && unsigned(params.renderW) != oldTargetW) ||
        (params.renderH > 0 && unsigned(params.renderH) != oldTargetH) ||
        (params.renderW <= 0 && oldTargetW != oldSystemW) || (params.renderH > 0 && decision.sizeChanged) ||
        (params.renderH <= 0 && (oldTargetH != oldSystemH || decision.sizeChanged))) {
        decision.color = decision.depth = true;
    } else {
        decision.color = msaaChanged || (surface.useCVTextureCache != 0) != params.useCVTextureCache;
        decision.depth = msaaChanged || (surface.use24bitDepth != 0) != params.use24bitDepth;
    }
    surface.use32bitColor = params.use32bitColor;
    surface.use24bitDepth = params.use24bitDepth;
    surface.useCVTextureCache = params.useCVTextureCache;
    surface.systemW = screenW;
    surface.systemH = screenH;
    surface.targetW = params.renderW > 0 ? unsigned(params.renderW) : surface.systemW;
    surface.targetH = params.renderH > 0 ? unsigned(params.renderH) : surface.systemH;
    surface.msaaSamples = multisampleSupported ? params.msaaSampleCount : 0;
    return decision;
}
}  // namespace

// Brings the surface in line with params, creating it if needed. The screen size is refreshed
// before the decision, which compares against it. A new GLES record holds zero sizes, so its first
// pass finds a changed size and builds every buffer.
void DisplayConnection::recreateSurface(const RenderingSurfaceParams& params) {
    initRendering();
    updateScreenSize();
    if (m_Surface != nullptr && m_Surface->api == apiMetal) {
        recreateSurfaceMTL(params);
        return;
    }
    MorvaDisplaySurfaceGLES* surface = surfaceGLES();
    if (surface == nullptr || surface->context == nullptr) return;

    const SurfaceRebuildDecision decision =
        DecideSurfaceRebuild(*surface, params, m_ScreenSize, MorvaGLESMultisampleSupported());
    const bool sizeChanged = decision.sizeChanged, recreateColor = decision.color, recreateDepth = decision.depth;

    m_LastRebuild = SurfaceRebuildRecord{};
    // The size alone is not enough: a record can already match the screen and still have no
    // framebuffer, which a systemFB of 0 shows.
    const bool systemRecreated = sizeChanged || surface->systemFB == 0;
    if (systemRecreated) CreateSystemRenderingSurfaceGLES(surface);
    if (recreateColor) CreateRenderingSurfaceGLES(surface);
    if (recreateDepth) CreateSharedDepthbufferGLES(surface);
    // The engine's surfaces come last, after the buffers in the same record have been replaced.
    if (systemRecreated || recreateColor) CreateEngineSurfacesGLES(surface);
    // Notes what this pass remade; a pass that finds nothing to do leaves four false flags.
    m_LastRebuild.system = systemRecreated;
    m_LastRebuild.color = recreateColor;
    m_LastRebuild.depth = recreateDepth;
    m_LastRebuild.engine = systemRecreated || recreateColor;
}

// The same steps as for GLES, on a record the caller has already found to be Metal.
void DisplayConnection::recreateSurfaceMTL(const RenderingSurfaceParams& params) {
    MorvaDisplaySurfaceMTL* surface = static_cast<MorvaDisplaySurfaceMTL*>(m_Surface);
    // With Metal, multisampling counts as supported.
    const SurfaceRebuildDecision decision = DecideSurfaceRebuild(*surface, params, m_ScreenSize, true);
    const bool sizeChanged = decision.sizeChanged, recreateColor = decision.color, recreateDepth = decision.depth;

    m_LastRebuild = SurfaceRebuildRecord{};
    // A colorFormat of 0 marks a record whose screen surface was never set up, as a systemFB of 0
    // does for GLES.
    const bool systemRecreated = sizeChanged || surface->colorFormat == 0;
    if (systemRecreated) CreateSystemRenderingSurfaceMTL(surface);
    if (recreateColor) CreateRenderingSurfaceMTL(surface);
    if (recreateDepth) CreateSharedDepthbufferMTL(surface);
    if (systemRecreated || recreateColor) CreateEngineSurfacesMTL(surface);
    m_LastRebuild.system = systemRecreated;
    m_LastRebuild.color = recreateColor;
    m_LastRebuild.depth = recreateDepth;
    m_LastRebuild.engine = systemRecreated || recreateColor;
}

// Rebuilds without asking DecideSurfaceRebuild: the sizes and formats in the record are unchanged,
// so it would find no reason to remake the colour and depth buffers although they are gone. Metal
// surfaces are left alone.
void DisplayConnection::recreateSurfaceAfterContextLoss() {
    MorvaDisplaySurfaceGLES* surface = m_Surface != nullptr && m_Surface->api != apiMetal ? surfaceGLES() : nullptr;
    if (surface == nullptr || surface->context == nullptr) return;
    // Every buffer at its size and formats as before; nothing is deleted, the names died with the old context.
    surface->systemFB = surface->systemColorRB = surface->targetFB = surface->targetColorTex = 0;
    surface->msaaFB = surface->msaaColorRB = surface->depthRB = 0;
    CreateSystemRenderingSurfaceGLES(surface);
    CreateRenderingSurfaceGLES(surface);
    CreateSharedDepthbufferGLES(surface);
    CreateEngineSurfacesGLES(surface);
}

// Shows the finished frame and only then applies a size asked for through
// requestRenderingResolution, so the buffers are not swapped between drawing a frame and
// presenting it. A display without a surface is skipped.
void DisplayConnection::present() {
    if (m_Surface != nullptr && m_Surface->api == apiMetal) {
        auto* metal = static_cast<MorvaDisplaySurfaceMTL*>(m_Surface);
        PreparePresentMTL(metal);
        PresentMTL(metal);
        if (m_NeedRecreateSurface) {
            // Apart from the size, the parameters repeat what the surface already uses, so the
            // requested size decides whether the buffers are remade.
            RenderingSurfaceParams params{};
            params.msaaSampleCount = metal->msaaSamples;
            params.renderW = int(m_RequestedRenderingSize.width);
            params.renderH = int(m_RequestedRenderingSize.height);
            params.use32bitColor = metal->use32bitColor != 0;
            params.use24bitDepth = metal->use24bitDepth != 0;
            params.useCVTextureCache = metal->cvTextureCache != nullptr;
            recreateSurface(params);
            m_NeedRecreateSurface = false;
            // Stores the size really in use in place of the one asked for: a request of 0 x 0 on a
            // 1920 x 1080 screen ends up as 1920 x 1080.
            m_RequestedRenderingSize = ios::Size{float(metal->targetW), float(metal->targetH)};
        }
        return;
    }
    MorvaDisplaySurfaceGLES* surface = surfaceGLES();
    if (surface == nullptr) return;
    PreparePresentGLES(surface);
    PresentGLES(surface);
    // The GLES counterpart of the Metal step above, again after the present.
    if (m_NeedRecreateSurface) {
        RenderingSurfaceParams params{};
        params.msaaSampleCount = surface->msaaSamples;
        params.renderW = int(m_RequestedRenderingSize.width);
        params.renderH = int(m_RequestedRenderingSize.height);
        params.use32bitColor = surface->use32bitColor != 0;
        params.use24bitDepth = surface->use24bitDepth != 0;
        params.useCVTextureCache = surface->cvTextureCache != nullptr;
        recreateSurface(params);
        m_NeedRecreateSurface = false;
        m_RequestedRenderingSize = ios::Size{float(surface->targetW), float(surface->targetH)};
    }
}

// Only stores the request; present() carries it out. A second request before that replaces the
// first, so 1280 x 720 followed by 640 x 360 builds just the latter.
void DisplayConnection::requestRenderingResolution(ios::Size size) {
    m_RequestedRenderingSize = size;
    m_NeedRecreateSurface = true;
}

// --- DisplayManager ------------------------------------------------------------------------------------

void DisplayManager::Initialize() {
    // A second call is recorded as an assertion failure and keeps the existing manager, because
    // replacing it would lose the connections it owns.
    if (s_DisplayManager != nullptr) {
        ios::RecordAssertionFailure(kDisplayManagerSourcePath,
                                    "[DisplayManager Initialize] called after creating handler");
        return;
    }
    s_DisplayManager = new DisplayManager();
}

// Creates the manager when there is none, unlike Exists(). Code that must not bring one into being
// asks Exists() first.
DisplayManager& DisplayManager::Instance() {
    if (s_DisplayManager == nullptr) s_DisplayManager = new DisplayManager();
    return *s_DisplayManager;
}

bool DisplayManager::Exists() { return s_DisplayManager != nullptr; }

void DisplayManager::Destroy() {
    // The manager goes before the shared context, since its connections hold contexts that were
    // created from that one.
    delete s_DisplayManager;
    s_DisplayManager = nullptr;
    delete s_RenderingContext;
    s_RenderingContext = nullptr;
}

DisplayManager::DisplayManager() {
    ios::NotificationCenter& center = ios::NotificationCenter::Default();
    m_ConnectObserver = center.AddObserver("UIScreenDidConnectNotification", [this](const ios::NotificationRecord& n) {
        screenDidConnect(static_cast<ios::Screen*>(const_cast<void*>(n.object)));
    });
    m_DisconnectObserver =
        center.AddObserver("UIScreenDidDisconnectNotification", [this](const ios::NotificationRecord& n) {
            screenDidDisconnect(static_cast<ios::Screen*>(const_cast<void*>(n.object)));
        });
    // Screens attached before the observers were added send no new notification, so they are
    // registered here. If the system lists none, the main screen is registered anyway.
    // m_MainDisplay stays null if the list has screens but not the main one, which is why its
    // users test it.
    const std::vector<ios::Screen*> screens = ios::Screens();
    for (ios::Screen* screen : screens) registerScreen(screen);
    if (screens.empty()) registerScreen(&ios::Screen::Main());
    m_MainDisplay = display(&ios::Screen::Main());
}

DisplayManager::~DisplayManager() {
    ios::NotificationCenter& center = ios::NotificationCenter::Default();
    // Both observers capture this, so they are removed before the connections they would work on
    // are deleted.
    center.RemoveObserver(m_ConnectObserver);
    center.RemoveObserver(m_DisconnectObserver);
    for (auto& entry : m_DisplayConnection) delete entry.second;
    m_DisplayConnection.clear();
}

// A screen that is already known is ignored, so its connection, view and surface survive a
// repeated connect notification. The map owns the new connection.
void DisplayManager::registerScreen(ios::Screen* screen) {
    if (screen == nullptr || m_DisplayConnection.count(screen) != 0) return;
    m_DisplayConnection[screen] = new DisplayConnection(screen);
}

DisplayConnection* DisplayManager::display(ios::Screen* screen) const {
    auto it = m_DisplayConnection.find(screen);
    return it != m_DisplayConnection.end() ? it->second : nullptr;
}

void DisplayManager::updateDisplayListInMorva() { RebuildDisplayList(); }

void DisplayManager::prepareFrameRendering() {
    // The main display's render pair is the back buffer the frame draws into.
    if (m_MainDisplay == nullptr) return;
    if (m_MainDisplay->surface() != nullptr && m_MainDisplay->surface()->api == apiMetal) {
        MetalPrepareFrame(static_cast<MorvaDisplaySurfaceMTL*>(m_MainDisplay->surface()));
        return;
    }
    // Metal has returned above, so this cannot trip the assertion in surfaceGLES.
    MorvaDisplaySurfaceGLES* surface = m_MainDisplay->surfaceGLES();
    if (surface == nullptr || surface->renderColorBuffer == nullptr) return;
    // The context is switched for this scope only, because the back buffer has to be set with the
    // display's own context current.
    EAGLContextSetCurrentAutoRestore autorestore(surface->context);
    SetDisplayBackBuffer(surface->context->API(), surface->renderColorBuffer, surface->renderDepthBuffer);
}

void DisplayManager::startFrameRendering() {
    enumerateDisplaysWithBlock([](DisplayConnection* connection) {
        if (connection->surface()->api == apiMetal)
            StartFrameRenderingMTL(static_cast<MorvaDisplaySurfaceMTL*>(connection->surface()));
    });
}

// Ends the frame on each Metal display first and then commits once for them together. With no
// Metal display there is nothing to commit.
void DisplayManager::teardownRendering() {
    bool metal = false;
    enumerateDisplaysWithBlock([&metal](DisplayConnection* connection) {
        if (connection->surface()->api != apiMetal) return;
        EndFrameRenderingMTL(static_cast<MorvaDisplaySurfaceMTL*>(connection->surface()));
        metal = true;
    });
    if (metal) MetalCommitFrame();
}

void DisplayManager::present() {
    enumerateDisplaysWithBlock([](DisplayConnection* connection) { connection->present(); });
}

void DisplayManager::screenDidConnect(ios::Screen* screen) {
    registerScreen(screen);
    updateDisplayListInMorva();
}

// The order matters: cameras let go of the display's buffers before the connection that owns the
// surface is deleted, and the entry leaves the map before the list is rebuilt, so the managed side
// is not told of a screen that is gone.
void DisplayManager::screenDidDisconnect(ios::Screen* screen) {
    DisplayConnection* connection = display(screen);
    if (connection == nullptr) return;
    if (MorvaDisplaySurfaceBase* surface = connection->surface())
        DetachCamerasFromDisplay(surface->renderColorBuffer, surface->renderDepthBuffer);
    m_DisplayConnection.erase(screen);
    delete connection;
    updateDisplayListInMorva();
}

// --- The engine's display functions --------------------------------------------------------------------

void MorvaEnsureDisplay(DisplayConnection* connection) {
    if (connection == nullptr) return;
    if (connection->view() == nullptr) connection->createView(true);
    MorvaDisplaySurfaceBase* base = connection->surface();
    // Before the first surface there is no record to ask, so the selected API tells which kind
    // will be created.
    const bool metal = base != nullptr ? base->api == apiMetal : MorvaSelectedRenderingAPI() == apiMetal;
    const bool noScreenBuffer = base == nullptr || (metal ? static_cast<MorvaDisplaySurfaceMTL*>(base)->colorFormat == 0
                                                          : static_cast<MorvaDisplaySurfaceGLES*>(base)->systemFB == 0);
    if (noScreenBuffer) {
        RenderingSurfaceParams params{};
        params.msaaSampleCount = 0;
        // -1 selects the screen's own size in DecideSurfaceRebuild, so a 1920 x 1080 screen starts
        // with a 1920 x 1080 target.
        params.renderW = params.renderH = -1;
        params.use32bitColor = MorvaUse32BitDisplayBuffer();
        params.use24bitDepth = MorvaUse24BitDepthBuffer();
        params.useCVTextureCache = false;
        connection->recreateSurface(params);
    }
    if (metal) {
        // surface() is asked again because base was read before the rebuild and may still be null.
        if (connection->surface() != nullptr)
            StartFrameRenderingMTL(static_cast<MorvaDisplaySurfaceMTL*>(connection->surface()));
        // Leaves before MorvaMainContext, which goes through surfaceGLES and would record an
        // assertion failure for a Metal display.
        return;
    }
    MorvaSetCurrentContext(MorvaMainContext());
}

namespace {
// The pointer is only compared with the registered screens, not followed, so a handle of a
// disconnected screen gives null.
DisplayConnection* DisplayOfHandle(void* screen) {
    return DisplayManager::Exists() ? DisplayManager::Instance().display(static_cast<ios::Screen*>(screen)) : nullptr;
}
}  // namespace

int MorvaDisplayCount() { return DisplayManager::Exists() ? DisplayManager::Instance().displayCount() : 0; }

bool MorvaDisplayAvailable(void* screen) { return DisplayOfHandle(screen) != nullptr; }

void MorvaDisplaySystemResolution(void* screen, int32_t* width, int32_t* height) {
    DisplayConnection* connection = DisplayOfHandle(screen);
    MorvaEnsureDisplay(connection);
    const MorvaDisplaySurfaceBase* surface = connection != nullptr ? connection->surface() : nullptr;
    if (width != nullptr) *width = surface != nullptr ? int32_t(surface->systemW) : 0;
    if (height != nullptr) *height = surface != nullptr ? int32_t(surface->systemH) : 0;
}

void MorvaDisplayRenderingBuffers(void* screen, void** color, void** depth) {
    DisplayConnection* connection = DisplayOfHandle(screen);
    MorvaEnsureDisplay(connection);
    const MorvaDisplaySurfaceBase* surface = connection != nullptr ? connection->surface() : nullptr;
    if (color != nullptr) *color = surface != nullptr ? surface->renderColorBuffer : nullptr;
    if (depth != nullptr) *depth = surface != nullptr ? surface->renderDepthBuffer : nullptr;
}

// The main display's size is requested from the player, while another display keeps the request
// until its next present. Instance() cannot create a manager here, as a connection was found in an
// existing one.
void MorvaDisplaySetRenderingResolution(void* screen, int32_t width, int32_t height) {
    DisplayConnection* connection = DisplayOfHandle(screen);
    MorvaEnsureDisplay(connection);
    if (connection == nullptr) return;
    if (connection == DisplayManager::Instance().mainDisplay())
        RequestMainScreenResolution(width, height);
    else
        connection->requestRenderingResolution(ios::Size{float(width), float(height)});
}

ios::EAGLContext* MorvaMainContext() {
    if (!DisplayManager::Exists()) return nullptr;
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    MorvaDisplaySurfaceGLES* surface = main != nullptr ? main->surfaceGLES() : nullptr;
    return surface != nullptr ? surface->context : nullptr;
}

void MorvaStartFrameRendering() {
    if (DisplayManager::Exists()) DisplayManager::Instance().startFrameRendering();
}

// Tells the managed side which screens exist now. Only screens with a connection are listed, in
// the system's order.
void RebuildDisplayList() {
    // Managed code hears of the change in the next frame, after the list below is rebuilt.
    MorvaOnDisplaysUpdated();
    if (!DisplayManager::Exists()) return;
    DisplayManager& manager = DisplayManager::Instance();
    std::vector<ios::Screen*> available;
    for (ios::Screen* screen : ios::Screens())
        if (manager.displayAvailable(screen)) available.push_back(screen);
    const ScriptingMethod* method = FindCommonScriptingMethod("Display.RecreateDisplayList");
    ScriptingClass* intptrClass = FindCommonScriptingClass("System.IntPtr");
    if (method == nullptr || intptrClass == nullptr) return;  // the managed runtime is not up
    ScriptingArray* array = CreateScriptingArray(intptrClass, int(sizeof(intptr_t)), int(available.size()));
    // Each element is the screen's address itself, the same handle that DisplayOfHandle looks up.
    for (size_t i = 0; i < available.size(); ++i)
        *static_cast<intptr_t*>(GetScriptingArrayElementAddress(array, int(i), int(sizeof(intptr_t)))) =
            reinterpret_cast<intptr_t>(available[i]);
    ScriptingInvocation invocation(method);
    invocation.arguments.AddArray(array);
    invocation.Invoke();
}

// --- Hooks and seams -------------------------------------------------------------------------------------

namespace {

// Creates the main display's view and window without showing them and hands both back to the
// shell. No surface is made yet. Either output may be null.
void InitializeDisplayManagerHook(MorvaAppController&, void** mainDisplay, void** window) {
    DisplayManager::Initialize();
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    if (main != nullptr) main->createView(true, false);
    if (mainDisplay != nullptr) *mainDisplay = main;
    if (window != nullptr) *window = main != nullptr ? main->window() : nullptr;
}

// Uses Instance() without asking Exists(), so unlike the frame hooks below it creates the manager
// if there is none.
void UpdateDisplayListHook() { DisplayManager::Instance().updateDisplayListInMorva(); }
void PrepareFrameRenderingHook() {
    if (DisplayManager::Exists()) DisplayManager::Instance().prepareFrameRendering();
}
void TeardownRenderingHook() {
    if (DisplayManager::Exists()) DisplayManager::Instance().teardownRendering();
}
void PresentDisplaysHook() {
    if (DisplayManager::Exists()) DisplayManager::Instance().present();
}
// Only the OpenGL ES APIs are set up here; any other value, Metal included, does nothing.
void InitRenderingForAPIHook(int api) {
    if (api == apiOpenGLES2 || api == apiOpenGLES3) InitRenderingGLES();
}
// The void pointer carries a MorvaDisplaySurfaceBase, and a caller must cast it back to exactly
// that type, as AllowScreenshotHook does.
void* MainDisplaySurfaceHook() {
    if (!DisplayManager::Exists() || DisplayManager::Instance().mainDisplay() == nullptr) return nullptr;
    return DisplayManager::Instance().mainDisplay()->surface();
}
void RecreateMainDisplaySurfaceHook(const MorvaSurfaceParams& params) {
    if (!DisplayManager::Exists()) return;
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    if (main == nullptr) return;
    RenderingSurfaceParams surfaceParams{};
    surfaceParams.msaaSampleCount = params.msaaSamples;
    surfaceParams.renderW = params.renderW;
    surfaceParams.renderH = params.renderH;
    surfaceParams.use32bitColor = params.use32bitColor;
    surfaceParams.use24bitDepth = params.use24bitDepth;
    surfaceParams.useCVTextureCache = false;
    main->recreateSurface(surfaceParams);
    // A rebuild may have replaced the render pair, so the engine is given the current buffers
    // after every call.
    if (MorvaDisplaySurfaceBase* surface = main->surface())
        MorvaSetBackBufferSurfaces(surface->renderColorBuffer, surface->renderDepthBuffer);
}
void AllowScreenshotHook() {
    if (MorvaDisplaySurfaceBase* surface = static_cast<MorvaDisplaySurfaceBase*>(MainDisplaySurfaceHook()))
        surface->allowScreenshot = 1;
}

// The OpenGL ES devices start, own and query the context through the player's graphics seams.
bool StartGraphicsSeam(int) { return InitGLESDeviceContext(nullptr, nullptr); }
bool QueryInvalidStateSeam(bool* reload) { return IsGLESStateValid() && HandleInvalidGLESState(reload); }

}  // namespace

void InstallMorvaDisplayBlitTexture();

namespace {
// The main display's size in pixels for the rendering resolution: the connection's screen size.
void MainDisplaySizeQuery(float* width, float* height) {
    DisplayConnection* main = DisplayManager::Exists() ? DisplayManager::Instance().mainDisplay() : nullptr;
    int w = 0, h = 0;
    if (main != nullptr) {
        *width = main->screenSize().width;
        *height = main->screenSize().height;
        return;
    }
    ios::ScreenModePixelSize(ios::Screen::Main(), w, h);
    *width = float(w);
    *height = float(h);
}
}  // namespace

// Fills the tables through which the shell, the player and the display services call this code, so
// it has to run before any of them does. It creates no manager itself;
// InitializeDisplayManagerHook does that later. Running it twice stores the same functions again.
void InstallMorvaDisplayManager() {
    SetMorvaMainDisplaySizeQuery(&MainDisplaySizeQuery);
    ios::DisplayServices& services = ios::GetDisplayServices();
    services.systemResolution = &MorvaDisplaySystemResolution;
    services.renderingBuffers = &MorvaDisplayRenderingBuffers;
    services.setRenderingResolution = &MorvaDisplaySetRenderingResolution;
    services.activate = &MorvaActivateDisplay;
    MorvaShellHooks& hooks = GetMorvaShellHooks();
    hooks.initializeDisplayManager = &InitializeDisplayManagerHook;
    hooks.updateDisplayListInMorva = &UpdateDisplayListHook;
    hooks.prepareFrameRendering = &PrepareFrameRenderingHook;
    hooks.teardownRendering = &TeardownRenderingHook;
    hooks.presentDisplays = &PresentDisplaysHook;
    hooks.initRenderingForAPI = &InitRenderingForAPIHook;
    hooks.mainDisplaySurface = &MainDisplaySurfaceHook;
    hooks.recreateMainDisplaySurface = &RecreateMainDisplaySurfaceHook;
    hooks.allowScreenshot = &AllowScreenshotHook;
    PlayerSeams& seams = GetPlayerSeams();
    seams.startGraphics = &StartGraphicsSeam;
    seams.acquireGraphicsContext = &AcquireGLESThreadOwnership;
    seams.releaseGraphicsContext = &ReleaseGLESThreadOwnership;
    seams.queryGraphicsInvalidState = &QueryInvalidStateSeam;
    InstallMorvaDisplayBlitTexture();
}
