/*
 * Exercises the on-screen log without a scene: the queue of kept reports, the three-finger
 * gesture, drag scrolling, the status text and registration with the logger. The fixture resets
 * the process-wide Logger before and after each test and makes a fresh handler. Tests then push
 * reports through HandleLog and read them back with Snapshot, or play the engine's part by passing
 * touches and a frame time to Step.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/logging/GuiLogHandler.h"
#include "framework/core/logging/Logger.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "testsupport/ManagedText.h"

namespace {

using Pinwale::LoggerReport;
using Pinwale::LogLevel;

using managedtest::S;
using managedtest::U;

LoggerReport* Report(const std::string& message) {
    return managed::New<LoggerReport>(LogLevel::Info, S("Test"), S(message.c_str()));
}

// Compares for equality because levels are bit flags, not ranks, so a Fatal report is not
// collected. Handlers run on the logging thread and the vector has no lock, so Error reports must
// reach it from one thread at a time.
class ErrorLog : public Pinwale::ILoggerHandler {
    MORVA_CLASS_NAMED("Tests", ErrorLog, "GuiLogErrorLog", System::Object)
  public:
    void HandleLog(LoggerReport* report) override {
        if (report->get_LogLevel() == LogLevel::Error) errors.push_back(U(report->get_Message()));
    }
    std::vector<std::string> errors;
};

MORVA_BIND(ErrorLog) { b.Interface<Pinwale::ILoggerHandler>(); }

class GuiLogHandlerTest : public ::testing::Test {
  protected:
    // SetUp runs before each test, so the static flag keeps the class registration to one per
    // process. The reset has to come before AddHandler, because it empties the handler list;
    // AddHandler then runs the pending bootstrap.
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            registered = true;
            managed::ClassList<ErrorLog>::Register(managed::GetGameImage());
        }
        Pinwale::Logger::ResetForTests();
        errors = managed::New<ErrorLog>();
        Pinwale::Logger::AddHandler(errors);
        handler = managed::New<GuiLogHandler>();  // not on a game object: the engine messages are called by hand
    }
    // The handler list outlives the fixture, so it is emptied here to keep later tests from
    // logging into this test's handlers.
    void TearDown() override { Pinwale::Logger::ResetForTests(); }
    static MorvaEngine::Touch Finger(MorvaEngine::TouchPhase phase, float dx = 0.0f, float dy = 0.0f) {
        MorvaEngine::Touch t{};
        t.m_Phase = phase;
        t.m_PositionDelta = MorvaEngine::Vector2{dx, dy};
        return t;
    }
    // Frames of 0.1 s with `touches` down; how many times the view was toggled.
    int Hold(std::vector<MorvaEngine::Touch> touches, int frames) {
        int toggles = 0;
        for (int i = 0; i < frames; ++i) {
            bool before = handler->get_IsDisplay();
            handler->Step(touches.data(), static_cast<int32_t>(touches.size()), 0.1f);
            toggles += handler->get_IsDisplay() != before;
        }
        return toggles;
    }
    ErrorLog* errors = nullptr;
    GuiLogHandler* handler = nullptr;
};

TEST_F(GuiLogHandlerTest, KeepsTheMostRecentReports) {
    GuiLogReports* reports = handler->Reports();
    EXPECT_EQ(reports->GetLogSize(), 1000);
    // Messages run from 0 to 1000, one more than the queue holds, so "0" falls out and index 0,
    // the oldest kept, is "1".
    for (int i = 0; i < 1001; ++i) handler->HandleLog(Report(std::to_string(i)));
    managed::Array<LoggerReport*>* kept = reports->Snapshot();
    ASSERT_EQ(kept->Length(), 1000);
    EXPECT_EQ(U(kept->Get()[0]->get_Message()), "1");  // the first one was dropped
    // Shrinking trims at once, without waiting for the next report: 998, 999 and 1000 remain,
    // oldest first.
    handler->SetLogSize(3);
    EXPECT_EQ(U(reports->Snapshot()->Get()[0]->get_Message()), "998");
    handler->SetLogSize(0);
    handler->HandleLog(Report("x"));
    EXPECT_EQ(reports->Snapshot()->Length(), 0);
    handler->SetLogSize(-4);  // keeps nothing, as 0 does
    handler->HandleLog(Report("y"));
    EXPECT_EQ(reports->Snapshot()->Length(), 0);
}

TEST_F(GuiLogHandlerTest, ReportsFromManyThreadsWhileTheQueueIsCopied) {
    handler->SetLogSize(50);
    GuiLogReports* reports = handler->Reports();
    std::atomic<bool> done{false};
    std::atomic<int> copies{0};
    // Threads that touch managed objects attach to the runtime first. The do-while makes at least
    // one copy even if done is already set, and the capture by reference holds because the thread
    // is joined before these locals end.
    std::thread reader([&] {
        managed::ThreadAttachScope attach;
        do {
            managed::Array<LoggerReport*>* snapshot = reports->Snapshot();
            for (int32_t i = 0; i < snapshot->Length(); ++i) EXPECT_NE(snapshot->Get()[i], nullptr);
            copies.fetch_add(1);
        } while (!done.load());
    });
    while (copies.load() == 0) std::this_thread::yield();  // the reader is copying before the writers start
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        // Captures t by value, since the loop changes it while the threads are starting. The
        // reports go straight to the queue and bypass Logger, so the handler list plays no part.
        writers.emplace_back([reports, t] {
            managed::ThreadAttachScope attach;
            for (int i = 0; i < 500; ++i) reports->HandleLog(Report(std::to_string(t) + ":" + std::to_string(i)));
        });
    }
    for (auto& w : writers) w.join();
    // Set after the writers are joined, so the reader goes on copying until the last write. The 4
    // × 500 = 2000 reports far exceed the limit, which leaves exactly 50.
    done = true;
    reader.join();
    EXPECT_EQ(reports->Snapshot()->Length(), 50);
    EXPECT_GT(copies.load(), 0);
}

TEST_F(GuiLogHandlerTest, ThreeFingerHoldTogglesTheView) {
    using MorvaEngine::TouchPhase;
    // Moved counts as held just as Stationary does, so a slightly shaking finger does not break
    // the hold.
    auto three = std::vector<MorvaEngine::Touch>{Finger(TouchPhase::Stationary), Finger(TouchPhase::Moved),
                                                 Finger(TouchPhase::Stationary)};
    EXPECT_EQ(Hold(three, 13), 1);  // 1.3 s
    EXPECT_TRUE(handler->get_IsDisplay());
    handler->Hide();
    EXPECT_EQ(Hold(three, 12), 0);                                                       // 1.2 s: not yet
    EXPECT_EQ(Hold({Finger(TouchPhase::Stationary), Finger(TouchPhase::Ended)}, 5), 0);  // lifting resets
    EXPECT_EQ(Hold(three, 12), 0);
    // The 12 frames just held carry over, making 38 in a row: toggles fall on the 13th and 26th,
    // and the last 12 are one frame short of a third.
    EXPECT_EQ(Hold(three, 26), 2);  // a hold of more than 2.5 s toggles twice
    auto four = three;
    four.push_back(Finger(TouchPhase::Moved));
    EXPECT_EQ(Hold(four, 40), 0);
    EXPECT_EQ(Hold({three[0], three[1]}, 40), 0);
    auto withEnded = three;
    withEnded.push_back(Finger(TouchPhase::Began));  // not counted: still three held
    EXPECT_EQ(Hold(withEnded, 13), 1);
}

TEST_F(GuiLogHandlerTest, DragScrollsOnlyWhileShown) {
    MorvaEngine::Touch drag = Finger(MorvaEngine::TouchPhase::Moved, 3.0f, 4.0f);
    handler->Step(&drag, 1, 0.1f);
    EXPECT_EQ(handler->get_ScrollPosition().x, 0.0f);
    handler->Show();
    handler->Step(&drag, 1, 0.1f);
    // Horizontal scroll moves against the finger and vertical scroll with it: from (0, 0), a delta
    // of (3, 4) gives (-3, 4). Both are exact as floats, so plain equality works.
    EXPECT_EQ(handler->get_ScrollPosition().x, -3.0f);
    EXPECT_EQ(handler->get_ScrollPosition().y, 4.0f);
}

TEST_F(GuiLogHandlerTest, StatusLinePercentagesNeitherWrapNorDivideByZero) {
    struct Case {
        uint32_t allocated;
        uint32_t reserved;
        float deltaTime;
        const char* text;
    } cases[] = {
        {10u << 20, 40u << 20, 1.0f / 60.0f, "10.0 MB(25%) 60 fps"},
        {100u << 20, 200u << 20, 0.05f, "100.0 MB(50%) 20 fps"},  // allocated × 100 is past 32 bits
        {4000000000u, 4294967295u, 0.5f, "3814.7 MB(93%) 2 fps"},
        {1536u << 10, 0u, 0.25f, "1.5 MB(0%) 4 fps"},  // nothing reserved
    };
    for (const Case& c : cases) EXPECT_EQ(U(GuiLogHandler::StatusText(c.allocated, c.reserved, c.deltaTime)), c.text);
}

TEST_F(GuiLogHandlerTest, StartLogRegistersOnce) {
    handler->StartLog(true);
    handler->StartLog(true);
    EXPECT_TRUE(Pinwale::Logger::ContainsHandler(handler->Reports()));
    Pinwale::Logger::Get("Tests.GuiLog")->Info(S("through the logger"));
    managed::Array<LoggerReport*>* kept = handler->Reports()->Snapshot();
    // A single kept report shows that the second StartLog did not lead to a second delivery.
    ASSERT_EQ(kept->Length(), 1);
    EXPECT_EQ(U(kept->Get()[0]->get_Message()), "through the logger");
    Pinwale::Logger::RemoveHandler(handler->Reports());
    handler->StartLog(true);  // started once stays started
    EXPECT_FALSE(Pinwale::Logger::ContainsHandler(handler->Reports()));
}

}  // namespace
