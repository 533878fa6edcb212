// An invitation link's launch arguments as the plug-in hands them to the game's receiver: the input is
// the whole argument text ("<code>/<campaign>/<share type>", percent-encoded). Nothing may throw; either
// all three values are stored or none, and no player is logged in, so no invitation is ever ready.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/logging/Logger.h"
#include "game/common/FriendsInvitationManager.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/ScriptingSetup.h"

namespace {
using MorvaEngine::PlayerPrefs;
using Vantor::Managers::FriendsInvitationManager;

managed::StaticRoot<FriendsInvitationManager> s_receiver{managed::StaticImage::Other};
const char* const kKeys[] = {"PrefKeyInvitationCode", "PrefKeyCampaignID", "PrefKeyShareType"};

void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        setup.privateApplicationFolder = true;  // the preference store is saved at every invitation
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        auto* object = managed::New<MorvaEngine::GameObject>(System::String::New("FriendsInvitationMessageReceiver"));
        s_receiver = object->AddComponent<FriendsInvitationManager>();
        return true;
    }();
    (void)started;
}

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_invitation_args: %s\n", what.c_str());
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWorld();
    for (const char* key : kKeys) PlayerPrefs::DeleteKey(System::String::New(key));
    System::String* args = System::String::New(std::string(reinterpret_cast<const char*>(data), size));
    System::Exception* error = managed::CatchManaged([&] { s_receiver.Get()->OnLaunchArgumentsReceived(args); });
    if (error) Fault(managed::ToUTF8(error->ToString()));
    int stored = 0;
    for (const char* key : kKeys) stored += PlayerPrefs::HasKey(System::String::New(key)) ? 1 : 0;
    if (stored != 0 && stored != 3) Fault("only some of the invitation's values were stored");
    if (FriendsInvitationManager::IsInvitationCodePrepared()) Fault("ready without a logged-in player");
    return 0;
}
