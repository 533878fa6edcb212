// The sample server's economy as the client asks for it: a store receipt credits its gold once, the draw
// charges its price and picks the same character for the same state, the boost runs 30 minutes, the
// serial code adds one present once, the wallet lists the ledger page by page, and the item list carries
// the drawn characters.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tools/sample-data/masterdb/MasterTables.h"
#include "tools/sample-server/SampleServer.h"
#include "tools/sample-server/handlers/Handlers.h"
#include "tools/sample-server/tests/ClientSide.h"

namespace {

using namespace SampleServerTest;
using MorvaSampleServer::SampleServer;
using MorvaSampleServer::SampleServerOptions;

class EconomyServer : public ::testing::Test, protected SignedInServer {
  protected:
    void SetUp() override {
        ASSERT_TRUE(StartSignedIn("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", MorvaSampleServer::AccountKind::Ready));
    }  // 200 gold, 1500 coins
    static std::string Code(const rapidjson::Document& answer) { return answer.IsString() ? answer.GetString() : ""; }
    // A transaction's own receipt as the store plug-in sends it (Base64, '+' and '/' escaped for the form).
    static std::string Receipt(const std::string& product, const std::string& transaction) {
        std::string encoded = B64(R"({"bundleId":"b","purchase":{"productId":")" + product + R"(","transactionId":")" +
                                  transaction + R"(","quantity":1}})");
        std::string escaped;
        for (char c : encoded) escaped += c == '+' ? "%2B" : c == '/' ? "%2F" : c == '=' ? "%3D" : std::string(1, c);
        return "&receipt=" + escaped;
    }
};

TEST_F(EconomyServer, AReceiptCreditsItsGoldOnceAndTheDrawSpendsIt) {
    // 200 gold is not enough for a 300-gold draw.
    EXPECT_EQ(Code(Send("gacha/play", "&gacha_id=1")), "5105");
    const rapidjson::Document bought =
        Send("apple_feature_delivery/deliver", Receipt("com.vantor.sample.gold_100", "t-1"));
    ASSERT_TRUE(bought.IsObject());
    EXPECT_EQ(bought["player"]["gold"].GetInt(), 300);
    // The same transaction again: answered, not credited twice.
    const rapidjson::Document again =
        Send("apple_feature_delivery/deliver", Receipt("com.vantor.sample.gold_100", "t-1"));
    ASSERT_TRUE(again.IsObject());
    EXPECT_EQ(again["player"]["gold"].GetInt(), 300);
    EXPECT_EQ(Code(Send("apple_feature_delivery/deliver", Receipt("com.other.product", "t-2"))), "5601");
    EXPECT_EQ(Code(Send("apple_feature_delivery/deliver", "&receipt=not-base64!")), "5601");

    const rapidjson::Document draw = Send("gacha/play", "&gacha_id=1");
    ASSERT_TRUE(draw.IsObject());
    EXPECT_EQ(draw["player"]["gold"].GetInt(), 0);
    ASSERT_EQ(draw["characters"].Size(), 1u);
    const int drawn = draw["characters"][0]["m_character_id"].GetInt();
    EXPECT_GE(drawn, 113);
    EXPECT_LE(drawn, 115);
    EXPECT_GT(draw["characters"][0]["id"].GetInt64(), 12);  // above the owned collection
    ASSERT_EQ(draw["new_content_ids"].Size(), 1u);
    EXPECT_EQ(draw["new_content_ids"][0].GetInt(), drawn);
    EXPECT_EQ(Code(Send("gacha/play", "&gacha_id=7")), "1002");

    const rapidjson::Document items = Send("item/list");
    ASSERT_TRUE(items.IsObject());
    EXPECT_EQ(items["characters"].Size(), 13u);
    EXPECT_EQ(items["characters"][12]["m_character_id"].GetInt(), drawn);

    // The ledger: one charge, one use of gold.
    const rapidjson::Document charges = Send("wallet_history/get_charge_history");
    ASSERT_TRUE(charges.IsObject());
    ASSERT_EQ(charges["history"].Size(), 1u);
    EXPECT_EQ(charges["history"][0]["gold"].GetInt(), 100);
    EXPECT_EQ(charges["page"].GetInt(), 1);
    EXPECT_EQ(charges["page_count"].GetInt(), 1);
    EXPECT_EQ(Send("wallet_history/get_use_gold_history", "&page=1")["history"].Size(), 1u);
    EXPECT_EQ(Send("wallet_history/get_use_gold_history", "&page=2")["history"].Size(), 0u);
    EXPECT_EQ(Code(Send("wallet_history/get_use_coin_history", "&page=x")), "1002");
    const rapidjson::Document wallet = Send("wallet_history/get_wallet_amount");
    ASSERT_TRUE(wallet.IsObject());
    EXPECT_EQ(wallet["gold"].GetInt(), 0);
    EXPECT_EQ(wallet["coin"].GetInt(), 1500);
}

TEST_F(EconomyServer, TheBoostRunsHalfAnHourAndTheSerialCodeGivesOnePresentOnce) {
    EXPECT_EQ(Code(Send("shop/purchase_exp_up_item", "&immediately_item_id=1")), "1002");  // an attack buff
    const rapidjson::Document boost = Send("shop/purchase_exp_up_item", "&immediately_item_id=2");
    ASSERT_TRUE(boost.IsObject());
    EXPECT_TRUE(boost["using_now"].GetBool());
    EXPECT_EQ(boost["player"]["coin"].GetInt(), 1450);
    const std::string expiry = boost["expired_at"].GetString();
    EXPECT_EQ(expiry.size(), 25u) << expiry;  // "yyyy-MM-ddTHH:mm:ss+00:00"
    EXPECT_EQ(Send("wallet_history/get_use_coin_history")["history"].Size(), 1u);

    const rapidjson::SizeType before = Send("present/get_list")["presents"]["other"].Size();
    const rapidjson::Document code = Send("serial_code/register", "&campaign_id=1&serial_code=SAMPLE-CODE");
    ASSERT_TRUE(code.IsObject());
    EXPECT_EQ(code["player_present_count"].GetInt(), 4);  // the three welcome presents and the code's
    EXPECT_EQ(Send("present/get_list")["presents"]["other"].Size(), before + 1);
    EXPECT_EQ(Code(Send("serial_code/register", "&campaign_id=1&serial_code=SAMPLE-CODE")), "5802");
    EXPECT_EQ(Code(Send("serial_code/register", "&campaign_id=1&serial_code=OTHER")), "5801");
    EXPECT_EQ(Code(Send("serial_code/register", "&campaign_id=2&serial_code=SAMPLE-CODE")), "5815");
}

TEST_F(EconomyServer, TheCharacterBoxGrowsByFivePlacesForTenGold) {
    const rapidjson::Document bought = Send("shop/purchase_max_character");
    ASSERT_TRUE(bought.IsObject());
    EXPECT_EQ(bought["max_character"].GetInt(), 105);
    EXPECT_EQ(bought["player"]["max_character"].GetInt(), 105);
    EXPECT_EQ(bought["player"]["gold"].GetInt(), 190);
    EXPECT_EQ(Send("wallet_history/get_use_gold_history")["history"].Size(), 1u);
}

TEST_F(EconomyServer, ATeamSlotCostsTenGoldAndKeepsTheTeams) {
    const rapidjson::Document bought = Send("shop/purchase_max_team");
    ASSERT_TRUE(bought.IsObject());
    EXPECT_EQ(bought["max_team"].GetInt(), 6);
    EXPECT_EQ(bought["player"]["max_team"].GetInt(), 6);
    EXPECT_EQ(bought["player"]["gold"].GetInt(), 190);
    EXPECT_EQ(bought["teams"].Size(), Send("team/get_all")["teams"].Size());
    EXPECT_EQ(Send("wallet_history/get_use_gold_history")["history"].Size(), 1u);
}

TEST_F(EconomyServer, TheMissionStateCountsTheSampleMissionsFromZero) {
    const rapidjson::Document missions = Send("mission/get_all");
    ASSERT_TRUE(missions.IsObject());
    EXPECT_EQ(missions["mission_free"].Size(), 0u);
    EXPECT_EQ(missions["mission_free_progress"].Size(), 3u);
    EXPECT_EQ(missions["mission_period_progress"].Size(), 4u);
    EXPECT_EQ(missions["mission_period_progress"][0]["parameter"].GetInt(), 0);
}

TEST(EconomyServerReceipts, AReceiptNamesEachPurchaseWithATransaction) {
    struct Case {
        std::string text;
        bool readable;
        std::string transactions;
    };
    const Case cases[] = {
        {B64(R"({"purchase":{"productId":"p","transactionId":"t-1"}})"), true, "t-1"},
        {B64(R"({"inApp":[{"productId":"p","transactionId":"t-1"},{"productId":"q","transactionId":"t-2"}]})"), true,
         "t-1,t-2"},
        {B64(R"({"inApp":[{"productId":"p"},{"productId":"q","transactionId":""},{"transactionId":"t-3"},7]})"), true,
         ""},
        {B64(R"({"purchase":{"productId":1,"transactionId":"t-1"}})"), true, ""},
        {B64(R"(["purchase"])"), false, ""},
        {B64(R"({"purchase":)"), false, ""},
        {"not base64!", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        std::vector<MorvaSampleServer::ReceiptPurchase> purchases;
        EXPECT_EQ(MorvaSampleServer::ReadStoreReceipt(c.text, purchases), c.readable) << c.text;
        std::string transactions;
        for (const auto& purchase : purchases)
            transactions += (transactions.empty() ? "" : ",") + purchase.transactionId;
        EXPECT_EQ(transactions, c.transactions) << c.text;
    }
}

TEST(EconomyServerPacks, EveryGoldPackOfTheSampleCreditsItsQuantityAndCommonPart) {
    std::vector<SampleData::MasterTable> tables;
    std::string error;
    ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    size_t packs = 0;
    for (const SampleData::MasterTable& table : tables) {
        if (table.name != "m_apple_product") continue;
        auto column = [&table](const char* name) {
            size_t i = 0;
            while (i < table.columns.size() && table.columns[i].name != name) ++i;
            return i;
        };
        for (const auto& row : table.rows) {
            const std::string product = row[column("product_id")].value_or("");
            const int quantity = std::stoi(row[column("content_quantity")].value_or("0")) +
                                 std::stoi(row[column("common_content_quantity")].value_or("0"));
            EXPECT_EQ(MorvaSampleServer::GoldPackQuantity(product), quantity) << product;
            ++packs;
        }
    }
    EXPECT_GE(packs, 4u);
    EXPECT_EQ(MorvaSampleServer::GoldPackQuantity("com.other.product"), std::nullopt);
}

}  // namespace
