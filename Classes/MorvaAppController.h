#pragma once
// The application controller: the application delegate that boots the engine in two phases (without
// graphics at launch, with graphics, the first level and the game view at the first activation),
// turns the life-cycle events into the engine's pause, focus and shutdown calls and relays
// notifications and opened URLs. Its rendering half (API choice, display link, frame callbacks) is
// in MorvaAppControllerRendering.cpp. Main thread only.

#include <cstdint>
#include <string>

#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "platform/ios/Application.h"

struct MorvaFrameStats;

// The class UIApplicationMain builds as the delegate; a subclass replaces it before main runs.
extern const char* AppControllerClassName;

// System-version flags, set once by the start-up trampoline.
extern bool _ios30orNewer, _ios40orNewer, _ios50orNewer, _ios60orNewer, _ios70orNewer, _ios80orNewer, _ios81orNewer,
    _ios82orNewer;
void SetSystemVersionFlags();

// Rendering API numbers.
enum { apiNone = 0, apiOpenGLES2 = 2, apiOpenGLES3 = 3, apiMetal = 4 };

// Source paths the controller's assertion failures name.
extern const char* const kAppControllerSourcePath;           // "Classes/MorvaAppController"
extern const char* const kAppControllerRenderingSourcePath;  // "Classes/MorvaAppController+Rendering"

class MorvaAppController : public ios::ApplicationDelegate {
  public:
    MorvaAppController();
    ~MorvaAppController() override;

    // Application delegate.
    bool DidFinishLaunchingWithOptions(ios::Application& application, const ios::PlistValue& options) override;
    void DidBecomeActive(ios::Application& application) override;
    void WillResignActive(ios::Application& application) override;
    void DidEnterBackground(ios::Application& application) override;
    void WillEnterForeground(ios::Application& application) override;
    void DidReceiveMemoryWarning(ios::Application& application) override;
    void WillTerminate(ios::Application& application) override;
    int32_t SupportedInterfaceOrientationsForWindow(ios::Application& application) override;
    void DidReceiveLocalNotification(ios::Application& application, const ios::PlistValue& notification) override;
    void DidReceiveRemoteNotification(ios::Application& application, const ios::PlistValue& payload) override;
    void DidRegisterForRemoteNotificationsWithDeviceToken(ios::Application& application,
                                                          const std::vector<uint8_t>& token) override;
    void DidFailToRegisterForRemoteNotificationsWithError(ios::Application& application,
                                                          const ios::ErrorRecord& error) override;
    bool OpenURL(ios::Application& application, const std::string& url, const std::string* sourceApplication,
                 const ios::PlistValue& annotation) override;

    // The graphics start-up, run one run-loop turn after the first activation.
    virtual void startMorva(ios::Application& application);
    // Hooks for subclasses: the end of the launch sequence, and when graphics come up.
    virtual void preStartMorva() {}
    virtual void shouldAttachRenderDelegate() {}

    // The paused property: the engine's pause state 2.
    bool paused() const;
    void setPaused(bool paused);

    // Rendering (MorvaAppControllerRendering.cpp).
    void selectRenderingAPI();
    int renderingAPI() const;
    void createDisplayLink();
    ios::DisplayLink* morvaDisplayLink() const { return m_DisplayLink; }
    void repaintDisplayLink();
    virtual void repaint();
    virtual void callbackGfxInited();
    virtual void callbackPresent(const MorvaFrameStats* stats);
    virtual void callbackFramerateChange(int framesPerSecond);

    // Views are opaque records of the view layer.
    void* morvaView() const { return m_MorvaView; }
    void setMorvaView(void* view) { m_MorvaView = view; }
    void* window() const { return m_Window; }
    void setWindow(void*) {}  // the window comes from the main display
    void* rootView() const { return m_RootView; }
    void setRootView(void* view) { m_RootView = view; }
    // Builds the root view and controller; a subclass may build its own (createViewHierarchy checks).
    virtual void createViewHierarchyImpl();
    void* rootViewController() const { return m_RootController; }
    void setRootViewController(void* controller) { m_RootController = controller; }
    void* mainDisplay() const { return m_MainDisplay; }
    RenderPluginDelegate* renderDelegate() const { return m_RenderDelegate; }
    void setRenderDelegate(RenderPluginDelegate* delegate) { m_RenderDelegate = delegate; }

    bool IsRenderingInitialized() const { return m_RenderingInitialized; }

  protected:
    friend struct MorvaAppControllerAccess;
    void* m_MorvaView = nullptr;
    ios::DisplayLink* m_DisplayLink = nullptr;
    void* m_Window = nullptr;
    void* m_RootView = nullptr;
    void* m_RootController = nullptr;
    void* m_MainDisplay = nullptr;
    RenderPluginDelegate* m_RenderDelegate = nullptr;
    bool m_RenderingInitialized = false;
};

// The controller as the shared application's delegate; null when the delegate is another class.
MorvaAppController* GetAppController();

// Shell state flags (main thread).
bool IsMorvaEngineStarted();
void SetMorvaEngineStarted();  // the game view is up (set by showGameUI)
bool IsMorvaShellInactive();
bool IsMorvaStartScheduled();
// The present-suppressed flag, set around frames rendered synchronously.
void SetMorvaPresentSuppressed(bool suppressed);
bool IsMorvaPresentSuppressed();
void ResetMorvaShellStateForTests();

// Functions for the other shell parts (all through the application delegate).
void* GetRootViewController();
void* GetAppControllerView();
int MorvaCurrentOrientation();
void PostViewControllerNotification(const char* name);
// The render delegate performs the selector when it implements it; else nothing (null).
void* CallRenderPlugin(const char* selector);
void CallRenderPluginWithArgument(const char* selector, void* argument);

// The start-up trampoline: uncaught-exception logger, version flags, the console handler when
// standard output is no file or terminal, XDG_CONFIG_HOME, the game-controller framework.
void MorvaStartupTrampoline();
// main's body from the trampoline to UIApplicationMain; returns its result (0).
int MorvaMain(int argc, char** argv);
