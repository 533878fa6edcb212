#pragma once
// AnimationState: one clip playing inside an Animation component. Its time, how the time wraps,
// its weight and fade, speed, layer and blend mode, and the cursor into the clip's events.

#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Animation/AnimationClip.h"

namespace Morva {
class Transform;
}
namespace Morva {
class Component;
}

enum AnimationWrapMode {
    kWrapDefault = 0,
    kWrapOnce = 1,
    kWrapLoop = 2,
    kWrapPingPong = 4,
    kWrapClampForever = 8,
};

enum AnimationBlendMode { kBlendModeBlend = 0, kBlendModeAdditive = 1 };

// Wraps t into [start, stop] by the wrap mode.
float WrapAnimationTime(float t, float start, float stop, int wrapMode);

// A state's curve for one bound row: a quaternion, vector or float curve, by the row's kind.
typedef const void* AnimationStateCurve;

namespace Morva {
class AnimationState {
  public:
    enum Flags : uint16_t {
        kFading = 0x1,
        kEnabled = 0x2,
        kStopWhenFadedOut = 0x4,
        kAutoCleanup = 0x8,
        kOwnsCurves = 0x10,
        kFadeOutStarted = 0x20,
        kDestroyPending = 0x40,
        kHasEvents = 0x80,
        kIsClone = 0x100,
        kEventReseek = 0x200,
        kEventsExhausted = 0x400,
    };
    enum DirtyBits { kRebindDirty = 1, kLayersDirty = 2 };

    // A fade of this length or less is immediate; weights at or below the threshold do not count.
    static constexpr float kImmediateFadeLength = 0.001f;
    static constexpr float kWeightThreshold = 0.0001f;
    // Just above the weight threshold: the final sample of a state that stopped.
    static constexpr float kFinalSampleWeight = 0.000100100006f;

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const std::string& name, AnimationClip* clip, int wrapMode, bool isClone, double currentTime);

    // Advances an enabled state to the absolute time; true when it stopped during this step.
    bool UpdateTime(Morva::Component& component, double now);

    void SetTime(double t);
    void SetSpeed(float speed);
    void SetWrapMode(int wrapMode);
    void SetEnabled(bool enabled);
    void Stop();

    void SetWeightTarget(bool stopWhenDone, float target, float length);
    void SetWeightTargetImmediate(float target);
    void SetFadeOutLength(float length) { m_FadeOutLength = length; }
    bool UpdateFading(bool forceComplete, float seconds);

    bool ShouldMixTransform(Transform& transform) const;
    void AddMixingTransform(int32_t transformInstanceID, bool recursive) {
        m_MixingTransforms[transformInstanceID] = recursive;
    }
    void RemoveMixingTransform(int32_t transformInstanceID) { m_MixingTransforms.erase(transformInstanceID); }

    void SetupUnstoppedState();
    void CleanupUnstoppedState();

    void AllocateCurves(size_t rowCount);
    void ReleaseCurves();
    void ShareCurves(AnimationState& parent);
    AnimationStateCurve* GetCurves() const { return m_Curves; }

    // The event walker (forward or backward to the target clip time over one segment).
    bool FireEvents(bool forward, Morva::Component& component, bool reversed, float target, float segmentStart,
                    double segmentBase);

    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    float GetWrappedTime() const { return m_WrappedTime; }
    double GetTime() const { return m_Time; }
    float GetNormalizedTime() const { return float(m_Time / m_RangeStop); }
    void SetNormalizedTime(float t) { SetTime(double(m_RangeStop) * t); }
    float GetSpeed() const { return m_Speed; }
    float GetEffectiveSpeed() const { return m_EffectiveSpeed; }
    void SetEffectiveSpeed(float speed) { m_EffectiveSpeed = speed; }
    float GetLength() const { return m_RangeStop; }
    float GetRangeStart() const { return m_RangeStart; }
    float GetStopTime() const { return m_StopTime; }
    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer) {
        m_Layer = layer;
        m_Dirty |= kLayersDirty;
    }
    int GetWrapMode() const { return m_WrapMode; }
    int GetBlendMode() const { return m_BlendMode; }
    void SetBlendMode(int mode) { m_BlendMode = mode; }
    const std::string& GetName() const { return m_Name; }
    const std::string& GetParentName() const { return m_ParentName; }
    void SetParentName(const std::string& name) { m_ParentName = name; }
    AnimationClip* GetClip() const { return m_Clip; }
    float GetTargetWeight() const { return m_TargetWeight; }
    float GetFadeOutLength() const { return m_FadeOutLength; }
    int GetNextEvent() const { return m_NextEvent; }

    bool IsEnabled() const { return (m_Flags & kEnabled) != 0; }
    bool IsFading() const { return (m_Flags & kFading) != 0; }
    bool IsClone() const { return (m_Flags & kIsClone) != 0; }
    bool GetAutoCleanup() const { return (m_Flags & kAutoCleanup) != 0; }
    void SetAutoCleanup() { m_Flags |= kAutoCleanup; }
    bool IsDestroyPending() const { return (m_Flags & kDestroyPending) != 0; }
    void SetDestroyPending() { m_Flags |= kDestroyPending; }
    uint16_t GetFlags() const { return m_Flags; }
    // True when the state samples something at all: a clip, enabled, a weight that counts.
    bool ShouldUse() const { return m_Clip != nullptr && IsEnabled() && m_Weight > kWeightThreshold; }

    int GetDirty() const { return m_Dirty; }
    void SetDirty(int bits) { m_Dirty |= bits; }
    void ClearDirty() { m_Dirty = 0; }

    uint32_t* GetManagedHandleSlot() { return &m_ManagedHandle; }

    // The clip's change callback: states of a changed clip take its range again; states of a clip
    // that goes away forget it.
    static void OnAnimationClipModified(AnimationClip* clip, AnimationStateListNode& users);

  private:
    void RecomputeStopTime();
    bool FireEventsIfAny(bool forward, Morva::Component& component, bool reversed, float target, float segmentStart,
                         double segmentBase) {
        if ((m_Flags & kHasEvents) == 0) return true;
        return FireEvents(forward, component, reversed, target, segmentStart, segmentBase);
    }

    uint32_t m_ManagedHandle;
    AnimationStateCurve* m_Curves;
    float m_Weight;
    float m_WrappedTime;
    double m_Time;
    double m_LastUpdateTime;
    int32_t m_Layer;
    float m_Speed;
    float m_EffectiveSpeed;
    float m_StopTime;
    float m_FadeOutLength;
    float m_TargetWeight;
    uint16_t m_Flags;
    int32_t m_NextEvent;
    int32_t m_Dirty;
    int32_t m_WrapMode;
    int32_t m_BlendMode;
    float m_FadeSpeed;
    float m_SavedTime;
    float m_SavedWeight;
    float m_RangeStart;
    float m_RangeStop;
    AnimationClip* m_Clip;
    AnimationStateListNode m_ClipUserNode;
    std::string m_Name;
    std::string m_ParentName;
    std::map<int32_t, bool> m_MixingTransforms;
};
}  // namespace Morva
