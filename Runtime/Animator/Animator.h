/*
 * Keeps one animator's evaluation state in m_MemorySet, through which the update steps hand their
 * results on. A first pass sets the time step, evaluates the controller, fires clip events and
 * settles the root; a second pass poses humans, writes the skeleton and announces the changes.
 * Scripts can run between those steps and unbind the animator, so records are looked up again
 * after them. AnimatorUpdateAccess is a friend because the jobs need plain functions that can
 * reach the private steps. The manager holds raw pointers in two lists, and each animator stores
 * its own place in them, with -1 for no place.
 */
#pragma once
// Animator: plays an animator controller on a game object. It binds the Avatar and controller into
// its own runtime records, is evaluated by the AnimatorManager every frame (or fixed step), and
// answers the scripts' parameter, layer and state requests.

#include <cstdint>
#include <vector>

#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Animator/kinetra/RuntimeRecords.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Utilities/UserList.h"

class Avatar;
struct AnimatorUpdateAccess;
namespace Morva {
class Renderer;
}
namespace Morva {
class Transform;
}
namespace Morva {
class RuntimeAnimatorController;
}
struct AnimatorControllerBinding;

namespace Morva {
class Component;
}

namespace Morva {
// The managed AnimatorStateInfo, field for field.
struct AnimatorStateInfo {
    int32_t m_Name = 0;
    int32_t m_Path = 0;
    float m_NormalizedTime = 0;
    float m_Length = 0;
    int32_t m_Tag = 0;
    int32_t m_Loop = 0;
};
}  // namespace Morva
// Six fields of 4 bytes make 24 with no padding, so adding or widening a field stops the build.
// Swapping two fields still passes, so their order has to be kept by hand.
static_assert(sizeof(Morva::AnimatorStateInfo) == 24, "AnimatorStateInfo is six 32-bit fields");

// The parameter record of "OnAnimatorMoveBuiltin", sent by reference.
struct AnimatorRootMotionRecord {
    // Movement of this step only, already scaled and turned into the direction the avatar faces.
    Vector3f deltaPosition;
    // The avatar's whole orientation after the step, not the turn made in it; identity when the
    // animator has no avatar memory.
    Quaternionf rotation;
    // 0 when the evaluation has no motion output.
    float gravityWeight;
    // Starts false. A receiver that sets it takes over the move, and the animator then leaves the
    // transform alone.
    bool handled;
};

// Result codes of parameter access.
enum AnimatorParameterResult : int32_t {
    kParameterDone = 0,
    kParameterTypeMismatch = 1,
    kParameterDoesNotExist = 2,
    kParameterNoController = 3,
    kParameterControlledByCurve = 4,
};

// The mode picks the manager's list and the clock: 2 steps by the unscaled delta, while 0 and 1
// take the delta of their pass, which for the physics list is the fixed step.
enum AnimatorUpdateMode : int32_t { kAnimatorNormal = 0, kAnimatorAnimatePhysics = 1, kAnimatorUnscaledTime = 2 };
enum AnimatorCullingMode : int32_t { kAnimatorAlwaysAnimate = 0, kAnimatorBasedOnRenderers = 1 };

namespace Morva {
class Animator : public Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(Animator, 95)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Behaviour Super;
    ~Animator() override;

    static void InitializeClass();
    static void CleanupClass();

    void Reset() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Deactivate(int deactivateMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Assets.
    RuntimeAnimatorController* GetRuntimeAnimatorController() const;
    void SetRuntimeAnimatorController(RuntimeAnimatorController* controller);
    Avatar* GetAvatar() const;
    void SetAvatar(Avatar* avatar);

    // Settings.
    int GetCullingMode() const { return m_CullingMode; }
    void SetCullingMode(int mode);
    int GetUpdateMode() const { return m_UpdateMode; }
    void SetUpdateMode(int mode);
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    // Read in UpdateRootMotion, and only when no component of the object supports the
    // animator-move message, which takes precedence.
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    float GetSpeed() const { return m_Speed; }
    // Not clamped: the step is speed times delta, so speed 2 with a delta of 0.02 gives 0.04, 0
    // holds time still and a negative speed gives a negative step.
    void SetSpeed(float speed) { m_Speed = speed; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    void SetHasTransformHierarchy(bool value) { m_HasTransformHierarchy = value; }
    bool GetAllowConstantClipSamplingOptimization() const { return m_AllowConstantClipSamplingOptimization; }
    // Asked by the second pass only. An invisible animator is still evaluated, fires its events
    // and moves its root, but its pose is neither computed nor written.
    bool IsVisible() const { return m_Visible; }
    const Vector3f& GetDeltaPosition() const { return m_DeltaPosition; }
    const Quaternionf& GetDeltaRotation() const { return m_DeltaRotation; }

    // Binding.
    void CreateBindings();
    void ClearBindings();
    bool IsValid();
    // True with an avatar alone; a bound controller also needs the avatar memory's controller
    // memory to be set.
    bool IsBound() const { return m_MemorySet.m_AvatarMemory != nullptr; }
    const kinetra::AnimatorMemorySet& GetMemorySet() const { return m_MemorySet; }
    const kinetra::AvatarConstant* GetAvatarConstant();
    const kinetra::SkeletonPose* GetSkeletonPoseOutput() const;
    kinetra::memory::Allocator& GetRuntimeAllocator() { return m_Allocator; }
    AnimatorControllerBinding* GetControllerBinding() const {
        // A null pointer stays null through the cast, and the update steps test for it.
        return static_cast<AnimatorControllerBinding*>(m_MemorySet.m_ControllerBindings);
    }

    // Culling.
    void InitializeVisibilityCulling();
    void SetVisible(bool visible);
    const std::vector<Renderer*>& GetCullingRenderers() const { return m_CullingRenderers; }

    // Parameters, layers and states.
    static int32_t StringToHash(const char* name);
    int SetFloat(int32_t id, float value);
    int SetInteger(int32_t id, int32_t value);
    int SetBool(int32_t id, bool value);
    int SetTrigger(int32_t id);
    int ResetTrigger(int32_t id);
    int GetFloat(int32_t id, float& value);
    int GetInteger(int32_t id, int32_t& value);
    int GetBool(int32_t id, bool& value);
    bool ValidateLayerIndex(int layer) const;
    float GetLayerWeight(int layer) const;
    bool SetLayerWeight(int layer, float weight);
    bool GetAnimatorStateInfo(int layer, bool current, AnimatorStateInfo& info) const;
    bool IsInTransition(int layer) const;
    void GotoState(int layer, int32_t stateID, float normalizedTime, float transitionDuration, float transitionTime);

    // Update (the manager's passes; Update runs both passes for this animator alone).
    using Behaviour::Update;
    void Update(float deltaTime);
    // The array is read again when the second pass begins, after scripts of the first may have
    // run, so it must not be a list those scripts can change.
    static void UpdateAnimators(Animator* const* animators, size_t count, bool firstPass, bool secondPass,
                                float deltaTime, float unscaledDeltaTime);

    // Manager bookkeeping.
    int32_t m_NormalListIndex;
    int32_t m_PhysicsListIndex;

  private:
    friend struct ::AnimatorUpdateAccess;

    void BindAvatar(const kinetra::AvatarConstant* constant);
    bool BindController(const kinetra::ControllerConstant* constant, const kinetra::AnimationSet* set);
    Transform* GetBindingRoot();
    void SyncManagerRegistration();
    void ClearCullingRenderers();
    void CollectRenderers(Transform& transform);
    bool AnyCullingRendererVisible() const;
    void TransformChanged(int flags);
    void PrepareDeltaTime(float deltaTime, float unscaledDeltaTime);
    void EvaluateController();
    void FireAnimationEvents();
    void UpdateRootMotion();
    void ApplyBuiltinRootMotion();
    void EvaluateHumanPose();
    void EvaluateHumanIK();
    void WriteSkeletonPose();
    void FinishSecondPass(float deltaTime);
    int SetBoolLike(int32_t id, bool value);
    int FindParameter(int32_t id, uint32_t& type, uint32_t& index, bool checkCurve) const;
    const kinetra::StateMachineMemory* GetLayerStateMachine(int layer, uint32_t& machineIndex) const;

    static void RendererEventCallback(void* userData, Morva::Object* sender, int32_t eventKind);
    static void OnTransformChangedMessage(Morva::Object* receiver, int, struct MessageData& data);
    static void OnAssetModifiedMessage(Morva::Object* receiver, int, struct MessageData& data);
    static void OnDidAddComponentMessage(Morva::Object* receiver, int, struct MessageData& data);

    bool m_Visible;
    int32_t m_CullingMode;
    int32_t m_UpdateMode;
    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    kinetra::memory::KinetraAllocator m_Allocator;
    // Scripts can cause these pointers to be cleared, so one fetched before a message or event
    // must be fetched again after it.
    kinetra::AnimatorMemorySet m_MemorySet;
    Vector3f m_DeltaPosition;
    Quaternionf m_DeltaRotation;
    bool m_ApplyRootMotion;
    float m_Speed;
    std::vector<Renderer*> m_CullingRenderers;
    AssetUserNode m_AvatarUser;
    AssetUserNode m_ControllerUser;
    bool m_AllowConstantClipSamplingOptimization;
    // Decides where WriteSkeletonPose puts its result: into the bound transforms, or into a
    // global-space skeleton pose from which the exposed transforms are placed.
    bool m_HasTransformHierarchy;
};
}  // namespace Morva

// The manager of every playing Animator: the normal list (update modes 0 and 2) and the
// animate-physics list (mode 1), and the four player-loop passes.
class AnimatorManager {
  public:
    void AddAnimator(Morva::Animator& animator);
    void RemoveAnimator(Morva::Animator& animator);
    // A first pass advances time and may run scripts; its second pass relies on the values that
    // evaluation left behind.
    void UpdateFixedFirstPass();
    void UpdateFixedSecondPass();
    void UpdateFirstPass();
    void UpdateSecondPass();
    bool ShouldUpdate() const;
    const std::vector<Morva::Animator*>& GetNormalList() const { return m_Normal; }
    const std::vector<Morva::Animator*>& GetPhysicsList() const { return m_Physics; }

  private:
    // Not owned, so an animator must be removed before it is destroyed. Removal fills the gap with
    // the last entry, so the order is not stable.
    std::vector<Morva::Animator*> m_Normal;
    std::vector<Morva::Animator*> m_Physics;
};

void InitializeAnimatorManager();
void CleanupAnimatorManager();
AnimatorManager* GetAnimatorManagerPtr();

// Registers Animator (95) with its class initialisation (messages, manager, name table).
void RegisterAnimatorClass();
