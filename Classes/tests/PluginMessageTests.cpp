#include <gtest/gtest.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Classes/MorvaEngineEntry.h"
#include "Classes/tests/ShellWorld.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "platform/ios/SendMessageQueue.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

using MGameObject = MorvaEngine::GameObject;

namespace PluginMessageSuite {

std::vector<std::string>& Received() {
    static std::vector<std::string> received;
    return received;
}

// Handlers note "<receiver>:<object>:<text>"; some queue further messages from inside the pass.
class Receiver : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("PluginMessageTests", Receiver, MorvaEngine::MonoBehaviour)

  public:
    void OnPurchase(System::String* text) { Received().push_back("R:" + get_name()->ToUTF8() + ":" + text->ToUTF8()); }
    void Chain(System::String* text) {
        Received().push_back("Chain:" + text->ToUTF8());
        QueueSendMessage("Shop", "OnPurchase", "from a handler");
    }
    // A worker queues while this pass holds the queue: its message waits for the next pass.
    void StartWorker(System::String*) {
        Received().push_back("StartWorker");
        s_Worker = std::thread([] { QueueSendMessage("Shop", "OnPurchase", "from a worker"); });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    static inline std::thread s_Worker;
};
class SecondReceiver : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("PluginMessageTests", SecondReceiver, MorvaEngine::MonoBehaviour)

  public:
    void OnPurchase(System::String* text) { Received().push_back("S:" + text->ToUTF8()); }
};

MORVA_BIND(Receiver) {
    MORVA_METHOD(OnPurchase);
    MORVA_METHOD(Chain);
    MORVA_METHOD(StartWorker);
}
MORVA_BIND(SecondReceiver) { MORVA_METHOD(OnPurchase); }

std::vector<std::string>* s_Console = nullptr;
int CaptureConsole(int, const char* format, va_list args) {
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    if (s_Console) s_Console->push_back(buffer);
    return 0;
}

class PluginMessageTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        testsupport::StartShellWorld();
        static bool registered = false;
        if (registered) return;
        registered = true;
        managed::ClassList<Receiver, SecondReceiver>::Register(managed::GetGameImage());
        if (StringToTag("Untagged") == -1) RegisterDefaultTagsAndLayers();
    }
    void SetUp() override {
        Received().clear();
        s_Console = &console_;
        SetConsoleFilterCallback(&CaptureConsole);
        // Nothing left from another test.
        GetSendMessageQueue().Clear();
    }
    void TearDown() override {
        for (int32_t id : created_)
            if (Morva::Object* o = FindObjectFromInstanceID(id)) DestroyObjectImmediate(o, true);
        SetConsoleFilterCallback(nullptr);
        s_Console = nullptr;
    }
    MGameObject* Go(const char* name, MGameObject* parent = nullptr) {
        auto* go = managed::New<MGameObject>(System::String::New(name));
        created_.push_back(go->GetInstanceID());
        if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform());
        return go;
    }
    std::vector<std::string> console_;
    std::vector<int32_t> created_;
};

TEST_F(PluginMessageTest, MessagesReachTheirObjectsInQueueOrderAndTheQueueEmpties) {
    Go("Shop")->AddComponent<Receiver>();
    Go("Bank")->AddComponent<Receiver>();
    QueueSendMessage("Shop", "OnPurchase", "one");
    QueueSendMessage("Bank", "OnPurchase", "two");
    QueueSendMessage("Shop", "OnPurchase", "three");
    DeliverPluginMessages();
    EXPECT_EQ(Received(), (std::vector<std::string>{"R:Shop:one", "R:Bank:two", "R:Shop:three"}));
    EXPECT_EQ(GetSendMessageQueue().Count(), 0u);
    DeliverPluginMessages();
    EXPECT_EQ(Received().size(), 3u);  // delivered at most once
}

TEST_F(PluginMessageTest, BothBehavioursWithTheMethodHearTheSameTextInComponentOrder) {
    MGameObject* shop = Go("Shop");
    shop->AddComponent<SecondReceiver>();
    shop->AddComponent<Receiver>();
    QueueSendMessage("Shop", "OnPurchase", "{\"sku\":1}");
    DeliverPluginMessages();
    EXPECT_EQ(Received(), (std::vector<std::string>{"S:{\"sku\":1}", "R:Shop:{\"sku\":1}"}));
}

TEST_F(PluginMessageTest, AHandlersMessageJoinsThePassAndAWorkersWaitsForTheNext) {
    Go("Shop")->AddComponent<Receiver>();
    QueueSendMessage("Shop", "Chain", "a");
    QueueSendMessage("Shop", "OnPurchase", "b");
    DeliverPluginMessages();
    EXPECT_EQ(Received(), (std::vector<std::string>{"Chain:a", "R:Shop:b", "R:Shop:from a handler"}));

    Received().clear();
    QueueSendMessage("Shop", "StartWorker", "");
    DeliverPluginMessages();
    Receiver::s_Worker.join();
    EXPECT_EQ(Received(), std::vector<std::string>{"StartWorker"});
    EXPECT_EQ(GetSendMessageQueue().Count(), 1u);
    DeliverPluginMessages();
    EXPECT_EQ(Received(), (std::vector<std::string>{"StartWorker", "R:Shop:from a worker"}));
}

TEST_F(PluginMessageTest, MissingInactiveOrDeafObjectsPrintTheirTextsAndAreDropped) {
    Go("Quiet");
    Go("Asleep")->SetActive(false);
    QueueSendMessage("Nowhere", "OnPurchase", "x");
    QueueSendMessage("", "OnPurchase", "x");
    QueueSendMessage("Asleep", "OnPurchase", "x");
    QueueSendMessage("Quiet", "OnPurchase", "x");
    QueueSendMessage(nullptr, nullptr, nullptr);
    DeliverPluginMessages();
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(console_, (std::vector<std::string>{
                            "SendMessage: object Nowhere not found!\n",
                            "SendMessage: object  not found!\n",
                            "SendMessage: object Asleep not found!\n",
                            "SendMessage: object Quiet does not have receiver for function OnPurchase!\n",
                            "SendMessage: object  not found!\n",
                        }));
    EXPECT_EQ(GetSendMessageQueue().Count(), 0u);
}

TEST_F(PluginMessageTest, ALeadingSlashFindsOnlyRootsAndAPathDescendsToTheChild) {
    MGameObject* root = Go("Store");
    Go("Till", root)->AddComponent<Receiver>();
    MGameObject* elsewhere = Go("Hall");
    Go("Store", elsewhere)->AddComponent<Receiver>();  // not a root: "/Store" never means it
    QueueSendMessage("/Store/Till", "OnPurchase", "child");
    QueueSendMessage("/Store", "OnPurchase", "root");
    DeliverPluginMessages();
    EXPECT_EQ(Received(), std::vector<std::string>{"R:Till:child"});
    ASSERT_EQ(console_.size(), 1u);
    EXPECT_EQ(console_[0], "SendMessage: object /Store does not have receiver for function OnPurchase!\n");
}

TEST_F(PluginMessageTest, TheTextEndsAtItsFirstNulByteAndCallersMayReuseTheirBuffers) {
    Go("Shop")->AddComponent<Receiver>();
    char text[] = "paid\0hidden";
    char name[] = "Shop";
    QueueSendMessage(name, "OnPurchase", text);
    name[0] = 'X';
    text[0] = 'X';
    DeliverPluginMessages();
    EXPECT_EQ(Received(), std::vector<std::string>{"R:Shop:paid"});
}

}  // namespace PluginMessageSuite
