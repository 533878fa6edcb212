#pragma once
// The two texts the quest characters' animation events carry: effect strings (fields split at "_EFF_": the
// prefab, offset, rotation, attach, bullet, bullet option, a projectile's unique hit effect, at-camera, the
// unique hit sound, buff and lifetime) and sound strings (exactly three fields split at "_SND_", the sound
// name in the middle). They come from downloaded clips: a string of 3 to 8 fields raises
// IndexOutOfRangeException, a number or flag that does not read FormatException, before anything is used;
// nothing is read beyond the fields. The battle character's event handlers read them through these.
#include <cstdint>

#include "scripting-api/math/ValueTypes.h"

namespace managed {
template <class T>
class Array;
}
namespace System {
class String;
}
namespace Vantor::Games::QuestBattle::Battle {
struct Attack;
}

namespace Vantor::Games::QuestBattle::Characters::EffectStrings {

// One effect string read whole. The prefab path is a managed string: keep the record on the stack.
struct EffectStringFields {
    System::String* prefabPath = nullptr;
    MorvaEngine::Vector3 offset{};
    MorvaEngine::Vector3 rotation{};
    bool attach = false;
    bool bullet = false;
    bool bulletOption = false;
    bool atCamera = false;
    bool buff = false;
    float lifeTime = 2.0f;
};

// The split at every "_EFF_", empty fields kept.
managed::Array<System::String*>* SplitEffectString(System::String* text);
// "x,y,z" with optional parentheses; fewer than three parts IndexOutOfRangeException, a part that is not a
// number FormatException.
MorvaEngine::Vector3 StringToVector3(System::String* text);
// true or false in any letter case; anything else FormatException.
bool StringToFlag(System::String* text);
// False for fewer than 3 fields (nothing to show); otherwise the fields, or the errors above.
bool ReadEffectString(System::String* text, EffectStringFields& out);
// The attack's unique hit effect and sound from an event string when it names them and the attack has none
// yet: a melee attack takes field 1, a projectile field 7 (8 fields or more), the sound field 9 (10 or more).
void FillUniqueHitFromEffectString(Battle::Attack& attack, System::String* text);
// The sound name of a string of exactly three "_SND_" fields; null for any other.
System::String* ReadSoundString(System::String* text);

}  // namespace Vantor::Games::QuestBattle::Characters::EffectStrings
