// The shop, store-delivery, gacha and wallet requests against the loopback game server: fields and values
// in order, the records handed over and their shared-state updates (also without a listener where the
// server has already charged), the shop's and the store's own error codes, payment secrets kept out of
// every log, and the character-slot dialog's confirmation.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/billing/BillingRecords.h"
#include "game/api/GachaApi.h"
#include "game/api/ShopApi.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/PopupButton.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SimpleRequest.h"
#include "game/common/User.h"
#include "game/model/CharacterModel.h"
#include "game/model/EconomyRecords.h"
#include "game/model/GachaModels.h"
#include "game/model/PlayerModel.h"
#include "game/model/ShopModels.h"
#include "game/model/TeamModel.h"
#include "game/model/TimeBuffItemModel.h"
#include "game/resources/bridge/CharacterListPurchase.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "testsupport/game-api/ApiTable.h"

namespace apitest {
namespace {
using gametest::S;
using Vantor::Common::HTTPResponseWrapper;
using Vantor::Common::User;
using Vantor::Common::Api::BaseApiRequest;
using Vantor::Common::Api::BillingApi;
using Vantor::Common::Api::GachaApi;
using Vantor::Common::Api::ShopApi;
using Vantor::Model::GachaPlayResponse;
using Vantor::Model::PlayerResponse;
using Fields = std::vector<std::pair<std::string, std::string>>;

// The user's player, characters and items are static and outlive a test, so the fixture clears
// them itself. The helpers wait on the loopback server rather than on callbacks, because many of
// these tests pass none.
class ShopRequestTest : public ApiWorldTest {
  protected:
    // Empties the shared slots these tests fill before the base world is torn down. Without this a
    // later test could find, for example, the four characters left by the gacha test and pass or
    // fail on them.
    void TearDown() override {
        User::set_Player(nullptr);
        User::set_Characters(nullptr);
        User::set_Items(nullptr);
        User::set_UsingExpUpItem(nullptr);
        ApiWorldTest::TearDown();
    }
    // The form after "XXX".
    Fields LastFields() {
        // The form is copied, so the result does not depend on requests that arrive later. The
        // first field is dropped unseen, so there must be a request already and it must have at
        // least one field.
        const auto form = Server().Requests().back().form;
        return Fields(form.begin() + 1, form.end());
    }
    // Sends and waits until the server has seen the request and a few frames have passed.
    template <class F>
    void SendAndSettle(const char* path, F send) {
        // The count is taken before sending, so an earlier request to the same path does not end
        // the wait. In the popup test the second purchase waits for a count above 1, not above 0.
        const size_t before = Server().RequestCount(path);
        send();
        Pump([&] { return Server().RequestCount(path) > before; });
        // The server counts a request before the client has handled the answer. These extra frames
        // let the answer take effect, which a test without a callback has no other way to wait
        // for.
        Settle(10);
    }
    // The delegate keeps the bare pointer, so the vector must outlive the request. Codes are
    // appended rather than stored over, so an error reported twice shows as two entries and fails
    // a comparison with one.
    static BaseApiRequest::ErrorCallback* Codes(std::vector<int>* codes) {
        return managed::NewDelegate<BaseApiRequest::ErrorCallback>(
            [codes](HTTPResponseWrapper* r) { codes->push_back(r->get_ErrorCode()); });
    }
};

// Chooses the rows of the shared table that belong here. A row added to the table for one of these
// classes must also get a line in the expected list below, or the walk fails.
const std::set<std::string> kEconomyClasses = {"ShopApi", "BillingApi", "GachaApi", "WalletHistoryApi"};

TEST_F(ShopRequestTest, EveryOperationSendsItsFieldsInOrderAndHandsOverItsRecord) {
    // The values are in sending order, since they are compared as a sequence and not as a map. The
    // record is the short text that SendAnswered makes of what the success callback received.
    struct Expected {
        const char* operation;
        Fields values;
        const char* record;
    };
    // Must follow the order of the table's rows, because the two are matched by position. An
    // operation with an optional argument has a line for each form: PurchaseMaxCharacter sends no
    // field without teams, and one JSON field with them.
    const Expected expected[] = {
        {"ContentPurchase", {{"product_id", "7"}}, "player 1"},
        {"PurchaseMaxCharacter", {}, "max 105"},
        {"PurchaseMaxCharacter", {{"teams", R"({"teams":[]})"}}, "max 105"},
        {"PurchaseMaxTeam", {}, "max 6"},
        {"PurchaseMaxTeam", {{"teams", R"({"teams":[]})"}}, "max 6"},
        {"PurchaseExpUpItem", {{"immediately_item_id", "3"}}, "using true"},
        {"AppleFeatureDelivery", {{"receipt", "receipt-1"}}, "player 1"},
        {"GooglePlayPrePurchase", {{"product_id", "gold_100"}}, "payload pay-1"},
        {"GooglePlayPurchaseFinished",
         {{"signed_data", "signed-1"},
          {"base64_signature", "sig-1"},
          {"order_id", "order-1"},
          {"package_name", "com.example.game"},
          {"sku", "gold_100"},
          {"purchase_state", "0"},
          {"purchase_time", "1700000000123"},
          {"purchase_token", "token-1"},
          {"payload", "pay-1"}},
         "player 1"},
        {"GachaPlay", {{"gacha_id", "1"}}, "drawn 113"},
        {"GetWalletAmount", {}, "page 0/0"},
        {"GetChargeHistory", {{"page", "2"}}, "page 2/3"},
        {"GetUseGoldHistory", {}, "page 2/3"},
        {"GetUseCoinHistory", {{"page", "1"}}, "page 2/3"},
    };
    // Advances only on rows of the chosen classes, so it is the position in the expected list and
    // not in the table.
    size_t walked = 0;
    for (const gameapitest::ApiRow& row : gameapitest::ApiTable()) {
        if (kEconomyClasses.count(row.className) == 0) continue;
        SCOPED_TRACE(std::string(row.className) + "." + row.operation + "(" + row.arguments + ")");
        // Stops the test when the table has more rows than the list, before the next line would
        // read past the array's end.
        ASSERT_LT(walked, std::size(expected));
        const Expected& want = expected[walked++];
        // A fatal check, because one row out of place would shift each later pair and bury the
        // cause under unrelated mismatches.
        ASSERT_STREQ(row.operation, want.operation);
        const gameapitest::ApiOutcome outcome = SendAnswered(row);
        EXPECT_EQ(outcome.successes, 1);
        EXPECT_EQ(outcome.record, want.record);
        const gameapitest::GameRequest sent = Server().Requests().back();
        EXPECT_EQ(sent.raw.path, std::string("/") + row.path);
        EXPECT_TRUE(sent.signatureValid);
        // LastFields leaves this field out without looking at it, so its name is checked here.
        EXPECT_EQ(sent.form.front().first, "XXX");
        EXPECT_EQ(LastFields(), want.values);
        std::vector<std::string> names;
        for (const auto& field : want.values) names.push_back(field.first);
        // Ties the values above to the table's own list of field names, so that neither can change
        // without the other.
        EXPECT_EQ(names, std::vector<std::string>(row.fields.begin(), row.fields.end()));
    }
    // Catches the opposite case: a table with too few rows ends the loop early without any failure
    // inside it.
    EXPECT_EQ(walked, std::size(expected));
}

TEST_F(ShopRequestTest, PurchasesReplaceTheSharedPlayerEvenWithoutAListener) {
    Server().Answer("shop/purchase", gameapitest::SignedBody(R"({"player":{"id":4,"gold":90}})"));
    // With both callbacks null, the shared player is the only sign that the answer was read at
    // all.
    SendAndSettle("shop/purchase", [] { managed::New<ShopApi>()->ContentPurchase(7, nullptr, nullptr); });
    ASSERT_NE(User::get_Player(), nullptr);
    EXPECT_EQ(User::get_Player()->get_Id(), 4);

    // The boost's answer: the player and the running boost both reach the user; the caller hears the boost.
    Server().Answer(
        "shop/purchase_exp_up_item",
        gameapitest::SignedBody(R"({"player":{"id":5},"expired_at":"2026-12-18T15:30:00+00:00","using_now":true})"));
    // Besides signalling that the answer has come, the pointer is kept to compare with the user's
    // running boost.
    Vantor::Model::UsedTimeBuffItemModel* heard = nullptr;
    managed::New<ShopApi>()->PurchaseExpUpItem(
        3, managed::NewDelegate<ShopApi::TimeBuffCallback>([&heard](Vantor::Model::UsedTimeBuffItemModel* buff) {
            heard = buff;
        }),
        nullptr);
    Pump([&] { return heard != nullptr; });
    // The wait ended on the callback, so this also shows that the shared state is in place once
    // the caller has been told.
    EXPECT_EQ(User::get_Player()->get_Id(), 5);
    // Compares pointers: the user and the caller hold the same boost object, not two readings of
    // the answer.
    EXPECT_EQ(User::get_UsingExpUpItem(), heard);
    EXPECT_TRUE(heard->get_IsEnabled());

    // A team-slot answer without the player it charged is malformed: the caller hears code 0, the user keeps
    // the player it had.
    Server().Answer("shop/purchase_max_team", gameapitest::SignedBody(R"({"max_team":6,"teams":[]})"));
    // The success callback fails the test if it runs, so the malformed answer may reach the caller
    // only as an error.
    std::vector<int> codes;
    managed::New<ShopApi>()->PurchaseMaxTeam(
        managed::NewDelegate<ShopApi::TeamListCallback>([](Vantor::Model::TeamListResponse*) { FAIL(); }),
        Codes(&codes));
    Pump([&] { return !codes.empty(); });
    EXPECT_EQ(codes, std::vector<int>{0});
    // Id 5 comes from the boost's answer above. A null here would mean that the missing player had
    // been written over it.
    EXPECT_EQ(User::get_Player()->get_Id(), 5);
}

// For 5900 and 5902 the shop closes the quantity popup, shows the server's message and keeps the
// error from the caller. With 7777 it is the other way round: the popup stays open and the caller
// gets the code.
TEST_F(ShopRequestTest, TheShopAnswersASoldOutProductAndAnExpiredBoostItself) {
    struct Case {
        int code;
        bool shopHandles;
    };
    using Vantor::Common::PopupButton;
    using Vantor::Common::QuantityConfirmPopup;
    for (const Case& c : {Case{5900, true}, Case{5902, true}, Case{7777, false}}) {
        SCOPED_TRACE(c.code);
        // The popups are shared by the cases, so what one case left open must go before the next
        // is judged.
        ClearPopups();
        // The purchase was confirmed in the quantity popup, which stays up while the request runs.
        QuantityConfirmPopup::ResetForTests();
        QuantityConfirmPopup::get_Instance()->Open(S("buy"), S("sure?"), QuantityConfirmPopup::UseItemType::Coin, 10, 5,
                                                   PopupButton::No(nullptr), PopupButton::Yes(nullptr), false);
        // The check on closing means something only if the popup was open before the request went
        // out.
        ASSERT_TRUE(QuantityConfirmPopup::get_Instance()->get_IsShowPopup());
        Server().Fail("shop/purchase", c.code, "error_sample");
        std::vector<int> codes;
        // Waits on the server and not on the codes, which stay empty in the two cases the shop
        // handles.
        SendAndSettle("shop/purchase", [&] {
            managed::New<ShopApi>()->ContentPurchase(
                7, managed::NewDelegate<ShopApi::PlayerCallback>([](PlayerResponse*) { FAIL(); }), Codes(&codes));
        });
        EXPECT_EQ(QuantityConfirmPopup::get_Instance()->get_IsShowPopup(), !c.shopHandles);
        if (c.shopHandles) {
            EXPECT_TRUE(codes.empty());
            EXPECT_TRUE(Popup().shown);
            EXPECT_EQ(Popup().message, "Sample error");
        } else {
            EXPECT_EQ(codes, std::vector<int>{c.code});
        }
    }
}

// Of the four codes only 5601 is a refusal: it gives the popup and then one callback. For 1004, -1
// and 7777 the test expects silence, neither a popup nor a callback.
TEST_F(ShopRequestTest, OnlyTheStoreDeliveryRefusalsShowAPopupAndReachTheCaller) {
    struct Case {
        int code;
        bool refusal;  // the server's popup, then the caller's error callback
    };
    for (const Case& c : {Case{5601, true}, Case{1004, false}, Case{-1, false}, Case{7777, false}}) {
        SCOPED_TRACE(c.code);
        ClearPopups();
        Server().Fail("apple_feature_delivery/deliver", c.code, "error_sample");
        std::vector<int> codes;
        // Three of the four cases expect nothing to happen, so there is no event to wait for. The
        // settling frames give an unwanted popup or callback time to appear.
        SendAndSettle("apple_feature_delivery/deliver", [&] {
            managed::New<BillingApi>()->AppleFeatureDelivery(
                S("receipt-1"), managed::NewDelegate<BillingApi::PlayerCallback>([](PlayerResponse*) { FAIL(); }),
                Codes(&codes));
        });
        EXPECT_EQ(codes, c.refusal ? std::vector<int>{c.code} : std::vector<int>{});
        EXPECT_EQ(Popup().shown, c.refusal);
        if (c.refusal) {
            EXPECT_EQ(Popup().title, "");
            EXPECT_EQ(Popup().message, "Sample error");
        }
    }
}

TEST_F(ShopRequestTest, PaymentSecretsNeverReachALog) {
    // The results are dropped on purpose: only what is written from here on is to be searched.
    TakeEngineLog();
    TakeLoggerLines();
    for (const gameapitest::ApiRow& row : gameapitest::ApiTable()) {
        // Only these rows carry the receipt, the signatures and the tokens that are searched for
        // below.
        if (std::string(row.className) != "BillingApi") continue;
        const gameapitest::ApiOutcome outcome = SendAnswered(row);
    }
    // An Android purchase without signed data sends the rest; its "signed_data is null" line goes to the
    // game's quiet debug facade, so neither the engine log nor a logger shows it.
    auto* unsigned_ = managed::New<Pinwale::Billing::PurchasedProduct>(
        S("gold_100"), S(""), S("sig-1"), S("order-1"), S("pkg"), int64_t{1}, 0, S("token-1"), S("pay-1"));
    SendAndSettle("google_play/purchase_finished",
                  [&] { managed::New<BillingApi>()->GooglePlayPurchaseFinished(unsigned_, nullptr, nullptr); });
    // The field is left out altogether rather than sent empty, and the remaining fields still go
    // out.
    EXPECT_FALSE(Server().Requests().back().HasField("signed_data"));
    EXPECT_EQ(Server().Requests().back().Field("payload"), "pay-1");

    std::vector<std::string> lines = TakeEngineLog();
    const std::vector<std::string> logger = TakeLoggerLines();
    lines.insert(lines.end(), logger.begin(), logger.end());
    bool saidUnsigned = false;
    for (const std::string& line : lines) {
        saidUnsigned = saidUnsigned || line.find("signed_data is null") != std::string::npos;
        // These are the values the calls above really sent, so the search has something to find.
        // On a failure the whole offending line is printed.
        for (const char* secret : {"receipt-1", "signed-1", "sig-1", "token-1", "pay-1"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    EXPECT_FALSE(saidUnsigned);
}

// The box starts with two characters and the draw adds two, so it ends with four. The drawn ones
// take indexes 2 and 3, continuing the zero-based positions of the box instead of starting again
// at 0.
TEST_F(ShopRequestTest, AGachaDrawContinuesTheBoxAndAppliesEvenWithoutAListener) {
    auto* box = managed::New<User::CharacterList>();
    for (int32_t id : {1, 2}) {
        auto* owned = managed::New<Vantor::Model::CharacterModel>();
        owned->set_Id(id);
        box->Add(owned);
    }
    User::set_Characters(box);
    Server().Answer("gacha/play", gameapitest::SignedBody(
                                      R"({"characters":[{"id":9,"m_character_id":113},{"id":10,"m_character_id":113}],)"
                                      R"("player":{"id":3},"items":[{"m_item_id":4,"amount":2}]})"));
    SendAndSettle("gacha/play", [] { managed::New<GachaApi>(1)->GachaPlay(nullptr, nullptr); });
    // Fatal, because the next lines index the third and fourth entries.
    ASSERT_EQ(User::get_Characters()->Count(), 4);
    EXPECT_EQ((*User::get_Characters())[2]->get_CharacterIndex(), 2);
    EXPECT_EQ((*User::get_Characters())[3]->get_CharacterIndex(), 3);
    EXPECT_EQ(User::get_Player()->get_Id(), 3);
    EXPECT_EQ(User::get_Items()->Count(), 1);

    // A malformed draw (no player) changes nothing.
    Server().Answer("gacha/play", gameapitest::SignedBody(R"({"characters":[{"id":11}]})"));
    // Only the error callback is given here, and its call marks the moment when the bad answer has
    // been dealt with.
    std::vector<int> codes;
    managed::New<GachaApi>(1)->GachaPlay(nullptr, Codes(&codes));
    Pump([&] { return !codes.empty(); });
    // Character 11 was readable by itself, yet it is not added: the answer is taken whole or not
    // at all.
    EXPECT_EQ(User::get_Characters()->Count(), 4);
}

// The number of slots gained is the new maximum less the one before the purchase, 105 - 100 = 5.
// It fills the label to give "5 slots", and that in turn fills the success text to give "Bought 5
// slots".
TEST_F(ShopRequestTest, TheCharacterSlotConfirmationSendsThePurchaseAndCountsTheSlotsGained) {
    // Each line holds a key, the Japanese text and the English text, parted by tabs. The
    // expectations below use the English column.
    AddTextResources({{"Default/I18n/shop",
                       "ui_extend_character_label\t{quantity}枠\t{quantity} slots\n"
                       "shop_item_purchase_success\t{product}を購入しました\tBought {product}\n"
                       "ui_common_purchase_success_caption\t購入完了\tPurchased\nui_close\t閉じる\tClose\n"}});
    using Vantor::Common::Extend::CharacterListPurchase;
    using Vantor::Model::PurchaseMaxCharacterResponse;
    // The two cases cross the options: one has a continuation and no teams, the other has teams
    // and no continuation.
    struct Case {
        bool teams;
        bool continuation;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.teams);
        ClearPopups();
        // Set anew for each case, because the answer of the case before left the shared player at
        // 105 and the gain would come out as 0.
        User::UpdatePlayer(Vantor::Model::PlayerModel::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":1,"max_character":100})"))));
        Server().Answer("shop/purchase_max_character",
                        gameapitest::SignedBody(R"({"max_character":105,"player":{"id":1,"max_character":105}})"));
        int heard = 0;
        // The list is empty but present. It is the presence of the request object, not its
        // content, that decides whether the teams field is sent.
        auto* teams = c.teams ? managed::New<Vantor::Model::TeamListRequest>(
                                    managed::New<Vantor::Model::TeamListRequest::TeamList>(), 0)
                              : nullptr;
        auto* continuation = c.continuation ? managed::NewDelegate<CharacterListPurchase::SuccessCallback>(
                                                  [&heard](PurchaseMaxCharacterResponse*) { ++heard; })
                                            : nullptr;
        auto* purchase = managed::New<CharacterListPurchase>(continuation, teams, nullptr);
        purchase->OnConfirm();
        // Read before any frame is pumped, so the old maximum is already kept when the purchase is
        // sent. It could not be taken from the user afterwards, as the answer replaces the player.
        EXPECT_EQ(purchase->beforeMaxCharacter, 100);
        Pump([&] { return Popup().shown; });
        EXPECT_EQ(Popup().title, "Purchased");
        EXPECT_EQ(Popup().message, "Bought 5 slots");
        // The popup appears with or without a continuation, and a given one has run exactly once
        // by the time it is shown.
        EXPECT_EQ(heard, c.continuation ? 1 : 0);
        EXPECT_EQ(Server().Requests().back().HasField("teams"), c.teams);
        EXPECT_EQ(User::get_Player()->get_MaxCharacter(), 105);
    }
}

}  // namespace
}  // namespace apitest
