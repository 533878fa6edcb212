// The full-screen and special-effect commands on a stage of the views they drive: the covers, the copies of
// the background, the skip button while an effect runs, and what a hiding cover resets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/menus/character-theater/commands/ScreenCommands.h"
#include "game/menus/character-theater/tests/TheaterTestWorld.h"
#include "game/menus/character-theater/views/BackgroundView.h"
#include "game/menus/character-theater/views/CharacterViews.h"
#include "game/menus/character-theater/views/FadableView.h"
#include "game/menus/character-theater/views/FullScreenSlidableView.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/menus/character-theater/views/SpecialEffectViews.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "platform/managed/Array.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UISpriteData.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace theatertest {
namespace {

using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using namespace Vantor::Menus::CharacterTheater;
using Vantor::Common::SeEvent;
using Vantor::Common::SoundManager;
using Vantor::Model::FullScreenEffectType;

// Fixture that wires up by hand the views the screen commands act on and steps a command as a
// coroutine. Start launches the command, RunToCompletion advances the clock and measures the time,
// and Copies finds the picture copies that Shock makes. gtest builds a new fixture for each test,
// so one test's covers and zoom do not reach the next.
class ScreenCommandTest : public TheaterTest {
  protected:
    void SetUp() override {
        TheaterTest::SetUp();
        // The screen size is set before the views are made, so a view that reads it while starting
        // up already sees 1136 by 640.
        MakeScreen(1136, 640);
        fill_ = Make("Fill")->AddComponent<UITexture>()->get_gameObject()->AddComponent<FullScreenFillView>();
        auto* sheet = Make("FadeSheet")->AddComponent<UITexture>();
        sheet->get_gameObject()->AddComponent<FadableView>();
        fade_ = sheet->get_gameObject()->AddComponent<FullScreenFadableView>();
        UIWidget* slide = MakeWidget("Slide", 10, 640);
        auto* slideView = slide->get_gameObject()->AddComponent<FullScreenSlidableView>();
        auto* atlas = Make("Atlas")->AddComponent<UIAtlas>();
        // A sprite finds its picture by name in its atlas, so the list needs an entry whose name
        // matches the one edgeSprite is given below.
        auto* edge = managed::New<UISpriteData>();
        edge->name = S("edge");
        edge->SetRect(0, 0, 32, 640);
        atlas->get_spriteList()->Add(edge);
        UISprite* edgeSprite = Make("Edge", slide->get_gameObject())->AddComponent<UISprite>();
        edgeSprite->set_atlas(atlas);
        edgeSprite->set_spriteName(S("edge"));
        slideView->sprite = edgeSprite;
        slideView->texture = Make("Body", slide->get_gameObject())->AddComponent<UITexture>();
        skip_ = Make("Skip")->AddComponent<SkipButtonView>();
        special_ = Make("Effects")->AddComponent<FullScreenSpecialEffectView>();
        special_->effects = managed::Array<GameObject*>::New(6);
        // The effect objects start switched off, so one found active in a test was switched on by
        // the command under test.
        for (int32_t i = 0; i < 6; ++i) {
            (*special_->effects)[i] = Make("Effect");
            (*special_->effects)[i]->SetActive(false);
        }

        UIWidget* root = MakeWidget("Background", 1136, 640);
        backgroundRoot_ = root->get_gameObject();
        root->get_gameObject()->AddComponent<FadableView>();
        GameObject* picture = Make("Image", root->get_gameObject());
        picture->AddComponent<UITexture>();
        // The object's name matters: Copies recognises the copies by a name that begins with the
        // template's own name.
        GameObject* source = Make("PovSource", root->get_gameObject());
        source->AddComponent<UITexture>();
        background_ = root->get_gameObject()->AddComponent<BackgroundView>();
        background_->margin = Make("Margin", root->get_gameObject())->AddComponent<UITexture>();
        background_->image = picture->AddComponent<AdjusterAsBackground>();
        background_->transparentEffect = Make("Tint", root->get_gameObject())->AddComponent<UITexture>();
        background_->povSource = source;

        UIWidget* talk = MakeWidget("TalkWindow", 1000, 200);
        GameObject* go = talk->get_gameObject();
        go->AddComponent<FadableView>();
        auto* arrow = Make("Arrow", go)->AddComponent<UISprite>()->get_gameObject()->AddComponent<NextPageButtonView>();
        GameObject* ring = Make("Ring", go);
        auto* end = ring->AddComponent<EndPageButtonView>();
        end->outer = Make("Outer", ring)->AddComponent<UISprite>();
        end->inner = Make("Inner", ring)->AddComponent<UISprite>();
        talk_ = go->AddComponent<WindowView>();
        talk_->background = Make("Frame", go)->AddComponent<UISprite>();
        talk_->nameLabel = MakeLabel("Name", 200, 40, go);
        talk_->displayLabel = MakeLabel("Text", 400, 120, go);
        talk_->nextPage = arrow;
        talk_->endPage = end;

        UIWidget* window = MakeWidget("SystemWindow", 1000, 600);
        window->get_gameObject()->AddComponent<FadableView>();
        system_ = window->get_gameObject()->AddComponent<SystemWindowView>();
        system_->background = Make("Frame", window->get_gameObject())->AddComponent<UITexture>();
        system_->measureLabel = MakeLabel("Measure", 400, 600, window->get_gameObject());
        system_->displayLabel = MakeLabel("Display", 400, 600, window->get_gameObject());
        // The dispatcher doubles as the coroutine host on which Start runs the commands.
        host_ = Make("Host")->AddComponent<TapDispatcherView>();
        // No slot prefab is served: the container holds no views, so no character is shown.
        Make("Characters")->AddComponent<CharacterPositionContainerView>();
        // Three short frames let the new views start up. The sounds posted until then are taken
        // and dropped, so a test that compares posted events sees just those of its own command.
        Frames(3, 0.02);
        TakePostedEvents();
    }
    // The coroutine runs up to its first wait inside StartCoroutine, which is why the tests can
    // check a command's first step before stepping a frame.
    void Start(TheaterEffect* effect) { host_->StartCoroutine(effect->Execute(nullptr)); }
    // Frames of 0.05 s until the command completes; the seconds that took.
    double RunToCompletion(TheaterEffect* effect, double cap = 10.0) {
        // The result is a multiple of 0.05, so callers compare it with a tolerance. The cap ends
        // the loop for a command that never completes; no failure is raised here, so the caller
        // has to check the returned time or the completed flag.
        double seconds = 0.0;
        while (!effect->get_IsCompleted() && seconds < cap) {
            Frame(0.05);
            seconds += 0.05;
        }
        return seconds;
    }
    // The background's children that are copies of the picture template.
    std::vector<GameObject*> Copies() {
        std::vector<GameObject*> copies;
        MorvaEngine::Transform* t = backgroundRoot_->get_transform();
        for (int32_t i = 0; i < t->get_childCount(); ++i) {
            GameObject* child = t->GetChild(i)->get_gameObject();
            // The template's own name passes the prefix test too, so it is ruled out by comparing
            // pointers. The other children, such as Image, Margin and Tint, fail the prefix test.
            if (child != background_->povSource.Get() && U(child->get_name()).find("PovSource") == 0)
                copies.push_back(child);
        }
        return copies;
    }

    managed::Ref<FullScreenFillView> fill_;
    managed::Ref<FullScreenFadableView> fade_;
    managed::Ref<SkipButtonView> skip_;
    managed::Ref<FullScreenSpecialEffectView> special_;
    managed::Ref<GameObject> backgroundRoot_;
    managed::Ref<BackgroundView> background_;
    managed::Ref<WindowView> talk_;
    managed::Ref<SystemWindowView> system_;
    managed::Ref<TapDispatcherView> host_;
};

// Runs a hiding cover and then a lifting one over the same system window, to show that the first
// closes the window and the second leaves it open.
TEST_F(ScreenCommandTest, AHidingCoverLiftsTheFillCoversTheSceneAndHidesTheWindows) {
    // The fill must be up at the start, otherwise its absence after the command would prove
    // nothing.
    ASSERT_TRUE(fill_->get_IsFilled());
    system_->SetText(S("note"), TextSize::Default);
    system_->FadeIn();
    // Twenty frames of 0.05 s give the window one second to finish fading in. The skip button is
    // enabled next for the same reason: the command must find something to hide.
    Frames(20, 0.05);
    ASSERT_TRUE(system_->get_IsShown());
    skip_->Enable();

    auto* effect = managed::New<FullScreenEffect>(FullScreenEffectType::FadeOut, FullScreenEffect::Timing::Pre);
    // The order comes from the timing: Pre gives 11 here and Post gives 100000 below, so a Pre
    // cover sorts ahead of a Post cover.
    EXPECT_EQ(effect->GetExecutionOrder(), 11);
    Start(effect);
    // No frame has passed yet, so lifting the fill and hiding the skip button belong to the
    // command's first step and do not wait for the cover to finish.
    EXPECT_FALSE(fill_->get_IsFilled());
    EXPECT_FALSE(skip_->get_gameObject()->get_activeSelf());
    RunToCompletion(effect);
    EXPECT_TRUE(effect->get_IsCompleted());
    // The cover stays up after the command completes; taking it away needs a second command.
    EXPECT_TRUE(fade_->get_IsShown());
    EXPECT_FALSE(system_->get_IsShown());
    EXPECT_FLOAT_EQ(background_->get_Zoom(), 1.0f);

    // The cover lifts again with FadeIn, which hides nothing.
    system_->FadeIn();
    // The window is brought back while the cover is still up, so that the check after the lift can
    // tell whether FadeIn closed it.
    Frames(20, 0.05);
    auto* lift = managed::New<FullScreenEffect>(FullScreenEffectType::FadeIn, FullScreenEffect::Timing::Post);
    EXPECT_EQ(lift->GetExecutionOrder(), 100000);
    Start(lift);
    RunToCompletion(lift);
    EXPECT_FALSE(fade_->get_IsShown());
    EXPECT_TRUE(system_->get_IsShown());
    // The words In and Out in a name do not tell whether a type hides the scene: SlideInFromLeft
    // counts as hiding, while WhiteFadeOut does not.
    EXPECT_TRUE(FullScreenEffect::IsHidingTypeEffect(FullScreenEffectType::SlideInFromLeft));
    EXPECT_FALSE(FullScreenEffect::IsHidingTypeEffect(FullScreenEffectType::WhiteFadeOut));
}

// Checks Shock at three moments: right after the start, at completion, and one frame later when
// the copies have been stripped down.
TEST_F(ScreenCommandTest, ShockZoomsFourFadingCopiesBackToThePictureAndKeepsOnlyTheirPictures) {
    background_->SetTexture(managed::New<MorvaEngine::Texture2D>(1136, 576, MorvaEngine::TextureFormat::RGBA32, false));
    auto* effect = managed::New<FullScreenEffect>(FullScreenEffectType::Shock, FullScreenEffect::Timing::Post);
    Start(effect);
    // The four copies exist before the first frame; what is staggered later is the start of their
    // animations, not their creation.
    std::vector<GameObject*> copies = Copies();
    ASSERT_EQ(copies.size(), 4u);
    std::vector<int32_t> depths;
    for (GameObject* copy : copies) {
        depths.push_back(copy->GetComponent<UITexture>()->get_depth());
        EXPECT_FLOAT_EQ(copy->GetComponent<AdjusterAsBackground>()->get_Zoom(), 2.0f);
    }
    // Depths fall in child order, so the copy made first is drawn above the ones made after it.
    EXPECT_EQ(depths, (std::vector<int32_t>{4, 3, 2, 1}));
    EXPECT_FLOAT_EQ(background_->get_Zoom(), 2.0f);
    // Four starts 0.2 s apart, the picture's zoom back over 0.5 s, then 0.4 s of rest.
    const double took = RunToCompletion(effect);
    // Four times 0.2 s, plus 0.5 s, plus 0.4 s gives 1.7 s. The tolerance is three frames of 0.05
    // s, for waits that end on a frame boundary.
    EXPECT_NEAR(took, 1.7, 0.15);
    EXPECT_FLOAT_EQ(background_->get_Zoom(), 1.0f);
    // One more frame passes before the copies are read, so that component removals requested at
    // the end of the command have taken effect.
    Frame(0.05);
    for (GameObject* copy : Copies()) {
        // A finished copy remains a child of the background with its texture component, but it is
        // fully transparent and can no longer be zoomed.
        EXPECT_FLOAT_EQ(copy->GetComponent<UITexture>()->get_alpha(), 0.0f);
        EXPECT_EQ(copy->GetComponent<AdjusterAsBackground>(), nullptr);
    }
}

// Runs three types in turn on the same stage, each with the effect object it switches on, its
// running time and its sounds.
TEST_F(ScreenCommandTest, SpecialEffectsHideTheCoversAndHoldTheirTime) {
    struct Case {
        SpecialEffectType type;
        // Index into special_->effects, counted from zero: Slashing1 uses entry 0 and Slashing3
        // uses entry 2.
        int32_t shownIndex;
        double seconds;
        std::vector<std::string> sounds;
    };
    const std::string kakusei = U(SoundManager::GetSeEventName(SeEvent::SceneKakusei));
    const Case cases[] = {
        {SpecialEffectType::Slashing1, 0, 0.55, {}},
        {SpecialEffectType::Slashing3, 2, 1.2, {}},
        {SpecialEffectType::ArousalYellow, 4, 5.0, {kakusei}},
    };
    for (const Case& c : cases) {
        // The cover is raised again in each round because the previous effect took it down;
        // without this the check that it is hidden would pass by itself.
        fade_->Show(FullScreenColor::Black);
        auto* effect =
            managed::New<SpecialFullScreenEffect>(c.type, SpecialFullScreenEffectTiming::BeforeCharacterAppearance);
        EXPECT_EQ(effect->GetExecutionOrder(), 50);
        Start(effect);
        EXPECT_TRUE((*special_->effects)[c.shownIndex]->get_activeSelf()) << int(c.type);
        // Read before the first frame, so the arousal sound has to be posted in the first step.
        // The slashes expect an empty list, meaning they post nothing in theirs.
        EXPECT_EQ(TakePostedEvents(), c.sounds) << int(c.type);
        const double took = RunToCompletion(effect);
        EXPECT_NEAR(took, c.seconds, 0.15) << int(c.type);  // a frame for the end of the frame
        EXPECT_FALSE(fade_->get_IsShown()) << int(c.type);
        // The effect object is switched off again by the time the command completes, so the next
        // round starts from a dark stage.
        EXPECT_FALSE((*special_->effects)[c.shownIndex]->get_activeSelf()) << int(c.type);
    }
    // An unknown type shows nothing and still completes.
    auto* none = managed::New<SpecialFullScreenEffect>(SpecialEffectType(9), SpecialFullScreenEffectTiming(25));
    // The timing value 25 yields order 0, unlike the 50 of BeforeCharacterAppearance.
    EXPECT_EQ(none->GetExecutionOrder(), 0);
    Start(none);
    // No frame is stepped here: without an effect to show there is nothing to wait for, and the
    // command completes inside Start.
    EXPECT_TRUE(none->get_IsCompleted());
}

}  // namespace
}  // namespace theatertest
