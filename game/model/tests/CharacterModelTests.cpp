// Characters: the full object in table order and its defaults, the friend leader, the master-row forms,
// the list answer's indexes, Clone's shared lists and fresh master read, and the character links.
#include <gtest/gtest.h>

#include <string>

#include "game/common/User.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/store/Sqlite.h"
#include "game/model/CharacterLinkModel.h"
#include "game/model/CharacterModel.h"
#include "game/model/CharacterSkillModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Array.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"

namespace charactermodeltest {
namespace {
using gametest::U;
using modeltest::Reader;
using namespace Vantor::Model;
using Vantor::Model::Orvels::MCharacter;

constexpr const char* kFull =
    R"({"id":7,"name":"chara_ren","m_character_id":10001,"chara_identity_id":"chara_ren","resource_2d_id":"10001",)"
    R"("resource_3d_id":"ch10001_base_00","rarity":5,"character_element":3,"hp":1200,"sp":300,"atk":320,"def":240,)"
    R"("crt":90,"level":40,"max_level":"60","exp":5000,"sell_price":500,"speed":99,"limit_break_level":2,)"
    R"("limit_break_exp":30,"linked_team_ids":[1,3],"link_slot_count":2,"is_in_team":true,)"
    R"("is_max_level_in_spec":"true","correction_hp":1300,"correction_sp":310,"correction_atk":330,)"
    R"("correction_def":250,"correction_crt":95,"character_link_hp":11,"character_link_sp":12,)"
    R"("character_link_atk":13,"character_link_def":14,"character_link_crt":15,)"
    R"("unlocked_soul_skills":[{"type":"hp","value":5},{"type":"atk","value":3}],)"
    R"("activated_link_skills":[{"type":"rcv","value":2}],)"
    R"("character_link":{"id":4,"linked_character_info":[{"id":8,"m_character_id":10002,)"
    R"("link_skills":[{"type":"hp","value":1}]},{"id":9},{"id":10,"m_character_id":10003}]},)"
    R"("linked_character_id":0})";

class CharacterModelTest : public modeltest::ModelWorldTest {
  protected:
    void SetUp() override {
        ModelWorldTest::SetUp();
        WriteMasterDatabase({modeltest::SampleTable("m_character")});
    }
};

TEST_F(CharacterModelTest, FullObjectIsReadInTableOrderWithItsOwnReaders) {
    CharacterModel* c = CharacterModel::CreateFromJson(Reader(kFull), 2, 1);
    EXPECT_EQ(c->get_Id(), 7);
    EXPECT_EQ(U(c->get_Name()), "chara_ren");
    EXPECT_EQ(c->get_MCharacterId(), 10001);
    EXPECT_EQ(U(c->get_Resource3dId()), "ch10001_base_00");
    EXPECT_EQ(c->get_Level(), 40);
    EXPECT_EQ(c->get_MaxLevel(), 60);  // the general conversion takes the text form
    EXPECT_EQ(c->get_Speed(), 0);      // never read
    EXPECT_EQ(c->get_LinkedTeamIds()->Count(), 2);
    EXPECT_TRUE(c->get_IsInTeam());
    EXPECT_TRUE(c->get_IsLevelMaxInSpec());
    EXPECT_EQ(c->get_CorrectionCrt(), 95);
    EXPECT_EQ(c->get_CharacterLinkCrt(), 15);
    ASSERT_EQ(c->get_UnlockedSkills()->Length(), 2);
    EXPECT_EQ(U((*c->get_UnlockedSkills())[1]->get_Type()), "atk");
    ASSERT_EQ(c->get_ActivatedSkills()->Length(), 1);
    EXPECT_EQ((*c->get_ActivatedSkills())[0]->get_Value(), 2);
    EXPECT_EQ(c->get_LinkedParentCharacterId(), 0);
    EXPECT_EQ(c->get_TeamIndex(), 2);
    EXPECT_EQ(c->get_CharacterIndex(), 1);
    EXPECT_TRUE(c->get_Visible());
    EXPECT_FALSE(c->get_IsMainTeam());
    EXPECT_FALSE(c->get_IsLeader());
    EXPECT_FALSE(c->get_IsLevelMax());

    CharacterLinkModel* link = c->get_CharacterLink();
    EXPECT_EQ(link->get_Id(), 4);
    ASSERT_EQ(link->get_CharacterLinkInfoModels()->Length(), 3);
    CharacterLinkInfoModel* first = (*link->get_CharacterLinkInfoModels())[0];
    EXPECT_EQ(first->get_MCharacterId(), 10002);
    ASSERT_EQ(first->get_SkillList()->Length(), 1);
    EXPECT_EQ(U((*first->get_SkillList())[0]->get_Type()), "hp");
    CharacterLinkInfoModel* second = (*link->get_CharacterLinkInfoModels())[1];
    EXPECT_EQ(second->get_MCharacterId(), 0);
    EXPECT_EQ(second->get_SkillList()->Length(), 0);
}

TEST_F(CharacterModelTest, EmptyObjectTakesTheDefaults) {
    CharacterModel* c = CharacterModel::CreateFromJson(Reader("{}"));
    EXPECT_EQ(c->get_LinkedParentCharacterId(), -1);
    EXPECT_EQ(c->get_LinkedParentCharacter(), nullptr);
    EXPECT_EQ(U(c->get_Name()), "");
    EXPECT_EQ(U(c->get_Resource2dId()), "");
    EXPECT_EQ(c->get_MaxLevel(), 0);
    EXPECT_TRUE(c->get_IsLevelMax());  // 0 = 0
    EXPECT_EQ(c->get_LinkedTeamIds()->Count(), 0);
    EXPECT_EQ(c->get_UnlockedSkills()->Length(), 0);
    // No "character_link": an empty link, not a failure.
    ASSERT_NE(c->get_CharacterLink(), nullptr);
    EXPECT_EQ(c->get_CharacterLink()->get_Id(), 0);
    EXPECT_EQ(c->get_CharacterLink()->get_CharacterLinkInfoModels()->Length(), 0);
    EXPECT_TRUE(c->get_IsLeader());

    // A default record: empty skills, absent texts and lists.
    auto* bare = managed::New<CharacterModel>();
    EXPECT_EQ(bare->get_UnlockedSkills()->Length(), 0);
    EXPECT_EQ(bare->get_Name(), nullptr);
    EXPECT_EQ(bare->get_CharacterLink(), nullptr);
    EXPECT_EQ(bare->get_LinkedParentCharacterId(), 0);
}

TEST_F(CharacterModelTest, BrokenListsMakeTheReaderFail) {
    // A list key holding no list, and a skill entry that is no object, are malformed answers.
    EXPECT_NE(masterdatatest::Thrown([] { CharacterModel::CreateFromJson(Reader(R"({"unlocked_soul_skills":3})")); }),
              "");
    EXPECT_NE(
        masterdatatest::Thrown([] { CharacterModel::CreateFromJson(Reader(R"({"activated_link_skills":[1]})")); }), "");
}

TEST_F(CharacterModelTest, FriendLeaderTakesTheMasterRowAndPlainStats) {
    CharacterModel* c = CharacterModel::CreateFromFriendJson(
        Reader(R"({"mid":10001,"lv":30,"exp":77,"hp":1000,"sp":200,"atk":300,"def":400,"crt":50,"level":99})"));
    EXPECT_EQ(c->get_MCharacterId(), 10001);
    EXPECT_EQ(U(c->get_CharaIdentityId()), "chara_ren");
    EXPECT_EQ(c->get_Rarity(), 5);
    EXPECT_EQ(c->get_CharacterElement(), 3);
    EXPECT_EQ(c->get_Level(), 30);
    EXPECT_EQ(c->get_MaxLevel(), 0);
    EXPECT_EQ(c->get_Exp(), 77);
    EXPECT_EQ(c->get_CorrectionHp(), 1000);
    EXPECT_EQ(c->get_CorrectionSp(), 200);
    EXPECT_EQ(c->get_CorrectionAtk(), 300);
    EXPECT_EQ(c->get_CorrectionDef(), 400);
    EXPECT_EQ(c->get_CorrectionCrt(), 50);
    EXPECT_EQ(c->get_CharacterLinkHp() + c->get_CharacterLinkAtk() + c->get_CharacterLinkCrt(), 0);
    EXPECT_EQ(c->get_Id(), 0);
    EXPECT_EQ(c->get_Name(), nullptr);
    EXPECT_EQ(c->get_CharacterLink(), nullptr);
    EXPECT_FALSE(c->get_Visible());

    // A leader whose master row is missing keeps the master fields empty.
    CharacterModel* unknown = CharacterModel::CreateFromFriendJson(Reader(R"({"mid":424242,"lv":3,"hp":5})"));
    EXPECT_EQ(unknown->get_MCharacterId(), 0);
    EXPECT_EQ(unknown->get_CharaIdentityId(), nullptr);
    EXPECT_EQ(unknown->get_Level(), 3);
    EXPECT_EQ(unknown->get_CorrectionHp(), 5);
}

TEST_F(CharacterModelTest, MasterRowFormsTakeTheInitialStats) {
    MCharacter* master = MCharacter::LoadFromPK(10002);
    ASSERT_NE(master, nullptr);
    auto* c = managed::New<CharacterModel>(master, 12);
    EXPECT_EQ(c->get_MCharacterId(), 10002);
    EXPECT_EQ(c->get_Hp(), master->get_InitHp());
    EXPECT_EQ(c->get_Crt(), master->get_InitCrt());
    EXPECT_EQ(U(c->get_Profile()), U(master->get_Profile()));
    EXPECT_EQ(c->get_Level(), 12);
    EXPECT_EQ(c->get_Master(), master);  // kept, not read again
    EXPECT_EQ(c->get_LinkedTeamIds()->Count(), 0);
    EXPECT_EQ(c->get_Id(), 0);
    EXPECT_EQ(c->get_LinkedParentCharacterId(), 0);
    EXPECT_FALSE(c->get_Visible());
    // The name goes through the messages; the test world has no text for "Mio".
    EXPECT_EQ(U(c->ToString()), "ID: 0, CharacterName: , Ident: chara_mio, Rarity: 4, Level: 12/0");
}

// A list's rows come in one query: each character gets its own master row, one already loaded keeps it, and a row the
// master lacks stays missing, to be looked up again on first use.
TEST_F(CharacterModelTest, AListsMasterRowsLoadInOneQuery) {
    auto* characters = managed::New<System::Collections::Generic::List<CharacterModel*>>();
    for (const char* json : {R"({"id":1,"m_character_id":10001})", R"({"id":2,"m_character_id":10002})",
                             R"({"id":3,"m_character_id":10001})", R"({"id":4,"m_character_id":424242})"})
        characters->Add(CharacterModel::CreateFromJson(Reader(json)));
    CharacterModel* loaded = CharacterModel::CreateFromJson(Reader(R"({"id":5,"m_character_id":10002})"));
    MCharacter* own = loaded->get_Master();
    ASSERT_NE(own, nullptr);
    characters->Add(loaded);
    characters->Add(nullptr);

    const int64_t before = ::Sqlite::OpenedConnectionTotal();
    CharacterModel::LoadMasters(characters);
    EXPECT_EQ(::Sqlite::OpenedConnectionTotal() - before, 1);
    const int32_t expected[] = {10001, 10002, 10001};
    for (int32_t i = 0; i < 3; ++i) {
        MCharacter* master = (*characters)[i]->get_Master();
        ASSERT_NE(master, nullptr) << i;
        EXPECT_EQ(master->get_Id(), expected[i]);
    }
    EXPECT_EQ(::Sqlite::OpenedConnectionTotal() - before, 1);  // nothing read again
    EXPECT_EQ(loaded->get_Master(), own);
    EXPECT_EQ((*characters)[3]->get_Master(), nullptr);
    EXPECT_EQ(::Sqlite::OpenedConnectionTotal() - before, 2);  // the missing row, asked again
    CharacterModel::LoadMasters(nullptr);
}

TEST_F(CharacterModelTest, ListAnswerIndexesCharactersInServerOrder) {
    auto* response = CharacterListResponse::CreateFromJson(
        Reader(R"({"max_character":120,"characters":[{"id":3},{"id":1},{"id":2}]})"));
    EXPECT_EQ(response->get_MaxCharacter(), 120);
    ASSERT_EQ(response->get_Characters()->Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        CharacterModel* c = (*response->get_Characters())[i];
        EXPECT_EQ(c->get_CharacterIndex(), i);
        EXPECT_EQ(c->get_IsLeader(), i == 0);
        EXPECT_TRUE(c->get_Visible());
    }
    EXPECT_EQ((*response->get_Characters())[0]->get_Id(), 3);
}

TEST_F(CharacterModelTest, CloneSharesListsAndReadsTheMasterAgain) {
    CharacterModel* c = CharacterModel::CreateFromJson(Reader(kFull), 1, 2);
    c->set_IsMainTeam(true);
    MCharacter* master = c->get_Master();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(c->get_Master(), master);  // cached

    CharacterModel* copy = c->Clone();
    EXPECT_EQ(copy->get_LinkedTeamIds(), c->get_LinkedTeamIds());
    EXPECT_EQ(copy->get_UnlockedSkills(), c->get_UnlockedSkills());
    EXPECT_EQ(copy->get_CharacterLink(), c->get_CharacterLink());
    EXPECT_EQ(copy->get_TeamIndex(), 1);
    EXPECT_EQ(copy->get_CharacterIndex(), 2);
    EXPECT_TRUE(copy->get_IsMainTeam());
    EXPECT_TRUE(copy->get_Visible());
    // Rows are never cached, so a new read gives a new record of the same row.
    MCharacter* again = copy->get_Master();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, master);
    EXPECT_EQ(again->get_Id(), 10001);

    // An id without a row is looked up again on the next call.
    CharacterModel* orphan = CharacterModel::CreateFromJson(Reader(R"({"m_character_id":99999})"));
    EXPECT_EQ(orphan->get_Master(), nullptr);
    WriteMasterDatabase({modeltest::RowsLike("m_character", {{{"id", "99999"}}})});
    EXPECT_NE(orphan->get_Master(), nullptr);
}

TEST_F(CharacterModelTest, LinksAndParentsComeFromTheUsersCharacterList) {
    CharacterModel* c = CharacterModel::CreateFromJson(Reader(kFull));
    Vantor::Common::User::set_Characters(nullptr);
    EXPECT_EQ(c->get_CharacterLink()->get_LinkedCharacters()->Length(), 0) << "no box yet";
    EXPECT_EQ(c->get_LinkedParentCharacter(), nullptr);

    // The box holds 0 (the parent: "linked_character_id" 0 is an id like any other), 8 twice and 10.
    auto* box = managed::New<Vantor::Common::User::CharacterList>();
    CharacterModel* owned[4];
    for (int i = 0; auto id : {0, 8, 8, 10}) {
        owned[i] = CharacterModel::CreateFromJson(Reader("{\"id\":" + std::to_string(id) + "}"));
        box->Add(owned[i++]);
    }
    Vantor::Common::User::set_Characters(box);
    auto* linked = c->get_CharacterLink()->get_LinkedCharacters();
    ASSERT_EQ(linked->Length(), 3);
    EXPECT_EQ((*linked)[0], owned[1]) << "the first with the id";
    EXPECT_EQ((*linked)[1], CharacterModel::get_EmptyCharacter()) << "an empty slot keeps its place";
    EXPECT_EQ((*linked)[2], owned[3]);
    EXPECT_EQ(c->get_LinkedParentCharacter(), owned[0]);
    EXPECT_EQ(CharacterModel::CreateFromJson(Reader(R"({"id":1})"))->get_LinkedParentCharacter(), nullptr)
        << "no linked_character_id: -1, no parent";
    Vantor::Common::User::set_Characters(nullptr);
}

TEST_F(CharacterModelTest, LinkSkillAbilitiesTakeOnlyTheKeysGiven) {
    auto* values = managed::New<managed::Dictionary<System::String*, int32_t>>();
    values->set_Item(System::String::New("rcv"), 5);
    values->set_Item(System::String::New("HP"), 9);  // keys are exact
    auto* abilities = managed::New<LinkSkillAbilityModel>(values);
    EXPECT_EQ(abilities->get_Rcv(), 5);
    EXPECT_EQ(abilities->get_Hp() + abilities->get_Sp() + abilities->get_Atk() + abilities->get_Def() +
                  abilities->get_Crt() + abilities->get_Cnf() + abilities->get_Frz() + abilities->get_Par() +
                  abilities->get_Psn() + abilities->get_Brn() + abilities->get_Spd(),
              0);
}

TEST_F(CharacterModelTest, LinkedListAnswerReadsItsLinkObject) {
    auto* response = managed::New<LinkedCharacterListResponse>(
        Reader(R"({"character_link":{"id":6,"linked_character_info":[{"id":1,"link_skills":[{"value":"4"}]}]}})"));
    EXPECT_EQ(response->get_CharacterLink()->get_Id(), 6);
    CharacterLinkInfoModel* info = (*response->get_CharacterLink()->get_CharacterLinkInfoModels())[0];
    EXPECT_EQ(U((*info->get_SkillList())[0]->get_Type()), "");
    EXPECT_EQ((*info->get_SkillList())[0]->get_Value(), 4);
    EXPECT_EQ(CharacterLinkInfoModel::CreateFromJson(nullptr), nullptr);
    EXPECT_EQ(CharacterLinkInfoTypeValue::CreateFromJson(nullptr), nullptr);
}

}  // namespace
}  // namespace charactermodeltest
