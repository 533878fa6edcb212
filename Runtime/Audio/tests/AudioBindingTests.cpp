/*
 * Calls the script-facing audio functions directly and checks their effect on the native source
 * and clip. The single test takes wrappers for both objects and then works through clip, volume,
 * pitch, delayed play, one-shot and pause, with later steps relying on the state left by earlier
 * ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/tests/AudioTestSupport.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/audio/tests/WavFixture.h"
#include "scripting-api/audio/Audio.h"
#include "scripting-api/bindings/AudioBindings.h"
#include "scripting-api/object/GameObject.h"

using namespace audiotest;

namespace {

class AudioBindings : public AudioWorldTest {};

// The native bodies of the audio internal calls, reached through engine-object wrappers.
TEST_F(AudioBindings, BodiesDriveTheSourceAndTheClip) {
    StartAudio();
    Morva::GameObject* go = MakeObject("speaker");
    auto* source = Add<Morva::AudioSource>(go);
    Morva::AudioClip* clip = MakeClip(AudioKitTest::Sine(440, 48000, 48000), false);
    auto* self = static_cast<MorvaEngine::AudioSource*>(GetScriptingWrapper(source));
    auto* clipWrapper = static_cast<MorvaEngine::AudioClip*>(GetScriptingWrapper(clip));
    if (self == nullptr || clipWrapper == nullptr) GTEST_SKIP() << "no managed wrapper class for audio objects yet";
    MorvaEngine::AudioSource_set_clip(self, clipWrapper);
    EXPECT_EQ(source->GetAudioClip(), clip);
    EXPECT_NEAR(MorvaEngine::AudioClip_get_length(clipWrapper), 1.0f, 0.001f);
    // A volume above 1 is stored as 1.
    MorvaEngine::AudioSource_set_volume(self, 2.0f);
    EXPECT_FLOAT_EQ(MorvaEngine::AudioSource_get_volume(self), 1.0f);
    MorvaEngine::AudioSource_set_pitch(self, 0.5f);
    {
        CapturedLog log;
        // The binding refuses NaN with its own wording, different from the message of the native
        // setter, and the pitch of 0.5 must survive.
        MorvaEngine::AudioSource_set_pitch(self, std::nanf(""));
        EXPECT_EQ(log.Count("Attempt to set pitch to NaN value from script ignored!"), 1u);
    }
    EXPECT_FLOAT_EQ(MorvaEngine::AudioSource_get_pitch(self), 0.5f);
    // A delay of 44100 samples starts one second after the manager's next update.
    {
        CapturedLog log;
        // The script argument counts samples at 44100 a second whatever the mixer's rate, so 44100
        // means one second, which is 48000 ticks of the mixer clock.
        MorvaEngine::AudioSource_Play(self, 44100);
        EXPECT_EQ(log.Count("Use PlayDelayed instead!"), 1u);
    }
    Frame();
    unsigned hi = 0, lo = 0, clockHi = 0, clockLo = 0;
    source->GetChannel().getDelay(AudioKit::kDelayDSPClockStart, &hi, &lo);
    m_Manager->GetFMODSystem()->getDSPClock(&clockHi, &clockLo);
    // Comparing only the low words is enough: unsigned addition wraps just as the low half of the
    // clock does.
    EXPECT_EQ(lo, clockLo + 48000u);
    // A source still waiting for its scheduled start already counts as playing.
    EXPECT_EQ(MorvaEngine::AudioSource_get_isPlaying(self), 1);
    MorvaEngine::AudioSource_PlayOneShot(self, nullptr, 1.0f);  // nothing, no exception
    EXPECT_TRUE(source->GetOneShots().empty());
    MorvaEngine::AudioSource_INTERNAL_CALL_Pause(self);
    EXPECT_EQ(MorvaEngine::AudioSource_get_isPlaying(self), 0);
    // Priorities above 255 are stored as 255.
    MorvaEngine::AudioSource_set_priority(self, 400);
    EXPECT_EQ(source->GetPriority(), 255);
    MorvaEngine::AudioSource_set_playOnAwake(self, 0);
    EXPECT_FALSE(source->GetPlayOnAwake());
    // The game object's audio property must return the very wrapper obtained earlier, not a second
    // one for the same source.
    EXPECT_EQ(MorvaEngine::GameObject_get_audio(static_cast<MorvaEngine::GameObject*>(GetScriptingWrapper(go))), self);
}

}  // namespace
