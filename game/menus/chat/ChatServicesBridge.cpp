#include "game/menus/chat/ChatServicesBridge.h"

#include <atomic>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace Vantor::Menus::Chat {
namespace {
std::atomic<const ChatServicesOperations*> s_chatServicesOperations{nullptr};

const ChatServicesOperations* ChatServicesTable(PendingHook hook) {
    const ChatServicesOperations* ops = s_chatServicesOperations.load(std::memory_order_acquire);
    if (ops == nullptr) ReportPendingHook(hook);
    return ops;
}
}  // namespace

void InstallChatServicesOperations(const ChatServicesOperations* ops) {
    s_chatServicesOperations.store(ops, std::memory_order_release);
    if (ops != nullptr) {
        FillPendingHook(PendingHook::ChatRoomLogin);
        FillPendingHook(PendingHook::ChatPlayerIdentity);
    }
}

namespace ChatServices {
bool LoginChatRoom(System::String* roomNumber, ChatRoomAnswerDelegate* onSuccess, System::Action* onError,
                   bool showLoading) {
    const ChatServicesOperations* ops = ChatServicesTable(PendingHook::ChatRoomLogin);
    if (ops == nullptr) return false;
    ops->loginChatRoom(roomNumber, onSuccess, onError, showLoading);
    return true;
}

void LogoutChatRoom(System::Action* onError) {
    if (const ChatServicesOperations* ops = ChatServicesTable(PendingHook::ChatRoomLogin)) ops->logoutChatRoom(onError);
}

System::String* AnswerValue(System::Object* answer, ChatRoomValue which) {
    const ChatServicesOperations* ops = ChatServicesTable(PendingHook::ChatRoomLogin);
    System::String* value = ops != nullptr ? ops->answerValue(answer, which) : nullptr;
    return value != nullptr ? value : System::String::New("");
}

bool CurrentPlayer(System::String** name, int32_t* id) {
    const ChatServicesOperations* ops = ChatServicesTable(PendingHook::ChatPlayerIdentity);
    return ops != nullptr && ops->currentPlayer(name, id);
}
}  // namespace ChatServices

MORVA_BIND(ChatRoomAnswerDelegate) {}

}  // namespace Vantor::Menus::Chat
