// The sound-event engine's managed binding: the bank folder, the initializer's per-frame work with
// managed end-of-event callbacks on the main thread, posts on game objects, the listener's position
// and the engine's end at quit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioKit.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundEngine.h"
#include "platform/audio/binding/SoundKit.h"
#include "platform/audio/tests/WavFixture.h"
#include "platform/ios/SystemServices.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/EngineFrames.h"
#include "testsupport/ScriptingSetup.h"

namespace soundkittest {
namespace {

using SoundKit::SoundEngine;
using SoundKit::SoundResult;

// Both names are declared ahead because the world's SetUp takes RegisterKit's address, while
// RegisterKit itself is defined further down, after EndRecorder and its binding.
class EndRecorder;
void RegisterKit();

// Starts the scripting world once, before the first test, with RegisterKit supplying the managed
// classes. The tests share that world, so each one has to clear away its own objects and engine.
class SoundKitWorld : public ::testing::Environment {
  public:
    void SetUp() override {
        testsupport::ScriptingSetup setup;
        setup.managerClassIDs = true;
        setup.registerGameClasses = &RegisterKit;
        testsupport::StartScriptingWorld(setup);
    }
};
// The variable exists for its initializer, which registers the environment before RUN_ALL_TESTS;
// GoogleTest then owns and deletes the object.
[[maybe_unused]] ::testing::Environment* const g_world = ::testing::AddGlobalTestEnvironment(new SoundKitWorld);

System::String* Text(const char* s) { return System::String::New(s); }

// Gives each test its own documents folder, running frames and an engine that renders on demand.
// Time moves in two separate ways: Hear advances the sound, frames_.Frame advances the behaviours.
class SoundKitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/morva-soundkit-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        ios::SetDocumentsFolder(root_ + "/Documents");
        // The setting affects engines started afterwards, so it has to come before StartEngine
        // adds the initializer.
        SoundEngine::SetManualRenderForTests(true);
        frames_.Start();
    }
    void TearDown() override {
        // The objects go first, while frames and scripting still run, so the initializer and
        // listener can still end as components. Term then covers a test that left the engine
        // running.
        for (MorvaEngine::GameObject* go : made_) MorvaEngine::Object::DestroyImmediate(go);
        frames_.Stop();
        SoundEngine::Term();
        ios::SetDocumentsFolder("");
        std::filesystem::remove_all(root_);
    }
    // Records the object for TearDown. The order matters too: after StartEngine, made_[0] is the
    // initializer that owns the engine.
    MorvaEngine::GameObject* Make(const char* name) {
        auto* go = managed::New<MorvaEngine::GameObject>(Text(name));
        made_.push_back(go);
        return go;
    }
    // The initializer starts the engine; the sample bank goes into its folder.
    void StartEngine() {
        // Adding the component wakes it at once, so the engine is already up on the next line. The
        // Audio folder must exist by the time the bank is written, since ofstream makes no
        // directories.
        Make("SoundInitializer")->AddComponent<SoundKit::SoundInitializer>();
        ASSERT_TRUE(SoundEngine::IsInitialized());
        soundengine::SoundBankData bank;
        bank.name = "Kit";
        // Actions name their medium by its position in this list: the one-second tone is 0 and the
        // 10 ms blip (480 samples at 48 kHz) is 1.
        bank.media.push_back(soundengine::BankMedium{
            "tone", AudioKitTest::MakeWav16(AudioKitTest::Sine(1000.0f, 48000, 48000, 0.5f), 1, 48000)});
        bank.media.push_back(soundengine::BankMedium{
            "blip", AudioKitTest::MakeWav16(AudioKitTest::Sine(500.0f, 48000, 480, 0.5f), 1, 48000)});
        soundengine::BankAction tone;
        tone.looping = true;
        tone.positioned = true;
        // An emitter within 1 unit of the listener is at the near end of the range; the far
        // emitter of the listener test, at 40, lies well past the 10.
        tone.minDistance = 1.0f;
        tone.maxDistance = 10.0f;
        soundengine::BankAction blip;
        blip.medium = 1;
        bank.events.push_back(soundengine::BankEvent{"Play_Near", {tone}});
        bank.events.push_back(soundengine::BankEvent{"Play_Blip", {blip}});
        const std::vector<uint8_t> bytes = soundengine::WriteSoundBank(bank);
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before LoadBank reads it.
        std::ofstream(root_ + "/Documents/Audio/Kit.bnk", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        uint32_t id = 0;
        // The id returned belongs to the bank's name, "Kit", without the ".bnk" that the load call
        // carries.
        ASSERT_EQ(SoundEngine::LoadBank(Text("Kit.bnk"), -1, &id), SoundResult::Success);
        EXPECT_EQ(id, soundengine::NameId("Kit"));
    }
    // Renders the next stretch as interleaved stereo and returns the RMS of its first channel.
    // Each call also moves the engine's sound forward, so callers use it to let time pass as well.
    double Hear(unsigned frames = 4800) {
        std::vector<float> block(size_t(frames) * 2);
        soundengine::GetAudioSystem()->renderSamples(block.data(), frames);
        return AudioKitTest::ChannelRms(block, 2, 0);
    }

    std::string root_;
    testsupport::EngineFrames frames_;
    std::vector<MorvaEngine::GameObject*> made_;
};

TEST_F(SoundKitTest, BankFolderIsThePersistentDataPathsAudioFolder) {
    // Asked before any engine runs: the path call alone has to make the folder, which the next
    // line checks.
    EXPECT_EQ(SoundEngine::GetBankFolderPath()->ToUTF8(), root_ + "/Documents/Audio/");
    EXPECT_TRUE(std::filesystem::is_directory(root_ + "/Documents/Audio"));
    StartEngine();
    EXPECT_EQ(soundengine::GetBasePath(), root_ + "/Documents/Audio/");
}

TEST_F(SoundKitTest, ABankMissingFromTheBankFolderIsReadFromTheApplicationsStreamingAssets) {
    StartEngine();
    const std::string packaged = MorvaEngine::Application::get_streamingAssetsPath()->ToUTF8() + "/Audio";
    // Remembers whether the folder was already there, so the cleanup removes the folder if this
    // test made it and otherwise just the copied bank.
    const bool made = !std::filesystem::exists(packaged);
    std::filesystem::create_directories(packaged);
    // The new file name exists in the packaged folder alone, so a successful load can come from
    // nowhere but the fallback.
    std::filesystem::copy_file(root_ + "/Documents/Audio/Kit.bnk", packaged + "/Shipped.bnk",
                               std::filesystem::copy_options::overwrite_existing);
    uint32_t id = 0;
    EXPECT_EQ(SoundEngine::LoadBank(Text("Shipped.bnk"), -1, &id), SoundResult::Success);
    EXPECT_EQ(SoundEngine::LoadBank(Text("Nowhere.bnk"), -1, &id), SoundResult::FileNotFound);
    std::filesystem::remove(packaged + "/Shipped.bnk");
    if (made) std::filesystem::remove_all(packaged);
}

// A managed receiver that notes what each callback was told, so the test can compare it after the
// frame.
class EndRecorder : public System::Object {
    MORVA_CLASS("SoundKitTests", EndRecorder, System::Object)
  public:
    void OnEnd(System::Object* cookie, SoundKit::CallbackType type, SoundKit::CallbackInfo* info) {
        cookies.push_back(cookie);
        types.push_back(int(type));
        // The delegate's signature carries the base type; an end-of-event callback brings an
        // EventCallbackInfo, which holds the playing id. The cast is unchecked, so this method
        // must be bound to event callbacks alone.
        auto* event = static_cast<SoundKit::EventCallbackInfo*>(info);
        playingIds.push_back(event->playingId);
        objects.push_back(event->gameObjectId);
        EXPECT_EQ(event->cookie, cookie);
    }
    std::vector<System::Object*> cookies;  // compared only
    std::vector<int> types;
    std::vector<uint32_t> playingIds;
    std::vector<int32_t> objects;
};

MORVA_BIND(EndRecorder) { MORVA_METHOD(OnEnd); }

void RegisterKit() {
    SoundKit::SoundKitClasses::Register(managed::GetGameImage());
    managed::ClassList<EndRecorder>::Register(managed::GetGameImage());
}

TEST_F(SoundKitTest, EndOfEventReachesTheManagedCallbackInTheInitializersFrame) {
    StartEngine();
    MorvaEngine::GameObject* emitter = Make("Emitter");
    auto* recorder = managed::New<EndRecorder>();
    auto* callback = managed::NewDelegate<SoundKit::EventCallback>(recorder, &EndRecorder::OnEnd);
    System::Object* cookie = Text("cookie");
    // The flag 1 is CallbackType::EndOfEvent, which asks for the callback when the event finishes.
    const uint32_t id = SoundEngine::PostEvent(Text("Play_Blip"), emitter, 1, callback, cookie);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(SoundEngine::PostEvent(Text("Play_Unknown"), emitter, 1, callback, cookie), 0u);
    EXPECT_EQ(SoundEngine::PostEvent(Text("Play_Blip"), nullptr), 0u);
    // Collects while the event is still pending, so the callback and cookie have to be usable
    // after a collection.
    managed::Collect();
    // 4 x 1024 = 4096 frames far outlast the blip's 480 samples, yet the recorder stays empty:
    // rendering notes the end, and the initializer's LateUpdate delivers it.
    for (int i = 0; i < 4; ++i) Hear(1024);  // the blip plays out
    EXPECT_TRUE(recorder->playingIds.empty());
    frames_.Frame(0.02);
    ASSERT_EQ(recorder->playingIds.size(), 1u);
    EXPECT_EQ(recorder->playingIds[0], id);
    EXPECT_EQ(recorder->cookies[0], cookie);
    EXPECT_EQ(recorder->types[0], int(SoundKit::CallbackType::EndOfEvent));
    EXPECT_EQ(recorder->objects[0], emitter->GetInstanceID());
    // A second frame shows that the callback is handed out once and not repeated.
    frames_.Frame(0.02);
    EXPECT_EQ(recorder->playingIds.size(), 1u);
}

TEST_F(SoundKitTest, PositionedEventsAreHeardFromTheListener) {
    StartEngine();
    MorvaEngine::GameObject* listener = Make("Listener");
    listener->AddComponent<SoundKit::SoundListener>();
    MorvaEngine::GameObject* near = Make("Near");
    MorvaEngine::GameObject* far = Make("Far");
    far->get_transform()->set_position(MorvaEngine::Vector3{40.0f, 0.0f, 0.0f});
    // Runs the listener's LateUpdate once, so the engine has its position before anything is
    // posted.
    frames_.Frame(0.02);
    const uint32_t nearId = SoundEngine::PostEvent(Text("Play_Near"), near);
    // The first block is thrown away so that the start of the sound does not colour the measured
    // level.
    Hear();
    const double nearLevel = Hear();
    // The near tone loops, so it has to be stopped before the far one is measured or it would be
    // heard in that level too.
    SoundEngine::StopPlayingID(nearId);
    frames_.Frame(0.02);
    SoundEngine::PostEvent(Text("Play_Near"), far);
    Hear();
    const double farLevel = Hear();
    EXPECT_GT(nearLevel, 0.1);
    EXPECT_LT(farLevel, nearLevel * 0.5);
}

TEST_F(SoundKitTest, QuitEndsTheEngineOnlyForItsOwner) {
    StartEngine();
    MorvaEngine::GameObject* second = Make("SecondInitializer");
    // The engine is already running when this one wakes, so it does not become the owner and its
    // quit message must leave the engine alone.
    second->AddComponent<SoundKit::SoundInitializer>();
    second->SendMessage(Text("OnApplicationQuit"), nullptr, MorvaEngine::SendMessageOptions::DontRequireReceiver);
    EXPECT_TRUE(SoundEngine::IsInitialized());
    made_[0]->SendMessage(Text("OnApplicationQuit"), nullptr, MorvaEngine::SendMessageOptions::DontRequireReceiver);
    EXPECT_FALSE(SoundEngine::IsInitialized());
}

}  // namespace
}  // namespace soundkittest
