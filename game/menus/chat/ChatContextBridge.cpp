#include "game/menus/chat/ChatContextBridge.h"

#include <atomic>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "game/menus/chat/ChatMessage.h"
#include "platform/managed/Object.h"

namespace Vantor::Menus::Chat {
namespace {
std::atomic<const ChatContextOperations*> s_chatContextOperations{nullptr};

// The installed table, or null after reporting the pending hook.
const ChatContextOperations* ContextOperations() {
    const ChatContextOperations* ops = s_chatContextOperations.load(std::memory_order_acquire);
    if (ops == nullptr) ReportPendingHook(PendingHook::ChatSharedContextModel);
    return ops;
}
}  // namespace

void InstallChatContextOperations(const ChatContextOperations* ops) {
    s_chatContextOperations.store(ops, std::memory_order_release);
    if (ops != nullptr) FillPendingHook(PendingHook::ChatSharedContextModel);
}

namespace ChatContext {
System::Object* Create() {
    const ChatContextOperations* ops = ContextOperations();
    return ops != nullptr ? ops->create() : nullptr;
}
void AddRecvMessage(System::Object* context, ChatMessage* message) {
    if (const ChatContextOperations* ops = ContextOperations(); ops != nullptr && context != nullptr)
        ops->addRecvMessage(context, message);
}
void AddSendMessage(System::Object* context, ChatMessage* message) {
    if (const ChatContextOperations* ops = ContextOperations(); ops != nullptr && context != nullptr)
        ops->addSendMessage(context, message);
}
managed::List<ChatMessage*>* PopRecvMessages(System::Object* context) {
    if (const ChatContextOperations* ops = ContextOperations(); ops != nullptr && context != nullptr)
        return ops->popRecvMessages(context);
    return managed::New<managed::List<ChatMessage*>>();
}
managed::List<ChatMessage*>* PopSendMessages(System::Object* context) {
    if (const ChatContextOperations* ops = ContextOperations(); ops != nullptr && context != nullptr)
        return ops->popSendMessages(context);
    return managed::New<managed::List<ChatMessage*>>();
}
void ConnectFinish(System::Object* context) {
    if (const ChatContextOperations* ops = ContextOperations(); ops != nullptr && context != nullptr)
        ops->connectFinish(context);
}
void Disconnect(System::Object* context) {
    if (const ChatContextOperations* ops = ContextOperations(); ops != nullptr && context != nullptr)
        ops->disconnect(context);
}
static IrcConnectState ContextStateOf(System::Object* context) {
    const ChatContextOperations* ops = ContextOperations();
    return ops != nullptr && context != nullptr ? ops->state(context) : IrcConnectState::Disconnect;
}
bool IsConnectStandby(System::Object* context) { return ContextStateOf(context) == IrcConnectState::Standby; }
bool IsConnected(System::Object* context) { return ContextStateOf(context) == IrcConnectState::Connected; }
bool IsDisConnected(System::Object* context) { return ContextStateOf(context) == IrcConnectState::Disconnect; }
}  // namespace ChatContext

}  // namespace Vantor::Menus::Chat
