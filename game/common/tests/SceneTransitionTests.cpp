// The callbacks run before a move: one-shot per move, run only for their triggers, the move performed
// when the last task calls back (at once, or later), and a second call-back ignored.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/common/SceneTransition.h"
#include "game/common/tests/CommonTestWorld.h"
#include "platform/managed/GCHandle.h"

namespace commontest {
namespace {
using Vantor::Common::SceneTransitionDelegate;
using Vantor::Common::TransitionCallback;
using Vantor::Common::Trigger;
using Task = TransitionCallback::Task;

class SceneTransitionTest : public CommonTest {
  protected:
    void SetUp() override {
        CommonTest::SetUp();
        transitions_.Reset(managed::New<SceneTransitionDelegate>());
        held_.Reset(managed::New<managed::List<System::Action*>>());
    }
    // A task that notes its name and calls back at once, or holds its call-back for the test.
    Task* Named(const char* name, bool hold = false) {
        std::vector<std::string>* log = &log_;
        managed::List<System::Action*>* held = held_.Get();
        return managed::NewDelegate<Task>([log, held, name, hold](System::Action* process) {
            log->push_back(name);
            if (hold) {
                held->Add(process);
            } else {
                process->Invoke();
            }
        });
    }
    System::Action* Move() {
        std::vector<std::string>* log = &log_;
        return managed::NewDelegate<System::Action>([log] { log->push_back("move"); });
    }

    managed::Handle<SceneTransitionDelegate> transitions_;
    managed::Handle<managed::List<System::Action*>> held_;
    std::vector<std::string> log_;
};

TEST_F(SceneTransitionTest, TasksRunForTheirTriggersOnceEach) {
    struct Case {
        const char* what;
        Trigger trigger;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"a forward move", Trigger::Next, {"both", "next", "move"}},
        {"a backward move", Trigger::Back, {"both", "back", "move"}},
    };
    for (const Case& c : cases) {
        log_.clear();
        transitions_->AddCallback(Named("both"));
        transitions_->AddCallback(Named("next"), Trigger::Next);
        transitions_->AddCallback(Named("back"), Trigger::Back);
        transitions_->ProcessExecute(c.trigger, Move());
        EXPECT_EQ(log_, c.log) << c.what;
        // Every callback served this move, its task run or not.
        EXPECT_EQ(transitions_->get_RegisteredCount(), 0) << c.what;
        log_.clear();
        transitions_->ProcessExecute(c.trigger, Move());
        EXPECT_EQ(log_, std::vector<std::string>{"move"}) << c.what << ": nothing registered, the move at once";
    }
}

TEST_F(SceneTransitionTest, TheMoveWaitsForTheLastCallBack) {
    transitions_->AddCallback(Named("first", true));
    transitions_->AddCallback(Named("second", true));
    transitions_->ProcessExecute(Trigger::Next, Move());
    EXPECT_EQ(log_, (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(held_->get_Count(), 2);
    held_->get_Item(1)->Invoke();
    EXPECT_EQ(log_.size(), 2u);  // one still pending
    held_->get_Item(0)->Invoke();
    EXPECT_EQ(log_.back(), "move");
    held_->get_Item(0)->Invoke();  // a second call-back runs nothing
    held_->get_Item(1)->Invoke();
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "move"), 1);
}

TEST_F(SceneTransitionTest, CallbacksRegisteredByTheMoveServeTheNextMove) {
    SceneTransitionDelegate* transitions = transitions_.Get();
    std::vector<std::string>* log = &log_;
    Task* later = Named("later");
    auto* registering = managed::NewDelegate<System::Action>([transitions, log, later] {
        log->push_back("move");
        transitions->AddCallback(later);
    });
    transitions_->AddCallback(Named("now"));
    transitions_->ProcessExecute(Trigger::Next, registering);  // the move runs inside the task's call-back
    EXPECT_EQ(log_, (std::vector<std::string>{"now", "move"}));
    EXPECT_EQ(transitions_->get_RegisteredCount(), 1);
    transitions_->ProcessExecute(Trigger::Back, Move());
    EXPECT_EQ(log_, (std::vector<std::string>{"now", "move", "later", "move"}));
}

}  // namespace
}  // namespace commontest
