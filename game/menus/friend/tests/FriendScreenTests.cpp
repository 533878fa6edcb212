// The friend screen's view and rows against the loopback game server: rows filled from their records
// (comment cuts, last-login and time-left texts, other players' texts without inline codes, the button of
// each status, the picture addresses fetched), the grids rebuilt on each list change, the refuse-all
// button and request badge, the friend count, the search checks, the tab kept across the player detail,
// and a search row switching its own buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/ButtonController.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonPopup.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/ScenePrefabs.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/common/tests/UserWorld.h"
#include "game/menus/friend/FriendCommand.h"
#include "game/menus/friend/FriendListItems.h"
#include "game/menus/friend/FriendView.h"
#include "game/menus/friend/tests/FriendTestMaster.h"
#include "game/model/DataLinkModel.h"
#include "game/model/PlayerModel.h"
#include "platform/ios/SocialNetworkSdk.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIInput.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace friend_screen_tests {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using namespace Vantor::Menus::Friend;

// The texts are kept short so that each test can spell out the finished string: "{minute} m ago"
// becomes "1 m ago", "Ask {name}?" becomes "Ask Mira?". The tests compare against these words
// literally, so a text changed here must be changed in the expectations too.
const friendtest::Texts kScreenTexts = {
    {"friend_day_ago", "{day} d ago"},
    {"friend_hour_ago", "{hour} h ago"},
    {"friend_minute_ago", "{minute} m ago"},
    {"friend_day", "{day} days"},
    {"friend_search_description", "Type a name or id"},
    {"error_exception_forbidden-words", "Forbidden"},
    {"friend_confirm", "Sure?"},
    {"friend_demand_query_message", "Ask {name}?"},
    {"friend_remove_query_message", "Remove {name}?"},
    {"ui_ok", "OK"},
    {"ui_cancel", "Cancel"},
    {"ui_close", "Close"},
    {"ui_common_frined_demand_success_caption", "Sent"},
    {"friend_demand_message", "Request to {name}"},
};

// A null parent leaves the object a root, and a root has to be destroyed by whoever made it.
// TearDown does so for the three the fixture holds; everything hung below them goes with them.
GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

// The record as the friend-list answer's reader makes it.
Friend* Record(const std::string& json) {
    // The single record goes into the "friend" list whatever its status, so a "receive" or "none"
    // record is read the same way. The other lists are present but empty, and the json given must
    // hold one object, since item 0 is taken without a check.
    const std::string answer =
        R"({"friend":[)" + json +
        R"(],"sns_friends":{"facebook":[]},"send_demand":[],"receive_demand":[],"search_result":[]})";
    return FriendListResponse::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(S(answer.c_str())))
        ->FriendList->get_Item(0);
}

// Builds one record's object. Name, comment and status are pasted in without escaping, so a quote
// or backslash in them would break the json. The defaults give a friend last seen 60 seconds ago
// with no time limit.
std::string Json(int id, int playerId, const std::string& name, const std::string& status = "friend",
                 const std::string& comment = "", int lastLogin = 60, int allowLimit = 0) {
    // The closing brace must stay the last character: the linked-account test adds a field by
    // inserting just before it. Level 12 is fixed here and is what the row tests expect in the
    // level label.
    return "{\"id\":" + std::to_string(id) + ",\"player_id\":" + std::to_string(playerId) + ",\"name\":\"" + name +
           "\",\"comment\":\"" + comment +
           "\",\"leader_id\":1,\"level\":12,\"last_login\":" + std::to_string(lastLogin) +
           ",\"allow_limit\":" + std::to_string(allowLimit) + ",\"status\":\"" + status + "\"}";
}

// A friend row as its layout has it: labels, the four action buttons (all shown before any update).
FriendListItemView* MakeFriendRow(GameObject* parent) {
    // The leader's thumbnail holder is left unset here; the test that needs one adds it before
    // calling Initialize.
    GameObject* root = Child(parent, "FriendListItem");
    auto* row = root->AddComponent<FriendListItemView>();
    row->level = Child(root, "Level")->AddComponent<UILabel>();
    row->userName = Child(root, "Name")->AddComponent<UILabel>();
    row->snsName = Child(root, "SnsName")->AddComponent<UILabel>();
    row->snsImage = Child(root, "SnsImage")->AddComponent<UISprite>();
    row->snsIcon = Child(root, "SnsIcon")->AddComponent<UISprite>();
    row->friendMessage = Child(root, "Comment")->AddComponent<UILabel>();
    row->lastLoginDate = Child(root, "LastLogin")->AddComponent<UILabel>();
    row->allowLimit = Child(root, "AllowLimit")->AddComponent<UILabel>();
    // A marker text. If it is still there after Initialize, the row left the time-left label
    // alone, as it does on the friend tab.
    row->allowLimit->set_text(S("laid out"));
    // The names of these four objects matter: the status test reads them back to tell which
    // buttons are still shown.
    row->cancelFriendBtn = Child(root, "Cancel");
    row->sendFriendBtn = Child(root, "Send");
    row->allowFriendBtn = Child(root, "Allow");
    row->clearBtn = Child(root, "Clear");
    return row;
}

// Unlike the friend row, its buttons start hidden, so a button seen active later was switched on
// by the row's own code. All four share one name, so tests must tell them apart by field.
SearchListItemView* MakeSearchRow(GameObject* parent) {
    GameObject* root = Child(parent, "SearchListItem");
    auto* row = root->AddComponent<SearchListItemView>();
    row->level = Child(root, "Level")->AddComponent<UILabel>();
    row->userName = Child(root, "Name")->AddComponent<UILabel>();
    row->friendMessage = Child(root, "Comment")->AddComponent<UILabel>();
    // The loop runs over the addresses of the four fields, so each pass fills the field itself and
    // not a copy of it.
    for (auto* button : {&row->allowButton, &row->cancelButton, &row->removeButton, &row->demandButton}) {
        *button = Child(root, "Button");
        (*button)->SetActive(false);
    }
    return row;
}

// Builds a friend screen by hand for each test, with its model and command, but does not open it.
// Row tests work on single rows and skip Open; tests of grids, searches and tabs call it first.
class FriendScreenTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        // The base set-up runs first because the steps below write master data, set the player and
        // change the scene in the world it prepares. TearDown mirrors this and calls the base
        // last.
        UserWorldTestOf::SetUp();
        WriteMaster(friendtest::FriendMaster(kScreenTexts));
        // The id 1234 is what the user id label later shows as "00 001 234".
        Vantor::Common::User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":1234,"name":"Abc"})"))));
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::Friend, true);
        // The row layouts the grids are built from.
        rowPrefab_.Reset(Child(nullptr, "FriendListItemPrefab"));
        // The holder is inactive, which keeps the layout below it out of play. The row's own
        // active flag stays on, so the flag does not hide rows built from it.
        rowPrefab_->SetActive(false);
        MakeFriendRow(rowPrefab_.Get());
        searchPrefab_.Reset(Child(nullptr, "SearchListItemPrefab"));
        searchPrefab_->SetActive(false);
        MakeSearchRow(searchPrefab_.Get());
        // Prefab roots carry the row view itself.
        GameObject* friendRow = rowPrefab_->get_transform()->GetChild(0)->get_gameObject();
        GameObject* searchRow = searchPrefab_->get_transform()->GetChild(0)->get_gameObject();
        Vantor::Common::SetScenePrefabForTests(S(FriendView::FriendListItemPrefabPath), friendRow);
        // Requests use the same layout as friends, so the rows of the request grid are friend row
        // views as well.
        Vantor::Common::SetScenePrefabForTests(S(FriendView::DemandListItemPrefabPath), friendRow);
        Vantor::Common::SetScenePrefabForTests(S(FriendView::SearchListItemPrefabPath), searchRow);

        root_.Reset(Child(nullptr, "Friend"));
        FriendView* view = root_->AddComponent<FriendView>();
        view_.Reset(view);
        view->containerSNS = Child(root_.Get(), "ContainerSNS");
        // The social network test looks this button up by name, so the name must match there.
        Child(view->containerSNS.Get(), "InviteButton");
        // Each pass makes one scroll view with its grid and stores both through a conditional that
        // picks the field to assign: pass 2, for example, fills scrollDemand and gridDemand. The
        // scroll and grid chains must list the tabs in the same order, or a grid would end up
        // paired with another tab's scroll view.
        for (int tab = 0; tab < 4; ++tab) {
            GameObject* scroll = Child(root_.Get(), "Scroll");
            UIScrollView* s = scroll->AddComponent<UIScrollView>();
            UIGrid* g = Child(scroll, "Grid")->AddComponent<UIGrid>();
            (tab == 0   ? view->scrollFriend
             : tab == 1 ? view->scrollSNS
             : tab == 2 ? view->scrollDemand
                        : view->scrollSearch) = s;
            (tab == 0   ? view->gridFriend
             : tab == 1 ? view->gridSNS
             : tab == 2 ? view->gridDemand
                        : view->gridSearch) = g;
        }
        view->friendCount = Child(root_.Get(), "Count")->AddComponent<UILabel>();
        view->userIdLabel = Child(root_.Get(), "UserId")->AddComponent<UILabel>();
        // These messages start out shown, so a test that finds one inactive knows the view hid it.
        for (auto* message : {&view->noFriendsMessage, &view->snsInviteMessage, &view->noSnsFriendMessage,
                              &view->noDemandMessage, &view->noSearchMessage})
            *message = Child(root_.Get(), "Empty");
        view->demandDeleteButton = Child(root_.Get(), "RefuseAll")->AddComponent<Vantor::Common::ButtonController>();
        view->isNewBadge = Child(root_.Get(), "Badge")->AddComponent<UISprite>();
        view->isNewBadge->set_pivot(UIWidget::Pivot::Left);  // a centred one rounds its width to even
        // The badge test expects this height and the position below to stay as they are while the
        // width changes with the number of digits.
        view->isNewBadge->set_height(30);
        view->isNewBadge->get_transform()->set_localPosition(MorvaEngine::Vector3{100.0f, 200.0f, 0.0f});
        view->isNewDemandCount = Child(view->isNewBadge->get_gameObject(), "Count")->AddComponent<UILabel>();
        view->searchParam = Child(root_.Get(), "Search")->AddComponent<UIInput>();
        view->searchParam->label = Child(view->searchParam->get_gameObject(), "Label")->AddComponent<UILabel>();
        model_.Reset(managed::New<FriendViewModel>());
        // Command and view refer to each other: the command receives the view here, and the view
        // receives the command and the model in Open.
        command_.Reset(managed::New<FriendCommand>(model_.Get(), view));
        // Drops whatever set-up logged, so a test that reads the log starts from an empty one.
        TakeLoggerLines();
    }
    void TearDown() override {
        // The registered layouts are let go before the objects they point at are destroyed below.
        Vantor::Common::SetScenePrefabForTests(nullptr, nullptr);
        for (GameObject* go : {root_.Get(), rowPrefab_.Get(), searchPrefab_.Get()})
            MorvaEngine::Object::DestroyImmediate(go);
        // The player is static and would otherwise still be set when the next test starts.
        Vantor::Common::User::set_Player(nullptr);
        UserWorldTestOf::TearDown();
    }
    FriendView* View() { return view_.Get(); }
    // Kept apart from SetUp so that a test can prepare state the view reads while opening, such as
    // the kept tab index.
    void Open() { View()->Initialize(command_.Get(), model_.Get()); }
    // Gives the user names in child order, for either kind of row; children with neither view are
    // skipped. Replaced rows stay in the grid until the frame ends, so run Frame() before counting
    // after a list has been replaced.
    static std::vector<std::string> Rows(UIGrid* grid) {
        std::vector<std::string> out;
        MorvaEngine::Transform* t = grid->get_transform();
        for (int32_t i = 0; i < t->get_childCount(); ++i) {
            if (auto* row = t->GetChild(i)->GetComponent<FriendListItemView>())
                out.push_back(U(row->userName->get_text()));
            else if (auto* search = t->GetChild(i)->GetComponent<SearchListItemView>())
                out.push_back(U(search->userName->get_text()));
        }
        return out;
    }
    // Puts a new list of this many requests in the model in place of the old one. The records get
    // ids from 1, player ids from 100 and names R0, R1 and so on; a count of 0 empties the list.
    void ReceiveRequests(int count) {
        auto* list = managed::New<System::Collections::Generic::List<Friend*>>();
        for (int i = 0; i < count; ++i) list->Add(Record(Json(i + 1, 100 + i, "R" + std::to_string(i), "receive")));
        model_->get_RecieveDemandList()->Edit(list);
    }

    managed::Handle<GameObject> root_, rowPrefab_, searchPrefab_;
    managed::Handle<FriendView> view_;
    managed::Handle<FriendViewModel> model_;
    managed::Handle<FriendCommand> command_;
};

TEST_F(FriendScreenTest, RowsShowTheirRecord) {
    GameObject* parent = Child(root_.Get(), "Rows");
    // The values sit on the borders. 59 seconds and even 0 read as "1 m ago", since less than a
    // minute is raised to one; 90000 seconds are 25 hours, so "1 d ago". For time left, 86399
    // seconds give "23:59", one second more gives "1 days", and 5 * 3600 + 7 * 60 gives "5:7".
    const struct {
        const char* name;
        std::string json;
        Tab tab;
        const char* comment;
        const char* lastLogin;
        const char* allowLimit;
    } cases[] = {
        {"19-character comment whole", Json(1, 11, "A", "friend", "abcdefghijklmnopqrs", 59), Tab::Friend,
         "abcdefghijklmnopqrs", "1 m ago", "laid out"},
        {"20 characters cut at 18", Json(1, 11, "A", "friend", "abcdefghijklmnopqrst", 3600), Tab::Friend,
         "abcdefghijklmnopqr...", "1 h ago", "laid out"},
        {"a request cut at 13", Json(1, 11, "A", "receive", "abcdefghijklmno", 90000, 86399), Tab::Demand,
         "abcdefghijklm...", "1 d ago", "23:59"},
        {"a day left", Json(1, 11, "A", "receive", "hi", 120, 86400), Tab::Demand, "hi", "2 m ago", "1 days"},
        {"hours and minutes without zeros", Json(1, 11, "A", "receive", "", 0, 5 * 3600 + 7 * 60), Tab::Demand, "",
         "1 m ago", "5:7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new row for each case, so no text left by the case before can satisfy a check.
        FriendListItemView* row = MakeFriendRow(parent);
        row->Initialize(command_.Get(), Record(c.json), c.tab);
        EXPECT_EQ(U(row->level->get_text()), "12");
        EXPECT_EQ(U(row->friendMessage->get_text()), c.comment);
        EXPECT_EQ(U(row->lastLoginDate->get_text()), c.lastLogin);
        EXPECT_EQ(U(row->allowLimit->get_text()), c.allowLimit);
        EXPECT_EQ(U(row->snsName->get_text()), "-");
    }
    // Other players' texts are shown as typed: no colour or link of theirs takes effect.
    FriendListItemView* row = MakeFriendRow(parent);
    row->Initialize(command_.Get(), Record(Json(1, 11, "[FF0000]Red[-]", "friend", "[url=1]x[/url]")), Tab::Friend);
    EXPECT_EQ(U(row->userName->get_text()), "[FF0000]Red[-]");
    // The stored text alone would not tell whether the codes are acted on, so the label's flag is
    // checked as well.
    EXPECT_FALSE(row->userName->get_supportEncoding());
    EXPECT_FALSE(row->friendMessage->get_supportEncoding());

    // Search rows cut at 10.
    SearchListItemView* search = MakeSearchRow(parent);
    // Ten characters still fit. The next row has eleven and keeps nine of them plus "...".
    search->Initialize(command_.Get(), Record(Json(1, 11, "A", "none", "abcdefghij")));
    EXPECT_EQ(U(search->friendMessage->get_text()), "abcdefghij");
    search = MakeSearchRow(parent);
    search->Initialize(command_.Get(), Record(Json(1, 11, "A", "none", "abcdefghijk")));
    EXPECT_EQ(U(search->friendMessage->get_text()), "abcdefghi...");
}

// The social-network picture, icon and name show for a friend linked to an account there, and a friend linked to
// none shows none of them (no empty plate, icon and "-").
TEST_F(FriendScreenTest, OnlyALinkedFriendsRowShowsItsSocialNetworkAccount) {
    GameObject* parent = Child(root_.Get(), "Rows");
    // Both ways are run because the layout starts with all three widgets shown: the unlinked row
    // has to hide them, the linked one has to leave them on.
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "linked" : "not linked");
        std::string json = Json(1, 11, "A");
        // size() - 1 is the position of the closing brace, so the new field lands after the
        // status, inside the object.
        if (linked) json.insert(json.size() - 1, ",\"facebook_name\":\"Aki S.\"");
        FriendListItemView* row = MakeFriendRow(parent);
        row->Initialize(command_.Get(), Record(json), Tab::Friend);
        EXPECT_EQ(row->snsImage->get_gameObject()->get_activeSelf(), linked);
        EXPECT_EQ(row->snsIcon->get_gameObject()->get_activeSelf(), linked);
        EXPECT_EQ(row->snsName->get_gameObject()->get_activeSelf(), linked);
        // The label of an unlinked friend still receives "-", though its object is hidden.
        EXPECT_EQ(U(row->snsName->get_text()), linked ? "Aki S." : "-");
    }
}

// The answer names the leader without its level, so the leader's thumbnail shows no level (it would read "Lv.0").
TEST_F(FriendScreenTest, TheLeadersThumbnailShowsNoLevel) {
    // This layout is a root of its own, outside what TearDown destroys, so the test destroys it at
    // its end.
    GameObject* thumbnail = Child(nullptr, "CharacterThumbnailSmall");
    thumbnail->SetActive(false);
    auto* view = thumbnail->AddComponent<Vantor::Common::CharacterThumbnailView>();
    view->size = Vantor::Common::CharacterThumbnailView::ThumbnailSize::Small;
    view->content = Child(thumbnail, "Content");
    view->thumb = Child(view->content.Get(), "Thumb")->AddComponent<UITexture>();
    view->frame = Child(thumbnail, "Frame")->AddComponent<UISprite>();
    view->level = Child(thumbnail, "Level")->AddComponent<UILabel>();
    view->loupe = Child(thumbnail, "Loupe")->AddComponent<UISprite>();
    // Served under the resource path of the small thumbnail, which is why the view and the holders
    // below are both set to the small size.
    ServeResource("Default/Prefabs/Common/CharacterThumbnailSmall", thumbnail);
    GameObject* parent = Child(root_.Get(), "Rows");
    // Hangs a holder below the given row and returns it through the reference, so one variable
    // serves the friend row and then the search row. The holder must be assigned to charaView
    // before Initialize.
    auto leaderShown = [&](MorvaEngine::Component* rowView, Vantor::Common::CharacterThumbnailHolder*& holder) {
        holder = Child(rowView->get_gameObject(), "Leader")->AddComponent<Vantor::Common::CharacterThumbnailHolder>();
        holder->size = Vantor::Common::CharacterThumbnailHolder::ThumbnailSize::Small;
    };
    FriendListItemView* row = MakeFriendRow(parent);
    Vantor::Common::CharacterThumbnailHolder* holder = nullptr;
    leaderShown(row, holder);
    row->charaView = holder;
    row->Initialize(command_.Get(), Record(Json(1, 11, "A", "receive")), Tab::Demand);
    ASSERT_NE(holder->get_Thumbnail(), nullptr);
    EXPECT_FALSE(holder->get_Thumbnail()->level->get_gameObject()->get_activeSelf());
    // The loupe is still shown, so it is just the level that is switched off and not every extra
    // of the thumbnail.
    EXPECT_TRUE(holder->get_Thumbnail()->loupe->get_gameObject()->get_activeSelf());
    EXPECT_EQ(U(row->level->get_text()), "12");  // the player's own level stays

    // The search row has its own Initialize, so the same rule is checked again there.
    SearchListItemView* search = MakeSearchRow(parent);
    leaderShown(search, holder);
    search->charaView = holder;
    search->Initialize(command_.Get(), Record(Json(1, 11, "A", "none")));
    ASSERT_NE(holder->get_Thumbnail(), nullptr);
    EXPECT_FALSE(holder->get_Thumbnail()->level->get_gameObject()->get_activeSelf());
    MorvaEngine::Object::DestroyImmediate(thumbnail);
}

// The two kinds of row read the status differently. "Friend" with a capital still gives a friend
// row its Clear button, but a search row treats it like an unknown status and offers a request.
// For "blocked" a friend row shows no button, while a search row again offers a request.
TEST_F(FriendScreenTest, TheButtonOfEachStatus) {
    GameObject* parent = Child(root_.Get(), "Rows");
    const struct {
        const char* status;
        const char* friendRowButton;  // "" for none
        const char* searchRowButton;
    } cases[] = {
        {"friend", "Clear", "remove"}, {"Friend", "Clear", "demand"}, {"send", "Cancel", "cancel"},
        {"receive", "Allow", "allow"}, {"none", "Send", "demand"},    {"blocked", "", "demand"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        FriendListItemView* row = MakeFriendRow(parent);
        row->Initialize(command_.Get(), Record(Json(1, 11, "A", c.status)), Tab::SNS);
        row->ButtonInfoUpdate();
        std::vector<std::string> shown;
        // All four buttons start shown, so collecting the active ones also catches a button that
        // should have been hidden. A plain check of the expected button would miss that.
        for (GameObject* b :
             {row->cancelFriendBtn.Get(), row->sendFriendBtn.Get(), row->allowFriendBtn.Get(), row->clearBtn.Get()})
            if (b->get_activeSelf()) shown.push_back(U(b->get_name()));
        EXPECT_EQ(shown, *c.friendRowButton ? std::vector<std::string>{c.friendRowButton} : std::vector<std::string>{});
        SearchListItemView* search = MakeSearchRow(parent);
        search->Initialize(command_.Get(), Record(Json(1, 11, "A", c.status)));
        // Each of the four is compared with the expected name, so exactly one may be active.
        const std::string expected = c.searchRowButton;
        EXPECT_EQ(search->removeButton->get_activeSelf(), expected == "remove");
        EXPECT_EQ(search->allowButton->get_activeSelf(), expected == "allow");
        EXPECT_EQ(search->cancelButton->get_activeSelf(), expected == "cancel");
        EXPECT_EQ(search->demandButton->get_activeSelf(), expected == "demand");
    }
}

TEST_F(FriendScreenTest, OnlyWebPictureAddressesAreFetched) {
    const struct {
        const char* address;
        bool fetched;
    } cases[] = {{"https://graph.example/p/9.jpg", true},
                 {"http://graph.example/p/9.jpg", true},
                 {"HTTPS://graph.example/9", true},
                 {"file:///etc/passwd", false},
                 {"/p/9.jpg", false},
                 {"", false},
                 {"https:///no-host", false},
                 {"javascript:alert(1)", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(FriendRows::IsFetchablePictureAddress(S(c.address)), c.fetched) << c.address;
    }
    // A row with a local address keeps the layout's picture, warns once and sends nothing.
    FriendListItemView* row = MakeFriendRow(root_.Get());
    Friend* record = Record(Json(1, 11, "A"));
    // The name and picture address are set on the record directly, as Json() writes neither.
    record->set_SNSName(S("Ann on the network"));
    record->set_SNSImagePath(S("file:///etc/passwd"));
    // Empties the log so that the count below covers this row alone.
    TakeLoggerLines();
    row->Initialize(command_.Get(), record, Tab::SNS);
    // No request object means no fetch was begun; the name is still shown, so a refused picture
    // does not stop the rest of the row.
    EXPECT_EQ(row->request.Get(), nullptr);
    EXPECT_EQ(U(row->snsName->get_text()), "Ann on the network");
    // Each matching line adds 1. The match is on the words "picture address", so rewording the
    // warning means changing this test.
    int warnings = 0;
    for (const std::string& line : TakeLoggerLines("Warn"))
        warnings += line.find("picture address") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(FriendScreenTest, GridsFollowTheListsWithTheRefuseAllButtonBadgeAndCount) {
    Open();
    // 1234 is padded to eight digits, 00001234, and grouped as two, three and three.
    EXPECT_EQ(U(View()->userIdLabel->get_text()), "00 001 234");
    EXPECT_EQ(U(View()->friendCount->get_text()), "0/50");
    auto* friends = managed::New<System::Collections::Generic::List<Friend*>>();
    // All three records share id 1 and still get a row each: rows follow the list's entries and
    // are not merged by id.
    for (const char* name : {"Ann", "Bob", "Cat"}) friends->Add(Record(Json(1, 11, name)));
    model_->get_FriendList()->Edit(friends);
    EXPECT_EQ(Rows(View()->gridFriend.Get()), (std::vector<std::string>{"Ann", "Bob", "Cat"}));
    EXPECT_EQ(U(View()->friendCount->get_text()), "3/50");
    EXPECT_FALSE(View()->noFriendsMessage->get_activeSelf());
    // Each record knows the row built for it, and that row hangs directly below the grid.
    EXPECT_EQ(friends->get_Item(0)->get_GridItem()->get_parent(), View()->gridFriend->get_transform());
    model_->get_FriendList()->Edit(managed::New<System::Collections::Generic::List<Friend*>>());
    Frame();  // the replaced rows go at the end of the frame
    EXPECT_TRUE(Rows(View()->gridFriend.Get()).empty());
    EXPECT_TRUE(View()->noFriendsMessage->get_activeSelf());

    // Taken before any request arrives, so each case is compared with the place the layout gave
    // the badge.
    const MorvaEngine::Vector3 badgeAt = View()->isNewBadge->get_transform()->get_localPosition();
    // The refuse-all button appears at 10 requests and is still off at 9. The badge shows from 1
    // request on, 40 wide for one digit and 55 for two. The width 0 in the first case is a filler:
    // a hidden badge is not measured.
    const struct {
        int requests;
        bool refuseAll;
        bool badge;
        int badgeWidth;
    } cases[] = {{0, false, false, 0}, {1, false, true, 40}, {9, false, true, 40}, {10, true, true, 55}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requests);
        ReceiveRequests(c.requests);
        EXPECT_EQ(int(Rows(View()->gridDemand.Get()).size()), c.requests);
        EXPECT_EQ(View()->demandDeleteButton->get_gameObject()->get_activeSelf(), c.refuseAll);
        EXPECT_EQ(View()->demandDeleteButton->get_Enable(), c.refuseAll);
        EXPECT_EQ(View()->isNewBadge->get_gameObject()->get_activeSelf(), c.badge);
        // With no requests there are no rows to clear away either, so skipping the Frame() below
        // does no harm.
        if (!c.badge) continue;
        EXPECT_EQ(View()->isNewBadge->get_width(), c.badgeWidth);
        EXPECT_EQ(View()->isNewBadge->get_height(), 30);
        EXPECT_EQ(View()->isNewBadge->get_transform()->get_localPosition(), badgeAt);
        EXPECT_EQ(U(View()->isNewDemandCount->get_text()), std::to_string(c.requests));
        // Lets the replaced rows go before the next count. Without it the single row of the second
        // case would still be there beside the next nine, and Rows would find ten.
        Frame();
    }
}

TEST_F(FriendScreenTest, SearchChecksSendNothingUntilTheTextIsUsable) {
    Open();
    // An id loses its blanks before it is sent, so "12 345 678" goes out as "12345678"; twenty
    // nines do not fit a 64-bit number and are refused. A name goes out as typed, outer blanks
    // included, unless it is all blank or holds a forbidden word. The tab case is written as two
    // literals because a "3" straight after the hex escape would be read as part of it.
    const struct {
        bool byId;
        const char* typed;
        const char* popup;  // "" when the search is sent
        const char* sent;
    } cases[] = {
        {true, "12 345 678", "", "12345678"},
        {true,
         "\t12\xE3\x80\x80"
         "3",
         "", "123"},
        {true, "abc", "Type a name or id", ""},
        {true, "   ", "Type a name or id", ""},
        {true, "99999999999999999999", "Type a name or id", ""},
        {false, "   ", "Type a name or id", ""},
        {false, "you idiot", "Forbidden", ""},
        {false, " Mira ", "", " Mira "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A popup from the case before would otherwise still be found when this one expects none.
        ClearPopups();
        Server().Answer("friend_list/friend_search",
                        gameapitest::SignedBody(R"({"friend":[],"sns_friends":{"facebook":[]},"send_demand":[],)"
                                                R"("receive_demand":[],"search_result":[)" +
                                                Json(8, 900001, "Mira", "none") + "]}"));
        // The server's count runs on across cases, so each case compares with its own starting
        // number.
        const size_t before = Server().RequestCount("friend_list/friend_search");
        // The click handlers take no argument; they read the text from this input, so it has to be
        // set first.
        View()->searchParam->set_value(S(c.typed));
        if (c.byId)
            View()->OnClickSearchByIdButton();
        else
            View()->OnClickSearchByNameButton();
        // Gives a popup time to open, and a request that should not be made time to arrive, before
        // either is checked.
        Settle(10);
        EXPECT_EQ(Popup().message, c.popup);
        if (*c.popup != '\0') {
            EXPECT_EQ(Server().RequestCount("friend_list/friend_search"), before);
            continue;
        }
        // Waits for exactly one more request; the field checks below then read the latest one.
        Pump([&] { return Server().RequestCount("friend_list/friend_search") == before + 1; });
        EXPECT_EQ(Server().Requests().back().Field("param"), c.sent);
        EXPECT_EQ(Server().Requests().back().Field("type"), c.byId ? "Id" : "Name");
        Pump([&] { return !Rows(View()->gridSearch.Get()).empty(); });
        EXPECT_EQ(Rows(View()->gridSearch.Get()), std::vector<std::string>{"Mira"});
    }
}

TEST_F(FriendScreenTest, ASearchRowSendsARequestAndSwitchesItsButtons) {
    Open();
    Server().Answer("friend_list/friend_search",
                    gameapitest::SignedBody(R"({"friend":[],"sns_friends":{"facebook":[]},"send_demand":[],)"
                                            R"("receive_demand":[],"search_result":[)" +
                                            Json(8, 900001, "Mira", "none") + "]}"));
    // Searches through the command rather than the input, since this test is about the row that
    // comes back.
    command_->DoSearch(SearchType::Name, S("Mira"), nullptr);
    Pump([&] { return !Rows(View()->gridSearch.Get()).empty(); });
    // Child 0 exists because the wait above ended with at least one row in the grid.
    auto* row = View()->gridSearch->get_transform()->GetChild(0)->GetComponent<SearchListItemView>();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->demandButton->get_activeSelf());
    // The answer's lists are all empty, its search result too. The row must therefore update
    // itself, and the results on screen must not be replaced by that empty list.
    Server().Answer("friend_list/send_demand",
                    gameapitest::SignedBody(R"({"friend":[],"sns_friends":{"facebook":[]},"send_demand":[],)"
                                            R"("receive_demand":[],"search_result":[],"demand_result_id":55})"));
    // The click opens a question first; the request follows once the right button is pressed.
    row->OnClickSendDemand();
    EXPECT_EQ(Popup().title, "Sure?");
    EXPECT_EQ(Popup().message, "Ask Mira?");
    PressRight();
    Pump([&] { return Popup().title == "Sent"; });
    // The request names the player id 900001, not the record's id 8.
    EXPECT_EQ(Server().Requests().back().Field("player_id"), "900001");
    EXPECT_EQ(Server().Requests().back().Field("response_type"), "FriendList");
    // The row switches its own buttons, from request to cancel, without being rebuilt: it is the
    // same row object as before the click.
    EXPECT_FALSE(row->demandButton->get_activeSelf());
    EXPECT_TRUE(row->cancelButton->get_activeSelf());
    EXPECT_EQ(Rows(View()->gridSearch.Get()), std::vector<std::string>{"Mira"});  // the results stay
    // The record's id changes from 8 to the 55 that came back as demand_result_id.
    EXPECT_EQ(row->friendModel->get_Id(), 55);
}

TEST_F(FriendScreenTest, TheSocialNetworkTabBySignInAndStoreReview) {
    Open();
    GameObject* invite = View()->containerSNS->get_transform()->Find(S("InviteButton"))->get_gameObject();
    // Signed in with no friends shows the "no friends" message; otherwise the invitation message
    // takes its place. Store review hides the invite button and leaves the messages to the sign-in
    // state.
    const struct {
        const char* name;
        bool signedIn;
        bool review;
    } cases[] = {{"not signed in", false, false}, {"signed in", true, false}, {"store review", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts signed out and without a linked account, so the signed-in case does not
        // leak into the one after it.
        ios::social::ResetSocialNetworkForTests();
        Vantor::Common::User::set_DataLink(nullptr);
        if (c.signedIn) {
            // An open session of the account's linked id.
            MorvaEngine::PlayerPrefs::SetString(S("FacebookID"), S("fb-1"));
            ios::social::InitializeSocialNetwork();
            ios::social::LoginWithReadPermissions({"public_profile"});
            // The answer completes the login begun just above; the assertion stops the test here
            // if it is not accepted, as the signed-in case would mean nothing.
            ASSERT_TRUE(ios::social::AnswerLogin("token"));
            auto* link = managed::New<Vantor::Model::DataLinkModel>();
            // The same id as in the preferences above: the session and the account's link have to
            // name the same network account.
            link->set_FacebookId(S("fb-1"));
            Vantor::Common::User::set_DataLink(link);
        }
        Vantor::Common::PlayerPrefsManager::SetBool(S(Vantor::Common::PlayerPrefsManager::PrefsKeyAppleReview),
                                                    c.review);
        // Setting the list makes the view refresh the tab, so it comes after the sign-in and
        // review states are in place. An empty list following an empty list still refreshes.
        model_->get_SNSList()->Edit(managed::New<System::Collections::Generic::List<Friend*>>());
        EXPECT_EQ(View()->noSnsFriendMessage->get_activeSelf(), c.signedIn);
        EXPECT_EQ(View()->snsInviteMessage->get_activeSelf(), !c.signedIn);
        EXPECT_EQ(invite->get_activeSelf(), !c.review);
    }
    // The flag is a stored preference, so it is put back for the tests that follow.
    Vantor::Common::PlayerPrefsManager::SetBool(S(Vantor::Common::PlayerPrefsManager::PrefsKeyAppleReview), false);
    // With friends on the network, their rows take the tab and offer the button of their relation.
    auto* friends = managed::New<System::Collections::Generic::List<Friend*>>();
    // The last pass left nobody signed in, so these rows show that a filled list takes the tab
    // regardless of sign-in.
    friends->Add(Record(Json(1, 11, "Ann", "none")));
    model_->get_SNSList()->Edit(friends);
    ASSERT_EQ(Rows(View()->gridSNS.Get()), std::vector<std::string>{"Ann"});
    auto* row = View()->gridSNS->get_transform()->GetChild(0)->GetComponent<FriendListItemView>();
    // The test does not call ButtonInfoUpdate here: a row placed by the grid has already switched
    // its buttons, for "none" to the send button.
    EXPECT_TRUE(row->sendFriendBtn->get_activeSelf());
    EXPECT_FALSE(row->clearBtn->get_activeSelf());
    ios::social::ResetSocialNetworkForTests();
}

TEST_F(FriendScreenTest, TheTabKeptByThePlayerDetailComesBack) {
    // Must be set before Open, which picks the tab from it.
    SceneManager::get_Instance()->GetParameter(Scenes::Friend)->Set("tabIndex", Tab::Search);
    Open();
    EXPECT_EQ(command_->get_CurrentTab(), Tab::Search);
    // Opening uses the parameter up, so a later visit does not find the old tab index still there.
    EXPECT_FALSE(SceneManager::get_Instance()->GetParameter(Scenes::Friend)->Contains(S("tabIndex")));
}

}  // namespace
}  // namespace friend_screen_tests
