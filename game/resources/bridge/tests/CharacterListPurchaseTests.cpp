// The character-slot purchase callbacks: the success message counts the slots gained, the caller's continuation
// runs when there is one, and the confirmation closes the quantity popup while the request waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "game/common/CommonPopup.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/resources/bridge/CharacterListPurchase.h"
#include "platform/managed/String.h"
#include "testsupport/GameWorld.h"

namespace purchasetest {
namespace {
using gametest::S;
using gametest::U;
using Vantor::Common::Extend::CharacterListPurchase;

class CharacterListPurchaseTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        AddTextResources({{"Default/I18n/shop",
                           "ui_extend_character_label\t{quantity}枠\t{quantity} slots\n"
                           "shop_item_purchase_success\t{product}を購入しました\tBought {product}\n"
                           "ui_common_purchase_success_caption\t購入完了\tPurchased\nui_close\t閉じる\tClose\n"}});
        Vantor::Common::CommonPopup::ResetForTests();
        Vantor::Common::QuantityConfirmPopup::ResetForTests();
    }
    void TearDown() override {
        Vantor::Common::CommonPopup::ResetForTests();
        Vantor::Common::QuantityConfirmPopup::ResetForTests();
        GameWorldTest::TearDown();
    }
};

TEST_F(CharacterListPurchaseTest, TheSuccessCountsTheSlotsGainedAndHandsTheAnswerOn) {
    EXPECT_EQ(U(CharacterListPurchase::SuccessMessage(5)), "Bought 5 slots");
    std::vector<System::Object*> answers;
    auto* answer = S("answer");
    auto* withContinuation =
        managed::New<CharacterListPurchase>(managed::NewDelegate<CharacterListPurchase::SuccessCallback>(
                                                [&answers](System::Object* response) { answers.push_back(response); }),
                                            nullptr, nullptr);
    withContinuation->beforeMaxCharacter = 100;
    withContinuation->OnSuccess(105, answer);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], answer);
    // Without a continuation the message box is still asked for and nothing fails.
    auto* alone = managed::New<CharacterListPurchase>(nullptr, nullptr, nullptr);
    alone->beforeMaxCharacter = 100;
    System::Exception* error = managed::CatchManaged([&] { alone->OnSuccess(105, answer); });
    EXPECT_EQ(error, nullptr);
}

TEST_F(CharacterListPurchaseTest, TheConfirmationClosesThePopupWhileTheRequestWaits) {
    auto* purchase = managed::New<CharacterListPurchase>(nullptr, nullptr, nullptr);
    purchase->OnConfirm();
    EXPECT_FALSE(Vantor::Common::QuantityConfirmPopup::get_Instance()->get_IsShowPopup());
    EXPECT_TRUE(IsPendingHook(PendingHook::CharacterSlotPurchase));
}

}  // namespace
}  // namespace purchasetest
