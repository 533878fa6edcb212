#pragma once
// The chat's one long-lived object on the main thread: logs the player into a chat room through the
// game server, starts one IRC client per room, waits for it to be in the channel, hands every
// received message to the named listeners once per frame, keeps the last 150 messages for the chat
// screen, queues what the player sends, notices a lost connection and offers the screens a
// reconnect. It lives on an object made from its prefab that survives level loads.
//
// Each attempt owns its context: a room-login answer that arrives after a newer attempt began is
// dropped, and an attempt's wait for the channel looks only at its own context, so an older wait
// neither reports the newer attempt nor abandons it.
#include <cstdint>

#include "game/common/Scenes.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class Action;
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace Vantor::Utils {
template <class T>
class FixedSizeQueue;
}

namespace Vantor::Menus::Chat {

class ChatMessage;

class ChatMessageEventDelegate : public managed::DelegateOf<void(ChatMessage*)> {
    MORVA_CLASS("Vantor.Menus.Chat", ChatMessageEventDelegate, System::MulticastDelegate)
};
class ChatConnectEventDelegate : public managed::DelegateOf<void(System::String*)> {
    MORVA_CLASS("Vantor.Menus.Chat", ChatConnectEventDelegate, System::MulticastDelegate)
};

class ChatController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Chat", ChatController, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* ChatPrefabPath = "Menus/Chat/ChatController";
    static constexpr const char* DictionaryKeyChatConnectionRefused = "ui_chat_connection_refused";
    static constexpr const char* DictionaryKeyLoginChatRoomFailed = "ui_chat_login_chat_room_failed";
    static constexpr const char* DictionaryKeyChatRoomNumberLabel = "ui_chat_room_number_label";
    static constexpr const char* DictionaryKeyChatBtnTextChange = "ui_chat_room_change_btn_label";
    static constexpr const char* DictionaryKeyChatBtnTextReconnect = "ui_chat_btn_text_reconnect";
    static constexpr const char* MConstantIdActivityFlowRestrictionInterval = "activity_flow_restriction_interval";
    static constexpr const char* MConstantIdActivityFlowRestrictionLimitCount = "activity_flow_restriction_limit_count";
    static constexpr int32_t IrcConnectTimeout = 30;
    static constexpr int32_t MaxChatMessageCount = 150;
    static constexpr const char* HandlerNameQueue = "QUEUE";
    static constexpr const char* HandlerNameUpdate = "UPDATE";
    static constexpr const char* HandlerNameUpdateOneLinerChat = "ONE_LINER_CHAT";
    static constexpr const char* HandlerNameRoomBtnSelect = "ROOMBTN_SELECT";
    static constexpr const char* HandlerNameRoomBtnReconnect = "ROOMBTN_RECONNECT";

    // The controller, made from its prefab on first use; null when the prefab cannot be made.
    static ChatController* get_Instance();

    void StartupConnect(System::String* roomNumber, System::Action* onSuccess, System::Action* onError);
    // With the loading indicator. An empty room number lets the server choose.
    void Connect(System::String* roomNumber, System::Action* onSuccess, System::Action* onError);
    void ConnectIrc(System::String* roomNumber, System::Action* onSuccess, System::Action* onError, bool showLoading);
    void Disconnect();
    bool IsConnected();

    // A name already present keeps its first listener.
    static void AddMessageHandler(System::String* name, ChatMessageEventDelegate* handler);
    static void AddConnectHandler(System::String* name, ChatConnectEventDelegate* handler);
    static void RemoveMessageHandler(System::String* name);
    static void RemoveConnectHandler(System::String* name);
    static void RemoveAllMessageHandlers();
    static void RemoveAllConnectHandlers();

    // The kept history, oldest first.
    System::Collections::Generic::List<ChatMessage*>* GetAllChatMessage();
    void ClerChatMessage();
    void SendMessage(System::String* text);
    void SendActivity(int32_t activityId);
    static void LogoutChatRoom();
    void AddMessageQueue(ChatMessage* message);

    Vantor::Common::Scenes get_AccessOriginScene() const { return AccessOriginScene; }
    void set_AccessOriginScene(Vantor::Common::Scenes value) { AccessOriginScene = value; }
    bool get_IsOpend() const { return IsOpend; }
    void set_IsOpend(bool value) { IsOpend = value; }
    System::String* get_CurrentRoomNumber() const { return CurrentRoomNumber; }
    void set_CurrentRoomNumber(System::String* value) { CurrentRoomNumber = value; }

    void Awake();
    void Start();
    void Update();
    void OnDestroy();
    void OnApplicationQuit();

    // The current attempt's context (tests).
    System::Object* get_ChatContextForTests() const { return chatContext; }

  private:
    void OnLoginChatRoom(int32_t attempt, System::Object* answer, System::Action* onSuccess, System::Action* onError);
    void OnLoginChatRoomFailed(int32_t attempt, System::Action* onError, bool showLoading);
    managed::Enumerator WaitIrcConnect(System::Object* context, System::Action* onSuccess, System::Action* onError);
    void HandleChatMessage();
    void AddSystemMessage(const char* dictKey);
    void DropContext();

    System::Object* chatContext = nullptr;
    Utils::FixedSizeQueue<ChatMessage*>* chatMessageQueue = nullptr;
    Vantor::Common::Scenes AccessOriginScene = Vantor::Common::Scenes::None;
    bool IsOpend = false;
    System::String* CurrentRoomNumber = nullptr;
    int32_t attempt_ = 0;
};

}  // namespace Vantor::Menus::Chat
