// A game server answer through the request base's two answer handlers with a fixed session key: the
// first byte picks the handler (bit 0: signed or plain), whether the answer is signed right for the
// request (bit 1) and its status (bits 2-3); then header lines "Name: value" up to an empty line
// ("X-ERROR-CODE", "X-ERROR-DICTKEY", "X-SIGNATURE" among them), then the body. The answer goes
// through the signature check, the central error handling with the custom values of the body, or the
// success path and its bookkeeping, which is then delivered. No exception may leave a handler; the
// caller hears exactly once, or not at all when the error handling took the answer.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "framework/accounts/AccountValues.h"
#include "framework/accounts/Signatures.h"
#include "framework/core/logging/Logger.h"
#include "framework/network/HTTPResponse.h"
#include "framework/network/SignatureRequest.h"
#include "game/api/BaseApiRequest.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SimpleRequest.h"
#include "game/common/SimpleThread.h"
#include "game/common/World.h"
#include "game/startup/GameRegistration.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {
using Vantor::Common::HTTPResponseWrapper;
using Vantor::Common::Api::BaseApiRequest;

void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        setup.standingClock = true;  // answers reach the resource manager, whose reaper reads the game time
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        auto* key = managed::Array<uint8_t>::New(32);
        for (int32_t i = 0; i < 32; ++i) key->Get()[i] = uint8_t(i * 7 + 1);
        Pinwale::Accounts::SessionKey::Store(managed::New<Pinwale::Accounts::SessionKey>(key));
        ios::DeploymentSettings deployment;
        deployment.SetString("apiHost", "https://127.0.0.1:9/");  // never reached: nothing is sent
        ios::SetMainDeploymentSettings(deployment);
        Vantor::Common::World::SelectWorld(Vantor::Common::WorldType::Japan);
        Vantor::Common::PlayerPrefsManager::SetString(System::String::New("device-id"), System::String::New("fuzz"));
        return true;
    }();
    (void)started;
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_api_response: %s\n", what);
    std::abort();
}

// Delivers the bookkeeping the handlers handed to the thread pool, so nothing piles up between inputs.
void DrainThreadPoolWork() {
    Vantor::Common::SimpleThread* thread = Vantor::Common::SimpleThread::get_Instance();
    for (int i = 0; i < 2000 && thread->get_PendingCount() > 0; ++i) {
        thread->Update();
        if (thread->get_PendingCount() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Before any input check: libFuzzer's first, empty call starts it outside the runs it counts (fuzz/README.md).
    StartWorld();
    if (size < 1) return 0;
    const uint8_t selector = data[0];
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    auto* headers = managed::New<Pinwale::Network::HeaderMap>();
    size_t at = 0;
    while (at < input.size()) {
        size_t end = input.find('\n', at);
        if (end == std::string::npos) end = input.size();
        const std::string line = input.substr(at, end - at);
        at = end + 1;
        if (line.empty()) break;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        for (char& c : name) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
        std::string value = line.substr(colon + 1);
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        headers->set_Item(System::String::New(name), System::String::New(value));
    }
    System::String* body = System::String::New(at < input.size() ? input.substr(at) : std::string());
    const bool signedRequest = (selector & 1) == 0;
    static const Pinwale::Network::HTTPStatus kStatuses[] = {
        Pinwale::Network::HTTPStatus::OK, Pinwale::Network::HTTPStatus::BadRequest,
        Pinwale::Network::HTTPStatus::InternalServerError, Pinwale::Network::HTTPStatus::RequestTimeout};

    int heard = 0;
    auto* api = managed::New<BaseApiRequest>();
    Pinwale::Network::HTTPRequest* request = nullptr;
    if (System::Exception* refused = managed::CatchManaged([&] {
            request = api->CreateApiRequest(
                System::String::New("fuzz/answer"),
                managed::NewDelegate<BaseApiRequest::SuccessCallback>([&heard](System::String*) { ++heard; }),
                managed::NewDelegate<BaseApiRequest::ErrorCallback>([&heard](HTTPResponseWrapper*) { ++heard; }),
                signedRequest, 0, false, true);
        })) {
        std::fprintf(stderr, "fuzz_api_response: %s\n", managed::ToUTF8(refused->ToString()).c_str());
        Fail("the request could not be made");
    }
    if (signedRequest && (selector & 2) != 0) {
        auto* signedOne = managed::As<Pinwale::Network::SignatureRequest*>(request);
        headers->set_Item(System::String::New("X-SIGNATURE"),
                          Pinwale::Accounts::ResponseSignature::Create(Pinwale::Accounts::SessionKey::Resolve(),
                                                                       signedOne->get_RequestId(), body)
                              ->ToString());
    }
    auto* response = managed::New<Pinwale::Network::HTTPResponse>(headers, nullptr);
    response->set_Status(kStatuses[(selector >> 2) & 3]);
    response->set_Text(body);
    System::Exception* error = managed::CatchManaged([&] {
        if (signedRequest) {
            api->SignatureRequestResponse(request, response);
        } else {
            api->PostRequestResponse(request, response);
        }
    });
    if (error != nullptr) {
        std::fprintf(stderr, "fuzz_api_response: %s\n", managed::ToUTF8(error->ToString()).c_str());
        std::abort();
    }
    if (heard > 1) Fail("the caller heard twice");
    if (managed::CatchManaged([] { DrainThreadPoolWork(); }) != nullptr) Fail("the bookkeeping threw");
    return 0;
}
