#pragma once
// Motion settings: the per-character text that names the prefab, the animator controller, the clip of
// each animator state and the timed events of each state; the event's encoding into an engine animation
// event's string parameter and back; the animator state names and hashes every character shares; and the
// component that forwards the events of a separately animated model.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class AnimationEvent;
class TextAsset;
}  // namespace MorvaEngine
namespace System::Collections::Generic {
template <class T>
class List;
template <class K, class V>
class Dictionary;
}  // namespace System::Collections::Generic

namespace Vantor::Games::QuestBattle::Animations {

// One timed event of a state's clip.
class MotionEvent : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Animations", MotionEvent, System::Object)
  public:
    // One event line: at least 10 fields, filled up to 18 as the shorter layouts imply. Throws
    // FormatException naming the field for a short line or a field that is not a number.
    static MotionEvent* FromString(System::String* line);

    // The path without "Default/Prefabs/"; empty when there is none.
    System::String* get_EffectPrefabPath();
    void set_EffectPrefabPath(System::String* value) { effectPrefabPath = value; }
    // Null when there is none (or it is empty); else without "Default/Prefabs/".
    System::String* get_ProjectileHitEffectPrefabPath();
    void set_ProjectileHitEffectPrefabPath(System::String* value) { projectileHitEffectPrefabPath = value; }
    void AdjustTime(float delta) { Time += delta; }

    System::String* effectPrefabPath = nullptr;
    System::String* projectileHitEffectPrefabPath = nullptr;
    float Time = 0;
    System::String* Function = nullptr;
    MorvaEngine::Vector3 EffectPosition{};
    MorvaEngine::Vector3 EffectRotation{};
    bool IsProjectileEffect = false;
    bool IsMovableEffect = false;
    bool IsLaser = false;
    System::String* BankEvent = nullptr;
    int32_t FaceNumber = 0;
    bool IgnoreCharacterForward = false;
    bool IsBuffEffect = false;
    float EffectLifeTime = 0;
};

// One parsed motion setting; unchanged after construction.
class MotionSetting : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Animations", MotionSetting, System::Object)
  public:
    using EventList = System::Collections::Generic::List<MotionEvent*>;
    static constexpr float AdjustTimeSpan = 0.001f;

    // Throws FormatException naming the line for a setting that is short, has a count beyond the lines
    // left, a header or event line that is too short, a field that is not a number, or a repeated state.
    explicit MotionSetting(System::String* text);
    explicit MotionSetting(MorvaEngine::TextAsset* textAsset);

    System::String* get_CharacterPath() const { return characterPath_; }
    System::String* get_AnimatorControllerPath() const { return animatorControllerPath_; }
    System::String* get_CharacterAssetBundlePath();
    System::String* get_AnimatorControllerAssetBundlePath();
    // A new list of the state names in file order.
    System::Collections::Generic::List<System::String*>* get_StateNames();
    EventList* GetMotionEventByState(System::String* state);
    // A clip written with a "/" as it is; a bare clip name in the animator controller's folder; empty for an
    // unknown state.
    System::String* GetClipPathByState(System::String* state);
    // Each distinct clip once, first occurrence first, resolved as above.
    System::Collections::Generic::List<System::String*>* get_ClipPaths();

    System::Collections::Generic::Dictionary<System::String*, EventList*>* eventByState = nullptr;
    System::Collections::Generic::Dictionary<System::String*, System::String*>* clipByState = nullptr;

  private:
    void Parse(System::String* text);
    System::String* ResolveClip(System::String* clip);

    System::String* characterPath_ = nullptr;
    System::String* animatorControllerPath_ = nullptr;
};

}  // namespace Vantor::Games::QuestBattle::Animations

namespace Vantor::Games::Common {

enum class FaceType : int32_t { Default = 1, Damaged = 2, Angry = 3, Happy = 4 };
MORVA_ENUM("Vantor.Games.Common", FaceType, Default, Damaged, Angry, Happy)

class SoundEventInfo : public System::Object {
    MORVA_CLASS("Vantor.Games.Common", SoundEventInfo, System::Object)
  public:
    SoundEventInfo();
    System::String* get_BunkName() const { return bankName; }
    bool get_IsChangeFace() const { return isChangeFace; }

    System::String* bankName = nullptr;
    bool isChangeFace = false;
};

class EffectEventInfo : public System::Object {
    MORVA_CLASS("Vantor.Games.Common", EffectEventInfo, System::Object)
  public:
    EffectEventInfo();
    System::String* get_PrefabPath() const { return prefabPath; }
    MorvaEngine::Vector3 get_Position() const { return position; }
    MorvaEngine::Vector3 get_Rotation() const { return rotation; }
    bool get_IsMovable() const { return isMovable; }
    bool get_IsProjectile() const { return isProjectile; }
    bool get_IsLaser() const { return isLaser; }
    System::String* get_ProjectileHitEffectPrefabPath() const { return projectileHitEffectPrefabPath; }
    bool get_IgnoreForward() const { return ignoreTransform; }
    bool get_IsBuffEffect() const { return isBuffEffect; }
    System::String* get_SoundBankName() const { return soundBankName; }

    System::String* prefabPath = nullptr;
    MorvaEngine::Vector3 position{};
    MorvaEngine::Vector3 rotation{};
    bool isMovable = false;
    bool isProjectile = false;
    bool isLaser = false;
    System::String* projectileHitEffectPrefabPath = nullptr;
    bool ignoreTransform = false;
    bool isBuffEffect = false;
    System::String* soundBankName = nullptr;
};

class AnimationEventUtility : public System::Object {
    MORVA_CLASS("Vantor.Games.Common", AnimationEventUtility, System::Object)
  public:
    using MotionEvent = Vantor::Games::QuestBattle::Animations::MotionEvent;
    using MotionSetting = Vantor::Games::QuestBattle::Animations::MotionSetting;

    // The setting of "_Settings/" + resourceId from the asset bundles.
    static MotionSetting* LoadMotionSetting(System::String* resourceId);

    static System::String* EncodeSoundStringParameter(MotionEvent* motionEvent);
    static System::String* EncodeEffectStringParameter(MotionEvent* motionEvent);
    static int32_t EncodeChangeFaceNumberParamater(MotionEvent* motionEvent);

    static SoundEventInfo* DecodeSoundStringParamater(MorvaEngine::AnimationEvent* animationEvent);
    static SoundEventInfo* DecodeSoundEvent(MorvaEngine::AnimationEvent* animationEvent) {
        return DecodeSoundStringParamater(animationEvent);
    }
    static EffectEventInfo* DecodeEffectStringParamater(MorvaEngine::AnimationEvent* animationEvent);
    static EffectEventInfo* DecodeEffectEvent(MorvaEngine::AnimationEvent* animationEvent) {
        return DecodeEffectStringParamater(animationEvent);
    }
    static FaceType DecodeChangeFaceEvent(MorvaEngine::AnimationEvent* animationEvent);
    // The face's offset in the 2 x 2 face texture.
    static MorvaEngine::Vector2 GetChangeFaceTexcoord(FaceType changeFaceType);

    // The decoders over the string parameter itself: null for a sound parameter of other than 3 parts
    // and for an effect parameter of fewer than 3; an effect parameter of 3 to 9 parts, a bad vector or a
    // bad flag throws.
    static SoundEventInfo* DecodeSoundParameter(System::String* parameter);
    static EffectEventInfo* DecodeEffectParameter(System::String* parameter);
};

}  // namespace Vantor::Games::Common

namespace Vantor::Games::Common::Character {

// The animator states every battle character has, by name and by the hash of their full path.
class AnimationState : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character", AnimationState, System::Object)
  public:
    static constexpr const char* Idle = "Idle";
    static constexpr const char* Idle2 = "Idle2";
    static constexpr const char* Run = "Run";
    static constexpr const char* Clear = "Clear";
    static constexpr const char* Dash = "Dash";
    static constexpr const char* Damage = "Damage";
    static constexpr const char* Dead = "Dead";
    static constexpr const char* Skill = "Skill";

    static int32_t get_IdleHash();
    static int32_t get_Idle2Hash();
    static int32_t get_RunHash();
    static int32_t get_ClearHash();
    static int32_t get_DashHash();
    static int32_t get_DamageHash();
    static int32_t get_DeadHash();
    static int32_t get_SkillHash();
    static int32_t get_RunBoolFlagHash();
    // The short name of a known hash; null otherwise.
    static System::String* HashToName(int32_t hash);
};

// Forwards the motion events of a separately animated model (the EX skill's) to its owner's receivers.
class MotionEventDelegate : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.Common.Character", MotionEventDelegate, MorvaEngine::MonoBehaviour)
  public:
    using EventHandler = Pinwale::Action<MorvaEngine::AnimationEvent*>;

    void OnSound(MorvaEngine::AnimationEvent* e);
    void OnEffect(MorvaEngine::AnimationEvent* e);
    void OnStartedInput(MorvaEngine::AnimationEvent* e);
    void OnFinishedInput(MorvaEngine::AnimationEvent* e);
    void OnStartedHitJudge(MorvaEngine::AnimationEvent* e);
    void OnFinishedHitJudge(MorvaEngine::AnimationEvent* e);
    // Face changes of such a model are not forwarded.
    void OnChangedFace(MorvaEngine::AnimationEvent*) {}
    void OnExPreActionFinished(MorvaEngine::AnimationEvent* e);
    void OnExFinished(MorvaEngine::AnimationEvent* e);

    managed::Ptr<EventHandler> OnReceiveSound;
    managed::Ptr<EventHandler> OnReceiveEffect;
    managed::Ptr<EventHandler> OnReceiveStartedInput;
    managed::Ptr<EventHandler> OnReceiveFinishedInput;
    managed::Ptr<EventHandler> OnReceiveStartedHitJudge;
    managed::Ptr<EventHandler> OnReceiveFinishedHitJudge;
    managed::Ptr<EventHandler> OnReceiveChangedFace;
    managed::Ptr<EventHandler> OnReceiveExPreActionFinished;
    managed::Ptr<EventHandler> OnReceiveExFinished;
};

}  // namespace Vantor::Games::Common::Character
