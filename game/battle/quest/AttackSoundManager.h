#pragma once
// Chooses the sound events of hits, broken boxes and bad statuses, and pauses, resumes and stops a bad
// status's looping sound. Holds no state; one lazily made instance serves the battle.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace MorvaEngine {
class GameObject;
}
namespace SoundKit {
enum class SoundResult : int32_t;
}
namespace Vantor::Common {
enum class SeEvent : int32_t;
}
namespace Vantor::Games::QuestBattle::Battle {
struct Attack;
enum class StateEffectType : int32_t;
}  // namespace Vantor::Games::QuestBattle::Battle

namespace Vantor::Games::QuestBattle {

class AttackSoundManager : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle", AttackSoundManager, System::Object)
  public:
    static AttackSoundManager* get_Instance();

    // Called when the battle starts; nothing to set up.
    void Init() {}
    // The attack's hit sound: its own sound when it has one (false), else the event of its effect type with
    // "_BIG" for a heavy attack; true only when that event started.
    bool PlayAttackSE(const Battle::Attack& attack, MorvaEngine::GameObject* emitter);
    void PlayBreakBox(int32_t modelId);
    static ::Vantor::Common::SeEvent GetStatusEffectSeEvet(Battle::StateEffectType type);
    // The playing id of the started sound (0 when none started).
    uint32_t PlayStatusEffectSe(Battle::StateEffectType type, MorvaEngine::GameObject* emitter);
    SoundKit::SoundResult PauseStatusEffectSe(Battle::StateEffectType type, uint32_t playingId,
                                              MorvaEngine::GameObject* gameObject);
    SoundKit::SoundResult ResumeStatusEffectSe(Battle::StateEffectType type, uint32_t playingId,
                                               MorvaEngine::GameObject* gameObject);
    void StopStatusEffectSeById(uint32_t playingId);
};

}  // namespace Vantor::Games::QuestBattle
