// The growth board's command against the loopback game server (load, purchase, applying the answer, the current
// node), the node views' table of states, and the board view on the stepped clock: binding the pattern to the
// layout, the purchase effects and their timings, the status panel's values before and after, the exp result.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/common/AspectCameras.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/menus/soul-piece/PowerUpPanels.h"
#include "game/menus/soul-piece/SoulPieceBoard.h"
#include "game/menus/soul-piece/SoulPieceNode.h"
#include "game/menus/soul-piece/SoulPieceView.h"
#include "game/menus/soul-piece/tests/SoulBoardWorld.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/SoulPieceModels.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "testsupport/ManagedLeaks.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/anim/TweenPosition.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace soulboardtest {
namespace {
using gametest::S;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::User;
using Vantor::Model::CharacterModel;
using Vantor::Model::Orvels::MSoulPiece;
using namespace Vantor::Menus::SoulPiece;
using PieceList = System::Collections::Generic::List<MSoulPiece*>;
using ListArgs = Pinwale::ListChangedEventArgs<MSoulPiece*>;
using PieceArgs = Pinwale::PropertyChangedEventArgs<MSoulPiece*>;

// Loads the row by its primary key from the tables that SetUp wrote. Two calls with one id may
// give two objects, so tests compare rows by get_Id and not by pointer.
MSoulPiece* Master(int32_t id) { return MSoulPiece::LoadFromPK(id); }
// Keeps the order of the ids, which callers give from the lowest level to the highest, as the
// server's answers do.
PieceList* Masters(std::initializer_list<int32_t> ids) {
    auto* list = managed::New<PieceList>();
    for (int32_t id : ids) list->Add(Master(id));
    return list;
}

// A command and view model around one owned character, with the view model's two observable values
// recorded from the start. Tests drive the command, answer its requests from the loopback server,
// and then read either the view model or the recorded events.
class SoulBoardTest : public SoulBoardWorld {
  protected:
    void SetUp() override {
        SoulBoardWorld::SetUp();
        // Id 7 matches the player_character_id in IndexAnswer. Level 25 lies between the two
        // unlock levels in the master, so node 2 (level 10) is open to this character while node 3
        // (level 30) is locked.
        character_.Reset(
            Owned(CharacterJson(7, kCharacter, 25, 40, R"(,"hp":500,"atk":100,"def":80,"crt":20,"sp":30)")));
        viewModel_.Reset(managed::New<SoulPieceViewModel>());
        command_.Reset(managed::New<SoulPieceCommand>(viewModel_.Get(), character_.Get()));
        SoulPieceViewModel* vm = viewModel_.Get();
        // The delegates capture plain pointers to the fixture's members, not the fixture. The
        // members outlive the view model's handle, which TearDown drops before the fixture itself
        // goes.
        std::vector<Pinwale::ListChangedEventKind>* kinds = &kinds_;
        vm->get_PlayerSoulNodes()->Bind(managed::NewDelegate<Pinwale::EventHandler<ListArgs>>(
            [kinds](System::Object*, ListArgs* e) { kinds->push_back(e->get_Kind()); }));
        int* notified = &currentNotified_;
        vm->get_CurrentSoulNode()->Bind(managed::NewDelegate<Pinwale::EventHandler<PieceArgs>>(
            [notified](System::Object*, PieceArgs*) { ++*notified; }));
    }
    // The handles are released before the world is taken down, so the command, view model and
    // character are no longer held when the user data and the server go.
    void TearDown() override {
        viewModel_.Reset(nullptr);
        command_.Reset(nullptr);
        character_.Reset(nullptr);
        SoulBoardWorld::TearDown();
    }
    // Loads the board with these unlocked rows; true once the callback ran.
    void Load(const std::vector<std::string>& rows) {
        // The answer is queued before the request goes out. The callback writes to the local done
        // by reference, which holds because Pump does not return until the callback has run or the
        // wait has ended.
        Server().Answer("soul_piece/index", gameapitest::SignedBody(IndexAnswer(rows)));
        bool done = false;
        command_->UpdateCharacter(managed::NewDelegate<System::Action>([&done] { done = true; }));
        Pump([&] { return done; });
    }
    // The form of the latest request to this path. Each match overwrites the one before, so the
    // last wins, and no match gives an empty list. The first field is dropped, so that index 0 is
    // player_character_id; for an update, index 1 is node_id, 2 the consume type and 3 the levels.
    std::vector<std::pair<std::string, std::string>> LastForm(const std::string& path) {
        std::vector<std::pair<std::string, std::string>> form;
        for (const auto& request : Server().Requests())
            if (request.raw.path == "/" + path) form.assign(request.form.begin() + 1, request.form.end());
        return form;
    }
    // The ids in list order, so comparing them checks the order of the held rows as well as which
    // they are.
    std::vector<int32_t> HeldIds() {
        std::vector<int32_t> ids;
        for (MSoulPiece* p : *viewModel_->get_PlayerSoulNodes()) ids.push_back(p->get_Id());
        return ids;
    }

    managed::Handle<CharacterModel> character_;
    managed::Handle<SoulPieceViewModel> viewModel_;
    managed::Handle<SoulPieceCommand> command_;
    // The kinds of list event in the order they came. Tests clear this after loading, so that only
    // the step under test is left in it.
    std::vector<Pinwale::ListChangedEventKind> kinds_;
    // Counts notifications and not changes: naming the same row again also raises it.
    int currentNotified_ = 0;
};

// --- command ---

TEST_F(SoulBoardTest, LoadBuildsThePatternsTreeAndReplacesTheRowsAndAFailedLoadStillCallsBack) {
    Load({Row(1, 1, 1, "hp", 10), Row(2, 1, 2, "hp", 20)});
    Vantor::Model::SoulPieceTree* tree = viewModel_->get_SoulPieceTree()->get_Value();
    ASSERT_NE(tree, nullptr);
    // Each master row of the pattern is an entry of its own, so node 1 counts three times and the
    // exp row once: 3 + 3 + 3 + 1 + 1 + 1 + 1 + 1 = 14.
    EXPECT_EQ(tree->get_SoulPieceNodes()->get_Count(), 14);
    EXPECT_EQ(viewModel_->get_Character()->get_Value(), character_.Get());
    EXPECT_EQ(HeldIds(), (std::vector<int32_t>{1, 2}));
    // Two rows arrive in one Edit event, since the load swaps the whole list. The view tells a
    // fresh board from an appended purchase by this kind.
    EXPECT_EQ(kinds_, (std::vector<Pinwale::ListChangedEventKind>{Pinwale::ListChangedEventKind::Edit}));
    const std::vector<std::string> success = DebugLines("Vantor.Menus.SoulPiece.SoulPieceCommand");
    ASSERT_FALSE(success.empty());
    // Searching with rfind from position 0 can match only at the start, so this asks whether the
    // line begins with the prefix.
    EXPECT_EQ(success.back().rfind(">> success: ", 0), 0u) << success.back();
    EXPECT_EQ(LastForm("soul_piece/index"),
              (std::vector<std::pair<std::string, std::string>>{{"player_character_id", "7"}}));

    // A failed load keeps what the board held and still lets the set-up go on.
    Server().Fail("soul_piece/index", 5001, "");
    bool done = false;
    command_->LoadSoulPieceBoardInfo(character_.Get(), managed::NewDelegate<System::Action>([&done] { done = true; }));
    Pump([&] { return done; });
    // The same pointer as before the failure: the tree was neither cleared nor built again.
    EXPECT_EQ(viewModel_->get_SoulPieceTree()->get_Value(), tree);
    EXPECT_EQ(HeldIds(), (std::vector<int32_t>{1, 2}));
    const std::vector<std::string> error = DebugLines("Vantor.Menus.SoulPiece.SoulPieceCommand");
    ASSERT_FALSE(error.empty());
    EXPECT_EQ(error.back().rfind(">> error: ", 0), 0u) << error.back();
    ClearPopups();
}

TEST_F(SoulBoardTest, AJumpUpSendsTheNodeCoinAndTheLevelsAndAppliesNothingBeforeUpdate) {
    Load({});
    auto* pieces = managed::New<PieceList>();
    // These rows exist only here: ids 103, 104 and 105 for levels 3 to 5 of node 7, which has one
    // level in the master. The command must therefore take the node and the levels from the list
    // it is given.
    for (int32_t level : {3, 4, 5})
        pieces->Add(managed::New<MSoulPiece>(100 + level, kPattern, 7, level, S("hp"), 1, MSoulPiece::Nullable(),
                                             S("hp"), 1, 0, 0, 10, 0));
    // The answer leaves out row 104 and ends with a row of node 1. Picking simply the last row
    // would report id 1, while the last row of node 7 is 105.
    Server().Answer("soul_piece/update",
                    gameapitest::SignedBody(UpdateAnswer(CharacterJson(7, kCharacter, 25, 40), 7,
                                                         {Row(14, 7, 1, "hp", 5), Row(103, 7, 3, "hp", 1),
                                                          Row(105, 7, 5, "hp", 1), Row(1, 1, 1, "hp", 10)})));
    MSoulPiece* reported = nullptr;
    bool called = false;
    command_->BuySoulPieceNode(pieces, PurchaseType::Coin,
                               managed::NewDelegate<SoulPieceCommand::BoughtAction>([&](MSoulPiece* p) {
                                   reported = p;
                                   called = true;
                               }));
    Pump([&] { return called; });
    EXPECT_EQ(
        LastForm("soul_piece/update"),
        (std::vector<std::pair<std::string, std::string>>{
            {"player_character_id", "7"}, {"node_id", "7"}, {"unlock_consume_type", "COIN"}, {"level", "3,4,5"}}));
    ASSERT_NE(reported, nullptr);
    EXPECT_EQ(reported->get_Id(), 105);  // the last row of the bought node
    // The answer is kept but not applied, so the held list is still empty. The view can play its
    // effect on the old state and call UpdateSoulPieceNode afterwards.
    EXPECT_TRUE(HeldIds().empty());
    EXPECT_NE(command_->get_UpdateResponse(), nullptr);

    // One row, paid with gold.
    called = false;
    // Row 4 is level 1 of node 2, passed as a single piece instead of a list. No new answer is
    // queued, so the server gives the earlier one again, in which node 2 does not occur.
    command_->BuySoulPieceNode(Master(4), PurchaseType::Gold,
                               managed::NewDelegate<SoulPieceCommand::BoughtAction>([&](MSoulPiece* p) {
                                   reported = p;
                                   called = true;
                               }));
    Pump([&] { return called; });
    EXPECT_EQ(LastForm("soul_piece/update")[2].second, "GOLD");
    EXPECT_EQ(LastForm("soul_piece/update")[3].second, "1");
    EXPECT_EQ(reported, nullptr);  // the answer holds no row of node 2
}

TEST_F(SoulBoardTest, AFailedPurchaseShowsTheErrorPopupAndKeepsTheLastAnswer) {
    Load({});
    Server().Fail("soul_piece/update", 5001, "");
    bool called = false;
    command_->BuySoulPieceNode(
        Master(1), PurchaseType::Coin,
        managed::NewDelegate<SoulPieceCommand::BoughtAction>([&](MSoulPiece*) { called = true; }));
    // The wait is on the popup because a failed purchase does not run the bought callback; waiting
    // for that would only run out the time.
    Pump([&] { return Popup().shown && Popup().message.find("通信エラー: ") != std::string::npos; });
    EXPECT_EQ(Popup().message.rfind("通信エラー: ", 0), 0u) << Popup().message;
    // Lets the remaining work finish first, so that the check below would also catch a callback
    // that came late.
    Settle();
    EXPECT_FALSE(called);
    EXPECT_EQ(command_->get_UpdateResponse(), nullptr);
    command_->UpdateSoulPieceNode();  // nothing kept: nothing applied
    EXPECT_TRUE(HeldIds().empty());
    ClearPopups();
}

// Each case loads a board, buys, and then applies the kept answer in a separate step. The answer
// lists all rows the character now holds, not just the new one, so the command has to leave out
// those already in the list.
TEST_F(SoulBoardTest, ApplyingAPurchaseAppendsTheNewRowsOnceAndMovesTheCurrentNode) {
    struct Case {
        const char* name;
        std::vector<std::string> held;
        std::vector<std::string> answer;
        int32_t current;
        int notifications;  // a new current value, plus the forced one unless the bought row ends the board
    };
    // In the first case level 1 of 3 was bought, so row 2 becomes current. In the second, row 3 is
    // node 1's last level and stays current. In the third, node 7 has one level and no node after
    // it, so row 14 is current and the forced notification is left out: one instead of two.
    const Case cases[] = {
        {"a lower level moves to the next level", {}, {Row(1, 1, 1, "hp", 10)}, 2, 2},
        {"the last level stays current",
         {Row(1, 1, 1, "hp", 10), Row(2, 1, 2, "hp", 20)},
         {Row(1, 1, 1, "hp", 10), Row(2, 1, 2, "hp", 20), Row(3, 1, 3, "hp", 30)},
         3,
         2},
        {"the board's last row is not forced", {}, {Row(14, 7, 1, "hp", 5)}, 14, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.held);
        auto* items = managed::New<User::ItemList>();
        // The user holds five of item 101 and one of 102. The answer sets 101 to 2 and names 999,
        // which the user lacks; 102 is not in the answer and has to keep its amount.
        for (auto [id, amount] : {std::pair{101, 5}, std::pair{102, 1}}) {
            auto* item = managed::New<Vantor::Model::BaseItemModel>();
            item->set_MItemId(id);
            item->set_Amount(amount);
            items->Add(item);
        }
        User::set_Items(items);
        Server().Answer("soul_piece/update", gameapitest::SignedBody(UpdateAnswer(
                                                 CharacterJson(7, kCharacter, 26, 40), 7, c.answer,
                                                 R"([{"m_item_id":101,"amount":2},{"m_item_id":999,"amount":7}])")));
        bool called = false;
        command_->BuySoulPieceNode(
            Master(1), PurchaseType::Coin,
            managed::NewDelegate<SoulPieceCommand::BoughtAction>([&](MSoulPiece*) { called = true; }));
        Pump([&] { return called; });
        // Cleared between the purchase and its application, so that the load's Edit event does not
        // count and what remains comes from UpdateSoulPieceNode alone.
        kinds_.clear();
        currentNotified_ = 0;
        command_->UpdateSoulPieceNode();
        EXPECT_EQ(kinds_, (std::vector<Pinwale::ListChangedEventKind>{Pinwale::ListChangedEventKind::Add}));
        // In the second case two rows are held and three are answered. Three at the end shows that
        // the first two were not added again.
        EXPECT_EQ(HeldIds().size(), c.answer.size());
        ASSERT_NE(viewModel_->get_CurrentSoulNode()->get_Value(), nullptr);
        EXPECT_EQ(viewModel_->get_CurrentSoulNode()->get_Value()->get_Id(), c.current);
        EXPECT_EQ(currentNotified_, c.notifications);
        // The answer's character is level 26 where the owned one was 25, and both the view model
        // and the user's list have to show the new level.
        EXPECT_EQ(viewModel_->get_Character()->get_Value()->get_Level(), 26);
        ASSERT_EQ(User::get_Characters()->get_Count(), 1);
        EXPECT_EQ(User::get_Characters()->get_Item(0)->get_Level(), 26);
        EXPECT_EQ(User::get_Items()->get_Count(), 2);  // an item the user does not hold is not added
        EXPECT_EQ(User::get_Items()->get_Item(0)->get_Amount(), 2);
        EXPECT_EQ(User::get_Items()->get_Item(1)->get_Amount(), 1);
        // Each case starts without a current node. Otherwise a value left by one case could match
        // the next one's and change the count of notifications.
        viewModel_->get_CurrentSoulNode()->set_Value(nullptr);
    }
}

TEST_F(SoulBoardTest, ATapOnTheCurrentRowReNotifiesAndTheNodeIdWaitsForItsRows) {
    // With no current node, setting none is not a change and raises nothing.
    command_->ChangeCurrentSoulNode(nullptr);
    EXPECT_EQ(currentNotified_, 0);
    // The first call changes the value and the second names the same row, yet both notify. That
    // lets a second tap on a node open its popup again.
    command_->ChangeCurrentSoulNode(Master(1));
    command_->ChangeCurrentSoulNode(Master(1));  // another object of the same row
    EXPECT_EQ(currentNotified_, 2);
    command_->ChangeCurrentSoulNode(Master(2));
    EXPECT_EQ(viewModel_->get_CurrentSoulNode()->get_Value()->get_Id(), 2);

    SoulPieceView* view = MakeView(1);
    SoulPieceNode* node = view->CollectNodes()->get_Item(0);
    // INT32_MIN marks a view that has no rows yet. Zero would not do, because node 0 is a real
    // node, the exp one.
    EXPECT_EQ(node->get_NodeId(), INT32_MIN);
    node->Initialize(Masters({4, 5, 6}), 25, 1, nullptr);
    EXPECT_EQ(node->get_NodeId(), 2);
}

// --- node views ---

TEST_F(SoulBoardTest, ANodeDerivesItsStateFromItsMasterAndBoughtLevels) {
    // This view serves as a store of parts. The nodes made in the loop borrow its sprites, labels
    // and road, so each case writes over the same widgets, and the expectations read them through
    // node.
    SoulPieceView* view = MakeView(1);
    SoulPieceNode* node = view->CollectNodes()->get_Item(0);
    MSoulPiece* reported = nullptr;
    auto* clicked = managed::NewDelegate<SoulPieceNode::ClickedAction>([&reported](MSoulPiece* p) { reported = p; });
    struct Case {
        const char* name;
        std::vector<int32_t> master;
        std::vector<int32_t> bought;
        int32_t characterLevel;
        bool parentComplete;
        const char* label;
        const char* sprite;
        int32_t fontSize;
        bool locked, enabled, complete;
        int32_t tapped;
    };
    // The label adds up the node's whole master list and not what was bought, so node 1 reads
    // "HP+60" in three cases. The tapped row is the next level to buy, or the last when complete:
    // none bought gives 1, one gives 2, all three give 3. At level 25 node 3 is locked and reads
    // "Lv.30" in the smaller font; at level 40 it reads "+20" but stays disabled while its parent
    // is unfinished.
    const Case cases[] = {
        {"complete", {1, 2, 3}, {1, 2, 3}, 25, true, "HP+60", "bt_tree_1", 24, false, true, true, 3},
        {"one of three", {1, 2, 3}, {1}, 25, true, "HP+60", "bt_tree_1", 24, false, true, false, 2},
        {"none bought", {1, 2, 3}, {}, 25, true, "HP+60", "bt_tree_1", 24, false, true, false, 1},
        {"locked at 30", {7, 8, 9}, {}, 25, true, "Lv.30", "bt_tree_level", 20, true, false, false, 7},
        {"max level 5, 5, 10", {7, 8, 9}, {}, 40, false, "+20", "bt_tree_level", 24, false, false, false, 7},
        {"link skill", {10}, {}, 40, true, "+3", "bt_tree_ability", 24, false, true, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* master = managed::New<PieceList>();
        for (int32_t id : c.master) master->Add(Master(id));
        auto* bought = managed::New<PieceList>();
        for (int32_t id : c.bought) bought->Add(Master(id));
        MorvaEngine::GameObject* go = Node(view->treeRoot.Get(), c.name);
        // A new component for each case, because the level and the lock would otherwise carry over
        // from the case before.
        auto* fresh = go->AddComponent<SoulPieceNode>();
        fresh->nodeTypeSprite = node->nodeTypeSprite;
        fresh->nodeLockSprite = node->nodeLockSprite;
        fresh->nodeFlashAnimation = node->nodeFlashAnimation;
        fresh->availableAnimation = node->availableAnimation;
        fresh->paramLabel = node->paramLabel;
        fresh->nodePathAnimator = node->nodePathAnimator;
        // The master rows come first, since the level and completeness are measured against them;
        // then the bought rows, and the enabling last, because the road and the available glow
        // depend on all of these.
        fresh->Initialize(master, c.characterLevel, 1, clicked);
        fresh->UpdateNode(bought);
        fresh->set_IsEnabled(c.parentComplete);
        EXPECT_EQ(U(node->paramLabel->get_text()), c.label);
        EXPECT_EQ(node->paramLabel->get_fontSize(), c.fontSize);
        EXPECT_EQ(U(node->nodeTypeSprite->get_spriteName()), c.sprite);
        // The case locked at 30 passes a complete parent and still ends up disabled: the
        // character's level outweighs the parent.
        EXPECT_EQ(fresh->get_IsLocked(), c.locked);
        EXPECT_EQ(node->nodeLockSprite->get_gameObject()->get_activeSelf(), c.locked);
        EXPECT_EQ(fresh->get_IsEnabled(), c.enabled);
        // A disabled node's sprite is darkened to 128 of 255, about half brightness.
        EXPECT_EQ(node->nodeTypeSprite->get_color().r, c.enabled ? 1.0f : 128.0f / 255.0f);
        EXPECT_EQ(fresh->get_Level(), int32_t(c.bought.size()));
        EXPECT_EQ(fresh->get_IsMaxLevel(), c.complete);
        EXPECT_EQ(node->nodeFlashAnimation->get_activeSelf(), c.complete);
        // The flash and the available glow exclude each other: a complete node flashes, an enabled
        // but unfinished one glows, and a disabled unfinished one does neither. The road's two
        // lines follow the same split, with both off while the node is disabled.
        EXPECT_EQ(node->availableAnimation->get_activeSelf(), c.enabled && !c.complete);
        EXPECT_EQ(node->nodePathAnimator->maxLine->get_activeSelf(), c.enabled && c.complete);
        EXPECT_EQ(node->nodePathAnimator->availableLine->get_activeSelf(), c.enabled && !c.complete);
        reported = nullptr;
        // A tap is reported even when the node is locked or disabled; both max_level cases expect
        // row 7. Whether the row can be bought is not decided here.
        fresh->NodeClicked();
        ASSERT_NE(reported, nullptr);
        EXPECT_EQ(reported->get_Id(), c.tapped);

        // An empty sequence changes nothing.
        fresh->UpdateNode(managed::New<PieceList>());
        EXPECT_EQ(fresh->get_Level(), int32_t(c.bought.size()));
        EXPECT_EQ(U(node->paramLabel->get_text()), c.label);
    }
}

// --- board view ---

class SoulBoardViewTest : public SoulBoardTest {
  protected:
    // The view has to be started and bound before the load, because it builds itself from the view
    // model's events. Rows loaded earlier would arrive with no one listening.
    SoulPieceView* Open(int32_t rows, const std::vector<std::string>& held) {
        view_ = MakeView(rows);
        view_->Start();
        view_->Initialize(viewModel_.Get(), command_.Get());
        Load(held);
        return view_;
    }
    // Views carry a node id only after the load has bound them, so this gives null before it, and
    // also for a node the layout has no view for.
    SoulPieceNode* ViewOf(int32_t nodeId) {
        for (SoulPieceNode* n : *view_->CollectNodes())
            if (n->get_NodeId() == nodeId) return n;
        return nullptr;
    }
    // A tap on the node, then the status-up popup's answer, then the purchase's answer.
    void Buy(int32_t nodeId, const char* consume, std::vector<int32_t> ids, const std::string& answer) {
        // The popup is not opened for real. The tap fills its scene parameter, and the test writes
        // the player's choice into the same parameter and runs the callback, as the popup would.
        ViewOf(nodeId)->NodeClicked();
        Vantor::Model::SceneParameter* bag = SceneManager::get_Instance()->GetParameter(Scenes::SoulTreeStatusUpPopup);
        EXPECT_EQ(bag->Get<SoulPieceNode*>("nodeView", nullptr), ViewOf(nodeId));
        EXPECT_EQ(view_->get_SelectedNodeObject(), ViewOf(nodeId));
        EXPECT_EQ(bag->Get<System::Object*>("unlocked", nullptr), viewModel_->get_PlayerSoulNodes());
        bag->Set("consume_type", S(consume));
        // One row goes under "strengthen" and several under "strengthen_list", as an array; the
        // view tells a step-up from a single level by which one it finds.
        if (ids.size() == 1) {
            bag->Set("strengthen", Master(ids[0]));
        } else {
            auto* rows = managed::Array<MSoulPiece*>::New(int32_t(ids.size()));  // as the popup answers
            for (size_t i = 0; i < ids.size(); ++i) (*rows)[int32_t(i)] = Master(ids[i]);
            bag->Set("strengthen_list", rows);
        }
        Server().Answer("soul_piece/update", gameapitest::SignedBody(answer));
        // The count is taken before the callback sends the request. Tests may buy twice, so the
        // wait is for one more request than before, not for a fixed number.
        const size_t sent = Server().RequestCount("soul_piece/update");
        bag->Get<System::Action*>("callback", nullptr)->Invoke();
        Pump([&] { return Server().RequestCount("soul_piece/update") == sent + 1; });
        // The request reaches the server before its answer has been handled. Returning only once
        // the effect plays lets the caller's timing start with the effect.
        Pump([&] { return view_->get_EffectPlaying(); });
    }
    // Reports the end of every road playing its opening.
    void FinishRoads() {
        for (SoulPieceNode* n : *view_->CollectNodes()) {
            View::SoulPieceRoadView* road = n->get_RoadView();
            // An active line is the sole condition, so the roads of nodes that were open before
            // the purchase are reported along with those just opening. Views without a road are
            // passed over.
            if (road != nullptr && road->availableLine->get_activeSelf()) road->availableFinished->Finished();
        }
    }
    // Seconds on the stepped clock until the effect is over.
    double SecondsUntilFinished(double limit = 3.0) {
        // Time moves in steps of 0.05, so the result is a multiple of that, and the callers'
        // tolerance of 0.06 allows one step either way. An effect that does not end gives about
        // the limit of 3 seconds, which then fails the caller's comparison.
        double t = 0.0;
        while (view_->get_EffectPlaying() && t < limit) {
            Frame(0.05);
            t += 0.05;
        }
        return t;
    }

    // A board as its screen wires it, over a view model and command of its own, with both popups' parameters filled
    // by a tap each, then gone with its level; weak handles to the board, the tapped node view and the view model
    // (made out of the test's frame, so no stale slot of it keeps them).
    [[gnu::noinline]] void OpenTapAndLeave(std::vector<uint32_t>& weak) {
        SoulPieceView* view = MakeView(4);
        view->Start();
        auto* model = managed::New<SoulPieceViewModel>();
        auto* board = managed::New<SoulPieceCommand>(model, character_.Get());
        // This board uses its own model and command, not the fixture's. The fixture's handles
        // would keep theirs alive and make the later check on collection meaningless.
        view->Initialize(model, board);
        Server().Answer("soul_piece/index", gameapitest::SignedBody(IndexAnswer({})));
        bool done = false;
        board->UpdateCharacter(managed::NewDelegate<System::Action>([&done] { done = true; }));
        Pump([&] { return done; });
        SoulPieceNode* node = nullptr;
        for (SoulPieceNode* n : *view->CollectNodes())
            if (n->get_NodeId() == 1) node = n;
        ASSERT_NE(node, nullptr);
        // The two taps fill different parameters: an ordinary node the status-up popup's, the
        // special node the orb popup's.
        node->NodeClicked();
        view->specialNode->NodeClicked();
        // Weak handles do not keep their targets alive. They are taken before the board is
        // destroyed, while the pointers are still good, and the caller has to free them.
        weak = {managed::NewWeakGCHandle(view), managed::NewWeakGCHandle(node), managed::NewWeakGCHandle(model)};
        MorvaEngine::Object::DestroyImmediate(root_.Get());
        root_.Reset(nullptr);
    }

    // A plain pointer that does not keep the view alive; root_ in the base class does. Each Open
    // replaces it, and the view it pointed to before is destroyed.
    SoulPieceView* view_ = nullptr;
};

// Each popup's scene parameter lives on, but a board that has gone no longer hangs on it through its node view, its
// view model's list or its result handlers; the rows and the character stay, and the next board's tap fills the
// parameter again and takes the popup's answer.
TEST_F(SoulBoardViewTest, ALeftBoardIsCollectedWhileItsPopupsParametersKeepTheirData) {
    std::vector<uint32_t> weak;
    OpenTapAndLeave(weak);
    ASSERT_EQ(weak.size(), 3u);
    // Pointers left in finished stack frames could still look like references to the collector, so
    // that part of the stack is wiped before collecting.
    managed::ClearStackBelowCaller();
    managed::Collect();
    for (uint32_t handle : weak) ExpectGoneOrLeftOnlyByStaleWords(handle);
    for (uint32_t handle : weak) managed::FreeGCHandle(handle);
    Vantor::Model::SceneParameter* statusUp = SceneManager::get_Instance()->GetParameter(Scenes::SoulTreeStatusUpPopup);
    EXPECT_NE(statusUp->Get<CharacterModel*>("character", nullptr), nullptr);
    ASSERT_NE(statusUp->Get<MSoulPiece*>("node", nullptr), nullptr);
    EXPECT_EQ(statusUp->Get<MSoulPiece*>("node", nullptr)->get_NodeId(), 1);
    EXPECT_NE(statusUp->Get<System::Object*>("master", nullptr), nullptr);
    // These three keys led back to the board: its node view, its view model's list and its
    // handler. They have to be gone entirely, while the plain data beside them stays.
    for (const char* key : {"nodeView", "unlocked", "callback"}) EXPECT_FALSE(statusUp->Contains(S(key))) << key;
    Vantor::Model::SceneParameter* orbs = SceneManager::get_Instance()->GetParameter(Scenes::SoulTreeOrbSelectPopup);
    EXPECT_NE(orbs->Get<CharacterModel*>("character", nullptr), nullptr);
    EXPECT_FALSE(orbs->Contains(S("callback")));

    Open(4, {});
    // This runs on a new board after the first has gone. Buy reads the node view, the list and the
    // callback from the same parameter, so it passes only if the tap has filled them in again.
    Buy(4, "coin", {10}, UpdateAnswer(CharacterJson(7, kCharacter, 25, 40), 7, {Row(10, 4, 1, "crt_rate", 3, 1)}));
    SecondsUntilFinished();
    EXPECT_TRUE(view_->updatedSoulLinkPanel->get_activeSelf());
    EXPECT_EQ(U(view_->updatedSoulLinkValueLabel->get_text()), "+3%");
}

TEST_F(SoulBoardViewTest, TheTutorialPlaysOnTheFirstVisitOnly) {
    System::String* key = S(SoulPieceView::TutorialPreference);
    // The second argument is what an unset key yields, so true here means that nothing is stored
    // yet. After the first Initialize a stored false wins over that default.
    EXPECT_TRUE(Vantor::Common::PlayerPrefsManager::GetBool(key, true));
    MakeView(1)->Initialize(viewModel_.Get(), command_.Get());
    EXPECT_FALSE(Vantor::Common::PlayerPrefsManager::GetBool(key, true));
    // A new view and a new view model, so the stored preference alone is what keeps the tutorial
    // from counting as new.
    MakeView(1)->Initialize(managed::New<SoulPieceViewModel>(), command_.Get());
    EXPECT_FALSE(Vantor::Common::PlayerPrefsManager::GetBool(key, true));
}

TEST_F(SoulBoardViewTest, TheLoadBindsTheNthNodeToTheNthViewHidesLaterRowsAndCentres) {
    Open(4, {Row(1, 1, 1, "hp", 10), Row(2, 1, 2, "hp", 20)});
    EXPECT_TRUE(view_->treeRoot->get_activeSelf());
    // Seven nodes (node 0 skipped without taking a view) on rows of three: the fourth row is hidden.
    const std::vector<int32_t> expected = {1, 2, 3, 4, 5, 6, 7, INT32_MIN, INT32_MIN};
    std::vector<int32_t> ids;
    for (SoulPieceNode* n : *view_->CollectNodes()) ids.push_back(n->get_NodeId());
    // Seven nodes fill two rows and one place of the third, whose other two views stay at
    // INT32_MIN. Four rows have twelve views but nine ids are expected: the hidden row's views are
    // not collected.
    EXPECT_EQ(ids, expected);
    EXPECT_FALSE((*view_->soulTreeRanks)[3]->get_activeSelf());
    EXPECT_TRUE((*view_->soulTreeRanks)[2]->get_activeSelf());
    EXPECT_EQ(view_->specialNode->get_NodeId(), 0);
    EXPECT_EQ(U(view_->levelLabel->get_text()), "Lv.25/40");
    // Node 2 waits for node 1 (2 of 3), node 4 for node 2.
    EXPECT_TRUE(ViewOf(1)->get_IsEnabled());
    EXPECT_FALSE(ViewOf(2)->get_IsEnabled());
    EXPECT_FALSE(ViewOf(3)->get_IsEnabled());
    // Node 6 is not bought into and its way leads through node 3, which is itself still closed.
    EXPECT_TRUE(ViewOf(6)->get_IsEnabled() == false);

    // A re-announcement keeps the scroll; a wholesale replacement centres again.
    MorvaEngine::Transform* holder = view_->treeHolder->get_transform();
    // Puts the holder where no centring would, so the next check can tell whether the view moved
    // it.
    holder->set_localPosition({-123.0f, 0.0f, 0.0f});
    command_->ForceUpdatePlayerNode();
    EXPECT_EQ(holder->get_localPosition().x, -123.0f);
    // The load raises an Edit event, which recentres the board, whereas ForceUpdatePlayerNode
    // above only announced the rows again and left the player's scroll as it was.
    Load({});
    EXPECT_EQ(holder->get_localPosition().x, 400.0f);  // half the clip width; the holder has no collider here
}

TEST_F(SoulBoardViewTest, MoreNodesThanViewsBindTheViewsThereAreWithOneErrorLineAndNoNodesHideNoRow) {
    // Throws away lines logged so far, so that the count below covers this board alone.
    TakeLoggerLines();
    // Two rows give six views for seven nodes, so node 7 is left without one. The first six are
    // bound as usual.
    Open(2, {});
    std::vector<int32_t> ids;
    for (SoulPieceNode* n : *view_->CollectNodes()) ids.push_back(n->get_NodeId());
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE((*view_->soulTreeRanks)[1]->get_activeSelf());
    int errors = 0;
    for (const std::string& line : TakeLoggerLines("Error"))
        errors += line.find("more nodes than the layout") != std::string::npos;
    EXPECT_EQ(errors, 1);

    // A character without a master row has an empty board: nothing is bound and every row stays.
    character_.Reset(Owned(CharacterJson(8, 999, 25, 40)));
    viewModel_.Reset(managed::New<SoulPieceViewModel>());
    command_.Reset(managed::New<SoulPieceCommand>(viewModel_.Get(), character_.Get()));
    Open(2, {});
    EXPECT_EQ(viewModel_->get_SoulPieceTree()->get_Value()->get_SoulPieceNodes()->get_Count(), 0);
    // With no nodes, the sum that hides unused rows would hide both; the view has to leave them
    // alone instead.
    EXPECT_TRUE((*view_->soulTreeRanks)[0]->get_activeSelf());
    EXPECT_TRUE((*view_->soulTreeRanks)[1]->get_activeSelf());
}

TEST_F(SoulBoardViewTest, TheLastLevelOpensTheRoadsToUnlockedChildrenAndFinishesAfterThem) {
    // Node 1 stands at two of three levels, so buying row 3 completes it and opens the way to its
    // children. At level 25 that is node 2, which needs level 10, but not node 3, which needs 30.
    Open(4, {Row(1, 1, 1, "hp", 10), Row(2, 1, 2, "hp", 20)});
    Buy(1, "coin", {3},
        UpdateAnswer(CharacterJson(7, kCharacter, 25, 40, R"(,"hp":530,"atk":100,"def":80,"crt":20,"sp":30)"), 7,
                     {Row(1, 1, 1, "hp", 10), Row(2, 1, 2, "hp", 20), Row(3, 1, 3, "hp", 30)}));
    EXPECT_TRUE(view_->touchBlocker->get_activeSelf());
    EXPECT_EQ(view_->get_SelectedNodeObject(), ViewOf(1));
    View::SoulPieceRoadView* toAtk = ViewOf(2)->get_RoadView();
    View::SoulPieceRoadView* toLimit = ViewOf(3)->get_RoadView();  // locked at 30: no road
    EXPECT_FALSE(toAtk->availableLine->get_activeSelf());
    // Five steps make 0.25 seconds, just past the wait; one step fewer would end right on it.
    Frames(5, 0.05);  // the 0.2 s wait
    EXPECT_TRUE(toAtk->availableLine->get_activeSelf());
    EXPECT_FALSE(toLimit->availableLine->get_activeSelf());
    EXPECT_FALSE(ViewOf(2)->get_IsEnabled());  // opens only at the finish
    // Another half second passes without the effect ending, which shows that it waits for the
    // road's report and not for a fixed time.
    Frames(10, 0.05);
    EXPECT_TRUE(view_->get_EffectPlaying());  // the road has not reported yet
    toAtk->availableFinished->Finished();
    EXPECT_TRUE(ViewOf(2)->nodeOpenEffect->get_activeSelf());
    const double finished = SecondsUntilFinished();
    // Measured from the road's report and not from the purchase, since the clock starts after
    // Finished was called above.
    EXPECT_NEAR(finished, 1.1, 0.06);
    EXPECT_FALSE(view_->touchBlocker->get_activeSelf());
    EXPECT_TRUE(ViewOf(1)->get_IsMaxLevel());
    EXPECT_TRUE(ViewOf(2)->get_IsEnabled());
    // The bought row is in the list only now that the effect is over, which is when the view
    // applies the kept answer.
    EXPECT_EQ(HeldIds(), (std::vector<int32_t>{1, 2, 3}));
    // The status panel: only hp changed.
    EXPECT_TRUE(view_->updatedStatusPanel->get_activeSelf());
    // The value label keeps the old figure and the difference label holds the new total, not the
    // amount gained: 500 and 530, not +30. Attack is 100 before and after, so its difference label
    // and tween stay off.
    EXPECT_EQ(U(view_->hpValueLabel->get_text()), "500");
    EXPECT_EQ(U(view_->hpDiffLabel->get_text()), "530");
    EXPECT_TRUE(view_->hpDiffLabel->get_enabled());
    EXPECT_TRUE(view_->hpDiffAnimation->get_enabled());
    EXPECT_FALSE(view_->attackDiffLabel->get_enabled());
    EXPECT_FALSE(view_->attackDiffAnimation->get_enabled());
    EXPECT_EQ(U(view_->levelLabel->get_text()), "Soul 3/3");
    EXPECT_TRUE(view_->updatedStatusSlideInEffect->get_enabled());
}

// The status panel slides to where the character stands on the screen, in the UI root's pixels: the UI as the
// toolkit scales it (640 pixels to the orthographic camera's height of 2), the model camera off to one side. Where
// the panel ends lies over the model's screen point, for characters left and right of the middle.
TEST_F(SoulBoardViewTest, TheStatusPanelSlidesOverTheCharacter) {
    SoulPieceView* view = Open(1, {});
    // Makes 640 local units equal 2 world units, the height an orthographic size of 1 covers. One
    // unit of the panel's position is then one pixel of the toolkit's layout.
    view->get_transform()->set_localScale(MorvaEngine::Vector3{2.0f / 640.0f, 2.0f / 640.0f, 2.0f / 640.0f});
    auto* ui = Node(nullptr, "UICamera")->AddComponent<MorvaEngine::Camera>();
    ui->set_orthographic(true);
    ui->set_orthographicSize(1.0f);
    auto* model = Node(nullptr, "ModelCamera")->AddComponent<MorvaEngine::Camera>();
    // The model camera stands off the middle, so a panel placed by the character's world x alone
    // would miss; the position has to go through both cameras.
    model->get_transform()->set_position(MorvaEngine::Vector3{-0.39f, 1.0f, -6.0f});
    model->set_fieldOfView(30.0f);
    view->cameraUI = ui;
    view->camera3d = model;
    for (const float x : {1.2f, 0.0f, -0.9f}) {
        SCOPED_TRACE(x);
        GameObject* character = Node(nullptr, "Character");
        character->get_transform()->set_position(MorvaEngine::Vector3{x, 0.0f, 0.0f});
        view->character3d = character->get_transform();
        view->PlayStatusPanelEffect();
        // The tween's end is in local units, so it is turned into a world point first and then
        // into a screen point by the UI camera. The model camera gives the character's screen
        // point, and the two may differ by half a pixel in x.
        const MorvaEngine::Vector3 end = view->get_transform()->TransformPoint(view->updatedStatusSlideInEffect->to);
        const MorvaEngine::Vector3 seen = model->WorldToScreenPoint(character->get_transform()->get_position());
        EXPECT_NEAR(ui->WorldToScreenPoint(end).x, seen.x, 0.5f);
        MorvaEngine::Object::DestroyImmediate(character);
    }
    // The cameras were made without a parent, so destroying the view's tree would not remove them
    // and they have to be taken down here.
    MorvaEngine::Object::DestroyImmediate(ui->get_gameObject());
    MorvaEngine::Object::DestroyImmediate(model->get_gameObject());
}

TEST_F(SoulBoardViewTest, OtherLevelsAndLastLevelsWithoutChildrenFinishOnTheirOwnClock) {
    struct Case {
        const char* name;
        int32_t node;
        int32_t id;
        std::vector<std::string> held, answer;
        double seconds;
    };
    // Buying level 1 of node 1 leaves it unfinished and takes 0.7 seconds. Node 6 has one level,
    // so row 13 completes it, but no child opens and the effect ends after 0.3. Neither case waits
    // for a road, so no Finished call is needed.
    const Case cases[] = {
        {"not the last level", 1, 1, {}, {Row(1, 1, 1, "hp", 10)}, 0.7},
        {"the last level, no unlocked child", 6, 13, {}, {Row(13, 6, 1, "hp", 5)}, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(4, c.held);
        Buy(c.node, "gold", {c.id}, UpdateAnswer(CharacterJson(7, kCharacter, 25, 40), 7, c.answer));
        EXPECT_EQ(LastForm("soul_piece/update")[2].second, "GOLD");
        EXPECT_NEAR(SecondsUntilFinished(), c.seconds, 0.06);
        EXPECT_FALSE(view_->touchBlocker->get_activeSelf());
    }
}

TEST_F(SoulBoardViewTest, AStepUpBuysEveryLevelInOneCoinPurchaseAndShowsTheRaisedLimit) {
    // Level 40 is past the 30 that node 3 asks for, so it is not locked. The limit of 50 is the
    // starting point for the raise by 5 + 5 + 10 to 70.
    character_.Reset(Owned(CharacterJson(7, kCharacter, 40, 50)));
    command_.Reset(managed::New<SoulPieceCommand>(viewModel_.Get(), character_.Get()));
    Open(4, {});
    Buy(3, "stepup", {7, 8, 9},
        UpdateAnswer(CharacterJson(7, kCharacter, 40, 70), 7,
                     {Row(7, 3, 1, "max_level", 5), Row(8, 3, 2, "max_level", 5), Row(9, 3, 3, "max_level", 10)}));
    // The "stepup" choice is sent as a coin purchase. The levels 1, 2 and 3 travel in one field of
    // one request, so the server applies them together.
    EXPECT_EQ(LastForm("soul_piece/update")[2].second, "COIN");
    EXPECT_EQ(LastForm("soul_piece/update")[3].second, "1,2,3");
    EXPECT_EQ(Server().RequestCount("soul_piece/update"), 1u);
    // Gets past the 0.2 second wait first. Before it the children's roads are not yet open, and
    // reporting their end would come too early.
    Frames(5, 0.05);
    FinishRoads();  // the children, nodes 6 and 7
    SecondsUntilFinished();
    EXPECT_TRUE(view_->updatedLevelLimitPanel->get_activeSelf());
    EXPECT_TRUE(view_->updatedStatusSoulPanel->get_activeSelf());
    EXPECT_FALSE(view_->updatedStatusPanel->get_activeSelf());
    EXPECT_EQ(U(view_->updatedLevelLimitValueLabel->get_text()), "Limit +20");
    EXPECT_EQ(U(view_->updatedLevelLimitBeforeLabel->get_text()), "40/50");
    // The new limit stands inside the label's colour markup, so the comparison has to include the
    // tags; the character's level of 40 is not coloured.
    EXPECT_EQ(U(view_->updatedLevelLimitAfterLabel->get_text()), "40/[ffff00]70[-]");
}

TEST_F(SoulBoardViewTest, ALinkSlotOrLinkSkillPurchaseFillsItsSoulPanel) {
    // The character has two link slots open and rarity 4, for which the tables give four slots in
    // all. These two figures decide the markers below.
    character_.Reset(Owned(CharacterJson(7, kCharacter, 25, 40, R"(,"rarity":4,"link_slot_count":2)")));
    command_.Reset(managed::New<SoulPieceCommand>(viewModel_.Get(), character_.Get()));
    // Nodes 1 and 2 are held in full, so the board is already partly built when node 5 is bought.
    Open(4, {Row(1, 1, 1, "hp", 10), Row(2, 1, 2, "hp", 20), Row(3, 1, 3, "hp", 30), Row(4, 2, 1, "atk", 50),
             Row(5, 2, 2, "atk", 50), Row(6, 2, 3, "atk", 50)});
    Buy(5, "coin", {11},
        UpdateAnswer(CharacterJson(7, kCharacter, 25, 40, R"(,"rarity":4,"link_slot_count":2)"), 7,
                     {Row(11, 5, 1, "link_slot", 1)}));
    SecondsUntilFinished();
    EXPECT_TRUE(view_->updatedCharaLinkPanel->get_activeSelf());
    std::vector<std::pair<bool, bool>> markers;  // (shown, locked)
    for (int32_t i = 0; i < 5; ++i) {
        auto* base = (*view_->updatedCharaLinkBaseGridList)[i];
        markers.push_back({base->get_gameObject()->get_activeSelf(), base->get_IsLocked()});
    }
    // Two open slots, then two that exist but are locked, make the four of rarity 4. The fifth
    // marker has no slot and is hidden, though its locked flag is still set.
    EXPECT_EQ(markers, (std::vector<std::pair<bool, bool>>{
                           {true, false}, {true, false}, {true, true}, {true, true}, {false, true}}));
    EXPECT_EQ(U(view_->updatedCharaLinkValueLabel->get_text()), "Slots 1");
    EXPECT_EQ(U(view_->updatedSoulLevelLabel->get_text()), "Soul 1/1");

    // A second purchase on the same open board: the panel has to change from the slot display to
    // the link skill's, and parameter 3 is shown as a percentage.
    Buy(4, "coin", {10}, UpdateAnswer(CharacterJson(7, kCharacter, 25, 40), 7, {Row(10, 4, 1, "crt_rate", 3, 1)}));
    SecondsUntilFinished();
    EXPECT_TRUE(view_->updatedSoulLinkPanel->get_activeSelf());
    EXPECT_EQ(U(view_->updatedSoulLinkValueLabel->get_text()), "+3%");
    EXPECT_FALSE(view_->updatedSoulLinkAttrbuteSprite->get_gameObject()->get_activeSelf());
}

TEST_F(SoulBoardViewTest, AnExpResultOfTheSameLevelReAnnouncesAndAHigherOnePlaysThePanel) {
    Open(4, {});
    kinds_.clear();
    view_->specialNode->NodeClicked();
    // The exp popup hands back a whole character instead of bought rows, through a callback with
    // another type than the status-up popup's.
    auto* callback = SceneManager::get_Instance()
                         ->GetParameter(Scenes::SoulTreeOrbSelectPopup)
                         ->Get<Pinwale::Action<CharacterModel*>*>("callback", nullptr);
    ASSERT_NE(callback, nullptr);
    // Level 25 is what the board already shows, so there is nothing to play: one ForceUpdate comes
    // at once and the panel stays hidden.
    callback->Invoke(Owned(CharacterJson(7, kCharacter, 25, 40)));
    EXPECT_EQ(kinds_, (std::vector<Pinwale::ListChangedEventKind>{Pinwale::ListChangedEventKind::ForceUpdate}));
    EXPECT_FALSE(view_->updatedStatusPanel->get_activeSelf());

    kinds_.clear();
    callback->Invoke(Owned(CharacterJson(7, kCharacter, 27, 40, R"(,"hp":560,"atk":100)")));
    // The panel is raised to depth 300 while it plays and returned to 100 at the end, so it lies
    // above the other panels only for that time.
    EXPECT_EQ(view_->updatedStatusRoot->get_depth(), 300);
    EXPECT_TRUE(view_->updatedStatusPanel->get_activeSelf());
    EXPECT_EQ(U(view_->levelLabel->get_text()), "Lv.27/40");
    EXPECT_EQ(U(view_->hpDiffLabel->get_text()), "560");
    EXPECT_TRUE(view_->hpDiffLabel->get_enabled());
    EXPECT_FALSE(view_->attackDiffLabel->get_enabled());
    // Seventy steps are 3.5 seconds, in which the rows must not be announced; fifteen more make
    // 4.25, by which time the single ForceUpdate has come. The board is refreshed after the panel
    // and not under it.
    Frames(70, 0.05);
    EXPECT_TRUE(kinds_.empty());
    Frames(15, 0.05);
    EXPECT_EQ(kinds_, (std::vector<Pinwale::ListChangedEventKind>{Pinwale::ListChangedEventKind::ForceUpdate}));
    EXPECT_EQ(view_->updatedStatusRoot->get_depth(), 100);  // the slide and the fade are over
}

// The sample's board stands its node views as the tree its rule makes: the Nth view (the Nth node, as the load binds
// them) hangs its road on the line from its own place to its parent's, starting outside its own glow and ending
// short of its parent's, and the root draws none (the board's old rows of three, each road straight up, fail it).
TEST(SoulBoardLayout, EveryRoadRunsFromItsViewToItsParentsView) {
    // Reads the level description from disk and checks its numbers alone. No fixture is used, so
    // there are no master tables, no view and no server in this test.
    std::ifstream in(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/levels/SoulTree.json");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document level;
    level.Parse<rapidjson::kParseCommentsFlag>(text.str().c_str());
    ASSERT_FALSE(level.HasParseError());
    // Returns a pointer into the parsed document, good as long as level lives, or null when there
    // is no child of that name.
    auto child = [](const rapidjson::Value& o, const std::string& name) -> const rapidjson::Value* {
        if (!o.HasMember("children")) return nullptr;
        for (const rapidjson::Value& c : o["children"].GetArray())
            if (c.HasMember("name") && name == c["name"].GetString()) return &c;
        return nullptr;
    };
    // The description may leave out a key that has its default value, so each caller says what a
    // missing one means: 0 for positions and rotations, 1 for scales.
    auto at = [&](const rapidjson::Value& o, const char* key, int i, float otherwise) {
        return o.HasMember(key) ? o[key][i].GetFloat() : otherwise;
    };
    const rapidjson::Value* holder = nullptr;
    for (const rapidjson::Value& o : level["objects"].GetArray())
        if (o.HasMember("name") && std::string(o["name"].GetString()) == "UI Root")
            for (const char* part : {"SoulTree", "Tree", "Scroll", "Holder"})
                holder = child(holder != nullptr ? *holder : o, part);
    ASSERT_NE(holder, nullptr);

    // One node view measured in the holder's space. The road fields stay 0 for a view without a
    // road.
    struct View {
        float x, y, scale;
        const rapidjson::Value* road;
        float roadX, roadY, angle, length;
    };
    std::vector<View> views;
    for (const rapidjson::Value& rank : (*holder)["children"].GetArray())
        for (const rapidjson::Value& node : rank["children"].GetArray()) {
            // A node's position is given inside its row, so it is scaled by the row and added to
            // the row's place. A row at x 100 with scale 0.5 and a node at 40 put the view at 120.
            // Only the first scale component is read, so scales are taken as uniform.
            const float rankScale = at(rank, "scale", 0, 1);
            View v{at(rank, "position", 0, 0) + rankScale * at(node, "position", 0, 0),
                   at(rank, "position", 1, 0) + rankScale * at(node, "position", 1, 0),
                   rankScale * at(node, "scale", 0, 1),
                   child(node, "Road"),
                   0,
                   0,
                   0,
                   0};
            if (v.road != nullptr) {
                v.roadX = v.x + v.scale * at(*v.road, "position", 0, 0);
                v.roadY = v.y + v.scale * at(*v.road, "position", 1, 0);
                // The rotation about z is in degrees in the description, while the sine and cosine
                // below take radians.
                v.angle = at(*v.road, "rotation", 2, 0) * float(M_PI) / 180.0f;
                const rapidjson::Value* line = child(*v.road, "MaxLine");
                ASSERT_NE(line, nullptr);
                // The line's height is read from its first component, so in the description the
                // sprite must come first on MaxLine.
                v.length = v.scale * line->operator[]("components")[0]["fields"]["mHeight"].GetFloat();
            }
            views.push_back(v);
        }
    ASSERT_EQ(views.size(), 20u);  // the sample pattern's nodes, each a view of its own
    EXPECT_EQ(views[0].road, nullptr);
    // Half the glow's size, measured from the view's centre before scaling; each use multiplies it
    // by that view's own scale.
    constexpr float kGlow = 88 * 0.5f;
    for (size_t k = 1; k < views.size(); ++k) {
        // Index k holds node k + 1, since nodes count from 1 and views from 0. The parent is
        // looked up the same way: node 1 is views[0].
        const View& v = views[k];
        const int32_t parentNode = MSoulPiece::GetParentNodeId(int32_t(k + 1));
        ASSERT_GE(parentNode, 1);
        const View& up = views[size_t(parentNode - 1)];
        ASSERT_NE(v.road, nullptr) << "node " << k + 1;
        // The road's line turned by its rotation: its far end lies towards the parent, on the line between them.
        const float dx = -std::sin(v.angle), dy = std::cos(v.angle);
        // The direction (dx, dy) has length 1, so its product with the way to the parent equals
        // the distance only when the two point the same way. A rotation of 0 gives (0, 1),
        // straight up; 90 degrees gives (-1, 0), to the left.
        const float toX = up.x - v.x, toY = up.y - v.y, apart = std::hypot(toX, toY);
        EXPECT_NEAR(dx * toX + dy * toY, apart, apart * 1e-3f) << "node " << k + 1 << " to node " << parentNode;
        // The road's centre measured along the line to the parent, less half its length, is where
        // the road begins. A centre 100 away and a length of 60 give 70 for near and 130 for far.
        const float near = (v.roadX - v.x) * dx + (v.roadY - v.y) * dy - v.length / 2;
        const float far = near + v.length;
        EXPECT_GT(near, v.scale * kGlow) << "node " << k + 1;
        EXPECT_LT(far, apart - up.scale * kGlow) << "node " << k + 1;
        // Rules out a road that fits between the glows only because it has shrunk to almost
        // nothing.
        EXPECT_GT(v.length, 20) << "node " << k + 1;
        // Off the line by no more than rounding.
        EXPECT_NEAR((v.roadX - v.x) * dy - (v.roadY - v.y) * dx, 0, 0.05f) << "node " << k + 1;
    }
}

TEST(SoulBoardIcons, StatusTypesHaveIconsAndOthersAPercentSuffix) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"atk", "ico_attack_l", ""},    {"def", "ico_defense_l", ""}, {"crt", "ico_critical_l", ""},
        {"sp", "ico_skillpoint_l", ""}, {"hp", "ico_hp_l", ""},       {"crt_rate", "", "%"},
        {"link_slot", "", "%"}};
    for (const auto& [type, icon, suffix] : cases) {
        EXPECT_EQ(U(SoulPieceView::GetTypeSpriteName(S(type))), icon) << type;
        EXPECT_EQ(U(SoulPieceView::GetValueSuffix(S(type))), suffix) << type;
    }
    // A null type must not fail: it is treated like a type that is not a status and so gets the
    // percent suffix, as crt_rate and link_slot do.
    EXPECT_EQ(U(SoulPieceView::GetTypeSpriteName(nullptr)), "");
    EXPECT_EQ(U(SoulPieceView::GetValueSuffix(nullptr)), "%");
}

}  // namespace
}  // namespace soulboardtest

namespace soulboardtest {
namespace {

// Runs the whole scene component around a made view, where the suites above wire the view and
// command themselves.
class SoulPieceSceneTest : public SoulBoardWorld {
  protected:
    // The scene's host is destroyed before the base class removes the view, since the scene holds
    // a reference to that view. The host has no parent, so it needs a handle and a destroy of its
    // own.
    void TearDown() override {
        if (host_.Get() != nullptr) MorvaEngine::Object::DestroyImmediate(host_.Get());
        host_.Reset(nullptr);
        SoulBoardWorld::TearDown();
    }
    // The scene opened on the character; a few frames run its first steps.
    SoulPieceScene* Open() {
        // The character has to be in the scene's parameter before the scene starts, because that
        // is where the scene takes it from.
        SceneManager::get_Instance()
            ->GetParameter(Scenes::SoulTree)
            ->Set("character", Owned(CharacterJson(7, kCharacter, 25, 40)));
        Vantor::Menus::SoulPiece::SoulPieceView* view = MakeView(4);
        MorvaEngine::GameObject* host = Node(nullptr, "SoulPieceScene");
        // The host is inactive while the component is added, so its start does not run before the
        // view has been set. Turning it on below then starts the scene with the field in place.
        host->SetActive(false);
        // A second Open in one test replaces the first scene. The new host is made first, and the
        // old one is destroyed just before the handle takes the new one.
        if (host_.Get() != nullptr) MorvaEngine::Object::DestroyImmediate(host_.Get());
        host_.Reset(host);
        auto* scene = host->AddComponent<SoulPieceScene>();
        scene->view = view;
        host->SetActive(true);
        Frames(10);
        return scene;
    }
    managed::Handle<MorvaEngine::GameObject> host_;
};

TEST_F(SoulPieceSceneTest, TheSetUpWaitsForThePictureThenLoadsTheBoardWhichMayFail) {
    // The settings bundle is cached (or not) at once; the exp-max picture comes from the asset host, which this
    // world lacks, so the set-up waits there and has not made its view model yet.
    Server().Answer("soul_piece/index", gameapitest::SignedBody(IndexAnswer({Row(1, 1, 1, "hp", 10)})));
    SoulPieceScene* scene = Open();
    EXPECT_FALSE(scene->get_IsCompleted());
    EXPECT_EQ(scene->get_ViewModel(), nullptr);
    // No board request has gone out, so the load comes after the picture in the set-up and not
    // beside it.
    EXPECT_EQ(Server().RequestCount("soul_piece/index"), 0u);

    // Its last step: the view model and command, the view bound, the board loaded for the character.
    scene->Initialize();
    Pump([&] { return scene->get_ViewModel()->get_PlayerSoulNodes()->get_Count() == 1; });
    EXPECT_EQ(scene->get_ViewModel()->get_Character()->get_Value()->get_Id(), 7);
    EXPECT_TRUE(scene->view->treeRoot->get_activeSelf());
    EXPECT_EQ(Server().Requests().back().Field("player_character_id"), "7");

    // A failed load leaves the board hidden and empty.
    Server().Fail("soul_piece/index", 5001, "");
    scene = Open();
    scene->Initialize();
    // Requests are counted over the whole test: the first scene made one, so two means that the
    // second scene's has arrived.
    Pump([&] { return Server().RequestCount("soul_piece/index") == 2; });
    // The request has reached the server, but the failure is still to be handled; without this the
    // checks below could pass simply by coming too early.
    Settle();
    // There is no tree at all, unlike a failed load on a filled board, which keeps the old one:
    // this scene has a new view model that has not yet held anything.
    EXPECT_EQ(scene->get_ViewModel()->get_SoulPieceTree()->get_Value(), nullptr);
    EXPECT_FALSE(scene->view->treeRoot->get_activeSelf());
    ClearPopups();
}

}  // namespace
}  // namespace soulboardtest
