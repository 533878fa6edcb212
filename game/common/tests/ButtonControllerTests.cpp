// The menu buttons: the press swell and settle on real time, the click message with its tap sound, the
// game-wide click lock (one click per frame across buttons, released by time, by disabling or by
// destruction), the press scale cap and the check mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/ButtonController.h"
#include "game/common/SoundManager.h"
#include "game/common/tests/CommonSounds.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace buttontest {
namespace {

using gametest::S;
using MorvaEngine::GameObject;
using Vantor::Common::ButtonController;
using Vantor::Common::ScaleButtonController;

// Counts the click messages it receives and who sent them.
class ClickReceiver : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("ButtonTests", ClickReceiver, MorvaEngine::MonoBehaviour)
  public:
    int clicks = 0;
    // When set, OnTapped deactivates the button from inside its own click, as a popup's close
    // button does.
    bool disableSender = false;

  private:
    // The buttons reach this by its name with themselves as the argument, so it can stay private
    // to C++ callers.
    void OnTapped(GameObject* button) {
        ++clicks;
        if (disableSender) button->SetActive(false);
    }
};
// SetAction is given the text "OnTapped"; this binding is what makes the method known under that
// text, so the two must be renamed together.
MORVA_BIND(ClickReceiver) { MORVA_METHOD(OnTapped); }

// The initializer runs before main, so the class is registered before a test world is built. The
// value itself is never read; the variable exists for the side effect.
[[maybe_unused]] const bool g_registered = [] {
    gametest::RegisterGameWorldClasses(
        [](managed::Image* image) { managed::ClassList<ClickReceiver>::Register(image); });
    return true;
}();

class ButtonTest : public gametest::GameWorldTest {
  protected:
    // The engine starts and the bank is written before the sound manager is first fetched, so the
    // manager finds both ready. The last call throws away events posted during the set-up, so each
    // test counts its taps from zero.
    void SetUp() override {
        GameWorldTest::SetUp();
        commontest::StartSoundEngine();
        commontest::WriteSilentBank("SE_TITLE", {"Play_SE_UI_NORMAL_TAP"});
        Vantor::Common::SoundManager::SetSoundBankInfoList(nullptr);
        receiverObject_ = managed::New<GameObject>(S("Screen"));
        receiver_ = receiverObject_->AddComponent<ClickReceiver>();
        Vantor::Common::SoundManager::get_Instance();
        commontest::TakePostedEvents();
    }
    // The sound engine stops first, while the objects of the test world still exist.
    void TearDown() override {
        commontest::StopSoundEngine();
        GameWorldTest::TearDown();
    }
    template <class T = ButtonController>
    T* MakeButton(const char* name, float rate = ButtonController::AnimScaleRateDefault) {
        auto* go = managed::New<GameObject>(S(name));
        // AddComponent already runs Awake once with the default rate. The field belongs to
        // ButtonController, so its offset is looked up there and holds for the derived
        // ScaleButtonController too.
        auto* button = go->AddComponent<T>();
        // As a prefab sets it before Awake: the field, then Awake again.
        const managed::Field* field = managed::ClassOf<ButtonController>()->FindField("animScaleRate");
        *reinterpret_cast<float*>(reinterpret_cast<char*>(button) + field->GetOffset()) = rate;
        button->Awake();
        button->SetTarget(receiverObject_);
        button->SetAction(S("OnTapped"));
        return button;
    }
    // Taking the events also clears them, so the result covers the time since the last call. Two
    // clicks with a count after each give 1 and 1, not 1 and 2.
    static size_t Taps() {
        size_t n = 0;
        for (const std::string& name : commontest::TakePostedEvents()) n += name == "Play_SE_UI_NORMAL_TAP" ? 1 : 0;
        return n;
    }
    static float Scale(ButtonController* b) { return b->get_transform()->get_localScale().x; }

    GameObject* receiverObject_ = nullptr;
    ClickReceiver* receiver_ = nullptr;
};

// A takes the lock and B, a different button, is refused in the same frame: neither its message
// nor its sound goes out.
TEST_F(ButtonTest, TwoTapsInOneFrameSendOneMessageAndOneSoundUntilTheLockIsReleased) {
    ButtonController* a = MakeButton("A");
    ButtonController* b = MakeButton("B");
    a->OnClick();
    b->OnClick();
    EXPECT_EQ(receiver_->clicks, 1);
    EXPECT_EQ(Taps(), 1u);
    EXPECT_TRUE(ButtonController::get_IsClickLocked());
    Frame(0.005);  // under 0.01 s of real time: still locked
    b->OnClick();
    EXPECT_EQ(receiver_->clicks, 1);
    SetTimeScale(0.0f);  // a paused game: the lock counts real time
    // Real time since the click is now 0.005 + 0.02 = 0.025 s, past the 0.01 s limit, though
    // scaled time stood still for this frame.
    Frame(0.02);
    EXPECT_FALSE(ButtonController::get_IsClickLocked());
    b->OnClick();
    EXPECT_EQ(receiver_->clicks, 2);
    EXPECT_EQ(Taps(), 1u);
    // The time scale is global, so it goes back to normal.
    SetTimeScale(1.0f);
}

TEST_F(ButtonTest, AButtonThatClosesItsOwnPopupReleasesTheLockAtOnce) {
    ButtonController* closer = MakeButton("Closer");
    ButtonController* other = MakeButton("Other");
    receiver_->disableSender = true;
    // The receiver deactivates the closer during this click. Without the release in OnDisable, the
    // button behind the popup would be refused, since no frame passes here.
    closer->OnClick();
    EXPECT_FALSE(ButtonController::get_IsClickLocked());  // OnDisable released it
    receiver_->disableSender = false;
    other->OnClick();
    EXPECT_EQ(receiver_->clicks, 2);
    other->OnClick();  // taken by Other now
    EXPECT_EQ(receiver_->clicks, 2);
    // Destroying the holder frees the lock at once. Otherwise it would stay with an object that no
    // longer exists.
    MorvaEngine::Object::DestroyImmediate(other->get_gameObject());
    EXPECT_FALSE(ButtonController::get_IsClickLocked());
}

// A click that leads to nothing must not take the lock either: all four buttons are clicked in one
// frame, so a lock left by the first three would swallow the click on the quiet one.
TEST_F(ButtonTest, ClicksThatCannotActAreSilent) {
    ButtonController* disabled = MakeButton("Disabled");
    disabled->set_Enable(false);
    ButtonController* noAction = MakeButton("NoAction");
    noAction->SetAction(S(""));
    ButtonController* noTarget = MakeButton("NoTarget");
    noTarget->SetTarget(nullptr);
    ButtonController* quiet = MakeButton("Quiet");
    quiet->set_PlaySe(false);
    for (ButtonController* b : {disabled, noAction, noTarget}) b->OnClick();
    EXPECT_EQ(receiver_->clicks, 0);
    EXPECT_EQ(Taps(), 0u);
    EXPECT_FALSE(ButtonController::get_IsClickLocked());
    // Switching the sound off affects the sound alone; the message still goes out.
    quiet->OnClick();
    EXPECT_EQ(receiver_->clicks, 1);
    EXPECT_EQ(Taps(), 0u);
}

// The release comes at 0.04 s and is held back until the swell ends. At 0.06 s the scale is still
// rising, at 0.11 s it rests at 1.1, and two frames of 0.04 s then bring it back to 1.
TEST_F(ButtonTest, AQuickReleaseSettlesOnlyAfterTheSwell) {
    ButtonController* b = MakeButton("Press");
    b->OnPress(true);
    Frame(0.02);
    Frame(0.02);
    b->OnPress(false);  // within 0.05 s
    Frame(0.02);
    EXPECT_GT(Scale(b), 1.05f);  // still swelling towards 1.1
    Frame(0.05);                 // the swell ends at 0.1 s and the settle starts
    EXPECT_NEAR(Scale(b), 1.1f, 1e-4f);
    Frame(0.04);
    Frame(0.04);
    EXPECT_FLOAT_EQ(Scale(b), 1.0f);
    // Finished tweens have to leave the object, or they would pile up with every press.
    EXPECT_EQ(TweenKit::Tween::Count(b->get_gameObject()), 0);
}

TEST_F(ButtonTest, PressScaleRatesOnBothClasses) {
    struct Case {
        float rate;
        float plain, scaled;
    };
    // The cap of 1.1 applies to the plain class and works upwards: 1.3 becomes 1.1 there but stays
    // 1.3 on the scaled class, while 0.9, a shrink, passes through both unchanged.
    for (const Case& c : {Case{1.0f, 1.0f, 1.0f}, Case{1.3f, 1.1f, 1.3f}, Case{0.9f, 0.9f, 0.9f}}) {
        SCOPED_TRACE(c.rate);
        ButtonController* plain = MakeButton("Plain", c.rate);
        ButtonController* scaled = MakeButton<ScaleButtonController>("Scaled", c.rate);
        plain->OnPress(true);
        scaled->OnPress(true);
        // At 0.2 s the 0.1 s swell is over, so the scales compared are end values.
        Frame(0.2);
        EXPECT_FLOAT_EQ(Scale(plain), c.plain);
        EXPECT_FLOAT_EQ(Scale(scaled), c.scaled);
        plain->OnPress(false);
        scaled->OnPress(false);
        Frame(0.2);
        EXPECT_FLOAT_EQ(Scale(plain), 1.0f);
        EXPECT_FLOAT_EQ(Scale(scaled), 1.0f);
    }
}

TEST_F(ButtonTest, DisablingMidPressAndDisabledButtons) {
    // Disabled while swollen: back to one at once with a sprite on the button's own object, else kept.
    auto* spriteObject = managed::New<GameObject>(S("WithSprite"));
    // The sprite goes on before the controller, so it is already there when the controller's Awake
    // runs.
    spriteObject->AddComponent<UISprite>();
    auto* withSprite = spriteObject->AddComponent<ButtonController>();
    ButtonController* bare = MakeButton("Bare");
    withSprite->OnPress(true);
    bare->OnPress(true);
    Frame(0.2);
    ASSERT_NEAR(Scale(withSprite), 1.1f, 1e-4f);
    spriteObject->SetActive(false);
    bare->get_gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(Scale(withSprite), 1.0f);
    EXPECT_NEAR(Scale(bare), 1.1f, 1e-4f);
    // The bare button keeps its swollen scale, but its tweens are gone, so nothing goes on
    // animating a disabled object.
    EXPECT_EQ(TweenKit::Tween::Count(bare->get_gameObject()), 0);

    // Enable false: no swell and no click, but a finished swell still settles on release.
    ButtonController* b = MakeButton("Toggled");
    b->set_Enable(false);
    b->OnPress(true);
    Frame(0.2);
    EXPECT_FLOAT_EQ(Scale(b), 1.0f);
    b->OnClick();
    EXPECT_EQ(receiver_->clicks, 0);
    b->set_Enable(true);
    b->OnPress(true);
    Frame(0.2);
    // Enable is switched off between the swell and the release. The release must still settle the
    // button, or it would stay at 1.1.
    b->set_Enable(false);
    b->OnPress(false);
    Frame(0.2);
    EXPECT_FLOAT_EQ(Scale(b), 1.0f);
}

TEST_F(ButtonTest, TheCheckMarkFollowsCheckEnable) {
    auto* go = managed::New<GameObject>(S("Checked"));
    auto* check = managed::New<GameObject>(S("Check"));
    // The child is attached before the controller is added, because Awake looks after the check
    // mark as soon as the component goes on.
    check->get_transform()->SetParent(go->get_transform(), false);
    auto* button = go->AddComponent<ButtonController>();
    EXPECT_FALSE(check->get_activeSelf());  // Awake clears the check state
    button->set_CheckEnable(true);
    EXPECT_TRUE(check->get_activeSelf());
    EXPECT_TRUE(button->get_CheckEnable());
    // With false this might be taken for a way to disable the button, so the next line makes sure
    // Enable is still true.
    button->SetColor(false);  // changes nothing
    EXPECT_TRUE(button->get_Enable());
}

}  // namespace
}  // namespace buttontest
