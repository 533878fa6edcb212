/*
 * Backs the chat bridge with an in-memory context: the functions of the operations table append
 * messages, swap out whole lists and set the connection state under the context's mutex. The
 * table's first entry creates the context, and the others cast the object they are handed back to
 * it. A test then reads the outcome through TakeReceived, Current and the list of states.
 */
#include "game/menus/chat/tests/RecordingChatContext.h"

#include <string>

#include "game/menus/chat/ChatMessage.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace chattest {
namespace {
using Vantor::Menus::Chat::ChatMessage;
using MessageList = managed::List<ChatMessage*>;

// The cast is unchecked, so the object must really be a RecordingChatContext.
RecordingChatContext* Of(System::Object* context) { return static_cast<RecordingChatContext*>(context); }

// The filled list is swapped for a new empty one under the lock, so the caller can walk the
// returned list without the lock while other threads go on adding. The mutex is not recursive: a
// caller must not hold it already.
MessageList* PopAll(RecordingChatContext* context, MessageList*& list) {
    std::lock_guard<std::mutex> lock(context->mutex);
    MessageList* taken = list;
    list = managed::New<MessageList>();
    return taken;
}

void SetState(System::Object* context, RecordingChatContext::State state) {
    std::lock_guard<std::mutex> lock(Of(context)->mutex);
    // The record starts empty, without the initial Standby; Connected, Disconnect, Disconnect
    // leaves two entries in it.
    Of(context)->state = state;
    // The states gone through: both of a connection's loops end the service when its socket closes, so the same
    // state may be set twice in a row.
    if (Of(context)->states.empty() || Of(context)->states.back() != state) Of(context)->states.push_back(state);
}

// The entries fill the struct by position, so their order must match that of its members.
const Vantor::Menus::Chat::ChatContextOperations kRecordingOperations = {
    [] { return static_cast<System::Object*>(managed::New<RecordingChatContext>()); },
    [](System::Object* c, ChatMessage* m) {
        std::lock_guard<std::mutex> lock(Of(c)->mutex);
        Of(c)->received->Add(m);
    },
    [](System::Object* c, ChatMessage* m) {
        std::lock_guard<std::mutex> lock(Of(c)->mutex);
        Of(c)->toSend->Add(m);
    },
    [](System::Object* c) { return PopAll(Of(c), Of(c)->received); },
    [](System::Object* c) { return PopAll(Of(c), Of(c)->toSend); },
    [](System::Object* c) { SetState(c, RecordingChatContext::State::Connected); },
    [](System::Object* c) { SetState(c, RecordingChatContext::State::Disconnect); },
    [](System::Object* c) { return Of(c)->Current(); },
};

const char* TypeName(ChatMessage::MessageType type) {
    switch (type) {
        case ChatMessage::MessageType::System:
            return "System";
        case ChatMessage::MessageType::Notice:
            return "Notice";
        case ChatMessage::MessageType::Player:
            return "Player";
        case ChatMessage::MessageType::Activity:
            return "Activity";
    }
    // Reached only by a value outside the enumerators above.
    return "?";
}
}  // namespace

RecordingChatContext::RecordingChatContext()
    : received(managed::New<MessageList>()), toSend(managed::New<MessageList>()) {}

RecordingChatContext::State RecordingChatContext::Current() {
    std::lock_guard<std::mutex> lock(mutex);
    return state;
}

std::vector<std::string> RecordingChatContext::TakeReceived() {
    // PopAll has released the lock by the time it returns, so the texts are built without holding
    // it.
    MessageList* taken = PopAll(this, received);
    std::vector<std::string> out;
    for (int32_t i = 0; i < taken->get_Count(); ++i) {
        ChatMessage* m = taken->get_Item(i);
        // A Player message "hi" from "Ann" with the id "7" becomes "Player|Ann|7|hi".
        out.push_back(std::string(TypeName(m->get_LogType())) + "|" + managed::ToUTF8(m->get_PlayerName()) + "|" +
                      managed::ToUTF8(m->get_PlayerId()) + "|" + managed::ToUTF8(m->get_Message()));
    }
    return out;
}

MORVA_BIND(RecordingChatContext) {}

void RegisterRecordingChatContext(managed::Image* image) { managed::ClassList<RecordingChatContext>::Register(image); }

void InstallRecordingChatContext() { Vantor::Menus::Chat::InstallChatContextOperations(&kRecordingOperations); }

}  // namespace chattest
