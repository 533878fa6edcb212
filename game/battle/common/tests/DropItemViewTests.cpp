// The battle's drop list as the continue and pause popups show it, over a code-made cell prefab: coins
// left out, rows of five at 110 x 120 from (-220, 26), the same item merged into its view while two drops
// of one character stay two, and a rebuild only on an edit of the bindable list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "game/battle/common/DropItemView.h"
#include "game/battle/result/ResultGridItems.h"
#include "game/common/CommonThumbnail.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace dropitemviewtest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Games::Common::QuestBattleDropItemBaseView;
using Vantor::Games::QuestBattle::Result::GridItem::ResultPresentItemModel;
using Vantor::Games::QuestBattle::Result::GridItem::ResultPresentItemView;
using Vantor::Model::RewardContentType;

// Makes a named object, a root when the parent is null. The false keeps the local pose, so a child
// starts at its parent's origin whatever the parent's world pose is.
GameObject* Node(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

GameObject* ThumbnailPrefab() {
    GameObject* root = Node(nullptr, "CommonThumbnail");
    // Switched off before the components go on, so the template itself stays inactive.
    root->SetActive(false);
    root->AddComponent<UISprite>();
    // The view finds its parts through these fields, which are filled by hand here because no
    // prefab asset is loaded.
    auto* view = root->AddComponent<Vantor::Common::CommonThumbnailView>();
    view->background = Node(root, "Background")->AddComponent<UITexture>();
    view->thumbnail = Node(root, "Thumbnail")->AddComponent<UITexture>();
    view->frame = Node(root, "Frame")->AddComponent<UISprite>();
    view->enemyElement = Node(root, "EnemyElement")->AddComponent<UISprite>();
    view->characterElement = Node(root, "CharacterElement")->AddComponent<UISprite>();
    view->mask = Node(root, "Mask")->AddComponent<UISprite>();
    return root;
}

// "QuestBattle/Result/PresentItemS": the cell with its thumbnail and amount label.
GameObject* CellPrefab() {
    GameObject* root = Node(nullptr, "PresentItemS");
    root->SetActive(false);
    auto* view = root->AddComponent<ResultPresentItemView>();
    view->thumbnail = Node(root, "Thumbnail")->AddComponent<Vantor::Common::CommonThumbnailHolder>();
    view->amountLabel = Node(root, "Amount")->AddComponent<UILabel>();
    return root;
}

// A drop of the given kind, id and amount; the tests pass id 0 for coins.
ResultPresentItemModel* Thing(RewardContentType type, int32_t id, int32_t amount) {
    auto* model = managed::New<ResultPresentItemModel>();
    model->ContentType = type;
    model->ContentId = id;
    model->Amount = amount;
    return model;
}

// Builds a view with its scroll view, grid and empty-list label over a database written from the
// sample tables, and serves the two prefabs by path. Each test then hands the view its own drops.
class DropItemViewTest : public masterdatatest::MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        std::vector<SampleData::MasterTable> tables;
        std::string error;
        // A fatal failure here ends the set-up and keeps the test body from running, so no test
        // goes on without its master data.
        ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
        WriteMasterDatabase(tables);
        // The handles hold both prefabs for as long as the fixture lives; the served paths refer
        // to these same objects.
        thumbnail_.Reset(ThumbnailPrefab());
        cell_.Reset(CellPrefab());
        ServeResource("Default/Prefabs/Common/CommonThumbnail", thumbnail_.Get());
        ServeResource("Default/Prefabs/QuestBattle/Result/PresentItemS", cell_.Get());
        GameObject* root = Node(nullptr, "Drops");
        view_ = root->AddComponent<QuestBattleDropItemBaseView>();
        view_->itemScrollView = Node(root, "Scroll")->AddComponent<UIScrollView>();
        view_->itemGrid = Node(view_->itemScrollView->get_gameObject(), "Grid")->AddComponent<UIGrid>();
        view_->noDropItemLabel = Node(root, "NoDrop")->AddComponent<UILabel>();
    }
    // The local positions in the order of the view's list, so an index here is the index of the
    // cell.
    std::vector<Vector3> Positions() {
        std::vector<Vector3> at;
        for (ResultPresentItemView* v : *view_->dropItems) at.push_back(v->get_transform()->get_localPosition());
        return at;
    }
    managed::Handle<GameObject> thumbnail_;
    managed::Handle<GameObject> cell_;
    QuestBattleDropItemBaseView* view_ = nullptr;
};

TEST_F(DropItemViewTest, ItemsFillRowsOfFiveAndCoinsAreLeftOut) {
    auto* drops = managed::New<QuestBattleDropItemBaseView::ItemModels>();
    drops->Add(Thing(RewardContentType::Coin, 0, 50));
    // Six items, one more than a row holds, so the last has to start the second row.
    for (int32_t id = 1; id <= 6; ++id) drops->Add(Thing(RewardContentType::Item, id, 1));
    view_->CreateDropItemListView(drops);
    const std::vector<Vector3> at = Positions();
    ASSERT_EQ(at.size(), 6u);
    // Cell i sits at x = -220 + 110 * (i % 5) and y = 26 - 120 * (i / 5). Cell 4 ends the row at
    // 220, and cell 5 starts the next at -94. The coin came first in the list, yet the first item
    // still has the first place.
    EXPECT_EQ(at[0], (Vector3{-220, 26, 0}));
    EXPECT_EQ(at[4], (Vector3{220, 26, 0}));
    EXPECT_EQ(at[5], (Vector3{-220, -94, 0}));
    EXPECT_EQ(view_->dropItems->get_Item(0)->get_transform()->get_parent(), view_->itemGrid->get_transform());
    EXPECT_FLOAT_EQ(view_->noDropItemLabel->get_alpha(), 0);

    // Coins only: no views, the label shows; the earlier views are gone.
    auto* coins = managed::New<QuestBattleDropItemBaseView::ItemModels>();
    coins->Add(Thing(RewardContentType::Coin, 0, 10));
    view_->CreateDropItemListView(coins);
    EXPECT_EQ(view_->dropItems->get_Count(), 0);
    EXPECT_FLOAT_EQ(view_->noDropItemLabel->get_alpha(), 1);
}

TEST_F(DropItemViewTest, TheSameItemMergesIntoItsViewWhileCharactersStaySeparate) {
    auto* drops = managed::New<QuestBattleDropItemBaseView::ItemModels>();
    // Five drops give four views: the two drops of item 1 share one, while the two equal
    // characters keep one each.
    drops->Add(Thing(RewardContentType::Item, 1, 2));
    drops->Add(Thing(RewardContentType::Item, 1, 3));
    drops->Add(Thing(RewardContentType::Character, 10001, 1));
    drops->Add(Thing(RewardContentType::Character, 10001, 1));
    drops->Add(Thing(RewardContentType::Item, 2, 1));
    view_->CreateDropItemListView(drops);
    ASSERT_EQ(view_->dropItems->get_Count(), 4);
    ResultPresentItemView* item = view_->dropItems->get_Item(0);
    // addAmount holds only what was merged in, the 3 of the second drop; the label adds the first
    // drop's own 2 and shows 5.
    EXPECT_EQ(item->addAmount, 3);
    EXPECT_EQ(U(item->amountLabel->get_text()), "×5");
    // A character becomes a dropped character of its amount and id; no slot was used by the merge.
    ResultPresentItemModel* character = view_->dropItems->get_Item(1)->GetResultPresentItemModel();
    EXPECT_EQ(character->ContentType, RewardContentType::DropCharacter);
    EXPECT_EQ(character->ContentId, 10001);
    // Item 2 is the fifth drop but the fourth view, so it stands at -220 + 3 * 110 = 110. Had the
    // merged drop taken a place, it would be at 220.
    EXPECT_EQ(Positions()[3], (Vector3{110, 26, 0}));
}

TEST_F(DropItemViewTest, OnlyAnEditOfTheBindableListRebuilds) {
    auto* list = managed::New<Pinwale::BindableList<ResultPresentItemModel*>>();
    auto* items = managed::New<QuestBattleDropItemBaseView::ItemModels>();
    items->Add(Thing(RewardContentType::Item, 1, 1));
    list->Add(items->get_Item(0));
    // The list already holds a drop when the addition is reported, so the count of 0 shows that
    // the kind of change decides, not the content.
    view_->OnUpdateDropItems(list, QuestBattleDropItemBaseView::DropListChanged::Add(0, items));
    EXPECT_EQ(view_->dropItems->get_Count(), 0);
    EXPECT_FALSE(view_->itemScrollView->disableDragIfFits);
    view_->OnUpdateDropItems(list, QuestBattleDropItemBaseView::DropListChanged::Edit(items));
    EXPECT_EQ(view_->dropItems->get_Count(), 1);
    // The rebuild also sets this flag on the scroll view, which was still false after the ignored
    // addition.
    EXPECT_TRUE(view_->itemScrollView->disableDragIfFits);
    // Another sender is not the drop list.
    view_->OnUpdateDropItems(items, QuestBattleDropItemBaseView::DropListChanged::Edit(items));
    EXPECT_EQ(view_->dropItems->get_Count(), 1);
}

}  // namespace
}  // namespace dropitemviewtest
