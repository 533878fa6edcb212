/*
 * Compares three ways to skin 50 meshes of 2000 vertices each: a plain reference loop,
 * DeformSkinnedMesh on one thread, and one SkinMeshJob per mesh on a job scheduler. Each benchmark
 * builds its own BenchScene before timing, and the SkinMeshInfo records in it point straight into
 * the scene's buffers. The rates count vertices, so the three can be read side by side for the
 * same number of bones per vertex.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Meshes/SkinMeshInfo.h"

namespace {

constexpr int kRenderers = 50;
constexpr int kVertices = 2000;
constexpr int kBones = 32;
// Three floats, three floats and four floats make ten, or 40 bytes; the tens in the constructor
// below are the same count in floats.
constexpr int kStride = 40;  // position, normal, tangent

// info holds raw pointers into the three vectors beside it, so none of them may be resized once it
// is filled.
struct BenchSkin {
    std::vector<float> source, output;
    std::vector<unsigned char> influences;
    SkinMeshInfo info{};
};

struct BenchScene {
    std::vector<BenchSkin> skins;
    std::vector<Matrix4x4f> poses;

    // Both vectors get their full size here, so the addresses of the skins and of the poses shared
    // by all of them stay fixed. Each pose turns 45 degrees about y, as 0.38268 and 0.92388 are
    // the sine and cosine of 22.5 degrees.
    explicit BenchScene(int bonesPerVertex) : skins(kRenderers), poses(kBones) {
        for (int b = 0; b < kBones; ++b)
            poses[size_t(b)].SetTRS(Vector3f(0.1f * b, -0.2f * b, 0.05f * b),
                                    Quaternionf(0.0f, 0.38268f, 0.0f, 0.92388f), Vector3f(1, 1, 1));
        for (int r = 0; r < kRenderers; ++r) {
            BenchSkin& s = skins[size_t(r)];
            s.source.resize(size_t(kVertices) * 10);
            s.output.resize(s.source.size());
            for (int v = 0; v < kVertices; ++v) {
                float* p = s.source.data() + size_t(v) * 10;
                const float values[10] = {0.01f * v, 1.0f + r, -0.5f * v, 0, 1, 0, 1, 0, 0, 1};
                std::memcpy(p, values, sizeof(values));
                const float w[4] = {0.4f, 0.3f, 0.2f, 0.1f};
                // Four different bones for each vertex, wrapped to stay below 32: vertex 31 gets
                // 31, 2, 6 and 10.
                const int32_t idx[4] = {v % kBones, (v + 3) % kBones, (v + 7) % kBones, (v + 11) % kBones};
                const size_t at = s.influences.size();
                // A single bone stores only a 4-byte index. Otherwise n float weights are followed
                // by n indices, so two bones take 16 bytes with the indices from byte 8, and four
                // take 32 with the indices from byte 16.
                const size_t size = bonesPerVertex == 1 ? 4 : size_t(bonesPerVertex) * 8;
                s.influences.resize(at + size);
                if (bonesPerVertex == 1) {
                    std::memcpy(s.influences.data() + at, idx, 4);
                } else {
                    std::memcpy(s.influences.data() + at, w, size_t(bonesPerVertex) * 4);
                    std::memcpy(s.influences.data() + at + size_t(bonesPerVertex) * 4, idx, size_t(bonesPerVertex) * 4);
                }
            }
            // Filled after the vertex loop, because each resize of influences could have moved its
            // storage and left an earlier pointer stale.
            SkinMeshInfo& info = s.info;
            info.bonesPerVertex = bonesPerVertex;
            info.skin = s.influences.data();
            info.boneCount = kBones;
            info.sourceVertices = s.source.data();
            info.outputVertices = s.output.data();
            info.sourceStride = info.outputStride = kStride;
            info.normalOffset = 12;
            info.tangentOffset = 24;
            info.skinNormals = info.skinTangents = true;
            info.vertexCount = kVertices;
            info.poseMatrices = poses.data();
        }
    }
};

// The reference: one thread, a plain per-vertex loop summing the weighted matrices.
void ReferenceSkin(const SkinMeshInfo& info) {
    const unsigned char* src = static_cast<const unsigned char*>(info.sourceVertices);
    unsigned char* dst = static_cast<unsigned char*>(info.outputVertices);
    const unsigned char* influence = static_cast<const unsigned char*>(info.skin);
    const int n = info.bonesPerVertex;
    for (int v = 0; v < info.vertexCount; ++v) {
        Matrix4x4f m;
        m.SetZero();
        for (int k = 0; k < n; ++k) {
            // With one bone no weight is stored, so the weight stays 1 and the four bytes read are
            // the index.
            float w = 1.0f;
            int32_t index;
            if (n == 1) {
                std::memcpy(&index, influence, 4);
            } else {
                std::memcpy(&w, influence + k * 4, 4);
                std::memcpy(&index, influence + n * 4 + k * 4, 4);
            }
            // Blending the matrices first means each vertex needs one summed matrix for its
            // position, normal and tangent, instead of three transforms per bone.
            for (int e = 0; e < 16; ++e) m.m_Data[e] += info.poseMatrices[index].m_Data[e] * w;
        }
        Vector3f p, nrm, t;
        std::memcpy(&p, src, 12);
        std::memcpy(&nrm, src + 12, 12);
        std::memcpy(&t, src + 24, 12);
        // The position takes the matrix's translation, while the normal and tangent are directions
        // and must not. Neither is normalised afterwards.
        const Vector3f op = m.MultiplyPoint3(p), on = m.MultiplyVector3(nrm), ot = m.MultiplyVector3(t);
        std::memcpy(dst, &op, 12);
        std::memcpy(dst + 12, &on, 12);
        std::memcpy(dst + 24, &ot, 12);
        // The tangent's fourth float, at byte 36, is not transformed and is carried over
        // unchanged.
        std::memcpy(dst + 36, src + 36, 4);
        src += info.sourceStride;
        dst += info.outputStride;
        // Must match the record size chosen when the influences were written, or later vertices
        // would read shifted weights and indices.
        influence += n == 1 ? 4 : n * 8;
    }
}

void BM_ReferenceScalarLoop(benchmark::State& state) {
    BenchScene scene(int(state.range(0)));
    for (auto _ : state) {
        for (BenchSkin& s : scene.skins) ReferenceSkin(s.info);
        // Makes the compiler treat the output buffers as read, so the writes cannot be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRenderers * kVertices);
}

void BM_DeformSkinnedMeshOneThread(benchmark::State& state) {
    BenchScene scene(int(state.range(0)));
    for (auto _ : state) {
        for (BenchSkin& s : scene.skins) DeformSkinnedMesh(s.info);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRenderers * kVertices);
}

// One job per renderer, as the device queues them between begin and end of skinning.
void BM_SkinMeshJobsOnScheduler(benchmark::State& state) {
    BenchScene scene(int(state.range(0)));
    // Created outside the timed loop, so starting the workers is not measured. The second
    // benchmark argument is the number of workers, the first the bones per vertex.
    JobScheduler scheduler(int(state.range(1)), 2);
    for (auto _ : state) {
        const int group = scheduler.BeginGroup(kRenderers);
        // Each job gets its own skin's info and with it a separate output buffer; the pose
        // matrices are common to all.
        for (BenchSkin& s : scene.skins) scheduler.SubmitJob(group, &SkinMeshJob, &s.info, nullptr);
        // The next iteration submits the same infos and output buffers again, so the whole group
        // has to finish first.
        scheduler.WaitForGroup(group);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRenderers * kVertices);
}

// The argument is the number of bones per vertex.
BENCHMARK(BM_ReferenceScalarLoop)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeformSkinnedMeshOneThread)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
// Workers 1 (two cores with the waiting thread) and 3.
BENCHMARK(BM_SkinMeshJobsOnScheduler)
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({4, 1})
    ->Args({4, 3})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
