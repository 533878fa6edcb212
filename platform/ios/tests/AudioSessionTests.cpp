// The audio session's route and other-audio flag, and route changes posted through the notification
// centre from several threads while observers come and go.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/ios/Application.h"
#include "platform/ios/AudioSession.h"

namespace {

// The observer appends to a local vector that is read right after the two route changes, so the
// test relies on each change being delivered before ChangeAudioRoute returns.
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
    // No reason is passed here, and the default arrives as 1. The next call's OldDeviceUnavailable
    // arrives as 2, which gives the expected {1, 2}.
    ChangeAudioRoute({AudioPortType::Headphones, AudioPortType::BluetoothA2DP});
    ChangeAudioRoute({AudioPortType::BuiltInSpeaker}, AudioRouteChangeReason::OldDeviceUnavailable);
    // The observer holds references to this test's locals while the centre is shared by the
    // process, so it has to be removed before the test returns.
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
    // Discards records left by earlier tests, since the count at the end covers everything posted
    // since the last take.
    center.TakePosted();
    // Atomic because the observer may run on several posting threads at once.
    std::atomic<int> heard{0};
    const int steady = center.AddObserver("threads.note", [&](const ios::NotificationRecord&) { ++heard; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&center, t] {
            for (int i = 0; i < 250; ++i) {
                // One thread adds and removes an observer around each of its posts, so the
                // observer list changes while the other three threads are posting.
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
    // 4 threads times 250 posts is 1000. The record count below must match too, so kPostedKept has
    // to be at least 1000.
    EXPECT_EQ(heard.load(), 1000);
    EXPECT_EQ(center.TakePosted().size(), 1000u);
}

// Posts are kept for tests to read, but a run that never reads them keeps only the newest, in order.
TEST(NotificationCenterThreadsTest, PostedRecordsKeepOnlyTheNewestInOrder) {
    ios::NotificationCenter& center = ios::NotificationCenter::Default();
    center.TakePosted();
    // Turns a number into a pointer that serves purely as an identity to compare; there is no
    // object behind it.
    auto tag = [](size_t i) { return reinterpret_cast<const void*>(uintptr_t(i)); };
    const size_t kept = ios::NotificationCenter::kPostedKept;
    for (size_t i = 1; i <= kept + 10; ++i) center.Post("bounded.note", tag(i));
    std::vector<ios::NotificationRecord> posted = center.TakePosted();
    ASSERT_EQ(posted.size(), kept);
    // Tags run from 1 to kept + 10, so the ten oldest are dropped and index 0 holds tag 11.
    for (size_t i = 0; i < kept; ++i) ASSERT_EQ(posted[i].object, tag(i + 11)) << i;
    // After records have been dropped and taken, the next posts must start a new list in order.
    center.Post("bounded.note", tag(1));
    center.Post("bounded.note", tag(2));
    posted = center.TakePosted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].object, tag(1));
    EXPECT_EQ(posted[1].object, tag(2));
}

}  // namespace
