/*
 * Drives the audio components through the manager and the kit, then checks fields, channel state,
 * clock values and rendered samples. The fixture's tests start the manager, add components to game
 * objects and advance time in two ways: Frame runs the updates that apply scheduling and movement,
 * and Render mixes samples and moves the kit's clock. A check that depends on an update therefore
 * needs a Frame before it, and one that depends on sound needs a Render. Tests that replace the
 * manager must also clear its global slot and the fixture's pointer.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "Runtime/Audio/AudioBehaviours.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilters.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/tests/AudioTestSupport.h"
#include "Runtime/Core/Math/AnimationCurveTransfer.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "platform/audio/tests/WavFixture.h"
#include "platform/ios/AudioSession.h"

using namespace audiotest;
using AudioKitTest::ChannelRms;
using AudioKitTest::Sine;

namespace {

class AudioComponents : public AudioWorldTest {};

// Joins the two halves of the channel's start clock. The cast has to come before the shift, since
// shifting a 32-bit value by 32 is undefined; hi 1 and lo 5 give 4294967301.
uint64_t ChannelStartDelay(AudioKit::Channel channel) {
    unsigned hi = 0, lo = 0;
    channel.getDelay(AudioKit::kDelayDSPClockStart, &hi, &lo);
    return uint64_t(hi) << 32 | lo;
}

// Uses the same ticks as ChannelStartDelay, so the two results can be subtracted or compared
// directly.
uint64_t DSPClock(AudioManager& manager) {
    unsigned hi = 0, lo = 0;
    manager.GetFMODSystem()->getDSPClock(&hi, &lo);
    return uint64_t(hi) << 32 | lo;
}

TEST_F(AudioComponents, DisabledAudioAndMissingDriversStillSetUpTheKit) {
    // Set before StartAudio, because the output is chosen while the kit starts.
    AudioManager::GetKitOverrides().driverCount = 0;
    StartAudio();
    ASSERT_NE(m_Manager->GetFMODSystem(), nullptr);
    ASSERT_NE(m_Manager->GetChannelGroup_FX_UseVolume(), nullptr);
    int drivers = -1;
    m_Manager->GetFMODSystem()->getNumDrivers(&drivers);
    EXPECT_EQ(drivers, 0);  // the no-sound output was chosen
    // The second case needs a fresh manager, so the fixture is cycled by hand; its usual teardown
    // then cleans up after the second one.
    TearDown();
    SetUp();
    StartAudio([](AudioManager& m) { m.m_DisableAudio = true; });
    Morva::GameObject* go = MakeObject("speaker");
    auto* source = Add<Morva::AudioSource>(go);
    source->SetAudioClip(MakeClip(Sine(440, 48000, 4800), false));
    source->Play();
    EXPECT_FALSE(source->IsPlaying());  // playing is a silent no-op
}

// A requested mode above the driver's is lowered to the driver's, except mode 7. A mode that
// passes this step can still be refused by the kit, as 4 is on a driver with mode 6.
TEST_F(AudioComponents, SpeakerModeFollowsTheDriverAndFallsBackToStereo) {
    struct Case {
        int requested, driver, expectedKitMode;
        bool fallback;
    };
    const Case cases[] = {
        {7, 2, 7, false},  // the stereo downmix is kept even above the driver's mode
        {5, 2, 2, false},  // lowered to the driver's mode
        {2, 6, 2, false},
        {4, 6, 2, true},  // a mode the kit refuses: stereo, with the message
    };
    for (const Case& c : cases) {
        CapturedLog log;
        AudioManager::GetKitOverrides().driverSpeakerMode = c.driver;
        // The startup lambda captures nothing, so the requested mode reaches it through a static.
        // It is assigned separately because a static's initializer would run only in the first
        // round.
        static int s_Requested;
        s_Requested = c.requested;
        StartAudio([](AudioManager& m) { m.m_DefaultSpeakerMode = s_Requested; });
        int mode = -1;
        m_Manager->GetFMODSystem()->getSpeakerMode(&mode);
        EXPECT_EQ(mode, c.expectedKitMode) << c.requested << " on " << c.driver;
        EXPECT_EQ(log.Count("Falling back to stereo."), c.fallback ? 1u : 0u) << c.requested;
        // Clear the global slot before destroying the manager, so that no lookup finds a dead
        // object, and null the fixture's pointer so that the next round and the teardown do not
        // use it.
        SetGlobalManagerAt(kAudioManager, nullptr);
        DestroySingleObject(m_Manager);
        m_Manager = nullptr;
    }
}

TEST_F(AudioComponents, ScheduledStartsUseTheManagersTimeLine) {
    StartAudio();
    Morva::GameObject* go = MakeObject("scheduled");
    auto* source = Add<Morva::AudioSource>(go);
    source->SetAudioClip(MakeClip(Sine(440, 48000, 48000), false));
    // Moves the clock off zero, so that a start relative to now differs from an absolute one.
    Render(4800);
    // t = 0: no delay.
    source->Play(0.0);
    Frame();
    EXPECT_FALSE(source->HasScheduledStartDelay());
    // t < 0: -t seconds after the frame's scheduling step; a second Play keeps only the newest.
    source->Play(-1.0);
    // Half a second is 24000 ticks at 48000 a second; had the first request won, the delay would
    // be 48000.
    source->Play(-0.5);
    Frame();
    EXPECT_EQ(ChannelStartDelay(source->GetChannel()), DSPClock(*m_Manager) + 24000);
    // t > 0: absolute time on the manager's time line, which stops while paused.
    m_Manager->SetPause(true);
    // The kit's clock runs on during the pause, and the manager counts these 9600 ticks as paused
    // time.
    Render(9600);
    m_Manager->SetPause(false);
    EXPECT_EQ(m_Manager->GetPausedDSPTicks(), 9600u);
    // Two seconds are 96000 ticks, plus the 9600 paused ticks, which gives 105600. The 4800 ticks
    // rendered at the top are not added because the time is absolute.
    source->Play(2.0);
    Frame();
    EXPECT_EQ(ChannelStartDelay(source->GetChannel()), 96000u + 9600u);
    // A later pause moves the scheduled start by the paused time.
    m_Manager->SetPause(true);
    // The start already set on the channel moves from 105600 to 110400. Left alone, it would come
    // early by the length of the pause.
    Render(4800);
    m_Manager->SetPause(false);
    EXPECT_EQ(ChannelStartDelay(source->GetChannel()), 96000u + 9600u + 4800u);
    EXPECT_TRUE(source->IsPlaying());
}

// The load mode follows from the stream setting and the type together: setting 1 gives a
// compressed sample for types 13 and 20 but a stream for type 14.
TEST_F(AudioComponents, ClipModeFollowsStreamSettingAndType) {
    StartAudio();
    struct Case {
        int stream, type;
        bool streamMode, compressed, keepsData;
    };
    const Case cases[] = {
        {0, 20, false, false, false},  // decompressed on load: the data goes to the kit
        {1, 13, false, true, false},   // MPEG in memory: a compressed sample
        {1, 14, true, false, true},    // Ogg Vorbis in memory: streamed from the clip's bytes
        {1, 20, false, true, false},
    };
    for (const Case& c : cases) {
        Morva::AudioClip* clip = CreateObject<Morva::AudioClip>(MemoryLabel::Audio);
        m_Objects.push_back(clip->GetInstanceID());
        clip->SetSettings(0, c.type, false, false, c.stream);
        uint32_t mode = clip->GetMode();
        EXPECT_EQ((mode & AudioKit::kCreateStream) != 0, c.streamMode) << c.stream << "/" << c.type;
        EXPECT_EQ((mode & AudioKit::kCreateCompressedSample) != 0, c.compressed) << c.stream << "/" << c.type;
        // Accurate timing is asked for with type 13 alone.
        EXPECT_EQ((mode & AudioKit::kAccurateTime) != 0, c.type == 13);
        // Only the type 20 rows are loaded, since the fixture data is WAV. In both, the clip's own
        // bytes are empty after loading, and 480 samples at 48000 a second give a length of 0.01
        // s.
        if (c.type == 20) {
            clip->SetAudioData(AudioKitTest::MakeWav16(Sine(440, 48000, 480), 1, 48000));
            EXPECT_TRUE(clip->LoadFMODSound());
            EXPECT_EQ(clip->GetAudioData().empty(), !c.keepsData);
            EXPECT_EQ(clip->GetFrequency(), 48000);
            EXPECT_NEAR(clip->GetLength(), 0.01f, 0.001f);
        }
    }
}

// A kit stream has a single play position, so two sources cannot share one. Loading opens the
// first instance, the first Play uses it, and the second Play has to open another.
TEST_F(AudioComponents, TwoSourcesOnOneStreamedClipGetTwoInstances) {
    StartAudio();
    Morva::AudioClip* clip = CreateObject<Morva::AudioClip>(MemoryLabel::Audio);
    m_Objects.push_back(clip->GetInstanceID());
    // The type alone selects streaming here; the bytes set next are WAV, and the kit still opens
    // them.
    clip->SetSettings(0, 14, false, false, 1);  // a streamed type from memory
    clip->SetAudioData(AudioKitTest::MakeWav16(Sine(440, 48000, 48000), 1, 48000));
    ASSERT_TRUE(clip->LoadFMODSound());
    EXPECT_EQ(clip->GetStreamInstanceCount(), 1u);
    auto* a = Add<Morva::AudioSource>(MakeObject("a"));
    auto* b = Add<Morva::AudioSource>(MakeObject("b"));
    a->SetAudioClip(clip);
    b->SetAudioClip(clip);
    a->Play();
    b->Play();
    EXPECT_EQ(clip->GetStreamInstanceCount(), 2u);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_NE(a->GetChannel(), b->GetChannel());
}

// Needs no fixture, as both functions work on the text alone. The extension is matched without
// regard to case, a query after it is ignored, and a dot in a folder name does not count, so
// a.mod/noext has type 0. Being recognized is not being supported: ogg gives 14 but is turned
// down.
TEST(AudioClipURL, TypeFromTheLastPathComponent) {
    struct Case {
        const char* url;
        int type;
        bool supported;
    };
    const Case cases[] = {
        {"http://host/a/song.MP3", 13, true},  {"http://host/a/loop.ogg", 14, false},
        {"http://host/a/x.wav?v=2", 20, true}, {"http://host/a.mod/noext", 0, false},
        {"http://host/t.xm", 21, true},        {"http://host/t.it", 10, true},
        {"http://host/t.s3m", 17, true},       {"file:///data/t.mp2", 13, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetAudioTypeFromURL(c.url), c.type) << c.url;
        EXPECT_EQ(IsSupportedAudioURL(c.url), c.supported) << c.url;
    }
}

TEST_F(AudioComponents, ListenerVelocityComesFromItsMovement) {
    StartAudio();
    Morva::GameObject* go = MakeObject("ears");
    auto* listener = Add<AudioListener>(go);
    ASSERT_EQ(m_Manager->GetAudioListener(), listener);
    // The first update gives the listener a position to measure from, so its velocity is zero.
    Frame(0.02);
    AudioKit::Vector position{}, velocity{}, forward{}, up{};
    m_Manager->GetFMODSystem()->get3DListenerAttributes(0, &position, &velocity, &forward, &up);
    EXPECT_FLOAT_EQ(velocity.x, 0.0f);  // not moved since it joined
    EXPECT_FLOAT_EQ(forward.z, 1.0f);
    EXPECT_FLOAT_EQ(up.y, 1.0f);
    // One unit in a frame of 0.02 s is a velocity of 1 / 0.02 = 50.
    go->GetTransform()->SetPosition(Vector3f(1, 0, 0));
    Frame(0.02);
    m_Manager->GetFMODSystem()->get3DListenerAttributes(0, &position, &velocity, &forward, &up);
    EXPECT_FLOAT_EQ(position.x, 1.0f);
    EXPECT_NEAR(velocity.x, 50.0f, 0.01f);
    Add<AudioListener>(MakeObject("second ears"));
    EXPECT_EQ(m_Manager->GetAudioListener(), listener);  // the first listed one
}

TEST_F(AudioComponents, PlayPauseRestartAndOneShotsFollowTheSource) {
    StartAudio();
    Morva::GameObject* go = MakeObject("speaker");
    auto* source = Add<Morva::AudioSource>(go);
    Morva::AudioClip* tone = MakeClip(Sine(440, 48000, 48000), false);
    Morva::AudioClip* blip = MakeClip(Sine(880, 48000, 4800), false);
    source->SetAudioClip(tone);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // The handle is kept to tell a resume from a restart: resuming must give the same channel,
    // restarting a different one.
    AudioKit::Channel paused = source->GetChannel();
    source->Play();  // resumes the same channel
    EXPECT_EQ(source->GetChannel(), paused);
    source->Play();  // a playing source restarts on a new channel
    EXPECT_NE(source->GetChannel(), paused);
    Frame();  // the scheduled start is taken; the source stays in the playing list

    for (float scale : {0.5f, 1.0f, 0.25f}) source->PlayOneShot(blip, scale);
    ASSERT_EQ(source->GetOneShots().size(), 3u);
    // Pausing acts on the main channel alone.
    source->Pause();  // one-shots play on
    bool shotPaused = true;
    source->GetOneShots()[0]->channel.getPaused(&shotPaused);
    EXPECT_FALSE(shotPaused);
    source->SetVolume(0.8f);
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.8f);
    source->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source->GetVolume(), 1.0f);
    // The one-shots end after their 0.1 s and leave one by one as the source updates.
    for (int i = 0; i < 8; ++i) Render(1024);
    // The loop rendered 8 x 1024 = 8192 samples, more than the 4800 of the short clip, so this
    // update finds all three one-shots finished and the list becomes empty.
    Frame();
    EXPECT_TRUE(source->GetOneShots().empty());
    source->Stop(true);
    EXPECT_FALSE(source->IsPlaying());
}

// A constant signal is used so that levels add up directly, with no phase between the one-shots to
// disturb the sum.
TEST_F(AudioComponents, ThreeOneShotsScaleTheSourceVolume) {
    StartAudio();
    auto* source = Add<Morva::AudioSource>(MakeObject("speaker"));
    std::vector<float> level(48000, 0.5f);
    Morva::AudioClip* dc = MakeClip(level, false);
    source->PlayOneShot(dc, 1.0f);
    // Set after the one-shot has started, so the new volume has to reach a channel that is already
    // running.
    source->SetVolume(0.5f);
    // This block is thrown away so that the start and the volume change have settled before
    // measuring.
    Render(2048);
    std::vector<float> one = Render(2048);
    // The clip holds 48000 samples and the test renders 8192 in all, so the first one-shot is
    // still sounding when these two join it.
    source->PlayOneShot(dc, 0.5f);
    source->PlayOneShot(dc, 0.5f);
    Render(2048);
    std::vector<float> three = Render(2048);
    // 0.5 x (1 + 0.5 + 0.5) against 0.5 x 1.
    EXPECT_NEAR(three[2000] / one[2000], 2.0f, 0.02f);
}

TEST_F(AudioComponents, PitchRefusesNaNAndInfinity) {
    StartAudio();
    auto* source = Add<Morva::AudioSource>(MakeObject("speaker"));
    // A known good pitch that both refused values must leave in place.
    source->SetPitch(1.5f);
    CapturedLog log;
    source->SetPitch(std::nanf(""));
    // Infinity is not NaN, so it takes a check and a message of its own.
    source->SetPitch(INFINITY);
    EXPECT_FLOAT_EQ(source->GetPitch(), 1.5f);
    EXPECT_EQ(log.Count("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!"), 1u);
    EXPECT_EQ(log.Count("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"), 1u);
}

// Walks each rolloff mode through its ordinary range and its edges. Every row sets mode and both
// distances, so nothing carries over from the row before.
TEST_F(AudioComponents, RolloffGainTable) {
    StartAudio();
    auto* source = Add<Morva::AudioSource>(MakeObject("speaker"));
    source->CheckConsistency();  // the rolloff curve gets its two keys
    struct Case {
        int mode;
        float minD, maxD, distance, gain;
    };
    // Mode 0 gives 1 / 4 = 0.25 and stays at 1 for tiny distances. Mode 1 gives (11 - 6) / (11 -
    // 1) = 0.5 and 0 beyond the maximum; with both limits at 5 the divisor would be zero, yet a
    // distance of 3 must still give 1. Mode 2 reads its curve at 5 of 10, and mode 3 stays at 1
    // even far past the maximum.
    const Case cases[] = {
        {0, 1, 500, 0.0000001f, 1.0f}, {0, 1, 500, 4.0f, 0.25f}, {0, 2, 500, 1.0f, 1.0f},
        {1, 1, 11, 6.0f, 0.5f},        {1, 5, 5, 3.0f, 1.0f},    {1, 1, 11, 20.0f, 0.0f},
        {2, 0, 10, 5.0f, 0.5f},        {2, 0, 10, 0.0f, 1.0f},   {3, 1, 2, 100.0f, 1.0f},
    };
    for (const Case& c : cases) {
        source->SetRolloffMode(c.mode);
        source->SetMinDistance(c.minD);
        source->SetMaxDistance(c.maxD);
        EXPECT_NEAR(source->GetRolloffGain(c.distance), c.gain, 1e-5f) << c.mode << " at " << c.distance;
    }
}

TEST_F(AudioComponents, ConsistencyClampsTheSourceAndRefillsItsCurves) {
    StartAudio();
    auto* source = Add<Morva::AudioSource>(MakeObject("speaker"));
    // Writes past the setters, as loaded data could, to leave one key out of range and another
    // curve empty.
    source->GetPanLevelCurve().GetKeysForWriting()[0].value = 2.0f;
    source->GetRolloffCurve().GetKeysForWriting().clear();
    source->CheckConsistency();
    EXPECT_FLOAT_EQ(source->GetPanLevelCurve().GetKey(0).value, 1.0f);
    ASSERT_EQ(source->GetRolloffCurve().GetKeyCount(), 2);
    source->SetAudioClip(MakeClip(Sine(440, 48000, 480), false));
    int clip = source->GetAudioClipInstanceID();
    // Reset restores the curves to two, one and one keys but keeps the assigned clip.
    source->Reset();
    EXPECT_EQ(source->GetAudioClipInstanceID(), clip);
    EXPECT_EQ(source->GetRolloffCurve().GetKeyCount(), 2);
    EXPECT_EQ(source->GetPanLevelCurve().GetKeyCount(), 1);
    EXPECT_EQ(source->GetSpreadCurve().GetKeyCount(), 1);
}

// Checks the layout the source describes for its serialized data; readers depend on the curve's
// type name and version.
TEST_F(AudioComponents, SourceCurveFieldsDescribeVersionTwoCurves) {
    StartAudio();
    auto* source = Add<Morva::AudioSource>(MakeObject("speaker"));
    TypeTree root;
    TypeTreeTransfer transfer(root, 0, source, sizeof(Morva::AudioSource));
    source->TransferTypeTree(transfer);
    const TypeTree& base = root.m_Children.empty() ? root : root;
    const TypeTree* curve = nullptr;
    for (const TypeTree& child : base.m_Children.empty() ? root.m_Children : base.m_Children)
        if (child.m_Name == "rolloffCustomCurve") curve = &child;
    // The field may lie one level lower, under the root's first child, so that level is searched
    // when the first search finds nothing.
    if (curve == nullptr && !root.m_Children.empty())
        for (const TypeTree& child : root.m_Children[0].m_Children)
            if (child.m_Name == "rolloffCustomCurve") curve = &child;
    // Stops the test here, since the checks below dereference the pointer.
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->m_Type, "AnimationCurve");
    EXPECT_EQ(curve->m_Version, 2);
    EXPECT_EQ(curve->m_Children[0].m_MetaFlag & 1u, 1u);
}

TEST_F(AudioComponents, FilterClampsAndReverbPresets) {
    StartAudio();
    Morva::GameObject* go = MakeObject("effects");
    auto* echo = Add<AudioEchoFilter>(go);
    // The echo delay is held between 10 and 5000: 5 is raised and 6000 is lowered.
    echo->m_Delay = 5;
    echo->CheckConsistency();
    EXPECT_EQ(echo->m_Delay, 10u);
    echo->m_Delay = 6000;
    echo->CheckConsistency();
    EXPECT_EQ(echo->m_Delay, 5000u);
    auto* chorus = Add<AudioChorusFilter>(go);
    chorus->m_Delay = 0;
    chorus->CheckConsistency();
    EXPECT_FLOAT_EQ(chorus->m_Delay, 0.1f);

    auto* reverb = Add<AudioReverbFilter>(go);
    reverb->m_RoomRolloff = 55.0f;  // kept as read: it has no range and no use
    reverb->m_DryLevel = -20000;
    reverb->CheckConsistency();
    EXPECT_FLOAT_EQ(reverb->m_RoomRolloff, 55.0f);
    EXPECT_FLOAT_EQ(reverb->m_DryLevel, -10000.0f);
    // A preset overwrites the filter's own fields during Update, so the 9.0 set below is replaced
    // by the preset's 0.40.
    reverb->m_ReverbPreset = 3;
    reverb->m_DecayTime = 9.0f;
    reverb->Update();
    EXPECT_FLOAT_EQ(reverb->m_DecayTime, 0.40f);
    EXPECT_FLOAT_EQ(reverb->m_RoomHF, -454.0f);
    float sent = 0;
    ASSERT_NE(reverb->GetDSP(), nullptr);
    // Reads the value back from the unit, which shows that the preset reached the kit and not just
    // the component's field.
    reverb->GetDSP()->getParameter(3, &sent);
    EXPECT_FLOAT_EQ(sent, 0.40f);
    reverb->m_ReverbPreset = 27;
    reverb->Update();
    EXPECT_FLOAT_EQ(reverb->m_DecayTime, 0.40f);  // user settings keep what the preset wrote

    auto* lowPass = Add<AudioLowPassFilter>(go);
    lowPass->Reset();
    ASSERT_EQ(lowPass->m_LowpassLevelCustomCurve.GetKeyCount(), 1);
    // The default curve has one key, from a cutoff of 5000 over a range of 22000: 1 - 5000 / 22000
    // is about 0.773.
    EXPECT_NEAR(lowPass->m_LowpassLevelCustomCurve.GetKey(0).value, 1.0f - 5000.0f / 22000.0f, 1e-6f);
    // Disabled filters keep their unit, bypassed.
    lowPass->SetEnabled(false);
    bool bypass = false;
    ASSERT_NE(lowPass->GetDSP(), nullptr);
    lowPass->GetDSP()->getBypass(&bypass);
    EXPECT_TRUE(bypass);
}

TEST_F(AudioComponents, ReverbZonePresetsAndClamps) {
    StartAudio();
    auto* zone = Add<AudioReverbZone>(MakeObject("zone"));
    ASSERT_NE(zone->GetReverb(), nullptr);
    zone->m_ReverbPreset = 3;
    zone->m_DecayTime = 7.0f;
    zone->m_RoomRolloffFactor = 4.0f;
    // For a zone the preset is applied on awake: the decay time of 7.0 becomes 0.40 and the
    // rolloff factor of 4.0 becomes 0.
    zone->AwakeAfterLoad(0);
    EXPECT_FLOAT_EQ(zone->m_DecayTime, 0.40f);
    EXPECT_FLOAT_EQ(zone->m_RoomRolloffFactor, 0.0f);
    // With preset 27 the zone's own values stand, so the room level of -500 must arrive at the kit
    // unchanged.
    zone->m_ReverbPreset = 27;
    zone->m_Room = -500;
    zone->AwakeAfterLoad(0);
    AudioKit::ReverbProperties sent;
    zone->GetReverb()->getProperties(&sent);
    EXPECT_EQ(sent.room, -500);
    EXPECT_EQ(sent.flags, 0x33Fu);
    zone->m_MinDistance = -3;
    zone->m_MaxDistance = -5;
    // Negative distances are raised to zero.
    zone->CheckConsistency();
    EXPECT_FLOAT_EQ(zone->m_MinDistance, 0.0f);
    EXPECT_FLOAT_EQ(zone->m_MaxDistance, 0.0f);
    // The pointer is kept because disabling must only deactivate the reverb; enabling the zone
    // again has to reuse the same object.
    AudioKit::Reverb* reverb = zone->GetReverb();
    zone->SetEnabled(false);
    bool active = true;
    reverb->getActive(&active);
    EXPECT_FALSE(active);
    zone->SetEnabled(true);
    EXPECT_EQ(zone->GetReverb(), reverb);
    reverb->getActive(&active);
    EXPECT_TRUE(active);
}

TEST_F(AudioComponents, ToneAtHalfVolumeRendersItsLevel) {
    StartAudio();
    auto* source = Add<Morva::AudioSource>(MakeObject("speaker"));
    source->SetAudioClip(MakeClip(Sine(1000, 48000, 48000), false));
    source->SetLoop(true);
    source->SetVolume(0.5f);
    source->Play();
    Frame();
    // Rendered and dropped so that the start of the sound is not part of the measurement.
    Render(4800);
    // At 1000 Hz one period is 48 samples, so 9600 samples hold exactly 200 periods and no partial
    // period distorts the level.
    std::vector<float> block = Render(9600);
    // The RMS of a sine is its peak over the square root of two, so half volume gives about 0.354,
    // and both channels must carry that full level.
    const double expected = 0.5 / std::sqrt(2.0);
    EXPECT_NEAR(ChannelRms(block, 2, 0), expected, expected * 0.01);
    EXPECT_NEAR(ChannelRms(block, 2, 1), expected, expected * 0.01);
}

TEST_F(AudioComponents, ScriptFilterInvertsTheSourceAndSurvivesAThrowingBlock) {
    StartAudio();
    Morva::GameObject* go = MakeObject("inverted");
    auto* source = Add<Morva::AudioSource>(go);
    Morva::MonoBehaviour* script = AddScriptFilter(go);
    ASSERT_NE(script, nullptr);
    // With a constant 0.5 as input, the sign of any later sample tells whether the script filter
    // ran: -0.5 when it did, 0.5 when it was bypassed.
    source->SetAudioClip(MakeClip(std::vector<float>(48000, 0.5f), false));
    source->SetLoop(true);
    source->Play();
    Frame();
    Render(2048);
    std::vector<float> block = Render(2048);
    EXPECT_NEAR(block[2000], -0.5f, 0.01f);
    ASSERT_NE(GetScriptAudioFilter(script, false), nullptr);
    // One block throws: it is logged, and the blocks after it are inverted again.
    CapturedLog log;
    // The count of blocks so far selects the next block as the one that throws.
    ScriptFilterCounters::throwOnBlock = ScriptFilterCounters::blocks.load();
    Render(2048);
    Render(2048);
    // Measured after two further renders, so the failed block is past and only the filter's
    // recovery is seen.
    block = Render(2048);
    // Exactly one exception: a throwing block is counted but does not switch the filter off.
    EXPECT_EQ(GetScriptAudioFilter(script, false)->GetExceptionCount(), 1);
    EXPECT_NEAR(block[2000], -0.5f, 0.01f);
    // Disabled: the unit is bypassed and the samples pass as they are.
    script->SetEnabled(false);
    // The update and the dropped render let the bypass take effect before samples are read.
    Frame();
    Render(4096);
    block = Render(2048);
    EXPECT_NEAR(block[2000], 0.5f, 0.01f);
}

// Destroys filtered objects while another thread mixes without a break, so teardown and the script
// callback compete for the same filter.
TEST_F(AudioComponents, DestroyingAScriptFilterWaitsForTheMixer) {
    StartAudio();
    std::atomic<bool> stop{false};
    std::thread mixer([&] {
        // Room for 512 frames of two interleaved channels.
        std::vector<float> out(2 * 512);
        while (!stop) m_Manager->GetFMODSystem()->renderSamples(out.data(), 512);
    });
    // Repeated because one round may miss the overlap between destroying and mixing.
    for (int round = 0; round < 20; ++round) {
        Morva::GameObject* go = MakeObject("listener");
        Add<AudioListener>(go);
        auto* source = Add<Morva::AudioSource>(go);
        Morva::MonoBehaviour* script = AddScriptFilter(go);
        ASSERT_NE(script, nullptr);
        source->SetAudioClip(MakeClip(std::vector<float>(4800, 0.25f), false));
        source->Play();
        // Gives the mixer time to run blocks through the new filter before its object goes away.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        DestroyObjectImmediate(go, true);
        m_Objects.pop_back();
        m_Objects.pop_back();
    }
    stop = true;
    // The mixer thread uses the manager and this test's locals by reference, so it has to end
    // before they do.
    mixer.join();
    // Guards against an empty success: without a filtered block, no overlap would have been tried.
    EXPECT_GT(ScriptFilterCounters::blocks.load(), 0);
}

// A clip streamed from the resource file must name a file of the data folder, and its range must
// lie inside that file.
TEST_F(AudioComponents, StreamedClipResourceIsChecked) {
    StartAudio();
    // The process id keeps test runs going on at the same time out of each other's files.
    const std::string folder = ::testing::TempDir() + std::to_string(::getpid()) + "-audio_data";
    mkdir(folder.c_str(), 0700);
    Morva::AudioClip::SetDataFolder(folder);
    const std::string inside = folder + "/sharedassets0.resS";
    const std::string outside = ::testing::TempDir() + std::to_string(::getpid()) + "-elsewhere.resS";
    std::vector<uint8_t> wav = AudioKitTest::MakeWav16(Sine(440, 48000, 4800), 1, 48000);
    // Both files get the same valid contents, so the outside one can be refused only for where it
    // lies.
    for (const std::string& path : {inside, outside}) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(wav.data(), 1, wav.size(), f);
        std::fclose(f);
    }
    struct Case {
        const std::string* path;
        uint32_t offset, size;
        bool accepted;
    };
    const uint32_t n = uint32_t(wav.size());
    // Offset 8 with the full size runs 8 bytes past the end. For 0xFFFFFFF0 + 64, a 32-bit sum
    // would wrap to 48 and seem to fit, so the range check must not wrap.
    const Case cases[] = {
        {&inside, 0, n, true}, {&inside, 8, n, false}, {&inside, 0xFFFFFFF0u, 64, false}, {&outside, 0, n, false}};
    for (const Case& c : cases) {
        // The clip is written out by hand in the order the transfer reads it; a change to the
        // serialized fields must be repeated here.
        std::vector<uint8_t> bytes;
        auto put32 = [&](uint32_t v) { AudioKitTest::PutLE32(bytes, v); };
        put32(0);                                 // empty name
        put32(0);                                 // format
        put32(20);                                // type
        bytes.insert(bytes.end(), {0, 0, 0, 0});  // 3D, hardware, alignment
        put32(2);                                 // streamed from the resource file
        // The size comes before the offset in the data, the reverse of their order in the case
        // table.
        put32(c.size);
        put32(c.offset);
        MemoryCacheReader cache(bytes);
        CachedReader reader;
        reader.InitRead(cache, 0, bytes.size());
        ResourceImage image(c.path->c_str(), true);
        ResourceImage* images[CachedReader::kResourceImageCount] = {&image, nullptr, nullptr};
        reader.SetResourceImages(images);
        BinaryReadTransfer transfer(0);
        transfer.SetReader(reader);
        Morva::AudioClip* clip = CreateObject<Morva::AudioClip>(MemoryLabel::Audio);
        m_Objects.push_back(clip->GetInstanceID());
        CapturedLog log;
        clip->TransferBinaryRead(transfer);
        reader.End();
        // A refused clip keeps no resource path, so the load further down has nothing to open.
        EXPECT_EQ(!clip->GetResourcePath().empty(), c.accepted) << *c.path << " " << c.offset;
        EXPECT_EQ(log.Count("cannot be streamed"), c.accepted ? 0u : 1u);
        if (c.accepted) {
            EXPECT_TRUE(clip->LoadFMODSound());
            // 4800 samples at 48000 a second last 0.1 s.
            EXPECT_NEAR(clip->GetLength(), 0.1f, 0.001f);
        } else {
            EXPECT_FALSE(clip->LoadFMODSound());  // silent, no channel
        }
    }
    // The data folder belongs to the class and not to one clip, so it is replaced here to keep it
    // out of later tests.
    Morva::AudioClip::SetDataFolder("");
    std::error_code ignored;
    // The overload with an error code does not throw on a file system error, so a failed cleanup
    // does not fail the test.
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::remove(outside, ignored);
}

}  // namespace

namespace {

TEST_F(AudioComponents, SessionCategoryFollowsThePlayerSettings) {
    struct Case {
        bool recording, overrideMusic;
        uint32_t category;
        bool mix;
    };
    // Recording decides the category first and gives 4; otherwise overriding music gives 2, and
    // neither gives 1. Mixing depends on the override alone and is its opposite, even while
    // recording.
    const Case cases[] = {
        {false, false, 1, true}, {false, true, 2, false}, {true, false, 4, true}, {true, true, 4, false}};
    for (const Case& c : cases) {
        PlayerSettings* settings = CreateObject<PlayerSettings>();
        settings->prepareIOSForRecording = c.recording;
        settings->overrideIPodMusic = c.overrideMusic;
        // The settings must be registered before StartAudio, which makes the session request from
        // them.
        SetGlobalManagerAt(kPlayerSettings, settings);
        // Drops the request of the round before, so the values read below come from this start.
        ResetAudioSessionRequest();
        StartAudio();
        AudioSessionRequest request = GetAudioSessionRequest();
        EXPECT_EQ(request.category, c.category);
        EXPECT_EQ(request.mixWithOthers, c.mix);
        EXPECT_FALSE(request.forceSpeaker);
        uint32_t category = 0;
        uint8_t speaker = 1, mix = 0;
        // The kit keeps its own copy of the request, and it must name the same category.
        ASSERT_TRUE(m_Manager->GetFMODSystem()->GetSessionRequest(&category, &speaker, &mix));
        EXPECT_EQ(category, c.category);
        // The manager goes before the settings it was started with, and both slots are cleared so
        // that the next round begins empty.
        SetGlobalManagerAt(kAudioManager, nullptr);
        DestroySingleObject(m_Manager);
        m_Manager = nullptr;
        SetGlobalManagerAt(kPlayerSettings, nullptr);
        DestroySingleObject(settings);
    }
}

}  // namespace

namespace {

TEST_F(AudioComponents, SourceWithoutClipPlaysOnlyAScriptFilter) {
    StartAudio();
    Morva::GameObject* plain = MakeObject("plain");
    auto* silent = Add<Morva::AudioSource>(plain);
    {
        CapturedLog log;
        silent->Play();  // nothing to play, nothing to say
        Add<AudioLowPassFilter>(plain);
        silent->Play();  // a built-in filter cannot be the sound
        // One message for two Play calls: the first, with no filter present, logs nothing.
        EXPECT_EQ(log.Count("Only custom filters can be played."), 1u);
        EXPECT_FALSE(silent->IsPlaying());
    }
    Morva::GameObject* generator = MakeObject("generator");
    // The script filter is added before the source, because the source starts playing as it is
    // added and looks for its sound then.
    Morva::MonoBehaviour* script = AddScriptFilter(generator);
    auto* source = Add<Morva::AudioSource>(generator);  // plays on awake: the script filter is the sound
    ASSERT_NE(source->GetGeneratorDSP(), nullptr);
    AudioCustomFilter* filter = GetScriptAudioFilter(script, false);
    ASSERT_NE(filter, nullptr);
    // Source and filter refer to each other while playing, and stopping has to undo both links.
    EXPECT_EQ(filter->GetPlayingSource(), source);
    EXPECT_TRUE(source->IsPlaying());
    Render(1024);
    EXPECT_GT(ScriptFilterCounters::blocks.load(), 0);
    source->Stop(true);
    EXPECT_EQ(filter->GetPlayingSource(), nullptr);
    EXPECT_EQ(source->GetGeneratorDSP(), nullptr);
    // A stopped source can take up the same filter again.
    source->Play();
    EXPECT_EQ(filter->GetPlayingSource(), source);
    // Destroying the script filter stops the source it generates for.
    DestroyObjectImmediate(script, true);
    EXPECT_FALSE(source->IsPlaying());
    // The source must drop its unit along with the script, or it would keep a pointer to a
    // destroyed filter.
    EXPECT_EQ(source->GetGeneratorDSP(), nullptr);
}

}  // namespace

namespace {

// Sound creation also runs on the loading thread: the last error is written there while the main
// thread reads it (run under ThreadSanitizer to see the guard).
TEST_F(AudioComponents, LastErrorIsWrittenFromTheLoadingThreadUnderItsGuard) {
    StartAudio();
    // Filler bytes that match no sound format, so every creation fails with the same error.
    std::vector<uint8_t> junk(512, 0x5A);
    std::atomic<bool> done{false};
    std::atomic<size_t> reads{0};
    // The loader keeps writing until the main thread has read a few times, so the two overlap even
    // when the machine is busy and the loader would otherwise finish before the first read.
    std::thread loader([&] {
        for (int i = 0; i < 200 || reads.load() < 20; ++i) {
            AudioKit::CreateSoundExInfo info;
            info.length = unsigned(junk.size());
            EXPECT_EQ(m_Manager->CreateFMODSound(junk.data(), info, AudioKit::kOpenMemory, false), nullptr);
        }
        done = true;
    });
    while (!done) {
        // Kept as a string of its own, so the comparison below does not read text the loader may
        // be replacing.
        std::string text = m_Manager->GetLastErrorString();
        // Empty is allowed because the first read can come before the first failure; any other
        // text would be a partly written message.
        EXPECT_TRUE(text.empty() || text == "Unsupported file or audio format.") << text;
        ++reads;
    }
    // After the join no one writes the error any more, so the final code can be checked.
    loader.join();
    EXPECT_EQ(m_Manager->GetLastErrorCode(), AudioKit::kErrFormat);
    // Holds because the loader's loop cannot end before 20 reads have been counted.
    EXPECT_GE(reads.load(), 20u);
}

}  // namespace
