#pragma once
// The curve data of an animation clip: streamed cubic segments read forward through a cache,
// uniformly sampled dense frames and constant values, numbered across the three groups in that
// order; and the clip's muscle constant that the evaluation reads.

#include "Runtime/Animator/kinetra/RuntimeRecords.h"

namespace kinetra {

// Key blocks {time, key count k, k keys {curve index, c0, c1, c2, c3}} as 32-bit words.
struct StreamedClip {
    KINETRA_DECLARE_TRANSFER(StreamedClip)
    uint32_t dataSize = 0;
    OffsetPtr<uint32_t> data;
    uint32_t curveCount = 0;
};

struct DenseClip {
    KINETRA_DECLARE_TRANSFER(DenseClip)
    int32_t m_FrameCount = 0;
    uint32_t m_CurveCount = 0;
    float m_SampleRate = 0;
    float m_BeginTime = 0;
    uint32_t m_SampleArraySize = 0;
    OffsetPtr<float> m_SampleArray;  // frame-major, m_CurveCount per frame
};

struct ConstantClip {
    KINETRA_DECLARE_TRANSFER(ConstantClip)
    uint32_t dataSize = 0;
    OffsetPtr<float> data;
};

struct Clip {
    KINETRA_DECLARE_TRANSFER(Clip)
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    // Which value each curve drives, as the tools stored it; the stored form always carries one.
    OffsetPtr<ValueArrayConstant> m_Binding;
};

constexpr int kClipMuscleIndexCount = 134;
constexpr int kMotionCurveIndex = 0;
constexpr int kRootCurveIndex = 7;
constexpr int kGoalCurveIndex = 14;

struct ValueDelta {
    KINETRA_DECLARE_TRANSFER(ValueDelta)
    float m_Start = 0;
    float m_Stop = 0;
};

// Transferred by the four engine transfers only, with the clip's muscle memory as the allocator.
struct ClipMuscleConstant {
    KINETRA_DECLARE_TRANSFER(ClipMuscleConstant)
    ClipMuscleConstant();
    HumanPose m_DeltaPose;
    xform m_StartX;
    xform m_LeftFootStartX;
    xform m_RightFootStartX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    float4 m_AverageSpeed;
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0;
    float m_StopTime = 1;
    float m_OrientationOffsetY = 0;
    float m_Level = 0;
    float m_CycleOffset = 0;
    float m_AverageAngularSpeed = 0;
    int32_t m_IndexArray[kClipMuscleIndexCount];
    uint32_t m_ValueArrayDeltaCount = 0;
    OffsetPtr<ValueDelta> m_ValueArrayDelta;
    bool m_Mirror = false;
    bool m_LoopTime = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;
};

}  // namespace kinetra
