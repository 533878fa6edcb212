// The ticket area's items: the end date shown as year/month/day and hidden for a gacha ending ten or more years
// away (or whose end does not read), the description on the bottom anchor with the end date stacked above it,
// and the use button: the limit popup for a full box, the not-enough popup without tickets, otherwise the
// confirmation with the tickets before and after (below 0 for fewer than the cost, still sent).
#include <gtest/gtest.h>

#include <string>

#include "game/common/AppTime.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/masterdata/records/MGacha.h"
#include "game/menus/shop/ShopCommand.h"
#include "game/menus/shop/ShopTicketViews.h"
#include "game/menus/shop/tests/ShopTestWorld.h"
#include "game/model/ShopModels.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/DateTime.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace shop_ticket_tests {
namespace {
using gametest::S;
using gametest::U;
using namespace Vantor::Menus::Shop;
using shoptest::Gacha;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

const rewardstest::Texts kTexts = {
    {"gacha_name_5", "Ticket gacha"},
    {"gacha_description_5", "One draw for a ticket"},
    {"ui_shop_ticket_limit", "Until {limit}"},
    {"ui_shop_ticket_amount", "{amount} held"},
    {"error_exception_not-enough-gacha-ticket", "No ticket"},
    {"ui_close", "Close"},
    {"shop_gacha_ticket_use_title", "Use a ticket"},
    {"shop_gacha_ticket_use_confirm", "Use {price} of {ticketname}?"},
    {"ui_no", "No"},
    {"ui_yes", "Yes"},
};

Vantor::Common::QuantityConfirmPopupComponent* QuantityBox() {
    auto* all = MorvaEngine::Object::FindObjectsOfType<Vantor::Common::QuantityConfirmPopupComponent>();
    for (int32_t i = all->Length() - 1; i >= 0; --i)
        if (all->Get()[i]->get_gameObject()->get_activeInHierarchy()) return all->Get()[i];
    return nullptr;
}

class ShopTicketTest : public shoptest::ShopWorldTest {
  protected:
    void SetUp() override {
        ShopWorldTest::SetUp();
        SetDeviceZone("UTC");
        Vantor::Common::AppTime::ResetForTests();
        SetDeviceClock(managed::corlib::DateTime(2026, 6, 1, 12, 0, 0, managed::corlib::DateTimeKind::Utc));
        WriteMaster(
            shoptest::ShopMaster(kTexts, {{"m_gacha",
                                           {Gacha(5, "GACHA_TICKET", "ticket", 1, "", "1601", "2026-07-01 12:00:00"),
                                            Gacha(6, "GACHA_TICKET", "ticket", 2, "", "1601", "2099-12-31 23:59:59"),
                                            Gacha(7, "GACHA_TICKET", "ticket", 1, "", "1601", "not a date")}}}));
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::Shop, true);
        shoptest::SetPlayer(0, 100, 0);
    }
    ShopTicketItemView* Item(int gachaId, int held) {
        auto* ticket = managed::New<Vantor::Model::ShopTicketItemModel>();
        ticket->set_Id(gachaId);
        ticket->set_Name(S(("gacha_name_" + std::to_string(gachaId)).c_str()));
        ticket->set_Description(S(("gacha_description_" + std::to_string(gachaId)).c_str()));
        ticket->set_Price(Vantor::Model::Orvels::MGacha::LoadFromPK(gachaId)->get_Price());
        ticket->set_TicketAmount(held);
        ticket->set_ContentType(Vantor::Model::ShopItemModel::ItemType::Gacha);
        ticket->set_DrawGachaContentType(S("character"));
        MorvaEngine::GameObject* root = rewardstest::Child(nullptr, "TicketItem");
        auto* item = root->AddComponent<ShopTicketItemView>();
        item->NameLabel = rewardstest::Part<UILabel>(root, "Name");
        item->Amount = rewardstest::Part<UILabel>(root, "Amount");
        item->Limit = rewardstest::Part<UILabel>(root, "Limit");
        item->Description = rewardstest::Part<UILabel>(root, "Description");
        item->Limit->SetDimensions(200, 24);
        item->Description->SetDimensions(200, 50);
        item->limitLabelObj = item->Limit.Get();
        item->descriptionLabelObj = item->Description.Get();
        item->ticketImage = rewardstest::Part<UITexture>(root, "Ticket");
        item->bottomAnchor = rewardstest::Child(root, "Bottom")->get_transform();
        auto* model = managed::New<ShopTicketViewModel>();
        item->Initialize(ticket, managed::New<ShopItemCommand>(model));
        return item;
    }
};

TEST_F(ShopTicketTest, TheEndDateShowsUnlessTheGachaHardlyEnds) {
    ShopTicketItemView* soon = Item(5, 1);
    EXPECT_EQ(U(soon->NameLabel->get_text()), "Ticket gacha");
    EXPECT_EQ(U(soon->Limit->get_text()), "Until 2026/07/01");
    EXPECT_EQ(U(soon->Amount->get_text()), "1 held");
    EXPECT_EQ(U(soon->Description->get_text()), "One draw for a ticket");
    EXPECT_TRUE(soon->Limit->get_gameObject()->get_activeSelf());
    // The description on the anchor, the end date above it: 4 plus the description's 50.
    EXPECT_EQ(soon->Description->get_transform()->get_parent(), soon->bottomAnchor.Get());
    EXPECT_EQ(soon->Description->get_transform()->get_localPosition().y, 0.0f);
    EXPECT_EQ(soon->Limit->get_transform()->get_localPosition().y, 54.0f);
    EXPECT_FALSE(Item(6, 1)->Limit->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(Item(7, 1)->Limit->get_gameObject()->get_activeSelf());
}

TEST_F(ShopTicketTest, TheUseButtonConfirmsTheTicketsOrSaysWhyNot) {
    // One ticket for a price of 1: 1 before, 0 after.
    Item(5, 1)->OnUseTicketButton();
    Vantor::Common::QuantityConfirmPopupComponent* box = QuantityBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(U(box->dialogMessage->get_text()), "Use 1 of Ticket gacha?");
    EXPECT_EQ(U(box->leftLabel->get_text()), "1");
    EXPECT_EQ(U(box->rightLabel->get_text()), "0");
    Server().Answer("gacha/play", gameapitest::SignedBody(shoptest::DrawAnswer({11}, {})));
    box->OnClickRight();
    Pump([&] { return Server().RequestCount("gacha/play") == 1; });
    EXPECT_EQ(Server().Requests().back().Field("gacha_id"), "5");
    Settle();
    // Fewer tickets than the cost: the after-amount goes below 0 and the draw is still offered.
    Vantor::Common::QuantityConfirmPopup::ResetForTests();
    Item(6, 1)->OnUseTicketButton();
    ASSERT_NE(QuantityBox(), nullptr);
    EXPECT_EQ(U(QuantityBox()->rightLabel->get_text()), "-1");
    Vantor::Common::QuantityConfirmPopup::ResetForTests();
    // No ticket: the not-enough popup.
    Item(5, 0)->OnUseTicketButton();
    EXPECT_EQ(Popup().message, "No ticket");
    ClearPopups();
    // A full box: the limit popup's bag, nothing else.
    shoptest::SetPlayer(0, 3, 3);
    Item(5, 1)->OnUseTicketButton();
    EXPECT_TRUE(SceneManager::get_Instance()
                    ->GetParameter(Scenes::CharactersLimitConfirmPopup)
                    ->Get<bool>("isLimitedCharacters", false));
    EXPECT_FALSE(Popup().shown);
}

}  // namespace
}  // namespace shop_ticket_tests
