// Damage numbers and the combo: the pattern choice by table, nothing shown before the cameras are set, the
// healing number above its target, a number's animation along its patterns until it hands itself back (also
// when its label is reused before the end), the captions; the combo's digit layout, hide, shake and cap.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Gradient.h"
#include "game/battle/hud/ComboUI.h"
#include "game/battle/hud/DamageNumbers.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/GameCalculation.h"
#include "game/battle/quest/QuestRecords.h"
#include "game/common/GameConstant.h"
#include "platform/managed/Array.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/math/Gradient.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace battledamagenumbertest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Games::QuestBattle::Battle::StateEffectType;
using Vantor::Games::QuestBattle::UI::ComboUI;
using Vantor::Games::QuestBattle::UI::DamageUI;
using Vantor::Games::QuestBattle::Utils::ActionPattern;
using Vantor::Games::QuestBattle::Utils::ActionType;
using Vantor::Games::QuestBattle::Utils::ColorPattern;
using Vantor::Games::QuestBattle::Utils::ColorType;
using Vantor::Games::QuestBattle::Utils::DamageInfoDetail;
using Vantor::Games::QuestBattle::Utils::DamageUIPatterns;

// Fields not set here, such as IsGuard, IsTeamBattle and BadStType, keep the values the new object
// starts with. Tests that need them change them on the returned detail before emitting it.
DamageInfoDetail* Detail(int damage, bool critical, float rate, bool player = true) {
    auto* d = managed::New<DamageInfoDetail>();
    d->LastDamage = damage;
    d->IsCritical = critical;
    d->ElemRate = rate;
    d->IsPlayerSideAttacker = player;
    return d;
}

// Uses no fixture, so it has to bring up the managed world itself before it creates any managed
// object.
TEST(DamagePatternTest, ColourAndActionFollowTheDetail) {
    gametest::EnsureGameWorld();
    struct Case {
        const char* name;
        bool critical;
        float rate;
        bool player, guard, team;
        StateEffectType bad;
        ColorType color;
        ActionType action;
    };
    const auto none = StateEffectType::none;
    // The first six rows cross critical with a rate above, at and below 1. The rest fix
    // precedence: a status tick forces the Slip action, guard outranks poison for the colour, and
    // in a team battle the side's colour outranks even guard. For an enemy attacker the rate no
    // longer affects the colour but still picks the action. A critical at 0.8 keeps a critical
    // colour but falls back to the Normal action.
    const Case cases[] = {
        {"critical 1.5", true, 1.5f, true, false, false, none, ColorType::Advantage, ActionType::GoodCritical},
        {"critical 1", true, 1.0f, true, false, false, none, ColorType::DisadvantageCritical, ActionType::Critical},
        {"critical 0.8", true, 0.8f, true, false, false, none, ColorType::DisadvantageCritical, ActionType::Normal},
        {"normal 1.5", false, 1.5f, true, false, false, none, ColorType::Advantage, ActionType::GoodNormal},
        {"normal 1", false, 1.0f, true, false, false, none, ColorType::Normal, ActionType::Normal},
        {"normal 0.8", false, 0.8f, true, false, false, none, ColorType::Disadvantage, ActionType::Disadvantage},
        {"burn tick", false, 1.0f, true, false, false, StateEffectType::Brn, ColorType::Burn, ActionType::Slip},
        {"poison on guard", false, 1.0f, true, true, false, StateEffectType::Psn, ColorType::Guard, ActionType::Slip},
        {"poison tick", false, 1.0f, true, false, false, StateEffectType::Psn, ColorType::Poison, ActionType::Slip},
        {"enemy critical", true, 1.5f, false, false, false, none, ColorType::EnemyCritical, ActionType::GoodCritical},
        {"enemy normal", false, 0.8f, false, false, false, none, ColorType::EnemyNormal, ActionType::Disadvantage},
        {"team A critical", true, 1.0f, true, true, true, none, ColorType::TeamA_Critical, ActionType::Critical},
        {"team B normal", false, 1.0f, false, false, true, none, ColorType::TeamB_Normal, ActionType::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DamageInfoDetail* d = Detail(10, c.critical, c.rate, c.player);
        d->IsGuard = c.guard;
        d->IsTeamBattle = c.team;
        d->BadStType = c.bad;
        // Both outputs start at values that no row expects, so a result that GetColorAndActionType
        // leaves unwritten fails the comparison instead of matching by luck.
        ColorType color = ColorType::Miss;
        ActionType action = ActionType::Healing;
        DamageUIPatterns::GetColorAndActionType(d, color, action);
        EXPECT_EQ(color, c.color);
        EXPECT_EQ(action, c.action);
    }
}

// Builds a two-key gradient that runs evenly from one colour to the other, so the colour at
// progress p can be worked out by hand. The alpha of the arguments is ignored and the keys are
// written as opaque.
MorvaEngine::Gradient* Ramp(Color from, Color to) {
    auto* g = managed::New<MorvaEngine::Gradient>();
    const ColorRGBA32 keys[2] = {ColorRGBA32(ColorRGBAf(from.r, from.g, from.b, 1)),
                                 ColorRGBA32(ColorRGBAf(to.r, to.g, to.b, 1))};
    // Key times are 16-bit fractions of the whole gradient, so 0 is its start and 65535 its end.
    const uint16_t times[2] = {0, 65535};
    static_cast<Morva::Gradient*>(g->m_Ptr)->SetColorKeys(keys, times, 2);
    return g;
}

// Both tangents equal the slope between the keys, which makes the curve a straight line: Curve(0,
// 30) gives 15 at 0.5. This holds because the keys are exactly 1 apart in time; with another
// spacing the tangents would have to be divided by it.
MorvaEngine::AnimationCurve* Curve(float from, float to) {
    auto* keys = managed::Array<MorvaEngine::Keyframe>::New(2);
    (*keys)[0] = MorvaEngine::Keyframe::Make(0, from, to - from, to - from);
    (*keys)[1] = MorvaEngine::Keyframe::Make(1, to, to - from, to - from);
    return managed::New<MorvaEngine::AnimationCurve>(keys);
}

// The battle scene: the container, the effect manager with its label pool empty (numbers come from the
// served prefab), one camera serving as both the battle and the UI camera (so a number's place is its
// anchor), and the pattern tables with one distinct colour and duration per entry.
class DamageNumberTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // The flag is static and outlives the test, so its value is kept here and put back in
        // TearDown.
        critical_ = Vantor::Common::GameConstant::IsFxEmitCriticalHit;
        container_ = managed::New<GameObject>(S("DamagesUI"));
        managed::New<GameObject>(S("Effects"))->AddComponent<Vantor::Managers::EffectManager>();
        camera_ = managed::New<GameObject>(S("Camera"))->AddComponent<MorvaEngine::Camera>();
        // An unrotated camera looks along positive z, so from z -10 the owners placed at z 0 and 3
        // are in front of it.
        camera_->get_transform()->set_position(Vector3{0, 0, -10});

        GameObject* prefab = managed::New<GameObject>(S("DamageUI"));
        // The template stays inactive, so it is not updated as a number of its own.
        prefab->SetActive(false);
        auto* number = prefab->AddComponent<DamageUI>();
        number->damageLabel = prefab->AddComponent<UILabel>();
        // The caption sits on its own child object, so it can be switched off while the number
        // stays visible.
        auto* sign = managed::New<GameObject>(S("Sign"));
        sign->get_transform()->set_parent(prefab->get_transform());
        number->signLabel = sign->AddComponent<UILabel>();
        ServeResource("Default/Prefabs/QuestBattle/UI/DamageUI", prefab);

        patterns_ = managed::New<GameObject>(S("Patterns"))->AddComponent<DamageUIPatterns>();
        patterns_->alphaPattern = Curve(1, 0);
        // Both tables are indexed by the integer value of ColorType and ActionType, so a new enum
        // value needs a larger array and loop bound here.
        patterns_->colPatterns = managed::Array<ColorPattern*>::New(15);
        patterns_->actPatterns = managed::Array<ActionPattern*>::New(8);
        for (int32_t i = 0; i < 15; ++i) {
            auto* col = managed::New<ColorPattern>();
            // Only red differs from entry to entry. Blue falls from 1 to 0 in every entry, so it
            // reads as 1 minus the progress.
            col->mainColor = Ramp(Color::Make(float(i) / 15, 0, 1), Color::Make(0, 1, 0));
            col->subColor = Ramp(Color::Make(0, 0, 0), Color::Make(1, 1, 1));
            (*patterns_->colPatterns)[i] = col;
        }
        for (int32_t i = 0; i < 8; ++i) {
            auto* act = managed::New<ActionPattern>();
            // Entry 0 lasts 1.0 s, entry 1 lasts 1.1 s and entry 7 lasts 1.7 s. The frame counts
            // in the tests below depend on these values.
            act->Duration = 1.0f + 0.1f * float(i);
            act->animSize = Curve(2, 1);
            act->animVertical = Curve(0, 30);
            (*patterns_->actPatterns)[i] = act;
        }
    }
    void TearDown() override {
        Vantor::Common::GameConstant::IsFxEmitCriticalHit = critical_;
        GameWorldTest::TearDown();
    }
    GameObject* Owner(Vector3 at) {
        auto* owner = managed::New<GameObject>(S("Owner"));
        owner->get_transform()->set_position(at);
        return owner;
    }
    // Counts the container's direct children, whether or not they can be seen, so a finished
    // number still counts while it remains parented there.
    int Shown() const { return container_->get_transform()->get_childCount(); }
    // Needs at least one child, since an empty container would ask for index -1. It goes by
    // sibling order, not by which number was emitted last.
    DamageUI* Last() const {
        MorvaEngine::Transform* t = container_->get_transform();
        return t->GetChild(t->get_childCount() - 1)->get_gameObject()->GetComponent<DamageUI>();
    }

    GameObject* container_ = nullptr;
    MorvaEngine::Camera* camera_ = nullptr;
    DamageUIPatterns* patterns_ = nullptr;
    bool critical_ = false;
};

// Both emit calls must return quietly without cameras, yet the instance and the container are
// still resolved.
TEST_F(DamageNumberTest, NothingShowsBeforeTheCamerasAreSet) {
    GameObject* owner = Owner(Vector3{0, 0, 0});
    patterns_->EmitDamageUI(owner->get_transform(), Detail(50, false, 1));
    patterns_->EmitHealingUI(owner->get_transform(), 10);
    EXPECT_EQ(Shown(), 0);
    // The fixture never assigns the container, so the patterns must have found it on their own.
    EXPECT_EQ(patterns_->damagesContainer.Get(), container_->get_transform());
    EXPECT_EQ(DamageUIPatterns::get_Instance(), patterns_);
}

TEST_F(DamageNumberTest, HealingShowsItsPlusNumberAboveTheTarget) {
    patterns_->SetCameras(camera_, camera_);
    GameObject* owner = Owner(Vector3{2, 0, 3});
    patterns_->EmitHealingUI(owner->get_transform(), 120);
    ASSERT_EQ(Shown(), 1);
    DamageUI* number = Last();
    EXPECT_EQ(U(number->damageLabel->get_text()), "+120");
    EXPECT_EQ(number->damageLabel->get_alpha(), 1.0f);
    const Vector3 at = number->get_transform()->get_position();
    // The owner is at height 0 and the number is expected 1.5 above it. The tolerance accepts a
    // shift of up to 0.21 on each axis.
    EXPECT_NEAR(at.x, 2.0f, 0.21f);
    EXPECT_NEAR(at.y, 1.5f, 0.21f);
    EXPECT_NEAR(at.z, 3.0f, 0.21f);
    EXPECT_EQ(number->colPtn.Get(), (*patterns_->colPatterns)[int32_t(ColorType::Healing)]);
    EXPECT_EQ(number->actPtn.Get(), (*patterns_->actPatterns)[int32_t(ActionType::Healing)]);
    // Healing has no caption, so the child object is switched off rather than given an empty text.
    EXPECT_FALSE(number->signLabel->get_gameObject()->get_activeSelf());
}

TEST_F(DamageNumberTest, NumberFollowsItsPatternsAndHandsItselfBack) {
    patterns_->SetCameras(camera_, camera_);
    // The Critical caption depends on this flag; the last lines of the test clear it and expect no
    // caption for the same kind of hit.
    Vantor::Common::GameConstant::IsFxEmitCriticalHit = true;
    GameObject* owner = Owner(Vector3{0, 0, 0});
    patterns_->EmitDamageUI(owner->get_transform(), Detail(975, true, 1.0f));  // Critical, 1.1 s
    DamageUI* number = Last();
    EXPECT_EQ(U(number->damageLabel->get_text()), "975");
    EXPECT_EQ(U(number->signLabel->get_text()), "Critical");
    // The vertical curve is an offset from where the number starts, so the height is compared as a
    // difference.
    const float startY = number->get_transform()->get_localPosition().y;
    Frames(33);  // the first frame animates at progress 0, so 32 steps of a 60th have passed
    // The stored progress has already moved on by one step after the last draw, so that step is
    // taken off. One step is 1/66 of the 1.1 s: after 33 frames progress is 33/66 and the label
    // was drawn at 32/66, about 0.485. Without the correction the height would be off by 30/66,
    // about 0.45, far beyond the 0.01 allowed.
    const float p = number->progress - float(1.0 / 60.0) / 1.1f;
    ColorPattern* col = (*patterns_->colPatterns)[int32_t(ColorType::DisadvantageCritical)];
    const Color expected = col->mainColor->Evaluate(p);
    // At 0.485 blue and alpha are both about 0.515, and the rise checked below is about 14.5.
    EXPECT_NEAR(number->damageLabel->get_color().b, expected.b, 0.01f);
    EXPECT_NEAR(number->damageLabel->get_alpha(), patterns_->alphaPattern->Evaluate(p), 0.01f);
    EXPECT_NEAR(number->get_transform()->get_localPosition().y - startY,
                (*patterns_->actPatterns)[1]->animVertical->Evaluate(p), 0.01f);
    EXPECT_NEAR(number->signLabel->get_alpha(), number->damageLabel->get_alpha(), 1e-6f);
    // 73 frames in all make about 1.22 s. Progress must stop at exactly 1 and not run past it.
    Frames(40);  // past 1.1 s
    EXPECT_EQ(number->progress, 1.0f);
    EXPECT_EQ(number->damageLabel->get_alpha(), 0.0f);
    // A finished number is parked at height 1000.
    EXPECT_EQ(number->get_transform()->get_localPosition().y, 1000.0f);

    // A guard shows its caption whatever the critical setting.
    DamageInfoDetail* guarded = Detail(98, true, 1.0f);
    // The detail is both critical and guarded while the critical flag is still on, so this also
    // shows that Guard wins over Critical.
    guarded->IsGuard = true;
    patterns_->EmitDamageUI(owner->get_transform(), guarded);
    EXPECT_EQ(U(Last()->signLabel->get_text()), "Guard");
    Vantor::Common::GameConstant::IsFxEmitCriticalHit = false;
    patterns_->EmitDamageUI(owner->get_transform(), Detail(5, true, 1.0f));
    EXPECT_FALSE(Last()->signLabel->get_gameObject()->get_activeSelf());
}

// The container is scaled like a UI root: a fresh label shows at its pattern's first size from the frame it is
// emitted in, before any LateUpdate has sized it.
TEST_F(DamageNumberTest, FreshNumberStartsAtItsPatternsFirstSize) {
    patterns_->SetCameras(camera_, camera_);
    // The expected local scale stays 2 whatever the parent's scale. Parenting that preserved world
    // size would multiply the local scale by 320 here.
    container_->get_transform()->set_localScale(Vector3{1.0f / 320, 1.0f / 320, 1.0f / 320});
    GameObject* owner = Owner(Vector3{0, 0, 0});
    patterns_->EmitDamageUI(owner->get_transform(), Detail(12, false, 1.0f));
    patterns_->EmitHealingUI(owner->get_transform(), 30);
    // No frame has run since the two calls, so the sizes read below were set by the emit calls
    // themselves. The assert also guards the child indexes used in the loop.
    ASSERT_EQ(Shown(), 2);
    for (int i = 0; i < 2; ++i) {
        const Vector3 scale = container_->get_transform()->GetChild(i)->get_localScale();
        EXPECT_FLOAT_EQ(scale.x, 2.0f) << i;
        EXPECT_FLOAT_EQ(scale.y, 2.0f) << i;
    }
}

TEST_F(DamageNumberTest, ReusedLabelIsNotEndedByItsEarlierSchedule) {
    patterns_->SetCameras(camera_, camera_);
    GameObject* owner = Owner(Vector3{0, 0, 0});
    patterns_->EmitDamageUI(owner->get_transform(), Detail(1, false, 1.0f));  // Normal, 1.0 s
    DamageUI* number = Last();
    Frames(48);  // 0.8 s
    // Emit is called on the same object directly, so the reuse does not depend on which label the
    // patterns would pick.
    number->Emit(Detail(2, false, 1.0f), (*patterns_->colPatterns)[0], (*patterns_->actPatterns)[0],
                 patterns_->alphaPattern.Get());
    // The first run would have ended at frame 60 and this is frame 72. The second run is only 24
    // of its 60 frames in, so progress should be near 0.4.
    Frames(24);  // 1.2 s after the first start, 0.4 s after the second
    EXPECT_LT(number->progress, 1.0f);
    EXPECT_EQ(U(number->damageLabel->get_text()), "2");
    // 64 frames after the second start, about 1.07 s, the second run has ended by its own clock.
    Frames(40);
    EXPECT_EQ(number->progress, 1.0f);
}

// The number is built by hand, with no caption label and without SetCameras, because
// SetStatusWithCamera receives its cameras as arguments.
TEST_F(DamageNumberTest, PlainNumberNeedsThePatternsInstance) {
    DamageUI* number = managed::New<GameObject>(S("plain"))->AddComponent<DamageUI>();
    number->damageLabel = number->get_gameObject()->AddComponent<UILabel>();
    GameObject* owner = Owner(Vector3{0, 4, 0});
    number->SetStatusWithCamera(camera_, camera_, owner->get_transform(), 77, Color::Make(1, 0, 0), 2.0f);
    EXPECT_EQ(U(number->damageLabel->get_text()), "77");
    EXPECT_EQ(number->get_transform()->get_localScale().x, 2.0f);
    // This path places the number 1 above the owner's height of 4, where the healing number sits
    // 1.5 above its target.
    EXPECT_NEAR(number->get_transform()->get_position().y, 5.0f, 0.21f);
    // Destroy takes effect only at the end of the frame, so a frame must pass before the instance
    // counts as gone. The next call then leaves an empty, fully transparent label. From here on
    // patterns_ must not be used.
    MorvaEngine::Object::Destroy(patterns_->get_gameObject());
    Frame();
    number->SetStatusWithCamera(camera_, camera_, owner->get_transform(), 78, Color::Make(1, 0, 0));
    EXPECT_EQ(U(number->damageLabel->get_text()), "");
    EXPECT_EQ(number->damageLabel->get_alpha(), 0.0f);
}

// The HUD's combo with a background at x 0 and a caption 80 wide.
class ComboTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // The records are a singleton shared between tests, and the maximum combo checked later is
        // only predictable from a clean start.
        Vantor::Menus::Quest::QuestRecords::get_Instance()->Reset();
        GameObject* root = managed::New<GameObject>(S("Hud"));
        // The root stays inactive until every sprite is assigned, so that Start, run by the frame
        // at the end, finds them all.
        root->SetActive(false);
        combo_ = root->AddComponent<ComboUI>();
        GameObject* container = managed::New<GameObject>(S("Combo"));
        container->get_transform()->set_parent(root->get_transform());
        // A resting place away from the origin lets the shake test tell a return to base from a
        // reset to zero.
        container->get_transform()->set_localPosition(Vector3{5, 5, 0});
        combo_->container = container;
        // The parent is set before the local position, because parenting afterwards could change
        // the local value.
        auto sprite = [&](const char* name, Vector3 at, int width) {
            auto* go = managed::New<GameObject>(S(name));
            go->get_transform()->set_parent(container->get_transform());
            go->get_transform()->set_localPosition(at);
            auto* s = go->AddComponent<UISprite>();
            s->set_width(width);
            return s;
        };
        // None of these x values matches a position asserted later, so a sprite that the layout
        // failed to move is noticed.
        combo_->oneSprite = sprite("one", Vector3{-30, 4, 0}, 44);
        combo_->twoSprite = sprite("two", Vector3{0, 4, 0}, 44);
        combo_->threeSprite = sprite("three", Vector3{30, 4, 0}, 44);
        combo_->bgSprite = sprite("bg", Vector3{0, 0, 1}, 200);
        combo_->comboSprite = sprite("caption", Vector3{60, 2, 0}, 80);
        root->SetActive(true);
        Frame();  // Start
    }
    float X(UISprite* s) { return s->get_transform()->get_localPosition().x; }
    // Hiding moves a sprite to local height 1000 and does not deactivate it. The comparison is
    // exact, so it relies on that very value being assigned.
    bool Hidden(UISprite* s) { return s->get_transform()->get_localPosition().y == 1000.0f; }
    ComboUI* combo_ = nullptr;
};

TEST_F(ComboTest, DigitsAreLaidOutByCountAndTheHudShakesOnceAtOneHundred) {
    EXPECT_TRUE(Hidden(combo_->oneSprite.Get()));
    EXPECT_TRUE(Hidden(combo_->comboSprite.Get()));
    combo_->AddCombo(9);
    // The digit is 44 wide and the caption 80, so touching edges would put their centres 62 apart.
    // They are 60 apart, from -38 to 22, an overlap of 2.
    EXPECT_EQ(X(combo_->oneSprite.Get()), -38.0f);
    EXPECT_EQ(U(combo_->oneSprite->get_spriteName()), "combo_9");
    EXPECT_EQ(X(combo_->comboSprite.Get()), 22.0f);
    EXPECT_EQ(combo_->comboSprite->get_transform()->get_localPosition().y, 2.0f);
    EXPECT_TRUE(Hidden(combo_->twoSprite.Get()));
    combo_->AddCombo(1);
    // The count is now 10. The two digits stand 42 apart, their width of 44 less the same overlap
    // of 2, and the caption again follows 60 after the last digit.
    EXPECT_EQ(X(combo_->oneSprite.Get()), -59.0f);
    EXPECT_EQ(X(combo_->twoSprite.Get()), -17.0f);
    EXPECT_EQ(U(combo_->twoSprite->get_spriteName()), "combo_0");
    EXPECT_EQ(X(combo_->comboSprite.Get()), 43.0f);
    EXPECT_EQ(combo_->shakeAmount, 0.0f);

    combo_->AddCombo(90);
    // From three digits on the sprites narrow to 33 and stand 31 apart, again 2 less than their
    // width.
    EXPECT_EQ(combo_->oneSprite->get_width(), 33);
    EXPECT_EQ(X(combo_->oneSprite.Get()), -72.0f);
    EXPECT_EQ(X(combo_->twoSprite.Get()), -41.0f);
    EXPECT_EQ(X(combo_->threeSprite.Get()), -10.0f);
    EXPECT_EQ(X(combo_->comboSprite.Get()), 44.0f);
    EXPECT_EQ(combo_->shakeAmount, 16.0f);
    // One frame takes off 16/60, leaving about 15.7.
    Frame();
    EXPECT_LT(combo_->shakeAmount, 16.0f);
    // 61 frames would remove slightly more than 16, so the amount has to stop at 0 and not go
    // negative.
    Frames(60);  // 16 per second: done
    EXPECT_EQ(combo_->shakeAmount, 0.0f);
    // The base must not pick up a shaken position, or the container would drift a little with each
    // shake.
    EXPECT_EQ(combo_->containerBasePosition.x, 5.0f);
    EXPECT_EQ(combo_->container->get_transform()->get_localPosition().x, 5.0f);
    combo_->AddCombo(1);
    EXPECT_EQ(combo_->shakeAmount, 0.0f);  // once per run
    EXPECT_EQ(Vantor::Menus::Quest::QuestRecords::get_Instance()->get_ComboMax(), 101);

    // A reset must also undo the narrow three-digit width, or the next single digit would be laid
    // out too thin.
    combo_->ResetCombo();
    EXPECT_EQ(combo_->get_Combo(), 0);
    EXPECT_EQ(combo_->oneSprite->get_width(), 44);
    EXPECT_TRUE(Hidden(combo_->bgSprite.Get()));
    // The count jumps from 0 straight to 100, so reaching the threshold in one step is enough to
    // start the shake.
    combo_->AddCombo(100);
    EXPECT_EQ(combo_->shakeAmount, 16.0f);  // a new run shakes again
}

TEST_F(ComboTest, ThreeQuietSecondsHideTheCountWhichCarriesOnAndIsCappedForDisplay) {
    combo_->AddCombo(5);
    // 170 frames are about 2.83 s, just short of the limit; the 15 below bring it to about 3.08 s.
    Frames(170);
    EXPECT_FALSE(Hidden(combo_->oneSprite.Get()));
    Frames(15);
    EXPECT_TRUE(Hidden(combo_->oneSprite.Get()));
    EXPECT_TRUE(Hidden(combo_->bgSprite.Get()));
    // Hiding does not clear the count: 5 and 1 make 6, and the sprites come back from their parked
    // place.
    combo_->AddCombo(1);
    EXPECT_FALSE(Hidden(combo_->oneSprite.Get()));
    EXPECT_EQ(U(combo_->oneSprite->get_spriteName()), "combo_6");
    // The count reaches 1234 but is displayed as 999. The third digit tells the two apart, since
    // an uncapped 1234 would have a 3 there.
    combo_->AddCombo(1228);
    EXPECT_EQ(combo_->GetDisplayComboNum(), 999);
    EXPECT_EQ(U(combo_->threeSprite->get_spriteName()), "combo_9");
}

}  // namespace
}  // namespace battledamagenumbertest
