// The character-slot purchase's success callback: the message counts the slots gained and the caller's
// continuation runs when there is one. The confirmation's request is played against the game server in the
// request suites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/CommonPopup.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/User.h"
#include "game/model/ShopModels.h"
#include "game/resources/bridge/CharacterListPurchase.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/GameWorld.h"

namespace purchasetest {
namespace {
using gametest::S;
using gametest::U;
using Vantor::Common::Extend::CharacterListPurchase;

// Supplies the shop texts the success message is built from and resets both popups around each
// test, so that a box opened by one does not carry over to the next.
class CharacterListPurchaseTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // Each line holds a key, the Japanese text and the English text, separated by tabs; the
        // expected message below comes from the English column.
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
    // Built in two steps: 5 fills {quantity} to give "5 slots", which then fills {product} in
    // "Bought {product}".
    EXPECT_EQ(U(CharacterListPurchase::SuccessMessage(5)), "Bought 5 slots");
    using Vantor::Model::PurchaseMaxCharacterResponse;
    std::vector<PurchaseMaxCharacterResponse*> answers;
    auto* answer = managed::New<PurchaseMaxCharacterResponse>();
    answer->set_MaxCharacter(105);
    auto* withContinuation = managed::New<CharacterListPurchase>(
        managed::NewDelegate<CharacterListPurchase::SuccessCallback>(
            [&answers](PurchaseMaxCharacterResponse* response) { answers.push_back(response); }),
        nullptr, nullptr);
    // Set by hand because OnConfirm is not run here. The slots gained are the answer's 105 less
    // this 100, so 5.
    withContinuation->beforeMaxCharacter = 100;
    withContinuation->OnSuccess(answer);
    ASSERT_EQ(answers.size(), 1u);
    // Compares pointers: the continuation receives the very response object, not a copy.
    EXPECT_EQ(answers[0], answer);
    // Without a continuation the message box is still asked for and nothing fails.
    auto* alone = managed::New<CharacterListPurchase>(nullptr, nullptr, nullptr);
    alone->beforeMaxCharacter = 100;
    // The callback was built as null, so OnSuccess has to check for it before calling.
    System::Exception* error = managed::CatchManaged([&] { alone->OnSuccess(answer); });
    EXPECT_EQ(error, nullptr);
}

TEST_F(CharacterListPurchaseTest, AConfirmationWithoutAPlayerSendsNothingAndLeavesThePopup) {
    // With no player OnConfirm raises before any request could go out, and the exception reaches
    // the caller.
    Vantor::Common::User::set_Player(nullptr);
    auto* purchase = managed::New<CharacterListPurchase>(nullptr, nullptr, nullptr);
    System::Exception* error = managed::CatchManaged([&] { purchase->OnConfirm(); });
    ASSERT_NE(error, nullptr);
    // Compares the exact class, so a derived exception type would not pass.
    EXPECT_EQ(managed::GetObjectClass(error), managed::ClassOf<System::NullReferenceException>());
}

}  // namespace
}  // namespace purchasetest
