/*
 * Passes chat messages between threads through two lists and publishes the connection state, and
 * builds the room login data from a JSON answer. Adding and popping share one pair of helpers,
 * called with the list, lock and counter of one direction. Writers hold the write lock while they
 * change a list or the state, and store the matching atomic before letting go. Readers can then
 * test that atomic without locking.
 */
#include "game/model/ChatSharedContext.h"

#include "game/api/JsonReader.h"
#include "game/menus/chat/ChatMessage.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/managed/threading/Threading.h"

namespace Vantor::Model {
namespace {
using System::Threading::ReaderWriterLockSlim;

// Releases the write side also when the work under it raises.
class ChatWriteScope {
  public:
    explicit ChatWriteScope(ReaderWriterLockSlim* lock) : lock_(lock) { lock_->EnterWriteLock(); }
    ~ChatWriteScope() { lock_->ExitWriteLock(); }
    // A copy would leave the write lock a second time when it is destroyed.
    ChatWriteScope(const ChatWriteScope&) = delete;
    ChatWriteScope& operator=(const ChatWriteScope&) = delete;

  private:
    ReaderWriterLockSlim* lock_;
};

System::String* ChatAnswerText(Common::Api::JsonReader* json, const char* key) {
    return json->GetString(System::String::New(key), System::String::New(""));
}
}  // namespace

// Creates the lists and locks up front, because the add, pop and state methods use them without a
// null check. The state starts at Standby through its member initializer.
ChatSharedContext::ChatSharedContext() {
    recvMessage = managed::New<MessageList>();
    recvLock = managed::New<ReaderWriterLockSlim>();
    sendMessage = managed::New<MessageList>();
    sendLock = managed::New<ReaderWriterLockSlim>();
    ircStateLock = managed::New<ReaderWriterLockSlim>();
}

// The list, lock and counter must belong to the same direction; mixing them would let a pop miss
// waiting messages.
void ChatSharedContext::Add(MessageList* list, ReaderWriterLockSlim* lock, std::atomic<int32_t>& count,
                            Menus::Chat::ChatMessage* message) {
    ChatWriteScope scope(lock);
    list->Add(message);
    // Stored while the lock is still held, so the counter matches the list whenever no writer is
    // inside.
    count.store(list->Count(), std::memory_order_release);
}

// An empty direction costs no lock, which suits frequent polling. The caller gets a list of its
// own in either case, never null.
ChatSharedContext::MessageList* ChatSharedContext::Pop(MessageList* list, ReaderWriterLockSlim* lock,
                                                       std::atomic<int32_t>& count) {
    // A message added just now may be missed here; the next pop takes it.
    if (count.load(std::memory_order_acquire) == 0) return managed::New<MessageList>();
    ChatWriteScope scope(lock);
    auto* taken = managed::New<MessageList>();
    // The messages move to a new list and the shared one is emptied, so both sides keep using the
    // same shared list object.
    taken->AddRange(list);
    list->Clear();
    // Must happen under the lock: after it, a concurrent Add could store 1 and have it overwritten
    // by 0, and its message would stay unnoticed until another Add.
    count.store(0, std::memory_order_release);
    return taken;
}

void ChatSharedContext::AddRecvMessage(Menus::Chat::ChatMessage* message) {
    Add(recvMessage, recvLock, recvCount_, message);
}
ChatSharedContext::MessageList* ChatSharedContext::PopRecvMessages() { return Pop(recvMessage, recvLock, recvCount_); }
void ChatSharedContext::AddSendMessage(Menus::Chat::ChatMessage* message) {
    Add(sendMessage, sendLock, sendCount_, message);
}
ChatSharedContext::MessageList* ChatSharedContext::PopSendMessages() { return Pop(sendMessage, sendLock, sendCount_); }

// The lock puts writers in turn, and the release store pairs with the acquire load in State(). The
// previous state isn't checked, so the last call wins.
void ChatSharedContext::SetState(IrcConnectState state) {
    ChatWriteScope scope(ircStateLock);
    connectState.store(static_cast<int32_t>(state), std::memory_order_release);
}
void ChatSharedContext::ConnectFinish() { SetState(IrcConnectState::Connected); }
void ChatSharedContext::Disconnect() { SetState(IrcConnectState::Disconnect); }

LoginChatRoomResponse* LoginChatRoomResponse::CreateFromJson(Common::Api::JsonReader* json) {
    if (json == nullptr) managed::RaiseException("System", "FormatException", "No chat room answer");
    auto* r = managed::New<LoginChatRoomResponse>();
    r->ServerPass = ChatAnswerText(json, ServerPassKey);
    r->Channel = ChatAnswerText(json, ChannelKey);
    r->ChannelPass = ChatAnswerText(json, ChannelPassKey);
    r->AuthBotName = ChatAnswerText(json, AuthBotNameKey);
    r->LogBotName = ChatAnswerText(json, LogBotNameKey);
    r->NewsBotName = ChatAnswerText(json, NewsBotNameKey);
    const int32_t length = r->Channel->Length();
    // Without three characters there is no room number to keep.
    if (length < 3) managed::RaiseException("System", "FormatException", "Chat channel too short for a room number");
    // Keeps the last three characters as text, so leading zeros survive: "room012" has length 7,
    // the cut starts at 4 and gives "012". A channel of exactly three characters is kept whole.
    r->ChannelNumber = managed::StringOps::Substring(r->Channel, length - 3, 3);
    return r;
}

// The atomics aren't bound; bound callers read the state through the three Is... tests.
MORVA_BIND(ChatSharedContext) {
    MORVA_METHOD(AddRecvMessage).Params("message");
    MORVA_METHOD(PopRecvMessages);
    MORVA_METHOD(AddSendMessage).Params("message");
    MORVA_METHOD(PopSendMessages);
    MORVA_METHOD(ConnectFinish);
    MORVA_METHOD(Disconnect);
    MORVA_METHOD(IsConnectStandby);
    MORVA_METHOD(IsConnected);
    MORVA_METHOD(IsDisConnected);
    MORVA_FIELD(recvMessage);
    MORVA_FIELD(recvLock);
    MORVA_FIELD(sendMessage);
    MORVA_FIELD(sendLock);
    MORVA_FIELD(ircStateLock);
}

MORVA_BIND(LoginChatRoomResponse) {
    constexpr uint32_t kStatic = managed::MethodAttr::Public | managed::MethodAttr::Static;
    MORVA_METHOD(CreateFromJson, kStatic).Params("json");
    MORVA_PROPERTY(ServerPass);
    MORVA_PROPERTY(Channel);
    MORVA_PROPERTY(ChannelNumber);
    MORVA_PROPERTY(ChannelPass);
    MORVA_PROPERTY(AuthBotName);
    MORVA_PROPERTY(LogBotName);
    MORVA_PROPERTY(NewsBotName);
}

}  // namespace Vantor::Model
