// Launch URLs through the invitation plug-in: the shell's open-URL notification hands the text to the
// plug-in, which accepts only "…://friends-invitation/code/<code>/…"; two seconds later the launch
// arguments (the URL after its fourth "/") go to the receiver object, whose managed side splits off and
// decodes the code, in the scripting world with the framework's and the services' classes. Anything but
// an invitation URL sends nothing; no exception may leave the receiver.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Classes/MorvaEngineEntry.h"
#include "framework/core/CoreRegistration.h"
#include "framework/core/logging/Logger.h"
#include "framework/plugins/FriendsInvitation.h"
#include "framework/services/ServicesRegistration.h"
#include "platform/ios/Application.h"
#include "platform/ios/SendMessageQueue.h"
#include "platform/ios/URLParts.h"
#include "platform/ios/UserDefaults.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "plugins/ios/QMPCore.h"
#include "plugins/ios/shell/FriendsInvitation.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/ScriptingSetup.h"

namespace {

// Keeps the last code it was given.
class FuzzInvitationReceiver : public FriendsInvitationPlugin::FriendsInvitationMessageReceiver {
    MORVA_CLASS("FuzzInvitation", FuzzInvitationReceiver, FriendsInvitationPlugin::FriendsInvitationMessageReceiver)
  public:
    void OnInvitationCodeReceived(System::String* code, System::String* otherArguments) override {
        if (code == nullptr || otherArguments == nullptr) std::abort();
        ++received;
    }
    int received = 0;
};
MORVA_BIND(FuzzInvitationReceiver) {
    MORVA_METHOD(OnInvitationCodeReceived, managed::kVirtualMethod).Params("code, otherArguments");
}

void RegisterInvitationWorldClasses() {
    Pinwale::RegisterFrameworkClasses();
    Pinwale::RegisterServicesClasses();
    managed::ClassList<FuzzInvitationReceiver>::Register(managed::GetGameImage());
}

void QuietInvitationLog(const char*) {}

FuzzInvitationReceiver* InvitationWorld() {
    static FuzzInvitationReceiver* receiver = [] {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &RegisterInvitationWorldClasses;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        morva::plugins::SetDeviceLogWriter(&QuietInvitationLog);
        char pattern[] = "/tmp/morva-fuzz-invitation-XXXXXX";
        const char* folder = ::mkdtemp(pattern);
        ios::SetStandardUserDefaultsPath(std::string(folder != nullptr ? folder : "/tmp") + "/UserDefaults.prefs");
        ios::GetFrameClock().SetStepped(0.5);
        morva::plugins::FIManager::sharedManager();  // listens for opened URLs
        auto* object = managed::New<MorvaEngine::GameObject>(System::String::New("FriendsInvitationMessageReceiver"));
        MorvaEngine::Object::DontDestroyOnLoad(object);
        return object->AddComponent<FuzzInvitationReceiver>();
    }();
    return receiver;
}

size_t QueuedInvitationMessages() {
    SendMessageQueue& queue = GetSendMessageQueue();
    std::lock_guard<std::recursive_mutex> lock(queue.Mutex());
    return queue.Count();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInvitationReceiver* receiver = InvitationWorld();
    const std::string url(reinterpret_cast<const char*>(data), size);
    const int before = receiver->received;
    const bool accepted = morva::plugins::FIManager::sharedManager().notifyOpenURL(url);
    if (accepted) {
        const std::optional<ios::URLParts> parts = ios::ParseURL(url);
        if (!parts || parts->host != "friends-invitation" || parts->PathComponents().size() < 3) __builtin_trap();
    }
    for (int turn = 0; turn < 8; ++turn) ios::GetMainRunLoop().RunOnce();  // past the two seconds
    if (QueuedInvitationMessages() != (accepted ? 1u : 0u)) __builtin_trap();
    System::Exception* error = managed::CatchManaged([] { DeliverPluginMessages(); });
    if (error != nullptr || QueuedInvitationMessages() != 0) __builtin_trap();
    if (receiver->received != before + (accepted ? 1 : 0)) __builtin_trap();
    // The receiver's own split, whatever the text.
    error = managed::CatchManaged([receiver, &url] { receiver->OnLaunchArgumentsReceived(System::String::New(url)); });
    if (error != nullptr) {
        std::fprintf(stderr, "fuzz_plugins_invitation_url: %s\n", managed::ToUTF8(error->ToString()).c_str());
        std::abort();
    }
    return 0;
}
