/*
 * Keeps what the engine reports in function-local statics, because the log and event hooks are
 * given plain functions that carry no context. Each scoped struct empties its list and installs
 * its hook on construction, then removes the hook on destruction; the list itself stays filled
 * until the next scope begins. The clip makers build on each other: MakeMovingClip fills a clip
 * from MakeClip with a curve from LinearXCurve.
 */
#pragma once
// Fixtures of the legacy animation suites: clips from small key tables, a log capture and an event
// recorder standing in for the script dispatch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "testsupport/AnimationConstantBuilder.h"

namespace legacyanimtest {

struct CapturedLog {
    std::string message;
    uint32_t mode;
    int instanceID;
};

// A static inside an inline function is one object for the whole program, so every source file
// that includes this header shares the list.
inline std::vector<CapturedLog>& CapturedLogs() {
    static std::vector<CapturedLog> logs;
    return logs;
}

inline void CaptureLogMessage(const std::string& message, std::string*, std::string*, int, std::string*, int*,
                              uint32_t mode, int instanceID) {
    CapturedLogs().push_back(CapturedLog{message, mode, instanceID});
}

// Collects log messages while alive.
struct ScopedLogCapture {
    ScopedLogCapture() {
        CapturedLogs().clear();
        SetLogMessageCallback(&CaptureLogMessage);
    }
    // Leaves no callback installed instead of putting back an earlier one, so captures must not be
    // nested.
    ~ScopedLogCapture() { SetLogMessageCallback(nullptr); }
    // Counts messages, not matches: one that holds the text twice adds one.
    int Count(const std::string& part) const {
        int n = 0;
        for (const CapturedLog& log : CapturedLogs())
            if (log.message.find(part) != std::string::npos) ++n;
        return n;
    }
};

struct FiredEvent {
    std::string functionName;
    float time;
    Morva::AnimationState* state;
};

inline std::vector<FiredEvent>& FiredEvents() {
    static std::vector<FiredEvent> fired;
    return fired;
}

// What a receiver does when an event fires; tests install one to call back into the state.
inline void (*&EventReaction())(Morva::AnimationEvent&, Morva::AnimationState*) {
    // The function returns a reference to this pointer, so a test installs a reaction by assigning
    // to the call and removes it by assigning nullptr.
    static void (*reaction)(Morva::AnimationEvent&, Morva::AnimationState*) = nullptr;
    return reaction;
}

inline bool RecordAnimationEvent(Morva::AnimationEvent& event, Morva::AnimationState* state, Morva::Component&) {
    // Name and time are copied before the reaction runs, because the reaction may add events and
    // move the list. For the same reason the event is not read again afterwards.
    FiredEvents().push_back(FiredEvent{event.functionName, event.time, state});
    if (EventReaction() != nullptr) EventReaction()(event, state);
    return true;
}

// Records fired events instead of calling scripts while alive.
struct ScopedEventRecorder {
    ScopedEventRecorder() {
        FiredEvents().clear();
        // Drops a reaction left from earlier, so a test must install its own after creating the
        // recorder.
        EventReaction() = nullptr;
        SetAnimationEventDispatcher(&RecordAnimationEvent);
    }
    ~ScopedEventRecorder() {
        SetAnimationEventDispatcher(nullptr);
        EventReaction() = nullptr;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const FiredEvent& e : FiredEvents()) names.push_back(e.functionName);
        return names;
    }
};

inline Morva::AnimationEvent MakeEvent(float time, const char* name) {
    Morva::AnimationEvent event;
    event.time = time;
    event.functionName = name;
    return event;
}

// A float curve from (time, value) pairs with linear slopes.
inline AnimationCurve LinearCurve(const std::vector<std::pair<float, float>>& points) {
    AnimationCurve curve;
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < points.size(); ++i) {
        Keyframe key(points[i].first, points[i].second);
        float slope = 0.0f;
        if (points.size() > 1) {
            // Each key takes the slope of the segment that ends at it; the first key has none and
            // borrows the segment after it. Points (0, 0) and (2, 1) give both keys (1 - 0) / (2 -
            // 0) = 0.5. Neighbouring points need different times, as the slope divides by their
            // distance, and a single point keeps slope 0.
            size_t a = i == 0 ? 0 : i - 1, b = i == 0 ? 1 : i;
            slope = (points[b].second - points[a].second) / (points[b].first - points[a].first);
        }
        key.inSlope = key.outSlope = slope;
        keys.push_back(key);
    }
    curve.Assign(keys.data(), keys.data() + keys.size());
    return curve;
}

// A position curve moving along x linearly between the points.
inline AnimationCurveVec3 LinearXCurve(const std::vector<std::pair<float, float>>& points) {
    AnimationCurveVec3 curve;
    std::vector<KeyframeTpl<Vector3f>> keys;
    for (size_t i = 0; i < points.size(); ++i) {
        KeyframeTpl<Vector3f> key(points[i].first, Vector3f(points[i].second, 0, 0));
        float slope = 0.0f;
        if (points.size() > 1) {
            size_t a = i == 0 ? 0 : i - 1, b = i == 0 ? 1 : i;
            slope = (points[b].second - points[a].second) / (points[b].first - points[a].first);
        }
        key.inSlope = key.outSlope = Vector3f(slope, 0, 0);
        keys.push_back(key);
    }
    curve.Assign(keys.data(), keys.data() + keys.size());
    return curve;
}

inline AnimationCurveQuat ConstantRotationCurve(const Quaternionf& q, float length) {
    AnimationCurveQuat curve;
    KeyframeTpl<Quaternionf> a(0.0f, q), b(length, q);
    // Equal keys with zero slopes hold q over the whole range; the second key is there to give the
    // curve its length.
    a.inSlope = a.outSlope = b.inSlope = b.outSlope = Quaternionf(0, 0, 0, 0);
    KeyframeTpl<Quaternionf> keys[2] = {a, b};
    curve.Assign(keys, keys + 2);
    return curve;
}

inline Morva::AnimationClip* MakeClip(const char* name) {
    // Starting the engine here lets a test make a clip as its first act, and it runs again for
    // each clip. The caller must destroy the returned clip.
    testsupport::StartAnimationEngine();
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    clip->SetName(name);
    clip->AwakeAfterLoad(0);
    return clip;
}

// A clip moving "path" along x from 0 to `to` over [0, length].
inline Morva::AnimationClip* MakeMovingClip(const char* name, const char* path, float length, float to,
                                            int wrapMode = 0) {
    Morva::AnimationClip* clip = MakeClip(name);
    Vector3Curve position;
    position.path = path;
    position.curve = LinearXCurve({{0.0f, 0.0f}, {length, to}});
    clip->GetPositionCurves().push_back(position);
    clip->SetWrapMode(wrapMode);
    // The curve was pushed straight into the clip's own list, so the clip is told of the change
    // once everything is set.
    clip->NotifyChanged();
    return clip;
}

}  // namespace legacyanimtest
