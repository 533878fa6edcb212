// Render plug-in delegates and application-delegate listeners: the array delegate forwards each call to
// its elements in order, skipping those that do not implement it and refusing objects that are not
// render delegates; delegates and listeners hear only the notifications whose methods they implement.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "platform/ios/Application.h"

namespace renderplugin {
namespace {

std::vector<std::string> s_Calls;

// A plug-in that implements the selectors it is given, recording each call as "name:selector[=value]".
class RecordingPlugin final : public RenderPluginDelegate {
  public:
    RecordingPlugin(const char* name, std::set<std::string> implemented)
        : m_Name(name), m_Implemented(std::move(implemented)) {}
    bool RespondsToSelector(const char* selector) const override {
        return RenderPluginDelegate::RespondsToSelector(selector) || m_Implemented.count(selector) != 0;
    }
    void mainDisplayInited(MorvaDisplaySurfaceBase* surface) override {
        RenderPluginDelegate::mainDisplayInited(surface);
        Record("mainDisplayInited:");
    }
    void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams*) override {
        Record("onBeforeMainDisplaySurfaceRecreate:");
    }
    void onAfterMainDisplaySurfaceRecreate() override { Record("onAfterMainDisplaySurfaceRecreate"); }
    void onOrientationChange(int orientation) override {
        Record("onOrientationChange:=" + std::to_string(orientation));
    }
    void onFrameResolved() override { Record("onFrameResolved"); }
    void didBecomeActive(const ios::NotificationRecord&) override { Record("didBecomeActive:"); }
    void willTerminate(const ios::NotificationRecord&) override { Record("willTerminate:"); }

  private:
    void Record(const std::string& selector) { s_Calls.push_back(m_Name + ":" + selector); }
    std::string m_Name;
    std::set<std::string> m_Implemented;
};

// A listener that is not a render delegate.
class PlainListener final : public MorvaNotificationListener {
  public:
    explicit PlainListener(std::set<std::string> implemented) : m_Implemented(std::move(implemented)) {}
    bool RespondsToSelector(const char* selector) const override { return m_Implemented.count(selector) != 0; }
    void PerformSelector(const char* selector, const ios::NotificationRecord& record) override {
        s_Calls.push_back(std::string("listener:") + selector + " " + record.name);
    }

  private:
    std::set<std::string> m_Implemented;
};

class RenderPluginDelegateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        s_Calls.clear();
        ios::NotificationCenter::Default().Reset();
        ios::TakeAssertionFailures();
    }
    void TearDown() override { ios::NotificationCenter::Default().Reset(); }
    // As the application controller calls its render delegate.
    static void Call(RenderPluginDelegate& delegate, const char* selector, void* argument = nullptr) {
        if (delegate.RespondsToSelector(selector)) delegate.PerformSelector(selector, argument);
    }
};

TEST_F(RenderPluginDelegateTest, TheArrayForwardsEachCallInArrayOrderToTheElementsThatImplementIt) {
    RecordingPlugin first("first", {"onFrameResolved", "onOrientationChange:", "didBecomeActive:"});
    RecordingPlugin second("second", {"onFrameResolved", "onBeforeMainDisplaySurfaceRecreate:"});
    RecordingPlugin third("third", {"onAfterMainDisplaySurfaceRecreate", "willTerminate:"});
    RenderPluginArrayDelegate array;
    array.setDelegateArray({&first, &second, &third});
    static int s_Surface = 0;
    MorvaDisplaySurfaceBase* surface = reinterpret_cast<MorvaDisplaySurfaceBase*>(&s_Surface);

    Call(array, "mainDisplayInited:", surface);
    Call(array, "onBeforeMainDisplaySurfaceRecreate:", &s_Surface);
    Call(array, "onAfterMainDisplaySurfaceRecreate");
    Call(array, "onOrientationChange:", reinterpret_cast<void*>(intptr_t(3)));
    Call(array, "onFrameResolved");
    Call(array, "onWillTerminate");  // forwarded, but no element implements it
    EXPECT_EQ(s_Calls, (std::vector<std::string>{
                           "first:mainDisplayInited:", "second:mainDisplayInited:", "third:mainDisplayInited:",
                           "second:onBeforeMainDisplaySurfaceRecreate:", "third:onAfterMainDisplaySurfaceRecreate",
                           "first:onOrientationChange:=3", "first:onFrameResolved", "second:onFrameResolved"}));
    EXPECT_EQ(array.mainDisplaySurface(), surface);
    EXPECT_EQ(second.mainDisplaySurface(), surface);
    EXPECT_TRUE(ios::TakeAssertionFailures().empty());

    // Once the main display exists each delegate hears the life-cycle events it implements, once.
    s_Calls.clear();
    ios::NotificationCenter::Default().Post("UIApplicationDidBecomeActiveNotification", nullptr);
    ios::NotificationCenter::Default().Post("UIApplicationWillTerminateNotification", nullptr);
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"first:didBecomeActive:", "third:willTerminate:"}));
}

TEST_F(RenderPluginDelegateTest, AnElementThatIsNotARenderDelegateFailsTheAssertionAndIsNotCalled) {
    RecordingPlugin plugin("plugin", {"onFrameResolved"});
    PlainListener stranger({"onFrameResolved"});
    RenderPluginArrayDelegate array;
    array.setDelegateArray({&stranger, &plugin});
    Call(array, "onFrameResolved");
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"plugin:onFrameResolved"}));
    EXPECT_EQ(
        ios::TakeAssertionFailures(),
        (std::vector<std::string>{"Classes/PluginBase/RenderPluginDelegate: only render delegates can be added to "
                                  "RenderPluginArrayDelegate"}));
}

TEST_F(RenderPluginDelegateTest, AppDelegateListenersHearOnlyTheNotificationsTheyImplement) {
    PlainListener listener({"onOpenURL:", "applicationDidReceiveMemoryWarning:", "didBecomeActive:"});
    MorvaRegisterAppDelegateListener(&listener);
    ios::NotificationCenter& center = ios::NotificationCenter::Default();
    for (const char* name :
         {"kMorvaOnOpenURL", "kMorvaDidReceiveRemoteNotification", "kMorvaDidReceiveLocalNotification",
          "kMorvaDidRegisterForRemoteNotificationsWithDeviceToken", "UIApplicationDidReceiveMemoryWarningNotification",
          "UIApplicationSignificantTimeChangeNotification", "UIApplicationDidBecomeActiveNotification",
          "UIApplicationWillTerminateNotification"})
        center.Post(name, nullptr);
    EXPECT_EQ(s_Calls,
              (std::vector<std::string>{
                  "listener:onOpenURL: kMorvaOnOpenURL",
                  "listener:applicationDidReceiveMemoryWarning: UIApplicationDidReceiveMemoryWarningNotification",
                  "listener:didBecomeActive: UIApplicationDidBecomeActiveNotification"}));
    s_Calls.clear();
    MorvaUnregisterAppDelegateListener(&listener);
    center.Post("kMorvaOnOpenURL", nullptr);
    center.Post("UIApplicationDidReceiveMemoryWarningNotification", nullptr);
    EXPECT_TRUE(s_Calls.empty());
}

}  // namespace
}  // namespace renderplugin
