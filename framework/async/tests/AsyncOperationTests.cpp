// The operation library on the stepped clock: the ready operations' timing, cancelling, errors,
// quitting, the synchronous script, results and the collective's held-back delivery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Time/TimeManager.h"
#include "framework/async/AsyncOperationScript.h"
#include "framework/async/Operations.h"
#include "framework/async/ReadyOperations.h"
#include "framework/async/tests/AsyncTestSupport.h"
#include "framework/services/tests/ServicesWorld.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"

namespace asynctest {
namespace {

using namespace MorvaOps;
using namespace MorvaOps::MorvaAsync;

class AsyncOperationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        frames_.Start();
        log_.clear();
    }
    void TearDown() override {
        frames_.Frame(0.0);
        frames_.Stop();
    }
    System::Action* Note(const char* text) {
        std::vector<std::string>* log = &log_;
        std::string line = text;
        return managed::NewDelegate<System::Action>([log, line] { log->push_back(line); });
    }
    template <class Op>
    Op* Observe(Op* op) {
        ObserveEvents(op, &log_);
        return op;
    }
    void Frame(double seconds = 0.02) { frames_.Frame(seconds); }

    servicestest::EngineFrames frames_;
    std::vector<std::string> log_;
};

TEST_F(AsyncOperationTest, InvokeAfterDelayRunsOnTheFirstFrameItsRealTimeHasPassed) {
    Observe(InvokeAfterDelay::Call(Note("now")));
    EXPECT_TRUE(log_.empty());  // nothing inside Call
    Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"now", "success"}));
    log_.clear();

    // Real time goes on while the game's time stands still.
    frames_.Time().SetTimeScale(0.0f);
    InvokeAfterDelay* later = Observe(InvokeAfterDelay::Call(MORVA_LITERAL("Later"), Note("later"), 0.5f));
    EXPECT_EQ(later->get_Executor()->get_gameObject()->get_name()->ToUTF8(), "Later");
    Frame(0.2);
    Frame(0.2);
    EXPECT_TRUE(log_.empty());
    Frame(0.2);
    EXPECT_EQ(log_, (std::vector<std::string>{"later", "success"}));
    frames_.Time().SetTimeScale(1.0f);
    Frame();
    EXPECT_FALSE(managed::IsAlive(later->get_Executor()));  // destroyed after delivering
}

TEST_F(AsyncOperationTest, InvokeAfterFrameWaitsOneFrameByDefaultAndNoneForZero) {
    std::vector<std::string>* log = &log_;
    auto* caller = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("Caller"))->AddComponent<UpdateHook>();
    caller->once = managed::NewDelegate<System::Action>([log] {
        log->push_back("called");
        InvokeAfterFrame::Call(managed::NewDelegate<System::Action>([log] { log->push_back("default"); }));
        InvokeAfterFrame::Call(managed::NewDelegate<System::Action>([log] { log->push_back("zero"); }), 0);
        InvokeNextFrame::Call(managed::NewDelegate<System::Action>([log] { log->push_back("next"); }));
        InvokeAfterFrame::Call(2, managed::NewDelegate<System::Action>([log] { log->push_back("two"); }));
    });
    Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"called", "zero"}));
    Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"called", "zero", "default", "next"}));
    Frame();
    EXPECT_EQ(log_.back(), "two");
    MorvaEngine::Object::Destroy(caller->get_gameObject());
}

TEST_F(AsyncOperationTest, CancelBeforeTheDelayAbortsOnceAndAfterCompletionDoesNothing) {
    InvokeAfterDelay* pending = Observe(InvokeAfterDelay::Call(1.0f, Note("pending")));
    Frame();
    pending->Cancel();
    EXPECT_TRUE(log_.empty());  // reported when the executor is destroyed, at the frame's end
    Frame();
    Frame(2.0);
    Frame(2.0);
    EXPECT_EQ(log_, (std::vector<std::string>{"error aborted"}));
    pending->Cancel();  // the executor is gone
    log_.clear();

    InvokeNextFrame* done = Observe(InvokeNextFrame::Call(Note("done")));
    Frame();
    Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"done", "success"}));
    done->Cancel();
    Frame();
    EXPECT_EQ(log_.size(), 2u);
}

TEST_F(AsyncOperationTest, AThrowingActionIsAnErrorWithItsCause) {
    auto* fails = managed::NewDelegate<System::Action>(
        [] { managed::ThrowNew<System::InvalidOperationException>("action failed"); });
    Observe(InvokeAfterDelay::Call(fails));
    Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"error exception System.InvalidOperationException: action failed"}));
    log_.clear();
    Observe(InvokeAfterDelay::Call(static_cast<System::Action*>(nullptr)));  // a missing action fails the same way
    Frame();
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].rfind("error exception System.NullReferenceException", 0), 0u);
}

TEST_F(AsyncOperationTest, QuittingWithPendingOperationsRaisesNothing) {
    InvokeAfterDelay* pending = Observe(InvokeAfterDelay::Call(5.0f, Note("never")));
    Frame();
    MorvaEngine::GameObject* executorObject = pending->get_Executor()->get_gameObject();
    executorObject->SendMessage(MORVA_LITERAL("OnApplicationQuit"), nullptr,
                                MorvaEngine::SendMessageOptions::DontRequireReceiver);
    MorvaEngine::Object::Destroy(executorObject);
    Frame();
    Frame(10.0);
    EXPECT_TRUE(log_.empty());
}

TEST_F(AsyncOperationTest, ExecutorRefusesASecondOrder) {
    InvokeNextFrame* op = InvokeNextFrame::Call(Note("x"));
    System::Exception* e = managed::CatchManaged([&] { op->get_Executor()->Execute(); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(managed::GetObjectClass(e), managed::ClassOf<System::InvalidOperationException>());
    EXPECT_EQ(e->get_Message()->ToUTF8(), "already executed!");
}

TEST_F(AsyncOperationTest, ScriptWithoutResultReportsResultWasNullUnlessNullIsSuccess) {
    auto* script = managed::New<NoResultScript>();
    Observe(script)->Execute();
    Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"error result was null"}));
    log_.clear();
    script->SetNullResultIsSuccess(true);
    script->Execute();
    Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"success"}));
}

TEST_F(AsyncOperationTest, CollectiveDeliversWhenReleasedInALaterFrame) {
    auto* collective = Observe(managed::New<HeldCollective>());
    collective->Execute();
    Frame();
    EXPECT_TRUE(collective->processed);
    Frame();
    Frame();
    EXPECT_TRUE(log_.empty());  // held back
    collective->Release();
    EXPECT_EQ(log_, (std::vector<std::string>{"progress 0.5"}));  // the result waits for the executor
    Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"progress 0.5", "success"}));
    log_.clear();
    // Once the executor is gone, holding or releasing reports an abort at once.
    Frame();
    collective->Hold();
    EXPECT_EQ(log_, (std::vector<std::string>{"error aborted"}));
}

TEST_F(AsyncOperationTest, CollectiveWhoseProcessThrowsReportsTheException) {
    auto* collective = Observe(managed::New<HeldCollective>());
    collective->failProcess = true;
    collective->Execute();
    Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"error exception System.ArgumentException: process failed"}));
}

TEST_F(AsyncOperationTest, DelegateOperationRunsTheCallersCoroutineOverFrames) {
    Observe(AsyncOperationDelegate::Call(ThreeStepRoutine()));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(log_.empty());
    Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"success"}));
}

// The synchronous script raises its events inside Execute.
TEST(OperationScriptTest, ResultsRaiseTheirOwnEventAndFailuresBecomeErrors) {
    servicestest::EnsureServicesWorld();
    struct Case {
        SyncScript::Mode mode;
        bool withErrorHandler;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {SyncScript::Mode::Outputs, true, {"success"}},
        {SyncScript::Mode::Errors, true, {"error plain"}},
        {SyncScript::Mode::Throws, true, {"error exception System.FormatException: core failed"}},
        {SyncScript::Mode::Throws, false, {}},
        {SyncScript::Mode::Null, true, {"error exception System.NullReferenceException"}},
        {SyncScript::Mode::SuccessHandlerThrows,
         true,
         {"success", "error exception System.InvalidOperationException: handler failed"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        auto* script = managed::New<SyncScript>();
        script->mode = c.mode;
        ObserveSync(script, &log, c.withErrorHandler);
        script->Execute();
        for (std::string& line : log) {
            const size_t cut = line.find(": Object reference");
            if (cut != std::string::npos) line.resize(cut);
        }
        EXPECT_EQ(log, c.expected) << int(c.mode) << " " << c.withErrorHandler;
    }
}

TEST(OperationScriptTest, ResultsRefuseNullAndConvertImplicitly) {
    servicestest::EnsureServicesWorld();
    using SyncResult = SyncScript::Result;
    System::Exception* e =
        managed::CatchManaged([] { managed::New<SyncResult>(static_cast<OperationOutputs*>(nullptr)); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(managed::GetObjectClass(e), managed::ClassOf<System::ArgumentException>());
    EXPECT_EQ(e->get_Message()->ToUTF8(), "outputs was null");
    e = managed::CatchManaged([] { SyncResult::op_Implicit(static_cast<OperationErrors*>(nullptr)); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->get_Message()->ToUTF8(), "errors was null");
    e = managed::CatchManaged(
        [] { managed::New<ReadyOperationBase::Result>(static_cast<AsyncOperationErrors*>(nullptr)); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->get_Message()->ToUTF8(), "errors was null");
    SyncResult* success = SyncResult::op_Implicit(managed::New<OperationOutputs>());
    EXPECT_TRUE(success->IsSuccess());
    EXPECT_FALSE(success->IsError());
    SyncResult* error = SyncResult::op_Implicit(managed::New<OperationErrors>());
    EXPECT_TRUE(error->IsError());
    EXPECT_FALSE(error->IsSuccess());
    EXPECT_EQ(managed::GetObjectClass(success)->GetName(), "OperationScript`2/Result");
}

TEST(OperationScriptTest, HandlersAreCalledInSubscriptionOrderAndRemovable) {
    servicestest::EnsureServicesWorld();
    std::vector<std::string> log;
    std::vector<std::string>* out = &log;
    auto* script = managed::New<SyncScript>();
    using Handler = SuccessEventHandler<OperationOutputs>;
    auto* first = managed::NewDelegate<Handler>(
        [out](System::Object*, SuccessEventArgs<OperationOutputs>*) { out->push_back("first"); });
    auto* second = managed::NewDelegate<Handler>(
        [out](System::Object*, SuccessEventArgs<OperationOutputs>*) { out->push_back("second"); });
    script->add_Success(first);
    script->add_Success(second);
    script->Execute();
    script->remove_Success(first);
    script->Execute();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "second"}));
}

}  // namespace
}  // namespace asynctest
