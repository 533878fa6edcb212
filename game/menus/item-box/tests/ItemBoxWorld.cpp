#include "game/menus/item-box/tests/ItemBoxWorld.h"

#include "game/common/ButtonController.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/UI/TabController.h"
#include "game/common/User.h"
#include "game/menus/item-box/ItemBox.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace itemboxtest {
namespace {
using MorvaEngine::GameObject;
using namespace Vantor::Menus::ItemBox;

// Name and resource id are derived from the id alone, whatever the effect: Item(1, "EXP", 50)
// yields "item_1" and "soul_1". Numbers are turned into text because the cells hold strings.
modeltest::Cells Item(int id, const char* effect, int price) {
    return {{"id", std::to_string(id)},
            {"name", "item_" + std::to_string(id)},
            {"resource_2d_id", "soul_" + std::to_string(id)},
            {"effect_id", std::string(effect)},
            {"sell_price", std::to_string(price)}};
}

// A null type becomes a null cell, not an empty string. The test comes first because building a
// std::string from a null pointer is undefined.
modeltest::Cells Category(int id, int item, const char* type, const char* size) {
    return {{"id", std::to_string(id)},
            {"m_item_id", std::to_string(item)},
            {"type", type != nullptr ? modeltest::Cell(std::string(type)) : modeltest::kNull},
            {"size", std::string(size)}};
}

// The object has no parent and is switched off before a component is added, so it stays an
// inactive template while SetUp fills it in.
GameObject* Prefab(const char* name) {
    GameObject* go = Node(nullptr, name);
    go->SetActive(false);
    go->AddComponent<UIWidget>();
    return go;
}

Vantor::Common::CommonThumbnailHolder* ItemHolder(GameObject* parent, const char* name) {
    GameObject* holder = Node(parent, name);
    return holder->AddComponent<Vantor::Common::CommonThumbnailHolder>();
}
}  // namespace

// Only "atk" has all three sizes; the other types have just SMALL. Item 1 has no category row,
// item 260 has a type used nowhere else here, "zzz", and item 261 has a null type, which gives
// tests the odd cases. Category order is not item order either: category 5 points to item 231 and
// category 6 to item 211.
std::vector<SampleData::MasterTable> ItemBoxWorld::MoreMaster() const {
    return {
        modeltest::RowsLike(
            "m_item", {Item(1, "EXP", 50), Item(kAtkSmall, "SOUL_PIECE", 10), Item(kAtkMiddle, "SOUL_PIECE", 50),
                       Item(kAtkLarge, "SOUL_PIECE", 200), Item(211, "SOUL_PIECE", 10),
                       Item(kDefSmall, "SOUL_PIECE", 10), Item(231, "SOUL_PIECE", 10), Item(241, "SOUL_PIECE", 10),
                       Item(251, "SOUL_PIECE", 10), Item(260, "SOUL_PIECE", 10), Item(261, "SOUL_PIECE", 10)}),
        modeltest::RowsLike(
            "m_item_soul_piece_category",
            {Category(1, kAtkSmall, "atk", "SMALL"), Category(2, kAtkMiddle, "atk", "MIDDLE"),
             Category(3, kAtkLarge, "atk", "LARGE"), Category(4, kDefSmall, "def", "SMALL"),
             Category(5, 231, "crt", "SMALL"), Category(6, 211, "hp", "SMALL"), Category(7, 241, "sp", "SMALL"),
             Category(8, 251, "exp", "SMALL"), Category(9, 260, "zzz", "SMALL"), Category(10, 261, nullptr, "SMALL")}),
    };
}

// The base fixture is set up first, since the prefabs below are added on top of its world. The
// sort condition is static and outlives any single command, so it is reset here as well as in
// TearDown.
void ItemBoxWorld::SetUp() {
    CharacterDetailWorld::SetUp();
    ItemBoxCommand::ResetSortConditionForTests();
    // The character row as its prefab has it.
    GameObject* row = Prefab("BoxCharacterItem");
    auto* item = row->AddComponent<CharacterListItemView>();
    item->selectButtonSprite = Part<UISprite>(row, "SelectButton");
    item->selectButtonLabel = Part<UILabel>(row, "SelectLabel");
    item->checkedLabel = Node(row, "CheckedLabel");
    item->checkedNum = Part<UILabel>(row, "CheckedNum");
    item->checkedButtonSprite = Node(row, "CheckedButton");
    item->checkMaxMask = Node(row, "MaxMask");
    item->checkMaxMask->SetActive(false);
    item->sellButton = Part<Vantor::Common::ButtonController>(row, "SellButton");
    item->sellbuttonMask = Node(row, "SellMask");
    item->sellbuttonMask->SetActive(false);
    item->characterName = Part<UILabel>(row, "Name");
    item->characterLevel = Part<UILabel>(row, "Level");
    item->levelMax = Node(row, "LevelMax");
    item->limitBreakObj = Node(row, "LimitBreak");
    // The three marks are stored in no field of the row; they can be reached only as children of
    // the limit-break node.
    for (const char* mark : {"Mark_0", "Mark_1", "Mark_2"}) Part<UISprite>(item->limitBreakObj.Get(), mark);
    GameObject* holder = Node(row, "Thumbnail");
    // The holder is off while its component is added and sized, so the size is already Small when
    // the holder is switched on again.
    holder->SetActive(false);
    item->thumbnail = holder->AddComponent<Vantor::Common::CharacterThumbnailHolder>();
    item->thumbnail->size = Vantor::Common::CharacterThumbnailHolder::ThumbnailSize::Small;
    holder->SetActive(true);
    item->linkedArrow = Node(row, "LinkedArrow");
    item->linkedArrow->SetActive(false);
    item->gridBgLink = Part<UIGrid>(row, "GridBgLink");
    item->gridLink = Part<UIGrid>(row, "GridLink");
    // Each pair joins a pointer to member with a node name, so the first pass stores the node
    // "LinkAttention" in linkAttention. The list compiles only while the four fields share one
    // type.
    for (auto [field, name] : {std::pair{&CharacterListItemView::linkAttention, "LinkAttention"},
                               std::pair{&CharacterListItemView::linkEmpty, "LinkEmpty"},
                               std::pair{&CharacterListItemView::linked, "Linked"},
                               std::pair{&CharacterListItemView::isLinkParent, "IsLinkParent"}}) {
        (item->*field) = Node(row, name);
    }
    GameObject* slot = Prefab("CharaLinkSlot");
    GameObject* slotHolder = Node(slot, "Thumbnail");
    slotHolder->SetActive(false);
    slotHolder->AddComponent<Vantor::Common::CharacterThumbnailHolder>()->size =
        Vantor::Common::CharacterThumbnailHolder::ThumbnailSize::Small;
    slotHolder->SetActive(true);
    // The slot, background and lock are separate parentless templates that the row refers to, not
    // children of it. That is why each gets its own entry in prefabs_ below.
    item->charaLinkSlotPrefab = slot;
    item->emptyBgPrefab = Prefab("EmptyBg");
    item->lockPrefab = Prefab("Lock");
    for (GameObject* go : {row, slot, item->emptyBgPrefab.Get(), item->lockPrefab.Get()}) prefabs_.emplace_back(go);
    // The path is the key for the load, so it must match the string the loading code asks for.
    ServeResource("Default/Prefabs/Menus/ItemBox/BoxCharacterItem", row);
    // The soul-piece row.
    GameObject* soul = Prefab("BoxSoulPieceItem");
    auto* soulRow = soul->AddComponent<SoulPieceListItemView>();
    soulRow->soulPieceName = Part<UILabel>(soul, "Name");
    // Icon, amount and mask come in three parallel sets, so the number in the field and in the
    // node name must agree.
    soulRow->rarity1icon = ItemHolder(soul, "Icon1");
    soulRow->rarity2icon = ItemHolder(soul, "Icon2");
    soulRow->rarity3icon = ItemHolder(soul, "Icon3");
    soulRow->rarity1Amount = Part<UILabel>(soul, "Amount1");
    soulRow->rarity2Amount = Part<UILabel>(soul, "Amount2");
    soulRow->rarity3Amount = Part<UILabel>(soul, "Amount3");
    soulRow->rarity1Mask = Node(soul, "Mask1");
    soulRow->rarity2Mask = Node(soul, "Mask2");
    soulRow->rarity3Mask = Node(soul, "Mask3");
    prefabs_.emplace_back(soul);
    ServeResource("Default/Prefabs/Menus/ItemBox/BoxSoulPieceItem", soul);
    // The common thumbnail the soul-piece holders load.
    GameObject* common = Prefab("CommonThumbnail");
    auto* thumb = common->AddComponent<Vantor::Common::CommonThumbnailView>();
    thumb->background = Part<UITexture>(common, "Background");
    thumb->thumbnail = Part<UITexture>(common, "Thumbnail");
    thumb->frame = Part<UISprite>(common, "Frame");
    thumb->mask = Part<UISprite>(common, "Mask");
    prefabs_.emplace_back(common);
    ServeResource("Default/Prefabs/Common/CommonThumbnail", common);
    SetPlayer(0, 0, 100);
}

// Release runs from the users to what they use: the command was built with the model, so it goes
// before it. The base fixture is torn down last, after the static lists set by tests are cleared.
void ItemBoxWorld::TearDown() {
    view_.Reset(nullptr);
    command_.Reset(nullptr);
    model_.Reset(nullptr);
    Vantor::Common::User::set_Items(nullptr);
    Vantor::Common::User::set_Teams(nullptr);
    ItemBoxCommand::ResetSortConditionForTests();
    CharacterDetailWorld::TearDown();
}

// The JSON is joined as plain text, so a non-empty `more` must start with its own comma. Chara(7,
// 3, 100, R"(,"x":5)") ends in "rarity":3,"sell_price":100,"x":5} and an empty `more` simply
// closes the object. Every character made here is written with m_character_id 401, so the id tells
// them apart.
Vantor::Model::CharacterModel* ItemBoxWorld::Chara(int32_t id, int32_t rarity, int32_t price, const std::string& more) {
    return Owned(R"({"id":)" + std::to_string(id) + R"(,"m_character_id":401,"name":"chara_alice","rarity":)" +
                 std::to_string(rarity) + R"(,"sell_price":)" + std::to_string(price) + more + "}");
}

// Replaces the whole list instead of adding to it, keeping the given order. An empty call sets an
// empty list, not null.
void ItemBoxWorld::Own(std::initializer_list<Vantor::Model::CharacterModel*> characters) {
    auto* list = managed::New<managed::List<Vantor::Model::CharacterModel*>>();
    for (auto* c : characters) list->Add(c);
    Vantor::Common::User::set_Characters(list);
}

// Each pair is an item id and an amount. Pairs are not merged or filtered: a repeated id gives two
// entries and an amount of 0 is kept. A second call replaces the first list.
void ItemBoxWorld::OwnItems(std::initializer_list<std::pair<int32_t, int32_t>> items) {
    auto* list = managed::New<Vantor::Common::User::ItemList>();
    for (auto [id, amount] : items) {
        auto* item = managed::New<Vantor::Model::BaseItemModel>();
        item->set_MItemId(id);
        item->set_Amount(amount);
        list->Add(item);
    }
    Vantor::Common::User::set_Items(list);
}

ItemBoxView* ItemBoxWorld::MakeView() {
    GameObject* root = Node(nullptr, "ItemBoxView");
    root_.Reset(root);
    GameObject* tabs = Node(root, "Tab");
    // Buttons and containers are in place before the tab controller is added, and no field is set
    // to them; only their names and their parent link them to it.
    for (const char* name : {"TabBtn_0", "TabBtn_1"}) Part<UISprite>(tabs, name);
    for (const char* name : {"Container_0", "Container_1"}) Node(tabs, name);
    auto* view = root->AddComponent<ItemBoxView>();
    view->tab = tabs->AddComponent<Vantor::Common::UI::TabController>();
    GameObject* characters = Node(root, "CharacterScroll");
    // The list's own panel, as the screen's scroll view has (a test may make it clip).
    characters->AddComponent<UIPanel>();
    view->uiCharacterScrollView = characters->AddComponent<UIScrollView>();
    view->gridCharacter = Part<UIGrid>(characters, "Grid");
    GameObject* souls = Node(root, "SoulScroll");
    view->uiSoulScrollView = souls->AddComponent<UIScrollView>();
    view->gridSoul = Part<UIGrid>(souls, "Grid");
    view->haveCharacter = Part<UILabel>(root, "HaveCharacter");
    view->executeSellCharacterBtn = Part<Vantor::Common::ButtonController>(root, "SellButton");
    view->sellCharacterBtnMask = Node(root, "SellMask");
    view->extendCharacterButtonSprite = Part<UISprite>(root, "Extend");
    view->sortButton = Node(root, "SortButton");
    // One frame runs only after the fields above are assigned, so code run in that frame finds the
    // view wired up.
    Frames(1);
    view_.Reset(view);
    return view;
}

// A view from an earlier MakeView call is reused, so a test can adjust it before opening. Model
// and command are new on each call. The model comes first because the command takes it, and the
// view is initialized with both before the lists are loaded.
void ItemBoxWorld::Open() {
    ItemBoxView* view = view_.Get() != nullptr ? view_.Get() : MakeView();
    model_.Reset(managed::New<ItemBoxViewModel>());
    command_.Reset(managed::New<ItemBoxCommand>(model_.Get(), view));
    view->Initialize(command_.Get(), model_.Get());
    command_->LoadItemBoxLists(nullptr);
}

}  // namespace itemboxtest
