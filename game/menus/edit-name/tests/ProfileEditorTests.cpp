// The name and comment editors against the loopback game server: opening from the signed-in player,
// the whitelist applied as the player types, the confirmation rules (unchanged, blank, forbidden word
// with the mask toggled around its popup), the accepted name reconnecting the chat before going back,
// a refused one leaving the editor open, the same-name count, and an empty comment sent.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/CommonPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/ScenePrefabs.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/common/tests/UserWorld.h"
#include "game/menus/chat/ChatController.h"
#include "game/menus/chat/ChatServicesBridge.h"
#include "game/menus/edit-comment/EditComment.h"
#include "game/menus/edit-name/EditName.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIInput.h"

namespace profile_editor_tests {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::User;
using Vantor::Menus::Chat::ChatController;
using Vantor::Menus::Chat::ChatRoomAnswerDelegate;
using Vantor::Menus::EditComment::EditCommentScene;
using Vantor::Menus::EditComment::EditCommentView;
using Vantor::Menus::EditName::EditNameScene;
using Vantor::Menus::EditName::EditNameView;

// The chat's room logins as the editors cause them: the room asked for and whether the editor had
// already gone back at that moment.
struct ChatLogin {
    std::string room;
    // One while my page is still stacked under the editor, zero once going back has popped it.
    // This is how a test tells a login made before leaving from one made after.
    size_t backStackAtLogin;
};
// Points at the running fixture's chatLogins_. The lambdas in the operations table capture
// nothing, so they reach the fixture through this global; it is null outside a test.
std::vector<ChatLogin>* g_chatLogins = nullptr;

// The room login entry records the call and drops the answer delegate, so no login is ever
// answered here. The other entries do nothing or return an empty result.
const Vantor::Menus::Chat::ChatServicesOperations kRecordingChat = {
    [](System::String* room, ChatRoomAnswerDelegate*, System::Action*, bool) {
        // The stack size has to be read inside the call: by the time a test looks, the editor has
        // gone back and the stack is empty.
        g_chatLogins->push_back({U(room), SceneManager::get_Instance()->BackStack().size()});
    },
    [](System::Action*) {},
    [](System::Object*, Vantor::Menus::Chat::ChatRoomValue) -> System::String* { return nullptr; },
    [](System::String**, int32_t*) { return false; },
};

// A null parent makes a root object, which is how both editor popups start.
GameObject* ChildOf(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

UILabel* EditorLabel(GameObject* parent, const char* name) { return ChildOf(parent, name)->AddComponent<UILabel>(); }

// Builds Input with a Label child below it and wires the two by hand, since no prefab does it
// here.
UIInput* EditorInput(GameObject* parent) {
    GameObject* go = ChildOf(parent, "Input");
    auto* input = go->AddComponent<UIInput>();
    input->label = EditorLabel(go, "Label");
    return input;
}

// The texts the tests compare against. The {count} placeholder is filled from the server's answer,
// so a count of 3 reads "3 players"; "error_sample" is the key that the refused requests answer
// with.
SampleData::MasterTable EditorDictionary() {
    return usertest::Dictionary({std::pair{"signup_name_count", "{count} players"},
                                 std::pair{"signup_create_player_description", "Enter a name"},
                                 std::pair{"error_exception_forbidden-words", "Forbidden"},
                                 std::pair{"ui_close", "Close"}, std::pair{"ui_ok", "OK"},
                                 std::pair{"ui_error", "Error"}, std::pair{"error_sample", "Refused"}});
}

// Each test starts with player 1 named "Abc" with the comment "Hi", "idiot" as the forbidden word,
// an ASCII whitelist, and one back stack entry. The expected values in the tests rest on these.
class ProfileEditorTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        WriteMaster({usertest::NgWords({"idiot"}), EditorDictionary()});
        // The editors take their opening text from this player, and the "unchanged" case works
        // because its typed "Abc" equals this name.
        User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":1,"name":"Abc","comment":"Hi"})"))));
        // Set before the table is installed, so a login has a vector to write to from the first
        // moment it can be recorded.
        g_chatLogins = &chatLogins_;
        Vantor::Menus::Chat::InstallChatServicesOperations(&kRecordingChat);
        chatPrefab_.Reset(managed::New<GameObject>(S("ChatController")));
        // Switched off before the component is added, so that the template stays dormant and does
        // not act as the running chat controller.
        chatPrefab_->SetActive(false);
        chatPrefab_->AddComponent<ChatController>();
        // Loading the chat prefab by its path now yields this object, so the name editor can bring
        // up the chat without the real asset.
        Vantor::Common::SetScenePrefabForTests(S(ChatController::ChatPrefabPath), chatPrefab_.Get());
        AddTextResources({{"Test/Whitelist", usertest::AsciiWhitelistBytes()}});
        // The status screen under the editor, reached from my page: going back pops my page.
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::OtherMenuStatus, true);
        // This single entry is what WentBack watches: it is there while an editor is open and gone
        // after going back.
        SceneManager::get_Instance()->ForceChangeBackButtonScene(Scenes::MyPage);
        Frame();
        // Drops the log lines that the set-up itself produced, so they do not mix with those of
        // the test.
        TakeLoggerLines();
    }
    // A chat controller that a test brought up goes first, while its prefab and operations are
    // still installed. The prefab is withdrawn before it is destroyed, and the recorder pointer is
    // cleared after the recording table is removed, so no login can write through null.
    void TearDown() override {
        if (ChatController* chat = ChatController::get_Instance())
            MorvaEngine::Object::DestroyImmediate(chat->get_gameObject());
        Vantor::Common::SetScenePrefabForTests(nullptr, nullptr);
        MorvaEngine::Object::DestroyImmediate(chatPrefab_.Get());
        Vantor::Menus::Chat::InstallChatServicesOperations(nullptr);
        g_chatLogins = nullptr;
        User::set_Player(nullptr);
        UserWorldTestOf::TearDown();
    }

    static MorvaEngine::TextAsset* Whitelist() {
        return MorvaEngine::Resources::Load<MorvaEngine::TextAsset>(S("Test/Whitelist"));
    }
    // Holds after one return because SetUp stacks one entry. A test that goes back twice has to
    // stack my page again in between.
    static bool WentBack() { return SceneManager::get_Instance()->BackStack().empty(); }

    // The editor's objects as its prefab lays them out, opened as the scene manager opens a popup.
    EditNameView* OpenNameEditor() {
        GameObject* root = ChildOf(nullptr, "EditNamePopup");
        auto* view = root->AddComponent<EditNameView>();
        view->nameLabel = EditorLabel(root, "Name");
        view->inputName = EditorInput(root);
        view->nameCount = EditorLabel(root, "Count");
        view->characterFileterSource = Whitelist();
        view->mask = ChildOf(root, "Mask");
        // Starts hidden, so a mask found active later was switched on by the editor.
        view->mask->SetActive(false);
        auto* scene = root->AddComponent<EditNameScene>();
        // The view is complete and attached before OpenScene runs a frame, since opening the scene
        // fills the view's labels and input.
        scene->view = view;
        OpenScene(scene);
        return view;
    }
    // The same layout as the name editor without the count label, which the comment editor has no
    // use for.
    EditCommentView* OpenCommentEditor() {
        GameObject* root = ChildOf(nullptr, "EditCommentPopup");
        auto* view = root->AddComponent<EditCommentView>();
        view->commentLabel = EditorLabel(root, "Comment");
        view->inputComment = EditorInput(root);
        view->characterFileterSource = Whitelist();
        view->mask = ChildOf(root, "Mask");
        view->mask->SetActive(false);
        auto* scene = root->AddComponent<EditCommentScene>();
        scene->view = view;
        OpenScene(scene);
        return view;
    }
    // Returns void because the ASSERT macros need it. A failed assertion leaves this helper but
    // not the calling test, which carries on with the view it gets.
    void OpenScene(Vantor::Common::BasePopupScene* scene) {
        Frame();  // the scene registers its set-up
        scene->StartInitialize(nullptr);
        // The set-up runs as tasks over several frames; three are enough for it to finish, and the
        // assertions below fail if it has not.
        Frames(3);
        ASSERT_TRUE(scene->get_IsCompleted());
        ASSERT_TRUE(scene->get_IsSucceeded());
    }

    std::vector<ChatLogin> chatLogins_;
    // A handle, because the fixture lives outside the managed heap and the prefab has to stay
    // alive for the whole test.
    managed::Handle<GameObject> chatPrefab_;
};

TEST_F(ProfileEditorTest, EditorsOpenWithThePlayersNameAndComment) {
    EditNameView* name = OpenNameEditor();
    EXPECT_EQ(U(name->nameLabel->get_text()), "Abc");
    EXPECT_EQ(U(name->inputName->get_value()), "Abc");
    EXPECT_EQ(U(name->inputName->get_defaultText()), "Abc");
    // The count label stays hidden until a same-name answer arrives, so opening must not show the
    // layout's text.
    EXPECT_FALSE(name->nameCount->get_gameObject()->get_activeSelf());
    ASSERT_NE(name->command.Get(), nullptr);

    EditCommentView* comment = OpenCommentEditor();
    EXPECT_EQ(U(comment->commentLabel->get_text()), "Hi");
    EXPECT_EQ(U(comment->inputComment->get_value()), "Hi");
    EXPECT_EQ(U(comment->inputComment->get_defaultText()), "Hi");
    ASSERT_NE(comment->command.Get(), nullptr);
}

TEST_F(ProfileEditorTest, CharactersOutsideTheWhitelistVanishAsTheyAreTyped) {
    EditNameView* name = OpenNameEditor();
    EditCommentView* comment = OpenCommentEditor();
    // The prefabs wire the inputs' change lists to the views.
    EventDelegate::Add(name->inputName->onChange, managed::New<EventDelegate>(name, S("OnInputChange")));
    EventDelegate::Add(comment->inputComment->onChange, managed::New<EventDelegate>(comment, S("OnInputChange")));
    // "Ab!c" loses its "!", a text wholly outside the whitelist becomes empty, and spaces and
    // digits are kept. The three bytes before "x" are one Japanese character in UTF-8, which the
    // ASCII whitelist drops as a whole.
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"Ab!c", "Abc"}, {"!?#", ""}, {"a b 9", "a b 9"}, {"\xE3\x81\x82x", "x"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        for (UIInput* input : {name->inputName.Get(), comment->inputComment.Get()}) {
            // Setting the value fires the change list, which runs OnInputChange in the same call.
            // The filtered text is therefore read back without a frame in between.
            input->set_value(S(c.typed));
            EXPECT_EQ(U(input->get_value()), c.kept);
            EXPECT_EQ(U(input->get_defaultText()), c.kept);
        }
    }
}

TEST_F(ProfileEditorTest, NameConfirmationsThatSendNothing) {
    // The last case finds "idiot" inside a longer text, so the check is not limited to a
    // whole-name match.
    const struct {
        const char* typed;
        bool back;
        const char* popup;  // the message shown, "" for none
    } cases[] = {
        {"Abc", true, ""},                 // unchanged: straight back
        {"   ", false, "Enter a name"},    // blank after trimming
        {"\t", false, "Enter a name"},     //
        {"my IDIOT", false, "Forbidden"},  // the NG check ignores case
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ClearPopups();
        // The "Abc" case empties the back stack, so my page is stacked anew for each case.
        SceneManager::get_Instance()->ForceChangeBackButtonScene(Scenes::MyPage);
        EditNameView* view = OpenNameEditor();
        // The change list is not wired in this test, so the tab reaches OnClickOk as typed instead
        // of being filtered on input.
        view->inputName->set_value(S(c.typed));
        view->OnClickOk();
        // Gives a popup time to show and a request time to go out; without it the zero counts
        // below would prove little.
        Settle();
        EXPECT_EQ(WentBack(), c.back);
        EXPECT_EQ(Popup().message, c.popup);
        EXPECT_EQ(U(view->inputName->get_value()), c.typed);  // the typed text stays
        EXPECT_EQ(Server().RequestCount("player/update_profile"), 0u);
        EXPECT_TRUE(chatLogins_.empty());
        // An editor that stayed open leaves my page stacked; taking it off lets the next case
        // start like the one after a return.
        if (!c.back) SceneManager::get_Instance()->RemovePreviousStack(1);
    }
}

TEST_F(ProfileEditorTest, ForbiddenWordPopupTogglesTheMaskOnOpenAndAfterItsButton) {
    EditNameView* name = OpenNameEditor();
    EditCommentView* comment = OpenCommentEditor();
    // Hides the different view types, so both editors run through the same steps.
    struct Editor {
        GameObject* mask;
        UIInput* input;
        std::function<void()> ok;
    } editors[] = {{name->mask.Get(), name->inputName.Get(), [name] { name->OnClickOk(); }},
                   {comment->mask.Get(), comment->inputComment.Get(), [comment] { comment->OnClickOk(); }}};
    for (Editor& e : editors) {
        ClearPopups();
        e.input->set_value(S("idiot"));
        e.ok();
        Frame();
        EXPECT_TRUE(e.mask->get_activeSelf());
        const apitest::PopupView shown = Popup();
        EXPECT_EQ(shown.title, "");
        EXPECT_EQ(shown.message, "Forbidden");
        EXPECT_EQ(shown.middle, "Close");
        PressLeftOrMiddle();
        // 0.05 s after the press the popup's button has been handled but the mask must still block
        // input. The six frames that follow bring the total to 0.35 s, well past the 0.1 s delay.
        Frame(0.05);
        EXPECT_TRUE(e.mask->get_activeSelf());  // not before 0.1 s
        Frames(6, 0.05);
        EXPECT_FALSE(e.mask->get_activeSelf());
        EXPECT_FALSE(Vantor::Common::CommonPopup::get_Instance()->get_IsShowPopup());
    }
    EXPECT_EQ(Server().RequestCount("player/update_profile"), 0u);
    // The popup's button closes the popup and not the editor, so the player can correct the text.
    EXPECT_FALSE(WentBack());
}

TEST_F(ProfileEditorTest, AnAcceptedNameIsSentAsTypedAndReconnectsTheChatBeforeGoingBack) {
    EditNameView* view = OpenNameEditor();
    // The answer carries the name with its spaces, and the player's name is checked against it
    // after the update.
    Server().Answer("player/update_profile", gameapitest::SignedBody(R"({"player":{"id":1,"name":" New "}})"));
    view->inputName->set_value(S(" New "));
    view->OnClickOk();
    Pump([&] { return WentBack(); });
    const auto requests = Server().Requests();
    // The chat login goes to the recording table and not to this server, so the profile update is
    // the one request expected.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Field("name"), " New ");  // surrounding spaces kept
    EXPECT_FALSE(requests[0].HasField("comment"));
    EXPECT_EQ(U(User::get_Player()->get_Name()), " New ");
    // The chat's room login: the server picks the room, and it starts while the editor is still open.
    ASSERT_EQ(chatLogins_.size(), 1u);
    EXPECT_EQ(chatLogins_[0].room, "");
    EXPECT_EQ(chatLogins_[0].backStackAtLogin, 1u);
}

TEST_F(ProfileEditorTest, ARefusedNameLeavesTheEditorOpenAndTheChatAlone) {
    EditNameView* view = OpenNameEditor();
    Server().Fail("player/update_profile", 9, "error_sample");
    view->inputName->set_value(S("Taken"));
    view->OnClickOk();
    // What the player is told is the request layer's; the editor only stays.
    Pump([&] { return Server().RequestCount("player/update_profile") == 1; });
    // The request is counted when it reaches the server, before the refusal is handled. Settling
    // lets the failure pass through, so "nothing changed" is checked after it.
    Settle();
    EXPECT_FALSE(WentBack());
    EXPECT_TRUE(chatLogins_.empty());
    EXPECT_EQ(U(User::get_Player()->get_Name()), "Abc");
}

TEST_F(ProfileEditorTest, SameNameCountShownOnSubmitAndNothingOnFailure) {
    EditNameView* view = OpenNameEditor();
    // The count comes as the string "3", not as a number, and must still be read.
    Server().Answer("player/count_name", gameapitest::SignedBody(R"({"count":"3"})"));
    view->inputName->set_value(S("Mira"));
    view->OnSubmit();
    Pump([&] { return view->nameCount->get_gameObject()->get_activeSelf(); });
    EXPECT_EQ(U(view->nameCount->get_text()), "3 players");
    EXPECT_EQ(Server().Requests().back().Field("name"), "Mira");

    // Hidden again by hand, so that a label found active at the end could not be left over from
    // the first answer.
    view->nameCount->get_gameObject()->SetActive(false);
    Server().Fail("player/count_name", 9, "error_sample");
    view->OnSubmit();
    // Two, because the count includes the successful request above.
    Pump([&] { return Server().RequestCount("player/count_name") == 2; });
    Settle();
    EXPECT_FALSE(view->nameCount->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(WentBack());
}

TEST_F(ProfileEditorTest, AnEmptyCommentIsSentAndGoesBackWithoutTheChat) {
    EditCommentView* view = OpenCommentEditor();
    Server().Answer("player/update_profile",
                    gameapitest::SignedBody(R"({"player":{"id":1,"name":"Abc","comment":""}})"));
    view->inputComment->set_value(S(""));
    view->OnClickOk();
    Pump([&] { return WentBack(); });
    const auto requests = Server().Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Presence is checked apart from the value: clearing a comment has to send an empty field, not
    // leave the field out.
    EXPECT_TRUE(requests[0].HasField("comment"));
    EXPECT_EQ(requests[0].Field("comment"), "");
    EXPECT_FALSE(requests[0].HasField("name"));
    EXPECT_EQ(U(User::get_Player()->get_Comment()), "");
    EXPECT_TRUE(chatLogins_.empty());
}

TEST_F(ProfileEditorTest, ClosingGoesBackWithoutARequest) {
    EditNameView* name = OpenNameEditor();
    name->inputName->set_value(S("Other"));
    name->OnClickClose();
    // Closing goes back within the call, so no frame is needed before the check.
    EXPECT_TRUE(WentBack());
    // The first close used up the stack entry; the comment editor needs its own to go back from.
    SceneManager::get_Instance()->ForceChangeBackButtonScene(Scenes::MyPage);
    EditCommentView* comment = OpenCommentEditor();
    comment->inputComment->set_value(S("Other"));
    comment->OnClickClose();
    EXPECT_TRUE(WentBack());
    // Waits before looking at the server, so a request started by either close would have arrived.
    Settle();
    EXPECT_TRUE(Server().Requests().empty());
    EXPECT_TRUE(chatLogins_.empty());
}

}  // namespace
}  // namespace profile_editor_tests
