/*
 * Turns the effect and sound texts of animation events into typed values, or into hit settings on
 * an attack. The public readers that cut a text into fields do it through one shared splitter, and
 * ReadEffectString passes the pieces on to the vector, flag and number converters. A wrong field
 * count is sometimes an ordinary return and sometimes an exception, so callers have to expect
 * both. Nothing is remembered between calls.
 */
#include "game/battle/quest/characters/EffectStrings.h"

#include <cctype>
#include <cmath>
#include <string>

#include "game/battle/quest/Attack.h"
#include "game/masterdata/records/AttackCollision.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/StringOps.h"

namespace Vantor::Games::QuestBattle::Characters::EffectStrings {
namespace {
using StringArray = managed::Array<System::String*>;

// Empty pieces are kept so that field numbers stay fixed: "a_EFF__EFF_b" gives three fields with
// an empty one in the middle.
StringArray* SplitAt(System::String* text, const char* separator) {
    if (text == nullptr) managed::ThrowNullReference();
    auto* separators = StringArray::New(1);
    (*separators)[0] = System::String::New(separator);
    return managed::StringOps::Split(text, separators, managed::StringOps::StringSplitOptions::None);
}

[[noreturn]] void ThrowIndex() {
    managed::ThrowNew<System::IndexOutOfRangeException>("Index was outside the bounds of the array.");
}

float ToFloat(System::String* text) {
    // Not-a-number or infinite figures are no decimal numbers either: an endless lifetime would keep an effect.
    float value = 0;
    if (!managed::corlib::TryParseSingle(text, value) || !std::isfinite(value))
        managed::ThrowNew<System::FormatException>("Input string was not in a correct format.");
    return value;
}
}  // namespace

managed::Array<System::String*>* SplitEffectString(System::String* text) { return SplitAt(text, "_EFF_"); }

MorvaEngine::Vector3 StringToVector3(System::String* text) {
    if (text == nullptr) managed::ThrowNullReference();
    std::u16string bare;
    // Parentheses are dropped wherever they stand, so "(1,2,3)" and "1,2,3" read the same.
    for (char16_t c : text->View())
        if (c != u'(' && c != u')') bare.push_back(c);
    StringArray* parts = SplitAt(System::String::NewUtf16(bare), ",");
    // Parts after the third are ignored: "1,2,3,4" reads as 1, 2, 3.
    if (parts->Length() < 3) ThrowIndex();
    return MorvaEngine::Vector3{ToFloat((*parts)[0]), ToFloat((*parts)[1]), ToFloat((*parts)[2])};
}

bool StringToFlag(System::String* text) {
    if (text == nullptr) managed::ThrowNullReference();
    std::string lower;
    // A character outside ASCII becomes '?', which can match neither word and keeps the argument
    // within the range tolower accepts. Spaces are not trimmed, so " true" throws.
    for (char16_t c : text->View()) lower.push_back(c < 128 ? char(std::tolower(int(c))) : '?');
    if (lower == "true") return true;
    if (lower == "false") return false;
    managed::ThrowNew<System::FormatException>("String was not recognized as a valid Boolean.");
}

bool ReadEffectString(System::String* text, EffectStringFields& out) {
    StringArray* fields = SplitEffectString(text);
    const int32_t count = fields->Length();
    if (count < 3) return false;
    // Field 8 is read unconditionally below, so nine fields are the least that can be converted.
    if (count < 9) ThrowIndex();
    // Everything reads into a fresh record first: a field that does not read leaves the caller's untouched.
    EffectStringFields read;
    read.prefabPath = (*fields)[1];
    read.offset = StringToVector3((*fields)[2]);
    read.rotation = StringToVector3((*fields)[3]);
    read.attach = StringToFlag((*fields)[4]);
    read.bullet = StringToFlag((*fields)[5]);
    read.bulletOption = StringToFlag((*fields)[6]);
    read.atCamera = StringToFlag((*fields)[8]);
    // The count is tested first, so field 10 is touched only when it exists; a nine-field string
    // gives no buff and a lifetime of 2.
    read.buff = count >= 11 && StringToFlag((*fields)[10]);
    read.lifeTime = count >= 12 ? ToFloat((*fields)[11]) : 2.0f;
    out = read;
    return true;
}

void FillUniqueHitFromEffectString(Battle::Attack& attack, System::String* text) {
    if (text == nullptr) managed::ThrowNullReference();
    if (!managed::StringOps::Contains(text, MORVA_LITERAL("_EFF_"))) return;
    StringArray* fields = SplitEffectString(text);
    const int32_t count = fields->Length();
    if (count < 2) return;
    using Model::Orvels::AttackRangeType;
    // The first event of an attack that names them wins until the attack record is set again.
    if (System::String::IsNullOrEmpty(attack.UniqueHitFxPath)) {
        // A projectile string with fewer than 8 fields leaves the path empty, so a later event can
        // still supply it.
        if (attack.RangeType == AttackRangeType::Fighting)
            attack.UniqueHitFxPath = (*fields)[1];
        else if (attack.RangeType == AttackRangeType::Projectile && count >= 8)
            attack.UniqueHitFxPath = (*fields)[7];
    }
    // Tested apart from the path and for every range type, so an attack whose path is already set
    // can still gain its sound.
    if (count >= 10 && System::String::IsNullOrEmpty(attack.UniqueHitSound)) attack.UniqueHitSound = (*fields)[9];
}

// "a_SND_hit_SND_b" gives "hit". A null text throws in the splitter instead of returning null.
System::String* ReadSoundString(System::String* text) {
    StringArray* fields = SplitAt(text, "_SND_");
    return fields->Length() == 3 ? (*fields)[1] : nullptr;
}

}  // namespace Vantor::Games::QuestBattle::Characters::EffectStrings
