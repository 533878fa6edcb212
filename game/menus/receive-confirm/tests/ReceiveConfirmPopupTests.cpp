// The receive-confirm popup built over objects made in code: its title, description and overflow note by
// opener and "isReceiveAll", the single and grid layouts with one item per received content ("×" and the
// amount without separators, the content's name), and the three keys gone from the parameter once built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/ScenePrefabs.h"
#include "game/common/Scenes.h"
#include "game/menus/receive-confirm/ReceiveConfirmPopup.h"
#include "game/menus/receive-confirm/tests/RewardsTestWorld.h"
#include "game/model/RewardContent.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace receive_confirm_tests {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using rewardstest::Child;
using rewardstest::Part;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Model::ReceiveItemModel;
using namespace Vantor::Menus::ReceiveConfirmPopup;
using ItemList = System::Collections::Generic::List<ReceiveItemModel*>;

const rewardstest::Texts kTexts = {
    {"ui_receive_all_reward_title", "All rewards"},
    {"ui_receive_reward_title", "Reward"},
    {"ui_receive_all_present_title", "All presents"},
    {"ui_present_receive", "Present"},
    {"ui_receive_reward_overflow_msg", "Rewards held back"},
    {"ui_receive_present_overflow_msg", "Presents held back"},
    {"ui_receive_reward_description", "You got these rewards"},
    {"ui_receive_present_description", "You got these presents"},
    {"common_unit_coin", "Coins"},
};

class ReceiveConfirmPopupTest : public usertest::UserWorldTestOf<gametest::GameWorldTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        WriteMaster(rewardstest::RewardsMaster(kTexts));
        ServeResource("Default/Prefabs/Common/CommonThumbnail", rewardstest::ThumbnailPrefab());
        GameObject* item = Child(nullptr, "ReceiveItem");
        item->SetActive(false);
        auto* itemView = item->AddComponent<ReceiveItemView>();
        itemView->icon = Part<Vantor::Common::CommonThumbnailHolder>(item, "Icon");
        itemView->itemName = Part<UILabel>(item, "Name");
        itemView->amount = Part<UILabel>(item, "Amount");
        itemPrefab_.Reset(item);
        Vantor::Common::SetScenePrefabForTests(S(ReceiveConfirmPopupView::ReceiveItemPrefabPath), item);
        root_.Reset(Child(nullptr, "ReceiveConfirmPopup"));
        view_.Reset(root_->AddComponent<ReceiveConfirmPopupView>());
        view_->grid = Part<UIGrid>(root_.Get(), "Grid");
        view_->gridSingle = Part<UIGrid>(root_.Get(), "GridSingle");
        view_->overflowMessage = Part<UILabel>(root_.Get(), "Overflow");
        view_->titleLabel = Part<UILabel>(root_.Get(), "Title");
        view_->descriptionLabel = Part<UILabel>(root_.Get(), "Description");
        view_->descriptionLabelSingle = Part<UILabel>(root_.Get(), "DescriptionSingle");
        for (UILabel* label : {view_->overflowMessage.Get(), view_->titleLabel.Get(), view_->descriptionLabel.Get(),
                               view_->descriptionLabelSingle.Get()})
            label->set_text(S("prefab"));
    }
    void TearDown() override {
        Vantor::Common::SetScenePrefabForTests(nullptr, nullptr);
        MorvaEngine::Object::DestroyImmediate(root_.Get());
        MorvaEngine::Object::DestroyImmediate(itemPrefab_.Get());
        SceneManager::ResetForTests();
        UserWorldTestOf::TearDown();
    }

    static ItemList* Coins(std::vector<int> amounts) {
        auto* list = managed::New<ItemList>();
        for (int amount : amounts) {
            auto* item = managed::New<ReceiveItemModel>();
            item->set_ContentType(Vantor::Model::RewardContentType::Coin);
            item->set_Amount(amount);
            item->set_ContentNameKey(S("common_unit_coin"));
            item->set_ResourceId(S("coin"));
            list->Add(item);
        }
        return list;
    }
    // The parameter as an opener leaves it, then the popup built over it.
    void Open(Scenes opener, ItemList* items, bool all, bool overflow) {
        SceneManager* manager = SceneManager::get_Instance();
        manager->set_PreviousScene(opener);
        Vantor::Model::SceneParameter* parameter = manager->GetParameter(Scenes::ReceiveConfirmPopup);
        parameter->Set("receiveItemList", items);
        parameter->Set("isReceiveAll", all);
        parameter->Set("isOverflow", overflow);
        view_->Initialize(managed::New<ReceiveConfirmPopupCommand>());
    }
    static bool Shown(MorvaEngine::Component* part) { return part->get_gameObject()->get_activeSelf(); }
    static std::vector<std::string> Amounts(UIGrid* grid) {
        std::vector<std::string> out;
        MorvaEngine::Transform* t = grid->get_transform();
        for (int32_t i = 0; i < t->get_childCount(); ++i)
            out.push_back(U(t->GetChild(i)->GetComponent<ReceiveItemView>()->amount->get_text()));
        return out;
    }

    managed::Handle<GameObject> itemPrefab_;
    managed::Handle<GameObject> root_;
    managed::Handle<ReceiveConfirmPopupView> view_;
};

TEST_F(ReceiveConfirmPopupTest, TextsFollowTheOpenerReceiveAllAndOverflow) {
    struct Case {
        Scenes opener;
        bool all, overflow;
        const char *title, *description, *overflowText;
    };
    const Case cases[] = {
        {Scenes::Mission, true, true, "All rewards", "You got these rewards", "Rewards held back"},
        {Scenes::Mission, false, false, "Reward", "You got these rewards", nullptr},
        {Scenes::PresentBox, true, false, "All presents", "You got these presents", nullptr},
        {Scenes::PresentBox, false, true, "Present", "You got these presents", "Presents held back"},
        // Another opener keeps the prefab's texts; the note still shows exactly on overflow.
        {Scenes::Friend, true, true, "prefab", "prefab", "prefab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.all ? " all" : " one") + (c.overflow ? " overflow" : ""));
        TearDown();
        SetUp();
        Open(c.opener, Coins({5}), c.all, c.overflow);
        EXPECT_EQ(U(view_->titleLabel->get_text()), c.title);
        EXPECT_EQ(U(view_->descriptionLabelSingle->get_text()), c.description);
        EXPECT_EQ(Shown(view_->overflowMessage.Get()), c.overflow);
        if (c.overflowText != nullptr) {
            EXPECT_EQ(U(view_->overflowMessage->get_text()), c.overflowText);
        }
    }
}

TEST_F(ReceiveConfirmPopupTest, OneItemIsShownLargeAndSeveralInTheGrid) {
    Open(Scenes::PresentBox, Coins({1500}), false, false);
    EXPECT_TRUE(Shown(view_->gridSingle.Get()));
    EXPECT_FALSE(Shown(view_->grid.Get()));
    EXPECT_TRUE(Shown(view_->descriptionLabelSingle.Get()));
    EXPECT_FALSE(Shown(view_->descriptionLabel.Get()));
    EXPECT_EQ(Amounts(view_->gridSingle.Get()), std::vector<std::string>{"×1500"});
    auto* first = view_->gridSingle->get_transform()->GetChild(0)->GetComponent<ReceiveItemView>();
    EXPECT_EQ(U(first->itemName->get_text()), "Coins");
    EXPECT_EQ(first->icon->get_ThumbnailDepth(), 12);

    // A second opening with twelve: the grid (its earlier children gone), the single layout hidden.
    Child(view_->grid.Get()->get_gameObject(), "Left over");
    std::vector<int> twelve;
    for (int i = 1; i <= 12; ++i) twelve.push_back(i * 1000);
    Open(Scenes::PresentBox, Coins(twelve), true, false);
    EXPECT_FALSE(Shown(view_->gridSingle.Get()));
    EXPECT_TRUE(Shown(view_->grid.Get()));
    EXPECT_TRUE(Shown(view_->descriptionLabel.Get()));
    EXPECT_FALSE(Shown(view_->descriptionLabelSingle.Get()));
    EXPECT_EQ(U(view_->descriptionLabel->get_text()), "You got these presents");
    const std::vector<std::string> amounts = Amounts(view_->grid.Get());
    ASSERT_EQ(amounts.size(), 12u);
    EXPECT_EQ(amounts.front(), "×1000");
    EXPECT_EQ(amounts.back(), "×12000");
}

TEST_F(ReceiveConfirmPopupTest, TheBuiltPopupLeavesNoKeyForTheNextOpening) {
    Open(Scenes::Mission, Coins({1, 2}), true, true);
    Vantor::Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::ReceiveConfirmPopup);
    for (const char* key : {"receiveItemList", "isOverflow", "IsOverflow", "isReceiveAll"})
        EXPECT_FALSE(parameter->Contains(S(key))) << key;

    // An opener storing only the list: a single receive without overflow.
    SceneManager::get_Instance()->set_PreviousScene(Scenes::Mission);
    parameter->Set("receiveItemList", Coins({3}));
    view_->Initialize(managed::New<ReceiveConfirmPopupCommand>());
    EXPECT_EQ(U(view_->titleLabel->get_text()), "Reward");
    EXPECT_FALSE(Shown(view_->overflowMessage.Get()));
}

TEST_F(ReceiveConfirmPopupTest, AnEmptyListKeepsThePrefabLayout) {
    Open(Scenes::PresentBox, Coins({}), true, false);
    EXPECT_EQ(U(view_->descriptionLabel->get_text()), "prefab");
    EXPECT_EQ(view_->grid->get_transform()->get_childCount(), 0);
    EXPECT_EQ(view_->gridSingle->get_transform()->get_childCount(), 0);
}

}  // namespace
}  // namespace receive_confirm_tests
