/*
 * Keeps the playback state of one clip: its time, wrapping, weight fades, events and the curve
 * slots that sampling reads. UpdateTime drives it: it advances the unwrapped m_Time, derives the
 * wrapped position, fires the events passed on the way, then starts or advances fades, and returns
 * true when a fade has stopped the state. Event callbacks may change the state in the middle of
 * that step, so FireEvents reports whether the computed position still holds. Two flag bits and
 * m_NextEvent form the event cursor, which the setters for time and speed reset or move. States
 * are linked into a list on their clip, through which changes to the clip reach them.
 */
#include "Runtime/Animation/AnimationState.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Time/TimeManager.h"

namespace {

// Below this span a clip range is one instant: wrapping keeps the start instead of dividing by 0.
constexpr float kZeroSpanEpsilon = 1e-6f;
// With neither bit set, m_NextEvent is the next event to fire. Reseek alone makes FireEvents
// search from the current position, exhausted alone means that search found nothing, and both
// together mean paused exactly on event m_NextEvent.
constexpr uint16_t kEventCursorBits = Morva::AnimationState::kEventReseek | Morva::AnimationState::kEventsExhausted;

int SpeedSign(float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }

double CurrentAnimationTime() {
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetTimeDouble() : 0.0;
}

// Half-cycle index of a ping-pong time.
int PingPongCycle(double x, float start, float length) {
    double q = (x - start) / length;
    if (q < 0.0) q -= 0.99999994;
    return int(std::trunc(q));
}

}  // namespace

// Times inside [start, stop) come back unchanged in any mode. For the range 1 to 3 and t = 4.5,
// once and clamp give 3, loop gives 1 + (3.5 - 2) = 2.5, and ping-pong gives 1 + (2 - |3.5 - 2|) =
// 1.5. Other modes leave the time unwrapped.
float WrapAnimationTime(float t, float start, float stop, int wrapMode) {
    if (t >= stop) {
        if (wrapMode == kWrapOnce || wrapMode == kWrapClampForever) return stop;
    } else if (t >= start) {
        return t;
    } else if (wrapMode == kWrapOnce || wrapMode == kWrapClampForever) {
        return start;
    }
    float length = stop - start;
    if (wrapMode == kWrapLoop) {
        if (length < kZeroSpanEpsilon) return start;
        // floor rather than truncation keeps times before the start in range: for 1 to 3, t = 0
        // gives 1 + (-1 + 2) = 2.
        return start + ((t - start) - length * std::floor((t - start) / length));
    }
    if (wrapMode == kWrapPingPong) {
        if (length < kZeroSpanEpsilon) return start;
        float inCycle = (t - start) - 2.0f * length * std::floor((t - start) / (2.0f * length));
        return start + (length - std::fabs(inCycle - length));
    }
    return t;
}

Morva::AnimationState::AnimationState()
    : m_ManagedHandle(0),
      m_Curves(nullptr),
      m_Weight(0),
      m_WrappedTime(0),
      m_Time(0),
      m_LastUpdateTime(0),
      m_Layer(0),
      m_Speed(1),
      m_EffectiveSpeed(1),
      m_StopTime(0),
      m_FadeOutLength(0),
      m_TargetWeight(0),
      m_Flags(0),
      m_NextEvent(-1),
      m_Dirty(0),
      m_WrapMode(0),
      m_BlendMode(0),
      m_FadeSpeed(0),
      m_SavedTime(0),
      m_SavedWeight(0),
      m_RangeStart(0),
      m_RangeStop(0),
      m_Clip(nullptr),
      m_ClipUserNode(this) {}

// Leaves the clip's list first, so that OnAnimationClipModified cannot reach a dead state.
Morva::AnimationState::~AnimationState() {
    m_ClipUserNode.Unlink();
    if (m_ManagedHandle != 0) {
        // The managed state reports itself gone from now on.
        if (ScriptingObject* managed = GetScriptingGCHandleTarget(m_ManagedHandle)) {
            ScriptingField* field = FindScriptingField(GetScriptingObjectClass(managed), "m_Ptr");
            if (field != nullptr && GetScriptingFieldOffset(field) >= 0)
                std::memset(reinterpret_cast<char*>(managed) + GetScriptingFieldOffset(field), 0, sizeof(void*));
        }
        FreeScriptingGCHandle(m_ManagedHandle);
        m_ManagedHandle = 0;
    }
    ReleaseCurves();
}

// Resets the state for a clip and links it into the clip's user list. The range must be set before
// SetWrapMode, which derives the wrapped time and the stop time from it. Without a clip the range
// stays as it was.
void Morva::AnimationState::Init(const std::string& name, Morva::AnimationClip* clip, int wrapMode, bool isClone,
                                 double currentTime) {
    m_Clip = clip;
    m_Flags = uint16_t(isClone ? (m_Flags | kIsClone) : (m_Flags & ~kIsClone));
    m_Flags &= uint16_t(~kHasEvents);
    if (clip != nullptr) {
        std::pair<float, float> range = clip->GetRange();
        m_RangeStart = range.first;
        m_RangeStop = range.second;
        m_ClipUserNode.LinkBefore(clip->GetAnimationStateList());
        if (clip->HasEvents()) m_Flags |= kHasEvents;
    }
    m_Name = name;
    m_BlendMode = kBlendModeBlend;
    m_Weight = 0;
    m_FadeOutLength = 0;
    m_WrappedTime = 0;
    m_NextEvent = -1;
    m_Time = 0;
    // Starting the clock at the current time keeps the first UpdateTime from seeing a huge step.
    m_LastUpdateTime = currentTime;
    m_Layer = 0;
    m_Speed = 1;
    m_EffectiveSpeed = 1;
    m_Flags &= uint16_t(~(kFading | kEnabled | kStopWhenFadedOut | kAutoCleanup | kFadeOutStarted | kDestroyPending |
                          kEventsExhausted));
    m_Flags |= kEventReseek;
    SetWrapMode(wrapMode);
    m_Time = 0;
    m_WrappedTime = WrapAnimationTime(0, m_RangeStart, m_RangeStop, m_WrapMode);
    m_Dirty = kRebindDirty | kLayersDirty;
}

// Once and default modes end at the edge of the range the state moves towards; the other modes
// have no end. The result depends on speed, wrap mode and range, so a change to one of them must
// be followed by this call. Speed 0 counts as forward.
void Morva::AnimationState::RecomputeStopTime() {
    bool forward = m_Speed >= 0.0f;
    if (m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce)
        m_StopTime = forward ? m_RangeStop : m_RangeStart;
    else
        m_StopTime = forward ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

void Morva::AnimationState::SetWrapMode(int wrapMode) {
    m_WrapMode = wrapMode;
    m_WrappedTime = WrapAnimationTime(float(m_Time), m_RangeStart, m_RangeStop, m_WrapMode);
    RecomputeStopTime();
}

// The position jumps, so the event cursor no longer fits. The next search starts at the new time,
// and events jumped over do not fire.
void Morva::AnimationState::SetTime(double t) {
    m_Time = t;
    m_WrappedTime = WrapAnimationTime(float(t), m_RangeStart, m_RangeStop, m_WrapMode);
    m_Flags = uint16_t((m_Flags & ~kEventsExhausted) | kEventReseek);
}

void Morva::AnimationState::SetEnabled(bool enabled) {
    // Time spent disabled must not count: enabled again at 15 after stopping at 10, an update at
    // 15.02 advances by 0.02 seconds. A state that is already enabled keeps its clock.
    if (enabled && !IsEnabled()) m_LastUpdateTime = CurrentAnimationTime();
    m_Flags = uint16_t(enabled ? (m_Flags | kEnabled) : (m_Flags & ~kEnabled));
}

// A sign change makes the cursor useless, since it names the next event in the old direction.
// FireEvents also relies on the reseek bit set here to notice that a callback reversed or paused
// the state.
void Morva::AnimationState::SetSpeed(float speed) {
    if ((m_Flags & kEventCursorBits) == kEventCursorBits && speed != 0.0f) {
        // Paused exactly at an event: step past it in the new direction without firing it again.
        int direction = SpeedSign(speed);
        float length = m_RangeStop - m_RangeStart;
        // In an odd ping-pong cycle a positive speed moves backward through the clip, so the step
        // over the event is turned round. From event 3, speed 1 leads to event 4 in an even cycle
        // and to event 2 in an odd one.
        if (m_WrapMode == kWrapPingPong && length >= kZeroSpanEpsilon &&
            (PingPongCycle(m_Time, m_RangeStart, length) & 1) != 0)
            direction = -direction;
        m_Flags &= uint16_t(~kEventCursorBits);
        m_NextEvent += direction;
    } else if (SpeedSign(speed) != SpeedSign(m_Speed)) {
        m_Flags = uint16_t((m_Flags & ~kEventsExhausted) | kEventReseek);
    }
    m_Speed = speed;
    m_EffectiveSpeed = speed;
    RecomputeStopTime();
}

// Tests the enabled flag before clearing it, so a state that was already stopped is not marked for
// destruction. The weight is left alone.
void Morva::AnimationState::Stop() {
    if (IsEnabled() && GetAutoCleanup()) m_Flags |= kDestroyPending;
    m_Flags &= uint16_t(~(kFading | kEnabled | kStopWhenFadedOut | kEventsExhausted));
    m_Flags |= kEventReseek;
    m_Time = 0;
    m_WrappedTime = WrapAnimationTime(0, m_RangeStart, m_RangeStop, m_WrapMode);
}

// Sets a fade in weight per second: from 1 to 0 over 0.5 seconds gives -2. A new request replaces
// an earlier one, along with its wish to stop at the end.
void Morva::AnimationState::SetWeightTarget(bool stopWhenDone, float target, float length) {
    float speed = length > kImmediateFadeLength ? (target - m_Weight) / length : (target - m_Weight) * 100000.0f;
    // A repeated request for the same target keeps the faster running fade, so asking again on
    // each frame does not stretch it out.
    if (IsFading() && std::fabs(m_TargetWeight - target) < kWeightThreshold &&
        std::fabs(m_FadeSpeed) > std::fabs(speed))
        speed = m_FadeSpeed;
    // With the weight already at the target the speed would be 0 and UpdateFading would not see
    // the target passed, so a requested stop would not come. A large speed ends the fade at the
    // next step.
    if (std::fabs(speed) < kWeightThreshold) speed = 100000.0f;
    m_FadeSpeed = speed;
    m_TargetWeight = target;
    m_Flags &= uint16_t(~(kFading | kStopWhenFadedOut | kFadeOutStarted));
    if (stopWhenDone) m_Flags |= kStopWhenFadedOut;
    m_Flags |= kFading;
}

void Morva::AnimationState::SetWeightTargetImmediate(float target) {
    m_Weight = target;
    m_Flags &= uint16_t(~(kFading | kStopWhenFadedOut | kFadeOutStarted));
}

// Returns true when the fade ended and stopped the state, not merely when it ended. A step past
// the target is pulled back: 0.1 at speed -2 for 0.1 seconds gives -0.1, which becomes 0.
bool Morva::AnimationState::UpdateFading(bool forceComplete, float seconds) {
    m_Weight += m_FadeSpeed * seconds;
    bool complete = forceComplete || (m_FadeSpeed > 0.0f && m_Weight > m_TargetWeight) ||
                    (m_FadeSpeed <= 0.0f && m_Weight < m_TargetWeight);
    if (!complete) return false;
    m_Weight = m_TargetWeight;
    bool stop = (m_Flags & kStopWhenFadedOut) != 0;
    m_Flags &= uint16_t(~(kFading | kFadeOutStarted));
    if (!stop) return false;
    // Stop rewinds the time, so the last position is kept for the final sample that
    // SetupUnstoppedState prepares.
    m_SavedTime = m_WrappedTime;
    Stop();
    return true;
}

// While events fire, m_Time is already new but m_WrappedTime is still the old position, which
// FireEvents uses as its starting point. The new one is stored at the end, and just when no
// callback has taken over.
bool Morva::AnimationState::UpdateTime(Morva::Component& component, double now) {
    float realDelta = float(now - m_LastUpdateTime);
    m_LastUpdateTime = now;
    float delta = m_EffectiveSpeed * realDelta;
    const float start = m_RangeStart;
    const float stop = m_RangeStop;
    const float length = stop - start;

    if (delta != 0.0f) {
        m_Time += delta;
        const double T = m_Time;
        const float old = m_WrappedTime;
        const float t = old + delta;
        const bool forward = m_EffectiveSpeed >= 0.0f;
        float W = t;
        bool kept = true;
        switch (m_WrapMode) {
            case kWrapDefault:
                kept = FireEventsIfAny(forward, component, false, t, start, start);
                break;
            case kWrapOnce:
            case kWrapClampForever:
                // The position is clamped, but the events below get the unclamped time as their
                // target, so an event exactly at the stop still fires.
                W = float(std::min(std::max(T, double(start)), double(stop)));
                kept = FireEventsIfAny(forward, component, false, float(T), start, start);
                break;
            case kWrapLoop:
                if (length < kZeroSpanEpsilon) {
                    W = start;  // one instant: nothing to wrap or walk
                } else if (start <= t && t < stop) {
                    // The last argument is the value of m_Time at which this cycle began: with
                    // start 0, T = 5 and W = 1 it is 4. FireEvents uses it to place m_Time on an
                    // event.
                    kept = FireEventsIfAny(forward, component, false, t, start, T - (W - start));
                } else {
                    W = float(start + ((T - start) - double(length) * std::floor((T - start) / double(length))));
                    int count = m_Clip != nullptr ? int(m_Clip->GetEvents().size()) : 0;
                    if (t >= stop) {
                        // Crossing the end walks two segments. For range 0 to 2 and T = 4.5, W is
                        // 0.5: events up to 2 fire with base 2, then the cursor returns to event 0
                        // and events up to 0.5 fire with base 4.
                        double base = T - (W - start) - length;
                        kept = FireEventsIfAny(forward, component, false, stop, start, base);
                        if (kept) {
                            m_NextEvent = 0;
                            m_Flags &= uint16_t(~kEventCursorBits);
                            kept = FireEventsIfAny(forward, component, false, W, start, base + length);
                        }
                    } else {
                        // The same going backward: for range 0 to 2 and T = 3.5, W is 1.5, the
                        // cycle being left began at 4, and the one entered from its end began at
                        // 2.
                        double base = T + (stop - W);
                        kept = FireEventsIfAny(forward, component, false, start, start, base);
                        if (kept) {
                            m_NextEvent = count - 1;
                            m_Flags &= uint16_t(~kEventCursorBits);
                            kept = FireEventsIfAny(forward, component, false, W, start, base - length);
                        }
                    }
                }
                break;
            case kWrapPingPong: {
                if (length < kZeroSpanEpsilon) {
                    W = start;
                    break;
                }
                float ft = float(T);
                float inCycle = (ft - start) - 2.0f * length * std::floor((ft - start) / (2.0f * length));
                W = start + (length - std::fabs(inCycle - length));
                int oldCycle = PingPongCycle(T - delta, start, length);
                int newCycle = PingPongCycle(T, start, length);
                bool speedForward = m_EffectiveSpeed >= 0.0f;
                // Direction through the clip, not the sign of the speed: the two differ in odd
                // cycles.
                bool movingForward = speedForward != ((newCycle & 1) != 0);
                const Morva::AnimationClip::Events* events = m_Clip != nullptr ? &m_Clip->GetEvents() : nullptr;
                int count = events != nullptr ? int(events->size()) : 0;
                if (oldCycle == newCycle) {
                    kept = FireEventsIfAny(movingForward, component, false, W, start, T - (W - start));
                } else if (!movingForward) {
                    double base = speedForward ? T - (stop - W) : T + (stop - W);
                    kept = FireEventsIfAny(true, component, !speedForward, stop, stop, base);
                    if (kept) {
                        // An event exactly at the stop has fired on the way there, so the way back
                        // begins one before it. With three events, the last at the stop, that is
                        // index 1; otherwise the event would fire twice.
                        bool lastAtStop = count > 0 && (*events)[size_t(count - 1)].time == stop;
                        m_NextEvent = lastAtStop ? count - 2 : count - 1;
                        m_Flags &= uint16_t(~kEventCursorBits);
                        kept = FireEventsIfAny(false, component, speedForward, W, start, base);
                    }
                } else {
                    double base = speedForward ? T - (W - start) : T + (W - start);
                    kept = FireEventsIfAny(false, component, speedForward, start, start, base);
                    if (kept) {
                        // The same at the lower turn: an event exactly at the start has just
                        // fired, so the cursor begins at 1.
                        bool firstAtStart = count > 0 && (*events)[0].time == start;
                        m_NextEvent = firstAtStart ? 1 : 0;
                        m_Flags &= uint16_t(~kEventCursorBits);
                        kept = FireEventsIfAny(true, component, !speedForward, W, stop, base);
                    }
                }
                break;
            }
            default:
                ReportLogMessage("Unknown wrapMode", __LINE__, kLogModeError);
                break;
        }
        // If a callback moved, stopped or reversed the state, the position it left behind stands
        // and W is dropped.
        if (kept) m_WrappedTime = W;
    }

    bool stopped = false;
    // Begins the closing fade early enough to end at the stop. With a stop of 2 and a fade length
    // of 0.5 it starts past 1.5; at time 1.6 the overshoot is 0.1. The flag keeps later updates
    // from starting it again, and backward playback measures from the other side.
    if ((m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce) && (m_Flags & kFadeOutStarted) == 0) {
        double x, y;
        if (m_Speed >= 0.0f) {
            x = m_Time;
            y = double(m_StopTime) - m_FadeOutLength;
        } else {
            x = double(m_StopTime) + m_FadeOutLength;
            y = m_Time;
        }
        if (x - y > 0.0) {
            SetWeightTarget(true, 0.0f, m_FadeOutLength);
            m_Flags |= kFadeOutStarted;
            // A fade length of 0 completes at once, so the state stops in this same update.
            stopped = UpdateFading(m_FadeOutLength == 0.0f, float(x - y));
        }
    }
    // Fades use unscaled time, so they go on while the speed is 0.
    if (IsFading()) stopped = UpdateFading(false, realDelta);
    return stopped;
}

bool Morva::AnimationState::FireEvents(bool forward, Morva::Component& component, bool reversed, float target,
                                       float segmentStart, double segmentBase) {
    if (m_Clip == nullptr) return true;
    Morva::AnimationClip* clip = m_Clip;
    // Kept to tell later whether a callback moved the state.
    const float entryTime = m_WrappedTime;
    if ((m_Flags & kEventCursorBits) == kEventReseek) {
        const Morva::AnimationClip::Events& events = clip->GetEvents();
        int found = -1;
        // The search includes an event exactly at the current position, in both directions.
        if (forward) {
            for (size_t i = 0; i < events.size(); ++i)
                if (events[i].time >= entryTime) {
                    found = int(i);
                    break;
                }
        } else {
            for (size_t i = events.size(); i-- > 0;)
                if (events[i].time <= entryTime) {
                    found = int(i);
                    break;
                }
        }
        if (found >= 0) {
            m_NextEvent = found;
            m_Flags &= uint16_t(~kEventCursorBits);
        } else {
            m_Flags = uint16_t((m_Flags & ~kEventReseek) | kEventsExhausted);
        }
    }
    AnimationEventDispatcher dispatch = GetAnimationEventDispatcher();
    while (m_NextEvent >= 0) {
        // Callbacks may add events (the list moves) or destroy the clip's state: re-read each time.
        if (m_Clip != clip) return false;
        const int i = m_NextEvent;
        // Going forward, the cursor ends one past the last event, which is the normal way out
        // here.
        if (size_t(i) >= clip->GetEvents().size()) return true;
        const float eventTime = clip->GetEvents()[size_t(i)].time;
        if (forward ? eventTime > target : eventTime < target) return true;
        const int signBefore = SpeedSign(m_EffectiveSpeed);
        // Copied, because the callback may reallocate the list the event lives in.
        Morva::AnimationEvent event = clip->GetEvents()[size_t(i)];
        const size_t countBefore = clip->GetEvents().size();
        dispatch(event, this, component);
        if (m_Clip != clip) return false;
        const Morva::AnimationClip::Events& after = clip->GetEvents();
        if (after.size() != countBefore) {
            // The callback added events: indices moved. Go on after the fired event's time, so
            // nothing fires twice and events added behind the time do not fire.
            int next = -1;
            if (forward) {
                for (size_t k = 0; k < after.size(); ++k)
                    if (after[k].time > eventTime) {
                        next = int(k);
                        break;
                    }
                // An index one past the end finishes a forward walk; going backward, -1 does the
                // same.
                if (next < 0) next = int(after.size());
            } else {
                for (size_t k = after.size(); k-- > 0;)
                    if (after[k].time < eventTime) {
                        next = int(k);
                        break;
                    }
            }
            if ((m_Flags & kEventCursorBits) == kEventReseek) return false;
            m_NextEvent = next;
            continue;
        }
        if ((m_Flags & kEventCursorBits) == kEventReseek) {
            // The reseek bit means a setter ran. If the direction is unchanged or the position
            // moved, as after SetTime or Stop, that position stands.
            if (SpeedSign(m_EffectiveSpeed) == signBefore || m_WrappedTime != entryTime) return false;
            // Reversed or stopped by the callback exactly at this event.
            double offset = double(eventTime) - segmentStart;
            // Puts the unwrapped time on the event: for offset 0.5 and base 4 that is 4.5, or 3.5
            // when time runs against the clip.
            m_Time = reversed ? segmentBase - offset : segmentBase + offset;
            m_WrappedTime = eventTime;
            if (m_EffectiveSpeed != 0.0f) {
                m_NextEvent = forward ? i - 1 : i + 1;
                m_Flags &= uint16_t(~kEventCursorBits);
            } else {
                m_NextEvent = i;
                // The paused mark keeps this event from firing again on resume, since a plain
                // search would find it at the current position; SetSpeed steps past it.
                m_Flags |= kEventCursorBits;
            }
            return false;
        }
        m_NextEvent = forward ? i + 1 : i - 1;
    }
    return true;
}

// An empty list mixes everything; otherwise one matching entry is enough. Entries whose flag is
// set also cover the descendants of their transform, found by walking up the parents. RebindCurves
// turns the answer into curve slots.
bool Morva::AnimationState::ShouldMixTransform(Morva::Transform& transform) const {
    if (m_MixingTransforms.empty()) return true;
    for (const auto& entry : m_MixingTransforms) {
        if (!entry.second) {
            if (entry.first == transform.GetInstanceID()) return true;
            continue;
        }
        for (Morva::Transform* t = &transform; t != nullptr; t = t->GetParent())
            if (t->GetInstanceID() == entry.first) return true;
    }
    return false;
}

// Lets a state that a fade has just stopped be sampled once more at its last position. The swap
// parks the rewound time in m_SavedTime, so CleanupUnstoppedState must follow and swap it back.
// Calling this twice in a row would lose the saved weight.
void Morva::AnimationState::SetupUnstoppedState() {
    std::swap(m_WrappedTime, m_SavedTime);
    m_SavedWeight = m_Weight;
    m_Weight = kFinalSampleWeight;
    m_Flags |= kEnabled;
}

void Morva::AnimationState::CleanupUnstoppedState() {
    std::swap(m_WrappedTime, m_SavedTime);
    m_Weight = m_SavedWeight;
    m_Flags &= uint16_t(~kEnabled);
}

void Morva::AnimationState::AllocateCurves(size_t rowCount) {
    ReleaseCurves();
    // The parentheses zero the slots. Even without rows one slot is allocated, so m_Curves is not
    // null afterwards. The array is owned, the curves it points to are not.
    m_Curves = new AnimationStateCurve[rowCount > 0 ? rowCount : 1]();
    m_Flags |= kOwnsCurves;
}

void Morva::AnimationState::ReleaseCurves() {
    // A borrowed array belongs to another state and must not be freed here.
    if ((m_Flags & kOwnsCurves) != 0) delete[] m_Curves;
    m_Curves = nullptr;
    m_Flags &= uint16_t(~kOwnsCurves);
}

// Borrows the parent's slots without taking ownership, so they are valid just until the parent
// releases or reallocates them.
void Morva::AnimationState::ShareCurves(Morva::AnimationState& parent) {
    ReleaseCurves();
    m_Curves = parent.m_Curves;
}

// Passes a clip's change on to the states using it; a null clip means they lose it. Both cases ask
// for a rebind, because the curve slots point into the clip. Clearing m_Clip is also what
// FireEvents checks after each callback.
void Morva::AnimationState::OnAnimationClipModified(Morva::AnimationClip* clip, AnimationStateListNode& users) {
    for (AnimationStateListNode* node = users.next; node != &users; node = node->next) {
        Morva::AnimationState& state = *node->owner;
        if (clip != nullptr) {
            std::pair<float, float> range = clip->GetRange();
            state.m_RangeStart = range.first;
            state.m_RangeStop = range.second;
            state.RecomputeStopTime();
            state.m_Flags = uint16_t(clip->HasEvents() ? (state.m_Flags | kHasEvents) : (state.m_Flags & ~kHasEvents));
        } else {
            state.m_Clip = nullptr;
            state.m_Flags &= uint16_t(~kHasEvents);
        }
        state.m_Dirty |= kRebindDirty;
    }
    // Unlinked after the walk, since taking out a node during it would break the step to the next
    // one.
    if (clip == nullptr)
        while (users.IsLinked()) users.next->Unlink();
}
