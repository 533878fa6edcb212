// The download screen (indicators by tip count, the percentage and its clamp, flicks by distance and time,
// taps during a slide), the download cache's path check, the download of nothing, the world-select hop, the
// intro's review answer and browser step, and the sign-up name checks against the loopback game server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/InitializeFailureMessage.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/User.h"
#include "game/menus/intro/IntroScene.h"
#include "game/menus/signup/SignupScene.h"
#include "game/menus/title/Download.h"
#include "game/menus/world-select/WorldSelectScene.h"
#include "game/model/PlayerModel.h"
#include "platform/ios/SystemServices.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIInput.h"

namespace start_screens_tests {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Common::PlayerPrefsManager;
using Vantor::Common::User;
using namespace Vantor::Menus::Title;

// A null parent leaves the new object without one; the tests make their root objects that way.
GameObject* ChildOf(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

// Builds the player through the JSON reader, with nothing but an id and a user type, and stores it
// in the static User. The indicator test relies on type 0 giving the tutorial's tips and type 1
// the main set, so call this before StartDownload.
void SetPlayer(int userType) {
    const std::string json = R"({"id":1,"user_type":)" + std::to_string(userType) + "}";
    User::set_Player(
        Vantor::Model::PlayerModel::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(S(json.c_str()))));
}

class StartScreensTest : public apitest::ApiWorldTest {
  protected:
    void TearDown() override {
        // The player is static and outlives the fixture, so it is cleared here or the next test
        // would start with this one's user type.
        User::set_Player(nullptr);
        ApiWorldTest::TearDown();
    }

    // An inactive download screen with five indicators and its two tip panels.
    DownloadView* NewDownloadView() {
        GameObject* root = ChildOf(nullptr, "Download");
        // Inactive before the view is added, so that a later active flag can only come from
        // StartDownload itself.
        root->SetActive(false);
        auto* view = root->AddComponent<DownloadView>();
        view->progressBar = ChildOf(root, "Bar")->AddComponent<UISprite>();
        view->progressSmallBar = ChildOf(root, "SmallBar")->AddComponent<UISprite>();
        view->progressLabel = ChildOf(root, "Percent")->AddComponent<UILabel>();
        view->carouselParent = ChildOf(root, "Carousel");
        // Five dots match the longest tip list used here. The tutorial has four tips, so one dot
        // must end up hidden.
        for (int i = 0; i < 5; ++i) ChildOf(view->carouselParent.Get(), "Dot")->AddComponent<UISprite>();
        view->downloadView1 = ChildOf(root, "Panel1")->AddComponent<DownloadBGView>();
        view->downloadView2 = ChildOf(root, "Panel2")->AddComponent<DownloadBGView>();
        return view;
    }
    // Passing true makes the search include inactive dots, and each dot's own flag then decides.
    // The positions stay in child order, so they can be compared with the expected ones index by
    // index.
    static std::vector<float> ActiveIndicatorXs(DownloadView* view) {
        std::vector<float> xs;
        auto* dots = view->carouselParent->GetComponentsInChildren<UISprite>(true);
        for (int32_t i = 0; i < dots->Length(); ++i)
            if (dots->Get()[i]->get_gameObject()->get_activeSelf())
                xs.push_back(dots->Get()[i]->get_transform()->get_localPosition().x);
        return xs;
    }
};

TEST_F(StartScreensTest, IndicatorsSpreadOverTheTipsOfThePhase) {
    const struct {
        int userType;
        // Both rows span 360 units, from -170 to 190, divided by one less than the number of tips:
        // four tips give steps of 360 / 3 = 120, five give 360 / 4 = 90.
        std::vector<float> xs;
    } cases[] = {{0, {-170.0f, -50.0f, 70.0f, 190.0f}}, {1, {-170.0f, -80.0f, 10.0f, 100.0f, 190.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userType == 0 ? "tutorial" : "main");
        SetPlayer(c.userType);
        DownloadView* view = NewDownloadView();
        view->StartDownload();
        EXPECT_TRUE(view->get_gameObject()->get_activeSelf());
        const std::vector<float> xs = ActiveIndicatorXs(view);
        // Stops the test on a wrong count, because the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(xs.size(), c.xs.size());
        for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 0.01f);
        // A fresh download starts at tip 0, so the first dot is the one that must carry the lit
        // sprite.
        auto* first = view->carouselParent->GetComponentsInChildren<UISprite>(true)->Get()[0];
        EXPECT_EQ(U(first->get_spriteName()), "carousel_on");
    }
}

TEST_F(StartScreensTest, PercentageHasTwoDecimalsAndTheBarsClamp) {
    DownloadView* view = NewDownloadView();
    const struct {
        float progress;
        const char* label;
        float scale;
    } cases[] = {{0.5f, "50.00%", 0.5f}, {1.7f, "100.00%", 1.0f}, {-0.2f, "0.00%", 0.0f}, {0.25f, "25.00%", 0.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        view->SetMasterProgress(c.progress);
        view->SetAssetProgress(c.progress);
        EXPECT_EQ(U(view->progressLabel->get_text()), c.label);
        EXPECT_FLOAT_EQ(view->progressBar->get_transform()->get_localScale().x, c.scale);
        EXPECT_FLOAT_EQ(view->progressSmallBar->get_transform()->get_localScale().x, c.scale);
    }
}

// User type 1 gives five tips, so the index runs from 0 to 4 and wraps: -150 in 0.1 s goes on to
// 1, while +150 goes back from 0 to 4. A distance of 90 or exactly 100 is too short, and 150 in
// 0.5 s is too slow; those rows stay at 0.
TEST_F(StartScreensTest, FlicksSlideOnlyWhenFarAndFastAndTapsWaitForTheSlide) {
    SetPlayer(1);
    const struct {
        float dx, seconds;
        int index;
    } cases[] = {
        {-150.0f, 0.1f, 1}, {150.0f, 0.1f, 4}, {-90.0f, 0.1f, 0}, {-150.0f, 0.5f, 0}, {100.0f, 0.1f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + " in " + std::to_string(c.seconds));
        DownloadView* view = NewDownloadView();
        view->StartDownload();
        view->Release(c.dx, c.seconds);
        EXPECT_EQ(view->get_Index(), c.index);
        // Every row starts at index 0 and no accepted flick leads back to it, so a nonzero index
        // means that a slide has begun.
        EXPECT_EQ(view->get_IsSliding(), c.index != 0);
    }
    // While a slide runs, taps change nothing; once it is over they slide again.
    DownloadView* view = NewDownloadView();
    view->StartDownload();
    view->ClickRight();
    ASSERT_TRUE(view->get_IsSliding());
    view->ClickRight();
    view->ClickLeft();
    EXPECT_EQ(view->get_Index(), 1);
    // The slide takes frames to finish, so the test pumps until it reports its end; before that
    // the panel's position and the next tap could not be checked.
    Pump([&] { return !view->get_IsSliding(); });
    EXPECT_FALSE(view->get_IsMainBGTexture()) << "the second panel is now the one on screen";
    EXPECT_NEAR(view->downloadView2->get_transform()->get_localPosition().x, 0.0f, 0.5f);
    view->ClickLeft();
    EXPECT_EQ(view->get_Index(), 0);
}

// The rule works on path parts, not on the resolved path: "a/b/.." would still end inside the
// cache but is refused for its ".." part, while "..b" is an ordinary name and passes. Absolute
// paths, the empty path and the backslash form are refused too.
TEST_F(StartScreensTest, CachePathsStayInsideTheCache) {
    const struct {
        const char* path;
        bool inside;
    } cases[] = {
        {"Audio/se.bnk", true}, {"a/b/c.pb", true},  {"..", false}, {"../x.bnk", false}, {"a/../../x", false},
        {"/etc/passwd", false}, {"a\\..\\x", false}, {"", false},   {"a/..b/c", true},   {"a/b/..", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsCacheRelativePath(c.path), c.inside);
    }
    // The explicit length of 3 keeps the zero byte and the "b" in the string; built from the bare
    // literal it would end at "a" and test a different path.
    EXPECT_FALSE(IsCacheRelativePath(std::string("a\0b", 3)));
}

TEST_F(StartScreensTest, ADownloadOfNothingSucceedsAtOnce) {
    auto* host = ChildOf(nullptr, "Host")->AddComponent<DownloadView>();
    auto* command = managed::New<DownloadCommand>(nullptr);
    // The callback writes to these locals by reference, so they must live until it has run, which
    // the Pump below waits for. Counting calls instead of setting a flag lets a repeated callback
    // show up.
    int calls = 0;
    bool ok = false;
    command->Download(host, managed::NewDelegate<DownloadCommand::StepCallback>(
                                [&](bool result, Vantor::Menus::Initialize::InitializeFailureMessage*) {
                                    ++calls;
                                    ok = result;
                                }));
    Pump([&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
}

TEST_F(StartScreensTest, WorldSelectHopsOverItsCycle) {
    using Vantor::Menus::WorldSelect::WorldSelectScene;
    GameObject* root = ChildOf(nullptr, "WorldSelect");
    auto* scene = root->AddComponent<WorldSelectScene>();
    scene->charactor = ChildOf(root, "Chara");
    scene->Initialize();
    EXPECT_EQ(scene->get_Length(), 384);
    // The hop runs from frame 64 to frame 80 with its peak of 24 at frame 72. Frame 68 is halfway
    // up in time but already at 18, which fits a parabola: 24 * (1 - (4 / 8)^2) = 18, where a
    // straight rise would give 12.
    const struct {
        int frame;
        float y;
    } cases[] = {{72, 24.0f}, {80, 0.0f}, {64, 0.0f}, {68, 18.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        scene->Play(c.frame);
        EXPECT_NEAR(scene->charactor->get_transform()->get_localPosition().y, c.y, 0.01f);
    }
    // The reverse key turns the character half round over its 16 frames.
    scene->Play(256);
    EXPECT_TRUE(scene->get_Reversed());
    // Frame 264 is 8 frames into the 16 of the turn, so half of the 180 degrees is done.
    scene->Play(264);
    EXPECT_NEAR(scene->charactor->get_transform()->get_localEulerAngles().y, 90.0f, 0.5f);
}

TEST_F(StartScreensTest, ReviewAnswersAndTheBrowserStep) {
    using Vantor::Menus::Intro::IntroCommand;
    using Vantor::Menus::Intro::IntroScene;
    // Zero stands for an answer without a usable result: a missing field, text that is not JSON
    // and an empty body all end there and none of them throws.
    const struct {
        const char* answer;
        int result;
    } answers[] = {{R"({"check_result":1})", 1}, {R"({"check_result":2})", 2}, {"{}", 0}, {"not json", 0}, {"", 0}};
    for (const auto& c : answers) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(IntroCommand::CheckResultOf(S(c.answer)), c.result);
    }
    // In review: no browser, and the intro may move on at once.
    ios::TakeOpenedURLs();
    auto* inReview = ChildOf(nullptr, "Intro")->AddComponent<IntroScene>();
    inReview->AppleReviewResult(true);
    EXPECT_TRUE(inReview->get_IsBrowserStarted());
    // The default passed to GetBool is the opposite of the expected value, here and in the checks
    // below, so a preference that was never written fails the test.
    EXPECT_TRUE(PlayerPrefsManager::GetBool(S("apple_review"), false));
    EXPECT_TRUE(ios::TakeOpenedURLs().empty());
    // Outside review the browser step waits for the player to come back.
    auto* outside = ChildOf(nullptr, "Intro")->AddComponent<IntroScene>();
    outside->AppleReviewResult(false);
    EXPECT_FALSE(outside->get_IsBrowserStarted());
    EXPECT_FALSE(PlayerPrefsManager::GetBool(S("apple_review"), true));
    EXPECT_TRUE(PlayerPrefsManager::GetBool(S("browser_startup"), false));
    // Losing the focus is the player leaving for the browser and must not complete the step; the
    // return of the focus does.
    outside->OnApplicationFocus(false);
    EXPECT_FALSE(outside->get_IsBrowserStarted());
    outside->OnApplicationFocus(true);
    EXPECT_TRUE(outside->get_IsBrowserStarted());
}

TEST_F(StartScreensTest, SignupRefusesBlankNamesAndSendsOthersAsTyped) {
    using Vantor::Menus::Signup::SignupView;
    // The answer is set before any click, since the second sign-up really sends its request to
    // this server.
    Server().Answer("player/update_profile", gameapitest::SignedBody(R"({"player":{"id":1,"name":" Abc"}})"));
    GameObject* root = ChildOf(nullptr, "Signup");
    auto* view = root->AddComponent<SignupView>();
    GameObject* field = ChildOf(root, "Input");
    field->AddComponent<UISprite>()->set_height(50);
    // The view's widgets are wired by hand, and all of them before Initialize, which already acts
    // on the count label: it is hidden afterwards.
    view->inputName = field->AddComponent<UIInput>();
    view->inputName->label = ChildOf(field, "Label")->AddComponent<UILabel>();
    view->nameCount = ChildOf(root, "Count")->AddComponent<UILabel>();
    view->Initialize();
    EXPECT_FALSE(view->nameCount->get_gameObject()->get_activeSelf());

    view->inputName->set_value(S("   "));
    view->OnClickedSignup();
    // Gives a request that was wrongly sent time to reach the server; without the wait a count of
    // zero would prove little.
    Settle(5);
    EXPECT_TRUE(Popup().shown);
    EXPECT_EQ(Server().RequestCount("player/update_profile"), 0u);
    // Removes the refusal's popup so that the second attempt starts from a clear screen.
    ClearPopups();

    // The leading space must arrive unchanged: blankness decides whether a name is refused, but
    // the name sent is not trimmed.
    view->inputName->set_value(S(" Abc"));
    view->OnClickedSignup();
    // Waits for the arrival first, because back() on an empty request list would be undefined.
    Pump([&] { return Server().RequestCount("player/update_profile") > 0; });
    EXPECT_EQ(Server().Requests().back().Field("name"), " Abc");
}

}  // namespace
}  // namespace start_screens_tests
