// The sound facade over the sound-event engine, heard through the audio kit's loopback device:
// music switching and suppression, the two bank lists and the memory retry, effect posts and their
// playing ids, volumes, suspend, the "Init.bnk" copy and the argument errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "framework/core/platform/Platform.h"
#include "framework/network/tests/NetworkTestSupport.h"
#include "framework/services/tests/ServicesWorld.h"
#include "framework/sound/Sound.h"
#include "platform/audio/AudioKit.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundEngine.h"
#include "platform/audio/binding/SoundKit.h"
#include "platform/audio/tests/WavFixture.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/ios/AudioSession.h"
#include "platform/ios/SystemServices.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"

namespace soundtest {
namespace {

using networktest::LogCapture;
using Pinwale::Wwise::BankResponceDelegate;
using Pinwale::Wwise::Sound;

System::String* Text(const char* s) { return System::String::New(s); }
std::string Utf8(System::String* s) { return s != nullptr ? s->ToUTF8() : std::string("<null>"); }

// RMS of a sine is its peak over the square root of two, so the banks' 0.5 tones measure about
// 0.354 at full volume. Expected levels below are multiples of this.
const double kToneRms = 0.5 / std::sqrt(2.0);

// The medium is an index into the bank's media in the order they were pushed, so Bank has to add
// the tone before the blip.
soundengine::BankAction Play(uint32_t medium, bool looping, const char* volume) {
    soundengine::BankAction a;
    a.medium = medium;
    a.looping = looping;
    a.volumeParameter = volume;
    return a;
}

// A bank of one looping tone per event name (media 0) and one 20 ms blip (medium 1).
std::vector<uint8_t> Bank(const char* name, std::vector<std::string> loopingEvents, const char* blipEvent,
                          const char* volume) {
    // Volumes run from 0 to 100. Tests that set no volume expect the tone at full level, so the
    // parameter has to start at 100.
    soundengine::SoundBankData bank;
    bank.name = name;
    bank.parameters.push_back(soundengine::BankParameter{volume, 0.0f, 100.0f, 100.0f});
    // One second at 48 kHz holds exactly 1000 cycles of the 1000 Hz tone. The last sample
    // therefore leads back into the first and the loop adds no click that would shift the measured
    // RMS.
    bank.media.push_back(soundengine::BankMedium{
        "tone", AudioKitTest::MakeWav16(AudioKitTest::Sine(1000.0f, 48000, 48000, 0.5f), 1, 48000)});
    // 960 frames at 48000 per second give the 20 ms. A test can render past the end of this sound
    // within one block.
    bank.media.push_back(soundengine::BankMedium{
        "blip", AudioKitTest::MakeWav16(AudioKitTest::Sine(500.0f, 48000, 960, 0.5f), 1, 48000)});
    for (const std::string& e : loopingEvents)
        bank.events.push_back(soundengine::BankEvent{e, {Play(0, true, volume)}});
    // With a null blip name the medium is still written, but no event refers to it.
    if (blipEvent) bank.events.push_back(soundengine::BankEvent{blipEvent, {Play(1, false, volume)}});
    return soundengine::WriteSoundBank(bank);
}

// Runs each test on the real engine with manual rendering: no sound advances until Hear asks for
// samples. Folders, environment, audio route and engine are process-wide, so SetUp establishes
// them and TearDown puts them back for the next test.
class SoundFacadeTest : public ::testing::Test {
  protected:
    // The order matters: folders and environment come first because Initialize looks for Init.bnk
    // through them, then the engine has to be up, then the bank files have to exist before a test
    // loads one.
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/morva-sound-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        ios::SetDocumentsFolder(root_ + "/Documents");
        ios::SetBundleFolder(root_ + "/Bundle");
        environment_.SetHomeDirectory(root_ + "/Home");
        ios::SetAppEnvironment(&environment_);
        // Follows the change of environment, here and in TearDown, so that values cached under the
        // previous folders are not used with the new ones.
        Pinwale::IosPlatform::ResetCachedValues();
        ResetAudioSessionRoute();
        frames_.Start();
        // Switched on before the initializer component brings the engine up, as the tests pull the
        // samples themselves.
        SoundKit::SoundEngine::SetManualRenderForTests(true);
        initializer_ = managed::New<MorvaEngine::GameObject>(Text("SoundEngine"));
        initializer_->AddComponent<SoundKit::SoundInitializer>();
        ASSERT_TRUE(SoundKit::SoundEngine::IsInitialized());
        const std::string banks = root_ + "/Documents/Audio/";
        Write(banks + "SE_A.bnk", Bank("SE_A", {"Play_SE_TONE"}, "Play_SE_BLIP", "VOL_SE_MASTER"));
        Write(banks + "SE_C.bnk", Bank("SE_C", {"Play_SE_OTHER"}, nullptr, "VOL_SE_MASTER"));
        Write(banks + "BGM_1.bnk", Bank("BGM_1", {"Play_BGM_1"}, nullptr, "VOL_BGM_MASTER"));
        Write(banks + "BGM_2.bnk", Bank("BGM_2", {"Play_BGM_2"}, nullptr, "VOL_BGM_MASTER"));
        // Taking the records also empties them. This drops what the engine's start-up recorded.
        soundengine::TakeCallRecords();
        sound_ = Sound::get_Instance();
        // The mapping the facade asks for an event's bank. An unlisted name gives null, which the
        // argument-error test relies on; a null event name becomes "<null>" and is unlisted too.
        sound_->Initialize(managed::NewDelegate<BankResponceDelegate>([](System::String* eventName) {
            static const std::map<std::string, std::string> banksOf = {
                {"Play_SE_TONE", "SE_A.bnk"}, {"Play_SE_BLIP", "SE_A.bnk"}, {"Play_SE_OTHER", "SE_C.bnk"},
                {"Play_BGM_1", "BGM_1.bnk"},  {"Play_BGM_2", "BGM_2.bnk"},
            };
            auto found = banksOf.find(Utf8(eventName));
            return found != banksOf.end() ? System::String::New(found->second) : nullptr;
        }));
    }
    void TearDown() override {
        // The facade goes before the engine's initializer, so it is destroyed while the engine it
        // talks to still exists. The zero-length frame then lets per-frame work run once more
        // before the frames stop.
        MorvaEngine::Object::DestroyImmediate(sound_->get_gameObject());
        MorvaEngine::Object::DestroyImmediate(initializer_);
        frames_.Frame(0.0);
        frames_.Stop();
        ResetAudioSessionRoute();
        // The environment is a member of this fixture and dies with it, so the global pointer must
        // be cleared here.
        ios::SetAppEnvironment(nullptr);
        Pinwale::IosPlatform::ResetCachedValues();
        ios::SetDocumentsFolder("");
        ios::SetBundleFolder("");
        std::filesystem::remove_all(root_);
    }
    static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The stream is a temporary: it is flushed and closed at the end of the statement, so the
        // whole file is on disk when the engine opens it. An existing file is replaced.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Renders a block of what is heard, then a frame (the engine's per-frame work runs in it).
    double Hear(unsigned frames = 4800) {
        // Two interleaved channels, so 4800 frames need 9600 floats. The RMS is taken from the
        // first channel alone.
        std::vector<float> block(size_t(frames) * 2);
        // Rendering comes before the frame, so that what happened in this block, such as a sound
        // reaching its end, can be handled by the frame that follows.
        soundengine::GetAudioSystem()->renderSamples(block.data(), frames);
        frames_.Frame(0.02);
        return AudioKitTest::ChannelRms(block, 2, 0);
    }
    // The first block is thrown away because it may hold a start, a stop or a volume change
    // partway through; the second is measured at a steady level.
    double Settled() {
        Hear();
        return Hear();
    }
    // Name and id are joined, as in "Play_BGM_2#7", so a test can tell two posts of the same event
    // apart.
    std::vector<std::string> Playing() {
        std::vector<std::string> out;
        for (const soundengine::PlayingInstance& p : soundengine::GetPlayingInstances())
            out.push_back(p.eventName + "#" + std::to_string(p.playingId));
        return out;
    }
    // Keeps the list's own order, which the load and reload tests compare against the order of the
    // preloads.
    static std::vector<std::string> Keys(managed::Dictionary<System::String*, System::String*>* list) {
        std::vector<std::string> out;
        for (auto& entry : *list) out.push_back(Utf8(entry.key));
        return out;
    }
    static uint32_t IdOf(managed::Dictionary<System::String*, uint32_t>* list, const char* key) {
        uint32_t value = 0xFFFFFFFFu;
        list->TryGetValue(Text(key), &value);
        return value;
    }
    static size_t Count(const std::vector<std::string>& records, const std::string& prefix) {
        size_t n = 0;
        for (const std::string& r : records) n += r.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    std::string root_;
    ios::RecordingAppEnvironment environment_;
    servicestest::EngineFrames frames_;
    MorvaEngine::GameObject* initializer_ = nullptr;
    // Not owned through this pointer: the facade is a component, and TearDown ends it by
    // destroying its game object.
    Sound* sound_ = nullptr;
};

// Covers the three outcomes of PlayBGM: the same name is ignored, a new name replaces the old
// music, and a request while other audio plays is dropped. An id of 0 stands for no music.
TEST_F(SoundFacadeTest, MusicPlaysOneEventAtATimeAndNotOverOtherAudio) {
    sound_->PlayBGM(Text("Play_BGM_1"), nullptr);
    EXPECT_EQ(Utf8(sound_->get_CurBgmName()), "Play_BGM_1");
    const uint32_t first = sound_->get_PlayingBgmId();
    ASSERT_NE(first, 0u);
    EXPECT_NEAR(Settled(), kToneRms, kToneRms * 0.05);
    EXPECT_EQ(Keys(sound_->get_BankIdListBGM()), std::vector<std::string>{"BGM_1.bnk"});

    // Emptied first, so the check after the second PlayBGM sees that call's records alone.
    soundengine::TakeCallRecords();
    sound_->PlayBGM(Text("Play_BGM_1"), nullptr);  // the same music keeps playing
    EXPECT_TRUE(soundengine::TakeCallRecords().empty());
    EXPECT_EQ(sound_->get_PlayingBgmId(), first);

    sound_->PlayBGM(Text("Play_BGM_2"), nullptr);  // another stops the first
    // A block has to be rendered before the stopped music leaves the engine's list of playing
    // instances.
    Hear();
    EXPECT_EQ(Playing(), std::vector<std::string>{"Play_BGM_2#" + std::to_string(sound_->get_PlayingBgmId())});
    EXPECT_NEAR(Hear(), kToneRms, kToneRms * 0.05);

    // The refused request must leave the state untouched too: the current name stays Play_BGM_2,
    // not the name that was asked for.
    SetOtherAudioPlaying(true);
    soundengine::TakeCallRecords();
    sound_->PlayBGM(Text("Play_BGM_1"), nullptr);
    EXPECT_TRUE(soundengine::TakeCallRecords().empty());
    EXPECT_EQ(Utf8(sound_->get_CurBgmName()), "Play_BGM_2");

    sound_->StopBGM();
    EXPECT_EQ(sound_->get_PlayingBgmId(), 0u);
    EXPECT_EQ(Utf8(sound_->get_CurBgmName()), "");
    EXPECT_LT(Settled(), 1e-4);
}

// A bank belongs to the effects list or the music list, never both. A preload into the same list
// again is silent; a preload into the other list is logged and loads nothing.
TEST_F(SoundFacadeTest, BanksLiveInOneListAndLoadOnce) {
    LogCapture capture;
    sound_->PreloadBGM(Text("BGM_1.bnk"));
    soundengine::TakeCallRecords();
    sound_->PreloadSE(Text("BGM_1.bnk"));
    EXPECT_EQ(capture.Count("Bank found in BGMList"), 1u);
    sound_->PreloadSE(Text("SE_A.bnk"));
    sound_->PreloadSE(Text("SE_A.bnk"));
    sound_->PreloadBGM(Text("SE_A.bnk"));
    EXPECT_EQ(capture.Count("Bank found in SEList"), 1u);
    // Four preloads were made since the records were emptied, yet a single load is expected: the
    // BGM_1 request, the repeat and the cross-list request must all stop before the engine.
    EXPECT_EQ(soundengine::TakeCallRecords(), std::vector<std::string>{"LoadBank SE_A.bnk pool=-1 -> Success"});
    EXPECT_EQ(Keys(sound_->get_BankIdList()), std::vector<std::string>{"SE_A.bnk"});
    // The key keeps the file name with its extension, while the value is the decimal text of the
    // id of the name without it.
    EXPECT_EQ(Utf8((*sound_->get_BankIdList()->get_Values())[0]), std::to_string(soundengine::NameId("SE_A")));

    // A failed load must not enter the list; the UnloadSE that follows finds no entry and so has
    // nothing to unload.
    sound_->PreloadSE(Text("Missing.bnk"));
    EXPECT_EQ(capture.Count("Bank Load Failure result: FileNotFound BankName:Missing.bnk"), 1u);
    sound_->UnloadSE(Text("Missing.bnk"));  // not listed: nothing
    sound_->PlayBGM(Text("Play_BGM_1"), nullptr);
    sound_->UnloadBGM(Text("BGM_1.bnk"));  // stops the music first
    EXPECT_EQ(sound_->get_PlayingBgmId(), 0u);
    EXPECT_TRUE(Keys(sound_->get_BankIdListBGM()).empty());
    EXPECT_EQ(soundengine::GetLoadedBanks(), std::vector<std::string>{"SE_A.bnk"});
}

// When a load runs out of memory, the facade unloads the banks of that list, forgets the playing
// ids and counts of the effects, and tries again. The scripted result makes the first attempt
// fail, and the retry succeeds.
TEST_F(SoundFacadeTest, MemoryRetryLeavesOnlyTheNewBankAndNoPlayingIds) {
    LogCapture capture;
    sound_->PlaySE(Text("Play_SE_TONE"), nullptr);
    sound_->PreloadBGM(Text("BGM_1.bnk"));
    ASSERT_NE(IdOf(sound_->get_PlayingIdList(), "Play_SE_TONE"), 0u);
    soundengine::ScriptBankLoadResult("SE_C.bnk", soundengine::kInsufficientMemory);
    sound_->PreloadSE(Text("SE_C.bnk"));
    EXPECT_EQ(capture.Count("Bank Load Not Success result:InsufficientMemory BankName:SE_C.bnk"), 1u);
    // SE_A.bnk, loaded by the earlier post, was given up to make room, so the new bank stands
    // alone.
    EXPECT_EQ(Keys(sound_->get_BankIdList()), std::vector<std::string>{"SE_C.bnk"});
    EXPECT_EQ(sound_->get_PlayingIdList()->get_Count(), 0);
    EXPECT_EQ(sound_->get_PlayingIdCtrList()->get_Count(), 0);
    EXPECT_EQ(Keys(sound_->get_BankIdListBGM()), std::vector<std::string>{"BGM_1.bnk"});  // music untouched

    // A post whose bank goes through the retry keeps its entries and is posted.
    soundengine::ScriptBankLoadResult("SE_A.bnk", soundengine::kInsufficientMemory);
    // SE_A.bnk was dropped by the retry above, so this post has to load it again. Clearing the ids
    // during the retry must not lose the entries of the post in progress: its count is 1 and its
    // id is not 0.
    sound_->PlaySE(Text("Play_SE_TONE"), nullptr);
    EXPECT_EQ(Keys(sound_->get_BankIdList()), std::vector<std::string>{"SE_A.bnk"});
    EXPECT_NE(IdOf(sound_->get_PlayingIdList(), "Play_SE_TONE"), 0u);
    EXPECT_EQ(IdOf(sound_->get_PlayingIdCtrList(), "Play_SE_TONE"), 1u);

    // Music retries free only the music list; a second failure is logged.
    soundengine::ScriptBankLoadResult("BGM_2.bnk", soundengine::kInsufficientMemory, 2);
    sound_->PreloadBGM(Text("BGM_2.bnk"));
    // Two scripted failures use up both the first attempt and the retry, giving one message each.
    // The music message writes "not Success" where the effects message has "Not Success", and the
    // match depends on it.
    EXPECT_EQ(capture.Count("Bank Load not Success result:InsufficientMemory BankName:BGM_2.bnk"), 1u);
    EXPECT_EQ(capture.Count("Bank Load Failure result: InsufficientMemory BankName:BGM_2.bnk"), 1u);
    EXPECT_TRUE(Keys(sound_->get_BankIdListBGM()).empty());
    EXPECT_EQ(Keys(sound_->get_BankIdList()), std::vector<std::string>{"SE_A.bnk"});
}

// The id list holds one id per event name, so a second post overwrites the first while the count
// goes to 2. StopSE reaches the stored id, and the earlier post plays on.
TEST_F(SoundFacadeTest, TwoPostsOfOneEffectBothPlayAndStopSEStopsTheLatest) {
    sound_->PlaySE(Text("Play_SE_TONE"), nullptr);
    const uint32_t first = IdOf(sound_->get_PlayingIdList(), "Play_SE_TONE");
    sound_->PlaySE(Text("Play_SE_TONE"), nullptr);
    const uint32_t second = IdOf(sound_->get_PlayingIdList(), "Play_SE_TONE");
    EXPECT_NE(first, second);
    EXPECT_EQ(IdOf(sound_->get_PlayingIdCtrList(), "Play_SE_TONE"), 2u);
    // Both posts begin in the same rendered block, so the equal tones are in phase and their
    // amplitudes add: 2 x 0.354, about 0.707. Rendering between the posts could shift one against
    // the other and change the sum.
    EXPECT_NEAR(Settled(), 2 * kToneRms, kToneRms * 0.1);
    sound_->StopSE(Text("Play_SE_TONE"));
    Hear();
    EXPECT_EQ(Playing(), std::vector<std::string>{"Play_SE_TONE#" + std::to_string(first)});
    // StopSE stores 0 in place of the id, and 0 makes the second StopSE below return without
    // calling the engine.
    EXPECT_EQ(IdOf(sound_->get_PlayingIdList(), "Play_SE_TONE"), 0u);
    soundengine::TakeCallRecords();
    sound_->StopSE(Text("Play_SE_TONE"));  // nothing stored: nothing stopped
    EXPECT_TRUE(soundengine::TakeCallRecords().empty());
}

TEST_F(SoundFacadeTest, StopAllEventStopsTheMusicAndTheStoredPosts) {
    // At half volume the three tones' sum peaks at 0.75, under the mix's limiter, so each is heard whole.
    sound_->SetSEVolume(50.0f);
    sound_->SetBGMVolume(50.0f);
    sound_->PlayBGM(Text("Play_BGM_1"), nullptr);
    sound_->PlaySE(Text("Play_SE_TONE"), nullptr);
    sound_->PlaySE(Text("Play_SE_OTHER"), nullptr);
    // Three tones at half volume: 3 x 0.5 x 0.354, about 0.53, with a tolerance of 5 percent.
    EXPECT_NEAR(Settled(), 1.5 * kToneRms, kToneRms * 0.075);
    sound_->StopAllEvent();
    EXPECT_LT(Settled(), 1e-4);
    EXPECT_EQ(IdOf(sound_->get_PlayingIdList(), "Play_SE_TONE"), 0u);
    EXPECT_EQ(IdOf(sound_->get_PlayingIdList(), "Play_SE_OTHER"), 0u);
    EXPECT_EQ(sound_->get_PlayingBgmId(), 0u);
    EXPECT_EQ(Utf8(sound_->get_CurBgmName()), "");
}

// The count and the stored id end differently: the end of the sound resets the count to 0, while
// the id is kept for StopSE.
TEST_F(SoundFacadeTest, EndOfTheLatestPostClearsItsCount) {
    auto* place = managed::New<MorvaEngine::GameObject>(Text("Emitter"));
    sound_->PlaySE(Text("Play_SE_BLIP"), place);
    EXPECT_EQ(IdOf(sound_->get_PlayingIdCtrList(), "Play_SE_BLIP"), 1u);
    ASSERT_EQ(soundengine::GetPlayingInstances().size(), 1u);
    // The instance id is signed, so it goes through uint32_t first: -2 becomes 4294967294 rather
    // than being sign-extended to 64 bits.
    EXPECT_EQ(soundengine::GetPlayingInstances()[0].gameObject, uint64_t(uint32_t(place->GetInstanceID())));
    // The 960-frame blip ends inside the first block of 1024. The further blocks and frames give
    // the end notice time to reach the facade.
    for (int i = 0; i < 5; ++i) Hear(1024);
    EXPECT_EQ(IdOf(sound_->get_PlayingIdCtrList(), "Play_SE_BLIP"), 0u);
    EXPECT_NE(IdOf(sound_->get_PlayingIdList(), "Play_SE_BLIP"), 0u);  // the id stays until stopped
    MorvaEngine::Object::DestroyImmediate(place);
}

TEST_F(SoundFacadeTest, VolumesAreAcceptedFromZeroToAHundredOnly) {
    struct Case {
        float volume;
        bool accepted;
    };
    // Both bounds are accepted. NaN compares false with 0 and with 100, so a check for "below 0 or
    // above 100" would let it through; the setter must reject it as well.
    const Case cases[] = {{0.0f, true},    {100.0f, true}, {37.5f, true},
                          {100.5f, false}, {-0.1f, false}, {std::nanf(""), false}};
    // Pairs each setter with its getter, so the six cases run against all three volumes.
    struct Volume {
        void (Sound::*set)(float);
        float (Sound::*get)();
    };
    const Volume volumes[] = {{&Sound::SetSEVolume, &Sound::GetSEVolume},
                              {&Sound::SetBGMVolume, &Sound::GetBGMVolume},
                              {&Sound::SetVoiceVolume, &Sound::GetVoiceVolume}};
    // Called through a local: g++ 12's vptr check of a lambda's `(member->*pmf)()` checks the member's object as
    // the enclosing class.
    Sound* sound = sound_;
    for (const Case& c : cases) {
        for (const Volume& v : volumes) {
            (sound->*v.set)(20.0f);
            // The volume was just set to 20, a value in none of the cases, so the getter shows
            // whether a rejected call left the old setting alone.
            System::Exception* e = managed::CatchManaged([&] { (sound->*v.set)(c.volume); });
            if (c.accepted) {
                EXPECT_EQ(e, nullptr) << c.volume;
            } else {
                ASSERT_NE(e, nullptr) << c.volume;
                EXPECT_EQ(managed::GetObjectClass(e), managed::ClassOf<System::ArgumentOutOfRangeException>());
                EXPECT_NE(Utf8(e->get_Message()).find("volume Value was OutOfRange"), std::string::npos);
            }
            EXPECT_EQ((sound->*v.get)(), c.accepted ? c.volume : 20.0f) << c.volume;
        }
    }
    // The master effects volume is what the banks' effects are heard at.
    sound_->SetSEVolume(50.0f);
    sound_->PlaySE(Text("Play_SE_TONE"), nullptr);
    // 50 out of 100 halves the amplitude, so the scale is linear: about 0.177.
    EXPECT_NEAR(Settled(), kToneRms * 0.5, kToneRms * 0.05);
}

// PauseBGM is not limited to the music: the effect falls silent with it, and ResumeBGM brings both
// back.
TEST_F(SoundFacadeTest, PauseSuspendsTheWholeEngine) {
    sound_->PlayBGM(Text("Play_BGM_1"), nullptr);
    sound_->PlaySE(Text("Play_SE_TONE"), nullptr);
    sound_->PauseBGM();
    EXPECT_TRUE(soundengine::IsSuspended());
    EXPECT_LT(Settled(), 1e-4);
    sound_->ResumeBGM();
    // Music and effect are the same 1000 Hz tone started in the same block, so they still add in
    // phase after the resume.
    EXPECT_NEAR(Settled(), 2 * kToneRms, kToneRms * 0.1);
}

TEST_F(SoundFacadeTest, ListOperationsUnloadReloadAndStop) {
    // SE_C goes in before SE_A so that the records below show the order of the list and not the
    // order of the names.
    sound_->PreloadSE(Text("SE_C.bnk"));
    sound_->PreloadSE(Text("SE_A.bnk"));
    sound_->PlayBGM(Text("Play_BGM_2"), nullptr);
    soundengine::TakeCallRecords();
    // The whole list is unloaded before the first bank is loaded again, so the names have to
    // outlive the clearing of the list.
    sound_->ReloadSE();
    std::vector<std::string> records = soundengine::TakeCallRecords();
    EXPECT_EQ(records, (std::vector<std::string>{"UnloadBank SE_C.bnk -> Success", "UnloadBank SE_A.bnk -> Success",
                                                 "LoadBank SE_C.bnk pool=-1 -> Success",
                                                 "LoadBank SE_A.bnk pool=-1 -> Success"}));
    // Reloading the music banks stops the music and does not start it again, which leaves the
    // current name empty.
    sound_->ReloadBGM();
    EXPECT_EQ(Utf8(sound_->get_CurBgmName()), "");
    EXPECT_EQ(Keys(sound_->get_BankIdListBGM()), std::vector<std::string>{"BGM_2.bnk"});
    sound_->UnloadAllBank();
    EXPECT_TRUE(soundengine::GetLoadedBanks().empty());
    EXPECT_TRUE(Keys(sound_->get_BankIdList()).empty());
    LogCapture capture;
    // Puts an entry in the list behind the facade's back, so the engine answers the unload with
    // IDNotFound and the failure path is reached.
    sound_->get_BankIdList()->set_Item(Text("Ghost.bnk"), Text("1"));  // listed but not loaded
    sound_->UnloadSEList();
    EXPECT_EQ(capture.Count("Unload not Success Result:IDNotFound bankName:Ghost.bnk"), 1u);
}

TEST_F(SoundFacadeTest, PreloadTakesTheNamesAnEnumeratorYields) {
    // The strings are parameters rather than captures: a coroutine copies its parameters into its
    // frame, while captures stay in the lambda object, which has to outlive the coroutine.
    static auto names = [](System::String* a, System::String* b) -> managed::Enumerator {
        co_yield a;
        co_yield b;
    };
    // No frame runs before the check, so PreloadSE has to walk the enumerator to its end before it
    // returns.
    sound_->PreloadSE(names(Text("SE_C.bnk"), Text("SE_A.bnk")));
    EXPECT_EQ(Keys(sound_->get_BankIdList()), (std::vector<std::string>{"SE_C.bnk", "SE_A.bnk"}));
    sound_->PreloadBGM(names(Text("BGM_2.bnk"), Text("BGM_1.bnk")));
    EXPECT_EQ(Keys(sound_->get_BankIdListBGM()), (std::vector<std::string>{"BGM_2.bnk", "BGM_1.bnk"}));
}

TEST_F(SoundFacadeTest, InvalidNamesRaiseArgumentNullErrors) {
    struct Case {
        void (*call)(Sound*);
        const char* text;
    };
    // An event without a bank fails on the bank name, even when the event name itself is empty;
    // PlayBGM instead checks the event name first. Capitals count: PlaySE says "Null", the others
    // "null". The cast on the last null picks the string overload over the enumerator one.
    const Case cases[] = {
        {[](Sound* s) { s->PlaySE(Text("Play_UNMAPPED"), nullptr); }, "bankName was Null"},
        {[](Sound* s) { s->PlaySE(Text(""), nullptr); }, "bankName was Null"},
        {[](Sound* s) { s->StopSE(Text("Play_UNMAPPED")); }, "bankName was null"},
        {[](Sound* s) { s->PlayBGM(nullptr, nullptr); }, "eventName was null"},
        {[](Sound* s) { s->PlayBGM(Text(""), nullptr); }, "eventName was null"},
        {[](Sound* s) { s->PreloadSE(Text("")); }, "bankName was null"},
        {[](Sound* s) { s->PreloadBGM(static_cast<System::String*>(nullptr)); }, "bankName was null"},
    };
    for (const Case& c : cases) {
        System::Exception* e = managed::CatchManaged([&] { c.call(sound_); });
        ASSERT_NE(e, nullptr) << c.text;
        EXPECT_EQ(managed::GetObjectClass(e), managed::ClassOf<System::ArgumentNullException>()) << c.text;
        // Looks for the text inside the message, which may carry more than the facade's own words.
        EXPECT_NE(Utf8(e->get_Message()).find(c.text), std::string::npos) << Utf8(e->get_Message());
    }
}

TEST_F(SoundFacadeTest, PostsWithoutAMappingRaiseNullReference) {
    // Replaces the mapping that SetUp installed with null. The three calls then fail where they
    // would ask for the bank, with a null reference and not an argument error.
    sound_->Initialize(nullptr);
    // The plus turns each lambda into a plain function pointer; without it the three have
    // different types and cannot share one list.
    for (auto call : {+[](Sound* s) { s->PlaySE(Text("Play_SE_TONE"), nullptr); },
                      +[](Sound* s) { s->StopSE(Text("Play_SE_TONE")); },
                      +[](Sound* s) { s->PlayBGM(Text("Play_BGM_1"), nullptr); }}) {
        System::Exception* e = managed::CatchManaged([&] { call(sound_); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(managed::GetObjectClass(e), managed::ClassOf<System::NullReferenceException>());
    }
}

TEST_F(SoundFacadeTest, InitBankIsCopiedFromThePackageOnlyWhenMissing) {
    const std::string persistent = root_ + "/Home/Library/Application Support/files/Audio/Init.bnk";
    // The set-up's Initialize found no bank in the package.
    EXPECT_FALSE(std::filesystem::exists(persistent));
    // Starts after SetUp, whose own Initialize also found no packaged bank, so the single message
    // counted at the end comes from the last call.
    LogCapture capture;
    const std::string packaged = root_ + "/Bundle/Data/Raw/Audio/Init.bnk";
    Write(packaged, Bank("Init", {}, nullptr, "VOL_SE_MASTER"));
    sound_->Initialize(nullptr);
    EXPECT_TRUE(std::filesystem::exists(persistent));  // at once, without waiting a frame
    EXPECT_EQ(std::filesystem::file_size(persistent), std::filesystem::file_size(packaged));
    // Different content marks the file: had the next Initialize copied again, the packaged bytes
    // would replace "kept".
    std::ofstream(persistent, std::ios::trunc) << "kept";
    sound_->Initialize(nullptr);
    std::ifstream kept(persistent);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "kept");
    // With the package copy and the persistent copy both gone there is nothing to copy from, and
    // Initialize logs the path it looked for instead of raising an error.
    std::filesystem::remove(packaged);
    std::filesystem::remove(persistent);
    sound_->Initialize(nullptr);
    EXPECT_EQ(capture.Count("Bank file not found:" + root_ + "/Bundle/Data/Raw/Audio/Init.bnk"), 1u);
    // Initializing again and again reuses the one facade object.
    EXPECT_EQ(Sound::get_Instance(), sound_);
    EXPECT_EQ(Utf8(sound_->get_gameObject()->get_name()), "Sound");
}

}  // namespace
}  // namespace soundtest
