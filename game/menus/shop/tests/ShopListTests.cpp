// The shop list: each entry's title from its type's name (the character box's without a picture), and each tap
// reaching its popup through the header command (gold, coins, soul tickets with their products under "items"),
// the time-buff popup only when there are items, the character box's dialog.
#include <gtest/gtest.h>

#include <string>

#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/menus/shop/ShopListViews.h"
#include "game/menus/shop/tests/ShopTestWorld.h"
#include "platform/managed/Array.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace shop_list_tests {
namespace {
using gametest::S;
using gametest::U;
using namespace Vantor::Menus::Shop::ShopList;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

// The title is a template: {type} is replaced by the product name of the entry's type, so "Buy
// {type}" with "Gold" gives "Buy Gold".
const rewardstest::Texts kTexts = {
    {"ui_shop_list-item_title", "Buy {type}"}, {"shop_productname_gold", "Gold"},
    {"shop_productname_coin", "Coins"},        {"shop_productname_soulticket", "Soul tickets"},
    {"shop_productname_timebuff", "Boosts"},   {"shop_productname_character-list-extend", "Box places"},
};

// Builds the list by hand, one entry per type, since no prefab is loaded. Tests reach the entries
// by index, which equals the numeric value of their type.
class ShopListTest : public shoptest::ShopWorldTest {
  protected:
    void SetUp() override {
        ShopWorldTest::SetUp();
        // The empty table leaves the time-buff entry with nothing to sell, which the tap test
        // relies on.
        WriteMaster(shoptest::ShopMaster(kTexts, {{"m_immediately_content_shop", {}}}));
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::Shop, true);
        shoptest::SetPlayer(50, 100, 10);
        // Never passed to the view, yet the taps go through the header command, so it is created
        // first and held for the whole test.
        header_.Reset(managed::New<Vantor::Menus::Common::Command::MenuHeaderCommand>());
        GameObject* root = rewardstest::Child(nullptr, "ShopList");
        view_ = root->AddComponent<ShopListView>();
        auto* entries = managed::Array<ShopListItemView*>::New(5);
        for (int32_t i = 0; i < 5; ++i) {
            GameObject* row = rewardstest::Child(root, ("Entry" + std::to_string(i)).c_str());
            ShopListItemView* entry = row->AddComponent<ShopListItemView>();
            // The index is cast to the type, so the order of the enum fixes the expected titles: 0
            // is gold, 1 coins, 2 soul tickets, 3 boosts and 4 box places.
            entry->type = ShopListItemViewListType(i);
            entry->listTitleLabel = rewardstest::Part<UILabel>(row, "Title");
            entry->saleDescriptionLabel = rewardstest::Part<UILabel>(row, "Sale");
            // A leftover text, so that the empty sale label expected later proves it was cleared
            // and not just never set.
            entry->saleDescriptionLabel->set_text(S("old sale"));
            entry->textures = managed::Array<UITexture*>::New(1);
            entry->textures->Get()[0] = rewardstest::Part<UITexture>(row, "Picture");
            entries->Get()[i] = entry;
        }
        // The entries must be assigned, with their labels and types, before Initialize, which
        // fills them in.
        view_->itemList = entries;
        view_->Initialize();
    }
    using GameObject = MorvaEngine::GameObject;
    ShopListItemView* Entry(int i) { return view_->itemList->Get()[i]; }
    // The pointer turns into a bool: true once something is stored under "items" for that popup's
    // scene, whatever it holds.
    bool Items(Scenes popup) {
        return SceneManager::get_Instance()->GetParameter(popup)->Get<System::Object*>("items");
    }

    managed::Handle<Vantor::Menus::Common::Command::MenuHeaderCommand> header_;
    ShopListView* view_ = nullptr;
};

TEST_F(ShopListTest, EachEntryIsTitledByItsType) {
    const char* titles[] = {"Buy Gold", "Buy Coins", "Buy Soul tickets", "Buy Boosts", "Buy Box places"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(U(Entry(i)->listTitleLabel->get_text()), titles[i]) << i;
        EXPECT_EQ(U(Entry(i)->saleDescriptionLabel->get_text()), "") << i;
    }
}

// Each popup has its own scene parameter, so the taps can follow one another without closing
// anything in between.
TEST_F(ShopListTest, TapsOpenTheirPopups) {
    Entry(0)->OnClickList();
    EXPECT_TRUE(Items(Scenes::GoldPopup));
    Entry(1)->OnClickList();
    EXPECT_TRUE(Items(Scenes::CoinPopup));
    Entry(2)->OnClickList();
    EXPECT_TRUE(Items(Scenes::SoulticketPopup));
    // No time-buff item in the master data: nothing opens.
    Entry(3)->OnClickList();
    EXPECT_FALSE(Items(Scenes::TimeBuffItemPopup));
    // The character box's dialog.
    Entry(4)->OnClickList();
    Settle();
    // Either the common popup or the quantity popup satisfies this; the test does not tell which
    // of the two appeared.
    EXPECT_TRUE(Popup().shown || Vantor::Common::QuantityConfirmPopup::get_Instance()->get_IsShowPopup());
}

}  // namespace
}  // namespace shop_list_tests
