// Result cells: the obtained thing's dictionary form both ways, its icon answers by content type with
// the master fallbacks, the amount label and its added amounts, the character cell's fallbacks and the
// mission line lighting its star after a first clear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/result/ResultGridItems.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"
#include "scripting-api/object/GameObject.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace battleresulttest {
namespace {
using namespace Vantor::Games::QuestBattle::Result::GridItem;
using gametest::S;
using gametest::U;
using masterdatatest::Thrown;
using MorvaEngine::GameObject;

class ResultGridItemTest : public masterdatatest::MasterGameWorldTest {
  protected:
    // The sample's master tables, without the ones named.
    void WriteSampleTables(std::vector<std::string> without = {}) {
        std::vector<SampleData::MasterTable> tables;
        std::string error;
        ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
        std::vector<SampleData::MasterTable> kept;
        for (auto& t : tables)
            if (std::find(without.begin(), without.end(), t.name) == without.end()) kept.push_back(t);
        WriteMasterDatabase(kept);
    }
    static ResultPresentItemModel* Thing(RewardContentType type, int32_t id, int32_t amount) {
        auto* model = managed::New<ResultPresentItemModel>();
        model->ContentType = type;
        model->ContentId = id;
        model->Amount = amount;
        return model;
    }
};

TEST_F(ResultGridItemTest, DictionaryFormRoundTripsThroughTheSnapshotText) {
    ResultPresentItemModel* model = Thing(RewardContentType::AP, 47, 14);
    model->set_Size(SizeKind::Large);
    ItemDictionary* dictionary = model->ToDictionary();
    EXPECT_EQ(managed::json::Write(dictionary), R"({"content_id":47,"content_type":6,"amount":14,"size":1})");

    // Read back from its text, as a resumed play does: every value through its text form.
    auto* read = managed::New<ResultPresentItemModel>();
    read->Resume(static_cast<ItemDictionary*>(managed::json::Parse(managed::json::Write(dictionary))));
    EXPECT_EQ(read->ContentId, 47);
    EXPECT_EQ(read->ContentType, RewardContentType::AP);
    EXPECT_EQ(read->Amount, 14);
    EXPECT_EQ(read->get_Size(), SizeKind::Large);
    read->Resume(static_cast<ItemDictionary*>(
        managed::json::Parse(R"({"content_id":"12","content_type":2.0,"amount":" 3 ","size":0})")));
    EXPECT_EQ(read->ContentId, 12);
    EXPECT_EQ(read->ContentType, RewardContentType::Item);
    EXPECT_EQ(read->Amount, 3);

    for (const char* bad : {R"({"content_id":1.5,"content_type":2,"amount":3,"size":0})",
                            R"({"content_id":"x","content_type":2,"amount":3,"size":0})",
                            R"({"content_id":null,"content_type":2,"amount":3,"size":0})",
                            R"({"content_id":[1],"content_type":2,"amount":3,"size":0})"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(Thrown([&] { read->Resume(static_cast<ItemDictionary*>(managed::json::Parse(bad))); }), "");
    }
    EXPECT_EQ(Thrown([&] { read->Resume(static_cast<ItemDictionary*>(managed::json::Parse(R"({"amount":3})"))); }),
              "System.Collections.Generic.KeyNotFoundException: The given key was not present in the dictionary.");
}

TEST_F(ResultGridItemTest, IconAnswersFollowTheContentType) {
    WriteSampleTables();
    const std::string soraIcon = U(Vantor::Model::Orvels::MCharacter::LoadFromPK(1001)->get_Resource2DId());
    struct Case {
        RewardContentType type;
        int32_t id;
        const char* resource;  // nullptr: Sora's icon
        const char* background;
        ObtainableThingsKind kind;
        int32_t rarity;
    };
    const Case cases[] = {
        {RewardContentType::Character, 1001, nullptr, "ch_frame_bg3", ObtainableThingsKind::Character, 3},
        {RewardContentType::Character, 999999, "0047", "ch_frame_bg0", ObtainableThingsKind::Character, 0},
        {RewardContentType::DropCharacter, 1001, nullptr, "", ObtainableThingsKind::DropCharacter, 3},
        {RewardContentType::Item, 1, "item_exp_s", "it_frame_bg0", ObtainableThingsKind::Item, 0},
        {RewardContentType::Item, 101, "soul_hp_small", "", ObtainableThingsKind::Item, 0},  // a soul piece
        {RewardContentType::Coin, 0, "0001", "bg_coin", ObtainableThingsKind::Item, 0},      // the coin icon for 1500
        {RewardContentType::FriendPoint, 0, "0000", "it_frame_bg0", ObtainableThingsKind::Item, 0},
        {RewardContentType::CommonGold, 0, "0017", "bg_gold", ObtainableThingsKind::Item, 0},
        {RewardContentType::AP, 0, "0007", "it_frame_bg0", ObtainableThingsKind::Item, 0},  // 1500: the icon of 1
        {RewardContentType::BP, 2, "item_exp_l", "it_frame_bg0", ObtainableThingsKind::Item, 0},
        {RewardContentType::None, 3, "item_exp_buff", "it_frame_bg0", ObtainableThingsKind::Item, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.type)) + " " + std::to_string(c.id));
        ResultPresentItemModel* model = Thing(c.type, c.id, 1500);
        EXPECT_EQ(U(model->get_ResourceId()), c.resource ? c.resource : soraIcon);
        EXPECT_EQ(U(model->get_BackgroundSpriteName()), c.background);
        EXPECT_EQ(model->get_ObtainableThingsKind(), c.kind);
        EXPECT_EQ(model->get_Rarity(), c.rarity);
    }

    auto* character = managed::New<ResultCharacterItemModel>();
    character->MCharacterId = 999999;
    EXPECT_EQ(U(character->get_ResourceId()), "0047");
    EXPECT_EQ(U(character->get_CharacterName()), "no message");
    EXPECT_EQ(character->get_Rarity(), 1);
    EXPECT_EQ(U(character->get_BackgroundSpriteName()), "ch_frame_bg1");
    EXPECT_EQ(U(character->get_FrameSpriteName()), "ch_frame_s");
    character->MCharacterId = 1001;
    EXPECT_EQ(U(character->get_CharacterName()), "Sora");
    EXPECT_EQ(character->get_Rarity(), 3);
}

TEST_F(ResultGridItemTest, AFailingLookupGivesTheExceptionFallbacksAndAFatalLine) {
    WriteSampleTables({"m_character"});
    TakeLoggerLines();
    EXPECT_EQ(U(Thing(RewardContentType::Character, 1001, 1)->get_ResourceId()), "0014");
    auto* character = managed::New<ResultCharacterItemModel>();
    character->MCharacterId = 1001;
    EXPECT_EQ(U(character->get_CharacterName()), "no message (ex)");
    EXPECT_EQ(character->get_Rarity(), 1);
    const std::vector<std::string> fatal = TakeLoggerLines("Fatal");
    ASSERT_EQ(fatal.size(), 3u);
    EXPECT_EQ(fatal[0],
              "Vantor.Games.QuestBattle.Result.GridItem.ResultPresentItemModel: Exception [System.Exception] no such "
              "table: m_character");
}

TEST_F(ResultGridItemTest, AmountLabelsShowWhatWasAddedWithoutChangingTheModel) {
    auto* cell = managed::New<GameObject>(S("Cell"))->AddComponent<ResultPresentItemView>();
    auto* labelObject = managed::New<GameObject>(S("Amount"));
    cell->amountLabel = labelObject->AddComponent<UILabel>();
    ResultPresentItemModel* coins = Thing(RewardContentType::Coin, 0, 1500);
    cell->Initialize(coins);
    EXPECT_EQ(U(cell->amountLabel->get_text()), "×1500");
    EXPECT_EQ(cell->GetResultPresentItemModel(), coins);

    ResultPresentItemModel* orb = Thing(RewardContentType::Item, 1, 1);
    cell->Initialize(orb);
    cell->SetForceRewriteAddAmountLabelText(2);
    cell->SetForceRewriteAddAmountLabelText(3);
    EXPECT_EQ(U(cell->amountLabel->get_text()), "×6");
    EXPECT_EQ(orb->Amount, 1);
    EXPECT_TRUE(labelObject->get_activeSelf());

    cell->Initialize(Thing(RewardContentType::DropCharacter, 1001, 1));
    EXPECT_FALSE(labelObject->get_activeSelf());
}

TEST_F(ResultGridItemTest, MissionLinesLightAFirstClearAMomentLater) {
    WriteSampleTables();
    struct Case {
        bool cleared, first;
        int32_t index;
        const char* sprite;
        const char* later;
    };
    for (const Case& c :
         {Case{true, true, 1, "mission_off", "mission_on2"}, Case{true, false, 0, "mission_on1", "mission_on1"},
          Case{false, false, 2, "mission_off", "mission_off"}}) {
        SCOPED_TRACE(c.index);
        auto* line = managed::New<GameObject>(S("Mission"))->AddComponent<ResultMissionItemView>();
        line->starSprite = managed::New<GameObject>(S("Star"))->AddComponent<UISprite>();
        line->missionLabel = managed::New<GameObject>(S("Text"))->AddComponent<UILabel>();
        EXPECT_EQ(line->firstCleardItemIndex, -1);
        auto* model = managed::New<ResultMissionItemModel>(987654);
        model->HasCleared = c.cleared;
        model->HasFirstCleared = c.first;
        line->Initialize(model, c.index);
        EXPECT_EQ(U(line->starSprite->get_spriteName()), c.sprite);
        EXPECT_EQ(U(line->missionLabel->get_text()), "---");
        Frame();
        EXPECT_EQ(line->firstCleardItemIndex, -1);
        Frames(20);  // 0.33 s
        EXPECT_EQ(U(line->starSprite->get_spriteName()), c.sprite);
        Frames(15);
        EXPECT_EQ(U(line->starSprite->get_spriteName()), c.later);
    }
}

}  // namespace
}  // namespace battleresulttest
