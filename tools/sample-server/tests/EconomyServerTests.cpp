// The sample server's economy as the client asks for it: a store receipt credits its gold once, the draw
// charges its price and picks the same character for the same state, the boost runs 30 minutes, the
// serial code adds one present once, the wallet lists the ledger page by page, and the item list carries
// the drawn characters.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
    // A transaction's own receipt as the store plug-in sends it (Base64, '+' and '/' escaped for the form), signed
    // by the tests' store.
    static std::string Receipt(const std::string& product, const std::string& transaction) {
        return "&receipt=" + ReceiptField(ReceiptSigner::Tests().Receipt(product, transaction));
    }
};

TEST_F(EconomyServer, AReceiptCreditsItsGoldOnceAndTheDrawSpendsIt) {
    // 200 gold is not enough for the 500-gold ten-draw.
    EXPECT_EQ(Code(Send("gacha/play", "&gacha_id=2")), "5105");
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
    EXPECT_EQ(draw["player"]["gold"].GetInt(), 250);
    ASSERT_EQ(draw["characters"].Size(), 1u);
    const int drawn = draw["characters"][0]["m_character_id"].GetInt();
    EXPECT_GE(drawn, 113);
    EXPECT_LE(drawn, 117);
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
    EXPECT_STREQ(charges["history"][0]["charge_name_dict_key"].GetString(), "wallet_history_charge_gold");
    EXPECT_STREQ(Send("wallet_history/get_use_gold_history")["history"][0]["charge_name_dict_key"].GetString(),
                 "wallet_history_use_gold");
    EXPECT_EQ(charges["page"].GetInt(), 1);
    EXPECT_EQ(charges["page_count"].GetInt(), 1);
    EXPECT_EQ(Send("wallet_history/get_use_gold_history", "&page=1")["history"].Size(), 1u);
    EXPECT_EQ(Send("wallet_history/get_use_gold_history", "&page=2")["history"].Size(), 0u);
    EXPECT_EQ(Code(Send("wallet_history/get_use_coin_history", "&page=x")), "1002");
    const rapidjson::Document wallet = Send("wallet_history/get_wallet_amount");
    ASSERT_TRUE(wallet.IsObject());
    EXPECT_EQ(wallet["gold"].GetInt(), 250);
    EXPECT_EQ(wallet["coin"].GetInt(), 1500);
}

// The gold bought is spent first: a use of gold lists the bought part it spent and the common part, which add up to
// the gold spent, and the balance's bought part is what is left of it (the ready account's 200 gold is common).
TEST_F(EconomyServer, AUseOfGoldSpendsTheBoughtGoldFirstAndListsBothParts) {
    ASSERT_TRUE(Send("apple_feature_delivery/deliver", Receipt("com.vantor.sample.gold_100", "t-1")).IsObject());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Send("gacha/play", "&gacha_id=1").IsObject());  // 50 gold each
    const rapidjson::Document uses = Send("wallet_history/get_use_gold_history");
    ASSERT_TRUE(uses.IsObject());
    ASSERT_EQ(uses["history"].Size(), 3u);
    // Newest first: the third draw found the bought gold spent.
    const int expected[3][2] = {{0, 50}, {50, 0}, {50, 0}};  // bought, common
    for (rapidjson::SizeType i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const rapidjson::Value& use = uses["history"][i];
        EXPECT_EQ(use["gold"].GetInt(), 50);
        EXPECT_EQ(use["charged_gold"].GetInt(), expected[i][0]);
        EXPECT_EQ(use["common_gold"].GetInt(), expected[i][1]);
    }
    ASSERT_TRUE(Send("apple_feature_delivery/deliver", Receipt("com.vantor.sample.gold_100", "t-2")).IsObject());
    ASSERT_TRUE(Send("gacha/play", "&gacha_id=1").IsObject());
    const rapidjson::Document wallet = Send("wallet_history/get_wallet_amount");
    ASSERT_TRUE(wallet.IsObject());
    EXPECT_EQ(wallet["gold"].GetInt(), 200);
    EXPECT_EQ(wallet["charged_gold"].GetInt(), 50) << "the second pack, less the draw after it";
    EXPECT_EQ(wallet["common_gold"].GetInt(), 150);
}

// As the main job starts it: each history has the sample's older entries after the ledger's own.
class EconomyServerWithHistory : public EconomyServer {
  protected:
    void SetUp() override {
        earlierWalletHistory_ = true;
        EconomyServer::SetUp();
    }
};

TEST_F(EconomyServerWithHistory, EachHistoryHasTwoPagesAfterTheLedgerAndTheBalanceIgnoresThem) {
    for (const char* path : {"wallet_history/get_charge_history", "wallet_history/get_use_gold_history",
                             "wallet_history/get_use_coin_history"}) {
        const rapidjson::Document first = Send(path, "&page=1");
        ASSERT_TRUE(first.IsObject()) << path;
        EXPECT_EQ(first["page_count"].GetInt(), 2) << path;
        EXPECT_EQ(first["history"].Size(), 10u) << path;
        EXPECT_EQ(Send(path, "&page=2")["history"].Size(), 5u) << path;
        // Newest first: a day before the server's time, then a day apart.
        EXPECT_EQ(first["history"][0]["request_time"].GetInt64(), 1700000000 - 86400) << path;
        EXPECT_EQ(first["history"][1]["request_time"].GetInt64(), 1700000000 - 2 * 86400) << path;
        // Every record spends or buys something: its parts add up to its amount, none of them nothing.
        for (const rapidjson::Value& entry : first["history"].GetArray()) {
            const bool coins = std::string(path).find("coin") != std::string::npos;
            const int amount = coins ? entry["coin"].GetInt() : entry["gold"].GetInt();
            const int parts = coins ? entry["charged_coin"].GetInt() + entry["common_coin"].GetInt()
                                    : entry["charged_gold"].GetInt() + entry["common_gold"].GetInt();
            EXPECT_GT(amount, 0) << path;
            EXPECT_EQ(parts, amount) << path;
        }
    }
    // The ledger's own entry comes first, and the older charges count nowhere in the balance.
    ASSERT_TRUE(Send("shop/purchase_max_character").IsObject());
    const rapidjson::Document used = Send("wallet_history/get_use_gold_history");
    EXPECT_EQ(used["history"][0]["reason"].GetString(), std::string("product_max_charas"));
    EXPECT_EQ(used["history"].Size(), 10u);
    EXPECT_EQ(Send("wallet_history/get_use_gold_history", "&page=2")["history"].Size(), 6u);
    const rapidjson::Document wallet = Send("wallet_history/get_wallet_amount");
    EXPECT_EQ(wallet["charged_gold"].GetInt(), 0);
    EXPECT_EQ(wallet["gold"].GetInt(), 190);
}

TEST_F(EconomyServer, ATenDrawChargesOnceAndDrawsTenCharactersEachNewOnceListed) {
    // The 100 pack four times: enough for one ten-draw.
    for (const char* transaction : {"t-1", "t-2", "t-3", "t-4"})
        ASSERT_TRUE(
            Send("apple_feature_delivery/deliver", Receipt("com.vantor.sample.gold_100", transaction)).IsObject());
    const rapidjson::Document draw = Send("gacha/play", "&gacha_id=2");
    ASSERT_TRUE(draw.IsObject());
    EXPECT_EQ(draw["player"]["gold"].GetInt(), 200 + 4 * 100 - 500);
    ASSERT_EQ(draw["characters"].Size(), 10u);
    std::vector<int> drawn;
    for (const auto& character : draw["characters"].GetArray()) {
        drawn.push_back(character["m_character_id"].GetInt());
        EXPECT_GE(drawn.back(), 113);
        EXPECT_LE(drawn.back(), 117);
    }
    // A new character is listed once however often it was drawn.
    std::vector<int> listed;
    for (const auto& id : draw["new_content_ids"].GetArray()) listed.push_back(id.GetInt());
    std::vector<int> distinct = drawn;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, distinct);
    // Each drawn character is listed at its master row's rarity and name (116 the pool's rarity 2, 117 a rarity 4
    // without a voice); an unknown row took the first gacha character's look.
    const rapidjson::Document listedNow = Send("item/list");
    ASSERT_EQ(listedNow["characters"].Size(), 12u + 10u);
    const std::map<int, std::pair<int, std::string>> rows = {
        {113, {3, "Kou"}}, {114, {4, "Nao"}}, {115, {5, "Yua"}}, {116, {2, "Mai"}}, {117, {4, "Sen"}}};
    for (rapidjson::SizeType i = 12; i < listedNow["characters"].Size(); ++i) {
        const auto& character = listedNow["characters"][i];
        const auto row = rows.find(character["m_character_id"].GetInt());
        ASSERT_NE(row, rows.end());
        EXPECT_EQ(character["rarity"].GetInt(), row->second.first) << row->first;
        EXPECT_EQ(character["name"].GetString(), row->second.second) << row->first;
    }
    // The limited ten-draw costs the same; with 100 gold left it is refused and nothing is drawn.
    EXPECT_EQ(Code(Send("gacha/play", "&gacha_id=4")), "5105");
    EXPECT_EQ(Send("item/list")["characters"].Size(), 22u);
    const rapidjson::Document single = Send("gacha/play", "&gacha_id=3");
    ASSERT_TRUE(single.IsObject());
    EXPECT_EQ(single["characters"].Size(), 1u);
    // Everything drawn so far is owned: nothing is new.
    EXPECT_EQ(single["new_content_ids"].Size(), 0u);
}

TEST_F(EconomyServer, ATicketDrawTakesOneTicketAndNoGoldUntilTheTicketsRunOut) {
    auto tickets = [](const rapidjson::Document& answer) {
        for (const auto& item : answer["items"].GetArray())
            if (item["m_item_id"].GetInt() == 1601) return item["amount"].GetInt();
        return -1;
    };
    // The ready account holds three tickets; both ticket gachas take from them, then the draw is refused.
    int left = 3;
    for (const char* gacha : {"5", "6", "5"}) {
        SCOPED_TRACE(gacha);
        const rapidjson::Document draw = Send("gacha/play", std::string("&gacha_id=") + gacha);
        ASSERT_TRUE(draw.IsObject());
        EXPECT_EQ(draw["player"]["gold"].GetInt(), 200);
        ASSERT_EQ(draw["characters"].Size(), 1u);
        ASSERT_TRUE(draw.HasMember("items"));
        EXPECT_EQ(tickets(draw), --left);
    }
    EXPECT_EQ(Code(Send("gacha/play", "&gacha_id=6")), "5107");
    // The refused draw added no character: the twelve owned and the three drawn.
    EXPECT_EQ(Send("item/list")["characters"].Size(), 12u + 3u);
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
    // The second boost takes 200 friend points and runs 90 minutes past the first's end; a third is short of them.
    const rapidjson::Document friendBoost = Send("shop/purchase_exp_up_item", "&immediately_item_id=6");
    ASSERT_TRUE(friendBoost.IsObject());
    EXPECT_EQ(friendBoost["player"]["friend_point"].GetInt(), 120);
    EXPECT_EQ(friendBoost["player"]["coin"].GetInt(), 1450);
    auto minutes = [](const std::string& t) {  // of "yyyy-MM-ddTHH:mm:ss…" within one month
        return std::stoi(t.substr(8, 2)) * 1440 + std::stoi(t.substr(11, 2)) * 60 + std::stoi(t.substr(14, 2));
    };
    EXPECT_EQ(minutes(friendBoost["expired_at"].GetString()) - minutes(expiry), 90);
    EXPECT_EQ(Code(Send("shop/purchase_exp_up_item", "&immediately_item_id=6")), "5101");

    const rapidjson::SizeType before = Send("present/get_list")["presents"]["other"].Size();
    const rapidjson::Document code = Send("serial_code/register", "&campaign_id=1&serial_code=SAMPLE-0001");
    ASSERT_TRUE(code.IsObject());
    EXPECT_EQ(code["player_present_count"].GetInt(), 4);  // the three welcome presents and the code's
    EXPECT_EQ(Send("present/get_list")["presents"]["other"].Size(), before + 1);
    EXPECT_EQ(Code(Send("serial_code/register", "&campaign_id=1&serial_code=SAMPLE-0001")), "5802");
    EXPECT_EQ(Code(Send("serial_code/register", "&campaign_id=1&serial_code=OTHER")), "5801");
    EXPECT_EQ(Code(Send("serial_code/register", "&campaign_id=2&serial_code=SAMPLE-0001")), "5815");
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

TEST_F(EconomyServer, TheMissionStateCountsFromZeroAndEachClearedRewardIsReceivedOnce) {
    const rapidjson::Document missions = Send("mission/get_all");
    ASSERT_TRUE(missions.IsObject());
    EXPECT_EQ(missions["mission_free_progress"].Size(), 29u);
    EXPECT_EQ(missions["mission_period_progress"].Size(), 31u);
    EXPECT_EQ(missions["mission_period_progress"][0]["parameter"].GetInt(), 0);
    // The party mission (this player owns twelve characters) and today's login, cleared and told in the same
    // answer, wait for their rewards.
    ASSERT_EQ(missions["clear_missions"]["free"].Size(), 1u);
    ASSERT_EQ(missions["mission_free"].Size(), 1u);
    ASSERT_EQ(missions["mission_period"].Size(), 1u);
    const auto& party = missions["mission_free"][0];
    EXPECT_EQ(party["m_mission_free_id"].GetInt(), 2);
    EXPECT_EQ(party["is_receive"].GetInt(), 0);
    const int64_t partyReward = party["id"].GetInt64();
    const auto& login = missions["mission_period"][0];
    EXPECT_EQ(login["m_mission_period_id"].GetInt(), 1);
    EXPECT_EQ(std::string(login["created"].GetString()).substr(11), "00:00:00");
    const int64_t loginReward = login["id"].GetInt64();

    // A free reward is not received as a period one, nor an unknown id.
    const rapidjson::Document wrongKind = Send("mission/receive", "&type=period&ids=" + std::to_string(partyReward));
    ASSERT_TRUE(wrongKind.IsObject());
    EXPECT_EQ(wrongKind["received_id"].GetInt(), -1);
    EXPECT_EQ(wrongKind["contents"].Size(), 0u);
    const rapidjson::Document received =
        Send("mission/receive", "&ids=" + std::to_string(partyReward) + ",999&type=free");
    ASSERT_TRUE(received.IsObject());
    EXPECT_EQ(received["received_id"].GetInt64(), partyReward);
    EXPECT_EQ(received["over_flow"].GetInt(), 0);
    ASSERT_EQ(received["contents"].Size(), 1u);
    EXPECT_STREQ(received["contents"][0]["content_type"].GetString(), "character");
    EXPECT_EQ(received["contents"][0]["content_id"].GetInt(), 10003);  // the party mission's Kai
    EXPECT_EQ(received["contents"][0]["content_amount"].GetInt(), 1);
    ASSERT_EQ(received["characters"].Size(), 13u);
    EXPECT_EQ(received["characters"][12]["m_character_id"].GetInt(), 10003);
    EXPECT_EQ(received["characters"][12]["level"].GetInt(), 1);
    EXPECT_TRUE(received["player"].IsObject());
    // Once received, never again; the state says so.
    const rapidjson::Document again = Send("mission/receive", "&type=free&ids=" + std::to_string(partyReward));
    ASSERT_TRUE(again.IsObject());
    EXPECT_EQ(again["contents"].Size(), 0u);
    EXPECT_EQ(again["characters"].Size(), 13u);
    const rapidjson::Document after = Send("mission/get_all");
    EXPECT_EQ(after["mission_free"][0]["is_receive"].GetInt(), 1);
    EXPECT_EQ(after["mission_period"][0]["is_receive"].GetInt(), 0);
    const rapidjson::Document daily = Send("mission/receive", "&type=period&ids=" + std::to_string(loginReward));
    ASSERT_EQ(daily["contents"].Size(), 1u);
    EXPECT_EQ(daily["contents"][0]["content_id"].GetInt(), 10004);

    EXPECT_EQ(Code(Send("mission/receive", "&type=weekly&ids=1")), "1002");
    EXPECT_EQ(Code(Send("mission/receive", "&type=free&ids=1,x")), "1002");
    EXPECT_EQ(Code(Send("mission/receive", "&type=free")), "1002");
}

TEST_F(EconomyServer, ShopProductsGiveTheirContentsForGold) {
    const rapidjson::Document coins = Send("shop/purchase", "&product_id=1");
    ASSERT_TRUE(coins.IsObject());
    EXPECT_EQ(coins["player"]["gold"].GetInt(), 190);
    EXPECT_EQ(coins["player"]["coin"].GetInt(), 2500);
    const int ap = coins["player"]["ap"].GetInt();
    const rapidjson::Document ticket = Send("shop/purchase", "&product_id=3");
    ASSERT_TRUE(ticket.IsObject());
    EXPECT_EQ(ticket["player"]["gold"].GetInt(), 185);
    EXPECT_EQ(ticket["player"]["ap"].GetInt(), ap + 10);
    const rapidjson::Document tickets = Send("shop/purchase", "&product_id=7");
    ASSERT_TRUE(tickets.IsObject());
    EXPECT_EQ(tickets["player"]["gold"].GetInt(), 165);
    EXPECT_EQ(tickets["player"]["ap"].GetInt(), ap + 60);
    EXPECT_EQ(Send("wallet_history/get_use_gold_history")["history"].Size(), 3u);
    // The slot products have their own routes; an unknown product is off sale; the gold must cover it.
    EXPECT_EQ(Code(Send("shop/purchase", "&product_id=4")), "1002");
    EXPECT_EQ(Code(Send("shop/purchase", "&product_id=99")), "5900");
    EXPECT_EQ(Code(Send("shop/purchase", "&product_id=x")), "1002");
    const rapidjson::Document large = Send("shop/purchase", "&product_id=2");
    ASSERT_TRUE(large.IsObject());
    EXPECT_EQ(large["player"]["gold"].GetInt(), 65);
    EXPECT_EQ(large["player"]["coin"].GetInt(), 2500 + 10500);        // the running bonus included
    EXPECT_EQ(Code(Send("shop/purchase", "&product_id=2")), "5105");  // 65 gold left
    EXPECT_EQ(Send("item/list")["characters"].Size(), 12u);
}

TEST_F(EconomyServer, TheFriendPointProductSpendsFriendPointsAndNoGold) {
    // The ready account holds 320 friend points; the product takes 200 for 100 coins.
    const rapidjson::Document bought = Send("shop/purchase", "&product_id=8");
    ASSERT_TRUE(bought.IsObject());
    EXPECT_EQ(bought["player"]["friend_point"].GetInt(), 120);
    EXPECT_EQ(bought["player"]["coin"].GetInt(), 1600);
    EXPECT_EQ(bought["player"]["gold"].GetInt(), 200);
    // 120 left: refused, nothing taken; friend points are no gold, so the gold ledger stays empty.
    EXPECT_EQ(Code(Send("shop/purchase", "&product_id=8")), "5101");
    const rapidjson::Document wallet = Send("wallet_history/get_wallet_amount");
    EXPECT_EQ(wallet["coin"].GetInt(), 1600);
    EXPECT_EQ(Send("wallet_history/get_use_gold_history")["history"].Size(), 0u);
}

TEST_F(EconomyServer, CharactersOutsideTeamsAndLinksSellForTheirPrice) {
    // Character 4 is in team 2; 6 and 7 are in no team.
    EXPECT_EQ(Code(Send("resource/sell", "&type=0&ids=6,4&amount=2")), "1002");
    EXPECT_EQ(Code(Send("resource/sell", "&type=0&ids=6,6&amount=2")), "1002");
    EXPECT_EQ(Code(Send("resource/sell", "&type=0&ids=99&amount=1")), "1002");
    EXPECT_EQ(Code(Send("resource/sell", "&type=0&ids=&amount=0")), "1002");
    EXPECT_EQ(Code(Send("resource/sell", "&type=2&ids=101&amount=1")), "1002");  // other items are kept
    EXPECT_EQ(Send("item/list")["characters"].Size(), 12u);                      // nothing of a refused sale happened

    const rapidjson::Document sold = Send("resource/sell", "&type=0&ids=6,7&amount=2");
    ASSERT_TRUE(sold.IsObject());
    EXPECT_EQ(sold["player"]["coin"].GetInt(), 2500);
    ASSERT_EQ(sold["characters"].Size(), 10u);
    for (const auto& character : sold["characters"].GetArray()) {
        EXPECT_NE(character["id"].GetInt(), 6);
        EXPECT_NE(character["id"].GetInt(), 7);
    }
    EXPECT_EQ(Send("item/list")["characters"].Size(), 10u);
    // The next start lists what is left, not the collection the account began with.
    EXPECT_EQ(Send("init/index")["characters"].Size(), 10u);
    EXPECT_EQ(Code(Send("resource/sell", "&type=0&ids=6&amount=1")), "1002");
}

TEST_F(EconomyServer, SoulPiecesSellForTheirSizesPriceAndTheEmptiedStackStaysListed) {
    auto amountOf = [](const rapidjson::Value& items, int id) {
        for (const auto& item : items.GetArray())
            if (item["m_item_id"].GetInt() == id) return item["amount"].GetInt();
        return -1;
    };
    // The sample holds 8 small and 3 middle atk pieces (107, 108), none of the small crt (113), orbs (1).
    for (const char* refused : {"&type=1&ids=107&amount=9", "&type=1&ids=107&amount=0", "&type=1&ids=113&amount=1",
                                "&type=1&ids=1&amount=1", "&type=1&ids=107,108&amount=1", "&type=1&ids=119&amount=1"})
        EXPECT_EQ(Code(Send("resource/sell", refused)), "1002") << refused;
    const rapidjson::Document sold = Send("resource/sell", "&type=1&ids=108&amount=3");
    ASSERT_TRUE(sold.IsObject());
    EXPECT_EQ(sold["player"]["coin"].GetInt(), 1500 + 3 * 500);
    EXPECT_EQ(amountOf(sold["items"], 108), 0);  // listed at 0
    EXPECT_EQ(amountOf(sold["items"], 107), 8);
    EXPECT_FALSE(sold.HasMember("characters"));
    const rapidjson::Document again = Send("resource/sell", "&type=1&ids=107&amount=2");
    ASSERT_TRUE(again.IsObject());
    EXPECT_EQ(amountOf(again["items"], 107), 6);
    EXPECT_EQ(amountOf(again["items"], 108), 0);
    EXPECT_EQ(Code(Send("resource/sell", "&type=1&ids=108&amount=1")), "1002");
}

TEST_F(EconomyServer, AnAndroidPurchaseIsCreditedOnceAgainstItsPayload) {
    EXPECT_EQ(Code(Send("google_play/pre_purchase", "&product_id=com.other.product")), "5602");
    const rapidjson::Document pre = Send("google_play/pre_purchase", "&product_id=com.vantor.sample.gold_100");
    ASSERT_TRUE(pre.IsObject());
    const std::string payload = pre["process_response"]["developer_payload"].GetString();
    EXPECT_EQ(payload.size(), 16u);
    const std::string other = Send("google_play/pre_purchase",
                                   "&product_id=com.vantor.sample.gold_100")["process_response"]["developer_payload"]
                                  .GetString();
    EXPECT_NE(other, payload);

    auto finished = [&](const std::string& order, const std::string& sku, const std::string& state,
                        const std::string& pay, const std::string& signedData) {
        std::string body = signedData.empty() ? "" : "&signed_data=" + signedData;
        body += "&base64_signature=sig&order_id=" + order + "&package_name=com.vantor.sample&sku=" + sku +
                "&purchase_state=" + state + "&purchase_time=1750000000000&purchase_token=token&payload=" + pay;
        return Send("google_play/purchase_finished", body);
    };
    const std::string pack = "com.vantor.sample.gold_100";
    const rapidjson::Document bought = finished("o-1", pack, "0", payload, "");
    ASSERT_TRUE(bought.IsObject());
    EXPECT_EQ(bought["player"]["gold"].GetInt(), 300);
    // The same order again: answered, not credited twice.
    EXPECT_EQ(finished("o-1", pack, "0", payload, "")["player"]["gold"].GetInt(), 300);
    // A payload not given for the product or not given at all, a purchase not finished, purchase data naming
    // another order.
    EXPECT_EQ(Code(finished("o-2", "com.vantor.sample.gold_12000", "0", payload, "")), "5603");
    EXPECT_EQ(Code(finished("o-2", pack, "0", "0123456789abcdef", "")), "5603");
    EXPECT_EQ(Code(finished("o-2", pack, "1", other, "")), "5603");
    const std::string data = R"({"orderId":"o-3","productId":")" + pack + R"(","developerPayload":")" + other + "\"}";
    EXPECT_EQ(Code(finished("o-2", pack, "0", other, data)), "5603");
    const rapidjson::Document signedOne = finished("o-3", pack, "0", other, data);
    ASSERT_TRUE(signedOne.IsObject());
    EXPECT_EQ(signedOne["player"]["gold"].GetInt(), 400);
    EXPECT_EQ(Send("wallet_history/get_charge_history")["history"].Size(), 2u);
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
    EXPECT_EQ(packs, 3u);  // 100, 1000 and its 100 more, 12000
    EXPECT_EQ(MorvaSampleServer::GoldPackQuantity("com.other.product"), std::nullopt);
}

}  // namespace
