#pragma once
// A quest character's timed buff and its one bad status: the draw that inflicts it, the time its
// resistances shorten, the effect object on the head or chest with its looping sound, the body tint, and
// the saved form the quest progress keeps.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine
namespace System {
class String;
}
namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
}
namespace Vantor::Games::QuestBattle {
class SoulTreeEnhancement;
}
namespace Vantor::Games::QuestBattle::Battle {
struct Attack;
class BuffInAttack;
enum class StateEffectType : int32_t;
}  // namespace Vantor::Games::QuestBattle::Battle

namespace Vantor::Games::QuestBattle::UI {

class CharacterBuffer : public System::Object {
    MORVA_CLASS_NAMED("Vantor.Games.QuestBattle.UI", CharacterBuffer, "CharacterStatus/CharacterBuffer", System::Object)
  public:
    CharacterBuffer() = default;
    CharacterBuffer(float atkRate, float defRate, float criRate) : atk(atkRate), def(defRate), cri(criRate) {}

    // Replaces a running buff: new rates, the time restarts.
    void BuffStart(Battle::BuffInAttack* bia);
    // True on the step that ends the buff (elapsed strictly past its time).
    bool TimeUpdate();
    void Finish();

    bool isActive = false;
    float EffectTime = 0;
    float Progress = 0;
    float atk = 1.0f;
    float def = 1.0f;
    float cri = 1.0f;
};

class StateEffectSingle : public System::Object {
    MORVA_CLASS_NAMED("Vantor.Games.QuestBattle.UI", StateEffectSingle, "CharacterStatus/StateEffectSingle",
                      System::Object)
  public:
    using SavedData = System::Collections::Generic::Dictionary<System::String*, System::Object*>;

    StateEffectSingle() = default;
    explicit StateEffectSingle(float fxScale) : FxScale(fxScale) {}

    bool get_IsConfuseNow() const;
    bool get_IsAnimFreezeType() const;
    bool get_IsSlowWalking() const;

    // Inflicts the attack's bad status when none runs and the draw succeeds.
    bool CheckChangeBadStatus(const Battle::Attack& atk, SoulTreeEnhancement* enhance, MorvaEngine::Transform* baseTrn,
                              MorvaEngine::Transform* headTrn, MorvaEngine::Transform* chestTrn, float scale);
    void SetParentTransform(MorvaEngine::Transform* headTrn, MorvaEngine::Transform* chestTrn);
    void SetStateEffect();
    void SetIsFinishEffect();
    void TransformUpdate();
    void Finish();
    void SetNodeScale(MorvaEngine::GameObject* go, MorvaEngine::Transform* node, float scale, bool isHead);
    MorvaEngine::Color GetBadStatusColor() const;
    void PauseSe();
    void ResumeSe();
    SavedData* ToDictionary() const;
    // A saved status whose type or figures are unusable resumes nothing (logged).
    void Resume(SavedData* resumedData, MorvaEngine::Transform* headTrn, MorvaEngine::Transform* chestTrn);

    static constexpr const char* KeyStateType = "state_type";
    static constexpr const char* KeyEffectTime = "effect_time";
    static constexpr const char* KeyProgress = "progress";

    Battle::StateEffectType StateType{};
    managed::Ref<MorvaEngine::Transform> ParentTrn;
    bool IsHeadTrn = false;
    float FxScale = 1.0f;
    float EffectTime = 0;
    float Progress = 0;
    managed::Ref<MorvaEngine::GameObject> FxObj;
    bool IsFinishFx = false;
    uint32_t soundId = 0;
};

}  // namespace Vantor::Games::QuestBattle::UI
