// The team dialog's purchase against the loopback game server: the shop's team request with the team edits
// only when there are some, the answer's record handed to the dialog's caller and the shared player replaced.
#include <gtest/gtest.h>

#include <string>

#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/Extend/CharacterListExtend.h"
#include "game/common/User.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace apitest {
namespace {
using gametest::S;
using Vantor::Common::User;
using Vantor::Common::Extend::TeamExtend;

// Runs TeamExtend::Purchase through a full round trip twice, first without and then with a team
// list, and checks the form sent, the record given to the callback and the gold of the shared
// player. User holds its player and teams for the whole process, so the fixture clears both after
// the test to keep them from leaking into the next one.
class ExtendPurchaseTest : public ApiWorldTest {
  protected:
    void TearDown() override {
        User::set_Player(nullptr);
        User::set_Teams(nullptr);
        ApiWorldTest::TearDown();
    }
};

TEST_F(ExtendPurchaseTest, TheTeamPurchaseSendsTheEditsOnlyWhenThereAreSomeAndHandsTheAnswerOn) {
    for (const bool withTeams : {false, true}) {
        SCOPED_TRACE(withTeams ? "with team edits" : "without");
        // Starts each round at 100 gold again. Without this the second round would begin with the
        // 90 left by the first, and the last check would pass even if the player were not
        // replaced.
        User::UpdatePlayer(Vantor::Model::PlayerModel::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":1,"gold":100,"max_team":5})"))));
        Server().Answer(
            "shop/purchase_max_team",
            gameapitest::SignedBody(R"({"max_team":6,"teams":[],"player":{"id":1,"gold":90,"max_team":6}})"));
        int maxTeam = 0;
        int errors = 0;
        // The list is empty but not null, which is enough for the field to be sent: the pointer
        // decides, not the number of edits.
        auto* teams = withTeams ? managed::New<Vantor::Model::TeamListRequest>(
                                      managed::New<Vantor::Model::TeamListRequest::TeamList>(), 0)
                                : nullptr;
        TeamExtend::Purchase(teams,
                             managed::NewDelegate<TeamExtend::SuccessCallback>(
                                 [&maxTeam](Vantor::Model::TeamListResponse* r) { maxTeam = r->get_MaxTeam(); }),
                             managed::NewDelegate<TeamExtend::ErrorCallback>(
                                 [&errors](Vantor::Common::HTTPResponseWrapper*) { ++errors; }));
        // maxTeam stays 0 until the success callback runs. An error ends the wait too, so a
        // failure shows up in the checks below.
        Pump([&] { return maxTeam != 0 || errors != 0; });
        EXPECT_EQ(maxTeam, 6);
        EXPECT_EQ(errors, 0);
        EXPECT_EQ(Server().Requests().back().HasField("teams"), withTeams);
        EXPECT_EQ(User::get_Player()->get_Gold(), 90);
    }
}

}  // namespace
}  // namespace apitest
