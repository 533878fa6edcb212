// The headphone plug-in's native side: the state sent at registration and at each route change
// (also from another thread), the first registration's names kept, unregistering; and the
// other-audio entry.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/ios/AudioSession.h"
#include "platform/ios/SendMessageQueue.h"
#include "plugins/ios/AudioJack.h"
#include "plugins/ios/QMPWwise.h"

namespace {

// "object.method(text)" per queued message, emptying the queue.
std::vector<std::string> TakeMessages() {
    SendMessageQueue& queue = GetSendMessageQueue();
    // Held across reading and clearing, so that a message from another thread cannot slip in
    // between and be dropped unread.
    std::lock_guard<std::recursive_mutex> lock(queue.Mutex());
    std::vector<std::string> out;
    for (size_t i = 0; i < queue.Count(); ++i) {
        SendMessageRecord r = queue.CopyAt(i);
        out.push_back(r.objectName + "." + r.methodName + "(" + r.message + ")");
    }
    queue.Clear();
    return out;
}

// Route, registration and queue belong to the process, so both ends of a test clean them.
class AudioJackPluginTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetAudioSessionRoute();
        TakeMessages();
    }
    void TearDown() override {
        // Unregistered first, so that resetting the route is not reported to the test's names.
        _UnregisterAudioJackNotifications();
        ResetAudioSessionRoute();
        TakeMessages();
    }
};

TEST_F(AudioJackPluginTest, RouteStatesAreSentAtRegistrationAndOnEveryChange) {
    // Nothing is registered yet, so this change sends nothing. The registration then reports the
    // route it finds.
    ChangeAudioRoute({AudioPortType::Headphones});
    _RegisterAudioJackNotifications("Sound", "OnJack");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Sound.OnJack(1)"});
    struct Case {
        std::vector<AudioPortType> outputs;
        const char* state;
    };
    // Headphones count 1 and Bluetooth A2DP counts 2, so both together give 3. The other outputs,
    // hands-free Bluetooth and line out among them, add nothing, and neither does an empty route.
    const Case cases[] = {
        {{AudioPortType::BuiltInSpeaker}, "0"},
        {{AudioPortType::BluetoothA2DP}, "2"},
        {{AudioPortType::Headphones, AudioPortType::BluetoothA2DP}, "3"},
        {{AudioPortType::BluetoothHFP, AudioPortType::LineOut, AudioPortType::HDMI, AudioPortType::AirPlay,
          AudioPortType::USBAudio, AudioPortType::BuiltInReceiver},
         "0"},
        {{}, "0"},
    };
    for (const Case& c : cases) {
        // The reason is the same for all cases, also where a device is added: the state follows
        // the outputs.
        ChangeAudioRoute(c.outputs, AudioRouteChangeReason::OldDeviceUnavailable);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{std::string("Sound.OnJack(") + c.state + ")"});
    }
}

TEST_F(AudioJackPluginTest, ChangesPostedOnAnotherThreadAreQueued) {
    _RegisterAudioJackNotifications("Sound", "OnJack");
    TakeMessages();
    std::thread session([] { ChangeAudioRoute({AudioPortType::BluetoothA2DP}); });
    session.join();
    // The message is there as soon as the thread has ended, without a turn of the run loop.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Sound.OnJack(2)"});
}

TEST_F(AudioJackPluginTest, TheFirstRegistrationsNamesStayUntilUnregistered) {
    _UnregisterAudioJackNotifications();  // nothing registered: nothing happens
    _RegisterAudioJackNotifications("First", "Method");
    // While a registration stands, a second one neither takes over the names nor sends a state:
    // both messages below go to "First".
    _RegisterAudioJackNotifications("Second", "Other");
    ChangeAudioRoute({AudioPortType::Headphones});
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"First.Method(0)", "First.Method(1)"}));
    _UnregisterAudioJackNotifications();
    ChangeAudioRoute({AudioPortType::BuiltInSpeaker});
    EXPECT_TRUE(TakeMessages().empty());
    // The names are free again after unregistering. A null method name is sent as an empty one.
    _RegisterAudioJackNotifications("Second", nullptr);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Second.(0)"});
}

TEST(QMPWwiseTest, OtherAudioFollowsTheSession) {
    SetOtherAudioPlaying(true);
    EXPECT_TRUE(_QMPWwise_IsOtherAudioPlaying());
    // Leaves the process-wide flag off for later tests.
    SetOtherAudioPlaying(false);
    EXPECT_FALSE(_QMPWwise_IsOtherAudioPlaying());
}

}  // namespace
