// A downloaded motion-setting text as the battle reads it: parsed whole (FormatException for a malformed
// text is the answer), then every state's clip path resolved (a bare clip under a controller path without a
// folder raises ArgumentOutOfRangeException, an answer), and every event encoded into the animation event's
// string parameters and decoded back. A decoded event must carry what was encoded unless one of its texts
// holds the encoding's own separator; any other exception is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/logging/Logger.h"
#include "fuzz/GameFuzzWorld.h"
#include "game/battle/common/MotionSetting.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {
using Vantor::Games::Common::AnimationEventUtility;
using Vantor::Games::QuestBattle::Animations::MotionEvent;
using Vantor::Games::QuestBattle::Animations::MotionSetting;

// Compares the exact class, so an exception of a derived class does not match its base.
bool IsA(System::Exception* e, managed::Class* k) { return managed::GetObjectClass(e) == k; }

[[noreturn]] void Fault(const char* step, System::Exception* e) {
    std::fprintf(stderr, "fuzz_motion_setting (%s): %s\n", step, managed::ToUTF8(e->ToString()).c_str());
    std::abort();
}

[[noreturn]] void Fault(const char* step, const std::string& what) {
    std::fprintf(stderr, "fuzz_motion_setting (%s): %s\n", step, what.c_str());
    std::abort();
}

// A null text holds no separator and so counts as plain.
bool HoldsSeparator(System::String* text, const char* separator) {
    return text != nullptr && text->ToUTF8().find(separator) != std::string::npos;
}

// Encodes one event as a sound and as an effect parameter and compares what decodes with the
// event. A mismatch or a disallowed exception aborts; an exception from the encoders or the sound
// decoder is left to the caller's catch.
void RoundTrip(MotionEvent* e) {
    System::String* sound = AnimationEventUtility::EncodeSoundStringParameter(e);
    auto* soundInfo = AnimationEventUtility::DecodeSoundParameter(sound);
    // A bank event that itself contains "_SND_" cannot be told from the encoding's own separator,
    // so its result is not compared.
    if (!HoldsSeparator(e->BankEvent, "_SND_") &&
        (soundInfo == nullptr || soundInfo->get_BunkName()->ToUTF8() != e->BankEvent->ToUTF8()))
        Fault("sound", "the bank event did not come back: " + sound->ToUTF8());

    System::String* effect = AnimationEventUtility::EncodeEffectStringParameter(e);
    // One "_EFF_" inside any of these texts adds a separator the encoder did not put there. The
    // hit effect path counts too, although its value is not compared below.
    const bool plain = !HoldsSeparator(e->get_EffectPrefabPath(), "_EFF_") &&
                       !HoldsSeparator(e->get_ProjectileHitEffectPrefabPath(), "_EFF_") &&
                       !HoldsSeparator(e->BankEvent, "_EFF_");
    Vantor::Games::Common::EffectEventInfo* info = nullptr;
    System::Exception* error =
        managed::CatchManaged([&] { info = AnimationEventUtility::DecodeEffectParameter(effect); });
    // A plain event must decode without any exception. With a separator in a text, a flag may be
    // read from the wrong piece or a piece may be lacking, so these two exceptions are accepted
    // and others are not.
    if (error != nullptr) {
        if (plain) Fault("effect", error);
        if (!IsA(error, managed::ClassOf<System::FormatException>()) &&
            !IsA(error, managed::ClassOf<System::IndexOutOfRangeException>()))
            Fault("effect", error);
        return;
    }
    // Decoding may also succeed on shifted pieces, and then the fields prove nothing.
    if (!plain) return;
    if (info == nullptr || info->get_IsMovable() != e->IsMovableEffect ||
        info->get_IsProjectile() != e->IsProjectileEffect || info->get_IsLaser() != e->IsLaser ||
        info->get_IsBuffEffect() != e->IsBuffEffect || info->get_IgnoreForward() != e->IgnoreCharacterForward ||
        info->get_PrefabPath()->ToUTF8() != e->get_EffectPrefabPath()->ToUTF8() ||
        info->get_SoundBankName()->ToUTF8() != e->BankEvent->ToUTF8())
        Fault("effect", "the event did not come back: " + effect->ToUTF8());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartGameWorldOnce();
    System::String* text = System::String::New(std::string_view(reinterpret_cast<const char*>(data), size));
    MotionSetting* setting = nullptr;
    // A refused text leaves no setting to walk, so the run ends here; a failure of another class
    // aborts.
    if (System::Exception* e = managed::CatchManaged([&] { setting = managed::New<MotionSetting>(text); })) {
        if (!IsA(e, managed::ClassOf<System::FormatException>())) Fault("parse", e);
        return 0;
    }
    // The outer catch covers what the inner ones do not: listing the states, fetching their events
    // and the unguarded calls in RoundTrip. Whatever reaches it is a fault.
    System::Exception* error = managed::CatchManaged([&] {
        for (System::String* state : *setting->get_StateNames()) {
            // Caught for each state, so a clip path that cannot be resolved does not keep this
            // state's events, or the states after it, from being checked.
            System::Exception* clipError = managed::CatchManaged([&] { setting->GetClipPathByState(state); });
            if (clipError != nullptr && !IsA(clipError, managed::ClassOf<System::ArgumentOutOfRangeException>()))
                Fault("clip", clipError);
            for (MotionEvent* e : *setting->GetMotionEventByState(state)) RoundTrip(e);
        }
        // The list of all clip paths is asked for on its own, with the same single refusal allowed
        // as for one state.
        System::Exception* clipsError = managed::CatchManaged([&] { setting->get_ClipPaths(); });
        if (clipsError != nullptr && !IsA(clipsError, managed::ClassOf<System::ArgumentOutOfRangeException>()))
            Fault("clips", clipsError);
    });
    if (error != nullptr) Fault("walk", error);
    return 0;
}
