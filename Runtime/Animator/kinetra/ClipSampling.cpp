/*
 * Evaluates a clip's curves at a given time, all into one array or one by index, and builds
 * transforms from runs of seven. ClipMemory carries the state between calls: the current cubic
 * segment of each streamed curve, the last time and the byte position of the next key block.
 * SeekStreamedClip brings that state to the wanted time before a streamed curve is evaluated,
 * while dense and constant curves need no state. A memory must be used with the clip it was
 * created from.
 */
#include "Runtime/Animator/kinetra/ClipSampling.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/PoseMath.h"

namespace kinetra {

namespace {

// A block starts with a 4-byte time and a 4-byte key count. A key is a 4-byte curve index and 16
// bytes of coefficients, so a block with 2 keys takes 48 bytes.
constexpr size_t kStreamedBlockHeaderBytes = 8;
constexpr size_t kStreamedKeyBytes = 20;

// Copying the bytes reads the word's bits as a float without breaking the language's aliasing
// rules, which a pointer cast would.
inline float StreamedWordAsFloat(const uint32_t* words, size_t byteOffset) {
    float value;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(words) + byteOffset, 4);
    return value;
}

inline int32_t StreamedWordAsInt(const uint32_t* words, size_t byteOffset) {
    int32_t value;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(words) + byteOffset, 4);
    return value;
}

// The cubic runs on the time since the key, so the last coefficient is the value at the key
// itself. With coefficients 0, 0, 2, 1 and a key at 0.5, time 0.75 gives 1 + 0.25 * 2 = 1.5.
inline float EvaluateSegment(const StreamedCacheEntry& entry, float time) {
    float x = time - entry.time;
    return entry.coefficients[3] +
           x * (entry.coefficients[2] + x * (entry.coefficients[1] + x * entry.coefficients[0]));
}

// Frames actually present: a short sample array holds fewer frames than it claims.
int32_t DenseFramesPresent(const DenseClip& dense) {
    if (dense.m_FrameCount <= 0 || dense.m_CurveCount == 0 || dense.m_SampleArray.IsNull()) return 0;
    // Whole frames only: 10 samples of 4 curves hold 2 frames, even if the clip claims 3. The zero
    // curve count returned above, so the division is defined.
    uint64_t stored = dense.m_SampleArraySize / dense.m_CurveCount;
    return stored < uint64_t(dense.m_FrameCount) ? int32_t(stored) : dense.m_FrameCount;
}

// The two frames around a time and the fraction between them (frames must not be 0).
struct DenseFramePair {
    const float* first;
    const float* second;
    float fraction;
};

// At 30 frames a second from time 0, time 0.25 falls at 7.5: frames 7 and 8 with a fraction of
// 0.5. Past the end both indices clamp to the last frame, so the blend gives that frame whatever
// the fraction.
DenseFramePair DenseFramesAt(const DenseClip& dense, int32_t frames, float time) {
    float r = (time - dense.m_BeginTime) * dense.m_SampleRate;
    float whole = std::trunc(r);
    float f = r - whole;
    // The value is limited before the cast because converting a float that doesn't fit the integer
    // type is undefined. The 64-bit index also leaves room for i + 1.
    int64_t i = std::isfinite(whole) ? int64_t(std::fmax(std::fmin(whole, 2147483647.0f), -2147483648.0f)) : 0;
    int64_t last = frames - 1;
    int64_t i0 = i < 0 ? 0 : (i > last ? last : i);
    int64_t i1 = i + 1 < 0 ? 0 : (i + 1 > last ? last : i + 1);
    const float* samples = dense.m_SampleArray.Get();
    return DenseFramePair{samples + i0 * dense.m_CurveCount, samples + i1 * dense.m_CurveCount, f};
}

float DenseValue(const DenseClip& dense, int32_t frames, float time, uint32_t curve) {
    if (frames == 0) return 0.0f;  // no frames: no dense values
    DenseFramePair pair = DenseFramesAt(dense, frames, time);
    float v0 = pair.first[curve];
    float v1 = pair.second[curve];
    return v0 + pair.fraction * (v1 - v0);
}

// An index past the stored constants reads as 0, so a caller may ask for more curves than the clip
// holds.
float ConstantValue(const ConstantClip& constant, uint32_t index) {
    return index < constant.dataSize && !constant.data.IsNull() ? constant.data[index] : 0.0f;
}

}  // namespace

uint32_t GetClipCurveCount(const Clip& clip) {
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount + clip.m_ConstantClip.dataSize;
}

ClipMemory* CreateClipMemory(const Clip& clip, int32_t n, memory::Allocator& allocator) {
    ClipMemory* memory = allocator.Construct<ClipMemory>();
    if (memory == nullptr) return nullptr;
    uint32_t streamed = clip.m_StreamedClip.curveCount;
    // n is the total number of curves wanted, and the constants take what the other groups leave:
    // 10 in all with 6 streamed and 3 dense leaves 1. A negative remainder makes the constant loop
    // in SampleClip run zero times.
    memory->m_ConstantCurveCount = n - int32_t(streamed) - int32_t(clip.m_DenseClip.m_CurveCount);
    if (streamed != 0) {
        memory->m_Cache = allocator.ConstructArray<StreamedCacheEntry>(streamed);
        if (memory->m_Cache == nullptr) {
            allocator.Deallocate(memory);
            return nullptr;
        }
        // A zeroed segment evaluates to 0 at any finite time, so a curve that has met no key yet
        // reads as 0.
        std::memset(static_cast<void*>(memory->m_Cache), 0, sizeof(StreamedCacheEntry) * streamed);
    }
    memory->m_StreamedCurveCount = streamed;
    // Minus infinity is earlier than any finite time, so the first seek scans from the first
    // block.
    memory->m_LastTime = -std::numeric_limits<float>::infinity();
    memory->m_NextBlockPosition = 0;
    return memory;
}

void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator) {
    if (memory == nullptr) return;
    allocator.Deallocate(memory->m_Cache);
    allocator.Deallocate(memory);
}

// SampleClip writes streamed, dense and constant values one after another, so n must cover them
// all; the total given to CreateClipMemory does when it is at least the streamed and dense counts
// together. With n of 0 no array is allocated.
ClipOutput* CreateClipOutput(uint32_t n, memory::Allocator& allocator) {
    ClipOutput* output = allocator.Construct<ClipOutput>();
    if (output == nullptr || n == 0) return output;
    output->m_Values = allocator.ConstructArray<float>(n);
    return output;
}

// The values are released before the object that holds their pointer. The allocator must be the
// one the output was created with.
void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator) {
    if (output == nullptr) return;
    allocator.Deallocate(output->m_Values);
    allocator.Deallocate(output);
}

void SeekStreamedClip(const Clip& clip, ClipMemory& memory, float time) {
    if (time == memory.m_LastTime) return;
    // Segments are loaded in time order and older ones are not kept, so going back means scanning
    // again from the first block.
    if (time < memory.m_LastTime) {
        memory.m_NextBlockPosition = 0;
        memory.m_LastTime = -std::numeric_limits<float>::infinity();
    }
    const StreamedClip& streamed = clip.m_StreamedClip;
    const uint32_t* words = streamed.data.Get();
    // The scan stops at the end of the data too, not only at a block later than the time.
    const size_t size = words != nullptr ? size_t(streamed.dataSize) * 4 : 0;
    size_t position = size_t(memory.m_NextBlockPosition);
    while (position + kStreamedBlockHeaderBytes <= size) {
        float blockTime = StreamedWordAsFloat(words, position);
        // Written as a negated test so that a NaN block time also stops the scan. A block exactly
        // at the wanted time is still loaded.
        if (!(blockTime <= time)) break;
        int32_t keys = StreamedWordAsInt(words, position + 4);
        // The loop condition guarantees room for the header, so the subtraction can't wrap, and
        // the 64-bit product can't overflow. The check runs before the keys are read, so a count
        // that is too large reads nothing past the data.
        if (keys < 0 || uint64_t(keys) * kStreamedKeyBytes > size - position - kStreamedBlockHeaderBytes) {
            position = size;  // a damaged block ends the data
            break;
        }
        size_t key = position + kStreamedBlockHeaderBytes;
        for (int32_t k = 0; k < keys; ++k, key += kStreamedKeyBytes) {
            int32_t curve = StreamedWordAsInt(words, key);
            // A key for a curve outside the cache is skipped on its own, and the loop header still
            // steps over its 20 bytes.
            if (curve < 0 || uint32_t(curve) >= memory.m_StreamedCurveCount) continue;
            StreamedCacheEntry& entry = memory.m_Cache[curve];
            entry.time = blockTime;
            std::memcpy(entry.coefficients, reinterpret_cast<const uint8_t*>(words) + key + 4, 16);
        }
        position = key;
    }
    memory.m_LastTime = time;
    // The position stays on the first block not yet loaded, so the next later time goes on from
    // there.
    memory.m_NextBlockPosition = int32_t(position);
}

void SampleClip(const Clip& clip, ClipMemory& memory, float time, float* output) {
    SeekStreamedClip(clip, memory, time);
    const uint32_t streamed = memory.m_StreamedCurveCount;
    const StreamedCacheEntry* cache = memory.m_Cache;
    uint32_t j = 0;
    // Four at a time, then the rest.
    for (; j + 4 <= streamed; j += 4) {
        output[j] = EvaluateSegment(cache[j], time);
        output[j + 1] = EvaluateSegment(cache[j + 1], time);
        output[j + 2] = EvaluateSegment(cache[j + 2], time);
        output[j + 3] = EvaluateSegment(cache[j + 3], time);
    }
    for (; j < streamed; ++j) output[j] = EvaluateSegment(cache[j], time);

    const DenseClip& dense = clip.m_DenseClip;
    const int32_t frames = DenseFramesPresent(dense);
    if (frames == 0) {
        for (uint32_t c = 0; c < dense.m_CurveCount; ++c) output[streamed + c] = 0.0f;
    } else {
        // One frame lookup for every dense curve of the sample.
        const DenseFramePair pair = DenseFramesAt(dense, frames, time);
        for (uint32_t c = 0; c < dense.m_CurveCount; ++c)
            output[streamed + c] = pair.first[c] + pair.fraction * (pair.second[c] - pair.first[c]);
    }

    const uint32_t base = streamed + dense.m_CurveCount;
    // Constants follow the streamed and dense values, which keeps an output index equal to the
    // curve index that SampleClipCurve takes.
    for (int32_t c = 0; c < memory.m_ConstantCurveCount; ++c)
        output[base + uint32_t(c)] = ConstantValue(clip.m_ConstantClip, uint32_t(c));
}

float SampleClipCurve(const Clip& clip, ClipMemory& memory, float time, int32_t curve) {
    if (curve < 0) return 0.0f;
    uint32_t index = uint32_t(curve);
    if (index < memory.m_StreamedCurveCount) {
        SeekStreamedClip(clip, memory, time);
        return EvaluateSegment(memory.m_Cache[index], time);
    }
    // The index is reduced group by group. With 6 streamed and 3 dense curves, index 7 becomes
    // dense curve 1 and index 9 becomes constant 0.
    index -= memory.m_StreamedCurveCount;
    const DenseClip& dense = clip.m_DenseClip;
    if (index < dense.m_CurveCount) return DenseValue(dense, DenseFramesPresent(dense), time, index);
    index -= dense.m_CurveCount;
    return ConstantValue(clip.m_ConstantClip, index);
}

namespace {
// Reads seven slots from first on: three for position and four for rotation. An unmapped slot or a
// null clip gives 0, or 1 for the rotation's w, so with nothing mapped the result is the identity.
// The streamed cache is sought once for the time, and later curves at that time return early from
// the seek.
xform SampleSevenCurves(const ClipMuscleConstant& constant, ClipMemory& memory, float time, int first) {
    xform result;
    const Clip* clip = constant.m_Clip.Get();
    auto curve = [&](int offset, float absent) {
        int32_t index = constant.m_IndexArray[first + offset];
        return index >= 0 && clip != nullptr ? SampleClipCurve(*clip, memory, time, index) : absent;
    };
    result.t = float4(curve(0, 0.0f), curve(1, 0.0f), curve(2, 0.0f), 0.0f);
    result.q = Normalize4(float4(curve(3, 0.0f), curve(4, 0.0f), curve(5, 0.0f), curve(6, 1.0f)));
    result.s = float4(1, 1, 1, 1);
    return result;
}
}  // namespace

xform SampleMotionX(const ClipMuscleConstant& constant, ClipMemory& memory, float time) {
    return SampleSevenCurves(constant, memory, time, kMotionCurveIndex);
}

xform SampleRootX(const ClipMuscleConstant& constant, ClipMemory& memory, float time) {
    return SampleSevenCurves(constant, memory, time, kRootCurveIndex);
}

xform SampleGoalX(const ClipMuscleConstant& constant, ClipMemory& memory, float time, int32_t goal) {
    // Goals take seven slots each, so goal 1 starts at slot 21. A goal out of range must be
    // refused, as its slots would belong to other data or lie outside the table.
    if (goal < 0 || goal >= kHumanGoalCount) return xform();
    return SampleSevenCurves(constant, memory, time, kGoalCurveIndex + 7 * goal);
}

// Fills the previous root and feet that ComputeHumanClipMotion later reads. The time mapping
// repeats that of MapClipMotionTime, and the two must stay in step: the loop correction there
// scales these samples by the cycle position it works out itself. Goals 0 and 1 are the left and
// right foot.
void SamplePreviousRootAndFeet(const ClipMuscleConstant& constant, const ClipMotionInput& input, MotionOutput& output,
                               ClipMemory& memory) {
    float u;
    if (constant.m_LoopTime) {
        float whole;
        u = std::modf(input.previousTime + constant.m_CycleOffset + input.cycleOffset, &whole);
    } else {
        u = std::fmin(std::fmax(input.previousTime, 0.0f), 1.0f);
    }
    if (input.reverse) u = 1.0f - u;
    float time = constant.m_StartTime + (constant.m_StopTime - constant.m_StartTime) * u;
    output.m_PrevRootX = SampleRootX(constant, memory, time);
    output.m_PrevLeftFootX = SampleGoalX(constant, memory, time, 0);
    output.m_PrevRightFootX = SampleGoalX(constant, memory, time, 1);
}

}  // namespace kinetra
