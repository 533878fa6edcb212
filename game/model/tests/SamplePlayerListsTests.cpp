// The sample server's player lists read by the client's records over the sample master data: the
// twelve characters, team 1 main with its trio effect, team 2 with its combi effect, and the items.
#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MTeamEffect.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/SoulPieceModels.h"
#include "game/model/TeamEffect.h"
#include "game/model/TeamModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/List.h"
#include "tools/sample-server/PlayerCollection.h"

namespace sampleplayerliststest {
namespace {
using gametest::U;
using modeltest::Reader;
using namespace Vantor::Model;

class SamplePlayerListsTest : public modeltest::ModelWorldTest {
  protected:
    void SetUp() override {
        ModelWorldTest::SetUp();
        WriteMasterDatabase({modeltest::SampleTable("m_character"), modeltest::SampleTable("m_team_effect"),
                             modeltest::SampleTable("m_item"), modeltest::SampleTable("m_item_soul_piece_category"),
                             modeltest::SampleTable("m_constant")});
    }
    static std::string Lists(MorvaSampleServer::AccountKind kind) {
        const MorvaSampleServer::Player player = MorvaSampleServer::MakeStartingPlayer(7, "Mira", kind);
        rapidjson::StringBuffer buffer;
        MorvaSampleServer::JsonWriter json(buffer);
        json.StartObject();
        MorvaSampleServer::WriteTeamsMember(json, player);
        MorvaSampleServer::WriteCharactersMember(json, player);
        MorvaSampleServer::WriteItemsMember(json, player);
        json.EndObject();
        return buffer.GetString();
    }
};

TEST_F(SamplePlayerListsTest, AFinishedPlayersListsReadWithTheirTeamEffects) {
    const std::string text = Lists(MorvaSampleServer::AccountKind::Ready);
    TeamsResponse* answer = TeamsResponse::CreateFromJson(Reader(text));
    ASSERT_EQ(answer->get_Characters()->Count(), 12);
    for (int32_t i = 0; i < 12; ++i) {
        CharacterModel* c = (*answer->get_Characters())[i];
        ASSERT_NE(c->get_Master(), nullptr) << i;  // every character has its sample row
        EXPECT_EQ(c->get_Rarity(), c->get_Master()->get_Rarity());
        EXPECT_EQ(c->get_CharacterElement(), c->get_Master()->get_CharacterElement());
        EXPECT_EQ(U(c->get_Name()), U(c->get_Master()->get_Name()));
    }
    ASSERT_EQ(answer->get_Teams()->Count(), 3);
    TeamModel* first = (*answer->get_Teams())[0];
    EXPECT_TRUE(first->get_IsMain());
    ASSERT_EQ(first->get_TeamEffects()->Count(), 1);
    EXPECT_EQ((*first->get_TeamEffects())[0]->get_Id(), 1);  // the trio, hp 100
    CharacterModel* leader = (*first->get_Characters())[0];
    const int32_t hp = leader->get_CorrectionHp();
    first->CorrectionTeamEffects(leader);
    EXPECT_EQ(leader->get_CorrectionHp(), hp + 100);
    TeamModel* second = (*answer->get_Teams())[1];
    ASSERT_EQ(second->get_TeamEffects()->Count(), 1);
    EXPECT_EQ((*second->get_TeamEffects())[0]->get_Id(), 2);  // the combi; the passed one is left out
    EXPECT_FALSE((*answer->get_Teams())[2]->HasCharacters());

    auto* items = Reader(text)->GetJsonReaderList(System::String::New("items"));
    // Two orbs, the hp soul pieces, the rare medals, five more soul-piece stacks, the gacha tickets and two exp orbs.
    ASSERT_EQ(items->Count(), 13);
    auto* soulPiece = managed::New<SoulPieceItem>(BaseItemModel::CreateFromJson((*items)[2]));
    EXPECT_EQ(U(soulPiece->get_Type()), "hp");
    EXPECT_EQ(soulPiece->get_Amount(), 10);
    EXPECT_NE(managed::New<ItemModel>(BaseItemModel::CreateFromJson((*items)[0]))->get_Master(), nullptr);
}

// A player in the tutorial owns the starter alone, in the main team, where the tutorial's team edit puts the drawn
// character beside it.
TEST_F(SamplePlayerListsTest, APlayerInTheTutorialOwnsTheStarterAloneInTheMainTeam) {
    TeamsResponse* answer = TeamsResponse::CreateFromJson(Reader(Lists(MorvaSampleServer::AccountKind::New)));
    ASSERT_EQ(answer->get_Characters()->Count(), 1);
    CharacterModel* starter = (*answer->get_Characters())[0];
    EXPECT_EQ(starter->get_Id(), 1);
    EXPECT_EQ(starter->get_MCharacterId(), 101);
    EXPECT_EQ(starter->get_Level(), 1);
    ASSERT_EQ(answer->get_Teams()->Count(), 1);
    TeamModel* team = (*answer->get_Teams())[0];
    EXPECT_TRUE(team->get_IsMain());
    ASSERT_GE(team->get_Characters()->Count(), 1);
    EXPECT_EQ((*team->get_Characters())[0]->get_Id(), 1);
}

}  // namespace
}  // namespace sampleplayerliststest
