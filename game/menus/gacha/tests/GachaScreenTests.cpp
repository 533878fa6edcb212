// The anchored player (cut objects by child path under five anchors), the animation screen (set-up, taps,
// the one leave and its parameters), the auto-scale components, the scale tool and the debug screen's id input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SoundManager.h"
#include "game/common/TutorialManager.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/menus/gacha/CharaGachaController.h"
#include "game/menus/gacha/GachaAnimationCut.h"
#include "game/menus/gacha/GachaAnimationPlayer.h"
#include "game/menus/gacha/GachaAnimationScale.h"
#include "game/menus/gacha/GachaAnimationViews.h"
#include "game/menus/gacha/tests/GachaTestWorld.h"
#include "game/model/GachaModels.h"
#include "platform/managed/Array.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIInput.h"

namespace gacha_screen_tests {
namespace {
using gachatest::Chara;
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using namespace Vantor::Menus::Gacha;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

// A null object counts as inactive, so EXPECT_FALSE(Active(...)) also passes when the path names
// nothing; only the EXPECT_TRUE form proves that the object exists. It reads activeSelf, so an
// inactive parent does not change the answer.
bool Active(GameObject* object) { return object != nullptr && object->get_activeSelf(); }

// Writes one character for each rarity from 2 to 5, with the rarity as the first digit of the id,
// so an expected object such as cut03_ray_rarity_2 can be read off character 201. Only 501 has a
// voice event and a direction ("B"), and the dialog test depends on both.
class GachaAnchoredTest : public gachatest::GachaTest {
  protected:
    void SetUp() override {
        GachaTest::SetUp();
        // The texts are keyed by "chara_name_" plus the id. The Cut04 label checks compare against
        // them, so a drawn 401 has to show "Four" and a drawn 201 "Two".
        WriteCharacters({Chara(301, 3), Chara(201, 2), Chara(401, 4), Chara(501, 5, "Play_VO_GACHA_A", "B")},
                        {{"chara_name_201", "Two"},
                         {"chara_name_301", "Three"},
                         {"chara_name_401", "Four"},
                         {"chara_name_501", "Five"}});
    }
    // The argument order matches the anchor numbers the tests pass to Anchored: 0 animation root,
    // 1 center, 2 bottom, 3 center obi, 4 left bottom. Call it after BuildAnchoredScene, which is
    // what fills the anchors.
    CharaGachaAnimationController* Controller() {
        return managed::New<CharaGachaAnimationController>(AnchorOf(0), AnchorOf(1), AnchorOf(2), AnchorOf(3),
                                                           AnchorOf(4));
    }
    // Reports one animation end on the cut at that path. The ASSERT leaves only this helper, not
    // the calling test, so after a wrong path the test runs on and its later checks fail as well.
    void EndOf(int anchor, const std::string& path) {
        GameObject* object = Anchored(anchor, path);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<AnimationCutView>()->AnimationEnd();
    }
};

// Follows two characters through one player: 401 plays Cut01, Cut02 and, after a tap, Cut04; then
// 201 takes over at Cut03 without a Cut01 or Cut02 of its own. The texture requests have to
// reflect the same split.
TEST_F(GachaAnchoredTest, FirstCharacterFromCut01SecondFromItsCut03) {
    BuildAnchoredScene();
    CharaGachaAnimationController* controller = Controller();
    controller->Initialize(Draw({{401, 4}, {201, 2}}));
    // Names are collected before AnswerAll because an answered request is dropped from the list.
    // Only the loader that is not localized is looked at here.
    std::vector<std::string> raw = RequestedNames(false);
    auto has = [&raw](const char* name) { return std::find(raw.begin(), raw.end(), name) != raw.end(); };
    EXPECT_TRUE(has("CharacterGacha/kirakira_rarity_4"));
    EXPECT_FALSE(has("CharacterGacha/kirakira_rarity_2")) << "Cut01 and Cut02 of the first character only";
    EXPECT_TRUE(has("CharacterGacha/ray_rarity_2"));
    EXPECT_TRUE(has("RarityBg/raritybg_2"));
    // Every texture has to be delivered before the player reports itself cached, so StartAnimation
    // comes after this call.
    AnswerAll();
    ASSERT_TRUE(controller->get_WasCached());
    controller->StartAnimation();
    EXPECT_TRUE(Active(Anchored(0, "cut01_rarity_4")));
    EXPECT_NE(Anchored(1, "cut03_ray_rarity_4/ray_rarity_4")->GetComponent<UITexture>()->get_mainTexture(), nullptr);
    EndOf(0, "cut01_rarity_4");
    EXPECT_TRUE(Active(Anchored(1, "cut02")));
    // Cut02 is already active right after Cut01's end report, while Cut01 is checked for being off
    // only some frames later. Testing it straight after the report would demand more than the
    // player promises here.
    Frames(3);
    EXPECT_FALSE(Active(Anchored(0, "cut01_rarity_4")));
    EXPECT_NE(Anchored(1, "cut02/cut02_fade")->GetComponent<UITexture>()->get_mainTexture(), nullptr)
        << "Cut02's fade gets the white background";
    // The tap comes during Cut02 and lands in Cut04, so the Cut03 of rarity 4 is never ended by
    // hand in this test.
    controller->TapSkip();
    EXPECT_TRUE(Active(Anchored(2, "cut04_chara_rarity_4")));
    EXPECT_EQ(
        U(Anchored(3, "cut04_obi_rarity_4/cut04_rarity_all/chara_name_Label")->GetComponent<UILabel>()->get_text()),
        "Four");
    // This is the hand-over: the end of the first character's Cut04 moves the player number from 0
    // to 1 and turns on the second character's ray in the same call, with no frame in between.
    Anchored(2, "cut04_chara_rarity_4")->GetComponent<AnimationCutView>()->EndAnimationCut04ForSuccessionGacha();
    EXPECT_EQ(controller->get_CurrentPlayerNumber(), 1);
    EXPECT_TRUE(Active(Anchored(1, "cut03_ray_rarity_2")));
    EXPECT_FALSE(Active(Anchored(0, "cut01_rarity_2")));
    EXPECT_FALSE(Active(Anchored(2, "cut04_chara_rarity_4")));
    EXPECT_NE(Anchored(1, "cut03_ray_rarity_2/ray_rarity_2")->GetComponent<UITexture>()->get_mainTexture(), nullptr);
}

// Builds the scene with nothing under the left bottom anchor and plays both characters to the end.
// If the absent sparks were waited for, the first Cut04 would never finish and the player number
// would stay at 0.
TEST_F(GachaAnchoredTest, WithoutSparksTheHandOverStillHappens) {
    BuildAnchoredScene(false);
    CharaGachaAnimationController* controller = Controller();
    // The lambda captures this local by reference, which holds because the controller is driven
    // only within the test body. The count must be exactly 1: the first character's hand-over must
    // not raise it, only the second's.
    int last = 0;
    controller->OnPlayedLastCharacterAnimation =
        managed::NewDelegate<CharaGachaAnimationController::LastAction>([&last](bool) { ++last; });
    controller->Initialize(Draw({{301, 3}, {201, 2}}));
    // Item 3 is the fourth entry of the cut list, counted from zero. Its total stays at 4 although
    // one of the objects does not exist.
    EXPECT_EQ(controller->get_PlayerList()->get_Item(0)->get_AnimationCutList()->get_Item(3)->get_AllCutNum(), 4)
        << "the missing sparks still count one report";
    AnswerAll();
    controller->StartAnimation();
    controller->TapSkip();
    Anchored(2, "cut04_chara_rarity_3")->GetComponent<AnimationCutView>()->EndAnimationCut04ForSuccessionGacha();
    EXPECT_EQ(controller->get_CurrentPlayerNumber(), 1);
    controller->TapSkip();
    Anchored(2, "cut04_chara_rarity_2")->GetComponent<AnimationCutView>()->EndAnimationCut04ForSuccessionGacha();
    EXPECT_EQ(last, 1);
}

// Counts the taps: the first brings 301 to its Cut04, the second goes on to 401's Cut04 (player
// number 1), the third to 201's (player number 2). A fourth tap returns false, since no character
// is left to move to.
TEST_F(GachaAnchoredTest, TapDuringTheSecondOfThreeCut04sShowsTheThirdsCut04) {
    BuildAnchoredScene();
    CharaGachaAnimationController* controller = Controller();
    controller->Initialize(Draw({{301, 3}, {401, 4}, {201, 2}}));
    EXPECT_FALSE(controller->TapSkip()) << "nothing has started";
    AnswerAll();
    controller->StartAnimation();
    EXPECT_TRUE(controller->TapSkip());
    EXPECT_TRUE(controller->TapSkip());
    EXPECT_EQ(controller->get_CurrentPlayerNumber(), 1) << "the second character in its Cut04";
    EXPECT_TRUE(controller->TapSkip());
    EXPECT_EQ(controller->get_CurrentPlayerNumber(), 2);
    EXPECT_TRUE(Active(Anchored(2, "cut04_chara_rarity_2")));
    EXPECT_FALSE(Active(Anchored(1, "cut03_ray_rarity_2"))) << "straight to Cut04";
    EXPECT_EQ(
        U(Anchored(3, "cut04_obi_rarity_2/cut04_rarity_all/chara_name_Label")->GetComponent<UILabel>()->get_text()),
        "Two");
    // The third character was reached by taps alone, so this checks that its main picture was
    // still assigned although its Cut03 was passed over.
    EXPECT_NE(Anchored(2, "cut04_chara_rarity_2/cut04_rarity_all/chara_all/chara/chara_rarity_2")
                  ->GetComponent<UITexture>()
                  ->get_mainTexture(),
              nullptr);
    EXPECT_FALSE(controller->TapSkip()) << "the last Cut04";
}

// Cut03's dialog is left only after three reports: one from the dialog cut, one from the telop,
// and a second one on the dialog for the voice. After two of them Cut04 must still be off; the
// third turns it on.
TEST_F(GachaAnchoredTest, VoicedDialogByDirectionNeedsItsThreeReports) {
    BuildAnchoredScene();
    CharaGachaAnimationController* controller = Controller();
    controller->Initialize(Draw({{501, 5}}));
    AnswerAll();
    controller->StartAnimation();
    EndOf(0, "cut01_rarity_5");
    EndOf(1, "cut02");
    EndOf(1, "cut03_ray_rarity_5");
    ASSERT_TRUE(Active(Anchored(1, "cut03_dialog_B")));
    EXPECT_TRUE(Active(Anchored(2, "cut03_dialog_telop")));
    // The widget must have taken on a height of 64 once AnswerAll has delivered the textures with
    // its default height.
    EXPECT_EQ(Anchored(1, "cut03_dialog_B/dialog")->GetComponent<UITexture>()->get_height(), 64);
    EndOf(1, "cut03_dialog_B");
    EndOf(2, "cut03_dialog_telop");
    EXPECT_FALSE(Active(Anchored(2, "cut04_chara_rarity_5")));
    EndOf(1, "cut03_dialog_B");  // the voice's end
    EXPECT_TRUE(Active(Anchored(2, "cut04_chara_rarity_5")));
}

// --- the screen ---

class GachaScreenTest : public gachatest::GachaTest {
  protected:
    // The scene manager ends on CharaGachaAnimation, by way of Shop, before any test builds a
    // view, so a leave is seen as a change away from the animation scene.
    void SetUp() override {
        GachaTest::SetUp();
        WriteCharacters({Chara(301, 3), Chara(302, 3), Chara(501, 5)});
        shoptest::SetPlayer(1000, 100, 0);
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::Shop, true);
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::CharaGachaAnimation, false);
    }
    // Stores the draw as the scene's parameter and wires the view before a single frame runs, so
    // the view finds its input when it starts. The array itself is stored, not a copy, and the
    // ten-draw test later compares the pointer.
    GachaAnimationView* Open(managed::Array<Vantor::Model::GachaDrawInfo*>* infos) {
        auto* parameter = managed::New<Vantor::Model::SceneParameter>(Scenes::CharaGachaAnimation);
        parameter->Set<System::Object*>(Vantor::Model::GachaDrawInfo::DrawnGachaInfos, infos);
        SceneManager::get_Instance()->StoreParameter(Scenes::CharaGachaAnimation, parameter);
        CharaGachaController* controller = BuildManagerScene();
        GameObject* host = rewardstest::Child(Root(), "View");
        auto* view = host->AddComponent<GachaAnimationView>();
        view->charaGachaController = controller;
        view->skipButton = rewardstest::Child(Root(), "SkipButton");
        return view;
    }
    // Frames with every texture request answered as it comes, until the view is ready.
    void UntilReady(GachaAnimationView* view) {
        // Answers inside the condition, on every check, because new requests can arrive while
        // earlier ones are being answered; a single AnswerAll up front could leave the view
        // waiting. As with any ASSERT in a helper, a timeout ends only this function.
        ASSERT_TRUE(FramesUntil(
            [&] {
                AnswerAll();
                return view->get_Ready();
            },
            600));
        Frames(2);
        AnswerAll();
    }

  public:
    // Shared body of the two ten-draw tests: true leaves by the skip button, false plays every
    // character to its end.
    void RunTenDraw(bool bySkip);

  protected:
    // Asks SoundManager for the name instead of spelling it out, so the count follows whatever
    // event the skip sound is mapped to.
    std::string SkipEvent() { return U(Vantor::Common::SoundManager::GetSeEventName(Vantor::Common::SeEvent::Skip)); }
    int Count(const std::vector<std::string>& events, const std::string& name) {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
};

// A lone character does not leave by itself: the first tap goes to Cut04, and a click there opens
// the detail. Clicks before readiness and after the leave must both do nothing.
TEST_F(GachaScreenTest, SingleDrawWaitsForATapAndOpensTheDetailWithItsOneEntry) {
    GachaAnimationView* view = Open(Draw({{301, 3}}));
    Frames(3);
    EXPECT_FALSE(view->skipButton->get_activeSelf());
    view->OnClick();  // before the textures and the fade-in
    EXPECT_FALSE(view->get_IsNextScene());
    UntilReady(view);
    EXPECT_TRUE(Active(Obj(3, "cut01")));
    EXPECT_TRUE(view->charaGachaController->TapSkip());  // to Cut04
    // Drains the events posted so far, so the count after the click covers that click alone.
    TakePostedEvents();
    view->OnClick();  // the last Cut04: leave
    EXPECT_TRUE(view->get_IsNextScene());
    EXPECT_EQ(Count(TakePostedEvents(), SkipEvent()), 1);
    Frames(2);
    EXPECT_TRUE(LevelRequested("CharacterDetail"));
    auto* bag = SceneManager::get_Instance()->GetParameter(Scenes::CharacterDetail);
    auto* infos = bag->Get<managed::Array<Vantor::Model::GachaDrawInfo*>*>(
        Vantor::Model::GachaDrawInfo::DrawnGachaInfos, nullptr);
    ASSERT_NE(infos, nullptr);
    EXPECT_EQ(infos->Length(), 1);
    // The second argument is the fallback, so 0 is read both when no theater was stored and when 0
    // was. The tutorial test below covers the other case.
    EXPECT_EQ(bag->Get<int32_t>("theater_id", 0), 0);
    view->OnClick();
    view->SkipClicked();
    EXPECT_EQ(Count(TakePostedEvents(), SkipEvent()), 0) << "a second leave is ignored";
}

// Same path as the single draw, but with user type 0. The leave must then store theater 9250 for
// the detail and set the tutorial step to GachaGet.
TEST_F(GachaScreenTest, TutorialDrawHandsTheDetailItsTheater) {
    Vantor::Common::User::get_Player()->set_UserType(0);
    GachaAnimationView* view = Open(Draw({{301, 3}}));
    UntilReady(view);
    view->charaGachaController->TapSkip();
    view->OnClick();
    auto* bag = SceneManager::get_Instance()->GetParameter(Scenes::CharacterDetail);
    EXPECT_EQ(bag->Get<int32_t>("theater_id", 0), 9250);
    EXPECT_EQ(Vantor::Managers::TutorialManager::get_Instance()->get_CurrentStep(),
              Vantor::Managers::TutorialStep::GachaGet);
}

// A ten-draw leaves for the result at the skip button (with its sound) or at the last hand-over (without).
TEST_F(GachaScreenTest, TenDrawSkipButtonOpensTheResultWithTheSound) { RunTenDraw(true); }
TEST_F(GachaScreenTest, TenDrawLastHandOverOpensTheResultQuietly) { RunTenDraw(false); }

// 501 sits third in the draw and is its only rarity 5 entry. After the leave it must be at index 0
// of the very array that was passed in, so callers holding that array see the new order.
void GachaScreenTest::RunTenDraw(bool bySkip) {
    {
        auto* infos =
            Draw({{301, 3}, {302, 3}, {501, 5}, {301, 3}, {302, 3}, {301, 3}, {302, 3}, {301, 3}, {302, 3}, {301, 3}});
        GachaAnimationView* view = Open(infos);
        Frames(3);
        EXPECT_TRUE(view->skipButton->get_activeSelf());
        view->SkipClicked();
        EXPECT_FALSE(view->get_IsNextScene()) << "not before the fade-in";
        UntilReady(view);
        TakePostedEvents();
        if (bySkip) {
            // Two clicks, one sound: the first starts the leave and the second must be ignored.
            view->SkipClicked();
            view->SkipClicked();
            EXPECT_EQ(Count(TakePostedEvents(), SkipEvent()), 1);
        } else {
            // Each round taps to the current character's Cut04 and then ends it, which hands over
            // to the next; the tenth end triggers the leave. The Cut04 object is found through the
            // current player's rarity, not through infos, so the loop works in whatever order the
            // characters are played.
            for (int i = 0; i < 10; ++i) {
                view->charaGachaController->TapSkip();
                GameObject* cut04 =
                    Obj(view->charaGachaController->get_CurrentPlayer()->get_MCharacter()->get_Rarity(), "cut04Chara");
                View(cut04)->EndAnimationCut04ForSuccessionGacha();
            }
            EXPECT_TRUE(view->get_IsNextScene());
            EXPECT_EQ(Count(TakePostedEvents(), SkipEvent()), 0) << "the end hook plays no sound";
        }
        Frames(2);
        EXPECT_TRUE(LevelRequested("CharaGachaResult"));
        auto* bag = SceneManager::get_Instance()->GetParameter(Scenes::CharaGachaResult);
        auto* handed = bag->Get<managed::Array<Vantor::Model::GachaDrawInfo*>*>(
            Vantor::Model::GachaDrawInfo::DrawnGachaInfos, nullptr);
        ASSERT_EQ(handed, infos) << "the same array, reordered";
        EXPECT_EQ((*handed)[0]->get_ContentId(), 501);
    }
}

// --- scale components ---

class GachaScaleTest : public gachatest::GachaTest {};

// Measures one widget and then checks the two ways of scaling by it. The parent is 2000 wide, so a
// measurement taken from the wrong widget would show.
TEST_F(GachaScaleTest, AutoScaleByTheMeasuredWidthOrHeight) {
    GameObject* parent = rewardstest::Child(Root(), "Parent");
    parent->AddComponent<UIWidget>()->set_width(2000);
    auto* measured = rewardstest::Child(parent, "Screen")->AddComponent<UIWidget>();
    measured->set_width(1137);
    measured->set_height(720);
    auto* measure = measured->get_gameObject()->AddComponent<AutoScaleWidget>();
    measure->Awake();
    measure->Start();
    EXPECT_EQ(measure->get_Width(), 1137) << "sides at -568.5 and 568.5";
    EXPECT_EQ(measure->get_Height(), 720);

    // The width changes after the measuring component has started, and the factor must follow the
    // new value: 0.8875 equals 1136 / 1280, while 1137 would give about 0.8883.
    measured->set_width(1136);
    auto* both = rewardstest::Child(Root(), "Both")->AddComponent<AutoScale>();
    both->Start();
    EXPECT_FLOAT_EQ(both->get_transform()->get_localScale().x, 0.8875f);
    EXPECT_FLOAT_EQ(both->get_transform()->get_localScale().z, 0.8875f);
    auto* height = rewardstest::Child(Root(), "Height")->AddComponent<AutoScale>();
    // With the combined mode off and Height chosen, only y is scaled, and x and z stay at 1. The
    // factor 1.125 equals 720 / 640.
    height->isWidthHeightScale = false;
    height->adjustType = AutoScale::AdjustType::Height;
    height->Start();
    const MorvaEngine::Vector3 scale = height->get_transform()->get_localScale();
    EXPECT_FLOAT_EQ(scale.x, 1.0f);
    EXPECT_FLOAT_EQ(scale.y, 1.125f);
    EXPECT_FLOAT_EQ(scale.z, 1.0f);
}

// Five clicks of 0.02 are compared exactly with the same five float additions. Comparing with the
// literal 1.1f could fail, since the rounding of each step adds up; that value is therefore
// checked only to within 1e-5.
TEST_F(GachaScaleTest, ScaleToolStepsInSinglePrecision) {
    BuildAnchoredScene();
    auto* tool = rewardstest::Child(Root(), "Tool")->AddComponent<CharacterScaleController>();
    tool->anchorBottom = AnchorOf(2)->get_gameObject();
    tool->label = rewardstest::Child(Root(), "Label")->AddComponent<UILabel>();
    tool->Start();
    for (int i = 0; i < 5; ++i) tool->OnClickPlus();
    float expected = 1.0f;
    for (int i = 0; i < 5; ++i) expected += 0.02f;
    EXPECT_EQ(tool->get_ScaleSize(), expected);
    EXPECT_NEAR(tool->get_ScaleSize(), 1.1f, 1e-5f);
    // Only the first three characters are compared, so the digits printed after them do not
    // matter.
    EXPECT_EQ(U(tool->label->get_text()).substr(0, 3), "1.1");
    for (const char* path : {CharacterScaleController::TexturePath1, CharacterScaleController::TexturePath2,
                             CharacterScaleController::TexturePath3})
        EXPECT_EQ(Anchored(2, path)->get_transform()->get_localScale().y, expected) << path;
}

// Covers an id that reads as a number but has no character, text that is no number, and an empty
// field. All three must end in the same message with the typed text in it, and request no texture.
TEST_F(GachaScaleTest, DebugScreenReportsAnUnknownOrUnreadableId) {
    WriteCharacters({Chara(301, 3)});
    BuildAnchoredScene();
    auto* view = rewardstest::Child(Root(), "Debug")->AddComponent<Debug::DebugCharacterGachaView>();
    view->animationRoot = AnchorOf(0);
    view->anchorCenter = AnchorOf(1);
    view->anchorBottom = AnchorOf(2);
    view->anchorCenterObi = AnchorOf(3);
    view->anchorLeftBottom = AnchorOf(4);
    view->input = rewardstest::Child(Root(), "Input")->AddComponent<UIInput>();
    for (const char* typed : {"999", "abc", ""}) {
        SCOPED_TRACE(typed);
        view->input->set_value(S(typed));
        view->PlayGachaClicked();
        EXPECT_EQ(Popup().message, std::string("ID:") + typed + " のキャラはいません");
        // Cleared on each round so that the next one reads its own popup and not the one before.
        ClearPopups();
        EXPECT_TRUE(Requests().empty()) << "plays nothing";
    }
    view->input->set_value(S("301"));
    view->PlayGachaClicked();
    EXPECT_FALSE(Requests().empty());
    // New objects start active, so finding cut02 inactive shows that playing has switched the cuts
    // off. Cut01 appears only once the textures are answered and frames have run.
    EXPECT_FALSE(Active(Anchored(1, "cut02"))) << "every cut starts hidden";
    AnswerAll();
    Frames(2);
    EXPECT_TRUE(Active(Anchored(0, "cut01_rarity_3")));
}

}  // namespace
}  // namespace gacha_screen_tests
