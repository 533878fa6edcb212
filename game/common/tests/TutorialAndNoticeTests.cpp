// The tutorial manager's steps and scene changes by the server's status, the guide arrows and the dark
// cover; the ban popup (one at a time, the support mail on each press, server error 1012) and the warning
// popup's agreement toggle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "game/api/ApiErrorHandler.h"
#include "game/api/JsonReader.h"
#include "game/common/ButtonController.h"
#include "game/common/CommonPopup.h"
#include "game/common/NoticePopups.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/SimpleRequest.h"
#include "game/common/SoundManager.h"
#include "game/common/TutorialManager.h"
#include "game/common/User.h"
#include "game/common/tests/CommonSounds.h"
#include "game/common/tests/UserWorld.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/model/PlayerModel.h"
#include "game/model/PlayerSettingModels.h"
#include "game/model/SoundBankInfo.h"
#include "platform/ios/SystemServices.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/anim/TweenPosition.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIToggle.h"

namespace tutorialtest {
namespace {

using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::User;
using Vantor::Managers::TutorialManager;
using Vantor::Managers::TutorialStep;

// A null parent leaves the object at the root of the scene. Otherwise the false argument keeps the
// child's local position, rotation and scale instead of preserving its place in the world, so it
// sits at its parent's origin.
GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

// The tests share one logged-in player, one tutorial manager and one scene manager, all reached
// through static calls. Each is reset both before and after a test, so a step or scene left by one
// test can't satisfy or spoil the next. The base fixture's SetUp runs first and its TearDown last,
// so the resets happen while its world exists.
class TutorialTest : public usertest::UserWorldTest {
  protected:
    void SetUp() override {
        UserWorldTest::SetUp();
        User::set_Player(nullptr);
        TutorialManager::ResetForTests();
        SceneManager::ResetForTests();
    }
    void TearDown() override {
        User::set_Player(nullptr);
        TutorialManager::ResetForTests();
        SceneManager::ResetForTests();
        UserWorldTest::TearDown();
    }
    // Goes through the model's own JSON parsing instead of setting fields, so the server's key
    // names are tested too. Player(0, 30) logs in a player read from
    // {"user_type":0,"tutorial_status":30}.
    static void Player(int32_t userType, int32_t status) {
        auto* reader = managed::New<Vantor::Common::Api::JsonReader>(
            S(("{\"user_type\":" + std::to_string(userType) + ",\"tutorial_status\":" + std::to_string(status) + "}")
                  .c_str()));
        User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(reader));
    }
    static Scenes Current() { return SceneManager::get_Instance()->get_CurrentScene(); }
};

// Three states are checked in turn: no player, user type 0 and user type 1. With no player the
// manager must answer false and give the ordinary download tag. The tag is read again after each
// change because it has to follow the player held at that moment, not the one present when the
// manager was made.
TEST_F(TutorialTest, TheTutorialRunsWhileTheServerSaysUserTypeZero) {
    TutorialManager* t = TutorialManager::get_Instance();
    EXPECT_FALSE(t->get_IsTutorial());
    EXPECT_EQ(U(t->get_DownloadTag()), "TOP_DL");
    Player(0, 10);
    EXPECT_TRUE(t->get_IsTutorial());
    EXPECT_EQ(U(t->get_DownloadTag()), "TUTORIAL_DL");
    Player(1, 70);
    EXPECT_FALSE(t->get_IsTutorial());
    EXPECT_EQ(U(t->get_DownloadTag()), "TOP_DL");
}

// Statuses 0, 1 and 2 all lead back to the signup, while 30 and 60 both open MyPage and differ
// only in the step. Checking the scene alone would therefore not tell the last two rows apart.
TEST_F(TutorialTest, AReturningPlayerResumesAtTheServersStatus) {
    struct Case {
        int32_t status;
        TutorialStep step;
        Scenes scene;
    };
    const Case cases[] = {
        {0, TutorialStep::Signup, Scenes::Signup},
        {1, TutorialStep::Signup, Scenes::Signup},
        {2, TutorialStep::Signup, Scenes::Signup},
        {30, TutorialStep::MyPageToTeamEdit, Scenes::MyPage},
        {60, TutorialStep::MyPageToTutorialEnd, Scenes::MyPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Forgets the scene reached by the row before. Without this, rows 2 and 3 could pass on
        // the Signup scene that row 1 opened, even if EndInitialize changed no scene for them.
        SceneManager::ResetForTests();
        Player(0, c.status);
        TutorialManager::get_Instance()->EndInitialize();
        EXPECT_EQ(TutorialManager::get_Instance()->get_CurrentStep(), c.step);
        EXPECT_EQ(Current(), c.scene);
    }
}

// Covers two kinds of report: those that only move the step on, leaving the scene change to the
// screen that reports, and EndGacha, which also cleans up parameters and changes the scene itself.
TEST_F(TutorialTest, StepsTheScreensReport) {
    TutorialManager* t = TutorialManager::get_Instance();
    struct Case {
        void (TutorialManager::*op)();
        TutorialStep step;
    };
    const Case cases[] = {
        {&TutorialManager::EndMyPageToGacha, TutorialStep::Shop},
        {&TutorialManager::EndShopToCharacterDetail, TutorialStep::GachaGet},
        {&TutorialManager::EndMyPageToTeamEdit, TutorialStep::TeamEdit},
        {&TutorialManager::EndMyPageToQuest1_2, TutorialStep::StageSelect},
    };
    // The calls run one after another on the same manager, with no reset between rows. Each must
    // set its own step whatever the step was before, and the current scene must still be None
    // after all four.
    for (const Case& c : cases) {
        (t->*c.op)();
        EXPECT_EQ(t->get_CurrentStep(), c.step);
        EXPECT_EQ(Current(), Scenes::None);
    }
    // A static call, yet the result is read through t: it must act on the same instance that
    // get_Instance returned.
    TutorialManager::FinishTutorial();
    EXPECT_EQ(t->get_CurrentStep(), TutorialStep::TutorialEnd);

    // Leaving the drawn character's detail forgets the draw count the gacha screens kept.
    SceneManager* scenes = SceneManager::get_Instance();
    // The draw count goes into the parameters of both gacha scenes, because EndGacha has to clear
    // it in each. The extra "kept" entry shows that only the one key is removed and the rest of
    // the scene's parameters survive.
    scenes->GetParameter(Scenes::CharacterGet)->Set<int32_t>("continueNum", 10);
    scenes->GetParameter(Scenes::CharaGachaAnimation)->Set<int32_t>("continueNum", 10);
    scenes->GetParameter(Scenes::CharaGachaAnimation)->Set<int32_t>("kept", 1);
    t->EndGacha();
    EXPECT_EQ(t->get_CurrentStep(), TutorialStep::MyPageToTeamEdit);
    EXPECT_FALSE(scenes->GetParameter(Scenes::CharacterGet)->Contains(S("continueNum")));
    EXPECT_FALSE(scenes->GetParameter(Scenes::CharaGachaAnimation)->Contains(S("continueNum")));
    EXPECT_TRUE(scenes->GetParameter(Scenes::CharaGachaAnimation)->Contains(S("kept")));
    // Unlike the four reports in the table, EndGacha does change the scene. Current was None up to
    // here, so MyPage can only come from this call.
    EXPECT_EQ(Current(), Scenes::MyPage);
}

// Each arrow slides 30 units along both axes between its two points. The down-right one goes from
// (270, 120) to (300, 90), so x grows by 30 and y falls by 30. A changed offset in the manager
// must be changed in both vectors here.
TEST_F(TutorialTest, GuideArrowsAnimateBetweenTheirCorners) {
    GameObject* prefab = Child(nullptr, "MenuGuideArrow");
    // The tween on the prefab is left without values of its own, and all four arrows are checked
    // against this single served prefab. The positions and angles in the table must therefore be
    // set by the manager for each arrow it makes.
    prefab->AddComponent<TweenPosition>();
    ServeResource("Default/Prefabs/Tutorial/MenuGuideArrow", prefab);
    GameObject* parent = Child(nullptr, "Parent");
    struct Case {
        GameObject* (*make)(TutorialManager*, MorvaEngine::Transform*);
        Vector3 from, to;
        float angle;
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in Case. They are
    // needed because CreateDownRightArrow takes a further argument, which keeps the four methods
    // from sharing one member pointer type. Angles are written in the range 0 to 360, so a turn of
    // -45 degrees appears as 315.
    const Case cases[] = {
        {[](TutorialManager* t, MorvaEngine::Transform* p) { return t->CreateDownRightArrow(p, 400); },
         {270, 120, 0},
         {300, 90, 0},
         45},
        {[](TutorialManager* t, MorvaEngine::Transform* p) { return t->CreateDownLeftArrow(p); },
         {60, 60, 0},
         {90, 90, 0},
         315},
        {[](TutorialManager* t, MorvaEngine::Transform* p) { return t->CreateUpLeftArrow(p); },
         {120, -90, 0},
         {90, -60, 0},
         225},
        {[](TutorialManager* t, MorvaEngine::Transform* p) { return t->CreateUpRightArrow(p); },
         {-35, -70, 0},
         {-5, -40, 0},
         135},
    };
    for (const Case& c : cases) {
        GameObject* arrow = c.make(TutorialManager::get_Instance(), parent->get_transform());
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->get_transform()->get_parent(), parent->get_transform());
        auto* tween = arrow->GetComponent<TweenPosition>();
        EXPECT_EQ(tween->from.x, c.from.x);
        EXPECT_EQ(tween->from.y, c.from.y);
        EXPECT_EQ(tween->to.x, c.to.x);
        EXPECT_EQ(tween->to.y, c.to.y);
        // Compared with a tolerance because the angle is read back from the transform's rotation
        // and may carry a rounding error. The tween's corners are stored as given and can be
        // compared exactly.
        EXPECT_NEAR(arrow->get_transform()->get_localEulerAngles().z, c.angle, 1e-3);
    }
}

// The buttons sit on two separate root objects, so the manager has to find them across the scene
// and not under one parent. Both are switched on first, since otherwise a false at the end would
// prove nothing.
TEST_F(TutorialTest, DisablingEveryButton) {
    auto* a = Child(nullptr, "A")->AddComponent<Vantor::Common::ButtonController>();
    auto* b = Child(nullptr, "B")->AddComponent<Vantor::Common::ButtonController>();
    a->set_Enable(true);
    b->set_Enable(true);
    TutorialManager::get_Instance()->DisableAllButton();
    EXPECT_FALSE(a->get_Enable());
    EXPECT_FALSE(b->get_Enable());
}

// The darkness comes from two places: the texture is opaque black, and the widget over it has an
// alpha of 0.85. The pixel checks and the alpha check belong together, because a half-transparent
// texture under the same widget alpha would give a lighter cover.
TEST_F(TutorialTest, TheCoverIsBlackAt85PercentOverItsWholeRect) {
    GameObject* go = Child(nullptr, "Cover");
    go->AddComponent<UIPanel>();
    auto* cover = go->AddComponent<Vantor::Common::UiTutorialCover>();
    // Gives the cover a frame to find its panel and build its child texture; the checks below read
    // what it made then.
    Frame();
    EXPECT_EQ(cover->get_Panel(), go->GetComponent<UIPanel>());
    // An assertion that ends the test, because GetChild(0) on the next line needs the child to
    // exist.
    ASSERT_EQ(go->get_transform()->get_childCount(), 1);
    auto* texture = go->get_transform()->GetChild(0)->GetComponent<UITexture>();
    ASSERT_NE(texture, nullptr);
    EXPECT_FLOAT_EQ(texture->get_alpha(), 0.85f);
    auto* pixels = static_cast<MorvaEngine::Texture2D*>(texture->get_mainTexture());
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->get_width(), 4);
    EXPECT_EQ(pixels->get_height(), 4);
    auto* colors = pixels->GetPixels();
    ASSERT_EQ(colors->Length(), 16);
    // The 4 by 4 texture gives 16 pixels. Colour components are not negative, so a sum of 0 means
    // that red, green and blue are each 0.
    for (int32_t i = 0; i < 16; ++i) {
        const MorvaEngine::Color c = colors->Get()[i];
        EXPECT_EQ(c.r + c.g + c.b, 0.0f);
        EXPECT_EQ(c.a, 1.0f);
    }
    // The widget is anchored to the cover's own object. A relative value of 1 on the right and top
    // ties those sides to the far edges, and an absolute value of 0 at the bottom leaves no gap
    // there, so the texture follows the rect when it changes size.
    EXPECT_EQ(texture->leftAnchor->target, go->get_transform());
    EXPECT_EQ(texture->rightAnchor->relative, 1.0f);
    EXPECT_EQ(texture->topAnchor->relative, 1.0f);
    EXPECT_EQ(texture->bottomAnchor->absolute, 0);
}

TEST_F(TutorialTest, TheStoryTheaterClosesThenRunsItsCloseActionWhichIsRequired) {
    using Vantor::Menus::CharacterTheater::CharacterTheaterController;
    auto* theater = Child(nullptr, "Theater")->AddComponent<CharacterTheaterController>();
    TutorialManager* tutorial = TutorialManager::get_Instance();
    // A missing close action is refused at once with an ArgumentNullException, before there is a
    // theater left open that nothing would follow.
    System::Exception* refused =
        managed::CatchManaged([&] { tutorial->DisplayTutorialCharacterTheater(theater, 9001, 100, nullptr); });
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(managed::Is<System::ArgumentNullException*>(refused));
    // The delegate captures this counter by reference, so the counter has to stay in scope until
    // OnFinished has been invoked below.
    int closed = 0;
    // The sample has no theater 9001 here: what matters is the handler the tutorial leaves on the theater.
    managed::CatchManaged([&] {
        tutorial->DisplayTutorialCharacterTheater(theater, 9001, 100,
                                                  managed::NewDelegate<System::Action>([&closed] { ++closed; }));
    });
    // Takes out the lines that the failed load may have logged, so they don't stay behind in the
    // captured log.
    TakeLoggerLines();
    ASSERT_NE(theater->OnFinished, nullptr);
    // Stands in for the theater reaching its end. The handler has to do both jobs: stop the
    // theater, as get_IsPlaying shows, and run the caller's action exactly once.
    theater->OnFinished->Invoke();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(theater->get_IsPlaying());
}

// --- the notice popups ------------------------------------------------------------------------------

class NoticePopupTest : public usertest::UserWorldTest {
  protected:
    // The order matters. The sound engine runs before the bank and the event map are given to it,
    // and the sound manager is created after the map is set. The prefab is put to sleep before the
    // controller is added, so the controller doesn't wake on the template. Events and opened URLs
    // are drained so that each test counts from zero.
    void SetUp() override {
        UserWorldTest::SetUp();
        // The buttons' click sound, from a bank as the master data maps it.
        commontest::StartSoundEngine();
        commontest::WriteSilentBank("SE_UI", {"Play_SE_UI_YES"});
        auto* map = managed::New<Vantor::Common::SoundManager::SoundBankInfoMap>();
        // A sound needs both halves: the event inside the bank written above, and a row here that
        // leads from the event's name to the bank's file. A test that expects another click sound
        // must add its event to both lists.
        for (const char* event : {"Play_SE_UI_YES"}) {
            auto* info = managed::New<Vantor::Model::SoundBankInfo>();
            info->EventName = S(event);
            info->FileName = S("SE_UI.bnk");
            map->set_Item(S(event), info);
        }
        Vantor::Common::SoundManager::SetSoundBankInfoList(map);
        Vantor::Common::SoundManager::get_Instance();
        commontest::TakePostedEvents();
        Vantor::Common::BanPopupController::ResetForTests();
        Vantor::Common::CommonPopup::ResetForTests();
        GameObject* prefab = Child(nullptr, "BanPopup");
        prefab->SetActive(false);  // a prefab's copies wake, the prefab stays asleep
        GameObject* box = Child(prefab, "Container");
        auto* controller = prefab->AddComponent<Vantor::Common::BanPopupController>();
        controller->containerPanel = box->AddComponent<UIPanel>();
        controller->messageLabel = Child(box, "Message")->AddComponent<UILabel>();
        controller->middleBtn = Child(box, "Ok")->AddComponent<UISprite>();
        banPrefab_.Reset(prefab);
        ServeResource("Default/Prefabs/Common/BanPopup", prefab);
        ios::TakeOpenedURLs();
    }
    // Undoes the setup while the base world still exists: the opened popup is forgotten, the sound
    // map dropped and the engine stopped, and only then does the base fixture tear down.
    void TearDown() override {
        Vantor::Common::BanPopupController::ResetForTests();
        Vantor::Common::SoundManager::SetSoundBankInfoList(nullptr);
        commontest::StopSoundEngine();
        UserWorldTest::TearDown();
    }
    // Counts only controllers whose objects are active in the scene. The sleeping prefab carries a
    // controller as well, and without this filter it could be counted as a popup on screen.
    static std::vector<Vantor::Common::BanPopupController*> Shown() {
        std::vector<Vantor::Common::BanPopupController*> out;
        auto* all = MorvaEngine::Object::FindObjectsOfType<Vantor::Common::BanPopupController>();
        for (int32_t i = 0; i < all->Length(); ++i)
            if (all->Get()[i]->get_gameObject()->get_activeInHierarchy()) out.push_back(all->Get()[i]);
        return out;
    }
    managed::Handle<GameObject> banPrefab_;
};

TEST_F(NoticePopupTest, OneBanPopupAtATimeAndTheMailOnEveryPress) {
    auto* popup = Vantor::Common::BanPopup::get_Instance();
    // Both calls come before any frame has run, so the second must be refused from the moment the
    // first is made and not only once its popup is drawn. The text "Suspended." below shows that
    // the second call neither replaced the popup nor changed its message.
    popup->Open(S("1234"), S("Suspended."), Vantor::Common::ButtonSoundType::Yes);
    popup->Open(S("1234"), S("Again."), Vantor::Common::ButtonSoundType::Yes);
    Frame();
    std::vector<Vantor::Common::BanPopupController*> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(U(shown[0]->messageLabel->get_text()), "Suspended.");
    EXPECT_TRUE(Vantor::Common::BanPopupController::get_IsOpened());
    EXPECT_EQ(commontest::TakePostedEvents(), std::vector<std::string>{}) << "the popup sound plays nothing";

    // Two presses must give two click sounds and two opened mails, since this button doesn't lock
    // after its first use. TakePostedEvents empties the list as it reads, so the opening's silence
    // and the presses' sounds are counted apart.
    shown[0]->OnClickOkButton();
    shown[0]->OnClickOkButton();
    EXPECT_EQ(commontest::TakePostedEvents(), (std::vector<std::string>(2, "Play_SE_UI_YES")));
    const std::vector<std::string> opened = ios::TakeOpenedURLs();
    ASSERT_EQ(opened.size(), 2u);
    // Finding the text at position 0 means the URL starts with the mail scheme. The rest of the
    // URL is left unchecked.
    EXPECT_EQ(opened[0].rfind("mailto:", 0), 0u);
    EXPECT_EQ(Shown().size(), 1u);  // the popup stays

    // Once closed, a new notice may open.
    shown[0]->OnClose();
    Frame();
    EXPECT_TRUE(Shown().empty());
    popup->Open(S("1234"), S("Third."), Vantor::Common::ButtonSoundType::Yes);
    EXPECT_EQ(Shown().size(), 1u);
}

// Follows the path from a server response to the screen. The handler returns true for this code,
// and the popup's text comes from the "message" entry of the response's custom map, with the
// player's id carried beside it in "player_id".
TEST_F(NoticePopupTest, ServerError1012OpensTheBanNotice) {
    auto* response = managed::New<Vantor::Common::HTTPResponseWrapper>();
    response->set_ErrorCode(1012);
    auto* custom = managed::New<Vantor::Common::CustomMessageMap>();
    custom->set_Item(S("message"), S("You are suspended."));
    custom->set_Item(S("player_id"), S("77"));
    response->set_CustomMessage(custom);
    EXPECT_TRUE(Vantor::Common::Api::ApiErrorHandler::BeforeHandleErrorCode(response));
    Frame();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(U(Shown()[0]->messageLabel->get_text()), "You are suspended.");
}

// The controller is given the toggle and the button but not the cover, so it has to find the cover
// under the button by itself. The cover is therefore in place before the first frame.
TEST_F(NoticePopupTest, TheAgreementToggleGatesTheWarningsButton) {
    // The game's world has no physics module, so the button's touch area is not made here; the greyed
    // cover shows the state.
    GameObject* root = Child(nullptr, "WarningPopup");
    auto* toggle = Child(root, "Agree")->AddComponent<UIToggle>();
    auto* button = Child(root, "Ok")->AddComponent<UISprite>();
    auto* cover = Child(button->get_gameObject(), "Disable")->AddComponent<UISprite>();
    auto* controller = root->AddComponent<Vantor::Common::WarningPopupController>();
    controller->warningAgree = toggle;
    controller->middleBtn = button;
    Frame();
    // The handler is called by hand after each change. Going true, false, true checks both
    // directions, so a cover that is hidden once and never returns would fail on the second pass.
    for (bool ticked : {true, false, true}) {
        toggle->set_value(ticked);
        controller->OnToggleValueChange();
        EXPECT_EQ(cover->get_enabled(), !ticked) << ticked;
    }
}

TEST_F(NoticePopupTest, AWarningWaitsForAgreementAndClosesOnce) {
    GameObject* prefab = Child(nullptr, "WarningPopup");
    // The template sleeps before its controller is added, so only the copies that the popup opens
    // wake up and fill their labels.
    prefab->SetActive(false);
    GameObject* box = Child(prefab, "Container");
    auto* controller = prefab->AddComponent<Vantor::Common::WarningPopupController>();
    controller->containerPanel = box->AddComponent<UIPanel>();
    controller->messageLabel = Child(box, "Message")->AddComponent<UILabel>();
    controller->warningAgree = Child(box, "Agree")->AddComponent<UIToggle>();
    controller->middleBtn = Child(box, "Ok")->AddComponent<UISprite>();
    Child(controller->middleBtn->get_gameObject(), "Disable")->AddComponent<UISprite>();
    ServeResource("Default/Prefabs/Common/WarningPopup", prefab);

    struct Case {
        bool requireAgreement;
        bool toggleShown;
        bool coverShown;  // the prefab's cover stays until the toggle changes
    };
    // The first row asks for agreement, so the toggle shows and the greyed cover stays on. The
    // second asks for none, so the toggle is hidden and the cover must be off, or the player would
    // see a greyed button with nothing to tick.
    for (const Case& c : {Case{true, true, true}, Case{false, false, false}}) {
        SCOPED_TRACE(c.requireAgreement);
        auto* message = managed::New<Vantor::Model::PlayerWarningMessageModel>();
        message->set_id(5);
        message->set_Message(S("Please play fair."));
        message->set_RequireAgreement(c.requireAgreement);
        Vantor::Common::WarningPopup::get_Instance()->Open(message, Vantor::Common::ButtonSoundType::Yes, nullptr);
        Frame();
        auto* all = MorvaEngine::Object::FindObjectsOfType<Vantor::Common::WarningPopupController>();
        Vantor::Common::WarningPopupController* shown = nullptr;
        // Keeps the last active controller found. That is unambiguous because the first row ends
        // by checking that its own popup has been destroyed.
        for (int32_t i = 0; i < all->Length(); ++i)
            if (all->Get()[i]->get_gameObject()->get_activeInHierarchy()) shown = all->Get()[i];
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(U(shown->messageLabel->get_text()), "Please play fair.");
        EXPECT_EQ(shown->warningAgree->get_gameObject()->get_activeSelf(), c.toggleShown);
        UISprite* cover = shown->middleBtn->get_transform()->Find(S("Disable"))->GetComponent<UISprite>();
        EXPECT_EQ(cover->get_enabled(), c.coverShown);

        // Two presses: the box closes once and goes; the acknowledgement is the start-up's warning command's
        // (its request is checked in the start screens' suite), no longer a skipped hook.
        ResetPendingHooksForTests();
        TakeEngineLog();
        commontest::TakePostedEvents();  // the warning itself opens silently
        shown->OnClickOkButton();
        shown->OnClickOkButton();
        EXPECT_EQ(commontest::TakePostedEvents(), (std::vector<std::string>(2, "Play_SE_UI_YES")));
        // Runs two seconds of game time, 40 frames of 0.05 seconds, so that the closing can play
        // out and the object be destroyed. The check that follows asks only whether the object is
        // alive and reads nothing from it.
        for (int i = 0; i < 40; ++i) Frame(0.05);
        EXPECT_FALSE(managed::IsAlive(shown));
        int reported = 0;
        for (const std::string& line : TakeEngineLog())
            if (line.find("login warning's acknowledgement") != std::string::npos) ++reported;
        EXPECT_EQ(reported, 0);
    }
}

}  // namespace
}  // namespace tutorialtest
