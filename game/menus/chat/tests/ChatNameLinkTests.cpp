// The name link on a chat line against the loopback game server: a tap on the sender's id opens the
// status screen with the player's details (the friend screen's marker only for another player), a
// non-decimal target or a chat opened over a quest battle asks nothing, and so does a tap beside the
// link. Labels here have no font, so every point lands on the text's first character.
#include <gtest/gtest.h>

#include <string>

#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/ScenePrefabs.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/menus/chat/ChatController.h"
#include "game/menus/chat/ChatNameClickableLink.h"
#include "game/model/FriendModels.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace chat_name_link_tests {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::User;
using Vantor::Menus::Chat::ChatAspectScaleController;
using Vantor::Menus::Chat::ChatController;
using Vantor::Menus::Chat::ChatNameClickableLink;

// The detail answer of the friends handler: the friend, a team and the profile with league 4, rank 17.
std::string DetailAnswer() {
    // The adjacent literals join into one JSON text. The league_id of 4 and the prev_ranking of 17
    // are the values the status test reads back as leagueId and rank, so change both places
    // together.
    return R"({"friend":{"player_id":900001,"name":"Mira","comment":"hi","leader_id":"10001","level":32,)"
           R"("last_login":120},"team":{"id":1},"profile":{"character":{"character_book":{}},)"
           R"("main_quest":{"progress":{"hard":{},"normal":{}},"mission_complete_rate":{"hard":{},"normal":{}}},)"
           R"("team_battle":{"league_id":4,"prev_ranking":17},"statistics":{}}})";
}

// Each test taps a label built on the spot and then looks at two things: what the loopback server
// was asked and which scene is current. The player, the prefab registration and the current scene
// are shared static state, set in SetUp and cleared again for the next test where they would
// linger.
class ChatNameLinkTest : public apitest::ApiWorldTest {
  protected:
    void SetUp() override {
        ApiWorldTest::SetUp();
        // The logged-in player has id 1, which makes a tap on 1 a tap on oneself and a tap on
        // 900001 a tap on someone else.
        User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":1,"name":"Abc"})"))));
        chatPrefab_.Reset(managed::New<GameObject>(S("ChatController")));
        // Switched off before the controller is added, so the component is never attached to an
        // active object. Keep this order.
        chatPrefab_->SetActive(false);
        chatPrefab_->AddComponent<ChatController>();
        Vantor::Common::SetScenePrefabForTests(S(ChatController::ChatPrefabPath), chatPrefab_.Get());
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::MyPage, true);
        // The answer is in place for every test, including those that expect no request. There a
        // wrong request would be answered and could open the status screen, which the closing
        // checks would notice.
        Server().Answer("friend_list/detail", gameapitest::SignedBody(DetailAnswer()));
        TakeLoggerLines();
    }
    void TearDown() override {
        // The running controller goes first, while its prefab is still registered. The
        // registration is then cleared before the prefab object is destroyed, so the path never
        // leads to a destroyed object.
        if (ChatController* chat = ChatController::get_Instance())
            MorvaEngine::Object::DestroyImmediate(chat->get_gameObject());
        Vantor::Common::SetScenePrefabForTests(nullptr, nullptr);
        MorvaEngine::Object::DestroyImmediate(chatPrefab_.Get());
        User::set_Player(nullptr);
        ApiWorldTest::TearDown();
    }

    // A chat line's label with its link, tapped.
    static void Tap(const char* text) {
        // The link reads the label on its own object, so both components sit on one. OnClick is
        // called directly. As every point lands on the first character, a text that starts with
        // the link tag counts as a tap on the link, and one that starts with "hi" as a tap beside
        // it.
        auto* line = managed::New<GameObject>(S("Message"));
        line->AddComponent<UILabel>()->set_text(S(text));
        line->AddComponent<ChatNameClickableLink>()->OnClick();
    }

    // Kept in a handle because the object is made in SetUp and must still be reachable in
    // TearDown.
    managed::Handle<GameObject> chatPrefab_;
};

TEST_F(ChatNameLinkTest, ASendersIdOpensTheirStatusAndOnlyOthersGetTheFriendMarker) {
    // Both rows receive the same canned answer, whose friend is 900001. The friend marker
    // therefore has to follow from the tapped id and not from the reply.
    const struct {
        const char* text;
        const char* sentId;
        bool friendMarker;
    } cases[] = {
        {"[url=900001][Mira][/url] hello", "900001", true},
        {"[url=1][Abc][/url] mine", "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Without a fresh scene manager the second row could find the first row's parameters,
        // among them the scene_id it expects to be absent.
        SceneManager::ResetForTests();
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::MyPage, true);
        // The server's record grows over the rows, so the check is for one request more than
        // before the tap.
        const size_t before = Server().RequestCount("friend_list/detail");
        Tap(c.text);
        // The screen opens only once the answer has arrived, so frames are run until the scene
        // changes.
        Pump([&] { return SceneManager::get_Instance()->get_CurrentScene() == Scenes::OtherMenuStatus; });
        ASSERT_EQ(Server().RequestCount("friend_list/detail"), before + 1);
        EXPECT_EQ(Server().Requests().back().Field("friend_id"), c.sentId);
        Vantor::Model::SceneParameter* bag = SceneManager::get_Instance()->GetParameter(Scenes::OtherMenuStatus);
        EXPECT_NE(bag->Get<System::Object*>("team"), nullptr);
        EXPECT_NE(bag->Get<System::Object*>("characters"), nullptr);
        EXPECT_NE(bag->Get<System::Object*>("friend"), nullptr);
        EXPECT_NE(bag->Get<System::Object*>("profile"), nullptr);
        EXPECT_EQ(bag->Get<int32_t>("leagueId"), 4);
        EXPECT_EQ(bag->Get<int32_t>("rank"), 17);
        EXPECT_EQ(bag->Contains(S("scene_id")), c.friendMarker);
        // The value is read only where the key is expected, since the player's own row has no such
        // entry.
        if (c.friendMarker) {
            EXPECT_EQ(bag->Get<int32_t>("scene_id"), 6);
        }
    }
}

TEST_F(ChatNameLinkTest, TapsThatAskNothing) {
    // Each row breaks one condition for opening the status screen. The target has to be decimal as
    // a whole: "9 9" starts with a digit and is still refused.
    const struct {
        const char* name;
        const char* text;
        Scenes origin;
    } cases[] = {
        {"over a quest battle", "[url=900001][Mira][/url] hi", Scenes::QuestBattle},
        {"target not decimal", "[url=http://x][Mira][/url] hi", Scenes::MyPage},
        {"target a number and more", "[url=9 9][Mira][/url] hi", Scenes::MyPage},
        {"tap beside the link", "hi [url=900001][Mira][/url]", Scenes::MyPage},
        {"no link at all", "[Mira] hi", Scenes::MyPage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew on every row. If the first row's quest battle stayed in force, the rows after
        // it would ask nothing for that reason alone and prove nothing about their own text.
        ChatController::get_Instance()->set_AccessOriginScene(c.origin);
        Tap(c.text);
        // Gives a request that should not have been made time to reach the server before the count
        // below.
        Settle();
    }
    EXPECT_EQ(Server().RequestCount("friend_list/detail"), 0u);
    EXPECT_NE(SceneManager::get_Instance()->get_CurrentScene(), Scenes::OtherMenuStatus);
}

TEST_F(ChatNameLinkTest, TheScaleControllerResetsItsParentOnly) {
    auto* parent = managed::New<GameObject>(S("Lines"));
    // All three axes differ from 1, so a reset that missed one of them would show.
    parent->get_transform()->set_localScale(MorvaEngine::Vector3{0.5f, 2.0f, 3.0f});
    auto* child = managed::New<GameObject>(S("Line"));
    // The parent is set before the controller is added, so the controller has one by the time it
    // runs.
    child->get_transform()->SetParent(parent->get_transform(), false);
    child->get_transform()->set_localScale(MorvaEngine::Vector3{0.25f, 0.25f, 0.25f});
    child->AddComponent<ChatAspectScaleController>();
    // With no parent there is nothing to reset, and the object's own scale of 0.5 has to stay.
    auto* alone = managed::New<GameObject>(S("Alone"));
    alone->get_transform()->set_localScale(MorvaEngine::Vector3{0.5f, 0.5f, 0.5f});
    alone->AddComponent<ChatAspectScaleController>();
    Frame();
    const MorvaEngine::Vector3 p = parent->get_transform()->get_localScale();
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.y, 1.0f);
    EXPECT_EQ(p.z, 1.0f);
    EXPECT_EQ(child->get_transform()->get_localScale().x, 0.25f);
    EXPECT_EQ(alone->get_transform()->get_localScale().x, 0.5f);
}

}  // namespace
}  // namespace chat_name_link_tests
