/*
 * Routes each chat context call through a table of function pointers: the installed one when there
 * is one, else a built-in table that forwards to ChatSharedContext. The ChatContext functions turn
 * away a null context before they enter the table, and the built-in table also turns away an
 * object of another type; both give an empty list, Disconnect or no effect. The table pointer is
 * read anew on each call, so a context must be used under the table that created it.
 */
#include "game/menus/chat/ChatContextBridge.h"

#include <atomic>

#include "game/menus/chat/ChatMessage.h"
#include "game/model/ChatSharedContext.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/TypeInfo.h"

namespace Vantor::Menus::Chat {
namespace {
using Model::ChatSharedContext;

// A context that is not the model's is treated as absent.
ChatSharedContext* ModelContext(System::Object* context) { return managed::As<ChatSharedContext*>(context); }

// Entries are matched by position, so they must keep the order of the struct's members. The add
// pair and the pop pair share a signature, so swapping two of them would still compile.
const ChatContextOperations kModelContextOperations = {
    [] { return static_cast<System::Object*>(managed::New<ChatSharedContext>()); },
    [](System::Object* context, ChatMessage* message) {
        if (ChatSharedContext* model = ModelContext(context)) model->AddRecvMessage(message);
    },
    [](System::Object* context, ChatMessage* message) {
        if (ChatSharedContext* model = ModelContext(context)) model->AddSendMessage(message);
    },
    [](System::Object* context) {
        ChatSharedContext* model = ModelContext(context);
        return model != nullptr ? model->PopRecvMessages() : managed::New<managed::List<ChatMessage*>>();
    },
    [](System::Object* context) {
        ChatSharedContext* model = ModelContext(context);
        return model != nullptr ? model->PopSendMessages() : managed::New<managed::List<ChatMessage*>>();
    },
    [](System::Object* context) {
        if (ChatSharedContext* model = ModelContext(context)) model->ConnectFinish();
    },
    [](System::Object* context) {
        if (ChatSharedContext* model = ModelContext(context)) model->Disconnect();
    },
    [](System::Object* context) {
        ChatSharedContext* model = ModelContext(context);
        // The cast carries the number over unchanged, so the model's state must use the same
        // values: 0 standby, 1 connected, 2 disconnected.
        return model != nullptr ? static_cast<IrcConnectState>(model->State()) : IrcConnectState::Disconnect;
    },
};

std::atomic<const ChatContextOperations*> s_chatContextOperations{nullptr};

// The installed table (tests and the fuzz target), else the model's context.
const ChatContextOperations* ContextOperations() {
    // Acquire pairs with the release store in InstallChatContextOperations: a thread that sees the
    // new pointer also sees the table's contents.
    const ChatContextOperations* ops = s_chatContextOperations.load(std::memory_order_acquire);
    return ops != nullptr ? ops : &kModelContextOperations;
}
}  // namespace

void InstallChatContextOperations(const ChatContextOperations* ops) {
    s_chatContextOperations.store(ops, std::memory_order_release);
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
    // An empty list rather than null, so the caller can read its count without a test.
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
// For a null context IsDisConnected is therefore true and the other two are false.
static IrcConnectState ContextStateOf(System::Object* context) {
    const ChatContextOperations* ops = ContextOperations();
    return ops != nullptr && context != nullptr ? ops->state(context) : IrcConnectState::Disconnect;
}
// Each predicate reads the state afresh, so two calls in a row can see different states when a
// work item changes it in between.
bool IsConnectStandby(System::Object* context) { return ContextStateOf(context) == IrcConnectState::Standby; }
bool IsConnected(System::Object* context) { return ContextStateOf(context) == IrcConnectState::Connected; }
bool IsDisConnected(System::Object* context) { return ContextStateOf(context) == IrcConnectState::Disconnect; }
}  // namespace ChatContext

}  // namespace Vantor::Menus::Chat
