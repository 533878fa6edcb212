#pragma once
// The item box's world: the character screens' world with soul-piece items and their categories (the table lists
// def before crt, and two rows of no known type), a box view whose widgets are made in code, and the two row
// prefabs served under their paths.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/menus/character-detail/tests/CharacterDetailWorld.h"

namespace Vantor::Menus::ItemBox {
class ItemBoxCommand;
class ItemBoxView;
class ItemBoxViewModel;
}  // namespace Vantor::Menus::ItemBox

namespace itemboxtest {

using characterdetailtest::Node;
using characterdetailtest::Part;

// Soul-piece items: atk 201/202/203 (prices 10, 50, 200), def 221, crt 231, hp 211, sp 241, exp 251 (SMALL each,
// price 10); 260 of type "zzz" and 261 without a type; item 1 is an experience orb, not a soul piece.
constexpr int32_t kAtkSmall = 201;
constexpr int32_t kAtkMiddle = 202;
constexpr int32_t kAtkLarge = 203;
constexpr int32_t kDefSmall = 221;

class ItemBoxWorld : public characterdetailtest::CharacterDetailWorld {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::vector<SampleData::MasterTable> MoreMaster() const override;

    // An owned character of Alice's row with the rarity, price and more JSON fields.
    static Vantor::Model::CharacterModel* Chara(int32_t id, int32_t rarity, int32_t price = 100,
                                                const std::string& more = "");
    static void Own(std::initializer_list<Vantor::Model::CharacterModel*> characters);
    // Owned items as (item id, amount), in this order.
    static void OwnItems(std::initializer_list<std::pair<int32_t, int32_t>> items);

    // The screen view with every widget, after one frame (the tab bar started); not yet initialised.
    Vantor::Menus::ItemBox::ItemBoxView* MakeView();
    // The scene's set-up without the scene: view model, command, view initialised, lists loaded.
    void Open();

    managed::Handle<Vantor::Menus::ItemBox::ItemBoxViewModel> model_;
    managed::Handle<Vantor::Menus::ItemBox::ItemBoxCommand> command_;
    managed::Handle<Vantor::Menus::ItemBox::ItemBoxView> view_;
};

}  // namespace itemboxtest
