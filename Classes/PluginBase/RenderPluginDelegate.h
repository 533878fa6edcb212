#pragma once
// Render plug-in delegates: how native plug-ins follow the main display's life (created, surface
// recreated, orientation changed, frame resolved) and the application's life cycle. The application
// controller holds one delegate (renderDelegate) and calls it by selector; RenderPluginArrayDelegate
// fans every call out to a list of delegates. Main thread only.

#include <vector>

#include "Classes/MorvaListeners.h"

struct MorvaDisplaySurfaceBase;
struct RenderingSurfaceParams;

// The source path the array delegate's assertion names.
extern const char* const kRenderPluginDelegateSourcePath;  // "Classes/PluginBase/RenderPluginDelegate"

// The protocol and its base class in one: the controller asks RespondsToSelector and calls
// PerformSelector with the selector's argument (or null), as it would message an object. The base
// implements mainDisplayInited: (required); a plug-in overrides the optional methods it implements and
// answers true for their selectors in RespondsToSelector. The life-cycle methods (LifeCycleListener)
// are optional the same way; a delegate hears those it answers for once the main display exists.
class RenderPluginDelegate : public MorvaNotificationListener {
  public:
    ~RenderPluginDelegate() override = default;

    bool RespondsToSelector(const char* selector) const override;
    // The plug-in selectors: "mainDisplayInited:" (a MorvaDisplaySurfaceBase*),
    // "onBeforeMainDisplaySurfaceRecreate:" (a RenderingSurfaceParams*), "onAfterMainDisplaySurfaceRecreate",
    // "onOrientationChange:" (the engine orientation carried in the pointer's value, as the views send
    // it) and "onFrameResolved". Returns this.
    virtual void* PerformSelector(const char* selector, void* argument);
    // The life-cycle selectors ("didBecomeActive:" …) with their notification.
    void PerformSelector(const char* selector, const ios::NotificationRecord& notification) override;

    // Stores the surface, then registers the delegate for the life-cycle notifications it answers for.
    virtual void mainDisplayInited(MorvaDisplaySurfaceBase* surface);
    virtual void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams*) {}
    virtual void onAfterMainDisplaySurfaceRecreate() {}
    virtual void onOrientationChange(int) {}
    virtual void onFrameResolved() {}

    // LifeCycleListener.
    virtual void didFinishLaunching(const ios::NotificationRecord&) {}
    virtual void didBecomeActive(const ios::NotificationRecord&) {}
    virtual void willResignActive(const ios::NotificationRecord&) {}
    virtual void didEnterBackground(const ios::NotificationRecord&) {}
    virtual void willEnterForeground(const ios::NotificationRecord&) {}
    virtual void willTerminate(const ios::NotificationRecord&) {}

    MorvaDisplaySurfaceBase* mainDisplaySurface() const { return m_MainDisplaySurface; }

  protected:
    MorvaDisplaySurfaceBase* m_MainDisplaySurface = nullptr;  // not owned
};

// Forwards every plug-in call to the delegates of its array, in order; an element that does not
// implement a selector is skipped. Elements are not owned.
class RenderPluginArrayDelegate : public RenderPluginDelegate {
  public:
    bool RespondsToSelector(const char* selector) const override;
    void* PerformSelector(const char* selector, void* argument) override;
    using RenderPluginDelegate::PerformSelector;

    const std::vector<MorvaNotificationListener*>& delegateArray() const { return m_DelegateArray; }
    void setDelegateArray(std::vector<MorvaNotificationListener*> delegates) { m_DelegateArray = std::move(delegates); }

    void mainDisplayInited(MorvaDisplaySurfaceBase* surface) override;
    void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override;
    void onAfterMainDisplaySurfaceRecreate() override;
    void onOrientationChange(int orientation) override;
    void onFrameResolved() override;
    void onDidBecomeActive();
    void onWillResignActive();
    void onDidReceiveMemoryWarning();
    void onWillTerminate();

    void callSelectorOnArray(const char* selector);
    void callSelectorOnArray(const char* selector, void* argument);

  private:
    // Objects that are not render delegates fail the assertion; only render delegates can be called.
    std::vector<MorvaNotificationListener*> m_DelegateArray;
};

// Subscribes an object to the application delegate's notifications (remote and local notifications,
// opened URLs) and four system notifications, for each method it implements; registers it as a
// life-cycle listener first. MorvaUnregisterAppDelegateListener removes the subscriptions made here.
void MorvaRegisterAppDelegateListener(MorvaNotificationListener* object);
void MorvaUnregisterAppDelegateListener(MorvaNotificationListener* object);
