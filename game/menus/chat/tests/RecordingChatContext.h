#pragma once
// A chat context for the tests and the fuzz target: the receive and send lists and the connection
// state behind one lock, served to the chat through the context bridge, with a record of every state
// the connection passed through.
#include <mutex>
#include <vector>

#include "game/menus/chat/ChatContextBridge.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace managed {
class Image;
}

namespace chattest {

class RecordingChatContext : public System::Object {
    MORVA_CLASS("ChatTests", RecordingChatContext, System::Object)
  public:
    RecordingChatContext();
    using State = Vantor::Menus::Chat::IrcConnectState;

    std::mutex mutex;
    managed::List<Vantor::Menus::Chat::ChatMessage*>* received = nullptr;
    managed::List<Vantor::Menus::Chat::ChatMessage*>* toSend = nullptr;
    State state = State::Standby;
    std::vector<State> states;  // every change, in order

    State Current();
    // Messages received so far as "Type|name|id|text", the list emptied.
    std::vector<std::string> TakeReceived();
};

void RegisterRecordingChatContext(managed::Image* image);
// Installs the recording context's operations into the bridge.
void InstallRecordingChatContext();

}  // namespace chattest
