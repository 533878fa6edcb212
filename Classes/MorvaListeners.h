#pragma once
// Objects that listen to the main view's appearance and to the application's life cycle. Each is
// subscribed only to the notifications whose selectors it implements, with any sender. Main thread
// only.

namespace ios {
struct NotificationRecord;
}

class MorvaNotificationListener {
  public:
    virtual ~MorvaNotificationListener() = default;
    // Whether the object implements the selector ("viewDidAppear:", "didBecomeActive:", …).
    virtual bool RespondsToSelector(const char* selector) const = 0;
    virtual void PerformSelector(const char* selector, const ios::NotificationRecord& notification) = 0;
};

// viewDidDisappear:, viewWillDisappear:, viewDidAppear:, viewWillAppear: for "kMorvaMainViewDidDisappear",
// "kMorvaMainViewWillDisappear", "kMorvaMainViewDidAppear" and "kMorvaMainViewWillAppear".
void MorvaRegisterMainViewListener(MorvaNotificationListener* object);
void MorvaUnregisterMainViewListener(MorvaNotificationListener* object);
// didFinishLaunching:, didBecomeActive:, willResignActive:, didEnterBackground:, willEnterForeground:,
// willTerminate: for the application's notifications of those events.
void MorvaRegisterLifeCycleListener(MorvaNotificationListener* object);
