// Result cells: the obtained thing's dictionary form both ways, its icon answers by content type with
// the master fallbacks, the amount label and its added amounts, the character cell's fallbacks and the
// mission line lighting its star after a first clear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/result/ResultGridItems.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/UI/Gauge.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace battleresulttest {
namespace {
using namespace Vantor::Games::QuestBattle::Result::GridItem;
using gametest::S;
using gametest::U;
using masterdatatest::Thrown;
using MorvaEngine::GameObject;

// Builds one named object and hangs it under the parent. Passing false to SetParent keeps the
// child's local transform as it stands instead of preserving its world pose. A null parent leaves
// the object as a root, which is how the prefab and the cell roots are made.
GameObject* Node(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

// The small common thumbnail as its prefab is laid out.
GameObject* ThumbnailPrefab() {
    GameObject* root = Node(nullptr, "CommonThumbnail");
    // Switched off before the view is added, so the view's fields are all assigned while the
    // object is inactive. The root is returned still inactive.
    root->SetActive(false);
    root->AddComponent<UISprite>();
    auto* view = root->AddComponent<Vantor::Common::CommonThumbnailView>();
    view->background = Node(root, "Background")->AddComponent<UITexture>();
    view->thumbnail = Node(root, "Thumbnail")->AddComponent<UITexture>();
    view->frame = Node(root, "Frame")->AddComponent<UISprite>();
    view->enemyElement = Node(root, "EnemyElement")->AddComponent<UISprite>();
    view->characterElement = Node(root, "CharacterElement")->AddComponent<UISprite>();
    view->mask = Node(root, "Mask")->AddComponent<UISprite>();
    return root;
}

// Every test gets a fresh thumbnail prefab served under the path below, so a cell's holder can
// produce a thumbnail. Master tables are not written here: each test that needs them chooses its
// own set.
class ResultGridItemTest : public masterdatatest::MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        // The base set-up runs first, then the prefab goes into the handle before it is served, so
        // a reference to it exists from the moment it can be loaded.
        thumbnailPrefab_.Reset(ThumbnailPrefab());
        ServeResource("Default/Prefabs/Common/CommonThumbnail", thumbnailPrefab_.Get());
    }
    // Only the holder component is added. No thumbnail is attached, so a non-null get_Thumbnail
    // later shows that the cell's Initialize made the holder load one.
    static Vantor::Common::CommonThumbnailHolder* Holder(GameObject* parent) {
        return Node(parent, "Thumbnail")->AddComponent<Vantor::Common::CommonThumbnailHolder>();
    }
    // The fixture is a native object, so it keeps the managed prefab through a handle rather than
    // a bare pointer.
    managed::Handle<GameObject> thumbnailPrefab_;
    // The sample's master tables, without the ones named.
    void WriteSampleTables(std::vector<std::string> without = {}) {
        std::vector<SampleData::MasterTable> tables;
        std::string error;
        // A fatal assertion returns only from this helper, which is why it must return void. The
        // failure is recorded and no database is written.
        ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
        // A table named in the argument is left out altogether, not written empty. That makes a
        // lookup in it raise an error instead of finding no row, and the two cases have different
        // fallbacks.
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
    // Compares the whole text, so the key order and the numeric form of both enums are fixed: AP
    // is written as 6 and Large as 1.
    EXPECT_EQ(managed::json::Write(dictionary), R"({"content_id":47,"content_type":6,"amount":14,"size":1})");

    // Read back from its text, as a resumed play does: every value through its text form.
    auto* read = managed::New<ResultPresentItemModel>();
    read->Resume(static_cast<ItemDictionary*>(managed::json::Parse(managed::json::Write(dictionary))));
    EXPECT_EQ(read->ContentId, 47);
    EXPECT_EQ(read->ContentType, RewardContentType::AP);
    EXPECT_EQ(read->Amount, 14);
    EXPECT_EQ(read->get_Size(), SizeKind::Large);
    // Resumes into the same model, so the earlier 47, AP and 14 must all be overwritten. A quoted
    // number, a whole number written as 2.0 and a number padded with spaces are accepted and give
    // 12, Item and 3.
    read->Resume(static_cast<ItemDictionary*>(
        managed::json::Parse(R"({"content_id":"12","content_type":2.0,"amount":" 3 ","size":0})")));
    EXPECT_EQ(read->ContentId, 12);
    EXPECT_EQ(read->ContentType, RewardContentType::Item);
    EXPECT_EQ(read->Amount, 3);

    // Only content_id is bad in each text, so the failure comes from that key: a fraction, a word,
    // a null and an array. None is rounded or turned into zero. Only the fact of throwing is
    // checked, not the message.
    for (const char* bad : {R"({"content_id":1.5,"content_type":2,"amount":3,"size":0})",
                            R"({"content_id":"x","content_type":2,"amount":3,"size":0})",
                            R"({"content_id":null,"content_type":2,"amount":3,"size":0})",
                            R"({"content_id":[1],"content_type":2,"amount":3,"size":0})"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(Thrown([&] { read->Resume(static_cast<ItemDictionary*>(managed::json::Parse(bad))); }), "");
    }
    // An absent key throws as well, so a partial dictionary never resumes with default values.
    EXPECT_EQ(Thrown([&] { read->Resume(static_cast<ItemDictionary*>(managed::json::Parse(R"({"amount":3})"))); }),
              "System.Collections.Generic.KeyNotFoundException: The given key was not present in the dictionary.");
}

TEST_F(ResultGridItemTest, IconAnswersFollowTheContentType) {
    WriteSampleTables();
    // Read from the master row rather than written out, so the expectation follows the sample
    // data.
    const std::string soraIcon = U(Vantor::Model::Orvels::MCharacter::LoadFromPK(1001)->get_Resource2DId());
    struct Case {
        RewardContentType type;
        int32_t id;
        const char* resource;  // nullptr: Sora's icon
        const char* background;
        ObtainableThingsKind kind;
        int32_t rarity;
    };
    // Character 999999 has no row, so it takes the fallback icon with rarity 0 and the matching
    // frame 0. A drop character answers like a character for icon and rarity but has an empty
    // background. BP and None still answer with an item icon for the id given.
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
        // The amount is 1500 in every case because the coin icon depends on it, while AP must
        // ignore it and keep the icon of 1.
        ResultPresentItemModel* model = Thing(c.type, c.id, 1500);
        EXPECT_EQ(U(model->get_ResourceId()), c.resource ? c.resource : soraIcon);
        EXPECT_EQ(U(model->get_BackgroundSpriteName()), c.background);
        EXPECT_EQ(model->get_ObtainableThingsKind(), c.kind);
        EXPECT_EQ(model->get_Rarity(), c.rarity);
    }

    // The character cell's model falls back differently from the present model: for the same
    // unknown id its rarity is 1, not 0, and so its background is ch_frame_bg1.
    auto* character = managed::New<ResultCharacterItemModel>();
    character->MCharacterId = 999999;
    EXPECT_EQ(U(character->get_ResourceId()), "0047");
    EXPECT_EQ(U(character->get_CharacterName()), "no message");
    EXPECT_EQ(character->get_Rarity(), 1);
    EXPECT_EQ(U(character->get_BackgroundSpriteName()), "ch_frame_bg1");
    EXPECT_EQ(U(character->get_FrameSpriteName()), "ch_frame_s");
    // The same model is pointed at another id after it has already answered, so the answers must
    // follow the current id and not the first lookup.
    character->MCharacterId = 1001;
    EXPECT_EQ(U(character->get_CharacterName()), "Sora");
    EXPECT_EQ(character->get_Rarity(), 3);
}

TEST_F(ResultGridItemTest, AFailingLookupGivesTheExceptionFallbacksAndAFatalLine) {
    // With the table gone the lookup throws, which gives other answers than a missing row: icon
    // 0014 instead of 0047, and a name marked (ex). The rarity is 1 either way.
    WriteSampleTables({"m_character"});
    // Drains what set-up has logged, so the count below covers only the three getters.
    TakeLoggerLines();
    EXPECT_EQ(U(Thing(RewardContentType::Character, 1001, 1)->get_ResourceId()), "0014");
    auto* character = managed::New<ResultCharacterItemModel>();
    character->MCharacterId = 1001;
    EXPECT_EQ(U(character->get_CharacterName()), "no message (ex)");
    EXPECT_EQ(character->get_Rarity(), 1);
    const std::vector<std::string> fatal = TakeLoggerLines("Fatal");
    // One fatal line for each failing getter: icon, name and rarity. It is an ASSERT because the
    // next check indexes the list.
    ASSERT_EQ(fatal.size(), 3u);
    EXPECT_EQ(fatal[0],
              "Vantor.Games.QuestBattle.Result.GridItem.ResultPresentItemModel: Exception [System.Exception] no such "
              "table: m_character");
}

TEST_F(ResultGridItemTest, AmountLabelsShowWhatWasAddedWithoutChangingTheModel) {
    auto* cell = managed::New<GameObject>(S("Cell"))->AddComponent<ResultPresentItemView>();
    auto* labelObject = managed::New<GameObject>(S("Amount"));
    cell->amountLabel = labelObject->AddComponent<UILabel>();
    cell->thumbnail = Holder(cell->get_gameObject());
    ResultPresentItemModel* coins = Thing(RewardContentType::Coin, 0, 1500);
    cell->Initialize(coins);
    ASSERT_NE(cell->thumbnail->get_Thumbnail(), nullptr) << "the thumbnail shows the thing";
    EXPECT_EQ(U(cell->amountLabel->get_text()), "×1500");
    // The cell hands back the very model it was given, not a copy.
    EXPECT_EQ(cell->GetResultPresentItemModel(), coins);

    ResultPresentItemModel* orb = Thing(RewardContentType::Item, 1, 1);
    cell->Initialize(orb);
    // Added amounts pile up on the model's own: 1 + 2 + 3 = 6. If the second call replaced the
    // first, the label would read ×4. The model must keep its 1, since the addition is for display
    // only.
    cell->SetForceRewriteAddAmountLabelText(2);
    cell->SetForceRewriteAddAmountLabelText(3);
    EXPECT_EQ(U(cell->amountLabel->get_text()), "×6");
    EXPECT_EQ(orb->Amount, 1);
    EXPECT_TRUE(labelObject->get_activeSelf());

    // The label was active just before, so this shows that Initialize itself hides it for a drop
    // character, even on a reused cell.
    cell->Initialize(Thing(RewardContentType::DropCharacter, 1001, 1));
    EXPECT_FALSE(labelObject->get_activeSelf());
}

TEST_F(ResultGridItemTest, ACharacterCellCountsEachLevelUpAndEndsWithTheLevelUpPicture) {
    // Levels 1 to 5 at 0, 100, 300, 600 and 1000 experience.
    std::vector<SampleData::MasterTable> tables;
    std::string error;
    ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    for (auto& t : tables) {
        if (t.name != "m_character_level_table") continue;
        // The sample's own levels are dropped so that only these five thresholds decide the
        // results. Each row holds id, level and total experience.
        t.rows.clear();
        int id = 0;
        for (auto [level, exp] : {std::pair{1, 0}, {2, 100}, {3, 300}, {4, 600}, {5, 1000}})
            t.rows.push_back({std::to_string(++id), std::to_string(level), std::to_string(exp)});
    }
    WriteMasterDatabase(tables);

    struct Case {
        const char* name;
        int beforeLevel, beforeExp, afterLevel, afterExp;
        bool forced;
        const char* level;
        const char* left;
        bool picture;
    };
    // Experience is a running total, and what is left is the next level's threshold minus the
    // final total: 1000 - 650 = 350 at level 4, 300 - 200 = 100 at level 2, and 600 - 310 = 290 at
    // level 3.
    for (const Case& c : {Case{"three levels", 1, 50, 4, 650, false, "4", "350", true},
                          Case{"no level", 2, 120, 2, 200, false, "2", "100", false},
                          Case{"finished by a tap", 1, 0, 3, 310, true, "3", "290", true}}) {
        SCOPED_TRACE(c.name);
        GameObject* root = Node(nullptr, "Cell");
        root->SetActive(false);
        auto* cell = root->AddComponent<ResultCharacterItemView>();
        cell->levelValueLabel = Node(root, "Level")->AddComponent<UILabel>();
        cell->characterNameLabel = Node(root, "Name")->AddComponent<UILabel>();
        cell->expLeftValueLabel = Node(root, "Left")->AddComponent<UILabel>();
        cell->characterThumbnail = Holder(root);
        GameObject* gaugeObject = Node(root, "Gauge");
        cell->expGauge = gaugeObject->AddComponent<Vantor::Common::UI::Gauge>();
        cell->expGauge->valueSprite = Node(gaugeObject, "Bar")->AddComponent<UISprite>();
        cell->levelUpTexture = Node(root, "LevelUp")->AddComponent<UITexture>();
        // Activated only once every field is wired, so the cell never becomes active with a null
        // label, gauge or texture.
        root->SetActive(true);
        int ended = 0;
        cell->set_ActionEffectEnd(managed::NewDelegate<System::Action>([&ended] { ++ended; }));

        auto* model = managed::New<ResultCharacterItemModel>();
        model->MCharacterId = 101;
        model->BeforeLevel = c.beforeLevel;
        model->BeforeExp = c.beforeExp;
        model->AfterLevel = c.afterLevel;
        model->AfterExp = c.afterExp;
        cell->Initialize(model);
        // Checked before a frame passes: the cell starts from the level before the battle with the
        // level-up picture hidden, whatever the outcome will be.
        EXPECT_EQ(U(cell->levelValueLabel->get_text()), std::to_string(c.beforeLevel));
        EXPECT_FALSE(cell->levelUpTexture->get_gameObject()->get_activeSelf());
        EXPECT_NE(cell->characterThumbnail->get_Thumbnail(), nullptr);
        if (c.forced) {
            Frames(20);  // the fill has begun (after 0.2 s) when the player taps
            cell->ForceFinish();
        }
        // The limit is 900 frames, 15 s at 60 frames a second, so a cell that never reports its
        // end fails here instead of hanging the run.
        ASSERT_TRUE(FramesUntil([&] { return ended > 0; }, 900));
        EXPECT_EQ(ended, 1);
        // Counts 3, 0 and 2 level-ups. The tapped case must still count the levels whose filling
        // was cut short.
        EXPECT_EQ(cell->levelCount, c.afterLevel - c.beforeLevel);
        EXPECT_EQ(U(cell->levelValueLabel->get_text()), c.level);
        EXPECT_EQ(U(cell->expLeftValueLabel->get_text()), c.left);
        EXPECT_EQ(cell->levelUpTexture->get_gameObject()->get_activeSelf(), c.picture);
        // A late level-up report never shows more than the level reached.
        cell->OnProgressMax(0);
        EXPECT_EQ(U(cell->levelValueLabel->get_text()), std::to_string(c.afterLevel));
        // The end callback holds a reference to the local counter, so the cell is destroyed before
        // that counter goes out of scope and before the next case runs its frames.
        MorvaEngine::Object::DestroyImmediate(root);
    }
}

TEST_F(ResultGridItemTest, MissionLinesLightAFirstClearAMomentLater) {
    WriteSampleTables();
    struct Case {
        bool cleared, first;
        int32_t index;
        const char* sprite;
        const char* later;
    };
    // The lit sprite's number is the index plus one: index 1 gives mission_on2. A first clear
    // starts unlit although it is cleared, an earlier clear is lit at once, and an uncleared
    // mission stays off.
    for (const Case& c :
         {Case{true, true, 1, "mission_off", "mission_on2"}, Case{true, false, 0, "mission_on1", "mission_on1"},
          Case{false, false, 2, "mission_off", "mission_off"}}) {
        SCOPED_TRACE(c.index);
        auto* line = managed::New<GameObject>(S("Mission"))->AddComponent<ResultMissionItemView>();
        line->starSprite = managed::New<GameObject>(S("Star"))->AddComponent<UISprite>();
        line->missionLabel = managed::New<GameObject>(S("Text"))->AddComponent<UILabel>();
        EXPECT_EQ(line->firstCleardItemIndex, -1);
        // No mission text is found for this id, so the label shows its placeholder.
        auto* model = managed::New<ResultMissionItemModel>(987654);
        model->HasCleared = c.cleared;
        model->HasFirstCleared = c.first;
        line->Initialize(model, c.index);
        EXPECT_EQ(U(line->starSprite->get_spriteName()), c.sprite);
        EXPECT_EQ(U(line->missionLabel->get_text()), "---");
        Frame();
        // After one frame the index is back at -1 while the star is still unlit, so the delayed
        // lighting must not depend on this field still holding the index.
        EXPECT_EQ(line->firstCleardItemIndex, -1);
        Frames(20);  // 0.33 s
        EXPECT_EQ(U(line->starSprite->get_spriteName()), c.sprite);
        // Brackets the delay: the star is unchanged after 21 frames (0.35 s) and lit after 36 (0.6
        // s). The other two cases pass through the same wait to show that their sprite never
        // changes.
        Frames(15);
        EXPECT_EQ(U(line->starSprite->get_spriteName()), c.later);
    }
}

}  // namespace
}  // namespace battleresulttest
