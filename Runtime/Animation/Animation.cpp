/*
 * Drives legacy clips on a game object through a list of states, one for each usable clip plus
 * clones made for queued plays. States are built on first use, and playing sets their enabled
 * flags, weights and fades. The manager walks its fixed or its normal list and calls
 * UpdateAnimation, which advances the states, starts queued plays that are due and samples if
 * needed. Changes that make bindings or layers stale are gathered in m_DirtyMask.
 * m_AnimationStates owns the states while the queue holds plain pointers to them, so the two must
 * change together. Visibility decides whether a culled component is linked to the manager.
 */
#include "Runtime/Animation/Animation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationClipExtraction.h"
#include "Runtime/Camera/CullingState.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Time/TimeManager.h"

// The network view's access to the states of an animation (enabled, weight, time per state).
class AnimationStateNetworkProvider {
  public:
    // One state as the network view exchanges it: 1 byte for the flag, 3 of padding and two 4-byte
    // floats make the 12 bytes asserted below. Naming the padding lets it be written as zeros.
    struct Record {
        uint8_t enabled;
        uint8_t padding[3];
        float weight;
        float time;
    };
    virtual int GetNetworkAnimationStateCount(Morva::Animation& animation) = 0;
    virtual void GetNetworkAnimationState(Morva::Animation& animation, Record* records, int count) = 0;
    virtual void SetNetworkAnimationState(Morva::Animation& animation, const Record* records, int count) = 0;
};
static_assert(sizeof(AnimationStateNetworkProvider::Record) == 12, "network state records are 12 bytes");

namespace {

// Clips shorter than this are left out of layer syncing, where the length is a divisor.
constexpr float kSyncZeroSpan = 1e-6f;
constexpr int kLegacyClipType = 1;

// Created in InitializeClass and null again after CleanupClass, so AddToManager and the player
// loop callback test it before use.
AnimationManager* gAnimationManager = nullptr;

class LegacyAnimationStateNetworkProvider final : public AnimationStateNetworkProvider {
  public:
    int GetNetworkAnimationStateCount(Morva::Animation& animation) override { return animation.GetStateCount(); }
    // Records are matched to states by index, not by name. Records past the last state are left
    // untouched: with 2 states and a count of 5, records 2 to 4 keep their old content. The
    // state's time is narrowed to float here.
    void GetNetworkAnimationState(Morva::Animation& animation, Record* records, int count) override {
        for (int i = 0; i < count && i < animation.GetStateCount(); ++i) {
            Morva::AnimationState* state = animation.GetStateAtIndex(i);
            records[i] =
                Record{uint8_t(state->IsEnabled() ? 1 : 0), {0, 0, 0}, state->GetWeight(), float(state->GetTime())};
        }
    }
    // Applies the values directly, without a fade and without stopping other states on the layer,
    // unlike PlayState. Records beyond the number of states are ignored.
    void SetNetworkAnimationState(Morva::Animation& animation, const Record* records, int count) override {
        for (int i = 0; i < count && i < animation.GetStateCount(); ++i) {
            Morva::AnimationState* state = animation.GetStateAtIndex(i);
            state->SetEnabled(records[i].enabled != 0);
            state->SetWeight(records[i].weight);
            state->SetTime(records[i].time);
        }
    }
};
LegacyAnimationStateNetworkProvider* gNetworkProvider = nullptr;

void AnimationManagerPlayerLoopUpdate() {
    if (gAnimationManager != nullptr) gAnimationManager->Update();
}

}  // namespace

// --- Class and lifetime ------------------------------------------------------------------------------

Morva::Animation::Animation(MemoryLabel label, int creationMode)
    : Morva::Behaviour(label, creationMode),
      m_WrapMode(0),
      m_PlayAutomatically(true),
      m_AnimatePhysics(false),
      m_Visible(false),
      m_CullingType(kCullAlwaysAnimate),
      m_TransformChangeMask(0),
      m_ActiveStates(),
      m_ActiveStateCount(0),
      m_DirtyMask(0),
      m_UpdateDepth(0) {
    // UpdateList finds the animation to update through this back pointer.
    m_AnimationManagerNode.owner = this;
}

// Every outside holder of a plain pointer to this object has to let go of it here: the watched
// renderers' callbacks, the manager's list and the list of deferred catch-ups. The queue is
// emptied before the states it points to are deleted.
Morva::Animation::~Animation() {
    ReleaseContainedRenderers();
    m_AnimatedTransforms.clear();
    m_SyncLayers.clear();
    m_Queue.clear();
    m_AnimationManagerNode.RemoveFromList();
    CancelVisibilityCatchUp();
    for (Morva::AnimationState* state : m_AnimationStates) delete state;
    m_AnimationStates.clear();
    ClearBoundCurves();
}

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::Animation)

void Morva::Animation::InitializeClass() {
    Morva::AnimationClip::SetClipChangedCallback(&Morva::AnimationState::OnAnimationClipModified);
    // The null checks on the manager and the provider keep a repeated call from replacing objects
    // already in use.
    if (gAnimationManager == nullptr) gAnimationManager = new AnimationManager();
    GetPlayerLoopCallbacks().AnimationUpdate = &AnimationManagerPlayerLoopUpdate;
    if (gNetworkProvider == nullptr) gNetworkProvider = new LegacyAnimationStateNetworkProvider();
    SetAnimationStateNetworkProvider(gNetworkProvider);
    FillPendingHook(PendingHook::AnimationStateNetworkSlot);
    AddCullingEndedCallback(&Morva::Animation::RunDeferredVisibilityCatchUps);
}

void Morva::Animation::CleanupClass() {
    Morva::AnimationClip::SetClipChangedCallback(nullptr);
    RemoveCullingEndedCallback(&Morva::Animation::RunDeferredVisibilityCatchUps);
    // The slot is cleared only while it still holds this file's function, so a callback installed
    // by someone else survives.
    if (GetPlayerLoopCallbacks().AnimationUpdate == &AnimationManagerPlayerLoopUpdate)
        GetPlayerLoopCallbacks().AnimationUpdate = nullptr;
    delete gAnimationManager;
    gAnimationManager = nullptr;
    // The provider is unregistered before it is deleted, so the registration does not keep a
    // dangling pointer.
    SetAnimationStateNetworkProvider(nullptr);
    delete gNetworkProvider;
    gNetworkProvider = nullptr;
    ClearClassTypeTreeCache();
}

void RegisterAnimationClass() {
    AddClassLifecycleCallbacks(Morva::Animation::kClassID, &Morva::Animation::RegisterClass,
                               &Morva::Animation::InitializeClass, nullptr, &Morva::Animation::CleanupClass);
    RegisterAnimationClipClass();
}

AnimationManager* GetAnimationManagerPtr() { return gAnimationManager; }

template <class TransferFunction>
void Morva::Animation::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation", kSerializedScriptFieldMask);
    transfer.Transfer(m_Animations, "m_Animations", kSerializedScriptFieldMask);
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", kSerializedScriptFieldMask);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    // The two bools just before can leave the stream off its alignment, so it is realigned before
    // the culling value. Reading and writing share this one body, so the order of the calls fixes
    // the layout for both.
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    if constexpr (TransferFunction::kIsReading) {
        // Older culling choices (2 and 3) all meant "by renderers".
        if (m_CullingType == 2 || m_CullingType == 3) m_CullingType = kCullBasedOnRenderers;
    }
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::Animation)

double Morva::Animation::CurrentTime() const {
    // Without a time manager the clock reads zero.
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetTimeDouble() : 0.0;
}

// Watched renderers are dropped and looked up again, but only if states exist; otherwise
// BuildAnimationStates does the lookup when it makes them. Automatic play comes last, and finding
// the default state builds the list if it is still empty.
void Morva::Animation::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    ReleaseContainedRenderers();
    if (m_CullingType == kCullBasedOnRenderers && !m_AnimationStates.empty()) RecomputeContainedRenderers();
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (m_PlayAutomatically && (awakeMode & (0x1 | 0x4 | 0x8)) != 0 && gameObject != nullptr &&
        gameObject->IsActiveInHierarchy())
        PlayDefaultAnimation(kPlayStopAll);
}

void Morva::Animation::Deactivate(int deactivateMode) {
    Super::Deactivate(deactivateMode);
    // In this mode the states keep running and the bindings stay; in other modes everything is
    // stopped and unbound below.
    if (deactivateMode == 1) return;
    for (Morva::AnimationState* state : m_AnimationStates) state->Stop();
    m_Queue.clear();
    if (!m_BoundCurves.empty()) {
        ClearBoundCurves();
        // Nothing is bound any more, so the flag asks for a new binding before the curves are used
        // again.
        m_DirtyMask |= Morva::AnimationState::kRebindDirty;
    }
}

// Brings the link into line with the current settings. The node is first taken out, so calling
// this again cannot link it twice, and each early return leaves the animation unlinked. It
// therefore has to run after any change to the physics flag, the culling type, the visibility or
// an empty state list.
void Morva::Animation::AddToManager() {
    m_AnimationManagerNode.RemoveFromList();
    if (gAnimationManager == nullptr || !IsAddedToManager()) return;
    if (!m_Visible && m_CullingType != kCullAlwaysAnimate) return;
    if (m_AnimationStates.empty()) return;
    if (m_AnimatePhysics)
        gAnimationManager->AddFixed(m_AnimationManagerNode);
    else
        gAnimationManager->AddUpdate(m_AnimationManagerNode);
}

void Morva::Animation::RemoveFromManager() { m_AnimationManagerNode.RemoveFromList(); }

void Morva::Animation::SetAnimatePhysics(bool physics) {
    m_AnimatePhysics = physics;
    // An animation that is linked moves to the other list; one that is not linked stays out, and
    // picks its list when it is next added.
    if (m_AnimationManagerNode.IsInList()) AddToManager();
}

void Morva::Animation::SetCullingType(int type) {
    m_CullingType = type;
    // The lookup ends in SetVisible, which may already link the animation and run a catch-up
    // update. The call after it covers the other culling types.
    if (m_CullingType == kCullBasedOnRenderers) RecomputeContainedRenderers();
    AddToManager();
}

// Drops every state, including queued clones, along with the queue entries that point at them. New
// states are not made here: the next lookup finds the list empty and builds them from the new
// clips.
void Morva::Animation::SetClips(const Clips& clips) {
    m_Animations = clips;
    for (Morva::AnimationState* state : m_AnimationStates) delete state;
    m_AnimationStates.clear();
    m_Queue.clear();
    m_ActiveStateCount = 0;
    ClearBoundCurves();
    m_DirtyMask |= Morva::AnimationState::kRebindDirty | Morva::AnimationState::kLayersDirty;
}

// --- States ---------------------------------------------------------------------------------------

void Morva::Animation::BuildAnimationStates() {
    // Runs only while there are no states, so the lookup methods can call it each time at little
    // cost. If no clip is usable the list stays empty and a later call tries again.
    if (!m_AnimationStates.empty() || m_Animations.empty()) return;
    double now = CurrentTime();
    for (const PPtr<Morva::AnimationClip>& reference : m_Animations) {
        Morva::AnimationClip* clip = reference.Get();
        if (clip == nullptr) continue;
        if (clip->GetAnimationType() != kLegacyClipType) {
            std::string message = std::string("The AnimationClip '") + clip->GetName() +
                                  "' used by the Animation component '" + GetName() + "' must be marked as Legacy.";
            ReportLogMessage(message, __LINE__, kLogModeWarning, clip->GetInstanceID());
            continue;
        }
        Morva::AnimationState* state = new Morva::AnimationState();
        // The clip's own wrap mode wins; a clip whose mode is 0 takes the component's mode
        // instead.
        state->Init(clip->GetName(), clip, clip->GetWrapMode() != 0 ? clip->GetWrapMode() : m_WrapMode, false, now);
        m_AnimationStates.push_back(state);
    }
    if (m_CullingType == kCullBasedOnRenderers) RecomputeContainedRenderers();
    m_DirtyMask |= Morva::AnimationState::kRebindDirty;
    AddToManager();
}

// Returns the first live state with exactly this name. A queued clone carries a longer name, so
// asking for "walk" finds the original and not "walk - Queued Clone".
Morva::AnimationState* Morva::Animation::GetState(const std::string& name) {
    BuildAnimationStates();
    for (Morva::AnimationState* state : m_AnimationStates) {
        // A state replaced during an update waits for deletion; it no longer answers to its name.
        if (state->IsDestroyPending()) continue;
        if (state->GetName().size() == name.size() && state->GetName() == name) return state;
    }
    return nullptr;
}

Morva::AnimationState* Morva::Animation::GetStateWithClip(const Morva::AnimationClip* clip) {
    BuildAnimationStates();
    for (Morva::AnimationState* state : m_AnimationStates)
        if (state->GetClip() == clip) return state;
    return nullptr;
}

Morva::AnimationState* Morva::Animation::GetStateAtIndex(int index) {
    BuildAnimationStates();
    if (index < 0 || size_t(index) >= m_AnimationStates.size()) return nullptr;
    return m_AnimationStates[size_t(index)];
}

int Morva::Animation::GetStateCount() {
    BuildAnimationStates();
    return int(m_AnimationStates.size());
}

void Morva::Animation::ReportNotAttached(const Morva::AnimationState& state) {
    std::string message = "The animation state " + state.GetName() +
                          " could not be played because it is not attached to the animation component!\nYou have to "
                          "provide an animation state that is attached to the same animation component.";
    ReportLogMessage(message, __LINE__, kLogModeError, GetInstanceID());
}

bool Morva::Animation::Play(const std::string& name, int mode) {
    Morva::AnimationState* state = GetState(name);
    if (state == nullptr) {
        std::string message = "The animation state " + name +
                              " could not be played because it couldn't be found!\nPlease attach an animation clip "
                              "with the name '" +
                              name + "' or call this function only for existing animations.";
        ReportLogMessage(message, __LINE__, kLogModeError, GetInstanceID());
        return true;
    }
    // Queued play ignores stop-all: the clone waits for its own layer and starts with no fade.
    // Other modes take effect at once and clear the matching part of the queue.
    if (mode == kPlayQueue)
        QueueState(*state, false, kPlayStopSameLayer, 0.0f);
    else
        PlayState(*state, mode, true, 0.0f);
    return true;
}

// Works like Play with a fade, except that the mode is handed straight to PlayState, so nothing is
// queued here. A length at or below kImmediateFadeLength switches at once.
void Morva::Animation::CrossFade(const std::string& name, float fadeLength, int mode) {
    Morva::AnimationState* state = GetState(name);
    if (state == nullptr) {
        std::string message = "The animation state " + name +
                              " could not be played because it couldn't be found!\nPlease attach an animation clip "
                              "with the name '" +
                              name + "' or call this function only for existing animations.";
        ReportLogMessage(message, __LINE__, kLogModeError, GetInstanceID());
        return;
    }
    PlayState(*state, mode, true, fadeLength);
}

// Returns false when no default clip is set or when that clip has no state, for instance because
// it is not in the clip list. The lookup is by clip, not by name.
bool Morva::Animation::PlayDefaultAnimation(int mode) {
    Morva::AnimationClip* clip = m_Animation.Get();
    if (clip == nullptr) return false;
    Morva::AnimationState* state = GetStateWithClip(clip);
    if (state == nullptr) {
        ReportLogMessage("Default clip could not be found in attached animations list.", __LINE__, kLogModeLog,
                         GetInstanceID());
        return false;
    }
    if (mode == kPlayQueue)
        QueueState(*state, false, kPlayStopSameLayer, 0.0f);
    else
        PlayState(*state, mode, true, 0.0f);
    return true;
}

// Starts the target and fades out or stops its rivals: the states on the same layer, or on all
// layers if the stop-all bit is set. With a target on layer 0 and no stop-all, a state on layer 1
// plays on unchanged. A target that is not in the list gets nothing but the error at the end.
void Morva::Animation::PlayState(Morva::AnimationState& target, int mode, bool clearQueue, float fadeLength) {
    const bool allLayers = (mode & kPlayStopAll) != 0;
    const int layer = target.GetLayer();
    bool found = false;
    for (size_t i = 0; i < m_AnimationStates.size(); ++i) {
        Morva::AnimationState& state = *m_AnimationStates[i];
        if (!allLayers && state.GetLayer() != layer) continue;
        if (&state == &target) {
            found = true;
            state.SetEnabled(true);
            if (fadeLength <= Morva::AnimationState::kImmediateFadeLength)
                state.SetWeightTargetImmediate(1.0f);
            else
                state.SetWeightTarget(false, 1.0f, fadeLength);
            state.SetFadeOutLength(fadeLength);
        } else if (fadeLength <= Morva::AnimationState::kImmediateFadeLength) {
            state.Stop();
            state.SetWeight(0.0f);
        } else {
            state.SetWeightTarget(true, 0.0f, fadeLength);
        }
    }
    // A direct play cancels the queued plays it competes with, chosen by the same layer rule as
    // above. UpdateQueue passes false here, because it is walking the queue itself and later
    // entries must stay.
    if (clearQueue) {
        for (size_t i = 0; i < m_Queue.size();) {
            Morva::AnimationState* queued = m_Queue[i].state;
            if (!allLayers && queued->GetLayer() != layer) {
                ++i;
                continue;
            }
            m_Queue.erase(m_Queue.begin() + std::ptrdiff_t(i));
            // The clone is only marked, not deleted, since this may run from an event inside
            // UpdateAnimation while the state list is being walked. The next pass that reaches it
            // destroys it.
            queued->Stop();
            queued->SetAutoCleanup();
            queued->SetDestroyPending();
        }
    }
    if (!found) ReportNotAttached(target);
}

Morva::AnimationState* Morva::Animation::CloneState(Morva::AnimationState& state) {
    BuildAnimationStates();
    // A state that belongs to another component, or to none, cannot be cloned; the caller gets
    // null and reports it.
    if (std::find(m_AnimationStates.begin(), m_AnimationStates.end(), &state) == m_AnimationStates.end())
        return nullptr;
    Morva::AnimationState* clone = new Morva::AnimationState();
    clone->Init(state.GetName() + " - Queued Clone", state.GetClip(), state.GetWrapMode(), true, CurrentTime());
    clone->SetParentName(state.GetName());
    clone->SetLayer(state.GetLayer());
    // The clone uses the curves of its source instead of binding its own. DestroyState relies on
    // comparing these pointers to find who shares them.
    clone->ShareCurves(state);
    m_AnimationStates.push_back(clone);
    m_DirtyMask |= Morva::AnimationState::kLayersDirty;
    return clone;
}

// Plays a clone rather than the state itself, so the same animation can be queued while it is
// still running. The clone joins the state list at once but waits there until UpdateQueue starts
// it, unless playNow is set. The returned pointer belongs to the state list.
Morva::AnimationState* Morva::Animation::QueueState(Morva::AnimationState& state, bool playNow, int mode,
                                                    float fadeLength) {
    Morva::AnimationState* clone = CloneState(state);
    if (clone == nullptr) {
        ReportNotAttached(state);
        return nullptr;
    }
    clone->SetAutoCleanup();
    if (playNow)
        PlayState(*clone, mode, true, fadeLength);
    else
        m_Queue.push_back(QueuedPlay{mode, fadeLength, clone});
    return clone;
}

void Morva::Animation::Stop() {
    for (Morva::AnimationState* state : m_AnimationStates) state->Stop();
    m_Queue.clear();
}

void Morva::Animation::Rewind(const std::string& name) {
    // Without this test GetState would build the whole list just to rewind one state.
    if (m_AnimationStates.empty()) return;
    if (Morva::AnimationState* state = GetState(name)) state->SetTime(0.0);
}

// A queued play of this name runs as a clone under a different name, so clones are matched through
// their parent's name. One that is still waiting in the queue is not enabled and does not count.
bool Morva::Animation::IsPlaying(const std::string& name) {
    Morva::AnimationState* state = GetState(name);
    if (state != nullptr && state->IsEnabled()) return true;
    for (Morva::AnimationState* other : m_AnimationStates)
        if (other->IsClone() && other->IsEnabled() && other->GetParentName() == name) return true;
    return false;
}

bool Morva::Animation::IsAnyStatePlaying() const {
    for (Morva::AnimationState* state : m_AnimationStates)
        if (state->IsEnabled()) return true;
    return false;
}

void Morva::Animation::SyncLayer(int layer) {
    // The list stays sorted and free of duplicates: syncing layers 2, 0 and 2 leaves 0, 2.
    std::vector<int32_t>::iterator at = std::lower_bound(m_SyncLayers.begin(), m_SyncLayers.end(), layer);
    if (at == m_SyncLayers.end() || *at != layer) m_SyncLayers.insert(at, layer);
}

void Morva::Animation::SyncLayerTime(int layer) {
    float weightSum = 0.0f, speedSum = 0.0f, timeSum = 0.0f;
    for (Morva::AnimationState* state : m_AnimationStates) {
        if (!state->IsEnabled() || state->GetLayer() != layer) continue;
        float length = state->GetLength();
        // A clip of one instant has no normalised time to share.
        if (std::fabs(length) < kSyncZeroSpan) continue;
        // A negative weight counts as zero, so it cannot pull the average or the sum below zero.
        float w = std::max(state->GetWeight(), 0.0f);
        weightSum += w;
        speedSum += w * state->GetSpeed() / length;
        timeSum += float(w * state->GetTime() / length);
    }
    // With almost no weight on the layer the averages would divide by a value near zero, so times
    // and speeds are left as they are.
    if (weightSum <= Morva::AnimationState::kWeightThreshold) return;
    for (Morva::AnimationState* state : m_AnimationStates) {
        if (!state->IsEnabled() || state->GetLayer() != layer) continue;
        float length = state->GetLength();
        if (std::fabs(length) < kSyncZeroSpan) continue;
        state->SetEffectiveSpeed(speedSum / weightSum * length);
        state->SetTime(double(timeSum / weightSum * length));
    }
}

// Removes one state along with everything here that refers to it. The list shrinks, so the
// caller's index afterwards names the following state. Both callers also set kLayersDirty, which
// this method leaves to them.
void Morva::Animation::DestroyState(size_t index) {
    Morva::AnimationState* state = m_AnimationStates[index];
    m_AnimationStates.erase(m_AnimationStates.begin() + std::ptrdiff_t(index));
    for (size_t i = 0; i < m_Queue.size();) {
        if (m_Queue[i].state == state)
            m_Queue.erase(m_Queue.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
    // Clones that share this state's curves must not read them afterwards.
    for (Morva::AnimationState* other : m_AnimationStates)
        if (other->GetCurves() == state->GetCurves() && other->GetCurves() != nullptr) {
            other->ReleaseCurves();
            m_DirtyMask |= Morva::AnimationState::kRebindDirty;
        }
    delete state;
    // Entries in the active list may refer to the deleted state, so the list is treated as empty
    // until it is built again.
    m_ActiveStateCount = 0;
}

// Adds a clip under a name, replacing the first one that already has it. An unchanged clip is used
// as it is; a new name or a cut frame range needs a separate clip object, so that the caller's
// clip is not altered.
void Morva::Animation::AddClip(Morva::AnimationClip& clip, const std::string& name, int firstFrame, int lastFrame,
                               bool addLoopFrame) {
    if (clip.GetAnimationType() != kLegacyClipType) {
        std::string message = std::string("The AnimationClip '") + clip.GetName() +
                              "' used by the Animation component '" + GetName() + "' must be marked as Legacy.";
        ReportLogMessage(message, __LINE__, kLogModeWarning, clip.GetInstanceID());
        return;
    }
    // INT_MIN and INT_MAX stand for an open range. Frames 10 to 20 cut the clip, while the open
    // range without a loop frame keeps it whole.
    bool cut = addLoopFrame || firstFrame != INT_MIN || lastFrame != INT_MAX;
    Morva::AnimationClip* added = &clip;
    if (cut || name != clip.GetName()) {
        added = CreateObject<Morva::AnimationClip>();
        CopyAnimationClipSettings(clip, *added);
        added->SetName(name.c_str());
        if (cut) {
            added->ClearCurves();
            ExtractAnimationClipRange(clip, *added, addLoopFrame, firstFrame, lastFrame);
            added->NotifyChanged();
        }
    }
    bool replaced = false;
    for (PPtr<Morva::AnimationClip>& entry : m_Animations) {
        Morva::AnimationClip* existing = entry.Get();
        if (existing != nullptr && name == existing->GetName()) {
            entry = added;
            replaced = true;
            break;
        }
    }
    if (!replaced) m_Animations.push_back(PPtr<Morva::AnimationClip>(added));
    // No states have been built yet, so the later build will pick the clip up from m_Animations.
    if (m_AnimationStates.empty()) return;
    m_DirtyMask |= Morva::AnimationState::kRebindDirty;
    for (size_t i = 0; i < m_AnimationStates.size(); ++i) {
        Morva::AnimationState* state = m_AnimationStates[i];
        if (state->IsDestroyPending() || state->GetName() != name) continue;
        if (m_UpdateDepth > 0) {
            // Called from an event callback: the state may be the one firing it. It goes at the
            // next pass of the update instead.
            state->Stop();
            state->SetDestroyPending();
        } else {
            DestroyState(i);
        }
        // DestroyState has shifted the list and i no longer names the same state, so the search
        // has to end here.
        break;
    }
    Morva::AnimationState* state = new Morva::AnimationState();
    state->Init(name, added, added->GetWrapMode() != 0 ? added->GetWrapMode() : m_WrapMode, false, CurrentTime());
    // During an update the replaced state may still be in the list under the same name. GetState
    // skips it because it is marked, and finds this one.
    m_AnimationStates.push_back(state);
    m_DirtyMask |= Morva::AnimationState::kLayersDirty;
    m_ActiveStateCount = 0;
}

// --- Update ---------------------------------------------------------------------------------------

void Morva::Animation::UpdateQueue() {
    constexpr float kUnknown = -1.0f;
    // Both values are worked out on demand and kept for the following entries. Real results start
    // from zero and only grow, so -1 can never be mistaken for one.
    float layerRemaining = kUnknown, allRemaining = kUnknown;
    int cachedLayer = 0;
    // Finds how long the longest-running enabled state still has, on the given layer and over all
    // layers. One that plays once with length 2 and time 1.5 has 0.5 left. Other wrap modes count
    // as endless, so an entry waiting for such a state stays queued until it is stopped or
    // disabled.
    auto computeRemaining = [&](int layer) {
        layerRemaining = 0.0f;
        allRemaining = 0.0f;
        cachedLayer = layer;
        for (Morva::AnimationState* state : m_AnimationStates) {
            if (!state->IsEnabled()) continue;
            float left = (state->GetWrapMode() == kWrapDefault || state->GetWrapMode() == kWrapOnce)
                             ? state->GetLength() - float(state->GetTime())
                             : std::numeric_limits<float>::infinity();
            allRemaining = std::max(allRemaining, left);
            if (state->GetLayer() == layer) layerRemaining = std::max(layerRemaining, left);
        }
    };
    for (size_t i = 0; i < m_Queue.size();) {
        QueuedPlay entry = m_Queue[i];
        float remaining;
        if ((entry.mode & kPlayStopAll) != 0) {
            // The total over all layers does not depend on which layer is asked for, so a value
            // cached for another layer still holds.
            if (allRemaining == kUnknown) computeRemaining(entry.state->GetLayer());
            remaining = allRemaining;
        } else {
            if (layerRemaining == kUnknown || cachedLayer != entry.state->GetLayer())
                computeRemaining(entry.state->GetLayer());
            remaining = layerRemaining;
        }
        // The entry starts once the time left has shrunk to its fade length, so the fade ends with
        // the old animation. With a fade of 0.5 it waits while 1.0 is left and starts at 0.5. With
        // a fade of 0 it waits until nothing is left.
        if (entry.fadeLength < remaining) {
            ++i;
            continue;
        }
        // The entry was copied and is erased before it plays; i then names the next one and is not
        // advanced.
        m_Queue.erase(m_Queue.begin() + std::ptrdiff_t(i));
        PlayState(*entry.state, entry.mode, false, entry.fadeLength);
        // The play has just enabled and stopped states, so the cached times are stale. Two entries
        // for one layer therefore do not start together: the second now waits for the first, as
        // long as that has time left.
        layerRemaining = allRemaining = kUnknown;
        m_DirtyMask |= Morva::AnimationState::kLayersDirty;
        m_UpdateQueueStarted = true;
    }
}

// One step of the component: sync layers, advance states, start queued plays, then sample once.
// The order matters, since synced speeds must be set before times advance, and sampling has to see
// the states that were just started.
void Morva::Animation::UpdateAnimation(double time) {
    // AddClip reads this to learn that it was called from an event and must not delete states. It
    // is a count, so a nested update does not clear it too early.
    ++m_UpdateDepth;
    for (int32_t layer : m_SyncLayers) SyncLayerTime(layer);
    bool needsSample = false;
    // States that reached their end in this step. They are put back in use for one last sample
    // below, so that their final pose is applied.
    std::vector<Morva::AnimationState*> stoppedThisFrame;
    for (size_t i = 0; i < m_AnimationStates.size();) {
        Morva::AnimationState* state = m_AnimationStates[i];
        if (state->IsEnabled() && state->UpdateTime(*this, time) && !state->IsDestroyPending())
            stoppedThisFrame.push_back(state);
        // Callbacks may have changed the list: find the state again.
        if (i >= m_AnimationStates.size() || m_AnimationStates[i] != state) {
            std::vector<Morva::AnimationState*>::iterator at =
                std::find(m_AnimationStates.begin(), m_AnimationStates.end(), state);
            // The state is gone and must not be touched again. The loop goes on with whatever now
            // stands at i.
            if (at == m_AnimationStates.end()) continue;
            i = size_t(at - m_AnimationStates.begin());
        }
        if (state->ShouldUse()) needsSample = true;
        // Each state's own flags are merged into the component's and then cleared, so a change is
        // taken up once.
        m_DirtyMask |= state->GetDirty();
        state->ClearDirty();
        if (state->IsDestroyPending()) {
            // The later loops call methods on the collected states, so a state about to be deleted
            // has to leave that list first.
            stoppedThisFrame.erase(std::remove(stoppedThisFrame.begin(), stoppedThisFrame.end(), state),
                                   stoppedThisFrame.end());
            DestroyState(i);
            m_DirtyMask |= Morva::AnimationState::kLayersDirty;
            continue;
        }
        ++i;
    }
    m_UpdateQueueStarted = false;
    UpdateQueue();
    // Queued plays start after the loop above, so their use was not seen there and a sample is
    // requested for them here.
    if (m_UpdateQueueStarted) needsSample = true;
    for (Morva::AnimationState* state : stoppedThisFrame) {
        state->SetupUnstoppedState();
        needsSample = true;
    }
    if (needsSample) SampleInternal();
    // Undoes SetupUnstoppedState once the pose is taken, so the states do not stay in use after
    // this step.
    for (Morva::AnimationState* state : stoppedThisFrame) state->CleanupUnstoppedState();
    --m_UpdateDepth;
}

// Applies the current states without advancing time, starting queued plays or destroying marked
// states. It does nothing if no state is in use.
void Morva::Animation::Sample() {
    bool needsSample = false;
    for (Morva::AnimationState* state : m_AnimationStates) {
        m_DirtyMask |= state->GetDirty();
        state->ClearDirty();
        if (state->ShouldUse()) needsSample = true;
    }
    if (needsSample) SampleInternal();
}

// --- Culling --------------------------------------------------------------------------------------

namespace {
// Animations whose catch-up waits for the running cull to end, in the order they became visible.
std::vector<Morva::Animation*>& DeferredVisibilityCatchUps() {
    static std::vector<Morva::Animation*> animations;
    return animations;
}
}  // namespace

void Morva::Animation::SetVisible(bool visible) {
    // Set before AddToManager, which reads it to decide on the link. The link is compared before
    // and after, because only a change from unlinked to linked calls for a catch-up; a repeated
    // call with the same value does not update twice.
    m_Visible = visible;
    bool wasLinked = m_AnimationManagerNode.IsInList();
    AddToManager();
    if (wasLinked || !m_AnimationManagerNode.IsInList()) return;
    // A culled animation catches up with the time it missed. Inside a cull that would move
    // transforms and run animation events while the camera walks the scene, so it waits for the
    // cull to end (once, however often the renderers flicker meanwhile).
    if (IsCullingInProgress()) {
        if (!m_VisibilityCatchUpPending) {
            // The flag mirrors membership in the deferred list, so joining and cancelling need no
            // search when there is nothing to do.
            m_VisibilityCatchUpPending = true;
            DeferredVisibilityCatchUps().push_back(this);
        }
        return;
    }
    UpdateAnimation(CurrentTime());
}

// Called on destruction, since the deferred list holds plain pointers.
void Morva::Animation::CancelVisibilityCatchUp() {
    if (!m_VisibilityCatchUpPending) return;
    m_VisibilityCatchUpPending = false;
    std::vector<Morva::Animation*>& deferred = DeferredVisibilityCatchUps();
    deferred.erase(std::remove(deferred.begin(), deferred.end(), this), deferred.end());
}

void Morva::Animation::RunDeferredVisibilityCatchUps() {
    // Taken one at a time from the shared list: an update's events may destroy an animation still
    // waiting, which then leaves the list itself.
    std::vector<Morva::Animation*>& deferred = DeferredVisibilityCatchUps();
    while (!deferred.empty()) {
        Morva::Animation* animation = deferred.front();
        // Removed and unflagged before its update runs, so an event in that update can put the
        // animation back in the list or destroy it. The reference to the list stays valid, but an
        // iterator kept across the update might not.
        deferred.erase(deferred.begin());
        animation->m_VisibilityCatchUpPending = false;
        // Culled again, disabled or deactivated meanwhile: the next link catches up instead.
        if (animation->m_AnimationManagerNode.IsInList()) animation->UpdateAnimation(animation->CurrentTime());
    }
}

void Morva::Animation::ReleaseContainedRenderers() {
    for (Morva::Renderer* renderer : m_ContainedRenderers)
        renderer->RemoveEventCallback(&Morva::Animation::RendererEventCallback, this);
    m_ContainedRenderers.clear();
}

// Rebuilds the set of renderers whose visibility stands for the whole animation. The old callbacks
// are released first, so no renderer is registered twice. Without a game object the set is empty
// and the animation counts as not visible.
void Morva::Animation::RecomputeContainedRenderers() {
    ReleaseContainedRenderers();
    Morva::GameObject* gameObject = GetGameObjectPtr();
    Morva::Transform* root = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (root != nullptr) {
        // Depth first, children in order: the first renderer of each game object is watched.
        std::vector<Morva::Transform*> pending{root};
        while (!pending.empty()) {
            Morva::Transform* transform = pending.back();
            pending.pop_back();
            if (Morva::GameObject* owner = transform->GetGameObjectPtr()) {
                Morva::Renderer* renderer = nullptr;
                for (int i = 0; i < owner->GetComponentCount() && renderer == nullptr; ++i)
                    if (::IsDerivedFrom(owner->GetComponentClassIDAtIndex(i), Morva::Renderer::kClassID))
                        renderer = dynamic_object_cast<Morva::Renderer>(owner->GetComponentAtIndex(i));
                if (renderer != nullptr) {
                    m_ContainedRenderers.push_back(renderer);
                    renderer->AddEventCallback(&Morva::Animation::RendererEventCallback, this);
                }
            }
            // Children are pushed last to first because the stack hands back the newest entry:
            // with children A, B, C, A comes off first.
            for (int i = transform->GetChildCount(); i-- > 0;)
                if (Morva::Transform* child = transform->GetChild(i)) pending.push_back(child);
        }
    }
    CheckRendererVisibleState();
}

// One visible renderer is enough. With none in the list the result is not visible, which unlinks
// the animation unless it always animates.
void Morva::Animation::CheckRendererVisibleState() {
    bool visible = false;
    for (Morva::Renderer* renderer : m_ContainedRenderers)
        if (renderer->IsVisibleInScene()) visible = true;
    SetVisible(visible);
}

void Morva::Animation::RendererEventCallback(void* userData, Morva::Object* sender, int32_t eventKind) {
    Morva::Animation& animation = *static_cast<Morva::Animation*>(userData);
    switch (eventKind) {
        case 0:
            animation.SetVisible(true);
            break;
        case 1:
            // One renderer going out of view settles nothing while others may still be visible, so
            // the whole set is checked again.
            animation.CheckRendererVisibleState();
            break;
        case kObjectWillBeDestroyedEvent: {
            // The renderer drops its own callbacks; it only leaves the list.
            std::vector<Morva::Renderer*>& renderers = animation.m_ContainedRenderers;
            for (size_t i = 0; i < renderers.size(); ++i)
                if (renderers[i] == sender) {
                    // The last entry fills the gap; the order of this list does not matter to the
                    // code that walks it.
                    renderers[i] = renderers.back();
                    renderers.pop_back();
                    break;
                }
            animation.CheckRendererVisibleState();
            break;
        }
        default:
            break;
    }
}

// --- Manager --------------------------------------------------------------------------------------

AnimationManager::AnimationManager() {
    // Each list is a ring with the head as a fixed member. An empty one points at itself, so walks
    // need no null checks and end when they are back at the head.
    m_Update.previous = m_Update.next = &m_Update;
    m_Fixed.previous = m_Fixed.next = &m_Fixed;
}

// Animations can outlive the manager. Unlinking them here keeps their nodes from pointing at freed
// list heads.
AnimationManager::~AnimationManager() {
    while (m_Update.next != &m_Update) m_Update.next->RemoveFromList();
    while (m_Fixed.next != &m_Fixed) m_Fixed.next->RemoveFromList();
}

void AnimationManager::Update() {
    TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr) return;
    // One call serves one list: the fixed list during a fixed step, the normal one otherwise.
    UpdateList(time->IsInFixedStep(), time->GetTimeDouble());
}

void AnimationManager::UpdateList(bool fixedList, double time) {
    AnimationListNode& list = fixedList ? m_Fixed : m_Update;
    if (list.next == &list) return;
    // Move every node to a local head, then take them back one by one: an animation that leaves
    // during an update is not re-linked, one that joins waits for the next pass.
    AnimationListNode local;
    // The local head takes over the ends of the ring, then both end nodes are pointed at it, and
    // only then is the shared list emptied. With a single node, both middle lines fix that same
    // node.
    local.previous = list.previous;
    local.next = list.next;
    list.next->previous = &local;
    list.previous->next = &local;
    list.previous = list.next = &list;
    // The local head lives on the stack. If an update leaves by an exception, the nodes still
    // waiting are unlinked here instead of pointing into a dead frame. After a normal run there is
    // nothing left to unlink.
    struct Unlinker {
        AnimationListNode& head;
        ~Unlinker() {
            while (head.next != &head) head.next->RemoveFromList();
        }
    } unlinker{local};
    while (local.next != &local) {
        AnimationListNode* node = local.next;
        // The node goes back before its update, because the update may unlink or destroy the
        // animation, and the node is not touched afterwards. If A's update removes B, B leaves the
        // local ring and is not updated in this pass.
        node->InsertBefore(list);
        node->owner->UpdateAnimation(time);
    }
}

size_t AnimationManager::CountAnimations(bool fixedList) const {
    const AnimationListNode& list = fixedList ? m_Fixed : m_Update;
    size_t count = 0;
    for (const AnimationListNode* node = list.next; node != &list; node = node->next) ++count;
    return count;
}
