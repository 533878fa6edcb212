/*
 * Takes a room attempt from login to chat and pumps its messages once per frame. ConnectIrc
 * replaces the context and asks for a room; the answer starts an IrcService on that context and a
 * coroutine that polls until the client is connected. From then on the two sides meet in the
 * context: Update drains its receive list into the named handlers, while SendMessage and
 * SendActivity fill its send list. The attempt number exposes a stale login answer, and the
 * context pointer a stale wait. A loss seen by Update clears the context, which keeps it from
 * being reported again.
 */
#include "game/menus/chat/ChatController.h"

#include <mutex>
#include <string>

#include "framework/core/logging/Logger.h"
#include "game/common/Collections.h"
#include "game/common/I18n.h"
#include "game/common/Loading.h"
#include "game/common/ScenePrefabs.h"
#include "game/masterdata/store/MConstant.h"
#include "game/menus/chat/ChatContextBridge.h"
#include "game/menus/chat/ChatMessage.h"
#include "game/menus/chat/ChatServicesBridge.h"
#include "game/menus/chat/IrcService.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberParse.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"

namespace Vantor::Menus::Chat {
namespace {
using System::String;
using MessageHandlers = System::Collections::Generic::Dictionary<String*, ChatMessageEventDelegate*>;
using ConnectHandlers = System::Collections::Generic::Dictionary<String*, ChatConnectEventDelegate*>;
using MessageList = System::Collections::Generic::List<ChatMessage*>;

managed::StaticRoot<ChatController> s_chatInstance{managed::StaticImage::Game};
// Both handler tables belong to the class, not to the controller: a listener may register before
// the controller exists, and dropping a context leaves the listeners in place.
managed::StaticRoot<MessageHandlers> s_messageHandlers{managed::StaticImage::Game};
managed::StaticRoot<ConnectHandlers> s_connectHandlers{managed::StaticImage::Game};
managed::StaticRoot<Pinwale::ILogger> s_chatLogger{managed::StaticImage::Game};
// Guards the controller's creation.
std::mutex s_chatLockObject;

MessageHandlers* MessageHandlerTable() {
    if (s_messageHandlers.Get() == nullptr) s_messageHandlers = managed::New<MessageHandlers>();
    return s_messageHandlers.Get();
}

ConnectHandlers* ConnectHandlerTable() {
    if (s_connectHandlers.Get() == nullptr) s_connectHandlers = managed::New<ConnectHandlers>();
    return s_connectHandlers.Get();
}

Pinwale::ILogger* ChatLogger() {
    if (!s_chatLogger) s_chatLogger = Pinwale::Logger::Get<ChatController>();
    return s_chatLogger;
}

// The constant's value as a decimal integer; 0, with an error line, when the master data lacks it.
int32_t ChatConstant(const char* id) {
    Model::Orvels::MConstant* constant = Model::Orvels::MConstant::LoadById(id);
    int32_t value = 0;
    // The tests run in this order so that View is reached only with a constant and a value
    // present. A value that does not parse takes the same path as a missing one.
    if (constant == nullptr || constant->get_Value() == nullptr ||
        !managed::corlib::TryParseInt32(constant->get_Value()->View(), value)) {
        ChatLogger()->Error(String::New(std::string("chat constant missing: ") + id));
        return 0;
    }
    return value;
}

void CallConnectHandler(const char* name, const char* dictKey) {
    ChatConnectEventDelegate* handler = nullptr;
    // Without a listener under this name the call does nothing, and the text is not looked up
    // either.
    if (ConnectHandlerTable()->TryGetValue(String::New(name), &handler) && handler != nullptr)
        handler->Invoke(I18n::GetMessage(dictKey));
}
}  // namespace

ChatController* ChatController::get_Instance() {
    // IsAlive rather than a null test, so a controller that has been destroyed is replaced by a
    // new one.
    if (managed::IsAlive(s_chatInstance.Get())) return s_chatInstance.Get();
    std::lock_guard<std::mutex> lock(s_chatLockObject);
    // Tested again under the lock, since another caller may have made the controller while this
    // one waited. After a failed spawn the instance stays null, so the next call tries again.
    if (!managed::IsAlive(s_chatInstance.Get())) {
        MorvaEngine::GameObject* spawned =
            // Never reaped: a level change reaps every shorter-lived load and would end the connection with it.
            Common::SpawnScenePrefab(String::New(ChatPrefabPath), nullptr, Pellings::LifeTimeEnum::Never);
        s_chatInstance = spawned != nullptr ? spawned->GetComponent<ChatController>() : nullptr;
    }
    return s_chatInstance.Get();
}

void ChatController::Awake() {
    MorvaEngine::Object::DontDestroyOnLoad(get_gameObject());
    // The history exists only from here on, which is why the methods that use it test it for null.
    chatMessageQueue = managed::New<Utils::FixedSizeQueue<ChatMessage*>>(MaxChatMessageCount);
}

void ChatController::Start() {
    // The history is a listener like the screens' own, so RemoveAllMessageHandlers also stops it
    // from filling until it is added again.
    AddMessageHandler(String::New(HandlerNameQueue),
                      managed::NewDelegate<ChatMessageEventDelegate>(this, &ChatController::AddMessageQueue));
    Pinwale::Logger::BootStrap();
}

void ChatController::StartupConnect(String* roomNumber, System::Action* onSuccess, System::Action* onError) {
    // Unlike Connect, this neither shows the loading indicator nor asks the login call to.
    ConnectIrc(roomNumber, onSuccess, onError, false);
}

void ChatController::Connect(String* roomNumber, System::Action* onSuccess, System::Action* onError) {
    Common::Loading::get_Instance()->Show();
    ConnectIrc(roomNumber, onSuccess, onError, true);
}

void ChatController::ConnectIrc(String* roomNumber, System::Action* onSuccess, System::Action* onError,
                                bool showLoading) {
    // The old client, if any, notices within one pass of its send loop and leaves.
    DropContext();
    // The new context must be in place before the login request, because a failed login writes its
    // message into it.
    chatContext = ChatContext::Create();
    // The history starts empty with each attempt, so lines from the previous room do not mix with
    // the new one's.
    ClerChatMessage();
    // Both callbacks capture this number. If attempt 1 is still unanswered when attempt 2 begins,
    // attempt_ is 2 and the answer carrying 1 is recognised as old.
    const int32_t attempt = ++attempt_;
    auto* self = this;
    auto* answered =
        managed::NewDelegate<ChatRoomAnswerDelegate>([self, attempt, onSuccess, onError](System::Object* answer) {
            self->OnLoginChatRoom(attempt, answer, onSuccess, onError);
        });
    auto* failed = managed::NewDelegate<System::Action>(
        [self, attempt, onError, showLoading] { self->OnLoginChatRoomFailed(attempt, onError, showLoading); });
    // A false return is handled as a failed login at once, on the same path as the failure
    // callback.
    if (!ChatServices::LoginChatRoom(roomNumber != nullptr ? roomNumber : String::New(""), answered, failed,
                                     showLoading))
        OnLoginChatRoomFailed(attempt, onError, showLoading);
}

void ChatController::OnLoginChatRoom(int32_t attempt, System::Object* answer, System::Action* onSuccess,
                                     System::Action* onError) {
    if (attempt != attempt_) {
        // A newer attempt began while this answer was on its way: it is dropped.
        Common::Loading::get_Instance()->Hide();
        return;
    }
    // Taken from the answer, not from the request, since an empty request leaves the choice to the
    // server.
    CurrentRoomNumber = ChatServices::AnswerValue(answer, ChatRoomValue::ChannelNumber);
    // A missing constant gives 0 here and does not stop the login; the value is handed to the
    // client as it is.
    const int32_t interval = ChatConstant(MConstantIdActivityFlowRestrictionInterval);
    const int32_t limit = ChatConstant(MConstantIdActivityFlowRestrictionLimitCount);
    String* name = nullptr;
    int32_t id = 0;
    if (!ChatServices::CurrentPlayer(&name, &id)) {
        // Nobody to enter the room as: the attempt ends as a refused one.
        OnLoginChatRoomFailed(attempt, onError, true);
        return;
    }
    // The client receives the context itself. Marking that context disconnected is how the
    // controller later tells it to leave, as no pointer to the client is kept.
    auto* irc = managed::New<IrcService>(name, id, ChatServices::AnswerValue(answer, ChatRoomValue::ServerPass),
                                         ChatServices::AnswerValue(answer, ChatRoomValue::Channel),
                                         ChatServices::AnswerValue(answer, ChatRoomValue::ChannelPass),
                                         ChatServices::AnswerValue(answer, ChatRoomValue::AuthBotName),
                                         ChatServices::AnswerValue(answer, ChatRoomValue::LogBotName),
                                         ChatServices::AnswerValue(answer, ChatRoomValue::NewsBotName), chatContext,
                                         interval, limit);
    irc->Connect();
    CallConnectHandler(HandlerNameRoomBtnSelect, DictionaryKeyChatBtnTextChange);
    // The coroutine gets its own copy of the context pointer, so it can notice when chatContext
    // has moved on to another one.
    StartCoroutine(WaitIrcConnect(chatContext, onSuccess, onError));
}

void ChatController::OnLoginChatRoomFailed(int32_t attempt, System::Action* onError, bool showLoading) {
    (void)showLoading;
    // A late failure of an older attempt must not disconnect the newer attempt's context, so it
    // returns before touching it and without calling onError.
    if (attempt != attempt_) {
        Common::Loading::get_Instance()->Hide();
        return;
    }
    ChatLogger()->Error(String::New("login chat room failed."));
    // The context stays, so the next frame reports the loss as well.
    ChatContext::AddRecvMessage(
        chatContext, managed::New<ChatMessage>(ChatMessage::MessageType::System, String::New(""), String::New(""),
                                               I18n::GetMessage(DictionaryKeyLoginChatRoomFailed)));
    // The message is queued before the state changes. The next Update finds Disconnect, appends
    // the connection-refused line and delivers both, the login failure first.
    ChatContext::Disconnect(chatContext);
    if (onError != nullptr) onError->Invoke();
    Common::Loading::get_Instance()->Hide();
}

managed::Enumerator ChatController::WaitIrcConnect(System::Object* context, System::Action* onSuccess,
                                                   System::Action* onError) {
    int32_t counter = 0;
    bool connected = false;
    for (;;) {
        // The wait comes before the test, so even a quick connection is reported after about a
        // second.
        co_yield managed::New<MorvaEngine::WaitForSeconds>(1.0f);
        // The pointer is compared first: a newer attempt being connected must not count as success
        // for this one.
        if (context == chatContext && ChatContext::IsConnected(context)) {
            if (onSuccess != nullptr) onSuccess->Invoke();
            connected = true;
            break;
        }
        // A newer attempt replaced this one: nothing more to wait for.
        if (context != chatContext) break;
        // Tests fall at about 1, 2, up to 30 seconds; the 30th failed one brings counter to 30 and
        // ends the wait. A loss ends it sooner, because Update clears chatContext and the next
        // test sees the difference.
        if (++counter >= IrcConnectTimeout) break;
    }
    if (!connected) {
        // This also runs when the attempt was replaced or dropped, not only on a timeout.
        if (onError != nullptr) onError->Invoke();
        // Reported as a lost connection at the next frame (its line and the reconnect button), not dropped unsaid:
        // a player left without either waited on a room that never came.
        if (context == chatContext) ChatContext::Disconnect(context);
    }
    // Reached from each way out of the loop: success, timeout or replacement.
    Common::Loading::get_Instance()->Hide();
}

// A requested disconnect is silent: with chatContext null, Update returns early and shows neither
// the refusal line nor the reconnect button.
void ChatController::Disconnect() { DropContext(); }

void ChatController::DropContext() {
    if (chatContext == nullptr) return;
    // Marked before the pointer is let go, since the client still holds the context and learns of
    // the end only from its state.
    ChatContext::Disconnect(chatContext);
    chatContext = nullptr;
}

bool ChatController::IsConnected() { return chatContext != nullptr && ChatContext::IsConnected(chatContext); }

void ChatController::Update() {
    // In standby nothing is delivered and a missing network is not reported; messages stay queued,
    // and the limit in WaitIrcConnect ends a standby that lasts too long.
    if (chatContext == nullptr || ChatContext::IsConnectStandby(chatContext)) return;
    const bool online =
        MorvaEngine::Application::get_internetReachability() != MorvaEngine::NetworkReachability::NotReachable;
    if (!ChatContext::IsDisConnected(chatContext) && online) {
        HandleChatMessage();
        return;
    }
    // Reached when the client has disconnected or when the device has no network. In the second
    // case this call is what tells the client to stop.
    ChatContext::Disconnect(chatContext);
    // The line goes in before the drain so that it arrives with the last received messages, and
    // the pointer is cleared only afterwards because both steps use it.
    AddSystemMessage(DictionaryKeyChatConnectionRefused);
    HandleChatMessage();
    chatContext = nullptr;
    // Logging out needs the game server, so it is left out when there is no network.
    if (online) LogoutChatRoom();
    CallConnectHandler(HandlerNameRoomBtnReconnect, DictionaryKeyChatBtnTextReconnect);
}

void ChatController::AddSystemMessage(const char* dictKey) {
    ChatContext::AddRecvMessage(
        chatContext, managed::New<ChatMessage>(ChatMessage::MessageType::System, String::New(""), String::New(""),
                                               I18n::GetMessage(dictKey)));
}

void ChatController::HandleChatMessage() {
    // Popping empties the list, so a message that arrives while the handlers run waits for the
    // next frame.
    MessageList* messages = ChatContext::PopRecvMessages(chatContext);
    if (messages->get_Count() == 0) return;
    // Listeners may change the table while they run: they are called from a copy of it.
    auto* handlers = MessageHandlerTable()->get_Values();
    for (int32_t h = 0; h < handlers->get_Count(); ++h) {
        ChatMessageEventDelegate* handler = handlers->get_Item(h);
        if (handler == nullptr) continue;
        // Each handler gets the whole batch before the next one starts: with handlers A and B and
        // messages 1 and 2 the calls are A1, A2, B1, B2.
        for (int32_t i = 0; i < messages->get_Count(); ++i) handler->Invoke(messages->get_Item(i));
    }
}

void ChatController::AddMessageHandler(String* name, ChatMessageEventDelegate* handler) {
    // To replace a listener, remove its name first; adding under a name in use changes nothing.
    if (name == nullptr || MessageHandlerTable()->ContainsKey(name)) return;
    MessageHandlerTable()->Add(name, handler);
}

void ChatController::AddConnectHandler(String* name, ChatConnectEventDelegate* handler) {
    if (name == nullptr || ConnectHandlerTable()->ContainsKey(name)) return;
    ConnectHandlerTable()->Add(name, handler);
}

void ChatController::RemoveMessageHandler(String* name) {
    if (name != nullptr) MessageHandlerTable()->Remove(name);
}

void ChatController::RemoveConnectHandler(String* name) {
    if (name != nullptr) ConnectHandlerTable()->Remove(name);
}

void ChatController::RemoveAllMessageHandlers() { MessageHandlerTable()->Clear(); }
void ChatController::RemoveAllConnectHandlers() { ConnectHandlerTable()->Clear(); }

MessageList* ChatController::GetAllChatMessage() {
    // The caller gets a list of its own, so changing it leaves the history as it was. Before Awake
    // it is empty.
    auto* all = managed::New<MessageList>();
    if (chatMessageQueue != nullptr) all->AddRange(chatMessageQueue->ToArray());
    return all;
}

void ChatController::ClerChatMessage() {
    if (chatMessageQueue != nullptr) chatMessageQueue->Clear();
}

void ChatController::AddMessageQueue(ChatMessage* message) {
    if (chatMessageQueue != nullptr) chatMessageQueue->Enqueue(message);
}

void ChatController::SendMessage(String* text) {
    // Only a context is required, not a connection, so text sent during standby is queued.
    if (text == nullptr || text->Length() == 0 || chatContext == nullptr) return;
    String* name = nullptr;
    int32_t id = 0;
    if (!ChatServices::CurrentPlayer(&name, &id)) return;
    ChatContext::AddSendMessage(chatContext, managed::New<ChatMessage>(ChatMessage::MessageType::Player, name,
                                                                       String::New(std::to_string(id)), text));
}

void ChatController::SendActivity(int32_t activityId) {
    // Stricter than SendMessage: an activity is dropped unless the client is connected, and 0
    // counts as no activity.
    if (activityId == 0 || chatContext == nullptr || !ChatContext::IsConnected(chatContext)) return;
    // The activity's number travels as the message text, so 57 is sent as "57", with name and
    // player id left empty.
    ChatContext::AddSendMessage(
        chatContext, managed::New<ChatMessage>(ChatMessage::MessageType::Activity, String::New(""), String::New(""),
                                               String::New(std::to_string(activityId))));
}

void ChatController::LogoutChatRoom() {
    // Failure is only logged; nothing waits for the logout to finish.
    ChatServices::LogoutChatRoom(
        managed::NewDelegate<System::Action>([] { ChatLogger()->Error(String::New("logout chat room failed.")); }));
}

// The client does not depend on this object, so its context must be marked disconnected here or it
// would go on running.
void ChatController::OnDestroy() { DropContext(); }

void ChatController::OnApplicationQuit() {
    LogoutChatRoom();
    DropContext();
}

MORVA_BIND(ChatMessageEventDelegate) {}
MORVA_BIND(ChatConnectEventDelegate) {}

MORVA_BIND(ChatController) {
    using namespace managed;
    // Static members carry this flag to match their declarations, and the names given to Params
    // follow the declared parameter order.
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_GETTER(Instance, kStatic);
    MORVA_METHOD(StartupConnect).Params("roomNumber, onSuccess, onError");
    MORVA_METHOD(Connect).Params("roomNumber, onSuccess, onError");
    MORVA_METHOD(ConnectIrc).Params("roomNumber, onSuccess, onError, showLoading");
    MORVA_METHOD(Disconnect);
    MORVA_METHOD(IsConnected);
    MORVA_METHOD(AddMessageHandler, kStatic).Params("name, handler");
    MORVA_METHOD(AddConnectHandler, kStatic).Params("name, handler");
    MORVA_METHOD(RemoveMessageHandler, kStatic).Params("name");
    MORVA_METHOD(RemoveConnectHandler, kStatic).Params("name");
    MORVA_METHOD(RemoveAllMessageHandlers, kStatic);
    MORVA_METHOD(RemoveAllConnectHandlers, kStatic);
    MORVA_METHOD(GetAllChatMessage);
    MORVA_METHOD(ClerChatMessage);
    MORVA_METHOD(SendMessage).Params("text");
    MORVA_METHOD(SendActivity).Params("activityId");
    MORVA_METHOD(LogoutChatRoom, kStatic);
    MORVA_METHOD(AddMessageQueue).Params("message");
    MORVA_PROPERTY(AccessOriginScene);
    MORVA_PROPERTY(IsOpend);
    MORVA_PROPERTY(CurrentRoomNumber);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(OnApplicationQuit);
}

}  // namespace Vantor::Menus::Chat
