// The string parameters of animation events as the battle's receivers decode them: the sound and the effect
// descriptions. A parameter of too few parts decodes to nothing; an effect parameter of three to nine parts,
// a vector or a flag that does not read (IndexOutOfRangeException, FormatException) is the answer; any other
// exception is a fault. Face offsets are looked up for every face number.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/logging/Logger.h"
#include "fuzz/GameFuzzWorld.h"
#include "game/battle/common/MotionSetting.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {
using Vantor::Games::Common::AnimationEventUtility;

bool IsAnAnswer(System::Exception* e) {
    managed::Class* k = managed::GetObjectClass(e);
    return k == managed::ClassOf<System::FormatException>() ||
           k == managed::ClassOf<System::IndexOutOfRangeException>();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartGameWorldOnce();
    System::String* parameter = System::String::New(std::string_view(reinterpret_cast<const char*>(data), size));
    if (System::Exception* e = managed::CatchManaged([&] { AnimationEventUtility::DecodeSoundParameter(parameter); })) {
        std::fprintf(stderr, "fuzz_battle_event_params (sound): %s\n", managed::ToUTF8(e->ToString()).c_str());
        std::abort();
    }
    System::Exception* e = managed::CatchManaged([&] { AnimationEventUtility::DecodeEffectParameter(parameter); });
    if (e != nullptr && !IsAnAnswer(e)) {
        std::fprintf(stderr, "fuzz_battle_event_params (effect): %s\n", managed::ToUTF8(e->ToString()).c_str());
        std::abort();
    }
    if (size > 0) AnimationEventUtility::GetChangeFaceTexcoord(Vantor::Games::Common::FaceType(int8_t(data[0])));
    return 0;
}
