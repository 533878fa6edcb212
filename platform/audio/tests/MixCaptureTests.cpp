// The mix capture and its measure: every system's samples summed as the device would get them, written to a float
// WAV file and read back, and a stretch's level, silence and clipping as a person's ear (and a converter) meets them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioKit.h"
#include "platform/audio/MixMeasure.h"
#include "platform/audio/tests/WavFixture.h"

namespace {

using namespace AudioKit;
using AudioKitTest::MakeWav16;
using AudioKitTest::Sine;

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("morva-mix-") + std::to_string(::getpid()) + name))
        .string();
}

// One second of silence, one of a 0.5 sine, half a second of a 0.25 sine with ten samples past full scale.
MixSamples Fixture() {
    MixSamples mix;
    mix.sampleRate = 1000;
    mix.channels = 2;
    for (int f = 0; f < 2500; ++f) {
        float v = 0;
        if (f >= 1000 && f < 2000) v = 0.5f * float(std::sin(2 * M_PI * 50 * f / 1000.0));
        if (f >= 2000) v = 0.25f * float(std::sin(2 * M_PI * 50 * f / 1000.0));
        if (f >= 2100 && f < 2105) v = -1.25f;
        mix.samples.push_back(v);
        mix.samples.push_back(v);
    }
    return mix;
}

TEST(MixMeasure, AStretchsLevelSilenceAndClippingAreMeasuredWhereAsked) {
    const MixSamples mix = Fixture();
    struct Case {
        double from, to;
        double peak, rms;  // dBFS; -200 for silence
        double silence;    // the longest digital silence, seconds
        uint64_t clipped;
    };
    const Case cases[] = {
        {0, 1, -200, -200, 1.0, 0},
        {1, 2, -6.02, -9.03, 0.0, 0},  // a 0.5 sine: its peak and its RMS 3 dB under it
        {0.5, 1.5, -6.02, -12.04, 0.5, 0},
        {2, -1, 1.94, -13.5, 0.0, 10},     // five frames of two channels at 1.25
        {-5, 100, 1.94, -12.27, 1.0, 10},  // clamped to the whole
        {3, 4, -200, -200, 0.0, 0},        // past the end: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        const MixStats stats = MeasureMix(mix, c.from, c.to);
        EXPECT_NEAR(stats.peakDbfs, c.peak, 0.05);
        EXPECT_NEAR(stats.rmsDbfs, c.rms, 0.6);
        EXPECT_NEAR(stats.longestSilenceSeconds, c.silence, 0.002);
        EXPECT_EQ(stats.clippedSamples, c.clipped);
    }
    // A run of silence inside the stretch is found where it starts; a sample of sound ends it.
    MixSamples gaps = mix;
    for (int f = 1200; f < 1500; ++f) gaps.samples[size_t(f) * 2] = gaps.samples[size_t(f) * 2 + 1] = 0;
    gaps.samples[1300 * 2 + 1] = 1e-6f;
    const MixStats stats = MeasureMix(gaps, 1, 2);
    EXPECT_NEAR(stats.longestSilenceSeconds, 0.199, 0.002);
    EXPECT_NEAR(stats.longestSilenceAt, 1.301, 0.002);
}

TEST(MixMeasure, TheWrittenFileReadsBackAsItWasAndBadFilesAreRefused) {
    const MixSamples mix = Fixture();
    const std::string path = TempPath("-round.wav");
    {
        MixWavWriter writer;
        ASSERT_TRUE(writer.Open(path, mix.sampleRate, mix.channels));
        // In two parts, as frames come.
        ASSERT_TRUE(writer.Append(mix.samples.data(), 1000));
        ASSERT_TRUE(writer.Append(mix.samples.data() + 2000, mix.Frames() - 1000));
        EXPECT_EQ(writer.FramesWritten(), mix.Frames());
        ASSERT_TRUE(writer.Close());
    }
    MixSamples back;
    std::string why;
    ASSERT_TRUE(ReadMixWav(path, back, why)) << why;
    EXPECT_EQ(back.sampleRate, 1000);
    EXPECT_EQ(back.channels, 2);
    EXPECT_EQ(back.samples, mix.samples) << "floats past full scale are kept, not clamped";

    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Bad {
        const char* what;
        std::string bytes;
        const char* why;
    };
    std::string pastEnd = bytes;
    pastEnd[54] = '\xFF';  // the data chunk's size
    pastEnd[57] = '\x7F';
    std::string eightBit = bytes;
    eightBit[20] = 1;  // PCM of 32 bits
    const Bad cases[] = {
        {"empty", "", "is not a WAV file"},
        {"truncated header", bytes.substr(0, 30), "has a chunk past its end"},
        {"data past the end", pastEnd, "has a chunk past its end"},
        {"32-bit integers", eightBit, "is neither 32-bit float nor 16-bit PCM of 1-8 channels"},
        {"no data", bytes.substr(0, 50), "has no data"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bad = TempPath("-bad.wav");
        std::ofstream(bad, std::ios::binary) << c.bytes;
        MixSamples none;
        std::string said;
        EXPECT_FALSE(ReadMixWav(bad, none, said));
        EXPECT_EQ(said, c.why);
        std::filesystem::remove(bad);
    }
    // A full disk: the capture says it could not write, never that it did.
    if (std::filesystem::exists("/dev/full")) {
        MixWavWriter full;
        ASSERT_TRUE(full.Open("/dev/full", 1000, 2));
        const std::vector<float> second(size_t(1) << 20, 0.5f);
        EXPECT_FALSE(full.Append(second.data(), second.size() / 2));
        EXPECT_FALSE(full.Append(second.data(), 1)) << "nothing is appended after a failed write";
        EXPECT_FALSE(full.Close());
    }
    MixSamples none;
    EXPECT_FALSE(ReadMixWav(path, none, why, 100));
    EXPECT_EQ(why, "is larger than 100 bytes");
    std::filesystem::remove(path);
}

// What the device would get is the sum of every system's mix (the engine's and the sound engine's play side by side):
// the capture adds them up, frame for frame in step with its caller, a mono system on both sides.
TEST(MixCapture, EverySystemsMixIsAddedInStepWithTheCaller) {
    StartMixCapture(48000);
    System* a = nullptr;
    System* b = nullptr;
    ASSERT_EQ(System_Create(&a), kOK);
    ASSERT_EQ(System_Create(&b), kOK);
    StopMixCapture();
    ASSERT_EQ(a->init(8, kInitNormal, nullptr), kOK);
    ASSERT_EQ(b->setSpeakerMode(kSpeakerMono), kOK);
    ASSERT_EQ(b->init(8, kInitNormal, nullptr), kOK);
    const std::vector<uint8_t> file = MakeWav16(Sine(1000.0f, 48000, 48000), 1, 48000);
    CreateSoundExInfo info;
    info.length = unsigned(file.size());
    Sound* toneA = nullptr;
    Sound* toneB = nullptr;
    ASSERT_EQ(a->createSound(reinterpret_cast<const char*>(file.data()),
                             kOpenMemory | kSoftware | kMode2D | kLoopNormal, &info, &toneA),
              kOK);
    ASSERT_EQ(b->createSound(reinterpret_cast<const char*>(file.data()),
                             kOpenMemory | kSoftware | kMode2D | kLoopNormal, &info, &toneB),
              kOK);
    Channel channelA, channelB;
    ASSERT_EQ(a->playSound(-1, toneA, false, &channelA), kOK);
    ASSERT_EQ(channelA.setVolume(0.25f), kOK);
    std::vector<float> mix(4800 * 2);
    CaptureMix(4800, mix.data());  // settle
    CaptureMix(4800, mix.data());
    double aloneSum = 0;
    for (float v : mix) aloneSum += double(v) * v;
    const double alone = std::sqrt(aloneSum / double(mix.size()));
    EXPECT_NEAR(alone, 0.25 / std::sqrt(2.0), 0.01) << "the capture renders each system itself";
    ASSERT_EQ(b->playSound(-1, toneB, false, &channelB), kOK);
    ASSERT_EQ(channelB.setVolume(0.25f), kOK);
    CaptureMix(4800, mix.data());
    CaptureMix(4800, mix.data());
    double sum = 0, leftRight = 0;
    for (size_t i = 0; i < mix.size(); i += 2) {
        sum += double(mix[i]) * mix[i] + double(mix[i + 1]) * mix[i + 1];
        leftRight = std::max(leftRight, std::fabs(double(mix[i]) - mix[i + 1]));
    }
    const double both = std::sqrt(sum / double(mix.size()));
    EXPECT_GT(both, alone * 1.3) << "the second system's tone adds to the first's";
    EXPECT_LT(leftRight, 0.2) << "the mono system is heard on both sides";
    toneA->release();
    toneB->release();
    a->release();
    b->release();
    std::vector<float> after(64 * 2, 1.0f);
    CaptureMix(64, after.data());
    for (float v : after) EXPECT_EQ(v, 0.0f) << "released systems leave the capture";
}

}  // namespace
