// The sound-event engine over the audio kit: bank files (round trip and hostile input), loading
// and unloading, events heard through the loopback device, actions with fades, parameters as
// volumes, suspend, end-of-event callbacks and the call records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioKit.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundEngine.h"
#include "platform/audio/tests/WavFixture.h"

namespace {

using namespace soundengine;
using AudioKitTest::ChannelRms;
using AudioKitTest::MakeWav16;
using AudioKitTest::Sine;

BankAction PlayAction(uint32_t medium, bool looping, const char* volumeParameter = "") {
    BankAction a;
    a.kind = ActionKind::Play;
    a.medium = medium;
    a.looping = looping;
    a.volumeParameter = volumeParameter;
    return a;
}
BankAction TargetAction(ActionKind kind, const char* target, ActionScope scope = ActionScope::GameObject) {
    BankAction a;
    a.kind = kind;
    a.target = target;
    a.scope = scope;
    return a;
}

// A bank with a looping tone, a 20 ms blip, an event per action kind and the volume parameter.
SoundBankData SampleBank(const char* name = "Sample") {
    SoundBankData bank;
    bank.name = name;
    bank.parameters.push_back(BankParameter{"VOL_SE_MASTER", 0.0f, 100.0f, 100.0f});
    bank.media.push_back(BankMedium{"tone", MakeWav16(Sine(1000.0f, 48000, 48000, 0.5f), 1, 48000)});
    bank.media.push_back(BankMedium{"blip", MakeWav16(Sine(440.0f, 48000, 960, 0.5f), 1, 48000)});
    bank.events.push_back(BankEvent{"Play_TONE", {PlayAction(0, true, "VOL_SE_MASTER")}});
    bank.events.push_back(BankEvent{"Play_BLIP", {PlayAction(1, false)}});
    bank.events.push_back(BankEvent{"Stop_TONE", {TargetAction(ActionKind::Stop, "Play_TONE")}});
    bank.events.push_back(
        BankEvent{"Stop_TONE_EVERYWHERE", {TargetAction(ActionKind::Stop, "Play_TONE", ActionScope::Global)}});
    bank.events.push_back(BankEvent{"Pause_TONE", {TargetAction(ActionKind::Pause, "Play_TONE")}});
    bank.events.push_back(BankEvent{"Resume_TONE", {TargetAction(ActionKind::Resume, "Play_TONE")}});
    BankAction all;
    all.kind = ActionKind::StopAll;
    all.scope = ActionScope::Global;
    bank.events.push_back(BankEvent{"Stop_ALL", {all}});
    bank.events.push_back(BankEvent{"Set_NOTHING", {}});
    return bank;
}

TEST(SoundBankFileTest, WrittenBankReadsBackEqual) {
    SoundBankData bank = SampleBank();
    bank.events[0].actions[0].positioned = true;
    bank.events[0].actions[0].minDistance = 2.0f;
    bank.events[0].actions[0].maxDistance = 30.0f;
    bank.events[2].actions[0].transitionMs = 250;
    std::vector<uint8_t> bytes = WriteSoundBank(bank);
    SoundBankData read;
    std::string error;
    ASSERT_EQ(ReadSoundBank(bytes.data(), bytes.size(), &read, &error), BankReadStatus::Ok) << error;
    EXPECT_EQ(read.name, "Sample");
    ASSERT_EQ(read.parameters.size(), 1u);
    EXPECT_EQ(read.parameters[0].name, "VOL_SE_MASTER");
    EXPECT_EQ(read.parameters[0].maxValue, 100.0f);
    ASSERT_EQ(read.media.size(), 2u);
    EXPECT_EQ(read.media[1].data, bank.media[1].data);
    ASSERT_EQ(read.events.size(), bank.events.size());
    const BankAction& play = read.events[0].actions[0];
    EXPECT_TRUE(play.looping);
    EXPECT_TRUE(play.positioned);
    EXPECT_EQ(play.volumeParameter, "VOL_SE_MASTER");
    EXPECT_EQ(play.maxDistance, 30.0f);
    EXPECT_EQ(read.events[2].actions[0].target, "Play_TONE");
    EXPECT_EQ(read.events[2].actions[0].transitionMs, 250u);
    EXPECT_EQ(read.events[3].actions[0].scope, ActionScope::Global);
    EXPECT_TRUE(read.events[7].actions.empty());
}

void PutU32At(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
}

TEST(SoundBankFileTest, HostileFilesAreRefusedWithoutCrashing) {
    SoundBankData small;
    small.name = "S";
    small.media.push_back(BankMedium{"m", {1, 2, 3}});
    small.events.push_back(BankEvent{"E", {PlayAction(0, false)}});
    const std::vector<uint8_t> good = WriteSoundBank(small);
    SoundBankData out;
    std::string error;
    // Every truncation is refused and leaves nothing behind.
    for (size_t n = 0; n < good.size(); ++n) {
        out.name = "left over";
        EXPECT_EQ(ReadSoundBank(good.data(), n, &out, &error), BankReadStatus::Malformed) << n;
        EXPECT_TRUE(out.name.empty() && out.events.empty());
    }
    struct Case {
        const char* what;
        void (*edit)(std::vector<uint8_t>&);
        BankReadStatus expected;
    };
    // Offsets: header 12 bytes, NAME chunk 11, PARM chunk 12, then MDIA: its size at 39, count at 43,
    // the first medium's size at 50.
    const Case cases[] = {
        {"magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, BankReadStatus::Malformed},
        {"version", [](std::vector<uint8_t>& b) { PutU32At(b, 4, 2); }, BankReadStatus::WrongVersion},
        {"chunk count beyond the file", [](std::vector<uint8_t>& b) { PutU32At(b, 8, 0xFFFFFFFFu); },
         BankReadStatus::Malformed},
        {"chunk size beyond the file", [](std::vector<uint8_t>& b) { PutU32At(b, 16, 0x7FFFFFFFu); },
         BankReadStatus::Malformed},
        {"media count beyond the limit", [](std::vector<uint8_t>& b) { PutU32At(b, 43, 0xFFFFFFFFu); },
         BankReadStatus::Malformed},
        {"medium size beyond the chunk", [](std::vector<uint8_t>& b) { PutU32At(b, 50, 0xFFFFFF00u); },
         BankReadStatus::Malformed},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.edit(bytes);
        EXPECT_EQ(ReadSoundBank(bytes.data(), bytes.size(), &out, &error), c.expected) << c.what;
    }
    SoundBankData badIndex = small;
    badIndex.events[0].actions[0].medium = 1;
    std::vector<uint8_t> bytes = WriteSoundBank(badIndex);
    EXPECT_EQ(ReadSoundBank(bytes.data(), bytes.size(), &out, &error), BankReadStatus::Malformed);
    EXPECT_EQ(error, "medium index");
    SoundBankData badRange = small;
    badRange.parameters.push_back(BankParameter{"P", 5.0f, 5.0f, 5.0f});
    bytes = WriteSoundBank(badRange);
    EXPECT_EQ(ReadSoundBank(bytes.data(), bytes.size(), &out, &error), BankReadStatus::Malformed);
    SoundBankData nanDefault = small;
    nanDefault.parameters.push_back(BankParameter{"P", 0.0f, 1.0f, std::nanf("")});
    bytes = WriteSoundBank(nanDefault);
    EXPECT_EQ(ReadSoundBank(bytes.data(), bytes.size(), &out, &error), BankReadStatus::Malformed);
}

TEST(SoundBankFileTest, NameIdsIgnoreCase) {
    EXPECT_EQ(NameId("Play_SE_UI_YES"), NameId("play_se_ui_yes"));
    EXPECT_NE(NameId("Play_A"), NameId("Play_B"));
}

class SoundEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/morva-soundengine-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        folder_ = root_ + "/Audio";
        InitSettings settings;
        settings.basePath = folder_;
        settings.manualRender = true;
        ASSERT_EQ(Init(settings), kSuccess);
        WriteBank("Sample.bnk", SampleBank());
        TakeCallRecords();
    }
    void TearDown() override {
        Term();
        PostCallbacks();
        std::filesystem::remove_all(root_);
    }
    void WriteBank(const std::string& name, const SoundBankData& bank) {
        std::vector<uint8_t> bytes = WriteSoundBank(bank);
        std::ofstream(folder_ + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Renders a block, then lets the engine see what ended; the RMS of the left channel.
    double Hear(unsigned frames = 4800) {
        std::vector<float> block(size_t(frames) * 2);
        EXPECT_EQ(GetAudioSystem()->renderSamples(block.data(), frames), AudioKit::kOK);
        RenderAudio();
        return ChannelRms(block, 2, 0);
    }
    uint32_t LoadSample() {
        uint32_t id = 0;
        EXPECT_EQ(LoadBank("Sample.bnk", -1, &id), kSuccess);
        return id;
    }

    std::string root_;
    std::string folder_;
};

const double kToneRms = 0.5 / std::sqrt(2.0);

// The master volumes are declared by the initialization bank alone, as the game's banks are made: a music bank names
// its volume parameter without declaring it. Wherever "Init.bnk" is found, the first bank loaded brings it in, and the
// volume acts on the music: a slider at 0 is silence (it was the music at full level), at 50 half.
TEST_F(SoundEngineTest, TheInitBankComesFirstSoTheMasterVolumesActOnTheMusic) {
    SoundBankData init;
    init.name = "Init";
    init.parameters.push_back(BankParameter{"VOL_BGM_MASTER", 0.0f, 100.0f, 70.0f});
    SoundBankData music;
    music.name = "Music";
    music.media.push_back(BankMedium{"tune", MakeWav16(Sine(1000.0f, 48000, 48000, 0.5f), 1, 48000)});
    music.events.push_back(BankEvent{"Play_MUSIC", {PlayAction(0, true, "VOL_BGM_MASTER")}});
    WriteBank("Music.bnk", music);
    // Where the game finds it: in the bank folder once the facade has copied it there, or, before that (the sample's
    // runs), among the application's packaged banks, which the engine reads any bank from when the folder has none.
    const std::string packaged = root_ + "/Packaged";
    std::filesystem::create_directories(packaged);
    for (const bool inPackage : {false, true}) {
        SCOPED_TRACE(inPackage ? "packaged" : "in the bank folder");
        Term();
        InitSettings settings;
        settings.basePath = folder_;
        settings.packagedPath = packaged + "/";
        settings.manualRender = true;
        ASSERT_EQ(Init(settings), kSuccess);
        const std::vector<uint8_t> bytes = WriteSoundBank(init);
        const std::string at = (inPackage ? packaged : folder_) + "/Init.bnk";
        std::filesystem::remove(folder_ + "/Init.bnk");
        std::ofstream(at, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        uint32_t id = 0;
        ASSERT_EQ(LoadBank("Music.bnk", -1, &id), kSuccess);
        EXPECT_EQ(GetLoadedBanks(), (std::vector<std::string>{"Init.bnk", "Music.bnk"}));
        ASSERT_NE(PostEvent("Play_MUSIC", 1), 0u);
        const struct {
            float volume;
            double rms;
        } levels[] = {{0.0f, 0.0}, {50.0f, kToneRms * 0.5}, {100.0f, kToneRms}};
        for (const auto& level : levels) {
            ASSERT_EQ(SetParameter("VOL_BGM_MASTER", level.volume), kSuccess);
            Hear();
            EXPECT_NEAR(Hear(), level.rms, kToneRms * 0.05) << "volume " << level.volume;
        }
        // Loaded once: a later bank finds it there.
        ASSERT_EQ(LoadBank("Sample.bnk", -1, &id), kSuccess);
        EXPECT_EQ(GetLoadedBanks(), (std::vector<std::string>{"Init.bnk", "Music.bnk", "Sample.bnk"}));
        std::filesystem::remove(at);
    }
}

TEST_F(SoundEngineTest, InitMakesTheBankFolderAndLoadsBanksByFileName) {
    EXPECT_TRUE(std::filesystem::is_directory(folder_));
    const uint32_t id = LoadSample();
    EXPECT_EQ(id, NameId("Sample"));
    uint32_t again = 0;
    EXPECT_EQ(LoadBank("Sample.bnk", -1, &again), kSuccess);  // a second reference
    EXPECT_EQ(again, id);
    EXPECT_EQ(UnloadBank("Sample.bnk"), kSuccess);
    EXPECT_EQ(GetLoadedBanks(), std::vector<std::string>{"Sample.bnk"});
    EXPECT_EQ(UnloadBank("Sample.bnk"), kSuccess);
    EXPECT_TRUE(GetLoadedBanks().empty());
    EXPECT_EQ(UnloadBank("Sample.bnk"), kIDNotFound);
    EXPECT_EQ(TakeCallRecords(),
              (std::vector<std::string>{"LoadBank Sample.bnk pool=-1 -> Success",
                                        "LoadBank Sample.bnk pool=-1 -> Success", "UnloadBank Sample.bnk -> Success",
                                        "UnloadBank Sample.bnk -> Success", "UnloadBank Sample.bnk -> IDNotFound"}));
}

TEST_F(SoundEngineTest, BankLoadFailuresAnswerTheirResults) {
    std::ofstream(folder_ + "/Broken.bnk") << "not a bank";
    std::ofstream(root_ + "/Outside.bnk") << "outside";
    struct Case {
        const char* name;
        soundengine::Result expected;
    };
    const Case cases[] = {
        {"Missing.bnk", kFileNotFound},     {"Broken.bnk", kBankReadError}, {"../Outside.bnk", kInvalidParameter},
        {"/etc/passwd", kInvalidParameter}, {"", kInvalidParameter},        {"..", kInvalidParameter},
    };
    for (const Case& c : cases) {
        uint32_t id = 7;
        EXPECT_EQ(LoadBank(c.name, -1, &id), c.expected) << c.name;
        EXPECT_EQ(id, 0u) << c.name;
    }
    EXPECT_TRUE(GetLoadedBanks().empty());
}

TEST_F(SoundEngineTest, ScriptedAndBudgetedLoadsReportInsufficientMemory) {
    ScriptBankLoadResult("sample.BNK", kInsufficientMemory);
    uint32_t id = 0;
    EXPECT_EQ(LoadBank("Sample.bnk", -1, &id), kInsufficientMemory);
    EXPECT_EQ(LoadBank("Sample.bnk", -1, &id), kSuccess);  // the script is used up
    UnloadBank("Sample.bnk");

    Term();
    InitSettings settings;
    settings.basePath = folder_;
    settings.manualRender = true;
    settings.memoryLimit = 50000;  // room for the blip, not for the tone beside it
    ASSERT_EQ(Init(settings), kSuccess);
    SoundBankData blip;
    blip.name = "Blip";
    blip.media.push_back(SampleBank().media[1]);
    WriteBank("Blip.bnk", blip);
    EXPECT_EQ(LoadBank("Blip.bnk", -1, &id), kSuccess);
    EXPECT_EQ(LoadBank("Sample.bnk", -1, &id), kInsufficientMemory);
    EXPECT_EQ(UnloadBank("Blip.bnk"), kSuccess);
}

TEST_F(SoundEngineTest, PostedEventIsHeardAndStoppedByItsPlayingId) {
    LoadSample();
    EXPECT_EQ(PostEvent("Play_Missing", 1), 0u);
    const uint32_t id = PostEvent("play_tone", 1);  // names match whatever their case
    ASSERT_NE(id, 0u);
    Hear();
    EXPECT_NEAR(Hear(), kToneRms, kToneRms * 0.02);
    ASSERT_EQ(GetPlayingInstances().size(), 1u);
    EXPECT_EQ(GetPlayingInstances()[0].eventName, "Play_TONE");
    StopPlayingID(id);
    Hear();
    EXPECT_LT(Hear(), 1e-4);
    EXPECT_TRUE(GetPlayingInstances().empty());
}

TEST_F(SoundEngineTest, EndOfEventCallbacksWaitForPostCallbacksOnTheCallingThread) {
    LoadSample();
    static std::vector<CallbackInfo> s_ended;
    static std::thread::id s_thread;
    s_ended.clear();
    EventCallback callback = [](uint32_t type, const CallbackInfo& info) {
        EXPECT_EQ(type, kEndOfEvent);
        s_ended.push_back(info);
        s_thread = std::this_thread::get_id();
    };
    const uint32_t blip = PostEvent("Play_BLIP", 5, kEndOfEvent, callback, 42);
    const uint32_t empty = PostEvent("Set_NOTHING", 6, kEndOfEvent, callback, 43);
    PostEvent("Play_BLIP", 7, 0, callback, 44);  // no flag: no callback
    ASSERT_NE(blip, 0u);
    ASSERT_NE(empty, 0u);
    RenderAudio();
    EXPECT_TRUE(s_ended.empty());  // found, not yet handed out
    EXPECT_EQ(PostCallbacks(), 1);
    ASSERT_EQ(s_ended.size(), 1u);
    EXPECT_EQ(s_ended[0].playingId, empty);
    EXPECT_EQ(s_ended[0].cookie, 43u);
    for (int i = 0; i < 4; ++i) Hear(1024);
    std::thread other([] { PostCallbacks(); });
    other.join();
    ASSERT_EQ(s_ended.size(), 2u);
    EXPECT_EQ(s_ended[1].playingId, blip);
    EXPECT_EQ(s_ended[1].gameObject, 5u);
    EXPECT_EQ(s_ended[1].eventId, NameId("Play_BLIP"));
    EXPECT_NE(s_thread, std::this_thread::get_id());
}

TEST_F(SoundEngineTest, VolumeParameterScalesTheEventAndAnswersByScope) {
    LoadSample();
    float value = -1;
    ParameterValueType type = ParameterValueType::GameObject;
    EXPECT_EQ(GetParameter("VOL_SE_MASTER", 3, &value, &type), kSuccess);
    EXPECT_EQ(value, 100.0f);
    EXPECT_EQ(type, ParameterValueType::Default);
    PostEvent("Play_TONE", 3);
    Hear();
    EXPECT_NEAR(Hear(), kToneRms, kToneRms * 0.02);
    EXPECT_EQ(SetParameter("VOL_SE_MASTER", 50.0f), kSuccess);
    Hear();
    EXPECT_NEAR(Hear(), kToneRms * 0.5, kToneRms * 0.02);
    EXPECT_EQ(SetParameter("vol_se_master", 0.0f, 3), kSuccess);  // the object's own value wins
    Hear();
    EXPECT_LT(Hear(), 1e-4);
    type = ParameterValueType::GameObject;
    EXPECT_EQ(GetParameter("VOL_SE_MASTER", 3, &value, &type), kSuccess);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(type, ParameterValueType::GameObject);
    type = ParameterValueType::Global;
    EXPECT_EQ(GetParameter("VOL_SE_MASTER", 3, &value, &type), kSuccess);
    EXPECT_EQ(value, 50.0f);
    EXPECT_EQ(type, ParameterValueType::Global);
    value = 9;
    EXPECT_EQ(GetParameter("UNKNOWN", 3, &value, &type), kIDNotFound);
    EXPECT_EQ(value, 9.0f);
    EXPECT_EQ(SetParameter("VOL_SE_MASTER", std::nanf("")), kInvalidParameter);
}

TEST_F(SoundEngineTest, ActionsOnPlayingIdsPauseResumeBreakAndFade) {
    LoadSample();
    const uint32_t first = PostEvent("Play_TONE", 1);
    const uint32_t second = PostEvent("Play_TONE", 1);
    Hear();
    EXPECT_NEAR(Hear(), 2 * kToneRms, kToneRms * 0.05);  // two posts, both heard
    EXPECT_EQ(ExecuteActionOnEvent("Play_TONE", ActionOnEvent::Pause, 1, 0, Curve::Linear, second), kSuccess);
    Hear();
    EXPECT_NEAR(Hear(), kToneRms, kToneRms * 0.05);
    EXPECT_EQ(ExecuteActionOnEvent("Play_TONE", ActionOnEvent::Resume, 1, 0, Curve::Linear, second), kSuccess);
    Hear();
    EXPECT_NEAR(Hear(), 2 * kToneRms, kToneRms * 0.05);
    EXPECT_EQ(ExecuteActionOnEvent("Play_Unknown", ActionOnEvent::Stop, 1, 0, Curve::Linear, 0), kIDNotFound);
    // A one-second linear fade-out: half way, half the level.
    EXPECT_EQ(ExecuteActionOnEvent("Play_TONE", ActionOnEvent::Stop, 1, 1000, Curve::Linear, first), kSuccess);
    for (int i = 0; i < 50; ++i) Hear(480);
    EXPECT_NEAR(Hear(480), kToneRms * 1.5, kToneRms * 0.05);
    for (int i = 0; i < 50; ++i) Hear(480);
    Hear();
    EXPECT_NEAR(Hear(), kToneRms, kToneRms * 0.05);
    // Break lets a looping post play out its current pass.
    EXPECT_EQ(ExecuteActionOnEvent("Play_TONE", ActionOnEvent::Break, kAllObjects, 0, Curve::Linear, 0), kSuccess);
    for (int i = 0; i < 12; ++i) Hear();
    EXPECT_LT(Hear(), 1e-4);
    EXPECT_TRUE(GetPlayingInstances().empty());
}

TEST_F(SoundEngineTest, EventActionsReachTheirScopeAndStopAllEndsEverything) {
    LoadSample();
    PostEvent("Play_TONE", 1);
    PostEvent("Play_TONE", 2);
    PostEvent("Stop_TONE", 1);  // this object's only
    RenderAudio();
    ASSERT_EQ(GetPlayingInstances().size(), 1u);
    EXPECT_EQ(GetPlayingInstances()[0].gameObject, 2u);
    PostEvent("Pause_TONE", 2);
    EXPECT_TRUE(GetPlayingInstances()[0].paused);
    PostEvent("Resume_TONE", 2);
    EXPECT_FALSE(GetPlayingInstances()[0].paused);
    PostEvent("Stop_TONE_EVERYWHERE", 9);
    RenderAudio();
    EXPECT_TRUE(GetPlayingInstances().empty());
    PostEvent("Play_TONE", 1);
    PostEvent("Play_BLIP", 2);
    StopAll();
    RenderAudio();
    EXPECT_TRUE(GetPlayingInstances().empty());
    PostEvent("Play_TONE", 1);
    PostEvent("Play_TONE", 2);
    ForgetObject(1);
    RenderAudio();
    ASSERT_EQ(GetPlayingInstances().size(), 1u);
    EXPECT_EQ(GetPlayingInstances()[0].gameObject, 2u);
}

TEST_F(SoundEngineTest, SuspendSilencesEverythingUntilWakeUp) {
    LoadSample();
    PostEvent("Play_TONE", 1);
    EXPECT_EQ(Suspend(), kSuccess);
    EXPECT_TRUE(IsSuspended());
    PostEvent("Play_TONE", 2);  // posted while suspended: silent too
    Hear();
    EXPECT_LT(Hear(), 1e-4);
    EXPECT_EQ(GetPlayingInstances().size(), 2u);
    EXPECT_EQ(WakeupFromSuspend(), kSuccess);
    Hear();
    EXPECT_NEAR(Hear(), 2 * kToneRms, kToneRms * 0.05);
}

TEST_F(SoundEngineTest, UnloadingABankEndsItsSoundsAndForgetsItsEvents) {
    LoadSample();
    static int s_ends = 0;
    s_ends = 0;
    PostEvent("Play_TONE", 1, kEndOfEvent, [](uint32_t, const CallbackInfo&) { ++s_ends; });
    EXPECT_EQ(UnloadBank("Sample.bnk"), kSuccess);
    RenderAudio();
    EXPECT_EQ(PostCallbacks(), 1);
    EXPECT_EQ(s_ends, 1);
    EXPECT_EQ(PostEvent("Play_TONE", 1), 0u);
    EXPECT_LT(Hear(), 1e-4);
}

// A long run posts on many objects and never reads the call records: neither piles up.
TEST_F(SoundEngineTest, PositionsAndCallRecordsStayBoundedOverALongRun) {
    LoadSample();
    for (uint64_t object = 1; object <= 100; ++object) {
        ASSERT_EQ(SetObjectPosition(object, Vector3f{1, 2, 3}), kSuccess);
        ASSERT_NE(PostEvent("Play_BLIP", object), 0u);
        ASSERT_EQ(SetObjectPosition(1000 + object, Vector3f{1, 2, 3}), kSuccess);
        ASSERT_EQ(PostEvent("Play_Missing", 1000 + object), 0u);  // nothing plays: its position goes
    }
    EXPECT_EQ(GetPositionedObjectCount(), 100u);
    for (int i = 0; i < 4; ++i) Hear(1024);
    EXPECT_TRUE(GetPlayingInstances().empty());
    EXPECT_EQ(GetPositionedObjectCount(), 0u);

    // A position set on an idle object serves its next post and lasts while that plays.
    SetObjectPosition(7, Vector3f{4, 5, 6});
    Hear(1024);
    EXPECT_EQ(GetPositionedObjectCount(), 1u);
    const uint32_t tone = PostEvent("Play_TONE", 7);
    const uint32_t blip = PostEvent("Play_BLIP", 7);
    for (int i = 0; i < 4; ++i) Hear(1024);  // the blip ends, the tone still plays on 7
    EXPECT_EQ(GetPlayingInstances().size(), 1u);
    EXPECT_EQ(GetPositionedObjectCount(), 1u);
    ASSERT_NE(blip, 0u);
    StopPlayingID(tone);
    Hear(1024);
    EXPECT_EQ(GetPositionedObjectCount(), 0u);

    TakeCallRecords();
    for (size_t i = 0; i < kCallRecordsKept + 5; ++i) StopAll(i);
    std::vector<std::string> records = TakeCallRecords();
    ASSERT_EQ(records.size(), kCallRecordsKept);
    EXPECT_EQ(records.front(), "StopAll obj=5");
    EXPECT_EQ(records.back(), "StopAll obj=" + std::to_string(kCallRecordsKept + 4));
    Suspend();
    EXPECT_EQ(TakeCallRecords(), std::vector<std::string>{"Suspend"});
}

TEST_F(SoundEngineTest, CallsBeforeInitAnswerNotInitialized) {
    Term();
    uint32_t id = 0;
    EXPECT_EQ(LoadBank("Sample.bnk", -1, &id), kNotInitialized);
    EXPECT_EQ(LoadBankAhead("Sample.bnk"), kNotInitialized);
    EXPECT_EQ(PostEvent("Play_TONE", 1), 0u);
    EXPECT_EQ(SetParameter("VOL_SE_MASTER", 1.0f), kNotInitialized);
    EXPECT_EQ(Suspend(), kNotInitialized);
    EXPECT_EQ(RenderAudio(), kNotInitialized);
    EXPECT_EQ(GetAudioSystem(), nullptr);
    InitSettings settings;
    settings.basePath = folder_;
    settings.manualRender = true;
    ASSERT_EQ(Init(settings), kSuccess);
    EXPECT_EQ(Init(settings), kFail);
}

// Banks read ahead on the loader thread: what LoadBank then hands over plays as a bank LoadBank read itself,
// whatever state the read ahead is in when LoadBank comes.
class BankAheadTest : public SoundEngineTest {
  protected:
    void TearDown() override {
        HoldBankLoader(false);
        SoundEngineTest::TearDown();
    }
    // The left channel of a tone and a blip posted on a fresh object, from their first frame.
    std::vector<float> HeardSamples() {
        PostEvent("Play_TONE", 1);
        PostEvent("Play_BLIP", 1);
        std::vector<float> heard;
        for (int i = 0; i < 4; ++i) {
            std::vector<float> block(2048 * 2);
            EXPECT_EQ(GetAudioSystem()->renderSamples(block.data(), 2048), AudioKit::kOK);
            RenderAudio();
            for (size_t f = 0; f < 2048; ++f) heard.push_back(block[f * 2]);
        }
        StopAll();
        RenderAudio();
        return heard;
    }
};

TEST_F(BankAheadTest, ABankReadAheadPlaysTheSameSamplesAsOneReadByLoadBank) {
    LoadSample();
    const std::vector<float> readByLoad = HeardSamples();
    ASSERT_GT(ChannelRms(readByLoad, 1, 0), kToneRms * 0.5);
    ASSERT_EQ(UnloadBank("Sample.bnk"), kSuccess);

    ASSERT_EQ(LoadBankAhead("Sample.bnk"), kSuccess);
    EXPECT_EQ(LoadBankAhead("Sample.bnk"), kSuccess);  // asked again: one read
    ASSERT_TRUE(WaitForBankLoaderIdle());
    EXPECT_EQ(GetBanksAhead(), std::vector<std::string>{"Sample.bnk"});
    EXPECT_TRUE(GetLoadedBanks().empty());  // read, not loaded
    EXPECT_EQ(PostEvent("Play_TONE", 1), 0u);
    // The file goes: the load that follows takes what was read ahead.
    std::filesystem::remove(folder_ + "/Sample.bnk");
    EXPECT_EQ(LoadSample(), NameId("Sample"));
    EXPECT_TRUE(GetBanksAhead().empty());
    EXPECT_EQ(HeardSamples(), readByLoad);
}

TEST_F(BankAheadTest, ALoadBeforeTheReadEndsWaitsForItOrReadsTheBankItself) {
    WriteBank("Second.bnk", SampleBank("Second"));
    HoldBankLoader(true);
    ASSERT_EQ(LoadBankAhead("Sample.bnk"), kSuccess);
    ASSERT_EQ(LoadBankAhead("Second.bnk"), kSuccess);
    ASSERT_TRUE(WaitForBankLoaderHolding());  // Sample taken, held before its read; Second still queued
    uint32_t id = 0;
    EXPECT_EQ(LoadBank("Second.bnk", -1, &id), kSuccess);  // off the queue, read here
    EXPECT_EQ(id, NameId("Second"));
    std::thread release([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        HoldBankLoader(false);
    });
    EXPECT_EQ(LoadBank("Sample.bnk", -1, &id), kSuccess);  // waits for the read in progress
    release.join();
    EXPECT_EQ(id, NameId("Sample"));
    EXPECT_TRUE(GetBanksAhead().empty());
    EXPECT_EQ(GetLoadedBanks(), (std::vector<std::string>{"Second.bnk", "Sample.bnk"}));
    PostEvent("Play_TONE", 1);
    Hear();
    EXPECT_NEAR(Hear(), kToneRms, kToneRms * 0.02);
}

TEST_F(BankAheadTest, UnloadingCancellingAndStoppingWhileReadingAheadLoseNothing) {
    // Unloaded while its next copy is read ahead: the unload ends the bank, the copy serves the next load.
    LoadSample();
    HoldBankLoader(true);
    ASSERT_EQ(LoadBankAhead("Sample.bnk"), kSuccess);
    ASSERT_TRUE(WaitForBankLoaderHolding());
    EXPECT_EQ(UnloadBank("Sample.bnk"), kSuccess);
    EXPECT_TRUE(GetLoadedBanks().empty());
    EXPECT_EQ(PostEvent("Play_TONE", 1), 0u);
    HoldBankLoader(false);
    ASSERT_TRUE(WaitForBankLoaderIdle());
    LoadSample();
    PostEvent("Play_TONE", 1);
    Hear();
    EXPECT_NEAR(Hear(), kToneRms, kToneRms * 0.02);
    ASSERT_EQ(UnloadBank("Sample.bnk"), kSuccess);

    // Cancelled while read: dropped when the read ends; the next load reads the file.
    HoldBankLoader(true);
    ASSERT_EQ(LoadBankAhead("Sample.bnk"), kSuccess);
    ASSERT_TRUE(WaitForBankLoaderHolding());
    EXPECT_EQ(CancelBankAhead("Sample.bnk"), kSuccess);
    EXPECT_EQ(CancelBankAhead("Sample.bnk"), kIDNotFound);
    EXPECT_TRUE(GetBanksAhead().empty());
    HoldBankLoader(false);
    ASSERT_TRUE(WaitForBankLoaderIdle());
    LoadSample();
    ASSERT_EQ(UnloadBank("Sample.bnk"), kSuccess);

    // Stopped with one read held and one queued: the engine stops, and starts again with nothing left over.
    WriteBank("Second.bnk", SampleBank("Second"));
    HoldBankLoader(true);
    ASSERT_EQ(LoadBankAhead("Sample.bnk"), kSuccess);
    ASSERT_EQ(LoadBankAhead("Second.bnk"), kSuccess);
    ASSERT_TRUE(WaitForBankLoaderHolding());
    Term();
    InitSettings settings;
    settings.basePath = folder_;
    settings.manualRender = true;
    ASSERT_EQ(Init(settings), kSuccess);
    EXPECT_TRUE(GetBanksAhead().empty());
    LoadSample();
    PostEvent("Play_TONE", 1);
    Hear();
    EXPECT_NEAR(Hear(), kToneRms, kToneRms * 0.02);
}

// Each asker gives a bank read ahead up on its own: the memory goes with the last one, or with the load
// that takes it, and a read given up while in progress gives its memory back when it ends.
TEST_F(BankAheadTest, ABankAskedForTwiceStaysReadUntilBothGiveItUp) {
    ASSERT_EQ(GetBankAheadBytes(), 0u);
    ASSERT_EQ(LoadBankAhead("Sample.bnk"), kSuccess);
    ASSERT_EQ(LoadBankAhead("Sample.bnk"), kSuccess);
    ASSERT_TRUE(WaitForBankLoaderIdle());
    const uint64_t held = GetBankAheadBytes();
    EXPECT_GT(held, 48000u * 2);  // at least the tone's samples
    EXPECT_EQ(CancelBankAhead("Sample.bnk"), kSuccess);
    EXPECT_EQ(GetBanksAhead(), std::vector<std::string>{"Sample.bnk"});
    EXPECT_EQ(GetBankAheadBytes(), held);
    EXPECT_EQ(CancelBankAhead("Sample.bnk"), kSuccess);
    EXPECT_TRUE(GetBanksAhead().empty());
    EXPECT_EQ(GetBankAheadBytes(), 0u);
    EXPECT_EQ(CancelBankAhead("Sample.bnk"), kIDNotFound);

    HoldBankLoader(true);
    ASSERT_EQ(LoadBankAhead("Sample.bnk"), kSuccess);
    ASSERT_TRUE(WaitForBankLoaderHolding());
    EXPECT_EQ(CancelBankAhead("Sample.bnk"), kSuccess);
    HoldBankLoader(false);
    ASSERT_TRUE(WaitForBankLoaderIdle());
    EXPECT_EQ(GetBankAheadBytes(), 0u);

    // Taken by a load while another asker is left: loaded once, nothing left read ahead.
    ASSERT_EQ(LoadBankAhead("Sample.bnk"), kSuccess);
    ASSERT_EQ(LoadBankAhead("Sample.bnk"), kSuccess);
    ASSERT_TRUE(WaitForBankLoaderIdle());
    EXPECT_EQ(LoadSample(), NameId("Sample"));
    EXPECT_EQ(GetBankAheadBytes(), 0u);
    EXPECT_EQ(CancelBankAhead("Sample.bnk"), kIDNotFound);
    EXPECT_EQ(GetLoadedBanks(), std::vector<std::string>{"Sample.bnk"});
}

TEST_F(BankAheadTest, AFailedReadAheadLeavesTheBankToLoadBank) {
    EXPECT_EQ(LoadBankAhead("../Sample.bnk"), kInvalidParameter);
    ASSERT_EQ(LoadBankAhead("Late.bnk"), kSuccess);  // not there yet
    ASSERT_TRUE(WaitForBankLoaderIdle());
    WriteBank("Late.bnk", SampleBank("Late"));
    uint32_t id = 0;
    EXPECT_EQ(LoadBank("Late.bnk", -1, &id), kSuccess);
    EXPECT_EQ(id, NameId("Late"));
    // A load refused by the memory limit after the read ahead: the bank is refused as it would have been.
    Term();
    InitSettings settings;
    settings.basePath = folder_;
    settings.manualRender = true;
    settings.memoryLimit = 50000;
    ASSERT_EQ(Init(settings), kSuccess);
    ASSERT_EQ(LoadBankAhead("Sample.bnk"), kSuccess);
    ASSERT_TRUE(WaitForBankLoaderIdle());
    EXPECT_EQ(LoadBank("Sample.bnk", -1, &id), kInsufficientMemory);
    EXPECT_TRUE(GetLoadedBanks().empty());
}

}  // namespace
