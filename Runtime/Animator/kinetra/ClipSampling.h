#pragma once
// Sampling of clip curves at a clip time, with the per-clip cache that lets forward playback read
// each streamed key block once.

#include <cstdint>

namespace kinetra {

namespace memory {
class Allocator;
}
struct Clip;
struct ClipMuscleConstant;
struct MotionOutput;
struct xform;

// A leaf's clip motion input: its normalized times, direction, mirroring and cycle offset.
struct ClipMotionInput {
    float time = 0;
    float previousTime = 0;
    bool reverse = false;
    bool mirror = false;
    float cycleOffset = 0;
};

// One cached streamed segment: its start time and cubic coefficients.
struct StreamedCacheEntry {
    float time;
    float coefficients[4];
};

// The streamed-curve cache of one clip for one animator (alignment 8).
struct ClipMemory {
    StreamedCacheEntry* m_Cache = nullptr;  // one per streamed curve, null without streamed curves
    uint32_t m_StreamedCurveCount = 0;
    float m_LastTime = 0;
    int32_t m_NextBlockPosition = 0;  // byte position of the next unread key block
    int32_t m_ConstantCurveCount = 0;
};

// The curve values of one clip sample (alignment 4).
struct ClipOutput {
    float* m_Values = nullptr;
};

uint32_t GetClipCurveCount(const Clip& clip);
// n is the number of curves the animator samples (the clip's count, or fewer with the constant
// curve optimisation).
ClipMemory* CreateClipMemory(const Clip& clip, int32_t n, memory::Allocator& allocator);
void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator);
ClipOutput* CreateClipOutput(uint32_t n, memory::Allocator& allocator);
void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator);

void SeekStreamedClip(const Clip& clip, ClipMemory& memory, float time);
// Every curve, streamed first, then dense, then constant, consecutively into output.
void SampleClip(const Clip& clip, ClipMemory& memory, float time, float* output);
float SampleClipCurve(const Clip& clip, ClipMemory& memory, float time, int32_t curve);
// The transforms built from the seven curves the muscle constant names for the motion, the root and a
// goal (missing curves 0, rotation w 1; rotation normalized).
xform SampleMotionX(const ClipMuscleConstant& constant, ClipMemory& memory, float time);
xform SampleRootX(const ClipMuscleConstant& constant, ClipMemory& memory, float time);
xform SampleGoalX(const ClipMuscleConstant& constant, ClipMemory& memory, float time, int32_t goal);
// The root and both feet goals at the previous evaluation's clip time into the motion output.
void SamplePreviousRootAndFeet(const ClipMuscleConstant& constant, const ClipMotionInput& input, MotionOutput& output,
                               ClipMemory& memory);

}  // namespace kinetra
