// Chat lines from other players as the screens show them: a name, an id and a text from the input
// (split at the first two 0x00 bytes; the selector byte picks the kind and the place) through the
// one-line shortening and the colouring. For a player's line nothing of the sender's making may
// survive as markup: the only codes in what is shown are the name colour, its end and, for a decimal
// id, the link to that id and its end. Bots' lines are shown as received and only have to be shown.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/core/logging/Logger.h"
#include "game/menus/chat/ChatMessage.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"
#include "ui-toolkit/core/text/LiroText.h"

namespace {
using Vantor::Menus::Chat::ChatMessage;

void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        return true;
    }();
    (void)started;
}

bool IsDecimal(std::u16string_view text) {
    if (text.empty()) return false;
    for (char16_t c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Every code in the shown line must be one the line's own markup puts there.
void CheckCodes(System::String* shown, System::String* id) {
    const std::u16string_view text = shown->View();
    const std::u16string link = u"[url=" + std::u16string(id->View()) + u"]";
    int links = 0;
    for (int32_t i = 0; i < shown->Length(); ++i) {
        if (text[size_t(i)] != u'[') continue;
        int32_t end = i;
        if (!LiroText::ParseSymbol(shown, end)) continue;
        const std::u16string_view code = text.substr(size_t(i), size_t(end - i));
        const bool allowed = code == u"[98FF91]" || code == u"[-]" || code == u"[/url]" ||
                             (IsDecimal(id->View()) && code == link && ++links == 1);
        if (!allowed) {
            std::fprintf(stderr, "fuzz_chat_message: a code of the sender's making: %s in %s\n",
                         managed::ToUTF8(System::String::NewUtf16(code)).c_str(), managed::ToUTF8(shown).c_str());
            std::abort();
        }
        i = end - 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Before any input check: libFuzzer's first, empty call starts it outside the runs it counts (fuzz/README.md).
    StartWorld();
    if (size < 1) return 0;
    const uint8_t selector = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t first = rest.find('\0');
    const size_t second = first == std::string_view::npos ? std::string_view::npos : rest.find('\0', first + 1);
    const std::string_view name = rest.substr(0, first);
    const std::string_view id =
        first == std::string_view::npos ? std::string_view() : rest.substr(first + 1, second - first - 1);
    const std::string_view text = second == std::string_view::npos ? std::string_view() : rest.substr(second + 1);

    const auto type = ChatMessage::MessageType(selector & 3);
    const auto place = ChatMessage::DisplaySceneType((selector >> 2) % 3);
    auto* message =
        managed::New<ChatMessage>(type, System::String::New(name), System::String::New(id), System::String::New(text));
    System::String* shown = nullptr;
    System::Exception* error = managed::CatchManaged([&] { shown = message->GetMessage(place); });
    if (error != nullptr) {
        std::fprintf(stderr, "fuzz_chat_message: %s\n", managed::ToUTF8(error->ToString()).c_str());
        std::abort();
    }
    if (type == ChatMessage::MessageType::Player) CheckCodes(shown, message->get_PlayerId());
    return 0;
}
