// The ranking and reward scene classes: the set-up completes on the first frames without data, and closing
// with an empty back stack goes nowhere.
#include <gtest/gtest.h>

#include <string>

#include "game/api/tests/ApiTestWorld.h"
#include "game/menus/team-battle/Ranking/TeamBattleSceneControllers.h"
#include "scripting-api/object/GameObject.h"

namespace teambattlescenetest {
namespace {
using gametest::S;

class TeamBattleSceneControllersTest : public apitest::ApiWorldTest {
  protected:
    template <class Scene>
    void Check(const char* name) {
        SCOPED_TRACE(name);
        auto* scene = managed::New<MorvaEngine::GameObject>(S(name))->AddComponent<Scene>();
        ASSERT_TRUE(FramesUntil([&] { return scene->get_IsCompleted(); }, 30));
        EXPECT_TRUE(scene->get_IsSucceeded());
        TakeEngineLog();
        scene->OnClickClose();
        Settle(10);
        for (const std::string& line : TakeEngineLog()) EXPECT_EQ(line.find("Level '"), std::string::npos) << line;
    }
};

TEST_F(TeamBattleSceneControllersTest, EachCompletesAtOnceAndClosingWithAnEmptyBackStackGoesNowhere) {
    Check<Vantor::Menus::TeamBattleRanking::TeamBattleRankingController>("TeamBattleRanking");
    Check<Vantor::Menus::TeamBattleReward::TeamBattleRewardController>("TeamBattleReward");
}

}  // namespace
}  // namespace teambattlescenetest
