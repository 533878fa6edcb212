// A saved bad status as the quest progress hands it back: the input's lines are the texts of "state_type",
// "effect_time" and "progress" (fewer lines leave keys out). Resuming either takes a type of 0 to 7 with
// finite figures or resumes nothing; it never throws, and what it resumed resumes again from its own save.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/core/logging/Logger.h"
#include "fuzz/GameFuzzWorld.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/StatusEffects.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {
using Vantor::Games::QuestBattle::UI::StateEffectSingle;

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_saved_bad_status: %s\n", what.c_str());
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartGameWorldOnce();
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    auto* saved = managed::New<StateEffectSingle::SavedData>();
    for (const char* key :
         {StateEffectSingle::KeyStateType, StateEffectSingle::KeyEffectTime, StateEffectSingle::KeyProgress}) {
        if (rest.empty()) break;
        const size_t end = rest.find('\n');
        saved->set_Item(System::String::New(key), System::String::New(std::string(rest.substr(0, end))));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    auto* state = managed::New<StateEffectSingle>();
    if (System::Exception* e = managed::CatchManaged([&] { state->Resume(saved, nullptr, nullptr); }))
        Fault("resume threw " + managed::ToUTF8(e->ToString()));
    const int32_t type = int32_t(state->StateType);
    if (type < 0 || type > 7) Fault("type outside the table");
    if (!std::isfinite(state->EffectTime) || !std::isfinite(state->Progress)) Fault("figures not finite");
    auto* again = managed::New<StateEffectSingle>();
    if (System::Exception* e = managed::CatchManaged([&] { again->Resume(state->ToDictionary(), nullptr, nullptr); }))
        Fault("resume of a save threw " + managed::ToUTF8(e->ToString()));
    // Figures print with the runtime's float text, which may round; the type and finiteness survive.
    if (again->StateType != state->StateType || !std::isfinite(again->EffectTime) || !std::isfinite(again->Progress))
        Fault("a resumed status does not resume from its own save");
    return 0;
}
