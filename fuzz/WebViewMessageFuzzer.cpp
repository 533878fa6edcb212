// A page's message through the web view bridge: the input is the text the page bridge delivers. It is
// parsed (never null; a message with a part that is no pair or a repeated key gives an empty map), then
// both actions run over the map on the scene manager: a screen change that fails is logged, commands
// close a popup that is not shown and may show the common popup. No exception may escape either action.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/logging/Logger.h"
#include "game/common/CommonPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/WebViewBridge.h"
#include "game/common/WebViewPopup.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {

using Vantor::Utils::WebView;

void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        setup.standingClock = true;  // the popups and the resource manager read the game time
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        return true;
    }();
    (void)started;
}

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_web_view_message: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWorld();
    System::String* message = System::String::New(std::string_view(reinterpret_cast<const char*>(data), size));
    WebView::ParamsDictionary* map = nullptr;
    if (System::Exception* e = managed::CatchManaged([&] { map = WebView::JsParamsToDict(message); }))
        Fault("parse: " + managed::ToUTF8(e->ToString()));
    if (map == nullptr) Fault("parse gave null");
    Vantor::Common::SceneManager::ResetForTests();
    if (System::Exception* e = managed::CatchManaged([&] { WebView::ChangeScene(map); }))
        Fault("scene: " + managed::ToUTF8(e->ToString()));
    if (System::Exception* e = managed::CatchManaged([&] { WebView::ExecCommand(map); }))
        Fault("command: " + managed::ToUTF8(e->ToString()));
    Vantor::Common::CommonPopup::ResetForTests();
    Vantor::Common::WebViewPopup::ResetForTests();
    return 0;
}
