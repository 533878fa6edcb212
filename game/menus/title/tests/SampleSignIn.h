#pragma once
// The title's own account steps against the sample server, for suites that play the client against it: the
// registration (when asked) and the login with the sample server's account key. `frames` runs frames until its
// condition holds; `beforeLogin`, when given, runs between the two. Answers "" once signed in, else the step that
// failed and why.
#include <functional>
#include <string>

#include "framework/accounts/AccountValues.h"
#include "game/common/InitializeFailureMessage.h"
#include "game/menus/title/TitleCommands.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "tools/sample-server/SampleCertificates.h"

namespace titletest {

inline std::string SignInToSampleServer(bool registerFirst,
                                        const std::function<void(const std::function<bool()>&)>& frames,
                                        const std::function<void()>& beforeLogin = {}) {
    using namespace Vantor::Menus::Title;
    System::String* publicKey = System::String::New(::SampleAccountPublicKeyXml());
    int calls = 0;
    bool ok = false;
    std::string message;
    auto step = [&] {
        calls = 0;
        return managed::NewDelegate<StepCallback>(
            [&calls, &ok, &message](bool done, Vantor::Menus::Initialize::InitializeFailureMessage* failure) {
                ++calls;
                ok = done;
                message = failure != nullptr && failure->get_Message() != nullptr ? failure->get_Message()->ToUTF8()
                                                                                  : std::string();
            });
    };
    if (registerFirst) {
        AuthenticationCommand::CreateUser(publicKey, step());
        frames([&] { return calls > 0; });
        if (!ok) return "register: " + message;
    }
    if (beforeLogin) beforeLogin();
    managed::New<LoginCommand>(nullptr)->Login(publicKey, step());
    frames([&] { return calls > 0; });
    if (!ok) return "login: " + message;
    if (!Pinwale::Accounts::SessionKey::Exists()) return "login: no session key";
    return {};
}

}  // namespace titletest
