// The economy's records: store products from the master rows, the purchase announcement's unit, the
// purchase and draw answers read strictly, the wallet's pages, the sound-bank map and the mission
// description's rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/masterdata/records/MCharacter.h"
#include "game/model/CharacterModel.h"
#include "game/model/EconomyRecords.h"
#include "game/model/GachaModels.h"
#include "game/model/MissionItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/ShopModels.h"
#include "game/model/SoundBankInfo.h"
#include "game/model/TimeBuffItemModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"

namespace shoprecordtest {
namespace {
using gametest::S;
using gametest::U;
using modeltest::MasterTable;
using modeltest::Reader;
using namespace Vantor::Model;

// The texts the records look up; with a master database on the device its dictionary answers.
const std::pair<const char*, const char*> kShopTexts[] = {
    {"common_unit_coin", "coins"},
    {"common_unit_item", "items"},
    {"chara_name_x", "X"},
    {"league_name_silver", "Silver"},
    {"mission_league", "Reach the {league} league"},
    {"mission_soul", "Use {param} {soulpiese_size} pieces"},
    {"mission_scenario", "Clear {scenario} on {difficulty}"},
    {"mission_plain", "Do it {param} times"},
    {"lb_size_small", "small"},
    {"lb_size_middle", "middle"},
    {"lb_size_large", "large"},
    {"lb_difficulty_hard", "hard"},
    {"lb_difficulty_normal", "normal"},
    {"lb_difficulty_nightmare", "nightmare"},
    {"section_one", "Chapter one"},
};

// Fixture whose tests write their own master tables, each with just the rows its rules need. Where
// a record shows a text, WriteWithTexts adds the dictionary to those tables, and the other tests
// call WriteMasterDatabase directly. Most records are then read from short JSON literals or built
// by hand, and expected failures are caught as managed exceptions and compared with null.
class ShopRecordTest : public modeltest::ModelWorldTest {
  protected:
    // The tables with the dictionary of the texts above.
    void WriteWithTexts(std::vector<MasterTable> tables) {
        // Both language columns get the same text, so the expected texts do not depend on the
        // language in use.
        std::vector<modeltest::Cells> rows;
        for (const auto& [key, text] : kShopTexts)
            rows.push_back(
                {{"dictkey", std::string(key)}, {"content_ja", std::string(text)}, {"content_en", std::string(text)}});
        // The tables come in by value, so adding the dictionary leaves the caller's list alone. An
        // empty list is fine and writes a database with the dictionary only.
        tables.push_back(modeltest::RowsLike("m_dictionary", rows));
        WriteMasterDatabase(tables);
    }
};

TEST_F(ShopRecordTest, StoreProductsAddTheCommonQuantityAndKeepWhatTheRowLacks) {
    // A row names only the columns a case cares about, and RowsLike supplies the others. Row 1
    // shows it: no product_id is given, yet the product has one. A column that must be empty
    // therefore has to be set to kNull explicitly.
    WriteMasterDatabase({modeltest::RowsLike("m_apple_product", {{{"id", "1"},
                                                                  {"content_quantity", "100"},
                                                                  {"common_content_quantity", "20"},
                                                                  {"price_tier", "4"},
                                                                  {"alternate_tier", "7"}},
                                                                 {{"id", "2"},
                                                                  {"content_quantity", "100"},
                                                                  {"common_content_quantity", modeltest::kNull},
                                                                  {"price_tier", "4"},
                                                                  {"alternate_tier", modeltest::kNull},
                                                                  {"product_id", modeltest::kNull}},
                                                                 {{"id", "3"}, {"is_enable", "0"}},
                                                                 {{"id", "4"}, {"price", modeltest::kNull}}}),
                         modeltest::RowsLike("m_google_product", {{{"id", "5"}, {"content_quantity", modeltest::kNull}},
                                                                  {{"id", "6"}, {"common_content_quantity", "30"}}})});
    struct Case {
        int id;
        int quantity, common, tier, alternate;
        bool productId;
    };
    // Row 1 adds up to 100 + 20 = 120. Row 2 has no common quantity, which counts as 0 and leaves
    // 100. Its missing alternate tier reads as 0 too, but its missing product id stays null.
    for (const Case& c : {Case{1, 120, 20, 4, 7, true}, Case{2, 100, 0, 4, 0, false}}) {
        SCOPED_TRACE(c.id);
        BillingProductModel* product = BillingProductModel::CreateAppleProductById(c.id);
        ASSERT_NE(product, nullptr);
        EXPECT_EQ(product->content_quantity, c.quantity);
        EXPECT_EQ(product->common_content_quantity, c.common);
        EXPECT_EQ(product->price_tier, c.tier);
        EXPECT_EQ(product->alternate_tier, c.alternate);
        EXPECT_EQ(product->product_id != nullptr, c.productId);
        // Both products read 0 here although the list below includes them, so this field does not
        // tell which rows are listed.
        EXPECT_EQ(product->is_enable, 0);
    }
    // An id without a row gives null, whereas a row that exists but lacks its price throws.
    // Callers meet two different kinds of failure.
    EXPECT_EQ(BillingProductModel::CreateAppleProductById(99), nullptr);
    // A row without a price makes no product; the list leaves it and the disabled row out.
    EXPECT_NE(masterdatatest::Thrown([] { BillingProductModel::CreateAppleProductById(4); }), "");
    std::vector<int> listed;
    for (BillingProductModel* product : *BillingProductModel::CreateAppleProductGoldList())
        listed.push_back(product->id);
    // Row 3 is disabled and row 4 has no price, so 1 and 2 remain, in the order of the rows. The
    // bad row does not spoil the whole list.
    EXPECT_EQ(listed, (std::vector<int>{1, 2}));
    listed.clear();
    for (BillingProductModel* product : *BillingProductModel::CreateGoogleProductGoldList())
        listed.push_back(product->id);
    // Row 5 has no content quantity and is dropped as well, which leaves 6.
    EXPECT_EQ(listed, std::vector<int>{6});
    EXPECT_EQ(BillingProductModel::CreateGoogleProductById(6)->price_tier, 0);
}

TEST_F(ShopRecordTest, OnlyCoinsAreCountedInTheCoinUnit) {
    // No other table is needed, since the unit is looked up in the dictionary alone.
    WriteWithTexts({});
    struct Case {
        ShopItemModel::ItemType type;
        const char* unit;
    };
    for (const Case& c : {Case{ShopItemModel::ItemType::Coin, "coins"}, Case{ShopItemModel::ItemType::Gold, "items"},
                          Case{ShopItemModel::ItemType::Item, "items"}}) {
        // The name and the amount are the same in each case, so only the type can decide the unit.
        // Gold, too, is counted in items.
        EXPECT_EQ(U(managed::New<ContentPurchasedInfo>(c.type, S("pack"), 5)->GetUnit()), c.unit);
    }
}

TEST_F(ShopRecordTest, PurchaseAnswersAreReadStrictly) {
    struct Case {
        const char* json;
        bool valid;
        const char* expected;
    };
    auto prePurchase = [](const char* json) {
        return U(GooglePlayPrePurchaseResponse::CreateFromJson(Reader(json))->get_Payload());
    };
    // The process_response object has to be present and not null, but its payload may be missing
    // and then reads as empty. A payload at the top level does not stand in for the object.
    const Case prePurchases[] = {
        {R"({"process_response":{"developer_payload":"p-1"}})", true, "p-1"},
        {R"({"process_response":{}})", true, ""},
        {R"({"process_response":null})", false, ""},
        {R"({"developer_payload":"p-1"})", false, ""},
    };
    for (const Case& c : prePurchases) {
        SCOPED_TRACE(c.json);
        std::string payload;
        // CatchManaged gives null when nothing was thrown, so the failure pointer doubles as the
        // answer to whether the text was accepted. The payload is assigned only if the read gets
        // through, and it is compared only then.
        System::Exception* failure = managed::CatchManaged([&] { payload = prePurchase(c.json); });
        EXPECT_EQ(failure == nullptr, c.valid);
        if (c.valid) {
            EXPECT_EQ(payload, c.expected);
        }
    }
    // The number may be missing and reads as 0. The player may not: the next check gives a number
    // without a player and expects an exception.
    EXPECT_EQ(PurchaseMaxCharacterResponse::CreateFromJson(Reader(R"({"player":{"id":1}})"))->get_MaxCharacter(), 0);
    EXPECT_NE(
        managed::CatchManaged([] { PurchaseMaxCharacterResponse::CreateFromJson(Reader(R"({"max_character":5})")); }),
        nullptr);
    auto* expUp = PurchaseExpUpResponseItem::CreateFromJson(
        Reader(R"({"player":{"id":2},"expired_at":"2026-12-18T15:30:00+00:00","using_now":true})"));
    EXPECT_EQ(expUp->get_Player()->get_Id(), 2);
    // The wire's using_now ends up as the buff's enabled flag.
    EXPECT_TRUE(expUp->get_TimeBuffItem()->get_IsEnabled());
    EXPECT_NE(managed::CatchManaged([] { PurchaseExpUpResponseItem::CreateFromJson(Reader(R"({"using_now":true})")); }),
              nullptr);
}

TEST_F(ShopRecordTest, ADrawKeepsDuplicatesInOrderAndRefusesBrokenLists) {
    // The answer names 113 once as new, but two characters were drawn. The content ids follow the
    // characters, so both draws are kept, in order.
    auto* draw = GachaPlayResponse::CreateFromJson(
        Reader(R"({"new_content_ids":[113],"characters":[{"id":1,"m_character_id":113},{"id":2,"m_character_id":113}],)"
               R"("player":{"id":1}})"));
    ASSERT_EQ(draw->get_ContentIds()->Count(), 2);
    EXPECT_EQ((*draw->get_ContentIds())[0], 113);
    EXPECT_EQ((*draw->get_ContentIds())[1], 113);
    // The index is the character's position in the draw, counted from 0, so two copies of the same
    // character can still be told apart.
    EXPECT_EQ((*draw->get_Characters())[1]->get_CharacterIndex(), 1);
    EXPECT_EQ(draw->get_ActivityLogId(), 0);
    EXPECT_EQ(draw->get_Items()->Count(), 0);
    // The player is the one required member. Lists that are left out read as empty, and the
    // activity log id above reads as 0.
    auto* empty = GachaPlayResponse::CreateFromJson(Reader(R"({"player":{"id":1}})"));
    EXPECT_EQ(empty->get_Characters()->Count(), 0);
    EXPECT_EQ(empty->get_ContentIds()->Count(), 0);
    // A missing list is fine, but one that is there with the wrong shape is refused: null, an
    // object or a text in place of an array. The first text fails because it has no player.
    for (const char* broken :
         {R"({"characters":[]})", R"({"player":{"id":1},"characters":null})", R"({"player":{"id":1},"items":{"a":1}})",
          R"({"player":{"id":1},"new_content_ids":"x"})"}) {
        EXPECT_NE(managed::CatchManaged([&] { GachaPlayResponse::CreateFromJson(Reader(broken)); }), nullptr) << broken;
    }
}

TEST_F(ShopRecordTest, ADrawInfoTakesTheMasterRowAndNoDescription) {
    WriteWithTexts({modeltest::RowsLike("m_character", {{{"id", "113"}, {"rarity", "4"}, {"name", "chara_name_x"}}}),
                    modeltest::SampleTable("m_soul_piece")});
    // The arguments are the gacha id, the character's row and the flag for a new character.
    // Content id, rarity and name are all taken from the row.
    auto* info = managed::New<GachaDrawInfo>(1, Orvels::MCharacter::LoadFromPK(113), true);
    EXPECT_EQ(info->get_GachaId(), 1);
    EXPECT_EQ(info->get_ContentId(), 113);
    EXPECT_EQ(info->get_Rarity(), 4);
    // The row holds the key "chara_name_x", and the info gives the dictionary's text for it.
    EXPECT_EQ(U(info->get_Name()), "X");
    EXPECT_TRUE(info->get_IsNew());
    // The description is null and not an empty text, so a caller has to check it before use.
    EXPECT_EQ(info->get_Description(), nullptr);
    EXPECT_EQ(info->GachaContentType, ShopItemModel::GachaContentType::CharacterGacha);
    EXPECT_EQ(info->get_MaxHp(), Orvels::MCharacter::LoadFromPK(113)->get_MaxHp());
}

TEST_F(ShopRecordTest, WalletPagesReadTheirNumbersAndRefuseABrokenHistory) {
    struct Case {
        const char* json;
        int page, pageCount;
    };
    // An empty object is a valid page: both numbers read as 0, and the list exists but has no
    // entries.
    for (const Case& c : {Case{R"({})", 0, 0}, Case{R"({"history":[],"page":2,"page_count":3})", 2, 3}}) {
        auto* wallet = WalletHistoryListResponse::CreateFromJsonHistory(Reader(c.json));
        EXPECT_EQ(wallet->page, c.page) << c.json;
        EXPECT_EQ(wallet->pageCount, c.pageCount) << c.json;
        EXPECT_EQ(wallet->historyList->Count(), 0);
    }
    // Leaving the history out is accepted above, but an explicit null is refused.
    EXPECT_NE(
        managed::CatchManaged([] { WalletHistoryListResponse::CreateFromJsonHistory(Reader(R"({"history":null})")); }),
        nullptr);
}

TEST_F(ShopRecordTest, TheFirstBankNamingAnEventKeepsIt) {
    // Rows are given by position, so their cells must keep the order of the columns that
    // SampleData supplies.
    MasterTable banks = SampleData::SoundBankTableColumns();
    banks.rows = {{"1", "SE_A.bnk", "1", "10", "2020", "0", "0"},
                  {"2", "SE_B.bnk", "1", "10", "2020", "0", "0"},
                  {"3", "SE_A.bnk", "2", "10", "2020", "0", "0"}};
    MasterTable events = SampleData::SoundBankEventTableColumns();
    // The second cell is the bank's id. Play_Shared is listed for bank 2 and again for bank 3, and
    // the entry that comes first has to win.
    events.rows = {{"1", "2", "Play_Shared", "e1"},
                   {"2", "3", "Play_Shared", "e2"},
                   {"3", "3", "Play_Own", "e3"},
                   {"4", "1", "Play_Old", "e4"}};
    WriteMasterDatabase({banks, events});
    auto* map = SoundBankInfo::CreateSoundBankInfoList();
    // Bank 1 is an older version of SE_A: its events are not listed.
    EXPECT_EQ(map->Count(), 2);
    SoundBankInfo* shared = map->get_Item(S("Play_Shared"));
    EXPECT_EQ(U(shared->FileName), "SE_B.bnk");
    // File name, bank id and event id have to come from the same entry, the one of bank 2. A mix
    // with bank 3 would show in one of these checks.
    EXPECT_EQ(shared->BankId, 2);
    EXPECT_EQ(U(shared->EventId), "e1");
    // SE_A.bnk is reached through bank 3 here, the newer of the two rows with that file name.
    EXPECT_EQ(U(map->get_Item(S("Play_Own"))->FileName), "SE_A.bnk");
    // A bank can also be named directly, without any master row. It then has bank id 0 and an
    // empty event id.
    auto* named = managed::New<SoundBankInfo>(S("SE_TITLE.bnk"), S("Play_Title"));
    EXPECT_EQ(named->BankId, 0);
    EXPECT_EQ(U(named->EventId), "");
}

TEST_F(ShopRecordTest, AMissionDescriptionFollowsTheFirstRuleItsTemplateMatches) {
    // League 3 has a row but no name, and league 9, used at the end, has no row. The two must
    // behave differently.
    WriteWithTexts({modeltest::RowsLike("m_team_battle_league", {{{"id", "2"}, {"name", "league_name_silver"}},
                                                                 {{"id", "3"}, {"name", modeltest::kNull}}}),
                    modeltest::RowsLike("m_main_quest_section", {{{"id", "1"}, {"name", "section_one"}}})});
    struct Case {
        const char* description;
        const char* type;
        int parameter;
        const char* progress;
        const char* text;
        const char* progressAfter;
    };
    // For leagues and scenarios the parameter is a row id, not a count, so progress is shown
    // against 1: league 2 turns "0/2" into "0/1". For soul pieces and plain missions it is the
    // number in the text, and progress stays. A soul mission without a size gives an empty text,
    // and "clear_hard_normal" reads as hard. The types rare_four_get and rare_five_get put 4 and 5
    // in place of the parameter 9.
    const Case cases[] = {
        {"mission_league", "league", 0, "0/2", "Reach the league league", "0/2"},  // no values: names stand
        {"mission_league", "league", 2, "0/2", "Reach the Silver league", "0/1"},
        {"mission_league", "league", 2, "0/32", "Reach the Silver league", "0/12"},
        {"mission_league", "league", 3, "1/3", "Reach the  league", "1/1"},
        {"mission_soul", "soul_small", 3, "0/3", "Use 3 small pieces", "0/3"},
        {"mission_soul", "soul_large", 3, "0/3", "Use 3 large pieces", "0/3"},
        {"mission_soul", "soul", 3, "0/3", "", "0/3"},
        {"mission_scenario", "clear_hard_normal", 1, "0/5", "Clear Chapter one on hard", "0/1"},
        {"mission_scenario", "clear_normal", 1, "0/5", "Clear Chapter one on normal", "0/1"},
        {"mission_plain", "rare_four_get", 9, "0/9", "Do it 4 times", "0/9"},
        {"mission_plain", "rare_five_get", 9, "0/9", "Do it 5 times", "0/9"},
        {"mission_plain", "login", 9, "0/9", "Do it 9 times", "0/9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.description) + " " + c.type + " " + std::to_string(c.parameter));
        auto* model = managed::New<MissionItemModel>();
        model->Description = S(c.description);
        model->MissionType = S(c.type);
        model->Parameter = c.parameter;
        model->Progress = S(c.progress);
        // This call both returns the text and may rewrite the model's Progress, so the progress
        // has to be checked after it.
        EXPECT_EQ(U(MissionItemModel::CreateDescription(model)), c.text);
        EXPECT_EQ(U(model->Progress), c.progressAfter);
    }
    // The templates are read without values to pick the rule: that read logs no missing placeholder.
    EXPECT_EQ(TakeLoggerLines("Error"), std::vector<std::string>{});
    // A league that is not there is an error, not an empty name.
    auto* missing = managed::New<MissionItemModel>();
    missing->Description = S("mission_league");
    missing->MissionType = S("league");
    missing->Parameter = 9;
    missing->Progress = S("0/9");
    // League 3 gave an empty name above because its row exists. For 9 there is nothing to read,
    // and the call throws.
    EXPECT_NE(managed::CatchManaged([&] { MissionItemModel::CreateDescription(missing); }), nullptr);
}

}  // namespace
}  // namespace shoprecordtest
