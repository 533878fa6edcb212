// The shop's commands over master data the suite writes and the loopback game server: the gacha list in store
// order, ticket gachas by their end (the end itself excluded) with the last held ticket counting and the order
// of the first layout row, banners by descending layout order appending their characters, the gacha type of a
// draw info, draws (one info per drawn character in answer order, repeats kept and flagged new, a new list per
// draw), failures reaching the failure message once with the player untouched, the tutorial's draw, the content
// types, and the gold popup's entry keeping the last callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableObject.h"
#include "game/common/AppTime.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/TutorialManager.h"
#include "game/menus/shop/ShopCommand.h"
#include "game/menus/shop/tests/ShopTestWorld.h"
#include "game/model/GachaModels.h"
#include "game/model/ShopModels.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/DateTime.h"

namespace shop_command_tests {
namespace {
using gametest::S;
using gametest::U;
using namespace Vantor::Menus::Shop;
using shoptest::Character;
using shoptest::Gacha;
using shoptest::Layout;
using Vantor::Model::GachaDrawInfo;

// Character rows name themselves with keys like chara_name_11, so a draw info for character 11
// reads "Eleven". Gacha and product names have no entry here, and the tests expect their keys back
// unchanged.
const rewardstest::Texts kTexts = {
    {"shop_purchase_failed", "The purchase failed"},
    {"chara_name_11", "Eleven"},
    {"chara_name_12", "Twelve"},
    {"chara_name_13", "Thirteen"},
};

// Each test drives the two commands and reads the outcome from the view models they were built on.
// The world starts past the tutorial, with 1000 gold and no characters, so a draw goes to
// gacha/play unless a test swaps the player.
class ShopCommandTest : public shoptest::ShopWorldTest {
  protected:
    // The base world comes first, then the static time and tutorial state is reset so nothing
    // carries over from an earlier test. The clock and master data are in place before any command
    // is built.
    void SetUp() override {
        ShopWorldTest::SetUp();
        Vantor::Common::AppTime::ResetForTests();
        Vantor::Managers::TutorialManager::ResetForTests();
        SetDeviceZone("UTC");
        // Noon is chosen against the rows below: it is exactly gacha 6's end and one second before
        // gacha 8's. Moving it changes which ticket gachas the tests expect.
        SetDeviceClock(managed::corlib::DateTime(2026, 6, 1, 12, 0, 0, managed::corlib::DateTimeKind::Utc));
        // Gachas 5 and 8 share ticket 1601. Gacha 5's layout rows have order 7 before 9, so first
        // and highest differ, and layout row 3 has content id 0 to stand for an empty banner.
        WriteMaster(shoptest::ShopMaster(
            kTexts, {{"m_gacha",
                      {Gacha(1, "GACHA_NORMAL", "normal", 50), Gacha(2, "GACHA_NORMAL", "normal", 500, "10"),
                       Gacha(5, "GACHA_TICKET", "ticket", 1, "", "1601", "2099-12-31 23:59:59", "4"),
                       Gacha(6, "GACHA_TICKET", "ticket", 1, "", "1602", "2026-06-01 12:00:00"),
                       Gacha(8, "GACHA_TICKET", "ticket", 2, "", "1601", "2026-06-01 12:00:01")}},
                     {"m_gacha_layout",
                      {Layout(1, 1, 1, 11), Layout(2, 1, 3, 12), Layout(3, 1, 2, 0), Layout(4, 5, 7, 11),
                       Layout(5, 5, 9, 12), Layout(6, 8, 4, 13)}},
                     {"m_character", {Character(11, 5), Character(12, 4), Character(13, 3)}}}));
        model_.Reset(managed::New<ShopViewModel>());
        command_.Reset(managed::New<ShopCommand>(model_.Get()));
        itemModel_.Reset(managed::New<ShopItemViewModel>());
        itemCommand_.Reset(managed::New<ShopItemCommand>(itemModel_.Get()));
        // The failure cases compare against this state: gold must still be 1000 and the character
        // list empty.
        shoptest::SetPlayer(1000, 100, 0);
        // Drops what the set-up logged, so a later search of the logger sees only the lines of the
        // test itself.
        TakeLoggerLines();
    }

    // Draws gacha 1 and waits for the result or the failure.
    void Draw(const char* type = "character") {
        // Fit for the first draw of a test only: a result left by an earlier draw would end the
        // wait below at once. Failures end it only if CountFailures was called before.
        itemCommand_->GachaPurchase(1, S(type));
        Pump([&] { return itemModel_->get_GachaResult()->get_Value() != nullptr || failures_ > 0; });
    }
    // Counts notifications without looking at the text, so a change back to null may count as
    // well. Callers that clear the message zero the counter afterwards.
    void CountFailures() {
        itemModel_->get_FailedMessage()->Bind(managed::NewDelegate<Pinwale::BindableObject<System::String*>::Handler>(
            [this](System::Object*, Pinwale::PropertyChangedEventArgs<System::String*>*) { ++failures_; }));
    }

    managed::Handle<ShopViewModel> model_;
    managed::Handle<ShopCommand> command_;
    managed::Handle<ShopItemViewModel> itemModel_;
    managed::Handle<ShopItemCommand> itemCommand_;
    int failures_ = 0;
};

TEST_F(ShopCommandTest, TheGachaListHoldsEveryRowInStoreOrder) {
    command_->RequestShopItemsList();
    ShopViewModel::ItemList* list = model_->get_ShopItemModelsList()->get_Value();
    ASSERT_NE(list, nullptr);
    std::vector<int> ids;
    for (int32_t i = 0; i < list->get_Count(); ++i) ids.push_back(list->get_Item(i)->get_Id());
    // Gacha 6 is listed although its end has been reached: the end filter belongs to the ticket
    // list, not to this one.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 5, 6, 8}));
    // Index 2 is gacha 5, the one row given a news id.
    Vantor::Model::ShopItemModel* ticket = list->get_Item(2);
    EXPECT_EQ(U(ticket->get_Name()), "gacha_name_5");
    EXPECT_EQ(ticket->get_Price(), 1);
    EXPECT_EQ(ticket->get_ContentType(), Vantor::Model::ShopItemModel::ItemType::Gacha);
    EXPECT_EQ(U(ticket->get_DrawGachaContentType()), "character");
    EXPECT_EQ(ticket->get_NewsId().GetValueOrDefault(), 4);
    // HasValue is asked here because GetValueOrDefault would give 0 for a missing id and hide the
    // difference between NULL and zero.
    EXPECT_FALSE(list->get_Item(0)->get_NewsId().get_HasValue());
}

TEST_F(ShopCommandTest, TicketGachasEndingNowAreLeftOutAndTheLastHeldTicketCounts) {
    // Two stacks of ticket 1601: the later one counts; 1602 is not held.
    shoptest::SetItems({{1601, 2}, {900, 9}, {1601, 3}});
    // The ticket list goes into the model passed with the request, not into the one the command
    // was built on.
    auto* ticketModel = managed::New<ShopTicketViewModel>();
    command_->RequestTicketGachaList(ticketModel);
    ShopViewModel::TicketList* list = ticketModel->get_ShopTicketItemModelList()->get_Value();
    ASSERT_NE(list, nullptr);
    std::vector<int> ids, amounts, orders;
    for (int32_t i = 0; i < list->get_Count(); ++i) {
        ids.push_back(list->get_Item(i)->get_Id());
        amounts.push_back(list->get_Item(i)->get_TicketAmount());
        orders.push_back(list->get_Item(i)->get_Order());
    }
    // Gacha 6 ends at the clock's instant; gacha 8 a second later.
    EXPECT_EQ(ids, (std::vector<int>{5, 8}));
    // Both gachas take ticket 1601, held as stacks of 2 and then 3. The expected 3 is the last
    // stack alone; a sum would give 5.
    EXPECT_EQ(amounts, (std::vector<int>{3, 3}));
    // The first layout row read, not the highest.
    EXPECT_EQ(orders, (std::vector<int>{7, 4}));
    // The total adds up per gacha, not per ticket: 3 for gacha 5 plus 3 for gacha 8, though both
    // draw on the same stack.
    EXPECT_EQ(command_->GetTicketAllAmount(), 6);

    shoptest::SetItems({});
    // No new list was requested since the items changed, so the total has to come from the items
    // held at the time of the call.
    EXPECT_EQ(command_->GetTicketAllAmount(), 0);
    // A second later gacha 8 has ended too.
    AdvanceDeviceClock(managed::corlib::TimeSpan(0, 0, 1));
    command_->RequestTicketGachaList(ticketModel);
    // Gacha 5 remains although no ticket is held any more: an amount of zero does not take a gacha
    // off the list.
    EXPECT_EQ(ticketModel->get_ShopTicketItemModelList()->get_Value()->get_Count(), 1);
}

// Gacha 1 has orders 1, 3 and 2 with contents 11, 12 and 0. Sorted downwards that is 12, 0, 11,
// and dropping the row without content leaves 12, 11.
TEST_F(ShopCommandTest, BannersComeByDescendingOrderWithoutEmptyRowsAndAppendTheirCharacters) {
    command_->RequestBannerList(1);
    ShopCommand::BannerList* banners = model_->get_BannerModelList()->get_Value();
    ASSERT_NE(banners, nullptr);
    ASSERT_EQ(banners->get_Count(), 2);
    EXPECT_EQ(banners->get_Item(0)->get_ContentId(), 12);
    EXPECT_EQ(banners->get_Item(0)->get_LayoutOrder(), 3);
    // The path ends in the layout row's id, 2, which shows that the banner was built from that row
    // and not from its content id 12.
    EXPECT_EQ(U(banners->get_Item(0)->get_MainImgPath()), "Shop/Banner/banner_2");
    EXPECT_EQ(banners->get_Item(0)->get_MGachaId(), 1);
    ASSERT_NE(banners->get_Item(0)->get_Character(), nullptr);
    EXPECT_EQ(banners->get_Item(0)->get_Character()->get_MCharacterId(), 12);
    EXPECT_EQ(banners->get_Item(1)->get_ContentId(), 11);
    EXPECT_EQ(model_->get_CharacterModelList()->get_Count(), 2);
    // Never cleared: another request appends again; a gacha without such rows adds nothing.
    command_->GetBannerList(1);
    EXPECT_EQ(model_->get_CharacterModelList()->get_Count(), 4);
    // Gacha 2 has no layout rows; the answer is an empty list, not null, so callers can read its
    // count.
    EXPECT_EQ(command_->GetBannerList(2)->get_Count(), 0);
    EXPECT_EQ(model_->get_CharacterModelList()->get_Count(), 4);
}

TEST_F(ShopCommandTest, TheGachaTypeOfADrawInfo) {
    // Without a draw info there is no gacha to look up, and the fallback is a fixed word instead
    // of an exception.
    EXPECT_EQ(U(command_->GetGachaContent(nullptr)), "default");
    // The info is made with content type "character" in both calls, so the differing answers below
    // can only come from the gacha id: 5 is a ticket row, 1 a normal one.
    GachaDrawInfo* ticket = ShopItemCommand::CreateGachaDrawInfo(5, 11, S("character"), false);
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(U(command_->GetGachaContent(ticket)), "GACHA_TICKET");
    EXPECT_EQ(U(command_->GetGachaContent(ShopItemCommand::CreateGachaDrawInfo(1, 11, S("character"), false))),
              "GACHA_NORMAL");
}

// Two spellings give an info, and the match is case-sensitive: "character" is accepted while
// "Character" is not. Other types give null, which callers must expect.
TEST_F(ShopCommandTest, DrawInfosByContentType) {
    struct Case {
        const char* type;
        bool made;
    };
    for (const Case& c : {Case{"character", true}, Case{"CharacterGacha", true}, Case{"item", false},
                          Case{"Character", false}, Case{"", false}}) {
        SCOPED_TRACE(c.type);
        GachaDrawInfo* info = ShopItemCommand::CreateGachaDrawInfo(2, 11, S(c.type), true);
        EXPECT_EQ(info != nullptr, c.made);
        if (info == nullptr) continue;
        EXPECT_EQ(info->get_GachaId(), 2);
        EXPECT_EQ(info->get_ContentId(), 11);
        // Rarity, name and attack come from the master row of character 11 and its text, while the
        // gacha id and the new flag are the arguments passed in.
        EXPECT_EQ(info->get_Rarity(), 5);
        EXPECT_EQ(U(info->get_Name()), "Eleven");
        EXPECT_EQ(info->get_MaxAtk(), 500);
        EXPECT_TRUE(info->get_IsNew());
    }
    // A null type is treated like an unknown one and must not throw.
    EXPECT_EQ(ShopItemCommand::CreateGachaDrawInfo(2, 11, nullptr, true), nullptr);
}

TEST_F(ShopCommandTest, ADrawGivesOneInfoPerCharacterInAnswerOrderAndANewListEachTime) {
    // Ids repeat on purpose. With 11 and 13 listed as new, both copies of each are flagged, so
    // four of the ten infos are new and every 12 is not.
    const std::vector<int> drawn = {12, 11, 13, 11, 12, 12, 13, 12, 12, 12};
    // This one answer serves both draws of the test. Its player holds 500 gold, which replaces the
    // 1000 from the set-up.
    Server().Answer("gacha/play", gameapitest::SignedBody(shoptest::DrawAnswer(drawn, {11, 13}, 500)));
    int changes = 0;
    // Bound before the first draw so that both results are counted.
    itemModel_->get_GachaResult()->Bind(
        managed::NewDelegate<Pinwale::BindableObject<ShopItemViewModel::DrawList*>::Handler>(
            [&changes](System::Object*, Pinwale::PropertyChangedEventArgs<ShopItemViewModel::DrawList*>*) {
                ++changes;
            }));
    Draw();
    ShopItemViewModel::DrawList* result = itemModel_->get_GachaResult()->get_Value();
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->get_Count(), 10);
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(result->get_Item(i)->get_ContentId(), drawn[i]);
        EXPECT_EQ(result->get_Item(i)->get_IsNew(), drawn[i] == 11 || drawn[i] == 13) << i;
        EXPECT_EQ(result->get_Item(i)->get_GachaId(), 1);
    }
    const std::vector<gameapitest::GameRequest> requests = Server().Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Field("gacha_id"), "1");
    // The balance is taken from the answer's player; the price of 50 would have left 950.
    EXPECT_EQ(Vantor::Common::User::get_Player()->get_Gold(), 500);

    // The same draw again is a new list, so the handlers hear it.
    itemCommand_->GachaPurchase(1, S("character"));
    // Waits on the second notification, since the first result is still set and waiting for a
    // non-null value would return before the answer arrives.
    Pump([&] { return changes == 2; });
    EXPECT_NE(itemModel_->get_GachaResult()->get_Value(), result);
}

TEST_F(ShopCommandTest, AFailedDrawSetsTheFailureMessageOnceAndLeavesThePlayer) {
    CountFailures();
    struct Case {
        const char* name;
        gameapitest::GameReply reply;
    };
    gameapitest::GameReply code;
    code.errorCode = "3001";
    code.dictKey = "error_exception_not-enough-gold";
    // The second case is a correctly signed answer that holds a character but no player. It must
    // fail as a whole, without keeping the character.
    const Case cases[] = {
        {"error code", code},
        {"answer without a player", gameapitest::SignedBody(R"({"characters":[{"id":1,"m_character_id":11}]})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failures_ = 0;
        // Both cases end in the same text, so the message is cleared first to make the next one a
        // change. The counter is zeroed again after it in case the clearing itself was counted.
        itemModel_->get_FailedMessage()->set_Value(nullptr);
        failures_ = 0;
        ClearPopups();
        Server().Answer("gacha/play", c.reply);
        itemCommand_->GachaPurchase(1, S("character"));
        Pump([&] { return failures_ > 0; });
        // The wait above stops at the first message; settling afterwards gives a second one the
        // chance to arrive and break the count of one.
        Settle();
        EXPECT_EQ(failures_, 1);
        EXPECT_EQ(U(itemModel_->get_FailedMessage()->get_Value()), "The purchase failed");
        EXPECT_EQ(itemModel_->get_GachaResult()->get_Value(), nullptr);
        EXPECT_EQ(Vantor::Common::User::get_Player()->get_Gold(), 1000);
        // Matters most for the answer without a player, whose character must not reach the user's
        // list.
        EXPECT_EQ(Vantor::Common::User::get_Characters()->get_Count(), 0);
        bool logged = false;
        for (const std::string& line : TakeLoggerLines("Error"))
            logged = logged || line.find("The purchase failed") != std::string::npos;
        EXPECT_TRUE(logged);
    }
    // A lost answer is the request base's: after its resends it offers a retry, and the draw hears nothing.
    failures_ = 0;
    ClearPopups();
    gameapitest::GameReply lost;
    lost.drop = true;
    Server().Answer("gacha/play", lost);
    itemCommand_->GachaPurchase(1, S("character"));
    // The popup is the sign to wait for, because neither the result nor the failure message
    // changes on a lost answer.
    Pump([&] { return Popup().shown; });
    EXPECT_EQ(failures_, 0);
    EXPECT_EQ(Vantor::Common::User::get_Player()->get_Gold(), 1000);
}

TEST_F(ShopCommandTest, PurchaseDrawsGachasOnly) {
    Server().Answer("gacha/play", gameapitest::SignedBody(shoptest::DrawAnswer({11}, {})));
    auto* item = managed::New<Vantor::Model::ShopItemModel>();
    item->set_Id(1);
    item->set_DrawGachaContentType(S("character"));
    // Id and draw content type already describe a valid draw, so the item's content type alone
    // decides that nothing is sent.
    item->set_ContentType(Vantor::Model::ShopItemModel::ItemType::Coin);
    itemCommand_->Purchase(item);
    // A wrongly sent request needs time to reach the server; without settling, the zero below
    // could pass too early.
    Settle();
    EXPECT_EQ(Server().RequestCount("gacha/play"), 0u);
    item->set_ContentType(Vantor::Model::ShopItemModel::ItemType::Gacha);
    itemCommand_->Purchase(item);
    Pump([&] { return itemModel_->get_GachaResult()->get_Value() != nullptr; });
    EXPECT_EQ(itemModel_->get_GachaResult()->get_Value()->get_Count(), 1);
}

TEST_F(ShopCommandTest, TheTutorialDrawPostsItsOwnPathWithoutAField) {
    auto* player = managed::New<Vantor::Model::PlayerModel>();
    // User type 0 puts the player in the tutorial; the set-up's player has 1 and is past it.
    player->set_UserType(0);
    Vantor::Common::User::set_Player(player);
    ASSERT_TRUE(Vantor::Managers::TutorialManager::get_Instance()->get_IsTutorial());
    Server().Answer("tutorial/gacha_play", gameapitest::SignedBody(shoptest::DrawAnswer({13}, {13})));
    // Gacha 7 has no master row in this suite. The draw still works, and its info carries the id
    // that was passed in.
    itemCommand_->GachaPurchase(7, S("character"));
    Pump([&] { return itemModel_->get_GachaResult()->get_Value() != nullptr; });
    ShopItemViewModel::DrawList* result = itemModel_->get_GachaResult()->get_Value();
    ASSERT_EQ(result->get_Count(), 1);
    EXPECT_EQ(result->get_Item(0)->get_GachaId(), 7);
    EXPECT_EQ(result->get_Item(0)->get_ContentId(), 13);
    EXPECT_TRUE(result->get_Item(0)->get_IsNew());
    EXPECT_EQ(Server().RequestCount("gacha/play"), 0u);
    const std::vector<gameapitest::GameRequest> requests = Server().Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The body carries only the base's placeholder field.
    ASSERT_EQ(requests[0].form.size(), 1u);
    EXPECT_EQ(requests[0].form[0].first, "XXX");

    // The answer's player has left the tutorial; this one has not.
    Vantor::Common::User::set_Player(player);
    CountFailures();
    gameapitest::GameReply refused;
    refused.errorCode = "3001";
    Server().Answer("tutorial/gacha_play", refused);
    itemCommand_->GachaPurchase(7, S("character"));
    // The earlier draw left a result in the model, so only the failure count can tell that this
    // second draw has finished.
    Pump([&] { return failures_ > 0; });
    EXPECT_EQ(U(itemModel_->get_FailedMessage()->get_Value()), "The purchase failed");
}

TEST_F(ShopCommandTest, TheGoldPopupEntryOpensWithProductsAndKeepsTheLastCallback) {
    // No gold product on this platform's store: nothing opens and nothing is kept.
    WriteMaster(shoptest::ShopMaster(kTexts, {{"m_apple_product", {}}, {"m_google_product", {}}}));
    int first = 0, second = 0;
    // With no product to show, the call returns before storing the callback, so a popup that never
    // opened leaves none behind.
    itemCommand_->GoldPurchase(managed::NewDelegate<System::Action>([&first] { ++first; }));
    EXPECT_EQ(itemCommand_->ActionCompleteGoldPopup.Get(), nullptr);
    EXPECT_FALSE(LevelRequested("GoldPopup"));

    // The same product is written for both stores, so the test does not depend on which table the
    // platform reads.
    WriteMaster(shoptest::ShopMaster(kTexts, {{"m_apple_product",
                                               {{{"id", "1"},
                                                 {"product_id", "gold_100"},
                                                 {"is_enable", "1"},
                                                 {"price", "120"},
                                                 {"content_quantity", "100"},
                                                 {"name", "gold_100"}}}},
                                              {"m_google_product",
                                               {{{"id", "1"},
                                                 {"product_id", "gold_100"},
                                                 {"is_enable", "1"},
                                                 {"price", "120"},
                                                 {"content_quantity", "100"},
                                                 {"name", "gold_100"}}}}}));
    auto* firstAction = managed::NewDelegate<System::Action>([&first] { ++first; });
    auto* secondAction = managed::NewDelegate<System::Action>([&second] { ++second; });
    itemCommand_->GoldPurchase(firstAction);
    itemCommand_->GoldPurchase(secondAction);
    // The callback is replaced, not combined: after two calls only the second delegate is held,
    // compared here by identity.
    EXPECT_EQ(itemCommand_->ActionCompleteGoldPopup.Get(), secondAction);
    // The popup receives its products through the scene's parameter under "items", so a value
    // there shows that they were handed over.
    auto* items = Vantor::Common::SceneManager::get_Instance()
                      ->GetParameter(Vantor::Common::Scenes::GoldPopup)
                      ->Get<System::Object*>("items");
    EXPECT_NE(items, nullptr);
}

// The product's name has no text in this suite, so the key product_coin is expected, and the
// amount comes from content_quantity.
TEST_F(ShopCommandTest, TheContentInfoOfACoinProduct) {
    WriteMaster(shoptest::ShopMaster(kTexts, {{"m_product",
                                               {{{"id", "3"}, {"name", "product_coin"}, {"content_quantity", "1000"}},
                                                {{"id", "4"}, {"name", "product_empty"}}}}}));
    Vantor::Model::ContentPurchasedInfo* info = itemCommand_->GetContentInfo(3);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->get_type(), Vantor::Model::ShopItemModel::ItemType::Coin);
    EXPECT_EQ(U(info->get_ContentName()), "product_coin");
    EXPECT_EQ(info->get_Amount(), 1000);
}

}  // namespace
}  // namespace shop_command_tests
