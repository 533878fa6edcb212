// The tutorial manager's requests against the loopback game server: the tutorial's end and the debug skip
// end the tutorial and restart at the intro, the title told so; a failed end changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "game/api/tests/ApiTestWorld.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/TutorialManager.h"
#include "game/common/User.h"
#include "platform/managed/String.h"

namespace tutorialrequesttest {
namespace {

using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Managers::TutorialManager;
using Vantor::Managers::TutorialStep;

// A start-up answer without team members, so it reads no master rows.
const char kFinishAnswer[] =
    R"({"player":{"id":77,"name":"Mira","user_type":1,"tutorial_status":70},"teams":[{"id":1,"is_main":1}],)"
    R"("characters":[{"id":5}],"items":[],"data_link":{},"warning":{},"using_exp_up_item":{}})";

class TutorialRequestTest : public apitest::ApiWorldTest {
  protected:
    void SetUp() override {
        ApiWorldTest::SetUp();
        TutorialManager::ResetForTests();
        SceneManager::ResetForTests();
        Vantor::Common::User::set_Player(nullptr);
    }
    void TearDown() override {
        TutorialManager::ResetForTests();
        SceneManager::ResetForTests();
        ApiWorldTest::TearDown();
    }
};

TEST_F(TutorialRequestTest, TheEndAndTheSkipRestartAtTheIntro) {
    struct Case {
        const char* path;
        std::string body;
        void (TutorialManager::*op)();
        bool titleTold;
    };
    const Case cases[] = {
        {"tutorial/finish", kFinishAnswer, &TutorialManager::EndMyPageToTutorialEnd, true},
        {"debug_api/tutorial_skip", R"({"player":{"id":77,"user_type":1},"teams":[],"characters":[]})",
         &TutorialManager::SkipTutorial, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SceneManager::ResetForTests();
        TutorialManager* t = TutorialManager::get_Instance();
        t->set_CurrentStep(TutorialStep::MyPageToTutorialEnd);
        Server().Answer(c.path, gameapitest::SignedBody(c.body));
        (t->*c.op)();
        EXPECT_EQ(t->get_CurrentStep(), TutorialStep::MyPageToTutorialEnd);  // nothing before the answer
        Pump([&] { return t->get_CurrentStep() == TutorialStep::TutorialEnd; });
        EXPECT_EQ(SceneManager::get_Instance()->get_CurrentScene(), Scenes::Intro);
        EXPECT_EQ(SceneManager::get_Instance()->GetParameter(Scenes::Title)->Get<bool>("isTutorialEnd", false),
                  c.titleTold);
    }
}

TEST_F(TutorialRequestTest, AFailedEndLeavesTheStep) {
    Server().Fail("tutorial/finish", 1102, "error_sample");
    TutorialManager* t = TutorialManager::get_Instance();
    t->set_CurrentStep(TutorialStep::MyPageToTutorialEnd);
    t->EndMyPageToTutorialEnd();
    Pump([&] { return Server().RequestCount("tutorial/finish") > 0; });
    Settle();
    EXPECT_EQ(t->get_CurrentStep(), TutorialStep::MyPageToTutorialEnd);
    EXPECT_EQ(SceneManager::get_Instance()->get_CurrentScene(), Scenes::None);
}

}  // namespace
}  // namespace tutorialrequesttest
