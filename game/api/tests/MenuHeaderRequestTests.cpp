// The requests' steps on the menu header: a quest or league play answer sets the header's buff-item total back
// to 0 (the coins show whole again), and nothing happens without a header.
#include <gtest/gtest.h>

#include "game/api/TeamBattleApi.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/User.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"

namespace headerrequesttest {
namespace {

using Vantor::Common::Api::TeamBattleApi;
using Vantor::Menus::Common::MenuHeaderController;

class MenuHeaderRequestTest : public apitest::ApiWorldTest {
  protected:
    void SetUp() override {
        ApiWorldTest::SetUp();
        TeamBattleApi::SetTeamCharacterMaxForTests(3);
    }
    void TearDown() override {
        TeamBattleApi::SetTeamCharacterMaxForTests(0);
        Vantor::Common::User::set_Player(nullptr);
        ApiWorldTest::TearDown();
    }
    // Plays a league battle and waits for its answer.
    void Play() {
        int answered = 0;
        managed::New<TeamBattleApi>()->RequestPlayBattle(
            managed::NewDelegate<TeamBattleApi::Callback<Vantor::Model::TeamBattlePlayResponse>>(
                [&answered](Vantor::Model::TeamBattlePlayResponse*) { ++answered; }),
            nullptr, 1, nullptr, 3, nullptr, false);
        Pump([&] { return answered > 0; });
    }
};

TEST_F(MenuHeaderRequestTest, ALeaguePlayAnswerClearsTheHeadersBuffTotal) {
    Server().Answer("team_battle/play", gameapitest::SignedBody(R"({"player_team":{"order":{}},)"
                                                                R"("enemy_team":{"order":{}},"player":{"id":8}})"));
    Play();  // no header: nothing to reset, and nothing fails

    auto* go = managed::New<MorvaEngine::GameObject>(gametest::S("MenuHeader"));
    auto* header = go->AddComponent<MenuHeaderController>();
    header->set_BuffItemTotalPurchase(345);
    Play();
    EXPECT_EQ(header->get_BuffItemTotalPurchase(), 0);
}

}  // namespace
}  // namespace headerrequesttest
