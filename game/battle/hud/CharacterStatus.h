#pragma once
// The battle status of one quest character (player side or enemy): level, HP, EX gauge, experience, battle
// figures, element, its bad status and buff. Setters clamp and tell the widgets bound to it.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "game/battle/quest/StatusEffects.h"
#include "game/model/CharacterElementType.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"

namespace MorvaEngine {
class Texture2D;
class Transform;
}  // namespace MorvaEngine
namespace Vantor::Model {
class CharacterModel;
}
namespace Vantor::Games::QuestBattle {
class SoulTreeEnhancement;
}
namespace Vantor::Games::QuestBattle::Battle {
struct Attack;
enum class CharacterType : int32_t;
}  // namespace Vantor::Games::QuestBattle::Battle

namespace Vantor::Games::QuestBattle::UI {

class CharacterStatus : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", CharacterStatus, System::Object)
  public:
    using CharacterBuffer = UI::CharacterBuffer;
    using StateEffectSingle = UI::StateEffectSingle;
    using UpdatedHandler = Pinwale::Action<CharacterStatus*>;
    using HealHandler = Pinwale::Action<int32_t, bool>;

    static constexpr int32_t CharHPMax = 9999;
    static constexpr int32_t CharEXMax = 999;
    static constexpr int32_t CharEXPMax = 99999;

    CharacterStatus();
    CharacterStatus(const CharacterStatus&) = default;

    MorvaEngine::Texture2D* get_Portrait() const { return portrait.Get(); }
    void set_Portrait(MorvaEngine::Texture2D* value);
    System::String* get_ThumbBgSpriteName() const { return thumbBgSpriteName; }
    void set_ThumbBgSpriteName(System::String* value) { thumbBgSpriteName = value; }
    int32_t get_Level() const { return level; }
    void set_Level(int32_t value);
    int32_t get_HP() const { return hp; }
    void set_HP(int32_t value);
    int32_t get_HPMax() const { return hpMax; }
    void set_HPMax(int32_t value);
    int32_t get_EX() const { return ex; }
    // The gauge events fire for the exact values 0 and the maximum, before clamping.
    void set_EX(int32_t value);
    int32_t get_EXMax() const { return exMax; }
    void set_EXMax(int32_t value);
    int32_t get_EXP() const { return exp; }
    void set_EXP(int32_t value);
    int32_t get_EXPMax() const { return expMax; }
    void set_EXPMax(int32_t value);
    Vantor::Common::CharacterElementType get_CharacterElementType() const { return characterElementType; }
    void set_CharacterElementType(Vantor::Common::CharacterElementType value);
    bool get_IsCharaBoss() const { return IsBoss && IsPlayableCharacterModel; }

    void RecoveryHp();
    // The dead are not healed.
    void Heal(int32_t points, bool isSoulSkill);
    float GetAnimationSpeedRate() const;
    bool CheckChangeBadStatus(const Battle::Attack& atk, MorvaEngine::Transform* baseTrn,
                              MorvaEngine::Transform* headTrn, MorvaEngine::Transform* chestTrn);
    // One frame of the bad status; the damage it dealt (never down to 0 HP).
    int32_t UpdateStateEffects();
    // Shallow: the copy shares the bad status, buff, bonuses, model and handlers.
    CharacterStatus* Clone();
    // Integrity value over the figures: lower-case hex SHA-256 of a fixed text of them.
    System::String* GetHashCodeText() const;

    UpdatedHandler* OnUpdated = nullptr;
    System::Action* OnExGaugeEmpty = nullptr;
    System::Action* OnExGaugeFull = nullptr;
    HealHandler* OnHeal = nullptr;
    managed::Ref<MorvaEngine::Texture2D> portrait;
    System::String* thumbBgSpriteName = nullptr;
    int32_t level = 0;
    int32_t hp = 0;
    int32_t hpMax = 0;
    int32_t ex = 0;
    int32_t exMax = 0;
    int32_t exp = 0;
    int32_t expMax = 0;
    Vantor::Common::CharacterElementType characterElementType = Vantor::Common::CharacterElementType::None;
    Battle::CharacterType CharaType{};
    int32_t Index = 0;
    managed::Ptr<StateEffectSingle> StateEffect;
    // What a damage reads of a status sits together (it was spread over two cache lines of each): the
    // receiver's three figures in the 16 bytes from Buff, the attacker's five in the 36.
    managed::Ptr<CharacterBuffer> Buff;
    int32_t Defence = 0;
    float DefAdjustRate = 1.0f;
    managed::Ptr<SoulTreeEnhancement> StEnhance;
    int32_t Attack = 0;
    int32_t Sp = 0;
    float AtkAdjustRate = 1.0f;
    int32_t Critical = 0;
    System::String* Name = nullptr;
    Vantor::Model::CharacterModel* CharaModel = nullptr;
    float Magnification = 0;
    bool HasEx = false;
    bool IsPlayerSide = false;
    bool IsBoss = false;
    bool IsPlayableCharacterModel = false;
    float ActInterval = 0;
    float AtkCoolTime = 0;
    float AtkCoolTimeBlur = 0;

  private:
    void Updated();
};

}  // namespace Vantor::Games::QuestBattle::UI
