// The theater's stage: the background picture covering the screen, its tints, zoom, copies and animations,
// and the camera shake and linework views, on the stepped clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/menus/character-theater/tests/TheaterTestWorld.h"
#include "game/menus/character-theater/views/BackgroundView.h"
#include "game/menus/character-theater/views/CameraShakeView.h"
#include "game/menus/character-theater/views/FadableView.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace theatertest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Texture2D;
using MorvaEngine::Vector3;
using TweenKit::EaseType;
using namespace Vantor::Menus::CharacterTheater;

// The field order left, right, top, bottom is also the order of the braced values in the test
// tables.
struct Offsets {
    int32_t left, right, top, bottom;
};
// Reads the pixel part of the four anchors. The relative part, which says what point of the target
// an edge is tied to, is not compared.
Offsets OffsetsOf(UIWidget* w) {
    return {w->leftAnchor->absolute, w->rightAnchor->absolute, w->topAnchor->absolute, w->bottomAnchor->absolute};
}

// Counts its calls and remembers what a probe answered at the last one.
struct CallLog {
    int calls = 0;
    // Stays false when Counting is given no shake view, so it has a meaning just in the shake
    // tests that pass one.
    bool probe = false;
};
// The delegate keeps a bare pointer to the log, so the log has to outlive any animation that may
// still call back. The tests declare it in the scope in which they also wait for the callback.
System::Action* Counting(CallLog* log, CameraShakeView* shake = nullptr) {
    return managed::NewDelegate<System::Action>([log, shake] {
        ++log->calls;
        log->probe = shake != nullptr && shake->get_IsShaking();
    });
}

// Fixture with a background whose parts are wired by hand and whose first frames have already run,
// so tests begin with an initialised view that has no picture yet.
class BackgroundTest : public TheaterTest {
  protected:
    void SetUp() override {
        TheaterTest::SetUp();
        MakeScreen(1136, 640);
        UIWidget* root = MakeWidget("Background", 1136, 640);
        root->get_gameObject()->AddComponent<FadableView>();
        margin_ = Make("Margin", root->get_gameObject())->AddComponent<UITexture>();
        GameObject* picture = Make("Image", root->get_gameObject());
        picture->AddComponent<UITexture>();
        effect_ = Make("Effect", root->get_gameObject())->AddComponent<UITexture>();
        GameObject* source = Make("PovSource", root->get_gameObject());
        source->AddComponent<UITexture>();
        view_ = root->get_gameObject()->AddComponent<BackgroundView>();
        // The parts are assigned after AddComponent but before the first frame, since Start reads
        // them then. A part set later would miss the initialisation.
        view_->margin = margin_.Get();
        view_->image = picture->AddComponent<AdjusterAsBackground>();
        view_->transparentEffect = effect_.Get();
        view_->povSource = source;
        Frame(0.02);  // Start initialises
        Frames(2, 0.05);
        // The picture is as wide as the screen but 64 rows shorter, so covering the screen
        // requires scaling and the expected offsets differ from the plain screen edges.
        picture_ = managed::New<Texture2D>(1136, 576, MorvaEngine::TextureFormat::RGBA32, false);
    }
    AdjusterAsBackground* Adjuster() { return view_->get_Adjuster(); }

    managed::Ref<BackgroundView> view_;
    managed::Ref<UITexture> margin_;
    managed::Ref<UITexture> effect_;
    managed::Ref<Texture2D> picture_;
};

// Checks the state that Start leaves behind: the fade is up and neither the margin nor the picture
// is active until a texture is set.
TEST_F(BackgroundTest, InitializeShowsTheFadeWithTheMarginAndPictureHidden) {
    EXPECT_EQ(BackgroundView::get_Instance(), view_.Get());
    EXPECT_TRUE(view_->fade->get_IsShown());
    EXPECT_FALSE(margin_->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(Adjuster()->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view_->get_HasShownTexture());
    auto* black = managed::Cast<Texture2D*>(margin_->get_mainTexture());
    // The texture is dereferenced in the next lines, so a null has to end the test here.
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->get_width(), 4);
    // Sampling the centre blends neighbouring pixels, so an exact match with opaque black means
    // that those pixels are black.
    const Color c = black->GetPixelBilinear(0.5f, 0.5f);
    EXPECT_EQ(c, (Color{0, 0, 0, 1}));
}

TEST_F(BackgroundTest, APictureCoversTheScreenAndZoomsAboutTheFixedPoint) {
    view_->SetTexture(picture_.Get());
    EXPECT_TRUE(view_->get_HasShownTexture());
    EXPECT_TRUE(margin_->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(Adjuster()->get_gameObject()->get_activeSelf());
    UITexture* tex = Adjuster()->get_Texture();
    EXPECT_EQ(tex->get_type(), UIBasicSpriteType::Simple);
    // 576 rows on a 640-row screen: the scale grows by 640 / 576 so the picture covers the height.
    const struct {
        // Half the screen width is 568, and 568 x 640 / 576 = 631.1, which becomes 631 at zoom 1.
        // Zoom 2 doubles it to 1262.2, giving 1262. Zoom 1.5 gives 946.67 and is expected as 946,
        // so the fraction is cut off and not rounded.
        float zoom;
        // At zoom 2 the picture is 1280 high, 640 more than the screen. The fixed point puts
        // 355.56 of that below and 284.44 above, giving -355 and 924. Zoom 1.5 adds half as much,
        // giving -177 and 782.
        Offsets expected;
    } cases[] = {{1.0f, {-631, 631, 640, 0}}, {2.0f, {-1262, 1262, 924, -355}}, {1.5f, {-946, 946, 782, -177}}};
    // The 1.5 case has to stay last, because the refused change below expects that zoom and its
    // left offset of -946 to be still in place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        view_->set_Zoom(c.zoom);
        EXPECT_FLOAT_EQ(Adjuster()->get_Zoom(), c.zoom);
        const Offsets o = OffsetsOf(tex);
        EXPECT_EQ(o.left, c.expected.left);
        EXPECT_EQ(o.right, c.expected.right);
        EXPECT_EQ(o.top, c.expected.top);
        EXPECT_EQ(o.bottom, c.expected.bottom);
    }
    // Scaling down would uncover the screen: refused, nothing moves.
    TakeEngineLog();
    // The log was emptied just before this call, so the single entry expected below can come from
    // nothing else.
    Adjuster()->set_Zoom(0.9f);
    const std::vector<std::string> log = TakeEngineLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Can't scale down background."), std::string::npos);
    EXPECT_FLOAT_EQ(view_->get_Zoom(), 1.5f);
    EXPECT_EQ(OffsetsOf(tex).left, -946);

    // Stretched over the screen instead, whatever the zoom.
    Adjuster()->FitToScreen();
    EXPECT_EQ(tex->get_type(), UIBasicSpriteType::Filled);
    // Half of 1136 is 568 and the height is the screen's 640. The picture's own proportions no
    // longer count, and neither does the zoom of 1.5 still set from before.
    const Offsets fit = OffsetsOf(tex);
    EXPECT_EQ(fit.left, -568);
    EXPECT_EQ(fit.right, 568);
    EXPECT_EQ(fit.top, 640);
    EXPECT_EQ(fit.bottom, 0);
}

TEST_F(BackgroundTest, EffectsTintTheOverlayAndUnknownTypesKeepIt) {
    // Fetches the overlay's texture anew on each call, so it reads the right one even if an effect
    // swaps the texture.
    const auto pixel = [&] {
        return managed::Cast<Texture2D*>(effect_->get_mainTexture())->GetPixelBilinear(0.5f, 0.5f);
    };
    view_->UseEffect(BackgroundEffectType::Sepia);
    EXPECT_FLOAT_EQ(effect_->get_alpha(), 1.0f);
    EXPECT_NEAR(pixel().r, 249.0f / 255, 1e-3f);
    EXPECT_NEAR(pixel().g, 203.0f / 255, 1e-3f);
    EXPECT_NEAR(pixel().b, 134.0f / 255, 1e-3f);
    // 0.6 is 153 / 255; the tolerance of one 8-bit step allows for rounding when the colour is
    // stored.
    EXPECT_NEAR(pixel().a, 0.6f, 1.0f / 255);
    EXPECT_TRUE(view_->get_HasAppliedEffect());

    view_->UseEffect(BackgroundEffectType::Default);
    // Default hides the overlay by its alpha and also clears the applied flag.
    EXPECT_FLOAT_EQ(effect_->get_alpha(), 0.0f);
    EXPECT_FALSE(view_->get_HasAppliedEffect());

    view_->UseEffect(BackgroundEffectType::Mask);
    EXPECT_FLOAT_EQ(effect_->get_alpha(), 1.0f);
    EXPECT_NEAR(pixel().r, 0.0f, 1e-3f);
    EXPECT_NEAR(pixel().a, 0.6f, 1.0f / 255);

    // An unknown type leaves the overlay, yet is recorded as an applied effect.
    view_->UseEffect(BackgroundEffectType(7));
    EXPECT_FLOAT_EQ(effect_->get_alpha(), 1.0f);
    EXPECT_NEAR(pixel().a, 0.6f, 1.0f / 255);
    EXPECT_TRUE(view_->get_HasAppliedEffect());
}

TEST_F(BackgroundTest, CopiesShowTheCurrentPictureUnderTheBackgroundAndTheFadeOutIsFast) {
    // A count of zero or less yields an empty list and not null, so callers can loop over it
    // without a check. No picture has been set at this point either.
    EXPECT_EQ(view_->CreatePOV(0)->get_Count(), 0);
    EXPECT_EQ(view_->CreatePOV(-2)->get_Count(), 0);
    view_->SetTexture(picture_.Get());
    BackgroundView::AdjusterList* copies = view_->CreatePOV(2);
    ASSERT_EQ(copies->get_Count(), 2);
    EXPECT_NE((*copies)[0], (*copies)[1]);
    for (AdjusterAsBackground* copy : *copies) {
        EXPECT_NE(copy, Adjuster());
        // The copies become children of the background itself, next to the picture and not below
        // it.
        EXPECT_EQ(copy->get_transform()->get_parent(), view_->get_transform());
        // A copy shows the very same texture object, not a duplicate of its pixels.
        EXPECT_EQ(copy->get_Texture()->get_mainTexture(), picture_.Get());
        EXPECT_FLOAT_EQ(copy->get_Zoom(), 1.0f);
    }

    view_->FadeOut();
    Frame(0.1);
    EXPECT_TRUE(view_->fade->get_IsShown());  // a fade ends one frame after its value
    Frame(0.05);
    EXPECT_FALSE(view_->fade->get_IsShown());
}

// Runs two animations of different length on one adjuster, then a combined one, then one without a
// callback.
TEST_F(BackgroundTest, AnimationsFollowTheTweenAndCallBackByName) {
    view_->SetTexture(picture_.Get());
    AdjusterAsBackground* a = Adjuster();
    CallLog alphaDone, zoomDone, bothDone;
    // The last three arguments are from, to and seconds. The alpha runs for 0.2 s and the zoom for
    // 0.4 s, so their ends can be told apart.
    a->AlphaAnimation(EaseType::linear, Counting(&alphaDone), 0.0f, 1.0f, 0.2f);
    a->ZoomAnimation(EaseType::linear, Counting(&zoomDone), 1.0f, 2.0f, 0.4f);
    EXPECT_TRUE(a->nowAlphaAnimation);
    EXPECT_TRUE(a->nowZoomAnimation);
    // After 0.1 s the alpha is half way, at 0.5, and the zoom a quarter of the way from 1 to 2, at
    // 1.25.
    Frames(2, 0.05);
    EXPECT_NEAR(a->get_Texture()->get_alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(a->get_Zoom(), 1.25f, 1e-4f);
    Frames(2, 0.05);
    EXPECT_FLOAT_EQ(a->get_Texture()->get_alpha(), 1.0f);
    EXPECT_FALSE(a->nowAlphaAnimation);
    EXPECT_EQ(alphaDone.calls, 1);
    // At 0.2 s the alpha is over while the zoom still has half its time to go, so one callback
    // must not set off the other.
    EXPECT_EQ(zoomDone.calls, 0);
    Frames(4, 0.05);
    EXPECT_FLOAT_EQ(a->get_Zoom(), 2.0f);
    // 924 is the top offset of zoom 2 in the table of the picture test, so an animated zoom lands
    // on the same layout as a direct one.
    EXPECT_EQ(OffsetsOf(a->get_Texture()).top, 924);
    EXPECT_EQ(zoomDone.calls, 1);

    // Together: the callback once both are over; missing callbacks are the shared no-op.
    a->AlphaAndZoomAnimation(2.0f, 1.0f, EaseType::easeOutCubic, 1.0f, 0.0f, EaseType::linear, 0.3f,
                             Counting(&bothDone));
    // Five frames make 0.25 s, short of the 0.3 s, so no callback is due. Three more take it to
    // 0.4 s, past the end, and the count of 1 shows that two finished animations still call back
    // once.
    Frames(5, 0.05);
    EXPECT_EQ(bothDone.calls, 0);
    Frames(3, 0.05);
    EXPECT_EQ(bothDone.calls, 1);
    EXPECT_FLOAT_EQ(a->get_Zoom(), 1.0f);
    EXPECT_FLOAT_EQ(a->get_Texture()->get_alpha(), 0.0f);
    a->AlphaAnimation(EaseType::linear, nullptr, 0.0f, 1.0f, 0.1f);
    Frames(3, 0.05);
    EXPECT_FALSE(a->nowAlphaAnimation);
}

// --- Camera shake and linework ---

class ShakeTest : public TheaterTest {
  protected:
    // The shake view is put on a plain object named Camera, with no camera component; two frames
    // let it start up before a test shakes it.
    void SetUp() override {
        TheaterTest::SetUp();
        shake_ = Make("Camera")->AddComponent<CameraShakeView>();
        Frames(2, 0.05);
    }
    managed::Ref<CameraShakeView> shake_;
};

TEST_F(ShakeTest, EachShakeRunsItsTimeAndClearsTheFlagBeforeTheCallback) {
    const struct {
        ShakeType type;
        double seconds;
    } cases[] = {{ShakeType::Short, 0.1}, {ShakeType::Long, 0.2}, {ShakeType::ForShout, 0.9}};
    EXPECT_EQ(CameraShakeView::get_Instance(), shake_.Get());
    // The resting position is taken once, before the first shake, so a drift left by one shake
    // would show up in the checks of the following ones.
    const Vector3 home = shake_->get_transform()->get_position();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        CallLog done;
        shake_->Shake(c.type, Counting(&done, shake_.Get()));
        EXPECT_TRUE(shake_->get_IsShaking());
        double t = 0.0;
        // Steps to the last frame before the end: for 0.1 s that is one frame, for 0.9 s
        // seventeen. The 1e-9 absorbs the error of summing 0.05, so rounding does not add a frame
        // too many.
        while (t + 0.05 + 1e-9 < c.seconds) {
            Frame(0.05);
            t += 0.05;
            EXPECT_TRUE(shake_->get_IsShaking());
        }
        EXPECT_EQ(done.calls, 0);
        // This frame reaches the full time, and the flag, the callback and the return to the
        // resting position are all due in it.
        Frame(0.05);
        EXPECT_FALSE(shake_->get_IsShaking());
        EXPECT_EQ(done.calls, 1);
        EXPECT_FALSE(done.probe);  // cleared before the callback ran
        EXPECT_EQ(shake_->get_transform()->get_position(), home);
    }
    // Without a callback the shake still ends.
    shake_->Shake(ShakeType::Short, nullptr);
    Frames(3, 0.05);
    EXPECT_FALSE(shake_->get_IsShaking());
}

TEST_F(ShakeTest, NoneAndUnknownTypesStartNothingAndLeaveTheFlag) {
    for (ShakeType type : {ShakeType::None, ShakeType(4), ShakeType(-1)}) {
        CallLog done;
        shake_->Shake(type, Counting(&done));
        EXPECT_FALSE(shake_->get_IsShaking());
        // Counting the tweens on the object shows that nothing was started at all, which the flag
        // alone would not tell.
        EXPECT_EQ(TweenKit::Tween::Count(shake_->get_gameObject()), 0);
        // Waits 0.15 s, longer than the Short shake lasts, before concluding that the callback is
        // not coming.
        Frames(3, 0.05);
        EXPECT_EQ(done.calls, 0);
    }
    // A request for None during a Long shake is ignored and does not act as a stop. No frame runs
    // in between, so the shake cannot have ended by itself.
    shake_->Shake(ShakeType::Long, nullptr);
    shake_->Shake(ShakeType::None, nullptr);
    EXPECT_TRUE(shake_->get_IsShaking());  // a running shake is not stopped
}

TEST_F(TheaterTest, WithNoTheaterPlayingNoLineworkShows) {
    auto* linework = Make("Linework")->AddComponent<ConcentratedLineworkView>();
    Frame(0.05);
    EXPECT_EQ(ConcentratedLineworkView::get_Instance(), linework);
    // Hide is called before anything was shown, so it has to cope with having nothing to hide.
    linework->Hide();
    for (auto type : {ConcentratedLineworkType::ForDeparture, ConcentratedLineworkType::ForRival,
                      ConcentratedLineworkType::ForShock}) {
        linework->Show(type);
        Frames(2, 0.05);
        EXPECT_FALSE(linework->IsShown(type));
    }
    // No child object was created by the three Show calls either, so a refused linework leaves
    // nothing behind.
    EXPECT_EQ(linework->get_transform()->get_childCount(), 0);
}

}  // namespace
}  // namespace theatertest
