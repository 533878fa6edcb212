// Answers of the account scheme from outside, through the three readers: account creation, login and
// signed requests (a selector picks which), with the header map as the transport hands it over
// (names as sent) and the body as its text. Only a masked key that is not Base64 may raise; a success
// never comes with an invalid answer, a signature error or an error code.
// Input: a selector byte (bits 0-1: creation, login, signed answer, all three; bit 2: the first line
// is the transport's error text), then "NAME: value" lines up to an empty line, then the body.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/accounts/AccountValues.h"
#include "framework/core/CoreRegistration.h"
#include "framework/network/AccountRequests.h"
#include "framework/network/HTTPResponse.h"
#include "framework/network/SignatureRequest.h"
#include "framework/services/ServicesRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedTextTime.h"
#include "testsupport/ScriptingSetup.h"

namespace {
namespace N = Pinwale::Network;
namespace Acc = Pinwale::Accounts;

// The fixed secrets the seeds are made with (MakeFuzzSeeds.cpp writes the same).
constexpr std::string_view kFuzzCommonKey = "fuzz common key of 32 bytes.....";
constexpr std::string_view kFuzzSessionKey = "fuzz session key of 32 bytes....";
constexpr const char* kFuzzCreateRandom = "0123456789abcdefghijklmnopqrstuv";
constexpr const char* kFuzzLoginRandom = "zyxwvutsrqponmlkjihgfedcba987654";
constexpr const char* kFuzzRequestId = "00112233445566778899aabbccddeeff";

void RegisterAccountFuzzClasses() {
    Pinwale::RegisterFrameworkClasses();
    Pinwale::RegisterServicesClasses();
}

Acc::ByteArray* FuzzBytes(std::string_view bytes) {
    auto* array = Acc::ByteArray::New(static_cast<int32_t>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i) (*array)[static_cast<int32_t>(i)] = static_cast<uint8_t>(bytes[i]);
    return array;
}

void StartAccountFuzzWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.managerClassIDs = true;  // the application cache holds the session key
        setup.registerGameClasses = &RegisterAccountFuzzClasses;
        testsupport::StartScriptingWorld(setup);
        Acc::SessionKey::Store(managed::New<Acc::SessionKey>(FuzzBytes(kFuzzSessionKey)));
        return true;
    }();
    (void)started;
}

// Runs a reader; a FormatException (a masked key that is not Base64) is the only failure it may raise.
template <class F>
void ReadAnswer(F&& read) {
    System::Exception* error = managed::CatchManaged(read);
    if (error != nullptr && error->GetClass()->GetFullName() != "System.FormatException") __builtin_trap();
}

void CheckOutcome(bool success, bool invalid, bool signatureError, int32_t errorCode) {
    if (success && (invalid || signatureError || errorCode != 0)) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartAccountFuzzWorld();
    if (size == 0 || size > (1u << 16)) return 0;
    const uint8_t selector = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

    System::String* errorText = nullptr;
    auto* headers = managed::New<N::HeaderMap>();
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty()) break;
        if ((selector & 4) != 0 && errorText == nullptr) {
            errorText = System::String::New(line);
            continue;
        }
        const size_t colon = line.find(": ");
        if (colon == std::string_view::npos) continue;
        headers->set_Item(System::String::New(line.substr(0, colon)), System::String::New(line.substr(colon + 2)));
    }
    auto* response = managed::New<N::HTTPResponse>(headers, errorText);
    response->set_Text(System::String::New(rest));  // lenient UTF-8, as the transport decodes

    const int reader = selector & 3;
    if (reader == 0 || reader == 3) {
        ReadAnswer([&] {
            auto* answer = managed::New<N::CreateAccountResponse>(
                response, managed::New<Acc::RandomString>(System::String::New(kFuzzCreateRandom)));
            CheckOutcome(answer->get_IsSuccess(), answer->get_IsInvalidResponse(), false, answer->get_ErrorCode());
            if (answer->get_IsSuccess() != (answer->get_CommonKey() != nullptr)) __builtin_trap();
        });
    }
    auto* requestId = managed::New<Acc::RequestId>(System::String::New(kFuzzRequestId));
    if (reader == 1 || reader == 3) {
        ReadAnswer([&] {
            auto* answer = managed::New<N::LoginResponse>(
                response,
                managed::New<Acc::CommonKey>(managed::corlib::Managed::ToBase64String(FuzzBytes(kFuzzCommonKey))),
                managed::New<Acc::RandomString>(System::String::New(kFuzzLoginRandom)), requestId);
            CheckOutcome(answer->get_IsSuccess(), answer->get_IsInvalidResponse(), answer->get_IsSignatureError(),
                         answer->get_ErrorCode());
            if (answer->get_IsSuccess() != (answer->get_SessionKey() != nullptr)) __builtin_trap();
            if (answer->get_ExpectedAuthCount() != nullptr && answer->get_ExpectedAuthCount()->get_Value() < 0)
                __builtin_trap();
        });
    }
    if (reader == 2 || reader == 3) {
        ReadAnswer([&] {
            auto* answer = managed::New<N::SignatureResponse>(response, requestId);
            CheckOutcome(answer->get_IsSuccess(), answer->get_IsInvalidResponse(), answer->get_IsSignatureError(),
                         answer->get_ErrorCode());
        });
    }
    return 0;
}
