/*
 * Chooses the sound for hits, broken boxes and status effects and passes it to the shared
 * SoundManager. Hits are played by an event name built from the attack's effect type and button,
 * the others by an SeEvent value. Starting a status sound returns a playing id, which the caller
 * has to keep, since pausing, resuming and stopping need it and it is not stored here.
 */
#include "game/battle/quest/AttackSoundManager.h"

#include "game/battle/quest/Attack.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "platform/audio/binding/SoundKit.h"
#include "platform/managed/Binding.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"

namespace Vantor::Games::QuestBattle {
namespace {
using Battle::AttackEffectType;
using Battle::StateEffectType;
using ::Vantor::Common::SeEvent;
using ::Vantor::Common::SoundManager;

// A static root, so the reachability walk sees it and a test world reset between cases clears it.
managed::StaticRoot<AttackSoundManager> s_attackSoundManager{managed::StaticImage::Game};

// An empty name means that the type has no hit sound. Heal ends there, as does a value outside the
// enum, and PlayAttackSE then stays silent.
const char* HitEventName(AttackEffectType type) {
    switch (type) {
        case AttackEffectType::Punch:
            return "Play_SE_DMG_EFF_PUNCH";
        case AttackEffectType::Sword:
            return "Play_SE_DMG_EFF_SWORD";
        case AttackEffectType::Bow:
            return "Play_SE_DMG_EFF_BOW";
        case AttackEffectType::Spell:
            return "Play_SE_DMG_EFF_ZELT";
        default:
            return "";
    }
}
}  // namespace

// Creates the manager on first use, and again if the static root has been cleared, so callers
// should ask for it each time and not keep the pointer.
AttackSoundManager* AttackSoundManager::get_Instance() {
    if (s_attackSoundManager.Get() == nullptr) s_attackSoundManager = managed::New<AttackSoundManager>();
    return s_attackSoundManager.Get();
}

// Returns true only when a sound chosen by effect type got a nonzero playing id. False does not
// mean silence: a unique hit sound is played and still gives false.
bool AttackSoundManager::PlayAttackSE(const Battle::Attack& attack, MorvaEngine::GameObject* emitter) {
    SoundManager* sound = SoundManager::get_Instance();
    // The attack's own sound takes the place of the effect-type sound, so the two are not heard
    // together and no heavy variant is looked for.
    if (!System::String::IsNullOrEmpty(attack.UniqueHitSound)) {
        sound->Play(attack.UniqueHitSound, emitter);
        return false;
    }
    const char* name = HitEventName(attack.EffectType);
    if (*name == '\0') return false;
    System::String* event = System::String::New(name);
    // A Sword attack from SP2 plays "Play_SE_DMG_EFF_SWORD_BIG"; normal and Ex attacks keep the
    // plain name. Each effect type that has a hit sound therefore needs a second event with this
    // ending in the sound data.
    if (attack.get_IsHeavyAttack()) event = System::String::Concat(event, MORVA_LITERAL("_BIG"));
    return sound->Play(event, emitter) != 0;
}

void AttackSoundManager::PlayBreakBox(int32_t modelId) {
    SeEvent se;
    switch (modelId) {
        case 2:
            se = SeEvent::PlaySeBreakTrashbox;
            break;
        case 3:
            se = SeEvent::PlaySeBreakAlumibox;
            break;
        case 4:
            se = SeEvent::PlaySeBreakTaru;
            break;
        case 5:
            se = SeEvent::PlaySeBreakKame;
            break;
        case 6:
            se = SeEvent::PlaySeBreakOildrum;
            break;
        // Model 1 and each id not listed above sound like a wooden box, so a new box model is
        // audible before it gets a case of its own.
        default:
            se = SeEvent::PlaySeBreakWoodbox;
            break;
    }
    SoundManager::get_Instance()->PlaySe(se, nullptr);
}

// Starting, pausing and resuming all go through this one mapping, so for the same status they
// address the same event. A caller has to pass the type it started the sound with, together with
// that sound's id. The status none, or an unknown value, maps to SeEvent::None, which is still
// handed to the SoundManager.
SeEvent AttackSoundManager::GetStatusEffectSeEvet(StateEffectType type) {
    switch (type) {
        case StateEffectType::Cnf:
            return SeEvent::PlayConditionConfusion;
        case StateEffectType::Frz:
            return SeEvent::PlayConditionFreeze;
        case StateEffectType::Par:
            return SeEvent::PlayConditionParalysis;
        case StateEffectType::Brn:
            return SeEvent::PlayConditionBurn;
        case StateEffectType::Psn:
            return SeEvent::PlayConditoinPoison;
        case StateEffectType::Spd:
            return SeEvent::PlayConditionSlowDown;
        case StateEffectType::Rcv:
            return SeEvent::PlaySeAftSkil017;
        default:
            return SeEvent::None;
    }
}

uint32_t AttackSoundManager::PlayStatusEffectSe(StateEffectType type, MorvaEngine::GameObject* emitter) {
    return SoundManager::get_Instance()->PlaySe(GetStatusEffectSeEvet(type), emitter);
}

SoundKit::SoundResult AttackSoundManager::PauseStatusEffectSe(StateEffectType type, uint32_t playingId,
                                                              MorvaEngine::GameObject* gameObject) {
    return SoundManager::get_Instance()->PauseSeSound(GetStatusEffectSeEvet(type), playingId, gameObject);
}

SoundKit::SoundResult AttackSoundManager::ResumeStatusEffectSe(StateEffectType type, uint32_t playingId,
                                                               MorvaEngine::GameObject* gameObject) {
    return SoundManager::get_Instance()->ResumeSeSound(GetStatusEffectSeEvet(type), playingId, gameObject);
}

void AttackSoundManager::StopStatusEffectSeById(uint32_t playingId) {
    // An id of 0 stands for a sound that did not start, as in PlayAttackSE, so callers can pass a
    // stored id without testing it first.
    if (playingId != 0) SoundManager::get_Instance()->Stop(playingId);
}

MORVA_BIND(AttackSoundManager) {
    MORVA_GETTER(Instance);
    MORVA_METHOD(Init);
    MORVA_METHOD(PlayAttackSE);
    MORVA_METHOD(PlayBreakBox);
    MORVA_METHOD(GetStatusEffectSeEvet);
    MORVA_METHOD(PlayStatusEffectSe);
    MORVA_METHOD(PauseStatusEffectSe);
    MORVA_METHOD(ResumeStatusEffectSe);
    MORVA_METHOD(StopStatusEffectSeById);
}

}  // namespace Vantor::Games::QuestBattle
