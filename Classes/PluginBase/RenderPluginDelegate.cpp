/*
 * Turns calls made by selector name into virtual calls on render plug-in delegates, and subscribes
 * listeners to notifications by the same names. A caller asks RespondsToSelector, then
 * PerformSelector compares the string and runs the matching override. The array delegate's
 * overrides send the selector on to its elements, which go through the same two steps. Control
 * starts with mainDisplayInited, which stores the surface and then registers the delegate for
 * life-cycle notifications. Application-delegate subscriptions work apart from this: their tokens
 * sit in one list shared by the register and unregister functions.
 */
#include "Classes/PluginBase/RenderPluginDelegate.h"

#include <cstdint>
#include <cstring>

#include "platform/ios/Application.h"

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be local to this source.
const char* const kRenderPluginDelegateSourcePath = "Classes/PluginBase/RenderPluginDelegate";

namespace {

// Compares text, not addresses, so equal selectors from different literals match. A null first
// argument matches nothing; the second must not be null.
bool IsRenderPluginSelector(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

// Calling through a pointer to a virtual member still dispatches virtually, so the table below can
// name the base methods and reach a plug-in's overrides.
typedef void (RenderPluginDelegate::*RenderPluginLifeCycleMethod)(const ios::NotificationRecord&);
struct RenderPluginLifeCycleEntry {
    const char* selector;
    RenderPluginLifeCycleMethod method;
};
constexpr RenderPluginLifeCycleEntry kRenderPluginLifeCycleSelectors[] = {
    {"didFinishLaunching:", &RenderPluginDelegate::didFinishLaunching},
    {"didBecomeActive:", &RenderPluginDelegate::didBecomeActive},
    {"willResignActive:", &RenderPluginDelegate::willResignActive},
    {"didEnterBackground:", &RenderPluginDelegate::didEnterBackground},
    {"willEnterForeground:", &RenderPluginDelegate::willEnterForeground},
    {"willTerminate:", &RenderPluginDelegate::willTerminate},
};

}  // namespace

// --- RenderPluginDelegate ----------------------------------------------------------------------------

bool RenderPluginDelegate::RespondsToSelector(const char* selector) const {
    // Answers only for the required method. A plug-in that overrides an optional one must extend
    // this answer too, or the array delegate will skip it for that selector.
    return IsRenderPluginSelector(selector, "mainDisplayInited:");
}

// Does not consult RespondsToSelector; the caller does that. An unknown or null selector calls
// nothing and still returns this. The argument's real type depends on the selector, so a wrong
// pairing would be cast unchecked. For onOrientationChange: the pointer is itself the number:
// orientation 3 arrives as pointer value 3 and must not be dereferenced.
void* RenderPluginDelegate::PerformSelector(const char* selector, void* argument) {
    if (IsRenderPluginSelector(selector, "mainDisplayInited:"))
        mainDisplayInited(static_cast<MorvaDisplaySurfaceBase*>(argument));
    else if (IsRenderPluginSelector(selector, "onBeforeMainDisplaySurfaceRecreate:"))
        onBeforeMainDisplaySurfaceRecreate(static_cast<RenderingSurfaceParams*>(argument));
    else if (IsRenderPluginSelector(selector, "onAfterMainDisplaySurfaceRecreate"))
        onAfterMainDisplaySurfaceRecreate();
    else if (IsRenderPluginSelector(selector, "onOrientationChange:"))
        onOrientationChange(int(reinterpret_cast<intptr_t>(argument)));
    else if (IsRenderPluginSelector(selector, "onFrameResolved"))
        onFrameResolved();
    return this;
}

// Selectors outside the table are ignored, so a delegate that wants another notification, such as
// onOpenURL:, has to override this overload.
void RenderPluginDelegate::PerformSelector(const char* selector, const ios::NotificationRecord& notification) {
    for (const RenderPluginLifeCycleEntry& entry : kRenderPluginLifeCycleSelectors)
        if (IsRenderPluginSelector(selector, entry.selector)) (this->*entry.method)(notification);
}

void RenderPluginDelegate::mainDisplayInited(MorvaDisplaySurfaceBase* surface) {
    m_MainDisplaySurface = surface;
    MorvaRegisterLifeCycleListener(this);
}

// --- RenderPluginArrayDelegate -----------------------------------------------------------------------

bool RenderPluginArrayDelegate::RespondsToSelector(const char* selector) const {
    static const char* const kForwarded[] = {"mainDisplayInited:",
                                             "onBeforeMainDisplaySurfaceRecreate:",
                                             "onAfterMainDisplaySurfaceRecreate",
                                             "onOrientationChange:",
                                             "onFrameResolved",
                                             "onDidBecomeActive",
                                             "onWillResignActive",
                                             "onDidReceiveMemoryWarning",
                                             "onWillTerminate"};
    for (const char* forwarded : kForwarded)
        if (IsRenderPluginSelector(selector, forwarded)) return true;
    return false;
}

// Handles the four selectors the base does not know and leaves the rest to it. The base then calls
// virtual methods, so those also end in the overrides below and reach the elements.
void* RenderPluginArrayDelegate::PerformSelector(const char* selector, void* argument) {
    if (IsRenderPluginSelector(selector, "onDidBecomeActive"))
        onDidBecomeActive();
    else if (IsRenderPluginSelector(selector, "onWillResignActive"))
        onWillResignActive();
    else if (IsRenderPluginSelector(selector, "onDidReceiveMemoryWarning"))
        onDidReceiveMemoryWarning();
    else if (IsRenderPluginSelector(selector, "onWillTerminate"))
        onWillTerminate();
    else
        return RenderPluginDelegate::PerformSelector(selector, argument);
    return this;
}

// The array stores the surface and registers itself before any element hears of the display.
void RenderPluginArrayDelegate::mainDisplayInited(MorvaDisplaySurfaceBase* surface) {
    RenderPluginDelegate::mainDisplayInited(surface);
    callSelectorOnArray("mainDisplayInited:", surface);
}
void RenderPluginArrayDelegate::onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) {
    callSelectorOnArray("onBeforeMainDisplaySurfaceRecreate:", params);
}
void RenderPluginArrayDelegate::onAfterMainDisplaySurfaceRecreate() {
    callSelectorOnArray("onAfterMainDisplaySurfaceRecreate");
}
void RenderPluginArrayDelegate::onOrientationChange(int orientation) {
    // Packs the number into the pointer the way PerformSelector unpacks it, so an element receives
    // the same value.
    callSelectorOnArray("onOrientationChange:", reinterpret_cast<void*>(intptr_t(orientation)));
}
void RenderPluginArrayDelegate::onFrameResolved() { callSelectorOnArray("onFrameResolved"); }
void RenderPluginArrayDelegate::onDidBecomeActive() { callSelectorOnArray("onDidBecomeActive"); }
void RenderPluginArrayDelegate::onWillResignActive() { callSelectorOnArray("onWillResignActive"); }
void RenderPluginArrayDelegate::onDidReceiveMemoryWarning() { callSelectorOnArray("onDidReceiveMemoryWarning"); }
void RenderPluginArrayDelegate::onWillTerminate() { callSelectorOnArray("onWillTerminate"); }

void RenderPluginArrayDelegate::callSelectorOnArray(const char* selector) { callSelectorOnArray(selector, nullptr); }

void RenderPluginArrayDelegate::callSelectorOnArray(const char* selector, void* argument) {
    // A copy: an element may change the array while it is called.
    const std::vector<MorvaNotificationListener*> delegates = m_DelegateArray;
    for (MorvaNotificationListener* element : delegates) {
        // The cast also gives null for a null element, so that takes the assertion path too, and
        // the loop goes on with the next element.
        RenderPluginDelegate* delegate = dynamic_cast<RenderPluginDelegate*>(element);
        if (delegate == nullptr) {
            // The assertion fails; the element is not called, as nothing but a render delegate can be.
            ios::RecordAssertionFailure(kRenderPluginDelegateSourcePath,
                                        "only render delegates can be added to RenderPluginArrayDelegate");
            continue;
        }
        if (delegate->RespondsToSelector(selector)) delegate->PerformSelector(selector, argument);
    }
}

// --- Application-delegate listeners ------------------------------------------------------------------

namespace {

struct AppDelegateSubscription {
    const char* selector;
    const char* notification;
};
// Each selector must match, character for character, the name a listener answers for in
// RespondsToSelector.
constexpr AppDelegateSubscription kAppDelegateSubscriptions[] = {
    {"didRegisterForRemoteNotificationsWithDeviceToken:", "kMorvaDidRegisterForRemoteNotificationsWithDeviceToken"},
    {"didFailToRegisterForRemoteNotificationsWithError:", "kMorvaDidFailToRegisterForRemoteNotificationsWithError"},
    {"didReceiveRemoteNotification:", "kMorvaDidReceiveRemoteNotification"},
    {"didReceiveLocalNotification:", "kMorvaDidReceiveLocalNotification"},
    {"onOpenURL:", "kMorvaOnOpenURL"},
    {"applicationDidReceiveMemoryWarning:", "UIApplicationDidReceiveMemoryWarningNotification"},
    {"applicationSignificantTimeChange:", "UIApplicationSignificantTimeChangeNotification"},
    {"applicationWillChangeStatusBarFrame:", "UIApplicationWillChangeStatusBarFrameNotification"},
    {"applicationWillChangeStatusBarOrientation:", "UIApplicationWillChangeStatusBarOrientationNotification"},
};

// One record per subscription, so an object that answers for three selectors has three.
struct AppDelegateListenerToken {
    MorvaNotificationListener* object;
    int token;
};
std::vector<AppDelegateListenerToken>& AppDelegateListenerTokens() {
    static std::vector<AppDelegateListenerToken> s_Tokens;
    return s_Tokens;
}

}  // namespace

// Support is asked once, here; a selector the object starts to answer for later is not picked up.
// Nothing checks for duplicates: a second call adds a second set of tokens, and one unregister
// call removes both sets.
void MorvaRegisterAppDelegateListener(MorvaNotificationListener* object) {
    if (object == nullptr) return;
    MorvaRegisterLifeCycleListener(object);
    for (const AppDelegateSubscription& entry : kAppDelegateSubscriptions) {
        if (!object->RespondsToSelector(entry.selector)) continue;
        const char* selector = entry.selector;
        // The observer keeps the raw object pointer, so the object must be unregistered before it
        // is destroyed. The selector is a string literal and stays valid after the loop.
        const int token = ios::NotificationCenter::Default().AddObserver(
            entry.notification,
            [object, selector](const ios::NotificationRecord& record) { object->PerformSelector(selector, record); });
        AppDelegateListenerTokens().push_back({object, token});
    }
}

void MorvaUnregisterAppDelegateListener(MorvaNotificationListener* object) {
    std::vector<AppDelegateListenerToken>& tokens = AppDelegateListenerTokens();
    // The index advances only when a record is kept, since erase moves the next one into its
    // place. With records for A, A, B, removing A erases at index 0 twice, then steps past B.
    for (size_t i = 0; i < tokens.size();) {
        if (tokens[i].object == object) {
            ios::NotificationCenter::Default().RemoveObserver(tokens[i].token);
            tokens.erase(tokens.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}
