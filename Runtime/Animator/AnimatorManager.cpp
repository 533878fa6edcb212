// The animator update: the AnimatorManager's lists and player-loop passes, and the two passes over
// a list of animators (evaluation jobs per stage, scripts, events and transform work on the main
// thread between the job groups).

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorPropertyBindings.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animator/kinetra/AvatarConstant.h"
#include "Runtime/Animator/kinetra/ControllerEvaluation.h"
#include "Runtime/Animator/kinetra/HumanPasses.h"
#include "Runtime/Animator/kinetra/PoseMath.h"
#include "Runtime/Animator/kinetra/SkeletonPoseOps.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Time/TimeManager.h"

namespace {

// Null until InitializeAnimatorManager and again after CleanupAnimatorManager. The hooks test it
// on every call, so one that is still installed without a manager does nothing.
AnimatorManager* gAnimatorManager = nullptr;

void AnimatorFixedFirstPassHook() {
    if (gAnimatorManager != nullptr) gAnimatorManager->UpdateFixedFirstPass();
}
void AnimatorFixedSecondPassHook() {
    if (gAnimatorManager != nullptr) gAnimatorManager->UpdateFixedSecondPass();
}
void AnimatorFirstPassHook() {
    if (gAnimatorManager != nullptr) gAnimatorManager->UpdateFirstPass();
}
void AnimatorSecondPassHook() {
    if (gAnimatorManager != nullptr) gAnimatorManager->UpdateSecondPass();
}

// Runs one job per item in a group and waits; without a scheduler (or a free group) on this thread.
template <class Item>
void RunAnimatorJobs(std::vector<Item*>& items, void* (*function)(void*)) {
    if (items.empty()) return;
    JobScheduler* scheduler = GetJobScheduler();
    // The group is opened for the exact number of items. Without a scheduler the value is -1,
    // which takes the same inline path as a group that could not be opened.
    int group = scheduler != nullptr ? scheduler->BeginGroup(int(items.size())) : -1;
    if (group < 0) {
        for (Item* item : items) function(item);
        return;
    }
    for (Item* item : items)
        if (!scheduler->SubmitJob(group, function, item, nullptr)) function(item);
    // The wait makes each call a barrier: the next stage reads what this one wrote, and scripts
    // run on the main thread only between groups. The item list must not change before it returns.
    scheduler->WaitForGroup(group);
}

// The lists one pass over animators works with, kept from pass to pass so that a frame's passes allocate nothing
// once their lists have grown to the scene's animator counts (eight lists a pass, each a new and a free every frame).
// A pass can run inside another (an event's script updating an animator by hand), so each depth of passes has its
// own set; a lease hands out the set of its depth emptied.
struct AnimatorPassLists {
    // The manager's passes use only "list", for their copy of the registered animators;
    // UpdateAnimators uses all of them.
    std::vector<Morva::Animator*> list, jobs, visible, humans, stage, alive;
    // Parallel to "visible" and "humans": entry i is the instance ID taken while animator i was
    // known to be alive.
    std::vector<int32_t> visibleIDs, humanIDs;
};

// Per thread, though passes run on the main thread; a deque, so a deeper set added leaves the others in place.
thread_local std::deque<AnimatorPassLists> gAnimatorPassLists;
// Number of leases now held on this thread, and so the index of the next set to hand out.
thread_local size_t gAnimatorPassDepth = 0;

// Scoped use of one set of lists. A manager pass holds set 0 for its copy, and the UpdateAnimators
// it calls takes set 1, so clearing that one leaves the copy intact. An event script that updates
// an animator by hand then gets set 2.
class AnimatorPassLease {
  public:
    AnimatorPassLease() {
        // Depth equals size only when this depth is reached for the first time; later passes reuse
        // the set.
        if (gAnimatorPassDepth == gAnimatorPassLists.size()) gAnimatorPassLists.emplace_back();
        lists_ = &gAnimatorPassLists[gAnimatorPassDepth++];
        for (auto* v :
             {&lists_->list, &lists_->jobs, &lists_->visible, &lists_->humans, &lists_->stage, &lists_->alive})
            v->clear();
        lists_->visibleIDs.clear();
        lists_->humanIDs.clear();
    }
    // Leases must end in the reverse order of their start, which holds as long as they are local
    // variables. The contents stay in place until the next lease clears them.
    ~AnimatorPassLease() { --gAnimatorPassDepth; }
    // A copy would lower the depth twice and hand out a set that is still in use.
    AnimatorPassLease(const AnimatorPassLease&) = delete;
    AnimatorPassLease& operator=(const AnimatorPassLease&) = delete;
    AnimatorPassLists& operator*() const { return *lists_; }

  private:
    AnimatorPassLists* lists_;
};

}  // namespace

// The update's access to an animator's private steps.
struct AnimatorUpdateAccess {
    static bool HasController(const Morva::Animator& a) {
        // An animator can have an avatar bound and no controller; such a one passes IsValid-based
        // filters but has nothing to evaluate, so the passes ask this separately.
        return a.m_MemorySet.m_AvatarMemory != nullptr && !a.m_MemorySet.m_AvatarMemory->m_ControllerMemory.IsNull();
    }
    // The job functions take the animator itself as their data and return null, as their results
    // stay in its memory set.
    static void* EvaluateControllerJob(void* data) {
        static_cast<Morva::Animator*>(data)->EvaluateController();
        return nullptr;
    }
    static void* HumanPoseJob(void* data) {
        static_cast<Morva::Animator*>(data)->EvaluateHumanPose();
        return nullptr;
    }
    static void* HumanIKStageJob(void* data) {
        static_cast<Morva::Animator*>(data)->EvaluateHumanIK();
        return nullptr;
    }
    static void* SkeletonPoseJob(void* data) {
        static_cast<Morva::Animator*>(data)->WriteSkeletonPose();
        return nullptr;
    }
    static void Prepare(Morva::Animator& a, float dt, float unscaled) { a.PrepareDeltaTime(dt, unscaled); }
    static void Events(Morva::Animator& a) { a.FireAnimationEvents(); }
    static void RootMotion(Morva::Animator& a) { a.UpdateRootMotion(); }
    static void Finish(Morva::Animator& a, float dt) { a.FinishSecondPass(dt); }
    static bool IsHuman(const Morva::Animator& a) {
        // Resolved from the asset reference, which may be null; the animator then counts as not
        // human.
        Avatar* avatar = a.m_Avatar.Get();
        return avatar != nullptr && avatar->IsHuman();
    }
    static uint32_t LayerCount(const Morva::Animator& a) {
        // 0 without a controller, so such an animator adds no IK stages.
        return a.m_MemorySet.m_ControllerConstant != nullptr ? a.m_MemorySet.m_ControllerConstant->m_LayerCount : 0;
    }
};

void Morva::Animator::PrepareDeltaTime(float deltaTime, float unscaledDeltaTime) {
    // The speed applies to either clock. With speed 0.5, a delta of 0 and an unscaled delta of
    // 0.02, mode 2 steps by 0.01 and the other modes by 0.
    const float dt = m_UpdateMode == kAnimatorUnscaledTime ? unscaledDeltaTime : deltaTime;
    // The input is written without a test, so only animators that passed IsValid may come here.
    m_MemorySet.m_AvatarInput->m_DeltaTime = m_Speed * dt;
}

void Morva::Animator::EvaluateController() {
    kinetra::AnimatorMemorySet& set = m_MemorySet;
    // Cleared before the checks, so an animator that returns early reports no movement instead of
    // that of its last evaluation.
    m_DeltaPosition = Vector3f(0, 0, 0);
    m_DeltaRotation = Quaternionf(0, 0, 0, 1);
    if (set.m_AvatarMemory == nullptr || set.m_AvatarMemory->m_ControllerMemory.IsNull()) return;
    AnimatorControllerBinding* binding = GetControllerBinding();
    if (binding == nullptr || set.m_AnimationSetBindings == nullptr) return;
    // The state machines go first: they take the time step and settle which states play, and the
    // layers are then evaluated on the same memory and workspace.
    kinetra::UpdateStateMachines(set.m_AvatarConstant, *set.m_AvatarInput, set.m_AvatarOutput, *set.m_AvatarMemory,
                                 *set.m_AvatarWorkspace, set.m_ControllerConstant, *set.m_AnimationSetBindings);
    kinetra::EvaluateLayers(binding->m_Constants, *set.m_AvatarInput, *set.m_AvatarOutput, *set.m_AvatarMemory,
                            *set.m_AvatarWorkspace, *set.m_AnimationSetMemory);
    const kinetra::AvatarConstant& avatar = *set.m_AvatarConstant;
    if (kinetra::AvatarHasRootMotion(avatar) && set.m_AvatarOutput->m_MotionOutput != nullptr) {
        // Both are references into the live records, and the avatar memory is handed to
        // AccumulateRootMotion below. The deltas are therefore worked out first, against the
        // orientation the step started from.
        const kinetra::xform& x = set.m_AvatarMemory->m_AvatarX;
        const kinetra::xform& dx = set.m_AvatarOutput->m_MotionOutput->m_DX;
        kinetra::float4 q = kinetra::Normalize4(x.q);
        // The movement is scaled, then turned. With dx.t (0, 0, 1), x.s (1, 1, 1), a human scale
        // of 0.9 and an orientation of 90 degrees about Y, d becomes (0, 0, 0.9) and the reported
        // delta (0.9, 0, 0).
        kinetra::float4 d = dx.t * x.s;
        if (kinetra::AvatarIsHuman(avatar)) d = d * avatar.m_Human->m_Scale;
        kinetra::float4 moved = kinetra::QuatRotate(q, d);
        m_DeltaPosition = Vector3f(moved.x, moved.y, moved.z);
        // Normalized but not combined with the avatar's orientation: this is the turn of the step
        // alone.
        kinetra::float4 r = kinetra::Normalize4(dx.q);
        m_DeltaRotation = Quaternionf(r.x, r.y, r.z, r.w);
        kinetra::AccumulateRootMotion(avatar, set.m_AvatarInput, *set.m_AvatarOutput, *set.m_AvatarMemory,
                                      set.m_AvatarWorkspace);
    }
}

void Morva::Animator::FireAnimationEvents() {
    Morva::RuntimeAnimatorController* controller = m_Controller.Get();
    kinetra::AvatarWorkspace* evaluated = m_MemorySet.m_AvatarWorkspace;
    // The workspace still holds the clips of the evaluation that has just run; a count of zero
    // ends here before any list is looked at.
    if (controller == nullptr || evaluated == nullptr || evaluated->m_ControllerWorkspace == nullptr ||
        evaluated->m_ControllerWorkspace->m_EvaluatedClipCount == 0)
        return;
    // The events of a step find their clips in the list the step began with, though a script they call may change
    // or free the controller's list: a stored list is read in place until the first event is about to fire and
    // copied then (nothing before that runs a script), so a step that fires none copies nothing.
    AnimationClipReferences copy;
    const AnimationClipReferences* clips = controller->GetStoredAnimationClips();
    if (clips == nullptr) {
        copy = controller->GetAnimationClips();
        clips = &copy;
    }
    for (uint32_t i = 0;; ++i) {
        // Events may call scripts that unbind this animator: re-check before every entry.
        kinetra::AvatarWorkspace* workspace = m_MemorySet.m_AvatarWorkspace;
        kinetra::ControllerWorkspace* ws = workspace != nullptr ? workspace->m_ControllerWorkspace : nullptr;
        if (ws == nullptr || i >= ws->m_EvaluatedClipCount) return;
        // Taken by value, because the script called below may free the workspace it came from.
        const kinetra::EvaluatedClip entry = ws->m_EvaluatedClips[i];
        // A clip index that is negative or beyond the list the step began with is skipped, and the
        // remaining entries still fire.
        if (entry.m_ClipIndex < 0 || size_t(entry.m_ClipIndex) >= clips->size()) continue;
        Morva::AnimationClip* clip =
            ResolveInstanceReference<Morva::AnimationClip>((*clips)[size_t(entry.m_ClipIndex)].instanceID);
        // The reference may no longer resolve to a clip. Both skips come before the copy below, so
        // clips without events do not cause one.
        if (clip == nullptr || !clip->HasEvents()) continue;
        // True for the first firing entry of a stored list only. From then on clips points at the
        // local copy, which no script can reach.
        if (clips != &copy) {
            copy = *clips;
            clips = &copy;
        }
        // Reverse play swaps the two times: a clip that went from 0.8 back to 0.6 is asked for 0.6
        // to 0.8, the same span that forward play would pass.
        if (entry.m_Reverse)
            clip->FireAnimationEvents(this, entry.m_Time, entry.m_PreviousTime);
        else
            clip->FireAnimationEvents(this, entry.m_PreviousTime, entry.m_Time);
    }
}

void Morva::Animator::ApplyBuiltinRootMotion() {
    Morva::GameObject* gameObject = GetGameObjectPtr();
    AnimatorRootMotionRecord record;
    record.deltaPosition = m_DeltaPosition;
    // Identity stands unless there is avatar memory to take the orientation from.
    record.rotation = Quaternionf(0, 0, 0, 1);
    if (m_MemorySet.m_AvatarMemory != nullptr) {
        kinetra::float4 q = kinetra::Normalize4(m_MemorySet.m_AvatarMemory->m_AvatarX.q);
        record.rotation = Quaternionf(q.x, q.y, q.z, q.w);
    }
    const kinetra::MotionOutput* motion =
        m_MemorySet.m_AvatarOutput != nullptr ? m_MemorySet.m_AvatarOutput->m_MotionOutput : nullptr;
    record.gravityWeight = motion != nullptr ? motion->m_GravityWeight : 0.0f;
    record.handled = false;
    MessageData data;
    data.type = kMessageRootMotionParameter;
    // The record lives on this stack frame, so receivers may use the pointer only while the
    // message is being sent.
    data.data.pointer = reinterpret_cast<intptr_t>(&record);
    gameObject->SendMessageToComponents(kAnimatorMoveBuiltin, data);
    // The memory is tested again because a receiver may have unbound the animator. A handled move
    // needs no write here: UpdateRootMotion reads the transform back in either case.
    if (record.handled || m_MemorySet.m_AvatarMemory == nullptr) return;
    Morva::Transform* transform = gameObject->GetTransform();
    if (transform == nullptr) return;
    const kinetra::float4& t = m_MemorySet.m_AvatarMemory->m_AvatarX.t;
    // The position is absolute, taken from the avatar memory, not the old position plus the delta.
    transform->SetPositionAndRotation(Vector3f(t.x, t.y, t.z), record.rotation);
}

void Morva::Animator::UpdateRootMotion() {
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || m_MemorySet.m_AvatarConstant == nullptr) return;
    const bool rootMotion = kinetra::AvatarHasRootMotion(*m_MemorySet.m_AvatarConstant);
    // Exactly one of three ways is taken. A component that supports the message comes first, and
    // nothing is then moved on its behalf; it can read the deltas from the animator. Next comes
    // the built-in move, if the avatar has root motion and it is enabled. Otherwise the root's
    // animated values are written as ordinary transform values.
    if ((gameObject->GetSupportedMessages() & Morva::kSupportsAnimatorMove) != 0) {
        MessageData data;
        gameObject->SendMessageToComponents(kAnimatorMove, data);
    } else if (rootMotion && m_ApplyRootMotion) {
        ApplyBuiltinRootMotion();
    } else if (AnimatorControllerBinding* binding = GetControllerBinding()) {
        if (m_MemorySet.m_AvatarOutput != nullptr && m_MemorySet.m_AvatarOutput->m_DynamicValuesOutput != nullptr)
            WriteRootTransformValues(*binding, *m_MemorySet.m_AvatarOutput->m_DynamicValuesOutput);
    }
    // The next evaluation starts from where scripts, physics or the write left the object.
    if (m_MemorySet.m_AvatarMemory == nullptr) return;
    if (Morva::Transform* transform = gameObject->GetTransform()) {
        Vector3f p = transform->GetPosition();
        Quaternionf q = transform->GetRotation();
        // Only position and rotation are taken over; the scale part of the avatar's transform
        // keeps its value.
        m_MemorySet.m_AvatarMemory->m_AvatarX.t = kinetra::float4(p.x, p.y, p.z, 0);
        m_MemorySet.m_AvatarMemory->m_AvatarX.q = kinetra::float4(q.x, q.y, q.z, q.w);
    }
}

void Morva::Animator::EvaluateHumanPose() {
    kinetra::AnimatorMemorySet& set = m_MemorySet;
    // Runs once per second pass, before any IK stage, and does not look at m_HumanRequest because
    // the caller's list holds only animators that have it set.
    if (set.m_AvatarMemory == nullptr || set.m_AvatarMemory->m_ControllerMemory.IsNull()) return;
    kinetra::HumanPosePass(*set.m_AvatarConstant, *set.m_AvatarInput, *set.m_AvatarOutput, *set.m_AvatarMemory,
                           *set.m_AvatarWorkspace, set.m_ControllerConstant);
}

void Morva::Animator::EvaluateHumanIK() {
    kinetra::AnimatorMemorySet& set = m_MemorySet;
    if (set.m_AvatarMemory == nullptr || set.m_AvatarMemory->m_ControllerMemory.IsNull()) return;
    kinetra::ControllerWorkspace* ws = set.m_AvatarWorkspace->m_ControllerWorkspace;
    // The request is read but not cleared. UpdateAnimators sets it anew for each layer, so an
    // animator whose layer has no IK pass drops out here.
    if (ws == nullptr || !ws->m_HumanRequest) return;
    kinetra::HumanIKPass(*set.m_AvatarConstant, *set.m_AvatarInput, *set.m_AvatarOutput, *set.m_AvatarMemory,
                         *set.m_AvatarWorkspace, set.m_ControllerConstant);
    // Must follow the IK pass, so that the avatar skeleton receives the corrected human pose.
    kinetra::RetargetToAvatarSkeleton(*set.m_AvatarConstant, *set.m_AvatarInput, *set.m_AvatarOutput,
                                      *set.m_AvatarMemory, *set.m_AvatarWorkspace, set.m_ControllerConstant);
}

void Morva::Animator::WriteSkeletonPose() {
    kinetra::ControllerWorkspace* ws =
        m_MemorySet.m_AvatarWorkspace != nullptr ? m_MemorySet.m_AvatarWorkspace->m_ControllerWorkspace : nullptr;
    if (ws == nullptr || !ws->m_WriteRequest) return;
    // One request gives one write. This lets the same job run over overlapping lists: an animator
    // already written in an earlier stage returns at the test above.
    ws->m_WriteRequest = false;
    AnimatorControllerBinding* binding = GetControllerBinding();
    if (binding == nullptr || m_MemorySet.m_AvatarOutput->m_DynamicValuesOutput == nullptr) return;
    const kinetra::ValueArray& values = *m_MemorySet.m_AvatarOutput->m_DynamicValuesOutput;
    const AnimatorSkeletonBindings* skeletonBindings =
        static_cast<const AnimatorSkeletonBindings*>(m_MemorySet.m_AvatarSkeletonBindings);
    // With a hierarchy the values go straight into the bound transforms, and the main thread
    // announces the changes later, in FinishSecondPass.
    if (m_HasTransformHierarchy) {
        // A human's pose goes to its bones first; the root's own values are the root-motion step's.
        const kinetra::SkeletonPose* pose = m_MemorySet.m_AvatarOutput->m_SkeletonPoseOutput;
        if (skeletonBindings != nullptr && pose != nullptr && kinetra::AvatarIsHuman(*m_MemorySet.m_AvatarConstant))
            ::WriteSkeletonPose(*skeletonBindings, *pose);
        WriteTransformValues(*binding, values, true);
        return;
    }
    const kinetra::AvatarConstant& avatar = *m_MemorySet.m_AvatarConstant;
    const kinetra::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    kinetra::SkeletonPose* pose = m_MemorySet.m_AvatarOutput->m_SkeletonPoseOutput;
    const kinetra::SkeletonPose* defaults = avatar.m_DefaultPose.Get();
    if (skeleton == nullptr || skeleton->m_Count == 0 || pose == nullptr || defaults == nullptr) return;
    const bool human = kinetra::AvatarIsHuman(avatar);
    // The table is used only if it covers every skeleton node. A skeleton of 60 nodes with a table
    // of 54 gets null instead, so no node is looked up past the end; the node map below follows
    // the same rule.
    const int32_t* reverse = human && avatar.m_HumanSkeletonReverseIndexCount >= skeleton->m_Count
                                 ? avatar.m_HumanSkeletonReverseIndexArray.Get()
                                 : nullptr;
    // Nodes no curve animates take the avatar's default pose; a human's own nodes keep the retarget.
    const kinetra::SkeletonTQSMap* nodes =
        binding->m_NodeCount >= skeleton->m_Count ? binding->m_NodeValueIndices : nullptr;
    kinetra::GenericValuesToSkeletonPose(*skeleton, *defaults, values, nodes, *pose, reverse, 1);
    // Must come before the conversion to global space, which carries the root's placement down to
    // the other nodes. A human's root is left as the retarget set it.
    if (!human) pose->m_X[0] = m_MemorySet.m_AvatarMemory->m_AvatarX;
    kinetra::SkeletonPoseLocalToGlobal(*skeleton, *pose, *pose);
    // FinishSecondPass places exposed transforms only once this is set, so a pose that was not yet
    // computed is not used.
    m_MemorySet.m_AvatarMemory->m_SkeletonPoseOutputReady = true;
}

void Morva::Animator::FinishSecondPass(float deltaTime) {
    Morva::GameObject* gameObject = GetGameObjectPtr();
    // Scripts run since the pose was written may have deactivated or detached the object.
    if (gameObject == nullptr || !gameObject->IsActive()) return;
    AnimatorControllerBinding* binding = GetControllerBinding();
    // The jobs wrote the transforms without telling anyone; the announcements are made here
    // because this step runs on the main thread. Skeleton bones go first, in the order they were
    // written.
    if (binding != nullptr && m_HasTransformHierarchy) {
        if (m_MemorySet.m_AvatarSkeletonBindings != nullptr)
            AnnounceSkeletonTransformChanges(
                *static_cast<const AnimatorSkeletonBindings*>(m_MemorySet.m_AvatarSkeletonBindings));
        AnnounceTransformChanges(*binding);
    }
    // Without a hierarchy the bones have no transforms, so the exposed ones are placed from the
    // global pose. This needs WriteSkeletonPose to have finished for this animator.
    if (!m_HasTransformHierarchy && m_MemorySet.m_AvatarSkeletonBindings != nullptr &&
        m_MemorySet.m_AvatarMemory != nullptr && m_MemorySet.m_AvatarMemory->m_SkeletonPoseOutputReady &&
        m_MemorySet.m_AvatarOutput != nullptr && m_MemorySet.m_AvatarOutput->m_SkeletonPoseOutput != nullptr)
        PlaceExposedTransforms(*static_cast<AnimatorSkeletonBindings*>(m_MemorySet.m_AvatarSkeletonBindings),
                               *m_MemorySet.m_AvatarOutput->m_SkeletonPoseOutput);
    // The first evaluation ends with the first pass that moved time.
    if (m_MemorySet.m_AvatarMemory != nullptr && deltaTime != 0.0f) m_MemorySet.m_AvatarMemory->m_FirstEval = false;
    // Other components' properties last, on the main thread: their writes can run scripts, which may
    // even destroy this animator, so nothing of it is touched afterwards.
    if (binding != nullptr && m_MemorySet.m_AvatarOutput != nullptr &&
        m_MemorySet.m_AvatarOutput->m_DynamicValuesOutput != nullptr)
        WritePropertyValues(*binding, *m_MemorySet.m_AvatarOutput->m_DynamicValuesOutput);
}

void Morva::Animator::Update(float deltaTime) {
    // UpdateAnimators takes an array, and this local pointer serves as an array of one.
    Morva::Animator* self = this;
    UpdateAnimators(&self, 1, true, true, deltaTime, 0.0f);
}

void Morva::Animator::UpdateAnimators(Morva::Animator* const* animators, size_t count, bool firstPass, bool secondPass,
                                      float deltaTime, float unscaledDeltaTime) {
    // A set of its own: the animators passed in may themselves lie in the caller's leased list,
    // which must not be cleared.
    AnimatorPassLease lease;
    AnimatorPassLists& lists = *lease;
    // The order is fixed: time steps, evaluation in jobs, all events, then all root motion. Root
    // motion comes after the events, so it starts from whatever their scripts have done.
    if (firstPass) {
        std::vector<Morva::Animator*>& list = lists.list;
        list.reserve(count);
        for (size_t i = 0; i < count; ++i)
            if (animators[i]->IsValid()) list.push_back(animators[i]);
        for (Morva::Animator* animator : list) AnimatorUpdateAccess::Prepare(*animator, deltaTime, unscaledDeltaTime);
        std::vector<Morva::Animator*>& jobs = lists.jobs;
        // Unlike the time step, evaluation needs a controller; those without one are kept out of
        // the job group.
        for (Morva::Animator* animator : list)
            if (AnimatorUpdateAccess::HasController(*animator)) jobs.push_back(animator);
        RunAnimatorJobs(jobs, &AnimatorUpdateAccess::EvaluateControllerJob);
        // Goes over the full list and asks for the controller again, since an event script of one
        // animator can unbind another one later in the list.
        for (Morva::Animator* animator : list)
            if (AnimatorUpdateAccess::HasController(*animator)) AnimatorUpdateAccess::Events(*animator);
        for (Morva::Animator* animator : list)
            if (AnimatorUpdateAccess::HasController(*animator)) AnimatorUpdateAccess::RootMotion(*animator);
    }
    if (secondPass) {
        std::vector<Morva::Animator*>& visible = lists.visible;
        visible.reserve(count);
        // Validity is asked anew because the passes can be separate calls, with scripts running in
        // between.
        for (size_t i = 0; i < count; ++i)
            if (animators[i]->IsValid() && animators[i]->IsVisible()) visible.push_back(animators[i]);
        std::vector<int32_t>& visibleIDs = lists.visibleIDs;
        visibleIDs.reserve(visible.size());
        // The IDs are recorded now, while the pointers are good. Later an animator is looked up by
        // ID and only compared with its pointer, so a destroyed one is recognized without being
        // read.
        for (Morva::Animator* animator : visible) visibleIDs.push_back(animator->GetInstanceID());
        std::vector<Morva::Animator*>& humans = lists.humans;
        uint32_t layers = 0;
        for (Morva::Animator* animator : visible) {
            kinetra::ControllerWorkspace* ws = animator->m_MemorySet.m_AvatarWorkspace->m_ControllerWorkspace;
            if (ws == nullptr) continue;
            // Every visible animator asks for one write. Humans use theirs up in the stage right
            // below, the others in the last job group.
            ws->m_WriteRequest = true;
            ws->m_HumanRequest = AnimatorUpdateAccess::IsHuman(*animator);
            if (ws->m_HumanRequest) humans.push_back(animator);
            // The largest count sets the number of stages. With animators of 1 and 3 layers there
            // are 3, and the first has both requests off in stages 1 and 2.
            layers = std::max(layers, AnimatorUpdateAccess::LayerCount(*animator));
        }
        // The base result for humans: pose, then IK with retarget, then the write. It is finished
        // before the first IK message, so scripts see bones already posed for this frame.
        RunAnimatorJobs(humans, &AnimatorUpdateAccess::HumanPoseJob);
        RunAnimatorJobs(humans, &AnimatorUpdateAccess::HumanIKStageJob);
        RunAnimatorJobs(humans, &AnimatorUpdateAccess::SkeletonPoseJob);
        std::vector<int32_t>& humanIDs = lists.humanIDs;
        humanIDs.reserve(humans.size());
        for (Morva::Animator* animator : humans) humanIDs.push_back(animator->GetInstanceID());
        // One round per layer over all humans: messages on the main thread first, then the jobs.
        // With two layers of which only layer 1 has an IK pass, an animator is written in the base
        // stage and again in round 1, while round 0 leaves it alone.
        for (uint32_t layer = 0; layer < layers && !humans.empty(); ++layer) {
            // Scripts set goals and look-at here; they may also unbind or destroy animators.
            std::vector<Morva::Animator*>& stage = lists.stage;
            // Built anew for each layer instead of shrinking "humans", whose indices must keep
            // matching humanIDs.
            stage.clear();
            for (size_t i = 0; i < humans.size(); ++i) {
                Morva::Animator* animator = humans[i];
                if (FindObjectFromInstanceID(humanIDs[i]) != animator) continue;
                stage.push_back(animator);
                if (!AnimatorUpdateAccess::HasController(*animator)) continue;
                kinetra::ControllerWorkspace* ws = animator->m_MemorySet.m_AvatarWorkspace->m_ControllerWorkspace;
                const kinetra::ControllerConstant* controller = animator->m_MemorySet.m_ControllerConstant;
                // Null for a layer beyond this controller's count, which then counts as a layer
                // without IK.
                const kinetra::LayerConstant* constant = controller != nullptr && layer < controller->m_LayerCount
                                                             ? controller->m_LayerArray[layer].Get()
                                                             : nullptr;
                const bool ik = constant != nullptr && constant->m_IKPass;
                if (ik) {
                    Morva::GameObject* gameObject = animator->GetGameObjectPtr();
                    // Objects without a receiver skip the message, but their IK pass still runs in
                    // the jobs below.
                    if (gameObject != nullptr &&
                        (gameObject->GetSupportedMessages() & Morva::kSupportsAnimatorIK) != 0) {
                        MessageData data;
                        data.type = kMessageIntParameter;
                        data.data.intValue = int32_t(layer);
                        gameObject->SendMessageToComponents(kAnimatorIK, data);
                    }
                }
                // The script may have unbound the animator: look at its records again.
                if (!AnimatorUpdateAccess::HasController(*animator)) continue;
                ws = animator->m_MemorySet.m_AvatarWorkspace->m_ControllerWorkspace;
                if (ws == nullptr) continue;
                // Both flags follow this layer, so one without IK neither solves nor writes again,
                // and no request from an earlier round remains.
                ws->m_HumanRequest = ik;
                ws->m_WriteRequest = ik;
            }
            RunAnimatorJobs(stage, &AnimatorUpdateAccess::HumanIKStageJob);
            RunAnimatorJobs(stage, &AnimatorUpdateAccess::SkeletonPoseJob);
        }
        // "OnAnimatorIK" may have destroyed animators: only those still alive are written.
        std::vector<Morva::Animator*>& alive = lists.alive;
        alive.reserve(visible.size());
        for (size_t i = 0; i < visible.size(); ++i)
            if (FindObjectFromInstanceID(visibleIDs[i]) == visible[i]) alive.push_back(visible[i]);
        // Writes the animators that still hold a request, mainly those that are not human; humans
        // already written return at once.
        RunAnimatorJobs(alive, &AnimatorUpdateAccess::SkeletonPoseJob);
        // Property writes may run scripts that destroy animators: each is looked up again.
        for (size_t i = 0; i < visible.size(); ++i) {
            if (FindObjectFromInstanceID(visibleIDs[i]) != visible[i]) continue;
            // Finish may run scripts through property writes, so the controller is asked for right
            // before each call and not once for the whole list.
            if (AnimatorUpdateAccess::HasController(*visible[i])) AnimatorUpdateAccess::Finish(*visible[i], deltaTime);
        }
    }
}

// --- Manager ------------------------------------------------------------------------------------------

void AnimatorManager::AddAnimator(Morva::Animator& animator) {
    // The mode is read only at this moment, so an animator whose mode changes must be removed and
    // added again to change lists. It must not be in a list already, or its stored index would be
    // overwritten and the earlier entry could no longer be found.
    if (animator.GetUpdateMode() == kAnimatorAnimatePhysics) {
        animator.m_PhysicsListIndex = int32_t(m_Physics.size());
        m_Physics.push_back(&animator);
    } else {
        animator.m_NormalListIndex = int32_t(m_Normal.size());
        m_Normal.push_back(&animator);
    }
}

void AnimatorManager::RemoveAnimator(Morva::Animator& animator) {
    // Fills the gap with the last entry instead of shifting the rest. Removing A from [A, B, C]
    // moves C to place 0, sets C's index to 0 and leaves [C, B].
    auto remove = [](std::vector<Morva::Animator*>& list, int32_t& index, bool physics) {
        // An index that does not point at an entry is only reset, and the list stays as it is.
        if (index < 0 || size_t(index) >= list.size() || list[size_t(index)] == nullptr) {
            index = -1;
            return;
        }
        Morva::Animator* last = list.back();
        list[size_t(index)] = last;
        if (physics)
            last->m_PhysicsListIndex = index;
        else
            last->m_NormalListIndex = index;
        list.pop_back();
        // Has to be last. index refers to the animator's own field, and when the removed animator
        // is also the last entry, the lines above have just written its old place back into it.
        index = -1;
    };
    // Goes by the stored indices, not by the update mode, so removal still finds the right list
    // after the mode has changed.
    if (animator.m_NormalListIndex != -1) remove(m_Normal, animator.m_NormalListIndex, false);
    if (animator.m_PhysicsListIndex != -1) remove(m_Physics, animator.m_PhysicsListIndex, true);
}

bool AnimatorManager::ShouldUpdate() const {
    TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr) return false;
    if (time->GetDeltaTime() > 0.0f) return true;
    // With the time scale at zero the scaled delta is 0, yet animators on unscaled time must go
    // on. For a scale of 0 and an unscaled delta of 0.016 the passes run: those animators advance
    // and the others are evaluated with a step of 0.
    return std::fabs(time->GetTimeScale()) < 1e-6f && time->GetUnscaledDeltaTime() > 0.0f;
}

void AnimatorManager::UpdateFixedFirstPass() {
    TimeManager* time = GetTimeManagerPtr();
    if (m_Physics.empty() || time == nullptr || time->GetFixedDeltaTime() == 0.0f) return;
    // Scripts called from events may add or remove animators: the pass works on a copy.
    AnimatorPassLease lease;
    std::vector<Morva::Animator*>& list = (*lease).list;
    list.assign(m_Physics.begin(), m_Physics.end());
    // The unscaled delta can be 0 here because AddAnimator puts only mode 1 into this list, and
    // that mode does not read it.
    Morva::Animator::UpdateAnimators(list.data(), list.size(), true, false, time->GetFixedDeltaTime(), 0.0f);
}

void AnimatorManager::UpdateFixedSecondPass() {
    TimeManager* time = GetTimeManagerPtr();
    if (m_Physics.empty() || time == nullptr || time->GetFixedDeltaTime() == 0.0f) return;
    AnimatorPassLease lease;
    std::vector<Morva::Animator*>& list = (*lease).list;
    // Copied again and not kept from the first pass, so animators added or removed in between are
    // taken into account.
    list.assign(m_Physics.begin(), m_Physics.end());
    Morva::Animator::UpdateAnimators(list.data(), list.size(), false, true, time->GetFixedDeltaTime(), 0.0f);
}

void AnimatorManager::UpdateFirstPass() {
    TimeManager* time = GetTimeManagerPtr();
    // Both normal passes ask the same question, so a frame without time skips them together and
    // leaves the last pose standing.
    if (m_Normal.empty() || time == nullptr || !ShouldUpdate()) return;
    AnimatorPassLease lease;
    std::vector<Morva::Animator*>& list = (*lease).list;
    // The pass works on this copy, as scripts may change m_Normal while it runs.
    list.assign(m_Normal.begin(), m_Normal.end());
    Morva::Animator::UpdateAnimators(list.data(), list.size(), true, false, time->GetDeltaTime(),
                                     time->GetUnscaledDeltaTime());
}

void AnimatorManager::UpdateSecondPass() {
    TimeManager* time = GetTimeManagerPtr();
    if (m_Normal.empty() || time == nullptr || !ShouldUpdate()) return;
    AnimatorPassLease lease;
    std::vector<Morva::Animator*>& list = (*lease).list;
    list.assign(m_Normal.begin(), m_Normal.end());
    Morva::Animator::UpdateAnimators(list.data(), list.size(), false, true, time->GetDeltaTime(),
                                     time->GetUnscaledDeltaTime());
}

void InitializeAnimatorManager() {
    // Calling this again keeps the manager and its lists; only the callbacks are set once more.
    if (gAnimatorManager == nullptr) gAnimatorManager = new AnimatorManager();
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    callbacks.AnimatorFixedUpdateFirstPass = &AnimatorFixedFirstPassHook;
    callbacks.AnimatorFixedUpdateSecondPass = &AnimatorFixedSecondPassHook;
    callbacks.AnimatorUpdateFirstPass = &AnimatorFirstPassHook;
    callbacks.AnimatorUpdateSecondPass = &AnimatorSecondPassHook;
}

void CleanupAnimatorManager() {
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    // Each callback is cleared only if it is still the one installed here, so a hook that was set
    // by someone else survives.
    if (callbacks.AnimatorFixedUpdateFirstPass == &AnimatorFixedFirstPassHook)
        callbacks.AnimatorFixedUpdateFirstPass = nullptr;
    if (callbacks.AnimatorFixedUpdateSecondPass == &AnimatorFixedSecondPassHook)
        callbacks.AnimatorFixedUpdateSecondPass = nullptr;
    if (callbacks.AnimatorUpdateFirstPass == &AnimatorFirstPassHook) callbacks.AnimatorUpdateFirstPass = nullptr;
    if (callbacks.AnimatorUpdateSecondPass == &AnimatorSecondPassHook) callbacks.AnimatorUpdateSecondPass = nullptr;
    // Frees the lists, not the animators in them, which the manager does not own. The pointer is
    // cleared afterwards so that the hooks and GetAnimatorManagerPtr see that there is none.
    delete gAnimatorManager;
    gAnimatorManager = nullptr;
}

AnimatorManager* GetAnimatorManagerPtr() { return gAnimatorManager; }
