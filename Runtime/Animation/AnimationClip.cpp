/*
 * Keeps a clip's key-framed curves, timed events and muscle clip together, measures their time
 * range and fires the events. Methods that add events or replace or clear content end in
 * RunChangeNotification, which informs the motion's users, marks the cached range as uncomputed
 * and calls one process-wide callback with the clip's states. GetRange measures again on its next
 * call. Code that edits the lists through the mutable getters must call NotifyChanged itself, or
 * GetRange may keep answering with the old value. Fired events go through a dispatcher shared by
 * the whole process.
 */
#include "Runtime/Animation/AnimationClip.h"

#include <algorithm>
#include <limits>

#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/Component.h"

namespace {
constexpr size_t kMuscleClipBlockSize = 4096;
ClipChangedCallback gClipChangedCallback = nullptr;
AnimationEventDispatcher gAnimationEventDispatcher = &FireAnimationEvent;

// An inverted range serves two purposes: min and max against it take the first real value
// unchanged, and no measured range equals it, so it also marks the cache as not computed.
std::pair<float, float> UncomputedClipRange() {
    return {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
}

template <class Curve>
void WidenClipRange(const Curve& curve, std::pair<float, float>& range) {
    float first, last;
    curve.GetRange(first, last);
    range.first = std::min(range.first, first);
    range.second = std::max(range.second, last);
}
}  // namespace

QuaternionCurve::QuaternionCurve() {
    curve.SetPreInfinityInternal(kInternalClamp);
    curve.SetPostInfinityInternal(kInternalClamp);
}

Vector3Curve::Vector3Curve() {
    curve.SetPreInfinityInternal(kInternalClamp);
    curve.SetPostInfinityInternal(kInternalClamp);
}

// The cached range starts as (0, 0), which is not the uncomputed marker, so GetRange answers (0,
// 0) until the first change notification runs.
Morva::AnimationClip::AnimationClip(MemoryLabel label, int creationMode)
    : Morva::Motion(label, creationMode),
      m_BoundsCenter(0, 0, 0),
      m_BoundsExtent(0, 0, 0),
      m_MuscleClipMemory(kMuscleClipBlockSize),
      m_SampleRate(60.0f),
      m_Compressed(false),
      m_UseHighQualityCurve(true),
      m_WrapMode(0),
      m_AnimationType(kLegacy),
      m_MuscleClip(nullptr),
      m_MuscleClipSize(0),
      m_CachedRange(0.0f, 0.0f) {}

// The callback receives null for the clip because the object is going away. Nodes still linked
// afterwards are detached one by one, since they would otherwise keep pointers to the list head
// that is freed with the clip.
Morva::AnimationClip::~AnimationClip() {
    // Every state forgets the clip before it goes.
    if (gClipChangedCallback != nullptr) gClipChangedCallback(nullptr, m_AnimationStates);
    DropMuscleClip();
    NotifyMotionUsers(*this, kDidModifyMotion);
    while (m_AnimationStates.IsLinked()) m_AnimationStates.next->Unlink();
}

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::AnimationClip)

void Morva::AnimationClip::InitializeClass() { RegisterAnimationClipFieldRenames(); }

void RegisterAnimationClipClass() {
    RegisterMotionClass();
    AddClassLifecycleCallbacks(Morva::AnimationClip::kClassID, &Morva::AnimationClip::RegisterClass,
                               &Morva::AnimationClip::InitializeClass, nullptr, nullptr);
}

void Morva::AnimationClip::SetClipChangedCallback(ClipChangedCallback callback) { gClipChangedCallback = callback; }
ClipChangedCallback Morva::AnimationClip::GetClipChangedCallback() { return gClipChangedCallback; }

// Null restores the default dispatcher, so the pointer is never null and FireAnimationEvents calls
// it without a test.
void SetAnimationEventDispatcher(AnimationEventDispatcher dispatcher) {
    gAnimationEventDispatcher = dispatcher != nullptr ? dispatcher : &FireAnimationEvent;
}
AnimationEventDispatcher GetAnimationEventDispatcher() { return gAnimationEventDispatcher; }

void Morva::AnimationClip::RunChangeNotification() {
    NotifyMotionUsers(*this, kDidModifyMotion);
    // Reset before the callback runs, so a callback that asks for the range gets one measured from
    // the new content.
    m_CachedRange = UncomputedClipRange();
    if (gClipChangedCallback != nullptr) gClipChangedCallback(this, m_AnimationStates);
}

void Morva::AnimationClip::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    RunChangeNotification();
}

// The muscle clip lives in m_MuscleClipMemory, so its pointer must be cleared together with the
// memory. The bindings go too. No notification is sent here; callers that need one run it
// afterwards.
void Morva::AnimationClip::DropMuscleClip() {
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_MuscleClipMemory.Reset();
    m_ClipBindingConstant.genericBindings.clear();
    m_ClipBindingConstant.pptrCurveMapping.clear();
}

void Morva::AnimationClip::CheckConsistency() {
    Super::CheckConsistency();
    // A stored type outside 1 to 3 turns the clip into a legacy one without a muscle clip: 0 or 7
    // both become 1.
    if (m_AnimationType >= kLegacy && m_AnimationType <= kHumanoid) return;
    DropMuscleClip();
    m_AnimationType = kLegacy;
}

const kinetra::ClipMuscleConstant* Morva::AnimationClip::GetMuscleClip() const {
    return m_MuscleClipSize != 0 ? m_MuscleClip : nullptr;
}

// Returns the cached range unless it holds the uncomputed marker; otherwise takes the union of the
// curves' key ranges and the event times.
std::pair<float, float> Morva::AnimationClip::GetRange() {
    if (m_CachedRange != UncomputedClipRange()) return m_CachedRange;
    std::pair<float, float> range = UncomputedClipRange();
    for (const QuaternionCurve& c : m_RotationCurves) WidenClipRange(c.curve, range);
    for (const Vector3Curve& c : m_PositionCurves) WidenClipRange(c.curve, range);
    for (const Vector3Curve& c : m_ScaleCurves) WidenClipRange(c.curve, range);
    for (const FloatCurve& c : m_FloatCurves) WidenClipRange(c.curve, range);
    for (const PPtrCurve& c : m_PPtrCurves) {
        if (c.curve.empty()) continue;
        // The last object stays visible for one frame.
        range.first = std::min(range.first, c.curve.front().time);
        // With a last key at 2 s and 60 samples per second, the range ends at about 2.017 s.
        range.second = std::max(range.second, c.curve.back().time + 1.0f / m_SampleRate);
    }
    // Reading just the first and last event relies on the list being sorted by time. AddEvent
    // keeps that order, while SetEvents stores what it is given.
    if (!m_Events.empty()) {
        range.first = std::min(range.first, m_Events.front().time);
        range.second = std::max(range.second, m_Events.back().time);
    }
    // A clip with no keys and no events gets one second, which also keeps the infinite marker from
    // leaving this method.
    if (range == UncomputedClipRange()) range = {0.0f, 1.0f};
    m_CachedRange = range;
    return range;
}

// A muscle clip from 0.5 to 2 lasts 1.5. The curve path returns the end of the range, not its
// span: keys from 1 to 3 give 3.
float Morva::AnimationClip::GetLength() {
    const kinetra::ClipMuscleConstant* muscle = GetMuscleClip();
    if (m_AnimationType != kLegacy && muscle != nullptr) return muscle->m_StopTime - muscle->m_StartTime;
    return GetRange().second;
}

void Morva::AnimationClip::AddEvent(const Morva::AnimationEvent& event) {
    // lower_bound places the new event ahead of those with the same time, so among equals the one
    // added last fires first.
    Events::iterator at = std::lower_bound(m_Events.begin(), m_Events.end(), event.time,
                                           [](const Morva::AnimationEvent& e, float time) { return e.time < time; });
    Morva::AnimationEvent copy = event;
    copy.state = nullptr;
    m_Events.insert(at, std::move(copy));
    RunChangeNotification();
}

void Morva::AnimationClip::SetEvents(const Events& events) {
    m_Events = events;
    RunChangeNotification();
}

namespace {
// Whether a step from `from` to `to` passes an event: the tests the walk below makes, on the list it would copy.
bool StepPassesAnEvent(const Morva::AnimationClip::Events& events, float from, float to) {
    // The caller has already ruled out an empty list, which reading events[0] requires. A forward
    // step covers times after `from` up to and including `to`, so steps that follow each other do
    // not fire an event on their shared border twice.
    if (from < to) {
        // An event at time 0 can never be later than `from`, so the step that starts at 0 tests
        // the first event separately.
        if (from == 0.0f && events[0].time == 0.0f) return true;
        for (const Morva::AnimationEvent& event : events)
            if (event.time > from && event.time <= to) return true;
        return false;
    }
    // A step that goes backwards is a wrap around the end of the clip: it passes the tail after
    // `from` and the head before `to`.
    for (const Morva::AnimationEvent& event : events)
        if (event.time > from || event.time < to) return true;
    return false;
}
}  // namespace

void Morva::AnimationClip::FireAnimationEvents(Morva::Component* target, float from, float to) {
    if (from == to || m_Events.empty() || target == nullptr) return;
    // Most steps pass no event: those copy nothing (the copy made every event's texts anew at each animator's step).
    if (!StepPassesAnEvent(m_Events, from, to)) return;
    // Receivers may add events, which moves the list: walk a copy of it.
    Events events = m_Events;
    if (from < to) {
        if (from == 0.0f && events[0].time == 0.0f) gAnimationEventDispatcher(events[0], nullptr, *target);
        for (Morva::AnimationEvent& event : events)
            if (event.time > from && event.time <= to) gAnimationEventDispatcher(event, nullptr, *target);
        return;
    }
    // Two passes keep playing order across the wrap: from 0.9 to 0.2, an event at 0.95 fires
    // before one at 0.1. As `to` is smaller than `from`, no event can match both passes.
    for (Morva::AnimationEvent& event : events)
        if (event.time > from) gAnimationEventDispatcher(event, nullptr, *target);
    for (Morva::AnimationEvent& event : events)
        if (event.time < to) gAnimationEventDispatcher(event, nullptr, *target);
}

void Morva::AnimationClip::CopyLegacyContentFrom(const Morva::AnimationClip& source) {
    m_SampleRate = source.m_SampleRate;
    m_Compressed = source.m_Compressed;
    m_UseHighQualityCurve = source.m_UseHighQualityCurve;
    m_WrapMode = source.m_WrapMode;
    m_RotationCurves = source.m_RotationCurves;
    m_PositionCurves = source.m_PositionCurves;
    m_ScaleCurves = source.m_ScaleCurves;
    m_FloatCurves = source.m_FloatCurves;
    m_PPtrCurves = source.m_PPtrCurves;
    m_Events = source.m_Events;
    // The state pointer is meaningful just during an event's callbacks, so one copied from the
    // source must not stay in this clip.
    for (Morva::AnimationEvent& event : m_Events) event.state = nullptr;
    m_AnimationType = source.m_AnimationType;
    m_BoundsCenter = source.m_BoundsCenter;
    m_BoundsExtent = source.m_BoundsExtent;
    RunChangeNotification();
}

// Events and settings stay, so the range measured afterwards can still come from the events.
void Morva::AnimationClip::ClearCurves() {
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    ClearMuscleClipAndNotify(true);
}

void Morva::AnimationClip::ClearMuscleClipAndNotify(bool dropMuscleClip) {
    if (dropMuscleClip) DropMuscleClip();
    RunChangeNotification();
}
