/*
 * Times reading serialized clips and unpacking compressed rotation keys, each beside a plain copy
 * of the same data as the lower bound. The clip pair serializes one clip up front and then goes
 * through about 10 MB of it per iteration; the key pair works on one rotation curve. Both sides of
 * a pair must keep the same input and counts, or their rates no longer compare.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "testsupport/AnimationConstantBuilder.h"

namespace {

constexpr int kBenchKeys = 240;

QuaternionCurve BenchClipRotation(int curve) {
    std::vector<KeyframeTpl<Quaternionf>> keys(kBenchKeys);
    for (int k = 0; k < kBenchKeys; ++k) {
        // Half the rotation angle, as a quaternion needs: key 20 of curve 3 gives a = 2, a turn of
        // 4 radians about y. Sine and cosine of the same angle keep the quaternion at unit length.
        float a = (k * 0.05f + curve) * 0.5f;
        keys[k].time = k / 30.0f;
        keys[k].value = Quaternionf(0, std::sin(a), 0, std::cos(a));
        keys[k].inSlope = keys[k].outSlope = Quaternionf(0, 0.2f, 0, -0.1f);
    }
    QuaternionCurve out;
    out.path = "Root/Bone" + std::to_string(curve);
    out.curve.Assign(keys.data(), keys.data() + keys.size());
    return out;
}

// A clip of 20 rotation and 20 position curves of 240 keys (about 700 KB stored).
Morva::AnimationClip* BenchClip() {
    // The engine has to be running before CreateObject. Each call makes a new clip, which the
    // caller destroys.
    testsupport::StartAnimationEngine();
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    for (int c = 0; c < 20; ++c) {
        clip->GetRotationCurves().push_back(BenchClipRotation(c));
        Vector3Curve position;
        position.path = "Root/Bone" + std::to_string(c);
        std::vector<KeyframeTpl<Vector3f>> keys(kBenchKeys);
        for (int k = 0; k < kBenchKeys; ++k) keys[k] = KeyframeTpl<Vector3f>(k / 30.0f, Vector3f(float(k), 0, 1));
        position.curve.Assign(keys.data(), keys.data() + keys.size());
        clip->GetPositionCurves().push_back(position);
    }
    return clip;
}

// About 10 MB of stored clips, read clip by clip.
void BM_ReadStoredClips(benchmark::State& state) {
    Morva::AnimationClip* clip = BenchClip();
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*clip, bytes, 0);
    // The added 1 rounds the total past 10 MB and keeps the count above zero for a large clip: at
    // 700000 bytes, 14 + 1 = 15 clips are read.
    const int clips = int(10 * 1024 * 1024 / bytes.size()) + 1;
    // One target takes all the reads, so creating and destroying objects stays out of the timing.
    Morva::AnimationClip* target = CreateObject<Morva::AnimationClip>();
    for (auto _ : state)
        for (int i = 0; i < clips; ++i) benchmark::DoNotOptimize(ReadObjectFromVector(*target, bytes, 0));
    // Widened to 64 bits before multiplying, so the byte total doesn't overflow an int.
    state.SetBytesProcessed(int64_t(state.iterations()) * clips * int64_t(bytes.size()));
    DestroySingleObject(target);
    DestroySingleObject(clip);
}
BENCHMARK(BM_ReadStoredClips)->Unit(benchmark::kMillisecond);

void BM_CopyStoredClipBytes(benchmark::State& state) {
    Morva::AnimationClip* clip = BenchClip();
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*clip, bytes, 0);
    const int clips = int(10 * 1024 * 1024 / bytes.size()) + 1;
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state)
        for (int i = 0; i < clips; ++i) {
            std::memcpy(copy.data(), bytes.data(), bytes.size());
            // Makes the compiler treat the copied bytes as observed, so it can't drop the repeated
            // identical copies.
            benchmark::ClobberMemory();
        }
    state.SetBytesProcessed(int64_t(state.iterations()) * clips * int64_t(bytes.size()));
    DestroySingleObject(clip);
}
BENCHMARK(BM_CopyStoredClipBytes)->Unit(benchmark::kMillisecond);

void BM_DecompressRotationKeys(benchmark::State& state) {
    QuaternionCurve curve = BenchClipRotation(3);
    CompressedAnimationCurve packed;
    // Packed once before the loop, so only the decompression is timed.
    CompressedAnimationCurve::CompressQuaternionCurve(packed, curve);
    QuaternionCurve out;
    for (auto _ : state) {
        CompressedAnimationCurve::DecompressQuaternionCurve(packed, out);
        benchmark::DoNotOptimize(out.curve.GetKeys().data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchKeys);
}
BENCHMARK(BM_DecompressRotationKeys);

// Copies the same 240 keys uncompressed, the floor for BM_DecompressRotationKeys.
void BM_CopyPlainRotationKeys(benchmark::State& state) {
    QuaternionCurve curve = BenchClipRotation(3);
    QuaternionCurve out;
    for (auto _ : state) {
        out.curve.Assign(curve.curve.GetKeys().data(), curve.curve.GetKeys().data() + kBenchKeys);
        benchmark::DoNotOptimize(out.curve.GetKeys().data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchKeys);
}
BENCHMARK(BM_CopyPlainRotationKeys);

}  // namespace

// Defines main, so it may appear only once in the linked program.
BENCHMARK_MAIN();
