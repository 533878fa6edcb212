// The run's summary at its end: the screens in the order first entered with how often, each battle with its result
// (one still under way says so), and the requests by their answers' status with the failed ones apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/sample-behaviours/RunReport.h"

namespace runtallytest {
namespace {

TEST(RunTallyTest, SummaryLinesCountWhatTheRunDid) {
    Sample::RunTally tally;
    EXPECT_EQ(tally.Lines(), (std::vector<std::string>{"screens: none", "battles: none", "requests: none"}));

    for (const char* screen : {"Intro", "Title", "MyPage", "Title", "MyPage", "MyPage"}) tally.Screen(screen);
    tally.BattleStarted("quest stage 1001");
    tally.BattleFinished("quest stage 1001", "cleared");
    tally.BattleStarted("quest stage 1001");  // the same stage again, this time lost
    tally.BattleFinished("quest stage 1001", "failed");
    tally.BattleFinished("team battle 7", "won");  // its start was not seen
    tally.BattleStarted("co-op battle");
    for (int status : {200, 200, 503, 200}) tally.Request(status, false);
    tally.Request(0, true);
    EXPECT_EQ(
        tally.Lines(),
        (std::vector<std::string>{
            "screens: 3: Intro, Title (2), MyPage (3)",
            "battles: quest stage 1001 cleared, quest stage 1001 failed, team battle 7 won, co-op battle under way",
            "requests: 5: 3 answered 200, 1 answered 503, 1 failed"}));
}

}  // namespace
}  // namespace runtallytest
