/*
 * Splits a character's battle state into three separate parts: plain figures, a bad status and a
 * buff. For a bad status, StatusEffectUtility turns a text or enum value into a StatusEffectInfo,
 * and CreateAction turns that into a StatusEffectAction, which callers drive through the base
 * class's virtual methods. The kinds differ in what they override: tint, speed factor, prefab name
 * and the start, pause, update or finish steps. The buff has its own timer and effect object and
 * offers its result as rates to read, so it shares no state with the bad status.
 */
#pragma once
// What every shared battle character carries beside its body: its hit points and figures with their
// listeners, the one bad status it suffers (timed, with its effect object, sound, tint, speed factor,
// frozen pose and damage over time) and the one timed buff a buffer attack grants.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "game/model/CharacterElementType.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
// Declared by name alone because this header uses these types only through pointers and managed
// handles. A source file that calls their members has to include their own headers.
class GameObject;
class Transform;
}  // namespace MorvaEngine
namespace Vantor::Model {
class TeamBattleCharacterModel;
}
namespace Vantor::Model::Orvels {
class MEnemy;
class MBoss;
}  // namespace Vantor::Model::Orvels
namespace Vantor::Games::Common {
class FloatCounter;
class FloatTimer;
}  // namespace Vantor::Games::Common
namespace Vantor::Games::Common::Character {
class Character;
}
namespace Vantor::Games::Common::Character::Attack {
class AttackBehaviourBufferInfo;
}

namespace Vantor::Games::Common::Character::Status {

// The fields are public, but hit points should change through set_Hp: a direct write to hp skips
// the clamp and the death step. With 30 hit points, set_Hp(-20) stores 0 and counts as a death,
// while a second set_Hp(-5) goes from 0 to 0 and does not.
class CharacterStatus : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character.Status", CharacterStatus, System::Object)
  public:
    using HpHandler = Pinwale::Action<int32_t, int32_t>;
    using Element = Vantor::Common::CharacterElementType;
    static constexpr int32_t CharacterHpMaxValue = 9999;

    CharacterStatus() = default;
    explicit CharacterStatus(Vantor::Model::TeamBattleCharacterModel* model);
    CharacterStatus(Vantor::Model::Orvels::MEnemy* enemy, int32_t level);
    // The element is a separate argument here, so the caller chooses it; the MEnemy form takes
    // only the record and a level.
    CharacterStatus(Vantor::Model::Orvels::MBoss* boss, Element element, int32_t level);

    int32_t get_Hp() const { return hp; }
    // Clamped to 0 and to the maximum (or the cap); death only on the step from above 0 to 0.
    void set_Hp(int32_t value);
    int32_t get_HpMax() const { return hpMax; }
    void set_HpMax(int32_t value);
    int32_t get_Attack() const { return attack; }
    // Stored as given, with no clamp and no listener call, as are the other plain setters below.
    // Range checks are up to the caller.
    void set_Attack(int32_t v) { attack = v; }
    int32_t get_Defence() const { return defence; }
    void set_Defence(int32_t v) { defence = v; }
    int32_t get_Critical() const { return critical; }
    void set_Critical(int32_t v) { critical = v; }
    int32_t get_Sp() const { return sp; }
    void set_Sp(int32_t v) { sp = v; }
    int32_t get_Level() const { return level; }
    void set_Level(int32_t v) { level = v; }
    int32_t get_Rarity() const { return rarity; }
    void set_Rarity(int32_t v) { rarity = v; }
    Element get_ElementType() const { return elementType; }
    void set_ElementType(Element v) { elementType = v; }
    HpHandler* get_OnUpdateHp() const { return OnUpdateHp; }
    // Replaces the whole handler and does not add to it. To keep listeners that are already set,
    // combine them with the new one first.
    void set_OnUpdateHp(HpHandler* v) { OnUpdateHp = v; }
    HpHandler* get_OnDead() const { return OnDead; }
    void set_OnDead(HpHandler* v) { OnDead = v; }

    // Reads hpMax at the moment of the call, so the maximum must be set first.
    void RecoveryHp() { set_Hp(hpMax); }
    // Writes the current value back through the setter, so it is clamped again without a change
    // being asked for. At 0 this cannot cause a second death, because the step does not start
    // above 0.
    void UpdateHp() { set_Hp(hp); }

    int32_t hp = 0;
    int32_t hpMax = 0;
    int32_t attack = 0;
    int32_t defence = 0;
    int32_t critical = 0;
    int32_t sp = 0;
    int32_t level = 0;
    // Starts at 1, unlike the other figures, which start at 0.
    int32_t rarity = 1;
    Element elementType = Element::None;
    HpHandler* OnUpdateHp = nullptr;
    HpHandler* OnDead = nullptr;
};

// The member names matter as well as the numbers: ParseType matches them exactly, so renaming one
// changes the text it accepts.
enum class StatusEffectType : int32_t { None = 0, Cnf = 1, Frz = 2, Par = 3, Brn = 4, Psn = 5, Spd = 6 };
// Repeats the member list by hand, so a new kind must be added here as well as in the enum.
MORVA_ENUM("Vantor.Games.Common.Character.Status", StatusEffectType, None, Cnf, Frz, Par, Brn, Psn, Spd)

class StatusEffectInfo : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character.Status", StatusEffectInfo, System::Object)
  public:
    StatusEffectInfo() = default;
    // Percent and milliseconds, as the master rows give them.
    StatusEffectInfo(StatusEffectType type, int32_t probabilityPercent, int32_t timeMilliseconds);

    // A default-made info is a None status with no chance and no duration.
    StatusEffectType type = StatusEffectType::None;
    float probability = 0;
    float time = 0;
};

// Holds the running state of one status, but no pointer to its character. The owner is passed to
// the calls instead, so Pause, Resume, Update and Finish must get the same character as Start, or
// the changes would be undone on another one.
class StatusEffectAction : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character.Status", StatusEffectAction, System::Object)
  public:
    using Color = MorvaEngine::Color;
    using Owner = Vantor::Games::Common::Character::Character;

    StatusEffectAction();

    virtual System::String* get_EffectPrefabName() { return nullptr; }
    // Black is zero in every channel. The burn, poison and speed-down ranges end on the same
    // value.
    virtual Color get_Color() { return Color::get_black(); }
    // A factor where 1 means normal speed. Freeze and paralysis return 0 and speed-down 0.5, so a
    // speed of 4 becomes 0 or 2.
    virtual float get_Speed() { return 1.0f; }
    virtual bool Setup(StatusEffectInfo* info, float scale);
    virtual bool Start(Owner* owner, System::Action* onFinished);
    // No kind below overrides this; those with ending steps of their own override Finish.
    virtual void Stop(Owner* owner);
    virtual bool Pause(Owner* owner);
    virtual bool Resume(Owner* owner);
    virtual void Update(Owner* owner);
    virtual void Finish(Owner* owner);
    virtual bool SetupEffectGameObject(Owner* owner);
    virtual bool CheckLottery();

    // Gives None while no info is held, so the type can be asked for before Setup.
    StatusEffectType get_Type() const { return info ? info->type : StatusEffectType::None; }
    bool get_IsPause() const;
    void OnCompleted(Owner* owner);
    MorvaEngine::GameObject* LoadEffectGameObject(System::String* name, MorvaEngine::Transform* parent);
    void UpdateDamageOnTime(Owner* owner);

    managed::Ptr<StatusEffectInfo> info;
    managed::Ref<MorvaEngine::GameObject> effectGameObject;
    float scale = 1.0f;
    float time = 0;
    uint32_t soundId = 0;
    managed::Ptr<FloatCounter> counter;
    float beforeCounterValue = 0;
    managed::Ptr<System::Action> onFinished;

  protected:
    // Loads the kind's effect on the node; raised above the head for the kinds that sit there.
    bool AttachEffect(MorvaEngine::Transform* node, bool raised);
};

// get_NoneAction hands the same instance to every caller, so a field written on it is seen by all
// of them. Keep per-character state out of this class.
class StatusEffectNoneAction : public StatusEffectAction {
    MORVA_CLASS("Vantor.Games.Common.Character.Status", StatusEffectNoneAction, StatusEffectAction)
  public:
    System::String* get_EffectPrefabName() override;
    void Update(Owner*) override {}
    bool SetupEffectGameObject(Owner*) override { return false; }
    // Fails the draw whatever probability the info carries.
    bool CheckLottery() override { return false; }
};

// Keeps the base speed of 1 and the base Update, so it differs from the base in its tint and
// effect.
class StatusEffectConfusionAction : public StatusEffectAction {
    MORVA_CLASS("Vantor.Games.Common.Character.Status", StatusEffectConfusionAction, StatusEffectAction)
  public:
    // The two ends of the tint's blend. Halfway between them lies (0.15, 0.15, 0.15), a plain dark
    // grey.
    static Color get_LerpStartColor() { return Color::Make(0.3f, 0.3f, 0.0f); }
    static Color get_LerpEndColor() { return Color::Make(0.0f, 0.0f, 0.3f); }
    System::String* get_EffectPrefabName() override;
    Color get_Color() override;
    bool SetupEffectGameObject(Owner* owner) override;
};

// Start, Pause, Resume and Finish are overridden as a set. A change to what Start does to the
// owner needs its counterpart checked in the other three.
class StatusEffectFreezeAction : public StatusEffectAction {
    MORVA_CLASS("Vantor.Games.Common.Character.Status", StatusEffectFreezeAction, StatusEffectAction)
  public:
    static Color get_FreezeColor() { return Color::Make(0.3f, 0.6f, 1.0f); }
    System::String* get_EffectPrefabName() override;
    // One fixed colour, where the other tinted kinds have a start and an end colour to blend.
    Color get_Color() override { return get_FreezeColor(); }
    float get_Speed() override { return 0.0f; }
    bool Start(Owner* owner, System::Action* onFinished) override;
    bool Pause(Owner* owner) override;
    bool Resume(Owner* owner) override;
    void Finish(Owner* owner) override;
    bool SetupEffectGameObject(Owner* owner) override;
};

// Stops movement with the same zero factor as freeze and overrides the same four steps, but its
// tint moves between two colours.
class StatusEffectParalyzeAction : public StatusEffectAction {
    MORVA_CLASS("Vantor.Games.Common.Character.Status", StatusEffectParalyzeAction, StatusEffectAction)
  public:
    static Color get_LerpStartColor() { return Color::Make(0.0f, 0.0f, 0.0f); }
    static Color get_LerpEndColor() { return Color::Make(0.2f, 0.3f, 0.4f); }
    System::String* get_EffectPrefabName() override;
    Color get_Color() override;
    float get_Speed() override { return 0.0f; }
    bool Start(Owner* owner, System::Action* onFinished) override;
    bool Pause(Owner* owner) override;
    bool Resume(Owner* owner) override;
    void Finish(Owner* owner) override;
    bool SetupEffectGameObject(Owner* owner) override;
};

// Leaves the speed factor at 1; its own work per frame is in the Update override.
class StatusEffectBurnAction : public StatusEffectAction {
    MORVA_CLASS("Vantor.Games.Common.Character.Status", StatusEffectBurnAction, StatusEffectAction)
  public:
    static Color get_LerpStartColor() { return Color::Make(0.5f, 0.1f, 0.0f); }
    static Color get_LerpEndColor() { return Color::Make(0.0f, 0.0f, 0.0f); }
    System::String* get_EffectPrefabName() override;
    Color get_Color() override;
    void Update(Owner* owner) override;
    bool SetupEffectGameObject(Owner* owner) override;
};

class StatusEffectPoisonAction : public StatusEffectAction {
    MORVA_CLASS("Vantor.Games.Common.Character.Status", StatusEffectPoisonAction, StatusEffectAction)
  public:
    static Color get_LerpStartColor() { return Color::Make(0.5f, 0.0f, 0.5f); }
    static Color get_LerpEndColor() { return Color::Make(0.0f, 0.0f, 0.0f); }
    System::String* get_EffectPrefabName() override;
    Color get_Color() override;
    void Update(Owner* owner) override;
    bool SetupEffectGameObject(Owner* owner) override;
};

class StatusEffectSpeedDownAction : public StatusEffectAction {
    MORVA_CLASS("Vantor.Games.Common.Character.Status", StatusEffectSpeedDownAction, StatusEffectAction)
  public:
    // The channels are negative, so code using this tint must not assume a range of 0 to 1.
    // Halfway to the end colour each channel is -0.1.
    static Color get_LerpStartColor() { return Color::Make(-0.2f, -0.2f, -0.2f); }
    static Color get_LerpEndColor() { return Color::Make(0.0f, 0.0f, 0.0f); }
    System::String* get_EffectPrefabName() override;
    Color get_Color() override;
    float get_Speed() override { return 0.5f; }
    void Update(Owner* owner) override;
    void Finish(Owner* owner) override;
    bool SetupEffectGameObject(Owner* owner) override;
};

class StatusEffectUtility : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character.Status", StatusEffectUtility, System::Object)
  public:
    // The one shared no-effect action.
    static StatusEffectNoneAction* get_NoneAction();
    // Exact member names only; anything else (and null or empty) is None.
    static StatusEffectType ParseType(System::String* type);
    static StatusEffectInfo* CreateInfo(System::String* type);
    static StatusEffectInfo* CreateInfo(System::String* type, int32_t probability);
    static StatusEffectInfo* CreateInfo(System::String* type, int32_t probability, int32_t time);
    static StatusEffectInfo* CreateInfo(StatusEffectType type);
    static StatusEffectInfo* CreateInfo(StatusEffectType type, int32_t probability);
    // Probability comes before time and both are int32_t, so a swapped call still compiles: (Psn,
    // 30, 5000) means a chance of 30 and a time of 5000, while (Psn, 5000, 30) means the reverse.
    static StatusEffectInfo* CreateInfo(StatusEffectType type, int32_t probability, int32_t time);
    // Returns the base type, so callers need not know the kind. A new kind needs an enum member, a
    // subclass and a case in this factory.
    static StatusEffectAction* CreateAction(StatusEffectInfo* info, float scale);
    // Tests only: forget the shared no-effect action.
    static void ResetForTests();
};

// Not a StatusEffectAction, so a buff and a bad status can run on one character at the same time.
// Its calls take no character; whoever computes with the figures reads the rates from here.
class StatusBufferAction : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character.Status", StatusBufferAction, System::Object)
  public:
    using BufferInfo = Attack::AttackBehaviourBufferInfo;

    StatusBufferAction();

    bool Setup(BufferInfo* bufferInfo);
    bool Start(System::Action* onCompleted);
    void Stop();
    void Update();
    void Pause(bool disableEffect);
    void Resume();
    void ResetBufferRate();
    // The effect object arrives through this call and not with Start, so a buff may be running
    // while effectGameObject is still empty.
    void OnEmitEffect(MorvaEngine::GameObject* effect);
    void UnspawnEffect();
    void OnBufferTimeCompleted(float value);

    BufferInfo* get_BufferInfo() const { return bufferInfo.Get(); }
    float get_AttackRate() const { return attackRate; }
    float get_DefenceRate() const { return defenceRate; }
    float get_CriticalRate() const { return criticalRate; }
    bool get_IsRunning() const;

    managed::Ptr<BufferInfo> bufferInfo;
    // As a multiplier 1 changes nothing: an attack of 200 stays 200, while a rate of 1.5 would
    // give 300. Readers can therefore apply the rates without first asking whether a buff was set
    // up.
    float attackRate = 1.0f;
    float defenceRate = 1.0f;
    float criticalRate = 1.0f;
    managed::Ptr<FloatTimer> timer;
    managed::Ptr<System::Action> onBufferCompleted;
    managed::Ref<MorvaEngine::GameObject> effectGameObject;
};

}  // namespace Vantor::Games::Common::Character::Status
