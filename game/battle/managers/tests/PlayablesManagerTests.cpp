// The party's manager: the bomb stock made at Awake from the EX count the player brings, the snapshot's
// index and bomb count held to what a party can have, text that does not read, and the snapshot written back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/managers/EffectManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/BombStock.h"
#include "game/common/User.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/GameWorld.h"

namespace playablesmanagertest {
namespace {
using gametest::S;
using gametest::U;
using Vantor::Managers::PlayablesManager;

class PlayablesManagerTest : public gametest::GameWorldTest {
  protected:
    PlayablesManager* Make(int32_t exCount) {
        Vantor::Common::User::set_CanUseExCount(exCount);
        return managed::New<MorvaEngine::GameObject>(S("PlayablesManager"))->AddComponent<PlayablesManager>();
    }
};

TEST_F(PlayablesManagerTest, AwakeMakesTheStockFromTheExCountTheQuestBrings) {
    PlayablesManager* manager = Make(2);
    EXPECT_EQ(PlayablesManager::get_Instance(), manager);
    ASSERT_NE(manager->get_BombStock(), nullptr);
    EXPECT_EQ(manager->get_BombStock()->get_CurrentNum(), 2);
    EXPECT_EQ(manager->get_BombStock()->get_MaxNum(), 3);
    EXPECT_EQ(Vantor::Common::User::get_CanUseExCount(), 0);
    EXPECT_EQ(manager->get_Playable(), nullptr);
}

TEST_F(PlayablesManagerTest, ResumeHoldsTheSnapshotToWhatAPartyCanHave) {
    struct Case {
        const char* json;
        int32_t index, bombs;
    };
    const Case cases[] = {
        {R"({"playable_index":2,"bomb_stock_num":1})", 2, 1},
        {R"({"playable_index":5,"bomb_stock_num":3})", 0, 3},
        {R"({"playable_index":-1,"bomb_stock_num":7})", 0, 3},
        {R"({"bomb_stock_num":-4})", 0, 0},
        {R"({"playable_index":"1","bomb_stock_num":"2"})", 1, 2},
        {R"({"playable_index":1.5})", 0, 0},
        {"not json", 9, 9},  // nothing changes
        {"[1,2]", 9, 9},
        {"", 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        PlayablesManager* manager = Make(1);
        manager->playableIndex = 9;
        manager->get_BombStock()->Resume(9);
        EXPECT_EQ(manager->Resume(S(c.json)), manager);
        EXPECT_EQ(manager->get_PlayableIndex(), c.index);
        EXPECT_EQ(manager->get_BombStock()->get_CurrentNum(), c.bombs);
        EXPECT_EQ(manager->UpdatePlayableFromJson(S(c.json)), manager);  // no party: nothing to restore
        MorvaEngine::Object::DestroyImmediate(manager->get_gameObject());
    }
}

TEST_F(PlayablesManagerTest, TheSnapshotReadsBackAsItWasWritten) {
    PlayablesManager* manager = Make(1);
    manager->Resume(S(R"({"playable_index":2,"bomb_stock_num":3})"));
    EXPECT_EQ(U(manager->ToJson()), R"({"playable_index":2,"bomb_stock_num":3,"playable":{}})");
    // A "playable" member that is no party index is skipped.
    manager->UpdatePlayableFromJson(S(R"({"playable":{"x":{},"7":{},"0":5}})"));
    manager->SetPlayersExLimitBreak();
    EXPECT_TRUE(manager->get_BombStock()->get_IsOverlimit());
    EXPECT_EQ(manager->get_BombStock()->get_CurrentNum(), 3);
}

TEST_F(PlayablesManagerTest, TheBombBallsEndFillsTheStockUntilFull) {
    PlayablesManager* manager = Make(2);
    auto* holder = managed::New<MorvaEngine::GameObject>(S("EffectManager"));
    holder->SetActive(false);  // its loading set-up is not what this checks
    auto* effects = holder->AddComponent<Vantor::Managers::EffectManager>();
    std::vector<int32_t> heard;
    manager->get_BombStock()->OnBombStockUpdated =
        managed::NewDelegate<Vantor::Games::QuestBattle::Battle::BombStock::StockUpdated>(
            [&heard](int32_t n) { heard.push_back(n); });
    effects->AddBombToStock();
    EXPECT_EQ(manager->get_BombStock()->get_CurrentNum(), 3);
    effects->AddBombToStock();  // full: nothing, not even a notice
    EXPECT_EQ(heard, (std::vector<int32_t>{3}));
    effects->HealCharacter(50);  // no one controlled: no one healed, nothing thrown
}

}  // namespace
}  // namespace playablesmanagertest
