// The quest characters' event texts as their handlers read them: an effect string (whole, then as the
// attack's unique hit effect and sound, for a melee and a projectile attack) and a sound string. Fewer than 3
// effect fields read nothing; 3 to 8 fields, a vector, flag or figure that does not read
// (IndexOutOfRangeException, FormatException) is the answer; any other exception is a fault. A read record's
// lifetime is always a finite number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/logging/Logger.h"
#include "fuzz/GameFuzzWorld.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/characters/EffectStrings.h"
#include "game/masterdata/records/AttackCollision.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {
using namespace Vantor::Games::QuestBattle::Characters::EffectStrings;

bool IsAnAnswer(System::Exception* e) {
    managed::Class* k = managed::GetObjectClass(e);
    return k == managed::ClassOf<System::FormatException>() ||
           k == managed::ClassOf<System::IndexOutOfRangeException>();
}

[[noreturn]] void Fault(const char* what, System::Exception* e) {
    std::fprintf(stderr, "fuzz_chara_effect_string (%s): %s\n", what, e ? managed::ToUTF8(e->ToString()).c_str() : "");
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartGameWorldOnce();
    System::String* text = System::String::New(std::string_view(reinterpret_cast<const char*>(data), size));
    EffectStringFields fields;
    bool read = false;
    System::Exception* e = managed::CatchManaged([&] { read = ReadEffectString(text, fields); });
    if (e != nullptr && !IsAnAnswer(e)) Fault("effect", e);
    if (read && !std::isfinite(fields.lifeTime)) Fault("lifetime", nullptr);
    for (auto range :
         {Vantor::Model::Orvels::AttackRangeType::Fighting, Vantor::Model::Orvels::AttackRangeType::Projectile}) {
        Vantor::Games::QuestBattle::Battle::Attack attack{};
        attack.RangeType = range;
        if (System::Exception* u = managed::CatchManaged([&] { FillUniqueHitFromEffectString(attack, text); }))
            Fault("unique hit", u);
    }
    if (System::Exception* s = managed::CatchManaged([&] { ReadSoundString(text); })) Fault("sound", s);
    return 0;
}
