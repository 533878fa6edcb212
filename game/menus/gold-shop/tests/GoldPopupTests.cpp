// The gold popup's checks and view over the store stand-in: no items queries nothing by id, an empty store
// answer stays Loading, LoadProducts only from None and LoadError, the gold cap exactly as summed (bonus
// twice), billing unsupported, the age question (over 20, under 20 refused with the mask flipping twice, under
// 20 allowed), a cancel from Select re-selecting after a second, a pack the store did not return, the rows'
// bonus text and glow, and the glows off and on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableObject.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/Scenes.h"
#include "game/menus/billing-confirm/BillingConfirmPopup.h"
#include "game/menus/gold-shop/tests/GoldShopWorld.h"
#include "platform/ios/Store.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace gold_popup_tests {
namespace {
using gametest::S;
using gametest::U;
using goldshoptest::Pack;
using ios::Store;
using namespace Vantor::Menus::GoldShop;
using MorvaEngine::GameObject;
using Vantor::Common::PlayerPrefsManager;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

class GoldPopupTest : public goldshoptest::GoldShopTest {
  protected:
    void OpenAndSelect() {
        StartRun();
        OpenPopup();
        Until([&] { return State() == ShopState::Select; });
        ClearPopups();
    }
    bool AgeConfirmed() { return PlayerPrefsManager::GetBool(S("age_confirm_key"), false); }
};

TEST_F(GoldPopupTest, WithoutItemsNothingIsBuiltAndAnEmptyStoreAnswerStaysLoading) {
    StartRun();
    SceneManager::get_Instance()->GetParameter(Scenes::GoldPopup)->Remove(S("items"));
    // OpenPopup sets the list; this opening reads none.
    GameObject* root = rewardstest::Child(nullptr, "Bare");
    auto* view = root->AddComponent<GoldPopupView>();
    view->itemsGrid = rewardstest::Part<UIGrid>(root, "Grid");
    viewModel_.Reset(managed::New<GoldPopupViewModel>());
    command_.Reset(managed::New<GoldPopupCommand>(viewModel_.Get(), managed::New<GoldPopupModel>()));
    view->Initialize(viewModel_.Get(), command_.Get());
    Idle(20);
    EXPECT_EQ(view->itemsGrid->GetChildList()->get_Count(), 0);
    EXPECT_TRUE(Store::Default().LastProductsRequest().empty());
    EXPECT_EQ(State(), ShopState::Loading);
    // Loading again while loading does nothing.
    const uint64_t asked = Store::Default().ProductsRequestsStarted();
    command_->LoadProducts();
    Idle(5);
    EXPECT_EQ(Store::Default().ProductsRequestsStarted(), asked);
}

TEST_F(GoldPopupTest, LoadProductsRunsOnlyFromNoneAndLoadError) {
    OpenAndSelect();
    for (ShopState state : {ShopState::Loading, ShopState::Select, ShopState::Purchasing, ShopState::PurchaseSuccess,
                            ShopState::PurchaseFailed}) {
        viewModel_->get_State()->UnBindAll();
        viewModel_->get_State()->set_Value(state);
        command_->LoadProducts();
        EXPECT_EQ(State(), state);
    }
    viewModel_->get_State()->set_Value(ShopState::LoadError);
    command_->LoadProducts();
    EXPECT_EQ(State(), ShopState::Loading);
}

TEST_F(GoldPopupTest, TheGoldCapIsTheSumWithTheBonusCountedTwice) {
    struct Case {
        int quantity, bonus;
        bool buys;
    };
    // gold_max 1000, gold 0: 600 + 100 + 100 is 800; 950 + 100 + 100 is 1150.
    for (const Case& c : std::vector<Case>{{600, 100, true}, {950, 100, false}, {900, 50, true}, {901, 50, false}}) {
        SCOPED_TRACE(c.quantity);
        TearDown();
        SetUp();
        WriteGoldMaster({Pack(1, "gold_100", c.quantity, c.bonus, 120)}, 1000, 5000);
        PlayerPrefsManager::SetBool(S("age_confirm_key"), true);
        OpenAndSelect();
        command_->BillingConfirm(1);
        if (c.buys) {
            EXPECT_EQ(State(), ShopState::Purchasing);
            EXPECT_FALSE(Popup().shown);
        } else {
            EXPECT_EQ(State(), ShopState::Select);
            EXPECT_EQ(Popup().title, "Error");
            EXPECT_EQ(Popup().message, "You cannot hold more gold");
        }
    }
}

TEST_F(GoldPopupTest, WithoutBillingNothingIsBought) {
    OpenAndSelect();
    Store::Default().SetCanMakePayments(false);
    command_->BillingConfirm(1);
    EXPECT_EQ(Popup().message, "Purchases are not available");
    EXPECT_EQ(State(), ShopState::Select);
    EXPECT_EQ(Store::Default().PaymentsAdded(), 0u);
}

TEST_F(GoldPopupTest, TheAgeQuestionConfirmsOnceOver20OrWithAGuardiansYes) {
    struct Case {
        const char* name;
        bool over20;
        bool guardianYes;
        bool buys;
    };
    for (const Case& c : std::vector<Case>{{"over 20", true, false, true},
                                           {"under 20, refused", false, false, false},
                                           {"under 20, allowed", false, true, true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        OpenAndSelect();
        command_->BillingConfirm(1);
        // Not confirmed yet: the age popup is asked for and nothing starts.
        EXPECT_EQ(State(), ShopState::Select);
        GameObject* root = rewardstest::Child(nullptr, "BillingConfirm");
        auto* age = root->AddComponent<Vantor::Menus::BillingConfirm::BillingConfirmPopupView>();
        age->mask = rewardstest::Child(root, "Mask");
        age->mask->SetActive(false);
        age->Initialize();
        if (c.over20) {
            age->OnClickOver20();
        } else {
            age->OnClickUnder20();
            Frame();
            EXPECT_TRUE(age->mask->get_activeSelf());
            EXPECT_EQ(Popup().title, "Guardian");
            EXPECT_EQ(Popup().message, "Did a guardian allow it?");
            if (c.guardianYes) {
                PressRight();
            } else {
                PressLeftOrMiddle();
                Frames(30);
                EXPECT_EQ(Popup().message, "A guardian must allow the purchase");
                PressLeftOrMiddle();
                Frames(3);
                EXPECT_TRUE(age->mask->get_activeSelf());
                Frames(10);
                EXPECT_FALSE(age->mask->get_activeSelf());
            }
        }
        // The age popup closes (by either choice or another way); the gold popup reads the preference again.
        command_->OnCompleteBillingConfirmPopup(nullptr);
        EXPECT_EQ(AgeConfirmed(), c.buys);
        EXPECT_EQ(State(), c.buys ? ShopState::Purchasing : ShopState::Select);
    }
}

TEST_F(GoldPopupTest, ACancelFromSelectShowsNothingAndSelectsAgainASecondLater) {
    OpenAndSelect();
    viewModel_->get_State()->set_Value(ShopState::PurchaseCancelled);
    EXPECT_FALSE(Popup().shown);
    Frames(55);
    EXPECT_EQ(State(), ShopState::PurchaseCancelled);
    Frames(10);
    EXPECT_EQ(State(), ShopState::Select);
}

TEST_F(GoldPopupTest, APackTheStoreDidNotReturnStartsNoPurchase) {
    WriteGoldMaster({Pack(1, "gold_100", 100, 0, 120), Pack(9, "gold_missing", 500, 0, 600)}, 999999, 5000);
    PlayerPrefsManager::SetBool(S("age_confirm_key"), true);
    OpenAndSelect();
    command_->BillingConfirm(9);
    EXPECT_EQ(Popup().message, "The purchase failed");
    EXPECT_EQ(State(), ShopState::Select);
    Idle(10);
    EXPECT_EQ(Store::Default().PaymentsAdded(), 0u);
}

TEST_F(GoldPopupTest, RowsShowTheBonusSplitTheMasterPriceAndTheGlowAboveTheConstant) {
    // The model adds the bonus to the row's quantity: 900 + 100 makes the pack of 1000.
    WriteGoldMaster({Pack(1, "gold_100", 100, 0, 120), Pack(2, "gold_1000", 900, 100, 1200),
                     Pack(3, "gold_12000", 5000, 0, 4800), Pack(4, "gold_5001", 5001, 0, 9800)},
                    999999, 5000);
    OpenAndSelect();
    GoldShopItemView* plain = Row(0);
    GoldShopItemView* bonus = Row(1);
    ASSERT_NE(Row(3), nullptr);
    EXPECT_EQ(U(plain->productLabel->get_text()), "100 gold");
    EXPECT_FALSE(plain->bonusLabel->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(bonus->bonusLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(U(bonus->bonusLabel->get_text()), "900 and 100 more");
    EXPECT_EQ(U(bonus->buyButtonCaption->get_text()), "1200 yen");
    // Equal to "shop.high_priced_gold": no glow; one above it glows and is listed.
    EXPECT_FALSE(Row(2)->effect->get_activeSelf());
    EXPECT_TRUE(Row(3)->effect->get_activeSelf());
    ASSERT_EQ(view_->effectList->get_Count(), 1);
    // Off hides the shown glows; on shows again only those.
    view_->ControlEffectOff();
    EXPECT_FALSE(Row(3)->effect->get_activeSelf());
    view_->ControlEffectOn();
    EXPECT_TRUE(Row(3)->effect->get_activeSelf());
    EXPECT_FALSE(Row(2)->effect->get_activeSelf());
    EXPECT_EQ(U(view_->goldLabel->get_text()), "0");
}

}  // namespace
}  // namespace gold_popup_tests
