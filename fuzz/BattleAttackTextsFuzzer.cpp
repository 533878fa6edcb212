// The master texts the shared battle character decodes when it builds its attacks: the dash type, the status
// kind with its percent and milliseconds, the icon's effect digit and the attack type name. The input's first
// eight bytes are the two numbers, the rest the text. Every decoder answers a member of its enumeration; an
// attack type name is either exactly a member's or refused with ArgumentException; anything else is a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/GameFuzzWorld.h"
#include "game/battle/common/AttackInfos.h"
#include "game/battle/common/Character.h"
#include "game/battle/common/CharacterStatus.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"

namespace {
namespace chara = Vantor::Games::Common::Character;

[[noreturn]] void Fault(const char* what, System::Exception* e) {
    std::fprintf(stderr, "fuzz_battle_attack_texts (%s): %s\n", what, e ? managed::ToUTF8(e->ToString()).c_str() : "");
    std::abort();
}

int32_t Number(const uint8_t* data, size_t size, size_t at) {
    int32_t v = 0;
    if (size >= at + 4) std::memcpy(&v, data + at, 4);
    return v;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartGameWorldOnce();
    const int32_t percent = Number(data, size, 0);
    const int32_t milliseconds = Number(data, size, 4);
    const size_t skip = size < 8 ? size : 8;
    System::String* text =
        System::String::New(std::string_view(reinterpret_cast<const char*>(data) + skip, size - skip));

    System::Exception* e = managed::CatchManaged([&] {
        const auto dash = static_cast<int32_t>(chara::EnumUtility::DecodeDashType(text));
        if (dash < 0 || dash > 4) Fault("dash type", nullptr);
        const auto kind = static_cast<int32_t>(chara::Status::StatusEffectUtility::ParseType(text));
        if (kind < 0 || kind > 6) Fault("status kind", nullptr);
        chara::Status::StatusEffectInfo* info =
            chara::Status::StatusEffectUtility::CreateInfo(text, percent, milliseconds);
        if (info == nullptr || !std::isfinite(info->probability) || !std::isfinite(info->time))
            Fault("status info", nullptr);
        const auto effect = static_cast<int32_t>(chara::Attack::AttackInfoUtility::DecodeEffectType(text));
        if (effect < 0 || effect > 5) Fault("effect type", nullptr);
    });
    if (e != nullptr) Fault("decoders", e);

    chara::Attack::AttackType type{};
    System::Exception* refused =
        managed::CatchManaged([&] { type = chara::Attack::AttackInfoUtility::DecodeAttackType(text); });
    if (refused != nullptr) {
        if (managed::GetObjectClass(refused) != managed::ClassOf<System::ArgumentException>())
            Fault("attack type", refused);
    } else if (text->ToUTF8() != chara::Attack::AttackInfoUtility::NameOf(type)) {
        Fault("attack type name", nullptr);
    }
    return 0;
}
