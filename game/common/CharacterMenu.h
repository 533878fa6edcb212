#pragma once
// The menu character model: CharacterMesh builds a character's live model from its motion setting, and
// CharacterMenuController on it idles, turns when swiped, runs to a spot, answers a tap and plays the
// motion events' sounds and effects (encoded as short texts in the clips' animation events).
// ControlEffect hides an effect while a 2-D trigger overlaps it. Main thread only.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "game/battle/quest/Attack.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace managed {
template <class T>
class Array;
}
namespace MorvaEngine {
class Animator;
class AnimationEvent;
class Collider2D;
class GameObject;
class Transform;
struct AnimatorStateInfo;
}  // namespace MorvaEngine
namespace Vantor::Model {
class CharacterModel;
}
namespace Vantor::Games::QuestBattle::Animations {
class MotionEvent;
class MotionSetting;
}  // namespace Vantor::Games::QuestBattle::Animations

namespace Vantor::Common {

class MouseSwipe;
class CharacterMenuController;

class CharacterMesh : public System::Object {
    MORVA_CLASS("Vantor.Common", CharacterMesh, System::Object)
  public:
    static constexpr const char* NoShadowShader = "VANTOR/Characters/Character One Light One Material No Shadow";
    // Null when the character has no motion setting or its model cannot be made.
    static MorvaEngine::GameObject* InstantiateCharacter(MorvaEngine::Transform* parent,
                                                         Model::CharacterModel* character, bool addMenuController,
                                                         bool shadow);
};

class CharacterMenuController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", CharacterMenuController, MorvaEngine::MonoBehaviour)
  public:
    using ClickedAction = Pinwale::Action<CharacterMenuController*>;
    using MotionSetting = Games::QuestBattle::Animations::MotionSetting;
    using MotionEvent = Games::QuestBattle::Animations::MotionEvent;

    static constexpr float RotationTreshold = 2.5f;
    static constexpr const char* IdleStateName = "Base Layer.Idle";
    static constexpr const char* Idle2StateName = "Base Layer.Idle2";
    static constexpr const char* RunningFlag = "IsRunning";
    static constexpr const char* SoundMark = "_SND_";
    static constexpr const char* EffectMark = "_EFF_";

    managed::Ptr<ClickedAction> OnCharacterClicked;
    managed::Ptr<System::Action> OnMoveStopped;
    managed::Ptr<System::Action> OnChainAfterStopped;
    MorvaEngine::Vector3 PositionDestination{};
    managed::Ref<MorvaEngine::Animator> Animator;
    int32_t PositionInStack = 0;
    bool IsRotable = true;

    void Awake();
    void Update();
    void OnMouseDown();
    void OnMouseUp();

    void Initialize();
    void Initialize(MorvaEngine::Vector3 defaultPosition);
    Model::CharacterModel* get_CharacterModel() const { return characterModel.Get(); }
    void set_CharacterModel(Model::CharacterModel* value);
    void SetIdleAndFaceMotions();
    void PlayAnimation(System::String* animation);
    bool get_IsPlayingAnimtion();
    MorvaEngine::AnimatorStateInfo get_CurrentBaseState();
    void LookAtPoint(MorvaEngine::Vector3 point);
    void ChangeFace(int32_t number);
    void SetCharacterIdleAnimation();
    void LoadCharacterAnimationFile(MorvaEngine::GameObject* obj);
    // The banks of the voices that LoadCharacterAnimationFile loads for these characters, of those whose motion
    // settings were read for an earlier model, theirs or one of the same resource (a setting not read yet stays for
    // the set-up to read: reading it here would load its bundle), asked once each to be read and decoded ahead on the
    // sound engine's loader thread (SoundManager::LoadEventBanksAhead), so a set-up only hands them over; the names
    // asked for, null when no character has a voice to read ahead. The caller gives up what no set-up took
    // (CancelBanksAheadNotLoaded).
    static System::Collections::Generic::List<System::String*>* ReadVoiceBanksAhead(
        System::Collections::Generic::List<Model::CharacterModel*>* characters);
    void DisplayEffectFromString(System::String* effectString);
    static managed::Array<System::String*>* SplitEffectStringForEffect(System::String* text);
    // Keeps digits, "-", "." and ","; the first three numbers are x, y, z, a missing or empty one read as
    // 0. A piece that is no number ("1-2") raises FormatException.
    static MorvaEngine::Vector3 StringToVector3(System::String* text);
    // The effect's one child flies as a projectile under a new object named like the effect; another child
    // count logs an error and leaves the effect in place. The shooter is not used.
    void ShootBullet(MorvaEngine::GameObject* effectObj, Games::QuestBattle::Battle::Attack attack,
                     MorvaEngine::GameObject* shooter, bool isLaser);

    // An effect text read back: fewer than seven pieces raise IndexOutOfRangeException, a flag or a number
    // that does not read FormatException.
    struct EffectTextParts {
        System::String* prefabPath = nullptr;
        MorvaEngine::Vector3 position{};
        MorvaEngine::Vector3 rotation{};
        bool movable = false;
        bool projectile = false;
        bool laser = false;
    };
    static EffectTextParts ReadEffectText(System::String* effectString);

    // The animation event texts of a motion event: its sound, or its effect when it has one; null when
    // it has neither.
    static System::String* EventText(MotionEvent* motionEvent);
    static System::String* EffectText(MotionEvent* motionEvent);

    // The animation events the clips call by name.
    void OnChangedFace(MorvaEngine::AnimationEvent* e);
    void OnSound(MorvaEngine::AnimationEvent* e);
    void OnEffect(MorvaEngine::AnimationEvent* e);
    void OnStartedInput(MorvaEngine::AnimationEvent*) {}
    void OnFinishedInput(MorvaEngine::AnimationEvent*) {}
    void OnStartedHitJudge(MorvaEngine::AnimationEvent*) {}
    void OnFinishedHitJudge(MorvaEngine::AnimationEvent*) {}
    // A sound event's text: face 3 for a voice, then the bank event plays; nothing unless the text is
    // exactly one event between two marks.
    void PlaySoundText(System::String* soundText);

    // What the press and release do once the rays have found the model (OnMouseDown, OnMouseUp).
    void PressModel();
    void ReleaseModel();

    // Diagnostics and tests.
    int32_t get_CurrentFaceIndex() const { return currentFaceIndex; }
    float get_RotationAmount() const { return rotationAmount; }
    bool get_IsRotating() const { return isRotating; }
    bool get_IsInit() const { return isInit; }
    MouseSwipe* get_MouseSwipe() const { return mouseSwipe.Get(); }
    void set_StandFace(int32_t face) { standFace = face; }
    // The frame's face step: the standing face (1 without one) once the model is back in an idle state.
    void KeepStandingFace(bool inIdleState);

  private:
    bool CurrentStateIs(const char* fullPath);
    bool InTransition();
    void Turn();
    void Run();

    bool isRotating = false;
    float rotationAmount = 0;
    float speed = 5.5f;
    bool isInit = false;
    bool isIdling = false;
    bool startedMotion = false;
    managed::Ref<MouseSwipe> mouseSwipe;
    managed::Ref<MorvaEngine::Transform> characterToRotate;
    managed::Ptr<MotionSetting> motionSettings;
    managed::Ptr<Model::CharacterModel> characterModel;
    Games::QuestBattle::Battle::Attack currentAttack{};
    int32_t stateIdle = 0;
    int32_t stateIdle2 = 0;
    managed::Ref<MorvaEngine::Transform> characterMdl;
    int32_t currentFaceIndex = 1;
    managed::Ptr<System::String> standAnimState;
    int32_t standFace = 0;  // 0: none (face 1)
};

class ControlEffect : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", ControlEffect, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<MorvaEngine::GameObject> effect;
    void OnTriggerEnter2D(MorvaEngine::Collider2D* other);
    void OnTriggerExit2D(MorvaEngine::Collider2D* other);
};

}  // namespace Vantor::Common
