// The chat screen over the controller with a recording chat context and room login: the opening layout
// and room button by connection state, the history and new lines (capped at 150), the send button as the
// player types, forbidden words, the room dialog's numbers and its one press, the entrance and exit, and
// the header's one-line listener handed back on close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/ScenePrefabs.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/common/tests/UserWorld.h"
#include "game/menus/chat/ChatController.h"
#include "game/menus/chat/ChatMessage.h"
#include "game/menus/chat/ChatScene.h"
#include "game/menus/chat/ChatServicesBridge.h"
#include "game/menus/chat/tests/RecordingChatContext.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIInput.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace chat_scene_tests {
namespace {
using chattest::RecordingChatContext;
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Menus::Chat::ChatController;
using Vantor::Menus::Chat::ChatMessage;
using Vantor::Menus::Chat::ChatRoomAnswerDelegate;
using Vantor::Menus::Chat::ChatScene;
using Vantor::Menus::Chat::RoomSelectPopup;

// Runs a hand-built ChatScene against a real ChatController whose context and room login are
// replaced by recording ones. JoinRoom brings the controller into a connection state, OpenChat
// builds and starts the screen, and Receive feeds lines in through the context. Results are read
// from the screen's labels, the queue of sent messages and the recorded logins. This pointer leads
// the login function to the running test's list and is valid only between SetUp and TearDown.
std::vector<std::string>* g_logins = nullptr;

// The functions capture nothing, so the login reaches the test through g_logins. It records the
// room and calls neither callback, which means a connection never completes by itself: JoinRoom
// has to finish it. An empty string in the record is a login without a chosen room.
const Vantor::Menus::Chat::ChatServicesOperations kRecordingChat = {
    [](System::String* room, ChatRoomAnswerDelegate*, System::Action*, bool) { g_logins->push_back(U(room)); },
    [](System::Action*) {},
    [](System::Object*, Vantor::Menus::Chat::ChatRoomValue) -> System::String* { return nullptr; },
    [](System::String** name, int32_t* id) {
        *name = S("Abc");
        *id = 1;
        return true;
    },
};

// Without a parent the object becomes a root. The position is set after the parent, so it is
// relative to that parent.
GameObject* ChildOf(GameObject* parent, const char* name, Vector3 at = Vector3{0.0f, 0.0f, 0.0f}) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    go->get_transform()->set_localPosition(at);
    return go;
}

// The texts the tests compare with. A key missing here would make a label or popup check fail for
// want of a text and not because of the screen.
SampleData::MasterTable ChatDictionary() {
    return usertest::Dictionary({std::pair{"ui_chat_room_change_btn_label", "Change room"},
                                 std::pair{"ui_chat_btn_text_reconnect", "Reconnect"},
                                 std::pair{"ui_chat_room_number_label", "Room {room_number}"},
                                 std::pair{"ui_chat_error_message_invalid_moving_room_number", "No such room"},
                                 std::pair{"error_exception_forbidden-words", "Forbidden"},
                                 std::pair{"ui_close", "Close"}, std::pair{"ui_ok", "OK"},
                                 std::pair{"ui_cancel", "Cancel"}});
}

class ChatSceneTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        // Written before the controller or a screen exists, so both find the forbidden word and
        // the texts from the start.
        WriteMaster({usertest::NgWords({"idiot"}), ChatDictionary()});
        // Installed before the controller is created, so that its contexts are recording ones.
        // Sent depends on this for its cast.
        chattest::InstallRecordingChatContext();
        // Set before the functions are installed, because the login writes through the pointer
        // without checking it.
        g_logins = &logins_;
        Vantor::Menus::Chat::InstallChatServicesOperations(&kRecordingChat);
        // Handlers belong to the class and not to an instance, so those registered by an earlier
        // test would otherwise still be called.
        ChatController::RemoveAllMessageHandlers();
        ChatController::RemoveAllConnectHandlers();
        chatPrefab_.Reset(managed::New<GameObject>(S("ChatController")));
        // As with the two prefabs below, the object is inactive before its components are added.
        // DialogOnScreen also relies on the dialog prefab staying inactive, or it could take the
        // prefab for an open dialog.
        chatPrefab_->SetActive(false);
        chatPrefab_->AddComponent<ChatController>();
        Vantor::Common::SetScenePrefabForTests(S(ChatController::ChatPrefabPath), chatPrefab_.Get());
        // A line: the label at its root, as the prefab has it.
        linePrefab_.Reset(managed::New<GameObject>(S("Message")));
        linePrefab_->SetActive(false);
        linePrefab_->AddComponent<UILabel>();
        Vantor::Common::SetScenePrefabForTests(S(ChatScene::ChatPrefabPath), linePrefab_.Get());
        // The room dialog: its number field, two labelled buttons and the scaled container.
        dialogPrefab_.Reset(managed::New<GameObject>(S("RoomSelectPopup")));
        dialogPrefab_->SetActive(false);
        auto* dialog = dialogPrefab_->AddComponent<RoomSelectPopup>();
        GameObject* field = ChildOf(dialogPrefab_.Get(), "Input");
        dialog->inputText = field->AddComponent<UIInput>();
        dialog->inputText->label = ChildOf(field, "Label")->AddComponent<UILabel>();
        // Both buttons get the same shape, a sprite with a label below it, since the label is
        // looked up among the button's children.
        for (auto* side : {&dialog->leftButton, &dialog->rightButton}) {
            GameObject* button = ChildOf(dialogPrefab_.Get(), "Button");
            *side = button->AddComponent<UISprite>();
            ChildOf(button, "Label")->AddComponent<UILabel>();
        }
        dialog->container = ChildOf(dialogPrefab_.Get(), "Container");
        Vantor::Common::SetScenePrefabForTests(S(ChatScene::RoomSelectPopupPrefabPath), dialogPrefab_.Get());
        // OpenChat loads the permitted characters under this name, so the resource has to exist
        // before a screen is built.
        AddTextResources({{"Test/Whitelist", usertest::AsciiWhitelistBytes()}});
        // Asked for only now that the prefab is registered under the controller's path.
        chat_.Reset(ChatController::get_Instance());
        Frame();
        TakeLoggerLines();
    }
    void TearDown() override {
        // A test may already have destroyed the controller, so the handle is checked before it is
        // used.
        if (managed::IsAlive(chat_.Get())) MorvaEngine::Object::DestroyImmediate(chat_->get_gameObject());
        Vantor::Common::SetScenePrefabForTests(nullptr, nullptr);
        for (GameObject* prefab : {chatPrefab_.Get(), linePrefab_.Get(), dialogPrefab_.Get()})
            MorvaEngine::Object::DestroyImmediate(prefab);
        // The functions are removed before the pointer is cleared, so no login can write through a
        // null pointer.
        Vantor::Menus::Chat::InstallChatServicesOperations(nullptr);
        g_logins = nullptr;
        UserWorldTestOf::TearDown();
    }

    // In room `room` with the channel joined (or, when not connected, after the loss).
    void JoinRoom(const char* room, bool connected = true) {
        // The recorded login never answers, so the room number and the end of the connection are
        // supplied by hand. Disconnecting afterwards leaves the room number in place, and the lost
        // connection case shows it. Logins recorded on the way are dropped, so a test sees just
        // those it causes itself.
        chat_->Connect(S(room), nullptr, nullptr);
        chat_->set_CurrentRoomNumber(S(room));
        Vantor::Menus::Chat::ChatContext::ConnectFinish(chat_->get_ChatContextForTests());
        if (!connected) chat_->Disconnect();
        logins_.clear();
    }
    void Receive(const char* name, const char* text) {
        // The line enters at the context, as one from the network would, and a frame has to pass
        // before the controller hands it on. The sender's id differs from the player's own, which
        // is 1.
        Vantor::Menus::Chat::ChatContext::AddRecvMessage(
            chat_->get_ChatContextForTests(),
            managed::New<ChatMessage>(ChatMessage::MessageType::Player, S(name), S("900001"), S(text)));
    }

    // The screen as its prefab lays it out: markers 600 wide and 400 high, a 50-high field, a 100-wide
    // send button and a 20-high room line.
    ChatScene* OpenChat() {
        GameObject* root = ChildOf(nullptr, "Chat");
        // The scene is added before its references are filled in, so no frame may run until the
        // last of them is set.
        auto* scene = root->AddComponent<ChatScene>();
        scene->leftPosRef = ChildOf(root, "Left", Vector3{-300.4f, 0.0f, 0.0f})->get_transform();
        scene->rightPosRef = ChildOf(root, "Right", Vector3{300.0f, 0.0f, 0.0f})->get_transform();
        scene->topPosRef = ChildOf(root, "Top", Vector3{0.0f, 200.0f, 0.0f})->get_transform();
        scene->bottomPosRef = ChildOf(root, "Bottom", Vector3{0.0f, -200.0f, 0.0f})->get_transform();
        GameObject* field = ChildOf(root, "Input", Vector3{0.0f, -150.0f, 0.0f});
        field->AddComponent<UISprite>()->set_height(50);
        scene->messageInput = field->AddComponent<UIInput>();
        // The label starts 3 units up, which lets the opening test see that the layout moves it
        // sideways only.
        scene->messageInput->label = ChildOf(field, "Label", Vector3{0.0f, 3.0f, 0.0f})->AddComponent<UILabel>();
        GameObject* send = ChildOf(root, "Submit", Vector3{250.0f, -150.0f, 0.0f});
        send->AddComponent<UISprite>()->set_width(100);
        scene->submitBtn = send->AddComponent<UIButton>();
        ChildOf(send, "Label")->AddComponent<UILabel>();
        GameObject* roomButton = ChildOf(root, "RoomButton");
        scene->roomSelectBtn = roomButton->AddComponent<UIButton>();
        scene->roomChangeLabel = ChildOf(roomButton, "Label")->AddComponent<UILabel>();
        scene->roomNumberLabel = ChildOf(root, "RoomLine")->AddComponent<UILabel>();
        scene->roomNumberLabel->set_height(20);
        // The list and its table hang below the container, so hiding the container hides every
        // line at once.
        scene->chatContainer = ChildOf(root, "Container");
        GameObject* list = ChildOf(scene->chatContainer.Get(), "List");
        scene->messageScrollPanel = list->AddComponent<UIPanel>();
        scene->messageScroll = list->AddComponent<UIScrollView>();
        scene->chatTable = ChildOf(list, "Table")->AddComponent<UITable>();
        scene->closeBtn = ChildOf(root, "Close");
        scene->chatTitle = ChildOf(root, "Title");
        scene->chatTitleBase = ChildOf(root, "TitleBase");
        scene->chatTitleBase->AddComponent<UISprite>();
        scene->characterFilterSource = MorvaEngine::Resources::Load<MorvaEngine::TextAsset>(S("Test/Whitelist"));
        Frame();  // the scene registers its set-up
        scene->StartInitialize(nullptr);
        // Enough frames to finish the set-up and still few enough that the entrance has not shown
        // the hidden parts. The opening test depends on both.
        Frames(3);
        EXPECT_TRUE(scene->get_IsCompleted());
        return scene;
    }
    // Follows the order of the table's children, which runs from the oldest line to the newest.
    static std::vector<std::string> Lines(ChatScene* scene) {
        std::vector<std::string> out;
        MorvaEngine::Transform* table = scene->chatTable->get_transform();
        for (int32_t i = 0; i < table->get_childCount(); ++i)
            out.push_back(U(table->GetChild(i)->GetComponent<UILabel>()->get_text()));
        return out;
    }
    static void Type(ChatScene* scene, const char* text) {
        // Setting the value is followed by an explicit call of the change handler, which filters
        // the text and updates the send button.
        scene->messageInput->set_value(S(text));
        scene->OnChangeInput();
    }
    // By the label's colour: the test world has no physics, so the button has no collider for isEnabled.
    static bool SendEnabled(ChatScene* scene) {
        const MorvaEngine::Color color = scene->submitBtn->GetComponentInChildren<UILabel>()->get_color();
        // Full white means enabled and half grey disabled. Both numbers are exact in floating
        // point, so plain equality works, and any third colour fails here and does not pass for
        // disabled.
        EXPECT_TRUE(color.r == 1.0f || color.r == 0.5f);
        return color.r == 1.0f;
    }
    // The room dialog on screen, opened through the room button.
    static RoomSelectPopup* OpenDialog(ChatScene* scene) {
        // Runs the button's own click list, so the test also covers the scene having connected its
        // handler to the button.
        EventDelegate::Execute(scene->roomSelectBtn->onClick);
        return DialogOnScreen();
    }
    static RoomSelectPopup* DialogOnScreen() {
        auto* dialogs = MorvaEngine::Object::FindObjectsOfType<RoomSelectPopup>();
        // The search may return null when there are no dialogs at all, hence the check in the loop
        // condition.
        for (int32_t i = 0; dialogs != nullptr && i < dialogs->Length(); ++i)
            if ((*dialogs)[i]->get_gameObject()->get_activeInHierarchy()) return (*dialogs)[i];
        return nullptr;
    }
    // Counts the dialogs and does not stop at the first, so a second one left open beneath it
    // would show as 2.
    int DialogsOnScreen() {
        Frames(30);  // the scale-out and its destruction
        auto* dialogs = MorvaEngine::Object::FindObjectsOfType<RoomSelectPopup>();
        int count = 0;
        for (int32_t i = 0; dialogs != nullptr && i < dialogs->Length(); ++i)
            if ((*dialogs)[i]->get_gameObject()->get_activeInHierarchy()) ++count;
        return count;
    }
    std::vector<std::string> Sent() {
        // The cast holds because SetUp installed the recording context. Where the controller has
        // no context, the result is an empty list.
        auto* context = static_cast<RecordingChatContext*>(chat_->get_ChatContextForTests());
        std::vector<std::string> out;
        if (context == nullptr) return out;
        // Popping empties the queue, so each call returns only what was sent since the last one.
        managed::List<ChatMessage*>* queued = Vantor::Menus::Chat::ChatContext::PopSendMessages(context);
        for (int32_t i = 0; i < queued->get_Count(); ++i) out.push_back(U(queued->get_Item(i)->get_Message()));
        return out;
    }

    // The list g_logins points to. It grows until a test or JoinRoom clears it.
    std::vector<std::string> logins_;
    managed::Handle<ChatController> chat_;
    managed::Handle<GameObject> chatPrefab_, linePrefab_, dialogPrefab_;
};

TEST_F(ChatSceneTest, OpeningLaysOutTheScreenAndShowsTheHistory) {
    JoinRoom("005");
    Receive("Mira", "hello");
    Receive("Mira", "again");
    // Takes both lines into the controller before the screen exists, so they can reach it only as
    // history.
    Frame();
    ChatScene* scene = OpenChat();
    EXPECT_TRUE(chat_->get_IsOpend());
    // W = floor(300 - -300.4) = 600, H = 400, clip height 400 - 55 - 50 - 20 = 275.
    EXPECT_EQ(scene->chatMessageWidth, 560);
    EXPECT_EQ(scene->messageInput->GetComponent<UIWidget>()->get_width(), 600);
    EXPECT_EQ(scene->chatTitleBase->GetComponent<UIWidget>()->get_width(), 600);
    // The region holds its centre in x and y and its size in z and w. A width of 560 puts the
    // centre at 280, so the list begins at zero.
    const MorvaEngine::Vector4 clip = scene->messageScrollPanel->get_baseClipRegion();
    EXPECT_EQ(clip.x, 280.0f);
    EXPECT_EQ(clip.y, 137.0f);  // 275 / 2 truncated
    EXPECT_EQ(clip.z, 560.0f);
    EXPECT_EQ(clip.w, 275.0f);
    // The label stands 20 units in from the left marker, and the marker's fraction is kept: -300.4
    // + 20 = -280.4. The width above is rounded down, this position is not.
    EXPECT_NEAR(scene->messageInput->label->get_transform()->get_localPosition().x, -280.4f, 1e-4f);
    EXPECT_EQ(scene->messageInput->label->get_transform()->get_localPosition().y, 3.0f);
    EXPECT_EQ(scene->messageInput->label->get_width(), 600 - 100 - 45);
    // Connected, but with an empty field there is nothing to send.
    EXPECT_FALSE(SendEnabled(scene));
    EXPECT_EQ(U(scene->roomChangeLabel->get_text()), "Change room");
    EXPECT_EQ(U(scene->roomNumberLabel->get_text()), "Room 005");
    // Has to stop the test when it fails, since the lines below index into the list.
    ASSERT_EQ(Lines(scene).size(), 2u);
    EXPECT_NE(Lines(scene)[0].find("hello"), std::string::npos);
    for (auto* line : {scene->chatTable->get_transform()->GetChild(0), scene->chatTable->get_transform()->GetChild(1)})
        EXPECT_EQ(line->GetComponent<UIWidget>()->get_width(), 560);

    // Hidden until the entrance: the room line, buttons and title after 0.2 s, the list 0.1 s later.
    EXPECT_FALSE(scene->roomNumberLabel->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(scene->chatContainer->get_activeSelf());
    // The field rises 60 units into place.
    EXPECT_LT(scene->messageInput->get_transform()->get_localPosition().y, -150.0f);
    // These frames end between the two delays, and the ten further on pass the second. If the
    // test's frame step changes, both counts have to be chosen again.
    Frames(15);
    EXPECT_TRUE(scene->closeBtn->get_activeSelf());
    EXPECT_TRUE(scene->roomSelectBtn->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(scene->chatContainer->get_activeSelf());
    Frames(10);
    EXPECT_TRUE(scene->chatContainer->get_activeSelf());
    // Exact equality, because the movement must end on the laid-out position itself and not merely
    // near it.
    EXPECT_EQ(scene->messageInput->get_transform()->get_localPosition().y, -150.0f);
    EXPECT_EQ(scene->submitBtn->get_transform()->get_localPosition().y, -150.0f);

    // A new line arrives while open.
    Receive("Mira", "live");
    Frame();
    ASSERT_EQ(Lines(scene).size(), 3u);
    EXPECT_NE(Lines(scene)[2].find("live"), std::string::npos);
}

TEST_F(ChatSceneTest, TheRoomButtonFollowsTheConnection) {
    const struct {
        const char* name;
        const char* room;  // nullptr: never joined
        bool connected;
        const char* button;
        const char* roomLine;
    } cases[] = {
        {"connected", "005", true, "Change room", "Room 005"},
        {"lost after joining", "002", false, "Reconnect", "Room 002"},
        {"never joined", nullptr, false, "Reconnect", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One controller serves all rows. Without this reset the last row, which never joins,
        // would still show room 002 from the row before.
        chat_->Disconnect();
        chat_->set_CurrentRoomNumber(nullptr);
        if (c.room != nullptr) JoinRoom(c.room, c.connected);
        ChatScene* scene = OpenChat();
        EXPECT_EQ(U(scene->roomChangeLabel->get_text()), c.button);
        EXPECT_EQ(U(scene->roomNumberLabel->get_text()), c.roomLine);
        if (!c.connected) {
            // Reconnect lets the server choose the room.
            EventDelegate::Execute(scene->roomSelectBtn->onClick);
            EXPECT_EQ(logins_, (std::vector<std::string>{""}));
            // The last row does not go through JoinRoom, so the login from the row before it has
            // to be cleared here.
            logins_.clear();
        }
        // Destroyed at once, so the next row does not open its screen beside this one.
        MorvaEngine::Object::DestroyImmediate(scene->get_gameObject());
    }
}

TEST_F(ChatSceneTest, TypingAndSending) {
    JoinRoom("001");
    ChatScene* scene = OpenChat();
    // Blanks stay in the field but do not enable sending. Characters outside the permitted set are
    // taken out first and the rest is judged: "h!i" leaves "hi" and enables the button, "!?"
    // leaves nothing and disables it again.
    const struct {
        const char* typed;
        const char* kept;
        bool enabled;
    } typing[] = {
        {"   ", "   ", false}, {"", "", false}, {"hi there", "hi there", true}, {"h!i", "hi", true}, {"!?", "", false}};
    for (const auto& c : typing) {
        SCOPED_TRACE(c.typed);
        Type(scene, c.typed);
        EXPECT_EQ(U(scene->messageInput->get_value()), c.kept);
        EXPECT_EQ(SendEnabled(scene), c.enabled);
    }

    Type(scene, "hello Mira");
    scene->OnSubmit();
    EXPECT_EQ(U(scene->messageInput->get_value()), "");
    // Reading the queue also empties it, which the check for nothing sent at the end of this test
    // needs.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"hello Mira"}));

    // A forbidden word: the popup, nothing sent, and the field already cleared.
    Type(scene, "you IDIOT");
    scene->OnSubmit();
    Settle(5);
    EXPECT_EQ(Popup().message, "Forbidden");
    // A popup with a single button may report it as the middle or the left one, so either is
    // accepted.
    EXPECT_EQ(Popup().middle.empty() ? Popup().left : Popup().middle, "Close");
    EXPECT_EQ(U(scene->messageInput->get_value()), "");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ChatSceneTest, RoomNumbersFromTheDialog) {
    // Numbers are padded to three digits, so "7" joins "007" while "1234" stays as typed. Zero, an
    // empty field and letters bring the error popup. "5" and "005" both name the room the player
    // is already in, so they cause neither a login nor an error.
    const struct {
        const char* typed;
        const char* joined;  // nullptr: no new room
        bool errorPopup;
    } cases[] = {
        {"7", "007", false},    {"1234", "1234", false}, {"-5", "-005", false},
        {"0", nullptr, true},   {"000", nullptr, true},  {"", nullptr, true},
        {"abc", nullptr, true}, {"5", nullptr, false},   {"005", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A popup left from the row before would be taken for this row's result, above all where
        // none is expected.
        ClearPopups();
        // Joined again for each row, because "5" and "005" test the current room only while that
        // room is 005.
        JoinRoom("005");
        Receive("Mira", "before");
        Frame();
        ChatScene* scene = OpenChat();
        // One line to begin with lets the end of the row tell a cleared list from an untouched
        // one. On rows after one that joined nowhere, the count also depends on JoinRoom having
        // dropped the earlier line.
        ASSERT_EQ(Lines(scene).size(), 1u);
        RoomSelectPopup* dialog = OpenDialog(scene);
        ASSERT_NE(dialog, nullptr);
        // While the dialog is open the chat scene's parameters carry a flag and the dialog itself.
        // Both belong to the scene manager, so they are read from there and not from the screen.
        EXPECT_TRUE(SceneManager::get_Instance()->GetParameter(Scenes::Chat)->Get<bool>("isOnpopup"));
        EXPECT_EQ(SceneManager::get_Instance()->GetParameter(Scenes::Chat)->Get<System::Object*>("controller"),
                  static_cast<System::Object*>(dialog));
        EXPECT_EQ(U(dialog->rightButton->GetComponentInChildren<UILabel>()->get_text()), "OK");
        EXPECT_EQ(U(dialog->leftButton->GetComponentInChildren<UILabel>()->get_text()), "Cancel");
        dialog->inputText->set_value(S(c.typed));
        dialog->OnClickRight();
        dialog->OnClickRight();  // one press per dialog
        Settle(5);
        if (c.joined != nullptr) {
            // Comparing the whole list also proves that the second press did nothing, as it would
            // have added a second login. Joining clears the lines on the screen and in the
            // controller alike.
            EXPECT_EQ(logins_, (std::vector<std::string>{c.joined}));
            EXPECT_TRUE(Lines(scene).empty());
            EXPECT_EQ(chat_->GetAllChatMessage()->get_Count(), 0);
        } else {
            // Covers the refused numbers and the current room together. They differ only in the
            // popup checked below.
            EXPECT_TRUE(logins_.empty());
            EXPECT_EQ(Lines(scene).size(), 1u);
        }
        EXPECT_EQ(Popup().message, c.errorPopup ? "No such room" : "");
        if (c.errorPopup) {
            // Its OK opens the dialog again.
            PressLeftOrMiddle();
            Settle(5);
            // Exactly one: the first dialog has finished closing and only the reopened one
            // remains.
            EXPECT_EQ(DialogsOnScreen(), 1);
            RoomSelectPopup* again = DialogOnScreen();
            ASSERT_NE(again, nullptr);
            again->OnClickLeft();
            EXPECT_FALSE(SceneManager::get_Instance()->GetParameter(Scenes::Chat)->Get<bool>("isOnpopup"));
        }
        // This call also waits until the closing dialog is gone, so the screen is not destroyed in
        // the middle of its movement.
        EXPECT_EQ(DialogsOnScreen(), 0);
        MorvaEngine::Object::DestroyImmediate(scene->get_gameObject());
    }
}

TEST_F(ChatSceneTest, TheScreenKeepsAtMost150Lines) {
    JoinRoom("001");
    ChatScene* scene = OpenChat();
    for (int i = 0; i < 160; ++i)
        scene->AddChatChild(managed::New<ChatMessage>(ChatMessage::MessageType::Player, S("Mira"), S("900001"),
                                                      S(("line " + std::to_string(i)).c_str())));
    // Lines are counted after a frame, so those whose removal waits for the end of the frame are
    // gone.
    Frame();
    const std::vector<std::string> lines = Lines(scene);
    ASSERT_EQ(lines.size(), 150u);
    EXPECT_NE(lines.front().find("line 10"), std::string::npos);
    EXPECT_NE(lines.back().find("line 159"), std::string::npos);
}

TEST_F(ChatSceneTest, ClosingHandsTheLinesBackToTheHeader) {
    JoinRoom("001");
    int oneLiner = 0;
    // Registered under the bar's own name before the screen opens. A count of zero afterwards
    // shows that opening the screen took this listener out.
    ChatController::AddMessageHandler(
        S(ChatController::HandlerNameUpdateOneLinerChat),
        managed::NewDelegate<Vantor::Menus::Chat::ChatMessageEventDelegate>([&oneLiner](ChatMessage*) { ++oneLiner; }));
    ChatScene* scene = OpenChat();
    Receive("Mira", "while open");
    Frame();
    EXPECT_EQ(oneLiner, 0);  // the bar stands down while the screen is open
    EXPECT_EQ(Lines(scene).size(), 1u);

    SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::MyPage, true);
    scene->OnClickClose();
    // The closed state and the hidden list take effect in the call itself. The field and the send
    // button leave over the next frames, which is why they are checked later.
    EXPECT_FALSE(chat_->get_IsOpend());
    EXPECT_FALSE(scene->chatContainer->get_activeSelf());
    Frames(20);
    // The send button and field go with the exit move.
    EXPECT_FALSE(scene->submitBtn);
    EXPECT_FALSE(scene->messageInput);
    Receive("Mira", "after");
    Frame();
    EXPECT_EQ(Lines(scene).size(), 1u);  // the screen's listener has gone
    // The header's own listener is back under the name (the bar needs a header on my page to show it).
    ChatController::AddMessageHandler(
        S(ChatController::HandlerNameUpdateOneLinerChat),
        managed::NewDelegate<Vantor::Menus::Chat::ChatMessageEventDelegate>([&oneLiner](ChatMessage*) { ++oneLiner; }));
    Receive("Mira", "later");
    Frame();
    EXPECT_EQ(oneLiner, 0);
    // Closing again, or destroying the screen, changes nothing.
    scene->CloseChatScene();
    EXPECT_FALSE(chat_->get_IsOpend());
}

}  // namespace
}  // namespace chat_scene_tests
