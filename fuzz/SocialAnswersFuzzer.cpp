// The social network's answers as the game reads them: a sign-in (login, then the profile), then the friend
// list ("me/friends"), each answered from the input (selector bits 0 and 1: the request fails with the
// text instead; the texts are split at the first NUL) through the plug-in's managed side into the game's
// social-network command, and a friend list that arrives into the friends upload's request text. A sign-in
// ends exactly once, in success only with a profile id; the friend list's handler runs exactly once, with
// an error or a list; the upload's text is a JSON object with one entry per friend, or (as its design says)
// NullReferenceException for a friend without picture data. No other exception may leave an answer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/lang/Callables.h"
#include "fuzz/GameFuzzWorld.h"
#include "game/common/GameAccountManager.h"
#include "game/common/User.h"
#include "game/model/InvitationModels.h"
#include "platform/ios/SocialNetworkSdk.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/managed/json/Json.h"

namespace {
using Vantor::Common::FacebookApiCommand;

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_social_answers: %s\n", what.c_str());
    std::abort();
}

struct SignIn {
    int successes = 0;
    int errors = 0;
};
struct Friends {
    int calls = 0;
    System::String* error = nullptr;
    System::Object* result = nullptr;
};

void CheckUpload(Vantor::Model::FacebookApiFriendsResult* friends) {
    bool writable = true;
    for (int32_t i = 0; i < friends->data->Count(); ++i) {
        Vantor::Model::FacebookApiFriend* f = (*friends->data)[i];
        if (f == nullptr) Fault("a null friend");
        if (f->picture == nullptr || f->picture->data == nullptr) writable = false;
    }
    System::String* text = nullptr;
    System::Exception* error = managed::CatchManaged(
        [&] { text = managed::New<Vantor::Model::UpdateFacebookFriendsRequest>(friends)->ToJsonString(); });
    if (error != nullptr) {
        if (writable || managed::GetObjectClass(error) != managed::ClassOf<System::NullReferenceException>())
            Fault("the upload raised " + managed::ToUTF8(error->ToString()));
        return;
    }
    if (!writable) Fault("a friend without picture data was written");
    System::Object* value = nullptr;
    if (!managed::json::TryParse(text, value) || managed::json::KindOf(value) != managed::json::Kind::Object)
        Fault("the upload's text is no JSON object");
    System::Object* list = nullptr;
    if (!static_cast<managed::json::JsonObject*>(value)->TryGetValue(MORVA_LITERAL("data"), &list) ||
        managed::json::KindOf(list) != managed::json::Kind::Array ||
        static_cast<managed::json::JsonArray*>(list)->Count() != friends->data->Count())
        Fault("the upload's text does not hold every friend");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Before any input check: libFuzzer's first, empty call starts it outside the runs it counts (fuzz/README.md).
    fuzzsupport::StartGameWorldOnce();
    if (size == 0) return 0;
    ios::social::ResetSocialNetworkForTests();
    Vantor::Common::User::set_DataLink(nullptr);
    const uint8_t selector = data[0];
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t nul = rest.find('\0');
    const std::string profile = rest.substr(0, nul);
    const std::string graph = nul == std::string::npos ? std::string() : rest.substr(nul + 1);

    System::Exception* escaped = managed::CatchManaged([&] {
        auto* command = managed::New<FacebookApiCommand>();
        SignIn signIn;
        command->Authenticate(managed::NewDelegate<System::Action>([&signIn] { ++signIn.successes; }),
                              managed::NewDelegate<Pinwale::Action<bool>>([&signIn](bool) { ++signIn.errors; }));
        if (!ios::social::AnswerLogin("token")) Fault("no login waited");
        if (selector & 1) {
            ios::social::FailProfile(profile);
        } else {
            ios::social::AnswerProfile(profile);
        }
        if (signIn.successes + signIn.errors != 1) Fault("a sign-in that did not end exactly once");
        if (signIn.successes == 1 && command->get_Id() == nullptr) Fault("a sign-in without an id");

        Friends friends;
        command->GetFacebookFriends(nullptr, managed::NewDelegate<FacebookApiCommand::FriendsCompletion>(
                                                 [&friends](System::String* error, System::Object* result) {
                                                     ++friends.calls;
                                                     friends.error = error;
                                                     friends.result = result;
                                                 }));
        if (selector & 2) {
            ios::social::FailGraph(graph);
        } else {
            ios::social::AnswerGraph(graph);
        }
        if (friends.calls != 1) Fault("the friend list's handler did not run exactly once");
        if ((friends.error == nullptr) == (friends.result == nullptr)) Fault("neither or both of error and list");
        if (friends.result != nullptr) {
            auto* list = managed::As<Vantor::Model::FacebookApiFriendsResult*>(friends.result);
            if (list == nullptr || list->data == nullptr) Fault("a friend list of another kind");
            CheckUpload(list);
        }
        (void)command->IsSignedIn();
    });
    if (escaped != nullptr) Fault("an answer raised " + managed::ToUTF8(escaped->ToString()));
    return 0;
}
