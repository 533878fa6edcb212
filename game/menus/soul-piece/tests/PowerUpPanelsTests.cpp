// The power-up widgets: the link-slot marker's two states, the link-slot panel's markers for a rarity, and the
// exp-orb feeding's automatic cap against the maximum level's exp.
#include <gtest/gtest.h>

#include <string>

#include "game/common/User.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/menus/soul-piece/PowerUpPanels.h"
#include "game/menus/soul-piece/tests/SoulBoardWorld.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace soulboardtest {
namespace {
using Vantor::Common::User;
using Vantor::Model::Orvels::MItem;
using Vantor::Model::Orvels::MSoulPiece;
using namespace Vantor::Menus::SoulPiece::View::PowerUp;

// Gives each test an empty root object to which it adds the one view it needs. The views are wired
// up by hand, and Hold supplies the user's items to the tests that feed orbs.
class PowerUpPanelsTest : public SoulBoardWorld {
  protected:
    // The lock is switched through its object's active flag, the selection through the sprite's
    // enabled flag. Both start off, so whatever a test finds on was switched on by the marker.
    LinkSlotBaseView* Marker(MorvaEngine::GameObject* parent, int32_t i) {
        MorvaEngine::GameObject* go = Node(parent, ("Marker" + std::to_string(i)).c_str());
        auto* marker = go->AddComponent<LinkSlotBaseView>();
        marker->lockedSprite = Part<UISprite>(go, "Locked");
        marker->lockedSprite->get_gameObject()->SetActive(false);
        marker->selectedSprite = Part<UISprite>(go, "Selected");
        marker->selectedSprite->set_enabled(false);
        return marker;
    }
    // Replaces the user's list as a whole, so only the ids given count as held.
    void Hold(std::initializer_list<std::pair<int32_t, int32_t>> amounts) {
        auto* items = managed::New<User::ItemList>();
        for (auto [id, amount] : amounts) {
            auto* item = managed::New<Vantor::Model::BaseItemModel>();
            item->set_MItemId(id);
            item->set_Amount(amount);
            items->Add(item);
        }
        User::set_Items(items);
    }
    managed::Handle<MorvaEngine::GameObject> panels_;
    void SetUp() override {
        SoulBoardWorld::SetUp();
        // Made after the base setup, because the root is built in the world which that sets up.
        panels_.Reset(Node(nullptr, "Panels"));
    }
    void TearDown() override {
        // The root takes the views and labels with it, and goes before the base class ends the
        // world.
        MorvaEngine::Object::DestroyImmediate(panels_.Get());
        panels_.Reset(nullptr);
        SoulBoardWorld::TearDown();
    }
};

TEST_F(PowerUpPanelsTest, AMarkerChangesOnlyWhenItsStateChanges) {
    LinkSlotBaseView* marker = Marker(panels_.Get(), 0);
    MorvaEngine::GameObject* lock = marker->lockedSprite->get_gameObject();
    marker->set_IsLocked(true);
    EXPECT_TRUE(lock->get_activeSelf());
    // The lock is hidden behind the marker's back. If the setter acted on an unchanged value, it
    // would show the lock again and the next check would fail.
    lock->SetActive(false);
    marker->set_IsLocked(true);  // the same value: nothing is touched
    EXPECT_FALSE(lock->get_activeSelf());
    // Going through false makes the following true a real change, so the lock is switched on
    // again.
    marker->set_IsLocked(false);
    marker->set_IsLocked(true);
    EXPECT_TRUE(lock->get_activeSelf());

    marker->set_IsSelected(true);
    EXPECT_TRUE(marker->selectedSprite->get_enabled());
    EXPECT_TRUE(marker->selectedSprite->get_gameObject()->get_activeSelf());
    // Deselecting turns off only the sprite; its object stays active, unlike the lock's.
    marker->set_IsSelected(false);
    EXPECT_FALSE(marker->selectedSprite->get_enabled());
    EXPECT_TRUE(marker->selectedSprite->get_gameObject()->get_activeSelf());
}

TEST_F(PowerUpPanelsTest, TheLinkSlotPanelMarksFreeLockedAndTheNextSlot) {
    auto* view = panels_->AddComponent<LinkSlotView>();
    view->emptyMessageLabel = Part<UILabel>(panels_.Get(), "Empty");
    view->notEmptyObject = Node(panels_.Get(), "Slots");
    // The view gets five markers although the rarity allows three, so the test also covers those
    // beyond the limit.
    auto* markers = managed::Array<LinkSlotBaseView*>::New(5);
    for (int32_t i = 0; i < 5; ++i) (*markers)[i] = Marker(view->notEmptyObject.Get(), i);
    view->baseGridList = markers;
    // Rarity 3 allows 3 slots; one is open.
    view->Initialize(nullptr, nullptr, Owned(CharacterJson(7, kRarity3, 10, 40, R"(,"rarity":3,"link_slot_count":1)")),
                     5);
    struct Want {
        bool shown, locked, selected;
    };
    // With three slots and one open, the first marker is free, the second is locked and selected
    // as the next to open, and the third is only locked. The last two are hidden but still report
    // themselves as locked.
    const Want want[] = {
        {true, false, false}, {true, true, true}, {true, true, false}, {false, true, false}, {false, true, false}};
    for (int32_t i = 0; i < 5; ++i) {
        // Adds the slot's number, counted from 1, to a failure message, since all five pass
        // through the same checks.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ((*markers)[i]->get_gameObject()->get_activeSelf(), want[i].shown);
        EXPECT_EQ((*markers)[i]->get_IsLocked(), want[i].locked);
        EXPECT_EQ((*markers)[i]->get_IsSelected(), want[i].selected);
    }
    EXPECT_FALSE(view->emptyMessageLabel->get_gameObject()->get_activeSelf());
    view->Reset();
    // The second marker was the one selected, so it is the one that shows whether Reset clears the
    // selection.
    EXPECT_FALSE((*markers)[1]->get_IsSelected());

    // A rarity without a slot record shows the empty message.
    view->Initialize(nullptr, nullptr, Owned(CharacterJson(8, kRarity3, 10, 40, R"(,"rarity":2)")), 5);
    EXPECT_TRUE(view->emptyMessageLabel->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->notEmptyObject->get_activeSelf());
}

TEST_F(PowerUpPanelsTest, FeedingCapsTheOtherSizesAtTheMaximumLevelsExp) {
    auto* view = panels_->AddComponent<SoulPieceLevelUpView>();
    view->totalExpLabel = Part<UILabel>(panels_.Get(), "Total");
    view->strengthenStatusLabel = Part<UILabel>(panels_.Get(), "Status");
    view->smallPossessionLabel = Part<UILabel>(panels_.Get(), "SmallHeld");
    // A small one gives 100 exp, a medium one 1000 and a large one 10000.
    Hold({{101, 20}, {102, 5}, {103, 2}});
    // Level 4 of maximum 5 with 8500 exp: 1500 below the maximum level's 10000.
    auto* character = Owned(CharacterJson(7, kCharacter, 4, 5, R"(,"exp":8500)"));
    view->UpdatePiece(MSoulPiece::LoadFromPK(1), character, nullptr, nullptr);
    EXPECT_EQ(U(view->smallPossessionLabel->get_text()), "Held 20");
    EXPECT_EQ(U(view->strengthenStatusLabel->get_text()), "Feed");
    MItem* small = MItem::LoadFromPK(101);
    MItem* medium = MItem::LoadFromPK(102);
    MItem* large = MItem::LoadFromPK(103);
    // The size selected last keeps its count even when that is more than needed, and the other
    // sizes give way. Twenty small ones make 2000 against the 1500 left, and five medium ones
    // 5000, so either choice alone brings the other to 0.
    view->OrbSelected(small, 20);
    view->OrbSelected(medium, 5);
    EXPECT_EQ(view->get_SmallCount(), 0);  // 5 medium reach the maximum without the small ones
    EXPECT_EQ(view->get_MediumCount(), 5);
    view->OrbSelected(small, 20);
    EXPECT_EQ(view->get_MediumCount(), 0);  // the medium ones are lowered while 20 small fall short
    EXPECT_EQ(view->get_SmallCount(), 20);
    // One medium one leaves 1500 - 1000 = 500 to fill, so the small count drops from 20 to 500 /
    // 100 = 5 instead of to 0.
    view->OrbSelected(medium, 1);
    EXPECT_EQ(view->get_SmallCount(), 5);  // 1000 + 5 x 100 reaches the 1500 left
    view->OrbSelected(large, 1);
    EXPECT_EQ(view->get_SmallCount(), 0);
    EXPECT_EQ(view->get_MediumCount(), 0);
    EXPECT_EQ(view->get_LargeCount(), 1);
    // The label shows the selected orbs' full exp, not the 1500 that was still missing.
    EXPECT_EQ(U(view->totalExpLabel->get_text()), "10000");
    EXPECT_EQ(SoulPieceLevelUpView::OrbExp(large), 10000);
}

TEST_F(PowerUpPanelsTest, AnOrbWithoutReadableExpIsNotCapped) {
    auto* view = panels_->AddComponent<SoulPieceLevelUpView>();
    Hold({{104, 9}, {102, 5}});
    // The piece is made by hand instead of being loaded from the master data, with "exp" as its
    // type and "sp" as the type of piece it takes.
    auto* piece = managed::New<MSoulPiece>(50, kPattern, 9, 1, System::String::New("exp"), 1, MSoulPiece::Nullable(),
                                           System::String::New("sp"), 0, 0, 0, 0, 0);
    view->UpdatePiece(piece, Owned(CharacterJson(7, kCharacter, 4, 5, R"(,"exp":8500)")), nullptr, nullptr);
    MItem* unreadable = MItem::LoadFromPK(104);
    EXPECT_EQ(SoulPieceLevelUpView::OrbExp(unreadable), 0);
    // Item 104 is counted as the small size, which makes it the one to be capped when the medium
    // ones are selected next.
    view->OrbSelected(unreadable, 3);
    view->OrbSelected(MItem::LoadFromPK(102), 5);  // past the maximum: the capped size would divide by 0
    EXPECT_EQ(view->get_SmallCount(), 3);
    EXPECT_EQ(view->get_MediumCount(), 5);
    // The three unreadable ones add 3 x 0 and the five medium ones 5 x 1000.
    EXPECT_EQ(view->TotalExp(), 5000);
}

}  // namespace
}  // namespace soulboardtest
