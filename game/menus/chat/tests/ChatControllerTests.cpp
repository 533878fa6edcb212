// The chat controller on the stepped clock, with the room login played by the test and the IRC
// client against the scripted loopback server: the whole road into a room and the delivery of its
// history and lines, the login failure and the lost connection with their lines and reconnect label,
// the 30 s give-up, a second attempt abandoning the first, a stale login answer dropped, no internet,
// the activity and send rules, the 150-message history and the listener tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/ScenePrefabs.h"
#include "game/menus/chat/ChatController.h"
#include "game/menus/chat/ChatMessage.h"
#include "game/menus/chat/ChatServicesBridge.h"
#include "game/menus/chat/IrcService.h"
#include "game/menus/chat/tests/RecordingChatContext.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/SystemServices.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/GameWorld.h"
#include "testsupport/irc/LoopbackIrcServer.h"

namespace chat_controller_tests {

using chattest::RecordingChatContext;
using gametest::S;
using gametest::U;
using morvatest::IrcPeer;
using morvatest::IrcRoomScript;
using morvatest::LoopbackIrcServer;
using Vantor::Menus::Chat::ChatConnectEventDelegate;
using Vantor::Menus::Chat::ChatController;
using Vantor::Menus::Chat::ChatMessage;
using Vantor::Menus::Chat::ChatMessageEventDelegate;
using Vantor::Menus::Chat::ChatRoomAnswerDelegate;
using Vantor::Menus::Chat::ChatRoomValue;
using State = RecordingChatContext::State;
using Answer = System::Collections::Generic::Dictionary<System::String*, System::String*>;

// What the game server's chat-room requests did, as the test plays them.
struct LoginCall {
    std::string roomNumber;
    bool showLoading = false;
    // Handles keep both callbacks alive after Connect has returned, because a test invokes them
    // later, or late on purpose, to play the server's answer.
    managed::Handle<ChatRoomAnswerDelegate> onSuccess;
    managed::Handle<System::Action> onError;
};
// Points at the running fixture's logins_ from SetUp to TearDown. The service entries below
// capture nothing, so they reach the test through these globals.
std::vector<LoginCall>* g_logins = nullptr;
int g_logouts = 0;
bool g_loginFails = false;
bool g_hasPlayer = true;
managed::StaticRoot<Answer> g_answer{managed::StaticImage::Game};

// The game services the controller calls, played by the test. The login entry answers nothing
// itself: it records the request, and the controller waits until the test invokes onSuccess or
// onError. This lets a test choose whether an answer comes at once, late or not at all.
const Vantor::Menus::Chat::ChatServicesOperations kTestServices = {
    [](System::String* roomNumber, ChatRoomAnswerDelegate* onSuccess, System::Action* onError, bool showLoading) {
        LoginCall call;
        call.roomNumber = U(roomNumber);
        call.showLoading = showLoading;
        call.onSuccess.Reset(onSuccess);
        call.onError.Reset(onError);
        g_logins->push_back(std::move(call));
    },
    [](System::Action*) { ++g_logouts; },
    [](System::Object* answer, ChatRoomValue which) -> System::String* {
        // Indexed by the numeric value of ChatRoomValue, so the order must follow that enum: value
        // 1 reads "channel". The names must also match the keys RoomAnswer writes.
        static const char* kKeys[] = {"server_pass",  "channel",       "channel_pass",  "auth_bot_name",
                                      "log_bot_name", "news_bot_name", "channel_number"};
        // Stays null when the answer lacks the key, so a missing room value reaches the controller
        // as null and not as an empty string.
        System::String* value = nullptr;
        static_cast<Answer*>(answer)->TryGetValue(S(kKeys[int(which)]), &value);
        return value;
    },
    [](System::String** name, int32_t* id) {
        // With no player the outputs are left untouched and false is returned; SendingRules uses
        // this to show that such a line is not queued.
        if (!g_hasPlayer) return false;
        *name = S("abc");
        *id = 1234;
        return true;
    },
};

// Gives each test one live controller, a listener that collects message texts and two that collect
// button labels. The controller's work is stepped by Frame, so what it delivers can be checked
// frame by frame, while a real client's network work runs on other threads and has to be waited
// for with FramesUntil.
class ChatControllerTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        chattest::InstallRecordingChatContext();
        Vantor::Menus::Chat::InstallChatServicesOperations(&kTestServices);
        g_logins = &logins_;
        g_logouts = 0;
        g_hasPlayer = true;
        // The listener tables are static and outlive a controller. A name already in use is
        // ignored on adding, so a listener left from an earlier test would keep this fixture's own
        // from being registered.
        ChatController::RemoveAllMessageHandlers();
        ChatController::RemoveAllConnectHandlers();
        prefab_.Reset(managed::New<MorvaEngine::GameObject>(S("ChatController")));
        // Deactivated before the component is added, so the prefab's own controller stays asleep
        // and the instance made from it is the one that runs.
        prefab_->SetActive(false);
        prefab_->AddComponent<ChatController>();
        Vantor::Common::SetScenePrefabForTests(S(ChatController::ChatPrefabPath), prefab_.Get());
        controller_.Reset(ChatController::get_Instance());
        Frame();  // Start registers the history's listener
        received_.Reset(managed::New<System::Collections::Generic::List<System::String*>>());
        // The listeners capture this bare pointer, while the received_ handle keeps the list
        // alive. The list must therefore be emptied in place and not replaced during a test.
        auto* list = received_.Get();
        ChatController::AddMessageHandler(
            S(ChatController::HandlerNameUpdate),
            managed::NewDelegate<ChatMessageEventDelegate>([list](ChatMessage* m) { list->Add(m->get_Message()); }));
        auto* labels = labels_.Get();
        // Both button listeners write to one list. The prefix tells which of them was called, and
        // the shared list also keeps the order between them.
        ChatController::AddConnectHandler(
            S(ChatController::HandlerNameRoomBtnSelect),
            managed::NewDelegate<ChatConnectEventDelegate>(
                [labels](System::String* label) { labels->Add(System::String::Concat(S("select:"), label)); }));
        ChatController::AddConnectHandler(
            S(ChatController::HandlerNameRoomBtnReconnect),
            managed::NewDelegate<ChatConnectEventDelegate>(
                [labels](System::String* label) { labels->Add(System::String::Concat(S("reconnect:"), label)); }));
        // Each row holds a key, the Japanese text and the English text, parted by tabs. The tests
        // expect the English column, such as "Connection lost".
        AddTextResources({{"Default/I18n/chat",
                           "ui_chat_connection_refused\t切断\tConnection lost\n"
                           "ui_chat_login_chat_room_failed\t失敗\tLogin failed\n"
                           "ui_chat_room_change_btn_label\t変更\tChange room\n"
                           "ui_chat_btn_text_reconnect\t再接続\tReconnect\n"}});
    }
    void TearDown() override {
        ios::SetNetworkReachState(-1);
        if (managed::IsAlive(controller_.Get())) MorvaEngine::Object::DestroyImmediate(controller_->get_gameObject());
        Vantor::Common::SetScenePrefabForTests(nullptr, nullptr);
        MorvaEngine::Object::DestroyImmediate(prefab_.Get());
        Vantor::Menus::Chat::InstallChatServicesOperations(nullptr);
        // Cleared after the services are uninstalled, because the login entry writes through this
        // pointer without a null check.
        g_logins = nullptr;
        GameWorldTest::TearDown();
    }

    // Builds the login answer for a channel. The room number is the channel's last three
    // characters, so "#room002" gives "002"; a channel shorter than three characters makes substr
    // throw.
    static Answer* RoomAnswer(const std::string& channel, const std::string& serverPass = "") {
        auto* answer = managed::New<Answer>();
        answer->set_Item(S("server_pass"), S(serverPass.c_str()));
        answer->set_Item(S("channel"), S(channel.c_str()));
        answer->set_Item(S("channel_pass"), S("secret"));
        answer->set_Item(S("auth_bot_name"), S("auth_bot"));
        answer->set_Item(S("log_bot_name"), S("log_bot"));
        answer->set_Item(S("news_bot_name"), S("news_bot"));
        answer->set_Item(S("channel_number"), S(channel.substr(channel.size() - 3).c_str()));
        return answer;
    }

    // The client takes its host and port from the configuration, so this must run before the login
    // is answered, which is when the client is made. The port is known only once the loopback
    // server is up.
    void PointAt(int port) {
        ios::DeploymentSettings settings;
        settings.SetString("chatHost", "127.0.0.1");
        settings.SetInteger("chatPort", port);
        SetDeployment(settings);
    }

    RecordingChatContext* Context() {
        // The cast is unchecked and holds because SetUp installed the recording context before a
        // connection was begun. The result is null once the controller has dropped its context.
        return static_cast<RecordingChatContext*>(controller_->get_ChatContextForTests());
    }

    std::vector<std::string> Received() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < received_->get_Count(); ++i) out.push_back(U(received_->get_Item(i)));
        // Emptied after copying, so the next call returns just what came since. The list object
        // itself stays, as the listener still writes to it.
        received_->Clear();
        return out;
    }
    // The controller's error lines (the loading indicator may report its own).
    std::vector<std::string> ChatErrors() {
        std::vector<std::string> out;
        // A search backwards from position 0 can match at the start alone, so this is a prefix
        // test.
        for (const std::string& line : TakeLoggerLines("Error"))
            if (line.rfind("Vantor.Menus.Chat.ChatController:", 0) == 0) out.push_back(line);
        return out;
    }
    std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < labels_->get_Count(); ++i) out.push_back(U(labels_->get_Item(i)));
        labels_->Clear();
        return out;
    }

    std::vector<LoginCall> logins_;
    managed::Handle<MorvaEngine::GameObject> prefab_;
    managed::Handle<ChatController> controller_;
    managed::Handle<System::Collections::Generic::List<System::String*>> received_;
    managed::Handle<System::Collections::Generic::List<System::String*>> labels_{
        managed::New<System::Collections::Generic::List<System::String*>>()};
};

System::Action* Counter(int* count) {
    // Counts the calls instead of setting a flag, so a callback invoked twice fails a comparison
    // with 1.
    return managed::NewDelegate<System::Action>([count] { ++*count; });
}

TEST_F(ChatControllerTest, IntoARoomAndItsLines) {
    IrcRoomScript script;
    script.channel = "#room002";
    // The first entry has the player form, so its nick is split off and "earlier" is delivered;
    // the second has no such prefix and arrives whole.
    script.history = {"p[_MJXWE_77] earlier", "Welcome to room 002"};
    LoopbackIrcServer server([&](IrcPeer& peer) {
        if (morvatest::PlayRoomEntry(peer, script).empty()) return;
        peer.SendLine(":_MJXWE_77!~bob@host PRIVMSG #room002 :hello abc");
        // Keeps the server's side open until the quit line, or until no line comes for 10 s.
        // Returning right after the greeting would end the conversation while the test is still
        // sending.
        for (;;) {
            std::optional<std::string> line = peer.ReadLine(10000);
            if (!line || line->rfind("QUIT", 0) == 0) break;
        }
    });
    PointAt(server.Port());
    int succeeded = 0, failed = 0;
    controller_->Connect(S("002"), Counter(&succeeded), Counter(&failed));
    ASSERT_EQ(logins_.size(), 1u);
    EXPECT_EQ(logins_[0].roomNumber, "002");
    // Connect asks for the loading indicator; StartupConnect, used in the other tests, does not.
    EXPECT_TRUE(logins_[0].showLoading);
    logins_[0].onSuccess->Invoke(RoomAnswer("#room002"));
    // The room number and the label change inside the answer itself, before a frame runs and
    // before the socket is connected.
    EXPECT_EQ(U(controller_->get_CurrentRoomNumber()), "002");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"select:Change room"}));
    // Entering the room happens on pool threads, so success shows up after an unknown number of
    // frames.
    ASSERT_TRUE(FramesUntil([&] { return succeeded == 1; }));
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(controller_->IsConnected());
    // Waits for all three lines before Received, which empties the list; draining earlier could
    // split them over two calls.
    ASSERT_TRUE(FramesUntil([&] { return received_->get_Count() >= 3; }));
    EXPECT_EQ(Received(), (std::vector<std::string>{"earlier", "Welcome to room 002", "hello abc"}));
    EXPECT_EQ(controller_->GetAllChatMessage()->get_Count(), 3);

    controller_->SendMessage(S("hi bob"));
    controller_->SendMessage(S(""));
    controller_->SendActivity(0);
    controller_->SendActivity(42);
    ASSERT_TRUE(FramesUntil([&] { return received_->get_Count() >= 1; }));
    // The server echoes nothing: "hi bob" is the client's local copy of the sent line. The empty
    // line and the activities add no entry here.
    EXPECT_EQ(Received(), (std::vector<std::string>{"hi bob"}));
    controller_->Disconnect();
    EXPECT_FALSE(controller_->IsConnected());
    ASSERT_TRUE(server.WaitHandlersDone());
}

TEST_F(ChatControllerTest, LoginFailureThenBothLinesAndTheReconnectLabel) {
    int succeeded = 0, failed = 0;
    controller_->StartupConnect(S(""), Counter(&succeeded), Counter(&failed));
    ASSERT_EQ(logins_.size(), 1u);
    EXPECT_FALSE(logins_[0].showLoading);
    logins_[0].onError->Invoke();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(ChatErrors(), (std::vector<std::string>{"Vantor.Menus.Chat.ChatController: login chat room failed."}));
    // The failure callback runs within the answer, but the player's lines wait for the next frame.
    EXPECT_TRUE(Received().empty());
    Frame();
    EXPECT_EQ(Received(), (std::vector<std::string>{"Login failed", "Connection lost"}));
    EXPECT_EQ(Labels(), (std::vector<std::string>{"reconnect:Reconnect"}));
    EXPECT_EQ(g_logouts, 1);
    EXPECT_EQ(controller_->get_ChatContextForTests(), nullptr);
    // A further frame brings nothing, so the loss is reported once and not on each frame.
    Frame();
    EXPECT_TRUE(Received().empty());
}

TEST_F(ChatControllerTest, GivesUpAfterThirtySeconds) {
    // The server never speaks; the client's own first-read limit ends its socket after the test.
    Vantor::Menus::Chat::IrcService::SetFirstReadTimeoutForTests(3000);
    LoopbackIrcServer silent([](IrcPeer& peer) { peer.WaitClientClosed(60000); });
    PointAt(silent.Port());
    int succeeded = 0, failed = 0;
    controller_->StartupConnect(S(""), Counter(&succeeded), Counter(&failed));
    logins_[0].onSuccess->Invoke(RoomAnswer("#room001"));
    auto* context = Context();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"select:Change room"}));
    // The 30 s limit runs on the stepped clock: 29 frames of one second stay below it, and the two
    // after them reach 31, past the limit however exactly 30 is treated.
    for (int second = 0; second < 29; ++second) Frame(1.0);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(context->Current(), State::Standby);
    Frame(1.0);
    Frame(1.0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(succeeded, 0);
    EXPECT_EQ(context->Current(), State::Disconnect);
    // The player is told, and the room button reconnects.
    EXPECT_EQ(Received(), (std::vector<std::string>{"Connection lost"}));
    EXPECT_EQ(Labels(), (std::vector<std::string>{"reconnect:Reconnect"}));
    EXPECT_EQ(controller_->get_ChatContextForTests(), nullptr);
    ASSERT_TRUE(silent.WaitHandlersDone());
    // The limit is static, so it is put back for the tests that follow.
    Vantor::Menus::Chat::IrcService::SetFirstReadTimeoutForTests(
        Vantor::Menus::Chat::IrcService::DefaultFirstReadTimeoutMs);
}

TEST_F(ChatControllerTest, ANewAttemptAbandonsTheOldAndDropsItsLateAnswer) {
    controller_->StartupConnect(S("001"), nullptr, nullptr);
    auto* first = Context();
    controller_->StartupConnect(S("003"), nullptr, nullptr);
    ASSERT_EQ(logins_.size(), 2u);
    // Starting the second attempt disconnects the first one's context at once, with no frame in
    // between.
    EXPECT_EQ(first->Current(), State::Disconnect);
    auto* second = Context();
    EXPECT_NE(first, second);
    // The first answer comes late: nothing is started for it.
    logins_[0].onSuccess->Invoke(RoomAnswer("#room001"));
    EXPECT_EQ(controller_->get_CurrentRoomNumber(), nullptr);
    EXPECT_TRUE(Labels().empty());
    // A late failure is dropped like a late success: no error is logged and the second attempt
    // keeps standing by.
    logins_[0].onError->Invoke();
    EXPECT_EQ(second->Current(), State::Standby);
    EXPECT_TRUE(ChatErrors().empty());
}

TEST_F(ChatControllerTest, NoInternetReportsTheLossWithoutLoggingOut) {
    controller_->StartupConnect(S(""), nullptr, nullptr);
    auto* context = Context();
    {
        // The login is left unanswered, so no client exists; the test sets the state itself, under
        // the lock that guards the context.
        std::lock_guard<std::mutex> lock(context->mutex);
        context->state = State::Connected;
    }
    context->received->Add(managed::New<ChatMessage>(ChatMessage::MessageType::Notice, S(""), S(""), S("news")));
    Frame();
    EXPECT_EQ(Received(), (std::vector<std::string>{"news"}));
    ios::SetNetworkReachState(0);
    Frame();
    EXPECT_EQ(Received(), (std::vector<std::string>{"Connection lost"}));
    // Unlike a failed login, which logs out once, losing the network sends no logout request.
    EXPECT_EQ(g_logouts, 0);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"reconnect:Reconnect"}));
    EXPECT_EQ(context->Current(), State::Disconnect);
}

TEST_F(ChatControllerTest, SendingRules) {
    // No attempt has been made yet, so there is no context; the call must simply return.
    controller_->SendMessage(S("nobody to send to"));
    controller_->StartupConnect(S(""), nullptr, nullptr);
    auto* context = Context();
    controller_->SendActivity(7);  // not connected: dropped
    controller_->SendMessage(S("queued while standing by"));
    g_hasPlayer = false;
    controller_->SendMessage(S("no player"));
    g_hasPlayer = true;
    {
        std::lock_guard<std::mutex> lock(context->mutex);
        context->state = State::Connected;
    }
    // Activity 0 is dropped even when connected, while 7 is queued.
    controller_->SendActivity(0);
    controller_->SendActivity(7);
    std::vector<std::string> queued;
    for (int32_t i = 0; i < context->toSend->get_Count(); ++i) {
        ChatMessage* m = context->toSend->get_Item(i);
        queued.push_back(std::to_string(int(m->get_LogType())) + "|" + U(m->get_PlayerName()) + "|" +
                         U(m->get_PlayerId()) + "|" + U(m->get_Message()));
    }
    // Each entry reads type, name, id and text. The player's line carries the name and id from the
    // services, the activity leaves both empty. With no client to drain it, the queue still holds
    // everything accepted.
    EXPECT_EQ(queued, (std::vector<std::string>{"2|abc|1234|queued while standing by", "3|||7"}));
}

TEST_F(ChatControllerTest, HistoryAndListenerTables) {
    // Adds "0" to "150", which is 151 messages for 150 places, so the oldest, "0", goes and "1"
    // becomes the first.
    for (int i = 0; i < ChatController::MaxChatMessageCount + 1; ++i)
        controller_->AddMessageQueue(
            managed::New<ChatMessage>(ChatMessage::MessageType::Notice, S(""), S(""), S(std::to_string(i).c_str())));
    auto* all = controller_->GetAllChatMessage();
    ASSERT_EQ(all->get_Count(), ChatController::MaxChatMessageCount);
    EXPECT_EQ(U(all->get_Item(0)->get_Message()), "1");
    EXPECT_EQ(U(all->get_Item(all->get_Count() - 1)->get_Message()), "150");
    controller_->ClerChatMessage();
    EXPECT_EQ(controller_->GetAllChatMessage()->get_Count(), 0);

    // A second listener under a name in use is ignored; removing an absent name does nothing.
    int second = 0;
    ChatController::AddMessageHandler(
        S(ChatController::HandlerNameUpdate),
        managed::NewDelegate<ChatMessageEventDelegate>([&second](ChatMessage*) { ++second; }));
    ChatController::RemoveMessageHandler(S("ABSENT"));
    ChatController::RemoveConnectHandler(S("ABSENT"));
    controller_->StartupConnect(S(""), nullptr, nullptr);
    auto* context = Context();
    {
        std::lock_guard<std::mutex> lock(context->mutex);
        context->state = State::Connected;
    }
    context->received->Add(managed::New<ChatMessage>(ChatMessage::MessageType::Notice, S(""), S(""), S("x")));
    Frame();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(Received(), (std::vector<std::string>{"x"}));
    EXPECT_EQ(controller_->GetAllChatMessage()->get_Count(), 1);  // the "QUEUE" listener kept it
    EXPECT_EQ(ChatController::get_Instance(), controller_.Get());
}

// Made through the resource loader as the game makes it, the controller outlives a screen change: the change
// reaps every shorter-lived load and replaces the level, and the connection must stay with the controller.
TEST_F(ChatControllerTest, TheControllerMadeFromItsPrefabOutlivesAScreenChange) {
    // The fixture's controller has to go first, since get_Instance returns a living one. With the
    // registered prefab cleared as well, the next call must load through the resource path served
    // below.
    MorvaEngine::Object::DestroyImmediate(controller_->get_gameObject());
    Vantor::Common::SetScenePrefabForTests(nullptr, nullptr);
    ServeResource("Default/Prefabs/Menus/Chat/ChatController", prefab_.Get());
    ChatController* loaded = ChatController::get_Instance();
    ASSERT_NE(loaded, nullptr);
    // Repointed so that TearDown destroys the loaded controller and not the one already gone.
    controller_.Reset(loaded);
    Frame();

    Pellings::ResourceManager::KillByLifetime(Pellings::LifeTimeEnum::OnLevelChange);
    LoadEmptyLevel();
    Frame();
    ASSERT_TRUE(managed::IsAlive(loaded));
    // Comparing the pointers shows that the same controller survived, and that get_Instance did
    // not make a new one.
    EXPECT_EQ(ChatController::get_Instance(), loaded);
}

}  // namespace chat_controller_tests
