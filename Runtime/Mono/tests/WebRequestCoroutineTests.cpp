// A coroutine that yields a web request resumes once the request is done, not on the next frame.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Managers/BehaviourManager.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponentQueries.h"
#include "Runtime/Mono/tests/BridgeTestSupport.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/ios/WWW.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/web/WWW.h"

namespace WebPlay {

// Shared by the coroutine and the tests as a static. Entries read "word@frame", such as "asked@0".
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
// Frame() raises this before any manager runs, so an entry carries the number of the frame in
// which that part of the coroutine ran.
int& FrameNumber() {
    static int frame = 0;
    return frame;
}

class Fetcher : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("WebPlay", Fetcher, MorvaEngine::MonoBehaviour)

  public:
    // Takes the request as a plain object so a test can pass one it still holds and can dispose
    // of. The log entries on either side of the yield show when the wait began and ended.
    managed::Enumerator Fetch(System::Object* www) {
        Log().push_back("asked@" + std::to_string(FrameNumber()));
        co_yield www;
        auto* request = static_cast<MorvaEngine::WWW*>(www);
        // A request whose m_Ptr is 0 counts as done. Testing that first keeps get_isDone from
        // being called on it.
        bool done = request->m_Ptr == 0 || request->get_isDone();
        Log().push_back(std::string(done ? "done" : "early") + "@" + std::to_string(FrameNumber()));
    }
};

MORVA_BIND(Fetcher) { MORVA_METHOD(Fetch); }
}  // namespace WebPlay

namespace {

// Time in seconds handed to the time manager in place of the real clock. It only grows and is not
// reset between tests, so a later test never sees time run backwards.
double s_WebClock = 500.0;

// A local port that accepts connections into its backlog and never answers.
class SilentListener {
  public:
    // The port is left at zero, which makes the system pick a free one, so parallel runs don't
    // collide.
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(fd_, 4);
        // The chosen port is known only after the bind, so it is read back here for Url().
        socklen_t length = sizeof(address);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(fd_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

class WebRequestCoroutineTest : public testing::Test {
  protected:
    void SetUp() override {
        bridgetest::EnsureBridge();
        // SetUp runs before each test, but the bindings and the script class are registered once
        // per process.
        static bool registered = false;
        if (!registered) {
            registered = true;
            MorvaEngine::RegisterWWWBindings();
            managed::ClassList<WebPlay::Fetcher>::Register(managed::GetGameImage());
        }
        // The fake clock goes in before the time manager exists, so the first Update below already
        // reads it.
        SetTimeManagerClock([](void*) { return s_WebClock; }, nullptr);
        m_Time = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        SetGlobalManagerAt(kTimeManager, m_Time);
        m_Calls = static_cast<DelayedCallManager*>(
            CreateObjectOfClass(DelayedCallManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        SetGlobalManagerAt(kDelayedCallManager, m_Calls);
        m_Time->Update();
        // Both are statics that outlive a test. Without this the second test would not start at
        // "asked@0".
        WebPlay::Log().clear();
        WebPlay::FrameNumber() = 0;
        // The idle time-out must outlast a few frames even on a loaded machine.
        SetWebRequestTimeouts(5.0, 1.0);
    }
    void TearDown() override {
        SetWebRequestTimeouts(60.0, 60.0);
        // Objects are remembered by instance ID, not by pointer, so one that a test has already
        // destroyed is simply not found. This runs while both managers are still installed.
        for (int32_t id : m_Objects)
            if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroyObjectImmediate(object, true);
        m_Calls->ClearAll();
        // The global slots are emptied before the managers are destroyed, so no lookup can return
        // a dead one.
        SetGlobalManagerAt(kDelayedCallManager, nullptr);
        SetGlobalManagerAt(kTimeManager, nullptr);
        DestroySingleObject(m_Calls);
        DestroySingleObject(m_Time);
        SetTimeManagerClock(nullptr, nullptr);
    }

    Morva::MonoBehaviour* AddFetcher() {
        Morva::GameObject* go = Morva::CreateGameObjectWithTransform("fetcher");
        m_Objects.push_back(go->GetInstanceID());
        std::string error;
        return static_cast<Morva::MonoBehaviour*>(AddComponentByClassID(
            *go, Morva::MonoBehaviour::kClassID, FindScriptingClass("", "WebPlay", "Fetcher"), nullptr, &error));
    }
    // Plays one frame: counter and clock advance first, then delayed calls are run twice, after
    // the normal updates and again after the late ones.
    void Frame() {
        ++WebPlay::FrameNumber();
        // Game time moves 0.1 seconds per frame, whatever real time has passed.
        s_WebClock += 0.1;
        m_Time->Update();
        GetBehaviourManager().Update();
        m_Calls->Update(kRunDynamicFrameRate);
        GetLateBehaviourManager().Update();
        m_Calls->Update(kRunDynamicFrameRate);
    }

    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
    std::vector<int32_t> m_Objects;
};

TEST_F(WebRequestCoroutineTest, YieldedRequestResumesTheCoroutineWhenDone) {
    SilentListener silent;
    Morva::MonoBehaviour* behaviour = AddFetcher();
    auto* www = managed::New<MorvaEngine::WWW>(System::String::New(silent.Url()));
    ASSERT_NE(behaviour->StartCoroutineByName("Fetch", www), nullptr);
    // Bounds the loop in real time: a coroutine that never resumes fails the size check below
    // instead of hanging the test.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (WebPlay::Log().size() < 2 && std::chrono::steady_clock::now() < end) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // An assertion rather than an expectation, because the next lines index both entries.
    ASSERT_EQ(WebPlay::Log().size(), 2u);
    EXPECT_EQ(WebPlay::Log()[0], "asked@0");
    // Only the prefix is compared, since the frame in which the request ends varies with the
    // machine.
    EXPECT_EQ(WebPlay::Log()[1].substr(0, 5), "done@");
    EXPECT_GT(WebPlay::FrameNumber(), 3) << "it waited for the timeout, not one frame";
    EXPECT_EQ(www->get_error()->ToUTF8(), "The request timed out.");
    EXPECT_EQ(behaviour->GetCoroutineCount(), 0u);
    EXPECT_EQ(m_Calls->GetPendingCount(), 0u);
    www->Dispose();
}

TEST_F(WebRequestCoroutineTest, DisposedRequestContinuesNextFrameAndDestroyedOwnerEndsTheWait) {
    Morva::MonoBehaviour* behaviour = AddFetcher();
    auto* disposed = managed::New<MorvaEngine::WWW>(System::String::New("file:///nonexistent-morva"));
    // Disposed of before the coroutine yields it, so there is nothing left to wait for and the
    // yield costs just one frame.
    disposed->Dispose();
    behaviour->StartCoroutineByName("Fetch", disposed);
    Frame();
    EXPECT_EQ(WebPlay::Log(), (std::vector<std::string>{"asked@0", "done@1"}));

    SilentListener silent;
    Morva::MonoBehaviour* owner = AddFetcher();
    auto* www = managed::New<MorvaEngine::WWW>(System::String::New(silent.Url()));
    owner->StartCoroutineByName("Fetch", www);
    Frame();
    // The wait for the silent request is held as one delayed call.
    EXPECT_EQ(m_Calls->GetPendingCount(), 1u);
    DestroyObjectImmediate(owner->GetGameObjectPtr(), true);
    Frame();
    EXPECT_EQ(m_Calls->GetPendingCount(), 0u) << "the wait ended with its owner";
    // Two entries from the first part plus the second "asked". A fourth would mean the coroutine
    // went on after its owner was destroyed.
    EXPECT_EQ(WebPlay::Log().size(), 3u);
    www->Dispose();
}

}  // namespace
