// Kill points: off unless armed; armed, only the named point whose report holds the detail kills, at the reach
// counted, with its line on stderr first; disarmed again, nothing.
#include <gtest/gtest.h>
#include <signal.h>

#include "platform/ios/KillPoints.h"

namespace {

TEST(KillPointsDeathTest, OnlyTheNamedPointWithItsDetailKillsAndAtTheReachCounted) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ios::SetKillPointForTests("");
    ios::ReachKillPoint("store-write", "/home/StoreQueue.json");  // unarmed: nothing
    EXPECT_FALSE(ios::KillPointArmed("store-write"));

    ios::SetKillPointForTests("store-write:StoreQueue.json#2");
    EXPECT_TRUE(ios::KillPointArmed("store-write"));
    EXPECT_FALSE(ios::KillPointArmed("defaults-write"));
    ios::ReachKillPoint("defaults-write", "/home/StoreQueue.json");  // another point
    ios::ReachKillPoint("store-write", "/home/StoreReceipt");        // another file
    ios::ReachKillPoint("store-write", "/home/StoreQueue.json");     // the first reach
    EXPECT_EXIT(ios::ReachKillPoint("store-write", "/home/StoreQueue.json"), ::testing::KilledBySignal(SIGKILL),
                "kill point reached: store-write /home/StoreQueue.json");

    // Re-armed, the reaches count afresh; a spec without a detail takes any.
    ios::SetKillPointForTests("api-answer");
    EXPECT_EXIT(ios::ReachKillPoint("api-answer", "https://host/gacha/play"), ::testing::KilledBySignal(SIGKILL),
                "kill point reached: api-answer https://host/gacha/play");
    ios::SetKillPointForTests("");
    ios::ReachKillPoint("api-answer", "https://host/gacha/play");
    EXPECT_FALSE(ios::KillPointArmed("api-answer"));
}

}  // namespace
