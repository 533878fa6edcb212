// The status-up popup: its choice rules (current and next level, the jump-up run, the gold confirmation's kind
// name and sign), the three answers written before the board's callback, the gold shortage, and the view's
// panels, costs and buttons; the purchase button's price and overlay and the orb requirement panel.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/menus/soul-piece/SoulPieceNode.h"
#include "game/menus/soul-piece/StatusUpPopup.h"
#include "game/menus/soul-piece/tests/SoulBoardWorld.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace soulboardtest {
namespace {
using gametest::S;
using MorvaEngine::GameObject;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::User;
using Vantor::Model::Orvels::MSoulPiece;
using namespace Vantor::Menus::SoulPiece;
using namespace Vantor::Menus::SoulPiece::View::PowerUp::Status;
using PieceList = System::Collections::Generic::List<MSoulPiece*>;

// Gives every test a fresh master, a filled scene parameter bag and a popup built by hand. A test
// calls Hold to set what the player owns, builds a node with NodeOf, opens the popup with Open,
// and then reads either the view model, the view's widgets or the answer left in the bag.
class StatusUpPopupTest : public SoulBoardWorld {
  protected:
    void SetUp() override {
        SoulBoardWorld::SetUp();
        WriteMaster(PopupMaster());
        // The returned rows are dropped; the call stands here for its effect after the master is
        // written. A test that writes its own tables has to repeat both steps in this order, as
        // the orb-row test does.
        MSoulPiece::GetAllPieces(kPattern);
    }
    // Takes the board's tables and swaps the dictionary, so the texts the popup looks up are short
    // and predictable. Placeholders such as {gold} and {level} stay in the texts, because the
    // tests check the filled-in result.
    static std::vector<SampleData::MasterTable> PopupMaster() {
        auto tables = BoardMaster();
        tables.push_back(usertest::Dictionary({{"common_hp", "HP"},
                                               {"common_atk", "ATK"},
                                               {"soullink_crt_rate", "Crit rate"},
                                               {"ui_soulpiece_character-link", "Link slot"},
                                               {"ui_soulpiece_level-limit", "Level limit"},
                                               {"ui_soulpiece_confirm_gold_message", "{type} {param} for {gold} gold?"},
                                               {"ui_soulpiece_confirm_jumpup_message", "Up to {level}?"},
                                               {"ui_soulpiece_confirm_title", "Confirm"},
                                               {"ui_soulpiece_error_not-enough-gold_message", "Short of gold: {gold}"},
                                               {"ui_soulpiece_soul-level", "Soul {level}/{max}"},
                                               {"ui_soulpiece_max-level_message", "Complete"},
                                               {"ui_soulpiece_require_character-level_message", "Needs level {level}"},
                                               {"ui_soulpiece_requile_unlock-before_message", "Open the parent first"},
                                               {"ui_soulpiece_slot-full_message", "Every slot is open"},
                                               {"ui_soulpiece_level-to", "Lv {level}"},
                                               {"ui_soulpiece_gold_strengthen_jumpup_button", "Up to {level}"},
                                               {"ui_soulpiece_level-limit_after-powerup_message", "Raise {level}"},
                                               {"ui_soulpiece_status_detail", "{type} {value}"},
                                               {"ui_soulpiece_orb_possession_prefix", "Held "},
                                               {"ui_soulpiece_soul-level_prefix", "Soul "},
                                               {"ui_ok", "OK"},
                                               {"ui_cancel", "Cancel"},
                                               {"ui_close", "Close"}}));
        // Erasing by position relies on BoardMaster putting its dictionary first. The new one was
        // appended at the end, so it survives; if BoardMaster changed its order, this would drop
        // some other table without a word.
        tables.erase(tables.begin());  // the board's own dictionary
        return tables;
    }
    // Replaces the player and the whole item list, so nothing carries over from an earlier call.
    // An orb id that is not listed has no item at all, which is a different state from an item
    // with amount 0.
    void Hold(int32_t coin, int32_t gold, std::initializer_list<std::pair<int32_t, int32_t>> amounts) {
        User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(modeltest::Reader(
            R"({"id":1,"coin":)" + std::to_string(coin) + R"(,"gold":)" + std::to_string(gold) + "}")));
        auto* items = managed::New<User::ItemList>();
        for (auto [id, amount] : amounts) {
            auto* item = managed::New<Vantor::Model::BaseItemModel>();
            item->set_MItemId(id);
            item->set_Amount(amount);
            items->Add(item);
        }
        User::set_Items(items);
    }
    // Loads rows by primary key in the order given; ids are not checked, so use ones that
    // BoardMaster defines.
    static PieceList* Rows(const std::vector<int32_t>& ids) {
        auto* list = managed::New<PieceList>();
        for (int32_t id : ids) list->Add(MSoulPiece::LoadFromPK(id));
        return list;
    }
    // The "master" list for the bag: ids 1 to 14, covering every kind of node used below, such as
    // 1 to 3 for hp, 7 to 9 for the level limit and 11 for the link slot.
    static PieceList* Board() {
        auto* list = managed::New<PieceList>();
        for (int32_t id = 1; id <= 14; ++id) list->Add(MSoulPiece::LoadFromPK(id));
        return list;
    }
    // A node view of the master rows with these bought, enabled as given, at that character level.
    SoulPieceNode* NodeOf(const std::vector<int32_t>& master, const std::vector<int32_t>& bought, bool enabled,
                          int32_t level = 40) {
        auto* node = Node(nullptr, "Node")->AddComponent<SoulPieceNode>();
        // The node has no parent, so it is recorded here for TearDown to destroy.
        nodes_.emplace_back(node->get_gameObject());
        node->Initialize(Rows(master), level, 0, nullptr);
        // Bought rows are applied after Initialize has set the master rows, and the enabled flag
        // goes last, so the value passed by the test is the one that stands when the popup opens.
        node->UpdateNode(Rows(bought));
        node->set_IsEnabled(enabled);
        return node;
    }
    // The popup opened as the board opens it.
    StatusUpPopupScene* Open(SoulPieceNode* node, int32_t basePiece, PieceList* unlocked, const std::string& character,
                             bool withView = true, bool withCallback = true) {
        // The bag belongs to the scene id, not to a scene object, so successive Open calls in one
        // test get the same one. Without RemoveAll an answer from the previous popup could satisfy
        // the next check.
        Vantor::Model::SceneParameter* bag = SceneManager::get_Instance()->GetParameter(Scenes::SoulTreeStatusUpPopup);
        bag->RemoveAll();
        bag->Set("character", Owned(character));
        bag->Set("node", MSoulPiece::LoadFromPK(basePiece));
        bag->Set("nodeView", node);
        bag->Set("master", Board());
        bag->Set("unlocked", unlocked);
        // The delegate captures plain pointers to the fixture's members, so it must not be invoked
        // after the test object is gone.
        int* called = &callbacks_;
        std::string* seen = &answerSeen_;
        if (withCallback) {
            // Reads "consume_type" at the moment of the call, not afterwards. That is what proves
            // the order: if the popup wrote its answer after calling back, answerSeen_ would not
            // hold it.
            bag->Set("callback", managed::NewDelegate<System::Action>([called, seen] {
                         ++*called;
                         *seen = U(SceneManager::get_Instance()
                                       ->GetParameter(Scenes::SoulTreeStatusUpPopup)
                                       ->Get<System::String*>("consume_type", nullptr));
                     }));
        }
        GameObject* parent = Node(nullptr, "Popup");
        nodes_.emplace_back(parent);
        Node(parent, "MainPanel");
        auto* scene = Node(parent, "Scene")->AddComponent<StatusUpPopupScene>();
        // With withView false the scene keeps an empty view, which is enough for tests that look
        // only at the view model or the confirmation text. The view has to be assigned before
        // Initialize, which fills it.
        if (withView) scene->view = MakePopupView(parent);
        scene->Initialize();
        return scene;
    }
    // Builds the widgets in code in place of a prefab. The loops go over pointers to members, so a
    // label, button or panel added to the view has to be added to the matching list here, or it
    // stays unset in these tests.
    StatusUpPopupView* MakePopupView(GameObject* parent) {
        GameObject* root = Node(parent, "View");
        auto* view = root->AddComponent<StatusUpPopupView>();
        for (auto field : {&StatusUpPopupView::titleLabel, &StatusUpPopupView::soulLevelLabel,
                           &StatusUpPopupView::messageLabel, &StatusUpPopupView::nodeMaxParamLabel,
                           &StatusUpPopupView::statusBeforeLabel, &StatusUpPopupView::statusAfterLabel,
                           &StatusUpPopupView::statusDetailLabel, &StatusUpPopupView::levelBeforeLabel,
                           &StatusUpPopupView::levelAfterLabel, &StatusUpPopupView::levelDetailLabel,
                           &StatusUpPopupView::smallPossessionLabel, &StatusUpPopupView::mediumPossessionLabel,
                           &StatusUpPopupView::largePossessionLabel, &StatusUpPopupView::smallNextRequireLabel,
                           &StatusUpPopupView::mediumNextRequireLabel, &StatusUpPopupView::largeNextRequireLabel,
                           &StatusUpPopupView::jumpUpLevelLeftLabel, &StatusUpPopupView::nextLevelLeftLabel})
            (view->*field) = Part<UILabel>(root, "Label");
        // Each jump-up label gets a parent sprite of its own instead of the view's root, so hiding
        // that parent takes away one row and not the whole view.
        for (auto field : {&StatusUpPopupView::smallJumpUpRequireLabel, &StatusUpPopupView::mediumJumpUpRequireLabel,
                           &StatusUpPopupView::largeJumpUpRequireLabel})
            (view->*field) = Part<UILabel>(Part<UISprite>(root, "JumpRow")->get_gameObject(), "Jump");
        view->requireTable = Part<UITable>(root, "Require");
        view->jumpUpLevelPanel = Node(root, "JumpLevel");
        // The jump-up button is of the Coin type too, so its price is in coins: a run of two
        // levels at 500 each shows 1000.
        for (auto [field, type] : {std::pair{&StatusUpPopupView::goldButton, StrengthenButtonType::Gold},
                                   std::pair{&StatusUpPopupView::coinButton, StrengthenButtonType::Coin},
                                   std::pair{&StatusUpPopupView::jumpUpButton, StrengthenButtonType::Coin}}) {
            GameObject* go = Node(root, "Button");
            auto* button = go->AddComponent<StrengthenButtonHelper>();
            button->buttonType = type;
            button->disableSprite = Part<UISprite>(go, "Disable");
            button->priceLabel = Part<UILabel>(go, "Price");
            button->strengthenMessageLabel = Part<UILabel>(go, "Text");
            view->*field = button;
        }
        for (auto field : {&StatusUpPopupView::statusUpPanel, &StatusUpPopupView::soulLinkPanel,
                           &StatusUpPopupView::linkSlotPanel, &StatusUpPopupView::levelUpPanel})
            (view->*field) = Node(root, "Panel");
        // Off by default, which leaves the three holder fields unset; the tests that do not ask
        // for holders therefore also show that the popup opens without them.
        if (withHolders_) {
            // The orb holders with their thumbnails in place, as the holder's prefab makes them.
            for (auto field :
                 {&StatusUpPopupView::smallHolder, &StatusUpPopupView::mediumHolder, &StatusUpPopupView::largeHolder}) {
                auto* holder = Part<Vantor::Common::CommonThumbnailHolder>(root, "Holder");
                GameObject* go = Node(holder->get_gameObject(), "CommonThumbnail");
                go->AddComponent<UISprite>();
                auto* thumbnail = go->AddComponent<Vantor::Common::CommonThumbnailView>();
                thumbnail->background = Part<UITexture>(go, "Background");
                thumbnail->thumbnail = Part<UITexture>(go, "Thumbnail");
                thumbnail->frame = Part<UISprite>(go, "Frame");
                thumbnail->enemyElement = Part<UISprite>(go, "EnemyElement");
                thumbnail->characterElement = Part<UISprite>(go, "CharacterElement");
                thumbnail->mask = Part<UISprite>(go, "Mask");
                // The mask starts hidden, so a mask found active later was turned on by the popup
                // and not left on by the set-up.
                thumbnail->mask->get_gameObject()->SetActive(false);
                // Handed over last, when the thumbnail's parts are already in place.
                holder->set_Thumbnail(thumbnail);
                view->*field = holder;
            }
        }
        return view;
    }
    // Read while Open builds the view, so a test has to set it before calling Open.
    bool withHolders_ = false;
    void TearDown() override {
        // Only parentless objects are recorded in nodes_; their children go with them. They are
        // destroyed at once, before the popups are cleared and the base class tears down its
        // world, so no scene of one test is left for the next.
        for (auto& go : nodes_) MorvaEngine::Object::DestroyImmediate(go.Get());
        nodes_.clear();
        ClearPopups();
        SoulBoardWorld::TearDown();
    }
    // The same bag that Open fills, so the input keys and the popup's answers are read from one
    // place.
    Vantor::Model::SceneParameter* Bag() {
        return SceneManager::get_Instance()->GetParameter(Scenes::SoulTreeStatusUpPopup);
    }
    // Keeps the list's order, so comparing with a vector checks the sequence of the run as well as
    // its members.
    std::vector<int32_t> Ids(Pinwale::BindableList<MSoulPiece*>* list) {
        std::vector<int32_t> ids;
        for (MSoulPiece* p : *list) ids.push_back(p->get_Id());
        return ids;
    }
    // Searches the live objects for the confirmation popup and gives null when there is none. The
    // popup needs a few frames to appear, so call Frames first; and as the search takes any match,
    // an answered popup must be given time to go before the next is looked up.
    Vantor::Common::QuantityConfirmPopupComponent* Quantity() {
        return managed::As<Vantor::Common::QuantityConfirmPopupComponent*>(
            MorvaEngine::Object::FindObjectOfType(managed::TypeOf<Vantor::Common::QuantityConfirmPopupComponent>()));
    }

    // Handles to the root objects made by a test, kept until TearDown.
    std::vector<managed::Handle<GameObject>> nodes_;
    // Counts over the whole test and is not reset by Open, so the expected numbers below are
    // running totals.
    int callbacks_ = 0;
    std::string answerSeen_;
};

// Character level 40 with a limit of 50 and 500 hp. The texts expected later come from these:
// "40/50" for the level, and 510 or 520 for hp after a row of +10 or +20.
const std::string kCharacterJson = CharacterJson(7, kCharacter, 40, 50, R"(,"hp":500,"rarity":4,"link_slot_count":2)");

// Checks three results of the view model against the bought rows: the current piece, the next
// piece, and the run of further levels that the held orbs and coins can pay for together.
TEST_F(StatusUpPopupTest, TheNextLevelAndTheJumpUpRunFollowTheBoughtRowsAndWhatIsHeld) {
    // Ids of 0 stand for "no piece", as the master ids used here start at 1.
    struct Case {
        const char* name;
        std::vector<int32_t> bought;
        int32_t small, middle, large, coin;
        int32_t current, next;
        std::vector<int32_t> jumpUp;
    };
    // Node 1: three levels of 3 small, 2 middle, 1 large and 500 coin each.
    const Case cases[] = {
        {"nothing bought, enough for all", {}, 9, 6, 3, 1500, 0, 1, {1, 2, 3}},
        {"level 1 of 3, enough for two", {1}, 6, 4, 2, 1000, 1, 2, {2, 3}},
        {"coin for one only", {1}, 6, 4, 2, 999, 1, 2, {2}},
        {"the first is unaffordable", {}, 2, 6, 3, 1500, 0, 1, {}},
        {"complete", {1, 2, 3}, 9, 9, 9, 9999, 3, 0, {}},
    };
    // The limits are tight on purpose. For three levels the need is 9 small, 6 middle, 3 large and
    // 1500 coins, exactly what the first case holds. With 999 coins, paying 500 for level 2 leaves
    // 499, one short of level 3, so the run is {2}. With 2 small orbs even level 1 fails and the
    // run is empty, yet level 1 is still the next piece.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold(c.coin, 0, {{101, c.small}, {102, c.middle}, {103, c.large}});
        auto* unlocked = managed::New<PieceList>();
        for (int32_t id : c.bought) unlocked->Add(MSoulPiece::LoadFromPK(id));
        unlocked->Add(MSoulPiece::LoadFromPK(4));  // another node's row changes nothing
        // A complete node has no next row, so it is opened on its last row, id 3.
        StatusUpPopupScene* scene =
            Open(NodeOf({1, 2, 3}, c.bought, true), c.next ? c.next : 3, unlocked, kCharacterJson);
        StatusUpPopupViewModel* vm = scene->get_ViewModel();
        // Null before the first purchase; mapped to 0 below so that it can be compared with the
        // table.
        MSoulPiece* current = vm->get_CurrentPiece()->get_Value();
        EXPECT_EQ(current != nullptr ? current->get_Id() : 0, c.current);
        // Null once every level is bought, which is the last case.
        MSoulPiece* next = vm->get_NextPiece()->get_Value();
        EXPECT_EQ(next != nullptr ? next->get_Id() : 0, c.next);
        // The run starts at the next level and goes up in order without gaps; it stops at the
        // first level that what is left cannot pay for.
        EXPECT_EQ(Ids(vm->get_JumpUpPieces()), c.jumpUp);
        // The held amount is shown as it is, with nothing taken off for the run: 9 stays 9 though
        // the first case's run would use them all.
        EXPECT_EQ(vm->get_SmallOrbPossession()->get_Value()->get_Amount(), c.small);
    }
}

TEST_F(StatusUpPopupTest, TheGoldConfirmationNamesTheKindAndSignsTheParameter) {
    // The prefix joined to the parameter name gives the dictionary key: "common_" and "atk" make
    // "common_atk", "soullink_" and "crt_rate" make "soullink_crt_rate". A null name falls to the
    // soullink group and does not throw.
    EXPECT_EQ(U(StatusUpPopupScene::GetKeyPrefix(S("atk"))), "common_");
    EXPECT_EQ(U(StatusUpPopupScene::GetKeyPrefix(S("crt_rate"))), "soullink_");
    EXPECT_EQ(U(StatusUpPopupScene::GetKeyPrefix(nullptr)), "soullink_");
    // No orbs and no coins are held, so the messages below depend on neither.
    Hold(0, 100, {});
    struct Case {
        std::vector<int32_t> master;
        int32_t base;
        const char* message;
    };
    // Gold price of every row: (3 x 100 + 2 x 500 + 1 x 2000 + 500) / 1000 rounded up = 4.
    const Case cases[] = {{{1, 2, 3}, 1, "HP +10 for 4 gold?"},
                          {{11}, 11, "Link slot +1 for 4 gold?"},
                          {{7, 8, 9}, 7, "Level limit +5 for 4 gold?"},
                          {{10}, 10, "Crit rate +3 for 4 gold?"}};
    // One case for each kind of node: a common status, the link slot, the level limit and a soul
    // link status. The sum behind the price is 300 + 1000 + 2000 + 500 = 3800, which is 3.8 and
    // becomes 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto* node = Node(nullptr, "Node")->AddComponent<SoulPieceNode>();
        nodes_.emplace_back(node->get_gameObject());
        auto* master = managed::New<PieceList>();
        for (int32_t id : c.master) master->Add(MSoulPiece::LoadFromPK(id));
        node->Initialize(master, 40, 0, nullptr);
        // Nothing is unlocked and there is no view, so the message comes from the view model's
        // next piece alone.
        StatusUpPopupScene* scene = Open(node, c.base, managed::New<PieceList>(), kCharacterJson, false);
        EXPECT_EQ(U(scene->GetConfirmGoldStrengthenPopupMessage()), c.message);
    }
    // A parameter of 0 has no sign.
    auto* zero =
        managed::New<MSoulPiece>(90, kPattern, 1, 1, S("hp"), 0, MSoulPiece::Nullable(), S("hp"), 3, 2, 1, 500, 0);
    StatusUpPopupScene* scene = Open(NodeOf({1, 2, 3}, {}, true), 1, managed::New<PieceList>(), kCharacterJson, false);
    // The row with parameter 0 exists only in memory and replaces the next piece after the popup
    // is open. The message follows it, so it is built from the view model at the time of the call
    // and not stored on opening. The costs equal those of the master rows, so the price stays 4.
    scene->get_ViewModel()->get_NextPiece()->set_Value(zero);
    EXPECT_EQ(U(scene->GetConfirmGoldStrengthenPopupMessage()), "HP 0 for 4 gold?");
}

// Goes through the ways to pay on one set of orbs that covers all three levels. Every Open clears
// the bag, while callbacks_ keeps counting across them.
TEST_F(StatusUpPopupTest, EachPurchaseWritesItsAnswerBeforeTheCallbackAndGoldShortOffersTheShop) {
    Hold(5000, 3, {{101, 9}, {102, 6}, {103, 3}});
    // Coins: no confirmation.
    Open(NodeOf({1, 2, 3}, {}, true), 1, managed::New<PieceList>(), kCharacterJson)->OnClickStrengthenWithCoin();
    // No frames are run in between: the coin purchase answers within the click itself.
    EXPECT_EQ(callbacks_, 1);
    EXPECT_EQ(answerSeen_, "coin");
    // "strengthen" carries the row to be bought, here level 1.
    EXPECT_EQ(Bag()->Get<MSoulPiece*>("strengthen", nullptr)->get_Id(), 1);

    // Gold one short of the price of 4: the shortage popup, nothing answered.
    StatusUpPopupScene* gold = Open(NodeOf({1, 2, 3}, {}, true), 1, managed::New<PieceList>(), kCharacterJson);
    // The player has 3 gold and the price is 4, so the check happens before any confirmation is
    // shown.
    gold->OnStrengthenWithGold();
    Frames(3);
    EXPECT_EQ(Popup().message, "Short of gold: 4");
    // Still the one call from the coin purchase.
    EXPECT_EQ(callbacks_, 1);
    // The shortage popup is removed and given frames to go, so it cannot be mistaken for the
    // confirmation expected next.
    ClearPopups();
    Frames(3);

    // Exactly the price: the confirmation, whose OK answers "gold".
    Hold(5000, 4, {{101, 9}, {102, 6}, {103, 3}});
    // Level 1 is bought this time, so the row in the answer must be 2. Gold 4 against a price of 4
    // shows that an equal amount is enough.
    gold = Open(NodeOf({1, 2, 3}, {1}, true), 2, Rows({1}), kCharacterJson);
    gold->OnStrengthenWithGold();
    Frames(3);
    ASSERT_NE(Quantity(), nullptr);
    // The right button is the OK of the confirmation; the answer and the callback follow in the
    // same call, with no frames needed.
    Quantity()->OnClickRight();
    EXPECT_EQ(callbacks_, 2);
    EXPECT_EQ(answerSeen_, "gold");
    EXPECT_EQ(Bag()->Get<MSoulPiece*>("strengthen", nullptr)->get_Id(), 2);
    // Lets the answered confirmation go, so that the next Quantity() finds the jump-up one.
    Frames(3);

    // The jump-up confirmation answers "stepup" with the run as an array.
    StatusUpPopupScene* jump = Open(NodeOf({1, 2, 3}, {}, true), 1, managed::New<PieceList>(), kCharacterJson);
    // With nothing bought and 9, 6 and 3 orbs held, the run is levels 1 to 3, and 5000 coins cover
    // its 1500.
    jump->OnClickStrengthenJumpup();
    Frames(3);
    ASSERT_NE(Quantity(), nullptr);
    Quantity()->OnClickRight();
    EXPECT_EQ(answerSeen_, "stepup");
    // A run is answered under its own key, "strengthen_list", and as a managed array, not the
    // bindable list of the view model. Whoever reads it has to ask for the array type.
    auto* rows = Bag()->Get<managed::Array<MSoulPiece*>*>("strengthen_list", nullptr);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->Length(), 3);

    // Without a callback the answer is still written.
    Open(NodeOf({1, 2, 3}, {}, true), 1, managed::New<PieceList>(), kCharacterJson, true, false)
        ->OnClickStrengthenWithCoin();
    // Open emptied the bag first, so this "coin" was written by the click just made. The count
    // stays at 3: coin, gold and jump-up.
    EXPECT_EQ(U(Bag()->Get<System::String*>("consume_type", nullptr)), "coin");
    EXPECT_EQ(callbacks_, 3);
}

// Opens the popup in each state of a node and reads the widgets: the message, the value after the
// purchase, which buttons can be pressed and whether the jump-up is offered.
TEST_F(StatusUpPopupTest, TheViewShowsCostsButtonsAndTheNodesMessage) {
    struct Case {
        const char* name;
        std::vector<int32_t> master, bought;
        bool enabled;
        // The level given to the node, not the one in the character JSON, which is 40 in every
        // case. The "locked at 30" row relies on this: the node gets 25.
        int32_t characterLevel;
        int32_t small, middle, large, coin;
        const char* message;
        // An empty text here means "not checked", not "must be empty".
        const char* after;
        // Coins and gold are judged separately: with 2 small orbs of the 3 needed, coins are off
        // while gold stays on, since gold also pays for the missing orbs. A locked, closed or
        // complete node turns both off whatever is held.
        bool coinEnabled, goldEnabled, jumpShown;
        const char* jumpRequire;  // summed small orbs of the run
    };
    // In the first case the run is levels 2 and 3, so the small orbs add up to 3 + 3 = 6 and the
    // coins to 500 + 500 = 1000. In the second the orbs pay for one level, and a run of one is not
    // offered as a jump-up. The 520 is the character's 500 plus row 2's 20; row 1's 10 is not
    // added on top.
    const Case cases[] = {
        {"level 1 of 3, enough for two",
         {1, 2, 3},
         {1},
         true,
         40,
         6,
         4,
         2,
         1000,
         "",
         "520",
         true,
         true,
         true,
         "\u00d76"},
        {"only the next affordable", {1, 2, 3}, {1}, true, 40, 3, 2, 1, 1000, "", "520", true, true, false, ""},
        {"short of small orbs", {1, 2, 3}, {1}, true, 40, 2, 2, 1, 1000, "", "520", false, true, false, ""},
        {"complete", {1, 2, 3}, {1, 2, 3}, true, 40, 9, 9, 9, 9000, "Complete", "--", false, false, false, ""},
        {"locked at 30", {7, 8, 9}, {}, true, 25, 9, 9, 9, 9000, "Needs level 30", "", false, false, false, ""},
        {"parent open",
         {1, 2, 3},
         {},
         false,
         40,
         9,
         9,
         9,
         9000,
         "Open the parent first",
         "510",
         false,
         false,
         false,
         ""},
        {"link slot at its last level",
         {11},
         {11},
         true,
         40,
         9,
         9,
         9,
         9000,
         "Every slot is open",
         "",
         false,
         false,
         false,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gold is 100 against a price of 4 in each case, so a disabled gold button is due to the
        // node's state and not to a shortage.
        Hold(c.coin, 100, {{101, c.small}, {102, c.middle}, {103, c.large}});
        auto* unlocked = managed::New<PieceList>();
        for (int32_t id : c.bought) unlocked->Add(MSoulPiece::LoadFromPK(id));
        auto* node = Node(nullptr, "Node")->AddComponent<SoulPieceNode>();
        nodes_.emplace_back(node->get_gameObject());
        auto* master = managed::New<PieceList>();
        for (int32_t id : c.master) master->Add(MSoulPiece::LoadFromPK(id));
        node->Initialize(master, c.characterLevel, 0, nullptr);
        node->UpdateNode(unlocked);
        node->set_IsEnabled(c.enabled);
        // The bought rows must be the first ones of the master for this index to work: with {1} of
        // {1, 2, 3} it picks position 1, row 2. When all are bought there is no such position and
        // the last row is used.
        const int32_t base = c.bought.size() < c.master.size() ? c.master[c.bought.size()] : c.master.back();
        StatusUpPopupScene* scene = Open(node, base, unlocked, kCharacterJson);
        StatusUpPopupView* view = scene->view.Get();
        EXPECT_EQ(U(view->messageLabel->get_text()), c.message);
        if (std::string(c.after) != "") {
            EXPECT_EQ(U(view->statusAfterLabel->get_text()), c.after);
        }
        EXPECT_EQ(view->coinButton->get_IsEnabled(), c.coinEnabled);
        EXPECT_EQ(view->goldButton->get_IsEnabled(), c.goldEnabled);
        // The jump-up button is hidden through its object, while the coin and gold buttons stay
        // visible and are only disabled.
        EXPECT_EQ(view->jumpUpButton->get_gameObject()->get_activeSelf(), c.jumpShown);
        if (c.jumpShown) {
            EXPECT_EQ(U(view->smallJumpUpRequireLabel->get_text()), c.jumpRequire);
            // Names the level the run ends on, not the number of levels in it.
            EXPECT_EQ(U(view->jumpUpButton->get_Text()), "Up to 3");
            EXPECT_EQ(view->jumpUpButton->get_Price(), 1000);
        }
        // Selected by the case's name, so renaming that case would skip these checks without
        // failing.
        if (std::string(c.name) == "short of small orbs") {
            EXPECT_EQ(U(view->smallPossessionLabel->get_text()), "\u00d72");
            EXPECT_EQ(view->smallPossessionLabel->get_color().r, 235.0f / 255.0f);
            // The count needed stays at 3 even though only 2 are held; the shortage is told by the
            // colour of the held count.
            EXPECT_EQ(U(view->smallNextRequireLabel->get_text()), "\u00d73");
        }
    }
}

// Looks at the three orb sizes side by side: the short one must be marked in its colour, outline
// and mask, and the other two left alone.
TEST_F(StatusUpPopupTest, ASizeHeldShortShowsItsCountInRedOutlinedInWhiteAndMasksItsOrb) {
    withHolders_ = true;
    // Level 2 of node 1 takes 3 small, 2 middle and 1 large orb: two small ones are held.
    Hold(1000, 100, {{101, 2}, {102, 2}, {103, 1}});
    StatusUpPopupScene* scene = Open(NodeOf({1, 2, 3}, {1}, true), 2, Rows({1}), kCharacterJson);
    StatusUpPopupView* view = scene->view.Get();
    const MorvaEngine::Color red = view->smallPossessionLabel->get_color();
    EXPECT_EQ(red.r, 235.0f / 255.0f);
    EXPECT_EQ(red.g, 31.0f / 255.0f);
    EXPECT_EQ(red.b, 31.0f / 255.0f);
    const MorvaEngine::Color outline = view->smallPossessionLabel->get_effectColor();
    // The four channels add up to 4 when each is 1, that is opaque white.
    EXPECT_EQ(outline.r + outline.g + outline.b + outline.a, 4.0f);
    EXPECT_NE(view->mediumPossessionLabel->get_color().g, 31.0f / 255.0f);  // held exactly: not short
    // The thumbnail was put into the holder by the fixture; opening the popup must not lose it.
    ASSERT_NE(view->smallHolder->get_Thumbnail(), nullptr);
    EXPECT_TRUE(view->smallHolder->get_Thumbnail()->mask->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->mediumHolder->get_Thumbnail()->mask->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->largeHolder->get_Thumbnail()->mask->get_gameObject()->get_activeSelf());
    // Coins are enough here, 1000 against 500, so the missing small orb alone turns the coin
    // button off. Gold covers that orb and stays on.
    EXPECT_FALSE(view->coinButton->get_IsEnabled());
    EXPECT_TRUE(view->goldButton->get_IsEnabled());
}

// The large orb of the board's kind has no item row: the popup still opens, with the gold purchase off and no
// price on it, and a tap on gold asks and answers nothing; coins cannot buy either, no large orb being held.
TEST_F(StatusUpPopupTest, AnOrbSizeWithoutItsItemRowOffersNoGoldPurchase) {
    auto tables = PopupMaster();
    // Cells are optional strings, so the id in the first column is compared as text.
    for (SampleData::MasterTable& table : tables)
        if (table.name == "m_item_soul_piece_category")
            std::erase_if(table.rows, [](const auto& row) { return row[0] == std::optional<std::string>("3"); });
    WriteMaster(tables);
    // The tables were replaced after SetUp had already loaded the pieces, so they are loaded
    // again.
    MSoulPiece::GetAllPieces(kPattern);
    withHolders_ = true;
    // Item 103 is held three times, yet without its category row the popup counts no large orb.
    Hold(5000, 100, {{101, 9}, {102, 6}, {103, 3}});
    StatusUpPopupScene* scene = Open(NodeOf({1, 2, 3}, {1}, true), 2, Rows({1}), kCharacterJson);
    StatusUpPopupView* view = scene->view.Get();
    // A price that cannot be worked out is 0, and 100 gold would pass a plain comparison with 0.
    // The button has to be off for the price's absence, or the level would be free.
    EXPECT_FALSE(view->goldButton->get_IsEnabled());
    EXPECT_EQ(view->goldButton->get_Price(), 0);
    EXPECT_EQ(U(view->goldButton->priceLabel->get_text()), "");
    EXPECT_FALSE(view->coinButton->get_IsEnabled());
    // The need for one large orb is read from the piece's own row, so it is still shown.
    EXPECT_EQ(U(view->largeNextRequireLabel->get_text()), "\u00d71");
    // The text can be built even so; the checks that follow show it is not put before the player.
    EXPECT_EQ(U(scene->GetConfirmGoldStrengthenPopupMessage()), "HP +20 for 0 gold?");

    // Calls the handler directly, past the disabled button, to show that it refuses by itself.
    scene->OnStrengthenWithGold();
    Frames(3);
    EXPECT_EQ(Quantity(), nullptr);
    EXPECT_EQ(callbacks_, 0);
    EXPECT_EQ(answerSeen_, "");
}

// A level limit node uses another panel than a status node and shows level and limit as a pair.
TEST_F(StatusUpPopupTest, TheLevelLimitPanelAddsTheReferenceLevelsParameter) {
    Hold(9000, 100, {{101, 9}, {102, 9}, {103, 9}});
    StatusUpPopupScene* scene = Open(NodeOf({7, 8, 9}, {7, 8}, true), 9, Rows({7, 8}), kCharacterJson);
    StatusUpPopupView* view = scene->view.Get();
    EXPECT_TRUE(view->levelUpPanel->get_activeSelf());
    EXPECT_FALSE(view->statusUpPanel->get_activeSelf());
    // The character's level and present limit, 40 and 50, as given in the JSON.
    EXPECT_EQ(U(view->levelBeforeLabel->get_text()), "40/50");
    // The new limit is 50 + 5 = 55; the level before the slash does not change. The bracketed
    // parts are the label's colour markup around the new number.
    EXPECT_EQ(U(view->levelAfterLabel->get_text()), "40/[ffff00]55[-]");  // the level-2 row's 5
    EXPECT_EQ(U(view->levelDetailLabel->get_text()), "Raise +5");
    // Counts the levels bought, 7 and 8, out of the three rows of the node.
    EXPECT_EQ(U(view->soulLevelLabel->get_text()), "Soul 2/3");
}

// Tests the two smaller components on their own, without opening the popup.
TEST_F(StatusUpPopupTest, TheButtonPricesItsCurrencyAndTheRequirementPanelMarksShortSizes) {
    auto* button = Node(nullptr, "Button")->AddComponent<StrengthenButtonHelper>();
    nodes_.emplace_back(button->get_gameObject());
    button->priceLabel = Part<UILabel>(button->get_gameObject(), "Price");
    button->disableSprite = Part<UISprite>(button->get_gameObject(), "Disable");
    button->buttonType = StrengthenButtonType::Gold;
    // The price is worked out from the row and the button's type at the time of Initialize, so the
    // type is set first, and changing it below needs another Initialize.
    button->Initialize(MSoulPiece::LoadFromPK(1));
    EXPECT_EQ(button->get_Price(), 4);
    button->buttonType = StrengthenButtonType::Coin;
    button->Initialize(MSoulPiece::LoadFromPK(1));
    EXPECT_EQ(U(button->priceLabel->get_text()), "500");
    // A price can also be set directly, as the jump-up needs for a sum over several rows; the
    // label groups the digits by thousands.
    button->set_Price(12345);
    EXPECT_EQ(U(button->priceLabel->get_text()), "12,345");
    button->set_IsEnabled(false);
    // The overlay is faded through its alpha: about half when disabled, and 0 when enabled.
    EXPECT_EQ(button->disableSprite->get_color().a, 128.0f / 255.0f);
    button->set_IsEnabled(true);
    EXPECT_EQ(button->disableSprite->get_color().a, 0.0f);

    // Only two small orbs exist for the player; the other sizes have no item.
    Hold(0, 0, {{101, 2}});
    auto* panel = Node(nullptr, "Panel")->AddComponent<SoulPieceStatusUpView>();
    nodes_.emplace_back(panel->get_gameObject());
    for (auto field : {&SoulPieceStatusUpView::smallConsumeLabel, &SoulPieceStatusUpView::mediumConsumeLabel,
                       &SoulPieceStatusUpView::largeConsumeLabel, &SoulPieceStatusUpView::smallPossessionLabel,
                       &SoulPieceStatusUpView::mediumPossessionLabel, &SoulPieceStatusUpView::largePossessionLabel,
                       &SoulPieceStatusUpView::soulLevelLabel})
        (panel->*field) = Part<UILabel>(panel->get_gameObject(), "Label");
    // A row made in memory that costs 3 small orbs and none of the other sizes, which the master's
    // hp rows do not offer.
    auto* piece =
        managed::New<MSoulPiece>(91, kPattern, 1, 1, S("hp"), 10, MSoulPiece::Nullable(), S("hp"), 3, 0, 0, 500, 0);
    panel->UpdatePiece(NodeOf({1, 2, 3}, {1}, true), piece);
    // One bought level of the node's three rows.
    EXPECT_EQ(U(panel->soulLevelLabel->get_text()), "Soul 1/3");
    // Written with the letter x here, unlike the multiplication sign in the popup.
    EXPECT_EQ(U(panel->smallConsumeLabel->get_text()), "x3");
    EXPECT_EQ(U(panel->smallPossessionLabel->get_text()), "Held 2");
    // Short counts are pure red in this panel, not the popup's softer 235, 31, 31.
    EXPECT_EQ(panel->smallPossessionLabel->get_color().r, 1.0f);
    EXPECT_EQ(panel->smallPossessionLabel->get_color().g, 0.0f);
    // A size that costs nothing leaves its labels empty instead of showing a zero, and it is not
    // flagged below, even though none of it is held.
    EXPECT_EQ(U(panel->mediumConsumeLabel->get_text()), "");
    EXPECT_EQ(U(panel->largePossessionLabel->get_text()), "");
    EXPECT_TRUE(panel->get_IsRequiredSmallOrb());
    EXPECT_FALSE(panel->get_IsRequiredMediumOrb());
    EXPECT_FALSE(panel->get_IsRequiredLargeOrb());
}

}  // namespace
}  // namespace soulboardtest
