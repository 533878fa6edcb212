// The menu character model's animation event texts: an effect text and a vector text from the input read
// back (fewer than seven pieces raise IndexOutOfRangeException, a flag or number that does not read
// FormatException; nothing else may escape), and an effect text written from the input's numbers and
// flags reads back as the numbers to one decimal and the same flags.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/core/logging/Logger.h"
#include "game/battle/common/MotionSetting.h"
#include "game/common/CharacterMenu.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {

using Vantor::Common::CharacterMenuController;

void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        setup.standingClock = true;  // the popups and the resource manager read the game time
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        return true;
    }();
    (void)started;
}

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_motion_event_text: %s\n", what.c_str());
    std::abort();
}

bool IsAnAnswer(System::Exception* e) {
    managed::Class* k = managed::GetObjectClass(e);
    return k == managed::ClassOf<System::FormatException>() ||
           k == managed::ClassOf<System::IndexOutOfRangeException>() ||
           k == managed::ClassOf<System::OverflowException>();
}

// A coordinate from two input bytes: -128.0 to 127.9 in steps of 0.05.
float Coordinate(uint8_t high, uint8_t low) { return float(int8_t(high)) + float(low % 20) * 0.05f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWorld();
    System::String* text = System::String::New(std::string_view(reinterpret_cast<const char*>(data), size));
    for (auto* read : {+[](System::String* t) { CharacterMenuController::ReadEffectText(t); },
                       +[](System::String* t) { CharacterMenuController::StringToVector3(t); }}) {
        System::Exception* e = managed::CatchManaged([&] { read(text); });
        if (e != nullptr && !IsAnAnswer(e)) Fault(managed::ToUTF8(e->ToString()));
    }

    if (size < 13) return 0;
    auto* event = managed::New<Vantor::Games::QuestBattle::Animations::MotionEvent>();
    event->set_EffectPrefabPath(System::String::New("Effects/fx_menu"));
    event->EffectPosition = {Coordinate(data[0], data[1]), Coordinate(data[2], data[3]), Coordinate(data[4], data[5])};
    event->EffectRotation = {Coordinate(data[6], data[7]), Coordinate(data[8], data[9]),
                             Coordinate(data[10], data[11])};
    event->IsMovableEffect = data[12] & 1;
    event->IsProjectileEffect = data[12] & 2;
    event->IsLaser = data[12] & 4;
    CharacterMenuController::EffectTextParts parts;
    System::Exception* e = managed::CatchManaged(
        [&] { parts = CharacterMenuController::ReadEffectText(CharacterMenuController::EffectText(event)); });
    if (e != nullptr) Fault("a written effect text does not read: " + managed::ToUTF8(e->ToString()));
    const float expected[6] = {event->EffectPosition.x, event->EffectPosition.y, event->EffectPosition.z,
                               event->EffectRotation.x, event->EffectRotation.y, event->EffectRotation.z};
    const float got[6] = {parts.position.x, parts.position.y, parts.position.z,
                          parts.rotation.x, parts.rotation.y, parts.rotation.z};
    // One decimal: within half a tenth of the number written (and a hair for the float's own rounding).
    for (int i = 0; i < 6; ++i)
        if (std::fabs(got[i] - expected[i]) > 0.0501f + 1e-5f * std::fabs(expected[i]))
            Fault("a number did not travel at one decimal");
    if (parts.movable != event->IsMovableEffect || parts.projectile != event->IsProjectileEffect ||
        parts.laser != event->IsLaser)
        Fault("a flag did not travel");
    return 0;
}
