#include "Classes/MorvaListeners.h"

#include <vector>

#include "platform/ios/Application.h"

namespace {
struct ListenerSubscription {
    const char* selector;
    const char* notification;
};

constexpr ListenerSubscription kMainViewSubscriptions[] = {
    {"viewDidDisappear:", "kMorvaMainViewDidDisappear"},
    {"viewWillDisappear:", "kMorvaMainViewWillDisappear"},
    {"viewDidAppear:", "kMorvaMainViewDidAppear"},
    {"viewWillAppear:", "kMorvaMainViewWillAppear"},
};

constexpr ListenerSubscription kLifeCycleSubscriptions[] = {
    {"didFinishLaunching:", "UIApplicationDidFinishLaunchingNotification"},
    {"didBecomeActive:", "UIApplicationDidBecomeActiveNotification"},
    {"willResignActive:", "UIApplicationWillResignActiveNotification"},
    {"didEnterBackground:", "UIApplicationDidEnterBackgroundNotification"},
    {"willEnterForeground:", "UIApplicationWillEnterForegroundNotification"},
    {"willTerminate:", "UIApplicationWillTerminateNotification"},
};

struct ListenerToken {
    MorvaNotificationListener* object;
    const ListenerSubscription* group;
    int token;
};
std::vector<ListenerToken> s_ListenerTokens;

template <size_t N>
void SubscribeListener(MorvaNotificationListener* object, const ListenerSubscription (&group)[N]) {
    if (object == nullptr) return;
    for (const ListenerSubscription& entry : group) {
        if (!object->RespondsToSelector(entry.selector)) continue;
        const char* selector = entry.selector;
        const int token = ios::NotificationCenter::Default().AddObserver(
            entry.notification,
            [object, selector](const ios::NotificationRecord& record) { object->PerformSelector(selector, record); });
        s_ListenerTokens.push_back(ListenerToken{object, group, token});
    }
}

void UnsubscribeListener(MorvaNotificationListener* object, const ListenerSubscription* group) {
    for (size_t i = 0; i < s_ListenerTokens.size();) {
        if (s_ListenerTokens[i].object == object && s_ListenerTokens[i].group == group) {
            ios::NotificationCenter::Default().RemoveObserver(s_ListenerTokens[i].token);
            s_ListenerTokens.erase(s_ListenerTokens.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}
}  // namespace

void MorvaRegisterMainViewListener(MorvaNotificationListener* object) {
    SubscribeListener(object, kMainViewSubscriptions);
}
void MorvaUnregisterMainViewListener(MorvaNotificationListener* object) {
    UnsubscribeListener(object, kMainViewSubscriptions);
}
void MorvaRegisterLifeCycleListener(MorvaNotificationListener* object) {
    SubscribeListener(object, kLifeCycleSubscriptions);
}
