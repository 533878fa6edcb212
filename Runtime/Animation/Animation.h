#pragma once
// Animation: the legacy animation component. It owns its clip list, makes one AnimationState per
// clip on demand, and plays, cross-fades, queues, blends and stops them by name; every frame (or
// fixed step when it animates physics) the AnimationManager advances, fires events and samples.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/SceneGraph/GameObject.h"

namespace Morva {
class Animation;
}

namespace Morva {
class Transform;
}
class CurveKeySet;
namespace Morva {
class Renderer;
}

enum AnimationPlayMode { kPlayStopSameLayer = 0, kPlayQueue = 1, kPlayStopAll = 4 };
enum AnimationCullingType { kCullAlwaysAnimate = 0, kCullBasedOnRenderers = 1 };

// The intrusive node by which an animation sits in one manager list.
struct AnimationListNode {
    AnimationListNode* previous = nullptr;
    AnimationListNode* next = nullptr;
    Morva::Animation* owner = nullptr;
    bool IsInList() const { return next != nullptr; }
    void RemoveFromList() {
        if (next == nullptr) return;
        previous->next = next;
        next->previous = previous;
        previous = next = nullptr;
    }
    void InsertBefore(AnimationListNode& position) {
        RemoveFromList();
        previous = position.previous;
        next = &position;
        position.previous->next = this;
        position.previous = this;
    }
};

namespace Morva {
class Animation : public Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(Animation, 111)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Behaviour Super;
    typedef std::vector<AnimationState*> States;
    typedef std::vector<PPtr<AnimationClip>> Clips;
    struct PendingActiveWrite {
        int32_t instanceID;
        Morva::Object* target;
        float value;
    };
    struct QueuedPlay {
        int mode;
        float fadeLength;
        AnimationState* state;
    };

    ~Animation() override;

    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(int awakeMode) override;
    void Deactivate(int deactivateMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    void BuildAnimationStates();
    AnimationState* GetState(const std::string& name);
    AnimationState* GetStateWithClip(const AnimationClip* clip);
    AnimationState* GetStateAtIndex(int index);
    int GetStateCount();
    const States& GetStatesForTests() const { return m_AnimationStates; }

    bool Play(const std::string& name, int mode);
    void CrossFade(const std::string& name, float fadeLength, int mode);
    bool PlayDefaultAnimation(int mode);
    AnimationState* QueueState(AnimationState& state, bool playNow, int mode, float fadeLength);
    void PlayState(AnimationState& state, int mode, bool clearQueue, float fadeLength);
    AnimationState* CloneState(AnimationState& state);

    void Stop();
    void Rewind(const std::string& name);
    void Sample();
    bool IsPlaying(const std::string& name);
    bool IsAnyStatePlaying() const;
    void SyncLayer(int layer);
    void SyncLayerTime(int layer);

    void AddClip(AnimationClip& clip, const std::string& name, int firstFrame, int lastFrame, bool addLoopFrame);

    void UpdateAnimation(double time);
    void SampleInternal();

    void SetVisible(bool visible);
    // Runs the catch-ups that became-visible notifications deferred while a camera was culling.
    static void RunDeferredVisibilityCatchUps();
    void CancelVisibilityCatchUp();
    bool IsVisibilityCatchUpPending() const { return m_VisibilityCatchUpPending; }
    void RecomputeContainedRenderers();
    void CheckRendererVisibleState();

    AnimationClip* GetClip() const { return m_Animation.Get(); }
    void SetClip(AnimationClip* clip) { m_Animation = clip; }
    const Clips& GetClips() const { return m_Animations; }
    void SetClips(const Clips& clips);
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int mode) { m_WrapMode = mode; }
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool play) { m_PlayAutomatically = play; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetAnimatePhysics(bool physics);
    int GetCullingType() const { return m_CullingType; }
    void SetCullingType(int type);
    const std::vector<LegacyBoundProperty>& GetBoundCurves() const { return m_BoundCurves; }
    const std::vector<Transform*>& GetAnimatedTransforms() const { return m_AnimatedTransforms; }
    size_t GetQueueSize() const { return m_Queue.size(); }

    AnimationListNode& GetManagerNode() { return m_AnimationManagerNode; }

    // Weights of the states for one row (layers first, then normalised); exposed for tests.
    static void CalculateWeights(const AnimationState* const* states, size_t count, size_t row, float* weights);

  private:
    void UpdateQueue();
    void ValidateBoundCurves();
    void RebindCurves();
    void RegisterClipCurves(CurveKeySet& keys, AnimationClip& clip);
    void SortStates();
    bool RebuildActiveStates();
    void BlendGeneric();
    void BlendOptimized();
    void BlendAdditive();
    void NotifyAnimatedTransforms();
    void ClearBoundCurves();
    static void BoundTargetEventCallback(void* userData, Morva::Object* sender, int32_t eventKind);
    static void RendererEventCallback(void* userData, Morva::Object* sender, int32_t eventKind);
    void ReleaseContainedRenderers();
    void DestroyState(size_t index);
    void ReportNotAttached(const AnimationState& state);
    double CurrentTime() const;

    int32_t m_WrapMode;
    bool m_PlayAutomatically;
    bool m_AnimatePhysics;
    bool m_Visible;
    int32_t m_CullingType;
    std::vector<Transform*> m_AnimatedTransforms;
    int32_t m_TransformChangeMask;
    std::vector<Renderer*> m_ContainedRenderers;
    std::vector<LegacyBoundProperty> m_BoundCurves;
    // Each bound row's target once, each watched for its destruction: a destroyed target marks the
    // table stale, and the next sample binds again.
    std::vector<std::pair<int32_t, Morva::Object*>> m_BoundTargets;
    bool m_BoundTargetDestroyed = false;
    States m_AnimationStates;
    AnimationState* m_ActiveStates[32];
    int32_t m_ActiveStateCount;
    int32_t m_DirtyMask;
    AnimationListNode m_AnimationManagerNode;
    std::vector<int32_t> m_SyncLayers;
    PPtr<AnimationClip> m_Animation;
    Clips m_Animations;
    std::vector<QueuedPlay> m_Queue;
    // Depth of UpdateAnimation on the stack: states replaced meanwhile are destroyed later, never
    // under the state whose callback replaced them.
    int32_t m_UpdateDepth;
    bool m_VisibilityCatchUpPending = false;
    bool m_UpdateQueueStarted = false;
    std::vector<PendingActiveWrite> m_PendingActiveWrites;
};
}  // namespace Morva

// The per-frame and per-fixed-step driver of every enabled Animation.
class AnimationManager {
  public:
    AnimationManager();
    ~AnimationManager();
    void AddUpdate(AnimationListNode& node) { node.InsertBefore(m_Update); }
    void AddFixed(AnimationListNode& node) { node.InsertBefore(m_Fixed); }
    // One pass over the fixed list inside a fixed step, the update list otherwise.
    void Update();
    // The pass at a given time over one list (the player loop's hook passes the time manager's).
    void UpdateList(bool fixedList, double time);
    size_t CountAnimations(bool fixedList) const;

  private:
    AnimationListNode m_Update;
    AnimationListNode m_Fixed;
};

AnimationManager* GetAnimationManagerPtr();

// Registers the legacy animation classes (Animation, AnimationClip).
void RegisterAnimationClass();
