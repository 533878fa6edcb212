// The theater's fades, screen size and sheets, taps and skip button, slide and special effects, driven by
// frames on the stepped clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/common/SoundManager.h"
#include "game/menus/character-theater/tests/TheaterTestWorld.h"
#include "game/menus/character-theater/views/FadableView.h"
#include "game/menus/character-theater/views/FullScreenSlidableView.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/menus/character-theater/views/SpecialEffectViews.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/tween/TweenEasing.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Sprite.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UISpriteData.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace theatertest {
namespace {

using gametest::S;
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using namespace Vantor::Menus::CharacterTheater;
using Vantor::Common::SeEvent;
using Vantor::Common::SoundManager;

// Gives the posted-event name of an effect, so the sound checks name the enum value and compare
// with what TakePostedEvents returns.
std::string EventOf(SeEvent effect) { return gametest::U(SoundManager::GetSeEventName(effect)); }

// --- Fades ---

class FadeTest : public TheaterTest {
  protected:
    // The fader is added after the three frames, so it has seen no frame when a test gets it:
    // get_IsShown() is false and the alpha is 0 before any fade is asked for.
    FadableView* MakeFader() {
        UIWidget* widget = MakeWidget("Fader", 100, 100);
        Frames(3, 0.05);  // past the clock's first fixed steps
        return widget->get_gameObject()->AddComponent<FadableView>();
    }
};

// Traces the step count of a fade: the value is reached first, and IsShown follows on a later
// frame. Code waiting on IsShown therefore waits one frame longer than the duration alone
// suggests.
TEST_F(FadeTest, AFadeTakesItsDurationAndOneFrameMoreAndStartsFromTheFarEnd) {
    FadableView* fade = MakeFader();
    EXPECT_FALSE(fade->get_IsShown());
    EXPECT_FLOAT_EQ(fade->widget->get_alpha(), 0.0f);
    // The length of the current frame matters, because the fade takes its first step inside FadeIn
    // and counts that frame's time. Here 0.15 s of Normal's 0.3 s gives alpha 0.5 before another
    // frame has run.
    Frame(0.15);
    fade->FadeIn(FadeSpeed::Normal);
    EXPECT_FLOAT_EQ(fade->widget->get_alpha(), 0.5f);
    Frame(0.15);
    EXPECT_FLOAT_EQ(fade->widget->get_alpha(), 1.0f);
    // The alpha is full after 0.15 + 0.15 s, but the end of the fade has not run yet, so a full
    // alpha is no proof that IsShown is set.
    EXPECT_FALSE(fade->get_IsShown());
    Frame(0.15);
    EXPECT_TRUE(fade->get_IsShown());

    // Fading a shown view in again blinks it out first.
    fade->FadeIn(FadeSpeed::Normal);
    EXPECT_FLOAT_EQ(fade->widget->get_alpha(), 0.5f);
    EXPECT_FALSE(fade->get_IsShown());
    Frames(2, 0.15);
    EXPECT_TRUE(fade->get_IsShown());

    // A frame longer than the duration finishes the value at once; the end still comes a frame later.
    Frame(0.5);
    // Fast lasts 0.1 s and the current frame 0.5 s, so the first step, taken inside the call,
    // passes the whole duration. The alpha lands on 0 and does not run below it, while IsShown
    // still reads true.
    fade->FadeOut(FadeSpeed::Fast);
    EXPECT_FLOAT_EQ(fade->widget->get_alpha(), 0.0f);
    EXPECT_TRUE(fade->get_IsShown());
    Frame(0.5);
    EXPECT_FALSE(fade->get_IsShown());
    EXPECT_FLOAT_EQ(fade->widget->get_alpha(), 0.0f);
}

TEST_F(FadeTest, DurationsByFadeSpeedWithOneSecondForUnknownValues) {
    // The last two rows cast numbers that the enumeration does not name, one above and one below
    // its values. Both must fall through to the one-second default.
    const struct {
        FadeSpeed speed;
        float seconds;
    } cases[] = {{FadeSpeed::Fast, 0.1f},     {FadeSpeed::Normal, 0.3f},   {FadeSpeed::Slow, 0.4f},
                 {FadeSpeed::MoreSlow, 0.6f}, {FadeSpeed::VerySlow, 1.0f}, {FadeSpeed(5), 1.0f},
                 {FadeSpeed(-1), 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.speed));
        EXPECT_FLOAT_EQ(FadableView::EnumToSpeed(c.speed), c.seconds);
    }
    // Measured: a fade of 0.05-second frames rises by 0.05 / duration a frame.
    FadableView* fade = MakeFader();
    // Sets the current frame to 0.05 s, which the first step of the fade will count.
    Frame(0.05);
    // The value 9 is unnamed too, so the one-second default is seen here in a running fade as well
    // as in EnumToSpeed.
    fade->FadeIn(FadeSpeed(9));
    EXPECT_NEAR(fade->widget->get_alpha(), 0.05f, 1e-6f);
    // The call made the first step, so 19 more frames give 20 x 0.05 = 1.0 s. The check is a near
    // one because the many small float steps leave a rounding error.
    Frames(19, 0.05);
    EXPECT_NEAR(fade->widget->get_alpha(), 1.0f, 1e-5f);
    EXPECT_FALSE(fade->get_IsShown());
    Frame(0.05);
    EXPECT_TRUE(fade->get_IsShown());
}

// Stands a TwoStepFadableView on a widget with one picture below it. The view's own alpha and the
// picture's colour are separate values, and the tests read both to tell which of them a fade
// touched.
class TwoStepTest : public TheaterTest {
  protected:
    void SetUp() override {
        TheaterTest::SetUp();
        UIWidget* widget = MakeWidget("Standing", 200, 400);
        picture_ = Make("Picture", widget->get_gameObject())->AddComponent<UITexture>();
        // The channels all differ and the alpha is not 1, so a fade that writes any part of the
        // colour shows up in the comparison.
        picture_->set_color(Color{0.3f, 0.6f, 0.9f, 0.5f});
        view_ = widget->get_gameObject()->AddComponent<TwoStepFadableView>();
        view_->textures = managed::Array<UITexture*>::New(1);
        (*view_->textures)[0] = picture_.Get();
        Frame(0.05);
    }
    managed::Ref<UITexture> picture_;
    managed::Ref<TwoStepFadableView> view_;
};

TEST_F(TwoStepTest, PicturesStayBlackUntilHalfWayThenGreyUpToTheStepColour) {
    // The arguments are the switch for the step colour, the duration in seconds and the grey to
    // end on. The pictures turn opaque black within the call, before a frame has run, so their own
    // colours are not seen during the fade.
    view_->FadeIn(true, 1.0f, 0.8f);
    EXPECT_TRUE(view_->fading);
    EXPECT_FLOAT_EQ(picture_->get_color().r, 0.0f);
    EXPECT_FLOAT_EQ(picture_->get_color().a, 1.0f);
    // The expected values come from the same easing function the tween library offers, so the test
    // pins which curve is used and where it starts, not the curve's formula.
    const auto ease = [](float t) { return TweenKit::EaseFraction(TweenKit::EaseType::easeOutExpo, t); };
    // The alpha eases over the whole second, the grey over the second half alone. At 0.75 s the
    // grey is (0.75 - 0.5) / 0.5 = 0.5 of its way, hence 0.8 x ease(0.5), while the alpha is at
    // ease(0.75).
    const struct {
        double at;
        float alpha, grey;
    } samples[] = {
        {0.25, ease(0.25f), 0.0f}, {0.5, ease(0.5f), 0.0f}, {0.75, ease(0.75f), 0.8f * ease(0.5f)}, {1.0, 1.0f, 0.8f}};
    // Time is counted from the call of FadeIn. Unlike the plain fader, this fade does not count
    // the frame it was called in: the value for 0.25 s is there after five frames of 0.05 s.
    double now = 0.0;
    for (const auto& s : samples) {
        SCOPED_TRACE(s.at);
        // Repeated adding of 0.05 can land a hair under the sample time. Without the small margin
        // the loop would then run one frame too many and compare with the wrong moment.
        while (now + 1e-9 < s.at) {
            Frame(0.05);
            now += 0.05;
        }
        EXPECT_NEAR(view_->widget->get_alpha(), s.alpha, 2e-3f);
        EXPECT_NEAR(picture_->get_color().r, s.grey, 2e-3f);
        EXPECT_NEAR(picture_->get_color().g, s.grey, 2e-3f);
        EXPECT_FLOAT_EQ(picture_->get_color().a, 1.0f);
        // At exactly 1.0 s the test leaves IsShown open and checks it one frame later, so it does
        // not hang on how the last frame's time is rounded.
        if (s.at < 1.0) {
            EXPECT_FALSE(view_->get_IsShown());
        }
    }
    Frame(0.05);
    EXPECT_TRUE(view_->get_IsShown());
    EXPECT_FALSE(view_->fading);

    // The fade-out changes only the alpha.
    view_->FadeOut(0.3f);
    // Eight frames make 0.4 s, enough for the 0.3 s fade and its closing frame.
    Frames(8, 0.05);
    EXPECT_FALSE(view_->get_IsShown());
    EXPECT_FLOAT_EQ(view_->widget->get_alpha(), 0.0f);
    // The grey of 0.8 from the fade-in is still there, so a picture's original colour does not
    // come back with a fade-out.
    EXPECT_NEAR(picture_->get_color().r, 0.8f, 1e-5f);
}

TEST_F(TwoStepTest, WithoutTheStepColourThePicturesKeepTheirColours) {
    // With the switch off the 0.8 has no effect, and the duration still applies: ten frames of
    // 0.05 s cover the 0.4 s fade and its end.
    view_->FadeIn(false, 0.4f, 0.8f);
    Frames(10, 0.05);
    EXPECT_TRUE(view_->get_IsShown());
    EXPECT_FLOAT_EQ(view_->widget->get_alpha(), 1.0f);
    const Color c = picture_->get_color();
    EXPECT_FLOAT_EQ(c.r, 0.3f);
    EXPECT_FLOAT_EQ(c.g, 0.6f);
    EXPECT_FLOAT_EQ(c.b, 0.9f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
}

// --- Screen size, fill and full-screen fade ---

TEST_F(TheaterTest, ScreenSizeAndTheTwelveColumnsTruncatedTowardZero) {
    MakeScreen(1136, 640);
    FullScreenSizeView* size = FullScreenSizeView::get_Instance();
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->get_Width(), 1136);
    EXPECT_EQ(size->get_Height(), 640);
    // A column is 1136 / 12 = 94.67 wide and column 0 lies at -568. Column 1 is -473.33 and must
    // give -473, where rounding down would give -474; column 7 is 94.67 and must give 94, where
    // rounding to nearest would give 95.
    const int32_t cases[][2] = {{0, -568}, {1, -473}, {3, -284}, {6, 0}, {7, 94}, {12, 568}};
    for (const auto& c : cases) EXPECT_EQ(size->GetXByPositionNumber(c[0]), c[1]) << c[0];
    // Measured once: a later change of the screen widget is not followed.
    size->widget->set_width(2000);
    Frame(0.02);
    EXPECT_EQ(size->get_Width(), 1136);
}

TEST_F(TheaterTest, TheSheetsShareOneSolidTextureKind) {
    MorvaEngine::Texture2D* texture = MakeSolidTexture(Color{0.25f, 0.5f, 1.0f, 1.0f});
    EXPECT_EQ(texture->get_width(), 4);
    EXPECT_EQ(texture->get_height(), 4);
    // Sampled away from the middle, near a corner, so that a texture filled in part would not
    // pass.
    const Color c = texture->GetPixelBilinear(0.9f, 0.1f);
    // The tolerance is one step of an 8-bit channel: 0.25 x 255 is 63.75, which no byte can hold
    // exactly.
    EXPECT_NEAR(c.r, 0.25f, 1.0f / 255);
    EXPECT_NEAR(c.g, 0.5f, 1.0f / 255);
    EXPECT_NEAR(c.b, 1.0f, 1.0f / 255);

    auto* fillTexture = Make("Fill")->AddComponent<UITexture>();
    // Clear before the view is added, so the checks below can tell an alpha left alone from one
    // the view has written.
    fillTexture->set_alpha(0.0f);
    auto* fill = fillTexture->get_gameObject()->AddComponent<FullScreenFillView>();
    EXPECT_FALSE(fill->get_IsFilled());
    Frame(0.02);
    // IsFilled is a state of its own and is not read from the alpha: the first frame sets it and
    // makes the texture, yet the sheet stays clear. Fill and UnFill then set state and alpha
    // together.
    EXPECT_TRUE(fill->get_IsFilled());
    EXPECT_FLOAT_EQ(fillTexture->get_alpha(), 0.0f);  // as the screen data set it
    ASSERT_NE(fillTexture->get_mainTexture(), nullptr);
    fill->Fill();
    EXPECT_FLOAT_EQ(fillTexture->get_alpha(), 1.0f);
    fill->UnFill();
    EXPECT_FALSE(fill->get_IsFilled());
    EXPECT_FLOAT_EQ(fillTexture->get_alpha(), 0.0f);
}

// Follows one sheet through a fade in, a fade out and the direct Show and Hide, watching which of
// the two textures it carries after each call.
TEST_F(TheaterTest, AWhiteFadeInThenAFastFadeOutOfTheSameSheet) {
    auto* sheet = Make("FadeSheet")->AddComponent<UITexture>();
    sheet->get_gameObject()->AddComponent<FadableView>();
    auto* fade = sheet->get_gameObject()->AddComponent<FullScreenFadableView>();
    // Two things are needed from this frame: the view gets its white and black textures, and the
    // current frame becomes 0.1 s long, which the first step of the next fade counts.
    Frame(0.1);
    MorvaEngine::Texture* white = fade->white.Get();
    MorvaEngine::Texture* black = fade->black.Get();
    ASSERT_NE(white, nullptr);
    ASSERT_NE(black, nullptr);

    fade->FadeIn(FadeSpeed::Slow, FullScreenColor::White);
    EXPECT_EQ(sheet->get_mainTexture(), white);
    Frames(3, 0.1);
    // The step in the call and three frames add up to Slow's 0.4 s, and the view does not count as
    // shown yet. The test allows two more frames before it asks for IsShown.
    EXPECT_FALSE(fade->get_IsShown());
    Frame(0.1);
    EXPECT_FLOAT_EQ(sheet->get_alpha(), 1.0f);
    Frame(0.1);
    EXPECT_TRUE(fade->get_IsShown());

    fade->FadeOut(FadeSpeed::Fast);
    // FadeOut takes no colour and leaves the texture as it is, so a white sheet fades out white.
    // Fast lasts as long as the current frame, 0.1 s, so the alpha is already 0 on return.
    EXPECT_EQ(sheet->get_mainTexture(), white);
    EXPECT_FLOAT_EQ(sheet->get_alpha(), 0.0f);
    Frame(0.1);
    EXPECT_FALSE(fade->get_IsShown());

    // A value outside the enumeration keeps the colour; Show sets it.
    fade->Show(FullScreenColor(7));
    EXPECT_EQ(sheet->get_mainTexture(), white);
    EXPECT_TRUE(fade->get_IsShown());
    fade->Show(FullScreenColor::Black);
    EXPECT_EQ(sheet->get_mainTexture(), black);
    fade->Hide();
    EXPECT_FALSE(fade->get_IsShown());
}

// --- Taps and the skip button ---

class TapTest : public TheaterTest {
  protected:
    // A dispatcher with no callbacks and an empty log. The handle keeps the managed list alive for
    // as long as the fixture lives, since the noting delegates reach it through a plain pointer.
    void SetUp() override {
        TheaterTest::SetUp();
        dispatcher_ = Make("TapArea")->AddComponent<TapDispatcherView>();
        log_.Reset(managed::New<managed::List<System::String*>>());
    }
    // An action that notes its name.
    System::Action* Noting(const char* name) {
        // The delegate gets the list pointer and not the fixture, so log_ has to stay on the same
        // list throughout a test. Taken keeps to this by clearing the list and not replacing it.
        managed::List<System::String*>* log = log_.Get();
        System::String* text = S(name);
        return managed::NewDelegate<System::Action>([log, text]() { log->Add(text); });
    }
    // Reads the log and empties it, so each check sees just the calls made since the one before.
    std::vector<std::string> Taken() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < log_->get_Count(); ++i) out.push_back(gametest::U(log_->get_Item(i)));
        log_->Clear();
        return out;
    }
    // Taps made by a press held for `seconds` at `fps`, and the frames (counted from the press) they came on.
    std::vector<int> HeldPress(double seconds, int fps) {
        // Drops both kinds of callback first. Several runs share one dispatcher, and a callback
        // left from an earlier run would otherwise be called along with the new one.
        dispatcher_->Reset(false);
        dispatcher_->RegisterCallback(Noting("tap"));
        dispatcher_->OnPress(true);
        std::vector<int> frames;
        // Rounded and not cut, because a product such as 0.4 x 30 need not come out as exactly 12.
        const int count = static_cast<int>(std::lround(seconds * fps));
        for (int k = 1; k <= count; ++k) {
            Frame(1.0 / fps);
            // Notes the frame once even if it brought more than one tap; the result tells on which
            // frames taps came, not how many.
            if (!Taken().empty()) frames.push_back(k);
        }
        dispatcher_->OnPress(false);
        // A few frames after the release show that the repeat has stopped with it.
        Frames(3, 1.0 / fps);
        EXPECT_TRUE(Taken().empty());
        return frames;
    }
    managed::Ref<TapDispatcherView> dispatcher_;
    managed::Handle<managed::List<System::String*>> log_;
};

TEST_F(TapTest, OnceCallbacksFirstThenThePermanentOnesInOrder) {
    dispatcher_->RegisterCallback(Noting("window"));
    dispatcher_->RegisterCallback(Noting("system"));
    // Registered last and still called first: the two kinds are kept apart, and the order of
    // registering counts within a kind.
    dispatcher_->WaitForTap(Noting("wait"));
    // A null action is accepted and adds nothing; the tap below must get past it.
    dispatcher_->WaitForTap(nullptr);
    dispatcher_->OnTapped();
    EXPECT_EQ(Taken(), (std::vector<std::string>{"wait", "window", "system"}));
    dispatcher_->OnTapped();
    EXPECT_EQ(Taken(), (std::vector<std::string>{"window", "system"}));

    dispatcher_->WaitForTap(Noting("wait"));
    // Reset(true) drops the waiting one-time callback and keeps the permanent ones, while
    // Reset(false) further down drops those too.
    dispatcher_->Reset(true);
    dispatcher_->OnTapped();
    EXPECT_EQ(Taken(), (std::vector<std::string>{"window", "system"}));
    dispatcher_->Reset(false);
    dispatcher_->OnTapped();
    EXPECT_TRUE(Taken().empty());
}

TEST_F(TapTest, CallbacksRegisteredDuringATapWaitForTheNextOne) {
    TapDispatcherView* dispatcher = dispatcher_.Get();
    managed::List<System::String*>* log = log_.Get();
    System::Action* late = Noting("late");
    System::Action* lateOnce = Noting("late once");
    // Registers one callback of each kind while the dispatcher is in the middle of calling them.
    // The tap must work on what was registered when it began, or the new ones would run within the
    // same tap.
    dispatcher->WaitForTap(managed::NewDelegate<System::Action>([dispatcher, log, late, lateOnce]() {
        log->Add(S("first"));
        dispatcher->RegisterCallback(late);
        dispatcher->WaitForTap(lateOnce);
    }));
    dispatcher->OnTapped();
    EXPECT_EQ(Taken(), (std::vector<std::string>{"first"}));
    dispatcher->OnTapped();
    // The second tap keeps the usual order, one-time before permanent, and uses up the one-time
    // callback, so the third brings just the permanent one.
    EXPECT_EQ(Taken(), (std::vector<std::string>{"late once", "late"}));
    dispatcher->OnTapped();
    EXPECT_EQ(Taken(), (std::vector<std::string>{"late"}));
}

TEST_F(TapTest, AHeldPressTapsAfterHalfASecondNoCloserThanTheTapSpan) {
    // 30 frames a second: every frame after the first half second.
    std::vector<int> expected30;
    // Frame 15 falls on 0.5 s exactly and makes no tap, so the first comes on frame 16. From there
    // frames are 1/30 s apart, which is longer than the span, and none is held back.
    for (int k = 16; k <= 30; ++k) expected30.push_back(k);
    EXPECT_EQ(HeldPress(1.0, 30), expected30);
    // 60 a second: every second frame, one sixtieth being no more than the span.
    std::vector<int> expected60;
    // Frame 30 is the half second, so frame 31 taps first. Frame 32 is 1/60 s later and too close,
    // frame 33 is 1/30 s later and taps again. The span thus lies between one sixtieth and one
    // thirtieth of a second.
    for (int k = 31; k <= 60; k += 2) expected60.push_back(k);
    EXPECT_EQ(HeldPress(1.0, 60), expected60);
    // A short press makes no tap.
    EXPECT_TRUE(HeldPress(0.4, 30).empty());
    // Release ends a press from code.
    dispatcher_->OnPress(true);
    dispatcher_->Release();
    // The callback from the last HeldPress is still registered, so a press that went on would be
    // noted from frame 16 of these 40.
    Frames(40, 1.0 / 30);
    EXPECT_TRUE(Taken().empty());
}

TEST_F(TapTest, TheSkipButtonSoundsOnlyWithAStoredAction) {
    GameObject* button = Make("Skip");
    auto* skip = button->AddComponent<SkipButtonView>();
    EXPECT_EQ(SkipButtonView::get_Instance(), skip);
    // The button switches its object off as soon as it is added, and get_Instance must find it all
    // the same.
    EXPECT_FALSE(button->get_activeSelf());
    skip->OnClicked();
    EXPECT_TRUE(TakePostedEvents().empty());

    skip->Enable(Noting("skip"));
    EXPECT_TRUE(button->get_activeSelf());
    skip->Disable();
    // Enable without an argument shows the button again with the action stored before. Disable
    // hides the button but does not forget the action.
    skip->Enable();
    skip->OnClicked();
    EXPECT_EQ(TakePostedEvents(), (std::vector<std::string>{EventOf(SeEvent::Skip)}));
    EXPECT_EQ(Taken(), (std::vector<std::string>{"skip"}));
}

// --- The slide ---

class SlideTest : public TheaterTest {
  protected:
    // The sheet on a screen of the given size with an edge sprite of the given atlas entry.
    void Build(int32_t screenW, int32_t screenH, int32_t edgeW, int32_t edgeH, int32_t padding) {
        // The screen comes first, because the sheet's total width and zoom are worked out from its
        // size.
        MakeScreen(screenW, screenH);
        fillTexture_ = Make("Fill")->AddComponent<UITexture>();
        fill_ = fillTexture_->get_gameObject()->AddComponent<FullScreenFillView>();

        auto* atlas = Make("Atlas")->AddComponent<UIAtlas>();
        auto* data = managed::New<UISpriteData>();
        data->name = S("edge");
        data->SetRect(0, 0, edgeW, edgeH);
        // The same padding on all four sides, so the entry counts as edgeW + 2 x padding wide and
        // edgeH + 2 x padding high.
        data->SetPadding(padding, padding, padding, padding);
        atlas->get_spriteList()->Add(data);

        UIWidget* container = MakeWidget("Slide", 10, screenH);
        edge_ = Make("Edge", container->get_gameObject())->AddComponent<UISprite>();
        edge_->set_atlas(atlas);
        edge_->set_spriteName(S("edge"));
        body_ = Make("Body", container->get_gameObject())->AddComponent<UITexture>();
        view_ = container->get_gameObject()->AddComponent<FullScreenSlidableView>();
        view_->sprite = edge_.Get();
        view_->texture = body_.Get();
        Frame(0.02);
    }
    // The offsets alone do not tell where the sheet is: they count from the screen edge that
    // Relative names, 0 for the left one and 1 for the right one.
    int32_t Left() const { return view_->widget->leftAnchor->absolute; }
    int32_t Right() const { return view_->widget->rightAnchor->absolute; }
    float Relative() const { return view_->widget->leftAnchor->relative; }

    managed::Ref<UITexture> fillTexture_;
    managed::Ref<FullScreenFillView> fill_;
    managed::Ref<UISprite> edge_;
    managed::Ref<UITexture> body_;
    managed::Ref<FullScreenSlidableView> view_;
};

TEST_F(SlideTest, TheFourMovesAtTheirStartMiddleAndEnd) {
    Build(1136, 640, 60, 640, 0);
    EXPECT_FLOAT_EQ(view_->zoomRatio, 1.0f);
    EXPECT_EQ(view_->GetTotalWidth(), 1196);
    EXPECT_FLOAT_EQ(view_->widget->get_alpha(), 0.0f);
    EXPECT_NE(body_->get_mainTexture(), nullptr);

    using Speed = FullScreenSlidableView::SlideSpeed;
    using Start = MorvaEngine::Coroutine* (FullScreenSlidableView::*)(Speed);
    // For the left moves the offsets count from the screen's left edge: -1196..0 is off the screen
    // and 0..1196 covers it. For the right moves they count from the right edge: 0..1196 is off
    // and -1196..0 covers it. The edge sprite is mirrored for the right moves, hence the scale of
    // -1.
    const struct {
        const char* move;
        Start start;
        float relative;
        float edgeScaleX;
        int32_t left0, right0, leftMid, rightMid, left1, right1;
        bool shownAfter;
    } cases[] = {
        {"in from left", &FullScreenSlidableView::SlideInFromLeft, 0, 1, -1196, 0, -598, 598, 0, 1196, true},
        {"out to left", &FullScreenSlidableView::SlideOutToLeft, 0, 1, 0, 1196, -598, 598, -1196, 0, false},
        {"in from right", &FullScreenSlidableView::SlideInFromRight, 1, -1, 0, 1196, -598, 598, -1196, 0, true},
        {"out to right", &FullScreenSlidableView::SlideOutToRight, 1, -1, -1196, 0, -598, 598, 0, 1196, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.move);
        (view_.Get()->*c.start)(Speed::Normal);
        // Anchors, mirroring and full alpha are in place when the call returns, before a frame has
        // run. Each move sets its own start, so it does not matter where the move before it ended.
        EXPECT_FLOAT_EQ(Relative(), c.relative);
        EXPECT_FLOAT_EQ(edge_->get_transform()->get_localScale().x, c.edgeScaleX);
        EXPECT_EQ(Left(), c.left0);
        EXPECT_EQ(Right(), c.right0);
        EXPECT_FLOAT_EQ(view_->widget->get_alpha(), 1.0f);
        Frames(15, 0.025);  // 0.375 s of 0.75: linear, half way
        EXPECT_NEAR(Left(), c.leftMid, 1);
        EXPECT_NEAR(Right(), c.rightMid, 1);
        // From the second case on, the move before has left this flag true, so this also shows
        // that a new slide clears it.
        EXPECT_FALSE(view_->completed);
        Frames(15, 0.025);
        EXPECT_EQ(Left(), c.left1);
        EXPECT_EQ(Right(), c.right1);
        EXPECT_TRUE(view_->completed);
        EXPECT_EQ(view_->get_IsShown(), c.shownAfter);
    }
}

TEST_F(SlideTest, TheEdgeAndBodySitSideBySideInTheContainer) {
    Build(1136, 640, 60, 640, 0);
    view_->SlideInFromLeft(FullScreenSlidableView::SlideSpeed::Fast);
    // Twenty frames are 0.5 s, longer than the 0.4 s of a Fast slide.
    Frames(20, 0.025);
    EXPECT_TRUE(view_->get_IsShown());
    Frame(0.02);  // the anchors settle
    // From the left the edge trails on the right: body on 0..1136 of the screen, edge on 1136..1196.
    EXPECT_EQ(view_->widget->get_width(), 1196);
    EXPECT_EQ(body_->get_width(), 1136);
    EXPECT_EQ(edge_->get_width(), 60);
    EXPECT_EQ(edge_->leftAnchor->absolute, -60);
    EXPECT_FLOAT_EQ(edge_->leftAnchor->relative, 1.0f);
    // From the right it leads on the left.
    view_->SlideInFromRight(FullScreenSlidableView::SlideSpeed::Fast);
    // Checked with no frame in between: the slide lays out edge and body for its direction within
    // the call. The edge now fills 0..60 from the container's left and the body starts at 60.
    EXPECT_EQ(edge_->rightAnchor->absolute, 60);
    EXPECT_FLOAT_EQ(edge_->rightAnchor->relative, 0.0f);
    EXPECT_EQ(body_->leftAnchor->absolute, 60);
}

TEST_F(SlideTest, PaddingCountsInTheEdgeAndASlideOutUnfillsFirst) {
    Build(1136, 640, 28, 318, 1);  // 30 x 320 with the padding
    // The zoom is the screen's height over the padded edge's: 640 / (318 + 2) = 2. The padded
    // width of 30 then becomes 60, which is added to the screen's 1136.
    EXPECT_FLOAT_EQ(view_->zoomRatio, 2.0f);
    EXPECT_EQ(view_->GetTotalWidth(), 1136 + 60);

    fill_->Fill();
    // The filled sheet is cleared within the call. Otherwise it would stay opaque behind the
    // moving sheet, and the slide out would not uncover anything.
    view_->SlideOutToLeft(FullScreenSlidableView::SlideSpeed::Fast);
    EXPECT_FALSE(fill_->get_IsFilled());
    EXPECT_FLOAT_EQ(fillTexture_->get_alpha(), 0.0f);
    // Fifteen frames of 0.025 s are 0.375 s, one frame short of the Fast slide's end.
    Frames(15, 0.025);
    EXPECT_FALSE(view_->completed);
    Frame(0.025);
    EXPECT_TRUE(view_->completed);  // 0.4 s
    EXPECT_FALSE(view_->get_IsShown());
    // Hiding mid-slide hides at once; the slide still ends and sets IsShown.
    view_->SlideInFromRight(FullScreenSlidableView::SlideSpeed::Fast);
    Frames(4, 0.025);
    view_->Hide();
    EXPECT_FLOAT_EQ(view_->widget->get_alpha(), 0.0f);
    EXPECT_FALSE(view_->get_IsShown());
    // With the four frames before Hide this makes sixteen, the full 0.4 s. The anchors still reach
    // their end values, so Hide does not stop the movement.
    Frames(12, 0.025);
    EXPECT_TRUE(view_->get_IsShown());
    EXPECT_EQ(Left(), -1196);
}

// --- Special effects and rank-up ---

TEST_F(TheaterTest, SpecialEffectsCoverTheScreenAndRestartAfterTheEndOfTheFrame) {
    MakeScreen(1136, 640);
    auto* view = Make("Effects")->AddComponent<FullScreenSpecialEffectView>();
    view->effects = managed::Array<GameObject*>::New(6);
    // All six start switched off, so an active one can only be the work of Show.
    for (int32_t i = 0; i < 6; ++i) {
        (*view->effects)[i] = Make("Effect");
        (*view->effects)[i]->SetActive(false);
    }
    EXPECT_NEAR(view->GetScale(), 640.0f / 650.0f, 1e-5f);  // 0.98462

    GameObject* slash2 = (*view->effects)[1];
    view->Show(FullScreenSpecialEffectType::Slashing2);
    EXPECT_TRUE(slash2->get_activeSelf());
    const Vector3 scale = slash2->get_transform()->get_localScale();
    EXPECT_NEAR(scale.x, 0.984615f, 1e-5f);
    // The cover scale goes to x and y alone; z is written as 0, not left at 1.
    EXPECT_FLOAT_EQ(scale.z, 0.0f);
    // Shown again: off for the rest of the frame, on after its end.
    view->Show(FullScreenSpecialEffectType::Slashing2);
    // Switching on an object that is already on would not start its effect again, so the second
    // Show puts it out first. The test must let the frame end before it can see the object on.
    EXPECT_FALSE(slash2->get_activeSelf());
    Frame(0.02);
    EXPECT_TRUE(slash2->get_activeSelf());
    view->Hide();
    EXPECT_FALSE(slash2->get_activeSelf());
}

TEST_F(TheaterTest, TheCoverScaleOfALargerScreen) {
    MakeScreen(1334, 750);
    auto* view = Make("Effects")->AddComponent<FullScreenSpecialEffectView>();
    // The same rule as on the smaller screen, height over 650: 750 / 650 = 1.15385. Here the scale
    // enlarges.
    EXPECT_NEAR(view->GetScale(), 1.15385f, 1e-5f);
}

TEST_F(TheaterTest, RankUpPlacesItsEffectsAtTheGivenXAndRestartsThem) {
    GameObject* root = Make("RankUp");
    auto* view = root->AddComponent<RankUpView>();
    view->icon = Make("Icon", root)->AddComponent<MorvaEngine::SpriteRenderer>();
    view->iconAdd = Make("IconAdd", root)->AddComponent<MorvaEngine::SpriteRenderer>();
    // Both slots stay null, since the test looks at the effect objects and not at the icon images.
    view->icons = managed::Array<MorvaEngine::Sprite*>::New(2);
    view->mainEffect = Make("Main", root);
    view->subEffects = managed::Array<GameObject*>::New(2);
    (*view->subEffects)[0] = Make("Sub1", root);
    (*view->subEffects)[1] = Make("Sub2", root);
    Frame(0.02);  // Start puts every effect out
    EXPECT_FALSE(view->mainEffect->get_activeSelf());
    EXPECT_FALSE((*view->subEffects)[1]->get_activeSelf());

    // The type of the second argument picks the overload: a RankUpMainEffect switches the main
    // object on, a RankUpSubEffect one from the array.
    view->ShowEffect(284, RankUpMainEffect::UpTo2nd);
    EXPECT_TRUE(view->mainEffect->get_activeSelf());
    const Vector3 at = view->mainEffect->get_transform()->get_localPosition();
    // The caller gives x alone; y = -50 and z = 0 are set by the view.
    EXPECT_FLOAT_EQ(at.x, 284.0f);
    EXPECT_FLOAT_EQ(at.y, -50.0f);
    EXPECT_FLOAT_EQ(at.z, 0.0f);

    view->ShowEffect(-100, RankUpSubEffect::UpTo1st);
    GameObject* sub = (*view->subEffects)[0];
    EXPECT_TRUE(sub->get_activeSelf());
    EXPECT_FLOAT_EQ(sub->get_transform()->get_localPosition().x, -100.0f);
    view->ShowEffect(-100, RankUpSubEffect::UpTo1st);
    // A repeated effect goes off at once and comes on after the end of the frame, the same restart
    // as for the full-screen effects. Right after the call the object is therefore off.
    EXPECT_FALSE(sub->get_activeSelf());
    Frame(0.02);
    EXPECT_TRUE(sub->get_activeSelf());

    // One Hide puts out the main and the sub effect, though two separate calls had shown them.
    view->Hide();
    EXPECT_FALSE(view->mainEffect->get_activeSelf());
    EXPECT_FALSE(sub->get_activeSelf());
}

}  // namespace
}  // namespace theatertest
