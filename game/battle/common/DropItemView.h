#pragma once
// The list of things dropped so far in a battle, as the continue and pause popups show it: coins left
// out, the same item merged into its view, rows of five from the top left.
#include <cstdint>

#include "framework/bindings/BindableList.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

class UIScrollView;
class UIGrid;
class UILabel;
namespace Vantor::Games::QuestBattle::Result::GridItem {
class ResultPresentItemModel;
class ResultPresentItemView;
}  // namespace Vantor::Games::QuestBattle::Result::GridItem

namespace Vantor::Games::Common {

class QuestBattleDropItemBaseView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.Common", QuestBattleDropItemBaseView, MorvaEngine::MonoBehaviour)
  public:
    using ItemModel = QuestBattle::Result::GridItem::ResultPresentItemModel;
    using ItemView = QuestBattle::Result::GridItem::ResultPresentItemView;
    using ItemModels = managed::List<ItemModel*>;
    using DropListChanged = Pinwale::ListChangedEventArgs<ItemModel*>;

    static constexpr const char* ResultPresentItemPrafabPath = "QuestBattle/Result/PresentItemS";
    static constexpr int32_t DropItemStartXPos = -220;
    static constexpr int32_t DropItemStartYPos = 26;
    static constexpr int32_t DropItemWidth = 110;
    static constexpr int32_t DropItemHeight = 120;
    static constexpr int32_t DropItemLabelAddPos = 48;

    QuestBattleDropItemBaseView();

    void ClearItemGrid();
    void ItemListResetPosition();
    // Rebuilds the list on an edit of the battle's drop list.
    void OnUpdateDropItems(System::Object* sender, DropListChanged* e);
    void CreateDropItemListView(ItemModels* questDropItems);
    // Null when the prefab does not load or carries no view.
    ItemView* CreateDropItemView();

    managed::Ref<UIScrollView> itemScrollView;
    managed::Ref<UIGrid> itemGrid;
    managed::Ref<UILabel> noDropItemLabel;
    managed::Ptr<managed::List<ItemView*>> dropItems;
};

}  // namespace Vantor::Games::Common
