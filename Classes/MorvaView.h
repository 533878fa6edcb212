#pragma once
// The game view and the controllers that host it, and the controller's view handling: the view
// hierarchy, showing the game, rotation between the interface and the engine's screen manager, and
// the rebuild of the main rendering surface when its size or format must change. Main thread only.

#include <cstdint>
#include <string>

#include "platform/ios/Views.h"

class MorvaAppController;
struct ViewControllerClassRecord;

// Engine orientations 1-5 (5 auto-rotation, requests only) and the interface's 1-4.
constexpr const char* kViewHandlingSourcePath = "Classes/UI/MorvaAppController+ViewHandling";

// The base of every view that carries a rendering layer; the layer class follows the API chosen at
// launch.
class MorvaRenderingView : public ios::View {
  public:
    using ios::View::View;
    // "CAEAGLLayer" for the GL APIs, "CAMetalLayer" for Metal, empty for anything else.
    static void InitializeForAPI(int api);
    static std::string LayerClass();
    // The type encoding the layer-class method was added with (empty while it was never added).
    static const std::string& LayerClassTypeEncoding();
};

class MorvaView : public MorvaRenderingView {
  public:
    MorvaView(const ios::Rect& frame, float scale);
    explicit MorvaView(const ios::Rect& frame) : MorvaView(frame, 1.0f) {}
    // The main screen's bounds at its native scale.
    static MorvaView* CreateFromMainScreen();

    // The size in points; the screen manager hears the pixel size and the content orientation.
    void onUpdateSurfaceSize(const ios::Size& size);
    void LayoutSubviews() override;
    void willRotateTo(int32_t orientation);
    void didRotate();
    int32_t contentOrientation() const { return m_CurOrientation; }
    void recreateGLESSurfaceIfNeeded();
    void recreateGLESSurface();

    void TouchesBegan(const std::vector<ios::Touch*>& touches, const ios::Event& event) override;
    void TouchesMoved(const std::vector<ios::Touch*>& touches, const ios::Event& event) override;
    void TouchesEnded(const std::vector<ios::Touch*>& touches, const ios::Event& event) override;
    void TouchesCancelled(const std::vector<ios::Touch*>& touches, const ios::Event& event) override;

    const ios::Size& SurfaceSize() const { return m_SurfaceSize; }
    bool NeedsRecreate() const { return m_RecreateView; }
    // The Metal layer's drawable size and framebuffer-only switch.
    const ios::Size& DrawableSize() const { return m_DrawableSize; }
    bool FramebufferOnly() const { return m_FramebufferOnly; }

  private:
    ios::Size m_SurfaceSize;
    int32_t m_CurOrientation = 1;
    bool m_RecreateView = false;
    ios::Size m_DrawableSize;
    bool m_FramebufferOnly = true;
};

// The parameters of a main surface rebuild, and the record of the surface they built (what the
// rebuild test compares).
struct MorvaSurfaceParams {
    int32_t msaaSamples = 0;
    int32_t renderW = 0, renderH = 0;
    bool use32bitColor = false;
    bool use24bitDepth = false;
};
struct MorvaMainSurfaceRecord {
    bool built = false;
    bool use32bitColor = false, use24bitDepth = false;
    int32_t targetW = 0, targetH = 0, systemW = 0, systemH = 0, msaaSamples = 0;
};
const MorvaMainSurfaceRecord& GetMorvaMainSurfaceRecord();
// The size rendering asks for: the requested resolution, else the screen's; the view's pixel size.
void MorvaGetRenderingSize(int32_t& width, int32_t& height);
void MorvaGetSurfaceSize(int32_t& width, int32_t& height);
// The quality level's anti-aliasing sample count (the argument without quality settings), 0..4.
int32_t MorvaGetAntiAliasingSamples(int32_t defaultSamples = 0);
// The surface rebuilds so far (tests).
int MorvaSurfaceRecreateCount();

class MorvaViewControllerBase : public ios::ViewController {
  public:
    MorvaViewControllerBase();
    void assignMorvaView(MorvaView* view) { m_MorvaView = view; }
    MorvaView* morvaView() const { return m_MorvaView; }

    bool ShouldAutorotate() const override;
    bool PrefersStatusBarHidden() const override;
    int32_t PreferredStatusBarStyle() const override;
    void WillRotateToInterfaceOrientation(int32_t orientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int32_t fromOrientation) override;
    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidDisappear(bool animated) override;
    // The class's name, as the runtime would give it.
    virtual const char* ClassName() const = 0;

  private:
    MorvaView* m_MorvaView = nullptr;
};

// The run-time default: the auto-rotation mask, or the one requested orientation.
class MorvaDefaultViewController : public MorvaViewControllerBase {
  public:
    int32_t SupportedInterfaceOrientations() const override;
    const char* ClassName() const override { return "MorvaDefaultViewController"; }
};
// Controllers that show one orientation only.
template <int32_t Orientation>
class MorvaFixedOrientationViewController : public MorvaViewControllerBase {
  public:
    int32_t SupportedInterfaceOrientations() const override { return int32_t(1) << Orientation; }
    const char* ClassName() const override;
};
using MorvaPortraitOnlyViewController = MorvaFixedOrientationViewController<1>;
using MorvaPortraitUpsideDownOnlyViewController = MorvaFixedOrientationViewController<2>;
using MorvaLandscapeLeftOnlyViewController = MorvaFixedOrientationViewController<3>;
using MorvaLandscapeRightOnlyViewController = MorvaFixedOrientationViewController<4>;

// The slots the shell installs on MorvaViewControllerBase and MorvaDefaultViewController.
ViewControllerClassRecord& MorvaViewControllerBaseClass();
ViewControllerClassRecord& MorvaDefaultViewControllerClass();

// Engine orientation of an interface orientation and back (1-4 the same, anything else 1).
int32_t EngineOrientationFromInterface(int32_t interfaceOrientation, int32_t* maskBit = nullptr);
int32_t InterfaceOrientationFromEngine(int32_t orientation);

// The controller's view handling (the category of the application controller).
MorvaView* initMorvaView(MorvaAppController& controller);
void createViewHierarchyImpl(MorvaAppController& controller);
ios::ViewController* createAutorotatingMorvaViewController(MorvaAppController& controller);
ios::ViewController* createMorvaViewControllerForOrientation(MorvaAppController& controller, int32_t orientation);
ios::ViewController* createRootViewController(MorvaAppController& controller);
void createViewHierarchy(MorvaAppController& controller);
void showGameUI(MorvaAppController& controller);
void releaseViewHierarchy(MorvaAppController& controller);
void orientMorva(MorvaAppController& controller, int32_t orientation);
void updateOrientationFromController(MorvaAppController& controller, ios::ViewController* viewController);
void transitionToViewController(MorvaAppController& controller, ios::ViewController* viewController);
void checkOrientationRequest(MorvaAppController& controller);
void onForcedOrientation(MorvaAppController& controller, int32_t orientation);

// Installs the view hooks of the controller. Until the display manager exists, the main-display hook
// makes the main window (the main screen's bounds) and the game view; tests make them directly.
void InstallMorvaViewHandling();
// Frees the window, views and controllers the view handling made; clears the auto-rotation mode.
void ResetMorvaViewHandlingForTests();
