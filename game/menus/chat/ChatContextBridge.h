#pragma once
// The chat connection's shared context as the chat reaches it: the receive and send lists and the
// connection state that the connection's work items share with the main thread, each behind its own
// lock inside the context. The model's shared context serves these calls; tests and the fuzz target
// may install a recording one instead. A context the table does not know reads Disconnect.
#include <cstdint>

#include "platform/managed/List.h"

namespace System {
class Object;
}

namespace Vantor::Menus::Chat {
class ChatMessage;

// The context's connection state.
enum class IrcConnectState : int32_t { Standby = 0, Connected = 1, Disconnect = 2 };

struct ChatContextOperations {
    System::Object* (*create)();
    void (*addRecvMessage)(System::Object* context, ChatMessage* message);
    void (*addSendMessage)(System::Object* context, ChatMessage* message);
    // A new list with what was queued, oldest first; the queue is emptied in the same step.
    managed::List<ChatMessage*>* (*popRecvMessages)(System::Object* context);
    managed::List<ChatMessage*>* (*popSendMessages)(System::Object* context);
    void (*connectFinish)(System::Object* context);
    void (*disconnect)(System::Object* context);
    IrcConnectState (*state)(System::Object* context);
};

// ops must outlive every use (a static table); null returns to the model's context.
void InstallChatContextOperations(const ChatContextOperations* ops);

namespace ChatContext {
System::Object* Create();
void AddRecvMessage(System::Object* context, ChatMessage* message);
void AddSendMessage(System::Object* context, ChatMessage* message);
managed::List<ChatMessage*>* PopRecvMessages(System::Object* context);
managed::List<ChatMessage*>* PopSendMessages(System::Object* context);
void ConnectFinish(System::Object* context);
void Disconnect(System::Object* context);
bool IsConnectStandby(System::Object* context);
bool IsConnected(System::Object* context);
bool IsDisConnected(System::Object* context);
}  // namespace ChatContext

}  // namespace Vantor::Menus::Chat
