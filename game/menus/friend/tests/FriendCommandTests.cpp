// The friend command against the loopback game server and the sorters over rows of a grid: the load
// replacing the five lists and sorting every tab, each one-friend operation's fields (decimal demand ids,
// member names on the wire), popups and request-id updates, ListAll against FriendList, refuse-all, the
// three searches, the detail with the tab kept, the invitation; the sort table (level, leader rarity, last
// login, player id; requests by time left), rows reordered with the lists untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/tests/UserWorld.h"
#include "game/menus/friend/FriendCommand.h"
#include "game/menus/friend/FriendView.h"
#include "game/menus/friend/tests/FriendTestMaster.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace friend_command_tests {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using namespace Vantor::Menus::Friend;

// Builds one friend record as JSON. The name goes in unescaped, so it must hold no quote or
// backslash. The defaults matter to the sort tests: two records that leave them alone tie on
// level, leader and last login.
std::string Record(int id, int playerId, const char* name, int level = 10, int leader = 1, int lastLogin = 60,
                   int allowLimit = 0) {
    return "{\"id\":" + std::to_string(id) + ",\"player_id\":" + std::to_string(playerId) + ",\"name\":\"" + name +
           "\",\"comment\":\"\",\"leader_id\":" + std::to_string(leader) + ",\"level\":" + std::to_string(level) +
           ",\"last_login\":" + std::to_string(lastLogin) + ",\"allow_limit\":" + std::to_string(allowLimit) +
           ",\"status\":\"friend\"}";
}

// A friend-list answer: friends, requests received and search results; the other lists empty.
std::string Lists(const std::string& friends, const std::string& received, const std::string& search,
                  int demandResultId = 0) {
    // Each argument is a run of records already joined with commas, and an empty string gives an
    // empty array. The outer brace stays open here so that the optional id can still be appended.
    std::string body = R"({"friend":[)" + friends + R"(],"sns_friends":{"facebook":[]},"send_demand":[],)" +
                       R"("receive_demand":[)" + received + R"(],"search_result":[)" + search + "]";
    // Zero means the field is left out altogether, not sent as 0.
    if (demandResultId != 0) body += ",\"demand_result_id\":" + std::to_string(demandResultId);
    return body + "}";
}

// Reads the names in the list's own order, which says nothing about the order of the rows on
// screen; RowOrder reads that.
std::vector<std::string> Names(FriendViewModel::FriendBindableList* list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list->get_Count(); ++i) out.push_back(U(list->get_Item(i)->get_PlayerName()));
    return out;
}

// Runs the real command, view model and view components against the loopback server. A test queues
// an answer, calls the command, pumps until the effect shows, then compares the lists (Names) with
// the rows (RowOrder).
class FriendCommandTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  public:
    // Rows for the records of a list under the tab's grid, as the screen builds them (server order).
    void BuildRows(FriendViewModel::FriendBindableList* list, UIGrid* grid) {
        // The loop takes child 0 until none is left, so it relies on DestroyImmediate detaching
        // the row at once; a deferred destroy would leave the count unchanged and the loop would
        // not end.
        MorvaEngine::Transform* rows = grid->get_transform();
        while (rows->get_childCount() > 0) MorvaEngine::Object::DestroyImmediate(rows->GetChild(0)->get_gameObject());
        for (int32_t i = 0; i < list->get_Count(); ++i) {
            // The row is named after the player so that RowOrder can identify it, and the record
            // is given its row's transform, which ties the two together once their orders differ.
            Friend* record = list->get_Item(i);
            auto* row = managed::New<GameObject>(record->get_PlayerName());
            row->get_transform()->SetParent(grid->get_transform(), false);
            record->set_GridItem(row->get_transform());
        }
    }

  protected:
    // The world comes first, then the master data and the Friend scene, and only then the view and
    // the command that work on them.
    void SetUp() override {
        UserWorldTestOf::SetUp();
        WriteMaster(friendtest::FriendMaster(friendtest::kCommandTexts));
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::Friend, true);
        // The screen's four grids and scroll views, in tab order.
        root_.Reset(managed::New<GameObject>(S("Friend")));
        view_.Reset(root_->AddComponent<FriendView>());
        // The conditional expressions yield the view's field itself, so the assignment fills one
        // of the four fields per pass; 3 falls through to the search tab. Each grid sits under its
        // own scroll view.
        for (int tab = 0; tab < 4; ++tab) {
            auto* scroll = managed::New<GameObject>(S("Scroll"));
            scroll->get_transform()->SetParent(root_->get_transform(), false);
            auto* grid = managed::New<GameObject>(S("Grid"));
            grid->get_transform()->SetParent(scroll->get_transform(), false);
            UIScrollView* s = scroll->AddComponent<UIScrollView>();
            UIGrid* g = grid->AddComponent<UIGrid>();
            (tab == 0   ? view_->scrollFriend
             : tab == 1 ? view_->scrollSNS
             : tab == 2 ? view_->scrollDemand
                        : view_->scrollSearch) = s;
            (tab == 0   ? view_->gridFriend
             : tab == 1 ? view_->gridSNS
             : tab == 2 ? view_->gridDemand
                        : view_->gridSearch) = g;
        }
        model_.Reset(managed::New<FriendViewModel>());
        // The command takes both the model and the view, so it is created last, when the view's
        // grids are already assigned.
        command_.Reset(managed::New<FriendCommand>(model_.Get(), view_.Get()));
        TakeLoggerLines();
    }
    // Destroying the root takes the view, the scroll views, the grids and their rows with it,
    // while the world they live in still exists.
    void TearDown() override {
        MorvaEngine::Object::DestroyImmediate(root_.Get());
        UserWorldTestOf::TearDown();
    }

    // The order on screen is the sibling order under the grid's transform, so sorting shows here
    // and not in Names.
    static std::vector<std::string> RowOrder(UIGrid* grid) {
        std::vector<std::string> out;
        MorvaEngine::Transform* t = grid->get_transform();
        for (int32_t i = 0; i < t->get_childCount(); ++i)
            out.push_back(U(t->GetChild(i)->get_gameObject()->get_name()));
        return out;
    }
    // The answer is queued before the request goes out. The callback writes to a local by
    // reference, so Load must not return before it has run; the pump waits for exactly that.
    void Load(const std::string& body) {
        Server().Answer("friend_list/get_lists", gameapitest::SignedBody(body));
        bool done = false;
        command_->LoadFriendLists(managed::NewDelegate<System::Action>([&done] { done = true; }), nullptr);
        Pump([&] { return done; });
    }

    // The view is a component of the root object and goes when the root is destroyed; the model
    // and the command are plain managed objects held only by their handles here.
    managed::Handle<GameObject> root_;
    managed::Handle<FriendView> view_;
    managed::Handle<FriendViewModel> model_;
    managed::Handle<FriendCommand> command_;
};

// Each case ties on every earlier key so that one key decides: level, leader rarity, last login,
// then player id.
TEST_F(FriendCommandTest, TheSortTable) {
    struct Case {
        const char* name;
        std::string friends;
        std::vector<std::string> order;
    };
    // last_login counts up with age, so 60 comes before 3600. In the player id case the records
    // are numbered the other way round, which shows that the record id is not the key. In the
    // rarity case None and Missing both count as 0, and the later login (10 against 60) puts
    // Missing ahead.
    const Case cases[] = {
        {"higher level first", Record(1, 11, "L30", 30) + "," + Record(2, 12, "L40", 40), {"L40", "L30"}},
        {"equal levels: leader rarity 5 before 3",
         Record(1, 11, "R3", 20, 1) + "," + Record(2, 12, "R5", 20, 2),
         {"R5", "R3"}},
        {"equal rarities: the later login first",
         Record(1, 11, "Hour", 20, 1, 3600) + "," + Record(2, 12, "Minute", 20, 1, 60),
         {"Minute", "Hour"}},
        {"all equal: the smaller player id", Record(1, 12, "B") + "," + Record(2, 11, "A"), {"A", "B"}},
        {"a leader without rarity sorts as 0",
         Record(1, 11, "None", 20, 3) + "," + Record(2, 12, "Missing", 20, 99, 10) + "," + Record(3, 13, "R3", 20, 1),
         {"R3", "Missing", "None"}},
        {"empty tab", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(Lists(c.friends, "", ""));
        // Nothing is bound to the list in this test, so the rows have to be built by hand after
        // the load and before the explicit sort.
        BuildRows(model_->get_FriendList(), view_->gridFriend.Get());
        const std::vector<std::string> serverOrder = Names(model_->get_FriendList());
        // Sort works on the current tab, so the index must be set first.
        command_->SetTabIndex(int32_t(Tab::Friend));
        command_->Sort();
        EXPECT_EQ(RowOrder(view_->gridFriend.Get()), c.order);
        EXPECT_EQ(Names(model_->get_FriendList()), serverOrder);  // the list keeps the server's order
    }
    // Requests: the most time left first, then the smaller id.
    Load(Lists("",
               Record(1, 13, "Short", 10, 1, 60, 100) + "," + Record(2, 12, "Long", 10, 1, 60, 5000) + "," +
                   Record(3, 11, "LongToo", 10, 1, 60, 5000),
               ""));
    BuildRows(model_->get_RecieveDemandList(), view_->gridDemand.Get());
    command_->SetTabIndex(int32_t(Tab::Demand));
    command_->Sort();
    // Long and LongToo both have 5000 left. LongToo wins with player id 11 against 12 although its
    // record id 3 is the larger, so the tie goes by player id.
    EXPECT_EQ(RowOrder(view_->gridDemand.Get()), (std::vector<std::string>{"LongToo", "Long", "Short"}));
}

// Checks the order of events inside a load: the lists change, the bound handlers rebuild the rows
// in server order, and the sort follows.
TEST_F(FriendCommandTest, LoadingReplacesEveryListAndSortsEveryTab) {
    // As the screen does: each list's change rebuilds its tab's rows in the server's order.
    FriendCommandTest* self = this;
    // The handlers must be bound before Load, since the change it makes is what builds the rows.
    // The social-network grid is left out because Lists sends that list empty.
    auto rebuild = [self](FriendViewModel::FriendBindableList* list, UIGrid* grid) {
        list->Bind(managed::NewDelegate<FriendViewModel::FriendBindableList::Handler>(
            [self, list, grid](System::Object*, FriendViewModel::FriendBindableList::Args*) {
                self->BuildRows(list, grid);
            }));
    };
    rebuild(model_->get_FriendList(), view_->gridFriend.Get());
    rebuild(model_->get_RecieveDemandList(), view_->gridDemand.Get());
    rebuild(model_->get_SearchList(), view_->gridSearch.Get());
    Load(Lists(Record(1, 11, "Low", 5) + "," + Record(2, 12, "High", 50),
               Record(3, 13, "Soon", 5, 1, 60, 10) + "," + Record(4, 14, "Later", 5, 1, 60, 900),
               Record(5, 15, "Found", 1) + "," + Record(6, 16, "Better", 9)));
    EXPECT_EQ(Server().Requests().back().form.size(), 1u);  // the signature field only
    EXPECT_EQ(Names(model_->get_FriendList()), (std::vector<std::string>{"Low", "High"}));
    // The list still reads Low, High while the rows are turned round, as level 50 goes before 5.
    // The request rows go by time left instead, 900 before 10.
    EXPECT_EQ(RowOrder(view_->gridFriend.Get()), (std::vector<std::string>{"High", "Low"}));
    EXPECT_EQ(RowOrder(view_->gridDemand.Get()), (std::vector<std::string>{"Later", "Soon"}));
    EXPECT_EQ(RowOrder(view_->gridSearch.Get()), (std::vector<std::string>{"Better", "Found"}));
    // A one-friend operation's answer rebuilds the rows without sorting.
    Server().Answer("friend_list/remove_friend",
                    gameapitest::SignedBody(Lists(Record(1, 11, "Low", 5) + "," + Record(2, 12, "High", 50), "", "")));
    int done = 0;
    // The answer still contains Low, the friend being removed, so the lists are seen to follow the
    // server's answer and not a local removal.
    command_->DoRemoveFriend(model_->get_FriendList()->get_Item(0), ResponseType::ListAll,
                             managed::NewDelegate<System::Action>([&done] { ++done; }));
    Pump([&] { return done == 1; });
    // Low, at level 5, stands first again; a sort after the operation would have given High, Low.
    EXPECT_EQ(RowOrder(view_->gridFriend.Get()), (std::vector<std::string>{"Low", "High"}));
}

// Runs every operation twice, once with each response type, against the same answer, so
// differences in the outcome come from the operation and the type alone.
TEST_F(FriendCommandTest, OneFriendOperations) {
    Load(Lists(Record(1, 11, "Ann"), Record(77, 12, "Bob"), Record(5, 13, "Cat")));
    struct Case {
        const char* name;
        const char* path;
        const char* idField;
        std::string idValue;
        const char* title;
        const char* message;
        bool idChanges;
    };
    // Ann has record id 1 and player id 11, which tells the fields apart: friend_id and player_id
    // carry 11, demand_id carries 1.
    const Case cases[] = {
        {"remove friend", "friend_list/remove_friend", "friend_id", "11", "Removed", "Ann removed", false},
        {"send request", "friend_list/send_demand", "player_id", "11", "Sent", "Request to Ann", true},
        {"allow request", "friend_list/allow_demand", "demand_id", "1", "Allowed", "Ann is a friend", true},
        {"cancel request", "friend_list/cancel_demand", "demand_id", "1", "Cancelled", "Request to Ann withdrawn",
         true},
        {"refuse request", "friend_list/refuse_demand", "demand_id", "1", "Refused", "Ann refused", false},
    };
    for (const bool fromSearch : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fromSearch ? " from a search row" : " from a list row"));
            ClearPopups();
            // The previous case left Dan in the friend list, so each case loads the starting lists
            // again.
            Load(Lists(Record(1, 11, "Ann"), Record(77, 12, "Bob"), Record(5, 13, "Cat")));
            // The pointer is kept across the answer. Ann is in none of the lists afterwards, yet
            // the new id is expected on this same record.
            Friend* ann = model_->get_FriendList()->get_Item(0);
            Server().Answer(c.path,
                            gameapitest::SignedBody(Lists(Record(9, 14, "Dan"), "", Record(6, 15, "Eve"), 4321)));
            int actions = 0;
            auto* after = managed::NewDelegate<System::Action>([&actions] { ++actions; });
            const ResponseType type = fromSearch ? ResponseType::FriendList : ResponseType::ListAll;
            const std::string op = c.name;
            if (op == "remove friend") command_->DoRemoveFriend(ann, type, after);
            if (op == "send request") command_->DoSendDemand(ann, type, after);
            if (op == "allow request") command_->DoAllowDemand(ann, type, after);
            if (op == "cancel request") command_->DoCancelDemand(ann, type, after);
            if (op == "refuse request") command_->DoRemoveDemand(ann, type, after);
            // The callback is the signal that the answer has been applied; the lists and the popup
            // are read only after it.
            Pump([&] { return actions == 1; });
            const auto sent = Server().Requests().back();
            EXPECT_EQ(sent.Field(c.idField), c.idValue);
            EXPECT_EQ(sent.Field("response_type"), fromSearch ? "FriendList" : "ListAll");
            EXPECT_EQ(Popup().title, c.title);
            EXPECT_EQ(Popup().message, c.message);
            // The single button may sit in the middle or the left slot, so whichever is filled is
            // compared.
            EXPECT_EQ(Popup().middle.empty() ? Popup().left : Popup().middle, "Close");
            // The answer carries 4321 for every operation, but removing and refusing must leave
            // the record's id at 1.
            EXPECT_EQ(ann->get_Id(), c.idChanges ? 4321 : 1);
            EXPECT_EQ(Names(model_->get_FriendList()), std::vector<std::string>{"Dan"});
            EXPECT_TRUE(Names(model_->get_RecieveDemandList()).empty());
            // A search row keeps the results on screen.
            EXPECT_EQ(Names(model_->get_SearchList()),
                      fromSearch ? std::vector<std::string>{"Cat"} : std::vector<std::string>{"Eve"});
        }
    }
    // A refused operation changes nothing and shows no success popup.
    ClearPopups();
    Load(Lists(Record(1, 11, "Ann"), "", ""));
    Friend* ann = model_->get_FriendList()->get_Item(0);
    Server().Fail("friend_list/send_demand", 2303, "error_friend_count");
    command_->DoSendDemand(ann, ResponseType::ListAll, nullptr);
    // A failed request gives no callback to wait for, so the test lets a fixed time pass and then
    // checks that nothing changed.
    Settle(60);
    // Only the success title is ruled out; an error popup may well be showing.
    EXPECT_NE(Popup().title, "Sent");
    EXPECT_EQ(ann->get_Id(), 1);
    EXPECT_EQ(Names(model_->get_FriendList()), std::vector<std::string>{"Ann"});
}

TEST_F(FriendCommandTest, RefusingAllReplacesEveryListWithoutAPopup) {
    Load(Lists(Record(1, 11, "Ann"), Record(77, 12, "Bob"), Record(5, 13, "Cat")));
    Server().Answer("friend_list/refuse_all_receive_demand",
                    gameapitest::SignedBody(Lists(Record(1, 11, "Ann"), "", "")));
    command_->DoRemoveAllDemand();
    // This operation takes no callback, so the emptied request list is the signal. Bob is in it
    // beforehand, which keeps the condition false until the answer is applied.
    Pump([&] { return model_->get_RecieveDemandList()->get_Count() == 0; });
    // Gives a popup that would come after the lists change the chance to appear before its absence
    // is checked.
    Settle(5);
    EXPECT_EQ(Server().Requests().back().form.size(), 1u);
    EXPECT_TRUE(Names(model_->get_SearchList()).empty());
    EXPECT_FALSE(Popup().shown);
}

// The cases depend on their order, since the results carry over. Mira replaces Cat, stays through
// the two searches that find nobody, and is cleared by the simple search, for which an empty
// answer counts as a success.
TEST_F(FriendCommandTest, Searches) {
    Load(Lists("", "", Record(5, 13, "Cat")));
    const struct {
        SearchType type;
        const char* param;
        std::string answer;
        const char* typeSent;
        const char* popup;
        std::vector<std::string> results;
        bool finished;
    } cases[] = {
        {SearchType::Name, "Mira", Record(8, 900001, "Mira"), "Name", "", {"Mira"}, true},
        {SearchType::Name, "Nobody", "", "Name", "No such name", {"Mira"}, false},
        {SearchType::Id, "12345678", "", "Id", "No such id", {"Mira"}, false},
        {SearchType::Simple, "", "", "Simple", "", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeSent + std::string(" ") + c.param);
        // The wait below also ends on a visible popup, so one left from the previous case would
        // end it too early.
        ClearPopups();
        Server().Answer("friend_list/friend_search", gameapitest::SignedBody(Lists("", "", c.answer)));
        int finished = 0;
        command_->DoSearch(c.type, S(c.param), managed::NewDelegate<System::Action>([&finished] { ++finished; }));
        // A search ends either with the callback or with a popup; the fruitless name and id
        // searches show the popup and do not call back.
        Pump([&] { return finished > 0 || Popup().shown; });
        const auto sent = Server().Requests().back();
        EXPECT_EQ(sent.Field("type"), c.typeSent);
        EXPECT_EQ(sent.Field("param"), c.param);
        EXPECT_EQ(Popup().message, c.popup);
        if (*c.popup != '\0') {
            EXPECT_EQ(Popup().title, "Search");
        }
        EXPECT_EQ(finished, c.finished ? 1 : 0);
        EXPECT_EQ(Names(model_->get_SearchList()), c.results);
    }
}

TEST_F(FriendCommandTest, TheDetailKeepsTheTabAndTheInvitationOpensItsPopup) {
    Load(Lists(Record(1, 900001, "Mira"), "", ""));
    Server().Answer("friend_list/detail",
                    gameapitest::SignedBody(
                        R"({"friend":{"player_id":900001,"name":"Mira","comment":"hi","leader_id":"1","level":32,)"
                        R"("last_login":120},"team":{"id":1},"profile":{"character":{"character_book":{}},)"
                        R"("main_quest":{"progress":{"hard":{},"normal":{}},"mission_complete_rate":{"hard":{},)"
                        R"("normal":{}}},"team_battle":{"league_id":4,"prev_ranking":17},"statistics":{}}})"));
    // The record comes from the friend list while the current tab is Demand, so the tab kept is
    // the command's current one and not the one the record belongs to.
    command_->SetTabIndex(int32_t(Tab::Demand));
    command_->TransitPlayerDetail(model_->get_FriendList()->get_Item(0));
    Pump([&] { return SceneManager::get_Instance()->get_CurrentScene() == Scenes::OtherMenuStatus; });
    // The detail is requested by player id, 900001, not by the record id 1.
    EXPECT_EQ(Server().Requests().back().Field("friend_id"), "900001");
    // The tab is stored in the Friend scene's own parameters, not in those of the scene being
    // opened, so it is there when the player comes back.
    EXPECT_EQ(SceneManager::get_Instance()->GetParameter(Scenes::Friend)->Get<Tab>("tabIndex"), Tab::Demand);
    Vantor::Model::SceneParameter* bag = SceneManager::get_Instance()->GetParameter(Scenes::OtherMenuStatus);
    EXPECT_NE(bag->Get<System::Object*>("friend"), nullptr);
    EXPECT_NE(bag->Get<System::Object*>("team"), nullptr);
    // Both numbers come from the answer's team_battle block: league_id 4 and prev_ranking 17.
    EXPECT_EQ(bag->Get<int32_t>("leagueId"), 4);
    EXPECT_EQ(bag->Get<int32_t>("rank"), 17);
    EXPECT_FALSE(bag->Contains(S("scene_id")));
    EXPECT_EQ(SceneManager::get_Instance()->BackStack().back(), Scenes::Friend);

    // The first half left the detail scene current, so the scene manager starts afresh and Friend
    // is made current again before the invitation.
    SceneManager::ResetForTests();
    SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::Friend, true);
    Server().Answer("invite/get_info", gameapitest::SignedBody(R"({"invited_user_number":2,"campaign":1})"));
    command_->DoInvite();
    // The wait is itself the check: it ends once the invitation info has reached the popup scene's
    // parameters.
    Pump([&] {
        return SceneManager::get_Instance()
                   ->GetParameter(Scenes::FriendInvitationPopup)
                   ->Get<System::Object*>("invitationInfo") != nullptr;
    });
}

}  // namespace
}  // namespace friend_command_tests
