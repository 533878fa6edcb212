/*
 * Hosts the game view in the main window, rebuilds its drawing surface when size or format
 * changes, and swaps the root view controller when the orientation does. The view, the controllers
 * and the free functions share one state record, s_ViewHandling. At start-up the display hook
 * makes the window and view, createViewHierarchy gives them a root controller and a splash screen,
 * and showGameUI then takes the splash away and marks the engine started. A forced turn runs
 * willRotateTo, a change of root controller with a layout pass, then didRotate; the layout pass
 * only marks a changed size, and didRotate does the rebuild. InstallMorvaViewHandling connects all
 * this to the shell's hooks.
 */
#include "Classes/MorvaView.h"

#include <algorithm>
#include <cstdint>

#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineDisplay.h"
#include "Classes/MorvaEngineEntry.h"
#include "Classes/MorvaShellHooks.h"
#include "Classes/SplashScreen.h"
#include "Classes/ViewControllerMethods.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "platform/ios/Application.h"
#include "platform/ios/Screen.h"
#include "platform/ios/TouchInput.h"

namespace {

// Held in one struct so that the test reset can assign a fresh value over it. The pointers are
// raw, so whatever they own has to be deleted before that assignment.
struct ViewHandlingState {
    std::string layerClass;
    std::string layerClassEncoding;
    int layerAPI = apiNone;
    // An auto-rotation request installs the auto-rotating controller once.
    bool autorotationMode = false;
    // What the last rebuild used; recreateGLESSurfaceIfNeeded compares the current wishes with it.
    MorvaMainSurfaceRecord surface;
    int surfaceRecreates = 0;
    // What the main-display hook and the hierarchy made (freed by the reset).
    ios::Window* ownedWindow = nullptr;
    MorvaView* ownedView = nullptr;
    // Controllers the view handling made and has not freed yet.
    std::vector<ios::ViewController*> madeControllers;
    // Former root controllers, kept alive until the next transition. Those made here are listed in
    // madeControllers too, so deleting one means taking it off both lists.
    std::vector<ios::ViewController*> retiredControllers;
};
ViewHandlingState s_ViewHandling;

bool MorvaEngineIsPaused() { return GetMorvaEngineEntryPoints().isPaused(); }

void PostViewNotification(const char* name, const void* view) { ios::NotificationCenter::Default().Post(name, view); }

MorvaView* GameViewOf(MorvaAppController& controller) { return static_cast<MorvaView*>(controller.morvaView()); }
ios::Window* WindowOf(MorvaAppController& controller) { return static_cast<ios::Window*>(controller.window()); }
ios::ViewController* RootControllerOf(MorvaAppController& controller) {
    return static_cast<ios::ViewController*>(controller.rootViewController());
}

const PlayerSettings* Settings() { return GetPlayerSettingsPtr(); }

void ForgetController(ios::ViewController* controller) {
    std::vector<ios::ViewController*>& made = s_ViewHandling.madeControllers;
    made.erase(std::remove(made.begin(), made.end(), controller), made.end());
}

// Each controller leaves madeControllers before it is deleted; otherwise
// ResetMorvaViewHandlingForTests would delete it a second time.
void FreeRetiredControllers() {
    for (ios::ViewController* retired : s_ViewHandling.retiredControllers) {
        ForgetController(retired);
        delete retired;
    }
    s_ViewHandling.retiredControllers.clear();
}

// The single source of the wanted format, used both to decide on a rebuild and to carry it out.
// Without player settings both buffer flags are false.
MorvaSurfaceParams CurrentSurfaceParams() {
    MorvaSurfaceParams params;
    params.msaaSamples = MorvaGetAntiAliasingSamples();
    MorvaGetRenderingSize(params.renderW, params.renderH);
    const PlayerSettings* settings = Settings();
    params.use32bitColor = settings ? settings->use32BitDisplayBuffer : false;
    params.use24bitDepth = settings ? settings->use24BitDepthBuffer : false;
    return params;
}

}  // namespace

// --- Rendering views -------------------------------------------------------------------------------

void MorvaRenderingView::InitializeForAPI(int api) {
    // The method is added once; later calls replace its implementation.
    if (s_ViewHandling.layerClassEncoding.empty()) s_ViewHandling.layerClassEncoding = "#8@0:4";
    // LayerClass answers from this value, so it has to be set before a view's layer class is asked
    // for.
    s_ViewHandling.layerAPI = api;
}

// The answer is empty until InitializeForAPI has chosen a known API, and also for Metal on a
// device without the Metal framework.
std::string MorvaRenderingView::LayerClass() {
    switch (s_ViewHandling.layerAPI) {
        case apiOpenGLES2:
        case apiOpenGLES3:
            return "CAEAGLLayer";
        case apiMetal:
            return ios::IsFrameworkAvailable(ios::Framework::Metal) ? "CAMetalLayer" : std::string();
        default:
            return std::string();
    }
}

const std::string& MorvaRenderingView::LayerClassTypeEncoding() { return s_ViewHandling.layerClassEncoding; }

MorvaView::MorvaView(const ios::Rect& frame, float scale) : MorvaRenderingView(frame) {
    SetMultipleTouchEnabled(true);
    SetExclusiveTouch(true);
    // The scale goes in before onUpdateSurfaceSize below, which multiplies the frame size by it to
    // get pixels.
    ios::View::SetContentScaleFactor(scale);
    SetIsAccessibilityElement(true);
    SetAccessibilityTraits(ios::kAccessibilityTraitAllowsDirectInteraction);
    onUpdateSurfaceSize(frame.size);
    if (MorvaSelectedRenderingAPI() == apiMetal) m_FramebufferOnly = false;
}

// The caller owns the result. In the hook path it ends up in ownedView, which the test reset
// deletes.
MorvaView* MorvaView::CreateFromMainScreen() {
    return new MorvaView(ios::Screen::Main().Bounds(), ios::MainScreenNativeScale());
}

// Turns a size in points into pixels and reports it to the screen manager with the content
// orientation. 375 x 667 at scale 2 gives 750 x 1334; a width of 414 at scale 2.608 is 1079.7 and
// becomes 1079. It builds nothing itself.
void MorvaView::onUpdateSurfaceSize(const ios::Size& size) {
    m_SurfaceSize = size;
    // Pixels are the scaled size in single precision, cut toward zero.
    const int32_t w = int32_t(float(ContentScaleFactor() * size.width));
    const int32_t h = int32_t(float(ContentScaleFactor() * size.height));
    ios::GetScreenManager().UpdateSurfaceSize(w, h, contentOrientation());
    // The Metal drawable size takes the same truncated pixels as the screen manager, so the two
    // cannot differ by a rounding step. Other APIs leave m_DrawableSize alone.
    if (MorvaSelectedRenderingAPI() == apiMetal) m_DrawableSize = ios::Size{float(w), float(h)};
}

// The comparison has to come before onUpdateSurfaceSize, which overwrites m_SurfaceSize; the other
// way round no change would ever be noticed. Only the mark is set here: didRotate or
// recreateGLESSurfaceIfNeeded acts on it later.
void MorvaView::LayoutSubviews() {
    const ios::Size bounds = Bounds().size;
    if (m_SurfaceSize.width != bounds.width || m_SurfaceSize.height != bounds.height) m_RecreateView = true;
    onUpdateSurfaceSize(bounds);
    MorvaRenderingView::LayoutSubviews();
}

// The plugin receives the orientation number itself in the pointer argument, not an address, so it
// must cast the pointer back to an integer and never dereference it.
void MorvaView::willRotateTo(int32_t orientation) {
    m_CurOrientation = orientation;
    CallRenderPluginWithArgument("onOrientationChange:", reinterpret_cast<void*>(intptr_t(orientation)));
    PostViewNotification("kMorvaViewWillRotate", this);
}

// Rebuilds only when a layout pass has marked a new size. A turn from landscape left to landscape
// right keeps the bounds, so it normally just posts the notification. The rebuild paints with
// presenting suppressed; the repaint here follows with that lifted.
void MorvaView::didRotate() {
    if (m_RecreateView) {
        recreateGLESSurface();
        if (IsMorvaEngineStarted() && !MorvaEngineIsPaused()) MorvaRepaintNow();
    }
    PostViewNotification("kMorvaViewDidRotate", this);
}

// Cheap enough to call often: while nothing differs it only compares values. If the surface was
// built for 750 x 1334 and a width of 640 is then requested, targetW no longer matches and a
// rebuild follows. Before the first build, built is false, so each call goes on to
// recreateGLESSurface.
void MorvaView::recreateGLESSurfaceIfNeeded() {
    const MorvaMainSurfaceRecord& surface = s_ViewHandling.surface;
    const MorvaSurfaceParams wanted = CurrentSurfaceParams();
    int32_t systemW = 0, systemH = 0;
    MorvaGetSurfaceSize(systemW, systemH);
    const bool matches = surface.built && !m_RecreateView && surface.use32bitColor == wanted.use32bitColor &&
                         surface.use24bitDepth == wanted.use24bitDepth && surface.targetW == wanted.renderW &&
                         surface.targetH == wanted.renderH && surface.systemW == systemW && surface.systemH == systemH;
    // The headless main display has no multisampling, so the sample count is not compared.
    if (!matches) recreateGLESSurface();
}

// Rebuilds whatever the record says. Without a controller or before rendering is initialized it
// only clears the mark; built then stays false if nothing was built before, so
// recreateGLESSurfaceIfNeeded tries again on its next call.
void MorvaView::recreateGLESSurface() {
    MorvaAppController* controller = GetAppController();
    if (controller != nullptr && controller->IsRenderingInitialized()) {
        MorvaSurfaceParams params = CurrentSurfaceParams();
        // The plugin gets the address of a local, valid only during this call. The hook and the
        // record below use the same params object afterwards.
        CallRenderPluginWithArgument("onBeforeMainDisplaySurfaceRecreate:", &params);
        CallMorvaShellHook(GetMorvaShellHooks().recreateMainDisplaySurface, params);
        MorvaMainSurfaceRecord& surface = s_ViewHandling.surface;
        surface.built = true;
        surface.use32bitColor = params.use32bitColor;
        surface.use24bitDepth = params.use24bitDepth;
        surface.targetW = params.renderW;
        surface.targetH = params.renderH;
        // Read after the hook has run, so the record holds the surface size in force once the
        // rebuild is done.
        MorvaGetSurfaceSize(surface.systemW, surface.systemH);
        surface.msaaSamples = params.msaaSamples;
        ++s_ViewHandling.surfaceRecreates;
        CallRenderPlugin("onAfterMainDisplaySurfaceRecreate");
        // Fills the new surface with a frame while presenting is suppressed. A paused engine must
        // not be made to paint, and before the start there is nothing to paint. The suppression
        // must be lifted again, or later frames would stay suppressed too.
        if (IsMorvaEngineStarted() && !MorvaEngineIsPaused()) {
            SetMorvaPresentSuppressed(true);
            MorvaRepaintNow();
            SetMorvaPresentSuppressed(false);
        }
    }
    m_RecreateView = false;
}

void MorvaView::TouchesBegan(const std::vector<ios::Touch*>& touches, const ios::Event& event) {
    MorvaTouchesBegan(touches, event);
}
void MorvaView::TouchesMoved(const std::vector<ios::Touch*>& touches, const ios::Event& event) {
    MorvaTouchesMoved(touches, event);
}
void MorvaView::TouchesEnded(const std::vector<ios::Touch*>& touches, const ios::Event& event) {
    MorvaTouchesEnded(touches, event);
}
void MorvaView::TouchesCancelled(const std::vector<ios::Touch*>& touches, const ios::Event& event) {
    MorvaTouchesCancelled(touches, event);
}

// --- Surface queries -------------------------------------------------------------------------------

const MorvaMainSurfaceRecord& GetMorvaMainSurfaceRecord() { return s_ViewHandling.surface; }

void MorvaGetRenderingSize(int32_t& width, int32_t& height) {
    // Each side independently: a requested width without a height keeps the screen's height.
    const ios::ScreenManagerIPhone& screen = ios::GetScreenManager();
    // With a 1334 x 750 screen, a request of 1000 x 0 gives 1000 x 750.
    width = screen.GetRequestedWidth() > 0 ? screen.GetRequestedWidth() : screen.GetWidth();
    height = screen.GetRequestedHeight() > 0 ? screen.GetRequestedHeight() : screen.GetHeight();
}

// Unlike MorvaGetRenderingSize this ignores any requested resolution: it is the size of the view's
// surface, not of the image rendered for it.
void MorvaGetSurfaceSize(int32_t& width, int32_t& height) {
    const ios::ScreenManagerIPhone& screen = ios::GetScreenManager();
    width = screen.GetSurfaceWidth();
    height = screen.GetSurfaceHeight();
}

// Clamps the count to 0-4: -1 becomes 0, 8 becomes 4, and values in between pass unchanged.
int32_t MorvaGetAntiAliasingSamples(int32_t defaultSamples) {
    const int samples = GetBackBufferSampleCount(defaultSamples);
    return samples < 0 ? 0 : (samples > 4 ? 4 : samples);
}

int MorvaSurfaceRecreateCount() { return s_ViewHandling.surfaceRecreates; }

// --- View controllers ------------------------------------------------------------------------------

ViewControllerClassRecord& MorvaViewControllerBaseClass() {
    // One mutable record for the whole program, made on first use and filled later by
    // AddStatusBarMethods. Callers have to allow for function pointers that are still null.
    static ViewControllerClassRecord s_Class = [] {
        ViewControllerClassRecord record;
        record.name = "MorvaViewControllerBase";
        return record;
    }();
    return s_Class;
}
ViewControllerClassRecord& MorvaDefaultViewControllerClass() {
    // Filled by AddViewControllerMethods in createViewHierarchy; until then the controllers use
    // their fallback answers.
    static ViewControllerClassRecord s_Class = [] {
        ViewControllerClassRecord record;
        record.name = "MorvaDefaultViewController";
        return record;
    }();
    return s_Class;
}

MorvaViewControllerBase::MorvaViewControllerBase() {
    // Adding refuses silently when the methods are there already.
    ViewControllerClassRecord& base = MorvaViewControllerBaseClass();
    if (base.prefersStatusBarHidden == nullptr) AddStatusBarMethods(base);
}

// Only a MorvaDefaultViewController consults the class record. Any other controller, or a default
// one before the record is filled, answers true.
bool MorvaViewControllerBase::ShouldAutorotate() const {
    const ViewControllerClassRecord& own = MorvaDefaultViewControllerClass();
    if (dynamic_cast<const MorvaDefaultViewController*>(this) != nullptr && own.shouldAutorotate != nullptr)
        return own.shouldAutorotate();
    return true;
}

// Reads the base class record, which the constructor fills, so every controller derived from this
// base gives the same answer.
bool MorvaViewControllerBase::PrefersStatusBarHidden() const {
    const ViewControllerClassRecord& base = MorvaViewControllerBaseClass();
    return base.prefersStatusBarHidden ? base.prefersStatusBarHidden() : false;
}

int32_t MorvaViewControllerBase::PreferredStatusBarStyle() const {
    const ViewControllerClassRecord& base = MorvaViewControllerBaseClass();
    return base.preferredStatusBarStyle ? base.preferredStatusBarStyle() : 0;
}

// First half of a system rotation; DidRotateFromInterfaceOrientation is the second and undoes the
// animation setting made here. Without player settings the turn is not animated.
void MorvaViewControllerBase::WillRotateToInterfaceOrientation(int32_t orientation, double duration) {
    // The system's rotation animation plays only when the settings ask for it.
    const PlayerSettings* settings = Settings();
    ios::View::SetAnimationsEnabled(settings ? settings->useOSAutorotation : false);
    if (m_MorvaView != nullptr) m_MorvaView->willRotateTo(EngineOrientationFromInterface(orientation));
    CallMorvaShellHook(GetMorvaShellHooks().keyboardStartReorientation);
    ios::ViewController::WillRotateToInterfaceOrientation(orientation, duration);
}

void MorvaViewControllerBase::DidRotateFromInterfaceOrientation(int32_t fromOrientation) {
    // The layout has to come before didRotate: it notices the new bounds and sets the mark that
    // makes didRotate rebuild the surface.
    if (GetView() != nullptr) GetView()->LayoutSubviews();
    if (m_MorvaView != nullptr) m_MorvaView->didRotate();
    // Switched on again whatever WillRotateToInterfaceOrientation chose, so that one unanimated
    // turn does not leave later animations off.
    ios::View::SetAnimationsEnabled(true);
    CallMorvaShellHook(GetMorvaShellHooks().keyboardFinishReorientation);
    ios::ViewController::DidRotateFromInterfaceOrientation(fromOrientation);
}

// In all four appearance callbacks the base class runs first, so observers are notified after the
// system's own handling.
void MorvaViewControllerBase::ViewWillAppear(bool animated) {
    ios::ViewController::ViewWillAppear(animated);
    PostViewControllerNotification("kMorvaMainViewWillAppear");
}
void MorvaViewControllerBase::ViewDidAppear(bool animated) {
    ios::ViewController::ViewDidAppear(animated);
    PostViewControllerNotification("kMorvaMainViewDidAppear");
}
void MorvaViewControllerBase::ViewWillDisappear(bool animated) {
    ios::ViewController::ViewWillDisappear(animated);
    PostViewControllerNotification("kMorvaMainViewWillDisappear");
}
void MorvaViewControllerBase::ViewDidDisappear(bool animated) {
    ios::ViewController::ViewDidDisappear(animated);
    PostViewControllerNotification("kMorvaMainViewDidDisappear");
}

// Falls back to DefaultSupportedInterfaceOrientations while the class record is still unfilled.
int32_t MorvaDefaultViewController::SupportedInterfaceOrientations() const {
    const ViewControllerClassRecord& own = MorvaDefaultViewControllerClass();
    return own.supportedInterfaceOrientations ? own.supportedInterfaceOrientations()
                                              : DefaultSupportedInterfaceOrientations();
}

template <>
const char* MorvaFixedOrientationViewController<1>::ClassName() const {
    return "MorvaPortraitOnlyViewController";
}
template <>
const char* MorvaFixedOrientationViewController<2>::ClassName() const {
    return "MorvaPortraitUpsideDownOnlyViewController";
}
template <>
const char* MorvaFixedOrientationViewController<3>::ClassName() const {
    return "MorvaLandscapeLeftOnlyViewController";
}
template <>
const char* MorvaFixedOrientationViewController<4>::ClassName() const {
    return "MorvaLandscapeRightOnlyViewController";
}

// --- Orientation numbers ---------------------------------------------------------------------------

int32_t EngineOrientationFromInterface(int32_t interfaceOrientation, int32_t* maskBit) {
    // Anything outside 1-4 counts as portrait. The mask bit is counted from zero: 3 gives bit
    // value 4, while 0 or 5 gives orientation 1 and bit value 1.
    const int32_t orientation = interfaceOrientation >= 1 && interfaceOrientation <= 4 ? interfaceOrientation : 1;
    if (maskBit != nullptr) *maskBit = int32_t(1) << (orientation - 1);
    return orientation;
}

// The numbers are the same on both sides; the function only guards the range. The auto-rotation
// request 5 is no real orientation and becomes 1.
int32_t InterfaceOrientationFromEngine(int32_t orientation) {
    return orientation >= 1 && orientation <= 4 ? orientation : 1;
}

// --- View handling ---------------------------------------------------------------------------------

void MorvaAppController::createViewHierarchyImpl() { ::createViewHierarchyImpl(*this); }

// The application controller and the touch input receive plain pointers to the view, so it must
// outlive their use of it. The caller keeps the ownership.
MorvaView* initMorvaView(MorvaAppController& controller) {
    MorvaView* view = MorvaView::CreateFromMainScreen();
    view->SetContentScaleFactor(ios::MainScreenNativeScale());
    view->SetAutoresizingMask(ios::kAutoresizeFlexibleWidth | ios::kAutoresizeFlexibleHeight);
    controller.setMorvaView(view);
    ios::SetMainTouchView(view);
    return view;
}

// The game view itself serves as root view. createViewHierarchy checks afterwards that both the
// root view and the root controller were assigned.
void createViewHierarchyImpl(MorvaAppController& controller) {
    controller.setRootView(controller.morvaView());
    controller.setRootViewController(createRootViewController(controller));
}

// Each call makes a new controller and lists it in madeControllers, which owns it until it is
// retired and freed or the test reset runs.
ios::ViewController* createAutorotatingMorvaViewController(MorvaAppController& controller) {
    MorvaDefaultViewController* created = new MorvaDefaultViewController();
    s_ViewHandling.madeControllers.push_back(created);
    created->assignMorvaView(GameViewOf(controller));
    return created;
}

// Answers null before iOS 8 and for a number outside 1-4; the second case also records an
// assertion failure. createRootViewController puts the auto-rotating controller in place of a
// null.
ios::ViewController* createMorvaViewControllerForOrientation(MorvaAppController& controller, int32_t orientation) {
    if (!_ios80orNewer) return nullptr;
    MorvaViewControllerBase* created = nullptr;
    switch (orientation) {
        case 1:
            created = new MorvaPortraitOnlyViewController();
            break;
        case 2:
            created = new MorvaPortraitUpsideDownOnlyViewController();
            break;
        case 3:
            created = new MorvaLandscapeLeftOnlyViewController();
            break;
        case 4:
            created = new MorvaLandscapeRightOnlyViewController();
            break;
        default:
            ios::RecordAssertionFailure(kViewHandlingSourcePath, "bad ScreenOrientation provided");
            return nullptr;
    }
    s_ViewHandling.madeControllers.push_back(created);
    created->assignMorvaView(GameViewOf(controller));
    return created;
}

ios::ViewController* createRootViewController(MorvaAppController& controller) {
    const int32_t requested = ios::GetScreenManager().GetRequestedOrientation();
    // 5 is the auto-rotation request. Before iOS 8 the auto-rotating controller serves every
    // request, because the fixed ones are not made there.
    if (!_ios80orNewer || requested == 5) return createAutorotatingMorvaViewController(controller);
    ios::ViewController* created = createMorvaViewControllerForOrientation(controller, requested);
    // A request outside 1-5 (no default orientation set) would leave the hierarchy without a root
    // controller: the auto-rotating one stands in, so the game view always has a host.
    if (created == nullptr) created = createAutorotatingMorvaViewController(controller);
    return created;
}

void createViewHierarchy(MorvaAppController& controller) {
    // Done before the root controller is made, so that it finds its class record filled when it is
    // asked about orientations.
    AddViewControllerMethods(MorvaDefaultViewControllerClass());
    if (controller.morvaView() == nullptr)
        ios::RecordAssertionFailure(kViewHandlingSourcePath, "_morvaView should be inited at this point");
    if (controller.window() == nullptr)
        ios::RecordAssertionFailure(kViewHandlingSourcePath, "_window should be inited at this point");
    controller.createViewHierarchyImpl();
    if (controller.rootView() == nullptr)
        ios::RecordAssertionFailure(kViewHandlingSourcePath, "createViewHierarchyImpl must assign _rootView");
    if (controller.rootViewController() == nullptr)
        ios::RecordAssertionFailure(kViewHandlingSourcePath, "createViewHierarchyImpl must assign _rootController");

    ios::View* rootView = static_cast<ios::View*>(controller.rootView());
    ios::ViewController* root = RootControllerOf(controller);
    if (rootView != nullptr) {
        rootView->SetContentScaleFactor(ios::MainScreenNativeScale());
        rootView->SetAutoresizingMask(ios::kAutoresizeFlexibleWidth | ios::kAutoresizeFlexibleHeight);
    }
    if (root != nullptr) {
        root->SetWantsFullScreenLayout(true);
        root->SetView(rootView);
        // Gives the game view to a root controller that did not come from the factory functions
        // above; for theirs it repeats the same assignment.
        if (MorvaViewControllerBase* base = dynamic_cast<MorvaViewControllerBase*>(root))
            base->assignMorvaView(GameViewOf(controller));
    }
    ios::Window* window = WindowOf(controller);
    // Without a window there is nothing to show the splash screen in, so the start-up display ends
    // here.
    if (window == nullptr) return;
    window->MakeKeyAndVisible();
    ios::View::SetAnimationsEnabled(false);  // nothing animates until the game view shows
    ShowSplashScreen(window);
    // A missing key becomes -1, which keeps it apart from a configured style of 0.
    const ios::PlistValue& style = ios::MainBundleInfoDictionary().Get("Morva_LoadingActivityIndicatorStyle");
    ShowActivityIndicator(SplashScreen::Instance(), style.IsNull() ? -1 : int32_t(style.AsInteger()));
}

// The steps build on each other: the orientation settles the size, the surface is then built for
// it, and only after that does the view enter the window and the engine count as started. Until
// SetMorvaEngineStarted runs, the rebuilds on the way paint no frame.
void showGameUI(MorvaAppController& controller) {
    HideActivityIndicator();
    HideSplashScreen();
    updateOrientationFromController(controller, RootControllerOf(controller));
    // Unconditional, because the orientation step above rebuilds only if the layout found a new
    // size.
    if (MorvaView* view = GameViewOf(controller)) view->recreateGLESSurface();
    // The orientation change may have installed a new root controller.
    ios::ViewController* root = RootControllerOf(controller);
    ios::Window* window = WindowOf(controller);
    ios::View* rootView = static_cast<ios::View*>(controller.rootView());
    if (window != nullptr) {
        window->AddSubview(rootView);
        window->SetRootViewController(root);
        window->BringSubviewToFront(rootView);
    }
    SetMorvaEngineStarted();
    // The first frame is painted but not presented; controller.repaint() then runs with the
    // suppression lifted. If the engine is paused, the first paint is skipped.
    SetMorvaPresentSuppressed(true);
    if (!MorvaEngineIsPaused()) MorvaRepaintNow();
    SetMorvaPresentSuppressed(false);
    controller.repaint();
    // Ends the period without animations that createViewHierarchy began.
    ios::View::SetAnimationsEnabled(true);
}

// Takes away only the splash screen and the indicator. The window, the view and the controllers
// stay with s_ViewHandling.
void releaseViewHierarchy(MorvaAppController&) {
    HideActivityIndicator();
    HideSplashScreen();
}

void orientMorva(MorvaAppController& controller, int32_t orientation) {
    // No frame may render into the surface while the interface turns.
    if (IsMorvaEngineStarted() && IsGfxDevice()) GetGfxDevice().FinishRendering();
    MorvaShellHooks& hooks = GetMorvaShellHooks();
    // The keyboard hooks bracket a forced turn just as the controller's two rotation callbacks
    // bracket one made by the system.
    CallMorvaShellHook(hooks.keyboardStartReorientation);
    onForcedOrientation(controller, orientation);
    ios::SetStatusBarOrientation(InterfaceOrientationFromEngine(orientation));
    CallMorvaShellHook(hooks.keyboardFinishReorientation);
}

// Repeats the system's will/did pair by hand around the change of controller. The new controller
// follows the screen manager's request, not the orientation argument: with request 5 and
// orientation 3 the view is told 3 but an auto-rotating controller is installed.
void onForcedOrientation(MorvaAppController& controller, int32_t orientation) {
    MorvaView* view = GameViewOf(controller);
    if (view != nullptr) view->willRotateTo(orientation);
    transitionToViewController(controller, createRootViewController(controller));
    if (view != nullptr) view->didRotate();
}

void transitionToViewController(MorvaAppController& controller, ios::ViewController* viewController) {
    if (viewController == nullptr) return;
    ios::ViewController* old = RootControllerOf(controller);
    ios::View* rootView = static_cast<ios::View*>(controller.rootView());
    // The old controller lets go of the view before the new one takes it, since a view may belong
    // to only one controller at a time.
    if (old != nullptr) old->SetView(nullptr);
    viewController->SetView(rootView);
    controller.setRootViewController(viewController);
    if (ios::Window* window = WindowOf(controller)) window->SetRootViewController(viewController);
    // Lets the view notice a changed size now, before onForcedOrientation calls didRotate.
    if (rootView != nullptr) rootView->LayoutSubviews();
    // The application controller keeps no hold on the previous controller: controllers retired by
    // an earlier transition are freed now (none of them is on the call stack any more).
    FreeRetiredControllers();
    // Added after the freeing above, so the controller just replaced survives this call. Going
    // from A to B retires A; going on from B to C deletes A and retires B.
    if (old != nullptr) s_ViewHandling.retiredControllers.push_back(old);
}

// Takes the orientation the given controller is shown in, which may be the splash screen's
// controller or the root one. An unknown interface orientation, 0, is treated as portrait; a null
// controller changes nothing.
void updateOrientationFromController(MorvaAppController& controller, ios::ViewController* viewController) {
    if (viewController == nullptr) return;
    const int32_t orientation = EngineOrientationFromInterface(viewController->InterfaceOrientation());
    CallRenderPluginWithArgument("onOrientationChange:", reinterpret_cast<void*>(intptr_t(orientation)));
    orientMorva(controller, orientation);
}

// Acts on changes only, so it can be called repeatedly. Starting in portrait, requests 5, 5, 3
// install the auto-rotating controller once, do nothing, then turn to 3. The fixed request clears
// autorotationMode, so a later 5 installs the controller again. Numbers outside 1-5 leave
// everything as it is.
void checkOrientationRequest(MorvaAppController& controller) {
    const int32_t requested = ios::GetScreenManager().GetRequestedOrientation();
    if (requested == 5) {
        if (!s_ViewHandling.autorotationMode) {
            transitionToViewController(controller, createRootViewController(controller));
            // Comes after the transition because the system asks the root controller now installed
            // which orientations it allows.
            ios::ViewController::AttemptRotationToDeviceOrientation();
        }
        s_ViewHandling.autorotationMode = true;
        return;
    }
    if (requested >= 1 && requested <= 4) {
        MorvaView* view = GameViewOf(controller);
        if (view != nullptr && requested != view->contentOrientation()) orientMorva(controller, requested);
        s_ViewHandling.autorotationMode = false;
    }
}

// --- Hooks -----------------------------------------------------------------------------------------

namespace {

// Until the display manager exists: the main window over the main screen and the game view.
void MakeMainWindowAndGameView(MorvaAppController& controller, void** mainDisplay, void** window) {
    // Made once; a later call answers the same window and leaves the view alone. Both out pointers
    // may be null.
    if (s_ViewHandling.ownedWindow == nullptr) {
        s_ViewHandling.ownedWindow = new ios::Window(ios::Screen::Main().Bounds());
        s_ViewHandling.ownedView = initMorvaView(controller);
    }
    if (window != nullptr) *window = s_ViewHandling.ownedWindow;
    if (mainDisplay != nullptr) *mainDisplay = nullptr;
}

void CreateViewHierarchyHook(MorvaAppController& controller) { createViewHierarchy(controller); }
void ShowGameUIHook(MorvaAppController& controller) { showGameUI(controller); }
void ReleaseViewHierarchyHook(MorvaAppController& controller) { releaseViewHierarchy(controller); }
void UpdateOrientationFromSplashHook(MorvaAppController& controller) {
    // While the splash screen shows, its controller is the one whose orientation counts. If there
    // is none, the update does nothing.
    updateOrientationFromController(controller, SplashScreenController::Instance());
}
void CheckOrientationRequestHook(MorvaAppController& controller) { checkOrientationRequest(controller); }
void RecreateSurfaceIfNeededHook(MorvaAppController& controller) {
    if (MorvaView* view = GameViewOf(controller)) view->recreateGLESSurfaceIfNeeded();
}
void RecreateSurfaceHook(MorvaAppController& controller) {
    if (MorvaView* view = GameViewOf(controller)) view->recreateGLESSurface();
}
// A null view answers portrait, the same as an empty hook.
int ContentOrientationHook(void* view) {
    return view != nullptr ? static_cast<MorvaView*>(view)->contentOrientation() : 1;
}

}  // namespace

void InstallMorvaViewHandling() {
    MorvaShellHooks& hooks = GetMorvaShellHooks();
    hooks.initializeRenderingViewForAPI = &MorvaRenderingView::InitializeForAPI;
    hooks.createViewHierarchy = &CreateViewHierarchyHook;
    hooks.releaseViewHierarchy = &ReleaseViewHierarchyHook;
    hooks.showGameUI = &ShowGameUIHook;
    hooks.updateOrientationFromSplash = &UpdateOrientationFromSplashHook;
    hooks.checkOrientationRequest = &CheckOrientationRequestHook;
    hooks.recreateSurfaceIfNeeded = &RecreateSurfaceIfNeededHook;
    hooks.recreateSurface = &RecreateSurfaceHook;
    hooks.contentOrientation = &ContentOrientationHook;
    // Set only if still empty, so a display manager installed earlier keeps its own hook.
    if (hooks.initializeDisplayManager == nullptr) hooks.initializeDisplayManager = &MakeMainWindowAndGameView;
    hooks.initInputState = &ios::InitInputState;
    hooks.advanceTouchFrame = &ios::AdvanceTouchFrame;
}

// The window drops its root controller before any controller is deleted, and the retired ones go
// first so that the loop does not meet them again. The application controller's pointers to the
// window, view and controllers are not cleared here and must not be used afterwards. The two class
// records keep their methods.
void ResetMorvaViewHandlingForTests() {
    HideActivityIndicator();
    HideSplashScreen();
    if (ios::Window* window = s_ViewHandling.ownedWindow) window->SetRootViewController(nullptr);
    FreeRetiredControllers();
    for (ios::ViewController* made : s_ViewHandling.madeControllers) delete made;
    delete s_ViewHandling.ownedView;
    delete s_ViewHandling.ownedWindow;
    ios::SetMainTouchView(nullptr);
    s_ViewHandling = ViewHandlingState();
}
