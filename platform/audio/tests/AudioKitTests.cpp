/*
 * Drives the mixer by hand and measures the samples it returns. KitFixture gives each test a fresh
 * system that advances only inside Render; tests build WAV files in memory, turn them into sounds,
 * play them on channel handles and check levels, clocks and handle results. Since gains, positions
 * and endings show up in rendered blocks, several tests render a block and discard it before
 * measuring. The error-text and WAV-header tests need no system and call their functions directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioDecoders.h"
#include "platform/audio/AudioKit.h"
#include "platform/audio/tests/WavFixture.h"

using namespace AudioKit;
using namespace AudioKitTest;

namespace {

// Owns one system per test, made and initialised with 32 channels in SetUp and released in
// TearDown.
class KitFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the system is made, so that no output thread consumes frames between the
        // test's own Render calls.
        SetManualRenderDefault(true);
        ASSERT_EQ(System_Create(&system), kOK);
        ASSERT_EQ(system->init(32, kInitNormal, nullptr), kOK);
    }
    void TearDown() override { system->release(); }

    // With kOpenMemory the first argument is the file's bytes and not a path, so the length must
    // come through info. Most callers pass a temporary vector that is gone after the call, so the
    // sound has to play without it; the stream test keeps its file in a local.
    Sound* MakeSound(const std::vector<uint8_t>& file, uint32_t extraMode = 0) {
        CreateSoundExInfo info;
        info.length = unsigned(file.size());
        Sound* sound = nullptr;
        Result r = system->createSound(reinterpret_cast<const char*>(file.data()),
                                       kOpenMemory | kSoftware | kMode2D | extraMode, &info, &sound);
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one; on failure the caller may get a null sound.
        EXPECT_EQ(r, kOK) << GetErrorString(r);
        return sound;
    }

    // Returns interleaved stereo: frame f has its left sample at 2f and its right at 2f + 1. Each
    // call moves the system's clock on by the frames asked for.
    std::vector<float> Render(unsigned frames) {
        std::vector<float> out(size_t(frames) * 2);
        EXPECT_EQ(system->renderSamples(out.data(), frames), kOK);
        return out;
    }

    System* system = nullptr;
};

TEST_F(KitFixture, ToneAtHalfVolumeRendersTheExpectedLevel) {
    Sound* tone = MakeSound(MakeWav16(Sine(1000.0f, 48000, 48000), 1, 48000), kLoopNormal);
    Channel channel;
    ASSERT_EQ(system->playSound(-1, tone, false, &channel), kOK);
    ASSERT_EQ(channel.setVolume(0.5f), kOK);
    Render(4800);  // settle
    std::vector<float> block = Render(9600);
    // A full-scale sine has an RMS of 1/sqrt(2), about 0.707, so half volume gives about 0.354.
    // The 9600 frames hold 200 whole periods of 48 samples, so no partial period skews the
    // measure.
    const double expected = 0.5 / std::sqrt(2.0);
    EXPECT_NEAR(ChannelRms(block, 2, 0), expected, expected * 0.01);
    EXPECT_NEAR(ChannelRms(block, 2, 1), expected, expected * 0.01);
}

// A battle's blows on its music: loud channels together sum past full scale, which the converter would clip. The
// mix's peak stays under it while the sum still sounds loud, and a mix under the knee (-0.9 dBFS) is untouched.
TEST_F(KitFixture, TheMixsPeakStaysUnderFullScaleWhereAsked) {
    // Equal tones started between two renders run in phase, so their peaks add: 1 x 0.5 = 0.5
    // stays under the knee, while 4 x 0.8 = 3.2 and 8 x 1.0 = 8 must be held just below 1.
    const struct {
        int channels;
        float volume;
        float lowestPeak, highestPeak;
    } cases[] = {{1, 0.5f, 0.49f, 0.51f}, {4, 0.8f, 0.95f, 0.9999f}, {8, 1.0f, 0.99f, 0.9999f}};
    // A system made after the request limits its mix; this fixture's own (made before) sums plainly.
    SetPeakLimitDefault(true);
    System* limited = nullptr;
    ASSERT_EQ(System_Create(&limited), kOK);
    // Put back as soon as the system exists, so later systems sum plainly; this one keeps its
    // limit although init comes afterwards.
    SetPeakLimitDefault(false);
    ASSERT_EQ(limited->init(32, kInitNormal, nullptr), kOK);
    // MakeSound and Render work on the fixture's system, so the limited one takes its place for
    // the loop and is swapped back before it is released.
    std::swap(system, limited);
    Sound* tone = MakeSound(MakeWav16(Sine(440.0f, 48000, 48000), 1, 48000), kLoopNormal);
    for (const auto& c : cases) {
        std::vector<Channel> playing(size_t(c.channels));
        for (Channel& channel : playing) {
            ASSERT_EQ(system->playSound(-1, tone, false, &channel), kOK);
            ASSERT_EQ(channel.setVolume(c.volume), kOK);
        }
        float peak = 0;
        for (int block = 0; block < 10; ++block)
            for (float sample : Render(4800)) peak = std::max(peak, std::fabs(sample));
        EXPECT_GE(peak, c.lowestPeak) << c.channels << " channels";
        EXPECT_LE(peak, c.highestPeak) << c.channels << " channels";
        // Stopping the channels and rendering a block that is thrown away keeps one case's sound
        // out of the next case's peak.
        for (Channel& channel : playing) channel.stop();
        Render(4800);
    }
    // The tone was made by the limited system, so it goes before that system does.
    tone->release();
    std::swap(system, limited);
    limited->release();
    // The plain sum: four loud channels pass full scale.
    std::vector<Channel> playing(4);
    Sound* plain = MakeSound(MakeWav16(Sine(440.0f, 48000, 48000), 1, 48000), kLoopNormal);
    for (Channel& channel : playing) {
        ASSERT_EQ(system->playSound(-1, plain, false, &channel), kOK);
        ASSERT_EQ(channel.setVolume(0.8f), kOK);
    }
    float peak = 0;
    for (int block = 0; block < 10; ++block)
        for (float sample : Render(4800)) peak = std::max(peak, std::fabs(sample));
    // The same 4 x 0.8 = 3.2 as the second case, now without a limit; anything above 2 shows that
    // the plain system lets the sum through.
    EXPECT_GT(peak, 2.0f);
}

TEST_F(KitFixture, EndedChannelAnswersInvalidHandle) {
    Sound* blip = MakeSound(MakeWav16(Sine(440.0f, 48000, 480), 1, 48000));
    Channel channel;
    ASSERT_EQ(system->playSound(-1, blip, false, &channel), kOK);
    bool playing = false;
    EXPECT_EQ(channel.isPlaying(&playing), kOK);
    // The blip lasts 480 frames and this renders 10240, so the voice has ended and its handle must
    // have expired.
    for (int i = 0; i < 10; ++i) Render(1024);
    bool paused = false;
    EXPECT_EQ(channel.getPaused(&paused), kErrInvalidHandle);
    EXPECT_EQ(channel.isPlaying(&playing), kErrInvalidHandle);
    EXPECT_EQ(system->GetPlayingChannelCount(), 0);
    // A new play reuses the voice under a new handle; the old handle stays dead.
    Channel again;
    // Started paused, so the new play cannot run out before the handles are compared.
    ASSERT_EQ(system->playSound(-1, blip, true, &again), kOK);
    EXPECT_NE(again, channel);
    // The stale handle has to fail here; were it accepted, it would change the volume of the new
    // play.
    EXPECT_EQ(channel.setVolume(1.0f), kErrInvalidHandle);
}

TEST_F(KitFixture, StartDelayHoldsTheChannelUntilTheClockReachesIt) {
    Sound* tone = MakeSound(MakeWav16(Sine(1000.0f, 48000, 48000), 1, 48000), kLoopNormal);
    Channel channel;
    // Started paused so that the delay is in place before any frame of the tone can be mixed.
    ASSERT_EQ(system->playSound(-1, tone, true, &channel), kOK);
    // The start time is a 64-bit clock value passed as high and low halves: 0 and 4096 mean frame
    // 4096, counted from the system's start.
    ASSERT_EQ(channel.setDelay(kDelayDSPClockStart, 0, 4096), kOK);
    ASSERT_EQ(channel.setPaused(false), kOK);
    std::vector<float> first = Render(4096);
    EXPECT_LT(ChannelRms(first, 2, 0), 1e-4);
    // Skips the onset, so that the block measured next holds the steady tone.
    Render(1024);
    std::vector<float> later = Render(4096);
    EXPECT_GT(ChannelRms(later, 2, 0), 0.5);
    unsigned hi = 0, lo = 0;
    ASSERT_EQ(system->getDSPClock(&hi, &lo), kOK);
    // The clock counts every rendered frame, silent ones included: 4096 + 1024 + 4096 = 9216.
    EXPECT_EQ(lo, 4096u + 1024u + 4096u);
}

// The length counts frames, so the loop covers length x inChannels interleaved samples and writes
// as many as it reads.
Result InvertBlock(DSPState*, float* in, float* out, unsigned length, int inChannels, int) {
    for (unsigned i = 0; i < length * unsigned(inChannels); ++i) out[i] = -in[i];
    return kOK;
}

TEST_F(KitFixture, ScriptUnitOnTheMasterProcessesTheRenderedMix) {
    // With a constant signal any single sample tells the result. Index 2000 is the left sample of
    // frame 1000, well clear of the block's start.
    std::vector<float> constant(48000, 0.5f);
    Sound* dc = MakeSound(MakeWav16(constant, 1, 48000), kLoopNormal);
    Channel channel;
    ASSERT_EQ(system->playSound(-1, dc, false, &channel), kOK);
    std::vector<float> plain = Render(2048);
    DSPDescription description{};
    description.read = &InvertBlock;
    DSP* invert = nullptr;
    ASSERT_EQ(system->createDSP(&description, &invert), kOK);
    ChannelGroup* master = nullptr;
    ASSERT_EQ(system->getMasterChannelGroup(&master), kOK);
    ASSERT_EQ(master->addDSP(invert), kOK);
    std::vector<float> inverted = Render(2048);
    EXPECT_NEAR(plain[2000], 0.5f, 0.01f);
    EXPECT_NEAR(inverted[2000], -0.5f, 0.01f);
    // Bypass leaves the unit attached to the master group but passes the mix through, so the sign
    // turns positive again.
    ASSERT_EQ(invert->setBypass(true), kOK);
    EXPECT_NEAR(Render(2048)[2000], 0.5f, 0.01f);
    EXPECT_EQ(invert->release(), kOK);
}

// A step in place of a curve: the test's distance of 1 gives 1.0 and its distance of 10 gives 0.5,
// with the change just above 5.
float HalfGainRolloff(Channel, float distance) { return distance > 5.0f ? 0.5f : 1.0f; }

TEST_F(KitFixture, CustomRolloffCallbackSetsThe3DGain) {
    ASSERT_EQ(system->set3DRolloffCallback(&HalfGainRolloff), kOK);
    std::vector<float> constant(48000, 0.5f);
    Sound* dc = MakeSound(MakeWav16(constant, 1, 48000), kLoopNormal);
    // MakeSound opens sounds as 2D, so the sound is switched to 3D before it is played; the
    // channel then asks for the custom rolloff in its own mode.
    ASSERT_EQ(dc->setMode(kMode3D), kOK);
    Channel near, far;
    ASSERT_EQ(system->playSound(-1, dc, false, &near), kOK);
    ASSERT_EQ(near.setMode(kMode3D | k3DCustomRolloff), kOK);
    Vector front{0, 0, 1};
    ASSERT_EQ(near.set3DAttributes(&front, nullptr), kOK);
    std::vector<float> a = Render(2048);
    // Same direction as before and only farther off, so panning stays the same and the ratio of
    // the levels is the rolloff's alone.
    Vector away{0, 0, 10};
    ASSERT_EQ(near.set3DAttributes(&away, nullptr), kOK);
    // Lets the gain finish changing after the move, before the block that is compared.
    Render(2048);
    std::vector<float> b = Render(2048);
    double ra = ChannelRms(a, 2, 0, 1024) + ChannelRms(a, 2, 1, 1024);
    double rb = ChannelRms(b, 2, 0, 1024) + ChannelRms(b, 2, 1, 1024);
    EXPECT_NEAR(rb / ra, 0.5, 0.03);
    (void)far;
}

TEST_F(KitFixture, SpeakerModesTheLayerCannotRenderAreRefused) {
    System* other = nullptr;
    ASSERT_EQ(System_Create(&other), kOK);
    EXPECT_EQ(other->setSpeakerMode(kSpeakerSurround), kErrInvalidSpeaker);
    EXPECT_EQ(other->setSpeakerMode(kSpeakerRaw), kErrInvalidSpeaker);
    // The refusals before this leave the system usable: it still accepts 5.1, set ahead of init,
    // and then reports six outputs.
    EXPECT_EQ(other->setSpeakerMode(kSpeaker5Point1), kOK);
    ASSERT_EQ(other->init(8, 0, nullptr), kOK);
    int rate = 0, outputs = 0;
    other->getSoftwareFormat(&rate, &outputs, nullptr);
    EXPECT_EQ(outputs, 6);
    other->release();
}

TEST(AudioKitErrors, EveryCodeHasAText) {
    EXPECT_STREQ(GetErrorString(kErrFormat), "Unsupported file or audio format.");
    // The codes run from 0 to 95, so 96 is the first past the end and -1 the first before the
    // start; both get the fallback text.
    EXPECT_STREQ(GetErrorString(96), "Unknown error.");
    EXPECT_STREQ(GetErrorString(-1), "Unknown error.");
    for (int code = 0; code <= 95; ++code) EXPECT_STRNE(GetErrorString(code), "Unknown error.") << code;
}

// Hostile WAV headers: each is refused with a reason, never read past its bytes.
TEST(WavReader, RefusesDamagedHeaders) {
    // 100 mono samples of 16 bits make 200 data bytes after a 44-byte header, the layout that the
    // offsets below rely on.
    std::vector<uint8_t> good = MakeWav16(Sine(440.0f, 8000, 100), 1, 8000);
    WavFormat format;
    ASSERT_TRUE(ParseWavHeader(good.data(), good.size(), format, nullptr));
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.dataSize, 200u);

    // One piece of damage: bytes overwrite the good file at offset, and a truncate other than 0
    // cuts the file to that length.
    struct Case {
        const char* name;
        size_t offset;
        std::vector<uint8_t> bytes;
        size_t truncate;
    };
    // The values are little-endian, so FF FF FF 7F is a size of 0x7FFFFFFF. A block alignment of 7
    // contradicts the 2 bytes of a mono 16-bit frame. Cutting at 30 ends inside the format chunk,
    // which fills bytes 20 to 35; cutting at 44 - 8 = 36 ends right after it, before any data
    // chunk.
    const Case cases[] = {
        {"format chunk size beyond the file", 16, {0xFF, 0xFF, 0xFF, 0x7F}, 0},
        {"zero channels", 22, {0, 0}, 0},
        {"nine channels", 22, {9, 0}, 0},
        {"rate zero", 24, {0, 0, 0, 0}, 0},
        {"odd sample size", 34, {12, 0}, 0},
        {"block alignment mismatch", 32, {7, 0}, 0},
        {"compressed encoding", 20, {2, 0}, 0},
        {"truncated inside the format chunk", 0, {}, 30},
        {"no data chunk", 0, {}, 44 - 8},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh copy, so the refusal can only come from its own damage.
        std::vector<uint8_t> file = good;
        std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + ptrdiff_t(c.offset));
        if (c.truncate) file.resize(c.truncate);
        std::string error;
        EXPECT_FALSE(ParseWavHeader(file.data(), file.size(), format, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    // A data size larger than the bytes present plays only the frames that are there.
    std::vector<uint8_t> longer = good;
    // Sets the low two bytes of the data chunk's size, which then claims 65535 bytes; the parser
    // must answer with the 200 that are present.
    longer[40] = 0xFF;
    longer[41] = 0xFF;
    ASSERT_TRUE(ParseWavHeader(longer.data(), longer.size(), format, nullptr));
    EXPECT_EQ(format.dataSize, 200u);
}

TEST_F(KitFixture, UnreadableBytesAreAnUnsupportedFormat) {
    std::vector<uint8_t> junk(256, 0x5A);
    CreateSoundExInfo info;
    info.length = unsigned(junk.size());
    Sound* sound = nullptr;
    EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(junk.data()), kOpenMemory, &info, &sound), kErrFormat);
    // A refused file must leave the caller without a sound to play or release.
    EXPECT_EQ(sound, nullptr);
}

// Unlike a loaded sound, which the peak test plays on eight channels at once, a stream serves one
// play: the second takes it over and the first handle dies at once, with no render in between.
TEST_F(KitFixture, StreamFeedsOneChannelAtATime) {
    std::vector<uint8_t> file = MakeWav16(Sine(440.0f, 48000, 48000), 1, 48000);
    Sound* stream = MakeSound(file, kCreateStream);
    Channel first, second;
    ASSERT_EQ(system->playSound(-1, stream, false, &first), kOK);
    ASSERT_EQ(system->playSound(-1, stream, false, &second), kOK);
    bool playing = false;
    EXPECT_EQ(first.isPlaying(&playing), kErrInvalidHandle);
    EXPECT_EQ(second.isPlaying(&playing), kOK);
    unsigned length = 0;
    ASSERT_EQ(stream->getLength(&length, kTimeUnitMS), kOK);
    // 48000 samples at 48 kHz are one second, reported as 1000 ms.
    EXPECT_EQ(length, 1000u);
}

}  // namespace
