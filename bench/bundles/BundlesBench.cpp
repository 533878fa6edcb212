/*
 * Measures LZMA decoding of one generated bundle stream at three levels: the SDK's single call,
 * the chunk-fed memory decoder and the complete web stream with its worker thread. All three share
 * one Sample, which holds the full stream for the receiver and the payload after the header for
 * the two decoders. Each reports throughput in decoded bytes, so the figures show what each layer
 * adds.
 */
#include <benchmark/benchmark.h>
#include <lzma/LzmaDec.h>

#include <cstdlib>
#include <vector>

#include "Runtime/Bundles/BundleStreamWriter.h"
#include "Runtime/Bundles/FileStream.h"
#include "Runtime/Bundles/WebStream.h"
#include "Runtime/Bundles/WebStreamHeader.h"

namespace {

constexpr size_t kDecodedTarget = 8 << 20;

// Builds the input once: generate files, write them as a stream, then parse the header to find
// where the payload starts and how large the decoded data is. The 8 MiB target is split over eight
// files, 1048576 bytes each.
struct Sample {
    std::vector<uint8_t> stream;
    std::vector<uint8_t> payload;
    size_t decodedSize = 0;
    Sample() {
        std::vector<BundleStreamFile> files(8);
        uint32_t state = 12345;
        for (size_t f = 0; f < files.size(); ++f) {
            files[f].name = "CAB-" + std::to_string(f);
            files[f].data.resize(kDecodedTarget / files.size());
            for (size_t i = 0; i < files[f].data.size(); ++i) {
                // A fixed start value and wrapping unsigned arithmetic give the same data on every
                // run. In each group of 16 bytes, ten come from the name and six are noise from 0
                // to 31 taken from the top byte.
                state = state * 1664525u + 1013904223u;
                // Serialized-object-like data: small integers and repeated names with noise.
                files[f].data[i] = (i % 16) < 10 ? uint8_t("m_LocalPosition"[i % 15]) : uint8_t((state >> 24) & 0x1F);
            }
        }
        BundleStreamOptions options;
        std::string error;
        WriteBundleStream(files, options, &stream, &error);
        WebStreamHeader header;
        ParseWebStreamHeader(header, stream.data(), stream.data() + stream.size());
        payload.assign(stream.begin() + header.headerSize, stream.end());
        decodedSize = header.GetDataEnd(0);
    }
};

// Built on first use; the benchmarks call this before their loops, so generation and compression
// are not timed.
const Sample& GetSample() {
    static Sample sample;
    return sample;
}

void* BenchAlloc(void*, size_t size) { return malloc(size); }
void BenchFree(void*, void* address) { free(address); }
ISzAlloc gBenchAllocator = {BenchAlloc, BenchFree};

// Baseline: the SDK's one-call decode into one buffer.
void BM_PlainLzmaDecode(benchmark::State& state) {
    const Sample& sample = GetSample();
    std::vector<uint8_t> output(sample.decodedSize);
    for (auto _ : state) {
        // LzmaDecode takes both sizes by pointer and overwrites them with the amounts produced and
        // consumed, so they must be set again for every pass.
        SizeT outputSize = output.size();
        SizeT inputSize = sample.payload.size() - 13;
        ELzmaStatus status;
        LzmaDecode(output.data(), &outputSize, sample.payload.data() + 13, &inputSize, sample.payload.data(), 5,
                   LZMA_FINISH_END, &status, &gBenchAllocator);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample.decodedSize));
}
BENCHMARK(BM_PlainLzmaDecode)->Unit(benchmark::kMillisecond);

// The memory decoder fed 131072-byte chunks, as the receiver's worker feeds it.
void BM_StreamDecoder(benchmark::State& state) {
    const Sample& sample = GetSample();
    for (auto _ : state) {
        CompressedFileStreamMemory decoder;
        // The last chunk is usually shorter, so its size is capped at the bytes that remain.
        for (size_t at = 0; at < sample.payload.size(); at += kWebStreamChunkSize)
            decoder.Feed(sample.payload.data() + at, std::min(kWebStreamChunkSize, sample.payload.size() - at));
        decoder.Finish();
        benchmark::DoNotOptimize(decoder.GetEntries().size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample.decodedSize));
}
BENCHMARK(BM_StreamDecoder)->Unit(benchmark::kMillisecond);

// The whole receiver: bytes handed over at once, decoded on the stream's worker thread.
void BM_WebStreamReceive(benchmark::State& state) {
    const Sample& sample = GetSample();
    for (auto _ : state) {
        WebStream* stream = new WebStream(nullptr, 0, 0);
        stream->Retain();
        stream->FeedData(sample.stream.data(), sample.stream.size(), true);
        // Blocks until the worker is done, which puts the decoding inside the timed pass and lets
        // HasFailed report a final result.
        stream->WaitForCompletion();
        benchmark::DoNotOptimize(stream->HasFailed());
        stream->Release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample.decodedSize));
}
// Decoding happens on another thread, whose CPU time is not counted for the benchmark thread, so
// the rate is based on wall-clock time.
BENCHMARK(BM_WebStreamReceive)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
