// The audio session's route and other-audio flag, and route changes posted through the notification
// centre from several threads while observers come and go.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/ios/Application.h"
#include "platform/ios/AudioSession.h"

namespace {

TEST(AudioSessionRouteTest, RouteChangesArePostedWithTheSessionAndTheReason) {
    ResetAudioSessionRoute();
    EXPECT_EQ(GetAudioRouteOutputs(), std::vector<AudioPortType>{AudioPortType::BuiltInSpeaker});
    EXPECT_FALSE(IsOtherAudioPlaying());
    ios::NotificationCenter& center = ios::NotificationCenter::Default();
    std::vector<int64_t> reasons;
    const int token = center.AddObserver(kAudioSessionRouteChangeNotification, [&](const ios::NotificationRecord& n) {
        EXPECT_EQ(n.object, SharedAudioSession());
        reasons.push_back(n.userInfo.Get(kAudioSessionRouteChangeReasonKey).AsInteger());
    });
    ChangeAudioRoute({AudioPortType::Headphones, AudioPortType::BluetoothA2DP});
    ChangeAudioRoute({AudioPortType::BuiltInSpeaker}, AudioRouteChangeReason::OldDeviceUnavailable);
    center.RemoveObserver(token);
    EXPECT_EQ(reasons, (std::vector<int64_t>{1, 2}));
    EXPECT_STREQ(AudioPortTypeName(AudioPortType::BluetoothA2DP), "BluetoothA2DPOutput");
    SetOtherAudioPlaying(true);
    EXPECT_TRUE(IsOtherAudioPlaying());
    ResetAudioSessionRoute();
    EXPECT_FALSE(IsOtherAudioPlaying());
}

TEST(NotificationCenterThreadsTest, PostsFromSeveralThreadsReachTheObserversRegisteredThroughout) {
    ios::NotificationCenter& center = ios::NotificationCenter::Default();
    center.TakePosted();
    std::atomic<int> heard{0};
    const int steady = center.AddObserver("threads.note", [&](const ios::NotificationRecord&) { ++heard; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&center, t] {
            for (int i = 0; i < 250; ++i) {
                if (t == 0) {
                    const int passing = center.AddObserver("threads.note", [](const ios::NotificationRecord&) {});
                    center.RemoveObserver(passing);
                }
                center.Post("threads.note", nullptr);
            }
        });
    }
    for (std::thread& t : threads) t.join();
    center.RemoveObserver(steady);
    EXPECT_EQ(heard.load(), 1000);
    EXPECT_EQ(center.TakePosted().size(), 1000u);
}

}  // namespace
