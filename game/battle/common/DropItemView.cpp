/*
 * Turns the battle's drop list into item views placed on a grid. An edit of the bound list leads
 * to a full rebuild: the old views go, the entries are filtered, and each remaining one either
 * updates a view already made in this pass or gets a new one in the next slot. `dropItems` holds
 * the views of the latest rebuild and is also what the merge searches.
 */
#include "game/battle/common/DropItemView.h"

#include "game/battle/result/ResultGridItems.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Games::Common {
namespace {
using Vantor::Model::RewardContentType;
}

QuestBattleDropItemBaseView::QuestBattleDropItemBaseView() : dropItems(managed::New<managed::List<ItemView*>>()) {}

void QuestBattleDropItemBaseView::ClearItemGrid() { Vantor::Common::DestroyChildren(itemGrid.Get()); }

void QuestBattleDropItemBaseView::ItemListResetPosition() {
    itemGrid->Reposition();
    itemScrollView->ResetPosition();
}

void QuestBattleDropItemBaseView::OnUpdateDropItems(System::Object* sender, DropListChanged* e) {
    if (e == nullptr || e->get_Kind() != Pinwale::ListChangedEventKind::Edit) return;
    auto* list = managed::As<Pinwale::BindableList<ItemModel*>*>(sender);
    if (list == nullptr) return;
    CreateDropItemListView(list->AsList());
    itemScrollView->disableDragIfFits = true;
}

void QuestBattleDropItemBaseView::CreateDropItemListView(ItemModels* questDropItems) {
    for (ItemView* view : *dropItems) {
        // ClearItemGrid destroys the grid's children without emptying `dropItems`, so a view
        // listed here may already be gone.
        if (managed::IsAlive(view)) MorvaEngine::Object::Destroy(view->get_gameObject());
    }
    dropItems->Clear();
    auto* shown = managed::New<ItemModels>();
    // A null list counts as empty: the old views are still removed and the label shows.
    if (questDropItems != nullptr) {
        for (ItemModel* item : *questDropItems) {
            if (item != nullptr && item->ContentType != RewardContentType::Coin) shown->Add(item);
        }
    }
    if (noDropItemLabel) noDropItemLabel->set_alpha(shown->get_Count() == 0 ? 1.0f : 0.0f);
    int32_t slot = 0;
    for (ItemModel* item : *shown) {
        ItemView* same = nullptr;
        // Characters skip the search, so two drops of the same character take two slots.
        if (item->ContentType != RewardContentType::Character) {
            for (ItemView* view : *dropItems) {
                ItemModel* model = view->GetResultPresentItemModel();
                if (model != nullptr && model->ContentType == item->ContentType &&
                    model->ContentId == item->ContentId) {
                    same = view;
                    break;
                }
            }
        }
        if (same != nullptr) {
            same->SetForceRewriteAddAmountLabelText(item->Amount);
            continue;
        }
        ItemView* view = CreateDropItemView();
        // A view that could not be made uses up no slot, so the grid keeps no gap for it.
        if (view == nullptr) continue;
        if (item->ContentType == RewardContentType::Character) {
            // The character goes to the view as a fresh model with the type changed, which leaves
            // the entry in the battle's list untouched.
            auto* character = managed::New<ItemModel>();
            character->Amount = item->Amount;
            character->ContentId = item->ContentId;
            character->ContentType = RewardContentType::DropCharacter;
            view->Initialize(character);
        } else {
            view->Initialize(item);
        }
        MorvaEngine::Transform* t = view->get_transform();
        // The parent comes first because the scale and position below are relative to it.
        t->set_parent(itemGrid->get_transform());
        t->set_localScale(MorvaEngine::Vector3{1, 1, 1});
        // Slot 7 is column 2 of row 1: x = -220 + 2 * 110 = 0 and y = 26 - 1 * 120 = -94.
        t->set_localPosition(MorvaEngine::Vector3{float(DropItemStartXPos + (slot % 5) * DropItemWidth),
                                                  float(DropItemStartYPos - (slot / 5) * DropItemHeight), 0});
        // Listed at once, so a later entry with the same type and id finds this view.
        dropItems->Add(view);
        ++slot;
    }
}

QuestBattleDropItemBaseView::ItemView* QuestBattleDropItemBaseView::CreateDropItemView() {
    auto* go = Vantor::I18n::ResourcesLoad<MorvaEngine::GameObject>(MORVA_LITERAL(ResultPresentItemPrafabPath));
    return go != nullptr ? go->GetComponent<ItemView>() : nullptr;
}

MORVA_BIND(QuestBattleDropItemBaseView) {
    MORVA_FIELD(itemScrollView);
    MORVA_FIELD(itemGrid);
    MORVA_FIELD(noDropItemLabel);
    MORVA_FIELD(dropItems);
    MORVA_METHOD(ClearItemGrid);
    MORVA_METHOD(ItemListResetPosition);
    MORVA_METHOD(OnUpdateDropItems);
    MORVA_METHOD(CreateDropItemListView);
    MORVA_METHOD(CreateDropItemView);
}

}  // namespace Vantor::Games::Common
