// Rendered audio per wall-clock time: the kit layer (streaming buffers, the engine's gain, pan and
// Doppler per channel, EFX filters) against OpenAL Soft driven directly (static looping buffers,
// OpenAL's own distance model). Both render 32 moving 3D sources with a low-pass filter each, in
// blocks of 1024 frames at 48 kHz. items/s / 48000 = rendered seconds per second.
#define AL_ALEXT_PROTOTYPES 1
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioKit.h"

namespace {

constexpr int kAudioBenchSources = 32;
constexpr unsigned kAudioBenchBlock = 1024;
constexpr int kAudioBenchRate = 48000;

// Appends a complete mono 16-bit WAV file to wav, which must come in empty, and returns the same
// samples without the header. The tone lasts one second, so a whole-number frequency such as 440
// fits a whole number of cycles and loops without a click.
std::vector<int16_t> ToneFile(std::vector<uint8_t>& wav, float frequency) {
    const int frames = kAudioBenchRate;
    std::vector<int16_t> pcm(frames);
    for (int i = 0; i < frames; ++i)
        pcm[size_t(i)] = int16_t(std::lround(12000 * std::sin(2 * M_PI * frequency * i / kAudioBenchRate)));
    // Writes the low n bytes of v, least significant first, as WAV requires: put(48000, 4) appends
    // 80 BB 00 00 in hex.
    auto put = [&wav](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) wav.push_back(uint8_t(v >> (8 * i)));
    };
    const uint32_t bytes = uint32_t(frames * 2);
    for (char c : std::string("RIFF")) wav.push_back(uint8_t(c));
    // The RIFF size leaves out its own first 8 bytes: 96000 bytes of samples give 96036 here and a
    // file of 96044 bytes.
    put(36 + bytes, 4);
    for (char c : std::string("WAVEfmt ")) wav.push_back(uint8_t(c));
    // In order: format chunk size, PCM, one channel, sample rate, bytes per second, bytes per
    // frame, bits per sample. A change of sample width or channel count must alter the last three
    // together with the sample data.
    put(16, 4), put(1, 2), put(1, 2), put(kAudioBenchRate, 4), put(kAudioBenchRate * 2, 4), put(2, 2), put(16, 2);
    for (char c : std::string("data")) wav.push_back(uint8_t(c));
    put(bytes, 4);
    for (int16_t s : pcm) put(uint16_t(s), 2);
    return pcm;
}

void BM_KitLayer32FilteredSources(benchmark::State& state) {
    AudioKit::SetManualRenderDefault(true);
    AudioKit::System* system = nullptr;
    AudioKit::System_Create(&system);
    system->init(64, AudioKit::kInitManualRender, nullptr);
    std::vector<uint8_t> wav;
    ToneFile(wav, 440.0f);
    AudioKit::CreateSoundExInfo info;
    // The file is handed over as a bare char pointer, so its size has to travel in the info.
    info.length = unsigned(wav.size());
    AudioKit::Sound* sound = nullptr;
    system->createSound(reinterpret_cast<const char*>(wav.data()),
                        AudioKit::kOpenMemory | AudioKit::kMode3D | AudioKit::kLoopNormal, &info, &sound);
    std::vector<AudioKit::Channel> channels(kAudioBenchSources);
    // The filter is attached to a channel group, not to a channel, so each source gets a group of
    // its own. Parameter 0 runs from 2000 to 5100 across the 32 filters.
    for (int i = 0; i < kAudioBenchSources; ++i) {
        AudioKit::ChannelGroup* group = nullptr;
        system->createChannelGroup("Wet Group", &group);
        AudioKit::DSP* lowPass = nullptr;
        system->createDSPByType(AudioKit::kDSPTypeLowPass, &lowPass);
        lowPass->setParameter(0, 2000.0f + 100.0f * float(i));
        group->addDSP(lowPass);
        system->playSound(-1, sound, false, &channels[size_t(i)]);
        channels[size_t(i)].setChannelGroup(group);
        channels[size_t(i)].set3DMinMaxDistance(1.0f, 500.0f);
    }
    // Two floats, left and right, for each frame of the block.
    std::vector<float> out(kAudioBenchBlock * 2);
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        for (int i = 0; i < kAudioBenchSources; ++i) {
            // Sources circle the origin at radius 10, one radian apart. The velocity is the unit
            // tangent of that circle, so the Doppler work has a changing input in each block.
            AudioKit::Vector p{10.0f * std::cos(t + float(i)), 0.0f, 10.0f * std::sin(t + float(i))};
            AudioKit::Vector v{-std::sin(t + float(i)), 0.0f, std::cos(t + float(i))};
            channels[size_t(i)].set3DAttributes(&p, &v);
        }
        system->renderSamples(out.data(), kAudioBenchBlock);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts frames of the mixed output, once per block and not once per source, so both
    // benchmarks' items/s compare directly.
    state.SetItemsProcessed(int64_t(state.iterations()) * kAudioBenchBlock);
    system->release();
}
BENCHMARK(BM_KitLayer32FilteredSources)->Unit(benchmark::kMicrosecond);

void BM_DirectOpenAL32FilteredSources(benchmark::State& state) {
    // A loopback device has no output of its own and mixes only when alcRenderSamplesSOFT asks, so
    // the loop runs as fast as the mixer allows.
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    // Key and value pairs ended by a zero. HRTF is switched off so that the mixer does ordinary
    // stereo panning.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 kAudioBenchRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    // Makes the context current for this thread only; the al calls below act on it, so it must
    // come before them.
    alcSetThreadContext(context);
    std::vector<uint8_t> wav;
    std::vector<int16_t> pcm = ToneFile(wav, 440.0f);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes, two per sample. The format is mono because OpenAL by default positions
    // only mono buffers in space.
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * 2), kAudioBenchRate);
    std::vector<ALuint> sources(kAudioBenchSources), filters(kAudioBenchSources);
    alGenSources(kAudioBenchSources, sources.data());
    alGenFilters(kAudioBenchSources, filters.data());
    for (int i = 0; i < kAudioBenchSources; ++i) {
        alFilteri(filters[size_t(i)], AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        alFilterf(filters[size_t(i)], AL_LOWPASS_GAINHF, 0.4f);
        alSourcei(sources[size_t(i)], AL_BUFFER, ALint(buffer));
        alSourcei(sources[size_t(i)], AL_LOOPING, AL_TRUE);
        // Attaching copies the filter's settings into the source, so type and gain have to be set
        // before this line; later changes to the filter would not be heard until it is attached
        // again.
        alSourcei(sources[size_t(i)], AL_DIRECT_FILTER, ALint(filters[size_t(i)]));
        // Same distances as the kit benchmark. With OpenAL's default model and the listener at the
        // origin, a source at radius 10 plays at gain 1 / (1 + (10 - 1)) = 0.1.
        alSourcef(sources[size_t(i)], AL_REFERENCE_DISTANCE, 1.0f);
        alSourcef(sources[size_t(i)], AL_MAX_DISTANCE, 500.0f);
        alSourcePlay(sources[size_t(i)]);
    }
    std::vector<float> out(kAudioBenchBlock * 2);
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        for (int i = 0; i < kAudioBenchSources; ++i) {
            alSource3f(sources[size_t(i)], AL_POSITION, 10.0f * std::cos(t + float(i)), 0.0f,
                       10.0f * std::sin(t + float(i)));
            alSource3f(sources[size_t(i)], AL_VELOCITY, -std::sin(t + float(i)), 0.0f, std::cos(t + float(i)));
        }
        alcRenderSamplesSOFT(device, out.data(), kAudioBenchBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kAudioBenchBlock);
    // Sources go first because a buffer still attached to a source cannot be deleted. The context
    // is then released from the thread before it is destroyed, and the device is closed last,
    // since closing fails while it still has a context.
    alDeleteSources(kAudioBenchSources, sources.data());
    alDeleteFilters(kAudioBenchSources, filters.data());
    alDeleteBuffers(1, &buffer);
    alcSetThreadContext(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}
BENCHMARK(BM_DirectOpenAL32FilteredSources)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
