/*
 * Measures allocation for animation constants and sampling of streamed curves, each against a
 * plain baseline. The first pair replays one recorded list of requests through ChainedAllocator
 * and through aligned_alloc and free. The second pair evaluates one clip through SampleClip and
 * through a direct polynomial loop over the same coefficients. Each pair's input is built once in
 * a function-local static and fetched before the timed loop, so building it isn't measured.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/ClipSampling.h"
#include "testsupport/AnimationConstantBuilder.h"

namespace {

// Holds the size and alignment as the builder asked for them; any rounding is left to the replay.
struct RecordedAllocation {
    size_t size;
    size_t alignment;
};

// Records the allocation sequence of one constant build.
class RecordingAllocator : public kinetra::memory::Allocator {
  public:
    void* Allocate(size_t size, size_t alignment) override {
        // The request is noted first, then served from m_Blocks, because the builder needs real
        // memory to write its constant into. The byte total counts requested sizes, without
        // alignment padding.
        sequence.push_back({size, alignment});
        bytes += size;
        return m_Blocks.Allocate(size, alignment);
    }
    // Frees are neither carried out nor recorded, so the replays see allocations only.
    void Deallocate(void*) override {}
    std::vector<RecordedAllocation> sequence;
    size_t bytes = 0;

  private:
    kinetra::memory::ChainedAllocator m_Blocks{1 << 16};
};

// A controller of many states with blend trees and transitions, built until it reaches about 1 MB.
const std::vector<RecordedAllocation>& MegabyteControllerAllocations() {
    static std::vector<RecordedAllocation> s_Sequence = [] {
        testsupport::ControllerTable table;
        for (int p = 0; p < 16; ++p) table.parameters.push_back({"P" + std::to_string(p), 1, 0});
        testsupport::StateMachineRow machine;
        for (int s = 0; s < 64; ++s) {
            testsupport::StateRow state;
            state.name = "S" + std::to_string(s);
            testsupport::BlendNodeRow root;
            root.parameter = "P0";
            // Slot 0 is kept for the root and the six leaves land in slots 1 to 6, which is why
            // child c is stored as c + 1.
            std::vector<testsupport::BlendNodeRow> nodes(1);
            for (int c = 0; c < 6; ++c) {
                root.children.push_back(uint32_t(c + 1));
                root.thresholds.push_back(float(c));
                testsupport::BlendNodeRow leaf;
                leaf.clip = "clip" + std::to_string(c);
                nodes.push_back(leaf);
            }
            // The root is copied in last, since the loop above was still adding its children and
            // thresholds.
            nodes[0] = root;
            state.motionSets = {nodes};
            for (int t = 0; t < 8; ++t) {
                testsupport::TransitionRow transition;
                // Wraps round the 64 states: state 60 leads to 61, 62, 63, 0, 1, 2, 3 and 4. The
                // offset runs from 1 to 8, so a state never leads to itself.
                transition.destination = uint32_t((s + t + 1) % 64);
                transition.conditions = {{3, "P1", 0.5f, 0}, {4, "P2", 0.1f, 0}};
                state.transitions.push_back(transition);
            }
            machine.states.push_back(state);
        }
        table.machines = {machine};
        table.layers = {testsupport::LayerRow{}};
        std::vector<RecordedAllocation> all;
        size_t bytes = 0;
        // Repeats whole builds until at least 1048576 bytes were requested, so the total can
        // overshoot: builds of 300000 bytes would run four times. The recorder is new in each
        // pass, so its sequence and byte count cover one build only.
        while (bytes < (1u << 20)) {
            RecordingAllocator recorder;
            testsupport::BuildControllerConstant(table, recorder, nullptr);
            all.insert(all.end(), recorder.sequence.begin(), recorder.sequence.end());
            bytes += recorder.bytes;
        }
        return all;
    }();
    return s_Sequence;
}

void BM_ConstantAllocations_ChainedAllocator(benchmark::State& state) {
    const std::vector<RecordedAllocation>& sequence = MegabyteControllerAllocations();
    kinetra::memory::ChainedAllocator allocator(4096);
    for (auto _ : state) {
        for (const RecordedAllocation& a : sequence) benchmark::DoNotOptimize(allocator.Allocate(a.size, a.alignment));
        // Gives back the whole sequence in one call, where the malloc baseline frees block by
        // block, and lets the next iteration start from a reset allocator.
        allocator.Reset();
    }
    state.counters["allocations"] = double(sequence.size());
}
BENCHMARK(BM_ConstantAllocations_ChainedAllocator);

void BM_ConstantAllocations_MallocFree(benchmark::State& state) {
    const std::vector<RecordedAllocation>& sequence = MegabyteControllerAllocations();
    std::vector<void*> blocks(sequence.size());
    for (auto _ : state) {
        for (size_t i = 0; i < sequence.size(); ++i) {
            // Raises small alignments to pointer size, as aligned_alloc may reject smaller ones;
            // with 8-byte pointers, 4 becomes 8.
            size_t alignment = sequence[i].alignment < sizeof(void*) ? sizeof(void*) : sequence[i].alignment;
            // Rounds the size up to a multiple of the alignment: 20 bytes at alignment 8 become
            // 24.
            size_t size = (sequence[i].size + alignment - 1) / alignment * alignment;
            // A zero size asks for one alignment unit instead, because the result of a zero-size
            // request depends on the library.
            blocks[i] = std::aligned_alloc(alignment, size == 0 ? alignment : size);
            benchmark::DoNotOptimize(blocks[i]);
        }
        for (void* block : blocks) std::free(block);
    }
    state.counters["allocations"] = double(sequence.size());
}
BENCHMARK(BM_ConstantAllocations_MallocFree);

// These constants give 100 blocks of 200 curves and 600 frames at 60 Hz, about six frames per
// block.
constexpr int kBenchCurves = 200;
constexpr float kBenchKeyInterval = 0.1f;
constexpr float kBenchClipLength = 10.0f;
constexpr int kBenchFrames = int(kBenchClipLength * 60);

// Keeps the built clip beside a flat copy of its coefficients, so both sampling benchmarks
// evaluate the same curves. The clip is built in the allocator held here, so the two must live
// together.
struct StreamedBenchClip {
    kinetra::memory::ChainedAllocator allocator{1 << 20};
    kinetra::Clip* clip = nullptr;
    std::vector<float> segments;  // per block, per curve: c0..c3
    int blocks = 0;
    StreamedBenchClip() {
        testsupport::ClipTable table;
        table.streamedCurves = kBenchCurves;
        blocks = int(kBenchClipLength / kBenchKeyInterval);
        for (int b = 0; b < blocks; ++b) {
            testsupport::StreamedBlockRow block{b * kBenchKeyInterval, {}};
            for (int c = 0; c < kBenchCurves; ++c) {
                // The coefficients depend on curve and block: curve 2 in block 4 gets 0.02, -0.5,
                // 1 and 2.
                testsupport::StreamedKeyRow key{c, 0.01f * c, -0.5f, 0.25f * b, float(c)};
                block.keys.push_back(key);
                // BM_StreamedSampling_KnownSegments indexes this layout directly, with 200 * 4 =
                // 800 floats per block; change the order in both places.
                segments.insert(segments.end(), {key.c0, key.c1, key.c2, key.c3});
            }
            table.blocks.push_back(block);
        }
        clip = testsupport::BuildClip(table, allocator);
    }
};

StreamedBenchClip& BenchClip() {
    static StreamedBenchClip s_Clip;
    return s_Clip;
}

void BM_StreamedSampling_Forward60Hz(benchmark::State& state) {
    StreamedBenchClip& bench = BenchClip();
    kinetra::memory::KinetraAllocator allocator(18);
    // Created once and passed to each SampleClip call, so sampling state can carry over from frame
    // to frame.
    kinetra::ClipMemory* memory = kinetra::CreateClipMemory(*bench.clip, kBenchCurves, allocator);
    std::vector<float> out(kBenchCurves);
    for (auto _ : state) {
        // One pass through the clip; the wrap to the start is the backward jump of a looping clip.
        for (int f = 0; f < kBenchFrames; ++f) {
            kinetra::SampleClip(*bench.clip, *memory, f / 60.0f, out.data());
            benchmark::DoNotOptimize(out.data());
        }
    }
    // One iteration counts 600 * 200 = 120000 curve samples, the same as in the baseline, so the
    // item rates compare directly.
    state.SetItemsProcessed(state.iterations() * kBenchFrames * kBenchCurves);
    // Goes back to the allocator it came from, while that is still in scope.
    kinetra::DestroyClipMemory(memory, allocator);
}
BENCHMARK(BM_StreamedSampling_Forward60Hz);

void BM_StreamedSampling_KnownSegments(benchmark::State& state) {
    StreamedBenchClip& bench = BenchClip();
    std::vector<float> out(kBenchCurves);
    for (auto _ : state) {
        for (int f = 0; f < kBenchFrames; ++f) {
            float time = f / 60.0f;
            // The block follows from the time without any search: frame 15 is at 0.25 s, which
            // gives block 2 and an offset x of about 0.05 s.
            int block = int(time / kBenchKeyInterval);
            // Keeps a time at or past the clip's end in the last block, so the read stays inside
            // the segments.
            if (block >= bench.blocks) block = bench.blocks - 1;
            float x = time - block * kBenchKeyInterval;
            const float* c = &bench.segments[size_t(block) * kBenchCurves * 4];
            // Nested form of c0*x^3 + c1*x^2 + c2*x + c3, with x measured from the start of the
            // block.
            for (int j = 0; j < kBenchCurves; ++j, c += 4) out[j] = c[3] + x * (c[2] + x * (c[1] + x * c[0]));
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kBenchFrames * kBenchCurves);
}
BENCHMARK(BM_StreamedSampling_KnownSegments);

}  // namespace
