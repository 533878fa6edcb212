/*
 * Connects listener objects to named notifications in the default notification center. Registering
 * walks a fixed table of selector and notification pairs, adds an observer for each selector the
 * object answers to, and records the returned token in one shared list. Unregistering finds the
 * tokens by object and table, so both paths must use the same table.
 */
#include "Classes/MorvaListeners.h"

#include <vector>

#include "platform/ios/Application.h"

namespace {
struct ShellListenerSubscription {
    const char* selector;
    const char* notification;
};

constexpr ShellListenerSubscription kShellMainViewSubscriptions[] = {
    {"viewDidDisappear:", "kMorvaMainViewDidDisappear"},
    {"viewWillDisappear:", "kMorvaMainViewWillDisappear"},
    {"viewDidAppear:", "kMorvaMainViewDidAppear"},
    {"viewWillAppear:", "kMorvaMainViewWillAppear"},
};

constexpr ShellListenerSubscription kShellLifeCycleSubscriptions[] = {
    {"didFinishLaunching:", "UIApplicationDidFinishLaunchingNotification"},
    {"didBecomeActive:", "UIApplicationDidBecomeActiveNotification"},
    {"willResignActive:", "UIApplicationWillResignActiveNotification"},
    {"didEnterBackground:", "UIApplicationDidEnterBackgroundNotification"},
    {"willEnterForeground:", "UIApplicationWillEnterForegroundNotification"},
    {"willTerminate:", "UIApplicationWillTerminateNotification"},
};

struct ShellListenerToken {
    MorvaNotificationListener* object;
    // The table's address identifies the group; one object may be in both.
    const ShellListenerSubscription* group;
    int token;
};
std::vector<ShellListenerToken> s_ShellListenerTokens;

template <size_t N>
void SubscribeShellListener(MorvaNotificationListener* object, const ShellListenerSubscription (&group)[N]) {
    if (object == nullptr) return;
    for (const ShellListenerSubscription& entry : group) {
        if (!object->RespondsToSelector(entry.selector)) continue;
        const char* selector = entry.selector;
        // The observer keeps a raw pointer to the object and doesn't own it, so the object must
        // outlive the subscription. The selector is a string literal and stays valid.
        const int token = ios::NotificationCenter::Default().AddObserver(
            entry.notification,
            [object, selector](const ios::NotificationRecord& record) { object->PerformSelector(selector, record); });
        // Registering twice records a second set of tokens; one unregister removes both sets.
        s_ShellListenerTokens.push_back(ShellListenerToken{object, group, token});
    }
}

void UnsubscribeShellListener(MorvaNotificationListener* object, const ShellListenerSubscription* group) {
    for (size_t i = 0; i < s_ShellListenerTokens.size();) {
        if (s_ShellListenerTokens[i].object == object && s_ShellListenerTokens[i].group == group) {
            ios::NotificationCenter::Default().RemoveObserver(s_ShellListenerTokens[i].token);
            // Erasing moves the next record into slot i, so i advances only when nothing was
            // removed.
            s_ShellListenerTokens.erase(s_ShellListenerTokens.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}
}  // namespace

void MorvaRegisterMainViewListener(MorvaNotificationListener* object) {
    SubscribeShellListener(object, kShellMainViewSubscriptions);
}
void MorvaUnregisterMainViewListener(MorvaNotificationListener* object) {
    // Life-cycle subscriptions of the same object stay, as their group differs.
    UnsubscribeShellListener(object, kShellMainViewSubscriptions);
}
void MorvaRegisterLifeCycleListener(MorvaNotificationListener* object) {
    SubscribeShellListener(object, kShellLifeCycleSubscriptions);
}
