// Headphone detection end to end: registration sends the current state, route changes (also from
// another thread) reach the receiving behaviour on the main thread with the next message delivery,
// a second registration keeps the first names, and the state texts' meaning.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Classes/MorvaEngineEntry.h"
#include "framework/plugins/AudioJack.h"
#include "framework/plugins/tests/PluginsTestSupport.h"
#include "framework/services/tests/ServicesWorld.h"
#include "platform/ios/AudioSession.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"

namespace pluginstest {
namespace {

System::String* Text(const char* s) { return System::String::New(s); }

class AudioJackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Start also ensures the services world, so it comes before MakeReceiver, which creates
        // managed objects.
        frames_.Start();
        ResetAudioSessionRoute();
        receiver_ = MakeReceiver("Headphones");
        // The list is shared by the whole process, so states left by an earlier test would break
        // the comparisons.
        JackStates().clear();
    }
    void TearDown() override {
        // Unregistering comes before the route reset so that the reset is not reported to this
        // test's names; the delivery then empties the queue while the receiver still exists.
        AudioJack::Unregister();
        ResetAudioSessionRoute();
        DeliverPluginMessages();
        MorvaEngine::Object::DestroyImmediate(receiver_->get_gameObject());
        frames_.Frame(0.0);
        frames_.Stop();
    }
    // A frame, then the shell's delivery of the plug-ins' messages.
    void Frame() {
        frames_.Frame(0.02);
        DeliverPluginMessages();
    }

    servicestest::EngineFrames frames_;
    JackReceiver* receiver_ = nullptr;
};

TEST_F(AudioJackTest, RegistrationAndRouteChangesReachTheReceiverOnTheMainThread) {
    ChangeAudioRoute({AudioPortType::Headphones});
    AudioJack::Register(Text("Headphones"), Text("OnAudioJack"));
    EXPECT_TRUE(JackStates().empty());  // messages wait for the delivery
    Frame();
    EXPECT_EQ(JackStates(), std::vector<std::string>{"1 headphones"});
    ChangeAudioRoute({AudioPortType::BuiltInSpeaker}, AudioRouteChangeReason::OldDeviceUnavailable);
    Frame();
    EXPECT_EQ(JackStates().back(), "0 speaker");
    std::thread session([] { ChangeAudioRoute({AudioPortType::BluetoothA2DP}); });
    session.join();
    // The join guarantees that the change was made, yet the count stays at two: a change from
    // another thread is queued and waits for the delivery.
    EXPECT_EQ(JackStates().size(), 2u);
    Frame();
    EXPECT_EQ(JackStates().back(), "2 headphones");
    // Wired headphones gave 1 and Bluetooth gave 2 above; both at once give 1 + 2 = 3.
    ChangeAudioRoute({AudioPortType::BluetoothA2DP, AudioPortType::Headphones});
    Frame();
    EXPECT_EQ(JackStates().back(), "3 headphones");
    EXPECT_TRUE(receiver_->onMainThread);
}

TEST_F(AudioJackTest, ASecondRegistrationKeepsTheFirstNamesUntilUnregistered) {
    JackReceiver* other = MakeReceiver("Other");
    AudioJack::Unregister();  // nothing registered yet: nothing happens
    AudioJack::Register(Text("Headphones"), Text("OnAudioJack"));
    AudioJack::Register(Text("Other"), Text("OnAudioJack"));
    ChangeAudioRoute({AudioPortType::Headphones});
    Frame();
    // The first text comes from registering on the reset route and the second from the change. The
    // second registration adds no state of its own.
    EXPECT_EQ(JackStates(), (std::vector<std::string>{"0 speaker", "1 headphones"}));
    // The other object is checked by its counter because JackStates takes texts from the object
    // named "Headphones" only.
    EXPECT_EQ(other->received, 0);
    AudioJack::Unregister();
    AudioJack::Register(Text("Other"), Text("OnAudioJack"));
    Frame();
    // No route changed here: the one message is the current state, which a registration sends
    // after an Unregister.
    EXPECT_EQ(other->received, 1);
    MorvaEngine::Object::DestroyImmediate(other->get_gameObject());
}

TEST(AudioJackStateTest, StatesMeanSpeakerOrHeadphones) {
    servicestest::EnsureServicesWorld();
    struct Case {
        const char* state;
        bool builtIn;
        bool headphones;
    };
    const Case cases[] = {{"0", true, false}, {"1", false, true}, {"2", false, true}, {"3", false, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(AudioJack::IsBuiltInSpeaker(Text(c.state)), c.builtIn) << c.state;
        EXPECT_EQ(AudioJack::IsHeadphones(Text(c.state)), c.headphones) << c.state;
    }
    // A state has to be a number; other text raises a FormatException instead of counting as "no
    // headphones".
    System::Exception* e = managed::CatchManaged([] { AudioJack::IsHeadphones(Text("wired")); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(managed::GetObjectClass(e), managed::ClassOf<System::FormatException>());
}

}  // namespace
}  // namespace pluginstest
