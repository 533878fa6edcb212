/*
 * Connects an Animator component to its avatar and controller assets and manages the runtime
 * memory in m_MemorySet that evaluation works on. CreateBindings fills that set, avatar part first
 * and controller part second, and ClearBindings empties it; IsValid rebuilds it on demand after an
 * asset change has cleared it. Parameter and layer calls look up indices in the constant
 * controller data, then read or write the matching controller memory, while GotoState only records
 * a request. Registration with the animator manager depends on having a controller, and renderer
 * callbacks drive m_Visible, whose change to true can trigger an immediate update.
 */
#include "Runtime/Animator/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorPropertyBindings.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/KinetraAnimation.h"
#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animator/kinetra/AnimationSet.h"
#include "Runtime/Animator/kinetra/AvatarConstant.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/ControllerEvaluation.h"
#include "Runtime/Animator/kinetra/PoseMath.h"
#include "Runtime/Animator/kinetra/StateMachineEvaluation.h"
#include "Runtime/Animator/kinetra/ValueArrayOps.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Time/TimeManager.h"

using Morva::Object;

namespace {
// Stands in m_StateMachineIndex for a layer without a state machine, so the index must be compared
// with it before it is used on an array.
constexpr uint32_t kAnimatorNoStateMachine = 0xFFFFFFFFu;

// The caller picks the fourth component: the avatar transform code here passes 0 for a translation
// and 1 for a scale.
kinetra::float4 AnimatorFloat4(const Vector3f& v, float w) { return kinetra::float4(v.x, v.y, v.z, w); }
kinetra::float4 AnimatorQuat4(const Quaternionf& q) { return kinetra::float4(q.x, q.y, q.z, q.w); }
}  // namespace

// --- Class and lifetime ------------------------------------------------------------------------------

Morva::Animator::Animator(MemoryLabel label, int creationMode)
    : Morva::Behaviour(label, creationMode),
      m_NormalListIndex(-1),
      m_PhysicsListIndex(-1),
      m_Visible(false),
      m_CullingMode(kAnimatorAlwaysAnimate),
      m_UpdateMode(kAnimatorNormal),
      m_Allocator(int32_t(MemoryLabel::Animation)),
      m_DeltaPosition(0, 0, 0),
      m_DeltaRotation(0, 0, 0, 1),
      m_ApplyRootMotion(true),
      m_Speed(1.0f),
      m_AvatarUser(this),
      m_ControllerUser(this),
      m_AllowConstantClipSamplingOptimization(true),
      m_HasTransformHierarchy(true) {}

// The renderer callbacks carry this object as a raw pointer, so they must be removed before it
// goes away. The final Detach calls are needed even if nothing was bound, because they do not
// depend on the contents of m_MemorySet.
Morva::Animator::~Animator() {
    RemoveFromManager();
    ClearBindings();
    ClearCullingRenderers();
    m_ControllerUser.Detach();
    m_AvatarUser.Detach();
}

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::Animator)

void RegisterAnimatorClass() {
    AddClassLifecycleCallbacks(Morva::Animator::kClassID, &Morva::Animator::RegisterClass,
                               &Morva::Animator::InitializeClass, nullptr, &Morva::Animator::CleanupClass);
}

// Handlers are registered for the class, not for an instance, so each one is a static function
// that casts the receiver back to Animator.
void Morva::Animator::InitializeClass() {
    Morva::GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &Morva::Animator::OnTransformChangedMessage,
                                              kMessageIntParameter);
    Morva::GameObject::RegisterMessageHandler(kClassID, kDidModifyAnimatorController,
                                              &Morva::Animator::OnAssetModifiedMessage, 0);
    // Controller, motion and avatar changes share one handler because the response is the same:
    // drop the bindings, since they point into asset data that has changed.
    Morva::GameObject::RegisterMessageHandler(kClassID, kDidModifyMotion, &Morva::Animator::OnAssetModifiedMessage, 0);
    Morva::GameObject::RegisterMessageHandler(kClassID, kDidModifyAvatar, &Morva::Animator::OnAssetModifiedMessage, 0);
    Morva::GameObject::RegisterMessageHandler(kClassID, kDidAddComponent, &Morva::Animator::OnDidAddComponentMessage,
                                              Morva::Component::kClassID);
    InitializeAnimatorManager();
    kinetra::InitNameHashTable();
    CreateKinetraAnimation();
}

void Morva::Animator::CleanupClass() {
    // Teardown runs in the reverse order of InitializeClass, which sets up the manager before the
    // animation object.
    DestroyKinetraAnimation();
    CleanupAnimatorManager();
}

// The names and their order make up the stored layout, so reordering or renaming a field affects
// existing data. m_Speed is not transferred here, and neither are the bindings, which are rebuilt
// after loading.
template <class TransferFunction>
void Morva::Animator::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", kMetaFlagBit23);
    // The alignment point between the two flags is part of the stored layout too, so new fields
    // should not be slipped in around it without care.
    transfer.Align();
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", kMetaFlagBit23);
    transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::Animator)

void Morva::Animator::Reset() {
    Super::Reset();
    // Resets settings only; the avatar and controller references are not touched here.
    m_CullingMode = kAnimatorAlwaysAnimate;
    m_UpdateMode = kAnimatorNormal;
    m_ApplyRootMotion = true;
    m_HasTransformHierarchy = true;
}

void Morva::Animator::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // Loading may have changed m_UpdateMode while the animator was still registered under the old
    // mode. With m_NormalListIndex 4, m_PhysicsListIndex -1 and the mode now
    // kAnimatorAnimatePhysics, this is false, so the animator is removed and both indices become
    // -1.
    const bool inOwnList = m_UpdateMode == kAnimatorAnimatePhysics ? m_PhysicsListIndex != -1 : m_NormalListIndex != -1;
    if (!inOwnList) RemoveFromManager();
    CreateBindings();
    InitializeVisibilityCulling();
    // Runs last so that an animator removed above is added again under its loaded mode, and one
    // that lost its controller is taken out.
    SyncManagerRegistration();
}

// Freeing the bindings also discards parameter values, layer weights and state progress, since
// these live in the controller memory. Activating again starts from newly created memory.
void Morva::Animator::Deactivate(int deactivateMode) {
    Super::Deactivate(deactivateMode);
    ClearBindings();
    ClearCullingRenderers();
}

void Morva::Animator::AddToManager() {
    AnimatorManager* manager = GetAnimatorManagerPtr();
    // Without a controller there is nothing to update, so such an animator stays out of the
    // manager.
    if (manager == nullptr || !GetEnabled() || m_Controller.GetInstanceID() == 0) return;
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy()) return;
    // An index other than -1 means the animator is already in a list; this check prevents a second
    // registration.
    if (m_NormalListIndex != -1 || m_PhysicsListIndex != -1) return;
    manager->AddAnimator(*this);
}

void Morva::Animator::RemoveFromManager() {
    if (AnimatorManager* manager = GetAnimatorManagerPtr()) manager->RemoveAnimator(*this);
    // Both indices are reset even when the manager no longer exists, so the animator never looks
    // registered after this call.
    m_NormalListIndex = m_PhysicsListIndex = -1;
}

// Compares the actual registration with the wanted one and acts only on a difference, so it can be
// called after any change without side effects when nothing needs to move.
void Morva::Animator::SyncManagerRegistration() {
    const bool registered = m_NormalListIndex != -1 || m_PhysicsListIndex != -1;
    const bool should = m_Controller.GetInstanceID() != 0 && IsAddedToManager();
    if (registered && !should) RemoveFromManager();
    if (!registered && should) AddToManager();
}

// --- Assets and settings ------------------------------------------------------------------------------

Morva::RuntimeAnimatorController* Morva::Animator::GetRuntimeAnimatorController() const { return m_Controller.Get(); }
Avatar* Morva::Animator::GetAvatar() const { return m_Avatar.Get(); }

void Morva::Animator::SetRuntimeAnimatorController(Morva::RuntimeAnimatorController* controller) {
    // A null controller is represented by instance ID 0, so passing null clears the reference, and
    // passing the current controller again does nothing and keeps its state.
    int32_t id = controller != nullptr ? controller->GetInstanceID() : 0;
    if (id == m_Controller.GetInstanceID()) return;
    m_Controller.SetInstanceID(id);
    // The new controller is bound before registration is synchronised. Setting null takes a
    // registered animator out of the manager in the last step.
    CreateBindings();
    InitializeVisibilityCulling();
    SyncManagerRegistration();
}

void Morva::Animator::SetAvatar(Avatar* avatar) {
    int32_t id = avatar != nullptr ? avatar->GetInstanceID() : 0;
    if (id == m_Avatar.GetInstanceID()) return;
    m_Avatar.SetInstanceID(id);
    // Registration is left alone because it depends on the controller, not on the avatar.
    CreateBindings();
}

void Morva::Animator::SetCullingMode(int mode) {
    if (mode == m_CullingMode) return;
    m_CullingMode = mode;
    InitializeVisibilityCulling();
}

void Morva::Animator::SetUpdateMode(int mode) {
    if (mode == m_UpdateMode) return;
    m_UpdateMode = mode;
    // The animator must leave its old list first: AddToManager returns early while either index is
    // set, so without this step the mode change would not move it.
    RemoveFromManager();
    AddToManager();
}

// --- Binding ------------------------------------------------------------------------------------------

Morva::Transform* Morva::Animator::GetBindingRoot() {
    // Finds the transform that skeleton and controller bindings are resolved against. The result
    // is null only when there is no game object or it has no transform.
    Morva::GameObject* gameObject = GetGameObjectPtr();
    Morva::Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    Avatar* avatar = m_Avatar.Get();
    const kinetra::AvatarConstant* constant = avatar != nullptr ? avatar->GetAsset() : nullptr;
    if (transform == nullptr || constant == nullptr || constant->m_AvatarSkeleton.IsNull()) return transform;
    const kinetra::Skeleton& skeleton = *constant->m_AvatarSkeleton;
    // Name IDs are read per skeleton node: a shorter stored table is not used.
    const uint32_t* names =
        constant->m_SkeletonNameIDCount >= skeleton.m_Count ? constant->m_SkeletonNameIDArray.Get() : nullptr;
    Morva::Transform* found = kinetra::FindAvatarRoot(skeleton, names, *transform, m_HasTransformHierarchy);
    // When no avatar root is found, binding falls back to the animator's own transform.
    return found != nullptr ? found : transform;
}

void Morva::Animator::CreateBindings() {
    Morva::GameObject* gameObject = GetGameObjectPtr();
    // An inactive object is not bound, and the return comes before ClearBindings. Callers
    // therefore have to check the result in m_MemorySet and cannot assume that this call
    // succeeded.
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy()) return;
    // Clearing must come before the AddUser calls below, because ClearBindings detaches both
    // users. It also means a rebuild does not carry over parameter values or the current state.
    ClearBindings();
    const kinetra::AvatarConstant* avatarConstant = nullptr;
    if (Avatar* avatar = m_Avatar.Get()) {
        avatarConstant = avatar->GetAsset();
        // Registers as a user of the avatar, a link that ClearBindings and the destructor undo.
        avatar->GetUserList().AddUser(m_AvatarUser);
    }
    BindAvatar(avatarConstant);
    // BindAvatar clears the whole set when it fails, so a null avatar memory means there is
    // nothing the controller could be attached to.
    if (m_MemorySet.m_AvatarMemory == nullptr) return;
    Morva::RuntimeAnimatorController* controller = m_Controller.Get();
    // Without a controller the avatar part stays bound on its own; GetAvatarConstant works in that
    // state, while IsValid returns false.
    if (controller == nullptr) return;
    controller->GetUserList().AddUser(m_ControllerUser);
    const kinetra::ControllerConstant* constant = controller->GetAsset();
    const kinetra::AnimationSet* set = controller->GetAnimationSetBindings();
    if (constant != nullptr && set != nullptr) BindController(constant, set);
}

void Morva::Animator::BindAvatar(const kinetra::AvatarConstant* constant) {
    kinetra::AnimatorMemorySet& set = m_MemorySet;
    // With no avatar data, an empty constant is created so that later code can rely on a non-null
    // m_AvatarConstant. The ownership flag marks it for destruction in ClearBindings; a constant
    // that comes from an avatar asset must not be freed there.
    if (constant == nullptr) {
        constant = kinetra::CreateEmptyAvatarConstant(m_Allocator);
        set.m_OwnsAvatarConstant = constant != nullptr;
    }
    set.m_AvatarConstant = constant;
    bool ok = constant != nullptr;
    if (ok) {
        set.m_AvatarMemory = kinetra::CreateAvatarMemory(*constant, m_Allocator);
        set.m_AvatarInput = kinetra::CreateAvatarInput(m_Allocator);
        set.m_AvatarWorkspace = kinetra::CreateAvatarWorkspace(*constant, m_Allocator);
        set.m_AvatarOutput = kinetra::CreateAvatarOutput(*constant, m_HasTransformHierarchy, m_Allocator);
        // The results are already stored in the set, so if one allocation fails, ClearBindings can
        // find and release the others.
        ok = set.m_AvatarMemory && set.m_AvatarInput && set.m_AvatarWorkspace && set.m_AvatarOutput;
    }
    if (!ok) {
        ReportLogFormat(kLogModeError, "Animator on '%s': out of memory while binding its avatar", GetName());
        ClearBindings();
        return;
    }
    // The human pose reaches the bones' transforms (with a hierarchy), or the root's children named
    // after skeleton nodes follow the pose (without); generic transforms are bound through the
    // controller binding.
    Morva::Transform* root = GetBindingRoot();
    if (root != nullptr && !constant->m_AvatarSkeleton.IsNull())
        set.m_AvatarSkeletonBindings =
            CreateSkeletonTransformBindings(*root, *constant, m_HasTransformHierarchy, m_Allocator);
    // Seeds the avatar transform from the world position, rotation and scale. TransformChanged
    // later refreshes only the parts whose flags are set, so it relies on these complete starting
    // values.
    if (Morva::Transform* transform = GetGameObjectPtr()->GetTransform()) {
        kinetra::AvatarMemory& memory = *set.m_AvatarMemory;
        memory.m_AvatarX.t = AnimatorFloat4(transform->GetPosition(), 0);
        memory.m_AvatarX.q = AnimatorQuat4(transform->GetRotation());
        memory.m_AvatarX.s = AnimatorFloat4(transform->GetWorldScaleLossy(), 1);
    }
}

// Requires a successful BindAvatar, because it dereferences the avatar constant, memory, input,
// workspace and output without checks. Each step runs only if the previous one succeeded, and each
// result goes into the set at once so that a failure can be undone by ClearBindings.
bool Morva::Animator::BindController(const kinetra::ControllerConstant* constant,
                                     const kinetra::AnimationSet* animationSet) {
    kinetra::AnimatorMemorySet& set = m_MemorySet;
    set.m_ControllerConstant = constant;
    set.m_AnimationSetBindings = animationSet;
    const kinetra::AvatarConstant& avatar = *set.m_AvatarConstant;
    AnimatorControllerBinding* binding =
        CreateAnimatorControllerBinding(*animationSet, *constant, avatar, GetBindingRoot(), m_HasTransformHierarchy,
                                        m_AllowConstantClipSamplingOptimization, m_Allocator);
    // Stored before it is tested, so a later failure still releases it through
    // GetControllerBinding.
    set.m_ControllerBindings = binding;
    bool ok = binding != nullptr;
    // Stands in for the output description when the binding has none, so the creation calls below
    // get a valid reference in both cases.
    kinetra::ValueArrayConstant noValues;
    const kinetra::ValueArrayConstant& output =
        ok && binding->m_Constants.m_OutputConstant != nullptr ? *binding->m_Constants.m_OutputConstant : noValues;
    if (ok) {
        kinetra::ControllerMemory* memory = kinetra::CreateControllerMemory(*constant, avatar, output, m_Allocator);
        set.m_AvatarMemory->m_ControllerMemory = memory;
        ok = memory != nullptr;
    }
    if (ok) {
        set.m_AnimationSetMemory =
            kinetra::CreateAnimationSetMemory(animationSet, m_AllowConstantClipSamplingOptimization, m_Allocator);
        ok = set.m_AnimationSetMemory != nullptr;
    }
    if (ok) {
        set.m_AvatarWorkspace->m_ControllerWorkspace =
            kinetra::CreateControllerWorkspace(*constant, avatar, *animationSet, output, m_Allocator);
        ok = set.m_AvatarWorkspace->m_ControllerWorkspace != nullptr;
    }
    if (ok) {
        set.m_AvatarOutput->m_DynamicValuesOutput = kinetra::CreateValueArray(&output, m_Allocator);
        ok = set.m_AvatarOutput->m_DynamicValuesOutput != nullptr;
    }
    // A controller with zero layers needs no state requests, so m_GotoStateInfos stays null
    // without counting as a failure. GotoState checks for that null.
    if (ok && constant->m_LayerCount != 0) {
        set.m_AvatarInput->m_GotoStateInfos = kinetra::CreateStateRequests(constant->m_LayerCount, m_Allocator);
        ok = set.m_AvatarInput->m_GotoStateInfos != nullptr;
    }
    if (!ok) {
        // Nothing half-bound stays behind: the animator reports and stays unbound.
        ReportLogFormat(kLogModeError, "Animator on '%s': out of memory while binding its controller", GetName());
        ClearBindings();
    }
    return ok;
}

void Morva::Animator::ClearBindings() {
    kinetra::AnimatorMemorySet& set = m_MemorySet;
    // Event 3 is raised only if something was bound, so clearing an empty animator again does not
    // notify listeners. It is raised before anything is freed.
    const bool anything = set.m_AvatarMemory != nullptr || set.m_AvatarConstant != nullptr ||
                          set.m_ControllerBindings != nullptr || set.m_AvatarOutput != nullptr ||
                          set.m_AvatarInput != nullptr || set.m_AvatarWorkspace != nullptr;
    if (anything) InvokeEventCallbacks(3);
    kinetra::DestroyAnimationSetMemory(set.m_AnimationSetMemory, m_Allocator);
    DestroyAnimatorControllerBinding(GetControllerBinding(), m_Allocator);
    DestroySkeletonBindings(static_cast<AnimatorSkeletonBindings*>(set.m_AvatarSkeletonBindings), m_Allocator);
    // The controller workspace hangs off the avatar workspace, so it has to be destroyed while the
    // outer one still exists. Its pointer is nulled so that the later DestroyAvatarWorkspace call
    // does not see a freed workspace.
    if (set.m_AvatarWorkspace != nullptr) {
        kinetra::DestroyControllerWorkspace(set.m_AvatarWorkspace->m_ControllerWorkspace, m_Allocator);
        set.m_AvatarWorkspace->m_ControllerWorkspace = nullptr;
    }
    kinetra::DestroyAvatarOutput(set.m_AvatarOutput, m_Allocator);
    kinetra::DestroyAvatarInput(set.m_AvatarInput, m_Allocator);
    kinetra::DestroyAvatarMemory(set.m_AvatarMemory, m_Allocator);
    kinetra::DestroyAvatarWorkspace(set.m_AvatarWorkspace, m_Allocator);
    // Destroyed after the memory and workspaces that were created from it. The const_cast applies
    // only to the empty constant that BindAvatar made itself.
    if (set.m_OwnsAvatarConstant)
        kinetra::DestroyOwnedAvatarConstant(const_cast<kinetra::AvatarConstant*>(set.m_AvatarConstant), m_Allocator);
    // Replacing the whole set drops the freed pointers and the ownership flag together, so a
    // second call does not free anything twice.
    m_MemorySet = kinetra::AnimatorMemorySet();
    m_ControllerUser.Detach();
    m_AvatarUser.Detach();
}

// Has a side effect: if no controller memory exists, it tries to bind first. Pointers taken from
// m_MemorySet before this call may be stale afterwards and should be read again.
bool Morva::Animator::IsValid() {
    if (m_MemorySet.m_AvatarMemory == nullptr || m_MemorySet.m_AvatarMemory->m_ControllerMemory.IsNull())
        CreateBindings();
    return m_MemorySet.m_AvatarMemory != nullptr && !m_MemorySet.m_AvatarMemory->m_ControllerMemory.IsNull();
}

// Binds on demand like IsValid, but accepts an avatar without a controller. The result can still
// be null, for example when the game object is inactive.
const kinetra::AvatarConstant* Morva::Animator::GetAvatarConstant() {
    if (m_MemorySet.m_AvatarConstant == nullptr) CreateBindings();
    return m_MemorySet.m_AvatarConstant;
}

// Returns null until m_SkeletonPoseOutputReady is set, so callers do not read a pose that has not
// been produced. The pose belongs to the bindings and ends with them.
const kinetra::SkeletonPose* Morva::Animator::GetSkeletonPoseOutput() const {
    if (m_MemorySet.m_AvatarConstant == nullptr || m_MemorySet.m_AvatarMemory == nullptr ||
        m_MemorySet.m_AvatarOutput == nullptr || !m_MemorySet.m_AvatarMemory->m_SkeletonPoseOutputReady)
        return nullptr;
    return m_MemorySet.m_AvatarOutput->m_SkeletonPoseOutput;
}

// --- Messages -----------------------------------------------------------------------------------------

void Morva::Animator::OnTransformChangedMessage(Morva::Object* receiver, int, MessageData& data) {
    static_cast<Morva::Animator*>(receiver)->TransformChanged(data.data.intValue);
}

void Morva::Animator::OnAssetModifiedMessage(Morva::Object* receiver, int, MessageData&) {
    // Only clears; the rebuild waits until IsValid or another binding call needs it. Several
    // change messages in a row therefore cost one rebuild instead of one each.
    static_cast<Morva::Animator*>(receiver)->ClearBindings();
}

void Morva::Animator::OnDidAddComponentMessage(Morva::Object* receiver, int, MessageData& data) {
    Morva::Object* added = reinterpret_cast<Morva::Object*>(data.data.pointer);
    // Only an added renderer can change the culling list, so other component types do not cause a
    // new scan.
    if (added != nullptr && added->IsDerivedFrom<Morva::Renderer>())
        static_cast<Morva::Animator*>(receiver)->InitializeVisibilityCulling();
}

void Morva::Animator::TransformChanged(int flags) {
    kinetra::AvatarMemory* memory = m_MemorySet.m_AvatarMemory;
    // Without controller memory there is nothing to keep current, and a later BindAvatar reads the
    // full transform anyway.
    if (memory == nullptr || memory->m_ControllerMemory.IsNull()) return;
    Morva::GameObject* gameObject = GetGameObjectPtr();
    Morva::Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr) return;
    // The flags are tested one by one because a single message can report several changes, and
    // parts that did not change keep their stored value.
    if (flags & kPositionChanged) memory->m_AvatarX.t = AnimatorFloat4(transform->GetPosition(), 0);
    if (flags & kRotationChanged) memory->m_AvatarX.q = AnimatorQuat4(transform->GetRotation());
    if (flags & kScaleChanged) memory->m_AvatarX.s = AnimatorFloat4(transform->GetWorldScaleLossy(), 1);
}

// --- Culling ------------------------------------------------------------------------------------------

void Morva::Animator::ClearCullingRenderers() {
    // The function and this pointer must match the pair given to AddEventCallback, since together
    // they identify the registration.
    for (Morva::Renderer* renderer : m_CullingRenderers)
        renderer->RemoveEventCallback(&Morva::Animator::RendererEventCallback, this);
    m_CullingRenderers.clear();
    // clear() keeps the capacity, so this asks the vector to give the memory back as well.
    m_CullingRenderers.shrink_to_fit();
}

// Walks the transform and its descendants depth first. Each renderer added to the list also gets a
// callback, and the two must stay paired because ClearCullingRenderers unregisters by walking the
// list.
void Morva::Animator::CollectRenderers(Morva::Transform& transform) {
    if (Morva::GameObject* owner = transform.GetGameObjectPtr()) {
        for (int i = 0; i < owner->GetComponentCount(); ++i) {
            if (!::IsDerivedFrom(owner->GetComponentClassIDAtIndex(i), Morva::Renderer::kClassID)) continue;
            if (Morva::Renderer* renderer = dynamic_object_cast<Morva::Renderer>(owner->GetComponentAtIndex(i))) {
                m_CullingRenderers.push_back(renderer);
                renderer->AddEventCallback(&Morva::Animator::RendererEventCallback, this);
            }
            // Stops at the first renderer component, so a game object contributes at most one
            // entry.
            break;
        }
    }
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Morva::Transform* child = transform.GetChild(i)) CollectRenderers(*child);
}

void Morva::Animator::InitializeVisibilityCulling() {
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy()) return;
    // The old callbacks have to go before a new scan, otherwise a renderer found again would be
    // registered twice.
    ClearCullingRenderers();
    if (m_CullingMode != kAnimatorBasedOnRenderers) {
        // m_Visible is set directly and not through SetVisible, so changing the culling mode does
        // not trigger an animator update.
        m_Visible = true;
        return;
    }
    if (Morva::Transform* transform = gameObject->GetTransform()) CollectRenderers(*transform);
    // With no renderers, no callback could ever report visibility, so the state is settled here.
    // Otherwise m_Visible keeps its value until a renderer event arrives.
    if (m_CullingRenderers.empty()) m_Visible = false;
}

// Returns false for an empty list, which is also the result once the last renderer has been
// removed.
bool Morva::Animator::AnyCullingRendererVisible() const {
    for (Morva::Renderer* renderer : m_CullingRenderers)
        if (renderer->IsVisibleInScene()) return true;
    return false;
}

void Morva::Animator::RendererEventCallback(void* userData, Morva::Object* sender, int32_t eventKind) {
    Morva::Animator& animator = *static_cast<Morva::Animator*>(userData);
    switch (eventKind) {
        case 0:
            animator.SetVisible(true);
            break;
        case 1:
            // One renderer reporting this event does not settle the matter, as another in the list
            // may still be visible, so the whole list is checked.
            animator.SetVisible(animator.AnyCullingRendererVisible());
            break;
        case 2: {
            std::vector<Morva::Renderer*>& list = animator.m_CullingRenderers;
            auto it = std::find(list.begin(), list.end(), static_cast<Morva::Renderer*>(sender));
            // Overwrites the entry with the last one and shortens the list, which avoids shifting
            // but changes the order: removing A from A, B, C leaves C, B. The entry must be gone
            // before visibility is computed again, so that the sender is not queried any more.
            if (it != list.end()) {
                *it = list.back();
                list.pop_back();
            }
            animator.SetVisible(animator.AnyCullingRendererVisible());
            break;
        }
        default:
            break;
    }
}

void Morva::Animator::SetVisible(bool visible) {
    const bool wasVisible = m_Visible;
    m_Visible = visible;
    // Only a change from hidden to visible goes further; repeated visible events and hiding just
    // store the flag.
    if (!visible || wasVisible) return;
    TimeManager* time = GetTimeManagerPtr();
    const float delta = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // With no time manager or no elapsed time there is no step to evaluate.
    if (delta == 0.0f) return;
    if (m_NormalListIndex == -1 && m_PhysicsListIndex == -1) return;
    // May create the bindings, so the avatar memory is read only after this check.
    if (!IsValid()) return;
    kinetra::AvatarMemory& memory = *m_MemorySet.m_AvatarMemory;
    // The old flag is saved before being overwritten, because the update call needs the earlier
    // value while the memory must already hold true.
    const bool firstEval = memory.m_FirstEval;
    memory.m_FirstEval = true;
    Morva::Animator* self = this;
    UpdateAnimators(&self, 1, firstEval, true, delta, 0.0f);
}

// --- Parameters ---------------------------------------------------------------------------------------

int32_t Morva::Animator::StringToHash(const char* name) {
    // Null gives 0. Other names return the unsigned hash as a signed ID, and FindParameter casts
    // it back, so IDs with the top bit set appear negative but still match.
    if (name == nullptr) return 0;
    return int32_t(kinetra::HashName(name));
}

// Turns an ID into a type and an index within that type's own value array. If the ID matches entry
// 2, whose m_Type is kFloatType and m_Index is 0, the value is m_FloatValues[0], not element 2.
// The outputs are written only when kParameterDone is returned.
int Morva::Animator::FindParameter(int32_t id, uint32_t& type, uint32_t& index, bool checkCurve) const {
    const kinetra::AvatarMemory* memory = m_MemorySet.m_AvatarMemory;
    if (memory == nullptr || memory->m_ControllerMemory.IsNull() || m_MemorySet.m_ControllerConstant == nullptr)
        return kParameterNoController;
    const kinetra::ValueArrayConstant* values = m_MemorySet.m_ControllerConstant->m_Values.Get();
    int32_t found = kinetra::FindValueIndex(values, uint32_t(id));
    if (found < 0) return kParameterDoesNotExist;
    const kinetra::AnimationSet* set = m_MemorySet.m_AnimationSetBindings;
    // Setters ask for this check and getters do not: a parameter with an entry other than -1 here
    // can be read but not overwritten. The count is tested before the array is indexed.
    if (checkCurve && set != nullptr && set->m_AdditionalIndexArray != nullptr &&
        uint32_t(found) < set->m_AdditionalCount && set->m_AdditionalIndexArray[found] != -1)
        return kParameterControlledByCurve;
    type = values->m_ValueArray[size_t(found)].m_Type;
    index = values->m_ValueArray[size_t(found)].m_Index;
    return kParameterDone;
}

int Morva::Animator::SetFloat(int32_t id, float value) {
    uint32_t type = 0, index = 0;
    int result = FindParameter(id, type, index, true);
    if (result != kParameterDone) return result;
    if (type != kinetra::kFloatType) return kParameterTypeMismatch;
    kinetra::ValueArray& values = *m_MemorySet.m_AvatarMemory->m_ControllerMemory->m_Values.Get();
    // The index comes from the controller constant and the array from its memory, so the bound is
    // checked before writing.
    if (index >= values.m_FloatCount) return kParameterDoesNotExist;
    values.m_FloatValues[index] = value;
    return kParameterDone;
}

int Morva::Animator::SetInteger(int32_t id, int32_t value) {
    uint32_t type = 0, index = 0;
    int result = FindParameter(id, type, index, true);
    if (result != kParameterDone) return result;
    if (type != kinetra::kIntType) return kParameterTypeMismatch;
    kinetra::ValueArray& values = *m_MemorySet.m_AvatarMemory->m_ControllerMemory->m_Values.Get();
    if (index >= values.m_IntCount) return kParameterDoesNotExist;
    values.m_IntValues[index] = value;
    return kParameterDone;
}

int Morva::Animator::SetBoolLike(int32_t id, bool value) {
    uint32_t type = 0, index = 0;
    int result = FindParameter(id, type, index, true);
    if (result != kParameterDone) return result;
    // Bools and triggers share the same value array and code path, so SetBool works on a trigger
    // and SetTrigger on a bool.
    if (type != kinetra::kBoolType && type != kinetra::kTriggerType) return kParameterTypeMismatch;
    kinetra::ValueArray& values = *m_MemorySet.m_AvatarMemory->m_ControllerMemory->m_Values.Get();
    if (index >= values.m_BoolCount) return kParameterDoesNotExist;
    values.m_BoolValues[index] = value ? 1 : 0;
    return kParameterDone;
}

int Morva::Animator::SetBool(int32_t id, bool value) { return SetBoolLike(id, value); }
int Morva::Animator::SetTrigger(int32_t id) { return SetBoolLike(id, true); }
int Morva::Animator::ResetTrigger(int32_t id) { return SetBoolLike(id, false); }

int Morva::Animator::GetFloat(int32_t id, float& value) {
    // The output is cleared first, so the caller gets 0 and not an old value when the lookup
    // fails. Checking the returned code is the only way to tell that from a parameter that really
    // is 0.
    value = 0.0f;
    uint32_t type = 0, index = 0;
    int result = FindParameter(id, type, index, false);
    if (result != kParameterDone) return result;
    if (type != kinetra::kFloatType) return kParameterTypeMismatch;
    const kinetra::ValueArray& values = *m_MemorySet.m_AvatarMemory->m_ControllerMemory->m_Values.Get();
    if (index < values.m_FloatCount) value = values.m_FloatValues[index];
    return kParameterDone;
}

int Morva::Animator::GetInteger(int32_t id, int32_t& value) {
    value = 0;
    uint32_t type = 0, index = 0;
    int result = FindParameter(id, type, index, false);
    if (result != kParameterDone) return result;
    if (type != kinetra::kIntType) return kParameterTypeMismatch;
    const kinetra::ValueArray& values = *m_MemorySet.m_AvatarMemory->m_ControllerMemory->m_Values.Get();
    if (index < values.m_IntCount) value = values.m_IntValues[index];
    return kParameterDone;
}

int Morva::Animator::GetBool(int32_t id, bool& value) {
    value = false;
    uint32_t type = 0, index = 0;
    int result = FindParameter(id, type, index, false);
    if (result != kParameterDone) return result;
    if (type != kinetra::kBoolType && type != kinetra::kTriggerType) return kParameterTypeMismatch;
    const kinetra::ValueArray& values = *m_MemorySet.m_AvatarMemory->m_ControllerMemory->m_Values.Get();
    if (index < values.m_BoolCount) value = values.m_BoolValues[index] != 0;
    return kParameterDone;
}

// --- Layers and states --------------------------------------------------------------------------------

bool Morva::Animator::ValidateLayerIndex(int layer) const {
    const kinetra::AvatarMemory* memory = m_MemorySet.m_AvatarMemory;
    if (memory == nullptr || memory->m_ControllerMemory.IsNull() || m_MemorySet.m_ControllerConstant == nullptr)
        return false;
    // With m_LayerCount 2, layers 0 and 1 pass, while -1 and 2 are logged and rejected. An unbound
    // animator also fails above, but without a message.
    if (layer < 0 || uint32_t(layer) >= m_MemorySet.m_ControllerConstant->m_LayerCount) {
        ReportLogMessage("Invalid Layer Index", 0, kLogModeError, 0);
        return false;
    }
    return true;
}

float Morva::Animator::GetLayerWeight(int layer) const {
    // An unbound animator reports weight 1 for layer 0 and 0 for the others, so callers get a
    // usable default before binding.
    if (!ValidateLayerIndex(layer)) return layer == 0 ? 1.0f : 0.0f;
    return m_MemorySet.m_AvatarMemory->m_ControllerMemory->m_LayerWeights[size_t(layer)];
}

bool Morva::Animator::SetLayerWeight(int layer, float weight) {
    if (!ValidateLayerIndex(layer)) return false;
    // The weight is stored as given, with no clamping to a range.
    m_MemorySet.m_AvatarMemory->m_ControllerMemory->m_LayerWeights[size_t(layer)] = weight;
    return true;
}

// The caller must have validated the layer, because it indexes m_LayerArray directly. machineIndex
// is meaningful only when the result is not null; it may differ from the layer number, so a layer
// 1 with m_StateMachineIndex 0 reads machine 0.
const kinetra::StateMachineMemory* Morva::Animator::GetLayerStateMachine(int layer, uint32_t& machineIndex) const {
    const kinetra::ControllerConstant& controller = *m_MemorySet.m_ControllerConstant;
    const kinetra::LayerConstant* layerConstant = controller.m_LayerArray[size_t(layer)].Get();
    if (layerConstant == nullptr) return nullptr;
    machineIndex = layerConstant->m_StateMachineIndex;
    const kinetra::ControllerMemory& memory = *m_MemorySet.m_AvatarMemory->m_ControllerMemory.Get();
    if (machineIndex == kAnimatorNoStateMachine || machineIndex >= memory.m_StateMachineCount ||
        machineIndex >= controller.m_StateMachineCount)
        return nullptr;
    return memory.m_StateMachineMemory[machineIndex].Get();
}

// Combines names, tag and loop flag from the constant state with time and duration from the
// running machine. With current false it describes the next state, which exists only during a
// transition, so it returns false outside one. info is filled only on success.
bool Morva::Animator::GetAnimatorStateInfo(int layer, bool current, Morva::AnimatorStateInfo& info) const {
    if (!ValidateLayerIndex(layer)) return false;
    uint32_t machineIndex = 0;
    const kinetra::StateMachineMemory* memory = GetLayerStateMachine(layer, machineIndex);
    if (memory == nullptr) return false;
    const kinetra::StateMachineConstant* machine =
        m_MemorySet.m_ControllerConstant->m_StateMachineArray[machineIndex].Get();
    if (machine == nullptr) return false;
    uint32_t stateIndex = memory->m_CurrentStateIndex;
    if (!current) {
        if (!memory->m_InTransition) return false;
        stateIndex = memory->m_NextStateIndex;
    }
    // Rejects a state index that lies outside the machine's state table before it is used.
    if (stateIndex >= machine->m_StateConstantCount) return false;
    const kinetra::StateConstant* state = machine->m_StateConstantArray[stateIndex].Get();
    if (state == nullptr) return false;
    info.m_Name = int32_t(state->m_NameID);
    info.m_Path = int32_t(state->m_PathID);
    info.m_NormalizedTime = current ? memory->m_CurrentStatePreviousTime : memory->m_NextStatePreviousTime;
    info.m_Length = current ? memory->m_CurrentStateDuration : memory->m_NextStateDuration;
    info.m_Tag = int32_t(state->m_TagID);
    info.m_Loop = state->m_Loop ? 1 : 0;
    return true;
}

bool Morva::Animator::IsInTransition(int layer) const {
    if (!ValidateLayerIndex(layer)) return false;
    uint32_t machineIndex = 0;
    const kinetra::StateMachineMemory* memory = GetLayerStateMachine(layer, machineIndex);
    return memory != nullptr && memory->m_InTransition;
}

void Morva::Animator::GotoState(int layer, int32_t stateID, float normalizedTime, float transitionDuration,
                                float transitionTime) {
    kinetra::AvatarMemory* avatarMemory = m_MemorySet.m_AvatarMemory;
    if (avatarMemory == nullptr || avatarMemory->m_ControllerMemory.IsNull() ||
        m_MemorySet.m_ControllerConstant == nullptr)
        return;
    const kinetra::ControllerConstant& controller = *m_MemorySet.m_ControllerConstant;
    // Layer -1 asks for a search. State ID 0 names no state to look for, so it selects layer 0;
    // other IDs take the first layer whose machine contains the state.
    if (layer == -1) {
        if (stateID == 0) {
            layer = 0;
        } else {
            for (uint32_t l = 0; l < controller.m_LayerCount && layer == -1; ++l) {
                const kinetra::LayerConstant* candidate = controller.m_LayerArray[l].Get();
                // Layers with a motion set index other than 0 are skipped because they are refused
                // further down. The range test also skips kAnimatorNoStateMachine, the largest
                // 32-bit value, before the array is indexed.
                if (candidate == nullptr || candidate->m_StateMachineMotionSetIndex != 0 ||
                    candidate->m_StateMachineIndex >= controller.m_StateMachineCount)
                    continue;
                const kinetra::StateMachineConstant* machine =
                    controller.m_StateMachineArray[candidate->m_StateMachineIndex].Get();
                if (machine != nullptr && kinetra::FindStateByID(*machine, uint32_t(stateID)) >= 0) layer = int(l);
            }
            // layer remains -1 here, so the ValidateLayerIndex call below ends the request.
            if (layer == -1) ReportLogMessage("Animator.GotoState: State could not be found", 0, kLogModeError, 0);
        }
    }
    if (!ValidateLayerIndex(layer)) return;
    const kinetra::LayerConstant* layerConstant = controller.m_LayerArray[size_t(layer)].Get();
    if (layerConstant == nullptr || layerConstant->m_StateMachineIndex == kAnimatorNoStateMachine) return;
    if (layerConstant->m_StateMachineIndex >= controller.m_StateMachineCount) {
        ReportLogMessage("Animator.GotoState: Cannot find statemachine", 0, kLogModeError, 0);
        return;
    }
    if (layerConstant->m_StateMachineMotionSetIndex != 0) {
        ReportLogMessage("Calling Animator.GotoState on Synchronize layer", 0, kLogModeError, 0);
        return;
    }
    // Negative infinity means that no start time was given. If the layer's current state already
    // matches by name or path ID, nothing is restarted; otherwise the state begins at 0. An
    // explicit time, including 0, skips this check and always makes a request.
    if (normalizedTime == -std::numeric_limits<float>::infinity()) {
        Morva::AnimatorStateInfo info;
        if (GetAnimatorStateInfo(layer, true, info) && (info.m_Name == stateID || info.m_Path == stateID)) return;
        normalizedTime = 0.0f;
    }
    kinetra::ControllerMemory& memory = *avatarMemory->m_ControllerMemory.Get();
    kinetra::StateMachineMemory* machineMemory = memory.m_StateMachineMemory[layerConstant->m_StateMachineIndex].Get();
    if (machineMemory == nullptr || m_MemorySet.m_AvatarInput->m_GotoStateInfos == nullptr) return;
    // Nothing is switched here: the flag and the request are left for evaluation to pick up. The
    // flag sits in the state machine's memory, found by machine index, while the request is stored
    // by layer. A second call for the same layer overwrites the first request.
    machineMemory->m_ActiveGotoState = true;
    kinetra::StateRequest& request = m_MemorySet.m_AvatarInput->m_GotoStateInfos[layer];
    request.m_StateID = uint32_t(stateID);
    request.m_NormalizedTime = normalizedTime;
    request.m_TransitionDuration = transitionDuration;
    request.m_TransitionTime = transitionTime;
}
