// Bytes from the chat server as the chat client reads them: the line reader (byte-order marks, every
// terminator, the line cap) over the bytes in reads of a size the first byte picks, each line taken
// apart and handled as the reading loop does, with a context that records what arrives and a writer
// that drops what is sent. Handling may end the connection only with the failures of a malformed
// line; the connection reaches Connected only through its own JOIN; the history stays within its
// bound; every received message is shown in each place. Input: a selector byte, then the stream.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/logging/Logger.h"
#include "game/menus/chat/ChatContextBridge.h"
#include "game/menus/chat/ChatMessage.h"
#include "game/menus/chat/IrcEvent.h"
#include "game/menus/chat/IrcService.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/net/Streams.h"
#include "platform/managed/net/TextStreams.h"
#include "testsupport/ScriptingSetup.h"

namespace {
using Vantor::Menus::Chat::ChatMessage;
using Vantor::Menus::Chat::IrcConnectState;
using Vantor::Menus::Chat::IrcEvent;
using Vantor::Menus::Chat::IrcService;
using MessageList = managed::List<ChatMessage*>;

// One input is handled at a time: the context is the received list, the state a plain value.
IrcConnectState g_state = IrcConnectState::Standby;

const Vantor::Menus::Chat::ChatContextOperations kFuzzContext = {
    [] { return static_cast<System::Object*>(managed::New<MessageList>()); },
    [](System::Object* c, ChatMessage* m) { static_cast<MessageList*>(c)->Add(m); },
    [](System::Object*, ChatMessage*) {},
    [](System::Object* c) {
        auto* taken = managed::New<MessageList>();
        taken->AddRange(static_cast<MessageList*>(c));
        static_cast<MessageList*>(c)->Clear();
        return taken;
    },
    [](System::Object*) { return managed::New<MessageList>(); },
    [](System::Object*) { g_state = IrcConnectState::Connected; },
    [](System::Object*) { g_state = IrcConnectState::Disconnect; },
    [](System::Object*) { return g_state; },
};

void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        Vantor::Menus::Chat::InstallChatContextOperations(&kFuzzContext);
        return true;
    }();
    (void)started;
}

[[noreturn]] void Fail(const char* what, System::String* line) {
    std::fprintf(stderr, "fuzz_irc_line: %s: %s\n", what, managed::ToUTF8(line).c_str());
    std::abort();
}

// The failures a malformed line may raise while it is handled.
bool IsLineFailure(System::Exception* error) {
    managed::Class* c = managed::GetObjectClass(error);
    return c == managed::ClassOf<System::FormatException>() ||
           c == managed::ClassOf<System::ArgumentOutOfRangeException>() ||
           c == managed::ClassOf<System::NullReferenceException>() ||
           c == managed::ClassOf<System::IndexOutOfRangeException>();
}

bool IsOwnJoin(System::String* line, System::String* nick) {
    IrcEvent* ev = nullptr;
    if (managed::CatchManaged([&] { ev = managed::New<IrcEvent>(line); }) != nullptr) return false;
    return ev->get_EventCode()->View() == u"JOIN" && ev->get_Nick() != nullptr &&
           ev->get_Nick()->View() == nick->View();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Before any input check: libFuzzer's first, empty call starts it outside the runs it counts (fuzz/README.md).
    StartWorld();
    if (size < 1) return 0;
    static const int32_t kBufferSizes[] = {1, 2, 3, 7, 16, 64, 1024, 4096};
    const int32_t bufferSize = kBufferSizes[data[0] & 7];
    g_state = IrcConnectState::Standby;
    auto* received = managed::New<MessageList>();
    auto* service = managed::New<IrcService>(System::String::New("abc"), 1234, System::String::New(""),
                                             System::String::New("#room001"), System::String::New("secret"),
                                             System::String::New("auth_bot"), System::String::New("log_bot"),
                                             System::String::New("news_bot"), received, 10, (data[0] >> 3) & 3);
    service->UseWriterForTests(managed::New<System::IO::StreamWriter>(System::IO::Stream::get_Null()));

    auto* bytes = managed::Array<uint8_t>::New(int32_t(size - 1));
    for (size_t i = 1; i < size; ++i) bytes->begin()[i - 1] = data[i];
    auto* reader = managed::New<System::IO::StreamReader>(managed::New<System::IO::MemoryStream>(bytes), nullptr, true,
                                                          bufferSize);
    reader->set_MaxLineBytes(IrcService::MaxLineBytes);
    for (;;) {
        System::String* line = nullptr;
        System::Exception* readError = managed::CatchManaged([&] { line = reader->ReadLine(); });
        if (readError != nullptr) {
            if (managed::GetObjectClass(readError) != managed::ClassOf<System::IO::IOException>())
                Fail("the reader raised", readError->ToString());
            break;  // a line over the cap ends the connection
        }
        if (line == nullptr) break;
        if (line->Length() > IrcService::MaxLineBytes) Fail("a line beyond the cap", line);
        const bool wasConnected = g_state == IrcConnectState::Connected;
        const bool ownJoin = IsOwnJoin(line, service->get_Nick());
        System::Exception* error = managed::CatchManaged([&] { service->DoIrcEvent(line); });
        if (error != nullptr && !IsLineFailure(error)) Fail("handling raised", error->ToString());
        if (!wasConnected && g_state == IrcConnectState::Connected && !ownJoin)
            Fail("connected without its JOIN", line);
        if (service->get_MessageLogCount() > IrcService::MaxMessageLogCount) Fail("history beyond its bound", line);
        // What arrived is shown everywhere and dropped, as the controller delivers it.
        for (int32_t i = 0; i < received->get_Count(); ++i) {
            ChatMessage* message = received->get_Item(i);
            for (auto place : {ChatMessage::DisplaySceneType::Default, ChatMessage::DisplaySceneType::Action,
                               ChatMessage::DisplaySceneType::OneLiner})
                message->GetMessage(place);
        }
        received->Clear();
        if (error != nullptr || g_state == IrcConnectState::Disconnect) break;
    }
    return 0;
}
