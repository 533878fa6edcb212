// Time texts through the clock's parsing, as master data and responses bring them: TryParse never
// throws and answers the minimum time on failure; Parse throws only FormatException, and agrees
// with TryParse; what parses converts to in-game and local time and to Unix seconds and back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/logging/Logger.h"
#include "fuzz/GameFuzzWorld.h"
#include "game/common/AppTime.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {
void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_app_time_parse: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Vantor::Common::AppTime;
    fuzzsupport::StartGameWorldOnce();
    System::String* text = System::String::New(std::string(reinterpret_cast<const char*>(data), size));
    AppTime::DateTimeOffset tried;
    bool parsed = false;
    if (managed::CatchManaged([&] { parsed = AppTime::TryParse(text, true, tried); }) != nullptr)
        Fail("TryParse threw");
    AppTime::DateTimeOffset strict;
    System::Exception* error = managed::CatchManaged([&] { strict = AppTime::Parse(text, true); });
    if (error != nullptr) {
        if (managed::GetObjectClass(error) != managed::ClassOf<System::FormatException>())
            Fail("Parse threw something other than FormatException");
        if (parsed) Fail("TryParse accepted what Parse refused");
        if (!tried.EqualsExact(AppTime::ToInGameTime(AppTime::DateTimeOffset::MinValue())))
            Fail("a failed TryParse did not answer the minimum time");
        return 0;
    }
    if (!parsed || !strict.EqualsExact(tried)) Fail("Parse and TryParse disagree");
    error = managed::CatchManaged([&] {
        AppTime::ToLocalTime(strict);
        const int64_t seconds = AppTime::ToUnixTime(strict);
        if (AppTime::ToUnixTime(AppTime::FromUnixTime(seconds, false)) != seconds)
            Fail("Unix seconds did not round trip");
    });
    if (error != nullptr && managed::GetObjectClass(error) != managed::ClassOf<System::ArgumentOutOfRangeException>())
        Fail("a conversion threw something other than ArgumentOutOfRangeException");
    return 0;
}
